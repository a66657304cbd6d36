#!/usr/bin/env bash
# The JSON Lines benchmark of make bench: quillex-canonicalize --lines as a
# whole process on about 100 MB of each kind of generated JSON Lines
# (bench/make-json-lines.py) and on 106 MB of public records (Debian's
# iso-codes entries and the GeoJSON features of npm's @geo-maps, one a
# line, repeated), beside jq -cS . and node reading the lines with npm
# canonicalize; --threads=1 and --threads=2 against the default; a
# record's digest in process (bench/DigestBenchmark.cpp);
# --digest=sha256 against none in runs alternating with those without
# (bench/paired-ratio.py), --keyed and --rejects against plain --lines
# --digest the same way, with --lines and on one document (the
# generated products as one array, the public records as one array, and
# npm's MDN browser-compat-data as it ships); and the peak
# resident memory of --lines on a 2 GB stream from standard input, made on
# the fly through a pipe and never stored. Prints a table; the figures stay
# in BUILD_DIR/bench-results/lines/.
# Usage: scripts/bench-lines.sh BUILD_DIR
# Needs: hyperfine, GNU time, jq, node with node_modules/canonicalize, the
# npm packages of make bench-data in BUILD_DIR/bench-data, iso-codes.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
command=$build/bin/quillex-canonicalize
work=$build/bench-results/lines
data=$work/data
for tool in hyperfine /usr/bin/time jq node python3 "$command"; do
  command -v "$tool" > /dev/null ||
    { echo "bench-lines.sh: $tool is missing" >&2; exit 1; }
done
mkdir -p "$work"
echo "== quillex-canonicalize --lines on $(nproc) cores (load average $(cut -d' ' -f1-3 /proc/loadavg))"
python3 "$source_dir/bench/make-json-lines.py" "$data" 100
# Public records, one a line: 5,046 ISO 3166-2 subdivisions and 7,910
# ISO 639-3 languages (short strings, raw non-ASCII) and 301 GeoJSON
# features (short doubles, one very long line each), 1.9 MB repeated to
# 106 MB.
modules=$build/bench-data/node_modules
if [ ! -f "$data/public.jsonl" ]; then
  { jq -c '.["3166-2"][]' /usr/share/iso-codes/json/iso_3166-2.json
    jq -c '.["639-3"][]' /usr/share/iso-codes/json/iso_639-3.json
    jq -c '.features[]' "$modules/@geo-maps/countries-land-10km/map.geo.json"
  } > "$data/public-once.jsonl"
  for i in $(seq 56); do cat "$data/public-once.jsonl"; done > "$data/public.jsonl"
  rm "$data/public-once.jsonl"
fi
# Documents for the digest without --lines: the products and the public
# records, each as one array, and MDN's data as it ships (20 MB).
for kind in products public; do
  [ -f "$data/$kind.json" ] ||
    { printf '['; sed '$!s/$/,/' "$data/$kind.jsonl"; printf ']'; } > "$data/$kind.json"
done
mdn=$modules/@mdn/browser-compat-data/data.json

# The peers must write the same records: node's canonical text is ours,
# byte for byte; jq (which does not write RFC 8785) must accept each line.
: > "$work/hyperfine.txt"
for kind in events products public; do
  file=$data/$kind.jsonl
  "$command" --lines "$file" > "$work/$kind.ours"
  (cd "$source_dir" && node bench/canonicalize-lines-node.mjs "$file") > "$work/$kind.node"
  cmp "$work/$kind.ours" "$work/$kind.node" ||
    { echo "bench-lines.sh: node's canonical text differs from ours on $kind" >&2; exit 1; }
  rm -f "$work/$kind.node"
  "$command" --lines --digest=sha256 "$file" > "$work/$kind.digests"
  head -n 1000 "$work/$kind.ours" | while IFS= read -r line; do
    printf '%s' "$line" | sha256sum | cut -d' ' -f1
  done | cmp - <(head -n 1000 "$work/$kind.digests") ||
    { echo "bench-lines.sh: a record's digest is not sha256sum's" >&2; exit 1; }
  # A record's digest in process, one at a time against two at a time.
  "$build/bench/qx-digest-benchmark" --benchmark_format=json \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    "$work/$kind.ours" > "$work/$kind-record-digests.json" 2>> "$work/hyperfine.txt"
  rm -f "$work/$kind.ours" "$work/$kind.digests"

  # Ours ten times each, the peers once: they take 30 to 60 times longer.
  # Two threads beside one as well, for the machines of two cores.
  hyperfine -N --warmup 2 --runs 10 --export-json "$work/$kind-ours.json" \
    --command-name default "$command --lines $file" \
    --command-name threads-1 "$command --lines --threads=1 $file" \
    --command-name threads-2 "$command --lines --threads=2 $file" \
    >> "$work/hyperfine.txt" 2>&1
  # A digest's cost is a few per cent, less than the machine's drift over
  # a block of runs: it is measured in runs alternating with those without.
  python3 "$source_dir/bench/paired-ratio.py" 15 "$kind" \
    -- "$command" --lines "$file" -- "$command" --lines --digest=sha256 "$file" \
    > "$work/$kind-digest.json"
  # --keyed and --rejects against plain --lines --digest, the same way.
  python3 "$source_dir/bench/paired-ratio.py" 15 "$kind-keyed" \
    -- "$command" --lines --digest=sha256 "$file" \
    -- "$command" --lines --digest=sha256 --keyed "$file" \
    > "$work/$kind-keyed.json"
  python3 "$source_dir/bench/paired-ratio.py" 15 "$kind-rejects" \
    -- "$command" --lines --digest=sha256 "$file" \
    -- "$command" --lines --digest=sha256 --rejects="$work/$kind.rejects" "$file" \
    > "$work/$kind-rejects.json"
  hyperfine -N --runs 1 --export-json "$work/$kind-peers.json" \
    --command-name jq "jq -cS . $file" \
    --command-name node "node $source_dir/bench/canonicalize-lines-node.mjs $file" \
    >> "$work/hyperfine.txt" 2>&1
done
for doc in "products:$data/products.json" "public:$data/public.json" "mdn:$mdn"; do
  python3 "$source_dir/bench/paired-ratio.py" 15 "${doc%%:*}" \
    -- "$command" "${doc#*:}" -- "$command" --digest=sha256 "${doc#*:}" \
    > "$work/document-${doc%%:*}.json"
done

# 2 GB of products through a pipe: twenty copies of the file, never stored;
# GNU time measures the command alone.
for i in $(seq 20); do cat "$data/products.jsonl"; done |
  /usr/bin/time -f '%M %e' -o "$work/stream.txt" "$command" --lines > /dev/null
bytes=$(( $(wc -c < "$data/products.jsonl") * 20 ))

python3 - "$work" "$bytes" <<'PY'
import json, sys
work, stream_bytes = sys.argv[1], int(sys.argv[2])
def load(name):
    # Wall time, and the processor time (user and system) of the process:
    # on a shared machine the wall time carries the waits for a core.
    return {r["command"]: (r["mean"], r["user"] + r["system"])
            for r in json.load(open(f"{work}/{name}.json"))["results"]}
def paired(name):
    """A digest against none, from runs in alternation: the mean time with
    the digest, the ratio of the mean times, and the median and middle
    half of the quads' ratios."""
    r = json.load(open(f"{work}/{name}.json"))
    (a, ac), (b, bc) = r["first"], r["second"]
    low, high = r["quartiles"]
    return (f"{b:.3f} ({bc:.3f}) | {b / a:.2f} ({bc / ac:.2f}) | "
            f"{r['median_ratio']:.2f}, {low:.2f} to {high:.2f}")
print("wall seconds (processor seconds in brackets); the digest against none from")
print("15 quads of runs (none, digest, digest, none): the ratio of the mean times,")
print("and the median and middle half of the quads' own ratios\n")
print("| file | ours | --threads=1 | threads=1 / default (>= 1.7) | threads=1 / threads=2 | --digest=sha256 | digest / none (<= 1.15) | quads: median, middle half | jq -cS . | jq / ours (>= 25) | node | node / ours (>= 30) |")
print("|---|---|---|---|---|---|---|---|---|---|---|---|")
kinds = ("events", "products", "public")
for kind in kinds:
    ours, peers = load(f"{kind}-ours"), load(f"{kind}-peers")
    (d, dc), (t, tc) = ours["default"], ours["threads-1"]
    t2 = ours["threads-2"][0]
    (j, jc), (n, nc) = peers["jq"], peers["node"]
    print(f"| {kind}.jsonl | {d:.2f} ({dc:.2f}) | {t:.2f} ({tc:.2f}) | {t / d:.2f} | {t / t2:.2f} | "
          f"{paired(kind + '-digest')} | {j:.1f} ({jc:.1f}) | "
          f"{j / d:.0f} | {n:.1f} ({nc:.1f}) | {n / d:.0f} |")
print("\n--keyed and --rejects against plain --lines --digest=sha256, 15 quads of runs:\n")
print("| file | --keyed | keyed / digest (<= 1.05) | quads: median, middle half | --rejects | rejects / digest (<= 1.05) | quads: median, middle half |")
print("|---|---|---|---|---|---|---|")
for kind in kinds:
    print(f"| {kind}.jsonl | {paired(kind + '-keyed')} | {paired(kind + '-rejects')} |")
print("\non two threads (--threads=2), for machines of two cores:")
for kind in kinds:
    t2 = load(f"{kind}-ours")["threads-2"][0]
    peers = load(f"{kind}-peers")
    print(f"- {kind}.jsonl: {t2:.2f} s; jq / ours {peers['jq'][0] / t2:.0f} (>= 25), "
          f"node / ours {peers['node'][0] / t2:.0f} (>= 30)")
print("\na record's SHA-256 in process, hex and LF included (median of 5 repetitions):")
for kind in kinds:
    runs = json.load(open(f"{work}/{kind}-record-digests.json"))["benchmarks"]
    ns = {b["run_name"].split("/")[0]: b["per_record"] * 1e9
          for b in runs if b.get("aggregate_name") == "median"}
    print(f"- {kind}: one at a time {ns['one']:.0f} ns, two at a time {ns['pairs']:.0f} ns "
          f"({ns['pairs'] / ns['one']:.2f})")
print("\none document, with --digest=sha256 against without, 15 quads of runs:\n")
print("| document | without | --digest=sha256 | ratio (<= 1.15) | quads: median, middle half |")
print("|---|---|---|---|---|")
for doc, name in (("products", "products.json, 100 MB"),
                  ("public", "public.json, 106 MB"),
                  ("mdn", "MDN data.json, 20 MB")):
    first = json.load(open(f"{work}/document-{doc}.json"))["first"]
    print(f"| {name} | {first[0]:.3f} ({first[1]:.3f}) | {paired('document-' + doc)} |")
rss_kib, seconds = open(f"{work}/stream.txt").read().split()[:2]
print(f"--lines on {stream_bytes / 1e9:.1f} GB from standard input: peak resident memory "
      f"{int(rss_kib) / 1024:.1f} MiB (<= 64), {float(seconds):.1f} s")
PY
