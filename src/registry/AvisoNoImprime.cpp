#include "registry/AvisoNoImprime.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include "core/ayudantes/Controles.h"
#include "platform/ui/Dialogos.h"

namespace {

// The text a label shows for its box, without its access key and colon.
QString Rotulo(QWidget* ventana, QWidget* caja) {
    if (!caja->accessibleName().isEmpty())
        return caja->accessibleName();
    for (QLabel* l : ventana->findChildren<QLabel*>())
        if (l->buddy() == caja) {
            QString t = l->text().remove(u'&').trimmed();
            if (t.endsWith(u':'))
                t.chop(1);
            return t.trimmed();
        }
    return {};
}

}  // namespace

QWidget* CajaDeCampo(QWidget* ventana, const FalloPreparacion& fallo) {
    const QString campo = fallo.campo.section(u' ', 0, 0);
    if (campo.isEmpty())
        return nullptr;
    // The refused value as the print quotes it: «...».
    static const QRegularExpression comillas(QStringLiteral("«([^»]*)»"));
    const QString valor = comillas.match(fallo.texto).captured(1);
    QWidget* primera = nullptr;
    for (const QString& prefijo : {QStringLiteral("msk"), QStringLiteral("txt"), QStringLiteral("fud")}) {
        for (QWidget* w : ventana->findChildren<QWidget*>(prefijo + campo)) {
            if (!primera)
                primera = w;
            // Of a box repeated per row (the partners), the one that holds the value.
            if (const auto* t = qobject_cast<QLineEdit*>(w); t && !valor.isEmpty() && t->text().trimmed() == valor.trimmed())
                return w;
        }
    }
    return primera;
}

void AvisarQueNoImprime(QWidget* ventana, const FalloPreparacion& fallo, QWidget* caja) {
    const QString rotulo = caja ? Rotulo(ventana, caja) : QString();
    MsgBox(QueNoVaEnElFormulario(fallo, rotulo, QStringLiteral("el formulario")) + QStringLiteral("; no se grabó.\r") +
               fallo.texto,
           Botones::Aceptar, Icono::Critico, ventana->windowTitle());
    if (caja)
        ResaltarControl(caja);
}
