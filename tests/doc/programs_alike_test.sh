#!/usr/bin/env bash
# The four programs answer the same requests the same way: -h and --help
# print the usage on standard output with exit status 0; --version prints
# "NAME VERSION" alone; an option a program does not know is one line on
# standard error saying so, then "See: NAME --help", exit status 2, and
# nothing on standard output.
#
#   programs_alike_test.sh VERSION PROGRAM...
source "$(dirname "$0")/../support/shell_test.sh"
version=$1
shift

# run PROGRAM ARGS...: its status, standard output and error in $status,
# $out and $err. Standard input is empty: nothing may wait on a terminal.
run() {
  "$@" > "$work/out" 2> "$work/err" < /dev/null
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

for program in "$@"; do
  name=$(basename "$program")
  for option in -h --help; do
    run "$program" "$option"
    [ "$status" -eq 0 ] && [ -z "$err" ] && grep -q "^Usage: $name " <<< "$out" \
      || fail "$name $option: status $status, [$err], no \"Usage: $name\" line"
  done
  run "$program" --version
  [ "$status" -eq 0 ] && [ "$out" = "$name $version" ] && [ -z "$err" ] \
    || fail "$name --version: status $status [$out] [$err]"
  run "$program" --no-such-option
  first=$(head -n 1 <<< "$err")
  [ "$status" -eq 2 ] && [ -z "$out" ] && [[ $first == "$name: "*--no-such-option* ]] \
    && [ "$(tail -n +2 <<< "$err")" = "See: $name --help" ] \
    || fail "$name --no-such-option: status $status [$out] [$err]"
done

finish "ok   $# programs alike"
