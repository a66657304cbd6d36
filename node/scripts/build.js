'use strict';
// The install step: node-gyp builds the addon against the headers of the
// Node.js that runs this script, taken from its own prefix
// (PREFIX/include/node), so that nothing is downloaded.
// Usage: node scripts/build.js [rebuild|build]   (rebuild when not given)
// JOBS sets the compile jobs (all processors when unset).
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const packageDir = path.resolve(__dirname, '..');
const nodeDir = process.env.npm_config_nodedir || path.dirname(path.dirname(process.execPath));
if (!fs.existsSync(path.join(nodeDir, 'include', 'node', 'node_api.h'))) {
  process.stderr.write(
    `quillex-canonical-json: Node.js's headers are not in ${path.join(nodeDir, 'include', 'node')}: ` +
    "install them with Node.js (Debian's nodejs package has them, or libnode-dev), " +
    'or set npm_config_nodedir to the folder that holds include/node\n');
  process.exit(1);
}
const nodeGyp = require.resolve('node-gyp/bin/node-gyp.js', { paths: [packageDir] });
const jobs = process.env.JOBS || String(os.availableParallelism ? os.availableParallelism() : os.cpus().length);
const mode = process.argv[2] || 'rebuild';
const steps = mode === 'build' ? [['configure'], ['build']] : [['rebuild']];
for (const step of steps) {
  const args = [nodeGyp, ...step, `--nodedir=${nodeDir}`];
  if (step[0] !== 'configure') args.push(`--jobs=${jobs}`);
  const run = spawnSync(process.execPath, args, { cwd: packageDir, stdio: 'inherit' });
  if (run.status !== 0) process.exit(run.status === null ? 1 : run.status);
}
