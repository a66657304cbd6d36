// npm pack makes quillex-canonical-json-0.5.0.tgz, which npm install puts
// into an empty project on this machine (its install step builds the addon
// against this Node's headers, downloading none), where both require and
// import work. QX_NODE_PACKAGE_TEST=0 leaves it out.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { packageDir } from './support.mjs';

const skip = process.env.QX_NODE_PACKAGE_TEST === '0' && 'QX_NODE_PACKAGE_TEST=0';

test('the tarball installs into an empty project; require and import work', { skip, timeout: 900000 }, () => {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillex-node-package-'));
  try {
    const run = (command, args, cwd) => execFileSync(command, args, {
      cwd, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'],
      // A headers archive is never fetched: any attempt fails here.
      env: { ...process.env, npm_config_disturl: 'http://127.0.0.1:9/', npm_config_audit: 'false', npm_config_fund: 'false' },
    });
    const packed = JSON.parse(run('npm', ['pack', '--json', '--pack-destination', work], packageDir));
    assert.equal(packed[0].filename, 'quillex-canonical-json-0.5.0.tgz');
    const files = packed[0].files.map((f) => f.path);
    for (const file of ['index.js', 'index.mjs', 'index.d.ts', 'binding.gyp', 'vendor/canonical_json/include/canonical_json/CanonicalJsonBuilder.h'])
      assert.ok(files.includes(file), `the tarball holds ${file}`);
    assert.ok(!files.some((f) => f.startsWith('build/') || f.startsWith('node_modules/')), 'no build output in the tarball');
    assert.ok(!fs.existsSync(path.join(packageDir, 'vendor')), 'postpack removed vendor/');

    const project = path.join(work, 'project');
    fs.mkdirSync(project);
    fs.writeFileSync(path.join(project, 'package.json'), '{"name":"user-project","version":"1.0.0","private":true}\n');
    run('npm', ['install', '--no-package-lock', path.join(work, 'quillex-canonical-json-0.5.0.tgz')], project);

    const required = run(process.execPath, ['-e',
      "const q = require('quillex-canonical-json');" +
      "console.log(q.canonicalize({b: [1.0, 'é'], a: 1e21}));" +
      "try { q.canonicalizeText('{\"a\":1,\"a\":2}') } catch (e) { console.log(e instanceof q.CanonicalJsonError, e.kind, e.offset) }"], project);
    assert.equal(required, '{"a":1e+21,"b":[1,"é"]}\ntrue duplicate_member_name 7\n');
    fs.writeFileSync(path.join(project, 'use.mjs'),
      "import q, { canonicalize, canonicalizeText, isCanonical, CanonicalJsonError } from 'quillex-canonical-json';\n" +
      "console.log(canonicalize([true, null]), canonicalizeText(Buffer.from('[1e2]')).toString(), isCanonical('[1]\\n'),\n" +
      "  q.CanonicalJsonError === CanonicalJsonError);\n");
    assert.equal(run(process.execPath, ['use.mjs'], project), '[true,null] [100] true true\n');
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
});
