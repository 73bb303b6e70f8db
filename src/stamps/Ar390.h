#pragma once
// The stamp return's printed form SI 2705 as the built-in banded report Ar390,
// without widgets: the window's values and the stored lines in, the report
// out, so tests lay it out (Maquetar) and read its texts and barcodes. Also
// the two codes of the form: the 45-digit payment code (Code 128) and
// payload 705 (PDF417), both byte-exact contracts with the agency.
//   ValoresBoleta v = ...;                                    // from the return window
//   const QList<LineaDeclaracion> lineas = LineasGuardadas(bd, v.Clave());
//   const QString payload = PayloadBoleta705(v, lineas);     // throws ErrorCampoFijo
//   QString digitos = CodigoPago705(v);                      // 45 digits; throws ErrorCampoFijo
//   CopiaAr390 c{v, lineas, ObtenerDomicilio(bd, v.CuitNumero()), "P/ZRT", simbolo, CodigoBarras128(digitos, false), letras};
//   InformeBandas r = InformeAr390(c);  r.Imprimir();
#include <QDate>
#include <QImage>
#include <QList>
#include <QString>

#include "core/ayudantes/Importe.h"
#include "platform/report/InformeBandas.h"
#include "stamps/DeclaracionSellos.h"

class BaseDatos;

// The return window's values at print time (the window keeps them equal to the stored return).
struct ValoresBoleta {
    QString cuit;            // as the CUIT box shows it, with hyphens
    QString razonSocial;     // the name as shown, whole
    int anio = 0, mes = 0, nSec = 0;
    QDate vencimiento;
    bool original = true;    // Opt1: Original; else Rectificativa
    QString cheque, banco, localidad;
    QDate fechaCheque;       // null when none
    Importe total, pagado, saldo;

    qint64 CuitNumero() const;
    ClaveDeclaracion Clave() const { return {CuitNumero(), anio * 100 + mes, nSec}; }
};

// The agent's address line: street, number, floor, flat, neighbourhood,
// postcode, locality and province of 0719Con joined with 0719Loca, each
// followed by one blank but the last (an empty value keeps its blank); "" when
// the agent has no row. Failures reach the caller (ExcepcionBD).
QString ObtenerDomicilio(BaseDatos& bd, qint64 cuit);

// The payment code's 45 digits: "705", CUIT, year, month, balance in 11-digit
// cents, due date yyyymmdd, nSec in 6. A balance of 1.000.000.000,00 or more
// (or negative) has no code: ErrorCampoFijo naming the field.
QString CodigoPago705(const ValoresBoleta& v);

// Payload 705: "705", CUIT, year, nSec (2), month, due date, name (30), "0"
// Original / "1" Rectificativa, 13 characters per line (class 2, amount in
// 11-digit cents), "00" and 11 zeros up to the tenth line, total, paid and
// balance in cents: 224 characters for up to ten lines. Cents are rounded to
// the nearest; any amount that needs more than 11 digits, or is negative, is
// refused with ErrorCampoFijo naming the field, since it would shift every
// later field for the agency's reader.
QString PayloadBoleta705(const ValoresBoleta& v, const QList<LineaDeclaracion>& lineas);

// One copy of the form, everything the report shows.
struct CopiaAr390 {
    ValoresBoleta valores;
    QList<LineaDeclaracion> lineas;   // the detail band, in this order
    QString domicilio;                // ObtenerDomicilio
    QString destinatario;             // "P/Agente Retención" or "P/ZRT"
    QImage simbolo;                   // the PDF417 bitmap
    QString codigo128;                // the Code 128 font text ("" when it failed)
    QString enLetras;                 // the balance in words
};

// The report of one copy: report header (empty), page header, detail, page
// footer (empty) and report footer, portrait, the controls at their places
// (twips converted to millimetres) under their names.
InformeBandas InformeAr390(const CopiaAr390& copia);

// The recipients of the two copies, in printing order.
inline const QString DestinoAgenteAr390 = QStringLiteral("P/Agente Retención");
inline const QString DestinoZrtAr390 = QStringLiteral("P/ZRT");
