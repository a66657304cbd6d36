#!/bin/sh
# Runs PROGRAM with OPTION (--help or --version) and writes what it prints
# in the layout help2man reads: LLVM's "  --option   - text" becomes
# "  --option  text", an option's values ("    =sha256  -   SHA-256") lines
# of its text, and "USAGE:" help2man's "Usage:".
# Usage: help-for-man.sh PROGRAM OPTION
set -eu
"$1" "$2" | sed \
  -e 's/^OVERVIEW: //' \
  -e 's/^USAGE: /Usage: /' \
  -e '/^OPTIONS:$/d' \
  -e 's/^\(  -[^ ]*\)  *- /\1  /' \
  -e 's/^    =\([^ ]*\)  *-   \(.*\)/                                     \1 (\2);/'
