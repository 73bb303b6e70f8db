#pragma once
// What the structure of the database (data/schema.sql) declares for each text
// column in its comment, by "Table.column": the width after the comment's
// first comma ("cRazSoc TEXT COLLATE ESPANOL, -- name, 30, in capitals"),
// digits alone when "digits" follows it, capitals when it says "in capitals".
// Read here on its own, as a reader of the file: what the program takes from
// the same file is what the tests compare with it.
//   const QMap<QString, ColumnaDeclarada> c = ColumnasDeclaradas(CarpetaFuentesPrueba());
//   EXPECT_EQ(c.value("0719Reten.cRazSoc").ancho, 30);
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QString>

struct ColumnaDeclarada {
    int ancho = 0;
    bool mayusculas = false;
    bool soloDigitos = false;
};

inline QMap<QString, ColumnaDeclarada> ColumnasDeclaradas(const QString& fuentes) {
    QFile f(fuentes + QStringLiteral("/data/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression tabla(QStringLiteral("^CREATE TABLE \"?(\\w+)\"?"));
    static const QRegularExpression columna(
        QStringLiteral("^\\s+(\\w+)\\s+TEXT\\b[^\\n]*?--[^,\\n]*,\\s*(\\d+)\\b([^\\n]*)"));
    static const QRegularExpression digitos(QStringLiteral("^\\s+digits\\b"));
    QMap<QString, ColumnaDeclarada> r;
    QString actual;
    for (const QString& linea : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (const auto m = tabla.match(linea); m.hasMatch()) {
            actual = m.captured(1);
        } else if (const auto c = columna.match(linea); c.hasMatch() && !actual.isEmpty()) {
            const QString resto = c.captured(3);
            r.insert(actual + u'.' + c.captured(1), {c.captured(2).toInt(), resto.contains(QStringLiteral("in capitals")),
                                                     digitos.match(resto).hasMatch()});
        }
    }
    return r;
}
