#!/usr/bin/env bash
# Fleet scaling: `wr745nctl fleet ... info firmware` (one call, one request
# per router) against emulated routers that each answer after 20 ms, with
# 1, 8, 32 and 128 jobs: routers per second against the ideal
# jobs / (calls x latency); then the tool's peak memory for 100 and for 1,000
# routers. Runs inside a private network namespace (wr745n-sandbox), so the
# routers on 127.0.1.x and up are reachable by this script alone.
#
# Usage: bench/fleet_scaling.sh BUILD_DIR
# Environment: FLEET_ROUTERS (default 1000), FLEET_LATENCY_MS (default 20),
# FLEET_JOBS (default "1 8 32 128").
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
sandbox=$build/tools/sandbox/wr745n-sandbox
emulator=$build/emulator/wr745n-emulator
tool=$build/tools/wr745nctl/wr745nctl
for program in "$sandbox" "$emulator" "$tool"; do
  if [ ! -x "$program" ]; then
    echo "fleet_scaling: $program is not built" >&2
    exit 1
  fi
done
if [ -z "${WR745N_FLEET_IN_SANDBOX:-}" ]; then
  exec "$sandbox" env WR745N_FLEET_IN_SANDBOX=1 bash "$0" "$@"
fi

routers=${FLEET_ROUTERS:-1000}
latency_ms=${FLEET_LATENCY_MS:-20}
jobs_list=${FLEET_JOBS:-1 8 32 128}
calls_per_router=1  # info firmware: GetSoftwareVersion, one page fetch

work=$(mktemp -d)
emulator_pid=
cleanup() {
  if [ -n "$emulator_pid" ]; then
    kill "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The emulator's addresses: from 127.0.1.1 on, passing over .0 and .255.
write_inventory() {
  local count=$1 file=$2 host=$(((127 << 24) | (1 << 8) | 1)) i
  : >"$file"
  for ((i = 0; i < count; ++i)); do
    echo "$((host >> 24 & 255)).$((host >> 16 & 255)).$((host >> 8 & 255)).$((host & 255))" >>"$file"
    host=$((host + 1))
    if (((host & 255) == 255)); then host=$((host + 2)); fi
    if (((host & 255) == 0)); then host=$((host + 1)); fi
  done
}

"$emulator" --routers "$routers" --latency-ms "$latency_ms" >"$work/emulator.log" 2>&1 &
emulator_pid=$!
for ((tries = 0; tries < 300; ++tries)); do
  grep -q "listening on" "$work/emulator.log" 2>/dev/null && break
  if ! kill -0 "$emulator_pid" 2>/dev/null; then
    cat "$work/emulator.log" >&2
    exit 1
  fi
  sleep 0.1
done
grep -q "listening on" "$work/emulator.log" || { echo "fleet_scaling: emulator did not start" >&2; exit 1; }

write_inventory "$routers" "$work/all.csv"
write_inventory 100 "$work/hundred.csv"
export WR745N_PASSWORD=admin

# Runs one fleet; prints "seconds ok" from the tool's JSON summary.
run_fleet() {
  local inventory=$1 jobs=$2 summary
  "$tool" --json fleet --inventory "$inventory" --jobs "$jobs" --no-progress info firmware \
    >"$work/fleet.json" 2>"$work/fleet.err" || true
  summary=$(tail -n 1 "$work/fleet.json")
  local seconds ok
  seconds=$(sed -n 's/.*"seconds":\([0-9.eE+-]*\).*/\1/p' <<<"$summary")
  ok=$(sed -n 's/.*"ok":\([0-9]*\).*/\1/p' <<<"$summary")
  echo "${seconds:-0} ${ok:-0}"
}

echo "fleet: info firmware on $routers routers, each answering after $latency_ms ms"
printf '%6s %8s %8s %10s %10s %7s\n' jobs routers seconds routers/s ideal share
for jobs in $jobs_list; do
  read -r seconds ok < <(run_fleet "$work/all.csv" "$jobs")
  awk -v j="$jobs" -v n="$ok" -v s="$seconds" -v c="$calls_per_router" -v l="$latency_ms" 'BEGIN {
    rate = s > 0 ? n / s : 0; ideal = j / (c * l / 1000.0)
    printf "%6d %8d %8.2f %10.1f %10.1f %7.2f\n", j, n, s, rate, ideal, rate / ideal
  }'
done

# Peak memory of the tool (maximum resident set), 128 jobs.
peak_kib() {
  /usr/bin/time -v "$tool" --json fleet --inventory "$1" --jobs 128 --no-progress info firmware \
    2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): *//p'
}
small=$(peak_kib "$work/hundred.csv")
large=$(peak_kib "$work/all.csv")
awk -v a="$small" -v b="$large" -v n="$routers" 'BEGIN {
  printf "memory: peak RSS of wr745nctl fleet (128 jobs): 100 routers %.1f MiB, %d routers %.1f MiB (x%.2f)\n",
    a / 1024, n, b / 1024, (a > 0 ? b / a : 0)
}'
