#!/usr/bin/env bash
# The programs' manual pages keep up with the programs: each page has an
# entry (a .TP tag) for every long option that its program's help gives
# (dotted ones such as --web.listen-address whole)
# (wr745nctl's page also for every command, and for the options of every
# command's help), and every page of doc/man/ formats without a groff
# warning.
#
#   manual_pages_test.sh SOURCE_DIR PROGRAM...
#
# A program's page is doc/man/NAME.1 for the program's file name NAME.
source "$(dirname "$0")/../support/shell_test.sh"
source_dir=$1
shift

# The tags of a page's entries: the line after each .TP, with roff's "\-"
# read as "-".
entry_tags() {
  awk '/^\.TP/ { if (getline > 0) print }' "$1" | sed 's/\\-/-/g'
}
# The help texts of a program; for wr745nctl also its commands' own.
help_texts() {
  local program=$1 command
  "$program" --help 2>&1
  [ "$(basename "$program")" = wr745nctl ] || return 0
  for command in $(commands_of "$program" | cut -d' ' -f1 | sort -u) fleet; do
    "$program" "$command" --help 2>&1
  done
}
# wr745nctl's command words from its help's list, up to the first argument
# or option: "wifi name" from "  wifi name NAME   set the network name",
# "wan type" from "  wan type static|dynamic|pppoe   set ...", "reboot" from
# "  reboot [--wait [SECONDS]]   reboot ...".
commands_of() {
  "$1" --help | sed -n '/^Commands:/,/^$/p' | awk -F '  +' '/^  [a-z]/ {
    words = ""
    n = split($2, token, " ")
    for (i = 1; i <= n && token[i] !~ /[A-Z|[]|^-/; i++) words = words (i > 1 ? " " : "") token[i]
    print words
  }'
}

for program in "$@"; do
  name=$(basename "$program")
  page=$source_dir/doc/man/$name.1
  [ -f "$page" ] || {
    fail "$name has no page doc/man/$name.1"
    continue
  }
  "$program" --help > /dev/null 2>&1 || fail "$name --help did not succeed"
  tags=$(entry_tags "$page")
  options=$(help_texts "$program" | grep -oE -- '--[a-z][a-z.-]*[a-z]' | sort -u)
  for option in $options; do
    grep -qE -- "(^|[^a-z.-])$option([^a-z.-]|\$)" <<< "$tags" || fail "$name.1 has no entry for $option"
  done
  if [ "$name" = wr745nctl ]; then
    while IFS= read -r command; do
      grep -qE -- "(^\.[BIR]+ \"?|\" )$command([^a-z-]|\$)" <<< "$tags" || fail "$name.1 has no entry for the command \"$command\""
    done < <(commands_of "$program")
  fi
done

for page in "$source_dir"/doc/man/*.[1-9]; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 > /dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

finish "manual pages: ok"
