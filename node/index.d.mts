// Types of the ES module face: the same as index.d.ts, and the module's
// functions as its default export.
import * as quillex from './index.js';

export * from './index.js';
export default quillex;
