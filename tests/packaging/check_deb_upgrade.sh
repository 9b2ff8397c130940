#!/usr/bin/env bash
# An upgrade from the single package Keyturn was up to 1.0.4 (keyturn, holding
# both programs) to the two packages, in a scratch root with a package
# database of its own: dpkg upgrades keyturn and takes zel's files over for
# zel, refuses zel beside the old keyturn, and each file ends up owned by its
# package.
set -euo pipefail
source "$(dirname "$0")/common.sh"
packages=$1

readonly OLD_VERSION=1.0.4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keyturn_deb=$(single_package "$packages" 'keyturn_*.deb') || exit 1
zel_deb=$(single_package "$packages" 'zel_*.deb') || exit 1
new_version=$(dpkg-deb -f "$keyturn_deb" Version)
dpkg --compare-versions "$new_version" gt "$OLD_VERSION" ||
    fail "keyturn $new_version is no upgrade of the single package $OLD_VERSION"

# The single package: both packages' files, all of them keyturn's.
single=$work/single
mkdir -p "$single/DEBIAN"
dpkg -x "$keyturn_deb" "$single"
dpkg -x "$zel_deb" "$single"
cat >"$single/DEBIAN/control" <<CONTROL
Package: keyturn
Version: $OLD_VERSION
Architecture: $(dpkg-deb -f "$keyturn_deb" Architecture)
Maintainer: $(dpkg-deb -f "$keyturn_deb" Maintainer)
Description: Oracle database password and account tool
 Both programs in one package, as Keyturn shipped up to $OLD_VERSION.
CONTROL
dpkg-deb --root-owner-group --build "$single" "$work/single.deb" >/dev/null

# dpkg on a root of its own, as any user; the libraries the packages depend on
# are not in that root's database. dpkg insists on finding ldconfig and
# start-stop-daemon, which an ordinary user's PATH leaves out.
in_root() {
    local root=$1
    shift
    PATH=$PATH:/usr/sbin:/sbin dpkg --root="$root" --force-not-root --force-depends \
        --log=/dev/null "$@"
}
fresh_root() {
    mkdir -p "$1/var/lib/dpkg/info" "$1/var/lib/dpkg/updates"
    : >"$1/var/lib/dpkg/status"
    in_root "$1" -i "$work/single.deb" >/dev/null
}

check_upgraded() {
    local root=$1 case=$2 package file owner version
    for package in "${PACKAGES[@]}"; do
        version=$(in_root "$root" -s "$package" 2>/dev/null | sed -n 's/^Version: //p')
        [[ "$version" == "$new_version" ]] ||
            fail "$case: $package is at '$version', not $new_version"
        while read -r file; do
            owner=$(in_root "$root" -S "/$file" 2>/dev/null | cut -d: -f1)
            [[ "$owner" == "$package" ]] || fail "$case: /$file belongs to '$owner', not $package"
        done < <(package_files "$package")
    done
}

# Both at once in either order, with the deconfiguration apt allows dpkg: zel
# unpacked first deconfigures the old keyturn until the new one is in.
for order in "keyturn zel" "zel keyturn"; do
    root=$work/${order// /_}
    fresh_root "$root"
    debs=()
    for package in $order; do
        debs+=("$(single_package "$packages" "${package}_*.deb")")
    done
    if ! out=$(in_root "$root" --auto-deconfigure -i "${debs[@]}" 2>&1); then
        fail "$order do not install over the single package:"$'\n'"$out"
    fi
    check_upgraded "$root" "$order"
done

# zel alone would leave the old keyturn holding zel's files, to take them away
# on its removal: dpkg refuses it, and takes it once keyturn is upgraded.
root=$work/zel_alone
fresh_root "$root"
if out=$(in_root "$root" -i "$zel_deb" 2>&1); then
    fail "zel installs beside the single keyturn $OLD_VERSION"
elif [[ "$out" != *"zel breaks keyturn"* ]]; then
    fail "zel beside the single keyturn fails for another reason than its Breaks:"$'\n'"$out"
fi
if ! out=$(in_root "$root" -i "$keyturn_deb" 2>&1) ||
    ! out=$(in_root "$root" -i "$zel_deb" 2>&1); then
    fail "zel does not install after the new keyturn:"$'\n'"$out"
fi
check_upgraded "$root" "keyturn first"
finish
