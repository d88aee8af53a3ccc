#!/usr/bin/env bash
# Runs every fuzz target for the given seconds on its seed corpus; fails on the first crash,
# leak, hang (10 s for one input) or sanitizer report, keeping the input that caused it.
# Usage: run.sh BUILD_DIR SECONDS [TARGET...]
set -u
build=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=${*:-archive level level_play config replay image sfx music hiscores savegame tmx}
here=$(cd "$(dirname "$0")" && pwd)
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$here/../sanitize/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# the targets that write the game's files save them with fsync: in memory that costs nothing
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
failed=0
passed=0
for t in $targets; do
  work=$build/fuzz/corpus/$t
  findings=$build/fuzz/findings/$t
  mkdir -p "$work" "$findings"
  log=$build/fuzz/$t.log
  start=$(date +%s)
  # mapc names every refused map on standard error: keep only libFuzzer's and the sanitizers' output
  quiet=""
  [ "$t" = tmx ] && quiet=-close_fd_mask=2
  "$build/tests/fuzz/fuzz_$t" $quiet -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "$build/fuzz/seeds/$t" >"$log" 2>&1
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  echo "fuzz_$t: status $status, ${runs:-?} executions in $(( $(date +%s) - start )) s"
  if [ $status -ne 0 ]; then
    failed=$((failed + 1))
    tail -n 40 "$log"
  else
    passed=$((passed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ $failed -eq 0 ]
