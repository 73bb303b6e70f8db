/*
 * Checks the AR390 return copy from stored rows through to the printer. The fixture loads one
 * agent, its locality, two class names and the return lines for March 2024, each case under its
 * own sequence. Copia lays out one copy with PrepararCopiaAr390 and Maquetar and keeps its first
 * page. The tests decode that page's PDF417 symbol and Code128 payment code from a rendered image,
 * or read the text drawn by a named element. The later tests go through ImprimirAr390 and
 * VistaPreviaAr390 to check job order, PDF files, error boxes and ObtenerDomicilio.
 */
#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "PaginasEmitidasPrueba.h"
#include "PruebaVentana.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Impresoras.h"
#include "platform/ui/Ini.h"
#include "stamps/ImpresionAr390.h"

#include <QClipboard>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A twip is 1/1440 inch and an inch is 25.4 mm, so one twip is about 0.01764 mm. Form positions
// are given in twips, while page rectangles are compared in millimetres.
constexpr double MmPorTwip = 25.4 / 1440.0;

// The agent with its address, the class names, and the stored lines of one
// return per case (period March 2024, one sequence each).
const char* Datos = R"SQL(
INSERT INTO "0719Loca" (nCodLoc, cNomLoc, nCodPost, cNomProv) VALUES (10, 'ROSARIO', 2000, 'SANTA FE');
INSERT INTO "0719Con" (nCuit, cRazSoc, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, nCodLoc, cTipoCont) VALUES
 (20123456786, 'ESCRIBANIA PEREZ', 'SAN MARTIN', 1234, '2', '', 'CENTRO', 10, 'D'),
 (20123456719, 'SIN LOCALIDAD', 'MITRE', 5, ' ', ' ', ' ', 99, 'D');
INSERT INTO SellClas (nClasSell, cDesClas) VALUES (1, 'Ret que versan s/Inmuebles'), (2, 'Ret.que No versan s/Inmuebles');
INSERT INTO DJSelRen (nCuit, nPeriRet, nSec, nClasSell, nImporte) VALUES
 (20123456786, 202403, 1, 1, 1234.5),
 (20123456786, 202403, 3, 2, 10), (20123456786, 202403, 3, 1, 20.25),
 (20123456786, 202403, 4, 1, 100), (20123456786, 202403, 5, 1, 100), (20123456786, 202403, 6, 1, 100),
 (20123456786, 202403, 7, 1, 1000000000);
)SQL";

// Fixed values for one boleta of period 03/2024, due 10/04/2024. Only the sequence and the two
// amounts vary, and the balance is derived from them: 1234,5 total less 234,5 paid gives 1000,
// which the first case prints as "Un mil con cero centavos.".
ValoresBoleta Valores(int sec, Importe total, Importe pagado) {
    ValoresBoleta v;
    v.cuit = QStringLiteral("20-12345678-6");
    v.razonSocial = QStringLiteral("ESCRIBANIA PEREZ");
    v.anio = 2024;
    v.mes = 3;
    v.nSec = sec;
    v.vencimiento = QDate(2024, 4, 10);
    v.cheque = QStringLiteral("123456");
    v.banco = QStringLiteral("NACION");
    v.localidad = QStringLiteral("ROSARIO");
    v.fechaCheque = QDate(2024, 4, 2);
    v.total = total;
    v.pagado = pagado;
    v.saldo = total - pagado;
    return v;
}

// The optional from Importe::Leer is dereferenced with no check, so each literal passed here must
// be one Leer reads, such as "1234,5" with a decimal comma.
Importe Pesos(const char* t) { return *Importe::Leer(QString::fromLatin1(t)); }

class Ar390Prueba : public PruebaVentana {
protected:
    // The seed SQL goes into the options in the constructor, which runs before SetUp.
    Ar390Prueba() { opciones.sql = QString::fromUtf8(Datos); }
    void SetUp() override {
        PruebaVentana::SetUp();
        // Start-up installs the barcode font; here it comes from the program folder the build lays out.
        QFontDatabase::addApplicationFont(carpetaBuild() + QStringLiteral("/programa/Code128.ttf"));
    }
    // One copy laid out: its first page, or a failure.
    PaginaInforme Copia(const ValoresBoleta& v, const QString& destino = DestinoAgenteAr390) {
        // The destination defaults to the agent's copy. A missing result is reported as a failure,
        // and an empty page is returned so the calling test still runs to its end.
        std::optional<InformeBandas> r = PrepararCopiaAr390(BD(), v, destino, nullptr);
        EXPECT_TRUE(r.has_value());
        if (!r)
            return {};
        QList<PaginaInforme> paginas;
        // Maquetar returns 0 on success; on any other value the last error text is streamed into
        // the failure message.
        EXPECT_EQ(r->Maquetar(paginas), 0) << r->TextoUltimoError().toStdString();
        EXPECT_FALSE(paginas.isEmpty());
        // value(0) returns a default page when layout produced none, so the lookups that follow
        // don't index an empty list.
        return paginas.value(0);
    }
    static QByteArray Leer(const PaginaInforme& p, ZXing::BarcodeFormat f) {
        // The page is rendered with factor 12 before decoding, and only format f is looked for.
        return LectorBarras::Leer(MotorInforme::Imagen(p, 12), f);
    }
    static QString Texto(const PaginaInforme& p, const char* elemento) {
        const OperacionDibujo* o = p.buscar(QString::fromLatin1(elemento));
        // A missing element yields "<sin NAME>" in place of a null dereference, so the comparison
        // fails and names the element.
        return o ? o->texto : QStringLiteral("<sin %1>").arg(QString::fromLatin1(elemento));
    }
};

// Thirteen zeros: one empty line group, made of a 2-digit class and an 11-digit amount.
const QString Relleno = QStringLiteral("0000000000000");

}  // namespace

// The symbol of each copy, decoded, holds exactly payload 705 as its table
// gives it; the payment code decodes to its 45 digits and the "0" appended.
TEST_F(Ar390Prueba, PayloadYCodigoDePagoDecodificados) {
    struct Caso {
        const char* nombre;
        ValoresBoleta v;
        QString lineas;       // the 13-character groups after the "0"/"1"
        QString nombre30;     // positions 31-60
        QString origen;       // position 61
        QString enLetras;
    };
    // Sequences 4, 5 and 6 each hold a single class-1 line of 100, which is why these cases expect
    // "01" followed by the 11-character field for 10000 cents.
    ValoresBoleta largo = Valores(4, Pesos("100"), Pesos("0"));
    largo.razonSocial = QStringLiteral("ESCRIBANIA DE LOS HERMANOS PEREZ Y ASOCIADOS");
    ValoresBoleta enie = Valores(5, Pesos("100"), Pesos("0"));
    enie.razonSocial = QStringLiteral("PEÑA Y CÍA");
    ValoresBoleta rectificativa = Valores(6, Pesos("100"), Pesos("0"));
    rectificativa.original = false;
    // Sequence 1 holds one line of 1234,5, giving 123450 cents and nine filler groups. Sequence 3
    // holds class 2 for 10 and class 1 for 20,25, yet its groups come out class 01 first, then 02.
    // Either way the ten groups fill exactly 130 characters.
    const Caso casos[] = {
        {"una línea y nueve de relleno", Valores(1, Pesos("1234,5"), Pesos("234,5")),
         QStringLiteral("01") + N("123450", 11) + Relleno.repeated(9), T("ESCRIBANIA PEREZ", 30), "0",
         QStringLiteral("Un mil con cero centavos.")},
        {"dos líneas por clase", Valores(3, Pesos("30,25"), Pesos("0")),
         QStringLiteral("01") + N("2025", 11) + QStringLiteral("02") + N("1000", 11) + Relleno.repeated(8),
         T("ESCRIBANIA PEREZ", 30), "0", QStringLiteral("Treinta con veinticinco centavos.")},
        {"nombre de más de 30: cortado", largo, QStringLiteral("01") + N("10000", 11) + Relleno.repeated(9),
         QStringLiteral("ESCRIBANIA DE LOS HERMANOS PER"), "0", QStringLiteral("Cien con cero centavos.")},
        {"Ñ de un byte", enie, QStringLiteral("01") + N("10000", 11) + Relleno.repeated(9), T("PEÑA Y CÍA", 30), "0",
         QStringLiteral("Cien con cero centavos.")},
        {"rectificativa", rectificativa, QStringLiteral("01") + N("10000", 11) + Relleno.repeated(9),
         T("ESCRIBANIA PEREZ", 30), "1", QStringLiteral("Cien con cero centavos.")},
        {"saldo cero", Valores(6, Pesos("100"), Pesos("100")), QStringLiteral("01") + N("10000", 11) + Relleno.repeated(9),
         T("ESCRIBANIA PEREZ", 30), "0", QStringLiteral("Cero con cero centavos.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ValoresBoleta& v = c.v;
        const PaginaInforme p = Copia(v);
        // The sequence is 2 characters wide in the payload and 6 wide in the payment code.
        const QString sec2 = N(QString::number(v.nSec), 2), sec6 = N(QString::number(v.nSec), 6);
        // Amounts go into 11-character fields as cents. For example, 1234,5 becomes 123450.
        const auto cent = [](Importe i) { return N(QString::number(i.Centavos()), 11); };
        // Positions are 1-based. The widths 3+11+4+2+2+8+30+1+130+11+11+11 add up to 224, the
        // length checked below.
        const QList<CampoPayload> campos{
            {"código", 1, 3, "705"},
            {"nCuit", 4, 11, "20123456786"},
            {"año", 15, 4, "2024"},
            {"nSec", 19, 2, sec2},
            {"mes", 21, 2, "03"},
            {"vencimiento", 23, 8, "20240410"},
            {"nombre", 31, 30, c.nombre30},
            {"original", 61, 1, c.origen},
            {"líneas", 62, 130, c.lineas},
            {"total", 192, 11, cent(v.total)},
            {"pagado", 203, 11, cent(v.pagado)},
            {"saldo", 214, 11, cent(v.saldo)},
        };
        EXPECT_TRUE(PayloadCoincide(Leer(p, ZXing::BarcodeFormat::PDF417), 224, campos));
        // Payment code: 705, CUIT, year, month, balance in cents, due date, 6-digit sequence, then
        // the trailing "0". For the first case the balance field holds 100000 cents.
        EXPECT_EQ(Leer(p, ZXing::BarcodeFormat::Code128),
                  (QStringLiteral("705201234567862024") + N("03", 2) + cent(v.saldo) + QStringLiteral("20240410") + sec6 +
                   QStringLiteral("0"))
                      .toLatin1());
        EXPECT_EQ(Texto(p, "LblApe"), v.razonSocial);
        // The original flag picks both this label and the payload's position 61, "0" for an
        // original and "1" for a rectificativa.
        EXPECT_EQ(Texto(p, "LblOrig"), v.original ? QStringLiteral("Original") : QStringLiteral("Rectificativa"));
        EXPECT_EQ(Texto(p, "LblPesos"), c.enLetras);
    }
}

// Paid beyond the tax: the negative balance is "-" and its cents zero-padded
// to the field's width; the payment code cannot carry it and is left empty.
TEST_F(Ar390Prueba, SaldoNegativoFirmadoEnElSimbolo) {
    // Any box this copy raises gets an OK answer, so layout runs unattended.
    dialogos->responderSiempre(vbOK);
    // 100 less 150,25 leaves -50,25, or -5025 cents. The saldo field carries the sign and ten
    // digits, "-0000005025", which keeps the width at 11.
    const PaginaInforme p = Copia(Valores(6, Pesos("100"), Pesos("150,25")));
    const QList<CampoPayload> campos{
        {"líneas", 62, 130, QStringLiteral("01") + N("10000", 11) + Relleno.repeated(9)},
        {"total", 192, 11, "00000010000"},
        {"pagado", 203, 11, "00000015025"},
        {"saldo", 214, 11, "-0000005025"},
    };
    EXPECT_TRUE(PayloadCoincide(Leer(p, ZXing::BarcodeFormat::PDF417), 224, campos));
}

// More than ten stored lines: 13 characters each, no filler, and the payload grows.
TEST_F(Ar390Prueba, MasDeDiezLineasSinRelleno) {
    // Twelve classes are stored under sequence 9, each at ten times its class number. Their groups
    // use cents, so class 3 gives "03" and the field for 3000. The amounts add up to 10+20+…+120 =
    // 780, matching the total passed below.
    QString grupos;
    for (int clase = 1; clase <= 12; ++clase) {
        Sql(QStringLiteral("INSERT INTO DJSelRen (nCuit, nPeriRet, nSec, nClasSell, nImporte) VALUES (20123456786, 202403, 9, ?, ?)"),
            {clase, clase * 10});
        grupos += N(QString::number(clase), 2) + N(QString::number(clase * 1000), 11);
    }
    const ValoresBoleta v = Valores(9, Pesos("780"), Pesos("0"));
    const PaginaInforme p = Copia(v);
    // The length is 61 header characters, 156 line characters and three 11-character amounts, 250
    // in all. With 26 extra line characters the amounts shift from 192/203/214 to 218/229/240.
    EXPECT_TRUE(PayloadCoincide(Leer(p, ZXing::BarcodeFormat::PDF417), 61 + 12 * 13 + 33,
                                {{"líneas", 62, 156, grupos},
                                 {"total", 218, 11, N("78000", 11)},
                                 {"pagado", 229, 11, N("0", 11)},
                                 {"saldo", 240, 11, N("78000", 11)}}));
    // A class without its name prints with an empty one, and each line its amount.
    EXPECT_TRUE(p.textos().contains(QStringLiteral("120,00")));
}

// The form's texts and values, each control at its place in twips.
TEST_F(Ar390Prueba, TextosYPosiciones) {
    // A total of 1234567,89 less 0,5 paid gives the 1.234.567,39 expected in LblTp.
    const PaginaInforme p = Copia(Valores(3, Pesos("1234567,89"), Pesos("0,5")));
    const QStringList t = p.textos();
    // Leading blanks, as in " Pagado a Cuenta" and " - ", are part of the drawn texts and must
    // match exactly.
    for (const char* fijo : {"** Donar Organos es salvar vidas **", "DECLARACION JURADA", "AGENTE DE RETENCION DE ZEROZE",
                             "Form.SI2705", "Apellido y Nombre o Razón Social", "C.U.I.T.", "Período Fiscal", "Sec",
                             "Vencimiento", "Cheque", "Fecha", "Banco", "Localidad", "DETALLE RETENCIONES", "IMPUESTO",
                             "Total Impuesto", " Pagado a Cuenta", "Total a Pagar", "Son pesos: ", "Firma y Aclaración",
                             " - "})
        EXPECT_TRUE(t.contains(QString::fromUtf8(fijo))) << fijo;
    EXPECT_TRUE(t.contains(QStringLiteral(
        "Declaro bajo juramento que los datos consignados son correctos y completos y que he confeccionado este "
        "formulario sin omitir ni falsear dato alguno que deba contener, siendo fiel expresión de la verdad.-")));
    struct Valor {
        const char* control;
        QString texto;
    };
    // LblDomi shows two blanks between "2" and "CENTRO" because the empty department keeps its
    // blank. Amounts use dot thousands and a comma decimal.
    const Valor valores[] = {
        {"LblDestino", QStringLiteral("P/Agente Retención")},
        {"LblCuit", QStringLiteral("20-12345678-6")},
        {"LblPeri", QStringLiteral("03/2024")},
        {"LblSec", QStringLiteral("3")},
        {"LblVenc", QStringLiteral("10/04/2024")},
        {"LblDomi", QStringLiteral("SAN MARTIN 1234 2  CENTRO 2000 ROSARIO SANTA FE")},
        {"LblCheque", QStringLiteral("123456")},
        {"LblFecha", QStringLiteral("02/04/2024")},
        {"LblBanco", QStringLiteral("NACION")},
        {"LblLoca", QStringLiteral("ROSARIO")},
        {"LblTg", QStringLiteral("1.234.567,89")},
        {"LblPc", QStringLiteral("0,50")},
        {"LblTp", QStringLiteral("1.234.567,39")},
    };
    for (const Valor& v : valores)
        EXPECT_EQ(Texto(p, v.control), v.texto) << v.control;
    // The lines by class, the amount in the regional format.
    const int i = static_cast<int>(t.indexOf(QStringLiteral("Ret que versan s/Inmuebles")));
    ASSERT_GE(i, 0);
    // The slice starts two entries before the first class name: class number, separator, name,
    // amount. The second line follows directly, so class 1 is drawn before class 2.
    EXPECT_EQ(t.mid(i - 2, 7), (QStringList{"1", " - ", "Ret que versan s/Inmuebles", "20,25", "2", " - ",
                                           "Ret.que No versan s/Inmuebles"}));

    // Positions: x from the page's left margin, y within the band from its first control.
    struct Lugar {
        const char* control;
        double izquierda, arriba;   // twips
        const char* referencia;     // same band
        double arribaReferencia;
    };
    const Lugar lugares[] = {
        {"Image1", 1395, 405, "Label8", 3435},     {"LblFont", 5505, 2430, "Label8", 3435},
        {"LblApe", 630, 3705, "Label8", 3435},     {"LblOrig", 8985, 3660, "Label8", 3435},
        {"LblDomi", 645, 4005, "Label8", 3435},    {"Label17", 1815, 5100, "Label8", 3435},
        {"Label24", 405, 1830, "Label20", 150},    {"Img", 885, 3915, "Label20", 150},
        {"LblPesos", 1635, 1365, "Label20", 150},
    };
    // Label24 sits 405 twips from the margin, so taking that off its drawn left edge gives the
    // page's x origin.
    const double margen = p.buscar(QStringLiteral("Label24"))->rect.left() - 405 * MmPorTwip;
    for (const Lugar& l : lugares) {
        SCOPED_TRACE(l.control);
        const OperacionDibujo* o = p.buscar(QString::fromLatin1(l.control));
        const OperacionDibujo* r = p.buscar(QString::fromLatin1(l.referencia));
        ASSERT_TRUE(o && r);
        // LblFont is the payment code, whose drawn box starts before the control's left edge by
        // its quiet zone, so only its vertical offset is checked.
        if (QLatin1String(l.control) != QLatin1String("LblFont")) {   // the code sits inside its quiet zones
            EXPECT_NEAR(o->rect.left(), margen + l.izquierda * MmPorTwip, 0.01);
        }
        // Tops are compared against a control of the same band, so the band's own position cancels
        // out. For example, LblApe sits 3705 − 3435 = 270 twips, about 4.76 mm, below Label8.
        EXPECT_NEAR(o->rect.top() - r->rect.top(), (l.arriba - l.arribaReferencia) * MmPorTwip, 0.01);
    }
    const OperacionDibujo* img = p.buscar(QStringLiteral("Img"));
    // 3960 × 1815 twips comes to about 69.85 × 32.02 mm.
    EXPECT_NEAR(img->rect.width(), 3960 * MmPorTwip, 0.01);
    EXPECT_NEAR(img->rect.height(), 1815 * MmPorTwip, 0.01);
}

// "&Imprimir": two jobs on the printer, the agent's copy first, and the
// desktop clipboard keeps what the user copied; "&Vista Previa": the first copy only.
TEST_F(Ar390Prueba, DosCopiasEnOrdenYVistaPreviaDeLaPrimera) {
    // The clipboard text is set first so the check at the end can show that neither printing nor
    // preview replaced it.
    QGuiApplication::clipboard()->setText(QStringLiteral("lo que copió el usuario"));
    const ValoresBoleta v = Valores(1, Pesos("1234,5"), Pesos("0"));
    {
        // Each block has its own recorder, so the counts of 2 and 1 belong to one call each.
        PaginasEmitidasPrueba emitidas;
        ImprimirAr390(BD(), v, nullptr);
        ASSERT_EQ(emitidas.Emisiones().size(), 2);
        EXPECT_EQ(emitidas.Emisiones()[0].opciones.destino, DestinoInforme::Impresora);
        EXPECT_TRUE(emitidas.Emisiones()[0].paginas.value(0).textos().contains(QStringLiteral("P/Agente Retención")));
        EXPECT_TRUE(emitidas.Emisiones()[1].paginas.value(0).textos().contains(QStringLiteral("P/ZRT")));
    }
    {
        PaginasEmitidasPrueba emitidas;
        VistaPreviaAr390(BD(), v, nullptr);
        ASSERT_EQ(emitidas.Emisiones().size(), 1);
        EXPECT_EQ(emitidas.Emisiones()[0].opciones.destino, DestinoInforme::VistaPrevia);
        // The preview title comes from the form's name, which differs from the "Form.SI2705" text
        // drawn on the page.
        EXPECT_EQ(emitidas.Emisiones()[0].opciones.titulo, QStringLiteral("Form. SI 2705"));   // the form's name
        EXPECT_TRUE(emitidas.Emisiones()[0].paginas.value(0).textos().contains(QStringLiteral("P/Agente Retención")));
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("lo que copió el usuario"));
    EXPECT_TRUE(dialogos->cajas.isEmpty());
    EXPECT_EQ(Cantidad(QStringLiteral("PDF")), 0);
}

// Through the PDF-file printer: one file per copy, in order, read back as text.
TEST_F(Ar390Prueba, ImpresoraPdfDosArchivos) {
    const QString carpeta = ruta(QStringLiteral("pdf"));
    // The PDF-printer setting points at an empty test folder, so only this call's files land
    // there.
    ASSERT_TRUE(EscribirIni(QString::fromLatin1(SeccionImpresoraPdf), QString::fromLatin1(ClaveImpresoraPdf), carpeta));
    ImprimirAr390(BD(), Valores(1, Pesos("1234,5"), Pesos("0")), nullptr);
    // The files are sorted by name, and the test expects that order to match the order of the
    // copies.
    const QStringList archivos = QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(archivos.size(), 2);
    QStringList textos;
    for (const QString& a : archivos) {
        QProcess p;
        // -raw keeps the text in content order, and "-" sends it to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QDir(carpeta).filePath(a), QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished());
        textos << QString::fromUtf8(p.readAllStandardOutput());
    }
    EXPECT_TRUE(textos[0].contains(QStringLiteral("P/Agente Retención")));
    EXPECT_TRUE(textos[1].contains(QStringLiteral("P/ZRT")));
    for (const QString& t : textos) {
        EXPECT_TRUE(t.contains(QStringLiteral("Form.SI2705")));
        EXPECT_TRUE(t.contains(QStringLiteral("Declaro bajo juramento")));
        // \s+ accepts whatever whitespace the extraction puts between the label and the amount in
        // words for 1234,5.
        EXPECT_TRUE(t.contains(QRegularExpression(
            QStringLiteral("Son pesos:\\s+Un mil doscientos treinta y cuatro con cincuenta centavos\\."))))
            << t.toStdString();
    }
}

// A payload that cannot be built stops its copy with the message, and the
// other copy runs and says so too; the preview shows nothing; a balance
// without a payment code prints nothing at all.
TEST_F(Ar390Prueba, FallosDelSimboloYSaldoSinCodigo) {
    // Class 100 does not fit its two digits.
    for (int clase = 1; clase <= 100; ++clase)
        Sql(QStringLiteral("INSERT INTO DJSelRen (nCuit, nPeriRet, nSec, nClasSell, nImporte) VALUES (20123456786, 202403, 8, ?, 1)"),
            {clase});
    {
        // Sequence 8 has 100 lines, and class 100 needs three digits where the payload has two.
        SCOPED_TRACE("una clase de tres cifras");
        PaginasEmitidasPrueba emitidas;
        // Three OK answers are queued: one for each of the two printed copies and one for the
        // preview.
        dialogos->responder(vbOK).responder(vbOK).responder(vbOK);
        ImprimirAr390(BD(), Valores(8, Pesos("100"), Pesos("0")), nullptr);
        // Both copies report the failure, so one copy's failure does not stop the other.
        EXPECT_EQ(dialogos->cajas.size(), 2);
        VistaPreviaAr390(BD(), Valores(8, Pesos("100"), Pesos("0")), nullptr);
        EXPECT_TRUE(emitidas.Emisiones().isEmpty());
        ASSERT_EQ(dialogos->cajas.size(), 3);
        for (const CajaRegistrada& c : dialogos->cajas) {
            // The message starts with an error number and a carriage return and ends with the name
            // of the routine that failed, after "\r=> ".
            EXPECT_TRUE(c.texto.startsWith(QStringLiteral("Error 6\r"))) << c.texto.toStdString();
            EXPECT_TRUE(c.texto.contains(QStringLiteral("Clase 100")));
            EXPECT_TRUE(c.texto.endsWith(QStringLiteral("\r=> GenerarCodigoPDFBoleta")));
        }
    }
    dialogos->cajas.clear();
    {
        SCOPED_TRACE("una línea de mil millones");
        PaginasEmitidasPrueba emitidas;
        dialogos->responder(vbOK);
        // The sequence-7 line of 1000000000 is 100000000000 cents, twelve digits, which is too
        // many for its 11-character field. Its balance of 1 is small, so only the line amount
        // fails.
        VistaPreviaAr390(BD(), Valores(7, Pesos("1000000000"), Pesos("999999999")), nullptr);
        EXPECT_TRUE(emitidas.Emisiones().isEmpty());
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_TRUE(dialogos->cajas[0].texto.startsWith(QStringLiteral("Error 6\r")));
        EXPECT_TRUE(dialogos->cajas[0].texto.contains(QStringLiteral("Importe de la clase 1")));
        EXPECT_TRUE(dialogos->cajas[0].texto.endsWith(QStringLiteral("\r=> GenerarCodigoPDFBoleta")));
        EXPECT_EQ(dialogos->cajas[0].titulo, TituloAplicacion());
    }
    dialogos->cajas.clear();
    {
        SCOPED_TRACE("saldo de mil millones");
        PaginasEmitidasPrueba emitidas;
        dialogos->responder(vbOK).responder(vbOK);
        // A balance of 1000000000 fails as well. Each call raises exactly one box, and neither
        // prints nor previews anything.
        ImprimirAr390(BD(), Valores(7, Pesos("1000000000"), Pesos("0")), nullptr);
        VistaPreviaAr390(BD(), Valores(7, Pesos("1000000000"), Pesos("0")), nullptr);
        EXPECT_TRUE(emitidas.Emisiones().isEmpty());
        ASSERT_EQ(dialogos->cajas.size(), 2);
        EXPECT_TRUE(dialogos->cajas[0].texto.contains(QStringLiteral("Total a Pagar"))) << dialogos->cajas[0].texto.toStdString();
        // The first box is critical.
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    }
}

// The address: each value followed by one blank but the last, an empty one
// keeping its blank; no locality row or no taxpayer row gives "".
TEST_F(Ar390Prueba, ObtenerDomicilio) {
    struct Caso {
        const char* nombre;
        qint64 cuit;
        QString domicilio;
    };
    // The first CUIT joins SAN MARTIN, 1234, 2, the empty department, CENTRO, 2000, ROSARIO and
    // SANTA FE with one blank each, which gives the double blank. The second CUIT points at
    // locality 99, which has no row, and the third has no taxpayer row.
    const Caso casos[] = {
        {"con localidad, un valor vacío", 20123456786, QStringLiteral("SAN MARTIN 1234 2  CENTRO 2000 ROSARIO SANTA FE")},
        {"sin su localidad", 20123456719, QString()},
        {"sin fila", 20123456727, QString()},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ObtenerDomicilio(BD(), c.cuit), c.domicilio) << c.nombre;
}
