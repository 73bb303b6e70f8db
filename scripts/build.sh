#!/usr/bin/env bash
# Configures and builds the program folder and the tests (build/).
set -euo pipefail
cd "$(dirname "$0")/.."
# In CI a compiler warning stops the build.
cmake --preset default -DZRT_ADVERTENCIAS_COMO_ERRORES="$([ "${CI:-}" = "true" ] && echo ON || echo OFF)" >/dev/null
cmake --build --preset default --parallel "$(nproc)"
