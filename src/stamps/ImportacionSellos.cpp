#include "stamps/ImportacionSellos.h"

#include <QSaveFile>
#include <optional>

#include "core/ayudantes/ResultadosImportacion.h"
#include "platform/db/BaseDatos.h"
#include "stamps/RutinasSellos.h"

namespace {

const QString kIns = QStringLiteral("TmpINS");
const QString kUpd = QStringLiteral("TmpUPD");
const QString kSellos01 = QStringLiteral("Sellos_01");

// What each target takes from a staged row: the staged columns in the order
// they are written, the key of the stored-row search, and the columns an
// update replaces.
struct Destino {
    QStringList columnas;
    QStringList clave;
    QStringList actualiza;
};

const Destino& DestinoDe(LayoutImportacion layout) {
    static const Destino escr{
        {"nCuit", "nPeriRet", "cEscritura", "cFolio", "nDia", "cCodNat", "cEncuadre", "fOtorgam", "cLugOtor",
         "nImpDoc", "nMonto", "nTipoCalc", "nAlicuota", "nImpuesto", "cObser", "nTipoOper", "nFojas", "nTotImpu"},
        {"nCuit", "nPeriRet", "cEscritura", "cFolio", "nDia", "nTipoOper"},
        {"cEscritura", "cCodNat", "cEncuadre", "fOtorgam", "cLugOtor", "nImpDoc", "nMonto", "nTipoCalc", "nAlicuota",
         "nImpuesto", "cObser", "nTipoOper", "nFojas", "nTotImpu"}};
    // nAnulado is not among the updated columns: a receipt annulled in the
    // editor stays annulled when a file brings it again.
    static const Destino autos{
        {"nCuit", "nRecibo", "fOtorgam", "fPercep", "cDominio", "cMarca", "cModelo", "cTipo", "nAno", "nImpPact",
         "nTasacion", "nAlicuota", "nImpuesto", "nRecargo", "cObserv", "nAnulado", "nFojas", "nTotImpu", "cCodNat"},
        {"nCuit", "nRecibo"},
        {"fOtorgam", "fPercep", "cDominio", "cMarca", "cModelo", "cTipo", "nAno", "nImpPact", "nTasacion",
         "nAlicuota", "nImpuesto", "nRecargo", "cObserv", "nFojas", "nTotImpu", "cCodNat"}};
    static const Destino varios{
        {"nCuit", "IdSello", "fFecSello", "nSecuen", "cCodNat", "cEncuadre", "cApyNom", "nTipoDoc", "nNroDoc",
         "nMonto", "nTipoCalc", "nAlicuota", "nImpuesto"},
        {"nCuit", "fFecSello", "IdSello", "nSecuen"},
        {}};
    switch (layout) {
    case LayoutImportacion::Escribanos: return escr;
    case LayoutImportacion::Automotores: return autos;
    case LayoutImportacion::Varios: break;
    }
    return varios;
}

QString Lista(const QStringList& columnas) {
    QStringList citadas;
    for (const QString& c : columnas) citadas << CitarIdentificador(c);
    return citadas.join(QStringLiteral(", "));
}

QString Insercion(const QString& tabla, const QStringList& columnas) {
    QStringList marcas;
    for (qsizetype i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(CitarIdentificador(tabla), Lista(columnas), marcas.join(QStringLiteral(", ")));
}

QVariant FechaONull(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }

QVariantList Valores(const FilaEscritura& e) {
    return {e.clave.cuit, e.clave.periodo, e.clave.escritura, e.clave.folio, e.clave.dia, e.codNat, e.encuadre,
            FechaONull(e.otorgamiento), e.lugar, e.impDoc.ParaSQL(), e.monto.ParaSQL(), e.tipoCalc,
            e.alicuota.ParaSQL(), e.impuesto.ParaSQL(), e.observ, static_cast<int>(e.clave.tipoOper),
            e.fojas.ParaSQL(), e.totImpu.ParaSQL()};
}

QVariantList Valores(const FilaAuto& a) {
    return {a.clave.cuit, a.clave.recibo, FechaONull(a.otorgamiento), FechaONull(a.percepcion), a.dominio, a.marca,
            a.modelo, a.tipo, a.ano, a.impPact.ParaSQL(), a.tasacion.ParaSQL(), a.alicuota.ParaSQL(),
            a.impuesto.ParaSQL(), a.recargo.ParaSQL(), a.observ, a.anulado ? 1 : 0, a.fojas.ParaSQL(),
            a.totImpu.ParaSQL(), a.codNat};
}

QVariantList Valores(const FilaVarios& v) {
    return {v.clave.cuit, v.clave.idSello, FechaONull(v.clave.fecha), v.clave.secuencia, v.codNat, v.encuadre,
            v.apyNom, v.tipoDoc, v.nroDoc, v.monto.ParaSQL(), v.tipoCalc, v.alicuota.ParaSQL(),
            v.impuesto.ParaSQL()};
}

QString Guiones() { return QString(100, QLatin1Char('-')); }

}  // namespace

bool ConsultasBD::ExisteCuit(qint64 cuit) {
    auto it = cuits_.constFind(cuit);
    if (it != cuits_.constEnd()) return *it;
    const bool existe = !bd_.ConsultarValor(QStringLiteral("SELECT 1 FROM \"0719Con\" WHERE nCuit = ? AND cTipoCont = 'D'"),
                                            {cuit})
                             .isNull();
    cuits_.insert(cuit, existe);
    return existe;
}

bool ConsultasBD::EsAgenteSellos(qint64 cuit, int tipo) {
    auto it = tipos_.constFind(cuit);
    if (it == tipos_.constEnd()) {
        const QVariant v = bd_.ConsultarValor(QStringLiteral("SELECT nSellTipo FROM \"0719ParAgen\" WHERE nCuit = ?"), {cuit});
        // No row, or a Null kind, is no agent kind at all.
        it = tipos_.insert(cuit, v.isNull() ? -1 : v.toInt());
    }
    return *it == tipo;
}

bool ConsultasBD::ExisteNaturaleza(const QString& codNat, int tipoOper) {
    const QString clave = QString::number(tipoOper) + QLatin1Char('|') + codNat;
    auto it = naturalezas_.constFind(clave);
    if (it != naturalezas_.constEnd()) return *it;
    const bool existe =
        !bd_.ConsultarValor(QStringLiteral("SELECT 1 FROM SellNat WHERE cCodNat = ? AND nTipoOper = ?"), {codNat, tipoOper})
             .isNull();
    naturalezas_.insert(clave, existe);
    return existe;
}

void PreparacionImportacion::EliminarTablas() {
    for (const QString& t : {kIns, kUpd})
        if (bd_.ExisteTabla(t)) bd_.Ejecutar(QStringLiteral("DROP TABLE %1").arg(CitarIdentificador(t)));
}

void PreparacionImportacion::IniciarTablas() {
    EliminarTablas();
    const QString destino = CitarIdentificador(TablaDestino(layout_));
    // Copies of the target's columns, in order and with their types, without key or index.
    for (const QString& t : {kIns, kUpd})
        bd_.Ejecutar(QStringLiteral("CREATE TABLE %1 AS SELECT * FROM %2 WHERE 1 = 0").arg(CitarIdentificador(t), destino));
    if (layout_ == LayoutImportacion::Varios) {
        // Made once per run over both tables and read with bound values, so no
        // line's text ever becomes part of a statement. It stays in the database.
        if (bd_.ExisteQuery(kSellos01)) bd_.BorrarQuery(kSellos01);
        bd_.CrearQuery(kSellos01, QStringLiteral("SELECT nCuit, IdSello, fFecSello, nSecuen FROM SellVros "
                                                 "UNION ALL SELECT nCuit, IdSello, fFecSello, nSecuen FROM TmpINS"));
    }
}

int PreparacionImportacion::ProximaSecuencia(qint64 cuit, const QString& idSello, const QDate& fecha) {
    const QVariant maximo = bd_.ConsultarValor(
        QStringLiteral("SELECT MAX(nSecuen) AS MAXIMO FROM Sellos_01 WHERE nCuit = ? AND IdSello = ? AND fFecSello = ?"),
        {cuit, idSello, FechaONull(fecha)});
    return maximo.isNull() ? 0 : maximo.toInt() + 1;
}

// A row of the key stored before the run (the staging tables are not searched).
bool PreparacionImportacion::Guardada(const CondicionFila& clave) {
    if (buscar_.isEmpty())
        buscar_ = QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1")
                      .arg(CitarIdentificador(TablaDestino(layout_)), clave.Sql());
    return !bd_.ConsultarValor(buscar_, clave.Parametros()).isNull();
}

void PreparacionImportacion::Preparar(ResultadoLinea& linea) {
    if (insertarNueva_.isEmpty()) {
        const Destino& d = DestinoDe(layout_);
        insertarNueva_ = Insercion(kIns, d.columnas);
        insertarGuardada_ = Insercion(kUpd, d.columnas);
    }
    if (auto* e = std::get_if<FilaEscritura>(&linea.fila)) {
        bd_.Ejecutar(Guardada(e->clave.Condicion()) ? insertarGuardada_ : insertarNueva_, Valores(*e));
    } else if (auto* a = std::get_if<FilaAuto>(&linea.fila)) {
        bd_.Ejecutar(Guardada(a->clave.Condicion()) ? insertarGuardada_ : insertarNueva_, Valores(*a));
    } else if (auto* v = std::get_if<FilaVarios>(&linea.fila)) {
        v->clave.secuencia = ProximaSecuencia(v->clave.cuit, v->clave.idSello, v->clave.fecha);
        bd_.Ejecutar(insertarNueva_, Valores(*v));
    }
}

PreparacionImportacion::Traspaso PreparacionImportacion::TablasTemporalesATabla() {
    const Destino& d = DestinoDe(layout_);
    const QString destino = CitarIdentificador(TablaDestino(layout_));
    Traspaso t;
    Transaccion tr(bd_);
    bd_.Ejecutar(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM TmpINS").arg(destino, Lista(d.columnas)));
    t.agregados = bd_.RecordsAffected();
    if (!d.actualiza.isEmpty()) {
        // A stored key twice in the file is the same fault as a new key twice:
        // the duplicate-key error and nothing moved, not the last line winning.
        const QVariant repetida = bd_.ConsultarValor(
            QStringLiteral("SELECT 1 FROM TmpUPD GROUP BY %1 HAVING COUNT(*) > 1 LIMIT 1").arg(Lista(d.clave)));
        if (!repetida.isNull())
            throw ExcepcionBD(ErrBD::ClaveDuplicada,
                              QStringLiteral("El archivo repite la clave de un registro ya guardado."));
        QStringList asignaciones, condiciones;
        for (const QString& c : d.actualiza) asignaciones << CitarIdentificador(c) + QStringLiteral(" = ?");
        for (const QString& c : d.clave) condiciones << CitarIdentificador(c) + QStringLiteral(" = ?");
        const QString actualizar = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                       .arg(destino, asignaciones.join(QStringLiteral(", ")),
                                            condiciones.join(QStringLiteral(" AND ")));
        const QString leer = QStringLiteral("SELECT %1, %2 FROM TmpUPD").arg(Lista(d.actualiza), Lista(d.clave));
        QList<QVariantList> filas;
        bd_.Recorrer(leer, {}, [&](const QStringList&, const QVariantList& fila) {
            filas.append(fila);
            return true;
        });
        for (const QVariantList& fila : filas) {
            bd_.Ejecutar(actualizar, fila);
            t.actualizados += bd_.RecordsAffected();
        }
    }
    tr.Confirmar();
    return t;
}

qint64 EstimacionLineas(qint64 bytes, LayoutImportacion layout) { return bytes / LongitudRegistro(layout); }

ResultadoImportacionSellos ImportarArchivo(BaseDatos& bd, LayoutImportacion layout, const QByteArray& contenido,
                                     const QDate& hoy, const EventosImportacion& ev) {
    ResultadoImportacionSellos r;
    auto log = [&](const QString& linea) {
        r.log << linea;
        if (ev.agregarLog) ev.agregarLog(linea);
    };
    auto error = [&](const QString& titulo, const QString& texto) {
        if (ev.mostrarError) ev.mostrarError(titulo, texto);
    };
    PreparacionImportacion prep(bd, layout);
    try {
        prep.EliminarTablas();
    } catch (const ExcepcionBD& e) {
        error(QStringLiteral("frmP151:EliminarTablas"), e.descripcion());
        return r;
    }
    try {
        prep.IniciarTablas();
    } catch (const ExcepcionBD& e) {
        error(QStringLiteral("frmP151:IniciarTablas"), e.descripcion());
        return r;
    }

    const qint64 maximo = EstimacionLineas(contenido.size(), layout) + 1;
    qint64 barra = 1;
    if (ev.avance) ev.avance(barra);
    ConsultasBD consultas(bd);
    // The scratch rows are written in one transaction of their own, for speed;
    // it is closed before any box shows, so no box ever holds the database.
    std::optional<Transaccion> preparacion;
    preparacion.emplace(bd);
    qint64 numero = 0;
    for (const QByteArray& linea : PartirLineas(contenido)) {
        // Numbered as read: the progress bar's value stops at its maximum.
        ++numero;
        ResultadoLinea res = ProcesarLinea(layout, linea, consultas, hoy);
        if (res.estado == ResultadoLinea::Valida) {
            try {
                prep.Preparar(res);
                ++r.validas;
            } catch (const ExcepcionBD& e) {
                res.estado = ResultadoLinea::ErrorEjecucion;
                res.numeroError = e.numero();
                res.descripcionError = e.descripcion();
            }
        }
        if (res.estado == ResultadoLinea::Rechazada) {
            log(NumeroLinea(numero) + res.mensaje);
            ++r.rechazadas;
        } else if (res.estado == ResultadoLinea::ErrorEjecucion) {
            const QString texto = TextoErrorLinea(layout, numero, res);
            preparacion->Confirmar();
            preparacion.reset();
            error(TituloErrorLinea(layout), texto);
            preparacion.emplace(bd);
            // The log accounts for every line the summary counts as rejected.
            log(NumeroLinea(numero) + QLatin1Char(' ') + texto);
            ++r.rechazadas;
        }
        if (barra < maximo) ++barra;
        if (ev.avance) ev.avance(barra);
    }
    preparacion->Confirmar();
    preparacion.reset();

    if (r.rechazadas > 0) {
        log(Guiones());
        log(QStringLiteral("Resultados de la Importación"));
        log(Guiones());
        log(QStringLiteral("%1  Registros Válidos").arg(r.validas, 5));
        log(QStringLiteral("%1  Registros Rechazados").arg(r.rechazadas, 5));
        log(QStringLiteral("%1  Total de Registros Procesados").arg(r.validas + r.rechazadas, 5));
        log(Guiones());
        log(QStringLiteral("No se pudo terminar la importación"));
        log(Guiones());
        return r;
    }
    log(Guiones());
    try {
        const PreparacionImportacion::Traspaso t = prep.TablasTemporalesATabla();
        log(NumeroLinea(t.agregados) + QStringLiteral(" registros agregados"));
        log(NumeroLinea(t.actualizados) + QStringLiteral(" registros actualizados"));
        r.importado = true;
        log(QStringLiteral("Importación terminada correctamente"));
    } catch (const ExcepcionBD& e) {
        const QString texto = e.numero() == ErrBD::ClaveDuplicada
                                  ? QStringLiteral("%1: Existen registros duplicados en el archivo que intenta importar.")
                                        .arg(e.numero())
                                  : QStringLiteral("%1: %2").arg(e.numero()).arg(e.descripcion());
        error(QStringLiteral("frmP151:TablasTemporalesATabla"), texto);
        log(QStringLiteral("No se pudo terminar la importación"));
    }
    log(Guiones());
    return r;
}

QString AgregarAlLog(const QString& caja, const QString& linea) {
    return caja.right(1600) + linea + QStringLiteral("\r\n");
}

bool GrabarLog(const QString& ruta, const QStringList& lineas) {
    const QByteArray bytes = LineasWindows(lineas) + "\r\n";
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(bytes);
    return f.commit();
}
