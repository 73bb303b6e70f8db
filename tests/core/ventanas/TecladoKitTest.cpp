// The keyboard in the kit's windows: Tab out of a grid, Enter moving on.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "core/ventanas/Acciones.h"
#include "core/ventanas/Constructores.h"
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

    explicit VentanaTeclado(EnterSiguiente alcance) {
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

TEST(TecladoKit, EnterPasaAlSiguienteDesdeTodoControlMenosLaGrillaConAccionPropia) {
    enum Control { Primera, Boton_, Opcion, Casilla, Grilla_, Ultima };
    struct Caso {
        const char* nombre;
        EnterSiguiente alcance;
        Control desde;
        Qt::Key tecla;
        Control despues;
        int pulsaciones, filas;
    } casos[] = {
        {"caja", EnterSiguiente::TodoControl, Primera, Qt::Key_Return, Boton_, 0, 0},
        {"boton_no_se_pulsa", EnterSiguiente::TodoControl, Boton_, Qt::Key_Return, Opcion, 0, 0},
        {"enter_del_teclado_numerico", EnterSiguiente::TodoControl, Boton_, Qt::Key_Enter, Opcion, 0, 0},
        {"boton_de_opcion", EnterSiguiente::TodoControl, Opcion, Qt::Key_Return, Casilla, 0, 0},
        {"casilla", EnterSiguiente::TodoControl, Casilla, Qt::Key_Return, Grilla_, 0, 0},
        {"espacio_pulsa_el_boton", EnterSiguiente::TodoControl, Boton_, Qt::Key_Space, Boton_, 1, 0},
        {"grilla_con_su_enter", EnterSiguiente::TodoControl, Grilla_, Qt::Key_Return, Grilla_, 0, 1},
        {"solo_campos_caja", EnterSiguiente::SoloCampos, Primera, Qt::Key_Return, Boton_, 0, 0},
        {"solo_campos_boton_se_queda", EnterSiguiente::SoloCampos, Boton_, Qt::Key_Return, Boton_, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        VentanaTeclado v(c.alcance);
        QWidget* controles[] = {v.primera, v.boton, v.opcion, v.casilla, v.grilla, v.ultima};
        QSignalSpy pulsado(v.boton, &QPushButton::clicked);
        EXPECT_EQ(v.Pulsar(controles[c.desde], c.tecla), controles[c.despues]);
        EXPECT_EQ(pulsado.count(), c.pulsaciones);
        EXPECT_EQ(v.filasElegidas, c.filas);
    }
}
