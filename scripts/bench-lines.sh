#!/usr/bin/env bash
# The JSON Lines benchmark of make bench: quillex-canonicalize --lines as a
# whole process on about 100 MB of each kind of JSON Lines
# (bench/make-json-lines.py), beside jq -cS . and node reading the lines
# with npm canonicalize; --threads=1 against the default; --digest=sha256
# against none, with --lines and on one 100 MB document; and the peak
# resident memory of --lines on a 2 GB stream from standard input, made on
# the fly through a pipe and never stored. Prints a table; the figures stay
# in BUILD_DIR/bench-results/lines/.
# Usage: scripts/bench-lines.sh BUILD_DIR
# Needs: hyperfine, GNU time, jq, node with node_modules/canonicalize.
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
# One document of 100 MB for the digest without --lines: the products as
# one array.
[ -f "$data/products.json" ] ||
  { printf '['; sed '$!s/$/,/' "$data/products.jsonl"; printf ']'; } > "$data/products.json"

# The peers must write the same records: node's canonical text is ours,
# byte for byte; jq (which does not write RFC 8785) must accept each line.
: > "$work/hyperfine.txt"
for kind in events products; do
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
  rm -f "$work/$kind.ours" "$work/$kind.digests"

  # Ours ten times each, the peers once: they take 30 to 60 times longer.
  # Two threads beside one as well, for the machines of two cores.
  hyperfine -N --warmup 2 --runs 10 --export-json "$work/$kind-ours.json" \
    --command-name default "$command --lines $file" \
    --command-name threads-1 "$command --lines --threads=1 $file" \
    --command-name threads-2 "$command --lines --threads=2 $file" \
    --command-name digest "$command --lines --digest=sha256 $file" \
    >> "$work/hyperfine.txt" 2>&1
  hyperfine -N --runs 1 --export-json "$work/$kind-peers.json" \
    --command-name jq "jq -cS . $file" \
    --command-name node "node $source_dir/bench/canonicalize-lines-node.mjs $file" \
    >> "$work/hyperfine.txt" 2>&1
done
hyperfine -N --warmup 2 --runs 10 --export-json "$work/document.json" \
  --command-name document "$command $data/products.json" \
  --command-name document-digest "$command --digest=sha256 $data/products.json" \
  >> "$work/hyperfine.txt" 2>&1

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
print("wall seconds (processor seconds in brackets)\n")
print("| file | ours | --threads=1 | threads=1 / default (>= 1.7) | threads=1 / threads=2 | --digest=sha256 | digest / none (<= 1.15) | jq -cS . | jq / ours (>= 25) | node | node / ours (>= 30) |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
for kind in ("events", "products"):
    ours, peers = load(f"{kind}-ours"), load(f"{kind}-peers")
    (d, dc), (t, tc), (g, gc) = ours["default"], ours["threads-1"], ours["digest"]
    t2 = ours["threads-2"][0]
    (j, jc), (n, nc) = peers["jq"], peers["node"]
    print(f"| {kind}.jsonl | {d:.2f} ({dc:.2f}) | {t:.2f} ({tc:.2f}) | {t / d:.2f} | {t / t2:.2f} | "
          f"{g:.2f} ({gc:.2f}) | {g / d:.2f} ({gc / dc:.2f}) | {j:.1f} ({jc:.1f}) | "
          f"{j / d:.0f} | {n:.1f} ({nc:.1f}) | {n / d:.0f} |")
print("\non two threads (--threads=2), for machines of two cores:")
for kind in ("events", "products"):
    t2 = load(f"{kind}-ours")["threads-2"][0]
    peers = load(f"{kind}-peers")
    print(f"- {kind}.jsonl: {t2:.2f} s; jq / ours {peers['jq'][0] / t2:.0f} (>= 25), "
          f"node / ours {peers['node'][0] / t2:.0f} (>= 30)")
doc = load("document")
(a, ac), (b, bc) = doc["document"], doc["document-digest"]
print(f"\none 100 MB document (products.json): {a:.2f} s ({ac:.2f}), with --digest=sha256 "
      f"{b:.2f} s ({bc:.2f}), ratio {b / a:.2f} ({bc / ac:.2f}) (<= 1.15)")
rss_kib, seconds = open(f"{work}/stream.txt").read().split()[:2]
print(f"--lines on {stream_bytes / 1e9:.1f} GB from standard input: peak resident memory "
      f"{int(rss_kib) / 1024:.1f} MiB (<= 64), {float(seconds):.1f} s")
PY
