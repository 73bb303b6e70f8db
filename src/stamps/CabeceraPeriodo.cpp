/*
 * Builds and lays out, on its own grid inside marco, a stamp window's period header: the CUIT box,
 * the list button, the name label, and the year and month boxes. Each box's leave step checks its
 * value and then either calls Rechazar or the window's callback (cuitValido, cuitInvalido,
 * periodoValido). The getters read the boxes' digits as numbers, and Periodo joins them as YYYYMM.
 * rechazando_ stays true while Rechazar's message and highlight run, so leave steps fired by that
 * change of focus return at once. Lista empties the header before the list is shown.
 */
#include "stamps/CabeceraPeriodo.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/Constructores.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"

CabeceraPeriodo::CabeceraPeriodo(QWidget* marco, QWidget* ventana) : QObject(ventana), ventana_(ventana) {
    msknCuit = Mascara("msknCuit", QStringLiteral("##-########-#"), 0, marco);
    cmdSeleccionar = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"), marco);
    lblcRazSoc = Etiqueta("lblcRazSoc", marco);
    mskAno = Mascara("mskAno", QStringLiteral("####"), 0, marco);
    mskMes = Mascara("mskMes", QStringLiteral("##"), 0, marco);
    auto* g = new QGridLayout(marco);
    g->addWidget(Rotulo(QStringLiteral("C.U.I.T."), msknCuit), 0, 0);
    g->addWidget(msknCuit, 0, 1);
    g->addWidget(cmdSeleccionar, 0, 2);
    g->addWidget(lblcRazSoc, 0, 3, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Año:"), mskAno), 1, 0);
    g->addWidget(mskAno, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Mes:"), mskMes), 1, 3);
    g->addWidget(mskMes, 1, 4);
    SeleccionarAlEntrar(mskAno);
    SeleccionarAlEntrar(mskMes);
    // Any change to the CUIT text clears the name, including the emptying done in Lista's antes
    // step.
    connect(msknCuit, &QLineEdit::textChanged, lblcRazSoc, &QLabel::clear);
    AlSalirDentro(msknCuit, [this] { SalirCuit(); });
    AlSalirDentro(mskAno, [this] { SalirAno(); });
    AlSalirDentro(mskMes, [this] { SalirMes(); });
}

CampoLista CabeceraPeriodo::Lista() {
    CampoLista c;
    c.lista = QStringLiteral("frmPContribuyentes");
    c.boton = cmdSeleccionar;
    c.atajo = Qt::Key_C;
    c.antes = [this] {
        AsignarTextoMascara(msknCuit, QString());
        lblcRazSoc->clear();
        // The list is opened with its taxpayer kind set to 0.
        frmPContribuyentes::setTipoContribuyente(0);
        if (antesDeLista)
            antesDeLista();
    };
    c.mostrar = MostrarLista<frmPContribuyentes>();
    // Unlike the agent header, this reception runs no kind check and moves no focus; the window
    // hears of the answer through alResponder.
    c.recibir = [this] { RecibirContribuyente(msknCuit, lblcRazSoc); };
    c.alResponder = [this] {
        if (alResponder)
            alResponder();
    };
    return c;
}

// Empty boxes give 0 from these conversions.
qint64 CabeceraPeriodo::Cuit() const { return msknCuit->digitos().toLongLong(); }
bool CabeceraPeriodo::CuitValido() const { return ValidarCuit(msknCuit->digitos()); }
bool CabeceraPeriodo::HayAno() const { return !mskAno->digitos().isEmpty(); }
bool CabeceraPeriodo::HayMes() const { return !mskMes->digitos().isEmpty(); }
int CabeceraPeriodo::Ano() const { return mskAno->digitos().toInt(); }
int CabeceraPeriodo::Mes() const { return mskMes->digitos().toInt(); }
// For example, year 2024 and month 3 give 202403.
int CabeceraPeriodo::Periodo() const { return Ano() * 100 + Mes(); }

void CabeceraPeriodo::Rechazar(QWidget* caja, const QString& mensaje, const QString& titulo) {
    // Set around the message and the highlight, so that a leave step triggered while they run does
    // nothing and the refusal does not repeat.
    rechazando_ = true;
    MsgBox(mensaje, Botones::Aceptar, Icono::Critico, titulo);
    ResaltarControl(caja);
    rechazando_ = false;
}

void CabeceraPeriodo::SalirCuit() {
    // A blank CUIT is not checked; leaving the box empty is accepted without a message.
    if (rechazando_ || msknCuit->digitos().isEmpty())
        return;
    if (!CuitValido()) {
        Rechazar(msknCuit, QStringLiteral("C.U.I.T. inválido."), ventana_->windowTitle());
        if (cuitInvalido)
            cuitInvalido();
        return;
    }
    if (cuitValido)
        cuitValido();
}

void CabeceraPeriodo::SalirAno() {
    const QString d = mskAno->digitos();
    if (rechazando_ || d.isEmpty())
        return;
    // A short year such as "24" is refused rather than read as the year 24.
    if (d.size() < 4) {
        Rechazar(mskAno, QStringLiteral("Año inválido."), QStringLiteral("Error"));
        return;
    }
    if (periodoValido)
        periodoValido();
}

void CabeceraPeriodo::SalirMes() {
    const QString d = mskMes->digitos();
    if (rechazando_ || d.isEmpty())
        return;
    const int mes = d.toInt();
    // Values such as "0" or "13" are refused before any padding.
    if (mes < 1 || mes > 12) {
        Rechazar(mskMes, QStringLiteral("Mes inválido."), QStringLiteral("Error"));
        return;
    }
    // With mesConCero set, "3" is stored as "03" before periodoValido runs; two-digit entries are
    // left as typed.
    if (mesConCero && d.size() == 1)
        AsignarTextoMascara(mskMes, QStringLiteral("0") + d);
    if (periodoValido)
        periodoValido();
}
