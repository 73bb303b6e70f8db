#include "core/inicio/Estructura.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/Globales.h"
#include "core/inicio/Claves.h"
#include "core/inicio/Mantenimiento.h"
#include "platform/db/ArchivosSeguros.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Sistema.h"

namespace {
// A CREATE TABLE text cut into what precedes "(", the definitions between the
// outer parentheses (split at top-level commas) and what follows ")".
struct Definicion {
    QString cabeza;
    QStringList partes;
    QString cola;
    bool valida = false;
};

Definicion Partir(const QString& sql) {
    Definicion d;
    QChar cierre;   // closing quote while inside a quoted text or name
    int nivel = 0;
    int inicio = -1;
    int desde = 0;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!cierre.isNull()) {
            if (c == cierre)
                cierre = QChar();
            continue;
        }
        if (c == '\'' || c == '"' || c == '`')
            cierre = c;
        else if (c == '[')
            cierre = QChar(']');
        else if (c == '(') {
            if (nivel++ == 0) {
                inicio = i;
                desde = i + 1;
            }
        } else if (c == ')') {
            if (--nivel == 0) {
                d.partes.append(sql.mid(desde, i - desde));
                d.cabeza = sql.left(inicio + 1);
                d.cola = sql.mid(i);
                d.valida = true;
                return d;
            }
        } else if (c == ',' && nivel == 1) {
            d.partes.append(sql.mid(desde, i - desde));
            desde = i + 1;
        }
    }
    return d;
}

QString SinComillas(QString n) {
    n = n.trimmed();
    if (n.size() >= 2 && (n.front() == '"' || n.front() == '[' || n.front() == '`' || n.front() == '\''))
        n = n.mid(1, n.size() - 2);
    return n;
}

// Read by hand, not by pattern: every start reads one table's definitions, and
// a pattern's first use compiles it.
qsizetype SinEspacios(const QString& parte) {
    qsizetype i = 0;
    while (i < parte.size() && parte.at(i).isSpace()) ++i;
    return i;
}

// First word of a definition (a column name, or a constraint keyword): a name
// in quotes, brackets or backquotes, else everything up to the next space.
QString PrimeraPalabra(const QString& parte) {
    const qsizetype i = SinEspacios(parte);
    if (i == parte.size()) return {};
    const QChar c = parte.at(i);
    if (c == '"' || c == '[' || c == '`') {
        const qsizetype fin = parte.indexOf(c == '[' ? QChar(']') : c, i + 1);
        if (fin > 0) return SinComillas(parte.mid(i, fin - i + 1));
    }
    qsizetype fin = i;
    while (fin < parte.size() && !parte.at(fin).isSpace()) ++fin;
    return SinComillas(parte.mid(i, fin - i));
}

bool EsRestriccionDeTabla(const QString& parte) {
    const qsizetype i = SinEspacios(parte);
    qsizetype fin = i;
    while (fin < parte.size() && (parte.at(fin).isLetterOrNumber() || parte.at(fin) == '_')) ++fin;
    const QStringView palabra = QStringView(parte).mid(i, fin - i);
    for (const char* clave : {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"})
        if (palabra.compare(QLatin1String(clave), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool Nombra(const QString& texto, const QString& campo) {
    const QRegularExpression re(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(campo)),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(texto).hasMatch();
}

// Removes every "[CONSTRAINT n] CHECK (...)" of a column definition.
QString QuitarChecks(QString def) {
    if (!def.contains(QLatin1String("CHECK"), Qt::CaseInsensitive)) return def;
    static const QRegularExpression re(QStringLiteral(R"((CONSTRAINT\s+\S+\s+)?CHECK\s*\()"),
                                       QRegularExpression::CaseInsensitiveOption);
    for (auto m = re.match(def); m.hasMatch(); m = re.match(def)) {
        int nivel = 1;
        int i = m.capturedEnd();
        for (; i < def.size() && nivel > 0; ++i) {
            if (def.at(i) == '(')
                ++nivel;
            else if (def.at(i) == ')')
                --nivel;
        }
        def.remove(m.capturedStart(), i - m.capturedStart());
    }
    return def;
}

QString QuitarNoNulo(QString def) {
    if (!def.contains(QLatin1String("NULL"), Qt::CaseInsensitive)) return def;
    static const QRegularExpression re(
        QStringLiteral(R"((CONSTRAINT\s+\S+\s+)?NOT\s+NULL(\s+ON\s+CONFLICT\s+\w+)?)"),
        QRegularExpression::CaseInsensitiveOption);
    return def.remove(re);
}
}  // namespace

QStringList ColumnasDe(BaseDatos& bd, const QString& esquema, const QString& tabla) {
    const Registros r = bd.Consultar(QStringLiteral("PRAGMA %1.table_info(%2)").arg(esquema, CitarIdentificador(tabla)));
    QStringList columnas;
    for (int i = 0; i < r.cantidad(); ++i)
        columnas.append(r.valor(i, QStringLiteral("name")).toString());
    return columnas;
}

QString QuitarRestricciones(const QString& sqlTabla, const QStringList& campos) {
    const Definicion d = Partir(sqlTabla);
    if (!d.valida)
        return sqlTabla;
    QStringList partes;
    for (const QString& parte : d.partes) {
        if (EsRestriccionDeTabla(parte)) {
            static const QRegularExpression check(QStringLiteral(R"(^\s*(CONSTRAINT\s+\S+\s+)?CHECK\b)"),
                                                  QRegularExpression::CaseInsensitiveOption);
            bool quitar = false;
            if (parte.contains(QLatin1String("CHECK"), Qt::CaseInsensitive) && check.match(parte).hasMatch())
                for (const QString& c : campos)
                    quitar = quitar || Nombra(parte, c);
            if (!quitar)
                partes.append(parte);
            continue;
        }
        const QString columna = PrimeraPalabra(parte);
        if (campos.contains(columna, Qt::CaseInsensitive))
            partes.append(QuitarNoNulo(QuitarChecks(parte)));
        else
            partes.append(parte);
    }
    return d.cabeza + partes.join(QLatin1Char(',')) + d.cola;
}

bool CampoRestringido(const QString& sqlTabla, const QString& campo) {
    return QuitarRestricciones(sqlTabla, {campo}) != sqlTabla;
}

void AjustarCamposContribuyente() {
    const QStringList campos{QStringLiteral("cEstPostal"), QStringLiteral("cTel")};
    RutaBaseDatos() = RutaSinMayusculas(QDir(CarpetaBaseDatos()).filePath(QStringLiteral("ZRT-VELTA.mdb")));
    // The program's own connection when start-up has it open on that file: a
    // second open would only repeat the key probe and the lock.
    BaseDatos propia;
    const bool abierta =
        BD().EstaAbierta() && QFileInfo(BD().Ruta()) == QFileInfo(RutaBaseDatos());
    if (!abierta)
        propia.Abrir(RutaBaseDatos(), ClaveBaseDatos(), ModoApertura::Compartido);
    BaseDatos& bd = abierta ? BD() : propia;

    const Registros t = bd.Consultar(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
        {QStringLiteral("0719Con")});
    if (t.vacio())
        throw ExcepcionBD(ErrBD::TablaNoExiste, DescripcionErrorBD(ErrBD::TablaNoExiste, QStringLiteral("0719Con")));
    const QString tabla = t.valor(0, 0).toString();
    const QString sql = t.valor(0, 1).toString();
    const QString nuevo = QuitarRestricciones(sql, campos);
    if (nuevo == sql)
        return;   // the usual case: the table already accepts empty and missing values

    // SQLite cannot change a column's constraints: the table is rebuilt with
    // every row, and its indexes and triggers are created again.
    const Registros otros = bd.Consultar(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') "
                       "AND lower(tbl_name) = lower(?) AND sql IS NOT NULL"),
        {tabla});
    const QString aparte = tabla + QStringLiteral("_ajuste");
    Transaccion tr(bd);
    bd.Ejecutar(
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(CitarIdentificador(tabla), CitarIdentificador(aparte)));
    bd.Ejecutar(nuevo);
    bd.Ejecutar(
        QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(CitarIdentificador(tabla), CitarIdentificador(aparte)));
    bd.Ejecutar(QStringLiteral("DROP TABLE %1").arg(CitarIdentificador(aparte)));
    for (int i = 0; i < otros.cantidad(); ++i)
        bd.Ejecutar(otros.valor(i, 0).toString());
    tr.Confirmar();
}

QString FechasSellosFueraDeForma(BaseDatos& bd) {
    // The stamp records file, the return and the closing pick a month's rows
    // by comparing these texts with "yyyy-mm-01": any other form is left out.
    // A day the month lacks ("2024-02-30") is no date: the engine's date() of
    // the text keeps it, the day number's does not.
    struct Columna {
        const char* tabla;
        const char* campo;
    } const columnas[] = {{"SellAuto", "fOtorgam"}, {"SellAuto", "fPercep"}, {"SellVros", "fFecSello"}};
    QStringList lineas;
    for (const Columna& c : columnas) {
        const QString tabla = QString::fromLatin1(c.tabla);
        const QString campo = QString::fromLatin1(c.campo);
        if (!ColumnasDe(bd, QStringLiteral("main"), tabla).contains(campo, Qt::CaseInsensitive))
            continue;   // an older file without the table or the column
        const QString col = CitarIdentificador(campo);
        const Registros r = bd.Consultar(
            QStringLiteral("SELECT count(*), min(CAST(%1 AS TEXT)) FROM %2 WHERE %1 IS NOT NULL AND NOT "
                           "(typeof(%1) = 'text' AND %1 GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' "
                           "AND date(julianday(%1)) IS %1)")
                .arg(col, CitarIdentificador(tabla)));
        const int n = r.valor(0, 0).toInt();
        if (n == 0)
            continue;
        lineas << QStringLiteral("%1.%2: %3 %4 (por ejemplo \"%5\")")
                      .arg(tabla, campo)
                      .arg(n)
                      .arg(n == 1 ? QStringLiteral("registro") : QStringLiteral("registros"), r.valor(0, 1).toString());
    }
    if (lineas.isEmpty())
        return {};
    return QStringLiteral("Hay fechas guardadas que no tienen la forma aaaa-mm-dd:\r") + lineas.join(u'\r') +
           QStringLiteral("\rEsos registros pueden quedar fuera del archivo de retenciones, de la declaración "
                          "jurada y del cierre del período al que pertenecen.");
}

void RevisarFechasSellos() {
    QString aviso;
    try {
        aviso = FechasSellosFueraDeForma(BD());
    } catch (const ExcepcionBD&) {
        return;   // a report only: what cannot be read here fails where it is used, with its message
    }
    if (!aviso.isEmpty())
        MsgBox(aviso, Botones::Aceptar, Icono::Exclamacion, TituloAplicacion());
}

namespace {
// A table the program makes itself on an older file: the check and the
// creation in one write transaction, so another copy of the program starting
// beside this one has made it before (it is seen here) or waits; a step that
// fails leaves no half-made table behind, and the next start tries again.
void CrearTablaQueFalta(const QString& tabla, const QStringList& sentencias, const char* parada) {
    if (BD().ExisteTabla(tabla))
        return;   // every start but the first: no write lock is taken
    PuntoDeParada(parada);
    try {
        Transaccion t(BD());
        if (BD().ExisteTabla(tabla))
            return;
        for (const QString& s : sentencias)
            BD().Ejecutar(s);
        t.Confirmar();
    } catch (const ExcepcionBD& e) {
        MsgBox(e.descripcion(), Botones::Aceptar, Icono::Informacion, QStringLiteral("Error"));
    }
}
}   // namespace

void CrearTablaUltRet() {
    CrearTablaQueFalta(QStringLiteral("ULTRET"),
                       {QString::fromLatin1(kCrearUltRet),
                        QStringLiteral("INSERT INTO UltRet (nCuit, nCorrela, nSucursal) "
                                       "SELECT [0719ParAgen].nCuit, [0719ParAgen].nCorrela, 0 "
                                       "FROM [0719ParAgen] WHERE nCorrela > 0;")},
                       "ultret: ausente");
}

void CrearTablaRenglonesDeclarados() {
    CrearTablaQueFalta(QStringLiteral("0719BolDet"), {QString::fromLatin1(kCrearRenglonesDeclarados)},
                       "renglones declarados: ausente");
}

bool TieneClavePercepciones(BaseDatos& bd) {
    return !bd.ConsultarValor(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND lower(name) = lower(?)"),
                              {QString::fromLatin1(kClavePercepciones)})
                .isNull();
}

void CrearClavePercepciones(BaseDatos& bd, const QString& esquema) {
    try {
        bd.Ejecutar(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS %1.%2 ON \"0719Percep\" (nCuit, cTipoComp, cComp)")
                        .arg(esquema, QString::fromLatin1(kClavePercepciones)));
    } catch (const ExcepcionBD&) {
        // Rows that already repeat a key (3022), no such table, another
        // user's lock: the file goes on without the key for now.
    }
}
