#pragma once
// The agent and period boxes of the windows that work on one agent's month
// (detail prints, period closings, monthly returns, records files): the CUIT
// box with its "..." (the taxpayer pick-list on a left-button press or Ctrl+C)
// and the name label, the year and month boxes laid out in the window's frame,
// and the checks run on leaving each box, with the window's caption as title.
//   cabecera_ = CabeceraPeriodo::EnMarco("fraCuit", this);   // or new CabeceraPeriodo(marcoPropio, this)
//   capa->addWidget(cabecera_->marco);
//   cabecera_->cuitValido = [this] { EsAgenteSellos(); };
//   cabecera_->periodoValido = [this] { LlenarVencimiento(); };
//   listas_->Agregar(cabecera_->Lista());
#include <QObject>
#include <functional>

#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Validacion.h"

class CajaFecha;
class CajaMascara;
class QGridLayout;
class QGroupBox;
class QLabel;
class QToolButton;

// The boxes alone, laid out in the frame, for a window whose checks are its own
// (the records file): the name label empties when the CUIT changes.
struct CajasPeriodo {
    CajaMascara* msknCuit = nullptr;
    QToolButton* cmdSeleccionar = nullptr;
    QLabel* lblcRazSoc = nullptr;
    CajaMascara* mskAno = nullptr;
    CajaMascara* mskMes = nullptr;
    QGridLayout* grilla = nullptr;
};
CajasPeriodo ConstruirCajasPeriodo(QWidget* marco);

// The registered-taxpayer list (Ctrl+C) answering into those boxes; it empties
// the CUIT and the name before it shows.
CampoLista ListaContribuyentesPeriodo(const CajasPeriodo& cajas);

class CabeceraPeriodo : public QObject {
    Q_OBJECT
public:
    CabeceraPeriodo(QWidget* marco, QWidget* ventana);
    // The boxes in a frame of their own named `nombreMarco` ("fraCuit",
    // "fraCont"), which the window puts in its layout.
    static CabeceraPeriodo* EnMarco(const char* nombreMarco, QWidget* ventana);

    QGroupBox* marco = nullptr;   // the frame EnMarco made
    CajasPeriodo cajas;
    CajaMascara* msknCuit = nullptr;
    QToolButton* cmdSeleccionar = nullptr;
    QLabel* lblcRazSoc = nullptr;
    CajaMascara* mskAno = nullptr;
    CajaMascara* mskMes = nullptr;

    std::function<void()> antesDeLista;   // after CUIT and name were emptied, before the list shows
    std::function<void()> alResponder;    // the activation that follows the list
    std::function<void()> cuitValido;     // the CUIT box was left holding a valid CUIT
    std::function<void()> cuitInvalido;   // after "C.U.I.T. inválido."
    std::function<void()> periodoValido;  // a 4-digit year or a month 1 to 12 was left
    std::function<void()> mesValido;      // then, for the month box only
    bool mesConCero = false;              // a one-digit month gets its leading zero on leaving

    // The pick-list field for the window's ListasVentana (Ctrl+C).
    CampoLista Lista();
    // The checks of a window's ValidarEnOrden for these boxes, in order: a valid
    // CUIT ("C.U.I.T. Inválido."), a year ("Año Inválido.") and a month ("Mes
    // Inválido."), error icon, titled `titulo`.
    QList<Regla> Reglas(const QString& titulo) const;
    // Writes into the box the fiscal calendar's due date of tax 1 for the concept,
    // the boxes' period and the CUIT's last digit; empty when the calendar has
    // none or the CUIT box is still empty (no last digit). A read failure shows
    // its error titled with the window's caption.
    void LlenarVencimiento(CajaFecha* caja, int concepto);
    qint64 Cuit() const;       // 0 when empty
    bool CuitValido() const;
    bool HayAno() const;       // the boxes hold numbers
    bool HayMes() const;
    int Ano() const;
    int Mes() const;
    int Periodo() const;       // year * 100 + month

private:
    void SalirCuit();
    void SalirAno();
    void SalirMes();
    QWidget* ventana_;
};
