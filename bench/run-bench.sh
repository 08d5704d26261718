#!/usr/bin/env bash
# run-bench.sh BUILD_DIR: runs every benchmark executable named bench_* in BUILD_DIR/bench
# (any layer may add its own), then every peer comparison script bench/peers_*.sh and every
# memory script bench/memory_*.sh with BUILD_DIR. Benchmarks report figures and ratios; none of them decides a test.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

for b in "$build"/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    echo "== ${b##*/}"
    "$b"
done
for p in "$here"/peers_*.sh "$here"/memory_*.sh; do
    [ -f "$p" ] || continue
    echo "== ${p##*/}"
    bash "$p" "$build"
done
