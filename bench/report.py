"""Prints the ratios of the emitter's benchmark runs (Google Benchmark JSON).

Usage: report.py NPM_MILLISECONDS INSTRUCTIONS_TXT BENCHMARK_JSON...

Times are the least over all runs; a peer's ratio is also given as its range
over the runs (each run's least times), least to largest.
"""
import json
import sys

npm_ms = float(sys.argv[1])
instructions = dict(line.split() for line in open(sys.argv[2]) if line.strip())
each_run = [{b["name"]: b for b in json.load(open(f))["benchmarks"]} for f in sys.argv[3:]]


def run_ns(run, name):
    return run[name]["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[run[name]["time_unit"]]


runs = {}
for run in each_run:
    for name in run:
        if name not in runs or run_ns(run, name) < run_ns(runs, name):
            runs[name] = run[name]


def ns(name):
    return run_ns(runs, name)


def ratio_range(peer, tree):
    ratios = [run_ns(r, f"{peer}/{tree}") / run_ns(r, f"canonicalizeJson/{tree}") for r in each_run]
    return f"{min(ratios):.2f}-{max(ratios):.2f}"


ORDER = ["catalog", "mixed-1KB", "mixed-16KB", "mixed-256KB", "mixed-1MB",
         "numbers-100k", "doubles-100k", "wide-object-4096", "random-names-4096",
         "long-strings-64x16KB", "utf8-strings-64x16KB"]
trees = sorted((n.split("/", 1)[1] for n in runs if n.startswith("canonicalizeJson/")),
               key=lambda t: ORDER.index(t) if t in ORDER else len(ORDER))
print(f"{'tree':24} {'canonicalizeJson':>17} {'LLVM writer':>12} {'ratio':>6} {'MB/s':>7} {'allocs':>7}")
for tree in trees:
    ours, theirs = ns(f"canonicalizeJson/{tree}"), ns(f"llvmWriter/{tree}")
    run = runs[f"canonicalizeJson/{tree}"]
    print(f"{tree:24} {ours / 1e6:14.3f} ms {theirs / 1e6:9.3f} ms {ours / theirs:6.2f}"
          f" {run['bytes_per_second'] / 1e6:7.1f} {run['allocs']:7.2f}")

per_byte = {t: ns(f"canonicalizeJson/{t}") / runs[f"canonicalizeJson/{t}"]["bytes"]
            for t in trees if t.startswith("mixed-")}
flat = max(per_byte.values()) / min(per_byte.values())
print("cost per output byte, mixed trees: " +
      ", ".join(f"{t[6:]} {v:.2f} ns" for t, v in per_byte.items()) +
      f"; largest/smallest {flat:.2f} (target <= 1.2)")
ours = ns("canonicalizeJson/mixed-1MB") / 1e6
print(f"canonicalizeJson / LLVM writer on mixed-1MB: {ours * 1e6 / ns('llvmWriter/mixed-1MB'):.2f} (target <= 1.0)")
print(f"npm canonicalize on mixed-1MB: {npm_ms:.3f} ms, canonicalizeJson {ours:.3f} ms:"
      f" {npm_ms / ours:.1f}x faster (target >= 10)")
strict, llvm = ns("fromText/strictReader/mixed-1MB"), ns("fromText/llvmParser/mixed-1MB")
print(f"from text, mixed-1MB: canonicalizeJsonText {strict / 1e6:.3f} ms, llvm::json::parse +"
      f" canonicalizeJson {llvm / 1e6:.3f} ms, ratio {strict / llvm:.2f} (target < 1.0)")

print()
print(f"peers: time of each writer / canonicalizeJson's (below 1.00: the peer is faster),"
      f" least times over {len(each_run)} runs, then the range over the runs;"
      " MB/s of canonicalizeJson's output, instructions of one call (callgrind)")
PEERS = ["llvmWriter", "nlohmann", "rapidjson"]
print(f"{'document':22} {'ours ms':>8} {'MB/s':>6} " +
      " ".join(f"{p:>10}" for p in PEERS) + "   instructions: ours / " + " / ".join(PEERS))
for tree in ["mixed-1MB", "numbers-100k", "doubles-100k", "random-names-4096",
             "utf8-strings-64x16KB"]:
    ours = ns(f"canonicalizeJson/{tree}")
    run = runs[f"canonicalizeJson/{tree}"]
    ratios = " ".join(f"{ns(f'{p}/{tree}') / ours:5.2f} ({ratio_range(p, tree)})" for p in PEERS)
    counts = " / ".join(f"{int(instructions[f'{w}/{tree}']):,}"
                        for w in ["canonicalizeJson"] + PEERS)
    print(f"{tree:22} {ours / 1e6:8.3f} {run['bytes_per_second'] / 1e6:6.1f} {ratios}   {counts}")
for tree in ["numbers-100k", "doubles-100k"]:
    print(f"instructions a number, {tree}: "
          f"{int(instructions[f'canonicalizeJson/{tree}']) / 100000:.0f} (target <= 600)")
