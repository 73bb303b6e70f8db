// The kit's progress pace: a bar fed every line of a run is redrawn by time,
// not by line, and its last value always shows.
#include <QElapsedTimer>
#include <QEvent>
#include <QProgressBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "RelojPrueba.h"
#include "core/ventanas/AvanceBarra.h"

namespace {

// The paintings a widget gets.
class Pinturas : public QObject {
public:
    explicit Pinturas(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++cantidad;
        return false;
    }
    int cantidad = 0;
};

class AvanceBarraPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        reloj_ = &RelojPrueba::instalar();
        barra_.resize(400, 24);
        barra_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&barra_));
        QObject::connect(&barra_, &QProgressBar::valueChanged, [this](int v) { valores_ << v; });
    }
    void TearDown() override { instalarReloj(nullptr); }

    RelojPrueba* reloj_ = nullptr;
    QProgressBar barra_;
    QList<int> valores_;   // every value the bar took, in order
};

}  // namespace

// Reports a millisecond apart redraw the bar once every 40 of them; reports
// as far apart as the pace, or farther, each redraw it. The bar moves on the
// way and ends, with Mostrar, at the last value reported.
TEST_F(AvanceBarraPrueba, RedibujaPorTiempoNoPorInforme) {
    struct Caso {
        const char* nombre;
        qint64 pasoMs;
        int informes;
        int dibujos;   // values the bar takes, the last one's included
    } casos[] = {
        {"uno por milisegundo", 1, 10000, 251},
        {"uno cada 25 ms", 25, 400, 201},
        {"uno cada 40 ms", 40, 300, 300},
        {"uno por segundo", 1000, 50, 50},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        reloj_->pasoMilisegundos = c.pasoMs;
        valores_.clear();
        barra_.reset();
        QCoreApplication::processEvents();
        Pinturas pinturas(&barra_);
        AvanceBarra avance(&barra_);
        avance.Iniciar(0, c.informes);
        for (int i = 1; i <= c.informes; ++i) avance.Valor(i);
        avance.Mostrar();
        EXPECT_EQ(valores_.size(), c.dibujos);
        EXPECT_LE(pinturas.cantidad, c.dibujos);
        EXPECT_EQ(valores_.value(0), 1);
        EXPECT_EQ(barra_.value(), c.informes);
        // The value is drawn as it is reported: a report in front never shows late.
        EXPECT_TRUE(std::is_sorted(valores_.begin(), valores_.end()));
    }
}

// With the program's own clock, a run of 200,000 reports as fast as they come
// redraws the bar no more often than the pace allows in the time it took.
TEST_F(AvanceBarraPrueba, ConElRelojDelProgramaElRitmoSeSostiene) {
    instalarReloj(nullptr);
    Pinturas pinturas(&barra_);
    QElapsedTimer tiempo;
    tiempo.start();
    {
        AvanceBarra avance(&barra_);
        avance.Iniciar(0, 200000);
        for (int i = 1; i <= 200000; ++i) avance.Valor(i);
    }
    const qint64 transcurrido = tiempo.elapsed();
    EXPECT_LE(valores_.size(), transcurrido / AvanceBarra::kIntervaloMs + 2) << transcurrido << " ms";
    EXPECT_LE(pinturas.cantidad, transcurrido / AvanceBarra::kIntervaloMs + 2) << transcurrido << " ms";
    // The destructor showed the last one.
    EXPECT_EQ(barra_.value(), 200000);
}

// What alDibujar shows (a log box) is drawn with the bar, by the same pace,
// before the bar takes its value; a change asked with Pedir and not drawn yet
// shows with Mostrar, and whatever is held when the reporter goes.
TEST_F(AvanceBarraPrueba, LoQueSeDibujaConLaBarraVaASuRitmo) {
    reloj_->pasoMilisegundos = 1;
    QList<std::pair<int, int>> dibujos;   // the log lines and the bar's value when drawn
    int lineas = 0;
    {
        AvanceBarra avance(&barra_);
        avance.alDibujar = [&] { dibujos.append({lineas, barra_.value()}); };
        avance.Iniciar(0, 1000);
        for (int i = 1; i <= 1000; ++i) {
            ++lineas;
            avance.Pedir();
            avance.Valor(i);
        }
        ASSERT_FALSE(dibujos.isEmpty());
        EXPECT_LE(dibujos.size(), 2000 / AvanceBarra::kIntervaloMs + 1);
        EXPECT_EQ(dibujos.first().first, 1);   // the first line at once
        // Each drawn before the bar takes the value of its line.
        for (const auto& [linea, valor] : dibujos) EXPECT_LT(valor, linea);
        avance.Mostrar();
        EXPECT_EQ(dibujos.last().first, 1000);
        const qsizetype antes = dibujos.size();
        avance.Mostrar();   // nothing held: nothing drawn again
        EXPECT_EQ(dibujos.size(), antes);
        ++lineas;
        avance.Pedir();   // drawn at once or when the reporter goes
    }
    EXPECT_EQ(dibujos.last().first, 1001);
    EXPECT_EQ(barra_.value(), 1000);
}
