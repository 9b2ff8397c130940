# Helpers shared by the packaging checks. Sourced, never run.

readonly APP_ID=com.tarnwick.Keyturn
readonly ICON_SIZES=(16 32 48 64 128 256)
# The programs that ship, each in usr/bin with its manual page in section 1.
readonly PROGRAMS=(zel keyturn)

failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

finish() {
    if ((failures > 0)); then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    exit 0
}

# Prints "WIDTH HEIGHT" of a PNG file, or nothing when it is not a PNG.
png_size() {
    local signature
    signature=$(od -An -tx1 -N8 "$1" 2>/dev/null | tr -d ' \n')
    [[ "$signature" == 89504e470d0a1a0a ]] || return 0
    local -a ihdr
    read -r -a ihdr <<<"$(od -An -tu1 -j16 -N8 "$1")"
    echo "$(((ihdr[0] << 24) | (ihdr[1] << 16) | (ihdr[2] << 8) | ihdr[3]))" \
        "$(((ihdr[4] << 24) | (ihdr[5] << 16) | (ihdr[6] << 8) | ihdr[7]))"
}

# Prints the value of KEY in the [Desktop Entry] group of a desktop file.
desktop_value() {
    awk -F= -v key="$2" '
        /^\[/ { in_entry = ($0 == "[Desktop Entry]") }
        in_entry && $1 == key { sub(/^[^=]*=/, ""); print; exit }
    ' "$1"
}

# Lists the files under a root, relative to it, sorted.
tree_files() {
    (cd "$1" && find . -not -type d -printf '%P\n' | sort)
}

# The packages, each named after the program it ships.
readonly PACKAGES=(keyturn zel)

# The files a package must hold, relative to the root, sorted: keyturn the
# terminal tool, zel the desktop program and what a desktop shows of it.
package_files() {
    local package=$1 size
    {
        echo "usr/bin/$package"
        echo "usr/share/man/man1/$package.1.gz"
        echo "usr/share/doc/$package/copyright"
        echo "usr/share/doc/$package/changelog.gz"
        if [[ "$package" == keyturn ]]; then
            echo usr/share/bash-completion/completions/keyturn
        else
            echo "usr/share/applications/$APP_ID.desktop"
            echo "usr/share/metainfo/$APP_ID.metainfo.xml"
            echo "usr/share/icons/hicolor/scalable/apps/$APP_ID.svg"
            for size in "${ICON_SIZES[@]}"; do
                echo "usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png"
            done
        fi
    } | sort
}

# The files the install must hold: both packages', sorted.
shipped_files() {
    local package
    for package in "${PACKAGES[@]}"; do
        package_files "$package"
    done | sort
}

# Fails for each file a package unpacked under a root holds that differs from
# the install's, the programs aside, which the package holds stripped.
check_matches_install() {
    local root=$1 stage=$2 package=$3 file
    while read -r file; do
        [[ "$file" == usr/bin/* ]] || cmp -s "$root/$file" "$stage/$file" ||
            fail "$package's $file differs from the install's"
    done < <(tree_files "$root")
}

# Fails for the program under a root that keeps a library search path: a
# packaged binary must find its libraries where the system keeps them.
check_no_rpath() {
    local root=$1 program=$2 paths
    paths=$(readelf -d "$root/usr/bin/$program" | grep -E 'R(UN)?PATH' || true)
    [[ -z "$paths" ]] || fail "the packaged $program keeps a library search path: $paths"
}

# Fails for each hardening of the distributions' builds that a packaged program
# lacks: a position-independent executable, relocations read-only after start
# (RELRO with BIND_NOW), the stack protector, and, where the build is
# `fortified` (optimised, without the sanitizers), the fortified C library calls.
check_hardened() {
    local binary=$1 fortify=$2 name
    name=$(basename "$binary")
    local header dynamic segments symbols
    header=$(readelf -h "$binary")
    dynamic=$(readelf -d "$binary")
    segments=$(readelf -lW "$binary")
    symbols=$(readelf --dyn-syms -W "$binary")
    grep -q 'Type: *DYN' <<<"$header" || fail "$name is not a position-independent executable"
    grep -q GNU_RELRO <<<"$segments" || fail "$name has no read-only relocations (GNU_RELRO)"
    grep -Eq 'BIND_NOW|FLAGS_1.* NOW' <<<"$dynamic" || fail "$name binds lazily (no BIND_NOW)"
    grep -q __stack_chk_fail <<<"$symbols" || fail "$name has no stack protector"
    if [[ "$fortify" == fortified ]]; then
        grep -Eq '__[a-z_]+_chk(@|$| )' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
            fail "$name calls no fortified function (_FORTIFY_SOURCE)"
    fi
}

# The words every package description needs to say how the client is found.
readonly CLIENT_SEARCH_WORDS=(libclntsh.so ZEL_OCI_LIBRARY LD_LIBRARY_PATH ORACLE_HOME "Instant Client")

# Prints the one package in a folder that matches a pattern, or says what it
# found instead and returns 1.
single_package() {
    local folder=$1 pattern=$2
    local -a found
    mapfile -t found < <(find "$folder" -maxdepth 1 -name "$pattern" | sort)
    if ((${#found[@]} != 1)); then
        echo "FAIL: expected one $pattern in $folder, found: ${found[*]:-none}" >&2
        return 1
    fi
    echo "${found[0]}"
}
