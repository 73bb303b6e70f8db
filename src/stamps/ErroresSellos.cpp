/*
 * Turns a database error raised by a stamp window into a message box. A RechazoImpresion that
 * comes with a field label is told as a value the month's return cannot hold, and the focus moves
 * to that box. Any other error shows its own description. AnteFalloSellos wraps this as a failure
 * handler that always gives up, and IntentarConAviso wraps it as a try around one step that
 * returns false.
 */
#include "stamps/ErroresSellos.h"

#include <QWidget>

#include "core/Globales.h"
#include "core/impresion/PreparacionImpresion.h"
#include "platform/db/ErroresBD.h"
#include "platform/ui/Dialogos.h"

void MostrarErrorSellos(const ExcepcionBD& e) {
    MsgBox(e.descripcion(), Botones::Aceptar, Icono::Informacion, QStringLiteral("Error"));
}

AnteFalloBD AnteFalloSellos() {
    // An empty label sends even a print refusal to MostrarErrorSellos, because Avisar takes the
    // refusal path only when a label is given.
    return AnteFalloSellos({}, nullptr);
}

bool IntentarConAviso(const std::function<void()>& paso) {
    return IntentarConAviso(paso, {}, nullptr);
}

void AvisarQueNoCabeSello(const FalloPreparacion& fallo, const QString& rotulo, QWidget* caja) {
    MsgBox(QueNoVaEnElFormulario(fallo, rotulo, QStringLiteral("la declaración jurada del mes")) +
               QStringLiteral("; no se grabó.\r") + RechazoImpresion::Texto(fallo),
           Botones::Aceptar, Icono::Critico, TituloAplicacion());
    // The stamp windows put the focus on the field without flashing it.
    if (caja)
        caja->setFocus(Qt::OtherFocusReason);
}

namespace {
void Avisar(const ExcepcionBD& e, const QString& rotulo, QWidget* caja) {
    // The dynamic_cast picks out the print-preparation refusal among all ExcepcionBD kinds.
    if (const auto* r = dynamic_cast<const RechazoImpresion*>(&e); r && !rotulo.isEmpty())
        AvisarQueNoCabeSello(r->Fallo(), rotulo, caja);
    else
        MostrarErrorSellos(e);
}
}  // namespace

AnteFalloBD AnteFalloSellos(const QString& rotulo, QWidget* caja) {
    return [rotulo, caja](const ExcepcionBD& e) {
        Avisar(e, rotulo, caja);
        // The error is shown once and the unit of work is not retried.
        return Reintento::Abandonar;
    };
}

bool IntentarConAviso(const std::function<void()>& paso, const QString& rotulo, QWidget* caja) {
    try {
        paso();
        return true;
    } catch (const ExcepcionBD& e) {
        Avisar(e, rotulo, caja);
        return false;
    }
}
