// A program of its own: what it checks happens before the test main makes its
// application object. At start-up the program hands the database layer's
// thread work that makes Qt objects (the settings' read) while the main thread
// is still on its way to QApplication; Qt takes the first thread that reaches
// it for the main one, and the program's main window, its application made
// off that thread, was never painted.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMutex>
#include <QStringList>

#include "platform/db/BaseDatos.h"

namespace {
// Kept past the program's static objects: Qt may still warn while they go.
QStringList& Avisos() {
    static auto* a = new QStringList;
    return *a;
}
QMutex& CerrojoAvisos() {
    static auto* m = new QMutex;
    return *m;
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
}   // namespace

TEST(HiloPrincipal, LaAplicacionEsDelHiloQueEncargoLaTarea) {
    ASSERT_TRUE(tareaAntesDeLaAplicacion);
    ASSERT_NE(qApp, nullptr);
    QMutexLocker l(&CerrojoAvisos());
    for (const QString& a : Avisos()) EXPECT_FALSE(a.contains(QStringLiteral("main() thread"))) << a.toStdString();
}
