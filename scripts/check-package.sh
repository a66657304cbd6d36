#!/bin/sh
# Installs the Debian packages the way a user would (the generator's, the
# command's and the library's), runs each program from its package, builds
# a user's project against the installed library, and removes them again.
# Usage: scripts/check-package.sh PACKAGE_DIR (a build folder's packages/)
set -eu
dir=$1
root=$(cd "$(dirname "$0")/.." && pwd)
packages="quillex-opcode-catalog quillex-canonicalize libqxlower-canonical-json-dev"
debs=""
for package in $packages; do
  debs="$debs $(realpath "$(ls "$dir/${package}"_*.deb)")"
done
run=""
[ "$(id -u)" -eq 0 ] || run="sudo"
work=$(mktemp -d "${TMPDIR:-/tmp}/quillex-package.XXXXXX")
# shellcheck disable=SC2086 # one word a package
trap 'rm -rf "$work"; $run apt-get remove -y -q $packages >&2' EXIT
# shellcheck disable=SC2086
$run apt-get install -y -q $debs >&2

# Each file in the package named for it.
for owned in quillex-opcode-catalog:/usr/bin/quillex-opcode-catalog \
    quillex-opcode-catalog:/usr/share/quillex/opcode-catalog.json \
    quillex-canonicalize:/usr/bin/quillex-canonicalize \
    libqxlower-canonical-json-dev:/usr/lib/libcanonical_json.a; do
  owner=$(dpkg-query -S "${owned#*:}" | cut -d: -f1)
  [ "$owner" = "${owned%%:*}" ] ||
    { echo "package: ${owned#*:} is in $owner, not ${owned%%:*}" >&2; exit 1; }
done

# quillex-opcode-catalog: the generator, its document and the schema.
expected=$root/tests/driver/Inputs/opcode-catalog.json
/usr/bin/quillex-opcode-catalog | cmp - "$expected"
cmp /usr/share/quillex/opcode-catalog.json "$expected"
test -s /usr/share/quillex/opcode-catalog.schema.json

# quillex-canonicalize: the command. Digests come from libcrypto, linked
# into the program: the package needs no library of its own.
sample=$root/tests/canonicalize/Inputs/rfc8785-sample
/usr/bin/quillex-canonicalize "$sample.json" | cmp - "$sample.canonical.json"
digest=$(/usr/bin/quillex-canonicalize --digest=sha256 < "$sample.json")
[ "$digest" = "$(sha256sum < "$sample.canonical.json")" ] ||
  { echo "package: the digest is not sha256sum's" >&2; exit 1; }

# libqxlower-canonical-json-dev: a user's project, a program and a shared
# object, built against /usr with the LLVM the package depends on.
llvm_dir=$(sed -n 's/^LLVM_DIR:[A-Z]*=//p' "$dir/../CMakeCache.txt")
cmake -DPREFIX=/usr -DWORK_DIR="$work/consumer" -DLLVM_DIR="$llvm_dir" \
  -P "$root/tests/consumer/run-consumer.cmake" >&2
echo "package: $packages install; the generator prints the catalog, the" \
  "command canonicalizes and digests, a project builds against the library"
