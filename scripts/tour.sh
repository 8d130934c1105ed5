#!/usr/bin/env bash
# The newcomer's tour: builds the plug-in, the host tool and the router
# emulator, then drives emulated routers in a private network namespace
# (nothing leaves this machine).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh --runtime-only
cmake --preset default -DWR745N_BUILD_TESTS=OFF -DWR745N_BUILD_BENCH=OFF >/dev/null
cmake --build --preset default -j"$(nproc)" >/dev/null
exec build/default/tools/sandbox/wr745n-sandbox tools/demo/tour.sh build/default
