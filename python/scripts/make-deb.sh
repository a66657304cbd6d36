#!/bin/sh
# The Debian package python3-quillex-canonical-json: the module built for
# Debian's /usr/bin/python3 (against its own headers, in a build folder of
# its own), laid out in /usr/lib/python3/dist-packages, packed by dpkg-deb.
# Usage: python/scripts/make-deb.sh OUT_DIR BUILD_DIR [CMAKE_FLAG...]
set -eu
mkdir -p "$1" "$2"
out=$(cd "$1" && pwd) build=$(cd "$2" && pwd)
shift 2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DQX_PYTHON=ON -DPYTHON_EXECUTABLE=/usr/bin/python3 -DQX_BUILD_TESTS=OFF \
  "$@" >&2
cmake --build "$build" -j "${JOBS:-2}" --target qx_python_module >&2

version=$(sed -n 's/^__version__ = "\(.*\)"$/\1/p' \
  "$source_dir/python/quillex_canonical_json/__init__.py")
architecture=$(dpkg --print-architecture)
name=python3-quillex-canonical-json
root=$build/deb-root
rm -rf "$root"
package=$root/usr/lib/python3/dist-packages/quillex_canonical_json
mkdir -p "$package" "$root/DEBIAN" "$root/usr/share/doc/$name"
cp "$build"/python/quillex_canonical_json/__init__.py \
  "$build"/python/quillex_canonical_json/__init__.pyi \
  "$build"/python/quillex_canonical_json/py.typed \
  "$build"/python/quillex_canonical_json/_native.*.so "$package/"
strip --strip-unneeded "$package"/_native.*.so
chmod 644 "$package"/*
printf '%s\n' "quillex_canonical_json for Debian's python3: see docs/python.md" \
  > "$root/usr/share/doc/$name/README"

# The interpreter's own version bounds the package: the module is built
# for its ABI. Libraries from dpkg-shlibdeps.
python=$(/usr/bin/python3 -c 'import sys; print(f"{sys.version_info[0]}.{sys.version_info[1]}")')
next=$(/usr/bin/python3 -c 'import sys; print(f"{sys.version_info[0]}.{sys.version_info[1] + 1}")')
mkdir -p "$build/deb-shlibs/debian"
: > "$build/deb-shlibs/debian/control"
libraries=$(cd "$build/deb-shlibs" && dpkg-shlibdeps -O "$package"/_native.*.so 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
cat > "$root/DEBIAN/control" <<CONTROL
Package: $name
Version: $version
Architecture: $architecture
Maintainer: quillex maintainers <maintainers@quillex.invalid>
Section: python
Priority: optional
Depends: python3 (>= $python), python3 (<< $next), $libraries
Installed-Size: $(du -sk "$root/usr" | cut -f1)
Description: RFC 8785 canonical JSON for Python
 The module quillex_canonical_json writes the RFC 8785 (JSON
 Canonicalization Scheme) bytes of a Python value (dumps) or of a JSON
 text read strictly (canonicalize, is_canonical, canonicalize_lines),
 refusing what has no canonical form with CanonicalJsonError.
CONTROL
# The interpreter compiles the module's bytecode on first import; it goes
# with the package.
cat > "$root/DEBIAN/prerm" <<'PRERM'
#!/bin/sh
set -e
rm -rf /usr/lib/python3/dist-packages/quillex_canonical_json/__pycache__
PRERM
chmod 755 "$root/DEBIAN/prerm"
mkdir -p "$out"
dpkg-deb --root-owner-group --build "$root" "$out/${name}_${version}_${architecture}.deb" >&2
echo "$out/${name}_${version}_${architecture}.deb"
