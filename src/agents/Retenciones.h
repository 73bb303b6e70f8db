#pragma once
// General-regime withholdings without widgets: the certificate number (branch
// x 1000000 + sequence) and its counter ULTRET, the computation of tax,
// additional and total, the payment rule, and the writes of 0719Reten. An
// addition takes its number, stores the row and advances the counter in one
// transaction, so a number is never handed out twice nor lost halfway.
//   const auto n = TomarSiguienteNumero(BD(), cuit, "01");
//   if (n.ocupado) MsgBox(MensajeNumeroOcupado(n.fechaOcupado), ...);
//   const CalculoRetencion c = CalcularRetencion(11, base, tasa);
//   const GrabacionRetencion g = AgregarRetencion(BD(), datos, PreguntarReintento({...}));
#include <QDate>
#include <QString>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Importe.h"
#include "core/impresion/PreparacionImpresion.h"

class BaseDatos;

// The per-product concept: its base is tonnes, its rate the product's amount per tonne.
inline constexpr int ConceptoPorProducto = 22;
// The concept the withholdings window selects at load.
inline constexpr int ConceptoPreseleccionado = 11;
inline constexpr int MaximoSecuencia = 999999;

// cCodComp of 0719Reten. A Null state also counts as not annulled.
namespace EstadoRetencion {
inline const QString Grabada = QStringLiteral(" ");   // saved, no certificate since
inline const QString ConPago = QStringLiteral("B");   // printed on S.I. 2213
inline const QString SinPago = QStringLiteral("C");   // printed on S.I. 2214
inline const QString Anulada = QStringLiteral("A");
}  // namespace EstadoRetencion

// The rows the withholdings window works on.
inline const QString CondicionNoAnulada = QStringLiteral("(cCodComp <> 'A' OR cCodComp IS NULL)");

qlonglong NumeroRetencion(int sucursal, int secuencia);
int SecuenciaDe(qlonglong nRet);   // nRet modulo 1000000
// "00-00000#": branch 1, sequence 5 is "01-000005".
QString TextoNumeroRetencion(qlonglong nRet);

// nCorrela of the agent and branch in ULTRET; 0 without a row. Throws ExcepcionBD.
qlonglong UltimoCorrelativo(BaseDatos& bd, qlonglong cuit, int sucursal);
// Sets the counter of the agent and branch, adding its row when missing (run
// it inside the transaction of the rows it numbers). Throws ExcepcionBD.
void FijarCorrelativo(BaseDatos& bd, qlonglong cuit, int sucursal, qlonglong secuencia);

// The next sequence of the agent and branch as digits: "1" without a counter
// row and after 999999, else the counter + 1; "" when the CUIT or the branch
// is not numeric. Throws ExcepcionBD.
QString SiguienteCorrelativo(BaseDatos& bd, const QString& cuit, const QString& sucursal);

// Whether a row of the agent holds that number, in any state (annulled too);
// its FecRet goes to `fecha`. Throws ExcepcionBD.
bool ExisteRetencion(BaseDatos& bd, const QString& cuit, const QString& sucursal, const QString& secuencia,
                     QDate* fecha = nullptr);

struct SiguienteNumero {
    int secuencia = 0;       // the next sequence
    bool ocupado = false;    // it already belongs to a withholding (the counter started again, or lagged)
    QDate fechaOcupado;      // that withholding's date
};
// The next free number, or the refusal, without a message. Throws ExcepcionBD.
SiguienteNumero TomarSiguienteNumero(BaseDatos& bd, const QString& cuit, const QString& sucursal);
// "Imposible agregar retención." CR CR "Cierre períodos anteriores (mm/yyyy)."
QString MensajeNumeroOcupado(const QDate& fecha);

struct CalculoRetencion {
    Importe impuesto, adicional, total;
};
// Tax = base x rate / 100 (concept 22: tonnes x amount per tonne), rounded to
// cents; additional = 10 % of the rounded tax, rounded; total = their sum.
CalculoRetencion CalcularRetencion(int concepto, Importe base, Importe tasa);

bool HayPagos(Importe efectivo, Importe cheque);
// A payment is either none or exactly the withholding total (both as shown, to the cent).
bool PagoAceptable(Importe pago, Importe total);
// The state a print from the withholdings window records.
QString EstadoAlImprimir(bool conPago);
// The state the certificate list records: "B" with a payment or already "B",
// "C" without one (or already "C"); nullopt when the amounts are empty.
std::optional<QString> EstadoAlMarcar(const QVariant& impCheq, const QVariant& impEvo, const QString& estado);

// nImpUnit of the product (0 when there is none), cDesProd ("" when none). Throw ExcepcionBD.
Importe ImporteUnitarioProducto(BaseDatos& bd, int producto);
QString DescripcionProducto(BaseDatos& bd, int producto);
// nAlicuota of the withholding concept; nullopt when there is no such concept.
std::optional<Importe> AlicuotaConcepto(BaseDatos& bd, int concepto);

// One withholding as the window holds it.
struct DatosRetencion {
    QString cuit;              // the agent, 11 digits
    int sucursal = 0;
    int secuencia = 0;
    qlonglong cuitProveedor = 0;   // 0: a supplier without CUIT
    QString razonSocial, domicilio;
    QDate fecha;
    Importe valor, tasa, impuesto, adicional, efectivo, cheque;
    QString nroCheque;
    QDate fechaCheque;         // null: the column is not written (a change keeps the stored date)
    QString banco, localidad;
    int concepto = ConceptoPreseleccionado;
    int producto = 0;          // stored only for concept 22
    QString estado;            // as read; the writes set it themselves
    Importe recargo;           // as read; never written
};

// The agent's not annulled row of that number. Throws ExcepcionBD.
std::optional<DatosRetencion> LeerRetencion(BaseDatos& bd, const QString& cuit, qlonglong nRet);

enum class ResultadoRetencion { Grabada, NumeroOcupado, NoEncontrada, Abandonada };
struct GrabacionRetencion {
    ResultadoRetencion resultado = ResultadoRetencion::Abandonada;
    int secuencia = 0;         // the number the row took (it may differ from the one shown)
    QDate fechaOcupado;        // NumeroOcupado: the date of the withholding holding the number
};

// An addition under the agent and branch of `d`: the number is taken again
// inside the transaction (a number stored meanwhile by another user is
// replaced by the next free one), the row stored with state " " and the
// counter set to its sequence, all committed together. A refused number
// stores nothing. Retry runs the whole unit again, with a fresh number.
// Both saves prove, inside their transaction, the prints the row reaches
// (ImpresionesDeRetencion: its certificate, its month's return): a row one of
// them could not print stores nothing, gives Abandonada and says why in `noImprime`.
GrabacionRetencion AgregarRetencion(BaseDatos& bd, const DatosRetencion& d, const AnteFalloBD& alFallar,
                                    std::optional<FalloPreparacion>* noImprime = nullptr);
// A change of the stored row of `d`'s number: number and counter untouched,
// state back to " ". NoEncontrada when the row is gone.
ResultadoRetencion ModificarRetencion(BaseDatos& bd, const DatosRetencion& d, const AnteFalloBD& alFallar,
                                      std::optional<FalloPreparacion>* noImprime = nullptr);
// Writes cCodComp of the row (a print's "B"/"C", the annulment's "A").
ResultadoRetencion MarcarRetencion(BaseDatos& bd, const QString& cuit, qlonglong nRet, const QString& estado,
                                   const AnteFalloBD& alFallar);
