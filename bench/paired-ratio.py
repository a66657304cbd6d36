#!/usr/bin/env python3
"""Times two commands in alternation and prints how much longer the second
takes than the first, for ratios of a few per cent on a shared machine.

Each round runs both whole processes, in the order A B, then B A in the
next round, so that a drift of the machine's speed (other tenants, the
clock) falls on both alike. Each round gives one ratio, B's time over A's;
the median of the rounds is the figure, with the middle half of them
beside it and the mean times of each command.

    paired-ratio.py ROUNDS NAME -- A... -- B...

prints one JSON object: name, rounds, the mean wall and processor seconds
of each, the median ratio of wall times, its quartiles, and the median
ratio of processor times.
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
    rounds, name = int(sys.argv[1]), sys.argv[2]
    rest = sys.argv[3:]
    split = rest.index("--", 1)
    first, second = rest[1:split], rest[split + 1:]
    for command in (first, second):  # warm the page cache and the binary
        run(command)
    walls = {0: [], 1: []}
    processors = {0: [], 1: []}
    ratios, processor_ratios = [], []
    for round_ in range(rounds):
        order = (0, 1) if round_ % 2 == 0 else (1, 0)
        took = {}
        for which in order:
            took[which] = run((first, second)[which])
            walls[which].append(took[which][0])
            processors[which].append(took[which][1])
        ratios.append(took[1][0] / took[0][0])
        processor_ratios.append(took[1][1] / took[0][1])
    quartiles = statistics.quantiles(ratios, n=4)
    print(json.dumps({
        "name": name, "rounds": rounds,
        "first": [statistics.mean(walls[0]), statistics.mean(processors[0])],
        "second": [statistics.mean(walls[1]), statistics.mean(processors[1])],
        "median_ratio": statistics.median(ratios),
        "quartiles": [quartiles[0], quartiles[2]],
        "median_processor_ratio": statistics.median(processor_ratios),
    }))


if __name__ == "__main__":
    main()
