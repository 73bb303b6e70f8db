#!/usr/bin/python3
"""Writes a PNG picture as the pixels a start-up would decode from it.

The splash and the main window draw their pictures at every start: stored as
their pixels (built into the program uncompressed), they are used as they
stand instead of being inflated and unfiltered each time.

Output: 16 bytes of header, four little-endian 32-bit numbers: "ZRTP", width,
height and the picture format (4: opaque, 0xffRRGGBB; 5: with alpha,
0xAARRGGBB, not premultiplied), then the rows top down, each pixel one
little-endian 32-bit word. Only what our pictures use is read: 8 bits per
channel, RGB or RGBA, not interlaced; anything else stops the build.

Usage: pixeles.py <input.png> <output.pix>
"""
import struct
import sys
import zlib


def leer_png(ruta):
    datos = open(ruta, 'rb').read()
    if datos[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{ruta}: no es un PNG')
    i, comprimido, cabecera = 8, b'', None
    while i < len(datos):
        largo, = struct.unpack('>I', datos[i:i + 4])
        tipo, cuerpo = datos[i + 4:i + 8], datos[i + 8:i + 8 + largo]
        if tipo == b'IHDR':
            cabecera = struct.unpack('>IIBBBBB', cuerpo)
        elif tipo == b'IDAT':
            comprimido += cuerpo
        i += 12 + largo
    ancho, alto, bits, color, _, _, entrelazado = cabecera
    if bits != 8 or color not in (2, 6) or entrelazado:
        sys.exit(f'{ruta}: formato no admitido (bits {bits}, color {color}, entrelazado {entrelazado})')
    canales = 4 if color == 6 else 3
    crudo = zlib.decompress(comprimido)
    paso = ancho * canales
    filas, anterior, o = [], bytearray(paso), 0
    for _ in range(alto):
        filtro, fila = crudo[o], bytearray(crudo[o + 1:o + 1 + paso])
        o += 1 + paso
        for x in range(paso):
            a = fila[x - canales] if x >= canales else 0
            b = anterior[x]
            c = anterior[x - canales] if x >= canales else 0
            if filtro == 1:
                fila[x] = (fila[x] + a) & 255
            elif filtro == 2:
                fila[x] = (fila[x] + b) & 255
            elif filtro == 3:
                fila[x] = (fila[x] + ((a + b) >> 1)) & 255
            elif filtro == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                fila[x] = (fila[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        filas.append(bytes(fila))
        anterior = fila
    return ancho, alto, canales, filas


def main():
    ancho, alto, canales, filas = leer_png(sys.argv[1])
    pixeles = []
    for fila in filas:
        for x in range(ancho):
            r, g, b = fila[canales * x:canales * x + 3]
            a = fila[canales * x + 3] if canales == 4 else 255
            pixeles.append((a, r, g, b))
    opaca = all(p[0] == 255 for p in pixeles)
    salida = bytearray(struct.pack('<4sIII', b'ZRTP', ancho, alto, 4 if opaca else 5))
    for a, r, g, b in pixeles:
        salida += bytes((b, g, r, a))
    open(sys.argv[2], 'wb').write(salida)


main()
