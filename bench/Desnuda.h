#pragma once
// The references' side: SQLCipher's C API used directly, as a program without
// our layer would. A failed statement ends the benchmark (its figure would lie).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlite3.h>

namespace marco {

// A keyed connection; cacheKiB > 0 sets its page cache (0 keeps the library's).
inline sqlite3* AbrirDesnuda(const QString& ruta, const QByteArray& clave, int cacheKiB = 0, bool crear = false) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READWRITE | (crear ? SQLITE_OPEN_CREATE : 0),
                    nullptr);
    sqlite3_key(db, clave.constData(), int(clave.size()));
    if (cacheKiB > 0) {
        const QByteArray pragma = "PRAGMA cache_size = -" + QByteArray::number(cacheKiB);
        sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
    }
    return db;
}

inline void Exec(sqlite3* db, const char* sql);

// The same, with the key already tried: SQLCipher derives it from the password
// at the first page read, which this open does, so a timing that starts after
// it leaves the derivation out, as the program's own opens do (it keeps each
// file's derived key in memory for the run).
inline sqlite3* AbrirDesnudaDerivada(const QString& ruta, const QByteArray& clave, int cacheKiB = 0) {
    sqlite3* db = AbrirDesnuda(ruta, clave, cacheKiB);
    Exec(db, "SELECT count(*) FROM sqlite_master");
    return db;
}

inline void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "SQL: %s: %s\n", sql, error ? error : "?");
        sqlite3_free(error);
        std::exit(2);
    }
}

// One step of a statement that returns no rows, then reset for the next binding.
inline void PasoDesnudo(sqlite3* db, sqlite3_stmt* st) {
    if (sqlite3_step(st) != SQLITE_DONE) {
        std::fprintf(stderr, "SQL: %s\n", sqlite3_errmsg(db));
        std::exit(2);
    }
    sqlite3_reset(st);
}

}  // namespace marco
