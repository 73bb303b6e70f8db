/*
 * Reads, searches and changes the rows of one annex in the 0719ReP table, picking them by
 * taxpayer, period and kind letter, and for an update or delete also by rowid. Adding a row and
 * changing an amount both go through GrabarAnexo, which hands the write to GrabarSiImprime
 * together with the annex's one printed form and copies the print failure out when the caller asks
 * for it. Deleting writes directly. VigilarImpresionesAnexos registers how to rebuild an annex
 * from its taxpayer and a "period|letter" note, and how to name it in a message.
 */
#include "direct_return/AnexosDeclaracion.h"

#include "direct_return/ImpresionDeclaracion.h"
#include "platform/db/BaseDatos.h"

namespace {

// The kind's value, cast to char, is the one-letter text stored in cTipReg, as the watcher below
// reads it back.
QString Letra(TipoAnexo tipo) { return QString(QChar::fromLatin1(static_cast<char>(tipo))); }

// The condition that names one row of the annex.
const QString FilaDelAnexo = QStringLiteral("rowid = ? AND nCuit = ? AND cTipReg = ? AND nPeriodo = ?");

// Bound in FilaDelAnexo's placeholder order: rowid, taxpayer, letter, period.
QVariantList ParametrosFila(const AnexoDeclaracion& a, qlonglong fila) { return {fila, a.cuit, Letra(a.tipo), a.periodo}; }

// Pads to 11 digits so a CUIT held as a number still matches the typed digits: 2012345678 becomes
// "02012345678".
QString Cuit11(qint64 cuit) { return QString::number(cuit).rightJustified(11, QLatin1Char('0')); }

}   // namespace

Registros LeerFilasAnexo(BaseDatos& bd, const AnexoDeclaracion& a) {
    return bd.Consultar(QStringLiteral("SELECT rowid AS Fila, nOrden, nCuitAgte, nImporte, nCuit, nPeriodo, cTipReg "
                                       "FROM \"0719ReP\" WHERE nCuit = ? AND nPeriodo = ? AND cTipReg = ? "
                                       "ORDER BY nOrden, rowid"),
                        {a.cuit, a.periodo, Letra(a.tipo)});
}

BusquedaAgente BuscarAgenteEnGrilla(const QList<qint64>& agentes, const QString& digitos) {
    BusquedaAgente b;
    if (agentes.isEmpty())
        return b;
    // With rows, the first is current unless a match below moves it; nothing typed stops here with
    // cuit empty.
    b.fila = 0;
    if (digitos.isEmpty())
        return b;
    // The first row in the grid's order that begins with the digits, wherever it stands
    // among the others: an agent typed in after a greater one is found all the same.
    for (int i = 0; i < agentes.size(); ++i) {
        const QString cuit = Cuit11(agentes[i]);
        // A prefix test: "27" matches "27234567891" but not "20271234567", which only contains it.
        if (cuit.startsWith(digitos)) {
            b.fila = i;
            b.cuit = cuit;
            break;
        }
    }
    return b;
}

namespace {
// What a change of the annex's rows must still print: its one form.
std::function<QList<FormularioImpreso>(BaseDatos&)> ImpresionesDelAnexo(const AnexoDeclaracion& a) {
    return [a](BaseDatos&) { return QList<FormularioImpreso>{SimboloAnexo(a.cuit, a.periodo, a.tipo)}; };
}

bool GrabarAnexo(BaseDatos& bd, const AnexoDeclaracion& a, const std::function<void()>& unidad,
                 const AnteFalloBD& alFallar, std::optional<FalloPreparacion>* noImprime) {
    // When noImprime is given it always receives this value, so anything it held before is
    // overwritten.
    std::optional<FalloPreparacion> fallo;
    const bool hecho = GrabarSiImprime(bd, unidad, ImpresionesDelAnexo(a), alFallar, fallo);
    if (noImprime)
        *noImprime = fallo;
    return hecho;
}
}  // namespace

std::optional<qlonglong> AgregarFilaAnexo(BaseDatos& bd, const AnexoDeclaracion& a, qint64 cuitAgente,
                                          const AnteFalloBD& alFallar, std::optional<FalloPreparacion>* noImprime) {
    qlonglong fila = 0;
    const bool hecho = GrabarAnexo(
        bd, a,
        [&] {
            // The greatest order is read inside the unit just before the insert, and the new row
            // starts with a default Importe.
            const int orden = UltimoOrden(bd, a.cuit, a.tipo, a.periodo) + 1;
            bd.Ejecutar(QStringLiteral("INSERT INTO \"0719ReP\" (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, nOrden) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                        {a.cuit, cuitAgente, a.periodo, Importe().ParaSQL(), Letra(a.tipo), orden});
            // Read right after the insert, within the same unit, so it names the row just added.
            fila = bd.ConsultarValor(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        },
        alFallar, noImprime);
    // A refused or abandoned write gives nullopt even if the unit had already set fila.
    if (!hecho)
        return std::nullopt;
    return fila;
}

bool GrabarImporteAnexo(BaseDatos& bd, const AnexoDeclaracion& a, qlonglong fila, Importe importe,
                        const AnteFalloBD& alFallar, std::optional<FalloPreparacion>* noImprime) {
    // The amount binds first, for SET, then the four values for FilaDelAnexo's placeholders.
    QVariantList p{importe.ParaSQL()};
    p << ParametrosFila(a, fila);
    return GrabarAnexo(
        bd, a, [&] { bd.Ejecutar(QStringLiteral("UPDATE \"0719ReP\" SET nImporte = ? WHERE ") + FilaDelAnexo, p); },
        alFallar, noImprime);
}

void EliminarFilaAnexo(BaseDatos& bd, const AnexoDeclaracion& a, qlonglong fila) {
    // Unlike adding or changing an amount, this runs straight on the database with no print proof
    // of its own.
    bd.Ejecutar(QStringLiteral("DELETE FROM \"0719ReP\" WHERE ") + FilaDelAnexo, ParametrosFila(a, fila));
}

void VigilarImpresionesAnexos() {
    // The period and the kind of the row: "202403|R".
    VigilarImpresiones({QStringLiteral("anexo"),
                        QStringLiteral("0719ReP"),
                        QStringLiteral("%1.nCuit"),
                        QStringLiteral("%1.nPeriodo || '|' || %1.cTipReg"),
                        [](BaseDatos& bd, const QString& cuit, const QString& nota) {
                            // The text after '|'; an empty part gives the character zero as the
                            // kind.
                            const QByteArray letra = nota.section(u'|', 1).toLatin1();
                            const AnexoDeclaracion a{cuit.toLongLong(),
                                                     static_cast<TipoAnexo>(letra.isEmpty() ? '\0' : letra.at(0)),
                                                     nota.section(u'|', 0, 0).toInt()};
                            QList<FormularioImpreso> f;
                            // An annex left with no rows prints nothing.
                            if (a.tipo != TipoAnexo::Retencion && a.tipo != TipoAnexo::Percepcion)
                                return f;
                            // Only when a row is found is the value not null and the form listed.
                            if (!bd.ConsultarValor(QStringLiteral("SELECT 1 FROM \"0719ReP\" WHERE nCuit = ? AND "
                                                                  "nPeriodo = ? AND cTipReg = ? LIMIT 1"),
                                                   {a.cuit, a.periodo, Letra(a.tipo)})
                                     .isNull())
                                f << SimboloAnexo(a.cuit, a.periodo, a.tipo);
                            return f;
                        },
                        [](const QString& nota) {
                            // Period 202403 with letter R reads "el anexo de retenciones de
                            // 03/2024"; any letter but P reads as retenciones.
                            const int periodo = nota.section(u'|', 0, 0).toInt();
                            return QStringLiteral("el anexo de %1 de %2/%3")
                                .arg(nota.section(u'|', 1) == QLatin1String("P") ? QStringLiteral("percepciones")
                                                                                  : QStringLiteral("retenciones"))
                                .arg(periodo % 100, 2, 10, QLatin1Char('0'))
                                .arg(periodo / 100);
                        }});
}
