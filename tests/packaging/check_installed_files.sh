#!/usr/bin/env bash
# The install holds exactly what Keyturn ships: no test, benchmark or stand-in
# client library slips in.
set -euo pipefail
source "$(dirname "$0")/common.sh"
stage=$1
has_zel=$2
has_icons=$3

expected=(
    "usr/share/applications/$APP_ID.desktop"
    "usr/share/metainfo/$APP_ID.metainfo.xml"
)
((has_zel)) && expected+=(usr/bin/zel)
if ((has_icons)); then
    expected+=("usr/share/icons/hicolor/scalable/apps/$APP_ID.svg")
    for size in "${ICON_SIZES[@]}"; do
        expected+=("usr/share/icons/hicolor/${size}x$size/apps/$APP_ID.png")
    done
fi

wanted=$(printf '%s\n' "${expected[@]}" | sort)
present=$(tree_files "$stage")
unexpected=$(comm -13 <(echo "$wanted") <(echo "$present"))
missing=$(comm -23 <(echo "$wanted") <(echo "$present"))
[[ -z "$unexpected" ]] || fail "installed but not ours to ship:"$'\n'"$unexpected"
[[ -z "$missing" ]] || fail "not installed:"$'\n'"$missing"
if ((has_zel)); then
    [[ -x "$stage/usr/bin/zel" ]] || fail "usr/bin/zel is not executable"
fi
finish
