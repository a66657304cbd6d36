// Each refusal once: what has no canonical text, what the strict reader
// refuses, the limits, and arguments of the wrong type.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { quillex, repositoryDir } from './support.mjs';

const command = process.env.QX_CANONICALIZE || path.join(repositoryDir, 'build', 'bin', 'quillex-canonicalize');

const { canonicalize, canonicalizeText, isCanonical, CanonicalJsonError } = quillex;

function refused(call, kind, message, position) {
  assert.throws(call, (error) => {
    assert.ok(error instanceof CanonicalJsonError, `a CanonicalJsonError, not ${error}`);
    assert.ok(error instanceof Error);
    assert.equal(error.name, 'CanonicalJsonError');
    assert.equal(error.kind, kind);
    assert.equal(error.message, message);
    if (position) {
      assert.deepEqual([error.offset, error.line, error.column], position);
    } else {
      assert.equal(error.offset, undefined);
    }
    return true;
  });
}

const circular = { a: [1] };
circular.a.push(circular);
const selfArray = [];
selfArray.push([selfArray]);
// A cycle found only far from the root.
let deepCycle = { leaf: 1 };
const deepCycleRoot = deepCycle;
for (let i = 0; i < 600; i++) deepCycle = deepCycle.next = { i };
deepCycle.next = deepCycleRoot;

test('values without a canonical text', () => {
  const nonFinite = 'non-finite number cannot be canonicalized';
  refused(() => canonicalize(NaN), 'non_finite_number', nonFinite);
  refused(() => canonicalize([1, Infinity]), 'non_finite_number', nonFinite);
  refused(() => canonicalize({ a: -Infinity }), 'non_finite_number', nonFinite);
  refused(() => canonicalize([new Number(NaN)]), 'non_finite_number', nonFinite);
  refused(() => canonicalize({ a: [-0] }), 'negative_zero', 'negative zero cannot be canonicalized');
  assert.equal(canonicalize({ a: [-0] }, { allowNegativeZero: true }), '{"a":[0]}');
  const scalar = 'invalid Unicode scalar value';
  refused(() => canonicalize('a\ud800'), 'invalid_unicode_scalar_value', scalar);
  refused(() => canonicalize(['\udc00b']), 'invalid_unicode_scalar_value', scalar);
  refused(() => canonicalize({ ['\udbff']: 1 }), 'invalid_unicode_scalar_value', scalar);
  refused(() => canonicalize({ ok: '\ud83d\ude00', bad: '\ude00\ud83d' }), 'invalid_unicode_scalar_value', scalar);
});

test('BigInt and cycles are TypeErrors, as in JSON.stringify', () => {
  for (const value of [1n, [1n], { a: Object(2n) }, circular, selfArray, deepCycleRoot]) {
    assert.throws(() => JSON.stringify(value), TypeError);
    assert.throws(() => canonicalize(value), TypeError);
  }
  BigInt.prototype.toJSON = function () { return this.toString(); };
  try {
    assert.equal(canonicalize({ n: 12n }), JSON.stringify({ n: '12' }));
  } finally {
    delete BigInt.prototype.toJSON;
  }
  // The same object twice, not inside itself, is no cycle.
  const shared = { x: 1 };
  assert.equal(canonicalize([shared, { shared }]), '[{"x":1},{"shared":{"x":1}}]');
});

test('texts the strict reader refuses, with the position in bytes of the UTF-8 text', () => {
  refused(() => canonicalizeText('{"a":1,\n "a":2}'), 'duplicate_member_name', 'duplicate member name', [9, 2, 2]);
  refused(() => canonicalizeText('["é€😀", 01]'), 'leading_zero', 'leading zero in number', [15, 1, 16]);
  refused(() => canonicalizeText(Buffer.from('[1,]')), 'trailing_comma', 'trailing comma', [2, 1, 3]);
  refused(() => canonicalizeText('"\\ud800"'), 'lone_surrogate_escape', 'lone surrogate escape', [1, 1, 2]);
  refused(() => canonicalizeText('[1e400]'), 'number_out_of_range', 'number out of range', [1, 1, 2]);
  refused(() => canonicalizeText(new Uint8Array([0x22, 0xff, 0x22])), 'invalid_utf8_lead_byte', 'invalid UTF-8 lead byte', [1, 1, 2]);
  refused(() => canonicalizeText('[-0.0]'), 'negative_zero', 'negative zero cannot be canonicalized', [1, 1, 2]);
  assert.equal(canonicalizeText('[-0.0]', { allowNegativeZero: true }), '[0]');
  refused(() => canonicalizeText('[9007199254740993]', { safeIntegers: true }), 'unsafe_integer',
    'integer outside the exact binary64 range', [1, 1, 2]);
  assert.equal(canonicalizeText('[9007199254740993]'), '[9007199254740992]');
});

test('positions and messages are those of quillex-canonicalize', { skip: !fs.existsSync(command) && `${command} is not built` }, () => {
  const texts = ['{"a":1,\n "a":2}', '["é€😀", 01]', '[1,]', '"\\ud800"', '\n\n  [tru]', '{"é":1 "b":2}', '[1]\n[2]',
    '"a\tb"', '\ufeff[]', '{"a" 1}', '"\\x"', '[1.]', '\r\n\r\n[-]'];
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillex-node-positions-'));
  try {
    for (const text of texts) {
      const file = path.join(work, 'text.json');
      fs.writeFileSync(file, text);
      const run = spawnSync(command, [file], { encoding: 'utf8' });
      assert.equal(run.status, 1, text);
      let error;
      try { canonicalizeText(text); } catch (e) { error = e; }
      assert.ok(error instanceof CanonicalJsonError, text);
      // The command's error line, then perhaps notes of its own at the same
      // place (a hint at --lines).
      const where = `${file}:${error.line}:${error.column}:`;
      const [first, ...notes] = run.stderr.split('\n');
      assert.equal(`${first}\n`, `${where} error: ${error.message}\n`, text);
      assert.equal(notes.pop(), '', text);
      assert.ok(notes.every((note) => note.startsWith(`${where} note: `)), text);
      const lines = Buffer.from(text).subarray(0, error.offset).toString('latin1').split('\n');
      assert.deepEqual([lines.length, lines[lines.length - 1].length + 1], [error.line, error.column]);
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});

test('a string holding a lone surrogate is refused, not read as U+FFFD', () => {
  // Node-API's UTF-8 conversion would give 61 ef bf bd 62.
  refused(() => canonicalizeText('"a\ud800b"'), 'invalid_unicode_scalar_value', 'invalid Unicode scalar value', [2, 1, 3]);
  refused(() => canonicalizeText('{"\udfff":1}'), 'invalid_unicode_scalar_value', 'invalid Unicode scalar value', [2, 1, 3]);
  assert.equal(canonicalizeText('"a\ufffdb\ud83d\ude00"'), '"a\ufffdb\ud83d\ude00"');
  assert.equal(isCanonical('"\ud800"'), false);
});

test('each of the seven limits, on text and on values', () => {
  const cases = [
    ['maxDepth', 2, '[[[1]]]', 'maximum_depth_exceeded', 'maximum depth exceeded'],
    ['maxStructuralWork', 3, '[1,2,3]', 'structural_work_limit_exceeded', 'structural work limit exceeded'],
    ['maxStringBytes', 3, '["abcd"]', 'string_byte_limit_exceeded', 'string byte limit exceeded'],
    ['maxTotalStringBytes', 5, '{"abc":"def"}', 'total_string_byte_limit_exceeded', 'total string byte limit exceeded'],
    ['maxArrayElements', 2, '[1,2,3]', 'array_element_limit_exceeded', 'array element limit exceeded'],
    ['maxObjectMembers', 1, '{"a":1,"b":2}', 'object_member_limit_exceeded', 'object member limit exceeded'],
    ['maxOutputBytes', 6, '[1,2,3,4]', 'canonical_output_byte_limit_exceeded', 'canonical output byte limit exceeded'],
  ];
  for (const [option, limit, text, kind, message] of cases) {
    assert.throws(() => canonicalizeText(text, { [option]: limit }), (e) => e.kind === kind && e.message === message, option);
    assert.throws(() => canonicalize(JSON.parse(text), { [option]: limit }), (e) => e.kind === kind && e.message === message && e.offset === undefined, option);
    // The same text just inside the limit, and with no limit.
    assert.equal(canonicalizeText(text, { [option]: limit + 10 }), canonicalizeText(text));
    assert.equal(canonicalize(JSON.parse(text), { [option]: Infinity }), canonicalizeText(text));
  }
});

test('arguments of the wrong type are TypeErrors', () => {
  for (const text of [undefined, null, 5, {}, [], new Uint16Array(2), new ArrayBuffer(2)]) {
    assert.throws(() => canonicalizeText(text), TypeError);
    assert.throws(() => isCanonical(text), TypeError);
  }
  assert.throws(() => canonicalize(1, 'options'), TypeError);
  assert.throws(() => canonicalize(1, { maxdepth: 2 }), TypeError);
  assert.throws(() => canonicalizeText('1', { allowNegativeZero: 1 }), TypeError);
  assert.throws(() => canonicalizeText('1', { maxDepth: '2' }), TypeError);
  assert.throws(() => canonicalizeText('1', { maxDepth: -1 }), RangeError);
  assert.throws(() => canonicalizeText('1', { maxDepth: 1.5 }), RangeError);
});

test('isCanonical judges as --check does: one final LF allowed', () => {
  const table = [
    ['{"a":1}', true], ['{"a":1}\n', true], ['{"a":1}\n\n', false], ['{"a":1}\r\n', false],
    [' {"a":1}', false], ['{"b":1,"a":2}', false], ['[1.0]', false], ['[1]', true],
    ['{"a":1,"a":1}', false], ['', false], ['"\\u00e9"', false], ['"é"', true],
  ];
  for (const [text, canonical] of table) {
    assert.equal(isCanonical(text), canonical, JSON.stringify(text));
    assert.equal(isCanonical(Buffer.from(text)), canonical, `bytes of ${JSON.stringify(text)}`);
  }
});
