'use strict';
// The walk of canonicalize(value): a JavaScript value read as JSON.stringify
// reads it (toJSON with its key, undefined, functions and symbols left out
// of objects and written null in arrays, Number, String and Boolean objects
// unboxed, BigInt and cycles refused with a TypeError), written as a tape of
// pieces (src/ValueTape.h) that the addon feeds to the library's builder in
// one call. The builder does everything else: the order of members, the
// numbers' form, escapes, negative zero, NaN, lone surrogates, the limits.

const { isNumberObject, isStringObject, isBooleanObject, isBigIntObject } =
  require('node:util').types;

const NULL = 0, FALSE = 1, TRUE = 2, NUMBER = 3, STRING = 4, MEMBER_NAME = 5,
  BEGIN_OBJECT = 6, END_OBJECT = 7, BEGIN_ARRAY = 8, END_ARRAY = 9;

// From this depth on, each container is looked for among those that hold
// it. A cycle makes a value endlessly deep, so it is always found there;
// checking every container from the root would cost every value.
const CYCLE_CHECK_DEPTH = 256;
// From this length on, a string or name is not joined to the others.
const LONG_STRING = 512;
const objectPrototype = Object.prototype;
const booleanValueOf = Boolean.prototype.valueOf;

class Tape {
  constructor() {
    this.ops = new Int32Array(1024);
    this.opCount = 0;
    this.numbers = new Float64Array(256);
    this.numberCount = 0;
    // Every string and name, one after another: appending makes a rope,
    // which the addon reads flat once.
    this.strings = '';
    // Strings of LONG_STRING units or more, each as it is: the addon reads
    // them one by one, where the joined strings would be copied once more
    // to be made flat.
    this.longStrings = [];
    // The containers open, from the root; once CYCLE_CHECK_DEPTH are open,
    // the same as a set.
    this.path = [];
    this.deepPath = null;
    this.busy = false;
  }

  clear() {
    this.opCount = 0;
    this.numberCount = 0;
    this.strings = '';
    this.longStrings.length = 0;
    this.path.length = 0;
    this.deepPath = null;
    // The room is kept for the next value (a fresh large array costs a page
    // fault every 4 KiB), up to 16 MiB of operations and 8 MiB of numbers.
    if (this.ops.length > 1 << 22) this.ops = new Int32Array(1024);
    if (this.numbers.length > 1 << 20) this.numbers = new Float64Array(256);
  }

  growOps() {
    const ops = new Int32Array(this.ops.length * 2);
    ops.set(this.ops);
    this.ops = ops;
  }

  op(code) {
    if (this.opCount === this.ops.length) this.growOps();
    this.ops[this.opCount++] = code;
  }

  text(code, value) {
    if (this.opCount + 2 > this.ops.length) this.growOps();
    this.ops[this.opCount++] = code;
    if (value.length >= LONG_STRING) {
      this.ops[this.opCount++] = -1 - this.longStrings.length;
      this.longStrings.push(value);
      return;
    }
    this.ops[this.opCount++] = value.length;
    this.strings += value;
  }

  number(value) {
    if (this.numberCount === this.numbers.length) {
      const numbers = new Float64Array(this.numbers.length * 2);
      numbers.set(this.numbers);
      this.numbers = numbers;
    }
    this.op(NUMBER);
    this.numbers[this.numberCount++] = value;
  }

  enter(container) {
    const path = this.path;
    if (path.length >= CYCLE_CHECK_DEPTH) {
      if (this.deepPath === null) this.deepPath = new Set(path);
      if (this.deepPath.has(container))
        throw new TypeError('canonicalize: the value is circular (an object or array holds itself)');
      this.deepPath.add(container);
    }
    path.push(container);
  }

  leave() {
    const container = this.path.pop();
    if (this.deepPath !== null) this.deepPath.delete(container);
  }
}

/** The value JSON.stringify writes for `value` under `key`: after toJSON. */
function resolve(value, key) {
  if ((typeof value === 'object' && value !== null) || typeof value === 'bigint') {
    const toJSON = value.toJSON;
    if (typeof toJSON === 'function') return toJSON.call(value, typeof key === 'number' ? String(key) : key);
  }
  return value;
}

/** Whether JSON.stringify leaves `value` out (of an object; null in an array). */
function isLeftOut(value) {
  return value === undefined || typeof value === 'function' || typeof value === 'symbol';
}

function writeValue(tape, value) {
  switch (typeof value) {
    case 'string':
      tape.text(STRING, value);
      return;
    case 'number':
      tape.number(value);
      return;
    case 'boolean':
      tape.op(value ? TRUE : FALSE);
      return;
    case 'bigint':
      throw new TypeError('canonicalize: a BigInt cannot be canonicalized');
    case 'object':
      if (value === null) {
        tape.op(NULL);
        return;
      }
      if (Array.isArray(value)) {
        writeArray(tape, value);
        return;
      }
      // A boxed primitive's prototype is its class's; Object.prototype
      // spares every plain object the checks.
      if (Object.getPrototypeOf(value) !== objectPrototype) {
        if (isNumberObject(value)) {
          tape.number(Number(value));
          return;
        }
        if (isStringObject(value)) {
          tape.text(STRING, String(value));
          return;
        }
        if (isBooleanObject(value)) {
          tape.op(booleanValueOf.call(value) ? TRUE : FALSE);
          return;
        }
        if (isBigIntObject(value))
          throw new TypeError('canonicalize: a BigInt cannot be canonicalized');
      }
      writeObject(tape, value);
      return;
    default:
      // A function or a symbol inside a value is handled by its holder.
      tape.op(NULL);
  }
}

function writeArray(tape, array) {
  tape.enter(array);
  tape.op(BEGIN_ARRAY);
  const length = array.length;
  for (let i = 0; i < length; i++) {
    const element = resolve(array[i], i);
    if (isLeftOut(element)) tape.op(NULL);
    else writeValue(tape, element);
  }
  tape.op(END_ARRAY);
  tape.leave();
}

function writeObject(tape, object) {
  tape.enter(object);
  tape.op(BEGIN_OBJECT);
  const keys = Object.keys(object);
  for (let i = 0; i < keys.length; i++) {
    const key = keys[i];
    const member = resolve(object[key], key);
    if (isLeftOut(member)) continue;
    tape.text(MEMBER_NAME, key);
    writeValue(tape, member);
  }
  tape.op(END_OBJECT);
  tape.leave();
}

const shared = new Tape();

/**
 * Walks `value` and hands its tape to `finish(ops, opCount, numbers,
 * strings, longStrings)`; undefined for what JSON.stringify gives undefined.
 */
function walk(value, finish) {
  // A toJSON that canonicalizes another value meanwhile gets a tape of its own.
  const tape = shared.busy ? new Tape() : shared;
  tape.busy = true;
  try {
    const root = resolve(value, '');
    if (isLeftOut(root)) return undefined;
    writeValue(tape, root);
    return finish(tape.ops, tape.opCount, tape.numbers, tape.strings, tape.longStrings);
  } finally {
    tape.clear();
    tape.busy = false;
  }
}

module.exports = { walk };
