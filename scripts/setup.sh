#!/usr/bin/env bash
# Installs, only when missing, every Debian package the build and the tests need
# (with --fuzz, also the compiler of the fuzz target).
set -euo pipefail
PAQUETES=(
  g++ cmake ninja-build pkg-config qt6-base-dev libsqlcipher-dev sqlcipher libssl-dev libfontconfig-dev
  libzint-dev libzxing-dev libgtest-dev libbenchmark-dev poppler-utils
  python3-fonttools mdbtools-dev xvfb xauth fonts-dejavu-core fonts-liberation
  cups-daemon cups-client printer-driver-cups-pdf
  qt6-translations-l10n locales
)
# The fuzz target's compiler, only when asked for (scripts/setup.sh --fuzz).
if [ "${1:-}" = "--fuzz" ]; then
  PAQUETES+=(clang libclang-rt-14-dev)
fi
faltan=()
for p in "${PAQUETES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltan+=("$p")
  fi
done
if [ ${#faltan[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${faltan[@]}"
fi
