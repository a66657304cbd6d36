#!/usr/bin/env bash
# The Python module's benchmark of make bench: bench/python-bench.py on the
# text benchmark's documents (generated, and the public ones that
# scripts/bench-text.sh copies beside them) and on two small records cut
# from them. Figures in BUILD_DIR/bench-results/python/.
# Usage: scripts/bench-python.sh BUILD_DIR   (built with -DQX_PYTHON=ON)
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=$build/bench-results/python
documents=$build/bench-results/text/documents
python=$(sed -n 's/^PYTHON_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -x "$python" ] && [ -d "$build/python/quillex_canonical_json" ] ||
  { echo "bench-python.sh: $build has no Python module (configure with -DQX_PYTHON=ON)" >&2; exit 1; }
[ -f "$documents/records.json" ] ||
  python3 "$source_dir/bench/make-text-documents.py" "$documents" 2> /dev/null
mkdir -p "$work"
# Small texts, where a call's fixed cost counts most: one record of
# records.json (about 130 bytes) and the first 8 (about 1 KiB).
"$python" - "$documents/records.json" "$work" <<'PY'
import json, sys
records = json.load(open(sys.argv[1]))
records = records if isinstance(records, list) else next(iter(records.values()))
open(f"{sys.argv[2]}/record-1.json", "w").write(json.dumps(records[0]))
open(f"{sys.argv[2]}/records-8.json", "w").write(json.dumps(records[:8], indent=1))
PY
files=("$work/record-1.json" "$work/records-8.json")
for file in "$documents"/*.json; do files+=("$file"); done
echo
echo "== quillex_canonical_json, the Python module, against json and a pure-Python serializer ($("$python" -c 'import sys; print(sys.version.split()[0])'), load average $(cut -d' ' -f1-3 /proc/loadavg))"
PYTHONPATH="$build/python:$source_dir/bench" "$python" "$source_dir/bench/python-bench.py" \
  "$work/python-bench.json" "${files[@]}"
