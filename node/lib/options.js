'use strict';
// The options of every function, checked and packed into the Float64Array
// that the addon reads (src/Options.h): allowNegativeZero, safeIntegers,
// then the seven limits, Infinity for a limit not given.

const LIMITS = [
  'maxOutputBytes',
  'maxDepth',
  'maxStructuralWork',
  'maxStringBytes',
  'maxTotalStringBytes',
  'maxArrayElements',
  'maxObjectMembers',
];
const FLAGS = ['allowNegativeZero', 'safeIntegers'];
const SLOTS = new Map([...FLAGS, ...LIMITS].map((name, index) => [name, index]));

/** The packed form of `options`, or undefined for the defaults. */
function packOptions(options, functionName) {
  if (options === undefined || options === null) return undefined;
  if (typeof options !== 'object')
    throw new TypeError(`${functionName}: options must be an object`);
  let packed;
  for (const name in options) {
    const slot = SLOTS.get(name);
    if (slot === undefined)
      throw new TypeError(`${functionName}: unknown option ${JSON.stringify(name)}`);
    const value = options[name];
    if (value === undefined) continue;
    if (packed === undefined) packed = new Float64Array([0, 0, Infinity, Infinity, Infinity,
      Infinity, Infinity, Infinity, Infinity]);
    if (slot < FLAGS.length) {
      if (typeof value !== 'boolean')
        throw new TypeError(`${functionName}: option ${name} must be a boolean`);
      packed[slot] = value ? 1 : 0;
    } else if (typeof value === 'bigint') {
      if (value < 0n)
        throw new RangeError(`${functionName}: option ${name} must not be negative`);
      packed[slot] = value >= 2n ** 64n - 1n ? Infinity : Number(value);
      if (BigInt(packed[slot]) !== value && packed[slot] !== Infinity)
        throw new RangeError(`${functionName}: option ${name} is not exact as a number`);
    } else {
      if (typeof value !== 'number')
        throw new TypeError(`${functionName}: option ${name} must be a number`);
      if (!(value >= 0) || (value !== Infinity && !Number.isSafeInteger(value)))
        throw new RangeError(`${functionName}: option ${name} must be a whole number from 0, or Infinity`);
      packed[slot] = value;
    }
  }
  return packed;
}

module.exports = { packOptions, LIMITS };
