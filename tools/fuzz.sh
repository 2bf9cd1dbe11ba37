#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each one for
# a bounded time (seconds, 60 unless given), starting from its seed corpus in
# fuzz/corpus/<target>/. New inputs go to build-fuzz/corpus/<target>/, any
# crashing input to build-fuzz/artifacts/. Prints the executions per target;
# fails when a target finds a fault.
#
#   tools/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
build=build-fuzz

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTARV_FUZZ=ON -DTARV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_targets

mkdir -p "$build/artifacts"
status=0
summary=()
while read -r target; do
  [ -n "$target" ] || continue
  mkdir -p "$build/corpus/$target"
  log="$build/$target.log"
  if "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" \
      "$build/corpus/$target" "fuzz/corpus/$target" </dev/null >"$log" 2>&1; then
    result=ok
  else
    result=FAILED
    status=1
    tail -n 40 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  summary+=("$target: ${runs:-0} executions in ${seconds} s, $result")
done <"$build/fuzz_targets.txt"

printf '%s\n' "${summary[@]}"
exit "$status"
