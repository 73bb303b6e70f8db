#pragma once
// The payment voucher (form SI2301) without its window: the twelve amounts in
// screen order, the stored voucher of a taxpayer (0719Pagos, one row per CUIT,
// the last one saved), the taxpayer's domicile, the additional and the total,
// the rule of the taxes that may share one voucher, and the save.
//   std::array<std::optional<Importe>, 12> tipeados = ...;   // nullopt: the box holds no number
//   TotalesVolante t = SumarVolante(tipeados);               // additional and total, unrounded
//   QString aviso = VerificarImpuestosJuntos(importes, anio);  // "" passes
//   GrabarVolante(BD(), volante, alFallar);                  // one transaction: insert or overwrite
#include <QDate>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Importe.h"

class BaseDatos;

// The amounts of the voucher, in screen order (the order of the payload too).
enum ImporteVolante {
    IngBrutos, Adicional, FondoPSP, Sellos, LJuegos, TasaRS, TasaDAI, AporteSol, Multa, Actualizacion, IntPun,
    ImpBLoteria
};
inline constexpr int CantidadImportesVolante = 12;

struct CampoImporteVolante {
    const char* control;   // the box's objectName
    const char* columna;   // its 0719Pagos column
    const char* rotulo;    // its caption
};
// The twelve, in screen order.
const std::array<CampoImporteVolante, CantidadImportesVolante>& CamposImporteVolante();

using ImportesVolante = std::array<Importe, CantidadImportesVolante>;

// One row of 0719Pagos.
struct VolantePago {
    QString cuit;                 // 11 digits
    std::optional<int> anio, mes; // nullopt: NULL
    QDate vencimiento;            // null: NULL
    ImportesVolante importes{};
    QString cheque, banco, localidadBanco;   // "" stores NULL
    QDate fechaCheque, fechaPago;
    // By value: what a save of one would store equals the row read back.
    bool operator==(const VolantePago&) const = default;
};

// The taxpayer's row joined with its locality: what the "Domicilio" frame shows.
struct DomicilioVolante {
    QVariant razonSocial, codCalle, nomCalle, nroDom, piso, depto, codLoc, nomLoc, codPost, provincia;
};

// The taxpayer's 0719Con row joined to its 0719Loca row; nullopt when either is
// missing (a locality missing from 0719Loca counts as not found). Failures reach the caller.
std::optional<DomicilioVolante> LeerContribuyenteVolante(BaseDatos& bd, const QString& cuit);
// The stored voucher of the CUIT; nullopt when there is none.
std::optional<VolantePago> LeerVolante(BaseDatos& bd, const QString& cuit);
// The stored voucher as every print of it takes it, from the voucher window
// and from the print window alike: the row and the name its form prints.
struct VolanteGuardado {
    VolantePago volante;
    QString nombre;   // cRazSoc of the taxpayer's 0719Con row
    bool operator==(const VolanteGuardado&) const = default;
};
// The stored voucher of the CUIT with its taxpayer's name; nullopt when there is none.
std::optional<VolanteGuardado> LeerVolanteGuardado(BaseDatos& bd, const QString& cuit);

// cRazSoc of the registered taxpayer ('D'); "" for a client or provider ('I') or none.
QString NombreContribuyenteVolante(BaseDatos& bd, const QString& cuit);

// The additional (10 % of Ingresos Brutos) and the total, with every decimal;
// the additional only when Ingresos Brutos holds a number, and then the total
// counts it. Each other amount counts when it holds a number.
struct TotalesVolante {
    std::optional<ImporteExacto> adicional;
    ImporteExacto total;
};
TotalesVolante SumarVolante(const std::array<std::optional<Importe>, CantidadImportesVolante>& tipeados);

// "" when the taxes of the voucher may be paid together, else the message.
// The lottery-tickets tax takes no part in the rule.
QString VerificarImpuestosJuntos(const ImportesVolante& importes, int anio);

// Inserts the CUIT's row or overwrites the stored one, in one transaction;
// true once committed. alFallar answers a failure (the voucher offers no retry).
bool GrabarVolante(BaseDatos& bd, const VolantePago& v, const AnteFalloBD& alFallar);

// A year box's text: 1900 < year <= 9000; a month's: 1 to 12. A text that is
// not a whole number counts as 0.
bool AnioValido(const QString& texto);
bool MesValido(const QString& texto);
