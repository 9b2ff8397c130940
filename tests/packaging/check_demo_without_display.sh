#!/usr/bin/env bash
# `make demo` over SSH: with no display it still sets up the demo database,
# shows lines that reach it with keyturn, which work as shown, and the line
# that runs the Ansible demo playbook, and ends with status 0.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source_dir=$1
zel=$2
keyturn=$3
sim=$4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A build folder of its own, so that the demo state of the real one is left alone.
build=$work/build
mkdir -p "$build/src/app" "$build/src/terminal" "$build/sim"
ln -s "$zel" "$build/src/app/zel"
ln -s "$keyturn" "$build/src/terminal/keyturn"
ln -s "$sim" "$build/sim/libocisim.so"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u OCISIM_STATE -u ZEL_OCI_LIBRARY \
    "$source_dir/scripts/run-demo" "$build" >"$work/out" 2>"$work/err" || status=$?
((status == 0)) || fail "run-demo without a display ended with status $status: $(cat "$work/err")"
[[ -f "$build/demo/state.json" ]] || fail "the demo database was not set up"
grep -q 'neither DISPLAY nor WAYLAND_DISPLAY is set' "$work/out" ||
    fail "it does not say why the dialog does not start: $(cat "$work/out")"

# The lines as shown, run as a user would paste them, the password on standard input.
exports=$(grep '^    export ' "$work/out" || true)
[[ $(wc -l <<<"$exports") -eq 3 ]] || fail "not the three exports: $exports"
status_line=$(grep -m1 '^    .*keyturn status ' "$work/out" || true)
[[ -n "$status_line" ]] || fail "no keyturn status line: $(cat "$work/out")"
answer=$(env -u OCISIM_STATE -u ZEL_OCI_LIBRARY -u TNS_ADMIN bash -c \
    "$exports; $status_line --passwords-from-stdin" <<<manager 2>&1) ||
    fail "the status line as shown fails: $answer"
[[ "$answer" == "DEMO: SCOTT: account status OPEN"* ]] || fail "the status line said: $answer"

playbook=$(grep -o '[^ ]*/ansible/demo\.yml' "$work/out" || true)
[[ -n "$playbook" && -f "$playbook" ]] || fail "the Ansible line names no playbook that exists"
finish
