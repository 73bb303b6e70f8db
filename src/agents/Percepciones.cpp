/*
 * Keeps the perception rows of table 0719Percep and their voucher types. The six fixed types are
 * written into 0719Comprobantes and read back. Whenever that table is missing, the fixed list
 * stands in, both for the type list and for the grid's join. Amounts are computed by rounding the
 * total first and splitting the tax and additional out of it, and they are saved with the voucher
 * type's sign. A save or delete runs through GrabarSiImprime, whose second callback names the
 * monthly returns to prove. A save also runs through GrabarSobreFilaLeida, which is given a reread
 * of the row by rowid.
 */
#include "agents/Percepciones.h"

#include "agents/DeclaracionAgente.h"

#include "platform/db/BaseDatos.h"

namespace {

// Stored zero and null both read back as empty, the same empty that GrabarPercepcion leaves
// unwritten: 0 gives "" and 20123 gives "20123".
QString Digitos(const QVariant& v) {
    if (v.isNull()) return {};
    const qlonglong n = v.toLongLong();
    return n == 0 ? QString() : QString::number(n);
}

}  // namespace

const QList<TipoComprobante>& TiposComprobante() {
    // Built once, on the first call. This order is the insertion order of 0719Comprobantes, so it
    // is also the order LeerTiposComprobante returns.
    static const QList<TipoComprobante> tipos{
        {"1", QStringLiteral("Factura A")},         {"2", QStringLiteral("Factura B")},
        {"3", QStringLiteral("Recibo A")},          {"4", QStringLiteral("Recibo B")},
        {"5", QStringLiteral("Nota de Crédito A")}, {"6", QStringLiteral("Nota de Crédito B")}};
    return tipos;
}

void CrearTablaComprobantes(BaseDatos& bd) {
    try {
        // One unit: a failure leaves the table as it was, never half filled.
        Transaccion t(bd);
        // Dropping first means the table ends with exactly the six types, whatever it held before.
        bd.Ejecutar("DROP TABLE IF EXISTS [0719Comprobantes]");
        bd.Ejecutar("CREATE TABLE [0719Comprobantes] (cTipoComp TEXT(1) CONSTRAINT PK PRIMARY KEY, cDesComp TEXT(20))");
        for (const TipoComprobante& tipo : TiposComprobante())
            bd.Ejecutar("INSERT INTO [0719Comprobantes] (cTipoComp, cDesComp) VALUES (?, ?)",
                        {tipo.codigo, tipo.descripcion});
        t.Confirmar();
    } catch (const ExcepcionBD&) {
        // The types that were there stay.
    }
}

QList<TipoComprobante> LeerTiposComprobante(BaseDatos& bd) {
    // A table that could not be created (another user writing, a file that
    // cannot be written) would hold the six types.
    if (!bd.ExisteTabla(QStringLiteral("0719Comprobantes"))) return TiposComprobante();
    QList<TipoComprobante> tipos;
    // rowid follows insertion order, so the types come back in the order CrearTablaComprobantes
    // inserted them.
    const Registros r = bd.Consultar("SELECT cTipoComp, cDesComp FROM [0719Comprobantes] ORDER BY rowid");
    for (int i = 0; i < r.cantidad(); ++i) tipos.append({TextoDeValor(r.valor(i, 0)), TextoDeValor(r.valor(i, 1))});
    return tipos;
}

int SignoComprobante(const QString& tipo) {
    // The code is trimmed, so a padded "5" still matches. Every other code, including an empty or
    // unknown one, counts as positive.
    return tipo.trimmed() == QLatin1String("5") || tipo.trimmed() == QLatin1String("6") ? -1 : 1;
}

QList<ConceptoPercepcion> ConceptosPercepcion(BaseDatos& bd) {
    QList<ConceptoPercepcion> conceptos;
    // Only rows of concept type 'P' are listed, sorted by name.
    const Registros r = bd.Consultar(
        "SELECT nCodCptoRP, cNomConcepto FROM [0719Conceptos] WHERE cTipoConcepto = 'P' ORDER BY cNomConcepto");
    for (int i = 0; i < r.cantidad(); ++i) conceptos.append({r.valor(i, 0).toLongLong(), TextoDeValor(r.valor(i, 1))});
    return conceptos;
}

std::optional<Importe> AlicuotaPercepcion(BaseDatos& bd, qlonglong concepto) {
    const Registros r = bd.Consultar(
        "SELECT nAlicuota FROM [0719Conceptos] WHERE cTipoConcepto = 'P' AND nCodCptoRP = ?", {concepto});
    // An unknown code, or a code of another concept type, gives nullopt rather than a zero rate.
    if (r.vacio()) return std::nullopt;
    return Importe::DesdeValor(r.valor(0, 0));
}

Importe SinAdicional(Importe x) {
    // Works in tenths of cents: total / 1.1 in cents is ten-thousandths x 10 / 1100. The integer
    // division truncates toward zero.
    const qint64 n = x.Diezmilesimos() * 10;   // ten-thousandths x 10
    const qint64 divisor = 11 * 100;           // to cents
    qint64 q = n / divisor;
    const qint64 r = n % divisor;
    // Rounds halves away from zero by the remainder's size, so negative amounts round
    // symmetrically. Example: 30.00 is 300000, so n is 3000000, q is 2727 and r is 300; 600 <
    // 1100, which keeps 27.27.
    if (2 * (r < 0 ? -r : r) >= divisor) q += n < 0 ? -1 : 1;
    return Importe::DesdeCentavos(q);
}

CalculoPercepcion CalcularPercepcion(Importe monto, Importe tasa) {
    CalculoPercepcion c;
    // The total is rounded first and the tax derived from it, so taking the additional as the
    // difference makes tax + additional equal the total exactly. Example: 1000 at 3 gives 30.00,
    // 27.27 and 2.73.
    c.total = Importe::Porcentaje(monto, tasa).Redondeado();
    c.impuesto = SinAdicional(c.total);
    c.adicional = c.total - c.impuesto;
    return c;
}

Registros GrillaPercepciones(BaseDatos& bd, const QString& cuit) {
    // The types' table, or its six rows where it could not be created.
    QString tipos = QStringLiteral("[0719Comprobantes]");
    QVariantList valores;
    // Without the table, an inline derived table of six "SELECT ?" rows stands in. Its
    // placeholders come before the CUIT's in the query text, so their values are appended first.
    if (!bd.ExisteTabla(QStringLiteral("0719Comprobantes"))) {
        QStringList filas;
        for (const TipoComprobante& t : TiposComprobante()) {
            filas << QStringLiteral("SELECT ? AS cTipoComp, ? AS cDesComp");
            valores << t.codigo << t.descripcion;
        }
        tipos = "(" + filas.join(" UNION ALL ") + ")";
    }
    // Bound last because the WHERE placeholder follows any placeholders of the types' derived
    // table.
    valores << cuit.toLongLong();
    // The inner join drops rows whose cTipoComp has no matching type. rowid is returned as Fila,
    // the key LeerPercepcion and EliminarPercepcion take.
    return bd.Consultar("SELECT P.rowid AS Fila, P.*, C.cDesComp AS DesComp FROM [0719Percep] AS P JOIN " + tipos +
                            " AS C ON P.cTipoComp = C.cTipoComp WHERE P.nCuit = ? ORDER BY P.rowid",
                        valores);
}

std::optional<Percepcion> LeerPercepcion(BaseDatos& bd, qlonglong fila) {
    const Registros r = bd.Consultar("SELECT * FROM [0719Percep] WHERE rowid = ?", {fila});
    if (r.vacio()) return std::nullopt;
    Percepcion p;
    p.fila = fila;
    p.cuit = TextoDeValor(r.valor(0, "nCuit"));
    p.tipoComp = TextoDeValor(r.valor(0, "cTipoComp"));
    p.comp = TextoDeValor(r.valor(0, "cComp"));
    p.cuit3 = Digitos(r.valor(0, "nCuit3"));
    p.tipDocum = r.valor(0, "nTipDocum").toInt();
    p.docum = Digitos(r.valor(0, "nDocum"));
    p.razonSocial = TextoDeValor(r.valor(0, "cRazSoc"));
    // Only the first ten characters are parsed, so a stored date with a time part still reads as
    // yyyy-MM-dd; any other text gives an invalid date.
    p.fecha = QDate::fromString(r.valor(0, "FecPer").toString().left(10), Qt::ISODate);
    // A null concept stays nullopt instead of becoming 0.
    if (!r.valor(0, "nCodConcepto").isNull()) p.concepto = r.valor(0, "nCodConcepto").toLongLong();
    p.monto = Importe::DesdeValor(r.valor(0, "nMontoImp"));
    p.impuesto = Importe::DesdeValor(r.valor(0, "nImpuesto"));
    p.adicional = Importe::DesdeValor(r.valor(0, "nAdicional"));
    p.alicuota = Importe::DesdeValor(r.valor(0, "nAlicuota"));
    return p;
}

ResultadoFilaLeida GrabarPercepcion(BaseDatos& bd, const Percepcion& p, const std::optional<Percepcion>& leido,
                                    const AnteFalloBD& alFallar, std::optional<FalloPreparacion>* noImprime,
                                    bool* delMesQueDeja) {
    // A credit note turns every amount negative before storing; the rate is stored unsigned.
    const int signo = SignoComprobante(p.tipoComp);
    auto firmado = [signo](Importe i) { return signo < 0 ? -i : i; };
    // Columns and values are built in step: each append to one list must be matched at the same
    // position in the other.
    QStringList columnas{"nCuit", "cTipoComp", "cComp"};
    QVariantList valores{p.cuit.toLongLong(), p.tipoComp, p.comp};
    // An empty client CUIT or document number is left as it was.
    if (!p.cuit3.isEmpty()) {
        columnas << "nCuit3";
        valores << p.cuit3.toLongLong();
    }
    columnas << "nTipDocum";
    valores << p.tipDocum;
    if (!p.docum.isEmpty()) {
        columnas << "nDocum";
        valores << p.docum.toLongLong();
    }
    columnas << "cRazSoc" << "FecPer" << "nMontoImp" << "nImpuesto" << "nAdicional" << "nCodConcepto"
             << "nAlicuota";
    valores << p.razonSocial << p.fecha.toString(Qt::ISODate) << firmado(p.monto).ParaSQL()
            << firmado(p.impuesto).ParaSQL() << firmado(p.adicional).ParaSQL()
            << (p.concepto ? QVariant(*p.concepto) : QVariant()) << p.alicuota.ParaSQL();
    // Flags set by the callbacks. escrita tells the print check whether this attempt wrote;
    // mesQueDeja tells whether the left month's payload was built.
    bool escrita = false, mesQueDeja = false;
    std::optional<FalloPreparacion> fallo;
    // GrabarSobreFilaLeida receives a reread of the stored row by rowid, the write itself, and a
    // wrapper that runs the write through GrabarSiImprime.
    const ResultadoFilaLeida r = GrabarSobreFilaLeida<Percepcion>(
        bd, leido, [&] { return LeerPercepcion(bd, leido->fila); },
        [&] {
            escrita = true;
            if (leido) {
                QStringList asignaciones;
                for (const QString& c : columnas) asignaciones << c + " = ?";
                QVariantList v = valores;
                // The rowid is the last placeholder, after the SET values.
                v << leido->fila;
                bd.EjecutarActualizacionFila(
                    "UPDATE [0719Percep] SET " + asignaciones.join(", ") + " WHERE rowid = ?", v);
            } else {
                QStringList marcas;
                // One placeholder per listed column, so columns left out above leave no gaps.
                for (int i = 0; i < columnas.size(); ++i) marcas << "?";
                bd.Ejecutar("INSERT INTO [0719Percep] (" + columnas.join(", ") + ") VALUES (" + marcas.join(", ") +
                                ")",
                            valores);
            }
        },
        alFallar,
        [&](const std::function<void()>& unidad, const AnteFalloBD& responder) {
            return GrabarSiImprime(
                bd,
                [&] {
                    // Reset before each run of the unit, so an attempt that stops before writing
                    // does not reuse an earlier run's flag.
                    escrita = false;
                    unidad();
                },
                [&](BaseDatos&) {
                    // The month's return the row now counts in, and the one it left (a credit
                    // note moved out raises that month's sums).
                    QList<FormularioImpreso> f;
                    if (!escrita)
                        return f;
                    const RegimenDDJJ& regimen = RegimenDDJJ::De(TipoDDJJAgente::Percepciones);
                    // Cleared on each proof, so only the current attempt's build of the left
                    // month's payload counts.
                    mesQueDeja = false;
                    f << SimboloDDJJ(regimen, p.cuit, p.fecha);
                    // A second form is added only when the agent, year or month changed; within
                    // the same month the first form already covers the row.
                    if (leido && (leido->cuit != p.cuit || leido->fecha.year() != p.fecha.year() ||
                                  leido->fecha.month() != p.fecha.month())) {
                        FormularioImpreso anterior = SimboloDDJJ(regimen, leido->cuit, leido->fecha);
                        // Built last, so a refusal seen after it is that month's.
                        anterior.armarPayload = [armar = anterior.armarPayload, &mesQueDeja](BaseDatos& b) {
                            mesQueDeja = true;
                            return armar(b);
                        };
                        f << anterior;
                    }
                    return f;
                },
                responder, fallo);
        });
    // Copied out once the save ends. delMesQueDeja is true only when there was a refusal and the
    // left month's payload had been built.
    if (noImprime)
        *noImprime = fallo;
    if (delMesQueDeja)
        *delMesQueDeja = fallo && mesQueDeja;
    return r;
}

bool EliminarPercepcion(BaseDatos& bd, qlonglong fila, const AnteFalloBD& alFallar,
                        std::optional<FalloPreparacion>* noImprime) {
    // The month the row leaves is proved by the commit, which notes it.
    std::optional<FalloPreparacion> fallo;
    const bool hecho = GrabarSiImprime(
        bd, [&] { bd.Ejecutar("DELETE FROM [0719Percep] WHERE rowid = ?", {fila}); },
        [](BaseDatos&) { return QList<FormularioImpreso>{}; }, alFallar, fallo);
    if (noImprime)
        *noImprime = fallo;
    return hecho;
}

QString ComprobanteMostrado(const QString& comp) {
    // Zero-padded to 12 before cutting, so "123" becomes "0000-00000123". Longer text is not cut,
    // so its extra characters stay after the dash.
    const QString d = comp.rightJustified(12, u'0');
    return d.left(4) + u'-' + d.mid(4);
}
