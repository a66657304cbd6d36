// canonicalize(value) reads a value as JSON.stringify does. The oracle of
// each case: JSON.stringify says what the value's text holds, npm
// canonicalize puts that text in canonical form.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { quillex, npmCanonicalize } from './support.mjs';

const { canonicalize } = quillex;

class Point {
  constructor() { this.y = 2; this.x = 1; }
  get hidden() { return 3; }
}
const withPrototype = Object.create({ inherited: 1 });
withPrototype.own = 2;
const nonEnumerable = Object.defineProperty({ shown: 1 }, 'hidden', { value: 2, enumerable: false });
const withGetter = { get computed() { return [1, 2]; }, plain: 0 };
const sparse = [1, , 3]; // eslint-disable-line no-sparse-arrays
const arrayWithName = Object.assign([1, 2], { extra: 3 });
const keysSeen = [];
const keyRecorder = { toJSON(key) { keysSeen.push(key); return key; } };
const renumbered = Object.setPrototypeOf(new Number(5), Number.prototype);
renumbered.valueOf = () => 6;

const cases = [
  ['undefined as a member is left out', { a: undefined, b: 1 }],
  ['undefined in an array is null', [undefined, 1]],
  ['a function as a member is left out', { f() {}, b: 1 }],
  ['a function in an array is null (npm canonicalize writes "[null,]")', [undefined, () => 1]],
  ['a symbol as a member is left out', { s: Symbol('s'), b: 1 }],
  ['a symbol in an array is null', [Symbol.iterator]],
  ['symbol keys are not members', { [Symbol('k')]: 1, b: 2 }],
  ['toJSON replaces the value', { a: { toJSON: () => ({ z: 1, y: [2] }) } }],
  ['toJSON gets its key, in objects and arrays', { first: keyRecorder, list: [keyRecorder, keyRecorder] }],
  ['toJSON returning undefined leaves the member out', { gone: { toJSON: () => undefined }, kept: 1 }],
  ['toJSON returning undefined in an array is null', [{ toJSON: () => undefined }]],
  ['toJSON of the root', { toJSON: () => [3, 2, 1] }],
  ['a Date is its ISO string', { when: new Date(Date.UTC(2024, 1, 29, 12, 30, 15, 250)) }],
  ['an invalid Date is null', [new Date(NaN)]],
  ['a Number object is its number (valueOf)', [new Number(1.5), renumbered]],
  ['a String object is its string', { s: new String('boxed \u00e9') }],
  ['a Boolean object is its boolean', [new Boolean(false), new Boolean(true)]],
  ['a Symbol object is an object', [Object(Symbol('s'))]],
  ['a class instance: own enumerable properties only', new Point()],
  ['inherited properties are not members', withPrototype],
  ['non-enumerable properties are not members', nonEnumerable],
  ['getters are read', withGetter],
  ['holes in arrays are null', sparse],
  ['an array\'s named properties are not written', arrayWithName],
  ['an object without prototype', Object.assign(Object.create(null), { b: 1, a: 2 })],
  ['Map and Set are empty objects', [new Map([[1, 2]]), new Set([1])]],
  ['a typed array is an object of indices', new Uint8Array([5, 6])],
  ['an Error has no enumerable properties', [new Error('x')]],
  ['a RegExp is an empty object', [/x/g]],
  ['integer keys come first in JavaScript, sorted here', { b: 1, 10: 2, 2: 3, a: 4 }],
  ['a primitive root', 'text'],
  ['null', null],
];

test('JSON.stringify\'s rules', async (t) => {
  for (const [name, value] of cases) {
    await t.test(name, () => {
      keysSeen.length = 0;
      const text = JSON.stringify(value);
      const stringifyKeys = keysSeen.splice(0);
      assert.equal(canonicalize(value), npmCanonicalize(JSON.parse(text)));
      assert.deepEqual(keysSeen, stringifyKeys, 'toJSON is called with the same keys');
    });
  }
});

test('undefined, a function or a symbol at the root gives undefined', () => {
  for (const value of [undefined, () => 1, Symbol('s'), { toJSON: () => undefined }]) {
    assert.equal(JSON.stringify(value), undefined);
    assert.equal(canonicalize(value), undefined);
  }
});

test('a toJSON may canonicalize another value meanwhile', () => {
  const inner = { toJSON: () => canonicalize({ b: [1, { d: 2, c: 3 }], a: 0 }) };
  assert.equal(canonicalize({ z: inner, y: [inner] }),
    npmCanonicalize({ z: '{"a":0,"b":[1,{"c":3,"d":2}]}', y: ['{"a":0,"b":[1,{"c":3,"d":2}]}'] }));
});

test('an exception of a getter or a toJSON goes through, and the next call is clean', () => {
  const failure = new Error('from a getter');
  assert.throws(() => canonicalize({ a: [1, 2], get b() { throw failure; } }), (e) => e === failure);
  assert.equal(canonicalize({ b: 1, a: 2 }), '{"a":2,"b":1}');
});
