// The ES module face of quillex-canonical-json: the same functions and
// error class as require('quillex-canonical-json').
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const addon = require('./index.js');

export const { canonicalize, canonicalizeText, isCanonical, CanonicalJsonError } = addon;
export default addon;
