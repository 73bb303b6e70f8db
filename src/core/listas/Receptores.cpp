/*
 * Each Recibir function splits the clipboard record for its tag into a fixed number of fields with
 * Separar, then checks the key fields before writing anything. On success it fills the given
 * controls and clears the clipboard; on any failure neither controls nor clipboard change.
 * EscribirMascara skips a null box, and EscribirTexto writes only to a QLabel or QLineEdit.
 */
#include "core/listas/Receptores.h"

#include <QLabel>
#include <QLineEdit>

#include "core/listas/SeleccionPortapapeles.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/ayudantes/Digitos.h"
#include "platform/ui/Portapapeles.h"

namespace {

void EscribirMascara(QLineEdit* caja, const QString& texto) {
    if (caja)
        AsignarTextoMascara(caja, texto);
}

void EscribirTexto(QWidget* destino, const QString& texto) {
    // A null destination or another widget type is left untouched, since qobject_cast then gives
    // null.
    if (auto* l = qobject_cast<QLabel*>(destino))
        l->setText(texto);
    else if (auto* t = qobject_cast<QLineEdit*>(destino))
        t->setText(texto);
}

// The record of that tag with its fields, or nothing (clipboard left alone).
std::optional<QStringList> Tomar(const QString& etiqueta, int cantidad) {
    return SeleccionPortapapeles::Separar(Portapapeles::Texto(), etiqueta, cantidad);
}
}

bool RecibirContribuyente(QLineEdit* mskCuit, QWidget* nombre) {
    const auto c = Tomar(SeleccionPortapapeles::EtiquetaContribuyente, 2);
    // Validation runs before any control is written, so a bad CUIT leaves the form as it was.
    if (!c || !ValidarCuit(c->at(0)))
        return false;
    EscribirMascara(mskCuit, c->at(0));
    EscribirTexto(nombre, c->at(1));
    Portapapeles::Limpiar();
    return true;
}

bool RecibirProveedor(QLineEdit* mskCuit, QLineEdit* nombre, QLineEdit* domicilio) {
    const auto c = Tomar(SeleccionPortapapeles::EtiquetaProveedor, 3);
    if (!c || !ValidarCuit(c->at(0)))
        return false;
    EscribirMascara(mskCuit, c->at(0));
    EscribirTexto(nombre, c->at(1));
    EscribirTexto(domicilio, c->at(2));
    Portapapeles::Limpiar();
    return true;
}

bool RecibirCalle(QLineEdit* mskCodigo, QLineEdit* nombre) {
    const auto c = Tomar(SeleccionPortapapeles::EtiquetaCalle, 2);
    if (!c || !SoloDigitos(c->at(0)))
        return false;
    EscribirMascara(mskCodigo, c->at(0));
    EscribirTexto(nombre, c->at(1));
    Portapapeles::Limpiar();
    return true;
}

bool RecibirLocalidad(QLineEdit* mskCodigo, QWidget* nombre, QWidget* codigoPostal, QWidget* provincia) {
    const auto c = Tomar(SeleccionPortapapeles::EtiquetaLocalidad, 4);
    // A locality without postcode travels with an empty field.
    if (!c || !SoloDigitos(c->at(0)) || (!c->at(2).isEmpty() && !SoloDigitos(c->at(2))))
        return false;
    EscribirMascara(mskCodigo, c->at(0));
    EscribirTexto(nombre, c->at(1));
    EscribirTexto(codigoPostal, c->at(2));
    // The province is the fourth field, after the postcode, matching the order frmPLocalidades
    // answers with.
    EscribirTexto(provincia, c->at(3));
    Portapapeles::Limpiar();
    return true;
}
