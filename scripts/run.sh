#!/usr/bin/env bash
# Sets up, builds and starts the program from its program folder (build/programa).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh

# The program refuses to start without a printer. On a machine without a CUPS
# default printer, prints go to PDF files instead (WIN.INI "ZRT-ZEROZE",
# key "ImpresoraPDF"), unless WIN.INI already names a folder for them.
winini="${ZRT_WININI:-${XDG_CONFIG_HOME:-$HOME/.config}/ZRT/WIN.INI}"
if ! lpstat -d 2>/dev/null | grep -q ':' && ! grep -qi '^ImpresoraPDF=' "$winini" 2>/dev/null; then
  mkdir -p "$(dirname "$winini")" "$HOME/ZRT-impresiones"
  linea="ImpresoraPDF=$HOME/ZRT-impresiones"
  if grep -qi '^\[ZRT-ZEROZE\]' "$winini" 2>/dev/null; then
    awk -v l="$linea" '{print} tolower($0)=="[zrt-zeroze]"{print l}' "$winini" > "$winini.nuevo"
    mv "$winini.nuevo" "$winini"
  else
    printf '[ZRT-ZEROZE]\r\n%s\r\n' "$linea" >> "$winini"
  fi
  echo "Sin impresora instalada: las impresiones se guardan como PDF en $HOME/ZRT-impresiones"
fi
exec build/programa/zrt "$@"
