#include "core/principal/ConfiguracionRegional.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Ventanas.h"

// The value as the 50-character buffer held it, cut at the first NUL.
static QString ValorLocale(const QString& v) {
    const qsizetype nul = v.indexOf(QChar(0));
    return (nul >= 0 ? v.left(nul) : v).left(50);
}

QString ruqGetLocaleInfo(int item) {
    const SimbolosRegionales s = fuenteRegional().Leer();
    switch (item) {
    case 14: return ValorLocale(s.decimalNumero);
    case 15: return ValorLocale(s.milesNumero);
    case 22: return ValorLocale(s.decimalMoneda);
    case 23: return ValorLocale(s.milesMoneda);
    default: break;
    }
    MsgBox(QStringLiteral("Error número: 5\rLlamada a procedimiento o argumento no válido\r«ruqGetLocaleInfo»"),
           Botones::Aceptar, Icono::Critico, QStringLiteral(" Editando valor %1").arg(item));
    return {};
}

bool ConfiguracionRegionalValida(const SimbolosRegionales& s) {
    return s.milesMoneda == s.milesNumero && s.milesNumero != s.decimalNumero &&
           s.milesMoneda != s.decimalMoneda && s.decimalMoneda == s.decimalNumero;
}

QString MensajeConfiguracionRegional() {
    return QStringLiteral(
        "La configuración regional de su PC no es correcta.\r\rPosibles causas:\r\r"
        " -. En número: El Símbolo decimal es igual al Símbolo de separación de miles.\r"
        " -. En Moneda: El Símbolo decimal es igual al Símbolo de separación de miles.\r"
        " -. Símbolo decimal en Número diferente a Símbolo decimal en Moneda.\r"
        " -. Símbolo de separación de miles en Número diferente a Símbolo de separación de miles en Moneda.");
}

bool VerificarConfiguracionRegional(QWidget* padre) {
    const QString mensaje = MensajeConfiguracionRegional();
    for (;;) {
        SimbolosRegionales s;
        s.milesNumero = ruqGetLocaleInfo(15);
        s.decimalNumero = ruqGetLocaleInfo(14);
        s.milesMoneda = ruqGetLocaleInfo(23);
        s.decimalMoneda = ruqGetLocaleInfo(22);
        if (ConfiguracionRegionalValida(s)) {
            SimboloDecimal() = s.decimalNumero;
            return true;
        }
        frmLocale dialogo(mensaje, padre);
        MostrarModal(&dialogo, padre);
        if (dialogo.Cancelado())
            return false;
    }
}

// A message with buttons: no data-entry field.
frmLocale::frmLocale(const QString& mensaje, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmLocale"));
    setWindowTitle(QStringLiteral("Atención"));

    auto* imagen = new QLabel(this);
    imagen->setObjectName(QStringLiteral("imgInfo"));
    imagen->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* lblMsg = new QLabel(mensaje, this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setWordWrap(true);
    lblMsg->setMinimumWidth(420);

    auto* cmdConfiguracion = new QPushButton(QStringLiteral("Configuración &Regional"), this);
    cmdConfiguracion->setObjectName(QStringLiteral("cmdConfiguracion"));
    cmdConfiguracion->setDefault(true);
    auto* cmdReintentar = new QPushButton(QStringLiteral("Reintentar"), this);
    cmdReintentar->setObjectName(QStringLiteral("cmdReintentar"));
    auto* cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));

    // The control panel leaves this dialog open; Reintentar (also Esc) checks again.
    connect(cmdConfiguracion, &QPushButton::clicked, this, [] { AbrirConfiguracionRegional(); });
    connect(cmdReintentar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        cancelado_ = true;
        reject();
    });

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(imagen, 0, Qt::AlignTop);
    arriba->addWidget(lblMsg, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdConfiguracion);
    botones->addWidget(cmdReintentar);
    botones->addWidget(cmdCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(arriba);
    todo->addLayout(botones);
    setFixedSize(sizeHint());
    CentrarFormulario(nullptr, this);   // on the screen: the main window is not shown yet
}
