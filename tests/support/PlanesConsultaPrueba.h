#pragma once
// The engine's plan for each statement a piece of code runs on a connection:
// each statement is caught with its values as it starts, then explained.
//   const QStringList planes = PlanesDe(bd, [&] { FilasTabex(bd, ...); });
//   ColumnasDe(bd, SentenciasDe(bd, [&] { lista.Cargar(); }).first()) == 2
//   planes.join('\n') contains "SEARCH SellAuto USING INDEX ix_SellAuto_percep (nCuit=? AND fPercep>? AND fPercep<?)"
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/BaseDatos.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

// Each statement the code runs, with its bound values written in.
inline QStringList SentenciasDe(BaseDatos& bd, const std::function<void()>& accion) {
    QStringList sentencias;
    const auto alEmpezar = [](unsigned, void* lista, void* sentencia, void*) -> int {
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(sentencia))) {
            static_cast<QStringList*>(lista)->append(QString::fromUtf8(sql));
            sqlite3_free(sql);
        }
        return 0;
    };
    sqlite3_trace_v2(bd.handle(), SQLITE_TRACE_STMT, alEmpezar, &sentencias);
    try {
        accion();
    } catch (...) {
        sqlite3_trace_v2(bd.handle(), 0, nullptr, nullptr);
        throw;
    }
    sqlite3_trace_v2(bd.handle(), 0, nullptr, nullptr);
    return sentencias;
}

// The number of columns a statement gives.
inline int ColumnasDe(BaseDatos& bd, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(bd.handle(), sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        return -1;
    const int n = sqlite3_column_count(st);
    sqlite3_finalize(st);
    return n;
}

// One text per statement: its SQL, then one line per step of its plan.
inline QStringList PlanesDe(BaseDatos& bd, const std::function<void()>& accion) {
    QStringList planes;
    for (const QString& s : SentenciasDe(bd, accion)) {
        if (!s.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
            continue;
        QString plan = s;
        bd.Recorrer(QStringLiteral("EXPLAIN QUERY PLAN ") + s, {}, [&](const QStringList&, const QVariantList& f) {
            plan += u'\n' + f.last().toString();
            return true;
        });
        planes << plan;
    }
    return planes;
}
