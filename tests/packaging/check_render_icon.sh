#!/usr/bin/env bash
# The icon renderer makes square PNGs of the asked size, and refuses, rather
# than leaving a blank icon, input that draws nothing.
set -euo pipefail
source "$(dirname "$0")/common.sh"
renderer=$1
fixtures=$(dirname "$0")/fixtures
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# input       size  expected: the PNG's size, or "refused"
cases=(
    "key.svg      16    16 16"
    "key.svg      256   256 256"
    "wide.svg     48    48 48"
    "blank.svg    32    refused"
    "not_svg.svg  32    refused"
    "key.svg      0     refused"
)
for row in "${cases[@]}"; do
    read -r input size expected <<<"$row"
    out=$work/${input%.svg}-$size.png
    if "$renderer" "$fixtures/$input" "$out" "$size" 2>"$work/stderr"; then
        actual=$(png_size "$out")
        actual=${actual:-"no PNG"}
    else
        actual=refused
        [[ -s "$work/stderr" ]] || fail "$input at $size: refused without saying why"
        [[ ! -e "$out" ]] || fail "$input at $size: refused but left $out"
    fi
    [[ "$actual" == "$expected" ]] || fail "$input at $size: expected '$expected', got '$actual'"
done
finish
