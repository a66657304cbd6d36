'use strict';
// The library's sources as the package's gyp-paths.js lists them, made
// relative to this folder, one a line for binding.gyp.
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const nodeDir = path.join(__dirname, '..', '..', 'node');
const listed = execFileSync(process.execPath, [path.join(nodeDir, 'scripts', 'gyp-paths.js'), 'sources'],
  { encoding: 'utf8' });
for (const file of listed.split('\n').filter(Boolean))
  console.log(path.relative(__dirname, path.resolve(nodeDir, file)).split(path.sep).join('/'));
