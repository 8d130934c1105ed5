#!/usr/bin/env bash
# Static checks: clang-tidy (checks in .clang-tidy) over every source of the
# module (src/), the diagnosis library (diagnosis/) and the tools (tools/) as
# compile_commands.json builds them,
# cppcheck over src/, the layout of every C++ folder
# against .clang-format, the order of the source layers (check-layers.sh) and
# the tests' temporary files (check-temporary-files.sh).
# Any finding fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

# No file of src/ includes one of a higher layer, or anything of tools/ or
# emulator/.
scripts/check-layers.sh

# No test writes a fixed name into a shared temporary directory.
scripts/check-temporary-files.sh

build=$root/build/static-checks
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

# Only configured, never built: clang-tidy needs the compile commands alone.
cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DWR745N_BUILD_TESTS=OFF -DWR745N_BUILD_BENCH=OFF >/dev/null

mapfile -t sources < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
  grep -E "^$root/(src|diagnosis|tools)/" | sort -u)
echo "clang-tidy: ${#sources[@]} sources"
tidy_log=$build/clang-tidy.log
tidy_status=0
printf '%s\n' "${sources[@]}" |
  xargs -P "$jobs" -n 1 clang-tidy-14 -p "$build" --quiet \
    --header-filter="^$root/(src|diagnosis|tools|include)/" >"$tidy_log" 2>&1 || tidy_status=$?
findings=$(grep -cE '(warning|error): ' "$tidy_log" || true)
if [ "$tidy_status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  grep -E '(warning|error): ' "$tidy_log" | sort -u
  echo "clang-tidy: $findings findings (full output in $tidy_log)" >&2
  exit 1
fi
echo "clang-tidy: clean"

# Every check of these families is on; an exception would be an inline
# suppression with its reason beside it.
cppcheck --enable=warning,style,performance,portability --std=c++20 --language=c++ \
  --inline-suppr --suppress=missingIncludeSystem --error-exitcode=1 --quiet -j "$jobs" \
  -I src -I include --template='{file}:{line}: {severity}: {message} [{id}]' src
echo "cppcheck: clean"

# Every C++ folder follows .clang-format.
mapfile -t formatted < <(find src include diagnosis fuzz emulator tools tests bench examples \( -name '*.h' -o -name '*.cpp' \) | sort)
clang-format-14 --dry-run --Werror "${formatted[@]}"
echo "clang-format: ${#formatted[@]} files follow .clang-format"
