"""Prints the report of the text benchmark (scripts/bench-text.sh).

Usage: text-report.py RESULTS_DIR [--revision REV] [--baseline SUMMARY_JSON]

RESULTS_DIR holds what bench-text.sh measured: benchmark.json (Google
Benchmark), node.jsonl (bench/canonicalize-text-node.mjs), hyperfine.json and
memory.txt ("shape peak-KiB minor-faults" a line). The figures are also
written to RESULTS_DIR/summary.json; a summary kept from an earlier run
(bench/text-baseline.json: today's path, before the reader was rewritten)
given as --baseline adds the speed-up over it.

Every time is the least one measured: on a shared machine, interference only
ever adds time. Documents are those of RESULTS_DIR/shapes.txt: the generated
ones, then the public ones. Targets: node's time at least 8 times ours and
ours at most 6 times simdjson's, in process; jq -cS . at least 8 times
quillex-canonicalize's time as a whole process; on every document. Peak
resident memory of the command at most 24 MiB on tiny-objects and 40 MiB on
records. The speed-up over the baseline (CPU times) is shown, not held.
"""
import argparse
import json
import os

RSS_TARGET_MIB = {"tiny-objects": 24, "records": 40}

parser = argparse.ArgumentParser()
parser.add_argument("results")
parser.add_argument("--revision", default="unknown")
parser.add_argument("--baseline")
args = parser.parse_args()
path = lambda name: os.path.join(args.results, name)
SHAPES = open(path("shapes.txt")).read().split()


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
        "jq_least_ms": process["jq:" + shape]["min"] * 1e3,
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
head = (f"{'document':18} {'bytes':>9} {'ours ms':>8} {'cpu ms':>7} {'MB/s':>6} {'ns/B':>5} {'node ms':>8}"
        f" {'simdjson':>8} {'node/ours':>9}   {'ours/simd':>9}  ")
if base:
    head += f" {'base cpu':>8} {'base/ours':>9}"
print(head + " allocs, bytes allocated a call")
for shape in SHAPES:
    d = docs[shape]
    ours = d["ours_ms"]
    line = (f"{shape:18} {d['bytes']:9} {ours:8.2f} {d['ours_cpu_ms']:7.2f} {d['bytes'] / ours / 1e3:6.1f}"
            f" {ours * 1e6 / d['bytes']:5.2f} {d['node_least_ms']:8.2f} {d['simdjson_ms']:8.3f}")
    node_ratio, simd_ratio = d["node_least_ms"] / ours, ours / d["simdjson_ms"]
    line += f" {node_ratio:9.2f}{check(node_ratio >= 8, f'{shape}: node/ours {node_ratio:.2f} < 8'):2}"
    line += f" {simd_ratio:9.1f}{check(simd_ratio <= 6, f'{shape}: ours/simdjson {simd_ratio:.1f} > 6'):2}"
    if base and shape in base:
        line += f" {base[shape]['ours_cpu_ms']:8.2f} {base[shape]['ours_cpu_ms'] / d['ours_cpu_ms']:9.2f}"
    elif base:
        line += " " * 19
    print(line + f" {d['allocs']:.0f}, {d['alloc_bytes'] / 2**20:.1f} MiB")
print("  targets: node/ours >= 8, ours/simdjson <= 6 on every document (wall times of this run);"
      " ! marks a miss")
print()
print("quillex-canonicalize as a whole process: hyperfine -N (least, mean ± sd of the runs),"
      " GNU time (peak resident memory, minor page faults; least of 3 runs)")
head = (f"{'document':18} {'least ms':>9} {'mean ms':>9} {'± sd':>6} {'runs':>5}"
        f" {'jq ms':>8} {'jq/ours':>7}   {'peak RSS':>9}   {'faults':>7}")
if base:
    head += f" {'today least':>11} {'today RSS':>10}"
print(head)
for shape in SHAPES:
    d = docs[shape]
    mib = d["peak_rss_kib"] / 1024
    jq_ratio = d["jq_least_ms"] / d["process_least_ms"]
    line = (f"{shape:18} {d['process_least_ms']:9.2f} {d['process_mean_ms']:9.2f}"
            f" {d['process_stddev_ms']:6.2f} {d['process_runs']:5} {d['jq_least_ms']:8.1f}"
            f" {jq_ratio:7.1f}{check(jq_ratio >= 8, f'{shape}: jq/quillex-canonicalize {jq_ratio:.1f} < 8'):2}"
            f" {mib:5.1f} MiB")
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
print("  targets: jq/ours >= 8 on every document; peak RSS <= 24 MiB on tiny-objects,"
      " <= 40 MiB on records; ! marks a miss")
if base:
    print(f"  today's path: bench/text-baseline.json, measured at revision {base_revision}")
print()
print(f"targets missed: {len(misses)}" + "".join(f"\n  {m}" for m in misses))
