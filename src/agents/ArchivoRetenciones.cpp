/*
 * Builds the withholding diskette file for one agent and month: FilasArchivoRetenciones selects
 * the month's rows that are not annulled, LineasRetenciones writes one fixed-width Windows-1252
 * line per row, and NombreArchivoRetenciones names the file with the "Ret" prefix. Field order in
 * the RegistroFijo chain is the line layout.
 */
#include "agents/ArchivoRetenciones.h"

#include <QDate>
#include <QDir>

#include "agents/ArchivoDisquete.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Periodos.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "platform/db/BaseDatos.h"

namespace {
// Concept 22 (per tonne) is the only one with a product.
constexpr int ConceptoPorTonelada = 22;
}  // namespace

Registros FilasArchivoRetenciones(BaseDatos& bd, qlonglong cuit, int periodoMMAAAA) {
    const auto [desde, hasta] = LimitesMes(periodoMMAAAA % 10000, periodoMMAAAA / 10000);
    // COALESCE keeps rows whose state is NULL: a bare NULL <> 'A' is not true in SQL and would
    // drop them.
    return bd.Consultar(QStringLiteral("SELECT * FROM \"0719Reten\" WHERE nCuit = ? AND FecRet >= ? AND FecRet < ? "
                                       "AND COALESCE(cCodComp, '') <> 'A' ORDER BY rowid"),
                        {cuit, desde, hasta});
}

QList<QByteArray> LineasRetenciones(const Registros& filas, int periodoMMAAAA) {
    QList<QByteArray> lineas;
    for (int i = 0; i < filas.cantidad(); ++i) {
        const auto v = [&](const char* c) { return filas.valor(i, QString::fromLatin1(c)); };
        const QVariant fecha = v("FecRet");
        // Read once because it fills its own field and also decides whether a product code is
        // written.
        const int concepto = v("nCodConcepto").toInt();
        // A saved certificate's state is a blank, as is an empty one; only B or C are letters.
        const QString estado = v("cCodComp").toString().trimmed();
        RegistroFijo r;
        r.Numero(periodoMMAAAA, 6, QStringLiteral("período"))
            .Cuit(TextoCuit(v("nCuit")), QStringLiteral("nCuit"))
            .Numero(v("nRet").toLongLong(), 8, QStringLiteral("nRet"))
            .Cuit(v("nCuit3").toLongLong() == 0 ? QString() : TextoCuit(v("nCuit3")), QStringLiteral("nCuit3"))
            .Texto(QString(), 8, QStringLiteral("blancos"))
            .Fecha(fecha.isNull() ? QDate() : QDate::fromString(fecha.toString().left(10), Qt::ISODate),
                   QStringLiteral("FecRet"));
        MontoDisquete(r, v("nValor"), QStringLiteral("nValor"));
        MontoDisquete(r, v("nImpuesto"), QStringLiteral("nImpuesto"));
        MontoDisquete(r, v("nAdicional"), QStringLiteral("nAdicional"));
        r.Numero(concepto, 2, QStringLiteral("nCodConcepto")).Texto(estado, 1, QStringLiteral("cCodComp"));
        MontoDisquete(r, v("nCantUnit"), QStringLiteral("nCantUnit"));
        r.Numero(v("nCodAgru").toLongLong(), 2, QStringLiteral("nCodAgru"))
            .Numero(concepto == ConceptoPorTonelada ? v("nCodProd").toLongLong() : 0, 3, QStringLiteral("nCodProd"));
        lineas << TextoCp1252(r.texto());
    }
    return lineas;
}

QString NombreArchivoRetenciones(const QString& carpeta, const QString& cuitMostrado, int periodoMMAAAA) {
    return NombreArchivoDisquete(carpeta, QStringLiteral("Ret"), cuitMostrado, periodoMMAAAA);
}
