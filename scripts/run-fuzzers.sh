#!/bin/sh
# Runs each fuzzer for a while on a copy of its seed corpus (the copy grows;
# the corpus in the repository does not) and prints the executions it made.
# Usage: scripts/run-fuzzers.sh BUILD_DIR SECONDS
set -eu
build=$1 seconds=$2
for pair in StringFuzzer:strings DocumentFuzzer:documents ReaderFuzzer:texts \
    JsonLinesFuzzer:lines Utf16Fuzzer:utf16; do
  fuzzer=${pair%%:*} corpus=${pair#*:}
  work="$build/fuzz-corpus/$corpus"
  mkdir -p "$work"
  cp -n tests/fuzz/corpus/"$corpus"/* "$work"/ 2>/dev/null || true
  log="$build/$fuzzer.log"
  if ! "$build/tests/fuzz/$fuzzer" -max_total_time="$seconds" \
      -print_final_stats=1 -artifact_prefix="$build/$fuzzer-" "$work" \
      > "$log" 2>&1; then
    tail -n 40 "$log"
    echo "$fuzzer: FAILED (see $log)"
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "$fuzzer: $runs executions in $seconds s, no failure"
done
