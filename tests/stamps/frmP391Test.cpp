// The detail print window: options by agent kind, the report chosen, the
// checks before printing, the due date, the page range and the PDF printer.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

#include "AgentesSellosPrueba.h"
#include "VistaPreviaPrueba.h"
#include "core/Globales.h"
#include "core/listas/ListaSeleccion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Ini.h"
#include "stamps/Ar391Detalle.h"
#include "stamps/DeclaracionSellos.h"
#include "stamps/DetalleSellos.h"
#include "stamps/frmP351.h"
#include "stamps/frmP391.h"

namespace {
using namespace AgentesSellos;

// Title that the window's message boxes are expected to carry. Tests that expect another title
// name it: "ZRT-Zeroze" for the report error and "Error" for the period boxes and the database
// failure.
const QString Titulo = QStringLiteral("Impresión Detalle DDJJ Retenciones Zeroze");

// Fixture for the detail print window. Each test opens frmP391 with Abrir and checks three things:
// the boxes recorded by dialogos with their queued answers, the focused control, and the PDF files
// left in the test's pdf folder.
class Detalle : public PruebaAgentesSellos {
protected:
    void SetUp() override {
        PruebaAgentesSellos::SetUp();
        // Points the window's PDF printer at ruta("pdf"), so every real print leaves a file that
        // Pdfs() can list. The assertion stops the test if the INI entry cannot be written.
        ASSERT_TRUE(EscribirIni(QStringLiteral("ZRT-ZEROZE"), QStringLiteral("ImpresoraPDF"), ruta(QStringLiteral("pdf"))));
    }
    // Agent and period typed as the user does: each box left with Tab.
    void Agente(qint64 cuit, const QString& ano = QStringLiteral("2024"), const QString& mes = QStringLiteral("5")) {
        // The CUIT goes first so the agent kind is known before the period boxes are left, which
        // is when the due date is looked up.
        Escribir(C("msknCuit"), QString::number(cuit));
        Escribir(C("mskAno"), ano);
        Escribir(C("mskMes"), mes);
    }
    QRadioButton* Opcion(int i) const {
        // The radio buttons are named like control array members, "optDetalle(0)" to
        // "optDetalle(3)". The index is formatted into the object name, and the name is turned
        // into Latin-1 for the const char* lookup.
        return Control<QRadioButton>(v(), QStringLiteral("optDetalle(%1)").arg(i).toLatin1().constData());
    }
    // Returns bare file names, not paths. Callers prefix "pdf/" through ruta before opening or
    // deleting a file.
    QStringList Pdfs() const { return QDir(ruta(QStringLiteral("pdf"))).entryList({QStringLiteral("*.pdf")}); }
    // Runs an external tool with "-" as the output, so the result is read from standard output. If
    // the tool cannot start, the text is empty and every contains check on it fails.
    static QString Herramienta(const char* programa, const QString& pdf) {
        QProcess p;
        p.start(QString::fromLatin1(programa), {pdf, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Reads the "Pages: N" line that pdfinfo prints. If the line is absent, captured(1) is empty
    // and toInt yields 0, so the page count assertion fails rather than crashes.
    static int Paginas(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished();
        static const QRegularExpression paginas(QStringLiteral("Pages:\\s+(\\d+)"));
        return paginas.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toInt();
    }
    // Printing and preview close the window, while a refused validation leaves it open, so
    // visibility serves as the outcome signal.
    bool Cerrada() const { return !v()->isVisible(); }
};

TEST_F(Detalle, OpcionesPorTipoDeAgente) {
    struct Caso {
        const char* nombre;
        qint64 cuit;
        QList<bool> habilitadas;
        int elegida;
    } casos[] = {
        {"escribano", Escribano, {true, true, false, false}, 0},
        {"automotor", Automotor, {false, false, true, false}, 2},
        {"varios", Varios, {false, false, false, true}, 3},
        {"escribano_y_automotor", Mixto, {true, true, true, false}, 0},
    };
    for (const Caso& c : casos) {
        // Reopening for each case keeps the enabled set of the previous agent from carrying over.
        Abrir<frmP391>();
        // Only the CUIT is typed. The enabled options and the checked one follow from the agent's
        // stamp kinds alone. For example, Mixto enables options 0 to 2, leaves 3 off and checks 0.
        Escribir(C("msknCuit"), QString::number(c.cuit));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Opcion(i)->isEnabled(), c.habilitadas[i]) << c.nombre << " " << i;
        EXPECT_TRUE(Opcion(c.elegida)->isChecked()) << c.nombre;
        EXPECT_EQ(C<QLabel>("lblcRazSoc")->text(), QString()) << c.nombre;   // the list's answer fills it, not typing
    }
    // An agent without stamp kind is refused; a CUIT that fails its check enables every option again.
    dialogos->responder(vbOK).responder(vbOK);
    // Two OK answers are queued, one for the refusal box and one for the invalid CUIT box that
    // follows.
    Escribir(C("msknCuit"), QString::number(Tipo0));
    EXPECT_EQ(Textos().last(), QStringLiteral("El Agente no esta habilitado para la operación."));
    EXPECT_EQ(dialogos->cajas.last().titulo, Titulo);
    EXPECT_EQ(Foco(), QStringLiteral("msknCuit"));
    // This number fails the CUIT check. The test expects the critical box and then all four
    // options enabled again.
    Escribir(C("msknCuit"), QStringLiteral("20123456780"));
    EXPECT_EQ(Textos().last(), QStringLiteral("C.U.I.T. inválido."));
    EXPECT_EQ(dialogos->cajas.last().icono, Icono::Critico);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Opcion(i)->isEnabled()) << i;
}

// The report depends on both the agent kind and the option. An agent with a single kind gets its
// own report whatever option is checked: Automotor with option 0 still yields Ar391SI703. Mixto
// with option 3 maps to no report and ends in an error box.
TEST_F(Detalle, InformeElegidoPorTipoYOpcion) {
    struct Caso {
        const char* nombre;
        qint64 cuit;
        int opcion;
        const char* informe;   // "" none
    } casos[] = {
        {"escribano_inmuebles", Escribano, 0, "Ar391SI701"},
        {"escribano_no_inmuebles", Escribano, 1, "Ar391SI702"},
        {"escribano_con_opcion_de_autos", Escribano, 2, "Ar391SI702"},
        {"automotor_con_opcion_0", Automotor, 0, "Ar391SI703"},
        {"automotor", Automotor, 2, "Ar391SI703"},
        {"varios_con_opcion_0", Varios, 0, "Ar391SI704"},
        {"mixto_inmuebles", Mixto, 0, "Ar391SI701"},
        {"mixto_no_inmuebles", Mixto, 1, "Ar391SI702"},
        {"mixto_automotores", Mixto, 2, "Ar391SI703"},
        {"mixto_otros_agentes", Mixto, 3, ""},
    };
    for (const Caso& c : casos) {
        // Leftover PDFs are deleted so each case sees only the file it wrote, named after the
        // report plus "-1.pdf".
        for (const QString& f : Pdfs())
            QFile::remove(ruta(QStringLiteral("pdf/") + f));
        Abrir<frmP391>();
        Agente(c.cuit);
        Opcion(c.opcion)->setChecked(true);
        // Boxes recorded while typing the agent are dropped, so only the messages of this click
        // are compared.
        dialogos->cajas.clear();
        // An answer is queued only when the case expects the error box.
        if (!*c.informe)
            dialogos->responder(vbOK);
        C<QPushButton>("cmdImprimir")->click();
        if (*c.informe) {
            EXPECT_TRUE(dialogos->cajas.isEmpty()) << c.nombre;
            EXPECT_EQ(Pdfs(), QStringList{QString::fromLatin1(c.informe) + QStringLiteral("-1.pdf")}) << c.nombre;
        } else {
            EXPECT_EQ(Textos(), QStringList{QStringLiteral("Error en la emisión del Detalle")}) << c.nombre;
            EXPECT_EQ(dialogos->cajas.last().titulo, QStringLiteral("ZRT-Zeroze")) << c.nombre;
            EXPECT_TRUE(Pdfs().isEmpty()) << c.nombre;
        }
        // The window closes both after a print and after the report error.
        EXPECT_TRUE(Cerrada()) << c.nombre;
    }
}

// Each case breaks one thing. Together the cases walk the checks behind the preview button in
// order: CUIT, year, month, due date, issued return and stamp kind. Every failure shows a single
// critical box.
TEST_F(Detalle, ValidoDatosEnOrden) {
    struct Caso {
        const char* nombre;
        qint64 cuit;
        const char* ano;
        const char* mes;
        const char* mensaje;
        const char* foco;   // "" when the field is not the focus
    } casos[] = {
        {"sin_cuit", 0, "2024", "5", "C.U.I.T. Inválido.", "msknCuit"},
        {"sin_anio", Escribano, "", "5", "Año Inválido.", "mskAno"},
        {"sin_mes", Escribano, "2024", "", "Mes Inválido.", "mskMes"},
        {"calendario_sin_vencimiento", Escribano, "2024", "3", "Fecha de Vencimiento es Inválida.", ""},
        {"ultima_declaracion_de_mayo_rechaza_abril", Escribano, "2024", "4", "Primero debe emitir la Declaración Jurada.",
         ""},
        {"agente_sin_tipo", Tipo0, "2024", "5", "No esta habilitado a emitir ese detalle.", ""},
    };
    for (const Caso& c : casos) {
        Abrir<frmP391>();
        // asignarTexto fills the box without its leave step, so an empty CUIT is caught by the
        // button's check and not when the box is left. A cuit of 0 stands for an empty box.
        C<CajaMascara>("msknCuit")->asignarTexto(c.cuit ? QString::number(c.cuit) : QString());
        Escribir(C("mskAno"), QString::fromLatin1(c.ano));
        Escribir(C("mskMes"), QString::fromLatin1(c.mes));
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        C<QPushButton>("cmdVistaPrevia")->click();
        // ASSERT stops the case when the box count is not one, before cajas[0] is indexed.
        ASSERT_EQ(dialogos->cajas.size(), 1) << c.nombre;
        EXPECT_EQ(dialogos->cajas[0].texto, QString::fromUtf8(c.mensaje)) << c.nombre;
        EXPECT_EQ(dialogos->cajas[0].titulo, Titulo) << c.nombre;
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico) << c.nombre;
        // Focus is checked only for the three field cases; the others give no focus target.
        if (*c.foco) {
            EXPECT_EQ(Foco(), QString::fromLatin1(c.foco)) << c.nombre;
        }
        // A refused check keeps the window open for correction.
        EXPECT_FALSE(Cerrada()) << c.nombre;
    }
    // A return stored but the state not yet marked as issued.
    Sql("UPDATE \"0719ParAgen\" SET nSellCEst = 0 WHERE nCuit = ?", {Varios});
    Abrir<frmP391>();
    Agente(Varios);
    dialogos->cajas.clear();
    dialogos->responder(vbOK);
    C<QPushButton>("cmdImprimir")->click();
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("Primero debe emitir la Declaración Jurada.")});
    EXPECT_TRUE(Pdfs().isEmpty());
}

// The return deleted after its save (the stamp state stays as it was): its
// detail is refused as the records file refuses it, and nothing is printed.
TEST_F(Detalle, DeclaracionEliminadaNoSeImprimeSuDetalle) {
    // Deletes the escribano's May return while leaving its stamp state untouched.
    ASSERT_TRUE(BorrarDeclaracion(BD(), {Escribano, Mayo, 0}, {}));
    Abrir<frmP391>();
    Agente(Escribano);
    dialogos->cajas.clear();
    dialogos->responder(vbOK);
    C<QPushButton>("cmdImprimir")->click();
    // The leading space belongs to the expected text and is compared exactly.
    EXPECT_EQ(Textos(), QStringList{QStringLiteral(" Debe imprimir primero la DDJJ.")});
    EXPECT_EQ(dialogos->cajas.value(0).titulo, Titulo);
    EXPECT_TRUE(Pdfs().isEmpty());
    EXPECT_FALSE(Cerrada());
}

TEST_F(Detalle, VencimientoDelCalendarioDeDetalles) {
    Abrir<frmP391>();
    // The due date box stays disabled and empty until the agent and period are complete.
    auto* fecha = C<CajaFecha>("fudFechaVencimiento");
    EXPECT_FALSE(fecha->isEnabled());
    EXPECT_TRUE(fecha->estaVacia());
    Agente(Escribano);
    // Leaving the month box pads "5" to "05".
    EXPECT_EQ(C("mskMes")->text(), QStringLiteral("05"));
    EXPECT_EQ(fecha->fecha(), QDate(2024, 6, 14));   // tax 1, concept 8, the CUIT's last digit
    Escribir(C("mskMes"), QStringLiteral("4"));
    // Changing the month looks the date up again: April gives 15 May, where May gave 14 June.
    EXPECT_EQ(fecha->fecha(), QDate(2024, 5, 15));
    // A message box's closing is no pick-list answer: the due date stays.
    dialogos->responder(vbOK);
    // A three-digit year is refused on leave with the title "Error", and the focus goes back to
    // the year box.
    Escribir(C("mskAno"), QStringLiteral("202"));
    EXPECT_EQ(Textos().last(), QStringLiteral("Año inválido."));
    EXPECT_EQ(dialogos->cajas.last().titulo, QStringLiteral("Error"));
    EXPECT_EQ(Foco(), QStringLiteral("mskAno"));
    // Pending events are run so any late reaction to the message box would show in the date before
    // it is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(fecha->fecha(), QDate(2024, 5, 15));
    Escribir(C("mskAno"), QStringLiteral("2024"));
    dialogos->responder(vbOK);
    // A month of 13 is out of range and gets the same treatment as the bad year.
    Escribir(C("mskMes"), QStringLiteral("13"));
    EXPECT_EQ(Textos().last(), QStringLiteral("Mes inválido."));
    EXPECT_EQ(Foco(), QStringLiteral("mskMes"));
}

// Two period boxes in error: leaving one shows its message once, without the other's leave step bouncing the focus.
TEST_F(Detalle, DosCajasConErrorUnSoloMensaje) {
    Abrir<frmP391>();
    // Both boxes are filled without their leave steps. Moving the focus from year to month then
    // fires only the year's leave step, and a single OK is queued for its box.
    C<CajaMascara>("mskAno")->asignarTexto(QStringLiteral("202"));
    C<CajaMascara>("mskMes")->asignarTexto(QStringLiteral("13"));
    C("mskAno")->setFocus(Qt::TabFocusReason);
    dialogos->responder(vbOK);
    C("mskMes")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("Año inválido.")});
    EXPECT_EQ(Foco(), QStringLiteral("mskAno"));
}

// After an agent is picked from the list the due date is empty until a period box is left again.
TEST_F(Detalle, ListaDeAgentesVaciaElVencimiento) {
    Abrir<frmP391>();
    // The filter the window hands to the agent list is expected to be 9.
    EXPECT_EQ(TipoSelloFiltro(), 9);
    Agente(Escribano);
    ASSERT_FALSE(C<CajaFecha>("fudFechaVencimiento")->estaVacia());
    QString elegido;
    // Runs when the modal list opens. It records the current row's CUIT, formatted by TextoCuit,
    // and answers with that row.
    AlAbrirseModal<ListaSeleccion>([&elegido](ListaSeleccion* lista) {
        elegido = TextoCuit(lista->Modelo().registros().valor(lista->FilaActual(), QStringLiteral("nCuit")));
        lista->Responder();
    });
    // Press and release are sent as separate events. Processing events afterwards lets the list's
    // answer reach the window before the checks.
    QTest::mousePress(C<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
    QTest::mouseRelease(C<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(C<CajaMascara>("msknCuit")->digitos(), elegido);
    EXPECT_FALSE(C<QLabel>("lblcRazSoc")->text().isEmpty());
    EXPECT_TRUE(C<CajaFecha>("fudFechaVencimiento")->estaVacia());
    EXPECT_EQ(Foco(), QStringLiteral("msknCuit"));
    C<QPushButton>("cmdImprimir")->setFocus();   // leaving the CUIT box without its step
    dialogos->cajas.clear();
    // Every box is answered with OK because more than one may appear before the due date check;
    // only the last text is compared.
    dialogos->responderSiempre(vbOK);
    C<QPushButton>("cmdImprimir")->click();
    EXPECT_EQ(Textos().last(), QStringLiteral("Fecha de Vencimiento es Inválida."));
    EXPECT_TRUE(Pdfs().isEmpty());
}

TEST_F(Detalle, RangoDePaginas) {
    // Adds 80 escritura rows named P00 to P79 to the escribano's May detail so the report runs
    // over several pages.
    for (int i = 0; i < 80; ++i)
        Sql("INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, cCodNat, nTotImpu, nTipoOper) "
            "VALUES (?, ?, ?, '9', 1, 'CV', 1, 1)",
            {Escribano, Mayo, QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))});
    {
        // Lays out the report directly to confirm that these rows give exactly four pages. The
        // range cases below rely on that count.
        InformeBandas r = InformeDetalle(1, LeerFilasDetalle(BD(), 1, Escribano, Mayo), {});
        QList<PaginaInforme> p;
        ASSERT_EQ(r.Maquetar(p), 0);
        ASSERT_EQ(p.size(), 4);
    }
    struct Caso {
        const char* nombre;
        const char* desde;
        const char* hasta;
        int paginas;
    } casos[] = {
        {"de_2_a_3", "2", "3", 2},
        {"ceros_todas", "0", "0", 4},
        {"vacias_todas", "", "", 4},
        {"solo_desde_todas", "2", "", 4},
    };
    // Only a full range limits the print: 2 to 3 gives two pages. Zeros, blanks, or a start with
    // no end print all four.
    for (const Caso& c : casos) {
        for (const QString& f : Pdfs())
            QFile::remove(ruta(QStringLiteral("pdf/") + f));
        Abrir<frmP391>();
        Agente(Escribano);
        EXPECT_FALSE(C("mskDesde")->isEnabled());
        // Choosing "Páginas" enables the range boxes, which are disabled under "Todas".
        C<QRadioButton>("optPaginas(1)")->click();
        EXPECT_TRUE(C("mskDesde")->isEnabled());
        C<CajaMascara>("mskDesde")->asignarTexto(QString::fromLatin1(c.desde));
        C<CajaMascara>("mskHasta")->asignarTexto(QString::fromLatin1(c.hasta));
        C<QPushButton>("cmdImprimir")->click();
        ASSERT_EQ(Pdfs().size(), 1) << c.nombre;
        EXPECT_EQ(Paginas(ruta(QStringLiteral("pdf/") + Pdfs().first())), c.paginas) << c.nombre;
    }
    // "Todas" empties and locks the two boxes again.
    Abrir<frmP391>();
    C<QRadioButton>("optPaginas(1)")->click();
    C<CajaMascara>("mskDesde")->asignarTexto(QStringLiteral("2"));
    // Switching back to "Todas" clears the digits and disables the boxes again.
    C<QRadioButton>("optPaginas(0)")->click();
    EXPECT_TRUE(C<CajaMascara>("mskDesde")->digitos().isEmpty());
    EXPECT_FALSE(C("mskDesde")->isEnabled());
}

TEST_F(Detalle, ImpresoraPdfConTituloYFormulario) {
    Abrir<frmP391>();
    Agente(Automotor);
    C<QPushButton>("cmdImprimir")->click();
    ASSERT_EQ(Pdfs(), QStringList{QStringLiteral("Ar391SI703-1.pdf")});
    // pdftotext output is searched for the titles, the form number, the registry name and the
    // total, which shows the Automotor report printed with its data.
    const QString texto = Herramienta("pdftotext", ruta(QStringLiteral("pdf/Ar391SI703-1.pdf")));
    for (const char* s : {"REGISTRO DEL AUTOMOTOR -AGENTES DE RETENCIÓN ZEROZE", "DETALLE DE RETENCIONES",
                          "ZEROZE POR TRANSFERENCIAS Y PRENDAS DE AUTOMOTOR", "Form. SI 2703", "REGISTRO NORTE",
                          "TOTAL GENERAL", "510,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(Cerrada());
}

// A report the engine cannot print says so before the window closes.
TEST_F(Detalle, FalloDelInformeSeMuestra) {
    Abrir<frmP391>();
    Agente(Varios);
    // A page range of 5 to 6 is set on the Varios report. The expected box begins with the
    // engine's error number, lines separated by \r, and no PDF is left.
    C<QRadioButton>("optPaginas(1)")->click();
    C<CajaMascara>("mskDesde")->asignarTexto(QStringLiteral("5"));
    C<CajaMascara>("mskHasta")->asignarTexto(QStringLiteral("6"));
    dialogos->responder(vbOK);
    C<QPushButton>("cmdImprimir")->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(dialogos->cajas[0].texto.startsWith(QStringLiteral("Error de impresión.\rError Número: 20540\r")))
        << dialogos->cajas[0].texto.toStdString();
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_TRUE(Pdfs().isEmpty());
    EXPECT_TRUE(Cerrada());
}

// The hourglass of the print is off again whatever way the print ends: printed, or a database error on the way.
TEST_F(Detalle, PunteroNormalTrasImprimirOTrasUnError) {
    // The same print runs twice: normally, then with SellEscr renamed so reading the detail rows
    // fails.
    for (const bool error : {false, true}) {
        Abrir<frmP391>();
        Agente(Escribano);
        dialogos->cajas.clear();
        if (error) {
            // The table is renamed just before the click and restored right after it, so the next
            // iteration and other tests find it.
            Sql("ALTER TABLE SellEscr RENAME TO Apartada");
            dialogos->responder(vbOK);
        }
        C<QPushButton>("cmdImprimir")->click();
        if (error) {
            Sql("ALTER TABLE Apartada RENAME TO SellEscr");
            ASSERT_EQ(dialogos->cajas.size(), 1);
            EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Error"));
        }
        // No override cursor may remain on the stack, whether the print succeeded or hit the
        // database error.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << error;
        // The folder is not cleared between iterations, so the single file after the error run is
        // the one from the first run.
        EXPECT_EQ(Pdfs().size(), 1) << error;   // the failed one prints nothing more
    }
}

TEST_F(Detalle, VistaPreviaYAyuda) {
    Abrir<frmP391>();
    Agente(Mixto);
    int paginas = 0;
    // Prepares to count the preview's pages and close the preview. Previewing closes the window
    // but writes no PDF.
    ContarYCerrarVistaPrevia(paginas);
    C<QPushButton>("cmdVistaPrevia")->click();
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(Cerrada());
    EXPECT_TRUE(Pdfs().isEmpty());

    Abrir<frmP391>();
    // The help button and F1 each record one request, with contexts 66 and 391 in that order.
    C<QPushButton>("cmdAyuda")->click();
    QTest::keyClick(v()->windowHandle(), Qt::Key_F1);
    ASSERT_EQ(ayudaPrueba->pedidos.size(), 2);
    EXPECT_EQ(ayudaPrueba->pedidos[0].contexto, 66);
    EXPECT_EQ(ayudaPrueba->pedidos[1].contexto, 391);
    EXPECT_EQ(ayudaPrueba->pedidos[0].archivo, ArchivoAyuda());
}


// The controls of the detail print and the closing with the texts the user reads and their masks.
TEST_F(Detalle, ControlesConSusTextos) {
    // Covers both frmP391 and frmP351. The last window opened is frmP351, so the size check after
    // the loop applies to it.
    struct Caso {
        bool detalle;   // frmP391, else frmP351
        const char* titulo;
        QList<std::pair<const char*, const char*>> textos;
        QList<std::pair<const char*, const char*>> mascaras;
    } casos[] = {
        {true, "Impresión Detalle DDJJ Retenciones Zeroze",
         {{"Frame1", "Tipo Detalle"}, {"optDetalle(0)", "Detalle Retenciones que versan sobre Inmuebles"},
          {"optDetalle(1)", "Detalle Retenciones que no versan sobre Inmuebles"},
          {"optDetalle(2)", "Detalle Retenciones Automotores"},
          {"optDetalle(3)", "Detalle Retenciones de Otros Agentes Designados"}, {"fraFecha", "Fecha de Vencimiento:"},
          {"fudFechaVencimiento", "Fecha:"}, {"fraImprimir", "Páginas"}, {"optPaginas(0)", "Todas"},
          {"optPaginas(1)", "Páginas"}, {"mskDesde", "Desde:"}, {"mskHasta", "Hasta:"}, {"mskAno", "Año:"},
          {"mskMes", "Mes:"}, {"cmdImprimir", "Im&primir"}, {"cmdVistaPrevia", "&Vista Previa"},
          {"cmdAyuda", "&Ayuda"}, {"cmdSalir", "&Salir"}},
         {{"msknCuit", "##-########-#"}, {"mskAno", "####"}, {"mskMes", "##"}, {"mskDesde", "###"},
          {"mskHasta", "###"}}},
        {false, "Cierre de Períodos",
         {{"msknCuit", "C.U.I.T."}, {"mskAno", "Año:"}, {"mskMes", "Mes:"}, {"fraCierre", "Tipo de Cierre:"},
          {"chkRetenciones", "&Retenciones"}, {"Frm4", "Seleccione tipo de Retenciones a cerrar"},
          {"OptEsc", "&Escribanos"}, {"OptAut", "&Automotores"}, {"cmdAceptar", "&Aceptar"}, {"cmdAyuda", "A&yuda"},
          {"cmdSalir", "&Salir"}},
         {{"msknCuit", "##-########-#"}, {"mskAno", "####"}, {"mskMes", "##"}}},
    };
    for (const Caso& c : casos) {
        if (c.detalle)
            Abrir<frmP391>();
        else
            Abrir<frmP351>();
        EXPECT_EQ(v()->windowTitle(), QString::fromUtf8(c.titulo));
        // Each named control's caption is compared with the text the user reads.
        for (const auto& [nombre, esperado] : c.textos)
            EXPECT_EQ(TextoDe(nombre), QString::fromUtf8(esperado)) << nombre;
        for (const auto& [nombre, mascara] : c.mascaras)
            EXPECT_EQ(C<CajaMascara>(nombre)->mascara(), QString::fromLatin1(mascara)) << nombre;
        EXPECT_EQ(C<QToolButton>("cmdSeleccionar")->toolTip(), QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
    }
    // The closing window as loaded: 9160 x 2700 twips.
    EXPECT_EQ(v()->size(), QSize(9160 / 15, 2700 / 15));
}

}  // namespace
