// The payment voucher's print through the one form-print path: the printed
// page's PDF417 symbol decodes to payload 301 and its Code 128 bars to the
// payment code; the copies, their recipients and the stored row's amounts.
#include <gtest/gtest.h>


#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "PaginasEmitidasPrueba.h"
#include "PruebaVentana.h"
#include "core/Globales.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/barras/CodigoBarras128.h"
#include "direct_return/ImpresionVolante.h"
#include "platform/db/BaseDatos.h"

namespace {

// Kept as text because the screen and the expected fields compare text; the SQL binds it converted
// to an integer.
constexpr const char* Cuit = "20123456786";

// Dereferences the parsed amount without a check, so only literals known to parse may be passed,
// such as "0.29".
Importe Pesos(const char* t) { return *Importe::Leer(QString::fromLatin1(t)); }
// Expected text of an 11-character amount field for a count of cents, as in Cent(11029) for
// 110.29.
QString Cent(qint64 c) { return N(QString::number(c), 11); }

}  // namespace

// Each test starts from the window fixture with only the voucher template prepared and the three
// voucher tables refilled.
class ImpresionVolante : public PruebaVentana {
protected:
    void SetUp() override {
        PruebaVentana::SetUp();
        PrepararInformes({PlantillaVolante});
        Datos();
    }

    // The taxpayer, its locality and its stored voucher, afresh.
    void Datos() {
        // Emptying the tables first lets Datos run again; the no-row test calls it once per case
        // so each case starts from the same rows.
        for (const char* tabla : {"0719Loca", "0719Con", "0719Pagos"})
            Sql(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(tabla)));
        // Locality 5 is the one the taxpayer row points to through nCodLoc; deleting it is how a
        // test leaves the print query without a row.
        Sql("INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA')");
        Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, nCodLoc, cTipoCont) "
            "VALUES (?, 'PEREZ JUAN', 10, 'SAN MARTIN', 742, 5, 'D')",
            {QString(Cuit).toLongLong()});
        // The stored row: its own amounts, which the report itemises.
        Sql("INSERT INTO [0719Pagos] (nCuit, nAno, nMes, FecVto, nIngBrutos, nAdicional, NFondoPSP, nSellos, "
            "nLJuegos, nTasaRs, nTasaDAI, nAporteSol, nMulta, nActualizacion, nIntPun, nImpBLoteria, nCheque, cBanco) "
            "VALUES (?, 2024, 3, '2024-04-15', 100, 10, 0.29, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A1', 'NACION')",
            {QString(Cuit).toLongLong()});
    }

    // Screen values that agree with the stored row: the same due date, and a total of 100 + 10 +
    // 0.29 = 110.29.
    static PantallaVolante Pantalla() {
        PantallaVolante p;
        p.cuit = Cuit;
        p.anio = "2024";
        p.mes = "3";
        p.vencimiento = QDate(2024, 4, 15);
        p.nombre = "PEREZ JUAN";
        p.importes[IngBrutos] = Pesos("100");
        p.importes[Adicional] = Pesos("10");
        p.importes[FondoPSP] = Pesos("0.29");
        p.total = Pesos("110.29");
        return p;
    }

    // Builds the payment digits from the screen, draws them as Code 128, describes the form and
    // sends it to the printer through the shared form-print call on the test database.
    ResultadoImpresion Imprimir(const PantallaVolante& p, const QStringList& destinatarios) {
        QString digitos = DigitosCodigoPago301(p);
        FormularioImpreso f = DescripcionImpresionVolante(p, CodigoBarras128(digitos, false), "Ciento diez.",
                                                          destinatarios, "Volante de Pago");
        f.destino = DestinoInforme::Impresora;
        return ImprimirFormulario(BD(), f);
    }

    // Returns a "<sin name>" marker instead of failing on a missing element, so the expectation's
    // message names what the page lacked.
    static QString Texto(const PaginaInforme& p, const char* elemento) {
        const OperacionDibujo* o = p.buscar(QString::fromLatin1(elemento));
        return o ? o->texto : QStringLiteral("<sin %1>").arg(QString::fromLatin1(elemento));
    }
};

// The ZRT copy and the taxpayer's copy are one emission of two pages, one page for each recipient
// in the order given.
TEST_F(ImpresionVolante, DosCopiasConSimboloYCodigoDePago) {
    PaginasEmitidasPrueba emitidas;
    ASSERT_EQ(Imprimir(Pantalla(), {ParaZrt, ParaContribuyente}), ResultadoImpresion::Impreso);
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    ASSERT_EQ(emitidas.Emisiones()[0].paginas.size(), 2);
    EXPECT_EQ(emitidas.Emisiones()[0].opciones.destino, DestinoInforme::Impresora);
    EXPECT_EQ(Texto(emitidas.Pagina(0), "FldAQuien"), ParaZrt);
    EXPECT_EQ(Texto(emitidas.Pagina(1), "FldAQuien"), ParaContribuyente);

    // Nine zero fields of 11 characters each fill the 99 characters from offset 92, just after
    // NFondoPSP (81 + 11), up to TOTAL at 191.
    QString ceros;
    for (int i = 0; i < 9; ++i)
        ceros += Cent(0);
    // Both pages are decoded, since each copy must carry the same two symbols.
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        const QImage pagina = emitidas.Imagen(i, 12);
        EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::PDF417), LargoPayload301,
                                    {{"formulario", 1, 3, "301"},
                                     {"nCuit", 4, 11, Cuit},
                                     {"nAno", 15, 4, "2024"},
                                     {"nMes", 19, 2, "03"},
                                     {"FecVto", 21, 8, "20240415"},
                                     {"cRazSoc", 29, 30, T("PEREZ JUAN", 30)},
                                     {"nIngBrutos", 59, 11, Cent(10000)},
                                     {"nAdicional", 70, 11, Cent(1000)},
                                     // 0.29 is 29 cents, not 28.
                                     {"NFondoPSP", 81, 11, Cent(29)},
                                     {"los otros nueve", 92, 99, ceros},
                                     {"TOTAL", 191, 11, Cent(11029)}}));
        // The 39 digits and the "0" that makes them even.
        EXPECT_EQ(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::Code128),
                  QByteArray("30120123456786202403") + Cent(11029).toLatin1() + "20240415" + "0");
    }
    // Printed text uses local formats: the CUIT split 2-8-1 with dashes, the date as dd/MM/yyyy
    // and a comma before the cents.
    const PaginaInforme& p = emitidas.Pagina(0);
    EXPECT_EQ(Texto(p, "FldRazSoc"), "PEREZ JUAN");
    EXPECT_EQ(Texto(p, "FldCuit"), "20-12345678-6");
    EXPECT_EQ(Texto(p, "FldFecVto"), "15/04/2024");
    EXPECT_EQ(Texto(p, "FldNFondoPSP"), "0,29");
    EXPECT_EQ(Texto(p, "FldTotal"), "110,29");
    EXPECT_EQ(Texto(p, "FldTotalTexto"), "Ciento diez.");
}

// Without a due date both codes carry zeros, while the report fields come from the stored row and
// still show its FecVto.
TEST_F(ImpresionVolante, SinVencimientoCerosEnAmbosCodigosYElReporteMuestraElGuardado) {
    PaginasEmitidasPrueba emitidas;
    PantallaVolante p = Pantalla();
    p.vencimiento = QDate();
    ASSERT_EQ(Imprimir(p, {ParaZrt}), ResultadoImpresion::Impreso);
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    const QImage pagina = emitidas.Imagen(0, 12);
    EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::PDF417), LargoPayload301,
                                {{"FecVto", 21, 8, "00000000"}}));
    // Eight zeros for the missing date, then the "0" that makes the digit count even.
    EXPECT_TRUE(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::Code128).endsWith("000000000"));
    EXPECT_EQ(Texto(emitidas.Pagina(0), "FldFecVto"), "15/04/2024");
}

// No stored voucher, or a stored one whose print query finds no row (its
// locality gone from 0719Loca, as after a reference reload): no page, and the box says so.
TEST_F(ImpresionVolante, SinFilaParaImprimirNoSeImprimeNadaYSeDice) {
    // Each case names the SQL that breaks the data and which print path is tried.
    struct Caso {
        const char* nombre;
        const char* sql;
        bool guardado;   // the print of the stored voucher, else of the screen
    };
    const Caso casos[] = {
        {"sin volante guardado", "DELETE FROM [0719Pagos]", false},
        {"la localidad ya no está, desde la pantalla", "DELETE FROM [0719Loca]", false},
        {"la localidad ya no está, el volante guardado", "DELETE FROM [0719Loca]", true},
    };
    // Datos restores the full data before each case's SQL, so no case depends on what an earlier
    // case deleted.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Datos();
        Sql(c.sql);
        PaginasEmitidasPrueba emitidas;
        // The box record is cleared and every box is answered OK, so the single expected message
        // can be counted without blocking the test.
        dialogos->cajas.clear();
        dialogos->responderSiempre(vbOK);
        ResultadoImpresion r;
        if (c.guardado) {
            // The stored voucher must still read back after its locality is deleted; only the
            // print query then finds nothing.
            const std::optional<VolanteGuardado> v = LeerVolanteGuardado(BD(), Cuit);
            ASSERT_TRUE(v);
            FormularioImpreso f = DescripcionImpresionVolante(*v, {ParaZrt, ParaContribuyente}, "Volante de Pago");
            f.destino = DestinoInforme::Impresora;
            r = ImprimirFormulario(BD(), f);
        } else {
            r = Imprimir(Pantalla(), {ParaZrt, ParaContribuyente});
        }
        // Both paths must end in SinFilas, with no page emitted and one critical box titled with
        // the form title that was passed in.
        EXPECT_EQ(r, ResultadoImpresion::SinFilas);
        EXPECT_TRUE(emitidas.Emisiones().isEmpty());
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas[0].texto, MensajeSinVolante);
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_EQ(dialogos->cajas[0].titulo, "Volante de Pago");
    }
}

TEST(PayloadVolante, LoQueNoCabeNombraSuCampo) {
    struct Caso {
        const char* nombre;
        std::function<void(PantallaVolante&)> cambiar;
        const char* campo;
    };
    // 31 characters exceed the 30 of cRazSoc; 100000000000 cents has 12 digits, one more than the
    // 11 of nMulta.
    const Caso casos[] = {
        {"nombreDe31", [](PantallaVolante& p) { p.nombre = QString(31, u'A'); }, "cRazSoc"},
        {"doceDigitosDeCentavos", [](PantallaVolante& p) { p.importes[Multa] = Importe::DesdeCentavos(100000000000); },
         "nMulta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PantallaVolante p;
        p.cuit = Cuit;
        c.cambiar(p);
        // Payload301 must throw ErrorCampoFijo whose text names the field; a normal return records
        // a failure instead.
        try {
            Payload301(p);
            ADD_FAILURE() << "sin error";
        } catch (const ErrorCampoFijo& e) {
            EXPECT_TRUE(e.Texto().contains(QString::fromLatin1(c.campo))) << e.Texto().toStdString();
        }
    }
    // Thirty characters fill cRazSoc exactly, so both outputs keep their fixed lengths.
    PantallaVolante p;
    p.cuit = Cuit;
    p.nombre = QString(30, u'A');
    EXPECT_EQ(Payload301(p).size(), LargoPayload301);
    EXPECT_EQ(DigitosCodigoPago301(p).size(), LargoCodigoPago301);
    // A negative amount keeps its field's width: "-" and its cents zero-padded.
    p.importes[Multa] = -Importe::DesdeCentavos(150);
    p.total = -Importe::DesdeCentavos(1);
    const QString negativo = Payload301(p);
    EXPECT_EQ(negativo.size(), LargoPayload301);
    EXPECT_EQ(negativo.right(11), "-0000000001");
    EXPECT_TRUE(negativo.contains("-0000000150")) << negativo.toStdString();
}
