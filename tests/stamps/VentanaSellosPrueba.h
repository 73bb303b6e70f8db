#pragma once
// What every stamp window test drives its window with: the window under test,
// opened afresh and active with the focus on a button (so no box's leave step
// runs), its controls by name, the focus, and the texts of the boxes shown.
//   class Cierre : public VentanaSellosPrueba { ... };
//   Abrir<frmP351>(); C<QCheckBox>("chkRetenciones")->setChecked(true); EXPECT_EQ(Foco(), "mskAno");
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>

#include "DialogosPrueba.h"
#include "PruebaVentana.h"

class VentanaSellosPrueba : public PruebaVentana {
protected:
    void TearDown() override {
        ventana_.reset();
        PruebaVentana::TearDown();
    }

public:   // the case tables' steps use them
    template <class T>
    T* Abrir(const char* foco = "cmdSalir") {
        auto* v = new T;
        ventana_.reset(v);
        EXPECT_TRUE(MostrarActiva(v));
        C<QPushButton>(foco)->setFocus();
        return v;
    }
    QWidget* v() const { return ventana_.get(); }
    template <class W = QLineEdit>
    W* C(const char* nombre) const { return Control<W>(v(), nombre); }
    QString Foco() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // What the user reads on a control: a button's or a frame's text, else the caption tied to it ("" when none).
    QString TextoDe(const char* nombre) const {
        QWidget* w = C<QWidget>(nombre);
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w))
            return g->title();
        for (QLabel* l : v()->findChildren<QLabel*>())
            if (l->buddy() == w)
                return l->text();
        return QString();
    }
    QString UltimaCaja() const { return dialogos->cajas.isEmpty() ? QString() : dialogos->cajas.last().texto; }
    std::unique_ptr<QWidget> ventana_;
};
