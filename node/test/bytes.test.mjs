// Text given as bytes gives a Buffer of its own: from a Buffer, a plain
// Uint8Array, a view into a larger buffer and bytes of another realm; small
// results (slices of Node.js's pool) and large ones; each result kept as it
// was after later calls, and a refusal between two texts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import vm from 'node:vm';
import { quillex } from './support.mjs';

const { canonicalizeText, CanonicalJsonError } = quillex;

test('bytes of every kind give a Buffer of the canonical text', () => {
  const text = '{"b": [1.50, "\u00e9"], "a": 1e2}';
  const expected = '{"a":100,"b":[1.5,"\u00e9"]}';
  const bytes = Buffer.from(text);
  const wider = Buffer.concat([Buffer.from('xx'), bytes, Buffer.from('yy')]);
  const inputs = {
    buffer: bytes,
    uint8Array: new Uint8Array(bytes),
    view: wider.subarray(2, 2 + bytes.length),
    otherRealm: vm.runInNewContext(`new Uint8Array(${JSON.stringify([...bytes])})`),
  };
  for (const [kind, input] of Object.entries(inputs)) {
    const result = canonicalizeText(input);
    assert.ok(Buffer.isBuffer(result), kind);
    assert.equal(result.toString(), expected, kind);
  }
});

test('each result keeps its bytes, small and large, after later calls and refusals', () => {
  const large = JSON.stringify(Array.from({ length: 20000 }, (_, i) => ({ z: i, a: `n${i}` })));
  const texts = ['[3]', large, '{"b":2,"a":1}', '[1, 2]'];
  const results = texts.map((text) => canonicalizeText(Buffer.from(text)));
  assert.throws(() => canonicalizeText(Buffer.from('[1,]')), CanonicalJsonError);
  results.push(canonicalizeText(Buffer.from('"after"')));
  assert.deepEqual(results.map((r) => r.toString()),
    ['[3]', canonicalizeText(large), '{"a":1,"b":2}', '[1,2]', '"after"']);
  assert.ok(results[1].length > 64 * 1024);
});
