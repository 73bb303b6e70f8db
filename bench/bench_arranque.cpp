// Start-up to the main window painted, beside a separate small Qt Widgets
// program with the same menu bar and status bar. Ours is a fresh process of
// this executable going the program's own main() path.
#include "Marco.h"

#include "app/programa/Programa.h"
#include "core/inicio/Claves.h"
#include "core/inicio/Inicio.h"
#include "core/principal/Aplicacion.h"
#include "platform/db/BaseDatos.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMainWindow>
#include <QPaintEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using marco::Medida;

namespace {
// Ends the process as soon as a main window has finished its first paint.
class AlPintar : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->isWindow() && qobject_cast<QMainWindow*>(w)) {
                o->removeEventFilter(this);
                QMetaObject::invokeMethod(qApp, [] { ::_exit(0); }, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

// A program folder as installed: everything the build lays out, and the given database.
struct Instalacion {
    QTemporaryDir dir;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();

    explicit Instalacion(const QString& base) {
        const QString programa = dir.filePath(QStringLiteral("programa"));
        const QString origen = marco::CarpetaBuild() + QStringLiteral("/programa");
        QDirIterator it(origen, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString destino = programa + f.mid(origen.size());
            QDir().mkpath(QFileInfo(destino).absolutePath());
            QFile::copy(f, destino);
        }
        QFile::remove(programa + QStringLiteral("/ZRT-VEVED.mdb"));   // no migration at each start
        QFile::remove(programa + QStringLiteral("/ZRT-VELTA.mdb"));
        QFile::copy(base, programa + QStringLiteral("/ZRT-VELTA.mdb"));
        const QString ini = dir.filePath(QStringLiteral("WIN.INI"));
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("[ZRT-ZEROZE]\r\nPath=%1\r\nImpresoraPDF=%2\r\n")
                    .arg(programa, dir.filePath(QStringLiteral("impresiones")))
                    .toUtf8());
        f.close();
        entorno.insert(QStringLiteral("ZRT_CARPETA_PROGRAMA"), programa);
        entorno.insert(QStringLiteral("ZRT_WININI"), ini);
        for (const char* v : {"ZRT_CARPETA_WINDOWS", "ZRT_CARPETA_SISTEMA", "ZRT_CARPETA_FONTS"})
            entorno.insert(QString::fromLatin1(v), dir.filePath(QString::fromLatin1(v)));
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
};

Medida Proceso(const QString& programa, const QStringList& argumentos, const QString& modo,
               const QProcessEnvironment& entorno) {
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Medida m;
    m.segundos = marco::Cronometrar([&] {
        p.start(programa, argumentos);
        p.waitForFinished(60000);
    });
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "el proceso hijo '%s' falló (%d)\n", qPrintable(modo), p.exitCode());
        std::exit(10);
    }
    return m;
}

Medida Hijo(const QString& modo, const QProcessEnvironment& entorno) {
    return Proceso(QCoreApplication::applicationFilePath(), {QStringLiteral("--hijo"), modo}, modo, entorno);
}

// The fair reference: a program of its own with a main window like ours (the
// same menus and items, a status bar with three texts, a label), loading only
// Qt Widgets, to its first paint.
Medida Referencia(const QProcessEnvironment& entorno) {
    return Proceso(QStringLiteral(ZRT_BENCH_REFERENCIA_ARRANQUE), {}, QStringLiteral("referencia"), entorno);
}

QString Plantilla() { return marco::CarpetaBuild() + QStringLiteral("/data/ZRT-VEVED.mdb"); }

// The shipped database grown by years of use: about 70 MiB of history rows.
QString BaseGrande() {
    const QString ruta = QDir(marco::CarpetaDatos()).filePath(QStringLiteral("arranque_70mib.mdb"));
    if (QFileInfo(ruta).size() >= 69LL * 1024 * 1024) return ruta;
    QFile::remove(ruta);
    QFile::copy(Plantilla(), ruta);
    QFile(ruta).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    BaseDatos bd;
    bd.Abrir(ruta, ClaveBaseDatos(), ModoApertura::Exclusivo);
    bd.Ejecutar(QStringLiteral("CREATE TABLE HistoriaBench (n INTEGER PRIMARY KEY, t TEXT)"));
    Transaccion t(bd);
    const QString texto(900, QLatin1Char('h'));
    for (int i = 0; i < 80000; ++i) bd.Ejecutar(QStringLiteral("INSERT INTO HistoriaBench (t) VALUES (?)"), {texto});
    t.Confirmar();
    return ruta;
}

void FiguraArranque(const QString& nombre, const QString& descripcion, std::function<QString()> base) {
    auto inst = std::make_shared<std::unique_ptr<Instalacion>>();
    marco::Registrar({
        nombre, descripcion,
        QStringLiteral("un programa Qt Widgets aparte con la misma barra de menús y de estado, hasta su primera pintura"),
        [inst, base] { *inst = std::make_unique<Instalacion>(base()); },
        [inst] { return Hijo(QStringLiteral("programa"), (*inst)->entorno); },
        [inst] { return Referencia((*inst)->entorno); },
        1.15});
}
}   // namespace

void RegistrarArranque() {
    FiguraArranque(QStringLiteral("arranque"),
                   QStringLiteral("arranque hasta la ventana principal pintada, base entregada"), Plantilla);
    FiguraArranque(QStringLiteral("arranque_base_70mib"),
                   QStringLiteral("arranque hasta la ventana principal pintada, base de 70 MiB"), BaseGrande);
}

int HijoArranque(int argc, char** argv) {
    // The program's own main() path: its first steps (the libraries' try that
    // start-up waits for, the key's derivation), its application object, then
    // Qt's translations, every subsystem's windows and the commit rules.
    IniciarPrograma();
    Aplicacion app(argc, argv);
    AlPintar filtro;
    app.installEventFilter(&filtro);
    PrepararPrograma();
    if (!Main(EntornoInicio::Real()) || AplicacionTerminada()) return 11;
    return app.exec();
}
