#!/usr/bin/env bash
# What a contributor meets first: scripts/install-deps and the Makefile's goals
# on a machine that lacks the packages, as a user who is not root, with sudo
# absent, refusing or allowed. Every Debian tool is a stub on a PATH of its own,
# so nothing is installed and no real package database is read.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source_dir=$1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir -p "$bin"
for tool in bash cat env make nproc sed; do
    ln -s "$(command -v "$tool")" "$bin/$tool"
done
stub() {
    printf '#!%s\n%s\n' "$(command -v bash)" "$2" >"$bin/$1"
    chmod +x "$bin/$1"
}
# No package is installed, and the user is not root.
stub dpkg-query 'exit 1'
stub id '[[ "$1" == -u ]] && echo 1000'
stub apt-get 'echo "apt-get $*" >>"'"$work"'/apt.log"'

# Runs a command on the stubbed PATH; its status in `status`, its output in out.log.
run() {
    status=0
    # As a make started by hand: not a sub-make of the one that runs the tests.
    PATH=$bin env -u MAKELEVEL -u MAKEFLAGS -u MFLAGS "$@" >"$work/out.log" 2>&1 || status=$?
    output=$(cat "$work/out.log")
}
expect_root_command() {
    local case=$1 why=$2
    ((status == 1)) || fail "$case: status $status, not 1"
    [[ "$output" == *"These Debian packages are missing: "*cmake* ]] ||
        fail "$case: the missing packages are not named: $output"
    [[ "$output" == *"needs root, and $why. Run as root:"* ]] ||
        fail "$case: the reason '$why' is not given: $output"
    [[ "$output" == *"su -c 'apt-get update && apt-get install --no-install-recommends "*cmake*"'"* ]] ||
        fail "$case: the root command is not named: $output"
}

# No sudo at all: nothing is tried.
run "$source_dir/scripts/install-deps" build
expect_root_command "without sudo" "sudo is not installed"
[[ ! -e "$work/apt.log" ]] || fail "without sudo, apt-get ran: $(cat "$work/apt.log")"

# A sudo that refuses this user, as one who is not in the sudoers file meets it.
stub sudo 'echo "ktuser is not in the sudoers file." >&2; exit 1'
run "$source_dir/scripts/install-deps" build
expect_root_command "with a refusing sudo" "sudo did not install them (see above)"
[[ "$output" == *"not in the sudoers file"* ]] || fail "sudo's own error is hidden: $output"

# A sudo that is allowed: apt-get installs what is missing, and nothing more.
stub sudo 'exec "$@"'
run "$source_dir/scripts/install-deps" build
((status == 0)) || fail "with an allowed sudo: status $status: $output"
grep -q -- '^apt-get install -y -qq --no-install-recommends .*qt6-base-dev' "$work/apt.log" ||
    fail "with an allowed sudo, apt-get did not install the build packages: $(cat "$work/apt.log")"
grep -q xvfb "$work/apt.log" && fail "the build purpose installs a test package: $(cat "$work/apt.log")"

# Plain make asks for what building needs, make test also for the test tools;
# make stops on the script's status 1 as the README says.
rm -f "$bin/sudo"
for goal in "" test; do
    run make -C "$source_dir" BUILD="$work/build" $goal
    ((status == 2)) || fail "make $goal: status $status, not make's 2"
    [[ "$output" == *"make: *** [Makefile:"*"deps] Error 1"* ]] ||
        fail "make $goal: no 'make: *** [Makefile:…: deps] Error 1': $output"
    missing=$(grep -m1 'These Debian packages are missing:' <<<"$output" || true)
    [[ "$missing" == *qt6-base-dev* ]] || fail "make $goal does not name qt6-base-dev: $missing"
    if [[ -z "$goal" ]]; then
        [[ "$missing" != *xvfb* ]] || fail "plain make asks for the test tools: $missing"
    else
        [[ "$missing" == *xvfb* ]] || fail "make test does not ask for xvfb: $missing"
    fi
done
[[ ! -e "$work/build" ]] || fail "make configured a build although packages were missing"
finish
