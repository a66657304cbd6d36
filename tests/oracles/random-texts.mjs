// Writes random JSON texts, each followed by what node's JSON.parse and the
// npm package `canonicalize` (an RFC 8785 implementation) make of it, or by
// "!refuse <why>" where the strict reader must refuse the text; every record
// is ended by a NUL byte, which no text here holds:
//   seed <N> NUL  text NUL  expected NUL  text NUL  expected NUL ...
// About half the texts are valid; the others are damaged in one of many
// ways. The reader must refuse whatever JSON.parse refuses, and also what
// I-JSON forbids and JSON.parse accepts: duplicate member names, lone
// surrogate escapes, numbers beyond binary64's range, and (deliberately)
// negative zero, which the emitter refuses. One text a run is nested
// 1,000,000 deep.
// Usage: node random-texts.mjs [--seed N] [--count N]
import canonicalize from 'canonicalize';
import { JsonTokens } from './json-tokens.mjs';
import { Random, seedFromArguments, numberOption } from './random.mjs';

const seed = seedFromArguments();
const count = numberOption('--count', 10000);
const random = new Random(seed);
const tokens = new JsonTokens(random, { escapeAstral: true });

/** What the reader must make of `text` (a JS string), judged by node. */
function expected(text) {
  let value;
  try {
    value = JSON.parse(text);
  } catch (error) {
    return '!refuse JSON.parse: ' + error.message.slice(0, 60);
  }
  const why = forbidden(value);
  return why ? '!refuse ' + why : canonicalize(value);
}

/** What I-JSON forbids in a parsed value and JSON.parse let through. */
function forbidden(value) {
  if (typeof value === 'number') {
    if (!Number.isFinite(value)) return 'number out of range';
    if (Object.is(value, -0)) return 'negative zero';
    return null;
  }
  if (typeof value === 'string')
    return /[\ud800-\udbff](?![\udc00-\udfff])|(?<![\ud800-\udbff])[\udc00-\udfff]/
        .test(value) ? 'lone surrogate' : null;
  if (value === null || typeof value !== 'object') return null;
  for (const [name, member] of Object.entries(value)) {
    const why = (Array.isArray(value) ? null : forbidden(name)) || forbidden(member);
    if (why) return why;
  }
  return null;
}

/** `text` with one fault put in at a random place. Texts are cut and
 *  pieces put in between characters, never inside a surrogate pair, which
 *  would make the text's bytes differ from what JSON.parse reads. */
const damages = [
  // Cut short anywhere.
  (text) => {
    const characters = Array.from(text);
    return characters.slice(0, random.below(characters.length)).join('');
  },
  // One character of JSON's syntax, or a word, put in anywhere.
  (text) => insert(text, random.pick([',', ':', '[', ']', '{', '}', '"', '\\',
                                      '01', '-', '1.', '.5', '1e', '+1', 'NaN',
                                      'Infinity', '-Infinity', 'nul', 'tru',
                                      '/* c */', '// c\n', "'a'", '\x01', '\x1f',
                                      ' 0x10', '\ufeff'])),
  // A trailing comma before a closing bracket.
  (text) => text.replace(/(\S)(\s*[\]}])/, '$1,$2'),
  // A byte order mark first.
  (text) => '\ufeff' + text,
  // A raw control character inside a string.
  (text) => text.replace(/"/, '"\t'),
  // A bad escape.
  (text) => text.replace(/"/, random.pick(['"\\x', '"\\u12G4', '"\\U0041', '"\\\''])),
  // A lone surrogate escape, high or low, or a high one before a non-low.
  (text) => text.replace(/"/, random.pick(['"\\ud800', '"\\uDC00',
                                           '"\\ud83d\\u0041', '"\\udbff\\udbff'])),
  // A number beyond binary64's range, or negative zero.
  (text) => text.replace(/(^|[[:,]\s*)(-?[0-9][0-9.eE+-]*)/,
                         '$1' + random.pick(['1e309', '-1.8e308', '1e99999',
                                             '-0', '-0.0', '-1e-400'])),
];

function insert(text, piece) {
  const characters = Array.from(text);
  characters.splice(random.below(characters.length + 1), 0, piece);
  return characters.join('');
}

/** A value that I-JSON allows, so that the repeated name is the first
 *  fault of the text it is put in. */
function allowedValue() {
  for (;;) {
    const value = tokens.value(3);
    if (!forbidden(JSON.parse(value))) return value;
  }
}

/** An object with one member name twice, spelled differently. */
function duplicateNames() {
  const name = tokens.string();
  const members = [tokens.stringToken(name) + ':' + allowedValue(),
                   tokens.stringToken(tokens.string() + 'x') + ':1',
                   tokens.stringToken(name) + ':' + allowedValue()];
  const [a, b, c] = random.below(2) ? members : [members[1], members[0], members[2]];
  return '[{' + [a, b, c].join(',') + '}]';
}

/** Bytes that are not strict UTF-8 inside a string: refused as bytes. */
const badUtf8 = [[0x80], [0xbf], [0xc3], [0xc0, 0xaf], [0xe2, 0x28, 0xa1],
                 [0xed, 0xa0, 0x80], [0xf4, 0x90, 0x80, 0x80], [0xf5, 0x80],
                 [0xff], [0xf0, 0x9f, 0x98]];

const records = [Buffer.from(`seed ${seed}`)];
const push = (text, want) => records.push(
    typeof text === 'string' ? Buffer.from(text) : text, Buffer.from(want));
push('['.repeat(1000000) + ']'.repeat(1000000),
     '!refuse nested 1,000,000 deep');
for (let n = 1; n < count; ++n) {
  const valid = tokens.whitespace() + tokens.value(random.below(3)) +
                tokens.whitespace();
  const choice = random.below(20);
  if (choice < 10) {
    push(valid, expected(valid));
  } else if (choice === 10) {
    push(duplicateNames(), '!refuse duplicate member name');
  } else if (choice === 11) {
    const text = Buffer.from(tokens.stringToken(tokens.string()));
    const at = 1 + random.below(text.length - 1);
    push(Buffer.concat([text.subarray(0, at), Buffer.from(random.pick(badUtf8)),
                        text.subarray(at)]),
         '!refuse invalid UTF-8');
  } else {
    const damaged = random.pick(damages)(valid);
    push(damaged, expected(damaged));
  }
}
process.stdout.write(Buffer.concat(records.flatMap((r) => [r, Buffer.from([0])])));
