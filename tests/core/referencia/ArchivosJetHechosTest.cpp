// Jet 4 and Access 2010 files written here by the format (ArchivoJetPrueba.h)
// with what the public test files lack: a Campestra table with a calculated
// and an attachment column, memos outside their row beyond the Basic
// Multilingual Plane, compressed text that switches to two-byte characters,
// and the damage a reader must refuse at once.
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

#include "ArchivoJetPrueba.h"
#include "CarpetaPrueba.h"
#include "core/referencia/ArchivoTransferencia.h"
#include "core/referencia/Campestra.h"
#include "platform/db/ErroresBD.h"

using namespace jet_prueba;

namespace {

class ArchivosJetHechos : public CarpetaPrueba {
protected:
    TablaTransferida Leer(const QString& archivo, const QString& tabla) {
        try {
            return ArchivoTransferencia::Abrir(archivo)->Leer(tabla);
        } catch (const ExcepcionBD& e) {
            ADD_FAILURE() << e.descripcion().toStdString();
            return {};
        }
    }
};

// CUERPOP as an Access 2010 Campestra keeps it, with a calculated column
// (TOTAL) and an attachment column (ADJUNTOS) the sum never reads.
Tabla Cuerpop() {
    const QByteArray calculado("\x00\x00\x00\x00\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00\x59\x40", 16);
    const auto fila = [&](const char* mes, const char* cuit, double importe, qint32 adjunto) {
        return std::vector<QByteArray>{Utf16(QString::fromLatin1(mes)), Comprimido(QStringLiteral("2024")),
                                       Utf16(QString::fromLatin1(cuit)), Doble(importe), calculado, Largo(adjunto)};
    };
    return {"CUERPOP",
            {{"MESPF", kTexto}, {QStringLiteral("AÑOPF"), kTexto}, {"IDCONTREM", kTexto}, {"SBTCOSMEC", kDoble},
             {"TOTAL", kDoble, true}, {"ADJUNTOS", kComplejo}},
            {fila("3", "20123456786", 100.0, 1), fila("3", "20123456786", 50.5, 2), fila("4", "20123456786", 999.0, 3),
             fila("3", "20999999999", 7.0, 4)}};
}

}  // namespace

// A table is refused only for a column its reader takes: Campestra's sum reads
// its four columns of a CUERPOP that also holds a calculated and an attachment
// column, and a read of either of those two is refused, naming it.
TEST_F(ArchivosJetHechos, UnaTablaSeRechazaSoloPorLaColumnaQueSeLee) {
    ASSERT_TRUE(QDir().mkpath(ruta("campestra")));
    const QString carpeta = ruta("campestra");
    const QString archivo = QDir(carpeta).filePath("Campestra.mdb");
    ArchivoJet a(ArchivoJet::Access2010);
    a.Agregar(Cuerpop());
    a.Escribir(archivo);

    try {
        EXPECT_EQ(SumaCampestra(carpeta, {"CUERPOP", "SBTCOSMEC", "IDCONTREM"}, "20123456786", 3, "2024", Importe::DesdeEntero(100)),
                  Importe::DesdeCentavos(15050));
    } catch (const ExcepcionBD& e) {
        ADD_FAILURE() << e.descripcion().toStdString();
    }
    const TablaTransferida t = Leer(archivo, "CUERPOP");
    EXPECT_EQ(t.campos, (QStringList{"MESPF", QStringLiteral("AÑOPF"), "IDCONTREM", "SBTCOSMEC", "TOTAL", "ADJUNTOS"}));
    EXPECT_EQ(t.tipos, (QStringList{"TEXT", "TEXT", "TEXT", "REAL", "", ""}));
    ASSERT_EQ(t.filas.size(), 4);
    EXPECT_EQ(t.filas[1], (QVariantList{"3", "2024", "20123456786", 50.5, QVariant(), QVariant()}));
    for (const char* columna : {"TOTAL", "ADJUNTOS"}) {
        SCOPED_TRACE(columna);
        try {
            SumaCampestra(carpeta, {"CUERPOP", columna, "IDCONTREM"}, "20123456786", 3, "2024", Importe::DesdeEntero(100));
            ADD_FAILURE() << "se sumó una columna que no se lee";
        } catch (const ExcepcionBD& e) {
            EXPECT_EQ(e.numero(), ErrBD::TipoNoValido);
            EXPECT_EQ(e.descripcion(), QStringLiteral("El campo %1 de la tabla CUERPOP del archivo %2 es de un tipo que no se "
                                                      "puede leer.")
                                           .arg(QLatin1String(columna), archivo));
        }
    }
}

namespace {

const QString kTextoEnFila = QStringLiteral("En la fila \U0001F600 sí");
const QString kTextoAparte = QStringLiteral("Aparte \U0001F4C4 de su fila");
const QString kTextoComprimido = QStringLiteral("O’Brien – 10 € “nota”");
const QString kTextoEnCadena = QString(1500, u'a') + QStringLiteral("\U0001F600") + QString(1500, u'b');

// NOTAS (Jet 4): a memo in its row, one in a row of a long-value page, a
// compressed one there too, one in a chain of two pages whose first piece ends
// inside an emoji, and a Null one; NOMBRE a compressed text with two-byte
// characters. `cadena` may replace the chain's pieces (for damage).
struct Notas {
    ArchivoJet archivo{ArchivoJet::Jet4};
    quint32 datos = 0, aparte = 0, primera = 0, segunda = 0;
    Notas(const std::function<std::vector<QByteArray>(quint32 primera, quint32 segunda)>& cadena = {}) {
        const QByteArray enCadena = Utf16(kTextoEnCadena);
        const qsizetype corte = 1500 * 2 + 2;   // after the emoji's first half
        aparte = archivo.PaginaLarga({Utf16(kTextoAparte), Comprimido(kTextoComprimido)});
        primera = archivo.SiguientePagina();
        segunda = primera + 1;
        const std::vector<QByteArray> trozos =
            cadena ? cadena(primera, segunda)
                   : std::vector<QByteArray>{TrozoDeCadena(segunda << 8, enCadena.left(corte)),
                                             TrozoDeCadena(0, enCadena.mid(corte))};
        archivo.PaginaLarga({trozos[0]});
        archivo.PaginaLarga({trozos[1]});
        datos = archivo.Agregar(
            {"NOTAS",
             {{"ID", kLargo}, {"TEXTO", kMemo}, {"NOMBRE", kTexto}},
             {{Largo(1), MemoEnFila(Utf16(kTextoEnFila)), Comprimido(kTextoComprimido)},
              {Largo(2), MemoEnPagina(aparte << 8, quint32(Utf16(kTextoAparte).size())), Utf16(QStringLiteral("b"))},
              {Largo(3), MemoEnPagina(aparte << 8 | 1, quint32(Comprimido(kTextoComprimido).size())), QByteArray()},
              {Largo(4), MemoEnCadena(primera << 8, quint32(enCadena.size())), QByteArray()},
              {Largo(5), QByteArray(), QByteArray()}}});
    }
};

}  // namespace

// Every memo form is decoded as the row's text is: in the row, in one row of
// a long-value page and in a chain of them, UTF-16 or compressed, characters
// beyond U+FFFF kept whole.
TEST_F(ArchivosJetHechos, CadaFormaDeMemoConservaSusCaracteres) {
    Notas n;
    n.archivo.Escribir(ruta("notas.mdb"));
    const TablaTransferida t = Leer(ruta("notas.mdb"), "NOTAS");
    EXPECT_EQ(t.tipos, (QStringList{"INTEGER", "TEXT", "TEXT"}));
    ASSERT_EQ(t.filas.size(), 5);
    const QStringList memos{kTextoEnFila, kTextoAparte, kTextoComprimido, kTextoEnCadena};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.filas[i][0].toLongLong(), i + 1);
        EXPECT_EQ(t.filas[i][1].toString(), memos[i]);
    }
    EXPECT_TRUE(t.filas[4][1].isNull());
    EXPECT_EQ(t.filas[0][2].toString(), kTextoComprimido);
}

// A damaged long value or row ends the reading at once with the table's
// refusal, never a spin to the reading process's silence or an allocation
// past its memory: a chain that comes back to its page (a 4-byte piece
// pointing at itself, or a second piece on the first's page), a length longer
// than the file, a pointer to a page that keeps no long values, and a row
// whose offset lies inside its page's table of offsets.
TEST_F(ArchivosJetHechos, UnValorOUnaFilaDaniadosRechazanLaTablaEnSeguida) {
    struct Caso {
        const char* nombre;
        std::function<QByteArray()> archivo;
    };
    const auto conCadena = [](const std::function<std::vector<QByteArray>(quint32, quint32)>& cadena) {
        return [cadena] { return Notas(cadena).archivo.Bytes(); };
    };
    const auto retocado = [](const std::function<void(Notas&, QByteArray&)>& retoque) {
        return [retoque] {
            Notas n;
            QByteArray b = n.archivo.Bytes();
            retoque(n, b);
            return b;
        };
    };
    // The chain's memo is row 3 of the data page: its head follows the row's
    // column count and ID, first of the variable columns.
    const auto largoDeLaCadena = [](QByteArray& b, quint32 datos, quint32 nuevo) {
        const qint64 fila = qFromLittleEndian<quint16>(b.constData() + ArchivoJet::DesplazamientoFila(datos, 3));
        QByteArray palabra(4, '\0');
        qToLittleEndian(nuevo, palabra.data());
        b.replace(qint64(datos) * ArchivoJet::kPagina + fila + 6, 4, palabra);
    };
    const Caso casos[] = {
        {"cadena que apunta a sí misma", conCadena([](quint32 primera, quint32) {
             return std::vector<QByteArray>{TrozoDeCadena(primera << 8, {}), TrozoDeCadena(0, {})};
         })},
        {"cadena que vuelve a su página", conCadena([](quint32 primera, quint32 segunda) {
             return std::vector<QByteArray>{TrozoDeCadena(segunda << 8, QByteArray(8, 'a')),
                                            TrozoDeCadena(primera << 8, QByteArray(8, 'b'))};
         })},
        {"memo más largo que el archivo", retocado([&](Notas& n, QByteArray& b) { largoDeLaCadena(b, n.datos, 0x3fffffffu); })},
        {"memo con banderas de otra forma", retocado([&](Notas& n, QByteArray& b) {
             largoDeLaCadena(b, n.datos, 0xc0000000u | quint32(Utf16(kTextoEnCadena).size()));
         })},
        // Page 1 is a data page (the usage maps'), not one of long values.
        {"memo en una página que no es de valores largos", conCadena([&](quint32, quint32) {
             return std::vector<QByteArray>{TrozoDeCadena(1u << 8, {}), TrozoDeCadena(0, {})};
         })},
        {"fila dentro de la tabla de desplazamientos", [] {
             // Two rows of one long; the second's offset made to point at its own
             // slot: from there its bytes would read as a row of a Null.
             ArchivoJet a(ArchivoJet::Jet4);
             const quint32 datos = a.Agregar({"NOTAS", {{"ID", kLargo}}, {{Largo(1)}, {Largo(2)}}});
             QByteArray b = a.Bytes();
             const qint64 en = ArchivoJet::DesplazamientoFila(datos, 1);
             QByteArray desplazamiento(2, '\0');
             qToLittleEndian(quint16(en % ArchivoJet::kPagina), desplazamiento.data());
             b.replace(en, 2, desplazamiento);
             return b;
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString r = ruta(QStringLiteral("dañado.mdb"));
        {
            QFile f(r);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.archivo());
        }
        try {
            ArchivoTransferencia::Abrir(r)->Leer("NOTAS");
            ADD_FAILURE() << "se leyó";
        } catch (const ExcepcionBD& e) {
            EXPECT_EQ(e.numero(), ErrBD::ArchivoDaniado);
            EXPECT_EQ(e.descripcion(),
                      QStringLiteral("El archivo %1 está dañado o incompleto y no se puede leer.\rFila ilegible en la tabla NOTAS.").arg(r));
        }
    }
}
