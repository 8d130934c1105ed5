#!/usr/bin/env bash
# The tour as a newcomer reads it: its one-line explanations of what looks
# odd (versions and log entries without spaces, psk3), a fleet inventory left
# where the user can run it again (and the command it prints to do so works),
# and the "Building…" line the build shows while it runs.
#
#   tour_test.sh SOURCE_DIR BUILD_DIR
source "$(dirname "$0")/../support/shell_test.sh"
source_dir=$1
build=$2
sandbox=$build/tools/sandbox/wr745n-sandbox

"$sandbox" "$source_dir/tools/demo/tour.sh" "$build" > "$work/tour.out" 2>&1 || fail "the tour exited $?"
while IFS='|' read -r name pattern; do
  grep -qE -- "$pattern" "$work/tour.out" && ok "explains $name" || fail "no line explains $name"
done << 'LINES'
versions without spaces|^-- Versions read without spaces: .*every space.*3\.13\.2Build130415Rel\.51342n
psk3|^-- psk3 is the router's pre-shared-key security .*PSK option 3
log entries without spaces|^-- Log entries run together .*every space removed
the kept inventory|^-- The inventory is kept in .*/tour/inventory\.csv
LINES
inventory=$build/tour/inventory.csv
[ "$(grep -c '^127\.0\.1\.' "$inventory" 2> /dev/null)" = 50 ] && ok "the inventory is kept" \
  || fail "no inventory of 50 routers in $inventory"
# The two lines after the note are the command to run the audit again.
again=$(sed -n '/^-- The inventory is kept/{n;p;n;p;}' "$work/tour.out")
output=$(bash -c "$again" 2>&1)
grep -q '50 routers: 50 ok' <<< "$output" && ok "the printed command runs the audit again" \
  || fail "the printed command [$again] gave: $output"

# The build's progress, from make's and ninja's lines alike.
while IFS='|' read -r name lines expected; do
  shown=$(printf '%b' "$lines" | "$source_dir/tools/demo/build_progress.sh" "$work/build.log")
  [ "$shown" = "$expected" ] && ok "progress from $name" || fail "progress from $name: [$shown]"
done << 'BUILDS'
make|[  3%] Building a\n[  5%] b\nwarning: c\n[ 12%] d\n[100%] Built target e\n|Building… 3% 12% 100% done
ninja|[1/4] a\n[2/4] b\n[4/4] c\n|Building… 25% 50% 100% done
BUILDS

finish
