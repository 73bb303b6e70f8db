/*
 * Builds the hand-added line dialog on the DialogoImporteLinea frame, which supplies the amount
 * box, the grid and the show-and-answer loop. This class adds one field of its own: a stamp-class
 * list with its own field table, placed above the amount. The constructor fills that list from
 * SellClas, with classes above 4 sorted by description. ValidarAntes runs the class rule, and
 * Armar joins the class name, the frame's 13 digits of cents and the class code into one answer.
 */
#include "stamps/FrmP390Add.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QLabel>

#include "core/Globales.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/TablaCampos.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"
#include "stamps/EditorSellos.h"
#include "stamps/ErroresSellos.h"
#include "stamps/RutinasSellos.h"

FrmP390Add::FrmP390Add(QWidget* padre)
    : DialogoImporteLinea(QStringLiteral("FrmP390Add"), QStringLiteral("Seleccionar DDJJ"), padre),
      sello_(std::make_unique<TablaCampos<SelloLinea>>(FaltaSello)) {
    // The class goes in the frame's row 0, above the frame's amount.
    sello_->UsarGrilla(this, rejilla_);
    const auto lista = [](QWidget* c) { return static_cast<QComboBox*>(c); };
    // The rule refuses both cases: no selection (index -1, which is how the constructor leaves the
    // list) and an item whose data is 0.
    DBCSello_ = sello_->Agregar(
        this, Campo("DBCSello", QStringLiteral("Clase de Sello : "), 0, 0).Comprueba(
                  {[lista](QWidget* c) { return lista(c)->currentIndex() < 0 || lista(c)->currentData().toInt() == 0; },
                   QStringLiteral("Debe ingresar un sello.")}),
        new QComboBox(this),
        Enlace<SelloLinea>{{}, [lista](QWidget* c, SelloLinea& s) {
                               // The read takes the text the list shows and the code kept as the
                               // item's data.
                               s.nombre = lista(c)->currentText();
                               s.clase = lista(c)->currentData().toLongLong();
                           }});
    setTabOrder(DBCSello_, TxtImporte_);
    // If the query fails, the error is shown and the list stays empty, so the class rule refuses
    // every answer.
    try {
        const Registros r =
            BD().Consultar(QStringLiteral("SELECT nClasSell, cDesClas FROM SellClas WHERE nClasSell > 4 ORDER BY cDesClas"));
        for (const QVariantList& f : r.filas)
            DBCSello_->addItem(f.at(1).toString(), f.at(0));
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
    }
    // The dialog starts with no class chosen, so the user must pick one.
    DBCSello_->setCurrentIndex(-1);
}

FrmP390Add::~FrmP390Add() = default;

QString FrmP390Add::Activar() {
    return MostrarYResponder();
}

bool FrmP390Add::ValidarAntes() {
    return sello_->Verificar();
}

QString FrmP390Add::Armar() const {
    SelloLinea s;
    sello_->Leer(s);
    // For example, class "Papel" with code 12 gives "Papel" padded to 50, then the 13 cent digits,
    // then "00000012".
    return RellenarDerecha(s.nombre, 50) + Centavos13() + QStringLiteral("%1").arg(s.clase, 8, 10, QLatin1Char('0'));
}
