// What the tests share: the package as built in this folder, npm's
// canonicalize (the oracle, from the repository's node_modules), a seeded
// random source, and the values it makes.
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const require = createRequire(import.meta.url);
export const packageDir = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
export const repositoryDir = path.dirname(packageDir);
export const quillex = require(packageDir);
export { default as npmCanonicalize } from 'canonicalize';

/** A seeded xorshift source: the same values on every run. */
export function randomSource(seed) {
  let state = seed >>> 0 || 1;
  const next = () => {
    state ^= state << 13;
    state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5;
    state >>>= 0;
    return state;
  };
  const below = (n) => next() % n;
  const pick = (items) => items[below(items.length)];
  return { next, below, pick };
}

const float64 = new Float64Array(1);
const words = new Uint32Array(float64.buffer);

/** A finite number of one of the shapes the ECMAScript form tells apart. */
export function randomNumber(random) {
  switch (random.below(12)) {
    case 0: return random.below(10);
    case 1: return random.next() - 2 ** 31;
    case 2: return (random.next() * 2 ** 21 + random.below(2 ** 21)) * (random.below(2) ? 1 : -1);
    case 3: return random.next() / 2 ** random.below(40);
    case 4: return Number(`${random.below(10)}.${random.next()}e${random.below(60) - 30}`);
    case 5: // every bit pattern of binary64, but NaN, the infinities and -0
      for (;;) {
        words[0] = random.next();
        words[1] = random.next();
        if (Number.isFinite(float64[0]) && !Object.is(float64[0], -0)) return float64[0];
      }
    case 6: // around the switch to exponents: 1e21 and 1e-7
      return random.pick([1e21, 1e20, 999999999999999900000, 1e-7, 1.5e-7, 0.000001, 0.0000012345, 123456789012345680000]);
    case 7: return Number.MIN_VALUE * (1 + random.below(1000)); // subnormals
    case 8: return Number.MAX_VALUE / (1 + random.below(1000));
    case 9: return random.pick([2 ** 53, 2 ** 53 + 2, -(2 ** 53), 2 ** 64, 40908115016849695000, 9007199254740993]);
    case 10: return random.below(1000) / 1000;
    default: return (random.next() / 2 ** 32) * 10 ** (random.below(600) - 300);
  }
}

const pieces = [
  'a', 'z', 'A', '0', ' ', '"', '\\', '/', '\b', '\f', '\n', '\r', '\t', '\u0000', '\u001f', '\u007f',
  '\u0080', 'é', 'ß', '\u00ff', '\u0100', 'Ω', '\u2028', '\u2029', '€', '\ufb33', '\ufeff', '\uffff',
  '😀', '𝄞', '\u{10000}', '\u{10ffff}', '\u{1f600}', '日本', 'ａ',
];

/** A string of ASCII, escapes and characters of every UTF-8 length, astral ones too. */
export function randomString(random, maxPieces = 8) {
  let text = '';
  const count = random.below(maxPieces + 1);
  for (let i = 0; i < count; i++) text += random.pick(pieces);
  return text;
}

/** A JSON value: every number shape, such strings and names, nested and wide. */
export function randomValue(random, depth = 0) {
  const kind = depth > 6 ? random.below(5) : random.below(8);
  switch (kind) {
    case 0: return null;
    case 1: return random.below(2) === 0;
    case 2: case 3: return randomNumber(random);
    case 4: return randomString(random);
    case 5: case 6: {
      const object = {};
      const count = random.below(random.below(8) === 0 ? 40 : 6);
      for (let i = 0; i < count; i++) object[randomString(random, 4)] = randomValue(random, depth + 1);
      return object;
    }
    default: {
      const count = random.below(6);
      const array = [];
      for (let i = 0; i < count; i++) array.push(randomValue(random, depth + 1));
      return array;
    }
  }
}
