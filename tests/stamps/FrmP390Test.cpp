/*
 * Tests of the FrmP390 return window, driven through its real widgets and checked on its grid, its
 * labels, the boxes it shows and the rows it stores in DDJJSell, DJSelRen and "0719ParAgen". The
 * DDJJSellos fixture adds stamp classes and fiscal calendar rows to the base fixture's agents,
 * plus helpers that type an agent and a period, answer the due-date, add and list dialogs, save,
 * and read back the lines and the boxes. Box answers are queued on dialogos, and modal dialogs are
 * armed with AlAbrirseModal, before the click or leave step that shows them. Most tests reopen the
 * window first, so that no earlier state carries over.
 */
#include "EditorSellosPrueba.h"
#include "PaginasEmitidasPrueba.h"
#include "core/Globales.h"
#include "core/listas/ListaSeleccion.h"
#include "core/principal/FabricaVentanas.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "stamps/FrmP390.h"
#include "stamps/FrmP390Add.h"
#include "stamps/FrmP390FVen.h"
#include "stamps/FrmP390Modi.h"
#include "stamps/FrmP390Sel.h"
#include "stamps/ModeloLineasDeclaracion.h"
#include "stamps/Sellos.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

using namespace SellosPrueba;
// Role aliases: the tests use kind 2 with car receipts (SellAuto), kind 3 with various stamps
// (SellVros) and kind 4 with both, the kind that shows the Frm4 group.
constexpr qint64 kRegistro = kTipo2, kVarios = kTipo3, kAmbos = kTipo4;

// Modal dialogs and the window they return to get the keyboard only once active (offscreen too).
void Activa(QWidget* w) {
    QApplication::setActiveWindow(w);
    // A non-fatal expectation: the test goes on if the wait times out, but it is marked failed.
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// The expected messages carry accented letters ("Inválido", "Actualización"), so they are read as
// UTF-8. fromLatin1 would turn each of those letters into two wrong characters.
QString Nombre(const char* t) {
    return QString::fromUtf8(t);
}

// Fixture of these tests. opciones.sql is set in the constructor, which gtest runs before SetUp,
// so the extra rows are in place when the base fixture's SetUp runs.
class DDJJSellos : public EditorSellosPrueba {
protected:
    DDJJSellos() {
        // Class 7's name is 60 characters long so that DialogoAgregarCortaElNombreYDaCentavos can
        // see it cut to 50. The car-registry July rows are inserted week 2 first, yet the due-date
        // dialog lists week 1 (10/07) as its row 0. August has no concept 12 row, which
        // ValidoClave relies on. The September row has week 0, which Tipo4CambiaDeDeclaracion
        // relies on.
        opciones.sql = QStringLiteral(
            "INSERT INTO SellClas VALUES (1, 'Inmuebles'), (2, 'No Inmuebles'), (3, 'Autos'), (4, 'Varios'),"
            " (5, 'Clase cinco'), (6, 'Clase seis'),"
            " (7, '123456789012345678901234567890123456789012345678901234567890');"
            // Notaries: two due dates of concept 17, the earliest is preset; various stamps: concept 19.
            "INSERT INTO \"0719CalFis\" VALUES (4, 17, 200207, 0, '2002-08-15'), (4, 17, 200207, 0, '2002-08-12'),"
            " (4, 19, 200207, 0, '2002-08-14'),"
            // Car registries: weeks 1 and 2 of July; a September whose only due date has week 0.
            " (4, 12, 200207, 2, '2002-07-24'), (4, 12, 200207, 1, '2002-07-10'), (4, 12, 200209, 0, '2002-09-10');");
    }

public:
    // Gives the case lambdas, which receive a DDJJSellos*, the fixture's box recorder, so they can
    // queue answers.
    DialogosPrueba& Dialogos() { return *dialogos; }
    // static_cast does no check, so this is only valid after Abrir<FrmP390>() has opened that
    // window.
    FrmP390* w() const { return static_cast<FrmP390*>(v()); }
    // Agent and period typed as the user does; the month's leave step loads the return.
    void Declaracion(qint64 cuit, int ano, int mes) {
        // The order matters: the CUIT is looked up first, the year is checked next, and only
        // leaving the month loads the return, so the month must come last.
        Escribir("msknCuit", QString::number(cuit));
        Escribir("mskAno", QString::number(ano));
        Escribir("mskMes", QString::number(mes));
    }
    // The same for a car registry: the due-date dialog answers its row `fila`.
    void DeclaracionAutos(qint64 cuit, int ano, int mes, int fila) {
        Escribir("msknCuit", QString::number(cuit));
        Escribir("mskAno", QString::number(ano));
        // The dialog is armed before the month is typed, because for a car registry leaving the
        // month opens the due-date dialog, which would otherwise block the test.
        ElegirEnDialogo(fila);
        Escribir("mskMes", QString::number(mes));
    }
    // Registers the answer for the next FrmP390FVen: the row fila becomes current and Seleccionar
    // is clicked. It must be called before whatever opens the dialog, such as the month's leave
    // step, CmdFVen or OptAut.
    static void ElegirEnDialogo(int fila) {
        AlAbrirseModal<FrmP390FVen>([fila](FrmP390FVen* d) {
            d->grilla()->setCurrentIndex(d->grilla()->model()->index(fila, 0));
            Control<QPushButton>(d, "cmdSeleccionar")->click();
        });
    }
    void Pulsar(const char* boton) { C<QPushButton>(boton)->click(); }
    // "..." on an ordinary click; the taxpayer list answers its first row.
    void ElegirDeLaLista() {
        AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->Responder(); });
        // A separate press and release rather than click(); processEvents then runs whatever they
        // posted before the caller checks the window.
        QTest::mousePress(C<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
        QTest::mouseRelease(C<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Original, no cheque, then "&Actualizar"; the success boxes are answered.
    void Guardar() {
        // Without an Original/Rectificativa choice the save stops with "Debe ingresar Original o
        // Rectificativa." (see SinOriginalNiRectificativaNoGuarda). Opt1 is stored as nOriginal 0.
        C<QRadioButton>("Opt1")->click();
        // Every box the save shows is answered OK, however many there are, for example the "no
        // retentions" warning and then the success box.
        dialogos->responderSiempre(vbOK);
        Pulsar("CmdAct");
        // The standing answer is reset, so that it does not answer boxes shown by later steps of
        // the test.
        dialogos->responderSiempre(0);
    }
    // Reads the lines from the window's model, not from the table view, one per line as "class
    // concept amount" with the amount formatted as on screen, e.g. "2 No Inmuebles 150,25".
    QList<QString> Grilla() const {
        QList<QString> r;

        for (const LineaDeclaracion& l : w()->Lineas().Lineas())
            r << QStringLiteral("%1 %2 %3").arg(l.clase).arg(l.concepto, l.importe.TextoPantalla());
        return r;
    }
    // The texts of every box recorded since dialogos->cajas was last cleared, in the order they
    // were shown.
    QStringList Cajas() const {
        QStringList r;
        for (const CajaRegistrada& c : dialogos->cajas)
            r << c.texto;
        return r;
    }
    // Every check of printing also checks that both print buttons agree, so a test that expects
    // one state asserts the pair.
    bool ImpresionHabilitada() const {
        const bool i = C<QPushButton>("cmdImprimir")->isEnabled();
        EXPECT_EQ(i, C<QPushButton>("cmdVistaPrevia")->isEnabled());
        return i;
    }
    // Inserts a deed for kNotario (folio '1', day 5). In these tests nTipoOper 1 yields the class
    // 1 "Inmuebles" line and 2 the class 2 "No Inmuebles" line. The default period 200207 matches
    // the July 2002 every test types.
    void Escritura(const char* numero, int tipoOper, double total, int periodo = 200207) {
        Sql("INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, nTipoOper, nTotImpu) VALUES (?, ?, ?, '1', 5, ?, ?)",
            {kNotario, periodo, QString::fromLatin1(numero), tipoOper, total});
    }
};

}  // namespace

TEST_F(DDJJSellos, AbreVaciaConFiltroDeAgentes) {
    // A fresh window has no agent: an empty grid, printing disabled and the kind-4 group hidden.
    Abrir<FrmP390>();
    EXPECT_EQ(TipoSelloFiltro(), 9);
    EXPECT_EQ(w()->Lineas().rowCount(), 0);
    EXPECT_FALSE(ImpresionHabilitada());
    EXPECT_FALSE(C<QGroupBox>("Frm4")->isVisible());
    EXPECT_EQ(C<QToolButton>("cmdSeleccionar")->toolTip(), QStringLiteral("Seleccionar Contribuyente (Ctrl+C)"));
}

// The agent look-up on leaving the CUIT box.
TEST_F(DDJJSellos, CargaContribuyente) {
    // One case per CUIT kind: the expected box (if any), the name label, and whether the Frm4
    // group shows.
    struct Caso {
        const char* nombre;
        QString cuit;
        const char* mensaje;   // "" none
        const char* razon;
        bool frm4;
    } casos[] = {
        {"notario", QString::number(kNotario), "", "AGENTE 1", false},
        {"tipo_4_muestra_frm4", QString::number(kAmbos), "", "AGENTE 4", true},
        {"tipo_0_no_es_agente", QString::number(kTipo0), "El contribuyente no es un agente de retención.", "", false},
        {"cuit_invalido", QStringLiteral("20123456787"), "C.U.I.T. Inválido.", "", false},
    };
    for (const Caso& c : casos) {
        Abrir<FrmP390>();
        dialogos->cajas.clear();
        // An answer is queued only when a box is expected, so an unexpected box stays unanswered
        // and the box list check fails.
        if (*c.mensaje)
            dialogos->responder(vbOK);
        Escribir("msknCuit", c.cuit);
        EXPECT_EQ(Cajas(), *c.mensaje ? QStringList{Nombre(c.mensaje)} : QStringList{}) << c.nombre;
        EXPECT_EQ(C<QLabel>("lblcRazSoc")->text(), Nombre(c.razon)) << c.nombre;
        EXPECT_EQ(C<QGroupBox>("Frm4")->isVisible(), c.frm4) << c.nombre;
        // On a rejected CUIT the box is emptied and the focus stays there; on an accepted one the
        // focus moves on to the year.
        if (*c.mensaje)
            EXPECT_TRUE(C<CajaMascara>("msknCuit")->digitos().isEmpty()) << c.nombre;
        else
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("mskAno")) << c.nombre;
    }
    // A valid CUIT without a taxpayer row says nothing.
    dialogos->cajas.clear();
    // kSinFila carries a valid check digit but has no 0719Con row, so the look-up fails silently.
    Escribir("msknCuit", QString::number(kSinFila));
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

// Each invalid key produces exactly one box. For the registry, August 2002 finds no concept 12 row
// in the calendar (only 200207 and 200209 exist).
TEST_F(DDJJSellos, ValidoClave) {
    struct Caso {
        const char* nombre;
        qint64 cuit;
        int ano, mes;
        const char* mensaje;
    } casos[] = {
        {"anio_1989", kNotario, 1989, 7, "El año debe ser mayor a 1990."},
        {"mes_13", kNotario, 2002, 13, "Debe ingresar un mes valido. (1..12)"},
        {"registro_sin_calendario", kRegistro, 2002, 8, "No se encontro Fecha de Vencimiento en el Calendario Fiscal."},
    };
    for (const Caso& c : casos) {
        Abrir<FrmP390>();
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        Declaracion(c.cuit, c.ano, c.mes);
        EXPECT_EQ(Cajas(), QStringList{Nombre(c.mensaje)}) << c.nombre;
    }
}

// Notary lines, the preset due date, the save and its messages.
TEST_F(DDJJSellos, EscribanoCalculaYGuarda) {
    // Both deeds have operation 2, so they add up on the class 2 line: 100.25 + 50 = 150.25.
    Escritura("1", 2, 100.25);
    Escritura("2", 2, 50);
    Abrir<FrmP390>();
    Declaracion(kNotario, 2002, 7);
    // One kind of deed only: its line alone; the earliest due date of concept 17.
    EXPECT_EQ(Grilla(), (QList<QString>{"2 No Inmuebles 150,25"}));
    // The two concept 17 rows are 2002-08-15 and 2002-08-12, and the window presets the 12th.
    EXPECT_EQ(C<CajaFecha>("TxtFVen")->fecha(), QDate(2002, 8, 12));
    EXPECT_EQ(C<QLabel>("LblTotalGral")->text(), QStringLiteral("150,25"));
    EXPECT_TRUE(C<QPushButton>("CmdAdd")->isEnabled());

    Escribir("TxtPagado", QStringLiteral("200"));   // above the total: balance 0
    EXPECT_EQ(C("TxtPagado")->text(), QStringLiteral("200,00"));
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("0,00"));
    Escribir("TxtPagado", QStringLiteral("100.2"));   // the decimal key gives ","
    // 150.25 − 100.20 = 50.05: the balance is the total minus the paid amount.
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("50,05"));
    C("TxtNroCheque")->setText(QStringLiteral("00123"));
    // The spaces around the bank name are not stored: the saved row holds "Nación" (see the row
    // check below).
    C("TxtBanco")->setText(QStringLiteral(" Nación "));
    C("TxtLocalidad")->setText(QStringLiteral("Rosario"));
    C<CajaFecha>("TxtFCheque")->setFecha(QDate(2002, 8, 1));
    dialogos->cajas.clear();
    Guardar();
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("Actualización realizada correctamente.")});
    EXPECT_EQ(dialogos->cajas.at(0).icono, Icono::Informacion);
    EXPECT_TRUE(ImpresionHabilitada());
    const Registros r = BD().Consultar(
        "SELECT nSec, fVencim, nCheque, cBanco, cLocaBco, FecChq, nTotImpu, nPagCta, nOriginal FROM DDJJSell WHERE nCuit = ?",
        {kNotario});
    ASSERT_EQ(r.cantidad(), 1);
    // nSec 0 for a notary return, the date stored as yyyy-MM-dd, nOriginal 0 from Opt1, and
    // nPagCta 100.2 from the "100.2" typed.
    EXPECT_EQ(r.filas.at(0), (QVariantList{0LL, "2002-08-12", "00123", "Nación", "Rosario", "2002-08-01", 150.25, 100.2, 0LL}));
    EXPECT_EQ(Cantidad("DJSelRen", "nClasSell = 2 AND nImporte = 150.25"), 1);
    // After the save the agent row holds period 200207, 1 in nSellCEst and sequence 0.
    EXPECT_EQ(BD().ConsultarValor("SELECT nSellPeri || '/' || nSellCEst || '/' || nSellSecu FROM \"0719ParAgen\" WHERE nCuit = ?",
                                  {kNotario}).toString(),
              QStringLiteral("200207/1/0"));
}

// "825,50" typed with the comma of a Spanish keyboard is stored as 825,50.
TEST_F(DDJJSellos, LaComaTecleadaEnElPagadoEsElSeparadorDecimal) {
    Escritura("1", 2, 1000);
    Abrir<FrmP390>();
    Declaracion(kNotario, 2002, 7);
    Escribir("TxtPagado", QStringLiteral("825,50"));
    EXPECT_EQ(C("TxtPagado")->text(), QStringLiteral("825,50"));
    // 1000 − 825.50 = 174.50, so the comma was read as the decimal separator and not as a
    // thousands separator.
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("174,50"));
    Guardar();
    EXPECT_EQ(BD().ConsultarValor("SELECT nPagCta FROM DDJJSell WHERE nCuit = ?", {kNotario}).toDouble(), 825.5);
}

TEST_F(DDJJSellos, EscribanoSinRetencionesMuestraLasDosLineasYLosDosMensajes) {
    Abrir<FrmP390>();
    // With no deeds the grid still gets both class 1 and class 2 lines, at zero and with their
    // long concept names.
    Declaracion(kNotario, 2002, 7);
    EXPECT_EQ(Grilla(), (QList<QString>{"1 Ret que versan s/Inmuebles 0,00", "2 Ret.que No versan s/Inmuebles 0,00"}));
    dialogos->cajas.clear();
    Guardar();
    // Guardar's standing OK answers the warning and then the success box, in that order.
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("El Agente no realizó retenciones en el período."),
                                    QStringLiteral("Actualización realizada correctamente.")}));
    EXPECT_EQ(Cantidad("DJSelRen", "nImporte = 0"), 2);
}

// Lines added by hand: appended, kept by the save, brought back by a recompute, never repeated.
TEST_F(DDJJSellos, LineaAgregadaAMano) {
    Escritura("1", 1, 10);
    Abrir<FrmP390>();
    Declaracion(kNotario, 2002, 7);
    AlAbrirseModal<FrmP390Add>([](FrmP390Add* d) {
        Activa(d);
        auto* combo = Control<QComboBox>(d, "DBCSello");
        combo->setCurrentIndex(combo->findData(5));
        ::Escribir(Control<QLineEdit>(d, "TxtImporte"), QStringLiteral("2.5"));
        Control<QPushButton>(d, "cmdAceptar")->click();
    });
    Pulsar("CmdAdd");
    EXPECT_EQ(Grilla(), (QList<QString>{"1 Inmuebles 10,00", "5 Clase cinco 2,50"}));
    EXPECT_EQ(C<QLabel>("LblTotalGral")->text(), QStringLiteral("12,50"));
    Guardar();
    // A new deed after the save: retyping the month recomputes class 1 as 10 + 5 = 15. The hand
    // line of class 5 comes back from the stored DJSelRen row.
    Escritura("2", 1, 5);
    // The add dialog has closed, so the window is reactivated before the month is typed into it.
    Reactivar();
    Escribir("mskMes", QStringLiteral("7"));   // recomputed
    EXPECT_EQ(Grilla(), (QList<QString>{"1 Inmuebles 15,00", "5 Clase cinco 2,50"}));

    dialogos->cajas.clear();
    dialogos->responder(vbOK);
    // A second class 5 line is offered; the window refuses it with one box and keeps both lines.
    AlAbrirseModal<FrmP390Add>([](FrmP390Add* d) {
        Activa(d);
        auto* combo = Control<QComboBox>(d, "DBCSello");
        combo->setCurrentIndex(combo->findData(5));
        ::Escribir(Control<QLineEdit>(d, "TxtImporte"), QStringLiteral("1"));
        Control<QPushButton>(d, "cmdAceptar")->click();
    });
    Pulsar("CmdAdd");
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("No se pueden agregar conceptos repetidos.")});
    EXPECT_EQ(w()->Lineas().rowCount(), 2);
}

// Classes 1 to 4 can be neither changed nor removed; a class above 4 can.
TEST_F(DDJJSellos, ModificarYBorrarSoloAbajoDeLaClase4) {
    Abrir<FrmP390>();
    Declaracion(kNotario, 2002, 7);
    ASSERT_EQ(Grilla(), (QList<QString>{"1 Ret que versan s/Inmuebles 0,00", "2 Ret.que No versan s/Inmuebles 0,00"}));
    dialogos->cajas.clear();
    // Two answers are queued, one for each refusal, both on the class 1 and 2 lines.
    dialogos->responder(vbOK).responder(vbOK);
    Pulsar("CmdModi");
    Pulsar("CmdDelete");
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("Sello no permitido para modificar."), QStringLiteral("Sello no permitido para borrar.")}));
    EXPECT_EQ(w()->Lineas().rowCount(), 2);
}

TEST_F(DDJJSellos, ModificarYBorrarUnaLineaAMano) {
    Escritura("1", 1, 10);
    // A stored DJSelRen row (agent, period, sequence 0, class 6, amount 3) is loaded next to the
    // computed class 1 line.
    Sql("INSERT INTO DJSelRen VALUES (?, 200207, 0, 6, 3)", {kNotario});
    Abrir<FrmP390>();
    Declaracion(kNotario, 2002, 7);
    ASSERT_EQ(Grilla(), (QList<QString>{"1 Inmuebles 10,00", "6 Clase seis 3,00"}));
    auto* grilla = C<QTableView>("Grid");
    // Row 1 is the class 6 line, which can be changed because its class is above 4.
    grilla->setCurrentIndex(grilla->model()->index(1, 0));
    AlAbrirseModal<FrmP390Modi>([](FrmP390Modi* d) {
        Activa(d);
        EXPECT_EQ(Control<QLabel>(d, "LblDesc")->text(), QStringLiteral("Clase seis"));
        // The dialog opens with the line's class name and its current amount of 3,00.
        EXPECT_EQ(Control<QLineEdit>(d, "TxtImporte")->text(), QStringLiteral("3,00"));
        ::Escribir(Control<QLineEdit>(d, "TxtImporte"), QStringLiteral("4.5"));
        Control<QPushButton>(d, "cmdAceptar")->click();
    });
    Pulsar("CmdModi");
    EXPECT_EQ(Grilla(), (QList<QString>{"1 Inmuebles 10,00", "6 Clase seis 4,50"}));
    // 10 + 4.50 = 14.50 once the line is changed.
    EXPECT_EQ(C<QLabel>("LblTotalGral")->text(), QStringLiteral("14,50"));
    EXPECT_EQ(grilla->currentIndex().row(), 0);   // a refresh puts the current row at the top
    // Row 1 is selected again, since the refresh left the current row at 0, which is the class 1
    // line that cannot be deleted.
    grilla->setCurrentIndex(grilla->model()->index(1, 0));
    Pulsar("CmdDelete");
    EXPECT_EQ(Grilla(), (QList<QString>{"1 Inmuebles 10,00"}));
    EXPECT_EQ(C<QLabel>("LblTotalGral")->text(), QStringLiteral("10,00"));
}

// The window sees every key first: Return from the lines grid moves on past
// the line buttons to "Pagado a Cuenta" and opens no dialog; the Space bar
// presses "Agregar".
TEST_F(DDJJSellos, EnterPasaDeLaGrillaAlPagadoPorLosBotonesYEspacioLosPulsa) {
    Escritura("1", 1, 10);
    Abrir<FrmP390>();
    Declaracion(kNotario, 2002, 7);
    ASSERT_TRUE(C<QPushButton>("CmdAdd")->isEnabled());
    QStringList abiertos;
    // A dialog opened by a key is noted and closed, so the test goes on.
    QTimer vigia;
    // The timer fires on each pass of the event loop, including the loop a modal dialog runs, so
    // any dialog a key opens is recorded and rejected rather than blocking the test.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            abiertos << d->objectName();
            d->reject();
        }
    });
    vigia.start(0);
    auto* grilla = C<QTableView>("Grid");
    grilla->setFocus();
    QStringList recorrido;
    // Four Returns from the grid; after each one the focus's owner is noted.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        recorrido << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(recorrido, (QStringList{"CmdAdd", "CmdModi", "CmdDelete", "TxtPagado"}));
    EXPECT_EQ(abiertos, QStringList{});
    // No Return added a line: the grid still holds the single computed line.
    EXPECT_EQ(Grilla(), (QList<QString>{"1 Inmuebles 10,00"}));
    C<QPushButton>("CmdAdd")->setFocus();
    QTest::keyClick(C<QPushButton>("CmdAdd"), Qt::Key_Space);
    // Gives the dialog up to ten event-loop passes to open and be caught by the timer.
    for (int i = 0; i < 10 && abiertos.isEmpty(); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(abiertos, QStringList{"FrmP390Add"});
}

// Once closed, the stored lines show (the records are gone), and a save keeps it closed.
TEST_F(DDJJSellos, DeclaracionCerrada) {
    // A stored, closed return (nCierre 1, nOriginal 1) with lines of 40 and 5 and a paid amount of
    // 5.
    Sql("INSERT INTO DDJJSell (nCuit, nPeriRet, nSec, fVencim, nTotImpu, nPagCta, nOriginal, nCierre) "
        "VALUES (?, 200207, 0, '2002-08-12', 45, 5, 1, 1)",
        {kNotario});
    Sql("INSERT INTO DJSelRen VALUES (?, 200207, 0, 1, 40), (?, 200207, 0, 5, 5)", {kNotario, kNotario});
    Abrir<FrmP390>();
    Declaracion(kNotario, 2002, 7);
    EXPECT_EQ(Grilla(), (QList<QString>{"1 Inmuebles 40,00", "5 Clase cinco 5,00"}));
    // nOriginal 1 shows as Opt2 (Rectificativa), the reverse of Opt1's 0.
    EXPECT_TRUE(C<QRadioButton>("Opt2")->isChecked());
    EXPECT_EQ(C("TxtPagado")->text(), QStringLiteral("5,00"));
    // The stored header's 45 minus the paid 5 gives a balance of 40.
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("40,00"));
    Guardar();
    // Guardar clicks Opt1, yet the save leaves nCierre at 1 and leaves the two stored lines in
    // place.
    EXPECT_EQ(BD().ConsultarValor("SELECT nCierre FROM DDJJSell").toInt(), 1);
    EXPECT_EQ(Cantidad("DJSelRen", "nImporte = 40 OR nImporte = 5"), 2);
    Escribir("mskMes", QStringLiteral("7"));
    EXPECT_EQ(Grilla(), (QList<QString>{"1 Inmuebles 40,00", "5 Clase cinco 5,00"}));
}

// A car registry files one return per due date; the state names the last one saved.
TEST_F(DDJJSellos, RegistroUnaDeclaracionPorVencimiento) {
    // Receipt 3 is annulled (nAnulado 1), so its 7 shows in neither return.
    Sql("INSERT INTO SellAuto (nCuit, nRecibo, fPercep, nTotImpu, nAnulado) VALUES "
        "(?, 1, '2002-07-05', 100, 0), (?, 2, '2002-07-10', 50, 0), (?, 3, '2002-07-11', 7, 1)",
        {kRegistro, kRegistro, kRegistro});
    Abrir<FrmP390>();
    // Row 0 of the due-date dialog is week 1, due 2002-07-10, which sets sequence 1.
    DeclaracionAutos(kRegistro, 2002, 7, 0);
    EXPECT_EQ(w()->Secuencia(), 1);
    EXPECT_EQ(C<CajaFecha>("TxtFVen")->fecha(), QDate(2002, 7, 10));
    // Only receipt 1 (dated 07-05) falls in the first return: 100, not 150, so receipt 2, dated on
    // the due date 07-10 itself, belongs to the second.
    EXPECT_EQ(Grilla(), (QList<QString>{"3 Automotores 100,00"}));
    // A car registry cannot add lines by hand.
    EXPECT_FALSE(C<QPushButton>("CmdAdd")->isEnabled());
    Guardar();
    ElegirEnDialogo(1);
    // CmdFVen reopens the due-date dialog for the same period; row 1 is week 2, due 07-24.
    QTest::mouseClick(C<QToolButton>("CmdFVen"), Qt::LeftButton);
    EXPECT_EQ(w()->Secuencia(), 2);
    EXPECT_EQ(C<CajaFecha>("TxtFVen")->fecha(), QDate(2002, 7, 24));
    EXPECT_EQ(Grilla(), (QList<QString>{"3 Automotores 50,00"}));
    EXPECT_FALSE(ImpresionHabilitada());   // another return, not saved yet
    Guardar();
    // Each due date keeps its own header, told apart by nSec: sequence 1 holds 100 and sequence 2
    // holds 50.
    EXPECT_EQ(BD().ConsultarValor("SELECT group_concat(nSec || ':' || nTotImpu, ' ') FROM "
                                  "(SELECT nSec, nTotImpu FROM DDJJSell ORDER BY nSec)").toString(),
              QStringLiteral("1:100.0 2:50.0"));
    // The agent row holds the period and the last sequence saved, 2.
    EXPECT_EQ(BD().ConsultarValor("SELECT nSellPeri || '/' || nSellSecu FROM \"0719ParAgen\" WHERE nCuit = ?", {kRegistro}).toString(),
              QStringLiteral("200207/2"));
}

TEST_F(DDJJSellos, VariosUnaLinea) {
    Sql("INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen, nImpuesto) VALUES (?, '2002-07-03', 'A', 0, 12.5)",
        {kVarios});
    Abrir<FrmP390>();
    Declaracion(kVarios, 2002, 7);
    // One stamp of 12.5 gives a single class 4 line, and concept 19's date 2002-08-14 is the due
    // date.
    EXPECT_EQ(Grilla(), (QList<QString>{"4 Zeroze Varios 12,50"}));
    EXPECT_EQ(C<CajaFecha>("TxtFVen")->fecha(), QDate(2002, 8, 14));
}

// All four cheque fields empty, or all four filled, are accepted; any mix is refused. A bank of a
// single space counts as empty.
TEST_F(DDJJSellos, ValidacionDelCheque) {
    struct Caso {
        const char* nombre;
        const char* nro;
        const char* banco;
        const char* localidad;
        QDate fecha;
        bool acepta;
    } casos[] = {
        {"los_cuatro_vacios", "", "", "", QDate(), true},
        {"los_cuatro_llenos", "1", "B", "L", QDate(2002, 8, 1), true},
        {"solo_la_fecha", "", "", "", QDate(2002, 8, 1), false},
        {"numero_sin_banco", "1", " ", "L", QDate(2002, 8, 1), false},
    };
    for (const Caso& c : casos) {
        Abrir<FrmP390>();
        Declaracion(kNotario, 2002, 7);
        C<QRadioButton>("Opt1")->click();
        C("TxtNroCheque")->setText(QString::fromLatin1(c.nro));
        C("TxtBanco")->setText(QString::fromLatin1(c.banco));
        C("TxtLocalidad")->setText(QString::fromLatin1(c.localidad));
        C<CajaFecha>("TxtFCheque")->setFecha(c.fecha);
        dialogos->cajas.clear();
        dialogos->responderSiempre(vbOK);
        Pulsar("CmdAct");
        dialogos->responderSiempre(0);
        EXPECT_EQ(Cajas().contains(QStringLiteral("Los datos del cheque están incompletos.")), !c.acepta) << c.nombre;
        EXPECT_EQ(Cantidad("DDJJSell"), c.acepta ? 1 : 0) << c.nombre;
        // Clears the header so that the next case's count starts from zero.
        Sql("DELETE FROM DDJJSell");
    }
}

TEST_F(DDJJSellos, SinOriginalNiRectificativaNoGuarda) {
    Abrir<FrmP390>();
    Declaracion(kNotario, 2002, 7);
    dialogos->cajas.clear();
    dialogos->responder(vbOK);
    Pulsar("CmdAct");
    EXPECT_EQ(Cajas(), QStringList{QStringLiteral("Debe ingresar Original o Rectificativa.")});
    // The refusal puts the focus on Opt1.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Opt1"));
}

// What enables and disables "&Imprimir" and "&Vista Previa" after a save.
TEST_F(DDJJSellos, ImpresionSoloDeLoGuardado) {
    // Each case saves a valid return, then takes one step. The expected value tells whether
    // printing stays enabled after that step.
    struct Caso {
        const char* nombre;
        std::function<void(DDJJSellos*)> paso;
        bool habilitada;
    } casos[] = {
        {"entrar_y_dejar_el_pagado",
         [](DDJJSellos* t) {
             t->C("TxtPagado")->setFocus();
             QTest::keyClick(t->C("TxtPagado"), Qt::Key_Tab);
         },
         true},
        {"cambiar_el_pagado", [](DDJJSellos* t) { t->Escribir("TxtPagado", QStringLiteral("11")); }, false},
        {"numero_de_cheque", [](DDJJSellos* t) { t->Escribir("TxtNroCheque", QStringLiteral("9")); }, false},
        {"banco", [](DDJJSellos* t) { t->Escribir("TxtBanco", QStringLiteral("X")); }, false},
        {"localidad", [](DDJJSellos* t) { t->Escribir("TxtLocalidad", QStringLiteral("X")); }, false},
        {"fecha_del_cheque", [](DDJJSellos* t) { t->C<CajaFecha>("TxtFCheque")->setFecha(QDate(2002, 8, 2)); }, false},
        {"rectificativa", [](DDJJSellos* t) { t->C<QRadioButton>("Opt2")->click(); }, false},
        {"vencimiento", [](DDJJSellos* t) { t->C<CajaFecha>("TxtFVen")->setFecha(QDate(2002, 8, 13)); }, false},
        {"dejar_el_anio", [](DDJJSellos* t) { t->Escribir("mskAno", QStringLiteral("2002")); }, false},
        {"dejar_el_mes", [](DDJJSellos* t) { t->Escribir("mskMes", QStringLiteral("7")); }, false},
        {"agregar_una_linea",
         [](DDJJSellos* t) {
             AlAbrirseModal<FrmP390Add>([](FrmP390Add* d) {
                 Activa(d);
                 auto* combo = Control<QComboBox>(d, "DBCSello");
                 combo->setCurrentIndex(combo->findData(6));
                 ::Escribir(Control<QLineEdit>(d, "TxtImporte"), QStringLiteral("1"));
                 Control<QPushButton>(d, "cmdAceptar")->click();
             });
             t->Pulsar("CmdAdd");
         },
         false},
        {"borrar_una_linea", [](DDJJSellos* t) { t->Pulsar("CmdDelete"); }, false},
        {"elegir_de_la_lista", [](DDJJSellos* t) { t->ElegirDeLaLista(); }, false},
        {"eliminar",
         [](DDJJSellos* t) {
             t->Dialogos().responder(vbYes).responder(vbOK);
             t->Pulsar("CmdDel");
         },
         false},
    };
    for (const Caso& c : casos) {
        // Each case saves, so the stored header and lines are removed first; the class 5 line of
        // 30 is then stored again together with a deed of 10.
        Sql("DELETE FROM DDJJSell");
        Sql("DELETE FROM DJSelRen");
        Sql("INSERT INTO DJSelRen VALUES (?, 200207, 0, 5, 30)", {kNotario});
        Escritura("1", 1, 10);
        Abrir<FrmP390>();
        Declaracion(kNotario, 2002, 7);
        Escribir("TxtPagado", QStringLiteral("10"));
        C("TxtNroCheque")->setText(QStringLiteral("1"));
        C("TxtBanco")->setText(QStringLiteral("B"));
        C("TxtLocalidad")->setText(QStringLiteral("L"));
        C<CajaFecha>("TxtFCheque")->setFecha(QDate(2002, 8, 1));
        EXPECT_FALSE(ImpresionHabilitada()) << c.nombre;
        Guardar();
        ASSERT_TRUE(ImpresionHabilitada()) << c.nombre;
        // Row 1 is the class 5 line, so borrar_una_linea removes a line that may be removed.
        C<QTableView>("Grid")->setCurrentIndex(C<QTableView>("Grid")->model()->index(1, 0));
        c.paso(this);
        EXPECT_EQ(ImpresionHabilitada(), c.habilitada) << c.nombre;
        // Removes the deed so the next case's Escritura does not add a second one.
        Sql("DELETE FROM SellEscr");
    }
}

// A save or delete that fails leaves the stored return and the state as they were, and says so.
TEST_F(DDJJSellos, FalloAlGuardarOEliminar) {
    Abrir<FrmP390>();
    Declaracion(kNotario, 2002, 7);
    Guardar();
    // The state's period is moved away from 200207 so that the check at the end shows it was not
    // rewritten by the failed save.
    Sql("UPDATE \"0719ParAgen\" SET nSellPeri = 200101 WHERE nCuit = ?", {kNotario});
    // Every insert into DJSelRen now aborts, so the save fails after it has started writing.
    Sql("CREATE TRIGGER falla BEFORE INSERT ON DJSelRen BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    Escribir("TxtPagado", QStringLiteral("3"));
    dialogos->cajas.clear();
    dialogos->responder(vbOK);
    Pulsar("CmdAct");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(dialogos->cajas.at(0).texto.startsWith(QStringLiteral("Error Nº: ")));
    // The error box ends with a carriage return and the name of the failed operation in
    // guillemets.
    EXPECT_TRUE(dialogos->cajas.at(0).texto.endsWith(QStringLiteral("\r«Actualizar»")));
    EXPECT_EQ(dialogos->cajas.at(0).titulo, QStringLiteral("ZRT-Zeroze"));
    EXPECT_FALSE(ImpresionHabilitada());
    EXPECT_EQ(C("TxtPagado")->text(), QStringLiteral("3,00"));   // the window keeps what it shows
    EXPECT_EQ(Cantidad("DJSelRen"), 2);
    // The first save stored nPagCta 0, and the 3 typed since is not stored.
    EXPECT_EQ(BD().ConsultarValor("SELECT nPagCta FROM DDJJSell").toDouble(), 0.0);
    EXPECT_EQ(BD().ConsultarValor("SELECT nSellPeri FROM \"0719ParAgen\" WHERE nCuit = ?", {kNotario}).toInt(), 200101);

    Sql("DROP TRIGGER falla");
    // The insert trigger is replaced by one that aborts deletes, so "Eliminar" fails.
    Sql("CREATE TRIGGER falla BEFORE DELETE ON DJSelRen BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    dialogos->cajas.clear();
    dialogos->responder(vbYes).responder(vbOK);
    Pulsar("CmdDel");
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas.at(0).texto, QStringLiteral("Confirma Eliminar."));
    // The confirmation box defaults to No; the queued vbYes answers it, and vbOK answers the error
    // box that follows.
    EXPECT_EQ(dialogos->cajas.at(0).predeterminado, vbNo);
    EXPECT_TRUE(dialogos->cajas.at(1).texto.endsWith(QStringLiteral("\r«Eliminar»")));
    EXPECT_EQ(Cantidad("DDJJSell"), 1);
    EXPECT_EQ(Cantidad("DJSelRen"), 2);
}

// The list offers every agent (kinds 1 to 4); its answer clears the period and fills the agent.
TEST_F(DDJJSellos, ListaDeAgentes) {
    Abrir<FrmP390>();
    Declaracion(kNotario, 2002, 7);
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) {
        // Four rows: the kind 1 to 4 agents. kTipo0 (kind 0) and kSinAgente (no agent row) are not
        // offered.
        EXPECT_EQ(lista->CantidadFilas(), 4);
        lista->Responder();
    });
    QTest::mousePress(C<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
    QTest::mouseRelease(C<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    Reactivar();
    EXPECT_FALSE(C<CajaMascara>("msknCuit")->digitos().isEmpty());
    EXPECT_FALSE(C<QLabel>("lblcRazSoc")->text().isEmpty());
    // The list's answer empties the month and the grid, so the earlier return is no longer shown.
    EXPECT_TRUE(C<CajaMascara>("mskMes")->digitos().isEmpty());
    EXPECT_EQ(w()->Lineas().rowCount(), 0);
    EXPECT_EQ(Foco(), QStringLiteral("mskAno"));
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

// A read that fails while loading says so with its operation; the window stays as it was and usable.
TEST_F(DDJJSellos, FalloAlCargar) {
    Abrir<FrmP390>();
    // With DDJJSell renamed, loading the return fails on its read.
    Sql("ALTER TABLE DDJJSell RENAME TO DDJJSellAparte");
    dialogos->responder(vbOK);
    Declaracion(kNotario, 2002, 7);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(dialogos->cajas.at(0).texto.startsWith(QStringLiteral("Error Nº: ")));
    // The failed operation is named «RecordToControl».
    EXPECT_TRUE(dialogos->cajas.at(0).texto.endsWith(QStringLiteral("\r«RecordToControl»")));
    Sql("ALTER TABLE DDJJSellAparte RENAME TO DDJJSell");
    Escribir("mskMes", QStringLiteral("7"));
    // After the rename is undone, retyping the month loads again: the two zero lines of a notary
    // with no deeds.
    EXPECT_EQ(w()->Lineas().rowCount(), 2);
}

TEST_F(DDJJSellos, EliminarBorraCabeceraYLineasYVacia) {
    Abrir<FrmP390>();
    Declaracion(kNotario, 2002, 7);
    Guardar();
    dialogos->cajas.clear();
    dialogos->responder(vbYes).responder(vbOK);
    Pulsar("CmdDel");
    // The success box of the delete carries no icon, unlike the save's Informacion box.
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("Confirma Eliminar."), QStringLiteral("Eliminación realizada correctamente.")}));
    EXPECT_EQ(dialogos->cajas.at(1).icono, Icono::Ninguno);
    EXPECT_EQ(Cantidad("DDJJSell") + Cantidad("DJSelRen"), 0);
    EXPECT_TRUE(C<CajaMascara>("msknCuit")->digitos().isEmpty());
    EXPECT_EQ(w()->Lineas().rowCount(), 0);
    // Deleting leaves nSellCEst at 1, the value the save wrote.
    EXPECT_EQ(BD().ConsultarValor("SELECT nSellCEst FROM \"0719ParAgen\" WHERE nCuit = ?", {kNotario}).toInt(), 1);
}

// "&Seleccionar" finds a stored return: year and month as plain numbers, then it loads.
TEST_F(DDJJSellos, SeleccionarUnaGuardada) {
    // Two stored returns, May and July; the dialog lists May first.
    Sql("INSERT INTO DDJJSell (nCuit, nPeriRet, nSec, fVencim, nPagCta, nOriginal) VALUES "
        "(?, 200205, 0, '2002-06-12', 7, 0), (?, 200207, 0, '2002-08-12', 1, 0)",
        {kNotario, kNotario});
    Abrir<FrmP390>();
    Escribir("msknCuit", QString::number(kNotario));
    QString respuesta;
    AlAbrirseModal<FrmP390Sel>([&respuesta](FrmP390Sel* d) {
        EXPECT_EQ(Control<QLabel>(d, "LblCuit")->text(), QStringLiteral("20-12345678-6"));
        EXPECT_EQ(Control<QLabel>(d, "LblNombre")->text(), QStringLiteral("AGENTE 1"));
        EXPECT_EQ(d->grilla()->model()->data(d->grilla()->model()->index(0, 0)).toString(), QStringLiteral("05/2002"));
        // Column 2 shows the due date as dd/MM/yyyy.
        EXPECT_EQ(d->grilla()->model()->data(d->grilla()->model()->index(0, 2)).toString(), QStringLiteral("12/06/2002"));
        Control<QPushButton>(d, "cmdSeleccionar")->click();
        respuesta = d->respuesta();
    });
    Pulsar("CmdSel");
    // The answer is the CUIT's 11 digits followed by the period yyyymm.
    EXPECT_EQ(respuesta, QStringLiteral("20123456786200205"));
    // The month box shows 5 with no leading zero, and the May return's paid 7 and due date are
    // loaded.
    EXPECT_EQ(C("mskMes")->text(), QStringLiteral("5"));
    EXPECT_EQ(C("mskAno")->text(), QStringLiteral("2002"));
    EXPECT_EQ(C("TxtPagado")->text(), QStringLiteral("7,00"));
    EXPECT_EQ(C<CajaFecha>("TxtFVen")->fecha(), QDate(2002, 6, 12));
}

// The due-date dialog's answers.
TEST_F(DDJJSellos, DialogoDeVencimientos) {
    struct Caso {
        const char* nombre;
        int tipo, subTipo;
        bool cancelar;
        const char* respuesta;
    } casos[] = {
        {"registro_elige_la_segunda", 2, 2, false, "24/07/20022"},
        {"registro_cancela_y_toma_la_primera", 2, 2, true, "10/07/20021"},
        {"tipo4_escribanos_lista_el_17", 4, 1, false, "12/08/20020"},
        {"escribano_cancela_vacio", 1, 1, true, ""},
    };
    // The dialog is built and run alone, without the window, for each case.
    for (const Caso& c : casos) {
        FrmP390FVen d;
        d.Cargar(c.tipo, c.subTipo, 2002, 7);
        // Each case finds two rows: the two July weeks for type 2 and the two concept 17 dates for
        // types 4 and 1.
        ASSERT_EQ(d.grilla()->model()->rowCount(), 2) << c.nombre;
        QString r;
        // Runs once exec() has started its event loop, so the click reaches the shown dialog.
        QTimer::singleShot(0, [&] {
            if (c.cancelar) {
                Control<QPushButton>(&d, "cmdCancelar")->click();
            } else {
                // Type 2 picks row 1 (07-24, week 2); the others pick row 0 (08-12).
                d.grilla()->setCurrentIndex(d.grilla()->model()->index(c.tipo == 2 ? 1 : 0, 0));
                Control<QPushButton>(&d, "cmdSeleccionar")->click();
            }
        });
        d.exec();
        // The answer is the date dd/MM/yyyy followed by the week digit, e.g. "24/07/2002" + "2". A
        // cancel gives row 0 for the registry and an empty answer for the notary.
        EXPECT_EQ(d.respuesta(), QString::fromLatin1(c.respuesta)) << c.nombre;
    }
}

TEST_F(DDJJSellos, DialogoAgregarCortaElNombreYDaCentavos) {
    Abrir<FrmP390>();
    // Run directly through Activar, which returns the answer string, with the window as parent.
    FrmP390Add d(v());
    QString r;
    AlAbrirseModal<FrmP390Add>([](FrmP390Add* d) {
        Activa(d);
        auto* combo = Control<QComboBox>(d, "DBCSello");
        // Classes 5, 6 and 7 of the seven the fixture inserts.
        EXPECT_EQ(combo->count(), 3);   // classes above 4 only
        combo->setCurrentIndex(combo->findData(7));
        ::Escribir(Control<QLineEdit>(d, "TxtImporte"), QStringLiteral("1234.5"));
        EXPECT_EQ(Control<QLineEdit>(d, "TxtImporte")->text(), QStringLiteral("1234,50"));
        Control<QPushButton>(d, "cmdAceptar")->click();
    });
    r = d.Activar();
    // The 60-character name of class 7 is cut to 50, followed by the 21 digits the test expects
    // for the amount and class.
    EXPECT_EQ(r.size(), 71);
    EXPECT_EQ(r.left(50), QStringLiteral("12345678901234567890123456789012345678901234567890"));
    EXPECT_EQ(r.mid(50), QStringLiteral("000000012345000000007"));
}

TEST_F(DDJJSellos, DialogosRechazanSinSelloOImporte) {
    Abrir<FrmP390>();
    // One answer for each of the three refusals.
    dialogos->responder(vbOK).responder(vbOK).responder(vbOK);
    FrmP390Add a(v());
    AlAbrirseModal<FrmP390Add>([](FrmP390Add* d) {
        Activa(d);
        Control<QPushButton>(d, "cmdAceptar")->click();   // no class
        auto* combo = Control<QComboBox>(d, "DBCSello");
        // A class is now chosen, but the amount is still empty.
        combo->setCurrentIndex(0);
        Control<QPushButton>(d, "cmdAceptar")->click();   // no amount
        Control<QPushButton>(d, "cmdCancelar")->click();
    });
    EXPECT_EQ(a.Activar(), QString());
    FrmP390Modi m(v());
    AlAbrirseModal<FrmP390Modi>([](FrmP390Modi* d) {
        Activa(d);
        ::Escribir(Control<QLineEdit>(d, "TxtImporte"), QStringLiteral("0"));
        Control<QPushButton>(d, "cmdAceptar")->click();
        Control<QPushButton>(d, "cmdCancelar")->click();
    });
    // Both dialogs are closed with Cancelar, so each returns an empty string.
    EXPECT_EQ(m.Activar(QStringLiteral("Clase seis"), Importe::DesdeCentavos(300)), QString());
    EXPECT_EQ(Cajas(), (QStringList{QStringLiteral("Debe ingresar un sello."), QStringLiteral("Debe ingresar un importe."),
                                    QStringLiteral("Debe ingresar un importe.")}));
}

// Kind 4: the two options load the other return; a due date of week 0 cannot be the car return's.
TEST_F(DDJJSellos, Tipo4CambiaDeDeclaracion) {
    Escritura("1", 1, 10);
    Sql("INSERT INTO SellAuto (nCuit, nRecibo, fPercep, nTotImpu) VALUES (?, 1, '2002-07-05', 100)", {kAmbos});
    // The deed moves from the notary to the kind 4 agent, so this agent has both deeds and car
    // receipts.
    Sql("UPDATE SellEscr SET nCuit = ?", {kAmbos});
    Abrir<FrmP390>();
    Declaracion(kAmbos, 2002, 7);
    EXPECT_TRUE(C<QGroupBox>("Frm4")->isVisible());
    // Kind 4 first shows the deed lines.
    EXPECT_EQ(Grilla(), (QList<QString>{"1 Inmuebles 10,00"}));
    // Choosing OptAut opens the due-date dialog, so its row 0 (week 1) is armed first.
    ElegirEnDialogo(0);
    C<QRadioButton>("OptAut")->click();
    EXPECT_EQ(Grilla(), (QList<QString>{"3 Automotores 100,00"}));
    EXPECT_EQ(w()->Secuencia(), 1);
    C<QRadioButton>("OptEsc")->click();
    EXPECT_EQ(Grilla(), (QList<QString>{"1 Inmuebles 10,00"}));
    // Back on OptEsc the deed return is loaded again, with sequence 0.
    EXPECT_EQ(w()->Secuencia(), 0);

    // September's only concept 12 row has week 0, so choosing OptAut refuses that due date with
    // one box and the sequence stays 0.
    Escribir("mskMes", QStringLiteral("9"));
    dialogos->cajas.clear();
    dialogos->responder(vbOK);
    ElegirEnDialogo(0);
    C<QRadioButton>("OptAut")->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(dialogos->cajas.at(0).texto.startsWith(QStringLiteral("La fecha de vencimiento elegida no indica la semana")));
    EXPECT_EQ(w()->Secuencia(), 0);
}

// The menu items "DDJJ Agente de &Retención de Zeroze" open it by this name.
TEST_F(DDJJSellos, RegistradaParaElMenu) {
    RegistrarVentanasSellos();
    // With no parent the window is owned by the unique_ptr and destroyed at the end of the test.
    std::unique_ptr<QWidget> w(CrearVentana(QStringLiteral("FrmP390"), nullptr));
    ASSERT_NE(qobject_cast<FrmP390*>(w.get()), nullptr);
}

// The print buttons print the saved return as form SI 2705: the preview the
// agent's copy, "&Imprimir" both copies in order, with the window's values.
TEST_F(DDJJSellos, ImprimeLaDeclaracionGuardada) {
    // Adds the Code128 font file from the build folder to the application's fonts before printing.
    QFontDatabase::addApplicationFont(carpetaBuild() + QStringLiteral("/programa/Code128.ttf"));
    Escritura("1", 1, 100.5);
    Abrir<FrmP390>();
    Declaracion(kNotario, 2002, 7);
    Guardar();
    ASSERT_TRUE(ImpresionHabilitada());
    dialogos->cajas.clear();
    // Records the reports emitted from here on.
    PaginasEmitidasPrueba emitidas;
    Pulsar("cmdVistaPrevia");
    // The preview emits a single report, shown as the agent's copy.
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    EXPECT_EQ(emitidas.Emisiones()[0].opciones.destino, DestinoInforme::VistaPrevia);
    const QStringList t = emitidas.Pagina(0).textos();
    for (const QString& esperado : {QStringLiteral("P/Agente Retención"), QStringLiteral("07/2002"),
                                    QStringLiteral("20-12345678-6"), QStringLiteral("Inmuebles"), QStringLiteral("100,50")})
        EXPECT_TRUE(t.contains(esperado)) << esperado.toStdString();
    Pulsar("cmdImprimir");
    // "&Imprimir" adds two emissions to the preview's one: the agent's copy first, then the ZRT
    // copy.
    ASSERT_EQ(emitidas.Emisiones().size(), 3);
    EXPECT_TRUE(emitidas.Emisiones()[1].paginas.value(0).textos().contains(QStringLiteral("P/Agente Retención")));
    EXPECT_TRUE(emitidas.Emisiones()[2].paginas.value(0).textos().contains(QStringLiteral("P/ZRT")));
    // Neither printing nor the preview shows a box.
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}
