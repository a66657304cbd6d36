"""Writes number-heavy documents for counting the text road's instructions
on numbers (scripts/count-text-instructions.sh) into a folder.

Usage: make-number-documents.py OUTPUT_DIR

Every run writes the same bytes (one fixed seed, no clock, no locale):

  doubles17.json       an array of 20,000 doubles as repr writes them, most
                       of 17 significant digits, over many magnitudes: read
                       and written again from their shortest digits where
                       the text is not already canonical (exponents)
  integers.json        an array of 20,000 integers of 1 to 20 digits, signs
                       mixed; those beyond 2^53 are rewritten
  mixed.json           2,000 records of numbers in every shape: integers,
                       short and long fractions, exponents, texts that are
                       not canonical ("1.0", "2.50", "1E3", "0.10000000000000001")
  coordinates.json     a GeoJSON-like array of 10,000 [lon, lat] pairs of
                       15 to 17 significant digits, without spaces
  coordinates17.json   the same pairs written with 17 significant digits
                       ("%.17g", as some encoders write every double): most
                       are not their shortest digits and are rewritten
"""
import os
import random
import struct
import sys

SEED = 31


def repr_double(rng):
    """A double over many magnitudes, as repr writes it (shortest digits)."""
    while True:
        bits = rng.getrandbits(64)
        value = struct.unpack('<d', struct.pack('<Q', bits))[0]
        if value != value or value in (float('inf'), float('-inf')) or value == 0:
            continue
        # Keep magnitudes from 1e-30 to 1e30, most of them near 1.
        if rng.random() < 0.7:
            value = (rng.random() - 0.5) * 10 ** rng.randint(-3, 6)
            if value == 0:
                continue
        elif not (1e-30 < abs(value) < 1e30):
            continue
        return repr(value)


def integer(rng):
    digits = rng.randint(1, 20)
    value = rng.randint(10 ** (digits - 1) if digits > 1 else 0, 10 ** digits - 1)
    return ('-' if rng.random() < 0.3 and value else '') + str(value)


MIXED_SHAPES = [
    lambda rng: str(rng.randint(0, 9)),
    lambda rng: str(rng.randint(-1000, 100000)),
    lambda rng: '%d.%02d' % (rng.randint(0, 999), rng.randint(1, 99)),
    lambda rng: repr(rng.random()),
    lambda rng: repr(rng.uniform(-180, 180)),
    lambda rng: '%d.0' % rng.randint(0, 1000),
    lambda rng: '%d.%d0' % (rng.randint(0, 99), rng.randint(1, 9)),
    lambda rng: '%dE%d' % (rng.randint(1, 9), rng.randint(0, 25)),
    lambda rng: '%d.%de-%d' % (rng.randint(1, 9), rng.randint(0, 999), rng.randint(1, 12)),
    lambda rng: '%.17g' % rng.random(),
    lambda rng: str(rng.randint(2 ** 53, 2 ** 64)),
    lambda rng: '0.%06d' % rng.randint(1, 999999),
]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    rng = random.Random(SEED)
    pairs = [(rng.uniform(-180, 180), rng.uniform(-90, 90)) for _ in range(10000)]
    documents = {
        'doubles17': '[' + ','.join(repr_double(rng) for _ in range(20000)) + ']',
        'integers': '[' + ','.join(integer(rng) for _ in range(20000)) + ']',
        'mixed': '[' + ',\n'.join(
            '{' + ','.join('"n%d":%s' % (i, rng.choice(MIXED_SHAPES)(rng))
                           for i in range(8)) + '}'
            for _ in range(2000)) + ']',
        'coordinates': '[' + ','.join('[%r,%r]' % pair for pair in pairs) + ']',
        'coordinates17': '[' + ','.join('[%.17g,%.17g]' % pair for pair in pairs) + ']',
    }
    for name, text in documents.items():
        with open(os.path.join(out, name + '.json'), 'w', encoding='ascii') as f:
            f.write(text + '\n')
        print('%s.json %d bytes' % (name, len(text) + 1), file=sys.stderr)


if __name__ == '__main__':
    main()
