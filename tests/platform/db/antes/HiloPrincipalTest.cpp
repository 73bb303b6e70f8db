// A program of its own: what it checks happens before the test main makes its
// application object. At start-up the program hands the database layer's
// thread work that makes Qt objects (the settings' read) while the main thread
// is still on its way to QApplication; Qt takes the first thread that reaches
// it for the main one, and an application made on another thread then gets no
// window events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "platform/db/BaseDatos.h"

namespace {
QStringList& Avisos() {
    static QStringList a;
    return a;
}
QMutex& CerrojoAvisos() {
    static QMutex m;
    return m;
}
void Anotar(QtMsgType, const QMessageLogContext&, const QString& m) {
    QMutexLocker l(&CerrojoAvisos());
    Avisos() << m;
}

// Before main(): a task on the background thread makes a Qt object and ends
// before the main thread has touched Qt at all.
const bool tareaAntesDeLaAplicacion = [] {
    qInstallMessageHandler(Anotar);
    BaseDatos::EnSegundoPlano([] { QFile f(QStringLiteral("/nonexistent")); }).wait();
    return true;
}();

class Pintada : public QWidget {
public:
    bool pintada = false;
    void paintEvent(QPaintEvent*) override { pintada = true; }
};
}   // namespace

TEST(HiloPrincipal, LaAplicacionEsDelHiloQueEncargoLaTarea) {
    ASSERT_TRUE(tareaAntesDeLaAplicacion);
    Pintada w;
    w.resize(100, 100);
    w.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.pintada; }, 5000)) << "la ventana no llegó a pintarse";
    QMutexLocker l(&CerrojoAvisos());
    for (const QString& a : Avisos()) EXPECT_FALSE(a.contains(QStringLiteral("main() thread"))) << a.toStdString();
}
