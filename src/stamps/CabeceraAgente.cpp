/*
 * Builds the agent header of the stamp editors: the masked CUIT box, the list button and the name
 * label, with CargaContribuyente run as the CUIT box's leave step. The look-up checks the CUIT
 * digits, reads the registered name and, through Admitir, reads the agent's stamp kind, hands it
 * to alLeerTipo and accepts it only if AgenteAdmitido allows it for the window; a refusal shows
 * mensajeNoAdmitido and empties the box. Lista's reception runs the same check only when
 * revisarTipoAlRecibir is set. The callbacks and flags are read at each event, so the window may
 * set them after construction.
 */
#include "stamps/CabeceraAgente.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/Constructores.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "stamps/ErroresSellos.h"
#include "stamps/RegistrosSellos.h"

namespace {
constexpr int LargoRazonSocial = 30;   // cRazSoc
}  // namespace

// Not a field table: the agent part of the stamp windows' keys (no member of a row), shared by their editors and the return.
CabeceraAgente::CabeceraAgente(VentanaSello ventana, QWidget* marco, QWidget* dueno) : QObject(dueno), ventana_(ventana) {
    msknCuit = Mascara("msknCuit", QStringLiteral("##-########-#"), marco);
    cmdSeleccionar = BotonLista("cmdSeleccionar", QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"), marco);
    lblcRazSoc = Etiqueta("lblcRazSoc", marco, LargoRazonSocial);
    AlSalirDentro(msknCuit, [this] { CargaContribuyente(); });
}

void CabeceraAgente::Colocar(QGridLayout* grilla, int anchoNombre) {
    grilla->addWidget(Rotulo(QStringLiteral("C.U.I.T. :"), msknCuit), 0, 0);
    grilla->addWidget(msknCuit, 0, 1);
    grilla->addWidget(cmdSeleccionar, 0, 2);
    grilla->addWidget(lblcRazSoc, 0, 3, 1, anchoNombre);
}

CampoLista CabeceraAgente::Lista() {
    CampoLista c;
    c.lista = QStringLiteral("frmPContribuyentes");
    c.boton = cmdSeleccionar;
    // As in every window with the taxpayer list: Ctrl+C anywhere in the window.
    c.atajo = Qt::Key_C;
    c.mostrar = MostrarLista<frmPContribuyentes>();
    c.recibir = [this] {
        // A failed reception leaves the kind check and the focus alone.
        if (!RecibirContribuyente(msknCuit, lblcRazSoc))
            return;
        if (revisarTipoAlRecibir) {
            try {
                // On a refusal Admitir has already shown the message and emptied the box, so the
                // focus is not moved.
                if (!Admitir())
                    return;
            } catch (const ExcepcionBD& e) {
                MostrarErrorSellos(e);
                return;
            }
        }
        if (siguiente)
            siguiente->setFocus(Qt::OtherFocusReason);
    };
    return c;
}

qint64 CabeceraAgente::Cuit() const {
    // An empty box gives an empty digit string, which reads as 0.
    return msknCuit->digitos().toLongLong();
}

void CabeceraAgente::Vaciar() {
    AsignarTextoMascara(msknCuit, QString());
    lblcRazSoc->clear();
}

bool CabeceraAgente::Admitir() {
    const int tipo = TipoSelloAgente(BD(), Cuit());
    // The window is told the kind before the admission test, so it also sees a kind that is then
    // refused.
    if (alLeerTipo)
        alLeerTipo(tipo);
    if (AgenteAdmitido(tipo, ventana_))
        return true;
    MsgBox(mensajeNoAdmitido, Botones::Aceptar, Icono::Critico, TituloAplicacion());
    Vaciar();
    return false;
}

void CabeceraAgente::CargaContribuyente() {
    if (antesDeBuscar)
        antesDeBuscar();
    const QString digitos = msknCuit->digitos();
    if (!digitos.isEmpty()) {
        if (!ValidarCuit(digitos)) {
            MsgBox(QStringLiteral("C.U.I.T. Inválido."), Botones::Aceptar, Icono::Critico, QStringLiteral("Error"));
            Vaciar();
        } else {
            try {
                // Without a registered-taxpayer row nothing is said and the name stays.
                if (const auto nombre = RazonSocialAgenteSellos(BD(), Cuit())) {
                    // On a refusal the name is not set and the box is emptied, so the check below
                    // finds no digits and alVaciarse runs.
                    if (Admitir())
                        lblcRazSoc->setText(*nombre);
                } else if (!focoSinFila) {
                    return;
                }
            } catch (const ExcepcionBD& e) {
                MostrarErrorSellos(e);
                return;
            }
        }
    }
    // Checked again after the look-up: an invalid CUIT or a refused kind has emptied the box, and
    // the window clears itself as when the user leaves it blank.
    if (msknCuit->digitos().isEmpty()) {
        if (alVaciarse)
            alVaciarse();
    } else if (siguiente) {
        siguiente->setFocus(Qt::OtherFocusReason);
    }
}
