/*
 * Builds the perception diskette file for one agent and month: FilasArchivoPercepciones selects
 * the month's rows in storage order, LineasPercepciones writes one fixed-width Windows-1252 line
 * per row, and NombreArchivoPercepciones names the file with the "Per" prefix. The period integer
 * (month x 10000 + year) is both the query's month and each line's first field.
 */
#include "agents/ArchivoPercepciones.h"
#include "agents/LimitesImportes.h"

#include <QDate>
#include <QDir>
#include <cstdlib>

#include "agents/ArchivoDisquete.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importe.h"
#include "core/ayudantes/Periodos.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "platform/db/BaseDatos.h"

Registros FilasArchivoPercepciones(BaseDatos& bd, qlonglong cuit, int periodoMMAAAA) {
    // Year is p % 10000 and month p / 10000; 32024 selects FecPer in March 2024, the upper bound
    // excluded.
    const auto [desde, hasta] = LimitesMes(periodoMMAAAA % 10000, periodoMMAAAA / 10000);
    return bd.Consultar(QStringLiteral("SELECT * FROM \"0719Percep\" WHERE nCuit = ? AND FecPer >= ? AND FecPer < ? "
                                       "ORDER BY rowid"),
                        {cuit, desde, hasta});
}

QList<QByteArray> LineasPercepciones(const Registros& filas, int periodoMMAAAA) {
    QList<QByteArray> lineas;
    for (int i = 0; i < filas.cantidad(); ++i) {
        const auto v = [&](const char* c) { return filas.valor(i, QString::fromLatin1(c)); };
        const QVariant fecha = v("FecPer");
        // A credit note's negative amount is written by its magnitude: -1234.50 becomes 123450
        // cents, its sign left to the voucher type.
        const auto centavos = [&](const char* c) {
            return std::llabs(Importe::DesdeValor(v(c)).Centavos());
        };
        RegistroFijo r;
        r.Numero(periodoMMAAAA, 6, QStringLiteral("período"))
            .Cuit(TextoCuit(v("nCuit")), QStringLiteral("nCuit"))
            .Numero(v("nCuit3").toLongLong(), 11, QStringLiteral("nCuit3"))
            .Texto(v("cRazSoc").toString(), 30, QStringLiteral("cRazSoc"))
            .Numero(v("nTipDocum").toLongLong(), 1, QStringLiteral("nTipDocum"))
            .Numero(v("nDocum").toLongLong(), 8, QStringLiteral("nDocum"))
            .Fecha(fecha.isNull() ? QDate() : QDate::fromString(fecha.toString().left(10), Qt::ISODate),
                   QStringLiteral("FecPer"))
            .Texto(v("cTipoComp").toString(), 1, QStringLiteral("cTipoComp"))
            .Texto(v("cComp").toString(), 12, QStringLiteral("cComp"))
            .Centavos(centavos("nMontoImp"), AnchoImporte::Disquete, QStringLiteral("nMontoImp"))
            .Centavos(centavos("nImpuesto"), AnchoImporte::Disquete, QStringLiteral("nImpuesto"))
            .Centavos(centavos("nAdicional"), AnchoImporte::Disquete, QStringLiteral("nAdicional"))
            .Numero(v("nCodConcepto").toLongLong(), 6, QStringLiteral("nCodConcepto"));
        // Encoding happens after the whole record is built, so an ErrorCampoFijo from any field
        // adds nothing for this row.
        lineas << TextoCp1252(r.texto());
    }
    return lineas;
}

QString NombreArchivoPercepciones(const QString& carpeta, const QString& cuitMostrado, int periodoMMAAAA) {
    return NombreArchivoDisquete(carpeta, QStringLiteral("Per"), cuitMostrado, periodoMMAAAA);
}
