#!/bin/sh
# Builds LLVM Support (LLVMSupport and LLVMDemangle) from Debian's source
# package llvm-toolchain-N, the very version of the installed llvm-N-dev
# (N is QX_LLVM_VERSION, 14 unless set), for a platform or configuration
# that Debian does not ship, and prints the installed prefix, which
# find_package(LLVM CONFIG) accepts as -DLLVM_DIR=<prefix>/lib/cmake/llvm.
#
# Usage: scripts/llvm-support.sh FLAVOR [--print-prefix]
#   mingw       x86_64 Windows, through cmake/platforms/MinGW-w64.cmake
#   assertions  this machine, with LLVM_ENABLE_ASSERTIONS=ON (and so the
#               ABI-breaking checks of Error and Expected)
#   --print-prefix  prints the prefix the flavor is cached at, and builds
#               nothing
# or: scripts/llvm-support.sh source-entry DEB822 ONE_LINE
#   prints the deb-src entry it would add, read from those two files
#
# Both flavors keep LLVM's defaults otherwise, RTTI off among them, and
# LLVM_ENABLE_PIC on: the assertions flavor's archives are built with -fPIC,
# and the mingw flavor's code has no absolute 32-bit relocation, so both
# link into a shared object or a DLL, as Debian's own archives do. Each
# prefix is cached under QX_LLVM_CACHE (/var/cache/quillex/llvm-support),
# keyed on the source version, the compiler, the flags and the contents of
# the toolchain file (never the checkout's path), so a second run, from
# this clone or any other, prints the cached prefix at once; the source
# archive is cached there too. Run as root or as a user with sudo, which
# it uses for the cache folder and the archive entry alone. It reads the
# archive from /etc/apt/sources.list.d/debian.sources (deb822) or from a
# one-line /etc/apt/sources.list. Progress goes to standard error;
# standard output holds the prefix alone.
set -eu

flavor=${1:?usage: llvm-support.sh mingw|assertions [--print-prefix]}
print_prefix=${2:-}
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${QX_LLVM_CACHE:-/var/cache/quillex/llvm-support}
version=${QX_LLVM_VERSION:-14}
source_package=llvm-toolchain-$version
jobs=$(nproc 2>/dev/null || echo 2)

say() { echo "llvm-support: $*" >&2; }
fail() {
  echo "llvm-support: $*" >&2
  exit 1
}

# Sets entry (a file of /etc/apt/sources.list.d), text (its deb-src entry
# for bookworm's main) and uri from the archive this machine uses: a deb822
# file $1 (debian.sources), or else the one-line file $2 (sources.list) of
# a machine made by the installer.
source_entry() {
  deb822=$1
  one_line=$2
  uri=$(sed -n 's/^URIs: *//p' "$deb822" 2>/dev/null | head -n 1)
  signed_by=$(sed -n 's/^Signed-By: *//p' "$deb822" 2>/dev/null | head -n 1)
  if [ -n "$uri" ] && [ -n "$signed_by" ]; then
    entry=/etc/apt/sources.list.d/quillex-llvm-source.sources
    text=$(printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' \
      "$uri" "$signed_by")
    return
  fi
  # "deb [options] URI bookworm main ...": the entry for bookworm itself.
  line=$(sed -n 's/^[[:space:]]*deb[[:space:]]\{1,\}//p' "$one_line" 2>/dev/null |
    grep -E '[[:space:]]bookworm[[:space:]].*main' | head -n 1 || true)
  [ -n "$line" ] || fail "no Debian archive for bookworm in $deb822" \
    "(URIs and Signed-By) or in $one_line (a 'deb URI bookworm main' line)"
  uri=$(printf '%s\n' "$line" | sed 's/^\[[^]]*\][[:space:]]*//' | cut -d ' ' -f 1)
  entry=/etc/apt/sources.list.d/quillex-llvm-source.list
  text="deb-src $(printf '%s\n' "$line" | sed 's/[[:space:]]bookworm[[:space:]].*/ bookworm main/')"
}

# source-entry DEB822 ONE_LINE: prints the entry that would be added, for
# the tests.
if [ "$flavor" = source-entry ]; then
  source_entry "${2:?usage: llvm-support.sh source-entry DEB822 ONE_LINE}" "${3:?}"
  printf '%s\n%s\n' "$entry" "$text"
  exit 0
fi

# Root, or sudo for the few steps that need it.
if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  as_root="none"
fi
run_as_root() {
  [ "$as_root" = none ] && fail "needs root or sudo to $*"
  $as_root "$@"
}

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
-DLLVM_TABLEGEN=/usr/lib/llvm-$version/bin/llvm-tblgen
-DLLVM_DISTRIBUTION_COMPONENTS=LLVMSupport;LLVMDemangle;llvm-headers;cmake-exports"

packages="cmake ninja-build xz-utils dpkg-dev llvm-$version llvm-$version-dev"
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

# The source of the installed llvm-N-dev, "1:14.0.6-12" say, and its
# upstream version, "14.0.6".
source_version=$(dpkg-query -W -f='${source:Version}' "llvm-$version-dev")
upstream=${source_version#*:}
upstream=${upstream%-*}

# The key holds what the build is made of, never where the checkout is:
# the flags with the checkout's path left out, and the toolchain file's
# contents. A change to the toolchain file is a new key.
toolchain=""
[ "$flavor" = mingw ] && toolchain=$(cat "$root/cmake/platforms/MinGW-w64.cmake")
key_flags=$(printf '%s\n' "$flags" | sed "s|$root/||g")
key=$(printf '%s\n%s\n%s\n%s\n' "$source_version" "$($cxx --version | head -n 1)" \
  "$key_flags" "$toolchain" | sha256sum | cut -c 1-16)
prefix=$cache/$flavor-$upstream-$key
if [ "$print_prefix" = --print-prefix ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  say "cached: $prefix"
  echo "$prefix"
  exit 0
fi

# The source package, through a deb-src entry for the archive that this
# machine already uses, removed again afterwards. apt-get checks the files
# against the archive's signed index.
# The cache belongs to whoever runs the script, so that nothing below
# needs root.
if ! mkdir -p "$cache/source" 2>/dev/null || [ ! -w "$cache" ]; then
  run_as_root mkdir -p "$cache/source"
  run_as_root chown -R "$(id -u):$(id -g)" "$cache"
fi

# Runs at the same time (two clones, two build folders) build a prefix
# once: the first takes the lock and builds, the others wait for it and
# then find the prefix complete. A complete prefix is never removed, so a
# build that is using one is never left without its files.
exec 9>"$cache/.$flavor-$upstream-$key.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  say "cached: $prefix"
  echo "$prefix"
  exit 0
fi

archive=$cache/source/${source_package}_$upstream.orig.tar.xz
if [ ! -f "$archive" ]; then
  source_entry /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list
  say "fetching $source_package $source_version from $uri"
  trap 'run_as_root rm -f "$entry"' EXIT
  printf '%s\n' "$text" | run_as_root tee "$entry" >/dev/null
  run_as_root apt-get update -q >&2
  if ! apt-cache showsrc "$source_package" 2>/dev/null |
      grep -qx "Version: $source_version"; then
    fail "the archive no longer has $source_package $source_version, the" \
      "source of the installed llvm-$version-dev (it has:" \
      "$(apt-cache showsrc "$source_package" 2>/dev/null | sed -n 's/^Version: //p' | tr '\n' ' ')):" \
      "upgrade llvm-$version-dev to the archive's version" \
      "(apt-get install --only-upgrade llvm-$version-dev) and run again"
  fi
  download=$(mktemp -d "$cache/source/download.XXXXXX")
  (cd "$download" && apt-get source --download-only -q \
    "$source_package=$source_version" >&2)
  mv "$download/${source_package}_$upstream.orig.tar.xz" "$archive"
  rm -rf "$download"
  run_as_root rm -f "$entry"
  trap - EXIT
  run_as_root apt-get update -q >&2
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
