#include "platform/db/ArchivosSeguros.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "platform/db/ErroresBD.h"

namespace {
[[noreturn]] void FalloDisco(const QString& detalle) {
    throw ExcepcionBD(ErrBD::ErrorDisco, detalle);
}

QString Carpeta(const QString& ruta) {
    return QFileInfo(ruta).absolutePath();
}
}   // namespace

std::function<void(const char*)>& GanchoPuntoDeParada() {
    static std::function<void(const char*)> g;
    return g;
}

bool SincronizarEnDisco(const QString& ruta) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool bien = ::fsync(fd) == 0 || errno == EINVAL;   // some folders cannot be synced: nothing to wait for
    ::close(fd);
    return bien;
}

void BorrarConDiario(const QString& ruta) {
    for (const char* lado : {"", "-journal", "-wal", "-shm"})
        QFile::remove(ruta + QLatin1String(lado));
}

void QuitarSuperDiarios(const QString& ruta) {
    const QFileInfo fi(ruta);
    if (QFileInfo::exists(ruta + QStringLiteral("-journal")))
        return;
    const QDir d = fi.absoluteDir();
    // The engine's name: "-mj", six hex digits, a "9", two hex digits.
    const QRegularExpression super(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(fi.fileName()) + QStringLiteral("-mj[0-9A-F]{6}9[0-9A-F]{2}")));
    for (const QString& f : d.entryList({fi.fileName() + QStringLiteral("-mj*")}, QDir::Files | QDir::Hidden))
        if (super.match(f).hasMatch())
            QFile::remove(d.filePath(f));
}

void ReemplazarArchivo(const QString& nuevo, const QString& destino) {
    if (!SincronizarEnDisco(nuevo))
        FalloDisco(QStringLiteral("No se pudo escribir en el disco el archivo %1.").arg(nuevo));
    if (std::rename(QFile::encodeName(nuevo).constData(), QFile::encodeName(destino).constData()) != 0)
        FalloDisco(QStringLiteral("No se pudo renombrar el archivo %1 como %2.").arg(nuevo, destino));
    SincronizarEnDisco(Carpeta(destino));
}

void DuplicarArchivo(const QString& origen, const QString& destino) {
    // A name only the program makes: a user's "<name>.tmp" beside it is never removed.
    const QString tmp = destino + QStringLiteral(".zrt-parcial-enlace");
    QFile::remove(tmp);
    if (::link(QFile::encodeName(origen).constData(), QFile::encodeName(tmp).constData()) != 0 &&
        !QFile::copy(origen, tmp)) {
        QFile::remove(tmp);
        FalloDisco(QStringLiteral("No se pudo copiar el archivo %1 como %2.").arg(origen, destino));
    }
    try {
        ReemplazarArchivo(tmp, destino);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    // Two names of one file already: rename leaves both in place.
    QFile::remove(tmp);
}
