#include "platform/ui/Sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

QString sinBarraFinal(QString c) {
    c = QDir::cleanPath(c);
    while (c.size() > 1 && c.endsWith(QLatin1Char('/')))
        c.chop(1);
    return c;
}

// Stand-in for a Windows folder under the user's data folder, created on first use.
QString carpetaSustituta(const char* variable, const QString& nombre) {
    QString c = QString::fromUtf8(qgetenv(variable));
    if (c.isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.local/share");
        c = base + QStringLiteral("/ZRT/") + nombre;
    }
    QDir().mkpath(c);
    return sinBarraFinal(c);
}

// A Windows file pattern as a regular expression: only "*" and "?" are
// wildcards ("[" is an ordinary character in a file name), and a final ".*"
// also matches a name without an extension, as the Windows file search does.
QString patronWindows(const QString& nombre) {
    QString base = nombre;
    const bool extensionOpcional = base.endsWith(QStringLiteral(".*"));
    if (extensionOpcional)
        base.chop(2);
    QString re;
    for (QChar c : base) {
        if (c == QLatin1Char('*'))
            re += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    if (extensionOpcional)
        re += QStringLiteral("(\\..*)?");
    return QRegularExpression::anchoredPattern(re);
}

}  // namespace

namespace {
// The program's temporary folder, private to the user: its files hold
// taxpayers' rows. It is always a subfolder of the program's own inside the
// folder the setting names, which may be one the user keeps files in or one
// several users share: each system user has a subfolder of its own (the user
// id in its name), used only while it belongs to that user and only the user
// may enter it. Every running program holds a shared lock on it for as long
// as it uses it (one descriptor per process: a lock of a second descriptor
// would conflict with the first), so a program that gets it exclusively knows
// that no other copy is running.
const QLatin1String kSubcarpetaTemporal("zrt-temporal");
// Names tried after the user's own one when that one is not fit to use (made
// by another user, open to others): always the same ones in the same order,
// so every copy of the program of one user finds the same folder.
constexpr int kCarpetasTemporalesPosibles = 8;
// What only this program names so: its partial copies beside a target and its
// temporary files ("ZRT" and up to four hex digits, as ArchivoTemporal makes them).
const QLatin1String kMarcaParcial(".zrt-parcial-");
constexpr int kLargoSufijoParcial = 6;

struct CarpetaRetenida {
    QString base;   // the folder the setting names
    uid_t usuario = 0;
    QString ruta;
    int fd = -1;
};
CarpetaRetenida& retenida() {
    static CarpetaRetenida r;
    return r;
}

// The folder the setting names is every system user's (each makes a subfolder
// of its own there): made by the program, it is made as a shared temporary
// folder is, open to all with the sticky bit, whatever the umask of the user
// who happens to make it. A folder already there is left as it is.
void hacerCarpetaCompartida(const QString& base) {
    if (QFileInfo::exists(base))
        return;
    QDir().mkpath(QFileInfo(base).absolutePath());   // the folders above it as any folder is made
    const QByteArray n = QFile::encodeName(base);
    if (::mkdir(n.constData(), 01777) != 0)
        return;
    // Through the folder just made, never through what its name may meanwhile be (a link).
    const int fd = ::open(n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid())
        (void)::fchmod(fd, 01777);
    ::close(fd);
}

QString baseTemporal() {
    QString base = QString::fromUtf8(qgetenv("ZRT_CARPETA_TEMPORAL"));
    if (base.isEmpty()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.cache");
        base += QStringLiteral("/ZRT");
    }
    return sinBarraFinal(base);
}

QString nombreCarpetaTemporal(const QString& base, int n) {
    QString c = base + QLatin1Char('/') + kSubcarpetaTemporal + QLatin1Char('-') + QString::number(::getuid());
    if (n > 0)
        c += QLatin1Char('-') + QString::number(n);
    return c;
}

// The descriptor still names the folder at that path (it was not removed, nor
// replaced by another folder or a link).
bool sigueEnSuSitio(int fd, const QString& ruta) {
    struct stat abierta {}, enRuta {};
    return ::fstat(fd, &abierta) == 0 && ::lstat(QFile::encodeName(ruta).constData(), &enRuta) == 0 &&
           S_ISDIR(enRuta.st_mode) && abierta.st_dev == enRuta.st_dev && abierta.st_ino == enRuta.st_ino;
}

// The folder at that path opened, when it is one the user may use: a folder
// (not a link), the user's own, that only the user may enter. One the call
// itself made gets that mode whatever the umask. -1 otherwise.
int abrirCarpetaPropia(const QString& ruta) {
    const QByteArray n = QFile::encodeName(ruta);
    const bool hecha = ::mkdir(n.constData(), 0700) == 0;
    const int fd = ::open(n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (hecha)
        (void)::fchmod(fd, 0700);
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & 07777) != 0700) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QString carpetaTemporalPropia() {
    const QString base = baseTemporal();
    CarpetaRetenida& r = retenida();
    // Held and still there: the usual case, one look at the disk.
    if (r.base == base && r.usuario == ::getuid() && r.fd >= 0 && sigueEnSuSitio(r.fd, r.ruta))
        return r.ruta;
    if (r.fd >= 0)
        ::close(r.fd);
    // Missing (removed while the program runs) or never made: made again, with its mode and its lock.
    r = CarpetaRetenida{base, ::getuid(), nombreCarpetaTemporal(base, 0), -1};
    if (qEnvironmentVariableIsEmpty("ZRT_CARPETA_TEMPORAL"))
        QDir().mkpath(base);   // the user's own cache folder
    else
        hacerCarpetaCompartida(base);
    for (int n = 0; n < kCarpetasTemporalesPosibles; ++n) {
        const QString c = nombreCarpetaTemporal(base, n);
        const int fd = abrirCarpetaPropia(c);
        if (fd < 0)
            continue;
        r.ruta = c;
        r.fd = fd;
        (void)::flock(fd, LOCK_SH);
        break;
    }
    return r.ruta;
}

bool esTemporalPropio(const QString& nombre) {
    static const QRegularExpression re(QStringLiteral("^ZRT[0-9A-F]{1,4}\\.tmp$"));
    return re.match(nombre).hasMatch();
}
}  // namespace

QString CarpetaTemporal() {
    return carpetaTemporalPropia() + QLatin1Char('/');
}

bool SinOtraCopiaEnMarcha(const std::function<void()>& accion) {
    const QString c = carpetaTemporalPropia();
    const int fd = retenida().fd;
    if (fd < 0)
        return false;
    // The exclusive try gives up the shared lock for a moment: two programs
    // trying at once could each see the other's gone. Tries take turns.
    const int turno = ::open(QFile::encodeName(c + QStringLiteral("/zrt-turno")).constData(),
                             O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (turno < 0)
        return false;
    (void)::flock(turno, LOCK_EX);
    const bool sola = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (sola)
        accion();
    (void)::flock(fd, LOCK_SH);
    ::close(turno);
    return sola;
}

void LimpiarCarpetaTemporal() {
    // Another running program uses the folder: its files stay, a later start clears them.
    SinOtraCopiaEnMarcha([] {
        const QDir d(carpetaTemporalPropia());
        for (const QString& f : d.entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (esTemporalPropio(f))
                QFile::remove(d.filePath(f));
    });
}

void QuitarCopiasAMedias(const QString& destino) {
    const QFileInfo fi(destino);
    const QDir d = fi.absoluteDir();
    const QString prefijo = fi.fileName() + kMarcaParcial;
    const QStringList copias =
        d.entryList({prefijo + QString(kLargoSufijoParcial, QLatin1Char('?'))}, QDir::Files | QDir::Hidden);
    if (copias.isEmpty())
        return;
    const QRegularExpression copia(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(prefijo) + QStringLiteral("[A-Za-z0-9]{%1}").arg(kLargoSufijoParcial)));
    // A copy another running program is writing right now is its own.
    SinOtraCopiaEnMarcha([&] {
        for (const QString& f : copias)
            if (copia.match(f).hasMatch())
                QFile::remove(d.filePath(f));
    });
}

ArchivoReemplazo::ArchivoReemplazo(const QString& destino) : destino_(destino), final_(destino) {}

ArchivoReemplazo::~ArchivoReemplazo() {
    if (!confirmado_ && !fileName().isEmpty()) {
        close();
        QFile::remove(fileName());
    }
}

bool ArchivoReemplazo::open(OpenMode modo) {
    if (isOpen() || !(modo & QIODevice::WriteOnly) || (modo & (QIODevice::ReadOnly | QIODevice::Append))) {
        setErrorString(QStringLiteral("No se puede abrir así el archivo %1.").arg(destino_));
        return false;
    }
    unsetError();
    // What Qt's save file refused, refused with its words: a file the user may
    // not write (renaming over it would make it the writer's), or a folder.
    const QFileInfo existente(destino_);
    if (existente.exists() && !existente.isWritable()) {
        setErrorString(QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable").arg(destino_));
        return false;
    }
    if (existente.isDir()) {
        setErrorString(QCoreApplication::translate("QSaveFile", "Filename refers to a directory"));
        return false;
    }
    // A link stays a link: the file it names (through every link on the way)
    // is the one replaced, beside itself in its own folder.
    final_ = destino_;
    if (existente.isSymLink()) {
        QFileInfo f = existente;
        int profundidad = 128;
        while (--profundidad && f.isSymLink())
            f.setFile(f.symLinkTarget());
        if (profundidad > 0)
            final_ = f.filePath();
    }
    QuitarCopiasAMedias(final_);
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int intento = 0; intento < 100; ++intento) {
        QString sufijo;
        for (int i = 0; i < kLargoSufijoParcial; ++i)
            sufijo += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras - 1))]);
        setFileName(final_ + kMarcaParcial + sufijo);
        if (QFile::open(QIODevice::WriteOnly | QIODevice::NewOnly | (modo & QIODevice::Text))) {
            // The target's own permissions, as the rename would otherwise change them.
            if (QFileInfo::exists(final_))
                setPermissions(QFileInfo(final_).permissions());
            return true;
        }
        if (error() != QFileDevice::OpenError || !QFileInfo::exists(fileName()))
            break;
    }
    setFileName(QString());
    return false;
}

bool ArchivoReemplazo::commit() {
    if (!isOpen() || confirmado_)
        return false;
    const bool escrito = flush() && error() == QFileDevice::NoError && ::fsync(handle()) == 0;
    const int causa = escrito ? 0 : errno;
    const QString parcial = fileName();
    close();
    if (!escrito || error() != QFileDevice::NoError) {
        if (error() == QFileDevice::NoError)
            setErrorString(QString::fromLocal8Bit(std::strerror(causa)));
        QFile::remove(parcial);
        return false;
    }
    if (std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(final_).constData()) != 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(parcial);
        return false;
    }
    confirmado_ = true;
    // The new name on the disk too (where the folder can be synced).
    const int carpeta = ::open(QFile::encodeName(QFileInfo(final_).absolutePath()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpeta >= 0) {
        (void)::fsync(carpeta);
        ::close(carpeta);
    }
    return true;
}

QString ArchivoTemporal(const QString& carpeta, const QString& prefijo) {
    const QString propia = carpetaTemporalPropia();
    const QString dir = carpeta.isEmpty() ? propia : sinBarraFinal(carpeta);
    // The program's own folder not fit to use (another user's, or open to
    // others): the taxpayers' rows go in no file there.
    if (dir == propia && retenida().fd < 0)
        return {};
    const QString pre = prefijo.left(3);
    // The Windows call numbers the names in hex; a random start avoids a long scan.
    quint32 n = QRandomGenerator::global()->bounded(0x10000u);
    for (int intento = 0; intento < 0x10000; ++intento, n = (n + 1) & 0xFFFF) {
        if (n == 0)
            continue;
        const QString ruta = dir + QLatin1Char('/') + pre + QString::number(n, 16).toUpper() + QStringLiteral(".tmp");
        // Only the user may read it, whatever the umask.
        const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return ruta;
        }
        if (errno != EEXIST || !QFileInfo(dir).isDir())
            return {};
    }
    return {};
}

QString CarpetaWindows() { return carpetaSustituta("ZRT_CARPETA_WINDOWS", QStringLiteral("Windows")); }
QString CarpetaSistema() { return carpetaSustituta("ZRT_CARPETA_SISTEMA", QStringLiteral("Windows/System")); }
QString CarpetaFontsSistema() { return carpetaSustituta("ZRT_CARPETA_FONTS", QStringLiteral("Windows/Fonts")); }

namespace {
class EspacioLibreStatvfs : public FuenteEspacioLibre {
public:
    qint64 Libre(const QString& ruta) override {
        struct statvfs s {};
        if (::statvfs(QFile::encodeName(ruta).constData(), &s) != 0)
            return 0;
        return static_cast<qint64>(s.f_bavail) * static_cast<qint64>(s.f_frsize);
    }
};

std::unique_ptr<FuenteEspacioLibre>& espacioInstalado() {
    static std::unique_ptr<FuenteEspacioLibre> f;
    return f;
}
}  // namespace

FuenteEspacioLibre& fuenteEspacioLibre() {
    auto& f = espacioInstalado();
    if (!f)
        f = std::make_unique<EspacioLibreStatvfs>();
    return *f;
}

void instalarFuenteEspacioLibre(std::unique_ptr<FuenteEspacioLibre> f) {
    espacioInstalado() = std::move(f);
}

qint64 EspacioLibre(const QString& ruta) {
    if (ruta.isEmpty())
        return 0;
    const qint64 libre = fuenteEspacioLibre().Libre(ruta);
    return libre > 0 ? libre : 0;
}

bool ExisteArchivoComodin(const QString& ruta) {
    try {
        if (ruta.trimmed().isEmpty())
            return false;
        // Paths written the Windows way ("carpeta\RET*.txt") name the same file here.
        QString r = ruta;
        r.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (QFileInfo::exists(r))
            return true;
        while (r.size() > 1 && r.endsWith(QLatin1Char('/')))
            r.chop(1);
        QFileInfo fi(r);
        const QString nombre = fi.fileName();
        QDir dir(fi.path());
        if (nombre.isEmpty() || !dir.exists())
            return false;
        const QRegularExpression re(patronWindows(nombre), QRegularExpression::CaseInsensitiveOption);
        const QStringList todos = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& e : todos)
            if (re.match(e).hasMatch())
                return true;
        return false;
    } catch (...) {
        return false;
    }
}

QString RutaSinMayusculas(const QString& ruta) {
    if (ruta.isEmpty() || QFileInfo::exists(ruta))
        return ruta;
    QFileInfo fi(ruta);
    QDir dir(fi.path());
    if (!dir.exists())
        return ruta;
    const QString buscado = fi.fileName();
    const QStringList todos = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& e : todos)
        if (e.compare(buscado, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return ruta;
}
