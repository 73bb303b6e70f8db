#pragma once
// The stamp record tables as values: one struct per table, its key as the row
// condition, reads by key, and the deed windows' writes to SellEscr. Amounts
// are exact (Importe) both ways; texts are stored as given (the windows pass
// them through ReemplazarApostrofes first). Failures reach the caller as
// ExcepcionBD; a write that does not change exactly one row is one too.
//   ClaveEscritura k{cuit, 200207, "12", "3", 5, TipoOperacion::Inmuebles};
//   if (auto fila = LeerEscritura(bd, k)) ...
//   GuardarEscritura(bd, fila);   // update when the key exists, else insert; one transaction
#include <QDate>
#include <QString>
#include <optional>

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Importe.h"
#include "stamps/CodigosSellos.h"
#include "stamps/RutinasSellos.h"

class BaseDatos;

struct ClaveEscritura {
    qint64 cuit = 0;
    int periodo = 0;   // YYYYMM
    QString escritura;
    QString folio;
    int dia = 0;
    TipoOperacion tipoOper = TipoOperacion::Inmuebles;
    CondicionFila Condicion() const;
};

struct FilaEscritura {
    ClaveEscritura clave;
    QString codNat, encuadre, observ;
    QDate otorgamiento;   // other deeds only; invalid: none
    QString lugar;        // other deeds only
    Importe impDoc, monto;
    int tipoCalc = 1;     // stored code (the import may leave one outside 1 to 3)
    Importe alicuota, impuesto, fojas, totImpu;
};

struct ClaveAuto {
    qint64 cuit = 0;
    qint64 recibo = 0;
    CondicionFila Condicion() const;
};

struct FilaAuto {
    ClaveAuto clave;
    QDate otorgamiento, percepcion;
    QString dominio, marca, modelo, tipo;
    int ano = 0;
    QString observ;
    Importe impPact, tasacion, alicuota, impuesto, recargo, fojas, totImpu;
    bool anulado = false;
    QString codNat;
};

struct ClaveVarios {
    qint64 cuit = 0;
    QDate fecha;
    QString idSello;
    int secuencia = 0;
    CondicionFila Condicion() const;
};

struct FilaVarios {
    ClaveVarios clave;
    QString codNat, encuadre, apyNom;
    int tipoDoc = 0;
    qint64 nroDoc = 0;
    Importe monto;
    int tipoCalc = 1;
    Importe alicuota, impuesto;
};

std::optional<FilaEscritura> LeerEscritura(BaseDatos& bd, const ClaveEscritura& clave);
std::optional<FilaAuto> LeerAuto(BaseDatos& bd, const ClaveAuto& clave);
std::optional<FilaVarios> LeerVarios(BaseDatos& bd, const ClaveVarios& clave);

// Updates the row of the key when it exists, else inserts it, in one write
// transaction. Real-estate rows are written without grant date and place.
void GuardarEscritura(BaseDatos& bd, const FilaEscritura& fila);
// Deletes the row of the key (its operation kind only), in one write
// transaction; false when there was no such row.
bool BorrarEscritura(BaseDatos& bd, const ClaveEscritura& clave);

// What a car or various-stamp write found. Each write is one unit of work on the
// save-and-retry path: the checks and the statement run in one transaction, and
// a database failure rolls it back and is answered by alFallar (Fallo).
enum class ResultadoSello { Hecho, Fallo, NoEncontrado, Anulado };

// Updates the receipt when it is stored (the nature code trimmed), else inserts
// it with nAnulado 0. An annulled stored receipt is never rewritten: Anulado,
// nothing written.
ResultadoSello GuardarAuto(BaseDatos& bd, const FilaAuto& fila, const AnteFalloBD& alFallar);
// Sets nAnulado to 1 on the stored receipt and changes nothing else;
// NoEncontrado without the receipt, Anulado when it already was.
ResultadoSello AnularAuto(BaseDatos& bd, const ClaveAuto& clave, const AnteFalloBD& alFallar);

// Updates the stamp of the key when it is stored, else inserts it.
ResultadoSello GuardarVarios(BaseDatos& bd, const FilaVarios& fila, const AnteFalloBD& alFallar);
// Deletes the one stamp of the key; NoEncontrado when there was none.
ResultadoSello BorrarVarios(BaseDatos& bd, const ClaveVarios& clave, const AnteFalloBD& alFallar);
// The sequence proposed for a new stamp of the agent, date and identification:
// the highest stored one + 1, or 0 when there is none.
int ProponerSecuencia(BaseDatos& bd, qint64 cuit, const QDate& fecha, const QString& idSello);

// The agent's name: cRazSoc of its 0719Con row of kind 'D'; nullopt without such a row.
std::optional<QString> RazonSocialAgenteSellos(BaseDatos& bd, qint64 cuit);
// nSellTipo of its 0719ParAgen row; 0 without a row.
int TipoSelloAgente(BaseDatos& bd, qint64 cuit);

// A SellNat row by both keys: the calculation kind it presets and its nValor.
struct Naturaleza {
    int tipoCalc = 0;
    Importe valor;
};
std::optional<Naturaleza> LeerNaturaleza(BaseDatos& bd, const QString& codNat, TipoOperacion tipoOper);
