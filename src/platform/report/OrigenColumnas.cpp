#include "platform/report/OrigenColumnas.h"

#include "platform/db/BaseDatos.h"

#include <optional>

namespace {

struct Token {
    QString texto;
    bool identificador = false;   // a name (bare or quoted), not a keyword test target when quoted
    bool citado = false;
};

QList<Token> tokens(const QString& sql) {
    QList<Token> r;
    int i = 0;
    const int n = static_cast<int>(sql.size());
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'[' || c == u'"' || c == u'`') {
            const QChar fin = c == u'[' ? u']' : c;
            const int j = static_cast<int>(sql.indexOf(fin, i + 1));
            const int hasta = j < 0 ? n : j;
            r.append({sql.mid(i + 1, hasta - i - 1), true, true});
            i = hasta + 1;
        } else if (c == u'\'') {
            int j = i + 1;
            while (j < n && !(sql[j] == u'\'' && (j + 1 >= n || sql[j + 1] != u'\'')))
                j += sql[j] == u'\'' ? 2 : 1;
            r.append({sql.mid(i, j - i + 1), false, false});
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == u'_') {
            int j = i;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            r.append({sql.mid(i, j - i), !c.isDigit(), false});
            i = j;
        } else {
            r.append({QString(c), false, false});
            ++i;
        }
    }
    return r;
}

bool es(const Token& t, const char* palabra) {
    return !t.citado && t.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

bool esPalabraReservada(const Token& t) {
    for (const char* p : {"ON", "USING", "JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "NATURAL", "FULL",
                          "WHERE", "GROUP", "ORDER", "LIMIT", "HAVING", "WINDOW", "UNION", "EXCEPT", "INTERSECT"})
        if (es(t, p))
            return true;
    return false;
}

struct Fuente {
    QString tabla, alias;
    QStringList columnas;
    QStringList calificadores() const {
        QStringList q{tabla};
        if (!alias.isEmpty() && alias.compare(tabla, Qt::CaseInsensitive) != 0)
            q.prepend(alias);
        return q;
    }
    // The name this source is written as in the select list.
    bool nombrada(const QString& nombre) const {
        return (alias.isEmpty() ? tabla : alias).compare(nombre, Qt::CaseInsensitive) == 0;
    }
};

// The table or view an unqualified name reaches: the connection's temporary
// one first, as the engine resolves it, then the file's. Columns type, name, sql.
Registros Objeto(BaseDatos& bd, const QString& nombre) {
    return bd.Consultar(
        QStringLiteral("SELECT type, name, sql FROM (SELECT 0 AS orden, type, name, sql FROM sqlite_temp_master "
                       "UNION ALL SELECT 1, type, name, sql FROM main.sqlite_master) "
                       "WHERE name = ? COLLATE NOCASE AND type IN ('table', 'view') ORDER BY orden LIMIT 1"),
        {nombre});
}

// The columns of a table or view the query names; empty when it has none.
QStringList columnasDe(BaseDatos& bd, const QString& tabla) {
    if (Objeto(bd, tabla).vacio())
        return {};
    return bd.Consultar(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(CitarIdentificador(tabla))).campos;
}

// The columns' qualifiers read from the SELECT text, or nullopt when it is beyond this reading.
std::optional<QList<QStringList>> leer(BaseDatos& bd, const QList<Token>& t) {
    int i = 0;
    while (i < t.size() && !es(t[i], "SELECT"))
        ++i;
    if (i >= t.size())
        return std::nullopt;
    ++i;
    if (i < t.size() && (es(t[i], "DISTINCT") || es(t[i], "ALL")))
        ++i;
    // Select items at depth 0 up to FROM.
    QList<QList<Token>> items{{}};
    int prof = 0;
    for (; i < t.size(); ++i) {
        if (t[i].texto == QLatin1String("(") && !t[i].citado)
            ++prof;
        else if (t[i].texto == QLatin1String(")") && !t[i].citado)
            --prof;
        if (prof == 0 && es(t[i], "FROM"))
            break;
        if (prof == 0 && t[i].texto == QLatin1String(",") && !t[i].citado)
            items.append(QList<Token>());
        else
            items.last().append(t[i]);
    }
    if (i >= t.size())
        return std::nullopt;
    ++i;
    // FROM sources: name [AS] [alias], separated by "," or joins, each maybe with ON / USING.
    QList<Fuente> fuentes;
    prof = 0;
    bool esperandoFuente = true;
    for (; i < t.size(); ++i) {
        const Token& k = t[i];
        if (!k.citado && k.texto == QLatin1String("(")) {
            if (esperandoFuente)
                return std::nullopt;   // a subquery or a parenthesised join
            ++prof;
            continue;
        }
        if (!k.citado && k.texto == QLatin1String(")")) {
            --prof;
            continue;
        }
        if (prof > 0)
            continue;
        if (es(k, "WHERE") || es(k, "GROUP") || es(k, "ORDER") || es(k, "LIMIT") || es(k, "HAVING") ||
            es(k, "WINDOW"))
            break;
        if (es(k, "UNION") || es(k, "EXCEPT") || es(k, "INTERSECT"))
            return std::nullopt;
        if (k.texto == QLatin1String(",") || es(k, "JOIN")) {
            esperandoFuente = true;
            continue;
        }
        if (esperandoFuente && k.identificador && !esPalabraReservada(k)) {
            Fuente f;
            f.tabla = k.texto;
            if (i + 2 < t.size() && t[i + 1].texto == QLatin1String(".") && t[i + 2].identificador) {
                f.tabla = t[i + 2].texto;   // schema.table
                i += 2;
            }
            if (i + 1 < t.size() && es(t[i + 1], "AS"))
                ++i;
            if (i + 1 < t.size() && t[i + 1].identificador && !esPalabraReservada(t[i + 1])) {
                f.alias = t[i + 1].texto;
                ++i;
            }
            f.columnas = columnasDe(bd, f.tabla);
            if (f.columnas.isEmpty())
                return std::nullopt;
            fuentes.append(f);
            esperandoFuente = false;
        }
    }
    if (fuentes.isEmpty())
        return std::nullopt;

    auto fuente = [&fuentes](const QString& nombre) -> const Fuente* {
        const Fuente* r = nullptr;
        for (const Fuente& f : fuentes)
            if (f.nombrada(nombre)) {
                if (r)
                    return nullptr;
                r = &f;
            }
        return r;
    };
    QList<QStringList> r;
    for (const QList<Token>& it : items) {
        const int n = static_cast<int>(it.size());
        if (n == 1 && it[0].texto == QLatin1String("*") && !it[0].citado) {
            for (const Fuente& f : fuentes)
                for (int c = 0; c < f.columnas.size(); ++c)
                    r.append(f.calificadores());
        } else if (n == 3 && it[1].texto == QLatin1String(".") && it[2].texto == QLatin1String("*")) {
            const Fuente* f = fuente(it[0].texto);
            if (!f)
                return std::nullopt;
            for (int c = 0; c < f->columnas.size(); ++c)
                r.append(f->calificadores());
        } else {
            // "A.col", "A.col AS x", "col", "expr AS x": only a plain column keeps its source.
            int fin = n;
            if (n >= 2 && it[n - 1].identificador && (es(it[n - 2], "AS") || n == 2 || it[n - 2].identificador))
                fin = es(it[n - 2], "AS") ? n - 2 : n - 1;
            if (fin == 3 && it[1].texto == QLatin1String(".") && it[0].identificador && it[2].identificador) {
                const Fuente* f = fuente(it[0].texto);
                r.append(f ? f->calificadores() : QStringList());
            } else if (fin == 1 && it[0].identificador) {
                const Fuente* unica = nullptr;
                int veces = 0;
                for (const Fuente& f : fuentes)
                    if (f.columnas.contains(it[0].texto, Qt::CaseInsensitive)) {
                        unica = &f;
                        ++veces;
                    }
                r.append(veces == 1 ? unica->calificadores() : QStringList());
            } else {
                r.append(QStringList());
            }
        }
    }
    return r;
}

// `m`: the query's row from Objeto.
QList<QStringList> leerCalificadores(BaseDatos& bd, const Registros& m, const QStringList& campos) {
    QList<QStringList> vacio;
    for (int i = 0; i < campos.size(); ++i)
        vacio.append(QStringList());
    if (m.vacio())
        return vacio;
    if (m.valor(0, 0).toString() == QLatin1String("table")) {
        QList<QStringList> r;
        for (int i = 0; i < campos.size(); ++i)
            r.append(QStringList{m.valor(0, 1).toString()});
        return r;
    }
    QString sql = m.valor(0, 2).toString();
    const QList<Token> t = tokens(sql);
    // CREATE VIEW name AS <select>: read from after AS.
    int desde = 0;
    while (desde < t.size() && !es(t[desde], "AS"))
        ++desde;
    const auto r = leer(bd, t.mid(desde + 1));
    if (!r || r->size() != campos.size())
        return vacio;
    return *r;
}

}  // namespace

namespace origen_columnas {
QList<QStringList> Calificadores(BaseDatos& bd, const QString& consulta, const QStringList& campos) {
    // The reading takes a query per source table; what it finds changes only
    // with the query's text and the schema: the file's, whose version number
    // every change of it (from any connection) moves on, and the connection's
    // temporary objects, whose own number moves on with them. A print of the
    // same form reads it once.
    struct Clave {
        const void* conexion;
        QString ruta, consulta, texto, campos;
        qlonglong version, versionTemporal;
        bool operator==(const Clave&) const = default;
    };
    struct Entrada {
        Clave clave;
        QList<QStringList> calificadores;
    };
    static QList<Entrada> memoria;
    const Registros m = Objeto(bd, consulta);
    const Clave clave{bd.handle(), bd.Ruta(), consulta.toLower(),
                      m.vacio() ? QString() : m.valor(0, 0).toString() + u' ' + m.valor(0, 2).toString(),
                      campos.join(QChar(0)),
                      bd.ConsultarValor(QStringLiteral("PRAGMA main.schema_version")).toLongLong(),
                      bd.ConsultarValor(QStringLiteral("PRAGMA temp.schema_version")).toLongLong()};
    for (const Entrada& e : memoria)
        if (e.clave == clave)
            return e.calificadores;
    QList<QStringList> r = leerCalificadores(bd, m, campos);
    if (memoria.size() >= 16)
        memoria.removeFirst();
    memoria.append({clave, r});
    return r;
}
}
