#pragma once
// The three withholding import layouts (RETES notaries, RETAU car registries,
// RETAV various stamps) and the check of one line: a format stage and a
// business stage, the first failing test giving the line's one message. No
// widgets and no database: the look-ups come through ConsultasImportacion, and
// today's date is given, so the checks are the same in the wizard, the tests
// and the fuzz target.
//   ConsultasBD consultas(bd);
//   ResultadoLinea r = ProcesarLinea(LayoutImportacion::Escribanos, linea, consultas, hoy);
//   if (r.estado == ResultadoLinea::Rechazada) log << NumeroLinea(n) + r.mensaje;
// Positions are byte positions of the Windows-1252 file: a field is cut first,
// then decoded, so an "Ñ" or "´" never shifts the later fields.
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <variant>

#include "core/ayudantes/LectorLineas.h"
#include "stamps/RegistrosSellos.h"

enum class LayoutImportacion { Escribanos = 1, Automotores = 2, Varios = 3 };

// One row of a layout grid: reference letter, first and last position (from 1),
// "N", "C" or "N/2", implied decimals and the description shown.
struct CampoLayout {
    QString refer;
    int desde = 0;
    int hasta = 0;
    QString tipo;
    int decim = 0;
    QString descr;
};

QList<CampoLayout> CamposLayout(LayoutImportacion layout);
// The record-length constant: 232, 282 or 169. It gives the line estimate and,
// in the wizard, the procedure and target table; no line is checked against it.
int LongitudRegistro(LayoutImportacion layout);
// SellEscr, SellAuto or SellVros.
QString TablaDestino(LayoutImportacion layout);

// The database questions a line check asks.
class ConsultasImportacion {
public:
    virtual ~ConsultasImportacion() = default;
    // A 0719Con row of that CUIT with cTipoCont 'D'.
    virtual bool ExisteCuit(qint64 cuit) = 0;
    // A 0719ParAgen row of that CUIT with nSellTipo equal to the kind.
    virtual bool EsAgenteSellos(qint64 cuit, int tipo) = 0;
    // A SellNat row with that code (trimmed, as stored) and operation kind.
    virtual bool ExisteNaturaleza(const QString& codNat, int tipoOper) = 0;
};

// Run-time error numbers the line boxes show.
namespace ErrEjecucion {
constexpr long Desbordamiento = 6;
constexpr long TiposNoCoinciden = 13;
}

struct ResultadoLinea {
    enum Estado { Valida, Rechazada, ErrorEjecucion } estado = Valida;
    QString mensaje;                 // Rechazada: the line's message, beginning with a blank
    long numeroError = 0;            // ErrorEjecucion: number and description for the box
    QString descripcionError;
    std::variant<FilaEscritura, FilaAuto, FilaVarios> fila;   // Valida (RETAV without its sequence)
};

// The line's bytes (without its line end). Look-up failures (ExcepcionBD) become
// ErrorEjecucion with the engine's number and description.
ResultadoLinea ProcesarLinea(LayoutImportacion layout, const QByteArray& linea,
                             ConsultasImportacion& consultas, const QDate& hoy);

// The lines of a file's bytes, as LectorLineas reads them.
QList<QByteArray> PartirLineas(const QByteArray& contenido);

// "#0000": at least four digits, zeros in front.
QString NumeroLinea(qint64 n);

// The box title of a line's run-time error: "Error frmP151:ProcesoEscribano", ...
QString TituloErrorLinea(LayoutImportacion layout);
// Its text: the number, " - " and the description; RETAU puts "<line>" in front.
QString TextoErrorLinea(LayoutImportacion layout, qint64 numeroLinea, const ResultadoLinea& r);
