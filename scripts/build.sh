#!/usr/bin/env bash
# Configures and builds the program folder and the tests (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc)"
