#!/usr/bin/env bash
# Runs one oracle: a node generator piped into its checker, from a seed that
# is printed first so that a failure can be replayed.
# Usage: run-oracle.sh NODE GENERATOR CHECKER COUNT [GENERATOR OPTION...]
# Replay: QX_ORACLE_SEED=<seed> ctest -R <test name>
set -euo pipefail
node=$1 generator=$2 checker=$3 count=$4
shift 4
seed=${QX_ORACLE_SEED:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}
echo "seed $seed (replay with QX_ORACLE_SEED=$seed)"
"$node" "$generator" --seed "$seed" --count "$count" "$@" | "$checker"
