#pragma once
// The calculation kind of the deed and various-stamps editors: the options
// Opt1 "Alicuota.", Opt2 "Valor Fijo", Opt3 "Exento" and the rate box
// TxtAlicuota. VeoOpt sets the rate box for the chosen option; the window
// runs its own computing after each user's click (alCambiar).
//   opciones_ = new OpcionesCalculo(marco, largoAlicuota, "0,00", this);
//   opciones_->alCambiar = [this] { CalculoImpuesto(); VeoTotal(); };
//   opciones_->Colocar(campos_, marco, 5, &FilaVarios::tipoCalc, &FilaVarios::alicuota);
#include <QObject>
#include <functional>

#include "core/ayudantes/Importe.h"
#include "core/ventanas/TablaCampos.h"
#include "stamps/CodigosSellos.h"

class QHBoxLayout;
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

    // A stored calculation code and rate shown: a code outside 1 to 3 (an
    // earlier import let such rows through) leaves the option as it was; the
    // rate shows only under "Alicuota.".
    void MostrarGuardado(int codigo, const Importe& alicuota);
    // No rate, "Alicuota." chosen: a new row's options.
    void Vaciar();
    // The check of an amount the rate applies to: refused at zero under "Alicuota.".
    ReglaCampo FaltaImporte(const QString& mensaje) const;

    // The options on the table's row `fila` (columns 0 and 1) and the rate box
    // "Alícuota :" after them, a field bound to the row's calculation code and rate.
    template <class Fila>
    void Colocar(TablaCampos<Fila>& t, QWidget* marco, int fila, int Fila::*codigo, Importe Fila::*alicuota) {
        t.Grilla(marco)->addLayout(FilaOpciones(), fila, 0, 1, 2);
        t.Agregar(marco, Campo("TxtAlicuota", QStringLiteral("Alícuota :"), fila, 2), TxtAlicuota,
                  Enlace<Fila>{[this, codigo, alicuota](QWidget*, const Fila& f) { MostrarGuardado(f.*codigo, f.*alicuota); },
                               [this, codigo, alicuota](QWidget*, Fila& f) {
                                   f.*codigo = static_cast<int>(Tipo());
                                   f.*alicuota = Alicuota();
                               }});
        t.AlLimpiar("TxtAlicuota", [this](QWidget*) { Vaciar(); });
    }

private:
    QHBoxLayout* FilaOpciones() const;
    QString alicuotaFija_;
};
