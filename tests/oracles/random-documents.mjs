// Writes random JSON documents, each followed by what the npm package
// `canonicalize` (an RFC 8785 implementation) makes of it, every record
// ended by a NUL byte, which neither text can hold:
//   seed <N> NUL  document NUL  canonical NUL  document NUL  canonical NUL ...
// Usage: node random-documents.mjs [--seed N] [--count N] [--older-parser]
import canonicalize from 'canonicalize';
import { JsonTokens } from './json-tokens.mjs';
import { Random, seedFromArguments, numberOption } from './random.mjs';

const seed = seedFromArguments();
const count = numberOption('--count', 10000);
const random = new Random(seed);
// The documents are read on our side by llvm::json::parse: see JsonTokens
// for what it misreads and how the documents avoid it.
const tokens = new JsonTokens(random, {
  olderParser: process.argv.includes('--older-parser'),
});

const records = [`seed ${seed}`];
for (let n = 0; n < count; ++n) {
  const document = tokens.whitespace() + tokens.value(random.below(3)) +
                   tokens.whitespace();
  records.push(document, canonicalize(JSON.parse(document)));
}
process.stdout.write(records.join('\0') + '\0');
