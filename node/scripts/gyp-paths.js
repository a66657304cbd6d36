'use strict';
// What binding.gyp builds from and links, printed one item a line for gyp's
// <!@(...) expansion:
//   sources   the library's C++ sources
//   includes  its include folders: the library's, LLVM's, Dragonbox's
//   defines   LLVM's preprocessor definitions
//   libraries LLVM Support's static archives and the system libraries
//
// The library comes from vendor/ inside the package (npm pack copies it
// there) or, in the repository, from the folder beside this package.
// LLVM is found through llvm-config, or QX_LLVM_CONFIG when set.
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const packageDir = path.resolve(__dirname, '..');

function fail(message) {
  process.stderr.write(`quillex-canonical-json: ${message}\n`);
  process.exit(1);
}

function libraryRoot() {
  for (const root of [path.join(packageDir, 'vendor'), path.dirname(packageDir)]) {
    if (fs.existsSync(path.join(root, 'canonical_json', 'include', 'canonical_json')))
      return root;
  }
  fail('the canonical_json library sources are missing (neither vendor/ nor ../canonical_json)');
}

function cppFiles(dir) {
  const found = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    // Platform folders, as LLVM names them: the other platform's are left out.
    if (entry.isDirectory() && entry.name === (process.platform === 'win32' ? 'Unix' : 'Windows'))
      continue;
    if (entry.isDirectory()) found.push(...cppFiles(full));
    else if (entry.name.endsWith('.cpp')) found.push(full);
  }
  return found.sort();
}

let llvmConfigOutput;
function llvmConfig(...args) {
  const tool = process.env.QX_LLVM_CONFIG || 'llvm-config';
  try {
    return execFileSync(tool, args, { encoding: 'utf8' }).trim();
  } catch (error) {
    fail(`${tool} ${args.join(' ')} failed (install Debian's llvm-dev, or set QX_LLVM_CONFIG): ${error.message}`);
  }
}

function dragonboxInclude() {
  const candidates = fs.readdirSync('/usr/include')
    .filter((name) => name.startsWith('dragonbox-'))
    .map((name) => path.join('/usr/include', name))
    .filter((dir) => fs.existsSync(path.join(dir, 'dragonbox', 'dragonbox.h')))
    .sort();
  if (candidates.length === 0)
    fail("dragonbox/dragonbox.h is missing (install Debian's libdragonbox-dev)");
  return candidates[candidates.length - 1];
}

function fastFloatInclude() {
  for (const dir of ['/usr/include', '/usr/local/include']) {
    if (fs.existsSync(path.join(dir, 'fast_float', 'fast_float.h'))) return dir;
  }
  fail("fast_float/fast_float.h is missing (install Debian's libfast-float-dev)");
}

const relative = (file) => path.relative(packageDir, file).split(path.sep).join('/');

const what = process.argv[2];
const root = libraryRoot();
let items;
if (what === 'sources') {
  items = cppFiles(path.join(root, 'canonical_json')).map(relative);
} else if (what === 'includes') {
  const cxxflags = llvmConfig('--cxxflags').split(/\s+/);
  items = [
    path.join(root, 'canonical_json', 'include'),
    root,
    ...cxxflags.filter((flag) => flag.startsWith('-I')).map((flag) => flag.slice(2)),
    dragonboxInclude(),
  ];
  const fastFloat = fastFloatInclude();
  if (fastFloat !== '/usr/include') items.push(fastFloat);
} else if (what === 'defines') {
  items = llvmConfig('--cxxflags').split(/\s+/)
    .filter((flag) => flag.startsWith('-D')).map((flag) => flag.slice(2));
} else if (what === 'libraries') {
  const libdir = llvmConfig('--libdir');
  items = ['LLVMSupport', 'LLVMDemangle'].map((name) => path.join(libdir, `lib${name}.a`));
  for (const archive of items) {
    if (!fs.existsSync(archive)) fail(`${archive} is missing (install Debian's llvm-dev)`);
  }
  // Of LLVM's system libraries, the platform's own that Support may need.
  const system = llvmConfig('--link-static', '--system-libs').split(/\s+/);
  items.push(...system.filter((flag) => /^-l(rt|dl|m|z|tinfo|pthread)$/.test(flag)), '-lpthread');
} else {
  fail(`gyp-paths.js: unknown list ${what}`);
}
process.stdout.write(items.join('\n') + '\n');
