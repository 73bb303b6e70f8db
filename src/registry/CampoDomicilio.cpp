/*
 * Writes the nine domicile columns of row `fila` into the fixed-width record, each in a set place
 * and width. `sufijo` is appended to every column name, so "" reads the plain columns and "R"
 * reads nCodCalleR, cNomCalleR and so on.
 */
#include "registry/CampoDomicilio.h"

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "platform/db/BaseDatos.h"
#include "registry/ValoresPayload.h"

void EscribirDomicilio(RegistroFijo& r, const Registros& filas, int fila, const QString& sufijo) {
    const auto col = [&](const char* nombre) { return QString::fromLatin1(nombre) + sufijo; };
    const auto numero = [&](const char* nombre, int ancho) {
        r.Numero(NumeroPayload(filas.valor(fila, col(nombre)), col(nombre)), ancho, col(nombre));
    };
    const auto texto = [&](const char* nombre, int ancho) {
        r.Texto(TextoDeValor(filas.valor(fila, col(nombre))), ancho, col(nombre));
    };
    // The widths 4+22+15+5+2+3+6+15+5 add up to 77, which is LargoCampoDomicilio. Changing one
    // width shifts every later place.
    numero("nCodCalle", 4);
    texto("cNomCalle", 22);
    texto("cBarrioDom", 15);
    numero("nNroDom", 5);
    texto("cPisoDom", 2);
    texto("cDeptoDom", 3);
    texto("cEstPostal", 6);
    texto("cTel", 15);
    numero("nCodLoc", 5);
}
