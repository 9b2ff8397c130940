#!/usr/bin/env bash
# The installed bash completion, driven as bash drives it: COMP_WORDS and
# COMP_CWORD set for a command line, the completion function called, COMPREPLY
# read. Commands and options come from keyturn itself, aliases from the
# tnsnames.ora files keyturn aliases reads.
set -euo pipefail
source "$(dirname "$0")/common.sh"
stage=$1
keyturn=$2

completion=$stage/usr/share/bash-completion/completions/keyturn
[[ -f "$completion" ]] || { fail "no completion at $completion"; finish; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/tnsnames.ora" <<'ORA'
SALES = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = sales)(PORT = 1521)))
HR = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = hr)(PORT = 1521)))
hr_test = (DESCRIPTION = (ADDRESS = (PROTOCOL = TCP)(HOST = hrt)(PORT = 1521)))
FINANCE = dbhost:1521/FINANCE
ORA
mkdir "$work/bin"
ln -s "$keyturn" "$work/bin/keyturn"
export PATH="$work/bin:$PATH" TNS_ADMIN=$work HOME=$work
unset ORACLE_HOME ZEL_OCI_LIBRARY

# shellcheck source=/dev/null
source "$completion"
[[ "$(complete -p keyturn 2>/dev/null)" == "complete -F _keyturn keyturn" ]] ||
    fail "keyturn's completion is not registered: $(complete -p keyturn 2>&1)"

# Completes the words given, the last one being typed; prints the offers sorted.
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _keyturn keyturn "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd' '
}
expect() {
    local wanted=$1
    shift
    local got
    got=$(offers "$@")
    [[ "$got" == "$wanted" ]] || fail "'$*' offers '$got', not '$wanted'"
}

expect "aliases alter" keyturn al
expect "aliases alter passwd status" keyturn ""
expect "--help --version" keyturn --
expect "--help --version -V -h" keyturn -
expect "" keyturn alter scott
expect "--lock" keyturn alter --lo
expect "--database --dba --dry-run" keyturn alter --d
expect "--help --json" keyturn aliases --
expect "" keyturn passwd --lock
expect "FINANCE HR SALES hr_test" keyturn alter scott -d ""
expect "HR hr_test" keyturn status -d h
expect "SALES,HR SALES,hr_test" keyturn passwd -d SALES,H
expect "SALES,HR,FINANCE" keyturn passwd -d SALES,HR,f
expect "FINANCE" keyturn passwd --database = F
expect "FINANCE HR SALES hr_test" keyturn passwd --database =
expect "" keyturn alter --dba ""
expect "" keyturn passwd scott
finish
