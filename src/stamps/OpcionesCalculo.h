#pragma once
// The calculation kind of the deed and various-stamps editors: the options
// Opt1 "Alicuota.", Opt2 "Valor Fijo", Opt3 "Exento" and the rate box
// TxtAlicuota. VeoOpt sets the rate box for the chosen option; the window
// runs its own computing after each user's click (alCambiar).
//   opciones_ = new OpcionesCalculo(marco, largoAlicuota, "0,00", this);
//   opciones_->alCambiar = [this] { CalculoImpuesto(); VeoTotal(); };
#include <QObject>
#include <functional>

#include "core/ayudantes/Importe.h"
#include "stamps/CodigosSellos.h"

class QLineEdit;
class QRadioButton;

class OpcionesCalculo : public QObject {
    Q_OBJECT
public:
    // alicuotaFija: what the rate box shows under "Valor Fijo" ("0,00" or "").
    OpcionesCalculo(QWidget* marco, int largoAlicuota, QString alicuotaFija, QObject* dueno);

    QRadioButton* Opt1 = nullptr;
    QRadioButton* Opt2 = nullptr;
    QRadioButton* Opt3 = nullptr;
    QLineEdit* TxtAlicuota = nullptr;
    QLineEdit* impuesto = nullptr;           // the tax box "Exento" sets to "0,00"
    std::function<void()> alCambiar;        // after VeoOpt, on every option chosen

    TipoCalculo Tipo() const;
    // Chooses the option and runs its handling (VeoOpt, then alCambiar), as a click does.
    void Elegir(TipoCalculo tipo);
    // Chooses the option without its handling (a row being loaded), then VeoOpt.
    void Mostrar(TipoCalculo tipo);
    void VeoOpt();
    // The rate under "Alicuota." (0 under the other options).
    Importe Alicuota() const;

private:
    QString alicuotaFija_;
};
