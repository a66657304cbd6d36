'use strict';
// quillex-canonical-json: RFC 8785 canonical JSON from JavaScript values and
// from JSON text, through the canonical_json library.

const path = require('node:path');
const { packOptions } = require('./lib/options.js');
const { walk } = require('./lib/walk.js');

const native = require(path.join(__dirname, 'build', 'Release', 'quillex_canonical_json.node'));

/** A value or text that has no canonical JSON text, refused by the library. */
class CanonicalJsonError extends Error {
  constructor(kind, message, offset, line, column) {
    super(message);
    this.name = 'CanonicalJsonError';
    /** The fault's name, such as "duplicate_member_name". */
    this.kind = kind;
    if (offset !== undefined) {
      /** The byte of the UTF-8 text where the fault is, from 0. */
      this.offset = offset;
      /** Its line and column (in bytes), from 1. */
      this.line = line;
      this.column = column;
    }
  }
}

native.setErrorFactory((kind, message, offset, line, column) =>
  new CanonicalJsonError(kind, message, offset, line, column));

const nativeText = native.canonicalizeText;
const nativeTape = native.canonicalizeTape;

/** The canonical text of JSON text: a string for a string, a Buffer for bytes. */
function canonicalizeText(text, options) {
  const packed = options === undefined ? undefined : packOptions(options, 'canonicalizeText');
  // Bytes are read, then written into a Buffer made here: a small one is a
  // slice of Node.js's pool, far cheaper than one the addon makes. Bytes of
  // another realm, and what is not text, take the one call.
  if (text instanceof Uint8Array) {
    const out = Buffer.allocUnsafe(native.readTextBytes(text, packed));
    native.writeTextBytes(out);
    return out;
  }
  return nativeText(text, packed);
}

/** Whether `text` is canonical JSON (one final LF allowed). */
function isCanonical(text) {
  return native.isCanonical(text);
}

/** The canonical text of a JavaScript value, read as JSON.stringify reads it. */
function canonicalize(value, options) {
  const packed = options === undefined ? undefined : packOptions(options, 'canonicalize');
  return walk(value, (ops, opCount, numbers, strings, longStrings) =>
    nativeTape(ops, opCount, numbers, strings, packed, longStrings));
}

module.exports = { canonicalize, canonicalizeText, isCanonical, CanonicalJsonError };
