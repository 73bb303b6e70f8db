#pragma once
// Small database files for the start-up tests: the shipped template (structure
// and a street table, no user data) and a user's file of the previous layout.
#include <QString>
#include <QStringList>
#include <QVariantList>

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

// What start-up did with the windows, in order.
struct Recorrido {
    QStringList pasos;
};
EntornoInicio EntornoPrueba(Recorrido& r, bool impresora = true);
