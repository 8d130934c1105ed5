#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test: unit and
# end-to-end suites, short fuzzing runs and the static checks.
#
#   scripts/test.sh [--skip-system-wide]
#
# Without root it changes nothing outside the source tree and the temporary
# directory, once the packages are installed. --skip-system-wide leaves out
# what reaches further: installing missing Debian packages (it only checks
# that they are there) and the package suite, which installs this project's
# Debian packages on the machine and purges them again.
set -euo pipefail
cd "$(dirname "$0")/.."

system_wide=true
case "${1:-}" in
  "") ;;
  --skip-system-wide) system_wide=false ;;
  *)
    echo "usage: scripts/test.sh [--skip-system-wide]" >&2
    exit 2
    ;;
esac

if $system_wide; then
  ./scripts/install-deps.sh
else
  ./scripts/install-deps.sh --check
fi
jobs=$(nproc)
skipped=()
$system_wide || skipped=(--label-exclude package)

cmake --preset ci
cmake --build --preset ci -j"$jobs"
ctest --preset ci -j"$jobs" "${skipped[@]}"

for stage in fuzz-smoke static-checks; do
  if [ -x "scripts/$stage.sh" ]; then
    echo "== $stage"
    "./scripts/$stage.sh"
  fi
done
echo "All tests passed."
