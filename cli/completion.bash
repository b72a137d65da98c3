# Bash completion for kesmora-patch.
#
# Options and subcommands are read from the program's --help each time, so the completion
# matches the installed version. The editions are the dialog's five, which never change; the
# resolutions are those --help lists for --resolution.

# _kesmora_patch_help COMMAND [SUB]: prints the help of the program or of a subcommand.
_kesmora_patch_help() {
    LC_ALL=C command "$@" --help 2>/dev/null
}

# Prints each option name on the help's option lines ("  -e, --exe PATH   description"),
# without its argument.
_kesmora_patch_options() {
    sed -nE '/^[[:space:]]+-/{s/^[[:space:]]+//; s/ {2,}.*//; p;}' |
        grep -oE -- '(^|[ ,])--?[[:alnum:]][[:alnum:]-]*' | tr -d ' ,'
}

# Prints the subcommands, from usage lines ("kesmora-patch lint [--exe EXE] [FILE...]" or
# "kesmora-patch lint|diff|identify ...") and from a "Commands:" or "Subcommands:" list
# ("  lint   description").
_kesmora_patch_subcommands() {
    sed -nE \
        -e 's/^[[:space:]]*(Usage:|or:)?[[:space:]]*kesmora-patch +([a-z][a-z0-9|-]*).*/\2/p' \
        -e '/^[[:alpha:] ]*[Cc]ommands:$/,/^$/s/^[[:space:]]+([a-z][a-z0-9-]*)( {2,}.*)?$/\1/p' |
        tr '|' '\n' | sort -u
}

_kesmora_patch() {
    local program=$1 cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--resolution=1" arrives as three words: the option, "=" and the value.
    if [[ $cur == "=" ]]; then
        cur=
    elif [[ $prev == "=" && $COMP_CWORD -ge 2 ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi

    case $prev in
        -e | --exe | -p | --patch-file | -c | --offsets)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return
            ;;
        -r | --resolution)
            mapfile -t COMPREPLY < <(compgen -W "$(_kesmora_patch_help "$program" |
                grep -e '--resolution' | grep -oE '[0-9]+x[0-9]+' | awk '!seen[$0]++')" -- "$cur")
            return
            ;;
        --language)
            mapfile -t COMPREPLY < <(compgen -W "$(_kesmora_patch_help "$program" |
                sed -nE 's/^ +--language LANG +[^:]*: (.*), or .*/\1/p' | tr -d ',')" -- "$cur")
            return
            ;;
        -E | --edition)
            mapfile -t COMPREPLY < <(compgen -W "auto us uk gr fr big5" -- "$cur")
            return
            ;;
    esac

    local subcommands subcommand= word
    subcommands=$(_kesmora_patch_help "$program" | _kesmora_patch_subcommands)
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        if [[ $'\n'$subcommands$'\n' == *$'\n'$word$'\n'* ]]; then
            subcommand=$word
            break
        fi
    done

    if [[ -n $subcommand && $cur != -* ]]; then
        # A subcommand's own arguments are files.
        compopt -o filenames 2>/dev/null
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    elif [[ -z $subcommand && -n $subcommands && $COMP_CWORD -eq 1 && $cur != -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$subcommands" -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -W "$(_kesmora_patch_help "$program" \
            ${subcommand:+"$subcommand"} | _kesmora_patch_options)" -- "$cur")
    fi
}

complete -F _kesmora_patch kesmora-patch
