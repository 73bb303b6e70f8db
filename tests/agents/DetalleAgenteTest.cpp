// The agents' monthly detail listings: every certificate or perception of the
// month with the totals, the annulled and paid-with-certificate marks, the
// refusal before the return is issued, the empty month, the page range and
// the copies for each destination.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "AgentesPrueba.h"
#include "DialogosPrueba.h"
#include "PaginasEmitidasPrueba.h"
#include "agents/DetalleAgente.h"
#include "agents/frmP350.h"
#include "agents/frmP360.h"

namespace {

Importe I(const char* t) { return *Importe::Leer(QString::fromLatin1(t)); }

class DetalleAgente : public PruebaAgentes {
protected:
    void SetUp() override {
        PruebaAgentes::SetUp();
        // QFile::copy fails when the source is missing or the target already exists; the ASSERT
        // ends SetUp at the first failure, so no case runs without both layouts.
        for (const char* p : {"crppSI2212.rpt", "crppsi2222.rpt"})
            ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + p, ruta(p)));
        Sql("INSERT INTO [0719Pref] (FecVencRet, FecVencPer) VALUES ('2024-04-20', '2024-04-22')");
        Sql("INSERT INTO Producto (nCodProd, cDesProd, nImpUnit) VALUES (7, 'SOJA', 12.34)");
        Sql("INSERT INTO [0719CalFis] VALUES (1, 8, 202403, 6, '2024-04-18')");
        Sql("INSERT INTO [0719CalFis] VALUES (1, 7, 202403, 6, '2024-04-19')");
    }
    // Marks a return as issued by writing state 1 into the column named by estado and valor into
    // the column named by periodo. Both names go into the SQL text as given, so callers pass the
    // withholding pair (nCodEstR, nPeriRet) or the perception pair (nCodEstP, nPeriPer). The
    // default 32024 is the period these cases open, 03/2024.
    void Emitida(const char* estado, const char* periodo, int valor = 32024) {
        Sql(QStringLiteral("UPDATE [0719ParAgen] SET %1 = 1, %2 = %3").arg(estado, periodo).arg(valor));
    }
    void Abrir(QWidget& v, const QString& anio = "2024", const QString& mes = "3") {
        EXPECT_TRUE(MostrarActiva(&v));
        Escribir(Control<QLineEdit>(&v, "msknCuit"), CuitAgente);
        Escribir(Control<QLineEdit>(&v, "mskAno"), anio);
        Escribir(Control<QLineEdit>(&v, "mskMes"), mes);
    }
};

}  // namespace

TEST_F(DetalleAgente, RetencionesDelMesConAnuladasYPagadas) {
    Retencion(1000001, "2024-03-05", 1, 2.5, 1000, 25, 2.5);
    Retencion(1000002, "2024-03-06", 1, 2.5, 400, 10, 1, QStringLiteral("A"));
    Retencion(1000003, "2024-03-07", 1, 2.5, 2000, 50, 5, QStringLiteral("B"));
    Retencion(1000004, "2024-03-08", 22, 12.34, 10, 123.4, 12.34);
    Sql("UPDATE [0719Reten] SET nCodProd = 7, cRazSoc = 'PRODUCTOR UNO', nCuit3 = 20111111112 WHERE nRet = 1000004");
    // A product the reference table lacks still lists its certificate.
    Retencion(1000005, "2024-03-09", 22, 10, 1, 10, 1);
    Sql("UPDATE [0719Reten] SET nCodProd = 99 WHERE nRet = 1000005");
    Retencion(1000006, "2024-04-01", 1, 2.5, 1000, 25, 2.5);
    const RegimenDetalle& r = RegimenDetalle::De(TipoDDJJAgente::Retenciones);
    // Only the March rows that are not annulled are summed, so 1000002 (marked A) and April's
    // 1000006 stay out. Tax is 25+50+123.4+10 = 208.4 and additional is 2.5+5+12.34+1 = 20.84. The
    // row marked B adds its 50+5 to retencionesRI, and the total is 208.4+20.84-55 = 174.24.
    const TotalesDetalle t = SumarDetalle(BD(), r, NumeroAgente, 2024, 3);
    EXPECT_EQ(t.impuesto, I("208.4"));
    EXPECT_EQ(t.adicional, I("20.84"));
    EXPECT_EQ(t.retencionesRI, I("55"));
    EXPECT_EQ(t.total, I("174.24"));
    const DatosDetalle d{NumeroAgente, 2024, 3, QStringLiteral("18/mar/2024")};
    // There are five rows because the annulled certificate is listed though not summed; April's is
    // not listed.
    ASSERT_EQ(FilasDetalle(BD(), r, d), 5);

    PaginasEmitidasPrueba emitidas(true);
    FormularioImpreso f = DescripcionDetalle(r, d, t, false, DestinoInforme::ArchivoPdf, QStringLiteral("Detalle"));
    f.archivoPdf = ruta(QStringLiteral("detalle.pdf"));
    ASSERT_EQ(ImprimirFormulario(BD(), f), ResultadoImpresion::Impreso);
    const Registros q = BD().Consultar(
        QStringLiteral("SELECT nRet, BcRazSoc, FecRet, nImpuesto, nValor, nCantUnit, cNomConcepto, RI, Total, FecVencRet "
                       "FROM Q350"));
    ASSERT_EQ(q.cantidad(), 5);
    // The stored number 1000001 is shown as branch and sequence: 01-000001.
    EXPECT_EQ(q.valor(0, "nRet").toString(), "01-000001");
    EXPECT_EQ(q.valor(0, "FecRet").toString(), "05/03/2024");
    // The base is text in the regional mask; an annulled line has empty texts for base and rate.
    const QVariant texto0 = q.valor(0, "nValor"), vacio1 = q.valor(1, "nValor"), tasa1 = q.valor(1, "nCantUnit");
    EXPECT_EQ(texto0.typeId(), QMetaType::QString);
    EXPECT_EQ(texto0.toString(), "1.000,00");
    EXPECT_EQ(q.valor(2, "nValor").toString(), "2.000,00");
    for (const QVariant& v : {vacio1, tasa1}) {
        EXPECT_FALSE(v.isNull());
        EXPECT_EQ(v.typeId(), QMetaType::QString);
        EXPECT_EQ(v.toString(), "");
    }
    EXPECT_EQ(q.valor(0, "nCantUnit").toDouble(), 2.5);
    // The annulled row keeps a padded name " Anulado  ", an empty date and concept, and tax 0.
    EXPECT_EQ(q.valor(1, "BcRazSoc").toString(), " Anulado  ");
    EXPECT_EQ(q.valor(1, "FecRet").toString(), "");
    EXPECT_EQ(q.valor(1, "nImpuesto").toDouble(), 0.0);
    EXPECT_EQ(q.valor(1, "cNomConcepto").toString(), "");
    EXPECT_EQ(q.valor(2, "RI").toString(), "RI");
    // Product 7 is found in Producto and its name is appended to the concept's. Certificate
    // 1000005 names product 99, which Producto lacks, and gets the concept's name alone.
    EXPECT_EQ(q.valor(3, "cNomConcepto").toString(), "PRODUCTOS PRIMARIOS - SOJA");
    EXPECT_EQ(q.valor(4, "cNomConcepto").toString(), "PRODUCTOS PRIMARIOS");
    EXPECT_EQ(q.valor(0, "Total").toString(), "174,24");
    EXPECT_EQ(q.valor(0, "FecVencRet").toString(), "2024-04-20");
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    const QString texto = TextoPdf(f.archivoPdf);
    for (const char* s : {"P/ ZRT", "P/ Agente Retención", "PRODUCTOR UNO", "Anulado", "1.000,00", "174,24", "55,00", "18/mar/2024"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
}

TEST_F(DetalleAgente, VentanaRechazaSinDDJJYListaElMesVacio) {
    frmP350 v;
    EXPECT_EQ(v.windowTitle(), "Detalle de Retenciones");
    Abrir(v);
    EXPECT_EQ(Control<QLineEdit>(&v, "mskMes")->text(), "03");
    // The return of another month was issued: this one is refused.
    Emitida("nCodEstR", "nPeriRet", 22024);
    PaginasEmitidasPrueba emitidas;
    dialogos->responder(vbOK);
    Control<QPushButton>(&v, "cmdImprimir")->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, " Primero debe emitir la DDJJ de Retenciones.");
    EXPECT_TRUE(emitidas.Emisiones().isEmpty());

    // With the period of 03/2024 the check passes. The month has no withholdings, so the notice
    // appears and the listing is still printed as a single "---" line with total 0,00.
    Emitida("nCodEstR", "nPeriRet");
    dialogos->responder(vbOK);
    Control<QPushButton>(&v, "cmdImprimir")->click();
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[1].texto,
              "El contribuyente (ACOPIO DEL SUR SA)\rno emitió retenciones en el período: 03/2024");
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    EXPECT_EQ(emitidas.Emisiones()[0].paginas.size(), 2);
    EXPECT_EQ(BD().ConsultarValor("SELECT cNomConcepto FROM Q350").toString(), "---");
    EXPECT_EQ(BD().ConsultarValor("SELECT Total FROM Q350").toString(), "0,00");

    // "Todas" empties the range again.
    Control<QRadioButton>(&v, "optPaginas(1)")->setChecked(true);
    Escribir(Control<QLineEdit>(&v, "mskDesde"), "7");
    Control<QRadioButton>(&v, "optPaginas(0)")->setChecked(true);
    EXPECT_EQ(Control<QLineEdit>(&v, "mskDesde")->text().trimmed(), "");
    EXPECT_FALSE(Control<QLineEdit>(&v, "mskDesde")->isEnabled());
}

// A last page before the first is the print's last check: the empty month's
// notice comes first and the listing's query is rebuilt before it; nothing is printed.
TEST_F(DetalleAgente, IntervaloDePaginasInvalidoSeRevisaAlFinal) {
    struct Caso {
        const char* nombre;
        bool conRetencion;
        QStringList cajas;
        const char* concepto;   // cNomConcepto of the rebuilt query
    };
    const QString rango = QStringLiteral("Error de impresión 25000\rIntervalo de páginas inválido.");
    const Caso casos[] = {
        {"mes vacío: primero su aviso", false,
         {QStringLiteral("El contribuyente (ACOPIO DEL SUR SA)\rno emitió retenciones en el período: 03/2024"), rango},
         "---"},
        {"mes con datos: la consulta ya rehecha", true, {rango}, "LOCACIONES"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM [0719Reten]");
        if (c.conRetencion)
            Retencion(1000001, "2024-03-05", 1, 2.5, 1000, 25, 2.5);
        BD().Ejecutar(QStringLiteral("DROP VIEW IF EXISTS temp.Q350"));
        Emitida("nCodEstR", "nPeriRet");
        frmP350 v;
        Abrir(v);
        Control<QRadioButton>(&v, "optPaginas(1)")->setChecked(true);
        Escribir(Control<QLineEdit>(&v, "mskDesde"), "7");
        Escribir(Control<QLineEdit>(&v, "mskHasta"), "3");
        PaginasEmitidasPrueba emitidas;
        dialogos->cajas.clear();
        // Two answers are queued, enough for the empty month's notice and the range error; the
        // case with data shows only the error.
        dialogos->responder(vbOK);
        dialogos->responder(vbOK);
        Control<QPushButton>(&v, "cmdVistaPrevia")->click();
        QStringList textos;
        for (const auto& caja : dialogos->cajas)
            textos << caja.texto;
        EXPECT_EQ(textos, c.cajas);
        // In either case the last box is the range error, titled "Error".
        EXPECT_EQ(dialogos->cajas.last().titulo, "Error");
        EXPECT_TRUE(emitidas.Emisiones().isEmpty());
        // The query exists and holds this case's rows although nothing was printed: "---" for the
        // empty month, and the concept's name when the month has a withholding.
        EXPECT_EQ(BD().ConsultarValor("SELECT cNomConcepto FROM Q350").toString(), c.concepto);
    }
}

TEST_F(DetalleAgente, PercepcionesPorFechaYTipoConNotasDeCredito) {
    Percepcion("2024-03-10", 1, 3.3, -200, -20, QStringLiteral("5"));
    Percepcion("2024-03-10", 1, 3.3, 1000, 100, QStringLiteral("1"));
    Percepcion("2024-03-02", 7, 1.1, 50, 5, QStringLiteral("2"));
    Sql("INSERT INTO [0719Percep] (nCuit, FecPer, nCodConcepto, nImpuesto) VALUES (?, '2024-03-03', 99, 7)",
        {NumeroAgente});
    Emitida("nCodEstP", "nPeriPer");
    frmP360 v;
    EXPECT_EQ(v.windowTitle(), "Detalle de Percepciones");
    Abrir(v);
    PaginasEmitidasPrueba emitidas;
    Control<QPushButton>(&v, "cmdVistaPrevia")->click();
    // A preview of a month with data shows no box; if one appears, its text is printed with the
    // failure.
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas.value(0).texto.toStdString();
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    EXPECT_EQ(emitidas.Emisiones()[0].paginas.size(), 1);
    EXPECT_TRUE(emitidas.Pagina(0).textos().contains("P/ ZRT"));
    const Registros q = BD().Consultar(QStringLiteral("SELECT FecPer, cTipoComp, nImpuesto, TotalGeneral, Adicional, "
                                                      "cRazSocAgente, miFechaVenc FROM Q360"));
    // The concept that is no perception concept is neither listed nor summed.
    ASSERT_EQ(q.cantidad(), 3);
    // Rows come ordered by date and then by voucher type: March 2 first, then the type 1 and type
    // 5 rows of March 10.
    EXPECT_EQ(q.valor(0, "FecPer").toString(), "2024-03-02");
    EXPECT_EQ(q.valor(1, "cTipoComp").toString(), "1");
    EXPECT_EQ(q.valor(2, "cTipoComp").toString(), "5");
    EXPECT_EQ(q.valor(2, "nImpuesto").toDouble(), -200.0);
    EXPECT_EQ(q.valor(0, "TotalGeneral").toString(), "935,00");
    // Adicional 85,00 equals the three listed taxes, -20+100+5. TotalGeneral 935,00 equals the
    // three bases, 1000+50-200 = 850, plus those 85. The 7 of concept 99 is in neither.
    EXPECT_EQ(q.valor(0, "Adicional").toString(), "85,00");
    EXPECT_EQ(q.valor(0, "cRazSocAgente").toString(), "ACOPIO DEL SUR SA");
    EXPECT_EQ(q.valor(0, "miFechaVenc").toString(), "19/abr/2024");
}
