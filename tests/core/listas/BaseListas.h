#pragma once
// A small database of its own for each pick-list, calendar and reload test,
// opened as the program's database.
#include <QString>
#include <QStringList>

#include "CarpetaPrueba.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"

class BaseListas : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        BaseDatos::Crear(ruta(QStringLiteral("ZRT-VELTA.mdb")), QStringLiteral("clave"));
        BD().Abrir(ruta(QStringLiteral("ZRT-VELTA.mdb")), QStringLiteral("clave"));
        TipoSelloFiltro() = 0;
    }
    void TearDown() override {
        BD().Cerrar();
        TipoSelloFiltro() = 0;
        CarpetaPrueba::TearDown();
    }
    static void Sql(const QString& lote) { BD().EjecutarLote(lote); }
};
