// Times node's canonicalize(JSON.parse(text)) (npm `canonicalize`) on JSON
// documents, text in, canonical text out, warmed up in this one process:
// reading the file and decoding it into a string are left out, as the text
// is already in memory for canonicalizeJsonText too.
//
// Prints one JSON object a line for each file: its name, bytes, the least
// and the median milliseconds of one call, the runs, and the SHA-256 of the
// canonical text's UTF-8 bytes (compared with quillex-canonicalize's output
// by scripts/bench-text.sh). JSON.parse refusing a file ends the run with
// status 1: every document must be JSON that node reads.
//
// Usage: node canonicalize-text-node.mjs [--seconds=S] FILE...
//   each file is warmed up for at least 10 calls and S/3 seconds, then timed
//   for at least 15 calls and S seconds (default 2)
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { basename } from 'node:path';
import canonicalize from 'canonicalize';

const args = process.argv.slice(2);
let seconds = 2;
const files = [];
for (const arg of args) {
  if (arg.startsWith('--seconds=')) seconds = Number(arg.slice(10));
  else files.push(arg);
}

const once = (text) => canonicalize(JSON.parse(text));
const now = () => Number(process.hrtime.bigint()) / 1e6;

for (const file of files) {
  const text = readFileSync(file, 'utf8');
  let canonical;
  try {
    canonical = once(text);
  } catch (error) {
    console.error(`${file}: JSON.parse refused it: ${error.message}`);
    process.exit(1);
  }
  const sha256 = createHash('sha256').update(canonical, 'utf8').digest('hex');

  for (let start = now(), calls = 0; calls < 10 || now() - start < seconds * 1e3 / 3; ++calls)
    once(text);
  const times = [];
  for (let start = now(); times.length < 15 || now() - start < seconds * 1e3;) {
    const before = now();
    once(text);
    times.push(now() - before);
  }
  times.sort((a, b) => a - b);
  console.log(JSON.stringify({
    document: basename(file, '.json'),
    bytes: Buffer.byteLength(text, 'utf8'),
    least_ms: times[0],
    median_ms: times[times.length >> 1],
    runs: times.length,
    sha256,
  }));
}
