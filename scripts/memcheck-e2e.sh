#!/bin/sh
# Runs the end-to-end tests (the module through dlopen() against the
# emulator) under Valgrind's memcheck. Fails on any invalid read or write,
# any use of uninitialised memory, and any block lost for good (definitely
# or indirectly); memory that stays reachable until exit (curl's global
# state, which the resident module keeps on purpose) does not count.
#
# Usage: scripts/memcheck-e2e.sh [build directory] [gtest filter]
#   e.g. scripts/memcheck-e2e.sh build/default
# The build must be one without sanitizers (the default or ci preset).
set -eu

build=${1:-build/default}
filter=${2:-*}
tests="$build/tests/e2e_tests"

if [ ! -x "$tests" ]; then
    echo "no $tests: build the default preset first (cmake --workflow is not needed:" >&2
    echo "cmake --preset default && cmake --build --preset default)" >&2
    exit 2
fi
if grep -q 'WR745N_SANITIZE:STRING=.\+' "$build/CMakeCache.txt" 2>/dev/null; then
    echo "$build is a sanitizer build; memcheck needs a plain one" >&2
    exit 2
fi

exec valgrind --tool=memcheck --error-exitcode=99 \
    --leak-check=full --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
    --track-origins=yes --num-callers=30 \
    "$tests" --gtest_filter="$filter"
