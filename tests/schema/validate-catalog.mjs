// Validates the catalog document against its JSON Schema (draft 2020-12)
// with ajv, and shows that the schema refuses documents with a member
// missing, a member added, or a value outside its set.
// Usage: node validate-catalog.mjs SCHEMA DOCUMENT
import { readFileSync } from 'node:fs';
import Ajv2020 from 'ajv/dist/2020.js';

const [schemaPath, documentPath] = process.argv.slice(2);
const schema = JSON.parse(readFileSync(schemaPath, 'utf8'));
const text = readFileSync(documentPath, 'utf8');
const validate = new Ajv2020({ allErrors: true, strict: true }).compile(schema);

let failures = 0;
let refused = 0;
let accepted = 0;
function expect(name, document, valid) {
  if (valid) ++accepted; else ++refused;
  const ok = validate(document) === valid;
  if (!ok) {
    ++failures;
    console.error(`FAIL: ${name}: expected ${valid ? 'valid' : 'invalid'}`,
                  JSON.stringify(validate.errors));
  }
}

const catalog = JSON.parse(text);
expect('the catalog document', catalog, true);

/** A copy of the catalog changed by `edit`. */
function mutant(edit) {
  const copy = JSON.parse(text);
  edit(copy);
  return copy;
}

expect('document without "version"', mutant((d) => delete d.version), false);
expect('document with an extra member', mutant((d) => { d.extra = 1; }), false);
expect('another schema name', mutant((d) => { d.schema = 'other'; }), false);
const members = Object.keys(catalog.entries[0]);
for (const member of members)
  expect(`entry without "${member}"`, mutant((d) => delete d.entries[3][member]), false);
expect('entry with an extra member', mutant((d) => { d.entries[0].extra = ''; }), false);
expect('arity without "max"', mutant((d) => delete d.entries[0].inputs.max), false);
expect('arity with an extra member', mutant((d) => { d.entries[0].outputs.step = 1; }), false);
expect('target without "realization"', mutant((d) => delete d.entries[0].zil.realization), false);
expect('target with an extra member', mutant((d) => { d.entries[0].kelto.x = 1; }), false);
expect('unknown category', mutant((d) => { d.entries[0].category = 'other'; }), false);
expect('unknown role', mutant((d) => { d.entries[0].role = 'test'; }), false);
expect('unknown effect', mutant((d) => { d.entries[0].effect = 'pure'; }), false);
expect('fractional max', mutant((d) => { d.entries[0].inputs.max = 1.5; }), false);
expect('string max', mutant((d) => { d.entries[0].inputs.max = '1'; }), false);
expect('null min', mutant((d) => { d.entries[0].inputs.min = null; }), false);
expect('no refinement observation', mutant((d) => { d.entries[0].refinement_observations = []; }), false);
expect('operation outside qx.', mutant((d) => { d.entries[0].operation = 'hw.barrier'; }), false);
expect('empty constants', mutant((d) => { d.entries[0].constants = []; }), true);
expect('max null', mutant((d) => { d.entries[0].inputs.max = null; }), true);

console.log(`schema: ${accepted} documents (the catalog and variants it allows) to accept, ` +
            `${refused} altered documents to refuse, ${failures} failures`);
process.exit(failures ? 1 : 0);
