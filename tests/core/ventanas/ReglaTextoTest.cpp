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
#include "core/ventanas/Constructores.h"
#include "platform/ui/CajaMascara.h"

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The three ways a user puts text into a box.
void Pegar(QLineEdit* caja, const QString& texto) {
    QApplication::clipboard()->setText(texto);
    QTest::keySequence(caja, QKeySequence::Paste);
}
// One key a character, as a keyboard layout or a compose key gives them.
void Teclear(QLineEdit* caja, const QString& texto) {
    for (const char32_t c : texto.toUcs4()) {
        const QString t = QString::fromUcs4(&c, 1);
        QKeyEvent abajo(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(caja, &abajo);
        QKeyEvent arriba(QEvent::KeyRelease, 0, Qt::NoModifier, t);
        QApplication::sendEvent(caja, &arriba);
    }
}
// The whole text committed at once by an input method.
void Componer(QLineEdit* caja, const QString& texto) {
    QInputMethodEvent e;
    e.setCommitString(texto);
    QApplication::sendEvent(caja, &e);
}

struct Via {
    const char* nombre;
    std::function<void(QLineEdit*, const QString&)> poner;
};
const Via vias[] = {{"pegado", Pegar}, {"tecleado", Teclear}, {"compuesto", Componer}};

// A window with one box of each kind the kit builds for free text, captioned.
struct Ventana {
    QWidget w;
    QLineEdit* texto = Texto("txtcRazSoc", 30, &w);
    CajaMascara* mascara = Mascara("mskChequeBanco", QString(), 30, &w);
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

}  // namespace
