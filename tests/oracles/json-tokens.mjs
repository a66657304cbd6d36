// Random JSON texts for the oracles: values of every kind, strings with
// characters of every UTF-8 length and escapes chosen at random, numbers in
// many spellings, whitespace between tokens.
//   const tokens = new JsonTokens(random, { olderParser, escapeAstral });
//   tokens.value(depth)
// olderParser: integers outside the signed 64-bit range get an exponent
// "e0", which makes them binary64 for LLVM 14's parser too (it reads them
// as its largest integer). escapeAstral: characters above U+FFFF may be
// written as escaped surrogate pairs; LLVM's parser joins those with "|"
// where "+" is meant (LLVM 14 and 19 alike), so they are written raw unless
// asked for.
import { fromBits } from './random.mjs';

export class JsonTokens {
  constructor(random, { olderParser = false, escapeAstral = false } = {}) {
    this.random = random;
    this.olderParser = olderParser;
    this.escapeAstral = escapeAstral;
    // Characters of every UTF-8 length, controls, DEL, the line and
    // paragraph separators, and the ranges where UTF-16 order differs from
    // code point order (U+E000-U+FFFF against U+10000 and above).
    this.pools = [
      () => String.fromCharCode(random.between(0x20, 0x7e)),
      () => String.fromCharCode(random.between(0x00, 0x1f)),
      () => random.pick(['\x7f', '\u2028', '\u2029', '"', '\\', '/']),
      () => String.fromCharCode(random.between(0x80, 0x7ff)),
      () => String.fromCharCode(random.between(0x800, 0xd7ff)),
      () => String.fromCharCode(random.between(0xe000, 0xffff)),
      () => String.fromCodePoint(random.between(0x10000, 0x10ffff)),
      () => random.pick(['a', 'b', 'aa', 'B', '\ue000', '\u{1f600}', '\uffff',
                         '\u{20000}']),
    ];
  }

  /** A random string value or member name. */
  string() {
    const random = this.random;
    let text = '';
    for (let n = random.below(random.below(4) ? 6 : 40); n > 0; --n)
      text += random.pick(this.pools)();
    return text;
  }

  /** A JSON string token for `text`, with escapes chosen at random. */
  stringToken(text) {
    const random = this.random;
    let token = '"';
    for (const c of text) {
      const code = c.codePointAt(0);
      const short = { '"': '\\"', '\\': '\\\\', '\b': '\\b', '\f': '\\f',
                      '\n': '\\n', '\r': '\\r', '\t': '\\t' }[c];
      if (code < 0x20 || c === '"' || c === '\\') {
        token += short && random.below(2) ? short : this.unicodeEscape(code);
      } else if (c === '/' && random.below(2)) {
        token += '\\/';
      } else if (code >= 0x7f && code < 0x10000 && random.below(3) === 0) {
        token += this.unicodeEscape(code);
      } else if (code >= 0x10000 && this.escapeAstral && random.below(2)) {
        token += this.unicodeEscape(c.charCodeAt(0)) +
                 this.unicodeEscape(c.charCodeAt(1));
      } else {
        token += c;
      }
    }
    return token + '"';
  }

  unicodeEscape(code) {
    const hex = code.toString(16).padStart(4, '0');
    return '\\u' + (this.random.below(2) ? hex : hex.toUpperCase());
  }

  /** A number token: any finite binary64 value in one of several
   *  spellings, or integer digits that LLVM reads as a 64-bit integer. */
  numberToken() {
    const token = this.anyNumberToken();
    if (this.olderParser && /^-?[0-9]+$/.test(token) &&
        (BigInt(token) >= 2n ** 63n || BigInt(token) < -(2n ** 63n)))
      return token + 'e0';
    return token;
  }

  anyNumberToken() {
    const random = this.random;
    switch (random.below(6)) {
    case 0: {
      const x = fromBits(random.u64());
      return Number.isFinite(x) && !Object.is(x, -0) ? String(x) : '1';
    }
    case 1: {
      const x = (random.u32() - 2147483648) / 2 ** random.below(40);
      return Object.is(x, -0) ? '0'
          : random.below(2) ? x.toExponential() : x.toPrecision(17);
    }
    case 2:
      return random.pick(['0', '-0', '1', '-1', '1e21', '1E-7',
                          '100000000000000000000', '9007199254740993',
                          '-9223372036854775808', '18446744073709551615',
                          '18446744073709551616', '12345678901234567890123',
                          '123456789012345678901234567890', '0.1', '5e-324',
                          '1.7976931348623157e308', '4.50', '2e-3', '1e-400',
                          '0.0000000000000000000000000000000000001e-290']);
    case 3:
      return String(random.u64() >> BigInt(random.below(64)));
    case 4:
      return String(BigInt.asIntN(64, random.u64()));
    default:
      return String(random.between(-1000000, 1000000));
    }
  }

  whitespace() {
    return this.random.below(4) ? ''
        : this.random.pick([' ', '\n', '\t', '\r\n', '  ']);
  }

  /** A value at nesting level `depth`: containers stop after level 4. */
  value(depth) {
    const random = this.random;
    const kind = random.below(depth > 4 ? 4 : 6);
    switch (kind) {
    case 0: return random.pick(['null', 'true', 'false']);
    case 1: return this.numberToken();
    case 2: case 3: return this.stringToken(this.string());
    case 4: {
      const elements = [];
      for (let n = random.below(8); n > 0; --n) elements.push(this.value(depth + 1));
      return '[' + elements.map((e) => this.whitespace() + e + this.whitespace())
          .join(',') + ']';
    }
    default: {
      const names = new Set();
      for (let n = random.below(9); n > 0; --n) names.add(this.string());
      const members = [...names].map((name) =>
          this.whitespace() + this.stringToken(name) + this.whitespace() + ':' +
          this.whitespace() + this.value(depth + 1));
      return '{' + members.join(',') + this.whitespace() + '}';
    }
    }
  }
}
