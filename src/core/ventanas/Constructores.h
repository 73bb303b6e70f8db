#pragma once
// Builders of the controls every data-entry window is made of. Windows are
// built in code, not from Designer files: the builders give each control its
// objectName (the tests find controls by it), its length or mask, and tie each
// caption to its box, so a window's constructor reads as its list of controls.
//   auto* g = new QGridLayout(pagina);
//   MECodCalle_ = Mascara("MECodCalle", "99999", pagina);
//   cmdSeleccionarCalle_ = BotonLista("cmdSeleccionarCalle", "Seleccionar Calle (Ctrl+A)", pagina);
//   lblCalle_ = Texto("lblCalle", DeColumna("0719Con.cNomCalle"), pagina);   // Columnas.h
//   txtImporte_ = Monto("txtImporte", pagina);             // digits and the decimal symbol
//   LblLoca_ = Etiqueta("LblLoca", pagina);                // sunken, read-only
//   g->addWidget(Rotulo("Calle", MECodCalle_), 0, 0);      // caption; names the box for a screen reader
//   CmdAgregar_ = Boton("CmdAgregar", "&Agregar", this);
//   v->addLayout(FilaBotones({cmdAceptar_, cmdAyuda_, cmdSalir_}));   // at the bottom, on the right
//   DBGrid1_ = Grilla("DBGrid1", modelo_, this);            // read-only rows, one selected
#include <QString>
#include <initializer_list>

#include "core/ventanas/Columnas.h"

class CajaImporte;
class CajaMascara;
class QLabel;
class QLineEdit;
class QAbstractItemModel;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QTableView;
class QToolButton;
class QWidget;

// A text box of the column it fills (Columnas.h): at most its width of
// characters, in its capitals, in digits alone where it holds only digits.
QLineEdit* Texto(const char* nombre, LargoCaja largo, QWidget* padre);

// A box that holds a file or folder path: it keeps what is typed, control
// characters aside (a path is found by its exact characters, whatever the
// code page of the agency's files).
QLineEdit* Ruta(const char* nombre, LargoCaja largo, QWidget* padre);

// A masked box; the mask in the masked-edit letters ("##-########-#", "99999")
// is its length, its digits and its capitals.
CajaMascara* Mascara(const char* nombre, const QString& mascara, QWidget* padre);
// A masked box without a mask: its column's length, capitals and digits, as a text box.
CajaMascara* Mascara(const char* nombre, LargoCaja largo, QWidget* padre);

// What a box without a mask takes of its column (the builders above give it).
void LimitarComoColumna(QLineEdit* caja, LargoCaja largo);

// An amount box: digits and one decimal symbol, right-aligned.
CajaImporte* Monto(const char* nombre, QWidget* padre);

// A sunken label that shows a looked-up value (locality name, postcode);
// largo, the characters of the field it shows, makes it wide enough for them.
QLabel* Etiqueta(const char* nombre, QWidget* padre, int largo = 0);

// The caption of a control: a label tied to it (setBuddy, so its access key
// moves there) whose text, without "&", becomes the control's accessible name
// unless the control has one already. A value label (Etiqueta) keeps its text
// as its name, so a screen reader reads the value; the caption becomes its
// accessible description. padre defaults to the control's parent.
QLabel* Rotulo(const QString& texto, QWidget* control, QWidget* padre = nullptr);

// A "..." button that opens a pick-list; ayuda is its tooltip and accessible
// description ("Seleccionar Calle (Ctrl+A)"). The keyboard never stops on it.
QToolButton* BotonLista(const char* nombre, const QString& ayuda, QWidget* padre);

// A read-only list of rows over the model: whole rows selected one at a
// time, no row header, the last column stretched; Tab and Shift+Tab leave it.
QTableView* Grilla(const char* nombre, QAbstractItemModel* modelo, QWidget* padre);

// Names a control of a grid built of boxes, row by row, by its column and its
// 1-based row, as a screen reader says it: "Código de actividad 3".
void NombrarCelda(QWidget* celda, const QString& columna, int fila);

// A scrolled panel whose content follows its width. A container: it takes no
// focus, so Tab goes from the control before it straight to the first inside.
QScrollArea* Desplazable(QWidget* padre);

// A command button that is never the dialog's default (Enter moves between fields).
QPushButton* Boton(const char* nombre, const QString& texto, QWidget* padre);

// The window's command buttons in their order: a row pushed to the right (a
// stretch before them), or, with alDerecha false, a row that spreads them over
// the whole width; a column at the window's side starts at the top.
QHBoxLayout* FilaBotones(std::initializer_list<QPushButton*> botones, bool alDerecha = true);
QVBoxLayout* ColumnaBotones(std::initializer_list<QPushButton*> botones);

// Hands the focus to the first control after w in the tab order that takes the
// keyboard (enabled, visible): a "..." button pressed with the mouse does it,
// so the box before it is left first (its look-up runs) and is not entered
// again when the pick-list closes.
void PasarFoco(QWidget* w);
