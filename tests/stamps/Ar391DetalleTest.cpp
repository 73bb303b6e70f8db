// The four detail forms laid out from the stored rows: header texts, formats,
// nature and document texts, "TOTAL GENERAL", page numbers over a page break,
// and the landscape page of the print job.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "AgentesSellosPrueba.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "stamps/Ar391Detalle.h"
#include "stamps/DetalleSellos.h"

namespace {
using namespace AgentesSellos;

// Runs the four detail reports against the agents seeded by PruebaAgentesSellos, naming them with
// the constants of AgentesSellos.
class Ar391Detalle : public PruebaAgentesSellos {
protected:

    // The report of the agent's May rows, with its header.
    QList<PaginaInforme> Paginas(int informe, qint64 cuit) {
        // A failed layout is reported with its error text, and the pages made so far are returned.
        InformeBandas r = Informe(informe, cuit);
        QList<PaginaInforme> paginas;
        EXPECT_EQ(r.Maquetar(paginas), 0) << r.TextoUltimoError().toStdString();
        return paginas;
    }
    InformeBandas Informe(int informe, qint64 cuit) {
        // Rows are read for the agent and period Mayo, along with the natures of the report's
        // operation type. The header is applied here, before Paginas calls Maquetar, so every page
        // gets it.
        InformeBandas r = InformeDetalle(informe, LeerFilasDetalle(BD(), informe, cuit, Mayo),
                                         LeerNaturalezas(BD(), TipoOperNaturalezas(informe)));
        SeteoCabecera(r, CargaCabecera(BD(), cuit, QStringLiteral("20-12345678-6"), QStringLiteral("14/jun/2024"),
                                       2024, 5));
        return r;
    }
    // Every text an element drew on the page, top to bottom (one per detail line).
    static QStringList De(const PaginaInforme& p, const char* elemento) {
        // Texts are collected in drawing order, so repeated detail fields come out one per line,
        // top to bottom.
        QStringList r;
        for (const OperacionDibujo& o : p.operaciones)
            if (o.elemento == QLatin1String(elemento))
                r << o.texto;
        return r;
    }
    static QString Pdfinfo(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        // If pdfinfo can't run, the output is empty and the caller's page-size match fails.
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// Ten blanks: the nature text printed when the code is not found.
const QString Diez(10, u' ');

TEST_F(Ar391Detalle, TextosDeCabecera) {
    // Header texts in field order A to H: name, CUIT, period, date, address, locality, postal
    // code, province. Data that is missing prints as blanks of fixed widths. With no taxpayer row,
    // even the CUIT and date passed in come back blank.
    struct Caso {
        const char* nombre;
        qint64 cuit;
        QStringList esperado;
    } casos[] = {
        {"con_fila_y_localidad", Escribano,
         {"ESCRIBANIA PEREZ", "20-12345678-6", "05/2024", "14/jun/2024", "SAN MARTIN 1.234 2BCENTRO", "ROSARIO", "2000",
          "SANTA FE"}},
        {"piso_depto_y_barrio_vacios", Tipo0,
         {"AGENTE CERO", "20-12345678-6", "05/2024", "14/jun/2024", "MORENO 5 ", "ROSARIO", "2000", "SANTA FE"}},
        {"localidad_inexistente", Automotor,
         {"REGISTRO NORTE", "20-12345678-6", "05/2024", "14/jun/2024", "BELGRANO 77 ", QString(20, u' '),
          QString(6, u' '), QString(15, u' ')}},
        {"sin_codigo_de_localidad", Varios,
         {"BANCO SUR", "20-12345678-6", "05/2024", "14/jun/2024", "CORDOBA 1.500 ", QString(20, u' '), QString(6, u' '),
          QString(15, u' ')}},
        {"sin_contribuyente", SinFila,
         {QString(30, u' '), QString(15, u' '), QString(7, u' '), QString(30, u' '), QString(60, u' '),
          QString(20, u' '), QString(6, u' '), QString(15, u' ')}},
    };
    for (const Caso& c : casos) {
        const QStringList t = CargaCabecera(BD(), c.cuit, QStringLiteral("20-12345678-6"),
                                            QStringLiteral("14/jun/2024"), 2024, 5);
        EXPECT_EQ(t, c.esperado) << c.nombre;
    }
    // The texts reach the fields FldA to FldH of every page's header.
    const QList<PaginaInforme> p = Paginas(1, Escribano);
    ASSERT_FALSE(p.isEmpty());
    EXPECT_EQ(p[0].buscar(QStringLiteral("FldA"))->texto, QStringLiteral("ESCRIBANIA PEREZ"));
    EXPECT_EQ(p[0].buscar(QStringLiteral("FldE"))->texto, QStringLiteral("SAN MARTIN 1.234 2BCENTRO"));
    EXPECT_EQ(p[0].buscar(QStringLiteral("FldH"))->texto, QStringLiteral("SANTA FE"));
}

TEST_F(Ar391Detalle, Si2701InmueblesNaturalezaTalCualYTotal) {
    // The two May real-estate deeds fit on a single page.
    const QList<PaginaInforme> p = Paginas(1, Escribano);
    ASSERT_EQ(p.size(), 1);
    const QStringList t = p[0].textos();
    for (const char* s : {"ESCRIBANOS -AGENTES DE RETENCIÓN ZEROZE", "DETALLE DE RETENCIONES",
                          "ESCRITURAS QUE VERSEN SOBRE INMUEBLES", "Form. SI 2701", "** Donar Organos es salvar vidas **",
                          "1 - Datos del Agente de Retención", "2 - Datos de los Sujetos de Retención", "TOTAL GENERAL"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_NE(p[0].buscar(QStringLiteral("Logo")), nullptr);
    EXPECT_EQ(De(p[0], "FldI"), QStringList({"12", "13"}));   // only the real-estate deeds of May, by key
    EXPECT_EQ(De(p[0], "FldK"), QStringList({"5", "7"}));
    // A nature found in the table prints as stored, trailing blank included.
    EXPECT_EQ(De(p[0], "FldL"), QStringList({"CV  Compraventa ", Diez}));   // as stored; unknown nature: 10 blanks
    EXPECT_EQ(De(p[0], "FldN"), QStringList({"Casa", ""}));                 // Null prints empty
    EXPECT_EQ(De(p[0], "FldO"), QStringList({"1.234.567,50", "100,00"}));
    EXPECT_EQ(De(p[0], "FldQ"), QStringList({"1,20", "1,00"}));
    EXPECT_EQ(De(p[0], "FldS"), QStringList({"25,50", "0,00"}));
    EXPECT_EQ(De(p[0], "FldT"), QStringList({"14.840,31", "0,10"}));
    // The total is 14.840,31 + 0,10.
    EXPECT_EQ(p[0].buscar(QStringLiteral("FldTotalGeneral"))->texto, QStringLiteral("14.840,41"));
    // Columns where the form puts them: twips from the left margin.
    EXPECT_NEAR(p[0].buscar(QStringLiteral("FldT"))->rect.left() - p[0].buscar(QStringLiteral("FldI"))->rect.left(),
                (14500 - 135) * 25.4 / 1440, 0.01);
}

TEST_F(Ar391Detalle, Si2702OtrasEscriturasNaturalezaEnMayusculas) {
    const QList<PaginaInforme> p = Paginas(2, Escribano);
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].textos().contains(QStringLiteral("ESCRITURAS QUE NO VERSEN SOBRE INMUEBLES")));
    EXPECT_TRUE(p[0].textos().contains(QStringLiteral("Form. SI 2702")));
    // This report shows only key 20, the one deed of the other kind.
    EXPECT_EQ(De(p[0], "FldI"), QStringList({"20"}));
    EXPECT_EQ(De(p[0], "FldL"), QStringList({"HI HIPOTECA"}));
    EXPECT_EQ(De(p[0], "FldN"), QStringList({"03/05/2024"}));
    EXPECT_EQ(De(p[0], "FldR"), QStringList({"1,00"}));
    EXPECT_EQ(De(p[0], "FldU"), QStringList({"510,00"}));
    EXPECT_EQ(p[0].buscar(QStringLiteral("FldTotalGeneral"))->texto, QStringLiteral("510,00"));
}

TEST_F(Ar391Detalle, Si2703AutomotoresDelMesConAnulados) {
    const QList<PaginaInforme> p = Paginas(3, Automotor);
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].textos().contains(QStringLiteral("REGISTRO DEL AUTOMOTOR -AGENTES DE RETENCIÓN ZEROZE")));
    // Every receipt perceived in May, whatever its due date or grant month, by number; June's is not there.
    EXPECT_EQ(De(p[0], "FldJ"), QStringList({"1.001", "1.002", "1.003"}));
    EXPECT_EQ(De(p[0], "FldP"), QStringList({"02/05/2024", "10/05/2024", "20/05/2024"}));
    EXPECT_EQ(De(p[0], "FldI"), QStringList({"28/04/2024", "09/05/2024", "18/05/2024"}));
    EXPECT_EQ(De(p[0], "FldO"), QStringList({"Otorgado en abril", "Anulado", "Semana 3"}));
    EXPECT_EQ(De(p[0], "FldW"), QStringList({"120,00", "0,00", "390,00"}));
    // The annulled receipt counts 0,00, so the total is 120 + 390.
    EXPECT_EQ(p[0].buscar(QStringLiteral("FldTotalGeneral"))->texto, QStringLiteral("510,00"));   // the annulled adds 0
}

TEST_F(Ar391Detalle, Si2704VariosTiposDeDocumento) {
    const QList<PaginaInforme> p = Paginas(4, Varios);
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].textos().contains(QStringLiteral("Form. SI 2704")));
    EXPECT_EQ(De(p[0], "FldI"), QStringList({"M-77", "M-77", "M-80"}));
    EXPECT_EQ(De(p[0], "FldZ"), QStringList({"000", "002", "000"}));
    EXPECT_EQ(De(p[0], "FldJ"), QStringList({"CV CONTRATO VARIOS", "CV CONTRATO VARIOS", Diez}));
    EXPECT_EQ(De(p[0], "FldL"), QStringList({"08/05/2024", "08/05/2024", "31/05/2024"}));
    // The text stored for the type is shown as is, including the leading blank of " DNI".
    EXPECT_EQ(De(p[0], "FldN"), QStringList({"CUIT", " DNI", "9"}));          // type 9 stays as bound
    EXPECT_EQ(De(p[0], "FldO"), QStringList({"30-71234567-1", "22.333.444", "123"}));
    EXPECT_EQ(De(p[0], "FldQ"), QStringList({"1,50", "1,00", "0,00"}));
    EXPECT_EQ(p[0].buscar(QStringLiteral("FldTotalGeneral"))->texto, QStringLiteral("18,43"));
}

// Every column where its form puts it, in twips from the left margin (left and width give its middle), and the
// agent block's lines at their heights; measured from the name field, whose box starts at the margin.
TEST_F(Ar391Detalle, ColumnasYCabeceraDondeLasPoneElFormulario) {
    // Converts twips to millimetres at 1440 per inch.
    const auto mm = [](double twips) { return twips * 25.4 / 1440; };
    struct Columna {
        const char* campo;
        int izquierda, ancho;
    };
    struct Caso {
        int informe;
        qint64 cuit;
        QList<Columna> columnas;
    } casos[] = {
        {1, Escribano, {{"FldI", 135, 855}, {"FldJ", 1020, 825}, {"FldK", 1873, 425}, {"FldL", 2298, 3260},
                        {"FldM", 5580, 1710}, {"FldN", 7350, 2325}, {"FldO", 9751, 992}, {"FldP", 10795, 992},
                        {"FldQ", 11914, 708}, {"FldR", 12614, 1134}, {"FldS", 13770, 708}, {"FldT", 14500, 1134}}},
        {2, Escribano, {{"FldI", 142, 992}, {"FldJ", 1134, 992}, {"FldK", 2126, 425}, {"FldL", 2551, 2126},
                        {"FldM", 4677, 1984}, {"FldN", 6661, 1134}, {"FldO", 7800, 1695}, {"FldP", 9496, 1276},
                        {"FldQ", 10772, 1134}, {"FldR", 11906, 708}, {"FldS", 12614, 1134}, {"FldT", 13890, 708},
                        {"FldU", 14598, 1134}}},
        {3, Automotor, {{"FldP", 0, 992}, {"FldJ", 992, 851}, {"FldK", 1843, 708}, {"FldL", 2551, 1276},
                        {"FldM", 3827, 1134}, {"FldN", 4961, 567}, {"FldO", 5535, 1995}, {"FldI", 7539, 1134},
                        {"FldQ", 8673, 1133}, {"FldR", 9806, 1134}, {"FldS", 10940, 709}, {"FldT", 11649, 1134},
                        {"FldU", 12783, 850}, {"FldV", 13633, 567}, {"FldW", 14200, 1134}}},
        {4, Varios, {{"FldI", 0, 1843}, {"FldZ", 1843, 425}, {"FldJ", 2265, 2790}, {"FldK", 5100, 2265},
                     {"FldL", 7370, 992}, {"FldM", 8362, 2693}, {"FldN", 11055, 425}, {"FldO", 11480, 1276},
                     {"FldP", 12756, 1134}, {"FldQ", 13890, 585}, {"FldR", 14505, 960}}},
    };
    for (const Caso& c : casos) {
        const QList<PaginaInforme> p = Paginas(c.informe, c.cuit);
        ASSERT_FALSE(p.isEmpty()) << c.informe;
        const QRectF nombre = p[0].buscar(QStringLiteral("FldA"))->rect;
        // The name field's box is 10016 twips wide and starts at the margin, so half its width
        // taken from its centre gives the margin.
        const double margen = nombre.center().x() - mm(10016) / 2;
        for (const Columna& k : c.columnas) {
            const OperacionDibujo* o = p[0].buscar(QString::fromLatin1(k.campo));
            ASSERT_NE(o, nullptr) << c.informe << " " << k.campo;
            // Columns are compared by their centres. For example, form 1's FldI centre is at 135 +
            // 855/2 = 562.5 twips, about 9.92 mm.
            EXPECT_NEAR(o->rect.center().x() - margen, mm(k.izquierda + k.ancho / 2.0), 0.01) << c.informe << " " << k.campo;
        }
        // The agent block: the name and CUIT fields at 2646, the address at 3402, the address box 7937 wide.
        const double arriba = p[0].buscar(QStringLiteral("LblDatosAgente"))->rect.top() - mm(1890);
        EXPECT_NEAR(p[0].buscar(QStringLiteral("LblTitulo"))->rect.top() - arriba, mm(283), 0.01) << c.informe;
        EXPECT_NEAR(nombre.top() - arriba, mm(2646), 0.01) << c.informe;
        EXPECT_NEAR(p[0].buscar(QStringLiteral("FldB"))->rect.top() - arriba, mm(2646), 0.01) << c.informe;
        const QRectF domicilio = p[0].buscar(QStringLiteral("FldE"))->rect;
        EXPECT_NEAR(domicilio.top() - arriba, mm(3402), 0.01) << c.informe;
        // A centre at half of 7937 means the address box starts at the margin.
        EXPECT_NEAR(domicilio.center().x() - margen, mm(7937) / 2, 0.01) << c.informe;
    }
}

TEST_F(Ar391Detalle, PaginasApaisadasNumeradasYTotalAlFinal) {
    // Forty deeds of 0,10 each, keyed E00 to E39, are added so the single-agent report runs past
    // one page.
    for (int i = 0; i < 40; ++i)
        Sql("INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, cCodNat, nTotImpu, nTipoOper) "
            "VALUES (?, ?, ?, '1', 1, 'CV', 0.1, 1)",
            {Varios, Mayo, QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0'))});
    const QList<PaginaInforme> p = Paginas(1, Varios);
    ASSERT_GE(p.size(), 2);
    int lineas = 0;
    for (int i = 0; i < p.size(); ++i) {
        // Every page is landscape A4 in millimetres.
        EXPECT_EQ(p[i].tamano, QSizeF(297, 210)) << i;
        EXPECT_EQ(p[i].buscar(QStringLiteral("FldPagina"))->texto, QString::number(i + 1)) << i;
        EXPECT_TRUE(p[i].textos().contains(QStringLiteral("Página"))) << i;
        EXPECT_EQ(p[i].buscar(QStringLiteral("FldA"))->texto, QStringLiteral("BANCO SUR")) << i;
        // Only the last page carries the grand total.
        EXPECT_EQ(p[i].buscar(QStringLiteral("FldTotalGeneral")) != nullptr, i == p.size() - 1) << i;
        lineas += De(p[i], "FldI").size();
    }
    EXPECT_EQ(lineas, 40);
    // The total is 40 × 0,10.
    EXPECT_EQ(p.last().buscar(QStringLiteral("FldTotalGeneral"))->texto, QStringLiteral("4,00"));
}

TEST_F(Ar391Detalle, ApaisadoSoloEnSuTrabajo) {
    // The landscape detail prints first, then a bare report with a 5-unit detail band, to show
    // that the orientation does not carry over into the next job.
    InformeBandas detalle = Informe(3, Automotor);
    ASSERT_EQ(detalle.ImprimirPdf(ruta(QStringLiteral("detalle.pdf"))), 0) << detalle.TextoUltimoError().toStdString();
    InformeBandas vertical;   // the next print, such as the portrait return
    vertical.definicion.seccion(TipoSeccion::Detalle).alto = 5;
    ASSERT_EQ(vertical.ImprimirPdf(ruta(QStringLiteral("vertical.pdf"))), 0);
    static const QRegularExpression tamano(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto d = tamano.match(Pdfinfo(ruta(QStringLiteral("detalle.pdf"))));
    const auto v = tamano.match(Pdfinfo(ruta(QStringLiteral("vertical.pdf"))));
    ASSERT_TRUE(d.hasMatch() && v.hasMatch());
    // Width is greater than height for the detail and smaller for the next job.
    EXPECT_GT(d.captured(1).toDouble(), d.captured(2).toDouble());
    EXPECT_LT(v.captured(1).toDouble(), v.captured(2).toDouble());
}

}  // namespace
