#!/bin/sh
# Unpacks the Windows zips as a user would and runs what each holds under
# wine: the generator's zip (the catalog's bytes, the files beside it), the
# command's (RFC 8785's sample canonicalized and digested) and the
# library's (a user's project built against it, a program and a DLL);
# the executables must import only Windows' own DLLs (no mingw runtime).
# Usage: scripts/check-package-windows.sh WINDOWS_BUILD_DIR
# Runs from any folder; each program's status is checked, not only what
# it wrote.
set -eu
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quillex-zip.XXXXXX")
trap 'sh "$root/scripts/wine-session.sh" stop "$work" 2>/dev/null; rm -rf "$work"' EXIT
# Unpacks the zip of $1 into a folder of its own and prints that folder.
unpack() {
  mkdir "$work/$1"
  (cd "$work/$1" && cmake -E tar xf "$(ls "$build/packages/$1"-*-Windows-x86_64.zip)")
  ls -d "$work/$1"/*/
}
catalog=$(unpack quillex-opcode-catalog)
command=$(unpack quillex-canonicalize)
library=$(unpack libqxlower-canonical-json-dev)
exe=${catalog}bin/quillex-opcode-catalog.exe
canonicalize=${command}bin/quillex-canonicalize.exe
share=${catalog}share/quillex
# Each zip holds its own part alone.
[ ! -e "${catalog}bin/quillex-canonicalize.exe" ] && [ ! -e "${command}share" ] &&
  [ ! -e "${library}bin" ] && [ ! -e "${catalog}lib" ] ||
  { echo "package: a zip holds another zip's files" >&2; exit 1; }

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
expected=$root/tests/driver/Inputs/opcode-catalog.json
run_into "$work/catalog.json" "$exe"
cmp "$work/catalog.json" "$expected"
cmp "$share/opcode-catalog.json" "$expected"
test -s "$share/opcode-catalog.schema.json"

sample=$root/tests/canonicalize/Inputs/rfc8785-sample
run_into "$work/sample.json" "$canonicalize" "$sample.json"
cmp "$work/sample.json" "$sample.canonical.json"
# Digests from BCrypt, as sha256sum takes them here.
run_into "$work/digest.txt" "$canonicalize" --digest=sha256 "$sample.json"
[ "$(cut -d' ' -f1 "$work/digest.txt")" = \
  "$(sha256sum < "$sample.canonical.json" | cut -d' ' -f1)" ] ||
  { echo "package: the Windows digest is not sha256sum's" >&2; exit 1; }

# The library: the consumer project cross-built against the unpacked zip
# and the build's LLVM Support, and run under wine.
llvm_dir=$(sed -n 's/^LLVM_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
cmake -DPREFIX="${library%/}" -DWORK_DIR="$work/consumer" \
  -DLLVM_DIR="$llvm_dir" \
  -DTOOLCHAIN_FILE="$root/cmake/platforms/MinGW-w64.cmake" \
  "-DEMULATOR=timeout;300;/usr/lib/wine/wine64" \
  -P "$root/tests/consumer/run-consumer.cmake" >&2
echo "package: the three Windows zips unpack; under wine the generator" \
  "prints the catalog, the command canonicalizes and digests RFC 8785's" \
  "sample, and a project builds against the library and runs"
