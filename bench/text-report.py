"""Prints the report of the text benchmark (scripts/bench-text.sh).

Usage: text-report.py RESULTS_DIR [--revision REV] [--baseline SUMMARY_JSON]

RESULTS_DIR holds what bench-text.sh measured: benchmark.json (Google
Benchmark), node.jsonl (bench/canonicalize-text-node.mjs), hyperfine.json and
memory.txt ("shape peak-KiB minor-faults" a line). The figures are also
written to RESULTS_DIR/summary.json; a summary kept from an earlier run
(bench/text-baseline.json: today's path, before the reader was rewritten)
given as --baseline adds the speed-up over it.

Every time is the least one measured: on a shared machine, interference only
ever adds time. The speed-up over today's path compares CPU times of
canonicalizeJsonText (one thread, page faults included), which hardly move
with the machine's load, unlike wall times. Targets (issue #14): node's time at least 5 times ours and
ours at most 8 times simdjson's on the four shapes; at least 3 times faster
than today's path on every shape; peak resident memory of the command at most
24 MiB on tiny-objects and 40 MiB on records.
"""
import argparse
import json
import os

SHAPES = ["search-results", "catalog", "geojson", "records", "tiny-objects"]
FOUR = SHAPES[:4]
RSS_TARGET_MIB = {"tiny-objects": 24, "records": 40}

parser = argparse.ArgumentParser()
parser.add_argument("results")
parser.add_argument("--revision", default="unknown")
parser.add_argument("--baseline")
args = parser.parse_args()
path = lambda name: os.path.join(args.results, name)


def least(runs, name, field):
    """Least of the repetitions' field, in milliseconds."""
    unit = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}
    times = [r[field] * unit[r["time_unit"]] for r in runs
             if r.get("run_type") == "iteration" and r["run_name"] == name]
    return min(times)


gbench = json.load(open(path("benchmark.json")))
runs = gbench["benchmarks"]
simd_kernel = gbench["context"].get("simdjson_implementation", "?")
node = {r["document"]: r for r in map(json.loads, open(path("node.jsonl")))}
process = {r["command"]: r for r in json.load(open(path("hyperfine.json")))["results"]}
memory = {}
for line in open(path("memory.txt")):
    shape, kib, faults = line.split()
    memory[shape] = (int(kib), int(faults))

summary = {"revision": args.revision, "nproc": os.cpu_count(), "simdjson": simd_kernel,
           "loadavg": open("/proc/loadavg").read().split()[:3], "documents": {}}
for shape in SHAPES:
    ours = f"canonicalizeJsonText/{shape}/real_time"
    first = next(r for r in runs if r["run_name"] == ours)
    summary["documents"][shape] = {
        "bytes": int(first["input_bytes"]),
        "ours_ms": least(runs, ours, "real_time"),
        "ours_cpu_ms": least(runs, ours, "cpu_time"),
        "allocs": first["allocs"],
        "alloc_bytes": first["alloc_bytes"],
        "simdjson_ms": least(runs, f"simdjson/{shape}/real_time", "real_time"),
        "node_least_ms": node[shape]["least_ms"],
        "node_median_ms": node[shape]["median_ms"],
        "node_runs": node[shape]["runs"],
        "process_least_ms": process[shape]["min"] * 1e3,
        "process_mean_ms": process[shape]["mean"] * 1e3,
        "process_stddev_ms": process[shape]["stddev"] * 1e3,
        "process_runs": len(process[shape]["times"]),
        "peak_rss_kib": memory[shape][0],
        "minor_faults": memory[shape][1],
    }
json.dump(summary, open(path("summary.json"), "w"), indent=2)

base = json.load(open(args.baseline))["documents"] if args.baseline else None
if args.baseline:
    base_revision = json.load(open(args.baseline))["revision"]
docs = summary["documents"]
misses = []


def check(ok, text):
    if not ok:
        misses.append(text)
    return "" if ok else " !"


print(f"revision {args.revision}, {summary['nproc']} cores, load average "
      f"{' '.join(summary['loadavg'])}")
print()
print("In process: canonicalizeJsonText (least of 5 repetitions), node's canonicalize(JSON.parse(text))"
      " (least and median of one warmed process), simdjson DOM parse (parser reused,"
      f" {simd_kernel} kernel)")
head = (f"{'shape':15} {'bytes':>9} {'ours ms':>8} {'cpu ms':>7} {'MB/s':>6} {'node ms':>8} {'median':>7}"
        f" {'simdjson':>8} {'node/ours':>9} {'ours/simd':>9}")
if base:
    head += f" {'today cpu':>9} {'today/ours':>10}"
print(head + "   allocs, bytes allocated a call")
for shape in SHAPES:
    d = docs[shape]
    ours = d["ours_ms"]
    line = (f"{shape:15} {d['bytes']:9} {ours:8.2f} {d['ours_cpu_ms']:7.2f} {d['bytes'] / ours / 1e3:6.1f}"
            f" {d['node_least_ms']:8.2f} {d['node_median_ms']:7.2f} {d['simdjson_ms']:8.3f}")
    node_ratio, simd_ratio = d["node_least_ms"] / ours, ours / d["simdjson_ms"]
    if shape in FOUR:
        line += f" {node_ratio:9.2f}{check(node_ratio >= 5, f'{shape}: node/ours {node_ratio:.2f} < 5'):2}"
        line += f"{simd_ratio:7.1f}{check(simd_ratio <= 8, f'{shape}: ours/simdjson {simd_ratio:.1f} > 8'):2}"
    else:
        line += f" {node_ratio:9.2f}  {simd_ratio:7.1f}  "
    if base and shape in base:
        speedup = base[shape]["ours_cpu_ms"] / d["ours_cpu_ms"]
        line += (f" {base[shape]['ours_cpu_ms']:9.2f} {speedup:10.2f}"
                 f"{check(speedup >= 3, f'{shape}: today/ours {speedup:.2f} < 3'):2}")
    print(line + f" {d['allocs']:.0f}, {d['alloc_bytes'] / 2**20:.1f} MiB")
print("  targets: node/ours >= 5, ours/simdjson <= 8 (four shapes, wall times of this run);"
      " today/ours >= 3 (every shape, CPU times:\n  the baseline was measured under another"
      " load, and a single thread's CPU time hardly moves with load); ! marks a miss")
print()
print("quillex-canonicalize as a whole process: hyperfine -N (least, mean ± sd of the runs),"
      " GNU time (peak resident memory, minor page faults; least of 3 runs)")
head = (f"{'shape':15} {'least ms':>9} {'mean ms':>9} {'± sd':>6} {'runs':>5}"
        f" {'peak RSS':>9}   {'faults':>7}")
if base:
    head += f" {'today least':>11} {'today RSS':>10}"
print(head)
for shape in SHAPES:
    d = docs[shape]
    mib = d["peak_rss_kib"] / 1024
    line = (f"{shape:15} {d['process_least_ms']:9.2f} {d['process_mean_ms']:9.2f}"
            f" {d['process_stddev_ms']:6.2f} {d['process_runs']:5} {mib:5.1f} MiB")
    if shape in RSS_TARGET_MIB:
        target = RSS_TARGET_MIB[shape]
        line += check(mib <= target, f"{shape}: peak RSS {mib:.1f} MiB > {target} MiB") or "  "
    else:
        line += "  "
    line += f" {d['minor_faults']:7}"
    if base and shape in base:
        line += (f" {base[shape]['process_least_ms']:8.2f} ms"
                 f" {base[shape]['peak_rss_kib'] / 1024:6.1f} MiB")
    print(line)
print("  targets: peak RSS <= 24 MiB on tiny-objects, <= 40 MiB on records; ! marks a miss")
if base:
    print(f"  today's path: bench/text-baseline.json, measured at revision {base_revision}")
print()
print(f"targets missed: {len(misses)}" + "".join(f"\n  {m}" for m in misses))
