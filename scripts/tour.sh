#!/usr/bin/env bash
# The newcomer's tour: builds the plug-in, the host tool and the router
# emulator, then drives emulated routers in a private network namespace
# (nothing leaves this machine).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --runtime-only
echo "Building the plug-in, wr745nctl and the emulator in build/default (the first time takes a few minutes)"
mkdir -p build
log=build/tour-build.log
cmake --preset default -DWR745N_BUILD_TESTS=OFF -DWR745N_BUILD_BENCH=OFF > "$log" 2>&1 \
  || { cat "$log" >&2; echo "tour: configuring failed" >&2; exit 1; }
if ! cmake --build --preset default -j"$(nproc)" 2>&1 | tools/demo/build_progress.sh "$log.build"; then
  tail -40 "$log.build" >&2
  echo "tour: the build failed (the whole output: $log.build)" >&2
  exit 1
fi
exec build/default/tools/sandbox/wr745n-sandbox tools/demo/tour.sh build/default
