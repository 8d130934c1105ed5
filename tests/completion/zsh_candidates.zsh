#!/usr/bin/env zsh
# Prints the candidates that zsh's completion offers at the end of each line
# given, one line of output per input line: the candidates sorted, separated
# by spaces. Drives an interactive zsh in a pseudo-terminal with the function
# directory FPATH_DIR first in fpath.
# Usage: zsh_candidates.zsh FPATH_DIR LINE...
emulate -L zsh
zmodload zsh/zpty || exit 2
dir=$1
shift
out=$(mktemp)
trap 'zpty -d shell 2>/dev/null; rm -f $out' EXIT

zpty shell zsh -f -i
zpty -w shell "PS1=''; fpath=(${(q)dir} \$fpath); autoload -Uz compinit; compinit -u -D -d /dev/null"
# Every candidate that completion adds is also written to the file; the
# widget marks the end of its run.
zpty -w shell "compadd() { local -a hits; builtin compadd -O hits \"\$@\"; print -rl -- \$hits >> ${(q)out}; builtin compadd \"\$@\" }"
zpty -w shell "p4-list() { _main_complete; print -r -- '<end>' >> ${(q)out} }"
zpty -w shell "zle -C p4-list complete-word p4-list; bindkey '^T' p4-list; zstyle ':completion:*' list-prompt ''; zstyle ':completion:*' menu no"

for command_line in "$@"; do
  : >| $out
  zpty -w -n shell "$command_line"$'\x14'
  for i in {1..200}; do
    grep -q '^<end>$' $out && break
    sleep 0.05
  done
  grep -v -e "^<end>\$" -e "^\$" $out | sort -u | tr '\n' ' '
  print
  zpty -w -n shell $'\x15'   # clear the line for the next one
  zpty -r shell junk '*' 2>/dev/null
done
