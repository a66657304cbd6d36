#!/usr/bin/env bash
# make bench: the generator against cat as whole processes, and the emitter
# as a library against LLVM's own writer and npm canonicalize.
# Usage: scripts/bench.sh BUILD_DIR
set -euo pipefail
build=$1
generator=$build/bin/quillex-opcode-catalog
work=$build/bench-results
mkdir -p "$work"
"$generator" > "$work/catalog.json"
bytes=$(wc -c < "$work/catalog.json")

echo "== The generator against cat of a file of the same $bytes bytes"
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : *//p'
}
ours=$(instructions "$generator")
cats=$(instructions cat "$work/catalog.json")
echo "instructions (callgrind): generator $ours, cat $cats," \
  "ratio $(python3 -c "print(f'{$ours / $cats:.2f}')") (target <= 2.5)"

hyperfine -N --warmup 50 --runs 1000 --export-json "$work/hyperfine.json" \
  "$generator" "cat $work/catalog.json" > /dev/null
python3 - "$work/hyperfine.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
g, c = r[0], r[1]
print(f"wall time (hyperfine): generator {g['mean'] * 1e3:.3f} ms ± {g['stddev'] * 1e3:.3f}"
      f" (least {g['min'] * 1e3:.3f}), cat {c['mean'] * 1e3:.3f} ms ± {c['stddev'] * 1e3:.3f}"
      f" (least {c['min'] * 1e3:.3f}); ratio of means {g['mean'] / c['mean']:.2f},"
      f" of least times {g['min'] / c['min']:.2f} (target <= 1.0)")
PY
rss() { /usr/bin/time -f '%M %R' "$@" 2>&1 >/dev/null | tail -n 1; }
read -r ours_rss ours_faults < <(rss "$generator")
read -r cat_rss cat_faults < <(rss cat "$work/catalog.json")
echo "peak resident memory (time): generator $ours_rss KiB, cat $cat_rss KiB," \
  "difference $((ours_rss - cat_rss)) KiB (target within 1024)"
echo "page faults (time, minor): generator $ours_faults, cat $cat_faults"

echo
echo "== canonicalizeJson against LLVM's writer, nlohmann dump and RapidJSON"
benchmark=$build/bench/qx-canonical-json-benchmark
# Three runs, each the least time of nine repetitions interleaved at random
# with the other benchmarks: on a shared machine, interference only ever adds
# time. The report gives the least time over the runs, and each ratio's
# range from one run to the next. The heap is glibc's as a user has it.
runs=${QX_BENCH_RUNS:-3}
for run in $(seq "$runs"); do
  "$benchmark" --benchmark_min_time=0.2 --benchmark_repetitions=9 \
    --benchmark_enable_random_interleaving=true \
    --benchmark_format=console --benchmark_out="$work/benchmark-$run.json" \
    --benchmark_out_format=json > /dev/null
  python3 - "$work/benchmark-$run.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
fastest = {}
for run in data["benchmarks"]:
    if run.get("run_type") != "iteration":
        continue
    name = run["run_name"]
    if name not in fastest or run["real_time"] < fastest[name]["real_time"]:
        fastest[name] = dict(run, name=name)
data["benchmarks"] = list(fastest.values())
json.dump(data, open(sys.argv[1], "w"))
PY
done
# Instructions of one call of each writer on each document (callgrind).
: > "$work/instructions.txt"
for tree in mixed-1MB numbers-100k doubles-100k random-names-4096 utf8-strings-64x16KB; do
  for writer in canonicalizeJson llvmWriter nlohmann rapidjson; do
    count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null \
      --toggle-collect='*measuredCall*' "$benchmark" --once="$writer/$tree" 2>&1 >/dev/null |
      sed -n 's/.*Collected : *//p')
    echo "$writer/$tree $count" >> "$work/instructions.txt"
  done
done
"$benchmark" --write-mixed-tree="$work/mixed-1MB.json"
npm_ms=$(node bench/canonicalize-npm.mjs "$work/mixed-1MB.json" 50)
python3 bench/report.py "$npm_ms" "$work/instructions.txt" "$work"/benchmark-*.json

echo
echo "== canonicalizeJsonText and quillex-canonicalize: canonical text from text"
bash "$(dirname "$0")/bench-text.sh" "$build"

echo
echo "== quillex-canonicalize --lines and --digest: JSON Lines and digests, whole processes"
bash "$(dirname "$0")/bench-lines.sh" "$build"

echo
echo "== quillex_canonical_json: the Python module against json and a pure-Python RFC 8785 writer"
bash "$(dirname "$0")/bench-python.sh" "$build"

echo
echo "== quillex-canonical-json: the Node.js package against npm canonicalize"
bash "$(dirname "$0")/bench-node.sh" "$build"
