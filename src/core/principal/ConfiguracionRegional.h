#pragma once
// The check of the regional settings: the decimal and thousands symbols must be
// usable for amounts; the number decimal symbol is then stored in SimboloDecimal.
// The symbols come from fuenteRegional() (platform/ui/Regional.h), which tests replace.
#include <QDialog>
#include <QString>

#include "platform/ui/Regional.h"

// The value of a locale item (14 number decimal, 15 number thousands, 22 currency
// decimal, 23 currency thousands); any other item shows the failure box and gives "".
QString ruqGetLocaleInfo(int item);

bool ConfiguracionRegionalValida(const SimbolosRegionales& s);
QString MensajeConfiguracionRegional();

// Loops through frmLocale until the settings pass (true, SimboloDecimal stored)
// or the user presses "&Cancelar" (false: the caller ends the program).
bool VerificarConfiguracionRegional(QWidget* padre = nullptr);

class frmLocale : public QDialog {
    Q_OBJECT
public:
    explicit frmLocale(const QString& mensaje, QWidget* padre = nullptr);
    bool Cancelado() const { return cancelado_; }

private:
    bool cancelado_ = false;
};
