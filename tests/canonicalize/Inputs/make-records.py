# Writes PREFIX.jsonl, JSON Lines of several batches of the command (a few
# MiB), and the canonical texts expected of it, written here with Python's
# json module: the records hold integers and ASCII strings only, whose
# canonical form it writes with sorted keys and no spaces. One line is
# longer than a batch; lines BAD... are refused ("trailing comma").
# PREFIX.expected holds every good record, PREFIX.before the records before
# the first bad line.
# Usage: make-records.py PREFIX BAD...
import json
import random
import sys

prefix, bad = sys.argv[1], {int(line) for line in sys.argv[2:]}
rng = random.Random(22)
text, expected, before = [], [], None
for number in range(1, 40001):
    if number in bad:
        text.append('{"id":%d,}' % number)
        if before is None:
            before = list(expected)
        continue
    record = {"id": number, "name": "n%06d" % rng.randrange(10**6),
              "tags": [rng.randrange(1000) for _ in range(rng.randrange(5))]}
    if number == 20000:
        record["long"] = "x" * (3 << 19)
    keys = list(record)
    rng.shuffle(keys)
    text.append("{" + ", ".join('"%s": %s' % (k, json.dumps(record[k]))
                                for k in keys) + "}")
    expected.append(json.dumps(record, sort_keys=True, separators=(",", ":")))
with open(prefix + ".jsonl", "w", newline="") as out:
    out.write("\n".join(text) + "\n")
with open(prefix + ".expected", "w", newline="") as out:
    out.write("".join(line + "\n" for line in expected))
with open(prefix + ".before", "w", newline="") as out:
    out.write("".join(line + "\n" for line in (before or expected)))
