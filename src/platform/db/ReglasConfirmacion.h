#pragma once
// Rules every unit written on every connection obeys (process-wide, set at
// start-up). `preparar` runs before each outermost transaction begins (outside
// it, on a connection that can write): it makes, when they are missing, the
// connection's temporary objects that note what a unit writes. `comprobar`
// runs inside the outermost transaction just before its COMMIT, on the rows as
// the unit leaves them: what it throws refuses the unit, and the guard that
// owns the transaction rolls it back. A row written outside any transaction is
// written in a unit of its own, so no write goes round the rules. The rules'
// own statements obey none.
//   AgregarReglaConfirmacion({"impresiones", CrearNotas, ProbarNotas, {{"zrt_nota", 3, Anotar}}, {"0719Percep"}});
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class BaseDatos;

// A function the rule's temporary objects call from SQL (a trigger's
// statement), made on every connection before its first unit. It runs on the
// connection whose statement called it, inside that statement, so its own
// statements only read; they obey no rule, and what the caller reads of the
// statement (RecordsAffected) stays the statement's. Its value goes back as
// the layer binds one (an invalid QVariant is Null); what it throws fails the
// statement that called it.
struct FuncionRegla {
    QString nombre;
    int argumentos = 0;   // -1: any number of them
    std::function<QVariant(BaseDatos&, const QVariantList&)> llamar;
};

struct ReglaConfirmacion {
    QString nombre;   // a rule added again under the same name replaces the first
    std::function<void(BaseDatos&)> preparar;
    std::function<void(BaseDatos&)> comprobar;
    QList<FuncionRegla> funciones;
    // Tables of the file whose rows inserted and updated by each unit the layer
    // keeps for the rule (BaseDatos::FilasInsertadas, FilasActualizadas), with
    // no trigger: a trigger on a table makes the engine keep a statement journal
    // for every INSERT of one row (each page it touches copied and encrypted),
    // some eight times the insert, and run a program for every row an UPDATE
    // writes. A table without rowid is not kept (its writes need triggers).
    QStringList seguidas;
};

// For every connection, open or opened later.
void AgregarReglaConfirmacion(ReglaConfirmacion regla);
