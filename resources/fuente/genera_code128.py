#!/usr/bin/python3
"""Builds Code128.ttf, the barcode font of the printed payment codes.

Every glyph is the bar pattern of one Code 128 value, so any text written
with the font's mapping is the barcode itself: value v (0 to 102) sits at the
Windows-1252 code v + 33 (0-89), v + 71 (90-99) or v + 76 (100-102) -- those
upper codes are the same code points in Unicode -- the start of code set C at
"}" and the stop (with its final bar) at "~".

Usage: genera_code128.py <output.ttf>
"""
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

# Module widths bar, space, bar, space, bar, space (stop: seven elements), values 0-106.
PATRONES = """
212222 222122 222221 121223 121322 131222 122213 122312 132212 221213
221312 231212 112232 122132 122231 113222 123122 123221 223211 221132
221231 213212 223112 312131 311222 321122 321221 312212 322112 322211
212123 212321 232121 111323 131123 131321 112313 132113 132311 211313
231113 231311 112133 112331 132131 113123 113321 133121 313121 211331
231131 213113 213311 213131 311123 311321 331121 312113 312311 332111
314111 221411 431111 111224 111422 121124 121421 141122 141221 112214
112412 122114 122411 142112 142211 241211 221114 413111 241112 134111
111242 121142 121241 114212 124112 124211 411212 421112 421211 212141
214121 412121 111143 111341 131141 114113 114311 411113 411311 113141
114131 311141 411131 211412 211214 211232 2331112
""".split()

MODULO = 90          # font units per module
BASE, ALTO = -200, 800


def caracter(valor):
    if valor <= 89:
        return valor + 33
    if valor <= 99:
        return valor + 71
    return valor + 76


def glifo(patron):
    pen = TTGlyphPen(None)
    x = 0
    for i, ancho in enumerate(int(c) for c in patron):
        if i % 2 == 0:   # bars at even positions, spaces between
            x0, x1 = x * MODULO, (x + ancho) * MODULO
            pen.moveTo((x0, BASE))
            pen.lineTo((x0, ALTO))
            pen.lineTo((x1, ALTO))
            pen.lineTo((x1, BASE))
            pen.closePath()
        x += ancho
    return pen.glyph(), x * MODULO


def main(salida):
    assert len(PATRONES) == 107
    assert all(sum(map(int, p)) == 11 for p in PATRONES[:106]) and sum(map(int, PATRONES[106])) == 13
    nombres = [".notdef", "space"]
    glifos = {".notdef": TTGlyphPen(None).glyph(), "space": TTGlyphPen(None).glyph()}
    anchos = {".notdef": (11 * MODULO, 0), "space": (11 * MODULO, 0)}
    mapa = {32: "space"}
    asignaciones = [(caracter(v), v) for v in range(103)] + [(ord("}"), 105), (ord("~"), 106)]
    for codigo, valor in asignaciones:
        nombre = "v%03d" % valor
        g, ancho = glifo(PATRONES[valor])
        nombres.append(nombre)
        glifos[nombre] = g
        anchos[nombre] = (ancho, 0)
        mapa[codigo] = nombre
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(nombres)
    fb.setupCharacterMap(mapa)
    fb.setupGlyf(glifos)
    fb.setupHorizontalMetrics(anchos)
    fb.setupHorizontalHeader(ascent=ALTO, descent=BASE)
    fb.setupNameTable({"familyName": "Code128", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=ALTO, sTypoDescender=BASE, usWinAscent=ALTO, usWinDescent=-BASE)
    fb.setupPost()
    fb.save(salida)


if __name__ == "__main__":
    main(sys.argv[1])
