#!/usr/bin/env bash
# Builds and runs the benchmarks: every figure as interleaved pairs (ours and
# its reference), printing a table and one "RATIO <name> <median> <min> <max>
# <rounds>" line per figure, and "MEMORIA <name> <peak MiB>" lines.
#   scripts/bench.sh                       every figure, 7 rounds
#   scripts/bench.sh --rondas 9 orden_espanol lectura_100k
#   scripts/bench.sh --lista               the figure names
# Big generated files are kept in build/bench-datos between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target bench_zrt --parallel "$(nproc)" >/dev/null
export QT_QPA_PLATFORM=offscreen
exec build/bench/bench_zrt "$@"
