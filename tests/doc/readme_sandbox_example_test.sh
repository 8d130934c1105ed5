#!/usr/bin/env bash
# The README's example against emulated routers, run as a reader would copy
# it into a shell (in an empty directory, with the built programs on the
# PATH): it makes its own password and key files, its commands succeed, and
# the emulator it starts in the background is gone when it returns, so the
# directory can be removed at once.
#
#   readme_sandbox_example_test.sh SOURCE_DIR BUILD_DIR
source "$(dirname "$0")/../support/shell_test.sh"
source_dir=$1
build=$2

# The first sh block after the line that introduces it.
awk '/^Against emulated routers/ { found = 1 }
     found && /^```sh/ { inside = 1; next }
     inside && /^```/ { exit }
     inside { print }' "$source_dir/README.md" > "$work/example.sh"
[ -s "$work/example.sh" ] || { echo "FAIL the README has no example against emulated routers"; exit 1; }
mkdir "$work/reader"
export PATH=$build/tools/sandbox:$build/emulator:$build/tools/wr745nctl:$PATH
# Through a pipe: a reader's terminal stays open while anything started
# there still writes to it, and so does this read.
output=$(cd "$work/reader" && timeout 120 bash "$work/example.sh" 2>&1)
status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL the README's example exited $status:"
  cat -n "$work/example.sh"
  echo "$output"
  exit 1
fi
grep -q 'every setting is as in the backup' <<< "$output" || { echo "FAIL the restore did not end as the README shows: $output"; exit 1; }
echo "the README's example against emulated routers: ok"
