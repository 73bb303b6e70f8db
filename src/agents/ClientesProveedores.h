#pragma once
// The agents' clients and providers: the 0719Con rows of kind 'I', with their
// name and legal or fiscal domicile. Plain data and SQL; the window copies its
// boxes into DatosClienteProveedor and answers failures through the AnteFalloBD
// it passes (the save-and-retry path of core/ayudantes/AyudantesBD.h).
#include <QString>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/FilaLeida.h"

class BaseDatos;

// Kind of the rows kept here; the registry's own taxpayers are 'D'.
inline const QString TipoClienteProveedor = QStringLiteral("I");

struct DatosClienteProveedor {
    QString cuit;             // the digits, no hyphens
    QString razonSocial;      // cRazSoc, 30
    qlonglong nroDom = 0;     // nNroDom
    QString barrio;           // cBarrioDom, 15
    QString piso;             // cPisoDom, 2
    qlonglong codCalle = 0;   // nCodCalle; 0 = street typed by hand
    QString depto;            // cDeptoDom, 3
    qlonglong codLoc = 0;     // nCodLoc
    QString nomCalle;         // CNomCalle, 22

    bool operator==(const DatosClienteProveedor&) const = default;
};

// This window's own CUIT test, kinder than ValidarCuit: 10 or 11 digits, and a
// first check value of 10 is taken again over the number starting "23".
enum class CuitCliente { Valido, Corto, DigitoErroneo };
CuitCliente ValidaCuit(const QString& digitos);

// The 'I' row of the CUIT; nullopt when there is none (a 'D' row is not found). Throws ExcepcionBD.
std::optional<DatosClienteProveedor> BuscarClienteProveedor(BaseDatos& bd, const QString& cuit);

// The statement that lists every 'I' row (nCuit, cRazSoc) in table order, its one parameter TipoClienteProveedor.
QString ConsultaClientesProveedores();


// Adds the row (leido empty) or rewrites the row read at look-up. Before the
// write-back the stored row is compared with `leido`: a difference is 3197 for
// alFallar, whose Retry writes this user's values over the other user's.
// `comoQuedo` receives the row as stored (the `leido` of the next save).
ResultadoFilaLeida GrabarClienteProveedor(BaseDatos& bd, const DatosClienteProveedor& datos,
                                        const std::optional<DatosClienteProveedor>& leido,
                                          const AnteFalloBD& alFallar, DatosClienteProveedor* comoQuedo = nullptr);

// Deletes the client's stored direct return (0719Bol, its lines 0719BolDet), its activities (0719Det)
// and its 'I' row, in one transaction. The child rows go only while no other
// kind of row holds that CUIT, so a registered taxpayer's data are never touched.
// A row already gone is passed over. False when it was given up: nothing deleted.
bool EliminarClienteProveedor(BaseDatos& bd, const QString& cuit, const AnteFalloBD& alFallar);
