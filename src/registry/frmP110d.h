#pragma once
// "Cese total de actividades" (form 2275): a registered taxpayer's cessation
// date and real domicile at that date, stored in InicioActiv. After a save
// every input but the CUIT is locked and "&Imprimir" prints the form with its
// PDF417 symbol, as often as wanted.
#include "platform/db/BaseDatos.h"
#include "registry/CeseActividades.h"
#include "registry/FormularioSimple.h"

class BloqueDomicilio;
class CajaFecha;
class QCheckBox;

class frmP110d : public FormularioSimple {
    Q_OBJECT
public:
    explicit frmP110d(QWidget* padre = nullptr);

    void AlActivarse() override;

protected:
    void LimpiaFormulario(bool conCuit) override;
    void Actualizar() override;
    void Imprimir() override;
    bool Bloqueado() const override;
    QWidget* CajaDeCampo(const QString& campo) const override;
    void SalirCuit() override;
    void CambioCuit() override;
    void AntesListaContribuyente() override;

    void HabilitaControles(bool si) override;

private:
    bool BuscaInicioActiv(const QString& cuit);
    void IniciaFormulario();
    bool ValidaDatos();

    // The cessation date; the domicile's fields are the block's.
    TablaCampos<DatosCese> campos_;
    CajaFecha* fudfCese_ = nullptr;
    QCheckBox* chkLDelZRT2000_ = nullptr;
    BloqueDomicilio* bloque_ = nullptr;

    QString nCuit_;
    bool lExisteDomicilioReal_ = false;
    // While set, an activation takes no taxpayer answer: set by the first
    // activation and the street and locality buttons, cleared when the
    // taxpayer pick-list opens.
    bool lContribuyenteLeido_ = false;
    Registros real_;
};
