#include "core/inicio/Mantenimiento.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <system_error>
#include <utility>

#include "core/Globales.h"
#include "core/inicio/Claves.h"
#include "core/inicio/Puntero.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Sistema.h"

namespace {
const QString kCR = QStringLiteral("\r");

// One box per error of the engine's list, as the maintenance routines report them.
void MostrarErrores(const QString& encabezado, const QList<ErrorBD>& errores) {
    for (const ErrorBD& e : errores)
        MsgBox(encabezado + kCR + QStringLiteral("Número de error: ") + QString::number(e.numero) + kCR +
                   e.descripcion,
               Botones::Aceptar, Icono::Critico, TituloAplicacion());
}

QString RutaDeLaBase(const QString& carpeta = CarpetaBaseDatos()) {
    return RutaSinMayusculas(QDir(carpeta).filePath(QStringLiteral("ZRT-VELTA.mdb")));
}

void AbrirSinReparar(ModoApertura modo) {
    if (BD().EstaAbierta())
        BD().Cerrar();
    BD().Abrir(RutaBaseDatos(), ClaveBaseDatos(), modo);
}
}  // namespace

QString& CarpetaBaseDatos() {
    static QString c;
    return c;
}

QString& RutaBaseDatos() {
    static QString r;
    return r;
}

namespace {
ModoApertura Modo(bool exclusivo) { return exclusivo ? ModoApertura::Exclusivo : ModoApertura::Compartido; }

// The first open as given, then, for a damaged file, the repair and a second open.
void AbrirReparando(ModoApertura modo, const std::function<void()>& primera) {
    try {
        primera();
        return;
    } catch (const ExcepcionBD& e) {
        if (e.numero() != ErrBD::ArchivoDaniado)
            throw;
    }
    // One repair per open: a file the repair cannot mend fails the second open
    // and reaches the caller, instead of looping through repair boxes.
    RepararBaseDatos();
    AbrirSinReparar(modo);
}
}  // namespace

void AbrirBaseDatos(bool exclusivo) {
    RutaBaseDatos() = RutaDeLaBase();
    const ModoApertura modo = Modo(exclusivo);
    AbrirReparando(modo, [modo] { AbrirSinReparar(modo); });
}

AperturaBaseDatos::AperturaBaseDatos(bool exclusivo) : exclusivo_(exclusivo) {
    RutaBaseDatos() = RutaDeLaBase();
    const ModoApertura modo = Modo(exclusivo);
    const auto abrir = [this, modo] {
        try {
            AbrirSinReparar(modo);
        } catch (...) {
            error_ = std::current_exception();
        }
    };
    // After the key's derivation, on its thread (or here, as AbrirBaseDatos, without one).
    hecha_ = BaseDatos::EnSegundoPlano(abrir);
}

AperturaBaseDatos::~AperturaBaseDatos() {
    if (hecha_.valid())
        hecha_.wait();
}

void AperturaBaseDatos::Terminar() {
    if (hecha_.valid())
        hecha_.get();
    AbrirReparando(Modo(exclusivo_), [this] {
        if (error_)
            std::rethrow_exception(std::exchange(error_, nullptr));
    });
}

void AnticiparAperturaBaseDatos(const QString& carpeta) {
    BaseDatos::AnticiparClave(RutaDeLaBase(carpeta), ClaveBaseDatos());
}

// The database open again after a maintenance attempt, whatever its outcome;
// what still keeps it closed is reported once, by whoever uses it next.
void Reabrir() {
    if (BD().EstaAbierta())
        return;
    try {
        AbrirSinReparar(ModoApertura::Compartido);
    } catch (const ExcepcionBD&) {
    }
}

bool RepararBaseDatos() {
    try {
        BD().Cerrar();
        QString copia;
        const QStringList perdido = BaseDatos::Reparar(RutaBaseDatos(), ClaveBaseDatos(), &copia);
        AbrirSinReparar(ModoApertura::Compartido);
        if (!perdido.isEmpty()) {
            // Repaired and usable, but what could not be read back is gone: say which.
            PunteroNormal();
            MsgBox(QStringLiteral("La base de datos fue reparada, pero se perdieron filas de: ") +
                       perdido.join(QStringLiteral(", ")) + QStringLiteral(".") + kCR +
                       QStringLiteral("El archivo dañado se conservó como ") + QFileInfo(copia).fileName() +
                       QStringLiteral("."),
                   Botones::Aceptar, Icono::Exclamacion, TituloAplicacion());
        }
        return true;
    } catch (const ExcepcionBD& e) {
        Reabrir();
        PunteroNormal();
        MostrarErrores(QStringLiteral("No se pudo reparar la bases de datos"), e.errores());
        return false;
    }
}

bool CompactarBaseDatos() {
    try {
        BD().Cerrar();
        // In place under the exclusive lock: the file is never replaced by a
        // partial copy, and it keeps its password.
        BaseDatos::Compactar(RutaBaseDatos(), ClaveBaseDatos());
        AbrirBaseDatos(false);
        return true;
    } catch (const ExcepcionBD& e) {
        Reabrir();
        PunteroNormal();
        // One box: the compaction's own error, not the same lock once more from the reopen.
        MostrarErrores(QStringLiteral("No se pudo compactar la Base de Datos."), e.errores().mid(0, 1));
        return false;
    }
}

void mnuCompactarBD_Click(const EscribirMensaje& mensaje) {
    if (MsgBox(QStringLiteral("¿Desea Compactar la base de datos?"), Botones::SiNo, Icono::Pregunta, TituloAplicacion(),
               CarpetaPrograma() + QStringLiteral("zrt-Zeroze.hlp"), 16) != vbYes)
        return;
    mensaje(QStringLiteral("Compactando..."));
    bool bien = false;
    {
        PunteroOcupado espera;
        bien = CompactarBaseDatos();
        mensaje(QString());
    }
    // Only a compaction that succeeded is confirmed; a failure has shown its boxes.
    if (bien)
        MsgBox(QStringLiteral("Bases de Datos Compactada"), Botones::Aceptar, Icono::Informacion, TituloAplicacion());
}

void mnuRepararBD_Click(const EscribirMensaje& mensaje) {
    if (MsgBox(QStringLiteral("¿Desea reparar la base de datos?"), Botones::SiNo, Icono::Pregunta, TituloAplicacion(),
               CarpetaPrograma() + QStringLiteral("zrt-velta.hlp"), 16) != vbYes)
        return;
    mensaje(QStringLiteral("Reparando..."));
    bool bien = false;
    {
        PunteroOcupado espera;
        bien = RepararBaseDatos();
    }
    // The database is left open whatever the repair did.
    try {
        if (!BD().EstaAbierta())
            AbrirBaseDatos(false);
    } catch (const ExcepcionBD& e) {
        MostrarErrores(QStringLiteral("No se pudo reparar la bases de datos"), e.errores());
        bien = false;
    }
    mensaje(QString());
    if (bien)
        MsgBox(QStringLiteral("Base de datos reparada"), Botones::Aceptar, Icono::Informacion, TituloAplicacion());
}
