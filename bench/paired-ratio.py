#!/usr/bin/env python3
"""Times two commands in alternation and prints how much longer the second
takes than the first, for ratios of a few per cent on a shared machine.

The runs go in quads, A B B A, each a whole process with its output thrown
away, so that a drift of the machine's speed (other tenants, the clock)
falls on both alike, and so does a machine whose runs alternate between
two speeds. The figure is the ratio of B's mean time to A's over all the
runs; beside it, each quad's own ratio, (B1 + B2) / (A1 + A2), gives the
median and the middle half of the quads.

    paired-ratio.py QUADS NAME -- A... -- B...

prints one JSON object: name, quads, the mean wall and processor seconds
of each command, and of the quads' wall ratios the median and quartiles,
and the median of their processor ratios.
"""
import json
import os
import statistics
import subprocess
import sys
import time


def run(command):
    """Wall and processor seconds of one run, its output thrown away."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"paired-ratio.py: {command[0]} exited {process.returncode}")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    if len(sys.argv) < 7 or sys.argv[3] != "--" or "--" not in sys.argv[5:]:
        sys.exit("usage: paired-ratio.py QUADS NAME -- A... -- B...")
    quads, name = int(sys.argv[1]), sys.argv[2]
    if quads < 2:
        sys.exit("paired-ratio.py: at least 2 quads")
    split = sys.argv.index("--", 5)
    first, second = sys.argv[4:split], sys.argv[split + 1:]
    for command in (first, second):  # warm the page cache and the binary
        run(command)
    times = {0: [], 1: []}
    ratios, processor_ratios = [], []
    for _ in range(quads):
        quad = {0: [], 1: []}
        for which in (0, 1, 1, 0):
            quad[which].append(run((first, second)[which]))
        for which in (0, 1):
            times[which] += quad[which]

        def ratio(field):
            return (sum(t[field] for t in quad[1]) /
                    sum(t[field] for t in quad[0]))
        ratios.append(ratio(0))
        processor_ratios.append(ratio(1))
    quartiles = statistics.quantiles(ratios, n=4)

    def means(which):
        return [statistics.mean(t[field] for t in times[which])
                for field in (0, 1)]
    print(json.dumps({
        "name": name, "quads": quads,
        "first": means(0), "second": means(1),
        "median_ratio": statistics.median(ratios),
        "quartiles": [quartiles[0], quartiles[2]],
        "median_processor_ratio": statistics.median(processor_ratios),
    }))


if __name__ == "__main__":
    main()
