#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/EnterSiguiente.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(CajaMascara, TraduccionDeMascaras) {
    struct Caso {
        const char *original, *qt;
    } casos[] = {
        {"##-########-#", "99-99999999-9;_"},
        {"##/####", "99/9999;_"},
        {"99", "00;_"},
        {"AaC&?", "NnxXA;_"},
        {">??", ">AA;_"},
        {"\\#N0", "\\#\\N\\0;_"},
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CajaMascara::MascaraQt(QString::fromLatin1(c.original)), QString::fromLatin1(c.qt)) << c.original;
}

TEST(CajaMascara, AsignarTextoMuestraPorLaMascaraYAvisaElCambio) {
    CajaMascara m(QStringLiteral("##-########-#"));
    QSignalSpy cambios(&m, &QLineEdit::textChanged);
    m.asignarTexto(QStringLiteral("20123456789"));
    EXPECT_EQ(m.text(), QStringLiteral("20-12345678-9"));
    EXPECT_EQ(m.digitos(), QStringLiteral("20123456789"));
    EXPECT_EQ(m.textoSinLiterales(), QStringLiteral("20123456789"));
    EXPECT_GE(cambios.count(), 1);
    m.asignarTexto(QStringLiteral("20-12345678-9"));
    EXPECT_EQ(m.digitos(), QStringLiteral("20123456789"));
    m.asignarTexto(QString());
    EXPECT_EQ(m.digitos(), QString());
    m.asignarTexto(QStringLiteral("2012"));
    EXPECT_EQ(m.digitos(), QStringLiteral("2012"));
}

TEST(CajaMascara, TecleadoParcialGuardaSeparadores) {
    CajaMascara m(QStringLiteral("##-########-#"));
    m.show();
    m.setFocus();
    m.setCursorPosition(0);
    QTest::keyClicks(&m, QStringLiteral("2012"));
    EXPECT_EQ(m.digitos(), QStringLiteral("2012"));
    EXPECT_TRUE(m.text().startsWith(QStringLiteral("20-12")));
}

TEST(CajaFecha, FormatoYLectura) {
    EXPECT_EQ(FormatearFechaAbreviada(QDate(2004, 2, 5)), QStringLiteral("05/feb/2004"));
    EXPECT_EQ(FormatearFechaAbreviada(QDate(2001, 12, 31)), QStringLiteral("31/dic/2001"));
    EXPECT_EQ(FormatearFechaAbreviada(QDate()), QString());
    struct Caso {
        const char* texto;
        QDate fecha;
    } casos[] = {
        {"05/feb/2004", QDate(2004, 2, 5)},
        {"5/ENE/2004", QDate(2004, 1, 5)},
        {"29/02/2004", QDate(2004, 2, 29)},
        {"29/feb/2003", QDate()},
        {"31/13/2004", QDate()},
        {"05/feb/04", QDate()},
        {"", QDate()},
        {"hoy", QDate()},
        {"10032024", QDate(2024, 3, 10)},     // ddmmyyyy
        {"10-03-2024", QDate(2024, 3, 10)},
        {"1-3-2024", QDate(2024, 3, 1)},
        {"1/3/2024", QDate(2024, 3, 1)},
        {"1032024", QDate()},                 // seven digits: day and month cannot be told apart
        {"31022024", QDate()},
        {"10-03/2024", QDate()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LeerFecha(QString::fromUtf8(c.texto)), c.fecha) << c.texto;
}

TEST(CajaFecha, VaciaYValida) {
    CajaFecha f;
    EXPECT_TRUE(f.estaVacia());
    EXPECT_TRUE(f.esValidaOVacia());
    f.setFecha(QDate(2004, 2, 28));
    EXPECT_EQ(f.text(), QStringLiteral("28/feb/2004"));
    f.show();
    f.setFocus();
    QTest::keyClick(&f, Qt::Key_Up);
    EXPECT_EQ(f.fecha(), QDate(2004, 2, 29));
    f.setText(QStringLiteral("31/feb/2004"));
    EXPECT_FALSE(f.esValidaOVacia());
    f.vaciar();
    EXPECT_TRUE(f.estaVacia());
    EXPECT_FALSE(f.fecha().isValid());
}

TEST(EnterSiguiente, EnterPasaAlCampoSiguiente) {
    QWidget ventana;
    auto* l = new QVBoxLayout(&ventana);
    auto* a = new QLineEdit(&ventana);
    auto* b = new CajaMascara(QStringLiteral("##"), &ventana);
    l->addWidget(a);
    l->addWidget(b);
    InstalarEnterSiguiente(&ventana);
    ventana.show();
    ventana.activateWindow();
    a->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(a->hasFocus());
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
}

// A click into the middle of a masked box, then typing, as a mouse user enters a value.
TEST(CajaMascara, UnClicEnLaCajaVaciaEscribeDesdeElPrincipioConOSinElFocoYAlEntrarEnLaLlenaSeleccionaTodo) {
    struct Caso {
        const char* nombre;
        const char* mascara;
        const char* previo;   // value in the box before the click
        const char* tecleado;
        const char* esperado;   // text() afterwards
        bool conFoco = false;   // the box has the focus before the click (a window that opens in it)
    } casos[] = {
        {"CuitVacio", "##-########-#", "", "20123456786", "20-12345678-6"},
        {"NumeroVacio", "99999", "", "742", "742"},
        {"CodigoDeActividadVacio", "######", "", "111", "111"},
        {"NumeroLlenoSeReemplaza", "99999", "12", "742", "742"},
        {"CuitLlenoSeReemplaza", "##-########-#", "30712345671", "20123456786", "20-12345678-6"},
        {"CuitVacioConElFoco", "##-########-#", "", "20123456786", "20-12345678-6", true},
        {"NumeroVacioConElFoco", "99999", "", "742", "742", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget ventana;
        auto* l = new QVBoxLayout(&ventana);
        auto* otra = new QLineEdit(&ventana);
        auto* m = new CajaMascara(QString::fromLatin1(c.mascara), &ventana);
        m->setMinimumWidth(200);
        l->addWidget(otra);
        l->addWidget(m);
        m->asignarTexto(QString::fromLatin1(c.previo));
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        if (c.conFoco)
            m->setFocus();
        else
            otra->setFocus();
        QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(m->width() / 2, m->height() / 2));
        ASSERT_TRUE(m->hasFocus());
        QTest::keyClicks(m, QString::fromLatin1(c.tecleado));
        EXPECT_EQ(m->text(), QString::fromLatin1(c.esperado));
        // A second click inside the box it is already in, now holding a value, places the cursor, as usual.
        QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(2, m->height() / 2));
        EXPECT_FALSE(m->hasSelectedText());
    }
}

// The focus handed to a masked box by the program (a window's setFocus() once a
// value is accepted) or by Tab, from another control, then typing at once: the
// digits land from the start, over the value the box held, also when the
// window writes its values into the box after giving it the focus.
TEST(CajaMascara, ElFocoDadoPorElProgramaOPorTabEntraComoUnClic) {
    struct Caso {
        const char* nombre;
        const char* mascara;
        const char* previo;   // value written from code before the focus arrives
        bool cursorAlFinal;   // the cursor left past the end, as a box visited before
        const char* trasElFoco;   // value written from code once the box has the focus (null: none)
        const char* tecleado;
        const char* esperado;   // text() afterwards
    } casos[] = {
        {"CuitVacio", "##-########-#", "", true, nullptr, "20123456786", "20-12345678-6"},
        {"CuitConCero", "##-########-#", "0", false, nullptr, "30712345671", "30-71234567-1"},
        {"CuitParcial", "##-########-#", "2012", false, nullptr, "30712345671", "30-71234567-1"},
        {"NumeroConValor", "99999", "12", false, nullptr, "742", "742"},
        {"TelefonoVacioConLiterales", "(###) ###-####", "", true, nullptr, "3514567890", "(351) 456-7890"},
        {"FechaConValor", "##/##/####", "01012024", false, nullptr, "15032024", "15/03/2024"},
        {"CuitConCeroEscritoTrasElFoco", "##-########-#", "0", false, "0", "30712345671", "30-71234567-1"},
        {"TelefonoEscritoTrasElFoco", "(###) ###-####", "", false, "351", "3514567890", "(351) 456-7890"},
    };
    for (const bool porTab : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + (porTab ? " por Tab" : " por setFocus"));
            QWidget ventana;
            auto* l = new QVBoxLayout(&ventana);
            auto* otra = new QLineEdit(&ventana);
            auto* m = new CajaMascara(QString::fromLatin1(c.mascara), &ventana);
            l->addWidget(otra);
            l->addWidget(m);
            m->asignarTexto(QString::fromLatin1(c.previo));
            if (c.cursorAlFinal)
                m->end(false);
            ventana.show();
            QApplication::setActiveWindow(&ventana);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
            otra->setFocus();
            ASSERT_TRUE(otra->hasFocus());
            if (porTab)
                QTest::keyClick(otra, Qt::Key_Tab);
            else
                m->setFocus();
            ASSERT_TRUE(m->hasFocus());
            if (c.trasElFoco)
                m->asignarTexto(QString::fromLatin1(c.trasElFoco));
            QTest::keyClicks(m, QString::fromLatin1(c.tecleado));
            EXPECT_EQ(m->text(), QString::fromLatin1(c.esperado));
            // Once the user has typed, a value written from code leaves the cursor where Qt puts it.
            m->asignarTexto(QString::fromLatin1(c.previo));
            EXPECT_FALSE(m->hasSelectedText());
        }
    }
}
