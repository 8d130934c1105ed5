# What the shell tests share, sourced before they read their arguments:
# unset variables and failed pipes are errors, and
#   $work           an empty directory of the test's own, removed on exit;
#   fail TEXT...    reports a failed check and lets the test go on, so that
#                   one run shows every failure;
#   ok TEXT...      reports a passed check;
#   finish [TEXT]   ends the test: status 1 after any failure, else TEXT
#                   (when given) and status 0.
# shellcheck shell=bash
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}
ok() { echo "ok   $*"; }
finish() {
  [ "$failures" -eq 0 ] || exit 1
  [ "$#" -eq 0 ] || echo "$*"
  exit 0
}
