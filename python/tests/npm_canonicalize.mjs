// npm canonicalize(JSON.parse(line)) of each line of standard input, one
// line out each: the oracle of the Python module's tests.
import canonicalize from "canonicalize";
import { readFileSync } from "node:fs";

const lines = readFileSync(0, "utf8").split("\n");
lines.pop();
process.stdout.write(lines.map((line) => canonicalize(JSON.parse(line)) + "\n").join(""));
