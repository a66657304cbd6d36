"""Threads calling at once, and no reference or memory kept by a call."""

import gc
import json
import random
import sys
import threading
import tracemalloc
import unittest

import quillex_canonical_json as qcj

from support import SANITIZED, rounds


def large_document():
    rng = random.Random(7)
    return json.dumps([{"id": i, "name": f"n\u00e9{i}", "score": rng.random() * 1e6,
                        "tags": ["a", "b\n", str(i)], "ok": i % 2 == 0}
                       for i in range(4000)], indent=2).encode()


class ThreadsTest(unittest.TestCase):
    def test_threads_canonicalize_at_once(self):
        text = large_document()
        small = b'{"b":[1,2.50,"x"],"a":null}'
        value = json.loads(text)
        expected, expected_small = qcj.canonicalize(text), qcj.canonicalize(small)
        failures = []
        start = threading.Barrier(4)

        def work(index):
            start.wait()
            for round in range(rounds(10)):
                if qcj.canonicalize(bytearray(text) if index == 0 else text) != expected:
                    failures.append("canonicalize")
                if qcj.canonicalize(small) != expected_small or qcj.dumps(value) != expected:
                    failures.append("small or dumps")
                if not qcj.is_canonical(expected) or qcj.is_canonical(text):
                    failures.append("is_canonical")
        threads = [threading.Thread(target=work, args=(i,)) for i in range(4)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(failures, [])


class MemoryTest(unittest.TestCase):
    def test_walked_objects_keep_their_reference_counts(self):
        name, text, number, inner = "n\u00e9", "t" * 10, 10**10, [1.5]
        value = {name: [text, number, inner, (inner,)]}
        parts = [value, name, text, number, inner]
        before = [sys.getrefcount(part) for part in parts]
        for _ in range(rounds(10000)):
            qcj.dumps(value)
            try:
                qcj.dumps([inner, value, float("nan")])
            except qcj.CanonicalJsonError:
                pass
            try:
                qcj.dumps([value, {1}])
            except TypeError:
                pass
        self.assertEqual([sys.getrefcount(part) for part in parts], before)

    def test_a_million_calls_keep_no_memory(self):
        # Five calls a round: a million calls in all, half of them traced.
        calls = rounds(10**6) // 10
        value = {"b": [1, "x\u00e9", None], "a": 2.5}
        text = b'{"b":1,"a":[true,"\\n"]}'

        def run(count):
            for _ in range(count):
                qcj.dumps(value)
                qcj.canonicalize(text)
                qcj.canonicalize("[1,2]")
                qcj.is_canonical(text)
                try:
                    qcj.canonicalize(b'{"a":1,"a":1}')
                except qcj.CanonicalJsonError:
                    pass
        run(1000)
        gc.collect()
        tracemalloc.start()
        try:
            run(1000)
            first, _ = tracemalloc.get_traced_memory()
            run(calls)
            gc.collect()
            last, _ = tracemalloc.get_traced_memory()
        finally:
            tracemalloc.stop()
        self.assertLess(last - first, 64 << 10)
        if SANITIZED:
            return  # AddressSanitizer holds freed memory back a while.
        resident = open("/proc/self/statm").read().split()[1]
        run(calls)
        grown = int(open("/proc/self/statm").read().split()[1]) - int(resident)
        self.assertLess(grown * 4096, 4 << 20)

    def test_a_large_result_leaves_no_room_behind(self):
        # A thread keeps its room for texts below 32 MiB only: after a 40 MB
        # result, what the call used beyond the result is given back.
        if SANITIZED:
            return  # AddressSanitizer holds freed memory back a while.
        def resident():
            return int(open("/proc/self/statm").read().split()[1]) * 4096
        value = [123456.789] * 3500000
        before = resident()
        text = qcj.dumps(value)
        self.assertLess(resident() - before - len(text), 16 << 20)
        before = resident()
        result = qcj.canonicalize(text)
        self.assertEqual(result, text)
        del result
        self.assertLess(resident() - before, 16 << 20)

if __name__ == "__main__":
    unittest.main()
