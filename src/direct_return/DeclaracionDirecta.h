#pragma once
// The direct taxpayer's monthly return (form SI2201), without widgets: the
// saved return of 0719Bol with its declared lines (0719BolDet), the
// taxpayer's activities of 0719Det, the annex sums of 0719ReP, the proposed
// payments on account (0719PagCta and the primary-production database
// "Campestra.mdb"), the totals with the screen's rounding, and the save of
// 0719Bol, its lines, 0719Det and the annex rows' period in one transaction.
//   std::optional<BoletaDirecta> b = LeerBoleta(bd, cuit, 2024, 3);
//   if (!b) pagos = PagosACuentaPropuestos(bd, carpetaCampestra, windowTitle(), cuit, 3, 2024);
//   ActividadesCargadas a = ActividadesParaCargar(bd, cuit, 2024, 3);
//   TotalesDirecta t = CalcularTotales(entrada);
//   GuardarDeclaracionDirecta(bd, boleta, actividades, alFallar);
// Amounts are exact (Importe) both ways; dates are QDate (stored as ISO text).
// Read failures reach the caller as ExcepcionBD.
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Importe.h"

class BaseDatos;

// The rows the activity panel holds: more activities than these make the load fail.
inline constexpr int kRenglonesActividad = 10;

// The name (cRazSoc) of the registered taxpayer ('D') of that CUIT; nullopt when there is none.
std::optional<QString> RazonSocialDirecto(BaseDatos& bd, qint64 cuit);

// The saved return of 0719Bol (one row per taxpayer, the last period saved).
struct BoletaDirecta {
    qint64 cuit = 0;
    int anio = 0, mes = 0;
    std::optional<QString> cheque;   // nCheque; nullopt: Null, as an empty box is saved (never "")
    QDate fechaCheque;               // null: no date
    QString banco, localidadBanco;   // "" is saved as Null
    QDate vencimiento, pago;
    Importe adicional;               // nAdicio, as shown
    Importe fondo;                   // nFSP, 1 % of the base, as shown
    Importe baseFondo;               // nMontoFSP
    Importe aporteSolidario;         // nAporteSolidario
    Importe deducciones;             // nRetenc: payments on account + perceptions + withholdings
    Importe percepciones;            // nPercep
    Importe pagosACuenta;            // nPagCta
    Importe saldoAnterior;           // nSaldoAntFavor
    bool original = true;            // nTipoDDJJ; false: rectifying
    // By value: what a save of one would store equals the row read back.
    bool operator==(const BoletaDirecta&) const = default;
};

// The return of that taxpayer saved for that year and month; nullopt when the
// taxpayer has none or its row holds another period.
std::optional<BoletaDirecta> LeerBoleta(BaseDatos& bd, qint64 cuit, int anio, int mes);

// One activity of the taxpayer as the panel shows it at load.
struct ActividadDirecta {
    qint64 codigo = 0;   // nCodRubro
    QString nombre;      // the catalogue's name (cNomExtend of 0719Rub)
    Importe base;        // nMontoImp of the last save; 0 when never declared
    Importe alicuota;    // the taxpayer's own rate, or the catalogue's when the base is 0
};

// The taxpayer's activities (code not 0) joined to the catalogue, in the order
// the registry placed them (nRubro, then code). Empty when there are none.
QList<ActividadDirecta> LeerActividades(BaseDatos& bd, qint64 cuit);

// What the return window's rows load: the lines the stored return of that
// period declared (0719BolDet, in its grid's order, the rate as declared);
// for a period never saved, or saved before its lines were kept, the
// taxpayer's activities (LeerActividades), which are then only proposed.
struct ActividadesCargadas {
    QList<ActividadDirecta> filas;
    bool declaradas = false;   // the stored return's own lines
};
ActividadesCargadas ActividadesParaCargar(BaseDatos& bd, qint64 cuit, int anio, int mes);

// The tax of one activity as its row shows it: base x rate / 100 to the cent.
Importe ImpuestoActividad(Importe base, Importe alicuota);

// Annex rows of 0719ReP: kind 'R' withholdings suffered, 'P' perceptions suffered.
enum class TipoAnexo : char { Retencion = 'R', Percepcion = 'P' };
// Sum of nImporte over the taxpayer's rows of that kind and period (YYYYMM); 0 when none.
Importe SumarAnexo(BaseDatos& bd, qint64 cuit, TipoAnexo tipo, int periodo);
// One agent's part of an annex: its CUIT (nCuitAgte; 0 when the row has none)
// and the sum of its amounts.
struct SumaAgente {
    qint64 cuitAgente = 0;
    Importe suma;
};
// Those rows grouped by agent, in ascending order of the agent's CUIT.
QList<SumaAgente> SumarAnexoPorAgente(BaseDatos& bd, qint64 cuit, TipoAnexo tipo, int periodo);
// Greatest nOrden of those rows; 0 when none.
int UltimoOrden(BaseDatos& bd, qint64 cuit, TipoAnexo tipo, int periodo);

// Payments on account recorded for the taxpayer (0719PagCta): nImpuesto +
// nAdicional of the rows whose invoice date falls in that month; a row with
// either Null adds nothing.
Importe SumarPagosACuenta(BaseDatos& bd, qint64 cuit, int mes, int anio);

// Payments on account of the primary-production database "Campestra.mdb" in
// `carpeta` (read only, in its Jet format or ours; SumaCampestra): the CUERPOP
// rows of the month, year and taxpayer (IDCONTREM) give P, their SBTINGBRUT
// x 1.1; the CUERPOT rows (IDCONT) give T, their IMPINGBRUTOS plus their
// ADICIONAL; each amount is rounded to the cent before it is added. An empty
// folder gives 0. A missing or unreadable file, table or column throws ExcepcionBD.
Importe SumarPagosCampestra(const QString& carpeta, qint64 cuit, int mes, int anio);

// The default of the payments on account of a return never saved for the period.
// Campestra.mdb configured but unreadable adds 0 after telling the user so
// (ProponerDesdeCampestra, titled titulo): the load goes on.
Importe PagosACuentaPropuestos(BaseDatos& bd, const QString& carpetaCampestra, const QString& titulo, qint64 cuit,
                               int mes, int anio);

// What the computation takes: each counted row's base and rate, and the
// amounts read back from the screen.
struct EntradaTotales {
    QList<std::pair<Importe, Importe>> renglones;   // base, rate (percent)
    Importe pagosACuenta, saldoAnterior;
    Importe retenciones, percepciones;              // the annex sums
    Importe baseFondo, aporteSolidario;
};

struct TotalesDirecta {
    Importe ingresos;       // r2 of the unrounded sum of the rows' taxes
    Importe adicional;      // 10 % of ingresos, unrounded (shown with two decimals)
    Importe retenciones;    // r2
    Importe percepciones;   // r2
    Importe saldo;          // r2(ingresos + adicional - payments - previous balance - withholdings - perceptions)
    Importe fondo;          // r2(1 % of the fund's base)
    Importe solidario;      // r2
    Importe total;          // fondo + solidario, plus the balance when it is not in the taxpayer's favour
};

TotalesDirecta CalcularTotales(const EntradaTotales& entrada);

// The caption of the balance line.
QString RotuloSaldo(Importe saldo);

// One declared line: kept with the return (0719BolDet) and written back into
// the activity's 0719Det row.
struct ImportesActividad {
    qint64 codigo = 0;
    Importe base, alicuota, impuesto;
    bool operator==(const ImportesActividad&) const = default;
};

// The additional that lines give, as the window shows and stores it (nAdicio):
// a tenth of the sum of their taxes, to the cent.
Importe AdicionalDeRenglones(const QList<ImportesActividad>& renglones);

// A return of the period stored before its lines were kept (a 0719Bol row
// with no 0719BolDet line: every return of the previous version) keeps of
// them only the additional they gave: a save whose lines give another one
// would replace what was declared with figures it never declared.
struct ReemplazoSinRenglones {
    BoletaDirecta grabada;    // the stored row, as the question was asked about it
    Importe adicionalNuevo;   // AdicionalDeRenglones of the lines the save would store
    bool operator==(const ReemplazoSinRenglones&) const = default;
};
// Asked with no transaction open; true replaces the stored return.
using ConfirmarReemplazo = std::function<bool(const ReemplazoSinRenglones&)>;

// The save, as one unit: the taxpayer's annex rows of other periods deleted,
// its 0719Bol row replaced (whatever period it held) with its lines in
// 0719BolDet (line 1 to n, in the order given), and the activity rows'
// nMontoImp, nAlicuota and nImpuesto updated (a missing activity row is
// skipped). A stored return of the same period without its lines whose
// additional the lines do not give is replaced only once `confirmar` said yes
// for that very row, read inside the unit (no `confirmar`: never); a no
// writes nothing. True once committed; nothing is written otherwise.
bool GuardarDeclaracionDirecta(BaseDatos& bd, const BoletaDirecta& boleta, const QList<ImportesActividad>& actividades,
                               const AnteFalloBD& alFallar, const ConfirmarReemplazo& confirmar = {});

// Where the lines of a stored return were read.
enum class OrigenRenglones {
    Declaracion,   // the lines the save kept with the return (0719BolDet)
    Registro,      // a return stored before those were kept: the taxpayer's 0719Det rows as they stand
};

// The return as stored for a taxpayer and period: what every print of it
// takes, from the return window and from the print window alike.
struct DeclaracionDirectaGuardada {
    BoletaDirecta boleta;                    // the 0719Bol row
    QString nombre;                          // cRazSoc of the registered taxpayer
    // The lines the return declared, in its grid's order; for a return stored
    // before they were kept, the first ten activities by the load's own order
    // with the amounts their 0719Det rows hold.
    QList<ImportesActividad> actividades;
    OrigenRenglones origen = OrigenRenglones::Declaracion;
    // The sums of the period's annex rows as they are stored now.
    Importe anexoRetenciones, anexoPercepciones;
    bool operator==(const DeclaracionDirectaGuardada&) const = default;
};

// The withholdings the return stored: nRetenc holds them together with the
// payments on account and the perceptions.
Importe RetencionesGuardadas(const BoletaDirecta& b);

// The stored return of that CUIT and period: its 0719Bol row, the registered
// taxpayer's name, its declared lines (or, stored before they were kept, the
// taxpayer's activities) and the annex sums; nullopt when the period was not
// saved or there are no lines to print.
std::optional<DeclaracionDirectaGuardada> LeerDeclaracionGuardada(BaseDatos& bd, qint64 cuit, int anio, int mes);

// True when the annex rows no longer add up to the withholdings or the
// perceptions the return stored (rows imported or deleted after the save).
bool AnexosCambiaron(const DeclaracionDirectaGuardada& d);

// A return read from the registry (OrigenRenglones::Registro), stored before
// its lines were kept: what it stores cannot prove that the registry's rows
// are the lines it declared (their number, order, rates, bases and taxes), so
// it is never printed as it stands; saved again in its window it keeps its
// lines and prints. Printing it would risk a return never declared.
bool GuardadaSinRenglones(const DeclaracionDirectaGuardada& d);

// Such a return whose registry rows still give the one figure of its lines it
// stored (nAdicio, AdicionalDeRenglones): its registry may have been left as it
// was, and saving it again asks nothing. False: the registry changed since.
bool RegistroDaLoGrabado(const DeclaracionDirectaGuardada& d);

// The totals of the stored return, by the window's own computation of what it
// stored; the additional is the stored nAdicio.
TotalesDirecta TotalesGuardados(const DeclaracionDirectaGuardada& d);
