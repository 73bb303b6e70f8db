#pragma once
// A fresh database as the program's BD() for the stamp tests, with scripted
// message boxes; the agent filter is put back afterwards.
#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "DialogosPrueba.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"

class BaseSellos : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        BD().Abrir(CrearBasePrueba(ruta(QStringLiteral("ZRT-VELTA.mdb"))), ClaveBDPrueba());
        dialogos_ = &DialogosPrueba::instalar();
    }
    void TearDown() override {
        TipoSelloFiltro() = 0;
        BD().Cerrar();
        CarpetaPrueba::TearDown();
    }
    void Sql(const char* sql, const QVariantList& p = {}) { BD().Ejecutar(QString::fromUtf8(sql), p); }
    DialogosPrueba* dialogos_ = nullptr;
};
