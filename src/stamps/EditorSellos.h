#pragma once
// What the stamp editors (deeds FrmP470/FrmP471, cars FrmP473, various stamps
// FrmP472) share beyond the agent header, the amount boxes and the calculation
// options: the look of their rules, their button row, the nature list, the
// opening steps and the few boxes of their saves.
//   DBCNat_ = ListaNaturalezas("DBCNat", TipoOperacion::Autos, marco);
//   const BotonesEditor b = BotonesEditorSellos(this, v, "&Anular", 62);
//   AlPulsar(b.cmdAct, [this] { Actualizar(); });
//   AbrirEditorSellos(this, VentanaSello::Autos);
//   return ValidarEnOrden({FaltaSello([this] { return ...; }, "Debe ingresar un Dominio.", TxtDominio_), ...});
#include <QComboBox>
#include <QString>
#include <functional>

#include "core/ayudantes/Importe.h"
#include "core/ventanas/TablaCampos.h"
#include "core/ventanas/Validacion.h"
#include "stamps/CodigosSellos.h"

class CabeceraAgente;
class QBoxLayout;
class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// A rule of the stamp editors: error icon, the application's title, and the
// focus on the field without the red flash.
Regla FaltaSello(std::function<bool()> falla, const QString& mensaje, QWidget* control);

// "&Actualizar", the delete or annul button, "&Seleccionar", "&Ayuda" and
// "&Salir", in a row added to the window's layout. "&Salir" (and Escape)
// closes the window; help opens at the window's context by the button and F1.
struct BotonesEditor {
    QPushButton* cmdAct = nullptr;
    QPushButton* cmdEliminar = nullptr;
    QPushButton* CmdSel = nullptr;
    QPushButton* cmdAyuda = nullptr;
    QPushButton* cmdSalir = nullptr;
};
BotonesEditor BotonesEditorSellos(QDialog* ventana, QBoxLayout* disposicion, const QString& textoEliminar,
                                  int contextoAyuda);

// The natures of one operation kind, showing cDesNat and yielding cCodNat,
// ordered by description, none chosen. A database error is shown; the list stays empty.
QComboBox* ListaNaturalezas(const char* nombre, TipoOperacion tipo, QWidget* padre);
// The chosen nature's code ("" when none).
QString CodigoNaturaleza(const QComboBox* lista);
// Shows the nature of that code (none when the list does not hold it), without its click reaction.
void MostrarNaturaleza(QComboBox* lista, const QString& codigo);

// The stamp editors' field forms: an amount as "1234,50" read back by
// ImporteANumero; a year or count shown blank at 0; a text saved trimmed with
// its apostrophes doubled, as the records file reads it.
extern const Formato<Importe> ImporteSello;
extern const Formato<int> EnteroSello;
extern const Formato<QString> TextoSello;
// A nature list bound to the row's nature code.
template <class Fila>
Enlace<Fila> NaturalezaDe(QString Fila::*codigo) {
    return {[codigo](QWidget* c, const Fila& f) { MostrarNaturaleza(qobject_cast<QComboBox*>(c), f.*codigo); },
            [codigo](QWidget* c, Fila& f) { f.*codigo = CodigoNaturaleza(qobject_cast<QComboBox*>(c)); }};
}

// The opening steps: the taxpayer pick-list's filter for the window, Enter as
// Tab in every field, the window centred on the screen.
void AbrirEditorSellos(QDialog* ventana, VentanaSello cual);

// "Debe ingresar un C.U.I.T." when the header holds no CUIT digits (the record
// pickers need the agent); true when there is an agent to pick for.
bool HayAgenteParaSelector(const CabeceraAgente& cabecera);
// A message of the stamp editors: error icon, the application's title.
void AvisoSello(const QString& texto);
// Yes / No with the question icon and the application's title; noPorOmision
// makes No the default button. True for Yes.
bool ConfirmaSello(const QString& pregunta, bool noPorOmision = false);
// A success message: no icon, the application's title.
void RealizadoSello(const QString& texto);

// The box's amount text through FormatearImporte ("" becomes "0,00").
void FormatearCaja(QLineEdit* caja);
