/*
 * Builds the CUIT, year and month boxes in a caller's frame and ties to them the checks that run
 * when the focus leaves each box within the window. ConstruirCajasPeriodo only lays the controls
 * out; CabeceraPeriodo copies their pointers into its own fields and wires the leave steps, which
 * call the window's callbacks only after a box passes its check. Lista wraps the shared taxpayer
 * pick-list so the window's antesDeLista and alResponder run after the list's own emptying. The
 * object is a QObject child of the window, which deletes it.
 */
#include "core/ventanas/CabeceraPeriodo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Periodos.h"
#include "core/calendario/Calendario.h"
#include "core/ayudantes/Cuit.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/Constructores.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"

CajasPeriodo ConstruirCajasPeriodo(QWidget* marco) {
    CajasPeriodo c;
    c.msknCuit = Mascara("msknCuit", QStringLiteral("##-########-#"), marco);
    c.cmdSeleccionar = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"), marco);
    c.lblcRazSoc = Etiqueta("lblcRazSoc", marco);
    c.mskAno = Mascara("mskAno", QStringLiteral("####"), marco);
    c.mskMes = Mascara("mskMes", QStringLiteral("##"), marco);
    auto* g = new QGridLayout(marco);
    g->addWidget(Rotulo(QStringLiteral("C.U.I.T."), c.msknCuit), 0, 0);
    g->addWidget(c.msknCuit, 0, 1);
    g->addWidget(c.cmdSeleccionar, 0, 2);
    g->addWidget(c.lblcRazSoc, 0, 3, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Año:"), c.mskAno), 1, 0);
    g->addWidget(c.mskAno, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Mes:"), c.mskMes), 1, 3);
    g->addWidget(c.mskMes, 1, 4);
    c.grilla = g;
    // Any change of the CUIT text empties the name label, so a name never stays beside a CUIT it
    // was not looked up for.
    QObject::connect(c.msknCuit, &QLineEdit::textChanged, c.lblcRazSoc, &QLabel::clear);
    return c;
}

CampoLista ListaContribuyentesPeriodo(const CajasPeriodo& cajas) {
    CampoLista c;
    c.lista = QStringLiteral("frmPContribuyentes");
    c.boton = cajas.cmdSeleccionar;
    c.atajo = Qt::Key_C;
    // The list opens on an empty CUIT and name, so a list closed without a pick leaves the box
    // empty.
    c.antes = [cajas] {
        AsignarTextoMascara(cajas.msknCuit, QString());
        cajas.lblcRazSoc->clear();
        frmPContribuyentes::setTipoContribuyente(0);
    };
    c.mostrar = MostrarLista<frmPContribuyentes>();
    // ListasVentana runs this on every activation of the window, whether or not this list was the
    // one opened.
    c.recibir = [cajas] { RecibirContribuyente(cajas.msknCuit, cajas.lblcRazSoc); };
    return c;
}

CabeceraPeriodo::CabeceraPeriodo(QWidget* marco, QWidget* ventana)
    : QObject(ventana), cajas(ConstruirCajasPeriodo(marco)), ventana_(ventana) {
    msknCuit = cajas.msknCuit;
    cmdSeleccionar = cajas.cmdSeleccionar;
    lblcRazSoc = cajas.lblcRazSoc;
    mskAno = cajas.mskAno;
    mskMes = cajas.mskMes;
    SeleccionarAlEntrar(mskAno);
    SeleccionarAlEntrar(mskMes);
    // The Dentro variants keep a message shown by a leave step from running the step again when
    // the message closes.
    AlSalirDentro(msknCuit, [this] { SalirCuit(); });
    AlSalirDentro(mskAno, [this] { SalirAno(); });
    AlSalirDentro(mskMes, [this] { SalirMes(); });
}

CabeceraPeriodo* CabeceraPeriodo::EnMarco(const char* nombreMarco, QWidget* ventana) {
    auto* marco = new QGroupBox(ventana);
    marco->setObjectName(QString::fromLatin1(nombreMarco));
    auto* c = new CabeceraPeriodo(marco, ventana);
    c->marco = marco;
    return c;
}

CampoLista CabeceraPeriodo::Lista() {
    CampoLista c = ListaContribuyentesPeriodo(cajas);
    // vaciar is the list's original step, captured before replacement, so the emptying always runs
    // first and the wrapper does not call itself.
    c.antes = [this, vaciar = c.antes] {
        vaciar();
        if (antesDeLista)
            antesDeLista();
    };
    // Being always set, this makes ListasVentana mark the list pending on each open; the window's
    // hook is looked up only at that later call, so it may be assigned after Lista().
    c.alResponder = [this] {
        if (alResponder)
            alResponder();
    };
    return c;
}

QList<Regla> CabeceraPeriodo::Reglas(const QString& titulo) const {
    const auto regla = [&titulo](std::function<bool()> falla, const QString& mensaje, QWidget* control) {
        return Regla{std::move(falla), SinPestana, mensaje, Icono::Critico, titulo, control};
    };
    // Each lambda returns true when its check fails; they capture this, so the rules are usable
    // only while this header lives.
    return {regla([this] { return !CuitValido(); }, QStringLiteral("C.U.I.T. Inválido."), msknCuit),
            regla([this] { return !HayAno(); }, QStringLiteral("Año Inválido."), mskAno),
            regla([this] { return !HayMes(); }, QStringLiteral("Mes Inválido."), mskMes)};
}

void CabeceraPeriodo::LlenarVencimiento(CajaFecha* caja, int concepto) {
    const QString cuit = msknCuit->digitos();
    // Without a CUIT there is no last digit to choose the due date by, so the box is emptied
    // instead of reading the calendar.
    if (cuit.isEmpty()) {
        caja->vaciar();
        return;
    }
    try {
        // The CUIT's last digit picks the due date: for 20-12345678-6 it passes 6.
        caja->setFecha(ObtenerVencimiento(BD(), caja->text(), ArmarPeriodo(mskAno->digitos(), mskMes->digitos()),
                                          concepto, cuit.right(1).toInt()));
    } catch (const ExcepcionBD& e) {
        // A read failure leaves the box empty rather than holding an older date.
        caja->vaciar();
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, ventana_->windowTitle());
    }
}

// An empty box gives toLongLong an empty string, which yields 0.
qint64 CabeceraPeriodo::Cuit() const { return msknCuit->digitos().toLongLong(); }
bool CabeceraPeriodo::CuitValido() const { return ValidarCuit(msknCuit->digitos()); }
bool CabeceraPeriodo::HayAno() const { return !mskAno->digitos().isEmpty(); }
bool CabeceraPeriodo::HayMes() const { return !mskMes->digitos().isEmpty(); }
int CabeceraPeriodo::Ano() const { return mskAno->digitos().toInt(); }
int CabeceraPeriodo::Mes() const { return mskMes->digitos().toInt(); }
// Year 2024 and month 3 give 202403; with the month box empty Mes() is 0 and the result 202400.
int CabeceraPeriodo::Periodo() const { return Ano() * 100 + Mes(); }

void CabeceraPeriodo::SalirCuit() {
    // An empty box passes silently; otherwise the window gets either cuitInvalido or cuitValido,
    // never both.
    if (msknCuit->digitos().isEmpty())
        return;
    if (!CuitValido()) {
        RechazarControl(msknCuit, QStringLiteral("C.U.I.T. inválido."), ventana_->windowTitle());
        if (cuitInvalido)
            cuitInvalido();
        return;
    }
    if (cuitValido)
        cuitValido();
}

void CabeceraPeriodo::SalirAno() {
    const QString d = mskAno->digitos();
    if (d.isEmpty())
        return;
    // Only the digit count is checked: 202 is refused, while 0001 passes.
    if (d.size() < 4) {
        // Year and month are refused under the fixed title "Error", not the window's caption used
        // for the CUIT.
        RechazarControl(mskAno, QStringLiteral("Año inválido."), QStringLiteral("Error"));
        return;
    }
    if (periodoValido)
        periodoValido();
}

void CabeceraPeriodo::SalirMes() {
    const QString d = mskMes->digitos();
    if (d.isEmpty())
        return;
    const int mes = d.toInt();
    // The value, not the length, is checked: 0 and 13 are refused.
    if (mes < 1 || mes > 12) {
        RechazarControl(mskMes, QStringLiteral("Mes inválido."), QStringLiteral("Error"));
        return;
    }
    // With mesConCero set, a "3" left in the box becomes "03"; "03" and "12" stay as they are.
    if (mesConCero && d.size() == 1)
        AsignarTextoMascara(mskMes, QStringLiteral("0") + d);
    // periodoValido runs for both the year and the month box; mesValido follows it for the month
    // alone.
    if (periodoValido)
        periodoValido();
    if (mesValido)
        mesValido();
}
