// The agents' monthly returns without their windows: the month's lines and
// totals, the print through the one form-print path to a real PDF whose
// symbols decode to payloads 211 and 221 and to the payment code, the copies,
// the nil return and the agent state written with the print.
#include <gtest/gtest.h>

#include <memory>

#include "AgentesPrueba.h"
#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "PaginasEmitidasPrueba.h"
#include "agents/DeclaracionAgente.h"
#include "core/Globales.h"

namespace {

const RegimenDDJJ& Ret() { return RegimenDDJJ::De(TipoDDJJAgente::Retenciones); }
const RegimenDDJJ& Per() { return RegimenDDJJ::De(TipoDDJJAgente::Percepciones); }

Importe I(const char* t) { return *Importe::Leer(QString::fromLatin1(t)); }

DatosDDJJ Datos(const char* pago = "50") {
    DatosDDJJ d;
    d.cuit = CuitAgente;
    d.razonSocial = QStringLiteral("ACOPIO DEL SUR SA");
    d.anio = 2024;
    d.mes = 3;
    d.vencimiento = QDate(2024, 4, 15);
    d.pagoACuenta = I(pago);
    d.nroCheque = QStringLiteral("123456");
    d.banco = QStringLiteral("O'BANCO");
    d.localidad = QStringLiteral("CAPITAL");
    d.fechaCheque = QDate(2024, 4, 10);
    return d;
}

QString Ceros(int n) { return QString(n, u'0'); }

}  // namespace

class DeclaracionAgente : public PruebaAgentes {
protected:
    // The month of the withholding cases: two rates of concept 1 (one row paid
    // with its certificate, one without state), two products of concept 22, an
    // annulled row and rows of the months around it.
    void RetencionesDeMarzo() {
        Retencion(1, "2024-03-05", 1, 2.5, 1000, 25, 2.5);
        Retencion(2, "2024-03-31", 1, 2.5, 200, 5, 0.5, QStringLiteral("B"));
        Retencion(3, "2024-03-10", 1, 3, 100, 3, 0.3, QVariant());
        Retencion(4, "2024-03-11", 22, 12.34, 10, 123.4, 12.34);
        Retencion(5, "2024-03-12", 22, 15, 2.5, 37.5, 3.75, QStringLiteral("C"));
        Retencion(6, "2024-03-13", 5, 3.5, 1000, 35, 3.5, QStringLiteral("A"));
        Retencion(7, "2024-04-01", 1, 2.5, 1000, 25, 2.5);
        Retencion(8, "2024-02-29", 1, 2.5, 1000, 25, 2.5);
    }

    // Prints the return to a PDF (or previews it); the pages are kept.
    ResultadoImpresion Emitir(const RegimenDDJJ& r, const DatosDDJJ& d, DestinoInforme destino) {
        const QList<LineaDDJJ> lineas = LineasDDJJ(BD(), r, NumeroAgente, d.anio, d.mes);
        FormularioImpreso f = DescripcionDDJJ(r, d, lineas, destino, QStringLiteral("DDJJ"));
        f.archivoPdf = ruta(QStringLiteral("ddjj.pdf"));
        return ImprimirFormulario(BD(), f);
    }

    void SetUp() override {
        PruebaAgentes::SetUp();
        paginas_ = std::make_unique<PaginasEmitidasPrueba>(true);
    }
    void TearDown() override {
        paginas_.reset();
        PruebaAgentes::TearDown();
    }
    // Every print's pages, also written to the PDF file.
    const PaginasEmitidasPrueba& emitidas() const { return *paginas_; }

private:
    std::unique_ptr<PaginasEmitidasPrueba> paginas_;
};

TEST_F(DeclaracionAgente, LineasPorConceptoYAlicuotaYTotales) {
    RetencionesDeMarzo();
    const QList<LineaDDJJ> l = LineasDDJJ(BD(), Ret(), NumeroAgente, 2024, 3);
    ASSERT_EQ(l.size(), 3);
    // Concept 1 at each rate; concept 22 one line at rate 0 whatever its products' rates.
    EXPECT_EQ(l[0].concepto, 1);
    EXPECT_EQ(l[0].tasa, I("2.5"));
    EXPECT_EQ(l[0].impuesto, I("30"));
    EXPECT_EQ(l[0].retenciones, I("5.5"));
    EXPECT_EQ(l[0].valor, I("1200"));
    EXPECT_EQ(l[1].tasa, I("3"));
    EXPECT_EQ(l[1].impuesto, I("3"));
    EXPECT_EQ(l[2].concepto, 22);
    EXPECT_EQ(l[2].nombre, "PRODUCTOS PRIMARIOS");
    EXPECT_EQ(l[2].tasa, Importe());
    EXPECT_EQ(l[2].valor, I("12.5"));
    const TotalesDDJJ t = SumarDDJJ(l, I("50"));
    EXPECT_EQ(t.impuesto, I("193.9"));
    EXPECT_EQ(t.adicional, I("19.39"));
    EXPECT_EQ(t.retenciones, I("5.5"));
    EXPECT_EQ(t.total, I("157.79"));
    // What is paid beyond the month's tax leaves nothing to pay, never a negative amount.
    EXPECT_EQ(SumarDDJJ(l, I("300")).total, Importe());
}

TEST_F(DeclaracionAgente, RetencionesImpresasDecodificanPayload211YCodigoDePago) {
    RetencionesDeMarzo();
    ASSERT_EQ(Emitir(Ret(), Datos(), DestinoInforme::ArchivoPdf), ResultadoImpresion::Impreso);
    ASSERT_EQ(emitidas().Emisiones().size(), 1);
    ASSERT_EQ(emitidas().Emisiones().last().paginas.size(), 2);
    const QByteArray simbolo = LectorBarras::Leer(emitidas().Imagen(0), ZXing::BarcodeFormat::PDF417);
    EXPECT_TRUE(PayloadCoincide(simbolo, 296,
                                {{"codigo", 1, 3, "211"},
                                 {"nCuit", 4, 11, CuitAgente},
                                 {"anio", 15, 4, "2024"},
                                 {"mes", 19, 4, "0003"},
                                 {"vencimiento", 23, 8, "20240415"},
                                 {"cRazSoc", 31, 30, T("ACOPIO DEL SUR SA", 30)},
                                 {"original", 61, 1, "0"},
                                 {"linea 1", 62, 18, "001" + N("3000", 11) + "0250"},
                                 {"linea 2", 80, 18, "001" + N("300", 11) + "0300"},
                                 {"linea 3, concepto 22", 98, 18, "022" + N("16090", 11) + "0000"},
                                 {"lineas sin concepto", 116, 126, Ceros(126)},
                                 {"TotalImpuestos", 242, 11, N("19390", 11)},
                                 {"Adicional", 253, 11, N("1939", 11)},
                                 {"Retenciones", 264, 11, N("550", 11)},
                                 {"Total", 275, 11, N("15779", 11)},
                                 {"PagoACuenta", 286, 11, N("5000", 11)}}));
    EXPECT_EQ(LectorBarras::Leer(emitidas().Imagen(0), ZXing::BarcodeFormat::Code128),
              QByteArray("211" "20123456786" "2024" "03" "00000015779" "20240415" "0"));
    const QString texto = TextoPdf(ruta(QStringLiteral("ddjj.pdf")));
    for (const char* s : {"P/ ZRT", "P/ Agente Retención", "20-12345678-6", "03/2024", "15/04/2024", "193,90", "19,39",
                          "5,50", "157,79", "O'BANCO", "PRODUCTOS PRIMARIOS", "Ciento cincuenta y siete"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    EXPECT_EQ(Agente("nCodEstR").toInt(), 1);
    EXPECT_EQ(Agente("nPeriRet").toInt(), 32024);
}

TEST_F(DeclaracionAgente, PercepcionesConNotasDeCreditoYPayload221) {
    Percepcion("2024-03-02", 1, 3.3, 300, 30);
    Percepcion("2024-03-20", 1, 3.3, -100, -10, QStringLiteral("5"));
    Percepcion("2024-03-21", 7, 1.1, -50, -5, QStringLiteral("6"));
    DatosDDJJ d = Datos("20");
    d.vencimiento = QDate(2024, 4, 17);
    d.original = false;
    ASSERT_EQ(Emitir(Per(), d, DestinoInforme::ArchivoPdf), ResultadoImpresion::Impreso);
    const QByteArray simbolo = LectorBarras::Leer(emitidas().Imagen(0), ZXing::BarcodeFormat::PDF417);
    // A concept whose credit notes outweigh its perceptions keeps its width with a minus sign.
    EXPECT_TRUE(PayloadCoincide(simbolo, 283,
                                {{"codigo", 1, 3, "221"},
                                 {"nCuit", 4, 11, CuitAgente},
                                 {"anio", 15, 4, "2024"},
                                 {"mes", 19, 2, "03"},
                                 {"vencimiento", 21, 8, "20240417"},
                                 {"rectificativa", 59, 1, "1"},
                                 {"linea 1", 60, 18, "001" + N("20000", 11) + "0330"},
                                 {"linea 2", 78, 18, "007-" + N("5000", 10) + "0110"},
                                 {"TotalImpuestos", 240, 11, N("15000", 11)},
                                 {"Adicional", 251, 11, N("1500", 11)},
                                 {"Total", 262, 11, N("14500", 11)},
                                 {"PagoACuenta", 273, 11, N("2000", 11)}}));
    const QString texto = TextoPdf(ruta(QStringLiteral("ddjj.pdf")));
    for (const char* s : {"P/ Agente Percepción", "P/ ZRT", "Rectificativa", "17/04/2024", "145,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();

    // Only credit notes: negative totals, nothing to pay.
    Sql("DELETE FROM [0719Percep] WHERE cTipoComp = '1'");
    const TotalesDDJJ t = SumarDDJJ(LineasDDJJ(BD(), Per(), NumeroAgente, 2024, 3), Importe());
    EXPECT_EQ(t.impuesto, I("-150"));
    EXPECT_EQ(t.adicional, I("-15"));
    EXPECT_EQ(t.total, Importe());
}

// A month of credit notes only: every negative amount of payload 221 is "-"
// followed by its cents zero-padded to the rest of the field's width; the total
// to pay is 0.
TEST_F(DeclaracionAgente, SoloNotasDeCreditoPayload221ConSigno) {
    Percepcion("2024-03-20", 1, 3.3, -5.45, -0.55, QStringLiteral("5"));
    Percepcion("2024-03-21", 7, 1.1, -50, -5, QStringLiteral("6"));
    DatosDDJJ d = Datos("0");
    ASSERT_EQ(Emitir(Per(), d, DestinoInforme::ArchivoPdf), ResultadoImpresion::Impreso);
    const QByteArray simbolo = LectorBarras::Leer(emitidas().Imagen(0), ZXing::BarcodeFormat::PDF417);
    EXPECT_TRUE(PayloadCoincide(simbolo, 283,
                                {{"linea 1", 60, 18, "001-0000000545" "0330"},
                                 {"linea 2", 78, 18, "007-0000005000" "0110"},
                                 {"TotalImpuestos", 240, 11, "-0000005545"},
                                 {"Adicional", 251, 11, "-0000000555"},
                                 {"Total", 262, 11, Ceros(11)},
                                 {"PagoACuenta", 273, 11, Ceros(11)}}));
}

// Which runs record the return as issued: a withholding return only when
// printed, a perception return on a preview as well; a preview shows the first copy.
TEST_F(DeclaracionAgente, EstadoDelAgenteYCopiasPorDestino) {
    struct Caso {
        const char* nombre;
        TipoDDJJAgente tipo;
        DestinoInforme destino;
        int paginas;
        const char* primera;
        int estado;
    };
    const Caso casos[] = {
        {"retenciones vista previa", TipoDDJJAgente::Retenciones, DestinoInforme::VistaPrevia, 1, "P/ ZRT", 0},
        {"retenciones impresas", TipoDDJJAgente::Retenciones, DestinoInforme::Impresora, 2, "P/ ZRT", 1},
        {"percepciones vista previa", TipoDDJJAgente::Percepciones, DestinoInforme::VistaPrevia, 1,
         "P/ Agente Percepción", 1},
    };
    Retencion(1, "2024-03-05", 1, 2.5, 1000, 25, 2.5);
    Percepcion("2024-03-02", 1, 3.3, 300, 30);
    PaginasEmitidasPrueba sinMostrar;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("UPDATE [0719ParAgen] SET nCodEstR = 0, nPeriRet = 0, nCodEstP = 0, nPeriPer = 0");
        const RegimenDDJJ& r = RegimenDDJJ::De(c.tipo);
        ASSERT_EQ(Emitir(r, Datos(), c.destino), ResultadoImpresion::Impreso);
        ASSERT_EQ(sinMostrar.Emisiones().last().paginas.size(), c.paginas);
        EXPECT_TRUE(sinMostrar.Pagina(0).textos().contains(QString::fromUtf8(c.primera)));
        const bool ret = c.tipo == TipoDDJJAgente::Retenciones;
        EXPECT_EQ(Agente(ret ? "nCodEstR" : "nCodEstP").toInt(), c.estado);
        EXPECT_EQ(Agente(ret ? "nPeriRet" : "nPeriPer").toInt(), c.estado ? 32024 : 0);
        EXPECT_EQ(Agente(ret ? "nCodEstP" : "nCodEstR").toInt(), 0);
    }
}

TEST_F(DeclaracionAgente, DeclaracionSinMovimientos) {
    // Only an annulled withholding: a nil return, without the cheque for withholdings.
    Retencion(6, "2024-03-13", 5, 3.5, 1000, 35, 3.5, QStringLiteral("A"));
    ASSERT_TRUE(LineasDDJJ(BD(), Ret(), NumeroAgente, 2024, 3).isEmpty());
    DatosDDJJ d = Datos("0");
    ASSERT_EQ(Emitir(Ret(), d, DestinoInforme::ArchivoPdf), ResultadoImpresion::Impreso);
    Registros q = BD().Consultar(QStringLiteral(
        "SELECT nCodConcepto, cNomConcepto, Impuesto, TotalImpuestos, Total, TotalLetras, NroBanco, Banco, "
        "FechaCheque, PagoACuenta FROM Q320Prev"));
    ASSERT_EQ(q.cantidad(), 1);
    EXPECT_EQ(q.valor(0, "nCodConcepto").toInt(), 0);
    EXPECT_EQ(q.valor(0, "cNomConcepto").toString(), "---");
    EXPECT_EQ(q.valor(0, "TotalImpuestos").toString(), "0,00");
    EXPECT_EQ(q.valor(0, "TotalLetras").toString(), "Cero con cero centavos.");
    EXPECT_EQ(q.valor(0, "NroBanco").toString(), "");
    EXPECT_EQ(q.valor(0, "FechaCheque").toString(), "");
    const QByteArray simbolo = LectorBarras::Leer(emitidas().Imagen(0), ZXing::BarcodeFormat::PDF417);
    EXPECT_TRUE(PayloadCoincide(simbolo, 296, {{"lineas y totales", 62, 235, Ceros(235)}}));

    // The perception nil return keeps the typed cheque.
    ASSERT_EQ(Emitir(Per(), d, DestinoInforme::ArchivoPdf), ResultadoImpresion::Impreso);
    q = BD().Consultar(QStringLiteral("SELECT cNomConcepto, NroBanco, Banco, Localidad, FechaCheque FROM Q330Prev"));
    ASSERT_EQ(q.cantidad(), 1);
    EXPECT_EQ(q.valor(0, "cNomConcepto").toString(), "---");
    EXPECT_EQ(q.valor(0, "NroBanco").toString(), "123456");
    EXPECT_EQ(q.valor(0, "Banco").toString(), "O'BANCO");
    EXPECT_EQ(q.valor(0, "FechaCheque").toString(), "10/04/2024");
}

// The state is written in the print's own transaction: when it cannot be
// written nothing is printed, and the symbol's row is not left behind.
TEST_F(DeclaracionAgente, EstadoQueNoSeGrabaNoImprime) {
    Retencion(1, "2024-03-05", 1, 2.5, 1000, 25, 2.5);
    BaseDatos otro;   // another user holds the file's write lock
    otro.Abrir(BD().Ruta(), ClaveBDPrueba());
    otro.IniciarTransaccion();
    otro.Ejecutar("UPDATE [0719ParAgen] SET nCodEstR = nCodEstR");
    dialogos->responder(vbCancel);
    EXPECT_EQ(Emitir(Ret(), Datos(), DestinoInforme::ArchivoPdf), ResultadoImpresion::Abandonado);
    otro.DeshacerTransaccion();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "Imposible grabar en este momento.");
    EXPECT_EQ(dialogos->cajas[0].botones, Botones::ReintentarCancelar);
    EXPECT_TRUE(emitidas().Emisiones().isEmpty());
    EXPECT_TRUE(!BD().ExisteTabla("PDF") || Cantidad("PDF") == 0);
    EXPECT_EQ(Agente("nCodEstR").toInt(), 0);
}

// Without its agent row the agent has no return to print.
TEST_F(DeclaracionAgente, SinFilaDeAgenteNoImprime) {
    Retencion(1, "2024-03-05", 1, 2.5, 1000, 25, 2.5);
    Sql("DELETE FROM [0719ParAgen]");
    dialogos->responder(vbOK);
    EXPECT_EQ(Emitir(Ret(), Datos(), DestinoInforme::ArchivoPdf), ResultadoImpresion::SinFilas);
    EXPECT_TRUE(dialogos->cajas.value(0).texto.startsWith("No hay datos para imprimir la DDJJ"));
    EXPECT_TRUE(emitidas().Emisiones().isEmpty());
}
