# Helpers shared by the packaging checks. Sourced, never run.

readonly APP_ID=com.tarnwick.Keyturn
readonly ICON_SIZES=(16 32 48 64 128 256)
readonly SKIPPED=77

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
