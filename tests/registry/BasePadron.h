#pragma once
// The registry's tests: the window-test base with a small activity catalogue,
// category "A" > division 11 > activities 111 (rate 3.5), 112 (no rate), 113 (2),
// street 10 "SAN MARTIN" and locality 5 "CAPITAL".
#include <QString>

#include "PruebaVentana.h"

class PruebaPadron : public PruebaVentana {
protected:
    PruebaPadron();
    // Drops tables of other subsystems (their data may be absent from a database).
    void QuitarTablas(const QStringList& tablas);
    // A row of the CUIT in any table, its other required columns filled.
    void InsertarFila(const QString& tabla, const QString& cuit);

    static constexpr const char* CuitA = "20123456786";
    static constexpr const char* CuitB = "30712345671";
};
