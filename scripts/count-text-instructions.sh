#!/usr/bin/env bash
# Instructions of one canonicalizing call on each document (the command's
# JsonTextCanonicalizer::canonicalize, the reader and writer that
# canonicalizeJsonText shares), counted by callgrind inside
# quillex-canonicalize (reading the file and writing the output are left
# out), and what they come to a byte. Repeatable on a busy
# machine, unlike times. The count starts at the overload that every call
# reaches (the one of a text alone jumps to it, and a toggle on both would
# turn the count off again there).
# Usage: scripts/count-text-instructions.sh BUILD_DIR FILE...
set -euo pipefail
build=$1
shift
limits=(--max-output-bytes=1000000000000 --max-structural-work=1000000000000
  --max-string-bytes=1000000000000 --max-total-string-bytes=1000000000000
  --max-array-elements=1000000000000 --max-object-members=1000000000000
  --max-depth=4096)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
printf '%-22s %10s %12s %7s\n' document bytes instructions 'a byte'
for file in "$@"; do
  valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='qxlower::JsonTextCanonicalizer::canonicalize(llvm::StringRef, *' \
    "$build/bin/quillex-canonicalize" "${limits[@]}" "$file" > /dev/null 2>&1
  count=$(callgrind_annotate "$out" | sed -n 's/^\([0-9,]*\).*PROGRAM TOTALS.*/\1/p' | tr -d ,)
  size=$(stat -c %s "$file")
  printf '%-22s %10d %12d %7.1f\n' "$(basename "$file" .json)" "$size" "$count" \
    "$(echo "$count / $size" | bc -l)"
done
