/*
 * Tests the fiscal calendar: the due-date lookup ObtenerVencimiento, the column layout
 * DisposicionPara, and the frmP140 window that fills a grid from the [0719CalFis] table. Rows are
 * keyed by tax, concept, period (yyyymm) and last digit. In the window's model, row r is a month
 * of the chosen year and column d+1 holds the date for last digit d. The window tests drive the
 * year box and combo boxes as a user would, then inspect the model, column visibility, sizing
 * within the screen bounds, error boxes, help requests and accessible names.
 */
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QDate>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "../listas/BaseListas.h"
#include "core/calendario/Calendario.h"
#include "core/calendario/frmP140.h"
#include "core/listas/ModeloRegistros.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaMascara.h"
#include <QPushButton>
#include "DialogosPrueba.h"
#include "LetraPrueba.h"

namespace {

// Seeds the calendar with 2024 periods for tax 1 concept 3, one December 2023 row, and May 2024
// rows for tax 4 under concepts 17 and 12.
class Calendario : public BaseListas {
protected:
    void SetUp() override {
        BaseListas::SetUp();
        Sql(QStringLiteral(
            "CREATE TABLE [0719CalFis] (ImpCod INTEGER, CptoCod INTEGER, CalPerFisc INTEGER, CalUltDig INTEGER,"
            " CalVtoPag DATETIME);"
            "INSERT INTO [0719CalFis] VALUES (1, 3, 202401, 0, '2024-02-15'), (1, 3, 202401, 9, '2024-02-20'),"
            " (1, 3, 202402, 0, '2024-03-14'), (1, 3, 202312, 0, '2024-01-16'),"
            " (4, 17, 202405, 0, '2024-06-10'), (4, 12, 202405, 1, '2024-05-09'), (4, 12, 202405, 5, '2024-06-06');"));
    }
    // Every month of 2025 with every digit's due date.
    void AnioEntero2025() {
        // Builds 120 rows, one per month and digit. The date is the first day of the next month
        // plus 17 + digit days: January digit 0 gives 2025-02-18, digit 9 gives 2025-02-27, and
        // December digit 0 gives 2026-01-18. The first row gets no leading comma.
        QString filas;
        for (int mes = 1; mes <= 12; ++mes)
            for (int digito = 0; digito <= 9; ++digito)
                filas += QStringLiteral("%1(1, 3, %2, %3, '%4')")
                             .arg(filas.isEmpty() ? "" : ", ")
                             .arg(202500 + mes)
                             .arg(digito)
                             .arg(QDate(2025, mes, 1).addMonths(1).addDays(17 + digito).toString(Qt::ISODate));
        Sql(QStringLiteral("INSERT INTO [0719CalFis] VALUES ") + filas + QStringLiteral(";"));
    }
};

TEST_F(Calendario, ObtenerVencimientoAciertosYFaltantes) {
    // A date text or an empty one as the first argument gives the same lookup; missing periods or
    // digits return an invalid date.
    EXPECT_EQ(ObtenerVencimiento(BD(), QStringLiteral("01/01/1999"), 202401, 3, 9), QDate(2024, 2, 20));
    EXPECT_EQ(ObtenerVencimiento(BD(), {}, 202401, 3, 0), QDate(2024, 2, 15));
    EXPECT_FALSE(ObtenerVencimiento(BD(), {}, 202403, 3, 0).isValid());   // period missing
    EXPECT_FALSE(ObtenerVencimiento(BD(), {}, 202401, 3, 7).isValid());   // no row for that last digit
    EXPECT_FALSE(ObtenerVencimiento(BD(), {}, 202405, 17, 0).isValid());  // always tax 1
}

TEST_F(Calendario, ColumnasSegunImpuestoYConcepto) {
    struct Caso {
        const char* nombre;
        int impuesto, concepto;
        QString titulo;
        QString tituloColumna1;
        QList<int> visibles;
    };
    const QList<Caso> casos{
        {"normal", 1, 3, QStringLiteral("Ultimo dígito"), QStringLiteral("0"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"automotores por semana", 4, 12, QStringLiteral("Semanas"), QStringLiteral("0"), {0, 2, 3, 4, 5, 6}},
        {"inmuebles", 4, 17, QString(), QStringLiteral("Vencimiento"), {0, 1}},
        {"detalle", 4, 20, QString(), QStringLiteral("Vencimiento"), {0, 1}},
        {"concepto de sellos en otro impuesto", 1, 12, QStringLiteral("Ultimo dígito"), QStringLiteral("0"),
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // DisposicionPara gives the grid title, column titles and one visibility flag per column.
        // Concept 12 under tax 4 shows columns 0 and 2 to 6, while the same concept under tax 1
        // keeps the normal layout.
        const DisposicionCalendario d = DisposicionPara(c.impuesto, c.concepto);
        EXPECT_EQ(d.titulo, c.titulo);
        EXPECT_EQ(d.titulos.at(1), c.tituloColumna1);
        QList<int> visibles;
        // Turns the flags into the indices of visible columns so the comparison reads as a list.
        for (int i = 0; i < d.visibles.size(); ++i)
            if (d.visibles.at(i))
                visibles << i;
        EXPECT_EQ(visibles, c.visibles);
    }
}

// Typing the year loads only once four digits are in. For 2024 the December 2023 row stays out,
// leaving January and February. Column 1 is digit 0 and column 10 is digit 9. Column 5 (digit 4)
// is empty because no row exists for it.
TEST_F(Calendario, VentanaMuestraElAnioElegido) {
    frmP140 f;
    auto* ano = f.findChild<CajaMascara*>(QStringLiteral("mskAno"));
    auto* impuesto = f.findChild<QComboBox*>(QStringLiteral("cboImpuesto"));
    auto* concepto = f.findChild<QComboBox*>(QStringLiteral("cboConcepto"));
    auto* grilla = f.findChild<QTableView*>(QStringLiteral("dbgCalendario"));
    ASSERT_TRUE(ano && impuesto && concepto && grilla);
    // Ten concepts are listed for the default tax, Ingresos Brutos.
    EXPECT_EQ(concepto->count(), 10);
    EXPECT_EQ(impuesto->currentText(), QStringLiteral("Ingresos Brutos"));

    concepto->setCurrentIndex(concepto->findData(3));
    QTest::keyClicks(ano, QStringLiteral("202"));
    EXPECT_EQ(f.Modelo().rowCount(), 0);   // three digits: nothing
    QTest::keyClicks(ano, QStringLiteral("4"));
    ASSERT_EQ(f.Modelo().rowCount(), 2);
    EXPECT_EQ(f.Modelo().texto(0, 0), QStringLiteral("ene"));
    EXPECT_EQ(f.Modelo().texto(0, 1), QStringLiteral("15/feb/2024"));
    EXPECT_EQ(f.Modelo().texto(0, 10), QStringLiteral("20/feb/2024"));
    EXPECT_EQ(f.Modelo().texto(0, 5), QString());
    EXPECT_EQ(f.Modelo().texto(1, 0), QStringLiteral("feb"));
    EXPECT_EQ(f.TituloGrilla(), QStringLiteral("Ultimo dígito"));

    // Concept 18 reads the calendar of 17, under the one column "Vencimiento".
    impuesto->setCurrentIndex(impuesto->findData(4));
    concepto->setCurrentIndex(concepto->findData(18));
    ASSERT_EQ(f.Modelo().rowCount(), 1);
    EXPECT_EQ(f.Modelo().texto(0, 0), QStringLiteral("may"));
    EXPECT_EQ(f.Modelo().texto(0, 1), QStringLiteral("10/jun/2024"));
    EXPECT_EQ(f.Modelo().headerData(1, Qt::Horizontal).toString(), QStringLiteral("Vencimiento"));
    EXPECT_TRUE(grilla->isColumnHidden(2));
    EXPECT_FALSE(grilla->isColumnHidden(1));

    // Concept 12 shows digits 1 to 5 under "Semanas". Digit 5's date (2024-06-06) lands in column
    // 6, and column 7 is hidden.
    concepto->setCurrentIndex(concepto->findData(12));
    EXPECT_EQ(f.TituloGrilla(), QStringLiteral("Semanas"));
    EXPECT_TRUE(grilla->isColumnHidden(1));
    EXPECT_FALSE(grilla->isColumnHidden(6));
    EXPECT_TRUE(grilla->isColumnHidden(7));
    EXPECT_EQ(f.Modelo().texto(0, 6), QStringLiteral("06/jun/2024"));
}

// The whole year and every digit show without scrolling, each date unclipped.
TEST_F(Calendario, ElAnioEnteroSeVeSinDesplazar) {
    // Loads all twelve months so the grid is as large as one year can make it.
    AnioEntero2025();
    frmP140 f;
    auto* grilla = f.findChild<QTableView*>(QStringLiteral("dbgCalendario"));
    f.findChild<QComboBox*>(QStringLiteral("cboConcepto"))->setCurrentIndex(2);
    QTest::keyClicks(f.findChild<CajaMascara*>(QStringLiteral("mskAno")), QStringLiteral("2025"));
    f.show();
    // Lets the shown window lay out before sizes are measured.
    QCoreApplication::processEvents();
    ASSERT_EQ(f.Modelo().rowCount(), 12);
    ASSERT_EQ(f.Modelo().columnCount(), 11);
    const QRect vista = grilla->viewport()->rect();
    for (int c = 0; c < 11; ++c) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(grilla->isColumnHidden(c));
        // Each column's right edge must fit in the viewport, and each date's text must be narrower
        // than its column so nothing is clipped.
        EXPECT_LE(grilla->columnViewportPosition(c) + grilla->columnWidth(c), vista.width());
        for (int r = 0; r < 12; ++r)
            EXPECT_LT(grilla->fontMetrics().horizontalAdvance(f.Modelo().texto(r, c)), grilla->columnWidth(c));
    }
    EXPECT_GE(grilla->columnViewportPosition(0), 0);
    EXPECT_LE(grilla->rowViewportPosition(11) + grilla->rowHeight(11), vista.height());
    // A scroll bar maximum of 0 means there is nothing to scroll.
    EXPECT_EQ(grilla->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(grilla->verticalScrollBar()->maximum(), 0);
    // The grid's rectangle, moved into the window's coordinates, must lie inside the window.
    EXPECT_TRUE(f.rect().contains(grilla->geometry().translated(grilla->parentWidget()->pos())));
}

// With a font that makes the year taller than the smallest supported screen
// (1024 x 768) leaves, the window stops at that bound and the grid takes the
// room the window has left it: all of it inside the window, above the
// buttons, and scrolled to its end it shows the last month and digit.
TEST_F(Calendario, ConLetraGrandeLaVentanaNoPasaDeLaPantallaMasChica) {
    // Larger lettering makes the whole year taller than the smallest screen allows, so the window
    // must cap its height.
    AnioEntero2025();
    const LetraPrueba grande(30);
    frmP140 f;
    f.findChild<QComboBox*>(QStringLiteral("cboConcepto"))->setCurrentIndex(2);
    QTest::keyClicks(f.findChild<CajaMascara*>(QStringLiteral("mskAno")), QStringLiteral("2025"));
    f.show();
    QCoreApplication::processEvents();
    // 16 px of frame borders; 80 px of caption, lower border and task bar.
    EXPECT_EQ(f.height(), 768 - 80);
    EXPECT_LE(f.width(), 1024 - 16);
    ASSERT_EQ(f.Modelo().rowCount(), 12);
    auto* grilla = f.findChild<QTableView*>(QStringLiteral("dbgCalendario"));
    const QRect enVentana(grilla->mapTo(&f, QPoint()), grilla->size());
    EXPECT_TRUE(f.rect().contains(enVentana));
    // The grid must end above the exit button, not overlap it.
    EXPECT_LT(enVentana.bottom(), f.findChild<QPushButton*>(QStringLiteral("cmdSalir"))->mapTo(&f, QPoint()).y());
    // Scrolled to the bottom right, December's row and digit 9's column fit in the viewport.
    grilla->scrollToBottom();
    grilla->horizontalScrollBar()->setValue(grilla->horizontalScrollBar()->maximum());
    const QRect vista = grilla->viewport()->rect();
    EXPECT_LE(grilla->rowViewportPosition(11) + grilla->rowHeight(11), vista.height());
    EXPECT_LE(grilla->columnViewportPosition(10) + grilla->columnWidth(10), vista.width());
}

// After the table is dropped, changing the tax reloads the grid. The failed query shows one
// critical box titled "Calendario Fiscal" and empties the model. The OK answer is queued before
// the box appears.
TEST_F(Calendario, ErrorDeConsultaVaciaLaGrilla) {
    auto& d = DialogosPrueba::instalar();
    frmP140 f;
    f.findChild<QComboBox*>(QStringLiteral("cboConcepto"))->setCurrentIndex(2);
    QTest::keyClicks(f.findChild<CajaMascara*>(QStringLiteral("mskAno")), QStringLiteral("2024"));
    ASSERT_EQ(f.Modelo().rowCount(), 2);
    Sql(QStringLiteral("DROP TABLE [0719CalFis];"));
    d.responder(vbOK);
    f.findChild<QComboBox*>(QStringLiteral("cboImpuesto"))->setCurrentIndex(1);
    ASSERT_EQ(d.cajas.size(), 1);
    EXPECT_TRUE(d.cajas[0].texto.startsWith(QStringLiteral("Error: ")));
    EXPECT_EQ(d.cajas[0].titulo, QStringLiteral("Calendario Fiscal"));
    EXPECT_EQ(d.cajas[0].icono, Icono::Critico);
    EXPECT_EQ(f.Modelo().rowCount(), 0);
}

// Both the help button and Escape ask for help context 4.
TEST_F(Calendario, AyudaYEscAbrenElContexto4) {
    auto& ay = AyudaPrueba::instalar();
    frmP140 f;
    f.show();
    f.findChild<QPushButton*>(QStringLiteral("cmdAyuda"))->click();
    QTest::keyClick(&f, Qt::Key_Escape);
    ASSERT_EQ(ay.pedidos.size(), 2);
    EXPECT_EQ(ay.pedidos[0].contexto, 4);
    EXPECT_EQ(ay.pedidos[1].contexto, 4);
    // Esc is the help button here: the window stays open.
    EXPECT_TRUE(f.isVisible());
}

// A screen reader names each box by its own caption (the label it is tied
// to, which a list's name comes from), not by the frame around them.
TEST_F(Calendario, CadaListaSeNombraPorSuRotulo) {
    frmP140 f;
    struct Caso {
        const char *control, *rotulo;
    } casos[] = {{"mskAno", "Año:"}, {"cboImpuesto", "Impuesto:"}, {"cboConcepto", "Concepto:"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.control);
        auto* control = f.findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->accessibleName(), QString::fromUtf8(c.rotulo));
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(i, nullptr);
        // Each label relation pairs an interface with its kind. The first related object must be a
        // QLabel whose text matches the accessible name, not the frame that contains the controls.
        const auto rotulos = i->relations(QAccessible::Label);
        ASSERT_FALSE(rotulos.isEmpty());
        auto* rotulo = qobject_cast<QLabel*>(rotulos.first().first->object());
        ASSERT_NE(rotulo, nullptr) << "labelled by the frame";
        EXPECT_EQ(rotulo->text(), QString::fromUtf8(c.rotulo));
    }
}
}
