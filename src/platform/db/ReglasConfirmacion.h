#pragma once
// Rules every unit written on every connection obeys (process-wide, set at
// start-up). `preparar` runs before each outermost transaction begins (outside
// it, on a connection that can write): it makes, when they are missing, the
// connection's temporary objects that note what a unit writes. `comprobar`
// runs inside the outermost transaction just before its COMMIT, on the rows as
// the unit leaves them: what it throws refuses the unit, and the guard that
// owns the transaction rolls it back (notes included). A row written outside
// any transaction is written in a unit of its own, so no write goes round the
// rules. The rules' own statements obey none.
//   AgregarReglaConfirmacion({"impresiones", CrearNotas, ProbarNotas});
#include <QString>
#include <functional>

class BaseDatos;

struct ReglaConfirmacion {
    QString nombre;   // a rule added again under the same name replaces the first
    std::function<void(BaseDatos&)> preparar;
    std::function<void(BaseDatos&)> comprobar;
};

// For every connection, open or opened later.
void AgregarReglaConfirmacion(ReglaConfirmacion regla);
