// Times the npm package `canonicalize` on a JSON document, parse excluded:
// prints the least milliseconds of one call over the runs (on a shared
// machine, interference only ever adds time).
// Usage: node canonicalize-npm.mjs FILE [RUNS]
import { readFileSync } from 'node:fs';
import canonicalize from 'canonicalize';

const [file, runsText] = process.argv.slice(2);
const value = JSON.parse(readFileSync(file, 'utf8'));
const runs = Number(runsText ?? 30);
for (let i = 0; i < 5; ++i) canonicalize(value); // warm-up
const times = [];
for (let i = 0; i < runs; ++i) {
  const start = process.hrtime.bigint();
  canonicalize(value);
  times.push(Number(process.hrtime.bigint() - start) / 1e6);
}
console.log(Math.min(...times).toFixed(3));
