#pragma once
// "Impresión Formulario  201": prints again a direct taxpayer's stored monthly
// return. The CUIT and the period are typed; a hidden return window (frmp210a)
// is given them through its boxes and loads the return (saying what is
// missing), and its reprint prints or previews the stored return through the
// return window's own print, so the form is the same bytes as a print from the
// return window. Nothing is written.
#include <QDialog>

#include "direct_return/ReimpresionDirecta.h"
#include "platform/ui/Ventanas.h"

class ListasVentana;
class frmp210a;

class frmp310 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmp310(QWidget* padre = nullptr);
    void AlActivarse() override;

    // The hidden return window this one drives.
    frmp210a* Declaracion() const { return frmp210a_; }

private:
    void CambioCuit();
    void SalirCuit();
    void SalirAno();
    void SalirMes();
    void CargarDeclaracion();
    void VistaPrevia();
    void Imprimir();

    frmp210a* frmp210a_ = nullptr;
    ControlesReimpresion c_;
    ListasVentana* listas_ = nullptr;
};
