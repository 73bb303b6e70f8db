/*
 * Checks the form helpers: masked text assignment and whole-text selection across kinds of text
 * box, selection on focus, flashing a control, centring a window on the screen or over a
 * container, the list of loaded windows, and the amount box's key and paste filtering. The flash
 * test installs RelojPrueba, whose pauses are counted and hooked rather than slept, and uninstalls
 * it with instalarReloj(nullptr) at the end. Tests that need focus or frame geometry show their
 * window first, and wait for activation when focus is involved. The amount test changes the global
 * decimal symbol and restores it.
 */
#include "core/Globales.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/Controles.h"
#include "platform/ui/CajaMascara.h"
#include "RelojPrueba.h"
#include "platform/ui/Ventanas.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// AsignarTextoMascara takes bare digits and the mask adds its hyphens: "20123456786" shows as
// "20-12345678-6". The spy shows the assignment emits textChanged, so handlers tied to edits run.
// An empty assignment leaves digitos() empty.
TEST(Controles, SeleccionarYAsignarTextoMascara) {
    CajaMascara m(QStringLiteral("##-########-#"));
    QSignalSpy cambios(&m, &QLineEdit::textChanged);
    AsignarTextoMascara(&m, QStringLiteral("20123456786"));
    EXPECT_EQ(m.text(), QStringLiteral("20-12345678-6"));
    EXPECT_GE(cambios.count(), 1);
    SeleccionarTexto(&m);
    EXPECT_EQ(m.selectedText(), m.text());
    AsignarTextoMascara(&m, QString());
    EXPECT_EQ(m.digitos(), QString());
}

// In a multi-line box, Qt reports the line break inside the selection as U+2029. An editable combo
// is selected through its line edit. A label or a null pointer is accepted and changes nothing.
TEST(Controles, SeleccionarTextoDeOtrasCajas) {
    QPlainTextEdit varias(QStringLiteral("uno\ndos"));
    SeleccionarTexto(&varias);
    EXPECT_EQ(varias.textCursor().selectedText(), QStringLiteral("uno") + QChar(0x2029) + QStringLiteral("dos"));
    QComboBox combo;
    combo.setEditable(true);
    combo.addItem(QStringLiteral("Salta"));
    SeleccionarTexto(&combo);
    EXPECT_EQ(combo.lineEdit()->selectedText(), QStringLiteral("Salta"));
    QLabel etiqueta(QStringLiteral("x"));
    SeleccionarTexto(&etiqueta);   // no text box: nothing happens
    SeleccionarTexto(nullptr);
}

// Focus goes to a first, so that b then truly gains focus, and it gains it by a mouse reason, so
// the whole-text selection also holds when the box is entered by a click. processEvents lets the
// events from the focus change be handled before the selection is read.
TEST(Controles, SeleccionarAlEntrarConElFoco) {
    QWidget ventana;
    auto* a = new QLineEdit(QStringLiteral("uno"), &ventana);
    auto* b = new QLineEdit(QStringLiteral("Perez Juan"), &ventana);
    SeleccionarAlEntrar(b);
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    a->setFocus();
    b->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(b->selectedText(), QStringLiteral("Perez Juan"));
}

// With the test clock installed, each pause adds its milliseconds to esperado and calls alEsperar.
// The hook samples the box's Base colour at every pause and sees red, original, red, original.
// Afterwards the box has no explicitly set palette and no auto-fill, and it holds the focus taken
// from otra.
TEST(Controles, ResaltarControlDestellaYDaElFoco) {
    auto& r = RelojPrueba::instalar();
    QWidget ventana;
    auto* caja = new QLineEdit(&ventana);
    auto* otra = new QLineEdit(&ventana);
    otra->move(0, 40);
    ventana.show();
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    otra->setFocus();
    const QColor antes = caja->palette().color(QPalette::Base);
    QList<QColor> vistos;
    r.alEsperar = [&] { vistos.append(caja->palette().color(QPalette::Base)); };
    ResaltarControl(caja);
    r.alEsperar = nullptr;
    EXPECT_EQ(r.esperado, 400);   // twice 0.1 s on and 0.1 s off
    EXPECT_EQ(vistos, (QList<QColor>{QColor(255, 0, 0), antes, QColor(255, 0, 0), antes}));
    EXPECT_EQ(caja->palette().color(QPalette::Base), antes);
    EXPECT_FALSE(caja->testAttribute(Qt::WA_SetPalette));
    EXPECT_FALSE(caja->autoFillBackground());
    EXPECT_TRUE(caja->hasFocus());

    // Hidden or disabled: no flash, no error.
    r.esperado = 0;
    caja->hide();
    ResaltarControl(caja);
    otra->setEnabled(false);
    ResaltarControl(otra);
    ResaltarControl(nullptr);
    EXPECT_EQ(r.esperado, 0);
    // Uninstalls the test clock so it does not outlive this test.
    instalarReloj(nullptr);
}

// With no container, the window is centred on the primary screen using the 200×100 size it has
// when shown, not the 100×30 size it had at the call. The centres are compared after integer
// halving, which absorbs some one-pixel rounding differences.
TEST(Controles, CentrarFormularioYCargados) {
    QWidget ventana;
    // Called from the constructor, before the layout has sized the window:
    // it is centred with the size it has when it is shown.
    ventana.resize(100, 30);
    CentrarFormulario(nullptr, &ventana);
    ventana.resize(200, 100);
    ventana.show();
    const QRect p = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(ventana.frameGeometry().center().x() / 2, p.center().x() / 2);
    EXPECT_EQ(ventana.frameGeometry().center().y() / 2, p.center().y() / 2);

    QWidget contenedor;
    contenedor.setGeometry(100, 50, 400, 300);
    // Over a container, the frame's top-left is the container frame's corner plus half the
    // difference in width and height between the container frame and the window frame.
    CentrarFormulario(&contenedor, &ventana);
    const QSize marco = ventana.frameGeometry().size();
    EXPECT_EQ(ventana.frameGeometry().topLeft(),
              QPoint(contenedor.frameGeometry().left() + (contenedor.frameGeometry().width() - marco.width()) / 2,
                     contenedor.frameGeometry().top() + (contenedor.frameGeometry().height() - marco.height()) / 2));

    // Centred over a container in the screen's corner it would start off the
    // screen: it is moved wholly onto the available area.
    contenedor.setGeometry(0, 0, 100, 60);
    CentrarFormulario(&contenedor, &ventana);
    const QRect disponible = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(disponible.contains(ventana.frameGeometry()));
    EXPECT_EQ(ventana.frameGeometry().topLeft(), disponible.topLeft());
    ventana.hide();

    // FormularioCargado looks a window up by object name or by pointer. It gives 0 for a name
    // never registered and 1 after RegistrarVentanaCargada. QuitarVentana removes the registration
    // before the window goes out of scope.
    ventana.setObjectName(QStringLiteral("MDIfrmPpal"));
    EXPECT_EQ(FormularioCargado(QStringLiteral("frmPCalles")), 0);
    RegistrarVentanaCargada(&ventana);
    EXPECT_EQ(FormularioCargado(&ventana), 1);
    EXPECT_TRUE(FormularioCargado(QStringLiteral("MDIfrmPpal")));
    QuitarVentana(&ventana);
}

// A window larger than the screen's available area, centred over the screen
// or over a container: its top-left corner (caption, first fields) stays on
// the screen, the overflow goes off its right and bottom edges.
TEST(Controles, CentrarFormularioMasGrandeQueLaPantallaDejaSuEsquinaEnElla) {
    const QRect disponible = QGuiApplication::primaryScreen()->availableGeometry();
    struct Caso {
        const char* nombre;
        // A negative value makes the window smaller than the available area by that much in that
        // direction.
        int masAncha, masAlta;   // beyond the available area
        bool sobreContenedor;
    } casos[] = {
        {"mas_ancha", 200, -100, false},
        {"mas_alta", -100, 150, false},
        {"mas_ancha_y_alta_sobre_el_contenedor", 200, 150, true},
    };
    // Each case builds its own container and window. The frame size read after show must be
    // unchanged after centring, so the window is moved, never shrunk. In a direction where it is
    // larger than the area, its edge is pinned to the area's left or top; where it is smaller, it
    // lies wholly inside.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget contenedor;
        contenedor.setGeometry(disponible.left() + 50, disponible.top() + 40, 300, 200);
        QWidget ventana;
        ventana.resize(disponible.width() + c.masAncha, disponible.height() + c.masAlta);
        ventana.show();
        const QSize marco = ventana.frameGeometry().size();
        CentrarFormulario(c.sobreContenedor ? &contenedor : nullptr, &ventana);
        const QRect g = ventana.frameGeometry();
        EXPECT_EQ(g.size(), marco);
        if (c.masAncha > 0) {
            EXPECT_EQ(g.left(), disponible.left());
        } else {
            EXPECT_GE(g.left(), disponible.left());
            EXPECT_LE(g.right(), disponible.right());
        }
        if (c.masAlta > 0) {
            EXPECT_EQ(g.top(), disponible.top());
        } else {
            EXPECT_GE(g.top(), disponible.top());
            EXPECT_LE(g.bottom(), disponible.bottom());
        }
    }
}

// SimboloDecimal() is assigned through its return value, so the test saves it, sets "," and
// restores it at the end. Typing "12a-3.4.5" keeps the digits and turns the first "." into the
// decimal comma, giving "123,45". The letter, the minus and every later "." are refused, because
// only one decimal symbol may stand. The keypad's decimal key also enters the comma.
TEST(CajaImporte, TecladoYPegado) {
    const QString guardado = SimboloDecimal();
    SimboloDecimal() = QStringLiteral(",");
    CajaImporte c;
    c.show();
    c.setFocus();
    QTest::keyClicks(&c, QStringLiteral("12a-3.4.5"));
    EXPECT_EQ(c.text(), QStringLiteral("123,45"));
    QTest::keyClick(&c, Qt::Key_Backspace);
    EXPECT_EQ(c.text(), QStringLiteral("123,4"));
    c.clear();
    QTest::keyClick(&c, Qt::Key_Comma, Qt::KeypadModifier);   // the keypad decimal key
    EXPECT_EQ(c.text(), QStringLiteral(","));
    // Typed over a selection that holds the decimal symbol, the key replaces it.
    c.setText(QStringLiteral("12,50"));
    c.selectAll();
    QTest::keyClicks(&c, QStringLiteral(".5"));
    EXPECT_EQ(c.text(), QStringLiteral(",5"));
    c.setText(QStringLiteral("12,50"));
    c.setSelection(0, 2);
    QTest::keyClick(&c, Qt::Key_Period);
    EXPECT_EQ(c.text(), QStringLiteral("12,50"));   // a comma outside the selection still refuses it

    c.clear();
    // A paste is judged as a whole: "12abc" leaves the cleared box empty rather than keeping "12".
    // "1.234,50" is accepted as it stands, thousands dot included.
    QGuiApplication::clipboard()->setText(QStringLiteral("12abc"));
    c.paste();
    EXPECT_EQ(c.text(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral("1.234,50"));
    c.paste();
    EXPECT_EQ(c.text(), QStringLiteral("1.234,50"));
    SimboloDecimal() = guardado;
}
