# bash completion for keyturn: its commands, each command's options, and the
# connect aliases of the tnsnames.ora files after -d, one by one in a comma list.
# The commands and options are read from keyturn's own --help, so they are
# always those of the keyturn being completed.

# The options a `keyturn ... --help` names, one a line.
_keyturn_options() {
    "$@" --help 2>/dev/null |
        sed -nE 's/^  (-[A-Za-z0-9]),(--[A-Za-z0-9-]+).*/\1\n\2/p; s/^  (--[A-Za-z0-9-]+).*/\1/p'
}

# The commands that `keyturn --help` lists under Subcommands.
_keyturn_commands() {
    "$1" --help 2>/dev/null | sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p'
}

# Offers the aliases that complete the last item of a comma list, in any
# letter case, each with the items before it.
_keyturn_aliases() {
    local program=$1 current=$2 before="" alias
    if [[ "$current" == *,* ]]; then
        before="${current%,*},"
        current=${current##*,}
    fi
    local lower=${current,,}
    while IFS= read -r alias; do
        [[ "${alias,,}" == "$lower"* ]] && COMPREPLY+=("$before$alias")
    done < <("$program" aliases 2>/dev/null)
}

_keyturn() {
    local program=${COMP_WORDS[0]} current=${COMP_WORDS[COMP_CWORD]}
    local previous=${COMP_WORDS[COMP_CWORD - 1]:-}
    COMPREPLY=()
    # `--database=VALUE`: bash splits the word at '=' into three.
    if [[ "$previous" == "=" ]] && ((COMP_CWORD >= 2)); then
        previous=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ "$current" == "=" ]]; then
        previous=${COMP_WORDS[COMP_CWORD - 1]}
        current=""
    fi
    case "$previous" in
    -d | --database)
        _keyturn_aliases "$program" "$current"
        return
        ;;
    --dba | --jobs | --timeout | --global)
        return
        ;;
    esac

    local command="" i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ "${COMP_WORDS[i]}" != -* ]]; then
            command=${COMP_WORDS[i]}
            break
        fi
    done
    local -a offered
    if [[ "$current" == -* ]]; then
        mapfile -t offered < <(_keyturn_options "$program" ${command:+"$command"})
    elif [[ -z "$command" ]]; then
        mapfile -t offered < <(_keyturn_commands "$program")
    else
        return
    fi
    local word
    for word in "${offered[@]}"; do
        [[ "$word" == "$current"* ]] && COMPREPLY+=("$word")
    done
}
complete -F _keyturn keyturn
