#!/usr/bin/env bash
# The Debian packages: keyturn holds the terminal tool and needs only the C and
# C++ runtime, zel the desktop program and takes its files over from the
# single package that Keyturn was before 1.1.0. Each holds its part of the install, is
# hardened, names its dependencies and how the Oracle client is found, and
# passes lintian without an error or a warning.
set -euo pipefail
source "$(dirname "$0")/common.sh"
packages=$1
stage=$2
fortify=$3  # "fortified" where the build uses _FORTIFY_SOURCE

# A word each package's own synopsis has, and the other's has not.
declare -A SYNOPSIS_WORD=([keyturn]=terminals [zel]=desktop)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for package in "${PACKAGES[@]}"; do
    deb=$(single_package "$packages" "${package}_*.deb") || exit 1
    field() { dpkg-deb -f "$deb" "$1" || true; }
    [[ "$(field Package)" == "$package" ]] || fail "$deb is not named $package"
    depends=$(field Depends)
    if [[ "$package" == keyturn ]]; then
        [[ "$depends" == *libc6* && "$depends" == *libstdc++6* ]] ||
            fail "keyturn's Depends lacks the C or C++ runtime: '$depends'"
        [[ ! "$depends" =~ qt|wayland|xkb|xcb ]] ||
            fail "keyturn depends on the desktop's libraries: '$depends'"
    else
        [[ "$depends" == *libqt6widgets6* ]] ||
            fail "zel's Depends lacks the linked libraries: '$depends'"
        # The icons are rendered at build time: no SVG engine is loaded at run time.
        [[ "$depends" != *svg* ]] || fail "zel depends on an SVG plugin it never loads: '$depends'"
        [[ "$depends" != *keyturn* ]] || fail "zel depends on keyturn: '$depends'"
        # The single package, every keyturn before 1.1.0, held zel's files.
        for relation in Breaks Replaces; do
            [[ "$(field $relation)" == "keyturn (<< 1.1.0)" ]] ||
                fail "zel's $relation is '$(field $relation)', not 'keyturn (<< 1.1.0)'"
        done
    fi
    description=$(field Description)
    synopsis=$(head -n 1 <<<"$description")
    [[ "$synopsis" == *"${SYNOPSIS_WORD[$package]}"* ]] ||
        fail "$package's synopsis is not its own: '$synopsis'"
    for needed in "${CLIENT_SEARCH_WORDS[@]}"; do
        [[ "$description" == *"$needed"* ]] || fail "$package's description does not mention $needed"
    done
    [[ "$description" != *'&'*';'* ]] || fail "$package's description holds markup entities"

    root=$work/$package
    dpkg -x "$deb" "$root"
    packaged=$(tree_files "$root")
    wanted=$(package_files "$package")
    [[ "$packaged" == "$wanted" ]] ||
        fail "$package holds other files:"$'\n'"$(diff <(echo "$wanted") <(echo "$packaged"))"
    check_matches_install "$root" "$stage" "$package"
    check_no_rpath "$root" "$package"
    check_hardened "$root/usr/bin/$package" "$fortify"

    # lintian refuses to judge a package as root only in a note; its verdict is the same.
    if ! report=$(lintian --fail-on error,warning --display-info --pedantic "$deb" 2>&1); then
        fail "lintian finds errors or warnings in $package:"$'\n'"$report"
    fi
done
finish
