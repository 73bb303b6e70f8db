// Form 2263's payload 101 from the stored rows, and the print through the
// one form-print path to a real PDF read back with pdftotext and the
// test-only barcode reader.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringEncoder>

#include "BasePadron.h"
#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "LecturaPdf.h"
#include "core/Globales.h"
#include "core/ayudantes/CamposFijos.h"
#include "platform/db/BaseDatos.h"
#include "registry/ImpresionInicio.h"

namespace {

// The Ñ and the apostrophe test both the one-byte windows-1252 encoding of the payload and the
// quoting of stored text.
const QString Nombre = QStringLiteral("MUÑOZ Y O'BRIEN S.A.");

QVariant Clave(const char* c) { return QVariant(QString(c).toLongLong()); }

AnteFalloBD SinReintento() {
    return [](const ExcepcionBD&) { return Reintento::Abandonar; };
}

}  // namespace

// Each test starts with locality 7, rate 12.25 for activity 113, eight named taxes, the three
// mirror tables and the taxpayer row named Nombre.
class ImpresionInicio : public PruebaPadron {
protected:
    void SetUp() override {
        PruebaPadron::SetUp();
        // Locality 7 is the one the full registration's nLocaRegCom names, and the page shows it
        // as RIO CUARTO.
        Sql("INSERT INTO [0719Loca] VALUES (7, 'RIO CUARTO', 5800, 'CORDOBA')");
        Sql("UPDATE [0719Rub] SET nAlicuota = 12.25 WHERE nCodRubro = 113");
        // The page prints the taxes by these names, for example Zeroze for tax 7, which the full
        // registration selects.
        Sql("INSERT INTO Impuesto VALUES (1, 'Ingresos Brutos'), (2, 'Fondo para Salud Pública'), (3, 'Inmobiliario'),"
            " (4, 'Automotores'), (5, 'Tasa Retributiva'), (6, 'Ley de Juegos'), (7, 'Zeroze'), (8, 'Aporte')");
        // The document-type, VAT-type and legal-form lists are written into their mirror tables. A
        // failed write stops the test inside the loop.
        for (const auto& [tabla, lista] : {std::pair{TablaTiposDocumento, ListaTiposDocumento()},
                                           std::pair{TablaTiposIva, ListaTiposIva()},
                                           std::pair{TablaFormasJuridicas, ListaFormasJuridicas()}})
            ASSERT_TRUE(GrabarTablaEspejo(BD(), tabla, lista, SinReintento()));
        Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
            "cEstPostal, cTel, nCodLoc, cTipoCont) VALUES (?, ?, 10, 'SAN MARTIN', 742, ' ', ' ', 'CENTRO', '5000', "
            "'4223344', 5, 'D')",
            {Clave(CuitA), Nombre});
    }

    // The "full" registration: two activities, close 5 September, registry
    // data, taxes 1, 2 and 7, kind 3, three partners (one without CUIT).
    void GrabarCompleto() {
        RegistroInicioActiv r;
        r.cuit = CuitA;
        r.inicioAct = QDate(2024, 3, 1);
        r.real.codCalleR = 10;
        r.real.nomCalleR = "SAN MARTIN";
        r.real.nroDomR = 1500;
        r.real.pisoR = "2";
        r.real.deptoR = "B";
        r.real.barrioR = "NORTE";
        r.real.estPostalR = "5001";
        r.real.telR = "155667788";
        r.real.codLocR = 5;
        r.forJuridica = 5;
        r.qLocales = 2;
        r.contSocial = QDate(2023, 12, 15);
        r.anoDura = 99;
        // 509 is September 5: it becomes "0509" in the payload and "05/09" on the page.
        r.cierreEjer = 509;
        r.fechaInscRegCom = QDate(2024, 1, 10);
        r.inscRegCom = "RPC-4471";
        r.locaRegCom = 7;
        r.qEmpl = 12;
        r.lContab = true;
        r.lugConta = "SEDE SOCIAL";
        r.tipoDocum = 1;
        // 123456 is zero-filled to 7 digits as "0123456".
        r.ctaCte = 123456;
        r.tipoIva = 2;
        r.inscripcion = 9876543;
        ASSERT_TRUE(GrabarInicioActiv(BD(), r, SinReintento()));
        // The agent row is stored with nSellTipo 0, yet the payload expects "3" at position 904,
        // the value this fixture passes to Grabar0719Det.
        Sql("INSERT INTO [0719ParAgen] (nCuit, nSellTipo) VALUES (?, 0)", {Clave(CuitA)});
        // Each activity slot is the code in 6 digits and then the rate times 100 in 6 digits. For
        // example, 111 at 3.5 gives "000111000350" and 113 at 12.25 gives "000113001225".
        ASSERT_TRUE(Grabar0719Det(BD(), CuitA, {{111, 3.5, ""}, {113, 12.25, ""}}, 3, SinReintento()));
        // PEREZ LUIS has no CUIT, and his payload slot carries 11 zeros in its place.
        ASSERT_TRUE(GrabarContSocio(BD(), CuitA,
                                    {{"GOMEZ ANA", "27222222223", "PRESIDENTE", "SAN JUAN 10"},
                                     {"PEREZ LUIS", "", "SOCIO", "SUCRE 200"},
                                     {"DIAZ O'NEILL", "20111111112", "VOCAL", "COLON 5"}},
                                    SinReintento()));
        // The taxes chosen, 1, 2 and 7, become "010207", and the rest of the 20-character field is
        // zeros (10 slots of 2 digits).
        ASSERT_TRUE(GrabarContribImpuesto(BD(), CuitA, {1, 2, 7}, {1, 2, 3, 4, 5, 6, 7}, SinReintento()));
    }

    // The "minimal" one: unipersonal, no registry, no partners, one activity, one tax, no agent row.
    void GrabarMinimo() {
        RegistroInicioActiv r;
        r.cuit = CuitA;
        r.inicioAct = QDate(2024, 3, 1);
        // The street code is left at 0, so the payload has "0000" with the name SIN CODIGO.
        r.real.nomCalleR = "SIN CODIGO";
        r.real.codLocR = 5;
        r.forJuridica = 1;
        r.qLocales = 1;
        r.docum = 30111222;
        ASSERT_TRUE(GrabarInicioActiv(BD(), r, SinReintento()));
        // A rate of 0.29 becomes "000029". The nullopt leads to "0" at position 904 in this test.
        ASSERT_TRUE(Grabar0719Det(BD(), CuitA, {{112, 0.29, ""}}, std::nullopt, SinReintento()));
        ASSERT_TRUE(GrabarContribImpuesto(BD(), CuitA, {1}, {1, 2, 3, 4, 5, 6, 7}, SinReintento()));
    }

    // The payload is compared as windows-1252 bytes, so Ñ is one byte. This matches the bytes read
    // from the barcode and the byte lengths LargoPayload101 counts.
    QByteArray Bytes(const QString& payload) { return QStringEncoder("windows-1252").encode(payload); }

    // Activities 201, 202 ... stored in the grid rows from `primeraFila` on, each in the catalogue.
    void AgregarActividades(int cuantas, int primeraFila) {
        // Each added code 200 + i gets its own catalogue row named "Rubro N" and rate 1, so its
        // payload slot ends in "000100".
        for (int i = 1; i <= cuantas; ++i) {
            Sql("INSERT INTO [0719Rub] VALUES (?, ?, 1, 11)", {200 + i, QString("Rubro %1").arg(200 + i)});
            Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota) VALUES (?, ?, ?, 1)",
                {Clave(CuitA), 200 + i, primeraFila + i - 1});
        }
    }

    // Form 2263 of CuitA printed to a PDF file, read back.
    PdfLeido ImprimirAPdf() {
        // The template copy is an EXPECT here, so a failure is reported but the print is still
        // attempted.
        EXPECT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaInicio, ruta(PlantillaInicio)));
        FormularioImpreso f =
            DescripcionImpresion2263(BD(), CuitA, LeerSocios(BD(), CuitA), "Iniciación de Actividades");
        f.destino = DestinoInforme::ArchivoPdf;
        f.archivoPdf = ruta("f.pdf");
        EXPECT_EQ(ImprimirFormulario(BD(), f), ResultadoImpresion::Impreso)
            << dialogos->cajas.value(0).texto.toStdString();
        return LeerPdf(ruta("f.pdf"));
    }
};

// The legal and real domicile fields, then the rest of payload 101 for the full registration.
TEST_F(ImpresionInicio, PayloadCompletoCampoPorCampo) {
    // Each field starts where the previous one ends. For example, 1 + 3 = 4, 4 + 11 = 15, 15 + 8 =
    // 23, and 23 + 30 = 53. A partner takes 30 + 11 + 15 + 35 = 91 characters, so partners 4 and 5
    // fill 182 from 715.
    GrabarCompleto();
    const QList<CampoPayload> campos{
        {"codigo", 1, 3, "101"},
        {"nCuit", 4, 11, "20123456786"},
        {"fInicioAct", 15, 8, "20240301"},
        {"cRazSoc", 23, 30, T(Nombre, 30)},
        {"nTipoDocum", 53, 1, "1"},
        {"nDocum", 54, 8, "00000000"},
        {"nTipoIva", 62, 1, "2"},
        {"nCtaCte", 63, 7, "0123456"},
        {"nCodCalle", 70, 4, "0010"},
        {"cNomCalle", 74, 22, T("SAN MARTIN", 22)},
        {"cBarrioDom", 96, 15, T("CENTRO", 15)},
        {"nNroDom", 111, 5, "00742"},
        {"cPisoDom", 116, 2, "  "},
        {"cDeptoDom", 118, 3, "   "},
        {"cEstPostal", 121, 6, T("5000", 6)},
        {"cTel", 127, 15, T("4223344", 15)},
        {"nCodLoc", 142, 5, "00005"},
        {"nCodCalleR", 147, 4, "0010"},
        {"cNomCalleR", 151, 22, T("SAN MARTIN", 22)},
        {"cBarrioDomR", 173, 15, T("NORTE", 15)},
        {"nNroDomR", 188, 5, "01500"},
        {"cPisoDomR", 193, 2, "2 "},
        {"cDeptoDomR", 195, 3, "B  "},
        {"cEstPostalR", 198, 6, "5001  "},
        {"cTelR", 204, 15, T("155667788", 15)},
        {"nCodLocR", 219, 5, "00005"},
        {"nForJuridica", 224, 2, "05"},
        {"nQLocales", 226, 3, "002"},
        {"fContSocial", 229, 8, "20231215"},
        {"nAnoDura", 237, 3, "099"},
        {"cCierreEjer", 240, 4, "0509"},
        {"fInscRegCom", 244, 8, "20240110"},
        {"cInscRegCom", 252, 15, T("RPC-4471", 15)},
        {"nLocaRegCom", 267, 5, "00007"},
        {"impuestos", 272, 20, "010207" + QString(14, '0')},
        {"nQEmpl", 292, 4, "0012"},
        {"LContab", 296, 1, "1"},
        {"cLugConta", 297, 25, T("SEDE SOCIAL", 25)},
        {"actividades", 322, 120, "000111000350000113001225" + QString(96, '0')},
        {"socio 1", 442, 91, T("GOMEZ ANA", 30) + "27222222223" + T("PRESIDENTE", 15) + T("SAN JUAN 10", 35)},
        {"socio 2 sin CUIT", 533, 91, T("PEREZ LUIS", 30) + QString(11, '0') + T("SOCIO", 15) + T("SUCRE 200", 35)},
        {"socio 3", 624, 91, T("DIAZ O'NEILL", 30) + "20111111112" + T("VOCAL", 15) + T("COLON 5", 35)},
        {"socios 4 y 5", 715, 182, (QString(30, ' ') + QString(11, '0') + QString(50, ' ')).repeated(2)},
        {"nInscripcion", 897, 7, "9876543"},
        {"nSellTipo", 904, 1, "3"},
    };
    const QByteArray b = Bytes(Payload101(BD(), CuitA));
    EXPECT_TRUE(PayloadCoincide(b, LargoPayload101, campos));
    // Byte index 22 is 1-based position 23, the first character of cRazSoc, so index 24 is the
    // third letter of MUÑOZ; Ñ is 0xD1 in windows-1252.
    EXPECT_EQ(static_cast<unsigned char>(b.at(22 + 2)), 0xD1);   // the Ñ of MUÑOZ, one byte
}

TEST_F(ImpresionInicio, PayloadMinimoConRellenos) {
    // With nothing typed, numbers come out zero-filled and texts blank. All five partner slots are
    // empty, 5 × 91 = 455 characters from 442.
    GrabarMinimo();
    const QList<CampoPayload> campos{
        {"nDocum", 54, 8, "30111222"},
        {"nCtaCte", 63, 7, "0000000"},
        {"nCodCalleR", 147, 4, "0000"},
        {"cNomCalleR", 151, 22, T("SIN CODIGO", 22)},
        {"nNroDomR", 188, 5, "00000"},
        {"nForJuridica", 224, 2, "01"},
        {"fContSocial", 229, 8, "00000000"},
        {"cCierreEjer", 240, 4, "0000"},
        {"fInscRegCom", 244, 8, "00000000"},
        {"cInscRegCom", 252, 15, QString(15, ' ')},
        {"impuestos", 272, 20, "01" + QString(18, '0')},
        {"LContab", 296, 1, "0"},
        {"actividades", 322, 120, "000112000029" + QString(108, '0')},
        {"socios", 442, 455, (QString(30, ' ') + QString(11, '0') + QString(50, ' ')).repeated(5)},
        {"nInscripcion", 897, 7, "0000000"},
        {"sin fila de agente", 904, 1, "0"},
    };
    EXPECT_TRUE(PayloadCoincide(Bytes(Payload101(BD(), CuitA)), LargoPayload101, campos));
}

// What keeps payload 101 from being made: the message names the cause or the
// field, and a field's refusal gives its name apart, by which the form finds
// its box.
TEST_F(ImpresionInicio, PayloadRechazado) {
    struct Caso {
        const char* nombre;
        const char* sql;   // run on the full registration, CUIT bound where it has a "?"
        const char* nombrado;
        // An empty campo means the error is expected to name no field apart.
        const char* campo = "";   // the field named apart
    };
    const Caso casos[] = {
        {"localidad legal fuera de 0719Loca", "UPDATE [0719Con] SET nCodLoc = 99 WHERE nCuit = ?", "localidad legal"},
        {"unica actividad fuera del catalogo", "DELETE FROM [0719Det] WHERE nCuit = ? AND nCodRubro = 113", nullptr},
        {"codigo de calle real de cinco cifras", "UPDATE InicioActiv SET nCodCalleR = 12345 WHERE nCuit = ?",
         "nCodCalleR", "nCodCalleR"},
        {"nombre guardado de 31 caracteres", "UPDATE [0719Con] SET cRazSoc = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ01234' WHERE nCuit = ?",
         "cRazSoc", "cRazSoc"},
        {"sin impuestos", "DELETE FROM ContribImpuesto WHERE nCuit = ?", "impuestos"},
        // Stored by an older version: a date that is none, a count that is no number.
        {"fecha de inicio guardada que no es fecha", "UPDATE InicioActiv SET fInicioAct = '2024-02-31' WHERE nCuit = ?",
         "fInicioAct", "fInicioAct"},
        {"empleados guardados que no son un numero", "UPDATE InicioActiv SET nQEmpl = 'doce' WHERE nCuit = ?", "nQEmpl",
         "nQEmpl"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The registration tables are emptied before each case so GrabarCompleto starts from no
        // rows and cannot hit duplicates.
        for (const char* t : {"InicioActiv", "0719Det", "ContSocio", "ContribImpuesto", "0719ParAgen"})
            Sql(QStringLiteral("DELETE FROM [%1]").arg(t));
        GrabarCompleto();
        // For this case, catalogue row 111 is also removed, so once 113 is deleted the only
        // activity left has no catalogue row. nombrado is null, so only the field name is checked.
        if (QString(c.nombre).startsWith("unica"))
            Sql("DELETE FROM [0719Rub] WHERE nCodRubro = 111");
        Sql(c.sql, {Clave(CuitA)});
        QString texto, campo;
        // If no ErrorCampoFijo is thrown, the failure is recorded, and texto and campo stay empty
        // for the checks below.
        try {
            Payload101(BD(), CuitA);
            ADD_FAILURE() << "sin error";
        } catch (const ErrorCampoFijo& e) {
            texto = e.Texto();
            campo = e.Campo();
        }
        if (c.nombrado) {
            EXPECT_TRUE(texto.contains(c.nombrado)) << texto.toStdString();
        }
        EXPECT_EQ(campo, QString::fromLatin1(c.campo));
        // The rows outside the cleared tables that a case may have changed are restored: legal
        // locality, name and catalogue code 111. INSERT OR IGNORE does nothing when 111 is still
        // there.
        Sql("UPDATE [0719Con] SET nCodLoc = 5, cRazSoc = ? WHERE nCuit = ?", {Nombre, Clave(CuitA)});
        Sql("INSERT OR IGNORE INTO [0719Rub] VALUES (111, 'Cultivo de cereales', 3.5, 11)");
    }
}

// The print: the symbol on the PDF page decodes to the payload of the stored
// rows, and the page holds the screen's partner lines, "Sí"/"No" per tax, the
// agent kind in words and the VAT regime's text.
TEST_F(ImpresionInicio, ElFormularioImpresoLlevaSuSimboloYSusFormulas) {
    GrabarCompleto();
    ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaInicio, ruta(PlantillaInicio)));
    FormularioImpreso f = DescripcionImpresion2263(BD(), CuitA, LeerSocios(BD(), CuitA), "Iniciación de Actividades");
    f.destino = DestinoInforme::ArchivoPdf;
    f.archivoPdf = ruta("f.pdf");
    ASSERT_EQ(ImprimirFormulario(BD(), f), ResultadoImpresion::Impreso) << dialogos->cajas.value(0).texto.toStdString();
    // No transaction may be left open after printing.
    EXPECT_FALSE(BD().EnTransaccion());

    QProcess texto;
    // Here -layout keeps each label on the same line as its value, which the "Inmobiliario\s+No"
    // and "Ingresos Brutos\s+Sí" patterns rely on.
    texto.start("pdftotext", {"-layout", ruta("f.pdf"), "-"});
    texto.waitForFinished();
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    // The page must show the partner CUIT with dashes, 27-22222222-3, and the year-end close as
    // 05/09.
    for (const char* s : {"GOMEZ ANA", "27-22222222-3", "DIAZ O'NEILL", "Zeroze", "Comercios Varios",
                          "Responsable No Inscripto", "RIO CUARTO", "Cultivo de frutas", "05/09", "MUÑOZ Y O'BRIEN"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression("Inmobiliario\\s+No"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression("Ingresos Brutos\\s+Sí"))) << t.toStdString();

    // As the page is viewed and as it is scanned.
    for (const char* ppp : {"150", "300"}) {
        SCOPED_TRACE(ppp);
        QProcess png;
        // The page is rendered at 150 and 300 dpi. With -singlefile, pdftoppm writes f.png from
        // the "f" prefix, and the decoded symbol must equal the payload byte for byte.
        png.start("pdftoppm", {"-r", ppp, "-gray", "-png", "-singlefile", ruta("f.pdf"), ruta("f")});
        png.waitForFinished();
        const QByteArray leido = LectorBarras::Leer(QImage(ruta("f.png")), ZXing::BarcodeFormat::PDF417);
        EXPECT_EQ(leido, Bytes(Payload101(BD(), CuitA)));
        EXPECT_EQ(leido.size(), LargoPayload101);
    }
}

// The saved query gives no row (the legal form's mirror row is missing): the
// form's message, and nothing printed.
TEST_F(ImpresionInicio, SinFilasEnLaConsultaNoSeImprime) {
    GrabarCompleto();
    // Without the legal form's mirror row, the saved query returns nothing, so the print must stop
    // before a file is made.
    Sql("DELETE FROM [" + TablaFormasJuridicas + "]");
    ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaInicio, ruta(PlantillaInicio)));
    FormularioImpreso f = DescripcionImpresion2263(BD(), CuitA, LeerSocios(BD(), CuitA), "Iniciación de Actividades");
    f.destino = DestinoInforme::ArchivoPdf;
    f.archivoPdf = ruta("f.pdf");
    // Every box is answered OK so the no-data message cannot block the test.
    dialogos->responderSiempre(vbOK);
    EXPECT_EQ(ImprimirFormulario(BD(), f), ResultadoImpresion::SinFilas);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "No hay datos para imprimir el formulario.");
    EXPECT_FALSE(QFile::exists(ruta("f.pdf")));
}

// Twelve stored activities: payload 101 and the printed detail carry the ten
// the form shows (its grid's order), and both postal codes print.
TEST_F(ImpresionInicio, DoceActividadesSeImprimenLasDiezMostradasYLosDosCodigosPostales) {
    GrabarCompleto();
    // The legal postal code becomes X5012 so it can be told apart from the real one, 5001, on the
    // page.
    Sql("UPDATE [0719Con] SET cEstPostal = 'X5012' WHERE nCuit = ?", {Clave(CuitA)});
    // The ten added codes take rows 3 to 12 after 111 and 113. The first ten rows are 111, 113 and
    // 201 to 208, so 209 and 210 appear neither in the payload nor on the page.
    AgregarActividades(10, 3);
    QString actividades = "000111000350000113001225";
    // Each added slot is the code in 6 digits followed by "000100" for rate 1, and ten slots fill
    // the 120 characters.
    for (int i = 1; i <= 8; ++i) actividades += N(QString::number(200 + i), 6) + "000100";
    EXPECT_TRUE(PayloadCoincide(Bytes(Payload101(BD(), CuitA)), LargoPayload101,
                                {{"actividades", 322, 120, actividades}, {"nInscripcion", 897, 7, "9876543"}}));

    const PdfLeido pdf = ImprimirAPdf();
    EXPECT_EQ(pdf.simbolo, Bytes(Payload101(BD(), CuitA)));
    const QString& t = pdf.texto;
    EXPECT_TRUE(t.contains(QRegularExpression("Est\\. Postal:\\s+X5012"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression("Est\\. Postal:\\s+5001"))) << t.toStdString();
    EXPECT_TRUE(t.contains("Rubro 208")) << t.toStdString();
    EXPECT_FALSE(t.contains("Rubro 209")) << t.toStdString();
    EXPECT_FALSE(t.contains("Rubro 210")) << t.toStdString();
}

// Twelve stored activities whose grid order is not their code order (code 299
// in the first row): payload 101 and the print take the first ten rows of the
// grid, 299 among them, not the ten lowest codes.
TEST_F(ImpresionInicio, LasDiezActividadesImpresasSonLasDeLasPrimerasFilasDeLaGrilla) {
    GrabarCompleto();   // 111 and 113 in rows 1 and 2
    // Shifting every row by one frees row 1 for code 299, leaving 111 and 113 in rows 2 and 3.
    Sql("UPDATE [0719Det] SET nRubro = nRubro + 1 WHERE nCuit = ?", {Clave(CuitA)});
    Sql("INSERT INTO [0719Rub] VALUES (299, 'Rubro 299', 1, 11)");
    Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota) VALUES (?, 299, 1, 1)", {Clave(CuitA)});
    // The nine added codes take rows 4 to 12. The first ten rows are 299, 111, 113 and 201 to 207,
    // and 208 and 209 fall to rows 11 and 12.
    AgregarActividades(9, 4);
    QString actividades = "000299000100000111000350000113001225";
    for (int i = 1; i <= 7; ++i) actividades += N(QString::number(200 + i), 6) + "000100";
    EXPECT_TRUE(PayloadCoincide(Bytes(Payload101(BD(), CuitA)), LargoPayload101,
                                {{"actividades", 322, 120, actividades}}));

    const PdfLeido pdf = ImprimirAPdf();
    EXPECT_EQ(pdf.simbolo, Bytes(Payload101(BD(), CuitA)));
    for (const char* sale : {"Rubro 299", "Rubro 201", "Rubro 207"})
        EXPECT_TRUE(pdf.texto.contains(sale)) << sale << "\n" << pdf.texto.toStdString();
    for (const char* no : {"Rubro 208", "Rubro 209"})
        EXPECT_FALSE(pdf.texto.contains(no)) << no << "\n" << pdf.texto.toStdString();
}
