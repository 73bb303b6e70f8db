#pragma once
// A script of keys for a test that drives the program as a user without a
// mouse does, through its modal windows. Each step waits until the window it
// is about (by objectName) is the one in front, active, with the focus inside
// it and settled, then runs: it types into the control that has the focus.
// A step runs from its own turn of the event loop, so one whose key opens a
// modal window (a menu's item, a message box, the preview) stays below that
// window's loop while the next steps drive it. A step that does not come within
// its time fails the test, saying which step and what was in front, and every
// window still open is closed, so the test ends instead of hanging.
//
//   GuionTeclado g;
//   g.En("MDIfrmPpal", "menú", [] { GuionTeclado::Menu({Qt::Key_R, Qt::Key_I}); })
//    .En("FrmP470", "CUIT", [] { GuionTeclado::Teclas("20123456786"); })
//    .Caja("Registro grabado", Qt::Key_Return);
//   ASSERT_TRUE(g.Correr());
//   EXPECT_TRUE(g.Vistos().contains("FrmP470"));
//
// Header-only: it reports through GoogleTest, which only test programs link.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <gtest/gtest.h>

class GuionTeclado {
public:
    // The window the keys go to: the modal one in front, else the active one.
    static QWidget* Frente() {
        if (QWidget* m = QApplication::activePopupWidget())
            return m;
        if (QWidget* m = QApplication::activeModalWidget())
            return m;
        return QApplication::activeWindow();
    }
    // Where the keys land: the control with the focus, else the window in front.
    static QWidget* Destino() {
        if (QWidget* m = QApplication::activePopupWidget())
            return m;
        if (QWidget* f = QApplication::focusWidget())
            return f;
        return Frente();
    }
    static void Teclas(const QString& texto) {
        // One key at a time, to wherever the focus is after the one before
        // (a box that is full hands the focus on).
        for (const QChar c : texto)
            QTest::keyClicks(Destino(), QString(c));
    }
    static void Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::keyClick(Destino(), tecla, mod);
    }
    // A menu of the main window opened with Alt and its access key, then each
    // item's access key down to the item (the last one opens its window).
    static void Menu(const QList<Qt::Key>& letras) {
        if (letras.isEmpty())
            return;
        QWidget* w = Frente();
        QTest::keyClick(w ? w->windowHandle() : nullptr, letras.first(), Qt::AltModifier);
        for (qsizetype i = 1; i < letras.size(); ++i) {
            QWidget* menu = QApplication::activePopupWidget();
            if (!menu) {
                ADD_FAILURE() << "sin menú abierto para la letra " << i;
                return;
            }
            QTest::keyClick(menu, letras[i]);
        }
    }
    // A one-line description of a window for the failure message and the log.
    static QString Describir(QWidget* w) {
        if (!w)
            return QStringLiteral("(ninguna)");
        QString d = w->objectName() + QStringLiteral(" «") + w->windowTitle() + QStringLiteral("»");
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("lblTexto")))
            d += QStringLiteral(": ") + l->text();
        return d;
    }

    // A step for the window of that name, in front and with the focus inside.
    GuionTeclado& En(const QString& ventana, const QString& que, std::function<void()> hacer) {
        return Cuando(ventana + QStringLiteral(": ") + que, [ventana] { return EnFrente(ventana); }, std::move(hacer));
    }
    // A step for a message box in front whose text holds `texto`: answered with that key.
    GuionTeclado& Caja(const QString& texto, Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        return Cuando(QStringLiteral("caja «") + texto + QStringLiteral("»"),
                      [texto] {
                          if (!EnFrente(QStringLiteral("CajaMensaje")))
                              return false;
                          auto* l = Frente()->findChild<QLabel*>(QStringLiteral("lblTexto"));
                          return l && l->text().contains(texto);
                      },
                      [tecla, mod] { Tecla(tecla, mod); });
    }
    // A step with a condition of its own.
    GuionTeclado& Cuando(const QString& que, std::function<bool()> listo, std::function<void()> hacer) {
        pasos_.append({que, std::move(listo), std::move(hacer)});
        return *this;
    }

    // Runs the steps in turn; true when each ran and every window they opened
    // is closed again. `porPaso`: how long one step may wait for its window.
    bool Correr(int porPaso = 10000) {
        QEventLoop bucle;
        QTimer sondeo;
        QElapsedTimer desde;
        desde.start();
        int siguiente = 0, quieto = 0, enCurso = 0, cierres = 0;
        bool abortado = false, hecho = false;
        QWidget* visto = nullptr;
        QString ultimoVisto;
        const auto abortar = [&](const QString& porque) {
            ADD_FAILURE() << porque.toStdString() << "\n  en frente: " << Describir(Frente()).toStdString()
                          << "\n  foco: "
                          << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                          : std::string("(ninguno)"))
                          << "\n  visto: " << vistos_.join(QStringLiteral(" > ")).toStdString();
            abortado = true;
            desde.restart();
        };
        QObject::connect(&sondeo, &QTimer::timeout, [&] {
            QWidget* f = Frente();
            if (f != visto || (f && Describir(f) != ultimoVisto)) {
                visto = f;
                ultimoVisto = Describir(f);
                if (f && (vistos_.isEmpty() || vistos_.last() != ultimoVisto))
                    vistos_ << ultimoVisto;
            }
            if (abortado) {
                // The windows in front closed one by one, down to the main one.
                if (QWidget* p = QApplication::activePopupWidget())
                    p->close();
                else if (QWidget* m = QApplication::activeModalWidget())
                    m->close();
                else if (enCurso == 0)
                    bucle.quit();
                if (++cierres > 2000) {   // nothing closes: no way out but the end of the program
                    ADD_FAILURE() << "las ventanas no se cierran";
                    std::abort();
                }
                return;
            }
            if (siguiente < pasos_.size()) {
                if (siguiente > 0 && !iniciado_.value(siguiente - 1))
                    return;   // the step before has not begun yet
                if (pasos_[siguiente].listo()) {
                    if (++quieto < 3)   // its activation's reactions run first
                        return;
                    quieto = 0;
                    const int i = siguiente++;
                    desde.restart();
                    QTimer::singleShot(0, &bucle, [&, i] {
                        ++enCurso;
                        iniciado_[i] = true;
                        // An exception must not cross the event loops below the step.
                        try {
                            pasos_[i].hacer();
                        } catch (const std::exception& e) {
                            abortar(QStringLiteral("paso %1 (%2) lanzó: %3").arg(i + 1).arg(pasos_[i].que,
                                                                                    QString::fromUtf8(e.what())));
                        }
                        --enCurso;
                    });
                    return;
                }
                quieto = 0;
                if (desde.elapsed() > porPaso)
                    abortar(QStringLiteral("paso %1 de %2 no llega: %3")
                                .arg(siguiente + 1)
                                .arg(pasos_.size())
                                .arg(pasos_[siguiente].que));
                return;
            }
            if (enCurso == 0 && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()) {
                hecho = true;
                bucle.quit();
            } else if (desde.elapsed() > porPaso) {
                abortar(QStringLiteral("tras el último paso (%1) queda abierta una ventana").arg(pasos_.last().que));
            }
        });
        iniciado_.fill(false, pasos_.size());
        sondeo.start(15);
        bucle.exec();
        sondeo.stop();
        return hecho && !abortado;
    }

    // What was in front, in order, each time it changed (name «title», a box's text).
    const QStringList& Vistos() const { return vistos_; }

    static bool EnFrente(const QString& ventana) {
        QWidget* f = Frente();
        QWidget* foco = QApplication::focusWidget();
        return f && f->objectName() == ventana && f->isVisible() && f->isActiveWindow() &&
               (!foco || foco->window() == f);
    }

private:
    struct Paso {
        QString que;
        std::function<bool()> listo;
        std::function<void()> hacer;
    };
    QList<Paso> pasos_;
    QList<bool> iniciado_;
    QStringList vistos_;
};
