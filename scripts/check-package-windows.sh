#!/bin/sh
# Unpacks the zip of the Windows programs as a user would and runs the
# programs from it under wine: the catalog's bytes, the files beside it,
# RFC 8785's sample canonicalized, and executables that import only
# Windows' own DLLs (no mingw runtime).
# Usage: scripts/check-package-windows.sh WINDOWS_BUILD_DIR
# Runs from any folder; each program's status is checked, not only what
# it wrote.
set -eu
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
zip=$(ls "$build"/packages/quillex-opcode-catalog-*-Windows-x86_64.zip)
expected=$root/tests/driver/Inputs/opcode-catalog.json
work=$(mktemp -d "${TMPDIR:-/tmp}/quillex-zip.XXXXXX")
trap 'sh "$root/scripts/wine-session.sh" stop "$work" 2>/dev/null; rm -rf "$work"' EXIT
(cd "$work" && cmake -E tar xf "$zip")
exe=$(ls "$work"/*/bin/quillex-opcode-catalog.exe)
canonicalize=$(dirname "$exe")/quillex-canonicalize.exe
share=$(dirname "$(dirname "$exe")")/share/quillex

sh "$root/scripts/wine-session.sh" start "$work"
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all
system32=$WINEPREFIX/drive_c/windows/system32
for dll in $(x86_64-w64-mingw32-objdump -p "$exe" "$canonicalize" |
    sed -n 's/^\tDLL Name: //p' | sort -u); do
  lower=$(echo "$dll" | tr '[:upper:]' '[:lower:]')
  if [ ! -e "$system32/$lower" ]; then
    echo "package: a program imports $dll, which is no Windows DLL" >&2
    exit 1
  fi
done
# Runs a program under wine into a file: its status is the script's.
run_into() {
  out=$1
  shift
  if ! timeout 300 /usr/lib/wine/wine64 "$@" </dev/null >"$out"; then
    echo "package: $(basename "$1") failed under wine" >&2
    exit 1
  fi
}
run_into "$work/catalog.json" "$exe"
cmp "$work/catalog.json" "$expected"
cmp "$share/opcode-catalog.json" "$expected"
run_into "$work/sample.json" "$canonicalize" \
  "$root/tests/canonicalize/Inputs/rfc8785-sample.json"
cmp "$work/sample.json" "$root/tests/canonicalize/Inputs/rfc8785-sample.canonical.json"
# Digests from BCrypt, as sha256sum takes them here.
run_into "$work/digest.txt" "$canonicalize" --digest=sha256 \
  "$root/tests/canonicalize/Inputs/rfc8785-sample.json"
[ "$(cut -d' ' -f1 "$work/digest.txt")" = \
  "$(sha256sum < "$root/tests/canonicalize/Inputs/rfc8785-sample.canonical.json" | cut -d' ' -f1)" ] ||
  { echo "package: the Windows digest is not sha256sum's" >&2; exit 1; }
test -s "$share/opcode-catalog.schema.json"
echo "package: $(basename "$zip") unpacks, and its programs run under wine:" \
  "the catalog, and RFC 8785's sample canonicalized and digested"
