#!/bin/sh
# The deb-src entry llvm-support.sh adds, read from each kind of Debian 12
# machine: a deb822 debian.sources (a cloud image), a one-line sources.list
# (the installer's), with and without options; and a machine with neither,
# which is refused with a message naming both files.
# Usage: tests/scripts/source-entry-test.sh scripts/llvm-support.sh
set -eu
script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/quillex-sources.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME DEB822-TEXT ONE-LINE-TEXT EXPECTED-OUTPUT
expect() {
  printf '%s' "$2" >"$work/debian.sources"
  printf '%s' "$3" >"$work/sources.list"
  actual=$(sh "$script" source-entry "$work/debian.sources" "$work/sources.list" 2>&1) || true
  if [ "$actual" != "$4" ]; then
    printf 'source-entry: %s\n  expected: %s\n  actual:   %s\n' "$1" "$4" "$actual" >&2
    failures=$((failures + 1))
  fi
}

expect "deb822" \
  'Types: deb
URIs: http://archive.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
' '' \
  '/etc/apt/sources.list.d/quillex-llvm-source.sources
Types: deb-src
URIs: http://archive.example/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'

expect "one line, after updates and security" '' \
  '# deb cdrom:[Debian GNU/Linux 12]/ bookworm main
deb http://security.example/debian-security bookworm-security main
deb http://archive.example/debian/ bookworm-updates main
deb http://archive.example/debian/ bookworm main non-free-firmware
' \
  '/etc/apt/sources.list.d/quillex-llvm-source.list
deb-src http://archive.example/debian/ bookworm main'

expect "one line with options" '' \
  'deb [arch=amd64 signed-by=/usr/share/keyrings/k.gpg] http://archive.example/debian bookworm main contrib
' \
  '/etc/apt/sources.list.d/quillex-llvm-source.list
deb-src [arch=amd64 signed-by=/usr/share/keyrings/k.gpg] http://archive.example/debian bookworm main'

expect "neither" '' '' \
  "llvm-support: no Debian archive for bookworm in $work/debian.sources (URIs and Signed-By) or in $work/sources.list (a 'deb URI bookworm main' line)"

[ "$failures" -eq 0 ] && echo "source-entry: every kind of machine gives its entry"
exit "$failures"
