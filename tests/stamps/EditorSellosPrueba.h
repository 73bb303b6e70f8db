#pragma once
// The fixture of the stamp editors' window tests: agents of every kind, today
// 2002-08-20, and the steps the tests drive the real windows with.
//   class Autos : public EditorSellosPrueba { ... };
//   Abrir<FrmP473>(); Escribir("TxtTasacion", "25000"); Elegir("DBCNat", "T");
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QList>
#include <QTest>
#include <functional>

#include "RelojPrueba.h"
#include "VentanaSellosPrueba.h"

namespace SellosPrueba {
// Agents by kind: 0 to 4, a CUIT with a taxpayer row and no agent row, and a valid CUIT with no taxpayer row.
inline constexpr qint64 kNotario = 20123456786;   // kind 1
inline constexpr qint64 kTipo0 = 20123456700, kTipo2 = 20123456719, kTipo3 = 20123456727, kTipo4 = 20123456735;
inline constexpr qint64 kSinAgente = 20123456751;
inline constexpr qint64 kSinFila = 20123456743;
}  // namespace SellosPrueba

// A case of a window's checks before a save: what breaks the window its test's Llenar() left valid, the
// message ("" when the confirmation comes) and the field that gets the focus.
template <class Prueba>
struct CasoGuardar {
    const char* nombre;
    std::function<void(Prueba&)> romper;
    const char* mensaje;
    const char* foco;
};

class EditorSellosPrueba : public VentanaSellosPrueba {
protected:
    void SetUp() override {
        VentanaSellosPrueba::SetUp();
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

public:   // the case tables' steps use them
    template <class T>
    T* Abrir() {
        return VentanaSellosPrueba::Abrir<T>("cmdAyuda");   // a start that runs no box's leave step
    }
    // The window active again once a picker it showed has closed (the offscreen platform does not give it back).
    void Reactivar() {
        QApplication::setActiveWindow(v());
        EXPECT_TRUE(QTest::qWaitForWindowActive(v()));
    }
    void Escribir(const char* nombre, const QString& texto) const { ::Escribir(C(nombre), texto); }
    // Chooses the item of that code in a nature list, as the user's click does.
    void Elegir(const char* lista, const char* codigo) {
        auto* n = C<QComboBox>(lista);
        const int i = n->findData(QString::fromLatin1(codigo));
        n->setCurrentIndex(i);
        emit n->activated(i);
    }
    // For each case, on the window opened afresh, filled valid and broken, "&Actualizar" shows one box: the
    // case's message (error icon, the application's title) with the focus on its field, or the confirmation
    // (answered No).
    template <class Ventana, class Prueba>
    void ComprobarAntesDeGuardar(const QList<CasoGuardar<Prueba>>& casos) {
        auto& t = static_cast<Prueba&>(*this);
        for (const CasoGuardar<Prueba>& c : casos) {
            Abrir<Ventana>();
            t.Llenar();
            c.romper(t);
            dialogos->cajas.clear();
            dialogos->responder(*c.mensaje ? vbOK : vbNo);
            C<QPushButton>("cmdAct")->click();
            ASSERT_EQ(dialogos->cajas.size(), 1) << c.nombre;
            if (*c.mensaje) {
                EXPECT_EQ(UltimaCaja(), QString::fromUtf8(c.mensaje)) << c.nombre;
                EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico) << c.nombre;
                EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("ZRT-Zeroze")) << c.nombre;
                EXPECT_EQ(Foco(), QString::fromLatin1(c.foco)) << c.nombre;
            } else {
                EXPECT_EQ(UltimaCaja(), QStringLiteral("Confirma la actualización?.")) << c.nombre;
            }
        }
    }
};
