/*
 * Deletes one movement kind of a general agent for one month: Tabla maps the kind to its table,
 * its date column and its error tag, and CerrarMovimientos deletes that month's rows inside a
 * transaction. The outcome comes back as a count or the engine's errors, never as a thrown
 * ExcepcionBD.
 */
#include "agents/CierreAgente.h"

#include "core/ayudantes/Periodos.h"
#include "platform/db/BaseDatos.h"

namespace {

struct TablaMovimiento {
    const char* tabla;
    const char* fecha;   // the column whose month places a row in the period
    const char* etiqueta;
};

// PagosACuenta breaks out of the switch, so it shares the final return with any value outside the
// three cases.
TablaMovimiento Tabla(MovimientoAgente tipo) {
    switch (tipo) {
    case MovimientoAgente::Retenciones:
        return {"0719Reten", "FecRet", "CerrarRetenciones"};
    case MovimientoAgente::Percepciones:
        return {"0719Percep", "FecPer", "CerrarPercepciones"};
    case MovimientoAgente::PagosACuenta:
        break;
    }
    return {"0719PagCta", "FecFact", "CerrarPagosACuenta"};
}

}  // namespace

QString EtiquetaCierre(MovimientoAgente tipo) {
    return QString::fromLatin1(Tabla(tipo).etiqueta);
}

ResultadoCierreAgente CerrarMovimientos(BaseDatos& bd, MovimientoAgente tipo, qint64 cuit, int anio, int mes) {
    ResultadoCierreAgente r;
    const TablaMovimiento t = Tabla(tipo);
    // Year comes first here; the month bounds are half-open, the next month's first day excluded.
    const auto [desde, hasta] = LimitesMes(anio, mes);
    try {
        Transaccion tr(bd);
        // The table name is quoted because these names begin with a digit; the date column is
        // substituted twice, once per bound.
        bd.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE nCuit = ? AND %2 >= ? AND %2 < ?")
                        .arg(CitarIdentificador(QString::fromLatin1(t.tabla)), QString::fromLatin1(t.fecha)),
                    {cuit, desde, hasta});
        // The count is taken before the commit and stored only after it, so a failure during
        // Confirmar leaves borrados at 0.
        const long borrados = bd.RecordsAffected();
        tr.Confirmar();
        r.borrados = borrados;
    } catch (const ExcepcionBD& e) {
        // When the exception carries no list, its own number and description become the single
        // error.
        r.errores = e.errores().isEmpty() ? QList<ErrorBD>{{e.numero(), e.descripcion()}} : e.errores();
    }
    return r;
}
