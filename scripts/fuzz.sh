#!/usr/bin/env bash
# Builds the fuzz tree (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# each fuzzer for a given time over a scratch copy of its seeds and of the inputs earlier runs
# found (tests/corpus/found/<target>/), then prints executions and findings per target.
#
# Usage: scripts/fuzz.sh [seconds-per-target] [targets...]
#   seconds   default 600; 0 replays the seeds and found inputs once each and fuzzes nothing
#   targets   default all: wav subimages atlas window_position image music text_layout
# Environment:
#   BRIGHTLOOM_FUZZ_BUILD  build folder (default build-fuzz)
#   BRIGHTLOOM_FUZZ_OUT    where corpora, logs and crash files go (default <build>/fuzz-runs/<time>)
#   BRIGHTLOOM_FUZZ_JOBS   fuzzers run at once (default 1; the runs are niced)
#   BRIGHTLOOM_FUZZ_TIMEOUT  seconds one input may take before it counts as a hang (default 10; a
#                            loaded machine starves niced runs, so raise it there)
# Exit status 1 when any target found something (a crash, a leak, a time-out or an out-of-memory).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(wav subimages atlas window_position image music text_layout)
fi
build=${BRIGHTLOOM_FUZZ_BUILD:-build-fuzz}
case "$build" in /*) ;; *) build="$root/$build" ;; esac
out=${BRIGHTLOOM_FUZZ_OUT:-$build/fuzz-runs/$(date -u +%Y%m%d-%H%M%S)}
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
jobs=${BRIGHTLOOM_FUZZ_JOBS:-1}
timeout=${BRIGHTLOOM_FUZZ_TIMEOUT:-10}
# Leaks inside third-party libraries that no caller can avoid.
export LSAN_OPTIONS="suppressions=$root/tests/lsan_suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The seeds of each target: folders of tests/corpus (files made by others) and fuzz/seeds (ours).
seeds_of() {
  case "$1" in
    wav) echo "tests/corpus/wav" ;;
    subimages) echo "fuzz/seeds/subimages" ;;
    atlas) echo "tests/corpus/atlas" ;;
    window_position) echo "fuzz/seeds/window_position" ;;
    image) echo "tests/corpus/png tests/corpus/jpeg tests/corpus/gif" ;;
    music) echo "tests/corpus/ogg" ;;
    text_layout) echo "fuzz/seeds/text_layout" ;;
    *) echo "unknown fuzz target: $1" >&2; exit 2 ;;
  esac
}
for target in "${targets[@]}"; do seeds_of "$target" >/dev/null; done

if [ ! -f "$build/CMakeCache.txt" ]; then
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DBRIGHTLOOM_FUZZ=ON "${launcher[@]}"
fi
cmake --build "$build" --target $(printf 'fuzz_%s ' "${targets[@]}")

run_target() {
  local target=$1 dir="$out/$1"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  local folder
  for folder in $(seeds_of "$target") "tests/corpus/found/$target"; do
    if [ -d "$root/$folder" ]; then
      find "$root/$folder" -maxdepth 1 -type f ! -name '*.md' -exec cp {} "$dir/corpus/" \;
    fi
  done
  local limit=(-max_total_time="$seconds")
  if [ "$seconds" -eq 0 ]; then limit=(-runs=0); fi
  # New inputs go into the scratch corpus; crash, leak, time-out and out-of-memory inputs into
  # artifacts/. A run that finds something stops there, as libFuzzer does.
  local status=0
  (cd "$dir" && nice -n 19 "$build/fuzz/fuzz_$target" "${limit[@]}" -timeout="$timeout" -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/" "$dir/corpus" >"$dir/log" 2>&1) || status=$?
  echo "$status" >"$dir/status"
}

summary() {
  local target=$1 dir="$out/$1"
  local log="$dir/log" status
  status=$(cat "$dir/status")
  local runs rate time cov ft found
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  time=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | awk '{print $5}' | tail -1)
  cov=$(grep -E '^#[0-9]+' "$log" | grep -o 'cov: [0-9]*' | tail -1 | awk '{print $2}')
  ft=$(grep -E '^#[0-9]+' "$log" | grep -o 'ft: [0-9]*' | tail -1 | awk '{print $2}')
  # Slow units are inputs that took over 10 s, kept for a look but not failures (a loaded machine
  # makes them); crashes, leaks, time-outs and out-of-memory are.
  found=$(find "$dir/artifacts" -type f ! -name 'slow-unit-*' | wc -l)
  if [ "$status" -ne 0 ] && [ "$found" -eq 0 ]; then found="exit $status"; fi
  printf '%-16s %8s %12s %9s %7s %7s  %s\n' "$target" "${time:--}" "${runs:--}" "${rate:--}" "${cov:--}" \
    "${ft:--}" "$found"
  [ "$status" -eq 0 ] && [ "$found" = 0 ]
}

echo "Fuzzing ${targets[*]} for ${seconds} s each, $jobs at a time; output in $out"
running=0
for target in "${targets[@]}"; do
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

printf '%-16s %8s %12s %9s %7s %7s  %s\n' target seconds executions "exec/s" cov ft findings
failed=0
for target in "${targets[@]}"; do summary "$target" || failed=1; done
if [ "$failed" -ne 0 ]; then
  echo "Findings: see $out/<target>/log and $out/<target>/artifacts/" >&2
fi
exit "$failed"
