#!/usr/bin/env bash
# The RPMs: keyturn holds the terminal tool, zel the desktop program and
# takes the place of the single package that Keyturn was before 1.1.0. Each holds its part of the
# install and owns no folder but its documentation's, finds its dependencies
# from the binaries without a build path or a library search path, says how
# the Oracle client is found, and passes rpmlint without an error.
set -euo pipefail
source "$(dirname "$0")/common.sh"
packages=$1
stage=$2
rpmlint_config=$3
build=$4
source_dir=$5
fortify=$6  # "fortified" where the build uses _FORTIFY_SOURCE

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for package in "${PACKAGES[@]}"; do
    rpm=$(single_package "$packages" "${package}-*.rpm") || exit 1
    query() { rpm -qp --qf "$1" "$rpm"; }
    [[ "$(query '%{NAME}')" == "$package" ]] || fail "$rpm is not named $package"

    # Directories are listed apart: a package owns its documentation folder and
    # nothing that the filesystem, bash-completion or the icon theme already own.
    listed=$(rpm -qlp "$rpm" | sed 's:^/::' | sort)
    owned_folders=$(query '[%{FILEMODES:perms} %{FILENAMES}\n]' | sed -n 's:^d[^ ]* /::p' | sort)
    packaged=$(comm -23 <(echo "$listed") <(echo "$owned_folders"))
    wanted=$(package_files "$package")
    [[ "$packaged" == "$wanted" ]] ||
        fail "$package holds other files:"$'\n'"$(diff <(echo "$wanted") <(echo "$packaged"))"
    [[ "$owned_folders" == "usr/share/doc/$package" ]] ||
        fail "$package owns other folders than its documentation's:"$'\n'"$owned_folders"

    requires=$(rpm -qpR "$rpm")
    if [[ "$package" == keyturn ]]; then
        needed=('libc.so.6()(64bit)' 'libstdc++.so.6()(64bit)')
        desktop=$(grep -Ei 'qt|wayland|xkb|xcb' <<<"$requires" || true)
        [[ -z "$desktop" ]] || fail "keyturn requires the desktop's libraries:"$'\n'"$desktop"
    else
        needed=('libQt6Widgets.so.6()(64bit)' 'libc.so.6()(64bit)')
        # The icons are rendered at build time: no SVG engine is loaded at run time.
        ! grep -qi svg <<<"$requires" || fail "zel requires an SVG plugin it never loads"
        # Every keyturn before 1.1.0 was the single package.
        split="keyturn < 1.1.0"
        for relation in obsoletes conflicts; do
            [[ "$(rpm -qp "--$relation" "$rpm")" == "$split" ]] ||
                fail "zel's $relation are '$(rpm -qp "--$relation" "$rpm")', not '$split'"
        done
    fi
    for one in "${needed[@]}"; do
        grep -qxF "$one" <<<"$requires" || fail "$package's Requires lacks $one:"$'\n'"$requires"
    done
    # There are no install scripts, so no requirement is a path; and none may
    # name the build or the stand-in client.
    paths=$(grep -E '^/|ocisim' <<<"$requires" || true)
    [[ -z "$paths" ]] || fail "$package's Requires names paths or the stand-in client:"$'\n'"$paths"
    for folder in "$build" "$source_dir"; do
        ! grep -qF "$folder" <<<"$requires" ||
            fail "$package's Requires names the build-time folder $folder"
    done

    description=$(query '%{DESCRIPTION}')
    for needed in "${CLIENT_SEARCH_WORDS[@]}" oracle-instantclient-basic; do
        [[ "$description" == *"$needed"* ]] || fail "$package's description does not mention $needed"
    done
    newest=$(rpm -qp --changelog "$rpm" | head -n 1)
    [[ "$newest" == *" - $(query '%{VERSION}-%{RELEASE}')" ]] ||
        fail "$package's newest changelog entry is not this release's: $newest"

    root=$work/$package
    mkdir "$root"
    rpm2cpio "$rpm" | (cd "$root" && cpio -idm --quiet)
    check_matches_install "$root" "$stage" "$package"
    check_no_rpath "$root" "$package"
    check_hardened "$root/usr/bin/$package" "$fortify"

    if ! report=$(rpmlint -c "$rpmlint_config" "$rpm" 2>&1) || grep -q ' E: ' <<<"$report"; then
        fail "rpmlint finds errors in $package:"$'\n'"$report"
    fi
done
finish
