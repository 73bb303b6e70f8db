// The records file read as it comes writes, for a value stored in any kind,
// the very line the snapshot of the same rows writes, and refuses what the
// snapshot refuses with the same message.
#include "BasePrueba.h"
#include "BaseEnCarpetaPrueba.h"
#include "core/ayudantes/CamposFijos.h"
#include "platform/db/BaseDatos.h"
#include "stamps/ArchivoTabex.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// The one agent every receipt belongs to; each read below asks for this agent with year 2024 and
// month 3.
constexpr qint64 kCuit = 20123456786;

class LecturaTabex : public BaseEnCarpetaPrueba {
protected:
    // One receipt of March 2024 with the columns given, the others plain.
    void Recibo(int recibo, const QString& columnas, const QVariantList& valores) {
        QVariantList v{kCuit, recibo};
        v << valores;
        // The placeholder list follows valores.size(), so one column with one value gives a single
        // "?" after the key's two, bound to kCuit, recibo, value. fPercep is fixed in March 2024
        // so the month's read always takes the row.
        bd_.Ejecutar(QStringLiteral("INSERT INTO SellAuto (nCuit, nRecibo, fPercep, %1) VALUES (?, ?, '2024-03-10', %2)")
                         .arg(columnas, QStringList(valores.size(), QStringLiteral("?")).join(u',')),
                     v);
    }
    // The lines, or the refusal's text, of one way of reading.
    static QString Resultado(const std::function<QList<QByteArray>()>& leer, QList<QByteArray>* lineas) {
        // Only ErrorCampoFijo is turned into text; any other exception leaves the test. On refusal
        // *lineas is left as the caller made it, an empty list, so both ways still compare equal.
        try {
            *lineas = leer();
            return {};
        } catch (const ErrorCampoFijo& e) {
            return e.Texto();
        }
    }
};

// Each case leaves one receipt in the table and reads it two ways: straight from the database, and
// through the FilasTabex snapshot handed to LineasTabex.
TEST_F(LecturaTabex, CadaClaseDeValorEscribeLaMismaLineaQueLaInstantanea) {
    struct Caso {
        const char* nombre;
        QString columnas;
        QVariantList valores;
        int posicion, ancho;   // from 1, as the layout counts; 0: the row is refused
        QByteArray esperado;
    };
    // Bytes stored in a text column are written as their characters, padded with blanks to the
    // field's width.
    const QByteArray blob("ABC");
    // Amounts are written as whole cents, zero-padded to 11 digits: "12,50" becomes 1250, which
    // gives "00000001250", and 25000 gives "00002500000".
    const Caso casos[] = {
        {"texto más largo que su campo: se corta", QStringLiteral("cMarca"),
         {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123")}, 48, 26, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"texto con € (un byte en la página de códigos)", QStringLiteral("cMarca"), {QStringLiteral("A€B")}, 48, 4,
         "A\x80" "B "},
        {"texto vacío: blancos", QStringLiteral("cMarca"), {QString(QLatin1String(""))}, 48, 26, QByteArray(26, ' ')},
        {"número guardado en un texto", QStringLiteral("cDominio"), {12345}, 38, 10, "12345     "},
        {"binario en un texto", QStringLiteral("cDominio"), {blob}, 38, 10, "ABC       "},
        {"importe guardado como texto con coma", QStringLiteral("nImpPact"), {QStringLiteral("12,50")}, 150, 11,
         "00000001250"},
        {"importe entero", QStringLiteral("nImpPact"), {25000}, 150, 11, "00002500000"},
        {"alícuota Null: ceros", QStringLiteral("nAlicuota"), {QVariant()}, 172, 6, "000000"},
        {"fecha con hora", QStringLiteral("fOtorgam"), {QStringLiteral("2024-03-02 10:30:00")}, 18, 8, "20240302"},
        {"fecha Null: blancos", QStringLiteral("fOtorgam"), {QVariant()}, 18, 8, QByteArray(8, ' ')},
        {"año con fracción", QStringLiteral("nAno"), {2019.5}, 0, 0, {}},
        {"año que no es número", QStringLiteral("nAno"), {QStringLiteral("19a")}, 0, 0, {}},
        {"fecha que no existe", QStringLiteral("fOtorgam"), {QStringLiteral("2024-02-30")}, 0, 0, {}},
        {"texto que no es fecha", QStringLiteral("fOtorgam"), {QStringLiteral("mañana")}, 0, 0, {}},
        {"importe de texto que no es número", QStringLiteral("nTasacion"), {QStringLiteral("mucho")}, 0, 0, {}},
        {"importe negativo", QStringLiteral("nTasacion"), {-1.5}, 0, 0, {}},
        // Stored before the boxes refused them: Windows-1252 would write them as "?".
        {"texto con un acento combinado", QStringLiteral("cMarca"), {QString::fromUtf8("FIAT\u0301")}, 0, 0, {}},
        {"texto con una letra que la página no tiene", QStringLiteral("cMarca"), {QString::fromUtf8("ŁADA")}, 0, 0, {}},
        {"texto cortado antes de la letra que la página no tiene", QStringLiteral("cMarca"),
         {QString(26, u'A') + QString::fromUtf8("Ł")}, 48, 26, QByteArray(26, 'A')},
    };
    // A new receipt number per case lets the refusal text be checked against the receipt it names.
    int recibo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Emptying the table first keeps each case to exactly one line.
        bd_.Ejecutar(QStringLiteral("DELETE FROM SellAuto"));
        Recibo(++recibo, c.columnas, c.valores);
        QList<QByteArray> enLectura, enInstantanea;
        const QString error = Resultado([&] { return LineasTabexDe(bd_, LayoutTabex::Automotores, kCuit, 2024, 3); },
                                        &enLectura);
        const QString errorInstantanea = Resultado(
            [&] {
                return LineasTabex(LayoutTabex::Automotores, FilasTabex(bd_, LayoutTabex::Automotores, kCuit, 2024, 3),
                                   2024, 3);
            },
            &enInstantanea);
        // Compared as std::string so a mismatch prints both messages.
        EXPECT_EQ(error.toStdString(), errorInstantanea.toStdString());
        EXPECT_EQ(enLectura, enInstantanea);
        if (c.posicion == 0) {
            EXPECT_TRUE(error.startsWith(QStringLiteral("No se puede escribir el recibo %1: ").arg(recibo)))
                << error.toStdString();
            // Only the cMarca refusals come from characters outside Windows-1252; the other
            // refusals are checked by the prefix alone.
            if (c.columnas == QStringLiteral("cMarca")) {
                EXPECT_TRUE(error.contains(QStringLiteral("El campo cMarca tiene un carácter que Windows-1252 no tiene")))
                    << error.toStdString();
            }
            continue;
        }
        // mid(posicion - 1) turns the layout's 1-based position into a byte offset: cMarca at 48
        // with width 26 covers bytes 47 to 72 of a line whose full length is the layout's.
        ASSERT_EQ(enLectura.size(), 1);
        EXPECT_EQ(enLectura.first().size(), LargoTabex(LayoutTabex::Automotores));
        EXPECT_EQ(enLectura.first().mid(c.posicion - 1, c.ancho), c.esperado);
    }
}

}  // namespace
