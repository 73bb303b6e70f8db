#!/usr/bin/env bash
# Sets up, builds and runs every test. As root it also starts a CUPS server of
# its own with a PDF queue as the default printer, for the real-printer test,
# and stops it when the run ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
source scripts/cups.sh
if iniciar_cups; then
  trap detener_cups EXIT
elif [ "${CI:-}" = "true" ]; then
  echo "cups: CI necesita la cola CUPS de prueba." >&2
  exit 1
fi
ctest --preset default
