#pragma once
// The fixture of the stamp editors' window tests: agents of every kind, today
// 2002-08-20, and the steps the tests drive the real windows with.
//   class Autos : public EditorSellosPrueba { ... };
//   Abrir<FrmP473>(); Escribir("TxtTasacion", "25000"); Elegir("DBCNat", "T");
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "DialogosPrueba.h"
#include "PruebaVentana.h"
#include "RelojPrueba.h"

namespace SellosPrueba {
// Agents by kind: 0 to 4, a CUIT with a taxpayer row and no agent row, and a valid CUIT with no taxpayer row.
inline constexpr qint64 kNotario = 20123456786;   // kind 1
inline constexpr qint64 kTipo0 = 20123456700, kTipo2 = 20123456719, kTipo3 = 20123456727, kTipo4 = 20123456735;
inline constexpr qint64 kSinAgente = 20123456751;
inline constexpr qint64 kSinFila = 20123456743;
}  // namespace SellosPrueba

class EditorSellosPrueba : public PruebaVentana {
protected:
    void SetUp() override {
        PruebaVentana::SetUp();
        using namespace SellosPrueba;
        relojPrueba->momento = QDateTime(QDate(2002, 8, 20), QTime(10, 0));
        const qint64 agentes[] = {kNotario, kTipo0, kTipo2, kTipo3, kTipo4};
        const int tipos[] = {1, 0, 2, 3, 4};
        for (int i = 0; i < 5; ++i) {
            Sql("INSERT INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont) VALUES (?, ?, 'D')",
                {agentes[i], QStringLiteral("AGENTE %1").arg(tipos[i])});
            Sql("INSERT INTO \"0719ParAgen\" (nCuit, nSellTipo) VALUES (?, ?)", {agentes[i], tipos[i]});
        }
        Sql("INSERT INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont) VALUES (?, 'SIN AGENTE', 'D')", {kSinAgente});
    }
    void TearDown() override {
        ventana_.reset();
        PruebaVentana::TearDown();
    }

public:   // the case tables' steps use them
    template <class T>
    T* Abrir() {
        auto* v = new T;
        ventana_.reset(v);
        v->show();
        QApplication::setActiveWindow(v);
        EXPECT_TRUE(QTest::qWaitForWindowActive(v));
        C<QPushButton>("cmdAyuda")->setFocus();   // a start that runs no box's leave step
        return v;
    }
    // The window active again once a picker it showed has closed (the offscreen platform does not give it back).
    void Reactivar() {
        QApplication::setActiveWindow(v());
        EXPECT_TRUE(QTest::qWaitForWindowActive(v()));
    }
    QWidget* v() const { return ventana_.get(); }
    template <class W = QLineEdit>
    W* C(const char* nombre) const { return Control<W>(v(), nombre); }
    void Escribir(const char* nombre, const QString& texto) const { ::Escribir(C(nombre), texto); }
    // Chooses the item of that code in a nature list, as the user's click does.
    void Elegir(const char* lista, const char* codigo) {
        auto* n = C<QComboBox>(lista);
        const int i = n->findData(QString::fromLatin1(codigo));
        n->setCurrentIndex(i);
        emit n->activated(i);
    }
    QString Foco() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    QString UltimaCaja() const { return dialogos->cajas.isEmpty() ? QString() : dialogos->cajas.last().texto; }
    std::unique_ptr<QWidget> ventana_;
};
