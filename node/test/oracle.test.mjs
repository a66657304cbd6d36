// The same bytes as npm canonicalize on generated values and on the public
// documents that make bench reads, by both roads: canonicalize(value) and
// canonicalizeText(JSON text).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { quillex, npmCanonicalize, randomSource, randomValue, randomNumber, randomString, repositoryDir } from './support.mjs';

const { canonicalize, canonicalizeText } = quillex;

function sameAsNpm(value, label) {
  const expected = npmCanonicalize(value);
  assert.equal(canonicalize(value), expected, `canonicalize, ${label}`);
  assert.equal(canonicalizeText(JSON.stringify(value)), expected, `canonicalizeText, ${label}`);
  return expected;
}

test('generated values: numbers, strings and names of every shape, nested', () => {
  const random = randomSource(31);
  for (let i = 0; i < 4000; i++) sameAsNpm(randomValue(random), `value ${i}`);
});

test('every number shape, alone and in arrays', () => {
  const random = randomSource(8785);
  const numbers = [];
  for (let i = 0; i < 20000; i++) numbers.push(randomNumber(random));
  for (const number of numbers.slice(0, 3000)) sameAsNpm(number, String(number));
  sameAsNpm(numbers, 'an array of 20,000 numbers');
});

test('names with astral characters and escapes, sorted by UTF-16 units', () => {
  const random = randomSource(16);
  for (let i = 0; i < 300; i++) {
    const object = {};
    for (let j = 0; j < 30; j++) object[randomString(random, 3)] = j;
    sameAsNpm(object, `object ${i}`);
  }
  sameAsNpm({ '\u{1f600}': 1, '\ufb33': 2, '\uffff': 3, 'a': 4, '': 5 }, 'astral after U+FB33 and before U+FFFF');
});

test('deep and wide values', () => {
  let deep = 1;
  for (let i = 0; i < 200; i++) deep = i % 2 ? [deep] : { [`k${i}`]: deep, z: i };
  sameAsNpm(deep, '200 deep');
  const wide = {};
  const random = randomSource(7);
  for (let i = 0; i < 20000; i++) wide[`${randomString(random, 2)}#${i}`] = i % 3 ? i : randomString(random);
  sameAsNpm(wide, '20,000 members');
  sameAsNpm(Array.from({ length: 50000 }, (_, i) => (i % 2 ? `s${i}` : i / 7)), '50,000 elements');
});

test('strings as V8 keeps them: one byte or two, short, long and larger than 64 KiB, alone, joined and as names', () => {
  // One-byte strings are read and results made as Latin-1, two-byte ones as
  // UTF-16; a string of 512 units or more leaves the joined strings of a
  // value's walk, and a result of 64 KiB or more is an external string.
  const kinds = {
    ascii: 'ab"c\\d\n\u0001e/',
    latin1: 'a\u00e9\u0080\u00ff "\t\u00c3',
    twoByte: 'a\u00e9\u4e00\u0100\ufffd\n',
    astral: 'a\u{1f600}\u00ff\u{10ffff}',
  };
  for (const [kind, unit] of Object.entries(kinds)) {
    for (const length of [1, 511, 512, 600, 40000, 200000]) {
      const string = unit.repeat(Math.ceil(length / unit.length)).slice(0, length).replace(/[\ud800-\udbff]$/, 'z');
      const label = `${kind} of ${length} units`;
      sameAsNpm(string, label);
      sameAsNpm({ [string]: [string, 'b'], a: string.slice(1) + 'x' }, `${label}, as a name`);
      if (length >= 40000) {
        const text = JSON.stringify([string, { [string]: string }]);
        assert.ok(canonicalizeText(Buffer.from(text)).equals(Buffer.from(npmCanonicalize(JSON.parse(text)))), `${label}, bytes`);
      }
    }
  }
  // Lone surrogates are refused in long strings and names as in short ones.
  const lone = 'a'.repeat(600) + '\ud800' + 'b'.repeat(600);
  for (const value of [[lone], { [lone]: 1 }, { a: [1, { b: lone.slice(0, 601) }] }, ['a\udc00'], { 'b\ud800': 1 }]) {
    assert.throws(() => canonicalize(value), (e) => e.kind === 'invalid_unicode_scalar_value' && e.message === 'invalid Unicode scalar value');
    // Found before the string's limits are counted, whatever its road.
    assert.throws(() => canonicalize(value, { maxStringBytes: 1 }), (e) => e.kind === 'invalid_unicode_scalar_value');
  }
  assert.throws(() => canonicalizeText(`["${lone}"]`), (e) => e.kind === 'invalid_unicode_scalar_value' && e.offset === 602);
});

// The public documents of scripts/bench-text.sh, where make bench-data has
// installed them (make test-node does).
const benchData = process.env.QX_BENCH_DATA || path.join(repositoryDir, 'build-bench', 'bench-data');
const publicDocuments = [
  path.join(benchData, 'node_modules/@mdn/browser-compat-data/data.json'),
  path.join(benchData, 'node_modules/@geo-maps/countries-land-10km/map.geo.json'),
  path.join(benchData, 'node_modules/cldr-localenames-full/main/ja/languages.json'),
  '/usr/share/iso-codes/json/iso_639-3.json',
  '/usr/share/iso-codes/json/iso_3166-2.json',
];

for (const file of publicDocuments) {
  test(`public document ${path.basename(path.dirname(file))}/${path.basename(file)}`,
    { skip: !fs.existsSync(file) && `${file} is missing (make bench-data)` }, () => {
      const text = fs.readFileSync(file, 'utf8');
      const expected = npmCanonicalize(JSON.parse(text));
      assert.equal(canonicalizeText(text), expected, 'canonicalizeText of the string');
      assert.ok(canonicalizeText(Buffer.from(text)).equals(Buffer.from(expected)), 'canonicalizeText of the bytes');
      assert.equal(canonicalize(JSON.parse(text)), expected, 'canonicalize of the value');
    });
}
