// A small seeded generator (xoshiro128**), so that every oracle run can be
// replayed from the seed it prints.

export class Random {
  constructor(seed) {
    // splitmix32 spreads the one 32-bit seed over the four state words.
    let s = seed >>> 0;
    const next = () => {
      s = (s + 0x9e3779b9) >>> 0;
      let z = s;
      z = Math.imul(z ^ (z >>> 16), 0x85ebca6b) >>> 0;
      z = Math.imul(z ^ (z >>> 13), 0xc2b2ae35) >>> 0;
      return (z ^ (z >>> 16)) >>> 0;
    };
    this.a = next(); this.b = next(); this.c = next(); this.d = next();
  }

  /** A uniform 32-bit unsigned integer. */
  u32() {
    const result = Math.imul(rotl(Math.imul(this.b, 5), 7), 9) >>> 0;
    const t = this.b << 9;
    this.c ^= this.a; this.d ^= this.b; this.b ^= this.c; this.a ^= this.d;
    this.c ^= t;
    this.d = rotl(this.d, 11);
    return result;
  }

  /** A uniform integer in [0, n). */
  below(n) { return Math.floor((this.u32() / 4294967296) * n); }

  /** A uniform integer in [lo, hi]. */
  between(lo, hi) { return lo + this.below(hi - lo + 1); }

  /** One element of an array. */
  pick(items) { return items[this.below(items.length)]; }

  /** A uniform 64-bit unsigned BigInt. */
  u64() { return (BigInt(this.u32()) << 32n) | BigInt(this.u32()); }
}

function rotl(x, k) { return ((x << k) | (x >>> (32 - k))) >>> 0; }

const view = new DataView(new ArrayBuffer(8));

/** The binary64 value with the given 64-bit pattern (a BigInt). */
export function fromBits(bits) {
  view.setBigUint64(0, BigInt.asUintN(64, bits));
  return view.getFloat64(0);
}

/** The 64-bit pattern (a BigInt) of a binary64 value. */
export function toBits(x) {
  view.setFloat64(0, x);
  return view.getBigUint64(0);
}

/** The seed given as --seed N, else a fresh one. */
export function seedFromArguments() {
  const at = process.argv.indexOf('--seed');
  if (at >= 0) return Number(process.argv[at + 1]) >>> 0;
  return Math.floor(Math.random() * 4294967296) >>> 0;
}

/** The value of the option --name N, else the fallback. */
export function numberOption(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? Number(process.argv[at + 1]) : fallback;
}
