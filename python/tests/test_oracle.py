"""The same bytes as npm canonicalize, for generated values and public
documents, from dumps (the value walked) and from canonicalize (its text)."""

import json
import math
import pathlib
import random
import struct
import unittest

import quillex_canonical_json as qcj

from support import SOURCE_DIR, npm_canonicalize

# Characters that strings and names are made of: every escape JSON has,
# the characters around them, and code points from each UTF-8 length and
# either side of the surrogates (astral ones sort before U+E000..U+FFFF by
# UTF-16, after them by code point).
CHARACTERS = (
    [chr(c) for c in range(0x20)] + list('"\\/ azAZ09~\x7f')
    + ["\u0080", "\u00e9", "\u07ff", "\u0800", "\u2028", "\u2029", "\ud7ff",
       "\ue000", "\ufb33", "\ufeff", "\uffff", "\U00010000", "\U0001f600",
       "\U0010ffff", "\u20ac"])


def random_string(rng):
    return "".join(rng.choice(CHARACTERS) for _ in range(rng.randrange(8)))


def random_number(rng):
    """A finite float or an int within 2^53, of every shape."""
    shape = rng.randrange(9)
    if shape == 0:  # any bit pattern
        while True:
            value = struct.unpack("<d", rng.getrandbits(64).to_bytes(8, "little"))[0]
            if math.isfinite(value) and not (value == 0 and math.copysign(1, value) < 0):
                return value
    if shape == 1:  # 17 significant digits
        return rng.choice([1, -1]) * float(f"{rng.randrange(10**16, 10**17)}e{rng.randrange(-340, 292)}")
    if shape == 2:  # around the points where ECMAScript changes notation
        return rng.choice([1, -1]) * rng.randrange(1, 100) * 10.0 ** rng.randrange(-9, 24)
    if shape == 3:
        return rng.randrange(-(2**53) + 1, 2**53)
    if shape == 4:
        return rng.randrange(-1000, 1000)
    if shape == 5:  # subnormals and the ends of the range
        return rng.choice([5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
                           -5e-324, 0.0, 2.0**-1074 * rng.randrange(1, 2**20)])
    if shape == 6:  # short decimals
        return round(rng.uniform(-1e6, 1e6), rng.randrange(8))
    if shape == 7:
        return float(rng.randrange(-(2**53), 2**53))
    return rng.choice([0.1, 0.2, 0.30000000000000004, 1e21, 1e-7, 1e-6, 123e-20,
                       0.0000001234, 40908115016849695000.0, 9007199254740993.0])


def random_value(rng, depth=0):
    kind = rng.randrange(8 if depth < 6 else 5)
    if kind == 0:
        return rng.choice([None, True, False])
    if kind in (1, 2):
        return random_number(rng)
    if kind in (3, 4):
        return random_string(rng)
    if kind == 5:
        return [random_value(rng, depth + 1) for _ in range(rng.randrange(6))]
    if kind == 6:
        return tuple(random_value(rng, depth + 1) for _ in range(rng.randrange(3)))
    return {random_string(rng): random_value(rng, depth + 1) for _ in range(rng.randrange(6))}


def deep_value(rng, depth):
    value = random_value(rng, 6)
    for level in range(depth):
        value = [value] if level % 2 else {random_string(rng): value, "z": level}
    return value


class OracleTest(unittest.TestCase):
    def assert_as_npm(self, values, **options):
        texts = [json.dumps(value) for value in values]
        expected = npm_canonicalize(texts)
        for value, text, want in zip(values, texts, expected):
            with self.subTest(text=text[:200]):
                self.assertEqual(qcj.dumps(value, **options), want)
                self.assertEqual(qcj.canonicalize(text, **options), want)
                self.assertEqual(qcj.canonicalize(json.dumps(value, ensure_ascii=False,
                                                              indent=1).encode()), want)

    def test_generated_values(self):
        rng = random.Random(8785)
        self.assert_as_npm([random_value(rng) for _ in range(3000)])

    def test_every_number_shape(self):
        rng = random.Random(1)
        self.assert_as_npm([[random_number(rng) for _ in range(50)] for _ in range(200)])

    def test_integers_beyond_binary64s_exact_range_round_as_in_javascript(self):
        rng = random.Random(2)
        values = [rng.choice([1, -1]) * rng.randrange(2**53, 2**rng.randrange(54, 1000))
                  for _ in range(500)]
        values += [2**53 + 1, 2**64, -(2**63) - 1, 10**308, 2**1023 * 3 // 2]
        self.assert_as_npm([[value] for value in values], safe_integers=False)

    def test_deep_and_wide_values(self):
        rng = random.Random(3)
        wide_object = {random_string(rng) + str(i): i for i in range(5000)}
        wide_array = [random_value(rng, 5) for _ in range(5000)]
        self.assert_as_npm([deep_value(rng, 400), deep_value(rng, 50), wide_object, wide_array])

    def test_public_documents(self):
        documents = sorted(pathlib.Path("/usr/share/iso-codes/json").glob("iso_*.json"))
        data = SOURCE_DIR / "build-bench" / "bench-data" / "node_modules"
        documents += [path for path in [
            data / "@mdn/browser-compat-data/data.json",
            data / "@geo-maps/countries-land-10km/map.geo.json",
            data / "cldr-localenames-full/main/ja/languages.json"] if path.exists()]
        if not documents:
            self.skipTest("no public document here (make bench-data, iso-codes)")
        texts = [path.read_bytes() for path in documents]
        expected = npm_canonicalize([json.dumps(json.loads(text)) for text in texts])
        for path, text, want in zip(documents, texts, expected):
            with self.subTest(document=path.name):
                self.assertEqual(qcj.canonicalize(text), want)
                self.assertEqual(qcj.dumps(json.loads(text), safe_integers=False), want)


if __name__ == "__main__":
    unittest.main()
