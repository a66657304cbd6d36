#!/usr/bin/env bash
# The text benchmark of make bench: canonicalizeJsonText against node's
# canonicalize(JSON.parse(text)) and simdjson's DOM parse, in process, and
# quillex-canonicalize as a whole process (time, peak resident memory, page
# faults) beside jq -cS ., on seven generated documents and on public ones
# nobody here wrote: the npm packages of bench/data/package.json (installed
# into BUILD_DIR/bench-data by make bench) and Debian's iso-codes. Prints the
# report of bench/text-report.py; the figures stay in
# BUILD_DIR/bench-results/text/.
# Usage: scripts/bench-text.sh BUILD_DIR
# Needs: hyperfine, GNU time (/usr/bin/time), jq, node with
# node_modules/canonicalize (npm install), the bench data, and BUILD_DIR
# configured with -DQX_BENCHMARKS=ON (which needs libbenchmark-dev and
# libsimdjson-dev).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
command=$build/bin/quillex-canonicalize
benchmark=$build/bench/qx-text-benchmark
work=$build/bench-results/text
documents=$work/documents
generated="search-results catalog geojson records tiny-objects doubles long-strings"
# The public documents: name and file.
packages=$build/bench-data/node_modules
public=(
  "mdn-compat:$packages/@mdn/browser-compat-data/data.json"
  "countries-land:$packages/@geo-maps/countries-land-10km/map.geo.json"
  "cldr-ja-languages:$packages/cldr-localenames-full/main/ja/languages.json"
  "iso-639-3:/usr/share/iso-codes/json/iso_639-3.json"
  "iso-3166-2:/usr/share/iso-codes/json/iso_3166-2.json"
)

for tool in hyperfine /usr/bin/time jq node python3 "$command" "$benchmark"; do
  command -v "$tool" > /dev/null ||
    { echo "bench-text.sh: $tool is missing" >&2; exit 1; }
done
[ -d "$source_dir/node_modules/canonicalize" ] ||
  { echo "bench-text.sh: node_modules/canonicalize is missing (npm install)" >&2; exit 1; }

mkdir -p "$work"
echo "== canonical text from text: generated and public documents (load average $(cut -d' ' -f1-3 /proc/loadavg))"
python3 "$source_dir/bench/make-text-documents.py" "$documents" 2> "$work/documents.txt"
shapes=$generated
for entry in "${public[@]}"; do
  name=${entry%%:*} file=${entry#*:}
  [ -f "$file" ] || { echo "bench-text.sh: $file is missing (make bench installs it)" >&2; exit 1; }
  cp "$file" "$documents/$name.json"
  shapes="$shapes $name"
done
echo "$shapes" > "$work/shapes.txt"
files=()
for shape in $shapes; do files+=("$documents/$shape.json"); done

# The command as a user runs it if its defaults accept every document; else
# with every limit option --help lists raised far beyond the documents (the
# raised values stay valid whatever the defaults become; 4,096 is today's
# ceiling of --max-depth, and the documents are less than 10 deep).
limits=()
for shape in $shapes; do
  if ! "$command" "$documents/$shape.json" > /dev/null 2> "$work/refusal.txt"; then
    echo "default limits refuse $shape.json ($(cat "$work/refusal.txt")): raising them"
    help=$("$command" --help)
    for option in max-output-bytes max-structural-work max-string-bytes \
      max-total-string-bytes max-array-elements max-object-members; do
      if grep -q -- "--$option=" <<< "$help"; then limits+=("--$option=1000000000000"); fi
    done
    if grep -q -- "--max-depth=" <<< "$help"; then limits+=(--max-depth=4096); fi
    break
  fi
done
echo "quillex-canonicalize ${limits[*]:-(its defaults)}"
: > "$work/command-sha256.txt"
for shape in $shapes; do
  "$command" "${limits[@]}" "$documents/$shape.json" > "$work/$shape.canonical.json"
  echo "$shape $(sha256sum < "$work/$shape.canonical.json" | cut -d' ' -f1)" >> "$work/command-sha256.txt"
done

# node: JSON.parse must accept each document, and its canonical text must be
# the command's, byte for byte.
(cd "$source_dir" && node bench/canonicalize-text-node.mjs --seconds=2 "${files[@]}") > "$work/node.jsonl"
python3 - "$work/node.jsonl" "$work/command-sha256.txt" <<'PY'
import json, sys
node = {r["document"]: r["sha256"] for r in map(json.loads, open(sys.argv[1]))}
ours = dict(line.split() for line in open(sys.argv[2]))
wrong = [d for d in ours if node.get(d) != ours[d]]
if wrong:
    sys.exit(f"bench-text.sh: node's canonical text differs from quillex-canonicalize's on {wrong}")
PY

# In process: the least time of five repetitions, interleaved at random.
# The benchmark canonicalizes and parses each document once before timing.
"$benchmark" --benchmark_min_time=0.3 --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true \
  --benchmark_format=console --benchmark_out="$work/benchmark.json" \
  --benchmark_out_format=json "${files[@]}" > "$work/benchmark.txt" 2>&1 ||
  { cat "$work/benchmark.txt" >&2; exit 1; }

# Whole process: hyperfine without a shell, warmed up; then peak resident
# memory and minor page faults from GNU time, the least of three runs.
hyperfine_args=()
for shape in $shapes; do
  hyperfine_args+=(--command-name "$shape" "$command ${limits[*]} $documents/$shape.json")
  hyperfine_args+=(--command-name "jq:$shape" "jq -cS . $documents/$shape.json")
done
hyperfine -N --warmup 2 --min-runs 5 --export-json "$work/hyperfine.json" \
  "${hyperfine_args[@]}" > "$work/hyperfine.txt" 2>&1 ||
  { cat "$work/hyperfine.txt" >&2; exit 1; }
: > "$work/memory.txt"
for shape in $shapes; do
  for run in 1 2 3; do
    /usr/bin/time -f '%M %R' "$command" "${limits[@]}" "$documents/$shape.json" 2>&1 > /dev/null | tail -n 1
  done | sort -n | head -n 1 | sed "s/^/$shape /" >> "$work/memory.txt"
done

revision=$(git -C "$source_dir" rev-parse --short HEAD 2> /dev/null || echo unknown)
baseline=()
[ -f "$source_dir/bench/text-baseline.json" ] && baseline=(--baseline "$source_dir/bench/text-baseline.json")
python3 "$source_dir/bench/text-report.py" "$work" --revision "$revision" "${baseline[@]}"
