'use strict';
// npm pack's steps: "copy" puts the library's sources and headers into
// vendor/canonical_json before the tarball is made (a user has no copy of
// the library), "remove" takes them away again afterwards.
const fs = require('node:fs');
const path = require('node:path');

const packageDir = path.resolve(__dirname, '..');
const library = path.join(path.dirname(packageDir), 'canonical_json');
const vendor = path.join(packageDir, 'vendor');

const action = process.argv[2];
fs.rmSync(vendor, { recursive: true, force: true });
if (action === 'copy') {
  fs.cpSync(library, path.join(vendor, 'canonical_json'), {
    recursive: true,
    filter: (source) => fs.statSync(source).isDirectory() || /\.(cpp|h|inc|def)$/.test(source),
  });
} else if (action !== 'remove') {
  process.stderr.write(`vendor.js: unknown action ${action}\n`);
  process.exit(1);
}
