#!/usr/bin/env bash
# A CUPS server of this test run, with a PDF queue (cups-pdf) as its default
# printer, so that one test prints through the program's real printer path.
# Source it: iniciar_cups sets ZRT_CUPS_SERVIDOR (the server's socket) and
# ZRT_CUPS_SALIDA (the folder where the queue writes its PDF files);
# detener_cups stops the server and removes its files.
# It needs root (cups-pdf's backend runs as root and reads its settings from
# /etc/cups); elsewhere it says so and the print test skips.

ZRT_CUPS_DIR=""
ZRT_CUPS_PID=""

iniciar_cups() {
  if [ "$(id -u)" -ne 0 ] || ! command -v cupsd >/dev/null || [ ! -x /usr/lib/cups/backend/cups-pdf ]; then
    echo "cups: sin root, cupsd o cups-pdf no se inicia el servidor de impresión; la prueba de impresora real se omite."
    return 1
  fi
  ZRT_CUPS_DIR=$(mktemp -d /tmp/zrt-cups.XXXXXX)
  local d=$ZRT_CUPS_DIR nombre
  nombre="zrt$$"
  mkdir -p "$d/etc/ppd" "$d/spool/tmp" "$d/cache" "$d/state" "$d/log" "$d/pdf"
  chmod 755 "$d" "$d"/*
  chmod 1777 "$d/pdf" "$d/spool/tmp"
  cat >"$d/etc/cupsd.conf" <<CONF
Listen $d/cups.sock
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$d/etc/cups-files.conf" <<CONF
ServerRoot $d/etc
RequestRoot $d/spool
TempDir $d/spool/tmp
CacheDir $d/cache
StateDir $d/state
AccessLog $d/log/access_log
ErrorLog $d/log/error_log
PageLog $d/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
Sandboxing Relaxed
CONF
  # cups-pdf reads /etc/cups/cups-pdf-<name>.conf for the URI cups-pdf:/<name>.
  cat >"/etc/cups/cups-pdf-$nombre.conf" <<CONF
Out $d/pdf
AnonDirName $d/pdf
UserUMask 0000
Label 0
CONF
  /usr/sbin/cupsd -c "$d/etc/cupsd.conf" -s "$d/etc/cups-files.conf" -f &
  ZRT_CUPS_PID=$!
  local i
  for i in $(seq 1 50); do
    [ -S "$d/cups.sock" ] && break
    sleep 0.2
  done
  if ! lpadmin -h "$d/cups.sock" -p ZRT-PDF -E -v "cups-pdf:/$nombre" -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
       || ! lpadmin -h "$d/cups.sock" -d ZRT-PDF; then
    echo "cups: no se pudo crear la cola PDF (ver $d/log/error_log)."
    detener_cups
    return 1
  fi
  export ZRT_CUPS_SERVIDOR="$d/cups.sock" ZRT_CUPS_SALIDA="$d/pdf"
  echo "cups: servidor de prueba en $ZRT_CUPS_SERVIDOR, cola ZRT-PDF predeterminada, PDF en $ZRT_CUPS_SALIDA"
}

detener_cups() {
  if [ -n "$ZRT_CUPS_PID" ]; then
    kill "$ZRT_CUPS_PID" 2>/dev/null
    wait "$ZRT_CUPS_PID" 2>/dev/null
    ZRT_CUPS_PID=""
  fi
  if [ -n "$ZRT_CUPS_DIR" ]; then
    rm -f "/etc/cups/cups-pdf-zrt$$.conf"
    rm -rf "$ZRT_CUPS_DIR"
    ZRT_CUPS_DIR=""
  fi
}
