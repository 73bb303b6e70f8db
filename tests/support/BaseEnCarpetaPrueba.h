#pragma once
// A test's own folder with a fresh test database opened in it as `bd_`,
// closed before the folder goes.
#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "platform/db/BaseDatos.h"

class BaseEnCarpetaPrueba : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        bd_.Abrir(CrearBasePrueba(ruta(QStringLiteral("ZRT-VELTA.mdb"))), ClaveBDPrueba());
    }
    void TearDown() override {
        bd_.Cerrar();
        CarpetaPrueba::TearDown();
    }
    BaseDatos bd_;
};
