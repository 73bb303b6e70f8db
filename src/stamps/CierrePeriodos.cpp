#include "stamps/CierrePeriodos.h"

#include "platform/db/BaseDatos.h"

#include <algorithm>
#include "stamps/DeclaracionSellos.h"
#include "stamps/DetalleSellos.h"
#include "stamps/RegistrosSellos.h"

namespace {

// The returns a closing marks: a kind-4 agent files a notary return (nSec 0)
// and car-registry returns (nSec of their due date) for the same period, and
// each run closes only its own.
QString CondicionDeclaraciones(int tipo, bool autos) {
    const QString base = QStringLiteral("nCuit = ? AND nPeriRet = ?");
    if (tipo != 4)
        return base;
    return base + (autos ? QStringLiteral(" AND nSec > 0") : QStringLiteral(" AND nSec = 0"));
}

}  // namespace

Verificacion VerificoPeriodo(BaseDatos& bd, qint64 cuit, int periodo, bool autos, int* tipo) {
    const std::optional<EstadoSellos> e = LeerEstadoSellos(bd, cuit);
    const int t = e ? TipoSelloAgente(bd, cuit) : 0;
    if (tipo)
        *tipo = t;
    if (!e || e->periodo < periodo)
        return Verificacion::FaltaDeclaracion;
    if (TipoDeclaracionDe(t, !autos) == TipoDeclaracion::Ninguna)
        return Verificacion::NoHabilitado;
    // A period up to the last saved one is not enough: its own return must be
    // stored, or records never declared would be deleted.
    const QVariant hay = bd.ConsultarValor(
        QStringLiteral("SELECT COUNT(*) FROM DDJJSell WHERE ") + CondicionDeclaraciones(t, autos), {cuit, periodo});
    if (hay.toInt() == 0)
        return Verificacion::FaltaDeclaracion;
    // A car registry files one return per due date: each due date of the month
    // with receipts needs its own, or the closing would delete receipts that no
    // return declared.
    if (TipoDeclaracionDe(t, !autos) == TipoDeclaracion::Automotor) {
        for (const VencimientoSellos& v :
             VencimientosSellos(bd, ConceptoVencimiento(TipoDeclaracion::Automotor), periodo)) {
            const ClaveDeclaracion clave{cuit, periodo, v.ultimoDigito};
            if (CantidadRecibosDeclarados(bd, clave, v.fecha) > 0 && !LeerDeclaracion(bd, clave))
                return Verificacion::FaltaDeclaracion;
        }
    }
    return Verificacion::Admitido;
}

ResultadoCierre CerrarRetenciones(BaseDatos& bd, qint64 cuit, int periodo, int tipo, bool autos) {
    ResultadoCierre r;
    const auto [desde, hasta] = RangoMes(periodo);
    QString borrar;
    QVariantList params{cuit};
    // The records a closing deletes are those of the return it closes.
    switch (TipoDeclaracionDe(tipo, !autos)) {
    case TipoDeclaracion::Escribano:
        borrar = QStringLiteral("DELETE FROM SellEscr WHERE nCuit = ? AND nPeriRet = ?");
        params << periodo;
        break;
    case TipoDeclaracion::Automotor: {
        // Receipts perceived on or after the month's last due date belong to
        // the next month's first return: they stay. Without a due date in the
        // calendar no return of the month declares any, and none is deleted.
        const QList<VencimientoSellos> v =
            VencimientosSellos(bd, ConceptoVencimiento(TipoDeclaracion::Automotor), periodo);
        const QString tope = v.isEmpty() ? desde : std::min(hasta, v.last().fecha.toString(Qt::ISODate));
        borrar = QStringLiteral("DELETE FROM SellAuto WHERE nCuit = ? AND fPercep >= ? AND fPercep < ?");
        params << desde << tope;
        break;
    }
    case TipoDeclaracion::Varios:
        borrar = QStringLiteral("DELETE FROM SellVros WHERE nCuit = ? AND fFecSello >= ? AND fFecSello < ?");
        params << desde << hasta;
        break;
    case TipoDeclaracion::Ninguna:
        r.errores.append({ErrBD::ErrorGeneral, QStringLiteral("El agente no tiene un tipo de retenciones que cerrar.")});
        return r;
    }
    try {
        Transaccion t(bd);
        bd.Ejecutar(borrar, params);
        const long borrados = bd.RecordsAffected();
        bd.Ejecutar(QStringLiteral("UPDATE DDJJSell SET nCierre = 1 WHERE ") + CondicionDeclaraciones(tipo, autos),
                    {cuit, periodo});
        t.Confirmar();
        r.borrados = borrados;
    } catch (const ExcepcionBD& e) {
        r.errores = e.errores().isEmpty() ? QList<ErrorBD>{{e.numero(), e.descripcion()}} : e.errores();
    }
    return r;
}
