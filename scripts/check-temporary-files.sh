#!/usr/bin/env bash
# No test, fuzz target, benchmark or script writes a fixed name into a shared
# temporary directory: not "/tmp/NAME" or "$TMPDIR/NAME", and no
# testing::TempDir() or temp_directory_path() at all (what a test adds to
# them is a fixed name, shared by every process). Such a file
# collides between test processes that ctest runs side by side, between two
# runs at once, and between users (a file another user's run left behind
# cannot be written). A test makes its files in a directory of its own
# (tests/support/private_directory.h; mktemp -d in a script) and removes it.
# A mkdtemp/mkstemp/mktemp template (a name ending in XXXXXX) is no fixed
# name. Comment lines are not read. Prints every line that breaks the rule.
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(emulator/tests tests fuzz bench scripts tools/demo)
cpp_fixed='"/tmp/|TempDir\(\)|temp_directory_path\(\)'
script_fixed='(^|[^A-Za-z0-9_.~/-])/tmp/[A-Za-z0-9_.-]|\$\{?TMPDIR(:-[^}]*)?\}?/[A-Za-z0-9_.-]'

findings=0
while IFS= read -r -d '' file; do
  case $file in
    *.cpp | *.h) pattern=$cpp_fixed comment='^[[:space:]]*//' ;;
    *) pattern=$script_fixed comment='^[[:space:]]*#' ;;
  esac
  while IFS= read -r hit; do
    text=${hit#*:}
    [[ $text =~ $comment ]] && continue
    [[ $text == *XXXXXX* ]] && continue
    echo "$file:$hit"
    findings=$((findings + 1))
  done < <(grep -nE -- "$pattern" "$file" || true)
done < <(find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.sh' -o -name '*.zsh' \
  -o -name '*.py' \) -print0 | sort -z)

if [ "$findings" -gt 0 ]; then
  echo "temporary files: $findings fixed names in a shared temporary directory" \
    "(make a directory of the test's own: tests/support/private_directory.h, mktemp -d)" >&2
  exit 1
fi
echo "temporary files: no fixed name in a shared temporary directory"
