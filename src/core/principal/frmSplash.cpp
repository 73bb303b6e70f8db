#include "core/principal/frmSplash.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/ayudantes/Controles.h"
#include "core/inicio/Puntero.h"
#include "core/principal/Imagenes.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Ventanas.h"
#include "zrt_config.h"

static void CargarRecursosPrincipal() { Q_INIT_RESOURCE(principal); }

namespace {
QPointer<frmSplash>& splashInicio() {
    static QPointer<frmSplash> s;
    return s;
}

// The text's colour, on the picture (a label paints no background of its own).
// A palette, not a style sheet: the program's first style sheet costs its
// start-up a parse and a style of its own for the splash's labels.
void Color(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// Twips to pixels at the 15 twips per pixel of the screens the layout was drawn for.
constexpr int Pixeles(int twips) { return twips / 15; }
}  // namespace


QString VersionPrograma() {
    // Always three numbers: major.minor.revision.
    QStringList partes = QString::fromLatin1(ZRT_VERSION).split('.', Qt::SkipEmptyParts);
    while (partes.size() < 3)
        partes.append(QStringLiteral("0"));
    return partes.mid(0, 3).join('.');
}

// Installation settings of WIN.INI, section "ZRT-ZEROZE", like the program's
// other ones; an absent or empty key gives the built-in value.
static QString AjusteInstalacion(const char* clave, const QString& predeterminado) {
    const QString v = LeerIni(QString::fromLatin1(SeccionInstalacion), QString::fromLatin1(clave), QString()).trimmed();
    return v.isEmpty() ? predeterminado : v;
}

QString DireccionWeb() { return AjusteInstalacion(ClaveDireccionWeb, QStringLiteral("https://www.zrt.gob.ar")); }
QString DireccionWebEmblema() {
    return AjusteInstalacion(ClaveDireccionWebEmblema, QStringLiteral("https://www.zrt.gob.ar/velta"));
}
QString LeyendaInstalacion() {
    return AjusteInstalacion(ClaveLeyenda, QStringLiteral("Dirección Provincial de Rentas - Impuesto Zeroze"));
}

void AjustarFuentesEtiquetas(QWidget* ventana, int tamano) {
    for (QLabel* l : ventana->findChildren<QLabel*>()) {
        QFont f = l->font();
        const qreal actual = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize();
        f.setPointSize(tamano != 0 ? tamano : qMax(1, int(actual)));
        l->setFont(f);
    }
}

frmSplash::frmSplash(Modo modo, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), modo_(modo) {
    CargarRecursosPrincipal();
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(TituloAplicacion());
    setFixedSize(500, 300);

    Image1_ = new QLabel(this);
    Image1_->setObjectName(QStringLiteral("Image1"));
    Image1_->setPixmap(ImagenPrincipal(QStringLiteral("splash")));
    Image1_->setScaledContents(true);
    Image1_->setGeometry(0, 0, 500, 300);
    Image1_->setMouseTracking(true);
    Image1_->installEventFilter(this);

    auto etiqueta = [this](const char* nombre, const QString& texto, int y, int puntos, bool negrita) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(QString::fromLatin1(nombre));
        QFont f = l->font();
        f.setPointSize(puntos);
        f.setBold(negrita);
        l->setFont(f);
        Color(l, Qt::white);
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(20, y, 460, 28);
        return l;
    };
    lblNombre_ = etiqueta("lblNombre", TituloAplicacion(), 40, 22, true);
    lblVersion_ = etiqueta("lblVersion", QStringLiteral("Versión %1.").arg(VersionPrograma()), 90, 11, false);
    lblFecha_ = etiqueta("lblFecha", LeyendaInstalacion(), 130, 9, false);
    lblAccion_ = etiqueta("lblAccion", QStringLiteral("Cargando..."), 190, 9, false);
    lblURL_ = etiqueta("lblURL", DireccionWeb(), 225, 10, true);
    lblURL_->setMouseTracking(true);
    lblURL_->installEventFilter(this);
    AjustarFuentesEtiquetas(this, 0);

    cmdAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar_->setObjectName(QStringLiteral("cmdAceptar"));
    cmdAceptar_->resize(90, 26);
    cmdAceptar_->move(Pixeles(120), height() - cmdAceptar_->height() - Pixeles(240));
    cmdAceptar_->setDefault(true);   // Enter; Esc reaches keyPressEvent and closes the about box too
    connect(cmdAceptar_, &QPushButton::clicked, this, &frmSplash::Cerrar);

    const bool inicio = modo_ == Modo::Inicio;
    lblAccion_->setVisible(inicio);
    cmdAceptar_->setVisible(!inicio);

    // Centred over the owner, or on the screen at start-up.
    CentrarFormulario(padre, this);
}

void frmSplash::Accion(const QString& texto) {
    lblAccion_->setText(texto);
    lblAccion_->repaint();
}

QString frmSplash::TextoAccion() const { return lblAccion_->text(); }

void frmSplash::Cerrar() {
    PunteroOcupado espera;
    close();
}

void frmSplash::keyPressEvent(QKeyEvent* e) {
    // At start-up the splash only reports progress (a migration may be
    // running): a stray key must not close it. The about box closes on any key.
    if (modo_ == Modo::Inicio) {
        e->accept();
        return;
    }
    Cerrar();
}

bool frmSplash::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) {
        if (o == lblURL_) {
            lblURL_->setCursor(Qt::PointingHandCursor);
            Color(lblURL_, Qt::blue);
            QFont f = lblURL_->font();
            f.setUnderline(true);
            lblURL_->setFont(f);
        } else if (o == Image1_) {
            Color(lblURL_, Qt::blue);
            QFont f = lblURL_->font();
            f.setUnderline(false);
            lblURL_->setFont(f);
        }
    } else if (e->type() == QEvent::MouseButtonRelease && o == lblURL_) {
        shell().AbrirDireccion(lblURL_->text());
        return true;
    }
    return QDialog::eventFilter(o, e);
}

frmSplash* MostrarSplash() {
    // Shown again while it is still up (start-up shows it before and after the
    // folder checks): the same window back to its first text, not a new one
    // built and its picture decoded again.
    if (SplashCargado()) {
        frmSplash* s = splashInicio();
        s->Accion(QStringLiteral("Cargando..."));
        s->raise();
        return s;
    }
    CerrarSplash();
    auto* s = new frmSplash(frmSplash::Modo::Inicio);
    s->setAttribute(Qt::WA_DeleteOnClose);
    splashInicio() = s;
    s->show();
    s->repaint();
    return s;
}

bool SplashCargado() { return !splashInicio().isNull() && splashInicio()->isVisible(); }

void AccionSplash(const QString& texto) {
    if (SplashCargado())
        splashInicio()->Accion(texto);
}

void CerrarSplash() {
    if (QPointer<frmSplash> s = splashInicio()) {
        splashInicio() = nullptr;
        s->close();
        if (s && !s->testAttribute(Qt::WA_DeleteOnClose))
            delete s.data();
    }
}

void MostrarAcercaDe(QWidget* padre) {
    CerrarSplash();
    frmSplash acerca(frmSplash::Modo::AcercaDe, padre);
    MostrarModal(&acerca, padre);
}
