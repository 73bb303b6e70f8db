#pragma once
// Readers of the pick-lists' answers, called by the windows on every
// activation. Each one takes a record only when its tag is on the clipboard
// and its fields are well formed (the CUIT a valid one, codes plain numbers);
// then it fills the controls and empties the clipboard. Anything else is left
// on the clipboard untouched. They return whether a record was taken.
class QLineEdit;
class QWidget;
class QLabel;

// "[0719Con]": CUIT into the masked box, name into a label or text box.
bool RecibirContribuyente(QLineEdit* mskCuit, QWidget* nombre);
// "[0719Proveedor]": CUIT, name and address.
bool RecibirProveedor(QLineEdit* mskCuit, QLineEdit* nombre, QLineEdit* domicilio);
// "[0719Calles]": street code and name.
bool RecibirCalle(QLineEdit* mskCodigo, QLineEdit* nombre);
// "[0719Localidades]": locality code, name, postcode and province.
bool RecibirLocalidad(QLineEdit* mskCodigo, QWidget* nombre, QWidget* codigoPostal, QWidget* provincia);
