#!/usr/bin/env bash
# Fleet scaling: `wr745nctl fleet ... info firmware` (one call, one request
# per router) against emulated routers.
#
# 1. On 1,000 routers that each answer after 20 ms, with 1, 8, 32 and 128
#    jobs: routers per second against the ideal jobs / (calls x latency);
#    then the tool's peak memory for 100 and for 1,000 routers.
# 2. At scale: 10,000 routers that each answer after 50 ms, 1,024 jobs (and
#    128 for comparison). Beside it the emulator alone under the same load
#    from a separate process (bench/emulator_load: the same number of
#    requests in flight, each on a connection of its own) and under half as
#    much again, so that the figures show whether the emulator or the tool
#    sets the pace; and the tool's memory per call in flight: the
#    difference of its peak memory at 1,024 and at 128 jobs over the
#    difference of jobs. Each figure is the best of a few runs: other load
#    on the machine only ever slows a run.
#
# Runs inside a private network namespace (wr745n-sandbox), so the routers
# on 127.0.1.x and up are reachable by this script alone.
#
# Usage: bench/fleet_scaling.sh BUILD_DIR
# Environment: FLEET_ROUTERS (default 1000), FLEET_LATENCY_MS (default 20),
# FLEET_JOBS (default "1 8 32 128"); FLEET_SCALE_ROUTERS (default 10000,
# 0 leaves the runs at scale out), FLEET_SCALE_LATENCY_MS (default 50),
# FLEET_SCALE_JOBS (default 1024), FLEET_RUNS (runs per figure at scale,
# default 3).
set -euo pipefail

# shellcheck source=bench/sandboxed_bench.sh
. "$(dirname "$0")/sandboxed_bench.sh"
bench_open fleet_scaling "$@"
emulator=$build/emulator/wr745n-emulator
tool=$build/tools/wr745nctl/wr745nctl
load=$build/bench/emulator_load
bench_require_built fleet_scaling "$sandbox" "$emulator" "$tool" "$load"
bench_enter_sandbox WR745N_FLEET_IN_SANDBOX "$0" "$@"

routers=${FLEET_ROUTERS:-1000}
latency_ms=${FLEET_LATENCY_MS:-20}
jobs_list=${FLEET_JOBS:-1 8 32 128}
scale_routers=${FLEET_SCALE_ROUTERS:-10000}
scale_latency_ms=${FLEET_SCALE_LATENCY_MS:-50}
scale_jobs=${FLEET_SCALE_JOBS:-1024}
runs=${FLEET_RUNS:-3}
calls_per_router=1  # info firmware: GetSoftwareVersion, one page fetch

# Ten thousand listening sockets and a thousand calls in flight need more
# open files than many systems give a program to start with.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true

work=$(mktemp -d)
emulator_pid=
stop_emulator() {
  if [ -n "$emulator_pid" ]; then
    kill "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
  fi
  emulator_pid=
}
cleanup() {
  stop_emulator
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

start_emulator() {
  "$emulator" --routers "$1" --latency-ms "$2" >"$work/emulator.log" 2>&1 &
  emulator_pid=$!
  for ((tries = 0; tries < 600; ++tries)); do
    grep -q "listening on" "$work/emulator.log" 2>/dev/null && return 0
    if ! kill -0 "$emulator_pid" 2>/dev/null; then
      cat "$work/emulator.log" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo "fleet_scaling: emulator did not start" >&2
  exit 1
}

export WR745N_PASSWORD=admin

# Runs one fleet; prints "seconds ok peak_kib" from the tool's JSON summary
# and /usr/bin/time.
run_fleet() {
  local inventory=$1 jobs=$2 summary seconds ok peak
  /usr/bin/time -f "%M" -o "$work/fleet.rss" \
    "$tool" --json fleet --inventory "$inventory" --jobs "$jobs" --no-progress info firmware \
    >"$work/fleet.json" 2>"$work/fleet.err" || true
  summary=$(tail -n 1 "$work/fleet.json")
  seconds=$(sed -n 's/.*"seconds":\([0-9.eE+-]*\).*/\1/p' <<<"$summary")
  ok=$(sed -n 's/.*"ok":\([0-9]*\).*/\1/p' <<<"$summary")
  peak=$(tail -n 1 "$work/fleet.rss")
  echo "${seconds:-0} ${ok:-0} ${peak:-0}"
}

# 1. Scaling with the number of jobs.
start_emulator "$routers" "$latency_ms"
write_inventory "$routers" "$work/all.csv"
write_inventory 100 "$work/hundred.csv"

echo "fleet: info firmware on $routers routers, each answering after $latency_ms ms"
printf '%6s %8s %8s %10s %10s %7s\n' jobs routers seconds routers/s ideal share
for jobs in $jobs_list; do
  read -r seconds ok _ < <(run_fleet "$work/all.csv" "$jobs")
  awk -v j="$jobs" -v n="$ok" -v s="$seconds" -v c="$calls_per_router" -v l="$latency_ms" 'BEGIN {
    rate = s > 0 ? n / s : 0; ideal = j / (c * l / 1000.0)
    printf "%6d %8d %8.2f %10.1f %10.1f %7.2f\n", j, n, s, rate, ideal, rate / ideal
  }'
done

# Peak memory of the tool (maximum resident set), 128 jobs.
read -r _ _ small < <(run_fleet "$work/hundred.csv" 128)
read -r _ _ large < <(run_fleet "$work/all.csv" 128)
awk -v a="$small" -v b="$large" -v n="$routers" 'BEGIN {
  printf "memory: peak RSS of wr745nctl fleet (128 jobs): 100 routers %.1f MiB, %d routers %.1f MiB (x%.2f)\n",
    a / 1024, n, b / 1024, (a > 0 ? b / a : 0)
}'
stop_emulator
[ "$scale_routers" -gt 0 ] || exit 0

# 2. At scale.
start_emulator "$scale_routers" "$scale_latency_ms"
write_inventory "$scale_routers" "$work/scale.csv"
echo
echo "scale: info firmware on $scale_routers routers, each answering after $scale_latency_ms ms, best of $runs runs"

# The emulator alone first: it also brings the emulator's worker pool up
# to the load, as a long-running emulator would have it. Under the same
# load, then with half as many requests in flight again and twice the
# requests, which shows what it can serve beyond what the tool asks of it.
# Its client runs 64 epoll loops, so that the client does not set the pace.
best_alone() {
  local in_flight=$1 requests=$2 best= share run
  for ((run = 0; run < runs; ++run)); do
    "$load" --inventory "$work/scale.csv" --in-flight "$in_flight" --requests "$requests" \
      --latency-ms "$scale_latency_ms" --threads 64 >"$work/load.txt"
    share=$(sed -n 's/^emulator alone: .*, share \([0-9.]*\)$/\1/p' "$work/load.txt")
    if [ -z "$best" ] || awk -v a="$share" -v b="$best" 'BEGIN { exit !(a > b) }'; then
      best=$share
      cp "$work/load.txt" "$work/load.best"
    fi
  done
  sed "s/^/scale: /" "$work/load.best"
}
best_alone "$scale_jobs" "$scale_routers"
best_alone $((scale_jobs * 3 / 2)) $((scale_routers * 2))

# Prints the best run of `jobs` and leaves its peak RSS in $work/peak.$jobs.
scale_row() {
  local jobs=$1 best= best_line= seconds ok peak line run
  for ((run = 0; run < runs; ++run)); do
    read -r seconds ok peak < <(run_fleet "$work/scale.csv" "$jobs")
    line=$(awk -v j="$jobs" -v n="$ok" -v s="$seconds" -v l="$scale_latency_ms" -v m="$peak" 'BEGIN {
      rate = s > 0 ? n / s : 0; ideal = j / (l / 1000.0)
      printf "%.4f scale: wr745nctl, %d jobs: %d routers ok in %.2f s, %.1f routers/s, ideal %.1f, share %.2f, peak RSS %.1f MiB\n",
        rate / ideal, j, n, s, rate, ideal, rate / ideal, m / 1024
    }')
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="$best" 'BEGIN { exit !(a > b) }'; then
      best=${line%% *}
      best_line=${line#* }
      echo "$peak" >"$work/peak.$jobs"
    fi
  done
  echo "$best_line"
}
scale_row "$scale_jobs"
[ "$scale_jobs" -gt 128 ] || exit 0
scale_row 128
awk -v a="$(cat "$work/peak.128")" -v b="$(cat "$work/peak.$scale_jobs")" -v j="$scale_jobs" 'BEGIN {
  printf "scale: memory per call in flight: %.1f KiB (peak RSS at %d jobs less that at 128, over %d)\n",
    (b - a) / (j - 128), j, j - 128
}'
