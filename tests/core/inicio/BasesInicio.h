#pragma once
// Small database files for the start-up tests: the shipped template (structure
// and a street table, no user data) and a user's file of the previous layout.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QDir>

#include "CarpetaPrueba.h"
#include "core/inicio/Inicio.h"

class BaseDatos;

// Creates the file with the password and runs the statements on it.
void CrearBase(const QString& ruta, const QString& clave, const QStringList& sentencias);
// Structure shared by the template and the user's file (0719Bol without its two old columns).
QStringList EsquemaPlantilla();
// The user's file: the same tables, 0719Bol still with nRecargo and nGastoAdm, and rows.
QStringList EsquemaUsuario();

QString ClaveActual();
QString ClaveAnterior();

// One value read from a file opened on its own.
QVariant ValorEn(const QString& ruta, const QString& sql, const QVariantList& params = {});

// SHA-256 of a file's bytes ("" when it cannot be read): a file left as it was.
QByteArray Huella(const QString& ruta);
// The texts of the boxes shown, in order.
struct CajaRegistrada;
QStringList TextosDe(const QList<CajaRegistrada>& cajas);

// What start-up did with the windows, in order.
struct Recorrido {
    QStringList pasos;
};
EntornoInicio EntornoPrueba(Recorrido& r, bool impresora = true);

class DialogosPrueba;
class DialogosArchivoPrueba;

// A temporary program folder with scripted boxes, file dialogs and help; the
// database is closed after each test.
class PruebaArranque : public CarpetaPrueba {
protected:
    void SetUp() override;
    void TearDown() override;
    QString programa() const { return QDir::cleanPath(dir_.path()); }
    QString base() const { return ruta(QStringLiteral("ZRT-VELTA.mdb")); }
    QString plantilla() const { return ruta(QStringLiteral("ZRT-VEVED.mdb")); }
    // Start-up with the recording windows, from a fresh record.
    bool Arrancar();

    DialogosPrueba* dialogos_ = nullptr;
    DialogosArchivoPrueba* archivos_ = nullptr;
    Recorrido recorrido_;
    EntornoInicio entorno_;
};
