#!/usr/bin/env bash
# An upgrade from the single package 1.0.4 first shipped as (keyturn, holding
# both programs) to the two packages, in a scratch root with a package
# database of its own: dpkg takes zel's files over for zel, whether zel comes
# with the new keyturn or alone, and each file ends up owned by its package.
set -euo pipefail
source "$(dirname "$0")/common.sh"
packages=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keyturn_deb=$(single_package "$packages" 'keyturn_*.deb') || exit 1
zel_deb=$(single_package "$packages" 'zel_*.deb') || exit 1

# Today's single package: both packages' files, all of them keyturn's.
single=$work/single
mkdir -p "$single/DEBIAN"
dpkg -x "$keyturn_deb" "$single"
dpkg -x "$zel_deb" "$single"
cat >"$single/DEBIAN/control" <<CONTROL
Package: keyturn
Version: 1.0.4
Architecture: $(dpkg-deb -f "$keyturn_deb" Architecture)
Maintainer: $(dpkg-deb -f "$keyturn_deb" Maintainer)
Description: Oracle database password and account tool
 Both programs in one package, as 1.0.4 first shipped.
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

check_owners() {
    local root=$1 case=$2 package file owner
    for package in "${PACKAGES[@]}"; do
        while read -r file; do
            owner=$(in_root "$root" -S "/$file" 2>/dev/null | cut -d: -f1)
            [[ "$owner" == "$package" ]] || fail "$case: /$file belongs to '$owner', not $package"
        done < <(package_files "$package")
    done
}

root=$work/together
fresh_root "$root"
if ! out=$(in_root "$root" -i "$keyturn_deb" "$zel_deb" 2>&1); then
    fail "the two packages do not install over the single one:"$'\n'"$out"
fi
check_owners "$root" "both at once"

root=$work/zel_first
fresh_root "$root"
if ! out=$(in_root "$root" -i "$zel_deb" 2>&1); then
    fail "zel does not install over the single keyturn:"$'\n'"$out"
fi
if ! out=$(in_root "$root" -i "$keyturn_deb" 2>&1); then
    fail "the new keyturn does not install after zel:"$'\n'"$out"
fi
check_owners "$root" "zel first"
finish
