/*
 * Builds the "Ir a..." warning dialog with fixed pixel geometry: a warning icon, a wrapped message
 * and a row of three buttons. Ubicar sizes the message and then places the buttons, icon and
 * window around it, so it runs only after all three buttons exist. "Ir a..." puts the tag on the
 * clipboard and accepts, Cancelar rejects, and both Ayuda and F1 open help at the stored context.
 */
#include "core/principal/frmIrA.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/principal/MDIfrmPpal.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/Portapapeles.h"

namespace {
// Integer division truncates: 4335 twips give 289 pixels.
constexpr int Pixeles(int twips) { return twips / 15; }
}

frmIrA::frmIrA(const QString& mensaje, const QString& tag, QWidget* padre, int contextoAyuda)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), tag_(tag),
      contexto_(contextoAyuda) {
    setObjectName(QStringLiteral("frmIrA"));
    setWindowTitle(QStringLiteral("Atención"));

    imgExc_ = new QLabel(this);
    imgExc_->setObjectName(QStringLiteral("imgExc"));
    imgExc_->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    imgExc_->setGeometry(12, 12, 32, 32);

    lblMsg_ = new QLabel(mensaje, this);
    lblMsg_->setObjectName(QStringLiteral("lblMsg"));
    lblMsg_->setWordWrap(true);

    // Each button starts at y 0, because Ubicar moves the row down afterwards; the x values 20,
    // 130 and 240 leave 20-pixel gaps between 90-pixel buttons.
    auto boton = [this](const char* nombre, const QString& texto, int x) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setGeometry(x, 0, 90, 26);
        return b;
    };
    auto* cmdAyuda = boton("cmdAyuda", QStringLiteral("&Ayuda"), 20);
    auto* cmdIrA = boton("cmdIrA", QStringLiteral("Ir a..."), 130);
    auto* cmdCancelar = boton("cmdCancelar", QStringLiteral("&Cancelar"), 240);
    cmdIrA->setDefault(true);

    connect(cmdAyuda, &QPushButton::clicked, this, [this] { AbrirAyuda(); });
    connect(cmdIrA, &QPushButton::clicked, this, [this] {
        Portapapeles::PonerTexto(tag_);
        accept();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    Ubicar();
}

void frmIrA::Ubicar() {
    // The message is 4335 twips wide with word wrap; its top follows the
    // buttons' top, kept inside the window when the text is long.
    const int ancho = Pixeles(4335);
    lblMsg_->setFixedWidth(ancho);
    // Takes the larger of the wrapped height and the size hint, so a short text still gets at
    // least one full line.
    const int alto = qMax(lblMsg_->heightForWidth(ancho), lblMsg_->sizeHint().height());
    lblMsg_->setFixedHeight(alto);
    // The button row sits 40 pixels below the text, and never higher than 90: a 30-pixel text
    // gives 90, while a 100-pixel text gives 140.
    const int topBotones = qMax(alto + 40, 90);
    for (auto* b : findChildren<QPushButton*>())
        b->move(b->x(), topBotones);
    // Centres the text in the band above the buttons, with a floor of 8: a 30-pixel text gives
    // (90-30)/2-15 = 15, while a 100-pixel text gives -30, so 8 is used.
    const int top = qMax(8, (topBotones - alto) / 2 - alto / 2);
    lblMsg_->move(56, top);
    imgExc_->move(12, top);
    // The width is 56 + 289 + 12 = 357, which is above the 350 minimum; the height leaves 40
    // pixels under the top of the 26-pixel button row.
    setFixedSize(qMax(56 + ancho + 12, 350), topBotones + 40);
}

// The help file the caller set for the application ("zrt-velta.hlp" for the
// payment-on-account windows), the program's own one when none was set.
void frmIrA::AbrirAyuda() {
    const QString archivo = ArchivoAyudaAplicacion();
    ayuda().Abrir(archivo.isEmpty() ? ArchivoAyuda() : archivo, contexto_);
}

void frmIrA::showEvent(QShowEvent* e) {
    // Centred over the main window, whichever window called it.
    CentrarFormulario(VentanaPrincipal() ? static_cast<QWidget*>(VentanaPrincipal()) : parentWidget(), this);
    QDialog::showEvent(e);
}

void frmIrA::keyPressEvent(QKeyEvent* e) {
    // F1 is handled here and returns early, so the base dialog never receives it.
    if (e->key() == Qt::Key_F1) {
        AbrirAyuda();
        return;
    }
    QDialog::keyPressEvent(e);
}
