#!/usr/bin/env bash
# The Node.js package's benchmark of make bench: canonicalizeText and
# canonicalize against npm canonicalize on the text benchmark's generated
# and public documents (scripts/bench-text.sh writes them), in one warmed
# node process; bench/node-bench.mjs says how it measures.
# Usage: scripts/bench-node.sh BUILD_DIR
# Needs: make node (node/build/Release), node_modules/canonicalize, and the
# documents of BUILD_DIR/bench-results/text/documents. Builds the roads not
# taken (bench/node-roads) with the package's node-gyp, against the same
# headers.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
documents=$build/bench-results/text/documents
[ -f "$source_dir/node/build/Release/quillex_canonical_json.node" ] ||
  { echo "bench-node.sh: the addon is not built (make node)" >&2; exit 1; }
shapes=$(cat "$build/bench-results/text/shapes.txt")
files=()
for shape in $shapes; do files+=("$documents/$shape.json"); done
node_dir=$(dirname "$(dirname "$(readlink -f "$(command -v node)")")")
(cd "$source_dir/bench/node-roads" &&
  node "$source_dir/node/node_modules/node-gyp/bin/node-gyp.js" rebuild \
    --nodedir="$node_dir" --jobs="${JOBS:-4}" >/dev/null 2>&1) ||
  echo "bench-node.sh: bench/node-roads did not build; the roads not taken are left out" >&2
cd "$source_dir" && node --expose-gc bench/node-bench.mjs --seconds="${QX_NODE_BENCH_SECONDS:-1.5}" "${files[@]}"
