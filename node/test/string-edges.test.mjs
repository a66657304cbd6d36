// Strings across the addon's edge, which converts them sixteen units or
// bytes a step: texts of 0 to 70 characters of each UTF-8 width and of all
// of them, a four-byte character at every place, and a lone surrogate at
// every place, refused at its own byte; npm canonicalize is the oracle.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { quillex, npmCanonicalize } from './support.mjs';

const { canonicalize, canonicalizeText } = quillex;

const alphabets = {
  ascii: ['a', '~', ' ', '"', '7'],
  latin1: ['\u00e9', 'b', '\u00ff', '\u0080'],
  twoByte: ['\u03a9', '\u07ff', '\u0100', '\u00e9'],
  threeByte: ['\u30a2', '\u0800', '\uffff', '\ue000', '\ud7ff'],
  fourByte: ['\u{1f308}', '\u{10000}', '\u{10ffff}'],
};
alphabets.all = Object.values(alphabets).flat();

/** `length` characters of `alphabet`, starting at its `shift`th. */
const characters = (alphabet, length, shift = 0) =>
  Array.from({ length }, (_, i) => alphabet[(i * 3 + shift) % alphabet.length]).join('');

/** The canonical text of `text` as a string and as bytes, against npm's. */
function sameAsNpm(text, label) {
  const expected = npmCanonicalize(JSON.parse(text));
  assert.equal(canonicalizeText(text), expected, label);
  assert.ok(canonicalizeText(Buffer.from(text)).equals(Buffer.from(expected)), `${label}, bytes`);
}

/** Texts that hold `string` at a few places: alone, in an array, as a name. */
function checkString(string, label) {
  sameAsNpm(JSON.stringify(string), label);
  sameAsNpm(JSON.stringify([string, { [string]: string + 'x' }], null, 1), `${label}, in a document`);
  // A value's strings of 512 units or more are read one by one.
  const long = 'a'.repeat(512) + string;
  assert.equal(canonicalize([long, { [string]: 1 }]), npmCanonicalize([long, { [string]: 1 }]), `${label}, value`);
}

test('strings of 0 to 70 characters of each width', () => {
  for (const [name, alphabet] of Object.entries(alphabets)) {
    for (let length = 0; length <= 70; length++) {
      checkString(characters(alphabet, length, length), `${length} ${name}`);
    }
  }
});

test('a four-byte character at every place', () => {
  for (const filler of ['ascii', 'twoByte', 'threeByte']) {
    for (let length = 1; length <= 70; length++) {
      for (let place = 0; place < length; place++) {
        const string = characters(alphabets[filler], place) + '\u{1f308}' + characters(alphabets[filler], length - place - 1, place);
        checkString(string, `U+1F308 at ${place} of ${length}, ${filler}`);
      }
    }
  }
});

test('a lone surrogate at every place is refused at its own byte', () => {
  for (const lone of ['\ud800', '\udbff', '\udc00', '\udfff']) {
    for (const filler of ['ascii', 'twoByte', 'threeByte', 'fourByte']) {
      // Written into the text as they are: no quote among them.
      const alphabet = alphabets[filler].filter((character) => character !== '"');
      for (let length = 1; length <= 40; length++) {
        for (let place = 0; place <= length; place++) {
          const before = characters(alphabet, place);
          const string = before + lone + characters(alphabet, length - place, place);
          const offset = 1 + Buffer.byteLength(before);
          assert.throws(() => canonicalizeText(`"${string}"`), (error) =>
            error.kind === 'invalid_unicode_scalar_value' && error.offset === offset && error.line === 1 &&
            error.column === offset + 1, `${lone.charCodeAt(0).toString(16)} at ${place} of ${length}, ${filler}`);
          assert.throws(() => canonicalize(['a'.repeat(512) + string]), (error) => error.kind === 'invalid_unicode_scalar_value');
        }
      }
    }
  }
});
