#!/usr/bin/env bash
# Exporter throughput: /probe?module=full for each of 1,000 emulated routers
# answering after 20 ms, several rounds, from many clients at once (curl
# --parallel), against wr745n-exporter with a large call limit. Prints
# probes per second beside the ideal slots / (requests per probe x latency)
# and the share of successful probes. Then its memory: 32 probes at once of
# routers that send 20 MB status pages (over the plug-in's 16 MiB limit),
# the exporter's peak and its resident size after 10 s idle. Runs inside a
# private network namespace (wr745n-sandbox).
#
# Usage: bench/exporter_probes.sh BUILD_DIR
# Environment: PROBE_ROUTERS (default 1000), PROBE_LATENCY_MS (default 20),
# PROBE_ROUNDS (default 3), PROBE_CONCURRENCY (the exporter's call limit,
# default 256), PROBE_CLIENTS (probes asked for at once, default 300, curl's
# most), PROBE_MEMORY (0 leaves the memory figures out).
set -euo pipefail

# shellcheck source=bench/sandboxed_bench.sh
. "$(dirname "$0")/sandboxed_bench.sh"
bench_open exporter_probes "$@"
emulator=$build/emulator/wr745n-emulator
exporter=$build/tools/exporter/wr745n-exporter
bench_require_built exporter_probes "$sandbox" "$emulator" "$exporter"
bench_enter_sandbox WR745N_PROBES_IN_SANDBOX "$0" "$@"

routers=${PROBE_ROUTERS:-1000}
latency_ms=${PROBE_LATENCY_MS:-20}
rounds=${PROBE_ROUNDS:-3}
concurrency=${PROBE_CONCURRENCY:-256}
clients=${PROBE_CLIENTS:-300}
requests_per_probe=10  # full: nine calls, the host list with two pages

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap cleanup EXIT

# Waits (at most 30 s) until `log` shows the ready line; prints that line.
ready() {
  local log=$1 pid=$2 tries
  for ((tries = 0; tries < 300; ++tries)); do
    if grep -m 1 "listening on" "$log" 2>/dev/null; then return 0; fi
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  echo "exporter_probes: no ready line in $log:" >&2
  cat "$log" >&2
  exit 1
}

printf 'admin\n' >"$work/password"
chmod 600 "$work/password"
"$emulator" --routers "$routers" --latency-ms "$latency_ms" --password-file "$work/password" \
  >"$work/emulator.log" 2>&1 &
pids+=($!)
ready "$work/emulator.log" "$!" >/dev/null

cat >"$work/config.yml" <<YAML
listen: 127.0.0.1:0
concurrency: $concurrency
credentials:
  default: {user: admin, password_file: $work/password, allow_any_target: true}
YAML
"$exporter" --config "$work/config.yml" >"$work/exporter.log" 2>&1 &
pids+=($!)
line=$(ready "$work/exporter.log" "$!")
port=${line##*:}

# One curl config per run: every router once per round.
host=$(((127 << 24) | (1 << 8) | 1))
: >"$work/urls"
for ((i = 0; i < routers; ++i)); do
  address="$((host >> 24 & 255)).$((host >> 16 & 255)).$((host >> 8 & 255)).$((host & 255))"
  host=$((host + 1))
  if (((host & 255) == 255)); then host=$((host + 2)); fi
  if (((host & 255) == 0)); then host=$((host + 1)); fi
  printf 'url = "http://127.0.0.1:%s/probe?target=%s&module=full"\noutput = "/dev/null"\n' \
    "$port" "$address" >>"$work/urls"
done
for ((r = 0; r < rounds; ++r)); do cat "$work/urls"; done >"$work/all-urls"

successes() {
  curl -s "http://127.0.0.1:$port/metrics" |
    sed -n 's/^wr745n_exporter_probes_total{outcome="success"} \([0-9.e+]*\)$/\1/p'
}

probes=$((routers * rounds))
start=$(date +%s.%N)
curl -s --no-progress-meter --parallel --parallel-immediate --parallel-max "$clients" -K "$work/all-urls" \
  -H 'X-Prometheus-Scrape-Timeout-Seconds: 30'
end=$(date +%s.%N)
ok=$(successes)

kill "${pids[@]}"
wait "${pids[@]}" 2>/dev/null || true
pids=()

echo "exporter: /probe?module=full on $routers routers x $rounds rounds, each answering after $latency_ms ms"
echo "          call limit $concurrency, $clients probes asked for at once"
awk -v n="$probes" -v ok="$ok" -v s0="$start" -v s1="$end" -v c="$concurrency" \
  -v q="$requests_per_probe" -v l="$latency_ms" 'BEGIN {
    s = s1 - s0; rate = s > 0 ? n / s : 0; ideal = c / (q * l / 1000.0)
    printf "probes: %d in %.2f s, %.1f probes/s (ideal %.1f, share %.2f), successful %d of %d\n",
      n, s, rate, ideal, rate / ideal, ok, n
  }'

[ "${PROBE_MEMORY:-1}" != 0 ] || exit 0
# Memory: 32 routers on 127.0.2.1 onward whose status page is 20 MB long.
large=32
"$emulator" --listen 127.0.2.1 --routers "$large" --password-file "$work/password" \
  --fault /userRpm/StatusRpm.htm=huge:20971520 >"$work/large.log" 2>&1 &
pids+=($!)
ready "$work/large.log" "$!" >/dev/null
sed -i "s/^concurrency: .*/concurrency: $large/" "$work/config.yml"
"$exporter" --config "$work/config.yml" >"$work/exporter-large.log" 2>&1 &
exporter_pid=$!
pids+=("$exporter_pid")
line=$(ready "$work/exporter-large.log" "$exporter_pid")
port=${line##*:}
: >"$work/large-urls"
for ((i = 1; i <= large; ++i)); do
  printf 'url = "http://127.0.0.1:%s/probe?target=127.0.2.%s&module=basic"\noutput = "/dev/null"\n' \
    "$port" "$i" >>"$work/large-urls"
done
status_mb() { awk -v f="$1:" '$1 == f { printf "%.0f", $2 / 1024 }' "/proc/$exporter_pid/status"; }
before=$(status_mb VmRSS)
curl -s --no-progress-meter --parallel --parallel-immediate --parallel-max "$large" -K "$work/large-urls" \
  -H 'X-Prometheus-Scrape-Timeout-Seconds: 60'
sleep 10
echo "memory: $large probes at once of routers sending 20 MB pages: resident $before MB before," \
  "peak $(status_mb VmHWM) MB, $(status_mb VmRSS) MB after 10 s idle"
