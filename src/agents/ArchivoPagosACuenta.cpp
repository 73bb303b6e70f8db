/*
 * Builds the payment-on-account diskette file for one agent and period: FilasArchivoPagosACuenta
 * selects the rows, LineasPagosACuenta turns each into one fixed-width Windows-1252 line,
 * NombreArchivoPagosACuenta names the file, and MarcarArchivoPagosACuenta records the agent's
 * state once the file is out. The period integer is month x 10000 + year and goes unchanged from
 * the query into the first field of every line.
 */
#include "agents/ArchivoPagosACuenta.h"

#include <QDate>
#include <QDir>

#include "agents/ArchivoDisquete.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importe.h"
#include "core/ayudantes/Periodos.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "platform/db/BaseDatos.h"

namespace {

// Only the first 10 characters are parsed as an ISO date, so a stored date-time still reads as its
// day; a null or unparsable value gives an invalid QDate.
QDate Fecha(const QVariant& v) {
    return v.isNull() ? QDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString Texto(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

Registros FilasArchivoPagosACuenta(BaseDatos& bd, qlonglong cuit, int periodoMMAAAA) {
    // The period splits as year = p % 10000 and month = p / 10000: 32024 gives 2024 and 3, and the
    // range [desde, hasta) is that month's, so the upper bound is exclusive.
    const auto [desde, hasta] = LimitesMes(periodoMMAAAA % 10000, periodoMMAAAA / 10000);
    return bd.Consultar(QStringLiteral("SELECT * FROM \"0719PagCta\" WHERE nCuit = ? AND FecFact >= ? AND FecFact < ? "
                                       "ORDER BY rowid"),
                        {cuit, desde, hasta});
}

QList<QByteArray> LineasPagosACuenta(const Registros& filas, int periodoMMAAAA) {
    QList<QByteArray> lineas;
    for (int i = 0; i < filas.cantidad(); ++i) {
        // Reads column `c` of the current row i; every field below goes through it.
        const auto v = [&](const char* c) { return filas.valor(i, QString::fromLatin1(c)); };
        const QDate factura = Fecha(v("FecFact"));
        // Nothing in the system writes the payment date: the invoice's stands in for it.
        const QDate pago = Fecha(v("FecPago")).isValid() ? Fecha(v("FecPago")) : factura;
        RegistroFijo r;
        // The chain appends fields left to right, so their order and widths are the line's layout;
        // moving one shifts every later column.
        r.Numero(periodoMMAAAA, 6, QStringLiteral("nPeriPCta"))
            .Cuit(TextoCuit(v("nCuit")), QStringLiteral("nCuit"))
            .Numero(v("nTipDocum").toLongLong(), 1, QStringLiteral("nTipDocum"))
            .TextoAlineadoDerecha(QString::number(v("nDocum").toLongLong()), 11, QStringLiteral("nDocum"))
            .TextoAlineadoDerecha(Texto(v("cNombre")), 30, QStringLiteral("cNombre"));
        // Each amount becomes two fields, its whole part and its cents, between the name and the
        // payment date.
        MontoDisquete(r, v("nMontoImp"), QStringLiteral("nMontoImp"));
        MontoDisquete(r, v("nImpuesto"), QStringLiteral("nImpuesto"));
        r.Fecha(pago, QStringLiteral("FecPago"))
            .Texto(Texto(v("cTipFact")), 1, QStringLiteral("cTipFact"))
            .TextoAlineadoDerecha(Texto(v("cFact")).trimmed(), 12, QStringLiteral("cFact"))
            .Fecha(factura, QStringLiteral("FecFact"))
            .TextoAlineadoDerecha(Texto(v("cMarca")), 10, QStringLiteral("cMarca"))
            .TextoAlineadoDerecha(Texto(v("cModelo")), 15, QStringLiteral("cModelo"))
            .TextoAlineadoDerecha(Texto(v("cMotor")), 25, QStringLiteral("cMotor"))
            .TextoAlineadoDerecha(Texto(v("cChasis")), 20, QStringLiteral("cChasis"));
        MontoDisquete(r, v("nTotFact"), QStringLiteral("nTotFact"));
        // The finished line is encoded only now, after every field fits, so a throwing field
        // leaves no partial line in the list.
        lineas << TextoCp1252(r.texto());
    }
    return lineas;
}

QString NombreArchivoPagosACuenta(const QString& carpeta, const QString& cuitMostrado, int periodoMMAAAA) {
    return NombreArchivoDisquete(carpeta, QStringLiteral("PagCta"), cuitMostrado, periodoMMAAAA);
}

void MarcarArchivoPagosACuenta(BaseDatos& bd, qlonglong cuit) {
    // Updates every parameter row of this CUIT, not a single period's.
    bd.Ejecutar(QStringLiteral("UPDATE \"0719ParAgen\" SET nCodEstPC = 4 WHERE nCuit = ?"), {cuit});
}
