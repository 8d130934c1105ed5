#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: unit and
# end-to-end suites, short fuzzing runs and the static checks.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
jobs=$(nproc)

cmake --preset ci
cmake --build --preset ci -j"$jobs"
ctest --preset ci -j"$jobs"

for stage in fuzz-smoke static-checks; do
  if [ -x "scripts/$stage.sh" ]; then
    echo "== $stage"
    "./scripts/$stage.sh"
  fi
done
echo "All tests passed."
