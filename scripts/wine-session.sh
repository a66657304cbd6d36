#!/bin/sh
# Starts or stops the wine server of one build folder's wine prefix, so that
# Windows programs can run under wine during the build and the tests.
#
# Usage: scripts/wine-session.sh start|stop BUILD_DIR
#        scripts/wine-session.sh run BUILD_DIR COMMAND...
#
# run starts the server, runs COMMAND, stops the server and exits with
# COMMAND's status.
#
# The prefix is BUILD_DIR/wineprefix, never the user's home. The server is
# started persistent and detached, with its standard streams on /dev/null:
# started by the first test instead, it and wine's helper processes would
# inherit ctest's pipes and keep ctest waiting after the last test. Every
# wine step runs under a timeout.
set -eu

usage="usage: wine-session.sh start|stop BUILD_DIR, or run BUILD_DIR COMMAND..."
action=${1:?$usage}
mkdir -p "${2:?$usage}"
build=$(cd "$2" && pwd)
if [ "$action" = run ]; then
  shift 2
  session=$0
  sh "$session" start "$build"
  status=0
  "$@" || status=$?
  sh "$session" stop "$build"
  exit $status
fi
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver

case $action in
start)
  timeout 60 "$wineserver" -k </dev/null >/dev/null 2>&1 || true
  mkdir -p "$WINEPREFIX"
  setsid "$wineserver" -p </dev/null >/dev/null 2>&1 &
  # A new prefix is made on first use; make it now, not inside a test.
  setsid timeout 300 "$wine" wineboot --init </dev/null >/dev/null 2>&1
  echo "wine-session: wine server running for $WINEPREFIX" >&2
  ;;
stop)
  timeout 60 "$wineserver" -k </dev/null >/dev/null 2>&1 || true
  timeout 60 "$wineserver" -w </dev/null >/dev/null 2>&1 || true
  echo "wine-session: wine server stopped for $WINEPREFIX" >&2
  ;;
*)
  echo "wine-session: unknown action '$action' (start, stop or run)" >&2
  exit 2
  ;;
esac
