// Writes binary64 values and 64-bit integers with the text that V8's
// Number-to-String gives them, one per line:
//   d <16 hex digits of the bit pattern> <String(x)>
//   i <signed 64-bit integer> <String(Number(BigInt))>
//   u <unsigned 64-bit integer> <String(Number(BigInt))>
// The first line is "seed <N>". Usage: node number-values.mjs
// [--seed N] [--count N]
import { Random, fromBits, toBits, seedFromArguments, numberOption } from './random.mjs';

const seed = seedFromArguments();
const count = numberOption('--count', 1000000);
const random = new Random(seed);
const lines = [`seed ${seed}`];
let doubles = 0;

function double(x) {
  lines.push(`d ${toBits(x).toString(16).padStart(16, '0')} ${String(x)}`);
  ++doubles;
}

function bits(pattern) { double(fromBits(pattern)); }

/** x and its neighbours up to `reach` units in the last place away. */
function around(x, reach) {
  const center = toBits(x);
  for (let k = -reach; k <= reach; ++k) {
    const pattern = center + BigInt(k);
    if (pattern >= 0n && pattern < (1n << 64n)) bits(pattern);
  }
}

function integer(kind, value) {
  lines.push(`${kind} ${value} ${String(Number(value))}`);
}

// Fixed cases: special values, every power of ten from 1e-330 to 1e+310
// with its neighbours, the layout boundaries, integers near 2^53, 2^63 and
// 2^64.
for (const x of [0, -0, NaN, Infinity, -Infinity, Number.MAX_VALUE,
                 -Number.MAX_VALUE, Number.MIN_VALUE, 2.2250738585072014e-308])
  double(x);
bits(0x7ff8000000000001n); bits(0xfff0000000000001n); bits(0x7ff4000000000000n);
for (let k = -330; k <= 310; ++k) {
  const x = Number(`1e${k}`);
  if (x !== 0 && Number.isFinite(x)) { around(x, 1); around(-x, 1); }
}
for (const x of [1e21, 1e-7, 1e-6, 1e20, 1e-5, 2 ** 53, 2 ** 63, 2 ** 64])
  around(x, 64);
for (const base of [1n << 53n, -(1n << 53n)])
  for (let k = -512n; k <= 512n; ++k) integer('i', base + k);
for (let k = 0n; k < 512n; ++k) {
  integer('i', (1n << 63n) - 1n - k);
  integer('i', -(1n << 63n) + k);
  integer('u', (1n << 64n) - 1n - k);
  integer('u', (1n << 63n) + k);
  integer('u', k);
}
for (let k = 0; k < 20000; ++k) {
  integer('i', BigInt.asIntN(64, random.u64()));
  integer('u', random.u64());
}

// Random cases up to the count.
while (doubles < count) {
  switch (random.below(8)) {
  case 0: case 1: case 2: // any bit pattern
    bits(random.u64());
    break;
  case 3: { // a short decimal
    let digits = String(random.between(1, 9));
    for (let n = random.below(17); n > 0; --n) digits += random.below(10);
    const x = Number(`${random.below(2) ? '-' : ''}${digits}e${random.between(-30, 30)}`);
    double(x);
    break;
  }
  case 4: // a subnormal
    bits((BigInt(random.below(2)) << 63n) | (random.u64() & ((1n << 52n) - 1n)));
    break;
  case 5: // an integer below 2^64 held as a double
    double(Number(random.u64() >> BigInt(random.below(64))));
    break;
  case 6: // a fraction in [0, 1) or a value near the layout boundaries
    double(random.u32() / 4294967296 * 10 ** random.between(-9, 22));
    break;
  default: // a value of ordinary magnitude
    bits((BigInt(random.between(0x3c0, 0x440)) << 52n) | (random.u64() & ((1n << 52n) - 1n)));
    break;
  }
}
process.stdout.write(lines.join('\n') + '\n');
