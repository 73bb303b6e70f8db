#pragma once
// A fresh empty database opened as the program's, scripted boxes, and the
// temporary folder (TMPDIR) pointed at a folder of the test's own, where the
// image step's temporary bitmaps are made and must not stay.
#include <QByteArray>
#include <QDir>

#include "CarpetaPrueba.h"
#include "DialogosPrueba.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"

class PruebaImagenPDF : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        tmpdir_ = qgetenv("TMPDIR");
        temporal_ = ruta(QStringLiteral("tmp"));
        QDir().mkpath(temporal_);
        qputenv("TMPDIR", temporal_.toUtf8());
        const QString archivo = ruta(QStringLiteral("ZRT-VELTA.mdb"));
        BaseDatos::Crear(archivo, QStringLiteral("clave"));
        BD().Abrir(archivo, QStringLiteral("clave"));
        cajas_ = &DialogosPrueba::instalar();
    }
    void TearDown() override {
        BD().Cerrar();
        if (tmpdir_.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpdir_);
        CarpetaPrueba::TearDown();
    }
    // Files left in the temporary folder.
    QStringList Temporales() const { return QDir(temporal_).entryList(QDir::Files); }

    DialogosPrueba* cajas_ = nullptr;
    QByteArray tmpdir_;
    QString temporal_;
};
