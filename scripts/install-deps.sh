#!/bin/sh
# Installs the Debian packages that building and testing need, when missing.
# Usage: scripts/install-deps.sh [PACKAGE...]  (extra packages to ensure)
set -eu

packages="cmake make g++ python3 llvm-dev libncurses-dev libgtest-dev libdragonbox-dev libfast-float-dev valgrind parallel help2man attr strace gdb $*"

missing=""
for package in $packages; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  case "$status" in
    *"install ok installed"*) ;;
    *) missing="$missing $package" ;;
  esac
done
# node and npm may come from a package other than Debian's.
command -v node >/dev/null 2>&1 || missing="$missing nodejs"
command -v npm >/dev/null 2>&1 || missing="$missing npm"
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  run=""
elif command -v sudo >/dev/null 2>&1; then
  run="sudo"
else
  echo "install-deps: missing Debian packages:$missing (run as root to install them)" >&2
  exit 1
fi
echo "install-deps: installing$missing" >&2
# env sets the variable for apt-get itself: sudo's env_reset would drop it
# from sudo's own environment.
$run apt-get update -q >&2
$run env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
  --no-install-recommends $missing >&2
