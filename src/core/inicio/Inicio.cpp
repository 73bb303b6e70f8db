#include "core/inicio/Inicio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "core/Globales.h"
#include "core/inicio/Claves.h"
#include "core/inicio/Estructura.h"
#include "core/inicio/Mantenimiento.h"
#include "core/inicio/Migracion.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Bibliotecas.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Fuentes.h"
#include "platform/ui/DialogosArchivo.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Sistema.h"

namespace {
const QString kSeccion = QStringLiteral("ZRT-ZEROZE");
const QString kClave = QStringLiteral("Path");

bool& Terminada() {
    static bool t = false;
    return t;
}

QString SinBarraFinal(QString c) {
    while (c.size() > 1 && (c.endsWith(QLatin1Char('/')) || c.endsWith(QLatin1Char('\\'))))
        c.chop(1);
    return c;
}

// A step whose "field already exists / does not exist" is passed over.
template <typename F>
void Paso(F&& f) {
    try {
        f();
    } catch (const ExcepcionBD& e) {
        if (e.numero() != ErrBD::CampoYaExiste && e.numero() != ErrBD::CampoNoExiste)
            throw;
    }
}

// In the program folder: a lone template becomes the database, a template
// beside the database receives the user's data. Neither file: the rename fails.
void PrepararArchivos(const QString& carpeta, bool exigirArchivo, const std::function<void(const QString&)>& accion) {
    const QDir dir(carpeta);
    const QString base = RutaSinMayusculas(dir.filePath(QStringLiteral("ZRT-VELTA.mdb")));
    const QString plantilla = RutaSinMayusculas(dir.filePath(QStringLiteral("ZRT-VEVED.mdb")));
    const bool hayBase = QFileInfo::exists(base);
    const bool hayPlantilla = QFileInfo::exists(plantilla);
    if (hayBase) {
        if (hayPlantilla)
            MigrarBaseDatos(accion);
        return;
    }
    if (!hayPlantilla && !exigirArchivo)
        return;   // the open reports the missing file
    // A backup of a migration without the database beside it: the user's data
    // may be only there. An empty template must not take its place unnoticed.
    const QString respaldo = RutaSinMayusculas(dir.filePath(QStringLiteral("BD.OLD")));
    if (hayPlantilla && QFileInfo::exists(respaldo))
        throw ExcepcionBD(ErrBD::ArchivoNoEncontrado,
                          QStringLiteral("No se encontró la base de datos ZRT-VELTA.mdb en %1, pero allí está %2, "
                                         "la base anterior a la última actualización. No se creará una base vacía "
                                         "desde ZRT-VEVED.mdb: recupere sus datos de %2 antes de volver a iniciar.")
                              .arg(QDir::toNativeSeparators(dir.absolutePath()),
                                   QFileInfo(respaldo).fileName()));
    if (!QFile::rename(plantilla, dir.filePath(QStringLiteral("ZRT-VELTA.mdb"))))
        throw ExcepcionBD(53, QStringLiteral("No se encontró el archivo"));
}

void MostrarFallo(long numero, const QString& descripcion) {
    MsgBox(QStringLiteral("Error ") + QString::number(numero) + QStringLiteral("\r") + descripcion, Botones::Aceptar,
           Icono::Critico, QStringLiteral("Error"));
}
}  // namespace

bool MismaCarpeta(const QString& a, const QString& b) {
    return QDir::cleanPath(SinBarraFinal(a)).compare(QDir::cleanPath(SinBarraFinal(b)), Qt::CaseInsensitive) == 0;
}

bool VerificarImpresora(const std::function<bool()>& hayImpresora) {
    if (hayImpresora())
        return true;
    MsgBox(QStringLiteral("Debe instalar una Impresora, en el panel de control."), Botones::Aceptar, Icono::Critico,
           TituloAplicacion());
    return false;
}

void TerminarAplicacion() {
    if (Terminada())
        return;
    Terminada() = true;
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

bool AplicacionTerminada() {
    return Terminada();
}

bool CambiarClaveBase(const QString& ruta, const QString& claveVieja, const QString& claveNueva) {
    const QString archivo = RutaSinMayusculas(ruta);
    if (!QFileInfo::exists(archivo))
        return false;
    try {
        BaseDatos::CambiarClave(archivo, claveVieja, claveNueva);
        return true;
    } catch (...) {
        return false;
    }
}

void AnticiparInicio() {
    // Two threads, and nothing read here: the font configuration, which the
    // splash's text waits for; and the database layer's, which reads the
    // settings and the file's salt itself before the key, the crypto library
    // and the open. The open waits for the key; a file that start-up replaces,
    // template or migration, gets a key of its own.
    AnticiparConfiguracionFuentes();
    BaseDatos::EnSegundoPlano([] {
        if (const QString carpeta = SinBarraFinal(LeerIni(kSeccion, kClave, QString())); !carpeta.isEmpty())
            AnticiparAperturaBaseDatos(carpeta);
    });
}

bool Main(const EntornoInicio& e) {
    Terminada() = false;
    // What a killed run left in the temporary folder (a diskette's or records
    // file's rows) does not stay there.
    LimpiarCarpetaTemporal();
    // Meanwhile, on threads of their own: the key of the database the settings
    // name is derived while the splash and the folder checks run, and the font
    // list is read for the main window.
    AnticiparInicio();
    AnticiparFuentes(e.fuenteInstalada ? e.fuenteInstalada() : QString());
    // However start-up ends, no thread it started outlives it.
    struct Esperas {
        ~Esperas() {
            EsperarFuentes();
            BaseDatos::EsperarClavesAnticipadas();
        }
    } esperas;
    if (!VerificarImpresora(e.hayImpresora))
        return false;

    bool ventanaCargada = false;
    bool ventanaPreparada = false;
    try {
        if (BD().EstaAbierta())
            BD().Cerrar();
        const QString programa = SinBarraFinal(CarpetaPrograma());
        // While the font configuration is still being read: the image-format
        // plugins, which the main window's menu bar would load (its style's
        // icon) while the crypto library is being loaded, and wait for it; then
        // that library's preparation, beside the key's derivation.
        (void)QImageReader::supportedImageFormats();
        // Before the program's own first load: the try main started of the
        // libraries it loads on first use, as far as the crypto library and
        // the engine. One that cannot be loaded is the start-up failure box,
        // before the splash is shown.
        if (const auto fallo = ResultadoBibliotecas(kHastaMotor))
            throw ExcepcionBD(kErrorCargaBiblioteca, DescripcionFallo(*fallo));
        BaseDatos::AnticiparBibliotecaCriptografica();
        EsperarConfiguracionFuentes();   // the splash's text is the main thread's first
        // The rest of the try (the barcode library, libmdb), which has mostly
        // ended while the font configuration was read: the same box, still
        // before the splash.
        if (const auto fallo = ResultadoBibliotecas())
            throw ExcepcionBD(kErrorCargaBiblioteca, DescripcionFallo(*fallo));
        e.mostrarSplash();
        EstablecerArchivoAyuda(ArchivoAyuda());

        CarpetaBaseDatos() = SinBarraFinal(LeerIni(kSeccion, kClave, QString()));
        if (!CarpetaBaseDatos().isEmpty()) {
            if (MismaCarpeta(CarpetaBaseDatos(), programa)) {
                // The program folder written in another letter case is still the program folder.
                CarpetaBaseDatos() = programa;
                Paso([&] { PrepararArchivos(programa, false, e.accionSplash); });
            }
        } else {
            const int r = MsgBox(QStringLiteral("¿La base de datos se encuentra ubicada en este equipo?"),
                                 Botones::SiNoCancelar, Icono::Pregunta, QStringLiteral("ZRT-ZEROZE"));
            if (r == vbCancel) {
                e.cerrarSplash();
                TerminarAplicacion();
                return false;
            }
            if (r == vbYes) {
                CarpetaBaseDatos() = programa;
                Paso([&] { PrepararArchivos(programa, true, e.accionSplash); });
                EscribirIni(kSeccion, kClave, programa);
            } else {
                OpcionesArchivo o;
                o.titulo = QStringLiteral("Seleccione la ubicación de la base de datos");
                o.filtro = QStringLiteral("Zrt-Velta.mdb|zrt-Velta.mdb");
                const QStringList elegidos = dialogosArchivo().Abrir(o);
                if (elegidos.isEmpty() || elegidos.first().isEmpty()) {
                    MsgBox(QStringLiteral("Debe seleccionar la ubicación de la base de datos para poder ejecutar "
                                          "la aplicación."),
                           Botones::Aceptar, Icono::Critico, TituloAplicacion());
                    e.cerrarSplash();
                    TerminarAplicacion();
                    return false;
                }
                // The chosen file's own folder (no template handling here).
                CarpetaBaseDatos() = SinBarraFinal(QFileInfo(elegidos.first()).absolutePath());
                EscribirIni(kSeccion, kClave, CarpetaBaseDatos());
            }
        }
        e.mostrarSplash();
        // The current password first: the previous release's is tried (and the
        // file converted) only when that one is refused, so a start does not pay
        // a key derivation for a password the file no longer has. The open runs
        // on a thread of its own (it waits there for the key) while the main
        // window is built; what it reports is handled here, as before.
        try {
            AperturaBaseDatos apertura(false);
            if (e.prepararVentanaPrincipal) {
                ventanaPreparada = true;
                e.prepararVentanaPrincipal();
            }
            Paso([&] { apertura.Terminar(); });
        } catch (const ExcepcionBD& x) {
            if (x.numero() != ErrBD::ClaveIncorrecta ||
                !CambiarClaveBase(QDir(CarpetaBaseDatos()).filePath(QStringLiteral("ZRT-VELTA.MDB")),
                                  ClaveBaseDatosAnterior(), ClaveBaseDatos()))
                throw;
            Paso([] { AbrirBaseDatos(false); });
        }
        Paso([] { AjustarCamposContribuyente(); });
        Paso([] { CrearTablaUltRet(); });
        Paso([] { CrearTablaRenglonesDeclarados(); });
        Paso([] { CrearClavePercepciones(BD()); });
        Paso([] { RevisarFechasSellos(); });

        EsperarFuentes();
        ventanaCargada = true;
        if (!e.cargarVentanaPrincipal() || AplicacionTerminada()) {
            e.cerrarSplash();
            e.descargarVentanaPrincipal();
            TerminarAplicacion();
            return false;
        }
        Paso([&] { e.configurarMenues(); });
        Paso([&] {
            // A font that could not be copied but still works: warn and go on.
            const QString aviso = e.instalarFuente();
            if (!aviso.isEmpty())
                MsgBox(aviso, Botones::Aceptar, Icono::Exclamacion, TituloAplicacion());
        });
        e.mostrarVentanaPrincipal();
        e.cerrarSplash();
        return true;
    } catch (const ExcepcionBD& x) {
        MostrarFallo(x.numero(), x.descripcion());
    } catch (const std::exception& x) {
        MostrarFallo(ErrBD::ErrorGeneral, QString::fromLocal8Bit(x.what()));
    }
    e.cerrarSplash();
    // A failure once the main window is loaded ends the program too: no
    // invisible main window is left running.
    if (ventanaCargada || ventanaPreparada)
        e.descargarVentanaPrincipal();
    if (BD().EstaAbierta())
        BD().Cerrar();
    return false;
}
