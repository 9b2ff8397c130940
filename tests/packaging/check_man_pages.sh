#!/usr/bin/env bash
# Each program's installed manual page is filled in: its header names this
# release's version and the release date the metadata gives, and no
# @PLACEHOLDER@ of its template is left.
set -euo pipefail
source "$(dirname "$0")/common.sh"
stage=$1
version=$2
date=$(grep -o "<release version=\"$version\" date=\"[0-9-]*\"" \
    "$stage/usr/share/metainfo/$APP_ID.metainfo.xml" | grep -o '[0-9]\{4\}-[0-9-]*' || true)
[[ -n "$date" ]] || fail "the metadata names no date for release $version"

for program in "${PROGRAMS[@]}"; do
    page=$stage/usr/share/man/man1/$program.1.gz
    text=$(gzip -dc "$page") || { fail "$page does not decompress"; continue; }
    header=$(grep -m1 '^\.TH ' <<<"$text" || true)
    expected=".TH ${program^^} 1 \"$date\" \"Keyturn $version\" \"User Commands\""
    [[ "$header" == "$expected" ]] || fail "$program.1 begins '$header', not '$expected'"
    left=$(grep -o '@[A-Z_]*@' <<<"$text" || true)
    [[ -z "$left" ]] || fail "$program.1 still holds $left"
done
finish
