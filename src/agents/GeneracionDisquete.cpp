/*
 * Runs the diskette-file pattern on a copying frame. Each file step goes through Paso, which
 * repeats it while the user answers Retry in ErrorDeDisco's box and otherwise hides the frame and
 * fails. Generar checks the target folder, writes the lines to a temporary file, and asks again
 * while that file does not fit the free space. It then copies the file over the target and runs
 * the request's own step, removing the temporary file on every exit. LineasParaDisquete reads and
 * builds the lines beforehand, turning an empty read or an error into a message and nullopt.
 */
#include "agents/GeneracionDisquete.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "agents/ArchivoDisquete.h"
#include "core/ayudantes/ArchivosWindows.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/inicio/Puntero.h"
#include "core/referencia/ListaUnidades.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"

namespace {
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

// Searches the table by error number and returns the button pressed in its box; a number with no
// entry shows nothing and returns 21.
int ErrorDeDisco(int numero) {
    for (const CajaDisco& c : CajasDisco)
        if (c.numero == numero)
            return MsgBox(QString::fromUtf8(c.texto), c.botones, Icono::Exclamacion, QStringLiteral("Error de Disco"));
    return 21;
}

bool CopiaDisquete::Paso(const PedidoDisquete& p, const std::function<std::optional<FalloArchivo>()>& paso) {
    for (;;) {
        const std::optional<FalloArchivo> fallo = paso();
        if (!fallo)
            return true;
        DetenerAnimacion();
        const int respuesta = ErrorDeDisco(fallo->numero);
        // Retry resumes the animation stopped above and runs the same step again, with no limit on
        // the number of tries.
        if (respuesta == vbRetry) {
            ReanudarAnimacion();
            continue;
        }
        Terminar();
        // Cancel or No end quietly. Any other answer, such as Yes to the full-disk question or 21
        // for a number without a box, also shows the error number and its description.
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
        // Holds a reference to temporal, so the path assigned in the temporary-file step below is
        // the one removed when Generar returns.
        QString& ruta;
        ~Borrar() {
            if (!ruta.isEmpty())
                QFile::remove(ruta);
        }
    } borrar{temporal};

    const QString carpeta = QFileInfo(p.destino).absolutePath();
    // A folder that is gone from a drive that is there is a path error (76),
    // with the file boxes' Retry/Cancel; "La unidad no está lista." stays for
    // a drive that cannot be written.
    if (!Paso(p, [&]() -> std::optional<FalloArchivo> {
            // Only a missing folder on a drive that exists is error 76; a missing drive falls
            // through to the readiness check below.
            if (!QFileInfo::exists(carpeta) && QFileInfo(ListaUnidades::UnidadDe(carpeta)).isDir())
                return FalloArchivo{ErrDisco::RutaNoEncontrada, carpeta};
            return std::nullopt;
        }))
        return ResultadoDisquete::Cancelado;
    if (!UnidadListaParaEscribir(carpeta))
        return ResultadoDisquete::Cancelado;
    if (!Paso(p, [&]() -> std::optional<FalloArchivo> {
            temporal = ObtenerArchivoTemporal(ObtenerCarpetaTemporal(), QStringLiteral("ZRT"));
            if (temporal.isEmpty())
                return FalloArchivo{ErrDisco::RutaNoEncontrada, ObtenerCarpetaTemporal()};
            return std::nullopt;
        }))
        return ResultadoDisquete::Fallido;

    // The frame's progress is sized to the line count, and the write callback reports each line's
    // index to it.
    Iniciar(p.carpetaAnimacion, static_cast<int>(p.lineas.size()));
    if (!Paso(p, [&] { return EscribirLineas(temporal, p.lineas, [this](int i) { Avance(i); }); }))
        return ResultadoDisquete::Fallido;

    Estado(QStringLiteral("Verificando..."));
    // A file of exactly the free space does not fit.
    while (QFileInfo(temporal).size() >= EspacioLibreDisco(p.raizEspacio)) {
        // The size is measured again after every Retry. For example, a 1000-byte file with exactly
        // 1000 bytes free still asks, and Cancel hides the frame and returns Cancelado.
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
    MsgBox(MensajeArchivoGenerado(p.destino), Botones::Aceptar, Icono::Informacion, p.titulo);
    return ResultadoDisquete::Generado;
}

std::optional<QList<QByteArray>> LineasParaDisquete(QDialog* ventana, const std::function<Registros()>& leer,
                                                    const std::function<QList<QByteArray>(const Registros&)>& armar) {
    try {
        // Held for both the read and the build, and released on every return or catch.
        PunteroOcupado espera;
        const Registros filas = leer();
        if (filas.vacio()) {
            MsgBox(QStringLiteral("No hay registros para generar."), Botones::Aceptar, Icono::Informacion,
                   QStringLiteral("Atención"));
            // The window is rejected before returning, so ventana must be a live dialog here and
            // in both error boxes.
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
