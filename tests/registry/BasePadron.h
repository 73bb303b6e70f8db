#pragma once
// A fresh registry database per test, opened as the program's database, with
// scripted message boxes, help and clock, and a small activity catalogue:
// category "A" > division 11 > activities 111 (rate 3.5), 112 (no rate), 113 (2).
#include <QString>

#include "CarpetaPrueba.h"

class DialogosPrueba;
class AyudaPrueba;

class PruebaPadron : public CarpetaPrueba {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs a statement on the test database (fixture rows).
    void Sql(const QString& sql, const QVariantList& params = {});
    qlonglong Cantidad(const QString& tabla, const QString& condicion = "1=1");
    // Drops tables of other subsystems (their data may be absent from a database).
    void QuitarTablas(const QStringList& tablas);
    // A row of the CUIT in any table, its other required columns filled.
    void InsertarFila(const QString& tabla, const QString& cuit);

    static constexpr const char* CuitA = "20123456786";
    static constexpr const char* CuitB = "30712345671";
    DialogosPrueba* dialogos = nullptr;
    AyudaPrueba* ayudaPrueba = nullptr;
    QString rutaBase;
};
