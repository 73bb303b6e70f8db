#pragma once
// The base of every window test, whatever the subsystem: a fresh database file
// made from data/schema.sql (with or without the sample reference data, plus
// the fixture's own SQL) opened as the program's database, the scripted
// services installed, and the program-wide state put back in TearDown, which
// gtest runs even after a failed assertion: window factories, TipoSelloFiltro,
// the taxpayer pick-list's kind, the clipboard and the installed services.
//   class Frmp470 : public PruebaVentana {
//   protected:
//       Frmp470() { opciones.sql = "INSERT INTO [0719Call] VALUES (10, 'SAN MARTIN');"; }
//   };
//   TEST_F(Frmp470, ...) {
//       frmP470 v; v.show();
//       Escribir(Control<QLineEdit>(&v, "mskCuit"), "20123456786");
//       AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* l) { l->Responder(); });
//       QTest::keyClick(...);   // opens the list; the answer above is given inside its modal loop
//       EXPECT_EQ(dialogos->cajas.at(0).texto, "...");
//   }
#include <QApplication>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "core/principal/FabricaVentanas.h"

class AyudaPrueba;
class DialogosPrueba;
class QLineEdit;
class RelojPrueba;

struct OpcionesPruebaVentana {
    OpcionesBasePrueba base;   // sample reference data, ULTRET
    QString sql;               // statements run on the fresh database (the fixture's rows)
};

class PruebaVentana : public CarpetaPrueba {
protected:
    void SetUp() override;
    void TearDown() override;

    // Scripted boxes, help and clock, fixed regional symbols (",", "."), fresh.
    void InstalarServicios();
    // Runs a statement on the test database.
    void Sql(const QString& sql, const QVariantList& params = {});
    qlonglong Cantidad(const QString& tabla, const QString& condicion = "1=1");
    // The barcode font loaded and each report template (its file name) copied
    // from the sources' rpt folder into the test folder, where the print reads it.
    void PrepararInformes(const QStringList& plantillas);
    // The texts of the message boxes shown so far, in order.
    QStringList Textos() const;
    // Shows the window and makes it the active one, as the user's click does
    // (the offscreen platform does not by itself); true once it is.
    static bool MostrarActiva(QWidget* ventana);
    // Two boxes that would take the focus from each other for ever: once
    // `tope` message boxes have come the window is turned off (a flash gives
    // no focus to a control that is off), so the loop ends and the test sees
    // how many came. Until the test ends.
    void CortarBucleDeFoco(QWidget* ventana, int tope = 10);
    // From the box desde (reached with PasarSinRechazo), mover takes the focus
    // away: one message box, mensaje, the focus back on desde, the window on.
    void RechazaUnaVez(QWidget* ventana, QLineEdit* desde, const std::function<void()>& mover,
                       const QString& mensaje);
    // Alt+tecla where the focus is, for a button's access key: its click is
    // animated, so this waits for a message box (up to 2 s).
    void PulsarAccesoDeBoton(Qt::Key tecla);

    // The window's control of that objectName; a missing one fails the test (and gives nullptr).
    template <class T = QWidget>
    static T* Control(QWidget* ventana, const char* nombre) {
        T* c = ventana->findChild<T*>(nombre);
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }

    OpcionesPruebaVentana opciones;   // set in the fixture's constructor
    DialogosPrueba* dialogos = nullptr;
    AyudaPrueba* ayudaPrueba = nullptr;
    RelojPrueba* relojPrueba = nullptr;
    QString rutaBase;

private:
    std::function<void()> corteBucle_;
};

// Types into a box and leaves it with Tab, as the user does: the focus, the
// whole text replaced, the leave step run.
void Escribir(QLineEdit* caja, const QString& texto);

// The focus moved to destino from the box that has it, the way a user gets
// past a box its leave check refuses: that box mended ("1") first, then given
// its text back.
void PasarSinRechazo(QLineEdit* destino);

// Answers the next modal window: once the modal loop the test is about to
// start is running, accion gets the modal window, which must be a T (the test
// fails otherwise). Call it right before the step that opens the window.
template <class T>
void AlAbrirseModal(std::function<void(T*)> accion) {
    QTimer::singleShot(0, [accion = std::move(accion)] {
        auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(modal, nullptr) << "no se abrió la ventana modal esperada";
        accion(modal);
    });
}

// A stand-in registered as a window of the factory: it records each load
// (with its parent and the "Tag" read when it is shown) and closes as soon as
// it is shown, so the code that showed it modally goes on.
//   VentanaFalsa f;
//   RegistrarVentana("frmp110a", f.fabrica());
//   ...; EXPECT_EQ(f.cargas, 1);
struct VentanaFalsa {
    int cargas = 0;
    QWidget* padre = nullptr;
    QString tag;
    FabricaVentana fabrica();
};
