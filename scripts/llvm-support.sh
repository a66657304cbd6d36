#!/bin/sh
# Builds LLVM Support (LLVMSupport and LLVMDemangle) from Debian's source
# package llvm-toolchain-14, the LLVM 14.0.6 of llvm-14-dev, for a platform
# or configuration that Debian does not ship, and prints the installed
# prefix, which find_package(LLVM CONFIG) accepts as
# -DLLVM_DIR=<prefix>/lib/cmake/llvm.
#
# Usage: scripts/llvm-support.sh FLAVOR
#   mingw       x86_64 Windows, through cmake/platforms/MinGW-w64.cmake
#   assertions  this machine, with LLVM_ENABLE_ASSERTIONS=ON (and so the
#               ABI-breaking checks of Error and Expected)
#
# Both flavors keep LLVM's defaults otherwise, RTTI off among them. Each
# prefix is cached under QX_LLVM_CACHE (/var/cache/quillex/llvm-support),
# keyed on the source version, the compiler and the flags, so a second run
# prints the cached prefix at once; the source archive is cached there too.
# Progress goes to standard error; standard output holds the prefix alone.
set -eu

flavor=${1:?usage: llvm-support.sh mingw|assertions}
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${QX_LLVM_CACHE:-/var/cache/quillex/llvm-support}
source_package=llvm-toolchain-14
source_version=1:14.0.6-12
upstream=14.0.6
jobs=$(nproc 2>/dev/null || echo 2)

say() { echo "llvm-support: $*" >&2; }

# Flags common to both flavors: only Support and Demangle, nothing that
# links outside libraries, Debian's llvm-tblgen for the installed headers.
flags="-DCMAKE_BUILD_TYPE=Release
-DLLVM_TARGETS_TO_BUILD=
-DLLVM_ENABLE_PROJECTS=
-DLLVM_ENABLE_ZLIB=OFF
-DLLVM_ENABLE_TERMINFO=OFF
-DLLVM_ENABLE_LIBXML2=OFF
-DLLVM_ENABLE_LIBEDIT=OFF
-DLLVM_ENABLE_LIBPFM=OFF
-DLLVM_ENABLE_ZSTD=OFF
-DLLVM_ENABLE_BINDINGS=OFF
-DLLVM_INCLUDE_TOOLS=OFF
-DLLVM_INCLUDE_UTILS=OFF
-DLLVM_INCLUDE_RUNTIMES=OFF
-DLLVM_INCLUDE_EXAMPLES=OFF
-DLLVM_INCLUDE_TESTS=OFF
-DLLVM_INCLUDE_BENCHMARKS=OFF
-DLLVM_INCLUDE_DOCS=OFF
-DLLVM_BUILD_TOOLS=OFF
-DLLVM_TABLEGEN=/usr/lib/llvm-14/bin/llvm-tblgen
-DLLVM_DISTRIBUTION_COMPONENTS=LLVMSupport;LLVMDemangle;llvm-headers;cmake-exports"

packages="cmake ninja-build xz-utils dpkg-dev llvm-14"
case $flavor in
mingw)
  packages="$packages g++-mingw-w64-x86-64-posix"
  cxx=x86_64-w64-mingw32-g++-posix
  flags="$flags
-DCMAKE_TOOLCHAIN_FILE=$root/cmake/platforms/MinGW-w64.cmake
-DLLVM_HOST_TRIPLE=x86_64-w64-mingw32"
  ;;
assertions)
  packages="$packages g++"
  cxx=g++
  flags="$flags
-DCMAKE_C_COMPILER=gcc
-DCMAKE_CXX_COMPILER=g++
-DLLVM_ENABLE_ASSERTIONS=ON"
  ;;
*)
  echo "llvm-support: unknown flavor '$flavor' (mingw or assertions)" >&2
  exit 2
  ;;
esac
sh "$root/scripts/install-deps.sh" $packages >&2

# The toolchain file is part of the flags: a change to it is a new key.
toolchain=""
[ "$flavor" = mingw ] && toolchain=$(cat "$root/cmake/platforms/MinGW-w64.cmake")
key=$(printf '%s\n%s\n%s\n%s\n' "$source_version" "$($cxx --version | head -n 1)" \
  "$flags" "$toolchain" | sha256sum | cut -c 1-16)
prefix=$cache/$flavor-$upstream-$key
if [ -f "$prefix/.complete" ]; then
  say "cached: $prefix"
  echo "$prefix"
  exit 0
fi

# The source package, through a deb-src entry for the archive that this
# machine already uses, removed again afterwards. apt-get checks the files
# against the archive's signed index.
archive=$cache/source/${source_package}_$upstream.orig.tar.xz
if [ ! -f "$archive" ]; then
  mkdir -p "$cache/source"
  entry=/etc/apt/sources.list.d/quillex-llvm-source.sources
  uri=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
  signed_by=$(sed -n 's/^Signed-By: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
  if [ -z "$uri" ] || [ -z "$signed_by" ]; then
    echo "llvm-support: no Debian archive with URIs and Signed-By in" \
      "/etc/apt/sources.list.d/debian.sources" >&2
    exit 1
  fi
  say "fetching $source_package $source_version from $uri"
  trap 'rm -f "$entry"' EXIT
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' \
    "$uri" "$signed_by" >"$entry"
  apt-get update -q >&2
  download=$(mktemp -d "$cache/source/download.XXXXXX")
  (cd "$download" && apt-get source --download-only -q \
    "$source_package=$source_version" >&2)
  mv "$download/${source_package}_$upstream.orig.tar.xz" "$archive"
  rm -rf "$download"
  rm -f "$entry"
  trap - EXIT
  apt-get update -q >&2
fi

# Only what LLVM's CMake reads and Support is built from: about 130 MB of
# the 1.5 GB tree.
work=$(mktemp -d "${TMPDIR:-/tmp}/quillex-llvm.XXXXXX")
trap 'rm -rf "$work"' EXIT
say "extracting into $work"
top=${source_package}_$upstream
xz -dc "$archive" | tar -x -C "$work" --strip-components=1 \
  --wildcards "$top/cmake/*" "$top/llvm/*" \
  --exclude="$top/llvm/test" --exclude="$top/llvm/unittests" \
  --exclude="$top/llvm/docs" --exclude="$top/llvm/examples" \
  --exclude="$top/llvm/benchmarks" --exclude="$top/llvm/tools" \
  --exclude="$top/llvm/utils/gn"

say "building the $flavor flavor into $prefix"
staging=$prefix.partial
rm -rf "$staging"
# shellcheck disable=SC2086 # one flag a line, none with spaces
(IFS='
'; cmake -G Ninja -S "$work/llvm" -B "$work/build" \
  -DCMAKE_INSTALL_PREFIX="$staging" $flags >&2)
cmake --build "$work/build" -j "$jobs" --target install-distribution >&2
touch "$staging/.complete"
rm -rf "$prefix"
mv "$staging" "$prefix"
echo "$prefix"
