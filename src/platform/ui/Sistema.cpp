#include "platform/ui/Sistema.h"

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
// folder the setting names, which may be one the user keeps files in. Every
// running program holds a shared lock on it for as long as it uses it (one
// descriptor per process: a lock of a second descriptor would conflict with
// the first), so a program that gets it exclusively knows that no other copy
// is running.
const QLatin1String kSubcarpetaTemporal("zrt-temporal");
// What only this program names so: its partial copies beside a target and its
// temporary files ("ZRT" and up to four hex digits, as ArchivoTemporal makes them).
const QLatin1String kMarcaParcial(".zrt-parcial-");
constexpr int kLargoSufijoParcial = 6;

struct CarpetaRetenida {
    QString ruta;
    int fd = -1;
};
CarpetaRetenida& retenida() {
    static CarpetaRetenida r;
    return r;
}

QString carpetaTemporalPropia() {
    QString base = QString::fromUtf8(qgetenv("ZRT_CARPETA_TEMPORAL"));
    if (base.isEmpty()) {
        base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.cache");
        base += QStringLiteral("/ZRT");
    }
    const QString c = sinBarraFinal(base) + QLatin1Char('/') + kSubcarpetaTemporal;
    CarpetaRetenida& r = retenida();
    if (r.ruta == c && r.fd >= 0)
        return c;
    if (r.fd >= 0)
        ::close(r.fd);
    r = CarpetaRetenida{c, -1};
    QDir().mkpath(c);
    const QByteArray n = QFile::encodeName(c);
    (void)::chmod(n.constData(), 0700);
    r.fd = ::open(n.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (r.fd >= 0)
        (void)::flock(r.fd, LOCK_SH);
    return c;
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

ArchivoReemplazo::ArchivoReemplazo(const QString& destino) : destino_(destino) {}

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
    QuitarCopiasAMedias(destino_);
    static const char letras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int intento = 0; intento < 100; ++intento) {
        QString sufijo;
        for (int i = 0; i < kLargoSufijoParcial; ++i)
            sufijo += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras - 1))]);
        setFileName(destino_ + kMarcaParcial + sufijo);
        if (QFile::open(QIODevice::WriteOnly | QIODevice::NewOnly | (modo & QIODevice::Text))) {
            // The target's own permissions, as the rename would otherwise change them.
            if (QFileInfo::exists(destino_))
                setPermissions(QFileInfo(destino_).permissions());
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
    if (std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(destino_).constData()) != 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
        QFile::remove(parcial);
        return false;
    }
    confirmado_ = true;
    // The new name on the disk too (where the folder can be synced).
    const int carpeta = ::open(QFile::encodeName(QFileInfo(destino_).absolutePath()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (carpeta >= 0) {
        (void)::fsync(carpeta);
        ::close(carpeta);
    }
    return true;
}

QString ArchivoTemporal(const QString& carpeta, const QString& prefijo) {
    const QString dir = sinBarraFinal(carpeta.isEmpty() ? CarpetaTemporal() : carpeta);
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
