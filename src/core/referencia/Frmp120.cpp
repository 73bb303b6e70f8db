#include "core/referencia/Frmp120.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/referencia/ArchivoTransferencia.h"
#include "core/referencia/ListaCarpetas.h"
#include "core/referencia/ListaUnidades.h"
#include "core/referencia/RecargaReferencia.h"
#include "core/ventanas/AvanceBarra.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Sistema.h"

namespace {
constexpr int ContextoAyuda = 65;
const QString Atencion = QStringLiteral("Atención");

QString CarpetaProgramaSinBarra() {
    return QDir::cleanPath(CarpetaPrograma());
}
}

// A folder chooser with no stored row: its drive and folder lists pick the transfer file to read.
Frmp120::Frmp120(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("Frmp120"));
    setWindowTitle(QStringLiteral("Actualizar datos fijos"));
    setFixedSize(600, 196);

    auto* fra = new QGroupBox(QStringLiteral(" Unidad "), this);
    fra->setObjectName(QStringLiteral("fraUnidad"));
    drvDestino_ = new ListaUnidades(fra);
    drvDestino_->setObjectName(QStringLiteral("drvDestino"));
    DirDestino_ = new ListaCarpetas(fra);
    DirDestino_->setObjectName(QStringLiteral("DirDestino"));
    auto* capaFra = new QVBoxLayout(fra);
    capaFra->addWidget(drvDestino_);
    capaFra->addWidget(DirDestino_, 1);

    Progreso_ = new QProgressBar(this);
    Progreso_->setObjectName(QStringLiteral("Progreso"));
    Progreso_->hide();
    LblMsg_ = new QLabel(this);
    LblMsg_->setObjectName(QStringLiteral("LblMsg"));

    cmdLeer_ = new QPushButton(QStringLiteral("&Leer"), this);
    cmdLeer_->setObjectName(QStringLiteral("cmdLeer"));
    cmdAyuda_ = new QPushButton(QStringLiteral("&Ayuda"), this);
    cmdAyuda_->setObjectName(QStringLiteral("cmdAyuda"));
    cmdSalir_ = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir_->setObjectName(QStringLiteral("cmdSalir"));
    for (QPushButton* b : {cmdLeer_, cmdAyuda_, cmdSalir_})
        b->setAutoDefault(false);

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(cmdLeer_);
    derecha->addWidget(cmdAyuda_);
    derecha->addWidget(cmdSalir_);
    derecha->addStretch();
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(fra, 1);
    arriba->addLayout(derecha);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(arriba, 1);
    capa->addWidget(LblMsg_);
    capa->addWidget(Progreso_);

    const auto ayudar = [] { ayuda().Abrir(ArchivoAyudaAplicacion(), ContextoAyuda); };
    connect(cmdAyuda_, &QPushButton::clicked, this, ayudar);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ayudar);
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdLeer_, &QPushButton::clicked, this, &Frmp120::Leer);

    drvDestino_->Acompanar(DirDestino_, CarpetaProgramaSinBarra());
}

void Frmp120::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!centrada_) {
        centrada_ = true;
        CentrarFormulario(parentWidget(), this);
    }
}

QString Frmp120::Carpeta() const {
    return DirDestino_->Elegida();
}

bool Frmp120::setCarpeta(const QString& carpeta) {
    return drvDestino_->ElegirCarpeta(carpeta);
}

bool Frmp120::ValidoTodo() {
    QString carpeta = Carpeta();
    if (!carpeta.endsWith(u'/'))
        carpeta += u'/';
    const QString ruta = carpeta + QStringLiteral("TRANSF.MDB");
    const QFileInfo dir(Carpeta());
    if (!dir.isDir() || !dir.isReadable()) {
        MsgBox(QStringLiteral("Unidad Invalida"), Botones::Aceptar, Icono::Critico, Atencion);
        return false;
    }
    archivo_ = RutaSinMayusculas(ruta);
    if (!QFileInfo(archivo_).isFile()) {
        MsgBox(QStringLiteral("El archivo ") + ruta + QStringLiteral(" no fue encontrado."), Botones::Aceptar,
               Icono::Critico, Atencion);
        return false;
    }
    return true;
}

void Frmp120::Leer() {
    if (!ValidoTodo())
        return;
    // The bar by the kit's pace, as every run's.
    AvanceBarra avance(Progreso_);
    avance.Iniciar(0, 13);
    avance.Valor(0);
    Progreso_->show();
    LblMsg_->setText(QStringLiteral("Actualizando Archivos..."));
    LblMsg_->repaint();

    const auto terminar = [this, &avance] {
        avance.Mostrar();
        Progreso_->hide();
        LblMsg_->clear();
    };
    std::unique_ptr<ArchivoTransferencia> archivo;
    try {
        archivo = ArchivoTransferencia::Abrir(archivo_);
    } catch (const ExcepcionBD& e) {
        terminar();
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return;
    }

    RecargaReferencia recarga(*archivo, BD());
    recarga.alAvanzar = [&avance](int v) { avance.Valor(v); };
    recarga.alFallar = [this, &avance](const ExcepcionBD& e, const QString&, const QString& operacion) {
        avance.Mostrar();
        return ResponderFalloBD(e, {windowTitle(), QStringLiteral(" (") + operacion + QStringLiteral(")"), {}}) ==
               Reintento::Reintentar;
    };
    const QStringList fallidas = recarga.Ejecutar();
    archivo.reset();

    terminar();
    const bool completa = fallidas.isEmpty() && recarga.Ausentes().isEmpty();
    MsgBox(RecargaReferencia::MensajeFinal(fallidas, recarga.Ausentes()), Botones::Aceptar,
           completa ? Icono::Informacion : Icono::Exclamacion, Atencion);
    accept();
}
