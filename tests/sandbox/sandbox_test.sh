#!/usr/bin/env bash
# wr745n-sandbox as users meet it: help and version on standard output, a
# usage error in two lines on standard error, the command's own exit status
# (and its death by a signal), signals passed on, and nothing the command
# started left running once the sandbox has returned.
#
#   sandbox_test.sh SANDBOX VERSION
source "$(dirname "$0")/../support/shell_test.sh"
sandbox=$1
version=$2

# run ARGS...: the sandbox's status, standard output and error in $status,
# $out and $err.
run() {
  "$sandbox" "$@" > "$work/out" 2> "$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

for option in -h --help; do
  run "$option"
  if [ "$status" -eq 0 ] && [[ $out == Usage:* ]] && [ -z "$err" ]; then ok "$option"; else fail "$option: $status [$out] [$err]"; fi
done
run --version
[ "$status" -eq 0 ] && [ "$out" = "wr745n-sandbox $version" ] && [ -z "$err" ] && ok "--version" \
  || fail "--version: $status [$out] [$err]"

# A usage error: one line saying what is wrong, one pointing to the help.
while IFS='|' read -r name message args; do
  # shellcheck disable=SC2086
  run $args
  expected=$(printf 'wr745n-sandbox: %s\nSee: wr745n-sandbox --help' "$message")
  if [ "$status" -eq 2 ] && [ -z "$out" ] && [ "$err" = "$expected" ]; then ok "usage error: $name"
  else fail "usage error $name: $status [$out] [$err]"; fi
done << 'CASES'
no command|no command given|
only --|no command given|--
unknown option|unknown option --bogus|--bogus ls
unknown short option|unknown option -x|-x ls
CASES

# The command's status, after -- also for a command named like an option.
run sh -c 'exit 7'
[ "$status" -eq 7 ] && ok "exit status" || fail "exit status: $status"
mkdir "$work/bin" && printf '#!/bin/sh\nexit 5\n' > "$work/bin/--version" && chmod +x "$work/bin/--version"
PATH="$work/bin:$PATH" run -- --version
[ "$status" -eq 5 ] && ok "-- then a command named --version" || fail "-- --version: $status [$out] [$err]"
run no-such-command-anywhere
[ "$status" -eq 127 ] && [[ $err == *"cannot run no-such-command-anywhere"* ]] && ok "a command that cannot run" \
  || fail "a command that cannot run: $status [$err]"
# Killed by a signal: the sandbox ends by the same signal.
run sh -c 'kill -TERM $$'
[ "$status" -eq $((128 + 15)) ] && ok "a command killed by SIGTERM" || fail "a command killed by SIGTERM: $status"

# Inside: loopback only, the marker the test programs read, a /proc of the
# command's own.
run sh -c 'cat /proc/net/dev; echo "marker=$WR745N_PRIVATE_NETWORK pid=$$"; [ -d /proc/$$ ] && echo proc-ok'
interfaces=$(sed -n 's/^ *\([a-z0-9]*\):.*/\1/p' <<< "$out" | tr '\n' ' ')
[ "$interfaces" = "lo " ] && ok "loopback only" || fail "interfaces: $interfaces"
marker=$(sed -n 's/^marker=\([0-9]*\) pid=\([0-9]*\)$/\1 \2/p' <<< "$out")
[ -n "$marker" ] && [ "${marker% *}" = "${marker#* }" ] && ok "marker names the command" || fail "marker: $out"
grep -qx proc-ok <<< "$out" && ok "/proc shows the command's own ids" || fail "/proc: $out"

# Reaping: a background process holds the sandbox's standard output open;
# it reaches its end within seconds of the sandbox's return, also when the
# process ignores SIGTERM.
for case in "plain|" "ignoring SIGTERM|trap '' TERM; "; do
  name=${case%%|*}
  prefix=${case#*|}
  exec {fd}< <("$sandbox" sh -c "${prefix}sleep 60 & echo started")
  IFS= read -r -t 10 -u "$fd" line
  start=$SECONDS
  IFS= read -r -t 15 -u "$fd" _
  code=$?
  exec {fd}<&-
  if [ "$line" = started ] && [ "$code" -eq 1 ]; then ok "reaped: $name ($((SECONDS - start)) s)"
  else fail "reaped: $name: the background process outlived the sandbox ($line, read $code)"; fi
done

# A signal sent to the sandbox reaches the command, once.
"$sandbox" sh -c 'trap "echo TERM >> '"$work"'/got; exit 0" TERM; echo ready > '"$work"'/ready; while :; do sleep 0.1; done' &
pid=$!
for _ in $(seq 100); do [ -f "$work/ready" ] && break; sleep 0.05; done
kill -TERM "$pid"
wait "$pid"
status=$?
[ "$status" -eq 0 ] && [ "$(cat "$work/got" 2> /dev/null)" = TERM ] && ok "SIGTERM passed on to the command" \
  || fail "SIGTERM passed on: $status [$(cat "$work/got" 2> /dev/null)]"

finish
