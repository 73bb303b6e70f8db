#pragma once
// The vehicle valuation picker: a prefix search by brand, type or model over
// ValVehic, with one read-only column per model year ("92" to "99", then "00"
// onward while the table has the next one). Answers brand (25), model (46)
// and type (26): 97 characters.
#include "stamps/SelectorSellos.h"

class QLineEdit;
class QRadioButton;

class FrmSellAutos2 : public SelectorSellos {
    Q_OBJECT
public:
    explicit FrmSellAutos2(QWidget* padre = nullptr);
    // The condition argument is not applied (the callers pass "1=1").
    QString Activar(const char* condicion = "1=1");
    // (Re)loads the list and lays its year columns out anew.
    void SourceDatos();

protected:
    QString Respuesta(const Registros& r, int fila) const override;

private:
    QRadioButton* optMarca_ = nullptr;
    QRadioButton* optTipo_ = nullptr;
    QRadioButton* optModelo_ = nullptr;
    QLineEdit* txtBus_ = nullptr;
};

// The model-year columns a ValVehic result shows: "92" to "99" always, then
// "00", "01", ... for as long as the result has the next one.
QStringList ColumnasAnios(const QStringList& campos);
