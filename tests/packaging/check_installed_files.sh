#!/usr/bin/env bash
# The install holds exactly what Keyturn ships: no test, benchmark or stand-in
# client library slips in.
set -euo pipefail
source "$(dirname "$0")/common.sh"
stage=$1

wanted=$(shipped_files)
present=$(tree_files "$stage")
unexpected=$(comm -13 <(echo "$wanted") <(echo "$present"))
missing=$(comm -23 <(echo "$wanted") <(echo "$present"))
[[ -z "$unexpected" ]] || fail "installed but not ours to ship:"$'\n'"$unexpected"
[[ -z "$missing" ]] || fail "not installed:"$'\n'"$missing"
for program in "${PACKAGES[@]}"; do
    [[ -x "$stage/usr/bin/$program" ]] || fail "usr/bin/$program is not executable"
done
finish
