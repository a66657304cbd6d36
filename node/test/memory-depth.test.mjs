// A million calls leave the process's memory where it was; a value or text
// nested 100,000 deep is written or refused, never a crash.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { quillex } from './support.mjs';

const { canonicalize, canonicalizeText, isCanonical, CanonicalJsonError } = quillex;

test('a million calls without the memory growing', () => {
  const value = { id: 7, name: 'n\u00e9', tags: ['a', 'b'], score: 0.25, ok: true, nested: { z: null, y: [1, 2] } };
  const text = JSON.stringify(value);
  const bytes = Buffer.from(text);
  const refusedText = '{"a":1,"a":2}';
  const round = (count) => {
    for (let i = 0; i < count; i++) {
      switch (i & 3) {
        case 0: canonicalize(value); break;
        case 1: canonicalizeText(text); break;
        case 2: canonicalizeText(bytes); isCanonical(text); break;
        default:
          try { canonicalizeText(refusedText); } catch (e) { if (!(e instanceof CanonicalJsonError)) throw e; }
          try { canonicalize([NaN]); } catch (e) { if (!(e instanceof CanonicalJsonError)) throw e; }
      }
    }
  };
  round(100000);
  globalThis.gc?.();
  const before = process.memoryUsage.rss();
  round(1000000);
  globalThis.gc?.();
  const grown = process.memoryUsage.rss() - before;
  assert.ok(grown < 24 << 20, `resident memory grew by ${(grown / 2 ** 20).toFixed(1)} MiB over a million calls`);
});

test('a text nested 100,000 deep is written', () => {
  const depth = 100000;
  const text = '['.repeat(depth) + ']'.repeat(depth);
  assert.equal(canonicalizeText(text), text);
  const objects = '{"a":'.repeat(depth) + '1' + '}'.repeat(depth);
  assert.equal(canonicalizeText(Buffer.from(objects)).toString(), objects);
  assert.throws(() => canonicalizeText(text, { maxDepth: 1000 }), (e) => e.kind === 'maximum_depth_exceeded');
});

test('a value nested 100,000 deep is written or refused, never a crash', () => {
  let array = [];
  for (let i = 0; i < 100000; i++) array = [array];
  let object = 1;
  for (let i = 0; i < 100000; i++) object = { a: object };
  for (const value of [array, object]) {
    let text;
    try {
      text = canonicalize(value);
    } catch (error) {
      // JSON.stringify gives a RangeError here too.
      assert.ok(error instanceof RangeError || error instanceof CanonicalJsonError, String(error));
      continue;
    }
    assert.equal(text.length, Array.isArray(value) ? 200002 : 500001);
  }
  assert.throws(() => canonicalize(object, { maxDepth: 64 }), (e) => e instanceof RangeError || e.kind === 'maximum_depth_exceeded');
  // And the next call works.
  assert.equal(canonicalize({ b: 1, a: [2] }), '{"a":[2],"b":1}');
});
