/*
 * Handles the retention rows of 0719Reten. A retention number joins a branch and a sequence. The
 * last sequence of each agent and branch is kept in ULTRET, and the next sequence is checked
 * against the rows already stored. The tax is computed from base and rate, with a 10 % additional
 * on the rounded tax, and the payment amounts decide the row's state. Adding and changing go
 * through GrabarSiImprime: the number is taken and ULTRET written inside the same unit, and the
 * retention's printed forms are named only when a row was written. Marking the state alone goes
 * through GrabarConReintento, with no print check.
 */
#include "agents/Retenciones.h"

#include "agents/ImpresionRetencion.h"

#include "platform/db/BaseDatos.h"

namespace {

// A retention number is branch x this factor + sequence, so the sequence occupies the low six
// digits.
constexpr qlonglong FactorSucursal = 1000000;

// Accepts only a non-negative integer after trimming; anything else gives nullopt, and the callers
// then give up.
std::optional<qlonglong> Entero(const QString& texto) {
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    return n;
}

// A text column that the agency's files want non-empty: one blank for none.
QString TextoOBlanco(const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral(" ") : t; }

// Amounts are stored rounded to two decimals.
QVariant Dos(Importe i) { return i.Redondeado(2).ParaSQL(); }

// The columns a change and an addition write alike, in the order of their values.
const QString ColumnasDatos = QStringLiteral(
    "nCuit3, cRazSoc, cDomicilio, FecRet, nValor, nCantUnit, nAdicional, nImpEvo, nImpCheq, nImpuesto, "
    "nCheque, cBanco, cLocaBco, nCodConcepto, cCodComp, nCodProd");

// Must give the sixteen columns of ColumnasDatos in the same order. nCantUnit receives the rate
// and cCodComp always Grabada; nCodProd gets the product only for ConceptoPorProducto, otherwise
// 0.
QVariantList ValoresDatos(const DatosRetencion& d) {
    return {d.cuitProveedor,
            d.razonSocial,
            d.domicilio,
            d.fecha,
            Dos(d.valor),
            Dos(d.tasa),
            Dos(d.adicional),
            Dos(d.efectivo),
            Dos(d.cheque),
            Dos(d.impuesto),
            TextoOBlanco(d.nroCheque),
            TextoOBlanco(d.banco),
            TextoOBlanco(d.localidad),
            d.concepto,
            EstadoRetencion::Grabada,
            d.concepto == ConceptoPorProducto ? d.producto : 0};
}

// nCuit is compared as a number, so the text CUIT is converted; non-numeric text becomes 0.
QVariant Clave(const QString& cuit) { return QVariant(cuit.toLongLong()); }

}  // namespace

// Example: branch 3 and sequence 45 give 3000045.
qlonglong NumeroRetencion(int sucursal, int secuencia) { return sucursal * FactorSucursal + secuencia; }

// Example: 3000045 gives 45.
int SecuenciaDe(qlonglong nRet) { return static_cast<int>(nRet % FactorSucursal); }

// Branch padded to two digits and sequence to six: 3000045 is written "03-000045".
QString TextoNumeroRetencion(qlonglong nRet) {
    return QStringLiteral("%1-%2")
        .arg(nRet / FactorSucursal, 2, 10, QLatin1Char('0'))
        .arg(nRet % FactorSucursal, 6, 10, QLatin1Char('0'));
}

// Empty when the CUIT or branch is not a non-negative integer. With no stored last (0), a
// non-positive one, or one at or past MaximoSecuencia, numbering restarts at "1"; otherwise a last
// of 41 gives "42".
QString SiguienteCorrelativo(BaseDatos& bd, const QString& cuit, const QString& sucursal) {
    const auto c = Entero(cuit);
    const auto s = Entero(sucursal);
    if (!c || !s)
        return {};
    const qlonglong ultimo = UltimoCorrelativo(bd, *c, static_cast<int>(*s));
    if (ultimo <= 0 || ultimo >= MaximoSecuencia)
        return QStringLiteral("1");
    return QString::number(ultimo + 1);
}

qlonglong UltimoCorrelativo(BaseDatos& bd, qlonglong cuit, int sucursal) {
    const QVariant ultimo = bd.ConsultarValor(
        QStringLiteral("SELECT nCorrela FROM ULTRET WHERE nCuit = ? AND nSucursal = ?"), {cuit, sucursal});
    // A missing ULTRET row reads as 0.
    return ultimo.isNull() ? 0 : ultimo.toLongLong();
}

void FijarCorrelativo(BaseDatos& bd, qlonglong cuit, int sucursal, qlonglong secuencia) {
    bd.Ejecutar(QStringLiteral("UPDATE ULTRET SET nCorrela = ? WHERE nCuit = ? AND nSucursal = ?"),
                {secuencia, cuit, sucursal});
    // Update first and insert only when no row matched, so a missing row is created and an
    // existing one is not added again here.
    if (bd.RecordsAffected() == 0)
        bd.Ejecutar(QStringLiteral("INSERT INTO ULTRET (nCuit, nSucursal, nCorrela) VALUES (?, ?, ?)"),
                    {cuit, sucursal, secuencia});
}

bool ExisteRetencion(BaseDatos& bd, const QString& cuit, const QString& sucursal, const QString& secuencia,
                     QDate* fecha) {
    const auto c = Entero(cuit);
    const auto s = Entero(sucursal);
    const auto n = Entero(secuencia);
    // Unreadable input counts as not existing.
    if (!c || !s || !n)
        return false;
    // Looks up by the combined number, so the same sequence in another branch is a different
    // retention. Annulled rows are not excluded here, unlike in LeerRetencion.
    const Registros r = bd.Consultar(QStringLiteral("SELECT FecRet FROM [0719Reten] WHERE nCuit = ? AND nRet = ?"),
                                     {*c, NumeroRetencion(static_cast<int>(*s), static_cast<int>(*n))});
    if (r.vacio())
        return false;
    if (fecha)
        *fecha = QDate::fromString(r.valor(0, 0).toString().left(10), Qt::ISODate);
    return true;
}

SiguienteNumero TomarSiguienteNumero(BaseDatos& bd, const QString& cuit, const QString& sucursal) {
    SiguienteNumero n;
    const QString siguiente = SiguienteCorrelativo(bd, cuit, sucursal);
    // An empty next number gives secuencia 0, which AgregarRetencion treats as unusable.
    n.secuencia = siguiente.toInt();
    if (!siguiente.isEmpty())
        n.ocupado = ExisteRetencion(bd, cuit, sucursal, siguiente, &n.fechaOcupado);
    return n;
}

QString MensajeNumeroOcupado(const QDate& fecha) {
    return QStringLiteral("Imposible agregar retención.\r\rCierre períodos anteriores (%1).")
        .arg(fecha.toString(QStringLiteral("MM/yyyy")));
}

CalculoRetencion CalcularRetencion(int concepto, Importe base, Importe tasa) {
    CalculoRetencion c;
    // Tonnes x amount per tonne is base x (100 x rate) / 100.
    const Importe factor = concepto == ConceptoPorProducto ? Importe::DesdeDiezmilesimos(tasa.Diezmilesimos() * 100) : tasa;
    c.impuesto = Importe::Porcentaje(base, factor).Redondeado(2);
    // The additional is 10 % of the already rounded tax, so the total needs no rounding of its
    // own: 30.00 + 3.00 = 33.00.
    c.adicional = Importe::Porcentaje(c.impuesto, Importe::DesdeEntero(10)).Redondeado(2);
    c.total = c.impuesto + c.adicional;
    return c;
}

bool HayPagos(Importe efectivo, Importe cheque) { return !efectivo.EsCero() || !cheque.EsCero(); }

bool PagoAceptable(Importe pago, Importe total) {
    // A payment must be nothing or the full total to the cent: with a total of 33.00, 0 and 33.00
    // pass, but 20.00 does not.
    const Importe p = pago.Redondeado(2);
    return p.EsCero() || p == total.Redondeado(2);
}

QString EstadoAlImprimir(bool conPago) { return conPago ? EstadoRetencion::ConPago : EstadoRetencion::SinPago; }

std::optional<QString> EstadoAlMarcar(const QVariant& impCheq, const QVariant& impEvo, const QString& estado) {
    // A null amount counts as neither zero nor non-zero.
    const auto distinto = [](const QVariant& v) { return !v.isNull() && !Importe::DesdeValor(v).EsCero(); };
    const auto cero = [](const QVariant& v) { return !v.isNull() && Importe::DesdeValor(v).EsCero(); };
    // Any non-zero payment wins, even over a stored SinPago state.
    if (distinto(impCheq) || distinto(impEvo) || estado == EstadoRetencion::ConPago)
        return EstadoRetencion::ConPago;
    if ((cero(impCheq) && cero(impEvo)) || estado == EstadoRetencion::SinPago)
        return EstadoRetencion::SinPago;
    // Null amounts together with any other state leave the state undecided.
    return std::nullopt;
}

Importe ImporteUnitarioProducto(BaseDatos& bd, int producto) {
    return Importe::DesdeValor(
        bd.ConsultarValor(QStringLiteral("SELECT nImpUnit FROM Producto WHERE nCodProd = ?"), {producto}));
}

QString DescripcionProducto(BaseDatos& bd, int producto) {
    return bd.ConsultarValor(QStringLiteral("SELECT cDesProd FROM Producto WHERE nCodProd = ?"), {producto}).toString();
}

std::optional<Importe> AlicuotaConcepto(BaseDatos& bd, int concepto) {
    // Only concepts of type 'R'; an unknown code gives nullopt, not a zero rate.
    const Registros r = bd.Consultar(
        QStringLiteral("SELECT nAlicuota FROM [0719Conceptos] WHERE cTipoConcepto = 'R' AND nCodCptoRP = ?"), {concepto});
    if (r.vacio())
        return std::nullopt;
    return Importe::DesdeValor(r.valor(0, 0));
}

std::optional<DatosRetencion> LeerRetencion(BaseDatos& bd, const QString& cuit, qlonglong nRet) {
    const Registros r = bd.Consultar(
        QStringLiteral("SELECT * FROM [0719Reten] WHERE nCuit = ? AND nRet = ? AND ") + CondicionNoAnulada,
        {Clave(cuit), nRet});
    if (r.vacio())
        return std::nullopt;
    const auto v = [&](const char* c) { return r.valor(0, QString::fromLatin1(c)); };
    const auto fecha = [&](const char* c) { return QDate::fromString(v(c).toString().left(10), Qt::ISODate); };
    DatosRetencion d;
    d.cuit = cuit;
    // Branch and sequence are split back out of the combined number: 3000045 becomes 3 and 45.
    d.sucursal = static_cast<int>(nRet / 1000000);
    d.secuencia = SecuenciaDe(nRet);
    d.cuitProveedor = v("nCuit3").toLongLong();
    d.razonSocial = v("cRazSoc").toString();
    d.domicilio = v("cDomicilio").toString();
    d.fecha = fecha("FecRet");
    d.valor = Importe::DesdeValor(v("nValor"));
    d.tasa = Importe::DesdeValor(v("nCantUnit"));
    d.impuesto = Importe::DesdeValor(v("nImpuesto"));
    d.adicional = Importe::DesdeValor(v("nAdicional"));
    d.efectivo = Importe::DesdeValor(v("nImpEvo"));
    d.cheque = Importe::DesdeValor(v("nImpCheq"));
    d.nroCheque = v("nCheque").toString();
    d.fechaCheque = fecha("FecChq");
    d.banco = v("cBanco").toString();
    d.localidad = v("cLocaBco").toString();
    d.concepto = v("nCodConcepto").toInt();
    d.producto = v("nCodProd").toInt();
    d.estado = v("cCodComp").toString();
    d.recargo = Importe::DesdeValor(v("nRecargo"));
    return d;
}

GrabacionRetencion AgregarRetencion(BaseDatos& bd, const DatosRetencion& d, const AnteFalloBD& alFallar,
                                    std::optional<FalloPreparacion>* noImprime) {
    GrabacionRetencion g;
    const QString sucursal = QString::number(d.sucursal);
    std::optional<FalloPreparacion> fallo;
    const bool confirmado = GrabarSiImprime(
        bd,
        [&] {
            // Taken inside the write transaction: nobody else numbers meanwhile.
            const SiguienteNumero n = TomarSiguienteNumero(bd, d.cuit, sucursal);
            // Cleared on each run of the unit, so a retry starts from no result.
            g = {};
            g.secuencia = n.secuencia;
            // An occupied number, or no number at all, stops without writing; the forms callback
            // then lists nothing.
            if (n.ocupado || n.secuencia <= 0) {
                g.resultado = ResultadoRetencion::NumeroOcupado;
                g.fechaOcupado = n.fechaOcupado;
                return;
            }
            QVariantList valores{Clave(d.cuit), NumeroRetencion(d.sucursal, n.secuencia)};
            valores += ValoresDatos(d);
            QString columnas = QStringLiteral("nCuit, nRet, ") + ColumnasDatos;
            QString marcas = QStringLiteral("?, ?");
            // One placeholder for each value after nCuit and nRet.
            for (int i = 2; i < valores.size(); ++i)
                marcas += QStringLiteral(", ?");
            // FecChq is written only for a valid cheque date; otherwise the column is left out.
            if (d.fechaCheque.isValid()) {
                columnas += QStringLiteral(", FecChq");
                marcas += QStringLiteral(", ?");
                valores << d.fechaCheque;
            }
            bd.Ejecutar(QStringLiteral("INSERT INTO [0719Reten] (%1) VALUES (%2)").arg(columnas, marcas), valores);
            // Recorded in the same unit as the insert, so the sequence and the row go together.
            FijarCorrelativo(bd, d.cuit.toLongLong(), d.sucursal, n.secuencia);
            g.resultado = ResultadoRetencion::Grabada;
        },
        [&](BaseDatos& b) {
            // Forms are named only for a written row, using the number just taken.
            return g.resultado == ResultadoRetencion::Grabada
                       ? ImpresionesDeRetencion(b, d.cuit, NumeroRetencion(d.sucursal, g.secuencia), d.fecha)
                       : QList<FormularioImpreso>{};
        },
        alFallar, fallo);
    if (noImprime)
        *noImprime = fallo;
    // A run that was not confirmed reports Abandonada, whatever result the unit set.
    if (!confirmado)
        g.resultado = ResultadoRetencion::Abandonada;
    return g;
}

ResultadoRetencion ModificarRetencion(BaseDatos& bd, const DatosRetencion& d, const AnteFalloBD& alFallar,
                                      std::optional<FalloPreparacion>* noImprime) {
    bool encontrada = false;
    std::optional<FalloPreparacion> fallo;
    const bool confirmado = GrabarSiImprime(
        bd,
        [&] {
            QString asignaciones = ColumnasDatos;
            // Turns the column list into assignments: each comma becomes " = ?,", and the last
            // column gets its " = ?" on the next line, giving "nCuit3 = ?, cRazSoc = ?, … nCodProd
            // = ?".
            asignaciones.replace(QStringLiteral(","), QStringLiteral(" = ?,"));
            asignaciones += QStringLiteral(" = ?");
            QVariantList valores = ValoresDatos(d);
            if (d.fechaCheque.isValid()) {
                asignaciones += QStringLiteral(", FecChq = ?");
                valores << d.fechaCheque;
            }
            // The key values go last, matching the WHERE placeholders that follow the SET ones.
            valores << Clave(d.cuit) << NumeroRetencion(d.sucursal, d.secuencia);
            bd.Ejecutar(QStringLiteral("UPDATE [0719Reten] SET %1 WHERE nCuit = ? AND nRet = ?").arg(asignaciones),
                        valores);
            // No matched row means the retention is gone; then no forms are listed and
            // NoEncontrada is returned.
            encontrada = bd.RecordsAffected() > 0;
        },
        [&](BaseDatos& b) {
            return encontrada ? ImpresionesDeRetencion(b, d.cuit, NumeroRetencion(d.sucursal, d.secuencia), d.fecha)
                              : QList<FormularioImpreso>{};
        },
        alFallar, fallo);
    if (noImprime)
        *noImprime = fallo;
    if (!confirmado)
        return ResultadoRetencion::Abandonada;
    return encontrada ? ResultadoRetencion::Grabada : ResultadoRetencion::NoEncontrada;
}

ResultadoRetencion MarcarRetencion(BaseDatos& bd, const QString& cuit, qlonglong nRet, const QString& estado,
                                   const AnteFalloBD& alFallar) {
    bool encontrada = false;
    const bool confirmado = GrabarConReintento(
        bd,
        [&] {
            // Only the state column changes, and no forms are proved.
            bd.Ejecutar(QStringLiteral("UPDATE [0719Reten] SET cCodComp = ? WHERE nCuit = ? AND nRet = ?"),
                        {estado, Clave(cuit), nRet});
            encontrada = bd.RecordsAffected() > 0;
        },
        alFallar);
    if (!confirmado)
        return ResultadoRetencion::Abandonada;
    return encontrada ? ResultadoRetencion::Grabada : ResultadoRetencion::NoEncontrada;
}
