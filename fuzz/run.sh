#!/usr/bin/env bash
# Builds the libFuzzer targets into build-fuzz/ (clang) and runs each for FUZZ_SECONDS seconds
# (default 60), FUZZ_JOBS targets at a time (default: the number of cores), starting from the
# checked-in corpus in fuzz/corpus/<target>/ (never written to; new inputs go to
# build-fuzz/fuzz-work/<target>/corpus/). Fails on any finding: a crash, a sanitizer report, a
# leak, a failed check of a harness, or an input slower than 10 s. Prints executions and time
# per target. FUZZ_TARGETS narrows the run (e.g. FUZZ_TARGETS="sample profile").
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}
read -r -a targets <<< "${FUZZ_TARGETS:-command_loop sample profile json_string record}"

# Longest input per target: a few dozen command lines, a profile program of a few kilobytes,
# profiles of up to 16 KiB, names of any length the plugin can meet, a profile program again.
declare -A max_len=([command_loop]=8192 [sample]=4096 [profile]=16384 [json_string]=1024 [record]=4096)

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DVT_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target fuzzers -j "$jobs"

work="$build/fuzz-work"
run_one() {
  local t=$1 dir="$work/$1"
  rm -rf "$dir/artifacts"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  local rc=0
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" "fuzz/corpus/$t" > "$dir/log" 2>&1 || rc=$?
  echo "$rc" > "$dir/status"
}

running=0
for t in "${targets[@]}"; do
  [ -n "${max_len[$t]:-}" ] || { echo "fuzz: no target $t" >&2; exit 2; }
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-14s %12s %8s %10s %8s %s\n' target executions seconds per-second corpus result
for t in "${targets[@]}"; do
  dir="$work/$t"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$dir/log" | tail -1)
  files=$(find "$dir/corpus" "fuzz/corpus/$t" -type f | wc -l)
  status=$(cat "$dir/status")
  result=ok
  if [ "$status" != 0 ] || [ -n "$(ls -A "$dir/artifacts")" ]; then
    result="FINDING (exit $status)"
    failed=1
  fi
  rate=-
  [ -n "$runs" ] && [ -n "$took" ] && [ "$took" -gt 0 ] && rate=$((runs / took))
  printf '%-14s %12s %8s %10s %8s %s\n' "$t" "${runs:--}" "${took:--}" "$rate" "$files" "$result"
done
if [ "$failed" != 0 ]; then
  for t in "${targets[@]}"; do
    dir="$work/$t"
    if [ "$(cat "$dir/status")" != 0 ] || [ -n "$(ls -A "$dir/artifacts")" ]; then
      echo "--- $t: last lines of $dir/log; inputs in $dir/artifacts/"
      tail -n 40 "$dir/log"
      ls "$dir/artifacts"
    fi
  done
  exit 1
fi
echo "fuzz: no findings"
