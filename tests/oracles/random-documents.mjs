// Writes random JSON documents, each followed by what the npm package
// `canonicalize` (an RFC 8785 implementation) makes of it, every record
// ended by a NUL byte, which neither text can hold:
//   seed <N> NUL  document NUL  canonical NUL  document NUL  canonical NUL ...
// Usage: node random-documents.mjs [--seed N] [--count N] [--older-parser]
import canonicalize from 'canonicalize';
import { Random, fromBits, seedFromArguments, numberOption } from './random.mjs';

const seed = seedFromArguments();
const count = numberOption('--count', 10000);
const random = new Random(seed);
// The documents are read on our side by llvm::json::parse, which joins an
// escaped surrogate pair with "|" where "+" is meant (LLVM 14 and 19 alike)
// and so misreads many characters above U+1FFFF: characters above U+FFFF
// are written raw. LLVM 14's parser also reads integers outside the signed
// 64-bit range as its largest value: with --older-parser such integers get
// an exponent "e0", which makes them binary64 on both sides.
const olderParser = process.argv.includes('--older-parser');

// Characters of every UTF-8 length, controls, DEL, the line and paragraph
// separators, and the ranges where UTF-16 order differs from code point
// order (U+E000-U+FFFF against U+10000 and above).
const pools = [
  () => String.fromCharCode(random.between(0x20, 0x7e)),
  () => String.fromCharCode(random.between(0x00, 0x1f)),
  () => random.pick(['\x7f', '\u2028', '\u2029', '"', '\\', '/']),
  () => String.fromCharCode(random.between(0x80, 0x7ff)),
  () => String.fromCharCode(random.between(0x800, 0xd7ff)),
  () => String.fromCharCode(random.between(0xe000, 0xffff)),
  () => String.fromCodePoint(random.between(0x10000, 0x10ffff)),
  () => random.pick(['a', 'b', 'aa', 'B', '\ue000', '\u{1f600}', '\uffff']),
];

function randomString() {
  let text = '';
  for (let n = random.below(random.below(4) ? 6 : 40); n > 0; --n)
    text += random.pick(pools)();
  return text;
}

/** A JSON string token for `text`, with escapes chosen at random. */
function stringToken(text) {
  let token = '"';
  for (const c of text) {
    const code = c.codePointAt(0);
    const short = { '"': '\\"', '\\': '\\\\', '\b': '\\b', '\f': '\\f',
                    '\n': '\\n', '\r': '\\r', '\t': '\\t' }[c];
    if (code < 0x20 || c === '"' || c === '\\') {
      token += short && random.below(2) ? short : unicodeEscape(code);
    } else if (c === '/' && random.below(2)) {
      token += '\\/';
    } else if (code >= 0x7f && code < 0x10000 && random.below(3) === 0) {
      token += unicodeEscape(code);
    } else {
      token += c;
    }
  }
  return token + '"';
}

function unicodeEscape(code) {
  const hex = code.toString(16).padStart(4, '0');
  return '\\u' + (random.below(2) ? hex : hex.toUpperCase());
}

/** A number token: any finite binary64 value in one of several spellings,
 *  or integer digits that LLVM reads as a 64-bit integer. */
function numberToken() {
  const token = anyNumberToken();
  if (olderParser && /^-?[0-9]+$/.test(token) &&
      (BigInt(token) >= 2n ** 63n || BigInt(token) < -(2n ** 63n)))
    return token + 'e0';
  return token;
}

function anyNumberToken() {
  switch (random.below(6)) {
  case 0: {
    const x = fromBits(random.u64());
    return Number.isFinite(x) && !Object.is(x, -0) ? String(x) : '1';
  }
  case 1: {
    const x = (random.u32() - 2147483648) / 2 ** random.below(40);
    return Object.is(x, -0) ? '0' : random.below(2) ? x.toExponential() : x.toPrecision(17);
  }
  case 2:
    return random.pick(['0', '-0', '1', '-1', '1e21', '1E-7', '100000000000000000000',
                        '9007199254740993', '-9223372036854775808',
                        '18446744073709551615', '18446744073709551616',
                        '123456789012345678901234567890', '0.1', '5e-324',
                        '1.7976931348623157e308', '4.50', '2e-3']);
  case 3:
    return String(random.u64() >> BigInt(random.below(64)));
  case 4:
    return String(BigInt.asIntN(64, random.u64()));
  default:
    return String(random.between(-1000000, 1000000));
  }
}

function whitespace() {
  return random.below(4) ? '' : random.pick([' ', '\n', '\t', '\r\n', '  ']);
}

function valueToken(depth) {
  const kind = random.below(depth > 4 ? 4 : 6);
  switch (kind) {
  case 0: return random.pick(['null', 'true', 'false']);
  case 1: return numberToken();
  case 2: case 3: return stringToken(randomString());
  case 4: {
    const elements = [];
    for (let n = random.below(8); n > 0; --n) elements.push(valueToken(depth + 1));
    return '[' + elements.map((e) => whitespace() + e + whitespace()).join(',') + ']';
  }
  default: {
    const names = new Set();
    for (let n = random.below(9); n > 0; --n) names.add(randomString());
    const members = [...names].map((name) => whitespace() + stringToken(name) +
                                    whitespace() + ':' + whitespace() + valueToken(depth + 1));
    return '{' + members.join(',') + whitespace() + '}';
  }
  }
}

const records = [`seed ${seed}`];
for (let n = 0; n < count; ++n) {
  const document = whitespace() + valueToken(random.below(3)) + whitespace();
  records.push(document, canonicalize(JSON.parse(document)));
}
process.stdout.write(records.join('\0') + '\0');
