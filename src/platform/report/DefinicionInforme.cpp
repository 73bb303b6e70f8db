/*
 * Builds a report definition as lists of sections and their elements. agregar appends an element
 * and returns it so the caller can set its other fields. seccion returns the section of a given
 * kind, appending an empty one the first time. buscarSeccion finds a section without adding one,
 * and gives null when none exists.
 */
#include "platform/report/DefinicionInforme.h"

ElementoInforme& SeccionInforme::agregar(TipoElemento tipo, const QString& nombre, const QRectF& rect,
                                         const QString& texto) {
    ElementoInforme e;
    e.tipo = tipo;
    e.nombre = nombre;
    e.rect = rect;
    e.texto = texto;
    elementos.append(e);
    return elementos.last();
}

SeccionInforme& DefinicionInforme::seccion(TipoSeccion tipo) {
    for (SeccionInforme& s : secciones)
        if (s.tipo == tipo)
            return s;
    SeccionInforme s;
    s.tipo = tipo;
    secciones.append(s);
    return secciones.last();
}

const SeccionInforme* DefinicionInforme::buscarSeccion(TipoSeccion tipo) const {
    for (const SeccionInforme& s : secciones)
        if (s.tipo == tipo)
            return &s;
    return nullptr;
}
