#!/bin/sh
# Installs the generator's Debian package the way a user would, checks what
# it put in place, and removes it again.
# Usage: scripts/check-package.sh PACKAGE_DIR
set -eu
deb=$(ls "$1"/quillex-opcode-catalog_*.deb)
run=""
[ "$(id -u)" -eq 0 ] || run="sudo"
$run apt-get install -y -q "$(realpath "$deb")" >&2
trap '$run apt-get remove -y -q quillex-opcode-catalog >&2' EXIT
expected=tests/driver/Inputs/opcode-catalog.json
/usr/bin/quillex-opcode-catalog | cmp - "$expected"
cmp /usr/share/quillex/opcode-catalog.json "$expected"
test -s /usr/share/quillex/opcode-catalog.schema.json
/usr/bin/quillex-canonicalize tests/canonicalize/Inputs/rfc8785-sample.json |
  cmp - tests/canonicalize/Inputs/rfc8785-sample.canonical.json
# Digests come from libcrypto, linked into the program: the package needs
# no library of its own.
digest=$(/usr/bin/quillex-canonicalize --digest=sha256 \
  < tests/canonicalize/Inputs/rfc8785-sample.json)
[ "$digest" = "$(sha256sum < tests/canonicalize/Inputs/rfc8785-sample.canonical.json)" ] ||
  { echo "package: the digest is not sha256sum's" >&2; exit 1; }
echo "package: $(basename "$deb") installs, runs and prints the catalog"
