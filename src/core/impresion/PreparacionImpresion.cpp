#include "core/impresion/PreparacionImpresion.h"

#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "core/barras/ImagenPDF.h"
#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/ReglasConfirmacion.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {
// Leaves the save's unit with its transaction rolled back by the guard.
struct ImpresionImposible {
    FalloPreparacion fallo;
};

QList<ImpresionVigilada>& Vigiladas() {
    static QList<ImpresionVigilada> vigiladas;
    return vigiladas;
}

// What one print is before its symbol: its payload, or the refusal of the
// field that kept the payload from being built. Measured, every field longer
// than its width is kept with its value (cut to the width in the payload), so
// two states of a print can be told apart beyond the first field they pass.
struct Armado {
    bool simbolo = false;   // false: a form with no symbol, nothing to prove
    QString payload;
    std::optional<FalloPreparacion> fallo;       // a refusal a measure does not pass (a character, a CUIT...)
    QList<QPair<QString, QString>> desbordes;    // measured: each field past its width, and its value
};

Armado Armar(BaseDatos& bd, const FormularioImpreso& f, bool medir = false) {
    Armado a;
    if (!f.conSimbolo)
        return a;
    a.simbolo = true;
    std::optional<DesbordesCampos> desbordes;
    if (medir)
        desbordes.emplace();
    try {
        a.payload = f.armarPayload ? f.armarPayload(bd) : f.payload;
    } catch (const ErrorCampoFijo& e) {
        FalloPreparacion fallo;
        fallo.campo = e.Campo();
        fallo.texto = e.Texto();
        fallo.caracter = e.Caracter();
        a.fallo = fallo;
    }
    if (desbordes)
        a.desbordes = desbordes->Lista();
    return a;
}

// The encoder's step: nothing when the payload makes one symbol.
std::optional<FalloPreparacion> Codificar(const QString& payload) {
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

std::optional<FalloPreparacion> Fallo(const Armado& a) {
    if (!a.simbolo)
        return std::nullopt;
    return a.fallo ? a.fallo : Codificar(a.payload);
}

// A field's value no longer than another's (a number: no greater).
bool ValorNoMayor(QString despues, QString antes) {
    const auto digitos = [](const QString& t) {
        return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (!digitos(despues) || !digitos(antes))
        return despues.size() <= antes.size();
    const auto sinCeros = [](QString& t) {
        qsizetype i = 0;
        while (i + 1 < t.size() && t.at(i) == u'0')
            ++i;
        t.remove(0, i);
    };
    sinCeros(despues);
    sinCeros(antes);
    return despues.size() != antes.size() ? despues.size() < antes.size() : despues <= antes;
}

// Two measures of a print that fails after a unit: it already failed before
// and fails no worse. Every field past its width after was past it before,
// with a value no smaller; the symbol has no more characters past what one
// symbol holds than it had; any other refusal is the very same as before.
bool NoEmpeora(const Armado& antes, const Armado& despues) {
    if (!antes.simbolo || !despues.simbolo)
        return false;
    if (despues.fallo || antes.fallo)
        return despues.fallo && antes.fallo && despues.fallo->texto == antes.fallo->texto;
    for (const auto& [campo, valor] : despues.desbordes) {
        const auto previo = std::find_if(antes.desbordes.begin(), antes.desbordes.end(),
                                         [&campo](const QPair<QString, QString>& d) { return d.first == campo; });
        if (previo == antes.desbordes.end() || !ValorNoMayor(valor, previo->second))
            return false;
    }
    const std::optional<FalloPreparacion> simbolo = Codificar(despues.payload);
    if (!simbolo)
        return true;   // only its fields keep it from printing
    const std::optional<FalloPreparacion> previo = Codificar(antes.payload);
    if (!previo)
        return false;
    if (simbolo->capacidad < 0 || previo->capacidad < 0)
        return simbolo->texto == previo->texto;
    return simbolo->largo - simbolo->capacidad <= previo->largo - previo->capacidad;
}

// One noted period of one watch. Its prints as they stood before the unit are
// read only when one fails after it (Antes), from the file as its last commit
// left it: a unit whose periods all print never reads them.
struct Nota {
    int vigilada = -1;
    QString cuit, periodo;   // as the prints take them
    // Whether they can be known: the unit inserted no row of the table before
    // the period's first note (the rows inserted first are held to their forms).
    bool previa = false;
    bool medida = false;
    std::optional<QList<Armado>> antes;   // measured: nullopt when they could not be read
};

// A connection's notes of the unit it runs, in the order first written.
struct Notas {
    QList<Nota> lista;
    QHash<QString, int> indice;   // clase, cuit and periodo -> lista's index
    QVariantList ultima;          // the last note's values: an import writes one period row after row
    void Vaciar() {
        lista.clear();
        indice.clear();
        ultima.clear();
    }
};

Notas& NotasDe(const BaseDatos& bd) {
    static QHash<const BaseDatos*, Notas> notas;
    return notas[&bd];
}

// A function, not a constant: a test program sets its watches while its statics are made.
QString FuncionNota() { return QStringLiteral("zrt_nota_impresion"); }

QString NombreDisparador(const ImpresionVigilada& v, QChar accion) {
    return QStringLiteral("zrt_nota_%1_%2").arg(v.clase, accion);
}

// The watched values of one row (NEW or OLD): its taxpayer and its period.
QString ValoresNota(const ImpresionVigilada& v, const QString& fila) {
    return v.cuit.arg(fila) + QStringLiteral(", ") + v.periodo.arg(fila);
}

// Notes the watch's (taxpayer, period) once a unit. `previa`: this write
// came before the unit's first insert into the table, so the period as it
// stood before the unit can be measured; one such write of the period is
// enough, whichever was noted first (an update is noted at the commit).
void Notar(Notas& n, int vigilada, const QString& cuit, const QString& periodo, bool previa) {
    const QString clave = Vigiladas().at(vigilada).clase + u'\x1f' + cuit + u'\x1f' + periodo;
    if (const auto it = n.indice.constFind(clave); it != n.indice.constEnd()) {
        if (previa)
            n.lista[*it].previa = true;
        return;
    }
    Nota nota;
    nota.vigilada = vigilada;
    nota.cuit = cuit;
    nota.periodo = periodo;
    nota.previa = previa;
    n.indice.insert(clave, int(n.lista.size()));
    n.lista.append(nota);
}

// The period of a row a trigger reports (a deleted one, or the old and new of an update).
void AnotarPeriodo(BaseDatos& bd, Notas& n, const QString& clase, const QVariant& valorCuit, const QVariant& valorPeriodo) {
    const QList<ImpresionVigilada>& vigiladas = Vigiladas();
    int vigilada = -1;
    for (int i = 0; i < vigiladas.size() && vigilada < 0; ++i)
        if (vigiladas.at(i).clase == clase)
            vigilada = i;
    if (vigilada < 0)
        return;
    Notar(n, vigilada, TextoCuit(valorCuit), TextoDeValor(valorPeriodo),
          bd.FilasInsertadas(vigiladas.at(vigilada).tabla).isEmpty());
}

// The connection that reads the file as the last commit left it, opened at
// its first use and closed with this (before the unit's commit, which its
// shared lock would hold up).
class Previa {
public:
    explicit Previa(const BaseDatos& bd) : bd_(bd) {}
    BaseDatos* Conexion() {
        if (!intentada_) {
            intentada_ = true;
            conexion_ = bd_.ComoEstaba();
        }
        return conexion_.get();
    }

private:
    const BaseDatos& bd_;
    bool intentada_ = false;
    std::shared_ptr<BaseDatos> conexion_;
};

// The note's prints as they stood before the unit, measured once.
const std::optional<QList<Armado>>& Antes(Previa& previa, Nota& nota) {
    if (nota.previa && !nota.medida) {
        nota.medida = true;
        try {
            if (BaseDatos* bd = previa.Conexion()) {
                QList<Armado> antes;
                for (const FormularioImpreso& f : Vigiladas().at(nota.vigilada).impresiones(*bd, nota.cuit, nota.periodo))
                    antes << Armar(*bd, f, true);
                nota.antes = antes;
            }
        } catch (const std::exception&) {
        }
    }
    return nota.antes;
}

// The triggers' function: (class, taxpayer, period) of a deleted row, or
// (class, old taxpayer, old period, new taxpayer, new period) of an updated
// one, in one call: an import changes row after row of one period, and the
// call that repeats the last one's values returns at once.
QVariant Anotar(BaseDatos& bd, const QVariantList& valores) {
    Notas& n = NotasDe(bd);
    if (valores == n.ultima)
        return {};
    n.ultima = valores;
    const QString clase = valores.value(0).toString();
    AnotarPeriodo(bd, n, clase, valores.value(1), valores.value(2));
    if (valores.size() >= 5 && (valores.at(3) != valores.at(1) || valores.at(4) != valores.at(2)))
        AnotarPeriodo(bd, n, clase, valores.at(3), valores.at(4));
    return {};
}

// The table's columns a watch reads of a row for its taxpayer and period
// (each "%1.column" of its expressions), quoted; empty when one of them is not
// a column of the table or there are none, and the update trigger then fires for every row.
QStringList ColumnasNotadas(BaseDatos& bd, const ImpresionVigilada& v, const QString& tabla) {
    QSet<QString> deLaTabla;
    bd.Recorrer(QStringLiteral("PRAGMA main.table_info(%1)").arg(CitarIdentificador(tabla)), {},
                [&](const QStringList&, const QVariantList& f) {
                    deLaTabla.insert(f.at(1).toString().toLower());
                    return true;
                });
    static const QRegularExpression columna(QStringLiteral(R"re(%1\.(?:"((?:[^"]|"")+)"|\[([^\]]+)\]|([A-Za-z_][A-Za-z0-9_]*)))re"));
    QStringList columnas;
    for (const QString& expresion : {v.cuit, v.periodo})
        for (auto it = columna.globalMatch(expresion); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString c = m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
            if (c.isEmpty())
                c = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
            if (!deLaTabla.contains(c.toLower()))
                return {};
            const QString citada = CitarIdentificador(c);
            if (!columnas.contains(citada))
                columnas << citada;
        }
    return columnas;
}

// Before each unit: the notes emptied and every watched table's triggers on
// this connection, made where missing (a table dropped and made again loses them).
void PrepararNotas(BaseDatos& bd) {
    const QList<ImpresionVigilada>& vigiladas = Vigiladas();
    if (vigiladas.isEmpty())
        return;
    // A unit proves what it writes itself: nothing noted outside one (a
    // statement run on the engine's handle, past this layer) is laid on it.
    NotasDe(bd).Vaciar();
    QHash<QString, QString> hechos;   // temporary object -> its table
    bd.Recorrer(QStringLiteral("SELECT name, tbl_name FROM sqlite_temp_master WHERE name LIKE 'zrt_nota%'"), {},
                [&](const QStringList&, const QVariantList& f) {
                    hechos.insert(f.at(0).toString(), f.at(1).toString());
                    return true;
                });
    for (const ImpresionVigilada& v : vigiladas) {
        bool completos = true;
        for (QChar a : {u'u', u'd'})
            completos = completos && hechos.value(NombreDisparador(v, a)).compare(v.tabla, Qt::CaseInsensitive) == 0;
        if (completos)
            continue;
        const Registros tabla = bd.Consultar(
            QStringLiteral("SELECT name, sql FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
            {v.tabla});
        if (tabla.vacio())
            continue;
        const QString nombre = tabla.valor(0, 0).toString();
        const QString sobre = QStringLiteral(" ON main.") + CitarIdentificador(nombre);
        const QString nueva = ValoresNota(v, QStringLiteral("NEW")), vieja = ValoresNota(v, QStringLiteral("OLD"));
        const QString llamada = QStringLiteral(" BEGIN SELECT %1('%2', ").arg(FuncionNota(), v.clase);
        // A row inserted or updated is noted by the layer (FilasInsertadas,
        // FilasActualizadas) at its rowid: a trigger would cost each INSERT of
        // one row a statement journal, and run a program for every row an
        // UPDATE writes. What the rowid no longer tells, the period a row
        // counted in before an update moved it, is noted by a trigger that
        // fires only for a statement setting a column of the row's taxpayer or
        // period. A table without rowid, which the layer cannot follow, notes
        // every write by trigger.
        const bool sinRowid = tabla.valor(0, 1).toString().contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
        const QStringList columnas = sinRowid ? QStringList() : ColumnasNotadas(bd, v, nombre);
        const QString actualizar =
            columnas.isEmpty() ? QStringLiteral("AFTER UPDATE")
                               : QStringLiteral("AFTER UPDATE OF ") + columnas.join(QStringLiteral(", "));
        QList<QPair<QChar, QString>> disparadores{
            {u'u', actualizar + sobre + llamada + vieja + QStringLiteral(", ") + nueva + u')'},
            {u'd', QStringLiteral("BEFORE DELETE") + sobre + llamada + vieja + u')'}};
        if (sinRowid)
            disparadores.append({u'i', QStringLiteral("BEFORE INSERT") + sobre + llamada + nueva + u')'});
        for (QChar accion : {u'i', u'u', u'd'})
            bd.Ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS temp.") + NombreDisparador(v, accion));
        for (const auto& [accion, cuerpo] : disparadores)
            bd.Ejecutar(QStringLiteral("CREATE TEMP TRIGGER ") + NombreDisparador(v, accion) + u' ' + cuerpo + QStringLiteral("; END"));
    }
}

// The periods the rows each watched table took by insert or update in the
// unit now count in, each noted once beside the others. A period one of whose
// rows was updated while the unit had inserted none into the table keeps its
// prints as they stood; one first written after an insert is held to its forms
// (the rows inserted may be its own), as one inserted into.
void NotarFilas(BaseDatos& bd, Notas& n) {
    const QList<ImpresionVigilada>& vigiladas = Vigiladas();
    for (int i = 0; i < vigiladas.size(); ++i) {
        const ImpresionVigilada& v = vigiladas.at(i);
        const QList<QPair<qint64, qint64>> conPrevia = bd.FilasActualizadas(v.tabla, false);
        const QList<QPair<qint64, qint64>> sinPrevia = bd.FilasActualizadas(v.tabla, true) + bd.FilasInsertadas(v.tabla);
        if (conPrevia.isEmpty() && sinPrevia.isEmpty())
            continue;
        const QString sql = QStringLiteral("SELECT DISTINCT %1, %2 FROM main.%3 AS T WHERE T.rowid BETWEEN ? AND ?")
                                .arg(v.cuit.arg(QStringLiteral("T")), v.periodo.arg(QStringLiteral("T")),
                                     CitarIdentificador(v.tabla));
        for (const bool previa : {true, false})
            for (const auto& [desde, hasta] : previa ? conPrevia : sinPrevia)
                bd.Recorrer(sql, {desde, hasta}, [&](const QStringList&, const QVariantList& f) {
                    Notar(n, i, TextoCuit(f.at(0)), TextoDeValor(f.at(1)), previa);
                    return true;
                });
    }
}

// The note's print `i` (`f`, failing) already failed before the unit, and fails no worse.
bool YaFallaba(BaseDatos& bd, Previa& previa, Nota& nota, int i, const FormularioImpreso& f) {
    const std::optional<QList<Armado>>& antes = Antes(previa, nota);
    if (!antes || i >= antes->size())
        return false;
    return NoEmpeora(antes->at(i), Armar(bd, f, true));
}

// At the commit: every noted period's prints, on the rows as the unit leaves them.
void ProbarNotas(BaseDatos& bd) {
    Notas& n = NotasDe(bd);
    if (Vigiladas().isEmpty())
        return;
    NotarFilas(bd, n);
    if (n.lista.isEmpty())
        return;
    QList<Nota> notas = std::move(n.lista);
    n.Vaciar();
    Previa previa(bd);
    for (Nota& nota : notas) {
        const ImpresionVigilada& v = Vigiladas().at(nota.vigilada);
        const QList<FormularioImpreso> impresiones = v.impresiones(bd, nota.cuit, nota.periodo);
        for (int i = 0; i < impresiones.size(); ++i) {
            std::optional<FalloPreparacion> fallo = PrepararSimbolo(bd, impresiones.at(i));
            if (!fallo || YaFallaba(bd, previa, nota, i, impresiones.at(i)))
                continue;
            fallo->impresion = v.nombre(nota.periodo);
            fallo->cuit = nota.cuit;
            fallo->periodo = nota.periodo;
            throw RechazoImpresion(*fallo);
        }
    }
}

// A save's own form that fails: it is a period's print the unit noted, and it
// already failed before the unit no better.
bool YaFallabaEnLaUnidad(BaseDatos& bd, const FormularioImpreso& f) {
    const Armado propio = Armar(bd, f);
    Previa previa(bd);
    NotarFilas(bd, NotasDe(bd));
    // By index: what is measured stays with the note for the commit's proof.
    QList<Nota>& notas = NotasDe(bd).lista;
    for (qsizetype k = 0; k < notas.size(); ++k) {
        Nota& nota = notas[k];
        if (!nota.previa)
            continue;
        const QList<FormularioImpreso> impresiones =
            Vigiladas().at(nota.vigilada).impresiones(bd, nota.cuit, nota.periodo);
        for (int i = 0; i < impresiones.size(); ++i) {
            const Armado suyo = Armar(bd, impresiones.at(i));
            const bool mismo = suyo.fallo || propio.fallo
                                   ? suyo.fallo && propio.fallo && suyo.fallo->texto == propio.fallo->texto
                                   : suyo.simbolo && propio.simbolo && suyo.payload == propio.payload;
            if (mismo)
                return YaFallaba(bd, previa, notas[k], i, impresiones.at(i));
        }
    }
    return false;
}
}  // namespace

QString QueNoVaEnElFormulario(const FalloPreparacion& fallo, const QString& rotulo, const QString& formulario,
                              const QString& de) {
    return QueNoVaEnElFormulario(fallo.caracter, rotulo, formulario, false, de);
}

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
    bool reemplazada = false;
    for (ImpresionVigilada& v : vigiladas)
        if (v.clase == vigilada.clase) {
            v = vigilada;
            reemplazada = true;
        }
    if (!reemplazada)
        vigiladas.append(vigilada);
    // The rule again, with every watched table's inserts and updates followed.
    QStringList tablas;
    for (const ImpresionVigilada& v : vigiladas)
        tablas << v.tabla;
    AgregarReglaConfirmacion(
        {QStringLiteral("impresiones"), PrepararNotas, ProbarNotas, {{FuncionNota(), -1, Anotar}}, tablas});
}

std::optional<FalloPreparacion> PrepararSimbolo(BaseDatos& bd, const FormularioImpreso& f) {
    return Fallo(Armar(bd, f));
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
                    if (std::optional<FalloPreparacion> m = PrepararSimbolo(bd, f); m && !YaFallabaEnLaUnidad(bd, f))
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
