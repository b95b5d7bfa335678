#!/usr/bin/env bash
# Builds the libFuzzer targets into build-fuzz/ (clang) and fuzzes them. Fails on any finding:
# a crash, a sanitizer report, a leak, a failed check of a harness, or an input slower than
# 10 s. Prints executions, time and findings per target. FUZZ_TARGETS narrows the run (e.g.
# FUZZ_TARGETS="sample profile").
#
# fuzz/run.sh: the short run of CI (make fuzz, make check). Each target for FUZZ_SECONDS
# seconds (default 60; listen and accept_encoding at most 15), FUZZ_JOBS targets at a time (default: the number of cores), starting
# from the checked-in corpus in fuzz/corpus/<target>/ (never written to; new inputs go to
# build-fuzz/fuzz-work/<target>/corpus/).
#
# fuzz/run.sh --long: the long run (make fuzz-long). One target after the other, each spread
# over FUZZ_LONG_CORES cores (default: all) with libFuzzer's -fork, until it has passed
# FUZZ_LONG_RUNS executions (default 10,000,000) or run FUZZ_LONG_SECONDS seconds (default
# 3600), whichever comes first. Its corpus is kept in build-fuzz/fuzz-long/<target>/corpus/,
# so a second long run goes on from where the first stopped.
set -euo pipefail
cd "$(dirname "$0")/.."

long=0
[ "${1:-}" = --long ] && long=1
seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build-fuzz}
cores=$(nproc 2>/dev/null || echo 2) # the ones this process may use
machine=$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo "$cores")
jobs=${FUZZ_JOBS:-$cores}
long_cores=${FUZZ_LONG_CORES:-$cores}
long_runs=${FUZZ_LONG_RUNS:-10000000}
long_seconds=${FUZZ_LONG_SECONDS:-3600}
read -r -a targets <<< "${FUZZ_TARGETS:-command_loop sample profile json_string record reply handshake web_config listen accept_encoding}"

# Longest input per target: command lines (the loop keeps no state beyond the count of the
# first two samples and a piece of 255 bytes, so 1 KiB holds every path: four whole pieces or
# a hundred commands, and it bounds the cost of an input), a profile program of a few
# kilobytes, profiles of up to 16 KiB, names of any length the plugin can meet, a profile
# program again.
#
# The exporter's parsers: a reply or handshake line of a few kilobytes (the reader keeps no
# state beyond the object it is in and the readings; longer lines only repeat elements), a web
# configuration of a few kilobytes, --listen and Accept-Encoding values of a few hundred bytes.
declare -A max_len=([command_loop]=1024 [sample]=4096 [profile]=16384 [json_string]=1024 [record]=4096
  [reply]=4096 [handshake]=2048 [web_config]=4096 [listen]=256 [accept_encoding]=512)

# The short run's time of the targets whose inputs are a few hundred bytes of one small
# grammar (their coverage stops growing within seconds): at most this many seconds.
declare -A short_seconds=([listen]=15 [accept_encoding]=15)

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DVT_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target fuzzers -j "$jobs"
# The exporter's targets are built only where its libraries are found (and web_config only
# where it reads a web configuration): the others are left out with a line each.
kept=()
for t in "${targets[@]}"; do
  if [ -z "${max_len[$t]:-}" ] || [ -x "$build/fuzz/fuzz_$t" ]; then
    kept+=("$t")
  else
    echo "fuzz: $t not built here (the exporter or its web configuration left out): skipped"
  fi
done
targets=("${kept[@]}")

flags=(-timeout=10 -rss_limit_mb=2048)
work="$build/fuzz-work"
run_one() {
  local t=$1 dir="$work/$1"
  rm -rf "$dir/artifacts"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  local rc=0 time=$seconds
  [ -n "${short_seconds[$t]:-}" ] && [ "${short_seconds[$t]}" -lt "$time" ] && time=${short_seconds[$t]}
  "$build/fuzz/fuzz_$t" -max_total_time="$time" -max_len="${max_len[$t]}" "${flags[@]}" \
    -print_final_stats=1 -artifact_prefix="$dir/artifacts/" \
    "$dir/corpus" "fuzz/corpus/$t" > "$dir/log" 2>&1 || rc=$?
  local took
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$dir/log" | tail -1)
  echo "$rc $(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1) $took" \
    > "$dir/status"
}

# The long run of one target: -fork workers, stopped by -runs or -max_total_time. The parent
# prints "#RUNS: ... time: Ns" after every job.
run_long() {
  local t=$1 dir="$work/$1"
  rm -rf "$dir/artifacts"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  local rc=0 start=$SECONDS
  "$build/fuzz/fuzz_$t" -fork="$long_cores" -runs="$long_runs" \
    -max_total_time="$long_seconds" -max_len="${max_len[$t]}" "${flags[@]}" \
    -artifact_prefix="$dir/artifacts/" "$dir/corpus" "fuzz/corpus/$t" > "$dir/log" 2>&1 || rc=$?
  echo "$rc $(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$dir/log" | tail -1) $((SECONDS - start))" \
    > "$dir/status"
}

for t in "${targets[@]}"; do
  [ -n "${max_len[$t]:-}" ] || { echo "fuzz: no target $t" >&2; exit 2; }
done
if [ "$long" = 1 ]; then
  work="$build/fuzz-long"
  echo "fuzz: long run on $long_cores cores (machine: $machine): each target to $long_runs" \
    "executions or $long_seconds s"
  for t in "${targets[@]}"; do
    run_long "$t"
    read -r rc runs took < "$work/$t/status"
    echo "fuzz: $t: ${runs:-0} executions in $took s, exit $rc"
  done
else
  running=0
  for t in "${targets[@]}"; do
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
  done
  wait
fi

failed=0
printf '%-14s %12s %8s %10s %8s %s\n' target executions seconds per-second corpus result
for t in "${targets[@]}"; do
  dir="$work/$t"
  read -r status runs took < "$dir/status"
  files=$(find "$dir/corpus" "fuzz/corpus/$t" -type f | wc -l)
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
    read -r status _ < "$dir/status"
    if [ "$status" != 0 ] || [ -n "$(ls -A "$dir/artifacts")" ]; then
      echo "--- $t: last lines of $dir/log; inputs in $dir/artifacts/"
      tail -n 40 "$dir/log"
      ls "$dir/artifacts"
    fi
  done
  exit 1
fi
[ "$long" = 1 ] && echo "fuzz: -fork=$long_cores on a machine of $machine cores, ended" \
  "$(date -u '+%Y-%m-%d %H:%M UTC'), commit $(git rev-parse --short HEAD 2>/dev/null || echo -)"
echo "fuzz: no findings"
