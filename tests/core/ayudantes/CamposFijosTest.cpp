// The fixed-width field writer: one table, each row a field as a layout writes it.
#include <gtest/gtest.h>

#include <functional>

#include "core/ayudantes/CamposFijos.h"

// Every case starts from a record that already holds "|". A written case must append exactly its
// expected text after that bar, and a refused case must throw ErrorCampoFijo instead of cutting
// the value. For example, Numero(742, 5, ...) pads on the left to "00742", while Numero(12345, 4,
// ...) has five digits for four places and is refused.
TEST(CamposFijos, CadaCampoOcupaSuAnchoOEsUnError) {
    struct Caso {
        // Passed to SCOPED_TRACE, so a failing expectation names its case.
        const char* nombre;
        std::function<void(RegistroFijo&)> escribir;
        const char* esperado;   // nullptr: ErrorCampoFijo
    };
    // Amounts go in centavos with no separator. Eleven places hold 99999999999, and one more
    // centavo makes twelve digits, so it is refused. A negative signed amount spends the first
    // place on "-": -15000 becomes "-" plus the ten digits "0000015000", and -10000000000 needs
    // eleven digits after the sign, so it does not fit. Dates come out as year, month, day in
    // eight places. A CUIT loses its hyphens and must be eleven digits. Texts pad on the right and
    // are never cut.
    const Caso casos[] = {
        {"numero rellena con ceros", [](RegistroFijo& r) { r.Numero(742, 5, "nNroDom"); }, "00742"},
        {"numero que llena su ancho", [](RegistroFijo& r) { r.Numero(99999, 5, "nNroDom"); }, "99999"},
        {"numero sin valor son ceros", [](RegistroFijo& r) { r.Numero(std::nullopt, 4, "nCodCalle"); }, "0000"},
        {"numero de mas cifras es error", [](RegistroFijo& r) { r.Numero(12345, 4, "nCodCalle"); }, nullptr},
        {"numero negativo es error", [](RegistroFijo& r) { r.Numero(-1, 4, "nQEmpl"); }, nullptr},
        {"centavos en once", [](RegistroFijo& r) { r.Centavos(123450, 11, "nImporte"); }, "00000123450"},
        {"cero centavos", [](RegistroFijo& r) { r.Centavos(0, 11, "nImporte"); }, "00000000000"},
        {"mil millones en once cifras", [](RegistroFijo& r) { r.Centavos(99999999999, 11, "nImporte"); },
         "99999999999"},
        {"un centavo mas no cabe", [](RegistroFijo& r) { r.Centavos(100000000000, 11, "nImporte"); }, nullptr},
        {"con signo, positivo como centavos", [](RegistroFijo& r) { r.CentavosConSigno(15000, 11, "nImporte"); },
         "00000015000"},
        {"con signo, negativo en el mismo ancho", [](RegistroFijo& r) { r.CentavosConSigno(-15000, 11, "nImporte"); },
         "-0000015000"},
        {"con signo, negativo que no cabe tras el signo",
         [](RegistroFijo& r) { r.CentavosConSigno(-10000000000, 11, "nImporte"); }, nullptr},
        {"fecha", [](RegistroFijo& r) { r.Fecha(QDate(2002, 3, 15), "fInicioAct"); }, "20020315"},
        {"fecha vacia son ceros", [](RegistroFijo& r) { r.Fecha(QDate(), "fInicioAct"); }, "00000000"},
        {"fecha vacia en blanco", [](RegistroFijo& r) { r.Fecha(QDate(), "fCese", u' '); }, "        "},
        {"cuit con guiones", [](RegistroFijo& r) { r.Cuit("20-12345678-6", "nCuit"); }, "20123456786"},
        {"cuit vacio son ceros", [](RegistroFijo& r) { r.Cuit("", "nCuitSoc"); }, "00000000000"},
        {"cuit corto es error", [](RegistroFijo& r) { r.Cuit("2012345678", "nCuit"); }, nullptr},
        {"cuit con letra es error", [](RegistroFijo& r) { r.Cuit("2012345678a", "nCuit"); }, nullptr},
        {"texto rellena a la derecha", [](RegistroFijo& r) { r.Texto("Peña", 6, "cPisoDom"); }, "Peña  "},
        {"texto vacio son blancos", [](RegistroFijo& r) { r.Texto("", 3, "cDeptoDom"); }, "   "},
        {"texto largo es error, no se corta", [](RegistroFijo& r) { r.Texto("ABCD", 3, "cDeptoDom"); }, nullptr},
        {"texto alineado a la derecha", [](RegistroFijo& r) { r.TextoAlineadoDerecha("12", 5, "cComp"); }, "   12"},
        {"alineado a la derecha largo es error",
         [](RegistroFijo& r) { r.TextoAlineadoDerecha("123456", 5, "cComp"); }, nullptr},
        // Windows-1252 has no letter outside the basic plane: it would be written as "?".
        {"letra fuera del plano basico es error",
         [](RegistroFijo& r) { r.Texto(QString::fromUtf8("a\xF0\x9F\x98\x80"), 3, "cRazSoc"); }, nullptr},
        {"campos seguidos",
         [](RegistroFijo& r) { r.Fijo("103").Cuit("27234567891", "nCuit").Texto("O'Hara", 8, "cRazSoc"); },
         "10327234567891O'Hara  "},
    };
    // Each case gets its own record, so a refusal in one case cannot leave text behind for the
    // next.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RegistroFijo r;
        // Writing the bar first makes each case prove that a writer appends to what the record
        // holds instead of replacing it.
        r.Fijo("|");
        if (!c.esperado) {
            // A refused case has nothing to compare, so the loop moves on.
            EXPECT_THROW(c.escribir(r), ErrorCampoFijo);
            continue;
        }
        c.escribir(r);
        // The expected text is read as UTF-8, so "Peña" is compared as four characters, not as its
        // bytes.
        EXPECT_EQ(r.texto(), QStringLiteral("|") + QString::fromUtf8(c.esperado));
    }
}

// A refused Texto names both the field and the width it was refused for. The record stays empty,
// so nothing partial was appended before the throw.
TEST(CamposFijos, ElErrorNombraElCampo) {
    RegistroFijo r;
    try {
        r.Texto("DEMASIADO LARGO", 5, "cBarrioDom");
        // Reached only if Texto returned normally; "DEMASIADO LARGO" has 15 characters for 5
        // places.
        FAIL() << "sin error";
    } catch (const ErrorCampoFijo& e) {
        EXPECT_TRUE(e.Texto().contains("cBarrioDom")) << e.what();
        EXPECT_TRUE(e.Texto().contains("5")) << e.what();
    }
    EXPECT_EQ(r.largo(), 0);
}

// Every writer's refusal carries its field's name apart from its text: the
// window that saved the value finds its box by it and names the box.
TEST(CamposFijos, CadaRechazoDaElNombreDeSuCampo) {
    // There is one refusal per writer. The Fecha case uses year 10000, which needs more than eight
    // places. The tab in "PEREZ\tJUAN" fits the width of 30, so that case is refused for the
    // control character alone. The field name reaches each writer as a QString, and the loop
    // checks that Campo() returns it and that the message contains it.
    struct Caso {
        const char* campo;
        std::function<void(RegistroFijo&, const QString&)> escribir;
    } casos[] = {
        {"nCodCalle", [](RegistroFijo& r, const QString& c) { r.Numero(12345, 4, c); }},
        {"nQEmpl", [](RegistroFijo& r, const QString& c) { r.Numero(-1, 4, c); }},
        {"nImporte", [](RegistroFijo& r, const QString& c) { r.CentavosConSigno(-1234567, 5, c); }},
        {"fInicioAct", [](RegistroFijo& r, const QString& c) { r.Fecha(QDate(10000, 1, 1), c); }},
        {"nCuit", [](RegistroFijo& r, const QString& c) { r.Cuit(QStringLiteral("2012345678"), c); }},
        {"cRazSoc", [](RegistroFijo& r, const QString& c) { r.Texto(QStringLiteral("PEREZ\tJUAN"), 30, c); }},
        {"cBarrioDom", [](RegistroFijo& r, const QString& c) { r.Texto(QLatin1StringView("CENTRO NORTE"), 6, c); }},
        {"cTel", [](RegistroFijo& r, const QString& c) { r.TextoAlineadoDerecha(QStringLiteral("4223344"), 5, c); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        RegistroFijo r;
        try {
            // Field names here are plain ASCII, so reading them as Latin-1 gives the same text.
            c.escribir(r, QString::fromLatin1(c.campo));
            // ADD_FAILURE, not FAIL, so a writer that does not throw still lets the remaining
            // cases run.
            ADD_FAILURE() << "sin error";
        } catch (const ErrorCampoFijo& e) {
            EXPECT_EQ(e.Campo(), QString::fromLatin1(c.campo)) << e.what();
            EXPECT_TRUE(e.Texto().contains(QString::fromLatin1(c.campo))) << e.what();
        }
    }
}

namespace {
// A text field written, or refused with its message; a refused one writes nothing.
struct CasoTexto {
    const char* nombre;
    std::function<void(RegistroFijo&)> escribir;
    const char* esperado;   // nullptr: written
};
// A case whose esperado is null must write without throwing. Otherwise the message must match
// esperado exactly, and largo() must still be 0, which proves the refused text was not partly
// appended.
void ComprobarTextos(std::initializer_list<CasoTexto> casos) {
    for (const CasoTexto& c : casos) {
        SCOPED_TRACE(c.nombre);
        RegistroFijo r;
        try {
            c.escribir(r);
            // Fails a case that expected a refusal but wrote its text.
            EXPECT_EQ(c.esperado, nullptr);
        } catch (const ErrorCampoFijo& e) {
            // An unexpected refusal prints its message and stops the remaining cases, because
            // ASSERT returns from this helper.
            ASSERT_NE(c.esperado, nullptr) << e.Texto().toStdString();
            EXPECT_EQ(e.Texto(), QString::fromUtf8(c.esperado));
            EXPECT_EQ(r.largo(), 0);
        }
    }
}
}  // namespace

// A text holding a control character (stored before the boxes and the imports
// refused them) is refused by every text writer, naming the field and the
// byte, instead of splitting the agency's record.
TEST(CamposFijos, UnTextoConUnCaracterDeControlEsUnErrorQueNombraElCampo) {
    // Positions count from 1: in "CLIEN\rE UNO" the CR is the sixth character, so the message says
    // code 13 at position 6. The NUL case passes an explicit length of 4 to fromLatin1 so the
    // string keeps its NUL and final "C". The last case shows that eñe, tilde and accented vowels
    // are ordinary text: "Peña ~ é" is eight characters in ten places.
    ComprobarTextos({
        {"CR en un texto", [](RegistroFijo& r) { r.Texto(QStringLiteral("CLIEN\rE UNO"), 30, "cRazSoc"); },
         "El campo cRazSoc tiene un carácter de control (código 13) en la posición 6."},
        {"NUL alineado a la derecha",
         [](RegistroFijo& r) { r.TextoAlineadoDerecha(QString::fromLatin1("AB\0C", 4), 10, "cMarca"); },
         "El campo cMarca tiene un carácter de control (código 0) en la posición 3."},
        {"Ctrl+Z en un texto de un byte por carácter",
         [](RegistroFijo& r) { r.Texto(QLatin1StringView("X\x1A"), 5, "cObser"); },
         "El campo cObser tiene un carácter de control (código 26) en la posición 2."},
        {"TAB al comienzo", [](RegistroFijo& r) { r.Texto(QStringLiteral("\tA"), 5, "cNombre"); },
         "El campo cNombre tiene un carácter de control (código 9) en la posición 1."},
        {"DEL al final", [](RegistroFijo& r) { r.Texto(QStringLiteral("A\x7F"), 5, "cNombre"); },
         "El campo cNombre tiene un carácter de control (código 127) en la posición 2."},
        {"eñe, acento y signos: texto común", [](RegistroFijo& r) { r.Texto(QStringLiteral("Peña ~ é"), 10, "c"); },
         nullptr},
    });
}

// A stored text holding a character Windows-1252 lacks (stored before the boxes
// refused them) would reach the agency as "?": every text writer refuses it,
// naming the field, the character and its place counted in characters; what
// the code page holds, its 0x80-0x9F signs included, is written.
TEST(CamposFijos, UnTextoConUnCaracterQueWindows1252NoTieneEsUnErrorQueNombraElCampo) {
    // Positions count characters, not UTF-16 units. "\U0001F600Ł" reports the surrogate pair as
    // one character, U+1F600, at position 1. In "ÑANDÚ Ł" the Ł is reported at 7. A combining
    // accent after "JOSE" is its own character at position 5. U+0085 is refused from a QString and
    // from a one-byte-per-character view alike. 0x1F gets the control message and 0x20 is
    // accepted. The 27 signs of 0x80-0x9F exactly fill a width of 27, and Latin-1 from 0xA0 to
    // 0xFF is accepted.
    ComprobarTextos({
        {"acento combinado", [](RegistroFijo& r) { r.Texto(QString::fromUtf8("JOSE\u0301 PEREZ"), 30, "cRazSoc"); },
         "El campo cRazSoc tiene un carácter que Windows-1252 no tiene (U+0301) en la posición 5."},
        {"siguiente línea C1",
         [](RegistroFijo& r) { r.Texto(QStringLiteral("JOSE") + QChar(0x85) + QStringLiteral("PEREZ"), 30, "cNombre"); },
         "El campo cNombre tiene un carácter que Windows-1252 no tiene (U+0085) en la posición 5."},
        {"separador de línea a la derecha",
         [](RegistroFijo& r) { r.TextoAlineadoDerecha(QString::fromUtf8("A\u2028"), 10, "cMarca"); },
         "El campo cMarca tiene un carácter que Windows-1252 no tiene (U+2028) en la posición 2."},
        {"espacio de ancho cero", [](RegistroFijo& r) { r.Texto(QString::fromUtf8("\u200B"), 5, "cObser"); },
         "El campo cObser tiene un carácter que Windows-1252 no tiene (U+200B) en la posición 1."},
        {"un carácter de dos mitades se nombra entero",
         [](RegistroFijo& r) { r.Texto(QString::fromUtf8("\U0001F600Ł"), 5, "cNombre"); },
         "El campo cNombre tiene un carácter que Windows-1252 no tiene (U+1F600) en la posición 1."},
        {"ele polaca tras letras latinas",
         [](RegistroFijo& r) { r.Texto(QString::fromUtf8("ÑANDÚ Ł"), 10, "cNombre"); },
         "El campo cNombre tiene un carácter que Windows-1252 no tiene (U+0141) en la posición 7."},
        {"C1 en un texto de un byte por carácter",
         [](RegistroFijo& r) { r.Texto(QLatin1StringView("AB\x85"), 5, "cObser"); },
         "El campo cObser tiene un carácter que Windows-1252 no tiene (U+0085) en la posición 3."},
        {"0x1F es un control", [](RegistroFijo& r) { r.Texto(QStringLiteral("A\x1F"), 5, "cNombre"); },
         "El campo cNombre tiene un carácter de control (código 31) en la posición 2."},
        {"0x20 no lo es", [](RegistroFijo& r) { r.Texto(QStringLiteral("A B"), 5, "cNombre"); }, nullptr},
        {"los signos de 0x80-0x9F de la página",
         [](RegistroFijo& r) { r.Texto(QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"), 27, "cObser"); }, nullptr},
        {"Latin-1 de 0xA0 a 0xFF", [](RegistroFijo& r) { r.Texto(QString::fromUtf8("\u00A0¡ºÿ"), 4, "c"); }, nullptr},
    });
    // Characters are still counted as the reader counts them, a pair of halves as one.
    RegistroFijo r;
    // Fijo writes a character outside the basic plane without refusal and counts its two halves as
    // one character, so "a" plus that character gives a length of 2, not 3.
    r.Fijo(QString::fromUtf8("a\xF0\x9F\x98\x80"));
    EXPECT_EQ(r.largo(), 2);
}

// A save's refusal names a value by what is wrong with it: a text refused for
// a character it holds cannot go on the form as it stands, even from a box the
// window did not know for a text; an amount does not fit.
TEST(CamposFijos, LaNegativaNombraUnTextoPorLoQueTiene) {
    // Runs a writer on a fresh record and returns the caught error by value. If nothing is thrown,
    // it records a failure and returns an error built from an empty text, so the checks that
    // follow can still run.
    const auto error = [](const std::function<void(RegistroFijo&)>& escribir) {
        try {
            RegistroFijo r;
            escribir(r);
        } catch (const ErrorCampoFijo& e) {
            return e;
        }
        ADD_FAILURE() << "sin error";
        return ErrorCampoFijo(QString());
    };
    const ErrorCampoFijo caracter = error([](RegistroFijo& r) { r.Texto(QString::fromUtf8("PEREZ \u0100NA"), 30, "cRazSoc"); });
    const ErrorCampoFijo control = error([](RegistroFijo& r) { r.Texto(QStringLiteral("A\rB"), 30, "cRazSoc"); });
    const ErrorCampoFijo largo = error([](RegistroFijo& r) { r.Texto(QStringLiteral("ABC"), 2, "cRazSoc"); });
    const ErrorCampoFijo cifras = error([](RegistroFijo& r) { r.Centavos(123456, 3, "nMulta"); });
    // Caracter() is true for a refusal caused by a character the text holds, whether it is outside
    // Windows-1252 or a control. It is false when a text is too long or a number has too many
    // digits.
    EXPECT_TRUE(caracter.Caracter());
    EXPECT_TRUE(control.Caracter());
    EXPECT_FALSE(largo.Caracter());
    EXPECT_FALSE(cifras.Caracter());
    const QString f = QStringLiteral("el formulario del volante");
    struct Caso {
        const ErrorCampoFijo& e;
        const char* rotulo;
        bool texto;
        const char* esperado;
    };
    // In these cases, a refusal for a character is worded "El texto de «rótulo» no puede ir tal
    // como está" even when the box is not known as a text. A too-long value from a text box gets
    // that same wording. A number with too many digits from a non-text box is "El importe de
    // «rótulo» no cabe". With an empty label the wording falls back to "Un texto" or "Un valor".
    // The form name f ends every message.
    for (const Caso& c : {
             Caso{caracter, "Contribuyente", true, "El texto de «Contribuyente» no puede ir tal como está en el formulario del volante"},
             Caso{caracter, "Contribuyente", false, "El texto de «Contribuyente» no puede ir tal como está en el formulario del volante"},
             Caso{control, "", false, "Un texto no puede ir tal como está en el formulario del volante"},
             Caso{largo, "Contribuyente", true, "El texto de «Contribuyente» no puede ir tal como está en el formulario del volante"},
             Caso{cifras, "Multa:", false, "El importe de «Multa:» no cabe en el formulario del volante"},
             Caso{cifras, "", false, "Un valor no cabe en el formulario del volante"},
         }) {
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(QueNoVaEnElFormulario(c.e, QString::fromUtf8(c.rotulo), c.texto, f), QString::fromUtf8(c.esperado));
    }
    // A print's refusal, as the windows that prove their prints word it: a
    // value of a box, or of what it belongs to.
    struct Negativa {
        // The overload checked below takes a bool for a character refusal in place of an error
        // object.
        bool caracter;
        const char* rotulo;
        const char* de;
        const char* esperado;
    };
    for (const Negativa& n : {
             Negativa{true, "Calle", "", "El texto de «Calle» no puede ir tal como está en el formulario"},
             Negativa{false, "Calle", "", "El valor de «Calle» no cabe en el formulario"},
             Negativa{true, "", "", "Un texto no puede ir tal como está en el formulario"},
             Negativa{false, "", "", "Un valor no cabe en el formulario"},
             Negativa{true, "", "del anexo de «Retenciones»",
                      "Un texto del anexo de «Retenciones» no puede ir tal como está en el formulario"},
             Negativa{false, "", "del anexo de «Retenciones»",
                      "Un valor del anexo de «Retenciones» no cabe en el formulario"},
         }) {
        SCOPED_TRACE(n.esperado);
        // This call passes false for the text flag and adds the "de" phrase. With an empty label,
        // the phrase follows "Un texto" or "Un valor", as in "Un valor del anexo de «Retenciones»
        // no cabe". With a label, the value that does not fit is "El valor de", not "El importe
        // de".
        EXPECT_EQ(QueNoVaEnElFormulario(n.caracter, QString::fromUtf8(n.rotulo), QStringLiteral("el formulario"), false,
                                        QString::fromUtf8(n.de)),
                  QString::fromUtf8(n.esperado));
    }
}
