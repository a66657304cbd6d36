// The Node.js package against npm canonicalize, in one warmed process (make
// bench, through scripts/bench-node.sh):
//   text:  canonicalizeText(text)  vs  canonicalize(JSON.parse(text))
//   value: canonicalize(value)     vs  npm canonicalize(value)
// on every document given and on smaller cuts of each (the first members or
// elements that fit 1, 4 and 16 KiB); then the fixed cost of a call on
// tiny texts, the roads a value can take to the library, and the memory of
// a million small calls.
//
// Each figure is the least time of one call over ROUNDS rounds; a round
// times each contender for at least SECONDS/ROUNDS seconds, the contenders
// in turn, so that the peer runs in the same conditions. Each call's result
// is read to its last character: npm canonicalize returns a rope of the
// pieces it concatenated, which V8 makes flat only when it is read (for a
// digest, a write, a comparison), and that cost is the peer's too.
//
// Usage: node node-bench.mjs [--seconds=S] [--rounds=R] FILE...
// Prints a table and writes nothing else.
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
import npmCanonicalize from 'canonicalize';

const require = createRequire(import.meta.url);
const quillex = require('../node');
const { canonicalize, canonicalizeText, isCanonical } = quillex;

let seconds = 1.5;
let rounds = 5;
const files = [];
for (const arg of process.argv.slice(2)) {
  if (arg.startsWith('--seconds=')) seconds = Number(arg.slice(10));
  else if (arg.startsWith('--rounds=')) rounds = Number(arg.slice(9));
  else files.push(arg);
}

const now = () => Number(process.hrtime.bigint());
let sink = 0;
/** Reads a result as its user would, to its last character. */
const read = (result) => (typeof result === 'string' ? result.charCodeAt(result.length - 1) : result.length);

/** Nanoseconds of one call of each function: the least of the rounds. */
function race(functions, budgetSeconds = seconds) {
  const best = functions.map(() => Infinity);
  for (const f of functions) for (let i = 0; i < 3; i++) sink += read(f());
  const slice = (budgetSeconds * 1e9) / rounds / functions.length;
  for (let round = 0; round < rounds; round++) {
    functions.forEach((f, index) => {
      // Batches of calls, each batch timed; the round lasts `slice`.
      const start = now();
      let batch = 1;
      while (now() - start < slice) {
        const t0 = now();
        for (let i = 0; i < batch; i++) sink += read(f());
        const per = (now() - t0) / batch;
        if (per < best[index]) best[index] = per;
        if (per * batch < 2e6) batch *= 2;
      }
    });
  }
  return best;
}

/** The first members or elements of `value` whose text fits `bytes`. */
function cut(value, bytes) {
  if (Array.isArray(value)) {
    const out = [];
    for (const element of value) {
      out.push(element);
      if (JSON.stringify(out).length > bytes) { out.pop(); break; }
    }
    if (out.length === 0 && value.length > 0) return cut(value[0], bytes);
    return out;
  }
  if (value !== null && typeof value === 'object') {
    const out = {};
    for (const key of Object.keys(value)) {
      out[key] = value[key];
      if (JSON.stringify(out).length > bytes) {
        delete out[key];
        if (Object.keys(out).length === 0) out[key] = cut(value[key], bytes - key.length - 8);
        break;
      }
    }
    return out;
  }
  return value;
}

const ms = (ns) => (ns >= 1e6 ? `${(ns / 1e6).toFixed(2)} ms` : `${(ns / 1e3).toFixed(1)} µs`);
const rows = [];

const documents = [];
for (const file of files) {
  const text = readFileSync(file, 'utf8');
  const value = JSON.parse(text);
  const name = basename(file, '.json');
  documents.push({ name, text, value });
  for (const size of [1024, 4096, 16384]) {
    const small = cut(value, size);
    // Written indented as the whole document is, where it is.
    const indented = /^[[{]\s*\n( +)/.exec(text);
    const cutText = JSON.stringify(small, null, indented ? indented[1].length : undefined);
    if (cutText.length >= 1024 && cutText.length < text.length / 2)
      documents.push({ name: `${name}@${(size / 1024)}K`, text: cutText, value: small });
  }
}

console.log(`node ${process.version}, least of ${rounds} rounds, ${seconds} s per figure`);
console.log('');
console.log('document                         bytes   canonicalizeText   npm(JSON.parse)  ratio   canonicalize(v)   npm(v)   ratio');
for (const { name, text, value } of documents) {
  const expected = npmCanonicalize(JSON.parse(text));
  if (canonicalizeText(text) !== expected || canonicalize(value) !== expected)
    throw new Error(`${name}: the canonical text differs from npm canonicalize's`);
  const [ourText, npmText] = race([() => canonicalizeText(text), () => npmCanonicalize(JSON.parse(text))]);
  const [ourValue, npmValue] = race([() => canonicalize(value), () => npmCanonicalize(value)]);
  rows.push({ name, bytes: Buffer.byteLength(text), textRatio: npmText / ourText, valueRatio: npmValue / ourValue });
  console.log(`${name.padEnd(28)} ${String(Buffer.byteLength(text)).padStart(9)}  ${ms(ourText).padStart(12)} ${ms(npmText).padStart(16)} ${(npmText / ourText).toFixed(2).padStart(6)}x  ${ms(ourValue).padStart(12)} ${ms(npmValue).padStart(12)} ${(npmValue / ourValue).toFixed(2).padStart(6)}x`);
}
const least = (key) => Math.min(...rows.map((r) => r[key]));
console.log(`least ratio: text ${least('textRatio').toFixed(2)}x (target >= 8), value ${least('valueRatio').toFixed(2)}x (target >= 1, ambition 2)`);

console.log('');
console.log('fixed cost of a call (tiny texts and values)');
const tiny = [
  ['canonicalizeText("1")', () => canonicalizeText('1'), () => npmCanonicalize(JSON.parse('1'))],
  ['canonicalizeText(\'{"a":1}\')', () => canonicalizeText('{"a":1}'), () => npmCanonicalize(JSON.parse('{"a":1}'))],
  ['canonicalizeText(Buffer \'{"a":1}\')', (() => { const b = Buffer.from('{"a":1}'); return () => canonicalizeText(b); })(), () => npmCanonicalize(JSON.parse('{"a":1}'))],
  ['isCanonical(\'{"a":1}\')', () => String(isCanonical('{"a":1}')), () => npmCanonicalize(JSON.parse('{"a":1}'))],
  ['canonicalize(1)', () => canonicalize(1), () => npmCanonicalize(1)],
  ['canonicalize({a:1})', () => canonicalize({ a: 1 }), () => npmCanonicalize({ a: 1 })],
  ['canonicalize(record of 6)', (() => { const r = { id: 1, b: 'x', c: true, d: null, e: 0.5, f: [1] }; return () => canonicalize(r); })(),
    (() => { const r = { id: 1, b: 'x', c: true, d: null, e: 0.5, f: [1] }; return () => npmCanonicalize(r); })()],
];
for (const [name, ours, peer] of tiny) {
  const [a, b] = race([ours, peer], seconds / 2);
  console.log(`${name.padEnd(36)} ${(a).toFixed(0).padStart(6)} ns   npm ${(b).toFixed(0).padStart(6)} ns   ratio ${(b / a).toFixed(2)}x`);
}

// The roads a value can take to the library, on the whole documents. Only
// the tape keeps every refusal: JSON.stringify writes NaN and infinities as
// null and -0 as 0, so its road is shown as a bound, not a choice. The
// walks in C++ (bench/node-roads, where it is built) are bare, with no
// toJSON or cycle check: bounds on what a complete walk of theirs costs.
let roads = null;
try {
  roads = require('./node-roads/build/Release/roads.node');
} catch {
  roads = null;
}
console.log('');
console.log('roads of canonicalize(value): the tape (taken), and JSON.stringify then the text road (no NaN or -0 refusal)' +
  (roads ? ', and bare walks in C++ through Node-API and through V8\'s API' : ''));
for (const { name, value } of documents.filter((d) => !d.name.includes('@'))) {
  const contenders = [() => canonicalize(value), () => canonicalizeText(JSON.stringify(value)), () => JSON.stringify(value)];
  if (roads) contenders.push(() => roads.napiWalk(value), () => roads.v8Walk(value));
  const [tape, viaText, stringifyAlone, napiWalk, v8Walk] = race(contenders, seconds);
  let line = `${name.padEnd(28)} tape ${ms(tape).padStart(10)}   stringify+text ${ms(viaText).padStart(10)}   JSON.stringify alone ${ms(stringifyAlone).padStart(10)}`;
  if (roads) line += `   Node-API walk ${ms(napiWalk).padStart(10)}   V8 walk ${ms(v8Walk).padStart(10)}`;
  console.log(line);
}

// The memory of a million small calls, in a process of its own.
console.log('');
const child = spawnSync(process.execPath, ['--expose-gc', '--input-type=module', '-e', `
  import { createRequire } from 'node:module';
import { spawnSync } from 'node:child_process';
  const { canonicalize, canonicalizeText } = createRequire(${JSON.stringify(import.meta.url)})('../node');
  const small = { id: 7, name: 'n\\u00e9', tags: ['a', 'b'], score: 0.25 };
  const text = JSON.stringify(small);
  const round = (n) => { for (let i = 0; i < n; i++) { canonicalize(small); canonicalizeText(text); } };
  round(100000); gc();
  const before = process.memoryUsage.rss();
  round(1000000); gc();
  const after = process.memoryUsage.rss();
  console.log('memory of a million calls of canonicalize and of canonicalizeText on a small record: resident '
    + (before / 2 ** 20).toFixed(1) + ' MiB after 100,000 calls, ' + (after / 2 ** 20).toFixed(1) + ' MiB after a million more');
`], { encoding: 'utf8' });
process.stdout.write(child.stdout + child.stderr);
if (sink === 0) console.log('');
