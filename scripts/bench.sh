#!/usr/bin/env bash
# Runs every benchmark and ends with a short table of the figures beside
# their targets. Nothing here passes or fails: the figures are for reading.
#
# Usage: scripts/bench.sh [BUILD_DIR]   (default build/bench, configured as a
# release build if it does not exist yet)
# Environment: BENCH_RUNS, interleaved runs per export (default 201);
# FLEET_ROUTERS, FLEET_LATENCY_MS, FLEET_JOBS, FLEET_SCALE_ROUTERS,
# FLEET_SCALE_LATENCY_MS, FLEET_SCALE_JOBS and FLEET_RUNS as
# bench/fleet_scaling.sh reads them; PROBE_* as bench/exporter_probes.sh reads
# them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
runs=${BENCH_RUNS:-201}
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j"$jobs" --target page_text_bench host_list_bench export_overhead call_heap_peak Zolvex_WR745N \
  wr745n-emulator wr745n-sandbox wr745nctl emulator_load wr745n-exporter values_match_bench >/dev/null
build=$(cd "$build" && pwd)

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "== page text and array scan against memcpy (bench/page_text_bench)"
"$build/bench/page_text_bench" --benchmark_color=false | tee "$out/page_text.txt"
echo
echo "== host list on 20,000 records and a 1 MiB station page (bench/host_list_bench)"
"$build/bench/host_list_bench" --benchmark_color=false | tee "$out/host_list.txt"
echo
echo "== each export against bare libcurl making the same exchanges (bench/export_overhead)"
"$build/bench/export_overhead" --runs "$runs" | tee "$out/exports.txt"
echo
echo "== one call's peak heap with pages near the page limit (bench/call_heap_peak)"
"$build/bench/call_heap_peak" | tee "$out/heap.txt"
echo
echo "== a values file matched to 50,000 routers (bench/values_match_bench)"
"$build/bench/values_match_bench" | tee "$out/values.txt"
echo
echo "== fleet scaling (bench/fleet_scaling.sh)"
"$root/bench/fleet_scaling.sh" "$build" | tee "$out/fleet.txt"
echo
echo "== exporter probes (bench/exporter_probes.sh)"
"$root/bench/exporter_probes.sh" "$build" | tee "$out/exporter.txt"
echo

host_list_ms() { sed -n "s|^host_list $1 records.*: \([0-9.]*\) ms.*|\1 ms|p" "$out/host_list.txt"; }
per_record_s() { sed -n 's|^record-by-record search, 200 records: .*about \([0-9.]*\) s.*|\1 s|p' "$out/host_list.txt"; }
ratio() { sed -n "s|^ratio $1 *\([0-9.]*\).*|\1|p" "$out/page_text.txt"; }
# Export rows: name call curl ratio requests conns allocs curl allocs1M same.
export_rows() { awk 'NR > 1 && NF == 10 && $10 ~ /^(yes|NO)$/' "$out/exports.txt"; }
worst=$(export_rows | awk '$4 > w { w = $4 } END { printf "%.3f", w }')
over=$(export_rows | awk '$4 > 1.10 { n++; names = names " " $1 } END { printf "%d%s", n, names }')
minimal=$(export_rows | awk '{ split($5, r, "/"); split($6, c, "/"); if (r[1] == r[2] && c[1] == c[2]) n++ } END { print n + 0 }')
flat=$(export_rows | awk '$7 == $9 { n++ } END { print n + 0 }')
same=$(export_rows | awk '$10 == "yes" { n++ } END { print n + 0 }')
count=$(export_rows | wc -l)
fleet_share() { awk -v j="$1" '$1 == j && NF == 6 { print $6 }' "$out/fleet.txt"; }
memory=$(sed -n 's/^memory: .*(x\([0-9.]*\))$/x\1/p' "$out/fleet.txt")
scale_jobs=${FLEET_SCALE_JOBS:-1024}
scale_share() { sed -n "s/^scale: wr745nctl, $1 jobs: .*, share \([0-9.]*\),.*/\1/p" "$out/fleet.txt"; }
alone() { sed -n "s/^scale: emulator alone: .*, $1 in flight, .*, \([0-9.]*\) requests\/s, .*, share \([0-9.]*\)$/$2/p" "$out/fleet.txt"; }
scale_rate() { sed -n "s/^scale: wr745nctl, $1 jobs: .*, \([0-9.]*\) routers\/s,.*/\1/p" "$out/fleet.txt"; }
per_call=$(sed -n 's/^scale: memory per call in flight: \([0-9.]*\) KiB.*/\1 KiB/p' "$out/fleet.txt")

row() { printf '%-48s %-14s %s\n' "$1" "$2" "$3"; }
echo "== summary"
row "figure" "measured" "target"
row "page text build / memcpy (1 MiB page)" "$(ratio page_text/memcpy)" "-"
row "late-field scan / memcpy" "$(ratio scan/memcpy)" ">= 0.50"
row "host list, 20,000 records / 1 MiB stations" "$(host_list_ms 20000)" "< 1000 ms"
row "host list, 65,536 records / 16 MiB stations" "$(host_list_ms 65536)" "-"
row "  the same 20,000 searched record by record" "$(per_record_s)" "- (scaled from 200)"
row "export call / bare libcurl, worst of $count" "$worst" "<= 1.10"
row "exports over 1.10" "$over" "0"
row "requests and connections at the fewest allowed" "$minimal of $count" "all"
row "baseline made the same exchanges" "$same of $count" "all"
row "allocations the same with 1 MiB larger pages" "$flat of $count" "all"
heap_peak=$(sed -n 's/^summary: worst one-page call of router-like pages \([0-9.]*\) x.*/x\1/p' "$out/heap.txt")
row "call peak heap / page limit, worst query" "$heap_peak" "about x2 (body + text)"
values_ms=$(sed -n 's|^values_match 50000 routers: \([0-9.]*\) ms.*|\1 ms|p' "$out/values.txt")
values_before=$(sed -n 's|^row-by-row search, .*about \([0-9.]*\) s for 50000.*|\1 s|p' "$out/values.txt")
row "values file matched to 50,000 routers" "$values_ms" "< 500 ms"
row "  the same matched row by row (before)" "$values_before" "- (scaled from 500)"
for j in ${FLEET_JOBS:-1 8 32 128}; do
  target="-"
  [ "$j" = 128 ] && target=">= 0.80"
  row "fleet, $j jobs: share of ideal routers/s" "$(fleet_share "$j")" "$target"
done
row "fleet peak memory, 1000 vs 100 routers" "$memory" "flat (x1.00)"
if [ "${FLEET_SCALE_ROUTERS:-10000}" -gt 0 ]; then
  scale="${FLEET_SCALE_ROUTERS:-10000} routers"
  row "fleet, $scale, $scale_jobs jobs: share of ideal" "$(scale_share "$scale_jobs")" ">= 0.90"
  row "  emulator alone, same load: share of ideal" "$(alone "$scale_jobs" '\2')" "-"
  row "  emulator alone, 1.5 x in flight: requests/s" "$(alone $((scale_jobs * 3 / 2)) '\1')" \
    "> $(scale_rate "$scale_jobs") (the fleet's routers/s)"
  row "  fleet, $scale, 128 jobs: share of ideal" "$(scale_share 128)" "-"
  row "fleet memory per call in flight" "$per_call" "-"
fi
probes=$(sed -n 's|^probes: .*, \([0-9.]*\) probes/s (ideal \([0-9.]*\),.*|\1 \2|p' "$out/exporter.txt")
row "exporter probes/s, 1000 routers, 20 ms, full" "${probes%% *}" "- (ideal ${probes##* })"
probe_share=$(sed -n 's|^probes: .*, share \([0-9.]*\)).*|\1|p' "$out/exporter.txt")
row "exporter, ${PROBE_CONCURRENCY:-256} slots: share of ideal probes/s" "$probe_share" ">= 0.85"
memory_after=$(sed -n 's|^memory: .*, \([0-9]*\) MB after 10 s idle$|\1 MB|p' "$out/exporter.txt")
memory_peak=$(sed -n 's|^memory: .*peak \([0-9]*\) MB,.*|\1 MB|p' "$out/exporter.txt")
row "exporter after 32 probes of 20 MB pages, idle" "$memory_after" "< 150 MB (peak $memory_peak)"
