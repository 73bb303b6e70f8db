#pragma once
// "Cambio Razón Social y/o Domicilio" (form 2268): a registered taxpayer's new
// name, legal domicile (0719Con) and real domicile (InicioActiv) in two blocks
// (index 0 legal, 1 real). "&Actualizar" works out the change code against the
// stored rows and saves; then every input but the CUIT is locked and
// "&Imprimir " prints the form with its PDF417 symbol, as often as wanted.
#include "platform/db/BaseDatos.h"
#include "registry/CambioDomicilio.h"
#include "registry/FormularioSimple.h"

class BloqueDomicilio;
class QLineEdit;

class frmP110C : public FormularioSimple {
    Q_OBJECT
public:
    explicit frmP110C(QWidget* padre = nullptr);

    void AlActivarse() override;
    // The change code of the last save.
    QString TipoCambio() const { return strTipoCambio_; }

protected:
    void LimpiaFormulario(bool conCuit) override;
    void Actualizar() override;
    void Imprimir() override;
    bool Bloqueado() const override;
    QWidget* CajaDeCampo(const QString& campo) const override;
    void SalirCuit() override;
    void CambioCuit() override;
    void RespuestaContribuyente() override;

    void HabilitaControles(bool si) override;

private:
    bool BuscaContribuyente(const QString& cuit);
    void IniciaFormulario();
    bool ValidaDatos();

    // The new name; each domicile's fields are its block's.
    TablaCampos<DatosCambio> campos_;
    QLineEdit* txtNombre_ = nullptr;
    BloqueDomicilio* bloque_[2] = {nullptr, nullptr};

    QString nCuit_;
    QString strTipoCambio_;
    bool lExisteDomicilioLegal_ = false;
    bool lExisteDomicilioReal_ = false;
    // Set by any change of a code box; the taxpayer answer no longer depends on it.
    bool lDomicilioModificado_ = false;
    bool activado_ = false;
    // The rows of the last look-up, for IniciaFormulario.
    Registros legal_, real_;
};
