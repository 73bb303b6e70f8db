/*
 * Tests the report job that loads a JSON .rpt template and reads rows from a saved query in a
 * password-protected database. It sends the result as copies, one per recipient, to a PDF file,
 * the program's printer or a modal preview. The fixture creates the database per test with tables
 * Muestra and PDF and query QMuestra, and copies the sample template and barcode font into the
 * test folder. Most tests fill rows with filas(), build a job with trabajo(), and check Preparar's
 * laid-out copies or the PDF read back through pdftotext, pdftoppm and a barcode reader. Preview
 * tests arm a helper before Imprimir, which blocks until the modal preview closes. The last two
 * check MotorInforme::Formatear on its own.
 */
#include "VistaPreviaPrueba.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <utility>
#include <functional>
#include <QAction>
#include <QTest>
#include <QScreen>
#include <QGraphicsView>
#include <QLineEdit>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStringEncoder>
#include <QTimer>

#include "DialogosPrueba.h"
#include "GuionTeclado.h"
#include "LectorBarras.h"
#include "PaginasEmitidasPrueba.h"
#include "CarpetaPrueba.h"
#include "platform/db/BaseDatos.h"
#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/report/InformeBandas.h"
#include "platform/report/TrabajoInforme.h"
#include "platform/ui/Ini.h"
#include "platform/ui/TamanoVentana.h"
#include "platform/ui/Regional.h"
#include "platform/ui/SimbolosNumericos.h"

namespace {
// Font text of the Code 128 digits "1230": start C, 12, 30, check 74, stop.
const QString Texto1230 = QStringLiteral("}-?k~");

// If ZRT_CARPETA_BUILD is unset, the result starts with "/programa/".
QString programa(const QString& archivo) {
    return QString::fromUtf8(qgetenv("ZRT_CARPETA_BUILD")) + QStringLiteral("/programa/") + archivo;
}

class Informe : public CarpetaPrueba {
protected:
    void SetUp() override {
        // The base SetUp runs first so ruta() has its folder before the database is created in it.
        CarpetaPrueba::SetUp();
        const QString archivo = ruta(QStringLiteral("ZRT-VELTA.mdb"));
        BaseDatos::Crear(archivo, QStringLiteral("clave"));
        // Opened with the same password it was created with.
        bd_.Abrir(archivo, QStringLiteral("clave"));
        bd_.Ejecutar(QStringLiteral("CREATE TABLE Muestra (nRenglon INTEGER, nCuit DOUBLE, cRazSoc TEXT, "
                                    "cDetalle TEXT, fFecha TEXT, nImporte DOUBLE)"));
        bd_.CrearQuery(QStringLiteral("QMuestra"), QStringLiteral("SELECT * FROM Muestra"));
        // The PDF table holds one barcode image per nCuit; simbolo() fills it for the one nCuit
        // every Muestra row carries.
        bd_.Ejecutar(QStringLiteral("CREATE TABLE PDF (nCuit DOUBLE CONSTRAINT PK PRIMARY KEY, PDFCode LONGBINARY);"));
        // QFile::copy does not overwrite, which is fine here since each test starts with a fresh
        // folder.
        QFile::copy(CarpetaPrueba::carpetaFuentes() + QStringLiteral("/rpt/crppMuestra.rpt"),
                    ruta(QStringLiteral("crppMuestra.rpt")));
        QFile::copy(programa(QStringLiteral("Code128.ttf")), ruta(QStringLiteral("Code128.ttf")));
    }
    void TearDown() override {
        bd_.Cerrar();
        CarpetaPrueba::TearDown();
    }
    // Inserts rows 1..n in one transaction; only row 1 has amount 1234.56 and the rest 1.0, so the
    // total is 1234.56 + (n − 1): 1.236,56 for 3 rows, 1.333,56 for 100.
    void filas(int n) {
        Transaccion t(bd_);
        for (int i = 1; i <= n; ++i)
            bd_.Ejecutar(QStringLiteral("INSERT INTO Muestra VALUES (?, 20123456786, 'Peña y Cía', ?, '2024-08-15', ?)"),
                         {i, QStringLiteral("Renglón %1").arg(i), i == 1 ? 1234.56 : 1.0});
        t.Confirmar();
    }
    // Encodes the payload as Windows-1252, stores its PDF417 symbol as a BMP under the fixed
    // nCuit, and returns the bytes the printed symbol must decode to. Because nCuit is the primary
    // key, this can be called only once per test.
    QByteArray simbolo(const QString& payload) {
        const QByteArray bytes = QStringEncoder("windows-1252").encode(payload);
        QByteArray bmp;
        QBuffer b(&bmp);
        b.open(QIODevice::WriteOnly);
        PDF417::Simbolo(bytes).save(&b, "BMP");
        bd_.Ejecutar(QStringLiteral("INSERT INTO PDF VALUES (20123456786, ?)"), {bmp});
        return bytes;
    }
    TrabajoInforme trabajo() {
        TrabajoInforme t;
        t.setBaseDatos(&bd_);
        t.setPlantilla(ruta(QStringLiteral("CRPPMUESTRA.RPT")));   // found ignoring case
        return t;
    }
    QString pdftotext(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Every call writes the same "pag.png", so each render replaces the previous one.
    QImage pagina(const QString& pdf, int numero) {
        QProcess p;
        const QString base = ruta(QStringLiteral("pag"));
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-gray"),
                                              QStringLiteral("-png"), QStringLiteral("-f"), QString::number(numero),
                                              QStringLiteral("-singlefile"), pdf, base});
        p.waitForFinished();
        return QImage(base + QStringLiteral(".png"));
    }
    BaseDatos bd_;
};
}

TEST_F(Informe, PdfConFormulasCopiasYSimbolosQueSeLeen) {
    filas(3);
    const QByteArray payload = simbolo(QStringLiteral("101Muñoz Peña 20123456786"));
    TrabajoInforme t = trabajo();
    t.setDestino(DestinoInforme::ArchivoPdf);
    t.setArchivoPdf(ruta(QStringLiteral("salida.pdf")));
    t.setFormula(40, QStringLiteral("cSello='Escribano'"));
    // The doubled quote inside the quoted value stands for one quote, giving "Registro d'Autos";
    // the earlier "Escribano" must not appear, so the slot kept only the last formula.
    t.setFormula(40, QStringLiteral("cSello = 'Registro d''Autos'"));   // the same slot replaces
    // This three-argument form gives slot 41 the name cBarras and the Code 128 font text as its
    // value.
    t.setFormula(41, QStringLiteral("cBarras"), Texto1230);
    // Two recipients make two copies, so the title appears twice and each copy carries its own
    // recipient line.
    t.setDestinatarios({QStringLiteral("P/Agente Retención"), QStringLiteral("P/ZRT")});
    ASSERT_EQ(t.Imprimir(), 0) << t.TextoUltimoError().toStdString();

    const QString texto = pdftotext(ruta(QStringLiteral("salida.pdf")));
    // The expectations cover the mask "##-########-#" turning 20123456786 into 20-12345678-6, the
    // ISO date shown as dd/mm/yyyy, row 1's amount, and the 3-row total.
    for (const char* esperado : {"Agente: Registro d'Autos", "P/Agente Retención", "P/ZRT", "20-12345678-6",
                                 "Peña y Cía", "15/08/2024", "1.234,56", "1.236,56", "Página 1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(texto.contains(QStringLiteral("Escribano")));
    EXPECT_EQ(texto.count(QStringLiteral("INFORME DE MUESTRA")), 2);   // two copies

    // Each copy is one page ("Página 1 de 1"), so PDF page 2 is the second copy, and it must carry
    // both symbols too.
    const QImage p2 = pagina(ruta(QStringLiteral("salida.pdf")), 2);
    ASSERT_FALSE(p2.isNull());
    EXPECT_EQ(LectorBarras::Leer(p2, ZXing::BarcodeFormat::PDF417), payload);
    EXPECT_EQ(LectorBarras::Leer(p2, ZXing::BarcodeFormat::Code128), QByteArray("1230"));
}

TEST_F(Informe, SaltosDePaginaYRango) {
    filas(100);
    TrabajoInforme t = trabajo();
    // Preparar lays the copies out without sending them anywhere; with no recipients there is a
    // single copy.
    ASSERT_EQ(t.Preparar(), 0) << t.TextoUltimoError().toStdString();
    ASSERT_EQ(t.copias().size(), 1);
    const QList<PaginaInforme>& paginas = t.copias().first();
    ASSERT_GT(paginas.size(), 2);
    const QString total = QString::number(paginas.size());
    int renglones = 0;
    for (int i = 0; i < paginas.size(); ++i) {
        const PaginaInforme& p = paginas[i];
        // Page numbers count pages within the copy, so every page must show its own "Página i de
        // total".
        EXPECT_TRUE(p.textos().contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(total)));
        EXPECT_TRUE(p.textos().contains(QStringLiteral("20-12345678-6")));   // page header on every page
        for (const OperacionDibujo& o : p.operaciones)
            if (o.elemento == QLatin1String("FldDetalle")) {
                ++renglones;
                // 297 mm is the page height; the small tolerance absorbs floating-point error on
                // the band's bottom edge.
                EXPECT_LE(o.rect.bottom(), 297 - 10 - 8 + 1e-6);   // above the page footer
            }
    }
    // Every one of the 100 rows is printed exactly once across the pages.
    EXPECT_EQ(renglones, 100);
    EXPECT_EQ(paginas.last().buscar(QStringLiteral("LblTotal"))->texto, QStringLiteral("1.333,56"));

    t.setDestino(DestinoInforme::ArchivoPdf);
    t.setArchivoPdf(ruta(QStringLiteral("rango.pdf")));
    // Only page 2 is printed, but its text still says "de total": numbering comes from the whole
    // report, not from the range.
    t.setRangoPaginas(2, 2);
    ASSERT_EQ(t.Imprimir(), 0);
    const QString texto = pdftotext(ruta(QStringLiteral("rango.pdf")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 2 de ") + total));
    EXPECT_FALSE(texto.contains(QStringLiteral("Página 1 de ")));
    EXPECT_FALSE(texto.contains(QStringLiteral("Página 3 de ")));
}

TEST_F(Informe, Errores) {
    filas(1);
    QFile mala(ruta(QStringLiteral("mala.rpt")));
    mala.open(QIODevice::WriteOnly);
    mala.write("{\n  \"version\": 1,\n  \"secciones\": [ { \"tipo\": \"detalle\" ]\n}\n");
    mala.close();
    QFile campo(ruta(QStringLiteral("campo.rpt")));
    campo.open(QIODevice::WriteOnly);
    // Well-formed JSON whose only field names a column QMuestra lacks.
    campo.write(R"({"origen": {"consulta": "QMuestra"}, "secciones": [{"tipo": "detalle", "alto": 5,
                  "elementos": [{"tipo": "campo", "campo": "cNoExiste"}]}]})");
    campo.close();
    struct Caso {
        const char* nombre;
        QString plantilla;
        std::function<void(TrabajoInforme&)> preparar;
        int numero;
        const char* texto;
    };
    // Each case expects Imprimir to return the error number, UltimoError to repeat it, and the
    // message to contain the given text. The range case fails because 1 row makes a one-page
    // report and the range starts at page 5.
    const Caso casos[] = {
        {"plantilla ausente", QStringLiteral("crppNoEsta.rpt"), {}, 20507, "crppNoEsta.rpt"},
        {"sintaxis", QStringLiteral("mala.rpt"), {}, 20510, "línea 3"},
        {"campo desconocido", QStringLiteral("campo.rpt"), {}, 20520, "cNoExiste"},
        {"fórmula desconocida", QStringLiteral("crppMuestra.rpt"),
         [](TrabajoInforme& t) { t.setFormula(1, QStringLiteral("cNoEsta='x'")); }, 20515, "cNoEsta"},
        {"fórmula mal formada", QStringLiteral("crppMuestra.rpt"),
         [](TrabajoInforme& t) { t.setFormula(1, QStringLiteral("cSello=Escribano")); }, 20515, "cSello=Escribano"},
        {"rango fuera del informe", QStringLiteral("crppMuestra.rpt"),
         [this](TrabajoInforme& t) {
             t.setDestino(DestinoInforme::ArchivoPdf);
             t.setArchivoPdf(ruta(QStringLiteral("r.pdf")));
             t.setRangoPaginas(5, 6);
         },
         20540, "5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh job for each case, so a formula or range set in one case cannot carry over to
        // the next.
        TrabajoInforme t;
        t.setBaseDatos(&bd_);
        t.setPlantilla(ruta(c.plantilla));
        if (c.preparar)
            c.preparar(t);
        EXPECT_EQ(t.Imprimir(), c.numero);
        EXPECT_EQ(t.UltimoError(), c.numero);
        EXPECT_TRUE(t.TextoUltimoError().contains(QString::fromUtf8(c.texto))) << t.TextoUltimoError().toStdString();
    }
}

// Where a saved query joins a table twice, a qualified field prints exactly
// its column: by the query's alias, by the table's name where it is joined
// once, or by the engine's "name:1"; a qualifier naming nothing, or a table
// joined twice, is a template error with its line.
TEST_F(Informe, CampoCalificadoTomaSuColumna) {
    bd_.Ejecutar(QStringLiteral("CREATE TABLE Contrib (nCuit DOUBLE, cRazSoc TEXT, nLocLegal INTEGER, nLocReal INTEGER)"));
    bd_.Ejecutar(QStringLiteral("CREATE TABLE Localidades (nCodLoc INTEGER, cNomLoc TEXT)"));
    bd_.Ejecutar(QStringLiteral("INSERT INTO Contrib VALUES (20123456786, 'Peña', 1, 2)"));
    bd_.Ejecutar(QStringLiteral("INSERT INTO Localidades VALUES (1, 'Legal'), (2, 'Real')"));
    // The saved query selects cNomLoc twice, once from each join of Localidades, so the bare name
    // is ambiguous.
    bd_.CrearQuery(QStringLiteral("QContrib"),
                   QStringLiteral("SELECT Con.*, Loc.cNomLoc, LocR.cNomLoc FROM Contrib Con "
                                  "INNER JOIN Localidades Loc ON Con.nLocLegal = Loc.nCodLoc "
                                  "INNER JOIN Localidades AS LocR ON Con.nLocReal = LocR.nCodLoc"));
    struct Caso {
        const char* campo;
        const char* texto;   // printed; empty when it is an error
        const char* error;
    };
    const Caso casos[] = {
        {"Loc.cNomLoc", "Legal", ""},
        {"LocR.cNomLoc", "Real", ""},
        {"cNomLoc:1", "Real", ""},
        {"Con.cRazSoc", "Peña", ""},
        {"Contrib.cRazSoc", "Peña", ""},
        {"Nada.cNomLoc", "", "línea 4"},
        {"Localidades.cNomLoc", "", "más de una columna"},
    };
    // Rewrites the template with Truncate so no text from the previous case remains, then returns
    // Preparar's result.
    const auto imprimir = [&](const char* campo, TrabajoInforme& t) {
        QFile f(ruta(QStringLiteral("crppCalificado.rpt")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("{\"origen\": {\"consulta\": \"QContrib\"},\n"
                               " \"secciones\": [{\"tipo\": \"detalle\", \"alto\": 6, \"elementos\": [\n"
                               "   {\"tipo\": \"etiqueta\", \"texto\": \"x\", \"x\": 0, \"y\": 0, \"ancho\": 9, \"alto\": 6},\n"
                               "   {\"tipo\": \"campo\", \"nombre\": \"FldLoc\", \"campo\": \"%1\", \"x\": 10, \"y\": 0,"
                               " \"ancho\": 50, \"alto\": 6}]}]}\n").arg(QString::fromUtf8(campo)).toUtf8());
        f.close();
        t.setBaseDatos(&bd_);
        t.setPlantilla(ruta(QStringLiteral("crppCalificado.rpt")));
        return t.Preparar();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        TrabajoInforme t;
        const int r = imprimir(c.campo, t);
        // A non-empty `error` marks a case that must fail with CampoDesconocido.
        if (*c.error) {
            EXPECT_EQ(r, ErrInforme::CampoDesconocido);
            EXPECT_TRUE(t.TextoUltimoError().contains(QString::fromUtf8(c.error))) << t.TextoUltimoError().toStdString();
        } else {
            ASSERT_EQ(r, 0) << t.TextoUltimoError().toStdString();
            EXPECT_EQ(t.copias().first().first().buscar(QStringLiteral("FldLoc"))->texto, QString::fromUtf8(c.texto));
        }
    }
    // The same query made again with its two localities the other way round:
    // same column names, other sources, and the field follows its alias.
    bd_.BorrarQuery(QStringLiteral("QContrib"));
    // Swapping the two cNomLoc columns leaves Loc.cNomLoc printing "Legal", so qualified fields
    // resolve by their source table, not by column position.
    bd_.CrearQuery(QStringLiteral("QContrib"),
                   QStringLiteral("SELECT Con.*, LocR.cNomLoc, Loc.cNomLoc FROM Contrib Con "
                                  "INNER JOIN Localidades Loc ON Con.nLocLegal = Loc.nCodLoc "
                                  "INNER JOIN Localidades AS LocR ON Con.nLocReal = LocR.nCodLoc"));
    TrabajoInforme t;
    ASSERT_EQ(imprimir("Loc.cNomLoc", t), 0) << t.TextoUltimoError().toStdString();
    EXPECT_EQ(t.copias().first().first().buscar(QStringLiteral("FldLoc"))->texto, QStringLiteral("Legal"));
}

// Rows ordered by several columns, each ascending unless it says DESC, written
// as one text or as a list.
TEST_F(Informe, OrdenPorVariasColumnas) {
    bd_.Ejecutar(QStringLiteral("CREATE TABLE Grupos (cGrupo TEXT, nNum INTEGER)"));
    // The rows go in as B1, A2, B3, A1, so neither expected order is insertion order.
    bd_.Ejecutar(QStringLiteral("INSERT INTO Grupos VALUES ('B', 1), ('A', 2), ('B', 3), ('A', 1)"));
    bd_.CrearQuery(QStringLiteral("QGrupos"), QStringLiteral("SELECT cGrupo || nNum AS cFila, cGrupo, nNum FROM Grupos"));
    struct Caso {
        const char* nombre;
        const char* orden;
        QStringList esperado;
    };
    // Text form: cGrupo ascending, then nNum descending, gives A2 A1 B3 B1. List form: nNum
    // ascending, then cGrupo descending, gives B1 A1 A2 B3; it also shows a lowercase "desc" is
    // accepted.
    const Caso casos[] = {
        {"texto", R"("cGrupo, nNum DESC")", {"A2", "A1", "B3", "B1"}},
        {"lista", R"(["nNum", "cGrupo desc"])", {"B1", "A1", "A2", "B3"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile f(ruta(QStringLiteral("crppOrden.rpt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // %1 is put in raw, so each case's `orden` is already a JSON string or array.
        f.write(QStringLiteral(R"({"origen": {"consulta": "QGrupos", "orden": %1}, "secciones": [{"tipo": "detalle",
              "alto": 6, "elementos": [{"tipo": "campo", "campo": "cFila", "x": 0, "y": 0, "ancho": 20, "alto": 6}]}]})")
                    .arg(QString::fromUtf8(c.orden)).toUtf8());
        f.close();
        TrabajoInforme t;
        t.setBaseDatos(&bd_);
        t.setPlantilla(ruta(QStringLiteral("crppOrden.rpt")));
        ASSERT_EQ(t.Preparar(), 0) << t.TextoUltimoError().toStdString();
        EXPECT_EQ(t.copias().first().first().textos(), c.esperado);
    }
}

TEST_F(Informe, VistaPreviaMuestraLaPrimeraCopia) {
    filas(100);
    TrabajoInforme t = trabajo();
    t.setDestino(DestinoInforme::VistaPrevia);
    t.setDestinatarios({QStringLiteral("P/Agente Retención"), QStringLiteral("P/ZRT")});
    int paginasVistas = -1;
    // Armed before Imprimir, which blocks in the modal preview until the helper has counted its
    // pages and closed it.
    ContarYCerrarVistaPrevia(paginasVistas);
    ASSERT_EQ(t.Imprimir(), 0);
    // With two recipients, the preview shows only the first copy's pages.
    EXPECT_EQ(paginasVistas, t.copias().first().size());
}

// The preview's toolbar says where the reader is: "Página n de m", on opening
// and after a turn to the last page.
TEST_F(Informe, VistaPreviaDiceLaPaginaYCuantasSon) {
    filas(100);
    TrabajoInforme t = trabajo();
    t.setDestino(DestinoInforme::VistaPrevia);
    VistaPreviaLeida leida;
    LeerYCerrarVistaPrevia(leida);
    ASSERT_EQ(t.Imprimir(), 0);
    ASSERT_GE(leida.cantidad, 2);
    // The toolbar reads "Página n de m" on opening (page 1) and after the helper turns to the last
    // page; 100 rows give at least 2 pages.
    const QString de = QStringLiteral(" de ") + QString::number(leida.cantidad);
    EXPECT_EQ(leida.paginas, (QStringList{QStringLiteral("Página 1") + de,
                                          QStringLiteral("Página ") + QString::number(leida.cantidad) + de}));
}

// Closed with Esc, the preview hands the keyboard back to the window it was
// opened from: the next keys reach that window's box.
TEST_F(Informe, LaVistaPreviaCerradaDevuelveElTecladoALaVentana) {
    filas(3);
    QWidget ventana;
    ventana.setObjectName(QStringLiteral("ventana"));
    auto* caja = new QLineEdit(&ventana);
    ventana.show();
    // The window must be active and its box focused before the preview opens, so there is
    // something for Esc to hand the keyboard back to.
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    caja->setFocus();
    TrabajoInforme t = trabajo();
    t.setDestino(DestinoInforme::VistaPrevia);
    GuionTeclado g;
    // The first step calls Imprimir from "ventana", which blocks in the preview; the next presses
    // Esc inside "vistaPrevia"; the last checks the box has the focus again. Correr is given 5000
    // as its limit.
    g.En("ventana", "la vista previa", [&] { EXPECT_EQ(t.Imprimir(), 0) << t.TextoUltimoError().toStdString(); })
        .En("vistaPrevia", "cerrar", [] { GuionTeclado::Tecla(Qt::Key_Escape); })
        .En("ventana", "el teclado de vuelta", [&] { EXPECT_EQ(QApplication::focusWidget(), caja); });
    EXPECT_TRUE(g.Correr(5000));
}

// The preview's print button prints the pages shown where the program prints
// (here the PDF-file printer of WIN.INI), without a print dialog.
TEST_F(Informe, VistaPreviaImprimeEnLaImpresoraDelPrograma) {
    filas(3);
    // EscribirIni points the program's PDF printer at the "pdf" folder; a print writes the file
    // named after the template with a "-1" suffix, as the path below expects.
    ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("ImpresoraPDF"), ruta(QStringLiteral("pdf"))));
    TrabajoInforme t = trabajo();
    t.setDestino(DestinoInforme::VistaPrevia);
    t.setDestinatarios({QStringLiteral("P/Agente Retención"), QStringLiteral("P/ZRT")});
    bool pulsado = false;
    // Armed before Imprimir: the helper presses the preview's print button, sets `pulsado`, and
    // closes the preview.
    ImprimirYCerrarVistaPrevia(pulsado);
    ASSERT_EQ(t.Imprimir(), 0) << t.TextoUltimoError().toStdString();
    ASSERT_TRUE(pulsado);
    const QString archivo = ruta(QStringLiteral("pdf/crppMuestra-1.pdf"));
    ASSERT_TRUE(QFile::exists(archivo));
    const QString texto = pdftotext(archivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("P/Agente Retención")));
    EXPECT_FALSE(texto.contains(QStringLiteral("P/ZRT")));   // the preview shows the first copy only
    EXPECT_TRUE(texto.contains(QStringLiteral("Renglón 3")));
}

// The preview as a clerk without the mouse meets it: on the screen, as large as
// the screen leaves within the bound of every window, the whole page in sight;
// each action's key does what its button does and its tooltip names it; Tab
// reaches the toolbar's buttons; Ctrl+P prints and Esc closes.
TEST_F(Informe, LaVistaPreviaCabeEnLaPantallaYSeManejaConElTeclado) {
    // 200 rows give the preview at least 3 pages, so first, previous, next and last each land on a
    // different page.
    filas(200);
    ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("ImpresoraPDF"), ruta(QStringLiteral("pdf"))));
    TrabajoInforme t = trabajo();
    t.setDestino(DestinoInforme::VistaPrevia);
    bool vista = false;
    // A zero-delay timer fires once Imprimir's modal loop is running. An ASSERT failing inside it
    // leaves only the lambda, so `vista` tells the outer test it ran.
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(v && v->objectName() == QLatin1String("vistaPrevia"));
        vista = true;
        ASSERT_TRUE(QTest::qWaitForWindowActive(v));
        auto* paginas = v->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(paginas, nullptr);
        ASSERT_GE(paginas->pageCount(), 3);
        const QRect libre = v->screen()->availableGeometry();
        // The whole frame, title bar included, must fit in the screen's available area, and the
        // size must equal TamanoMaximoVentana for this dialog.
        EXPECT_TRUE(libre.contains(v->frameGeometry())) << v->x() << "," << v->y() << " " << v->width() << "x" << v->height();
        EXPECT_EQ(v->size(), TamanoMaximoVentana(v));
        EXPECT_EQ(paginas->zoomMode(), QPrintPreviewWidget::FitInView);
        const auto pulsar = [&](int tecla, Qt::KeyboardModifiers mod = {}) {
            // Keys go to whatever widget has the focus, or to the dialog when none has.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : v, Qt::Key(tecla), mod);
        };
        // Tab goes from the page through every button of the toolbar.
        QStringList alcanzados;
        // Twelve Tabs cover the ten toolbar buttons; only widgets whose parent is the toolbar are
        // counted, and removeDuplicates drops a second visit if the Tab order wraps around.
        for (int i = 0; i < 12; ++i) {
            pulsar(Qt::Key_Tab);
            if (QWidget* f = QApplication::focusWidget(); f && f->parentWidget() &&
                                                          f->parentWidget()->objectName() == "barraVistaPrevia")
                alcanzados << f->objectName();
        }
        alcanzados.removeDuplicates();
        EXPECT_EQ(alcanzados, (QStringList{"imprimir", "primera", "anterior", "siguiente", "ultima", "ampliar",
                                           "reducir", "anchoPagina", "paginaEntera", "cerrar"}));
        struct Caso {
            const char* accion;
            int tecla;
            Qt::KeyboardModifiers mod;
            const char* consejo;
            std::function<bool()> hecho;
        };
        // The page count and zoom are read before the cases run, which rely on their order: End
        // reaches `total`, PageUp `total − 1`, Home 1, PageDown 2.
        const int total = paginas->pageCount();
        qreal zoom = paginas->zoomFactor();
        const Caso casos[] = {
            {"ultima", Qt::Key_End, {}, "Última página (Fin)", [&] { return paginas->currentPage() == total; }},
            {"anterior", Qt::Key_PageUp, {}, "Página anterior (Re Pág)",
             [&] { return paginas->currentPage() == total - 1; }},
            {"primera", Qt::Key_Home, {}, "Primera página (Inicio)", [&] { return paginas->currentPage() == 1; }},
            {"siguiente", Qt::Key_PageDown, {}, "Página siguiente (Av Pág)",
             [&] { return paginas->currentPage() == 2; }},
            {"ampliar", Qt::Key_Plus, Qt::ControlModifier, "Ampliar (Ctrl++)",
             [&] { return std::exchange(zoom, paginas->zoomFactor()) < paginas->zoomFactor(); }},
            {"reducir", Qt::Key_Minus, Qt::ControlModifier, "Reducir (Ctrl+-)",
             [&] { return std::exchange(zoom, paginas->zoomFactor()) > paginas->zoomFactor(); }},
            {"imprimir", Qt::Key_P, Qt::ControlModifier, "Imprimir (Ctrl+P)",
             [&] { return QFile::exists(ruta(QStringLiteral("pdf/crppMuestra-1.pdf"))); }},
            {"cerrar", Qt::Key_Escape, {}, "Cerrar (Esc)", [&] { return !v->isVisible(); }},
        };
        // The keys work wherever the focus is: on the page, and on a button.
        paginas->findChild<QGraphicsView*>()->setFocus();
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.accion);
            auto* a = v->findChild<QAction*>(QString::fromLatin1(c.accion));
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->toolTip(), QString::fromUtf8(c.consejo));
            pulsar(c.tecla, c.mod);
            EXPECT_TRUE(c.hecho());
            v->findChild<QWidget*>(QStringLiteral("imprimir"), Qt::FindChildrenRecursively)->setFocus();
        }
        // If Esc failed to close the preview, reject() closes it so Imprimir can return.
        if (v->isVisible())
            v->reject();
    });
    ASSERT_EQ(t.Imprimir(), 0) << t.TextoUltimoError().toStdString();
    EXPECT_TRUE(vista);
    EXPECT_TRUE(pdftotext(ruta(QStringLiteral("pdf/crppMuestra-1.pdf"))).contains(QStringLiteral("Renglón 1")));
}

// A print from the preview that fails says so, and nothing is written.
TEST_F(Informe, VistaPreviaQueNoPuedeImprimirLoDice) {
    filas(1);
    QFile ocupado(ruta(QStringLiteral("ocupado")));
    // A plain file takes the name the printer folder needs as its parent directory, so writing the
    // PDF must fail.
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));   // a file where the printer's folder should be
    ocupado.close();
    ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("ImpresoraPDF"), ruta(QStringLiteral("ocupado/pdf"))));
    // Message boxes are captured and answered with OK, so the error box cannot block the test.
    auto& cajas = DialogosPrueba::instalar();
    cajas.responder(vbOK);
    TrabajoInforme t = trabajo();
    t.setDestino(DestinoInforme::VistaPrevia);
    t.setTitulo(QStringLiteral("Informe de muestra"));
    bool pulsado = false;
    ImprimirYCerrarVistaPrevia(pulsado);
    ASSERT_EQ(t.Imprimir(), 0);   // the preview itself was shown
    ASSERT_TRUE(pulsado);
    ASSERT_EQ(cajas.cajas.size(), 1);
    // The message joins its lines with "\r", uses the critical icon, and takes the job's title.
    EXPECT_TRUE(cajas.cajas[0].texto.startsWith(QStringLiteral("Error de impresión.\rError Número: ")))
        << cajas.cajas[0].texto.toStdString();
    EXPECT_EQ(cajas.cajas[0].icono, Icono::Critico);
    EXPECT_EQ(cajas.cajas[0].titulo, QStringLiteral("Informe de muestra"));
}

// The page capture keeps what each print sent, range and copies applied, and
// nothing reaches the printer; the page drawn as an image carries both barcodes.
TEST_F(Informe, CapturaDeLasPaginasEmitidas) {
    filas(3);
    const QByteArray payload = simbolo(QStringLiteral("101Muñoz Peña 20123456786"));
    ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("ImpresoraPDF"), ruta(QStringLiteral("pdf"))));
    // Pages printed while this object lives are captured instead of being sent on.
    PaginasEmitidasPrueba emitidas;
    TrabajoInforme t = trabajo();
    t.setDestino(DestinoInforme::Impresora);
    t.setFormula(41, QStringLiteral("cBarras"), Texto1230);
    t.setDestinatarios({QStringLiteral("P/Agente Retención"), QStringLiteral("P/ZRT")});
    ASSERT_EQ(t.Imprimir(), 0) << t.TextoUltimoError().toStdString();
    // The preview is captured like a print, so no modal loop opens and no helper is armed.
    t.setDestino(DestinoInforme::VistaPrevia);   // captured, not shown: no modal loop to answer
    ASSERT_EQ(t.Imprimir(), 0);

    ASSERT_EQ(emitidas.Emisiones().size(), 2);
    const auto& impresa = emitidas.Emisiones().first();
    EXPECT_EQ(impresa.opciones.destino, DestinoInforme::Impresora);
    // The printer emission holds one page per copy with its own recipient, while the preview
    // emission below holds only the first copy.
    ASSERT_EQ(impresa.paginas.size(), 2);   // one page per copy
    EXPECT_TRUE(impresa.paginas[0].textos().contains(QStringLiteral("P/Agente Retención")));
    EXPECT_TRUE(impresa.paginas[1].textos().contains(QStringLiteral("P/ZRT")));
    EXPECT_EQ(emitidas.Emisiones().last().opciones.destino, DestinoInforme::VistaPrevia);
    EXPECT_EQ(emitidas.Emisiones().last().paginas.size(), 1);
    // Although the ini names a PDF printer, no file is written while capturing.
    EXPECT_FALSE(QFile::exists(ruta(QStringLiteral("pdf/crppMuestra-1.pdf"))));

    // The captured page drawn as an image must carry both symbols, just as a printed page does.
    const QImage imagen = emitidas.Imagen(0);
    EXPECT_EQ(LectorBarras::Leer(imagen, ZXing::BarcodeFormat::PDF417), payload);
    EXPECT_EQ(LectorBarras::Leer(imagen, ZXing::BarcodeFormat::Code128), QByteArray("1230"));
}

TEST_F(Informe, DestinatarioComoColumnaDeLaConsulta) {
    filas(2);
    bd_.CrearQuery(QStringLiteral("QConDestino"),
                   QStringLiteral("SELECT nRenglon, cDetalle, 'P/Original' AS cDestino FROM Muestra"));
    QFile f(ruta(QStringLiteral("crppDestino.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The template names cDestino as the recipient column, but QMuestra has no such column; the
    // job supplies it for each copy.
    f.write(R"({"origen": {"consulta": "QMuestra", "destinatario": "cDestino", "orden": "nRenglon"},
               "secciones": [{"tipo": "encabezadoPagina", "alto": 8, "elementos": [
                 {"tipo": "campo", "nombre": "LblDestino", "campo": "cDestino", "x": 150, "y": 0, "ancho": 50, "alto": 6}]},
                 {"tipo": "detalle", "alto": 6, "elementos": [
                 {"tipo": "campo", "nombre": "FldDetalle", "campo": "cDetalle", "x": 10, "y": 0, "ancho": 100, "alto": 6}]}]})");
    f.close();
    struct Caso {
        const char* nombre;
        QString plantilla;
        QString columna;          // set by the caller, overriding the template's
        QStringList destinatarios;
        QStringList esperados;    // the recipient line of each copy
    };
    const QStringList dos{QStringLiteral("P/Agente Retención"), QStringLiteral("P/ZRT")};
    // Recipients give one copy each with that recipient in the column; with none there is still
    // one copy whose column is empty. Naming the column from the caller gives the same result as
    // the template's.
    const Caso casos[] = {
        {"columna de la plantilla, ausente en la consulta", QStringLiteral("crppDestino.rpt"), {}, dos, dos},
        {"sin destinatarios la columna queda vacía", QStringLiteral("crppDestino.rpt"), {}, {}, {QString()}},
        {"columna de la consulta nombrada por el llamador", QStringLiteral("crppDestino.rpt"),
         QStringLiteral("cDestino"), dos, dos},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        TrabajoInforme t;
        t.setBaseDatos(&bd_);
        t.setPlantilla(ruta(c.plantilla));
        t.setColumnaDestinatario(c.columna);
        t.setDestinatarios(c.destinatarios);
        ASSERT_EQ(t.Preparar(), 0) << t.TextoUltimoError().toStdString();
        ASSERT_EQ(t.copias().size(), c.esperados.size());
        for (int i = 0; i < c.esperados.size(); ++i) {
            const PaginaInforme& p = t.copias()[i].first();
            EXPECT_EQ(p.buscar(QStringLiteral("LblDestino"))->texto, c.esperados[i]);
            EXPECT_TRUE(p.textos().contains(QStringLiteral("Renglón 2")));   // same rows in every copy
        }
    }

    // A query that already carries the column keeps its value unless copies are asked for.
    QFile g(ruta(QStringLiteral("crppDestino2.rpt")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    // QConDestino already carries cDestino with the value 'P/Original'.
    g.write(R"({"origen": {"consulta": "QConDestino"}, "secciones": [{"tipo": "detalle", "alto": 6, "elementos": [
                 {"tipo": "campo", "nombre": "LblDestino", "campo": "cDestino", "x": 150, "y": 0, "ancho": 50, "alto": 6}]}]})");
    g.close();
    TrabajoInforme t;
    t.setBaseDatos(&bd_);
    t.setPlantilla(ruta(QStringLiteral("crppDestino2.rpt")));
    t.setColumnaDestinatario(QStringLiteral("cDestino"));
    // Without recipients, the query's own value stays; once recipients are set, each copy's value
    // replaces it, so copy 2 shows "P/ZRT".
    ASSERT_EQ(t.Preparar(), 0) << t.TextoUltimoError().toStdString();
    EXPECT_EQ(t.copias().first().first().buscar(QStringLiteral("LblDestino"))->texto, QStringLiteral("P/Original"));
    t.setDestinatarios(dos);
    ASSERT_EQ(t.Preparar(), 0);
    EXPECT_EQ(t.copias()[1].first().buscar(QStringLiteral("LblDestino"))->texto, QStringLiteral("P/ZRT"));
}

TEST_F(Informe, OrientacionEImpresoraPdfDeWinIni) {
    filas(3);
    TrabajoInforme t = trabajo();
    ASSERT_EQ(t.Preparar(), 0);
    // The default page is portrait A4, 210 × 297 mm; Apaisada swaps the two sides.
    EXPECT_EQ(t.copias().first().first().tamano, QSizeF(210, 297));
    t.setOrientacion(Orientacion::Apaisada);
    ASSERT_EQ(t.Preparar(), 0);
    EXPECT_EQ(t.copias().first().first().tamano, QSizeF(297, 210));

    // "To the printer" with the PDF-file printer of WIN.INI: both copies, no dialog.
    ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("ImpresoraPDF"), ruta(QStringLiteral("pdf"))));
    t.setDestino(DestinoInforme::Impresora);
    t.setDestinatarios({QStringLiteral("P/Agente Retención"), QStringLiteral("P/ZRT")});
    // Printer output with the ini's PDF printer writes both copies into one file, landscape
    // because the orientation set above stays in force.
    ASSERT_EQ(t.Imprimir(), 0) << t.TextoUltimoError().toStdString();
    const QString archivo = ruta(QStringLiteral("pdf/crppMuestra-1.pdf"));
    ASSERT_TRUE(QFile::exists(archivo));
    const QString texto = pdftotext(archivo);
    EXPECT_TRUE(texto.contains(QStringLiteral("P/Agente Retención")));
    EXPECT_TRUE(texto.contains(QStringLiteral("P/ZRT")));
    const QImage p1 = pagina(archivo, 1);
    EXPECT_GT(p1.width(), p1.height());   // landscape
}

TEST(FormatoInforme, Formatos) {
    struct Caso {
        QVariant valor;
        const char* formato;
        const char* esperado;
    };
    // The default symbols are decimal comma and thousands point. A null value prints empty; an
    // empty format prints the plain number without exponent; the mask "##-########-#" splits 11
    // digits 2-8-1; month names and Yes/No or True/False words come out in Spanish; quoted text in
    // a date format is copied as is.
    const Caso casos[] = {
        {QStringLiteral("2024-08-05"), "dd/mm/yyyy", "05/08/2024"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {0.0, "#,##0.00", "0,00"},
        {-5.5, "###,###,##0.00", "-5,50"},
        {20123456786.0, "##-########-#", "20-12345678-6"},
        {7, "00", "07"},
        {2024, "0000", "2024"},
        {20123456786.0, "", "20123456786"},
        {QVariant(), "#,##0.00", ""},
        {0.125, "0.00", "0,13"},            // halves away from zero, as the amounts on screen
        {2.675, "#,##0.00", "2,68"},        // the double below 2,675 still prints its decimal value
        {-0.004, "0.00", "0,00"},
        {QStringLiteral("2024-08-05"), "dd/mmm/yyyy", "05/ago/2024"},
        {QDate(2024, 12, 1), "d \"de\" mmmm \"de\" yyyy", "1 de diciembre de 2024"},
        {QStringLiteral("2024-01-31"), "mmm-yy", "ene-24"},
        {QVariant(qlonglong(1)), "Yes/No", "Sí"},
        {QVariant(qlonglong(0)), "Yes/No", "No"},
        {QVariant(1.0), "Sí/No", "Sí"},
        {QVariant(true), "True/False", "Verdadero"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MotorInforme::Formatear(c.valor, QString::fromUtf8(c.formato)), QString::fromUtf8(c.esperado))
            << c.formato;
}

// Numbers follow the symbols in use, not a fixed pair: with "." as the decimal
// symbol the thousands symbol becomes ",".
TEST(FormatoInforme, SimbolosRegionales) {
    // A fixed regional source makes the symbols independent of the machine; the previous decimal
    // symbol is saved so it can be restored at the end.
    instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(
        SimbolosRegionales{QStringLiteral("."), QStringLiteral(","), QStringLiteral("."), QStringLiteral(",")}));
    const QString antes = SimboloDecimalNumerico();
    SimboloDecimalNumerico() = QStringLiteral(".");
    EXPECT_EQ(MotorInforme::Formatear(1234567.891, QStringLiteral("#,##0.00")), QStringLiteral("1,234,567.89"));
    // A text value "5,5" is still read as 5.5 and printed with the "." decimal symbol now in use.
    EXPECT_EQ(MotorInforme::Formatear(QStringLiteral("5,5"), QStringLiteral("0.00")), QStringLiteral("5.50"));
    // Restoration runs even after a failed check, because EXPECT does not end the test; the
    // regional source is removed last.
    SimboloDecimalNumerico() = antes;
    instalarFuenteRegional(nullptr);
}
