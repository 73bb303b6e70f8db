/*
 * Tests the message box two ways: as a real dialog, and through the scripted double
 * DialogosPrueba, which answers MsgBox calls from a queue and records each box it is asked to
 * show. CajaMensaje::exec() blocks in its own event loop until the box is answered. So the
 * real-box tests post a zero-delay timer before exec(); it fires inside that loop, while the box
 * is showing, and clicks a button or sends a key. AyudaPrueba::instalar swaps in a recorder for
 * help requests, so the Help button is checked without opening a help viewer. The last test goes
 * back to the real boxes through instalarDialogos(nullptr).
 */
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaMensaje.h"
#include "DialogosPrueba.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>

// The real box: the Help button opens the help and the box stays open until a
// real answer; each button gives its Windows code.
TEST(CajaMensaje, AyudaNoCierraYLuegoResponde) {
    // The recorder's pedidos list gets one entry per help request, holding the file and the
    // context number the box passed.
    auto& ayuda = AyudaPrueba::instalar();
    CajaMensaje caja(QStringLiteral("¿Compacta?"), Botones::SiNo, Icono::Pregunta, QStringLiteral("Atención"),
                     QStringLiteral("zrt-Zeroze.hlp"), 16);
    ASSERT_NE(caja.botonAyuda(), nullptr);
    EXPECT_EQ(caja.boton(vbYes)->text(), QStringLiteral("&Sí"));
    EXPECT_EQ(caja.boton(vbNo)->text(), QStringLiteral("&No"));
    bool abiertaTrasAyuda = false;
    // The timer is parented to the box, so it dies with it. It only runs once exec() has started
    // the modal loop, which is why the clicks come from inside the lambda and not before exec().
    QTimer::singleShot(0, &caja, [&] {
        caja.botonAyuda()->click();
        // Visibility is read between the Help click and the No click. If Help closed the box, this
        // would already be false.
        abiertaTrasAyuda = caja.isVisible();
        caja.boton(vbNo)->click();
    });
    caja.exec();
    EXPECT_TRUE(abiertaTrasAyuda);
    EXPECT_EQ(caja.respuesta(), vbNo);
    // Exactly one request: the No click must not ask for help, and the Help click must ask only
    // once.
    ASSERT_EQ(ayuda.pedidos.size(), 1);
    EXPECT_EQ(ayuda.pedidos[0].archivo, QStringLiteral("zrt-Zeroze.hlp"));
    EXPECT_EQ(ayuda.pedidos[0].contexto, 16);
}

TEST(CajaMensaje, BotonesYEscape) {
    // codigos holds the Windows codes of the buttons the box must contain; escape is the answer
    // Escape must give.
    struct Caso {
        Botones botones;
        QList<int> codigos;
        int escape;
    };
    const Caso casos[] = {
        {Botones::Aceptar, {vbOK}, vbOK},
        {Botones::AceptarCancelar, {vbOK, vbCancel}, vbCancel},
        {Botones::SiNo, {vbYes, vbNo}, vbNo},
        {Botones::SiNoCancelar, {vbYes, vbNo, vbCancel}, vbCancel},
        {Botones::ReintentarCancelar, {vbRetry, vbCancel}, vbCancel},
    };
    for (const Caso& c : casos) {
        CajaMensaje caja(QStringLiteral("x"), c.botones, Icono::Informacion, QStringLiteral("t"), {}, 0);
        EXPECT_EQ(caja.botonAyuda(), nullptr);
        // The button count equals the code count, so a box without a help file adds no Help button
        // or any other extra button.
        EXPECT_EQ(caja.findChildren<QPushButton*>().size(), c.codigos.size());
        for (int codigo : c.codigos) {
            // Each code gets a fresh box, because a box answers only once and caja is kept
            // unanswered for the Escape check below.
            CajaMensaje otra(QStringLiteral("x"), c.botones, Icono::Informacion, QStringLiteral("t"), {}, 0);
            ASSERT_NE(otra.boton(codigo), nullptr) << codigo;
            QTimer::singleShot(0, &otra, [&] { otra.boton(codigo)->click(); });
            otra.exec();
            EXPECT_EQ(otra.respuesta(), codigo);
        }
        // Escape gives the box's way out. For example, SiNo has no Cancel, so Escape answers vbNo;
        // a box with only Aceptar answers vbOK.
        QTimer::singleShot(0, &caja, [&] { QTest::keyClick(&caja, Qt::Key_Escape); });
        caja.exec();
        EXPECT_EQ(caja.respuesta(), c.escape);
    }
}

// The chosen button has the focus when the box opens and Enter answers it;
// without a choice (or with a code the box lacks) the first button does.
TEST(CajaMensaje, BotonPredeterminadoTomaElFocoYResponde) {
    struct Caso {
        const char* nombre;
        Botones botones;
        // pedido is the default asked of the box, with 0 for none; esperado is the button that
        // must end up as the default.
        int pedido, esperado;
    };
    const Caso casos[] = {
        {"SiNo con No", Botones::SiNo, vbNo, vbNo},
        {"SiNo sin elegir", Botones::SiNo, 0, vbYes},
        {"SiNoCancelar con Cancelar", Botones::SiNoCancelar, vbCancel, vbCancel},
        {"SiNoCancelar con No", Botones::SiNoCancelar, vbNo, vbNo},
        {"ReintentarCancelar con Cancelar", Botones::ReintentarCancelar, vbCancel, vbCancel},
        {"AceptarCancelar con un botón que no tiene", Botones::AceptarCancelar, vbNo, vbOK},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CajaMensaje caja(QStringLiteral("¿Sigue?"), c.botones, Icono::Pregunta, QStringLiteral("t"), {}, 0, c.pedido);
        ASSERT_EQ(caja.botonPredeterminado(), caja.boton(c.esperado));
        QWidget* conFoco = nullptr;
        bool predeterminado = false;
        // Focus and the default flag are read inside the loop, once the box is shown, because the
        // focus is settled only then.
        QTimer::singleShot(0, &caja, [&] {
            conFoco = caja.focusWidget();
            predeterminado = caja.boton(c.esperado)->isDefault();
            // Return goes to the box, not to a button, so the answer proves that the default
            // button is the one Enter triggers.
            QTest::keyClick(&caja, Qt::Key_Return);
        });
        caja.exec();
        EXPECT_EQ(conFoco, caja.boton(c.esperado));
        EXPECT_TRUE(predeterminado);
        EXPECT_EQ(caja.respuesta(), c.esperado);
    }
}

// The scripted boxes record the default button, so a window test can assert a
// question defaults to No; a default the box does not have fails the test.
TEST(DialogosPrueba, RegistraElBotonPredeterminado) {
    auto& d = DialogosPrueba::instalar();
    // Three answers are queued in order, one for each box below. The third box still uses up its
    // answer even though it also fails.
    d.responder(vbYes).responder(vbOK).responder(vbOK);
    MsgBoxPredeterminado(QStringLiteral("¿Borra?"), Botones::SiNo, vbNo, Icono::Pregunta, QStringLiteral("Atención"));
    MsgBox(QStringLiteral("Listo"));
    // Asking for vbNo on a box that has only Aceptar must produce a non-fatal failure whose
    // message contains the box text "mal". The box is recorded all the same, with vbOK as its
    // default.
    EXPECT_NONFATAL_FAILURE(MsgBoxPredeterminado(QStringLiteral("mal"), Botones::Aceptar, vbNo), "mal");
    ASSERT_EQ(d.cajas.size(), 3);
    EXPECT_EQ(d.cajas[0].predeterminado, vbNo);
    EXPECT_EQ(d.cajas[0].titulo, QStringLiteral("Atención"));
    EXPECT_EQ(d.cajas[1].predeterminado, vbOK);
    EXPECT_EQ(d.cajas[2].predeterminado, vbOK);
}

TEST(DialogosPrueba, RespondeDeLaColaYRegistra) {
    auto& d = DialogosPrueba::instalar();
    d.responder(vbRetry).responder(vbCancel);
    EXPECT_EQ(MsgBox(QStringLiteral("uno"), Botones::ReintentarCancelar, Icono::Informacion, QStringLiteral("Atención")), vbRetry);
    EXPECT_EQ(MsgBox(QStringLiteral("dos"), Botones::ReintentarCancelar, Icono::Pregunta, QStringLiteral("T")), vbCancel);
    ASSERT_EQ(d.cajas.size(), 2);
    EXPECT_EQ(d.cajas[0].texto, QStringLiteral("uno"));
    EXPECT_EQ(d.cajas[0].titulo, QStringLiteral("Atención"));
    EXPECT_EQ(d.cajas[1].icono, Icono::Pregunta);
    EXPECT_EQ(d.cajas[1].botones, Botones::ReintentarCancelar);
    // pendientes counts the queued answers not yet used, so 0 means no answer was left over.
    EXPECT_EQ(d.pendientes(), 0);
}

TEST(DialogosPrueba, CajaInesperadaFallaLaPrueba) {
    auto& d = DialogosPrueba::instalar();
    int r = 0;
    // With nothing queued, a box fails the test with its text in the message and answers vbCancel.
    // It is still recorded, as the next check shows.
    EXPECT_NONFATAL_FAILURE(r = MsgBox(QStringLiteral("sorpresa"), Botones::SiNo), "sorpresa");
    EXPECT_EQ(r, vbCancel);
    EXPECT_EQ(d.cajas.size(), 1);
}

// A box without a title carries the application title; CR separates lines;
// the icon is shown only when one is asked for.
TEST(CajaMensaje, TituloTextoEIcono) {
    struct Caso {
        QString titulo, tituloVisto;
        Icono icono;
        bool conImagen;
    } casos[] = {
        {QString(), QStringLiteral("ZRT-Zeroze"), Icono::Critico, true},
        {QStringLiteral("Atención"), QStringLiteral("Atención"), Icono::Ninguno, false},
    };
    for (const Caso& c : casos) {
        // The box text uses a lone CR as its line break; the label must show it as a line feed.
        CajaMensaje caja(QStringLiteral("Error Nº: 3022\rLa información ya existe"), Botones::Aceptar, c.icono, c.titulo,
                         QStringLiteral("ZRT-ZEROZE.hlp"), 7);
        EXPECT_EQ(caja.windowTitle(), c.tituloVisto);
        auto* texto = caja.findChild<QLabel*>(QStringLiteral("lblTexto"));
        ASSERT_NE(texto, nullptr);
        EXPECT_EQ(texto->text(), QStringLiteral("Error Nº: 3022\nLa información ya existe"));
        // The imgIcono label exists only when an icon is asked for, so Icono::Ninguno leaves it
        // out.
        EXPECT_EQ(caja.findChild<QLabel*>(QStringLiteral("imgIcono")) != nullptr, c.conImagen);
        ASSERT_NE(caja.botonAyuda(), nullptr);
        EXPECT_EQ(caja.botonAyuda()->text(), QStringLiteral("Ayuda"));
        EXPECT_EQ(caja.boton(vbOK)->text(), QStringLiteral("Aceptar"));
    }
}

// A box shown right after another window closed, while no window is active yet,
// still belongs to the program's window (centred over it, not over the screen)
// and hands the keyboard back to it when answered.
TEST(CajaMensaje, SinVentanaActivaPerteneceALaUltimaYLeDevuelveElTeclado) {
    QWidget principal;
    principal.setWindowTitle(QStringLiteral("principal"));
    principal.show();
    QDialog anterior(&principal);
    anterior.show();
    anterior.activateWindow();
    QCoreApplication::processEvents();
    // Hiding the dialog and clearing the active window rebuilds the moment between two windows,
    // when none is active.
    anterior.hide();
    QApplication::setActiveWindow(nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);

    instalarDialogos(nullptr);   // the real boxes
    QWidget* duenio = nullptr;
    // This timer has no context object. It fires inside MsgBox's modal loop, finds the visible
    // CajaMensaje among the top-level widgets, records its parent and answers OK.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* caja = qobject_cast<CajaMensaje*>(w); caja && caja->isVisible()) {
                duenio = caja->parentWidget();
                caja->boton(vbOK)->click();
            }
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Bases de Datos Compactada"), Botones::Aceptar, Icono::Informacion,
                     QStringLiteral("ZRT")),
              vbOK);
    EXPECT_EQ(duenio, &principal);
    // Window activation arrives asynchronously, so QTRY_COMPARE keeps polling until the main
    // window is active again or the wait times out.
    QTRY_COMPARE(QApplication::activeWindow(), &principal);
}
