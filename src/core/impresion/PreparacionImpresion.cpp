#include "core/impresion/PreparacionImpresion.h"

#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "core/barras/ImagenPDF.h"
#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/ReglasConfirmacion.h"

#include <QHash>

namespace {
// Leaves the save's unit with its transaction rolled back by the guard.
struct ImpresionImposible {
    FalloPreparacion fallo;
};

QList<ImpresionVigilada>& Vigiladas() {
    static QList<ImpresionVigilada> vigiladas;
    return vigiladas;
}

const QString TablaNotas = QStringLiteral("zrt_notas_impresion");

QString NombreDisparador(const ImpresionVigilada& v, QChar accion) {
    return QStringLiteral("zrt_nota_%1_%2").arg(v.clase, accion);
}

// The note of one row (NEW or OLD), once per unit: a long import notes each
// period once. A trigger's statements name their table unqualified; the
// connection's own (temporary) one is found first.
QString Nota(const ImpresionVigilada& v, const QString& fila) {
    const QString cuit = v.cuit.arg(fila), periodo = v.periodo.arg(fila);
    return QStringLiteral("INSERT INTO %1 (clase, cuit, periodo) SELECT '%2', %3, %4 WHERE NOT EXISTS "
                          "(SELECT 1 FROM %1 WHERE clase = '%2' AND cuit IS %3 AND periodo IS %4); ")
        .arg(TablaNotas, v.clase, cuit, periodo);
}

// Before each unit: the notes' table and every watched table's triggers on
// this connection, made where missing (a table dropped and made again loses them).
void PrepararNotas(BaseDatos& bd) {
    const QList<ImpresionVigilada>& vigiladas = Vigiladas();
    if (vigiladas.isEmpty())
        return;
    QHash<QString, QString> hechos;   // temporary object -> its table
    bd.Recorrer(QStringLiteral("SELECT name, tbl_name FROM sqlite_temp_master WHERE name LIKE 'zrt_nota%'"), {},
                [&](const QStringList&, const QVariantList& f) {
                    hechos.insert(f.at(0).toString(), f.at(1).toString());
                    return true;
                });
    if (!hechos.contains(TablaNotas))
        bd.Ejecutar(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (clase TEXT NOT NULL, cuit, periodo)").arg(TablaNotas));
    else
        // A unit proves what it writes itself: nothing noted outside one (a
        // statement run on the engine's handle, past this layer) is laid on it.
        bd.Ejecutar(QStringLiteral("DELETE FROM temp.") + TablaNotas);
    for (const ImpresionVigilada& v : vigiladas) {
        bool completos = true;
        for (QChar a : {u'i', u'u', u'd'})
            completos = completos && hechos.value(NombreDisparador(v, a)).compare(v.tabla, Qt::CaseInsensitive) == 0;
        if (completos)
            continue;
        const QVariant tabla = bd.ConsultarValor(
            QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
            {v.tabla});
        if (tabla.isNull())
            continue;
        const QString sobre = QStringLiteral(" ON main.") + CitarIdentificador(tabla.toString());
        const QList<QPair<QChar, QString>> disparadores{
            {u'i', QStringLiteral("AFTER INSERT") + sobre + QStringLiteral(" BEGIN ") + Nota(v, QStringLiteral("NEW"))},
            {u'u', QStringLiteral("AFTER UPDATE") + sobre + QStringLiteral(" BEGIN ") + Nota(v, QStringLiteral("OLD")) +
                       Nota(v, QStringLiteral("NEW"))},
            {u'd', QStringLiteral("AFTER DELETE") + sobre + QStringLiteral(" BEGIN ") + Nota(v, QStringLiteral("OLD"))}};
        for (const auto& [accion, cuerpo] : disparadores) {
            const QString nombre = NombreDisparador(v, accion);
            bd.Ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS temp.") + nombre);
            bd.Ejecutar(QStringLiteral("CREATE TEMP TRIGGER ") + nombre + u' ' + cuerpo + QStringLiteral("END"));
        }
    }
}

// At the commit: every noted period's prints, on the rows as the unit leaves them.
void ProbarNotas(BaseDatos& bd) {
    if (Vigiladas().isEmpty() ||
        bd.ConsultarValor(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = ?"),
                          {TablaNotas})
            .isNull())
        return;
    const Registros notas =
        bd.Consultar(QStringLiteral("SELECT clase, cuit, periodo FROM temp.%1 ORDER BY rowid").arg(TablaNotas));
    if (notas.vacio())
        return;
    bd.Ejecutar(QStringLiteral("DELETE FROM temp.") + TablaNotas);
    for (int i = 0; i < notas.cantidad(); ++i) {
        const QString clase = notas.valor(i, 0).toString();
        const QString cuit = TextoCuit(notas.valor(i, 1)), periodo = TextoDeValor(notas.valor(i, 2));
        for (const ImpresionVigilada& v : Vigiladas()) {
            if (v.clase != clase)
                continue;
            for (const FormularioImpreso& f : v.impresiones(bd, cuit, periodo))
                if (std::optional<FalloPreparacion> fallo = PrepararSimbolo(bd, f)) {
                    fallo->impresion = v.nombre(periodo);
                    fallo->cuit = cuit;
                    fallo->periodo = periodo;
                    throw RechazoImpresion(*fallo);
                }
        }
    }
}
}  // namespace

RechazoImpresion::RechazoImpresion(FalloPreparacion fallo)
    : ExcepcionBD(ErrBD::ReglaValidacion, Texto(fallo)), fallo_(std::move(fallo)) {}

QString RechazoImpresion::Texto(const FalloPreparacion& fallo) {
    QString t = QStringLiteral("No se podría imprimir %1.").arg(fallo.impresion);
    if (!fallo.texto.isEmpty())
        t += u'\r' + fallo.texto;
    return t;
}

void VigilarImpresiones(ImpresionVigilada vigilada) {
    QList<ImpresionVigilada>& vigiladas = Vigiladas();
    if (vigiladas.isEmpty())
        AgregarReglaConfirmacion({QStringLiteral("impresiones"), PrepararNotas, ProbarNotas});
    for (ImpresionVigilada& v : vigiladas)
        if (v.clase == vigilada.clase) {
            v = std::move(vigilada);
            return;
        }
    vigiladas.append(std::move(vigilada));
}

std::optional<FalloPreparacion> PrepararSimbolo(BaseDatos& bd, const FormularioImpreso& f) {
    if (!f.conSimbolo)
        return std::nullopt;
    QString payload;
    try {
        payload = f.armarPayload ? f.armarPayload(bd) : f.payload;
    } catch (const ErrorCampoFijo& e) {
        FalloPreparacion fallo;
        fallo.campo = e.Campo();
        fallo.texto = e.Texto();
        return fallo;
    }
    if (!payload.isEmpty() && CodificarPDF417(payload))
        return std::nullopt;
    const QByteArray bytes = TextoCp1252(payload);
    FalloPreparacion fallo;
    fallo.texto = MotivoRechazoPDF417(bytes);
    fallo.simbolo = true;
    fallo.largo = static_cast<int>(bytes.size());
    if (!fallo.texto.isEmpty())
        fallo.capacidad = PDF417::Capacidad(bytes);
    return fallo;
}

bool GrabarSiImprime(BaseDatos& bd, const std::function<void()>& unidad,
                     const std::function<QList<FormularioImpreso>(BaseDatos&)>& impresiones, const AnteFalloBD& alFallar,
                     std::optional<FalloPreparacion>& fallo) {
    fallo.reset();
    try {
        return GrabarConReintento(
            bd,
            [&] {
                unidad();
                for (const FormularioImpreso& f : impresiones(bd))
                    if (std::optional<FalloPreparacion> m = PrepararSimbolo(bd, f))
                        throw ImpresionImposible{*m};
            },
            [&](const ExcepcionBD& e) {
                // The commit's own proof refused it: no retry can mend that.
                if (const auto* r = dynamic_cast<const RechazoImpresion*>(&e)) {
                    fallo = r->Fallo();
                    return Reintento::Abandonar;
                }
                return alFallar ? alFallar(e) : Reintento::Abandonar;
            });
    } catch (const ImpresionImposible& e) {
        fallo = e.fallo;
        return false;
    }
}
