// The kit's one text rule, driven through the boxes the builders make: what a
// user pastes, types or composes is what the box holds, in Windows-1252.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "DialogosPrueba.h"
#include "EntradaPrueba.h"
#include "core/ventanas/Constructores.h"
#include "platform/ui/CaracteresControl.h"
#include "platform/ui/CajaMascara.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

using Via = ViaDeEntrada;
const auto& vias = ViasDeEntrada;

// A window with one box of each kind the kit builds for free text, captioned.
struct Ventana {
    QWidget w;
    QLineEdit* texto = Texto("txtcRazSoc", SinColumna(30), &w);
    CajaMascara* mascara = Mascara("mskChequeBanco", SinColumna(30), &w);
    Ventana() {
        w.setWindowTitle(QStringLiteral("Percepciones"));
        Rotulo(QStringLiteral("&Razón Social:"), texto);
        Rotulo(QStringLiteral("Banco:"), mascara);
        w.show();
    }
    QList<QLineEdit*> cajas() const { return {texto, mascara}; }
};

// Each text put in the middle of "AB": the box holds the text as NFC, without
// control or invisible characters, the cursor right after what was put in.
TEST(ReglaTexto, LoPegadoTecleadoOCompuestoQuedaEnNfcSinInvisiblesYElCursorTrasLoPuesto) {
    struct Caso {
        const char* nombre;
        QString puesto;
        QString queda;   // between "A" and "B"
    };
    const Caso casos[] = {
        {"letra y acento combinado", U("JOSE\u0301 PEREZ"), U("JOSÉ PEREZ")},
        {"eñe descompuesta", U("PEN\u0303A"), U("PEÑA")},
        {"siguiente línea C1 (U+0085)", U("JOSE") + QChar(0x85) + U(" PEREZ"), U("JOSE PEREZ")},
        {"otro control C1 (U+009F)", U("X") + QChar(0x9F), U("X")},
        {"separador de línea", U("JOSE\u2028PEREZ"), U("JOSEPEREZ")},
        {"separador de párrafo", U("JOSE\u2029PEREZ"), U("JOSEPEREZ")},
        {"espacio de ancho cero", U("JO\u200BSE"), U("JOSE")},
        {"marca de orden de bytes", U("\uFEFFJOSE"), U("JOSE")},
        {"invisible entre la letra y su acento", U("E\u200B\u0301"), U("É")},
        {"TAB antes de una letra", U("\tX"), U("X")},
        {"0x1F, el último control", U("X") + QChar(0x1F) + U("Y"), U("XY")},
        {"0x20, el primer carácter común", U("X Y"), U("X Y")},
        {"Windows-1252 tal cual", U("Peña º “€” – ©"), U("Peña º “€” – ©")},
    };
    for (const Via& via : vias)
        for (const Caso& c : casos) {
            Ventana v;
            for (QLineEdit* caja : v.cajas()) {
                SCOPED_TRACE(std::string(via.nombre) + ", " + c.nombre + ", " + caja->objectName().toStdString());
                caja->setFocus();
                caja->setText(QStringLiteral("AB"));
                caja->setCursorPosition(1);
                via.poner(caja, c.puesto);
                EXPECT_EQ(caja->text(), U("A") + c.queda + U("B"));
                EXPECT_EQ(caja->cursorPosition(), 1 + c.queda.size());
            }
        }
}

// A character Windows-1252 lacks refuses the whole edit: the box keeps what it
// had, the cursor where the edit began, and one message names the box and
// the character.
TEST(ReglaTexto, UnCaracterQueWindows1252NoTieneRechazaLoPuestoNombrandoLaCajaYElCaracter) {
    struct Caso {
        const char* nombre;
        QString puesto;
        const char* caracter;
        const char* codigo;
    };
    const Caso casos[] = {
        {"ele polaca", U("Ł"), "Ł", "U+0141"},
        {"acento sin letra que lo tome", U("Q\u0301"), "\u0301", "U+0301"},
        {"fuera del plano básico", U("\U0001F600"), "\U0001F600", "U+1F600"},
        {"comilla angular simple sí, flecha no", U("‹→"), "→", "U+2192"},
    };
    const std::pair<const char*, const char*> nombres[] = {{"txtcRazSoc", "Razón Social"},
                                                           {"mskChequeBanco", "Banco"}};
    for (const Via& via : vias)
        for (const Caso& c : casos) {
            Ventana v;
            for (const auto& [objeto, rotulo] : nombres) {
                SCOPED_TRACE(std::string(via.nombre) + ", " + c.nombre + ", " + objeto);
                auto& d = DialogosPrueba::instalar();
                d.responderSiempre(vbOK);
                QLineEdit* caja = v.w.findChild<QLineEdit*>(QString::fromLatin1(objeto));
                caja->setFocus();
                caja->setText(QStringLiteral("AB"));
                caja->setCursorPosition(1);
                // An edit the rule cleaned first: the refusal goes back to what the box showed.
                via.poner(caja, U("\u200BX"));
                ASSERT_EQ(caja->text(), U("AXB"));
                via.poner(caja, c.puesto);
                // Typed one key at a time, the keys before the refused one stay.
                const qsizetype antes = via.nombre == std::string("tecleado") ? c.puesto.indexOf(U(c.caracter)) : 0;
                EXPECT_EQ(caja->text(), U("AX") + c.puesto.left(antes) + U("B"));
                EXPECT_EQ(caja->cursorPosition(), 2 + antes);
                ASSERT_EQ(d.cajas.size(), 1);
                EXPECT_EQ(d.cajas[0].texto, QStringLiteral("«%1» no admite el carácter «%2» (%3): los textos se guardan "
                                                           "y se envían en Windows-1252 (texto ANSI), que no lo tiene.")
                                                .arg(U(rotulo), U(c.caracter), U(c.codigo)));
                EXPECT_EQ(d.cajas[0].titulo, QStringLiteral("Percepciones"));
                EXPECT_EQ(d.cajas[0].icono, Icono::Exclamacion);
            }
        }
}

// The rule is for what the user puts in: a text the program sets (a stored
// row) is shown as it is; the user's next edit brings the whole text to the rule.
TEST(ReglaTexto, UnTextoQueElProgramaPoneQuedaComoEstaHastaQueElUsuarioLoEdita) {
    Ventana v;
    for (QLineEdit* caja : v.cajas()) {
        SCOPED_TRACE(caja->objectName().toStdString());
        const QString guardado = U("JOSE\u0301\u200B PEREZ");
        caja->setText(guardado);
        EXPECT_EQ(caja->text(), guardado);
        caja->setFocus();
        caja->end(false);
        Teclear(caja, U("Z"));
        EXPECT_EQ(caja->text(), U("JOSÉ PEREZZ"));
        EXPECT_EQ(caja->cursorPosition(), caja->text().size());
    }
}

// A box's own case is part of the rule's step, on the same text: a typed
// letter is taken in capitals and then looked at, so a capital Windows-1252
// lacks is refused as any such character is; a pasted text stays as it is.
TEST(ReglaTexto, LaMayusculaDeLaCajaPasaPorLaReglaAntesQueNadaLaVea) {
    struct Caso {
        const char* nombre;
        const Via& via;
        QString puesto;
        QString queda;   // "" : refused with one message
    };
    const Caso casos[] = {
        {"tecleado", vias[1], U("gómez ñ"), U("GÓMEZ Ñ")},
        {"compuesto", vias[2], U("pe\u0301rez"), U("PÉREZ")},
        {"pegado, tal cual", vias[0], U("gómez"), U("gómez")},
        {"ele polaca tecleada", vias[1], U("ł"), QString()},
        {"ele polaca compuesta", vias[2], U("ł"), QString()},
        {"mu, cuya mayúscula (griega) no está", vias[1], U("µ"), QString()},
        {"ye con diéresis, cuya mayúscula sí", vias[1], U("ÿ"), U("Ÿ")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ventana v;
        MayusculasAlTipear(v.texto);
        // A window's handler that would set its box again after the edit sees only what the rule gave.
        QStringList vistos;
        QObject::connect(v.texto, &QLineEdit::textEdited, v.texto, [&](const QString& t) { vistos << t; });
        auto& d = DialogosPrueba::instalar();
        d.responderSiempre(vbOK);
        v.texto->setFocus();
        c.via.poner(v.texto, c.puesto);
        if (c.queda.isEmpty()) {
            EXPECT_EQ(v.texto->text(), QString());
            EXPECT_EQ(d.cajas.size(), 1);
            EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'|').toStdString();
        } else {
            EXPECT_EQ(v.texto->text(), c.queda);
            EXPECT_TRUE(d.cajas.isEmpty());
            ASSERT_FALSE(vistos.isEmpty());
            EXPECT_EQ(vistos.last(), c.queda);
        }
    }
}

// Whatever a handler of the box sets while the user's edit is handled passes
// the rule too: the edit's text is the last the box takes from it.
TEST(ReglaTexto, LoQueUnManejadorPoneEnSuCajaDuranteLaEdicionPasaPorLaRegla) {
    struct Caso {
        const char* nombre;
        QString tecleado;
        std::function<QString(const QString&)> manejador;
        QString queda;
        int mensajes;
    };
    const Caso casos[] = {
        // Refused: the box keeps the text the rule gave the edit.
        {"mayúscula fuera de Windows-1252", U("µ"), [](const QString& t) { return t.toUpper(); }, U("µ"), 1},
        {"un invisible agregado", U("A"), [](const QString& t) { return t + U("\u200B"); }, U("A"), 0},
        {"un acento sin componer", U("E"), [](const QString& t) { return t + U("\u0301"); }, U("É"), 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ventana v;
        QObject::connect(v.texto, &QLineEdit::textEdited, v.texto, [&](const QString& t) {
            const QString nuevo = c.manejador(t);
            if (nuevo != t) v.texto->setText(nuevo);
        });
        auto& d = DialogosPrueba::instalar();
        d.responderSiempre(vbOK);
        v.texto->setFocus();
        Teclear(v.texto, c.tecleado);
        EXPECT_EQ(v.texto->text(), c.queda);
        EXPECT_EQ(d.cajas.size(), c.mensajes);
    }
}

// A path box keeps what is typed, control characters aside: a folder under
// "Łódź" or one stored decomposed is found by its own characters.
TEST(ReglaTexto, UnaCajaDeRutaGuardaLoTecleadoSalvoLosControles) {
    const std::pair<QString, QString> casos[] = {
        {U("/datos/Łódź/RETES.TXT"), U("/datos/Łódź/RETES.TXT")},
        {U("/datos/Jose\u0301/RETES.TXT"), U("/datos/Jose\u0301/RETES.TXT")},
        {U("/datos/a\u200Bb"), U("/datos/a\u200Bb")},
        {U("/datos/\tRETES\r.TXT"), U("/datos/RETES.TXT")},
    };
    for (const Via& via : vias)
        for (const auto& [puesto, queda] : casos) {
            SCOPED_TRACE(std::string(via.nombre) + ", " + puesto.toStdString());
            QWidget w;
            QLineEdit* ruta = Ruta("txtPath", SinColumna(260), &w);
            w.show();
            auto& d = DialogosPrueba::instalar();
            d.responderSiempre(vbOK);
            ruta->setFocus();
            via.poner(ruta, puesto);
            EXPECT_EQ(ruta->text(), queda);
            EXPECT_TRUE(d.cajas.isEmpty());
        }
}

// A value the program shows is shown whole, even past the box's length (the
// save refuses it, naming the field); what the user types stays within the
// length, and never makes a longer text longer.
TEST(ReglaTexto, UnValorGuardadoSeMuestraEnteroYLoTecleadoNoPasaElLargo) {
    Ventana v;
    QLineEdit* corta = Texto("txtCorta", SinColumna(14), &v.w);
    corta->setFocus();
    const QString guardado = U("5.000.000.000,00");
    corta->setText(guardado);
    EXPECT_EQ(corta->text(), guardado);
    corta->end(false);
    Teclear(corta, U("7"));
    EXPECT_EQ(corta->text(), guardado);
    QTest::keyClick(corta, Qt::Key_Backspace);
    EXPECT_EQ(corta->text(), guardado.chopped(1));
    corta->setText(QString());
    Pegar(corta, U("123456789012345678"));
    EXPECT_EQ(corta->text(), U("12345678901234"));
    EXPECT_EQ(corta->cursorPosition(), 14);
}

// What is put into a box past its length is the edit's own end, cut just
// before the cursor: typed or pasted into the middle of a full box, the box's
// text stays whole and the cursor where it was.
TEST(ReglaTexto, LoPuestoEnMedioDeUnaCajaLlenaSeCortaSinTocarSuTexto) {
    struct Caso {
        const char* nombre;
        QString antes;
        int cursor;
        QString puesto;
        QString queda;
        int cursorQueda;
    };
    const Caso casos[] = {
        {"llena, tras la primera", U("ABCDE"), 1, U("X"), U("ABCDE"), 1},
        {"llena, al principio", U("ABCDE"), 0, U("XY"), U("ABCDE"), 0},
        {"con lugar para uno", U("ABCD"), 1, U("XY"), U("AXBCD"), 2},
    };
    for (const Via& via : vias)
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(via.nombre) + ", " + c.nombre);
            QWidget w;
            QLineEdit* caja = Texto("txtCinco", SinColumna(5), &w);
            w.show();
            caja->setFocus();
            caja->setText(c.antes);
            caja->setCursorPosition(c.cursor);
            via.poner(caja, c.puesto);
            EXPECT_EQ(caja->text(), c.queda);
            EXPECT_EQ(caja->cursorPosition(), c.cursorQueda);
        }
}

// A character the box would not take anyway goes without a word, whatever
// the code page lacks: past the box's length, a letter in a box of digits.
// Only what the box would take meets the code page's refusal.
TEST(ReglaTexto, LoQueLaCajaNoTomaSeVaSinElAvisoDeLaPaginaDeCodigos) {
    struct Caso {
        const char* nombre;
        LargoCaja largo;
        QString antes;
        QString puesto;
        QString queda;
        int avisos;
    };
    const Caso casos[] = {
        {"caja llena", SinColumna(5), U("ABCDE"), U("Ł"), U("ABCDE"), 0},
        {"pasado el largo", SinColumna(3), U("AB"), U("CŁ"), U("ABC"), 0},
        {"letra en una caja de cifras", SinColumna(5).SoloDigitos(), U("12"), U("Ł"), U("12"), 0},
        {"con lugar: la página de códigos", SinColumna(5), U("AB"), U("Ł"), U("AB"), 1},
    };
    for (const Via& via : vias)
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(via.nombre) + ", " + c.nombre);
            auto& d = DialogosPrueba::instalar();
            d.responderSiempre(vbOK);
            QWidget w;
            QLineEdit* caja = Texto("txtCaja", c.largo, &w);
            Rotulo(QStringLiteral("Caja:"), caja);
            w.show();
            caja->setFocus();
            caja->setText(c.antes);
            caja->end(false);
            via.poner(caja, c.puesto);
            QCoreApplication::processEvents();
            EXPECT_EQ(caja->text(), c.queda);
            EXPECT_EQ(d.cajas.size(), c.avisos);
        }
}

}  // namespace
