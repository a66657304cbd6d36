// The node peer of the --lines benchmark: reads JSON Lines line by line, as
// a user would with readline, and writes canonicalize(JSON.parse(line)) and
// an LF for each record (npm `canonicalize`) to standard output.
// Usage: node canonicalize-lines-node.mjs FILE > OUT
import { createReadStream } from 'node:fs';
import { createInterface } from 'node:readline';
import canonicalize from 'canonicalize';

const lines = createInterface({ input: createReadStream(process.argv[2]), crlfDelay: Infinity });
let out = [];
let size = 0;
for await (const line of lines) {
  if (line.trim() === '') continue;
  const text = canonicalize(JSON.parse(line)) + '\n';
  out.push(text);
  size += text.length;
  if (size > 1 << 20) {
    if (!process.stdout.write(out.join(''))) await new Promise((r) => process.stdout.once('drain', r));
    out = [];
    size = 0;
  }
}
process.stdout.write(out.join(''));
