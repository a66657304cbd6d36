"""The Python module's benchmark (make bench): each figure beside its peer,
measured in the same run, the least time of several runs.

Usage: python-bench.py OUT_JSON DOCUMENT...   (PYTHONPATH holds the module)

  canonicalize(text)  against json.dumps(json.loads(text), sort_keys=True,
                      separators=(",", ":"), ensure_ascii=False).encode()
  dumps(obj)          against json.dumps(obj, ...same...).encode() and
                      rfc8785_pure.serialize(obj) (bench/rfc8785_pure.py)
  threads             n = min(4, cores) threads calling canonicalize on the
                      large documents for the same 0.3 s: calls a second
                      against one thread's

Each run times a call repeated enough to last about RUN seconds; the runs
of the peers of one document alternate, so that a slower moment of a
shared machine falls on all of them alike. Values come from json.loads;
dumps takes safe_integers=False, as some documents hold ids beyond 2^53.
"""

import json
import os
import pathlib
import resource
import sys
import threading
import time

import quillex_canonical_json as qcj
import rfc8785_pure

RUNS = int(os.environ.get("QX_PYTHON_BENCH_RUNS", "5"))
RUN = float(os.environ.get("QX_PYTHON_BENCH_SECONDS", "0.1"))


def json_text(text):
    return json.dumps(json.loads(text), sort_keys=True, separators=(",", ":"),
                      ensure_ascii=False).encode()


def json_value(value):
    return json.dumps(value, sort_keys=True, separators=(",", ":"),
                      ensure_ascii=False).encode()


def calls_for(call):
    """How many calls make a run of about RUN seconds."""
    start = time.perf_counter()
    call()
    once = time.perf_counter() - start
    return max(1, int(RUN / max(once, 1e-9)))


def least_times(peers):
    """The least seconds of one call of each peer over RUNS alternating runs."""
    counts = {name: calls_for(call) for name, call in peers.items()}
    best = {name: float("inf") for name in peers}
    for _ in range(RUNS):
        for name, call in peers.items():
            count = counts[name]
            start = time.perf_counter()
            for _ in range(count):
                call()
            best[name] = min(best[name], (time.perf_counter() - start) / count)
    return best


def threaded_throughput(text, threads, seconds):
    """Calls a second of canonicalize(text) in threads threads at once, and
    the process's minor page faults a call meanwhile (a thread's first call
    among them, which makes its room).

    Each thread calls until the same moment, so a thread that the shared
    machine holds back for a while costs the calls it misses, not the wait
    of every other thread for it at the end; the time runs until the last
    call returns."""
    barrier = threading.Barrier(threads + 1)
    counts = [0] * threads

    def work(index):
        barrier.wait()
        end = time.perf_counter() + seconds
        calls = 0
        while calls == 0 or time.perf_counter() < end:
            qcj.canonicalize(text)
            calls += 1
        counts[index] = calls
    workers = [threading.Thread(target=work, args=(index,))
               for index in range(threads)]
    for worker in workers:
        worker.start()
    barrier.wait()
    faults = resource.getrusage(resource.RUSAGE_SELF).ru_minflt
    start = time.perf_counter()
    for worker in workers:
        worker.join()
    elapsed = time.perf_counter() - start
    faults = resource.getrusage(resource.RUSAGE_SELF).ru_minflt - faults
    return sum(counts) / elapsed, faults / sum(counts)


def main():
    out, paths = sys.argv[1], [pathlib.Path(p) for p in sys.argv[2:]]
    report = {"load": open("/proc/loadavg").read().split()[:3], "documents": []}
    print(f"{'document':<22}{'bytes':>10} | {'canonicalize':>12} {'json rt':>10} {'ratio':>6}"
          f" | {'dumps':>10} {'json.dumps':>10} {'ratio':>6} {'pure':>10} {'ratio':>6}")
    for path in paths:
        text = path.read_bytes()
        value = json.loads(text)
        # The peers must agree before they are timed.
        assert qcj.canonicalize(text) == qcj.dumps(value, safe_integers=False) \
            == rfc8785_pure.serialize(value), path
        times = least_times({
            "canonicalize": lambda: qcj.canonicalize(text),
            "json-round-trip": lambda: json_text(text),
            "dumps": lambda: qcj.dumps(value, safe_integers=False),
            "json.dumps": lambda: json_value(value),
            "pure-python": lambda: rfc8785_pure.serialize(value)})
        row = {"document": path.stem, "bytes": len(text), "seconds": times,
               "text-ratio": times["json-round-trip"] / times["canonicalize"],
               "dumps-ratio": times["json.dumps"] / times["dumps"],
               "pure-ratio": times["pure-python"] / times["dumps"]}
        report["documents"].append(row)
        us = {name: seconds * 1e6 for name, seconds in times.items()}
        print(f"{path.stem:<22}{len(text):>10} | {us['canonicalize']:>10.1f}us"
              f" {us['json-round-trip']:>8.1f}us {row['text-ratio']:>5.1f}x"
              f" | {us['dumps']:>8.1f}us {us['json.dumps']:>8.1f}us {row['dumps-ratio']:>5.1f}x"
              f" {us['pure-python']:>8.0f}us {row['pure-ratio']:>5.1f}x")
    print("targets: canonicalize >= 6x the json round trip, dumps >= 3x json.dumps"
          " and >= 10x the pure-Python serializer, on every document")

    threads = min(4, os.cpu_count() or 1)
    print(f"\nthreads: {threads} threads calling canonicalize at once against one"
          f" (target >= {0.75 * threads:.2f}x), each for 0.3 s, the best of {RUNS} runs"
          f" (load average {' '.join(report['load'])})")
    report["threads"] = {"count": threads, "documents": []}
    for path in paths:
        text = path.read_bytes()
        if len(text) < (1 << 20):
            continue
        one = many = (0.0, 0.0)
        for _ in range(RUNS):
            one = max(one, threaded_throughput(text, 1, 0.3))
            many = max(many, threaded_throughput(text, threads, 0.3))
        report["threads"]["documents"].append(
            {"document": path.stem, "one": one[0], "many": many[0],
             "ratio": many[0] / one[0], "faults-one": one[1], "faults-many": many[1]})
        print(f"{path.stem:<22}{len(text):>10} | one thread {one[0]:8.1f} calls/s,"
              f" {threads} threads {many[0]:8.1f} calls/s, {many[0] / one[0]:4.2f}x"
              f" | page faults a call {one[1]:6.1f} and {many[1]:6.1f}")
    json.dump(report, open(out, "w"), indent=1)


if __name__ == "__main__":
    main()
