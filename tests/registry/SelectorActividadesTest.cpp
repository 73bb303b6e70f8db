// The activity selector in its three variants, on the fixture catalogue.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "BasePadron.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "DialogosPrueba.h"
#include "registry/SelectorActividades.h"

using Variante = SelectorActividades::Variante;

class Selector : public PruebaPadron {
protected:
    void Crear(Variante v) {
        ventana = std::make_unique<QWidget>();
        auto* capa = new QVBoxLayout(ventana.get());
        sel = new SelectorActividades(v, ventana.get());
        capa->addWidget(sel);
        // A box after the grid, so that leaving the last control has somewhere to go.
        fin = new QLineEdit(ventana.get());
        capa->addWidget(fin);
        barra = new QStatusBar(ventana.get());
        progreso = new QProgressBar(barra);
        barra->addWidget(progreso, 1);
        capa->addWidget(barra);
        sel->EnlazarEstado(barra, progreso);
        ventana->resize(600, 500);
        ASSERT_TRUE(MostrarActiva(ventana.get()));
    }
    QStringList Codigos() const {
        QStringList c;
        for (int i = 0; i < SelectorActividades::CantidadFilas; ++i) c << sel->msknCodRubro(i)->text();
        return c;
    }
    void Detalle(qlonglong codigo, const QVariant& rubro, double alicuota) {
        Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota) VALUES (?, ?, ?, ?)",
            {QVariant(qlonglong(20123456786)), codigo, rubro, alicuota});
    }

    std::unique_ptr<QWidget> ventana;
    SelectorActividades* sel = nullptr;
    QLineEdit* fin = nullptr;
    QStatusBar* barra = nullptr;
    QProgressBar* progreso = nullptr;
};

TEST_F(Selector, ElArbolSeArmaConSusClavesEtiquetasYLaBarraDeProgreso) {
    Sql("INSERT INTO Categorias VALUES ('B', 'Bienes')");
    Sql("INSERT INTO DivisionCategorias VALUES ('B', 21, 'Comercio')");
    Sql("INSERT INTO [0719Rub] VALUES (211, 'Venta por mayor', 1, 21)");
    Crear(Variante::Mantenimiento);
    QTreeWidgetItem* raiz = sel->tvwCategorias()->topLevelItem(0);
    ASSERT_NE(raiz, nullptr);
    EXPECT_EQ(raiz->text(0), "Categorías");
    EXPECT_EQ(raiz->childCount(), 0);
    QSignalSpy avance(progreso, &QProgressBar::valueChanged);
    sel->CargarArbolCategorias(BD());
    EXPECT_FALSE(progreso->isVisible());
    ASSERT_GE(avance.count(), 1);
    EXPECT_EQ(avance.last().at(0).toInt(), 50);   // the second of two categories
    ASSERT_EQ(raiz->childCount(), 2);
    QTreeWidgetItem* cat = raiz->child(0);
    EXPECT_EQ(cat->text(0), "Agricultura");
    EXPECT_EQ(cat->data(0, Qt::UserRole).toString(), "A ID");
    QTreeWidgetItem* div = cat->child(0);
    EXPECT_EQ(div->text(0), "Cultivos");
    EXPECT_EQ(div->data(0, Qt::UserRole).toString(), "11 ID");
    ASSERT_EQ(div->childCount(), 3);
    EXPECT_EQ(div->child(2)->text(0), "Cultivo de frutas");
    EXPECT_EQ(div->child(2)->data(0, Qt::UserRole).toString(), "113 ID");
    EXPECT_EQ(div->child(2)->data(0, Qt::UserRole + 1).toString(), "Actividad");
    EXPECT_EQ(raiz->child(1)->child(0)->child(0)->text(0), "Venta por mayor");
    // A click shows the node's text; leaving the tree empties it.
    emit sel->tvwCategorias()->itemClicked(div->child(2), 0);
    EXPECT_EQ(barra->currentMessage(), "Cultivo de frutas");
    EXPECT_EQ(sel->CodigoPendiente(), 113);
}

TEST_F(Selector, ElCodigoPendienteVaALaPrimeraFilaLibreYUnaDivisionSinActividadNoLlena) {
    Crear(Variante::Mantenimiento);
    sel->CargarArbolCategorias(BD());
    Escribir(sel->msknCodRubro(0), "111");
    QTreeWidgetItem* division = sel->tvwCategorias()->topLevelItem(0)->child(0)->child(0);
    // A division's number is taken as pending, but no activity carries it.
    emit sel->tvwCategorias()->itemClicked(division, 0);
    EXPECT_EQ(sel->CodigoPendiente(), 11);
    emit sel->tvwCategorias()->itemDoubleClicked(division, 0);
    EXPECT_TRUE(sel->msknCodRubro(1)->text().isEmpty());
    // Clicking the category keeps the pending code: its key is not a number.
    emit sel->tvwCategorias()->itemClicked(division->child(1), 0);
    emit sel->tvwCategorias()->itemClicked(division->parent(), 0);
    EXPECT_EQ(sel->CodigoPendiente(), 112);
    // Entering an empty box of row 3 fills the first free row (row 1), once.
    sel->msknCodRubro(3)->setFocus();
    EXPECT_EQ(sel->msknCodRubro(1)->text(), "112");
    EXPECT_TRUE(sel->msknCodRubro(3)->text().isEmpty());
    EXPECT_TRUE(sel->TextoPendiente().isEmpty());
    sel->msknCodRubro(4)->setFocus();
    EXPECT_TRUE(sel->msknCodRubro(2)->text().isEmpty());
    // The same code typed in another row is refused without a message.
    Escribir(sel->msknCodRubro(2), "111");
    EXPECT_TRUE(sel->msknCodRubro(2)->text().isEmpty());
    EXPECT_TRUE(sel->lblcNomRubro(2)->text().isEmpty());
    EXPECT_TRUE(dialogos->cajas.isEmpty());
    EXPECT_EQ(sel->PrimeraFilaLibre(), 2);
}

struct CasoVariante {
    const char* nombre;
    Variante variante;
    bool cambioVaciaNombre;
    QStringList orden;        // codes as loaded
    bool filasBloqueadas;
};

class SelectorVariantes : public Selector, public ::testing::WithParamInterface<CasoVariante> {};

TEST_P(SelectorVariantes, DiferenciasEntreLasTresCopias) {
    const CasoVariante c = GetParam();
    Crear(c.variante);
    Detalle(113, 1, 9);
    Detalle(111, 2, 8);
    Detalle(112, QVariant(), 7);   // added by the movements form: no position
    sel->CargarActividades(BD(), "20123456786");
    EXPECT_EQ(Codigos().mid(0, 3), c.orden);
    EXPECT_EQ(sel->msknCodRubro(0)->isEnabled(), !c.filasBloqueadas);
    EXPECT_EQ(sel->msknCodRubro(3)->isEnabled(), true);

    const QString nombre = sel->lblcNomRubro(1)->text();
    ASSERT_FALSE(nombre.isEmpty());
    if (!c.filasBloqueadas) {
        sel->msknCodRubro(1)->setFocus();
        QTest::keyClick(sel->msknCodRubro(1), Qt::Key_End);
        QTest::keyClicks(sel->msknCodRubro(1), "9");
        EXPECT_EQ(sel->lblcNomRubro(1)->text().isEmpty(), c.cambioVaciaNombre);
        QTest::keyClick(sel->msknCodRubro(1), Qt::Key_Backspace);
        QTest::keyClick(sel->msknCodRubro(1), Qt::Key_Tab);
        // Back to its code: the row keeps its name and its rate.
        EXPECT_EQ(sel->lblcNomRubro(1)->text(), nombre);
    }
    const QString alicuota = sel->txtAlicuota(1)->text();

    // The row button: a loaded row of the movements form is neither entered nor removed.
    QTest::mouseClick(sel->cmdRow(1), Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(),
              c.filasBloqueadas ? static_cast<QWidget*>(sel->txtAlicuota(1)) : sel->msknCodRubro(1));
    QTest::mouseClick(sel->cmdRow(1), Qt::RightButton);
    EXPECT_EQ(sel->mnuEliminarRubro()->isEnabled(), !c.filasBloqueadas);
    sel->mnuEliminarRubro()->trigger();
    sel->mnuPopup()->close();
    if (c.filasBloqueadas) {
        EXPECT_EQ(Codigos().mid(0, 3), c.orden);
    } else {
        EXPECT_EQ(Codigos().mid(0, 3), (QStringList{c.orden[0], c.orden[2], ""}));
        EXPECT_NE(sel->txtAlicuota(1)->text(), alicuota);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Copias, SelectorVariantes,
    ::testing::Values(CasoVariante{"Mantenimiento", Variante::Mantenimiento, false, {"112", "113", "111"}, false},
                      CasoVariante{"Inicio2263", Variante::F2263, true, {"112", "113", "111"}, false},
                      CasoVariante{"Movimientos2267", Variante::F2267, true, {"111", "112", "113"}, true}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Selector, EliminarLaTerceraDeCincoFilasSubeLasDeAbajoYVaciaLaUltima) {
    Sql("INSERT INTO [0719Rub] VALUES (114, 'Cria de ganado', 1, 11), (115, 'Pesca', 1.5, 11)");
    for (Variante v : {Variante::Mantenimiento, Variante::F2267}) {
        Crear(v);
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(sel->AsignarRubro(111 + i, i));
        if (v == Variante::F2267) sel->cboAltaBajaAct(4)->setCurrentIndex(0);
        sel->EliminarFilaActividad(2);
        EXPECT_EQ(Codigos().mid(0, 6), (QStringList{"111", "112", "114", "115", "", ""}));
        EXPECT_EQ(sel->lblcNomRubro(3)->text(), "Pesca");
        EXPECT_EQ(sel->txtAlicuota(3)->text(), "1,50");
        EXPECT_TRUE(sel->lblcNomRubro(4)->text().isEmpty());
        if (v == Variante::F2267) {
            EXPECT_EQ(sel->cboAltaBajaAct(3)->currentText(), "Alta");
            EXPECT_EQ(sel->cboAltaBajaAct(9)->currentText(), "--");
        }
    }
}

TEST_F(Selector, ConLasDiezFilasUsadasElDobleClicNoCambiaNada) {
    Crear(Variante::Mantenimiento);
    sel->CargarArbolCategorias(BD());
    for (int i = 0; i < SelectorActividades::CantidadFilas; ++i) {
        Sql("INSERT INTO [0719Rub] VALUES (?, 'Actividad', 1, 11)", {900 + i});
        ASSERT_TRUE(sel->AsignarRubro(900 + i, i));
    }
    EXPECT_EQ(sel->PrimeraFilaLibre(), -1);
    QTreeWidgetItem* frutas = sel->tvwCategorias()->topLevelItem(0)->child(0)->child(0)->child(2);
    emit sel->tvwCategorias()->itemClicked(frutas, 0);
    emit sel->tvwCategorias()->itemDoubleClicked(frutas, 0);
    EXPECT_FALSE(sel->ExisteRubro(113));
}

TEST_F(Selector, ElArbolOcupaMediaPaginaYElDivisorLoReacomoda) {
    Crear(Variante::Mantenimiento);
    QCoreApplication::processEvents();
    auto* divisor = sel->findChild<QSplitter*>();
    ASSERT_NE(divisor, nullptr);
    const QList<int> tam = divisor->sizes();
    ASSERT_EQ(tam.size(), 2);
    EXPECT_LE(std::abs(tam[0] - tam[1]), divisor->handleWidth() + 2);
    EXPECT_EQ(divisor->handle(1)->objectName(), "picResize");
    sel->AcomodarGrillaActividades(120);
    EXPECT_NEAR(sel->tvwCategorias()->height(), 120, 2);
    // Ten rows do not fit below a tall tree: the grid scrolls.
    sel->AcomodarGrillaActividades(sel->height() - 80);
    QCoreApplication::processEvents();
    auto* barraRubros = sel->findChild<QScrollBar*>("vsbRubros");
    ASSERT_NE(barraRubros, nullptr);
    EXPECT_GT(barraRubros->maximum(), 0);
}

TEST_F(Selector, UnErrorDeLaBaseAlBuscarLaActividadSeMuestra) {
    Crear(Variante::Mantenimiento);
    Sql("ALTER TABLE [0719Rub] RENAME TO RubAparte");
    dialogos->responder(vbOK);
    EXPECT_FALSE(sel->AsignarRubro(111, 0));
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(dialogos->cajas[0].texto.startsWith("Error Nº: ")) << dialogos->cajas[0].texto.toStdString();
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_TRUE(sel->msknCodRubro(0)->text().isEmpty());
}
