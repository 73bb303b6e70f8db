#pragma once
// Rows an older program stored, before the rules every write now obeys (a
// month's return proved at the commit): written on the engine's own handle,
// past the database layer and its commit rules, so a test can show what the
// program does with such a row.
//   GrabarComoAntes(BD(), "INSERT INTO [0719Reten] (...) VALUES (...)");
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/BaseDatos.h"

inline void GrabarComoAntes(BaseDatos& bd, const QString& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(bd.handle(), sql.toUtf8().constData(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
}
