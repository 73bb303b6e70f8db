#!/usr/bin/env python3
"""Draws the copy animation (cop.gif) that the records-file window plays while
a file is written and copied: a sheet moving from a folder to a disk, in
eight frames. Run once to regenerate the committed file:
genera_copiando.py <salida.gif>."""
import struct
import sys

W, H, CUADROS = 96, 32, 8
PALETA = [(255, 255, 255), (0, 0, 0), (0, 0, 160), (192, 192, 192)]


def cuadro(n):
    p = [[0] * W for _ in range(H)]

    def caja(x0, y0, x1, y1, c, lleno=False):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if lleno or y in (y0, y1) or x in (x0, x1):
                    p[y][x] = c

    caja(2, 10, 22, 28, 1)            # folder
    caja(2, 7, 10, 10, 1)
    caja(74, 6, 93, 28, 2, True)      # disk
    caja(79, 6, 88, 13, 3, True)
    hoja = 14 + n * 7                 # the sheet on its way
    caja(hoja, 12 - (n % 2) * 2, hoja + 9, 24 - (n % 2) * 2, 1)
    return p


def lzw_sin_comprimir(pixeles):
    # Minimum code size 2: codes of 3 bits, a clear code before every two
    # literals keeps the width fixed, so no code table is needed.
    codigos = []
    for i, v in enumerate(pixeles):
        if i % 2 == 0:
            codigos.append(4)
        codigos.append(v)
    codigos.append(5)
    bits, n, salida = 0, 0, bytearray()
    for c in codigos:
        bits |= c << n
        n += 3
        while n >= 8:
            salida.append(bits & 0xFF)
            bits >>= 8
            n -= 8
    if n:
        salida.append(bits & 0xFF)
    datos = bytearray([2])
    for i in range(0, len(salida), 255):
        trozo = salida[i:i + 255]
        datos += bytes([len(trozo)]) + trozo
    return bytes(datos + b"\x00")


def gif(ruta):
    f = bytearray(b"GIF89a" + struct.pack("<HHBBB", W, H, 0xF1, 0, 0))
    for r, g, b in PALETA:
        f += bytes([r, g, b])
    f += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"   # loop for ever
    for n in range(CUADROS):
        f += b"\x21\xF9\x04\x00" + struct.pack("<H", 12) + b"\x00\x00"   # 0.12 s a frame
        f += b"\x2C" + struct.pack("<HHHHB", 0, 0, W, H, 0)
        f += lzw_sin_comprimir([v for fila in cuadro(n) for v in fila])
    f += b"\x3B"
    with open(ruta, "wb") as s:
        s.write(f)


if __name__ == "__main__":
    gif(sys.argv[1])
