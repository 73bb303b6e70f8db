#include "agents/GeneracionDisquete.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QVBoxLayout>
#include <optional>

#include "agents/ArchivoDisquete.h"
#include "core/ayudantes/ArchivosWindows.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/inicio/Puntero.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"

namespace {
// The copy animation, the stand-in for the system's cop.dll.
const QString ArchivoAnimacion = QStringLiteral("cop.gif");

struct CajaDisco {
    int numero;
    const char* texto;
    Botones botones;
};
const CajaDisco CajasDisco[] = {
    {ErrDisco::ModoIncorrecto, "Modo de archivo incorrecto.", Botones::ReintentarCancelar},
    {ErrDisco::ArchivoAbierto, "El archivo ya está abierto.", Botones::ReintentarCancelar},
    {ErrDisco::ErrorES, "Error E/S del dispositivo.", Botones::ReintentarCancelar},
    {ErrDisco::DiscoLleno, "Disco está lleno.\r¿Continua?", Botones::SiNo},
    {ErrDisco::FinDeArchivo, "La entrada de datos ha sobrepasado el final del archivo.", Botones::ReintentarCancelar},
    {ErrDisco::NombreIncorrecto, "Nombre o número de archivo incorrecto.", Botones::ReintentarCancelar},
    {ErrDisco::NoDisponible, "El Dispositivo no está disponible.", Botones::ReintentarCancelar},
    {ErrDisco::NoListo, "El disco no está listo...", Botones::ReintentarCancelar},
    {ErrDisco::RutaNoEncontrada, "No se encontró ruta de acceso.", Botones::ReintentarCancelar},
};
}  // namespace

int ErrorDeDisco(int numero) {
    for (const CajaDisco& c : CajasDisco)
        if (c.numero == numero)
            return MsgBox(QString::fromUtf8(c.texto), c.botones, Icono::Exclamacion, QStringLiteral("Error de Disco"));
    return 21;
}

CopiaDisquete::CopiaDisquete(QWidget* padre) : QGroupBox(padre) {
    setObjectName(QStringLiteral("fraCopiando"));
    lblCopiando_ = new QLabel(QStringLiteral("Copiando..."), this);
    lblCopiando_->setObjectName(QStringLiteral("lblCopiando"));
    aniCopiando_ = new QLabel(this);
    aniCopiando_->setObjectName(QStringLiteral("aniCopiando"));
    prgCopiando_ = new QProgressBar(this);
    prgCopiando_->setObjectName(QStringLiteral("prgCopiando"));
    auto* c = new QVBoxLayout(this);
    c->addWidget(lblCopiando_);
    c->addWidget(aniCopiando_);
    c->addWidget(prgCopiando_);
    hide();
}

bool CopiaDisquete::Paso(const PedidoDisquete& p, const std::function<std::optional<FalloArchivo>()>& paso) {
    for (;;) {
        const std::optional<FalloArchivo> fallo = paso();
        if (!fallo)
            return true;
        if (animacion_)
            animacion_->stop();
        const int respuesta = ErrorDeDisco(fallo->numero);
        if (respuesta == vbRetry) {
            if (animacion_ && animacion_->isValid())
                animacion_->start();
            continue;
        }
        Terminar();
        if (respuesta != vbCancel && respuesta != vbNo)
            MsgBox(QStringLiteral("Error Nº: %1\r%2«Generar»").arg(fallo->numero).arg(fallo->descripcion),
                   Botones::Aceptar, Icono::Critico, p.titulo);
        return false;
    }
}

ResultadoDisquete CopiaDisquete::Generar(const PedidoDisquete& p) {
    QString temporal;
    // Whatever way the run ends, no copy of the agent's rows stays in the temporary folder.
    struct Borrar {
        QString& ruta;
        ~Borrar() {
            if (!ruta.isEmpty())
                QFile::remove(ruta);
        }
    } borrar{temporal};

    if (!Paso(p, [&]() -> std::optional<FalloArchivo> {
            temporal = ObtenerArchivoTemporal(ObtenerCarpetaTemporal(), QStringLiteral("ZRT"));
            if (temporal.isEmpty())
                return FalloArchivo{ErrDisco::RutaNoEncontrada, ObtenerCarpetaTemporal()};
            return std::nullopt;
        }))
        return ResultadoDisquete::Fallido;

    show();
    prgCopiando_->show();
    IniciarAnimacion(p.carpetaAnimacion);
    Estado(QStringLiteral("Generando..."));
    prgCopiando_->setRange(0, static_cast<int>(p.lineas.size()));
    prgCopiando_->setValue(0);
    if (!Paso(p, [&] {
            return EscribirLineas(temporal, p.lineas, [this](int i) {
                prgCopiando_->setValue(i);
                prgCopiando_->repaint();
            });
        }))
        return ResultadoDisquete::Fallido;

    Estado(QStringLiteral("Verificando..."));
    // A file of exactly the free space does not fit.
    while (QFileInfo(temporal).size() >= EspacioLibreDisco(p.raizEspacio)) {
        if (MsgBox(p.mensajeSinEspacio, Botones::ReintentarCancelar, Icono::Informacion, p.titulo) != vbRetry) {
            Terminar();
            MsgBox(QStringLiteral("El proceso no terminó con éxito"), Botones::Aceptar, Icono::Critico, p.titulo);
            return ResultadoDisquete::Cancelado;
        }
    }

    Estado(QStringLiteral("Copiando..."));
    if (!Paso(p, [&] { return CopiarSobreDestino(temporal, p.destino); }))
        return ResultadoDisquete::Fallido;
    if (p.trasCopiar && !p.trasCopiar()) {
        Terminar();
        return ResultadoDisquete::Fallido;
    }
    Terminar();
    MsgBox(QStringLiteral("Diskette generado con éxito."), Botones::Aceptar, Icono::Informacion, p.titulo);
    return ResultadoDisquete::Generado;
}

void CopiaDisquete::IniciarAnimacion(const QString& carpeta) {
    // Any failure of the animation is ignored: the file is written all the same.
    if (!animacion_) {
        animacion_ = new QMovie(this);
        aniCopiando_->setMovie(animacion_);
    }
    animacion_->stop();
    animacion_->setFileName(QDir(carpeta).filePath(ArchivoAnimacion));
    if (animacion_->isValid())
        animacion_->start();
}

void CopiaDisquete::Estado(const QString& texto) {
    lblCopiando_->setText(texto);
    lblCopiando_->repaint();
}

void CopiaDisquete::Terminar() {
    if (animacion_)
        animacion_->stop();
    prgCopiando_->hide();
    hide();
}

std::optional<QList<QByteArray>> LineasParaDisquete(QDialog* ventana, const std::function<Registros()>& leer,
                                                    const std::function<QList<QByteArray>(const Registros&)>& armar) {
    try {
        PunteroOcupado espera;
        const Registros filas = leer();
        if (filas.vacio()) {
            MsgBox(QStringLiteral("No hay registros para generar."), Botones::Aceptar, Icono::Informacion,
                   QStringLiteral("Atención"));
            ventana->reject();
            return std::nullopt;
        }
        return armar(filas);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e) + QStringLiteral("«Generar»"), Botones::Aceptar, Icono::Critico, ventana->windowTitle());
    } catch (const ErrorCampoFijo& e) {
        MsgBox(QStringLiteral("No se generó el archivo.\r%1").arg(e.Texto()), Botones::Aceptar, Icono::Critico,
               ventana->windowTitle());
    }
    return std::nullopt;
}
