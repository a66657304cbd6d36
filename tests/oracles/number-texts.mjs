// Writes number texts as JSON writers and people spell them, each with the
// text that V8 gives its value, String(Number(text)), or "!refuse" where
// the value is negative zero or beyond binary64, which the reader refuses:
//   seed <N> NUL  text NUL  expected NUL  text NUL  expected NUL ...
// The spellings crowd where a reader may decide a text without converting
// it or convert it from its digits alone: 1 to 20 digits before and after
// the point, zeros after "0.", trailing zeros, integers about 2^53 and
// 2^64, the shortest digits of a value and their neighbours one unit away
// in the last digit, and exponents of one to four digits.
// Usage: node number-texts.mjs [--seed N] [--count N]
import { Random, fromBits, seedFromArguments, numberOption } from './random.mjs';

const seed = seedFromArguments();
const count = numberOption('--count', 200000);
const random = new Random(seed);
const records = [`seed ${seed}`];

function text(spelling) {
  const value = Number(spelling);
  const refused = !Number.isFinite(value) || Object.is(value, -0);
  records.push(spelling, refused ? '!refuse' : String(value));
}

function digits(count) {
  let run = '';
  for (let n = 0; n < count; ++n) run += random.below(10);
  return run;
}

/** A value whose shortest digits are about 1 to 17 long, of the magnitudes
 *  written without exponent, or any finite value now and then. */
function value() {
  switch (random.below(4)) {
  case 0: {
    const x = fromBits(random.u64());
    return Number.isFinite(x) ? x : 1;
  }
  case 1:
    return Number((random.below(2) ? '-' : '') + random.between(1, 9) +
                  digits(random.below(17)) + 'e' + random.between(-25, 5));
  default:
    return (random.u32() / 4294967296 - 0.5) * 10 ** random.between(-7, 21);
  }
}

/** \p spelling with its last digit one more or one less, where it has
 *  one that stays a digit. */
function nudged(spelling) {
  const match = /^(.*?)([0-9])((?:[eE].*)?)$/.exec(spelling);
  if (!match) return spelling;
  const last = Number(match[2]) + (random.below(2) ? 1 : -1);
  return last < 0 || last > 9 ? spelling : match[1] + last + match[3];
}

// Fixed cases: about 2^53 and 2^64 with 15 to 20 digits, and the layout's
// edges of five and six zeros after "0.".
for (let k = -40n; k <= 40n; ++k) {
  text(String((1n << 53n) + k));
  text(String((1n << 64n) + k));
  text('-' + String((1n << 53n) + k));
}
for (let zeros = 4; zeros <= 7; ++zeros)
  for (let length = 1; length <= 20; ++length) {
    const run = random.between(1, 9) + digits(length - 1);
    text('0.' + '0'.repeat(zeros) + run);
    text('-0.' + '0'.repeat(zeros) + run + '0');
  }

while (records.length < 2 * count + 1) {
  switch (random.below(8)) {
  case 0: case 1: { // the shortest digits, as JSON.stringify writes them
    text(String(value()));
    break;
  }
  case 2: { // the same value to a number of digits
    const x = value();
    text(random.below(2) ? x.toPrecision(random.between(1, 21))
                         : x.toFixed(random.between(0, 20)));
    break;
  }
  case 3: // a neighbour of the shortest digits
    text(nudged(String(value())));
    break;
  case 4: { // digits before and after the point, of 0 to 20 each
    const integer = random.below(4) ? random.between(1, 9) +
        digits(random.below(20)) : '0';
    const fraction = random.below(4) ? digits(random.between(1, 20)) : '';
    text((random.below(2) ? '-' : '') + integer + (fraction && '.' + fraction));
    break;
  }
  case 5: { // zeros after "0.", then digits, maybe trailing zeros
    const zeros = random.below(9);
    const run = random.between(1, 9) + digits(random.below(19)) +
        '0'.repeat(random.below(3) ? 0 : random.between(1, 3));
    text((random.below(2) ? '-' : '') + '0.' + '0'.repeat(zeros) + run);
    break;
  }
  case 6: // an integer of 14 to 21 digits
    text((random.below(2) ? '-' : '') + random.between(1, 9) +
         digits(random.between(13, 20)));
    break;
  default: { // with an exponent
    const mantissa = random.between(1, 9) + digits(random.below(18));
    const point = random.below(mantissa.length + 1);
    const spelled = point && point < mantissa.length
        ? mantissa.slice(0, point) + '.' + mantissa.slice(point) : mantissa;
    text(spelled + random.pick(['e', 'E', 'e+', 'e-', 'E-']) +
         random.between(0, random.below(2) ? 30 : 400));
    break;
  }
  }
}
process.stdout.write(records.join('\0') + '\0');
