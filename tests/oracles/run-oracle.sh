#!/usr/bin/env bash
# Runs one oracle: a node generator piped into its checker, from a seed that
# is printed first so that a failure can be replayed.
# Usage: run-oracle.sh NODE GENERATOR COUNT [GENERATOR OPTION...] -- CHECKER...
# CHECKER... is the checker's command: its path, after its emulator (wine)
# when it is a cross-built program.
# Replay: QX_ORACLE_SEED=<seed> ctest -R <test name>
set -euo pipefail
node=$1 generator=$2 count=$3
shift 3
options=()
while [ "$1" != -- ]; do
  options+=("$1")
  shift
done
shift
seed=${QX_ORACLE_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
echo "seed $seed (replay with QX_ORACLE_SEED=$seed)"
"$node" "$generator" --seed "$seed" --count "$count" ${options[@]+"${options[@]}"} |
  "$@"
