#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), makes seeds from the emulated router's pages
# and runs every target for a few seconds, about two minutes in all. A finding
# fails the run; its input is kept under build/fuzz/artifacts/.
#
#   scripts/fuzz-smoke.sh [SECONDS_PER_TARGET [TARGET...]]
#
# Long run: the same script with more time, e.g. an hour per target,
#   scripts/fuzz-smoke.sh 3600
# or one target on several cores:
#   build/fuzz/fuzz/host_list_fuzzer -jobs=8 -workers=8 -max_total_time=3600 \
#     build/fuzz/corpus/host_list build/fuzz/seeds/host_list fuzz/corpus/host_list
# What a run finds stays in build/fuzz/corpus/<target> for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-9}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(page_text array_scan encryption_mode host_list log_cut form state_file
  exporter_config probe_request backup_document fleet_csv config_file)
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"

build=build/fuzz
rm -rf "$build/seeds"
"$build/fuzz/fuzz-seeds" "$build/seeds"
"$build/fuzz/exporter-fuzz-seeds" "$build/seeds"
mkdir -p "$build/artifacts"

failed=()
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  log=$build/artifacts/$target.log
  mkdir -p "$corpus" "$build/seeds/$target"
  status=0
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
    "$corpus" "$build/seeds/$target" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  inputs=$(find "$corpus" -type f | wc -l)
  if [ "$status" -eq 0 ]; then
    printf '%-16s %10s executions in %ss, corpus %s inputs, no finding\n' \
      "$target" "${runs:-?}" "$seconds" "$inputs"
  else
    printf '%-16s FINDING after %s executions (exit %s); log %s\n' \
      "$target" "${runs:-?}" "$status" "$log"
    grep -E 'ERROR|SUMMARY|check failed|Test unit written' "$log" | head -n 8 || true
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz smoke: findings in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz smoke: ${#targets[@]} targets, no finding"
