// The keyboard in the kit's windows: Tab out of a grid, Enter moving on.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>

#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/Controles.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/Constructores.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/EnterSiguiente.h"

namespace {

// A window of the kit's controls, in this tab order: box, button, option
// button, check box, grid (its Enter takes the row), last box.
struct VentanaTeclado {
    QDialog ventana;
    QStandardItemModel modelo{3, 3};
    QLineEdit* primera = new QLineEdit(&ventana);
    QPushButton* boton = Boton("cmdBoton", QStringLiteral("&Original"), &ventana);
    QRadioButton* opcion = new QRadioButton(QStringLiteral("Opción"), &ventana);
    QCheckBox* casilla = new QCheckBox(QStringLiteral("Casilla"), &ventana);
    QTableView* grilla = Grilla("dbgFilas", &modelo, &ventana);
    QLineEdit* ultima = new QLineEdit(&ventana);
    int filasElegidas = 0;

    explicit VentanaTeclado(EnterSiguiente alcance, bool predeterminado = false) {
        boton->setDefault(predeterminado);
        auto* l = new QVBoxLayout(&ventana);
        for (QWidget* w : {static_cast<QWidget*>(primera), static_cast<QWidget*>(boton), static_cast<QWidget*>(opcion),
                           static_cast<QWidget*>(casilla), static_cast<QWidget*>(grilla), static_cast<QWidget*>(ultima)})
            l->addWidget(w);
        AlPulsarEnter(grilla, [this] { ++filasElegidas; });
        InstalarEnterSiguiente(&ventana, alcance);
        grilla->setCurrentIndex(modelo.index(1, 1));
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
    // The key pressed in `desde` (which gets the focus first); the control that has the focus afterwards.
    QWidget* Pulsar(QWidget* desde, Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        desde->setFocus();
        QTest::keyClick(desde, tecla, mod);
        return QApplication::focusWidget();
    }
};

}  // namespace

TEST(TecladoKit, TabYMayusTabSalenDeLaGrillaDeSoloLectura) {
    VentanaTeclado v(EnterSiguiente::TodoControl);
    EXPECT_EQ(v.Pulsar(v.grilla, Qt::Key_Tab), v.ultima);
    EXPECT_EQ(v.Pulsar(v.grilla, Qt::Key_Backtab, Qt::ShiftModifier), v.casilla);
    EXPECT_EQ(v.grilla->currentIndex(), v.modelo.index(1, 1)) << "Tab does not walk the cells";
}

// A window that sees every key first moves on from every control, a button
// too, whose press is the Space bar's; only its default button is pressed by
// Return. A window that moves on from its boxes only leaves Return to the
// button, which is pressed.
TEST(TecladoKit, EnterPasaAlSiguienteDesdeTodoControlMenosLosQueActuanConEnter) {
    enum Control { Primera, Boton_, Opcion, Casilla, Grilla_, Ultima };
    struct Caso {
        const char* nombre;
        EnterSiguiente alcance;
        Control desde;
        Qt::Key tecla;
        Control despues;
        int pulsaciones, filas;
        bool predeterminado = false;
    } casos[] = {
        {"caja", EnterSiguiente::TodoControl, Primera, Qt::Key_Return, Boton_, 0, 0},
        {"boton_pasa_al_siguiente", EnterSiguiente::TodoControl, Boton_, Qt::Key_Return, Opcion, 0, 0},
        {"enter_del_teclado_numerico", EnterSiguiente::TodoControl, Boton_, Qt::Key_Enter, Opcion, 0, 0},
        {"espacio_pulsa_el_boton", EnterSiguiente::TodoControl, Boton_, Qt::Key_Space, Boton_, 1, 0},
        // The default button a window names is pressed, and the focus stays on it.
        {"boton_predeterminado_se_pulsa", EnterSiguiente::TodoControl, Boton_, Qt::Key_Return, Boton_, 1, 0, true},
        {"boton_de_opcion", EnterSiguiente::TodoControl, Opcion, Qt::Key_Return, Casilla, 0, 0},
        {"casilla", EnterSiguiente::TodoControl, Casilla, Qt::Key_Return, Grilla_, 0, 0},
        {"grilla_con_su_enter", EnterSiguiente::TodoControl, Grilla_, Qt::Key_Return, Grilla_, 0, 1},
        {"solo_campos_caja", EnterSiguiente::SoloCampos, Primera, Qt::Key_Return, Boton_, 0, 0},
        {"solo_campos_boton_se_pulsa", EnterSiguiente::SoloCampos, Boton_, Qt::Key_Return, Boton_, 1, 0},
        {"solo_campos_enter_del_teclado_numerico", EnterSiguiente::SoloCampos, Boton_, Qt::Key_Enter, Boton_, 1, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        VentanaTeclado v(c.alcance, c.predeterminado);
        QWidget* controles[] = {v.primera, v.boton, v.opcion, v.casilla, v.grilla, v.ultima};
        QSignalSpy pulsado(v.boton, &QPushButton::clicked);
        EXPECT_EQ(v.Pulsar(controles[c.desde], c.tecla), controles[c.despues]);
        EXPECT_EQ(pulsado.count(), c.pulsaciones);
        EXPECT_EQ(v.filasElegidas, c.filas);
    }
}

// A list whose rows open something (an answer to its activation) keeps its
// Return in a window where Enter moves on; the same list with no answer moves on.
TEST(TecladoKit, UnaListaQueAbreSuFilaConservaElEnter) {
    for (const bool abre : {true, false}) {
        SCOPED_TRACE(abre ? "abre" : "no abre");
        QDialog ventana;
        auto* lista = new QListWidget(&ventana);
        lista->addItems({QStringLiteral("uno"), QStringLiteral("dos")});
        lista->setCurrentRow(1);
        auto* siguiente = new QLineEdit(&ventana);
        auto* l = new QVBoxLayout(&ventana);
        l->addWidget(lista);
        l->addWidget(siguiente);
        QStringList abiertas;
        if (abre)
            QObject::connect(lista, &QListWidget::itemActivated, [&](QListWidgetItem* i) { abiertas << i->text(); });
        InstalarEnterSiguiente(&ventana);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Return);
        EXPECT_EQ(abiertas, abre ? QStringList{QStringLiteral("dos")} : QStringList{});
        EXPECT_EQ(QApplication::focusWidget(), abre ? static_cast<QWidget*>(lista) : siguiente);
    }
}

// A multi-line box in a window where every control moves on: Enter types its
// line there, and the focus stays in the box.
TEST(TecladoKit, EnterEnUnaCajaDeVariasLineasEscribeSuLinea) {
    struct Caso {
        const char* nombre;
        std::function<QWidget*(QWidget*)> crear;
        std::function<QString(QWidget*)> texto;
    } casos[] = {
        {"texto_plano", [](QWidget* p) -> QWidget* { return new QPlainTextEdit(p); },
         [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->toPlainText(); }},
        {"texto_con_formato", [](QWidget* p) -> QWidget* { return new QTextEdit(p); },
         [](QWidget* w) { return static_cast<QTextEdit*>(w)->toPlainText(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QDialog ventana;
        auto* l = new QVBoxLayout(&ventana);
        auto* antes = new QLineEdit(&ventana);
        QWidget* caja = c.crear(&ventana);
        auto* despues = new QLineEdit(&ventana);
        for (QWidget* w : {static_cast<QWidget*>(antes), caja, static_cast<QWidget*>(despues)}) l->addWidget(w);
        InstalarEnterSiguiente(&ventana, EnterSiguiente::TodoControl);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        caja->setFocus();
        QTest::keyClicks(caja, QStringLiteral("uno"));
        QTest::keyClick(caja, Qt::Key_Return);
        QTest::keyClicks(caja, QStringLiteral("dos"));
        EXPECT_EQ(c.texto(caja), QStringLiteral("uno\ndos"));
        EXPECT_EQ(QApplication::focusWidget(), caja);
    }
}

// Enter moves on only from the control it was typed in, never again from the
// parents it climbs through when that control lets it pass: from a box deep
// in two frames the focus goes exactly one step; a read-only multi-line box
// and a grid that keeps its Enter (with no action for it) keep the focus.
TEST(TecladoKit, EnterMueveUnPasoDesdeElControlYNoDesdeSusContenedores) {
    QDialog ventana;
    auto* l = new QVBoxLayout(&ventana);
    auto* exterior = new QGroupBox(QStringLiteral("Exterior"), &ventana);
    l->addWidget(exterior);
    auto* le = new QVBoxLayout(exterior);
    auto* interior = new QGroupBox(QStringLiteral("Interior"), exterior);
    le->addWidget(interior);
    auto* li = new QVBoxLayout(interior);
    QStandardItemModel modelo(2, 2);
    auto* primera = new QLineEdit(interior);
    auto* segunda = new QLineEdit(interior);
    auto* lectura = new QPlainTextEdit(QStringLiteral("solo lectura"), interior);
    lectura->setReadOnly(true);
    auto* grilla = new QTableView(interior);
    grilla->setModel(&modelo);
    grilla->setCurrentIndex(modelo.index(0, 0));
    ConservarEnter(grilla);
    auto* ultima = new QLineEdit(interior);
    for (QWidget* w : std::initializer_list<QWidget*>{primera, segunda, lectura, grilla, ultima}) li->addWidget(w);
    InstalarEnterSiguiente(&ventana, EnterSiguiente::TodoControl);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    struct Caso {
        const char* nombre;
        QWidget* desde;
        QWidget* despues;
    } casos[] = {
        {"caja_dentro_de_dos_marcos_un_paso", primera, segunda},
        {"texto_de_solo_lectura_se_queda", lectura, lectura},
        {"grilla_que_conserva_su_enter_se_queda", grilla, grilla},
        {"ultima_caja_vuelve_a_la_primera", ultima, primera},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        c.desde->setFocus();
        QTest::keyClick(c.desde, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), c.despues);
    }
}

// An access key that no enabled control takes (its button is off, or no
// control has it) edits no box, of any kind, entered with its text selected:
// the key arrives as X11 sends it, with its letter as text. A key a control
// takes still reaches it; AltGr letters, Ctrl keys and plain keys type as ever.
TEST(TecladoKit, UnaTeclaAltQueNadieTomaNoEscribeEnNingunaCaja) {
    QDialog ventana;
    auto* l = new QVBoxLayout(&ventana);
    auto* texto = Texto("txtTexto", SinColumna(20), &ventana);
    auto* mascara = Mascara("mskMascara", QStringLiteral(">AAAAAA"), &ventana);
    auto* monto = Monto("txtMonto", &ventana);
    auto* lineas = new QPlainTextEdit(&ventana);
    auto* numero = new QSpinBox(&ventana);
    auto* combo = new QComboBox(&ventana);
    combo->setEditable(true);
    auto* apagado = Boton("cmdApagado", QStringLiteral("&Desactivado"), &ventana);
    apagado->setEnabled(false);
    auto* activo = Boton("cmdActivo", QStringLiteral("&Original"), &ventana);
    int pulsados = 0, pulsadosApagado = 0;
    // A key presses its button at once (the click follows on a timer).
    QObject::connect(activo, &QPushButton::pressed, [&] { ++pulsados; });
    QObject::connect(apagado, &QPushButton::pressed, [&] { ++pulsadosApagado; });
    for (QWidget* w : std::initializer_list<QWidget*>{texto, mascara, monto, lineas, numero, combo, apagado, activo})
        l->addWidget(w);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

    struct Caja {
        const char* nombre;
        QWidget* caja;
        std::function<void()> llenar;
        std::function<QString()> leer;
    };
    const Caja cajas[] = {
        {"texto", texto, [&] { texto->setText(QStringLiteral("BELGRANO")); }, [&] { return texto->text(); }},
        {"máscara", mascara, [&] { AsignarTextoMascara(mascara, QStringLiteral("ART5")); },
         [&] { return mascara->text(); }},
        {"importe", monto, [&] { monto->setText(QStringLiteral("1500,50")); }, [&] { return monto->text(); }},
        {"varias líneas", lineas, [&] { lineas->setPlainText(QStringLiteral("Art. 5")); },
         [&] { return lineas->toPlainText(); }},
        {"número", numero, [&] { numero->setValue(5); }, [&] { return numero->text(); }},
        {"lista editable", combo, [&] { combo->setEditText(QStringLiteral("BELGRANO")); },
         [&] { return combo->currentText(); }},
    };
    for (const Caja& c : cajas) {
        SCOPED_TRACE(c.nombre);
        c.llenar();
        const QString antes = c.leer();
        c.caja->setFocus();
        for (const QChar letra : QStringLiteral("ABCDEFGHIJKLMNPQRSTUVWXYZ0123456789")) {
            SeleccionarTexto(c.caja);
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key(letra.unicode()),
                                QString(letra.toLower()), Qt::AltModifier);
            EXPECT_EQ(c.leer(), antes) << "Alt+" << QString(letra).toStdString();
        }
        EXPECT_EQ(QApplication::focusWidget(), c.caja->focusProxy() ? c.caja->focusProxy() : c.caja);
    }
    EXPECT_EQ(pulsadosApagado, 0);
    EXPECT_EQ(pulsados, 0);

    // The enabled button's key presses it, and types nothing.
    texto->setFocus();
    texto->selectAll();
    QTest::sendKeyEvent(QTest::Click, texto, Qt::Key_O, QStringLiteral("o"), Qt::AltModifier);
    EXPECT_EQ(pulsados, 1);
    EXPECT_EQ(texto->text(), QStringLiteral("BELGRANO"));
    // AltGr types its character in either form a system gives it (Ctrl+Alt on
    // Windows, Alt with the group switch on X11); so does a plain key.
    const struct {
        const char* nombre;
        Qt::KeyboardModifiers altGr;
    } formas[] = {{"Ctrl+Alt", Qt::ControlModifier | Qt::AltModifier},
                  {"Alt con el cambio de grupo", Qt::AltModifier | Qt::GroupSwitchModifier}};
    for (const auto& f : formas) {
        SCOPED_TRACE(f.nombre);
        texto->setFocus();
        texto->setText(QString());
        QTest::sendKeyEvent(QTest::Click, texto, Qt::Key_Q, QStringLiteral("@"), f.altGr);
        QTest::sendKeyEvent(QTest::Click, texto, Qt::Key_X, QStringLiteral("x"), Qt::NoModifier);
        EXPECT_EQ(texto->text(), QStringLiteral("@x"));
    }
}
