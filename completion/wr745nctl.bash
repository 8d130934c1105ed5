# bash completion for wr745nctl                             -*- shell-script -*-
#
#   wr745nctl [OPTIONS] ADDRESS COMMAND [ARGS]
#   wr745nctl [OPTIONS] fleet [FLEET OPTIONS] COMMAND [ARGS]
#   wr745nctl help [fleet] [COMMAND]
#
# Options may stand anywhere before "--". Works with or without the
# bash-completion package; with it, file names complete through _filedir.

# Options that take a value in the next word (or after "=").
_wr745nctl_value_options='-u --user --password-file --secret-file --module --config -o --output
    --inventory --values --output-dir -j --jobs --timeout --shard --exit-codes'
# Options offered everywhere, then those of fleet mode only. The secret options
# the tool refuses (--password, --secret, --key) are never offered.
_wr745nctl_options='-u --user --password-file --secret-file --show-secrets -y --yes --json --csv
    --module --config --timeout --exit-codes -q --quiet --dry-run --wait -o --output -h --help
    --version'
_wr745nctl_fleet_options='--inventory --values --output-dir -j --jobs --progress --no-progress
    --shard'

# Sets COMPREPLY to the words of $1 that start with $2.
_wr745nctl_words() {
    local IFS=$' \t\n'
    # shellcheck disable=SC2207 # the candidates hold no white space
    COMPREPLY=($(compgen -W "$1" -- "$2"))
}

# Sets COMPREPLY to file names that start with $1.
_wr745nctl_files() {
    if declare -F _filedir >/dev/null; then
        cur=$1 _filedir
        return
    fi
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$1")
}

# The value of option $1, typed so far as $2.
_wr745nctl_value() {
    case $1 in
        --password-file | --secret-file | --module | --config | -o | --output | --values)
            _wr745nctl_files "$2"
            ;;
        --output-dir)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -d -- "$2")
            ;;
        --inventory)
            _wr745nctl_files "$2"
            [[ -z $2 || $2 == - ]] && COMPREPLY+=(-)
            ;;
        -u | --user) _wr745nctl_words admin "$2" ;;
        --exit-codes) _wr745nctl_words 'simple detailed' "$2" ;;
        *) COMPREPLY=() ;;  # numbers: nothing to offer
    esac
}

_wr745nctl() {
    local cword=$COMP_CWORD
    local cur=${COMP_WORDS[cword]} prev=${COMP_WORDS[cword - 1]}
    COMPREPLY=()

    # "--name=value": bash splits it at "=" when "=" breaks words (the
    # default), else it stands in one word.
    if [[ $cur == = && $prev == --* ]]; then
        _wr745nctl_value "$prev" ""
        return
    fi
    if [[ $prev == = && $cword -ge 2 && ${COMP_WORDS[cword - 2]} == --* ]]; then
        _wr745nctl_value "${COMP_WORDS[cword - 2]}" "$cur"
        return
    fi
    if [[ $cur == --*=* ]]; then
        _wr745nctl_value "${cur%%=*}" "${cur#*=}"
        local i
        for i in "${!COMPREPLY[@]}"; do COMPREPLY[i]=${cur%%=*}=${COMPREPLY[i]}; done
        return
    fi

    # The positional words before the cursor: ADDRESS or "fleet", then the
    # command's words. Option values and "=" pieces are passed over.
    local -a positional=()
    local i word options_ended=''
    for ((i = 1; i < cword; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -n $options_ended || $word != -* || $word == - ]]; then
            [[ $word == = ]] && { ((i++)); continue; }
            positional+=("$word")
        elif [[ $word == -- ]]; then
            options_ended=1
        elif [[ " $_wr745nctl_value_options " == *[[:space:]]"$word"[[:space:]]* ]]; then
            [[ ${COMP_WORDS[i + 1]} == = ]] && ((i++))
            ((i++))
        elif [[ $word == --wait && ${COMP_WORDS[i + 1]} =~ ^[0-9]+$ && $((i + 1)) -lt $cword ]]; then
            ((i++))
        fi
    done

    if [[ -z $options_ended && $prev != = ]] &&
        [[ " $_wr745nctl_value_options " == *[[:space:]]"$prev"[[:space:]]* ]]; then
        _wr745nctl_value "$prev" "$cur"
        return
    fi

    local fleet=''
    [[ ${positional[0]} == fleet ]] && fleet=1
    if [[ -z $options_ended && $cur == -* ]]; then
        if [[ -n $fleet || ${#positional[@]} -eq 0 ]]; then
            _wr745nctl_words "$_wr745nctl_options $_wr745nctl_fleet_options" "$cur"
        else
            _wr745nctl_words "$_wr745nctl_options" "$cur"
        fi
        return
    fi

    # What the router is told: the words after ADDRESS or "fleet" (or the
    # command "help" is asked about).
    local -a command=("${positional[@]:1}")
    case ${#positional[@]} in
        0)
            _wr745nctl_words 'fleet help' "$cur"
            mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -A hostname -- "$cur")
            return
            ;;
        1)
            _wr745nctl_words 'detect info wifi wan hosts log reboot factory-reset backup restore' "$cur"
            return
            ;;
    esac
    case "${command[*]}" in
        info) _wr745nctl_words 'firmware hardware' "$cur" ;;
        wifi) _wr745nctl_words 'on off name channel security key' "$cur" ;;
        'wifi channel') _wr745nctl_words '1 2 3 4 5 6 7 8 9 10 11 12 13' "$cur" ;;
        'wifi security') _wr745nctl_words 'none wep psk1 psk2 psk3' "$cur" ;;
        wan) _wr745nctl_words 'type account' "$cur" ;;
        'wan type') _wr745nctl_words 'static dynamic pppoe' "$cur" ;;
        restore) _wr745nctl_files "$cur" ;;
        *) COMPREPLY=() ;;  # a name of the user's own, or nothing more
    esac
}

complete -F _wr745nctl wr745nctl
