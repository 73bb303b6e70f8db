/*
 * Saves a taxpayer's registry changes: start-of-activity data, activity lines with their rates,
 * and taxes. Each save runs as a lambda passed to GrabarConReintento, with alFallar as the failure
 * handler. Every lambda resets what it collects at its start, so a repeated run does not add to
 * earlier results. Activity movements are also copied into DetTemporal, keyed by CUIT and activity
 * code and holding doubles. Output flags are written only after a successful save. The file also
 * supplies the Alta/Baja texts and choice lists.
 */
#include "registry/AltasBajas.h"

#include "core/ayudantes/Importe.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CaracteresControl.h"

namespace {

// CUIT text becomes a 64-bit integer; text that is not a number gives 0, toLongLong's failure
// value.
QVariant NumeroCuit(const QString& cuit) { return QVariant(cuit.toLongLong()); }
// DetTemporal keeps its numbers as doubles; SQLite compares them with the
// integer CUITs of the other tables by value.
QVariant RealCuit(const QString& cuit) { return QVariant(static_cast<double>(cuit.toLongLong())); }

QVariant Tasa(double alicuota) { return Importe::DesdeReal(alicuota).ParaSQL(); }

}  // namespace

// Movimiento::Ninguno, like any other value, gives "--", the text of entry 2 of ListaAltaBaja.
QString TextoMovimiento(Movimiento m) {
    switch (m) {
    case Movimiento::Alta: return QStringLiteral("Alta");
    case Movimiento::Baja: return QStringLiteral("Baja");
    default: return QStringLiteral("--");
    }
}

const QList<QPair<int, QString>>& ListaAltaBaja() {
    static const QList<QPair<int, QString>> l{{0, "Alta"}, {1, "Baja"}, {2, "--"}};
    return l;
}

// The same list without "--".
const QList<QPair<int, QString>>& ListaAltaBajaAct() {
    static const QList<QPair<int, QString>> l{{0, "Alta"}, {1, "Baja"}};
    return l;
}

QString TextoFechaMovimiento(const QDate& fecha) {
    // An invalid or null date gives an empty string; any other date gives two-digit day and month
    // with a four-digit year.
    return fecha.isValid() ? fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QList<QPair<int, QString>> LeerImpuestos(BaseDatos& bd) {
    const Registros r = bd.Consultar("SELECT nImpuesto, cDescImpu FROM Impuesto ORDER BY nImpuesto");
    QList<QPair<int, QString>> lista;
    for (int i = 0; i < r.cantidad(); ++i)
        lista.append({r.valor(i, 0).toInt(), TextoDeValor(r.valor(i, 1))});
    return lista;
}

void CrearDetTemporal(BaseDatos& bd) {
    // Created only when missing, so rows already in it stay.
    if (bd.ExisteTabla(TablaDetTemporal))
        return;
    bd.Ejecutar("CREATE TABLE DetTemporal (nCuit DOUBLE, nCodRubro DOUBLE, nAliCuota DOUBLE, Movimiento VARCHAR(10), "
                "Fecha VARCHAR(15), CONSTRAINT PK PRIMARY KEY (nCuit, nCodRubro))");
}

bool GrabarInicioActiv2267(BaseDatos& bd, const RegistroAltasBajas& d, const AnteFalloBD& alFallar) {
    const auto valores = [&](const QString& estPostal) {
        const DomicilioReal& r = d.real;
        return QVariantList{r.codCalleR, r.nomCalleR, r.barrioR, r.nroDomR, r.pisoR, r.deptoR,
                            estPostal,   r.telR,      r.codLocR, d.qEmpl,   d.tipoIva};
    };
    return GrabarConReintento(
        bd,
        [&] {
            // Update first and insert only when no row matched, so there is one InicioActiv row
            // per CUIT. The update stores the postal code as given; the insert stores it with its
            // outer blanks removed.
            bd.Ejecutar("UPDATE InicioActiv SET nCuit = ?, nCodCalleR = ?, cNomCalleR = ?, cBarrioDomR = ?, "
                        "nNroDomR = ?, cPisoDomR = ?, cDeptoDomR = ?, cEstPostalR = ?, cTelR = ?, nCodLocR = ?, "
                        "nQEmpl = ?, nTipoIva = ? WHERE nCuit = ?",
                        QVariantList{NumeroCuit(d.cuit)} << valores(d.real.estPostalR) << NumeroCuit(d.cuit));
            if (bd.RecordsAffected() == 0)
                bd.Ejecutar("INSERT INTO InicioActiv (nCuit, nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, "
                            "cDeptoDomR, cEstPostalR, cTelR, nCodLocR, nQEmpl, nTipoIva) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            QVariantList{NumeroCuit(d.cuit)} << valores(SinBlancosExtremos(d.real.estPostalR)));
        },
        alFallar);
}

bool GrabarRubros(BaseDatos& bd, const QString& cuit, const QList<MovimientoActividad>& actividades,
                  bool* conMovimientos, const AnteFalloBD& alFallar) {
    bool hay = false;
    const bool ok = GrabarConReintento(
        bd,
        [&] {
            // Reset on each run of the lambda.
            hay = false;
            CrearDetTemporal(bd);
            // Only this taxpayer's rows: another computer's are waiting for its print.
            bd.Ejecutar("DELETE FROM DetTemporal WHERE nCuit = ?", {RealCuit(cuit)});
            for (const MovimientoActividad& a : actividades) {
                const QVariantList clave{NumeroCuit(cuit), a.codigo};
                // No movement: only the rate in [0719Det] changes; no DetTemporal row is written
                // and hay stays unchanged.
                if (a.movimiento == Movimiento::Ninguno) {
                    bd.Ejecutar("UPDATE [0719Det] SET nAlicuota = ? WHERE nCuit = ? AND nCodRubro = ?",
                                QVariantList{Tasa(a.alicuota)} << clave);
                    continue;
                }
                hay = true;
                bd.Ejecutar("INSERT INTO DetTemporal (nCuit, nCodRubro, nAliCuota, Movimiento, Fecha) "
                            "VALUES (?, ?, ?, ?, ?)",
                            {RealCuit(cuit), static_cast<double>(a.codigo), Tasa(a.alicuota),
                             TextoMovimiento(a.movimiento), TextoFechaMovimiento(a.fecha)});
                // A Baja is recorded in DetTemporal with its rate, then its [0719Det] line is
                // deleted.
                if (a.movimiento == Movimiento::Baja) {
                    bd.Ejecutar("DELETE FROM [0719Det] WHERE nCuit = ? AND nCodRubro = ?", clave);
                    continue;
                }
                // An Alta updates the existing [0719Det] line's rate, or inserts the line when no
                // row matched.
                bd.Ejecutar("UPDATE [0719Det] SET nAlicuota = ? WHERE nCuit = ? AND nCodRubro = ?",
                            QVariantList{Tasa(a.alicuota)} << clave);
                if (bd.RecordsAffected() == 0)
                    bd.Ejecutar("INSERT INTO [0719Det] (nCuit, nCodRubro, nAlicuota) VALUES (?, ?, ?)",
                                clave + QVariantList{Tasa(a.alicuota)});
            }
            // With no movement at all, a row with code 0 and empty texts still gives DetTemporal
            // one row for this CUIT.
            if (!hay)
                bd.Ejecutar("INSERT INTO DetTemporal (nCuit, nCodRubro, nAliCuota, Movimiento, Fecha) "
                            "VALUES (?, 0, 0, '', '')",
                            {RealCuit(cuit)});
        },
        alFallar);
    // Written only on success; a failed save leaves *conMovimientos untouched.
    if (ok && conMovimientos)
        *conMovimientos = hay;
    return ok;
}

bool GrabarContribImpuesto2267(BaseDatos& bd, const QString& cuit, const QList<MovimientoImpuesto>& impuestos,
                               std::optional<int> tipoSello, QList<bool>* marcas, const AnteFalloBD& alFallar) {
    QList<bool> despues;
    const bool ok = GrabarConReintento(
        bd,
        [&] {
            despues.clear();
            // The seal type is changed only when one is given.
            if (tipoSello)
                bd.Ejecutar("UPDATE [0719ParAgen] SET nSellTipo = ? WHERE nCuit = ?", {*tipoSello, NumeroCuit(cuit)});
            for (const MovimientoImpuesto& i : impuestos) {
                bool marcado = i.marcado;
                // An Alta inserts only an unmarked tax; an already marked one is left alone. A
                // Baja deletes the row whatever the mark.
                if (i.movimiento == Movimiento::Alta && !i.marcado) {
                    bd.Ejecutar("INSERT INTO ContribImpuesto (nCuit, nImpuesto) VALUES (?, ?)",
                                {NumeroCuit(cuit), i.codigo});
                    marcado = true;
                } else if (i.movimiento == Movimiento::Baja) {
                    bd.Ejecutar("DELETE FROM ContribImpuesto WHERE nCuit = ? AND nImpuesto = ?",
                                {NumeroCuit(cuit), i.codigo});
                    marcado = false;
                }
                // One flag per entry of impuestos, in the same order: the mark after this save.
                despues << marcado;
            }
        },
        alFallar);
    if (ok && marcas)
        *marcas = despues;
    return ok;
}
