#!/usr/bin/env bash
# The shell completions of wr745nctl against the tool itself: every long
# option that the tool's help texts name is listed in both completion files
# and offered by bash, every command and subcommand of `wr745nctl --help` is
# offered where it may stand, and a table of command lines completes as
# expected in bash and, where zsh is installed, in zsh.
# Usage: completion_test.sh WR745NCTL SOURCE_DIR
source "$(dirname "$0")/../support/shell_test.sh"
tool=$1
source_dir=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
bash_file=$source_dir/completion/wr745nctl.bash
zsh_dir=$source_dir/completion

# The candidates bash offers for the words given, the last one being the word
# under the cursor; sorted, one line.
bash_candidates() {
  bash --norc --noprofile -c '
    source "$1" || exit 2
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    _wr745nctl
    printf "%s\n" "${COMPREPLY[@]}"' _ "$bash_file" "$@" | sort -u | tr '\n' ' ' | sed 's/ $//'
}

# Splits a typed line into words; a trailing space starts an empty word.
typed_words() {
  local line=$1
  read -ra typed_word_list <<<"$line"
  [[ $line == *' ' ]] && typed_word_list+=("")
}

help_texts=$("$tool" --help; "$tool" fleet --help)
# The commands as --help lists them, each its usage's leading words up to the
# first argument ("wifi name NAME" -> "wifi name", "wan type static|..." ->
# "wan type").
commands=()
while read -ra usage; do
  words=()
  for word in "${usage[@]}"; do
    [[ $word =~ ^[a-z-]+$ ]] || break
    words+=("$word")
  done
  commands+=("${words[*]}")
done < <("$tool" --help | sed -n '/^Commands:/,/^$/s/^  \(.*[^ ]\)   *.*/\1/p')
[ "${#commands[@]}" -ge 8 ] || fail "read only ${#commands[@]} commands from --help"
for command in "${commands[@]}"; do
  read -ra parts <<<"$command"
  help_texts+=$'\n'$("$tool" "${parts[@]}" --help)
done
mapfile -t long_options < <(grep -o -- '--[a-z][a-z0-9-]*' <<<"$help_texts" | sort -u)
[ "${#long_options[@]}" -ge 10 ] || fail "read only ${#long_options[@]} long options from the help"

# Every long option of the help: named in both files, and offered by bash in
# fleet mode, where every option applies.
offered=" $(bash_candidates wr745nctl fleet --) "
for option in "${long_options[@]}"; do
  grep -q -- "$option\\b" "$bash_file" || fail "wr745nctl.bash lacks $option"
  grep -q -- "$option\\b" "$zsh_dir/_wr745nctl" || fail "_wr745nctl lacks $option"
  [[ $offered == *" $option "* ]] || fail "bash does not offer $option"
done

# Every command word of --help where it stands: "wifi name" makes "wifi"
# a command and "name" one of its subcommands.
for command in "${commands[@]}"; do
  read -ra parts <<<"$command"
  prefix=("${parts[@]:0:${#parts[@]}-1}")
  got=" $(bash_candidates wr745nctl 192.0.2.1 "${prefix[@]}" "") "
  [[ $got == *" ${parts[-1]} "* ]] || fail "bash does not offer \"${parts[-1]}\" after \"${prefix[*]}\""
done

# Typed line -> exactly the candidates both shells offer. Files: pw.txt,
# routers.csv.
cases=(
  'wr745nctl 192.0.2.1 |backup detect factory-reset hosts info log reboot restore wan wifi'
  'wr745nctl -- 192.0.2.1 |backup detect factory-reset hosts info log reboot restore wan wifi'
  'wr745nctl 192.0.2.1 wifi |channel key name off on security'
  'wr745nctl 192.0.2.1 wifi security p|psk1 psk2 psk3'
  'wr745nctl 192.0.2.1 wifi channel 1|1 10 11 12 13'
  'wr745nctl -j 4 fleet --inventory routers.csv wan type |dynamic pppoe static'
  'wr745nctl --user bob 192.0.2.1 info |firmware hardware'
  'wr745nctl 192.0.2.1 wan |account type'
  'wr745nctl 192.0.2.1 wifi name |'
  'wr745nctl --password-file p|pw.txt'
  'wr745nctl --inventory r|routers.csv'
  'wr745nctl fleet --values r|routers.csv'
  'wr745nctl 192.0.2.1 restore p|pw.txt'
  'wr745nctl --pass|--password-file'
  'wr745nctl 192.0.2.1 --show|--show-secrets'
)
# The same, bash only: "=" as a word of its own (bash's default word breaks),
# or inside the word; an optional number after --wait.
bash_cases=(
  'wr745nctl --password-file = p|pw.txt'
  'wr745nctl --user = bob 192.0.2.1 info |firmware hardware'
  'wr745nctl --secret-file=p|--secret-file=pw.txt'
  'wr745nctl --wait 30 192.0.2.1 |backup detect factory-reset hosts info log reboot restore wan wifi'
)
cd "$work" && touch pw.txt routers.csv
for entry in "${cases[@]}" "${bash_cases[@]}"; do
  typed_words "${entry%%|*}"
  got=$(bash_candidates "${typed_word_list[@]}")
  [ "$got" = "${entry#*|}" ] || fail "bash: \"${entry%%|*}\" gives [$got], not [${entry#*|}]"
done

# Outside fleet mode the fleet options are not offered; the secrets the tool
# refuses never are; the first word may be "fleet".
got=" $(bash_candidates wr745nctl 192.0.2.1 --) "
for option in --inventory --jobs --progress --no-progress --shard --password --secret --key; do
  [[ $got != *" $option "* ]] || fail "bash offers $option after an address"
done
[[ " $(bash_candidates wr745nctl "") " == *" fleet "* ]] || fail "bash does not offer fleet first"

if command -v zsh >/dev/null && zsh -c 'zmodload zsh/zpty' 2>/dev/null; then
  zsh -n "$zsh_dir/_wr745nctl" || fail "_wr745nctl: zsh finds a syntax error"
  lines=()
  for entry in "${cases[@]}" 'wr745nctl fleet --'; do lines+=("${entry%%|*}"); done
  mapfile -t results < <(zsh -f "$here/zsh_candidates.zsh" "$zsh_dir" "${lines[@]}")
  for i in "${!cases[@]}"; do
    got=${results[i]-}
    got=${got% }
    want=${cases[i]#*|}
    [ "$got" = "$want" ] || fail "zsh: \"${lines[i]}\" gives [$got], not [$want]"
  done
  zsh_offered=" ${results[${#cases[@]}]-} "
  for option in "${long_options[@]}"; do
    [[ $zsh_offered == *" $option "* ]] || fail "zsh does not offer $option"
  done
else
  echo "skip zsh: not installed (only the option list of _wr745nctl checked)"
fi

finish "ok   ${#long_options[@]} options, ${#commands[@]} commands, $((${#cases[@]} + ${#bash_cases[@]})) lines"
