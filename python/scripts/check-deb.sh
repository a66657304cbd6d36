#!/bin/sh
# Installs python3-quillex-canonical-json with apt-get, imports it with
# Debian's /usr/bin/python3 from a folder that holds no part of the
# project, and removes it again.
# Usage: python/scripts/check-deb.sh PACKAGE_DIR
set -eu
deb=$(ls "$1"/python3-quillex-canonical-json_*.deb)
run=""
[ "$(id -u)" -eq 0 ] || run="sudo"
$run apt-get install -y -q "$(realpath "$deb")" >&2
trap '$run apt-get remove -y -q python3-quillex-canonical-json >&2' EXIT
elsewhere=$(mktemp -d)
(cd "$elsewhere" && env -u PYTHONPATH /usr/bin/python3 -I -c '
import quillex_canonical_json as q
assert q.__file__.startswith("/usr/lib/python3/dist-packages/"), q.__file__
assert q.dumps({"b": [1.0, "\u20ac"], "a": None}) == b"{\"a\":null,\"b\":[1,\"\xe2\x82\xac\"]}"
assert q.canonicalize(b"[1E3, 0.10]") == b"[1000,0.1]"
try:
    q.canonicalize(b"{\"a\":1,\"a\":2}")
    raise SystemExit("a duplicate name was accepted")
except q.CanonicalJsonError as e:
    assert e.kind == "duplicate_member_name" and str(e) == "1:8: duplicate member name", e
')
rmdir "$elsewhere"
echo "package: $(basename "$deb") installs and imports with /usr/bin/python3"
