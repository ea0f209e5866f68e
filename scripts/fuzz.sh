#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for a bounded time from its seeds
# in fuzz/corpus/<target>/, as many at once as there are processors.
#
#   scripts/fuzz.sh [seconds per target] [target ...]
#
# New inputs go to build/fuzz/corpus/<target>/ (the seeds in the repository
# stay as they are), findings to build/fuzz/findings/<target>/, the output
# of each run to build/fuzz/logs/<target>.log. Prints how many inputs each
# target ran and fails when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true

cmake --preset fuzz > /dev/null
cmake --build --preset fuzz

work=build/fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for binary in "$work"/fuzz/*_fuzzer; do targets+=("$(basename "$binary")"); done
fi
mkdir -p "$work/logs"

run_target() {
  local name="$1"
  mkdir -p "$work/corpus/$name" "$work/findings/$name"
  "$work/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/findings/$name/" \
    "$work/corpus/$name" "fuzz/corpus/$name" > "$work/logs/$name.log" 2>&1
}

echo "== fuzzing ${#targets[@]} targets for ${seconds} s each"
declare -A status
running=0
for name in "${targets[@]}"; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$name" &
  status[$name]=$!
  running=$((running + 1))
done

failed=0
for name in "${targets[@]}"; do
  if wait "${status[$name]}"; then result="ok"; else result="FOUND SOMETHING"; failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/logs/$name.log" | grep -o '[0-9]*$' || echo "?")
  printf '%-22s %12s inputs  %s\n' "$name" "$runs" "$result"
  if [ "$result" != "ok" ]; then
    grep -E 'voziza fuzz finding|ERROR: |SUMMARY: |Test unit written' "$work/logs/$name.log" | head -5
  fi
done
exit "$failed"
