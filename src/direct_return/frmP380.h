#pragma once
// "Impresion Formulario si2301": prints again the payment voucher stored for a
// taxpayer. Only the CUIT is typed; the stored voucher's period and the name
// are shown, and a hidden voucher window (frmp460), loaded with it, prints or
// previews it through its own print operations. Nothing is written.
#include <QDialog>

#include "direct_return/ReimpresionDirecta.h"
#include "platform/ui/Ventanas.h"

class ListasVentana;
class frmp460;

class frmP380 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmP380(QWidget* padre = nullptr);
    void AlActivarse() override;

    // The voucher lookup: run when the CUIT box is left and at every activation.
    void CargarVolanteDeCuit();
    // The hidden voucher window this one drives.
    frmp460* Volante() const { return frmp460_; }

private:
    void CambioCuit();
    void VistaPrevia();
    void Imprimir();

    frmp460* frmp460_ = nullptr;
    ControlesReimpresion c_;
    ListasVentana* listas_ = nullptr;
};
