// The payment-on-account listing driven as a user would: the agent chosen in
// the grid, the rows of its period by invoice date on the printed page, the
// empty period and the due-date check.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "DialogosPrueba.h"
#include "PaginasEmitidasPrueba.h"
#include "PruebaVentana.h"
#include "agents/DetallePagosACuenta.h"
#include "agents/frmP370.h"
#include "core/Globales.h"

namespace {
// March 2024 (3 x 10000 + 2024); GOMEZ has only a row whose date was invalid at entry.
const char* Datos = R"SQL(
INSERT INTO "0719Loca" VALUES (5, 'CORDOBA', 5000, 'CORDOBA');
INSERT INTO "0719Con" (nCuit, cRazSoc, cTipoCont, nCodLoc) VALUES
 (20123456786, 'AUTOS DEL SUR', 'D', 5), (20111111112, 'GOMEZ', 'D', 5);
INSERT INTO "0719ParAgen" (nCuit, nPeriPCta) VALUES (20123456786, 32024), (20111111112, 32024);
INSERT INTO "0719PagCta" (nCuit, cTipFact, cFact, cNombre, FecFact, nImpuesto) VALUES
 (20123456786, '1', '000100000001', 'PRIMERO DE MARZO', '2024-03-01', 10),
 (20123456786, '1', '000100000002', 'TREINTA Y UNO', '2024-03-31', 20),
 (20123456786, '1', '000100000003', 'PRIMERO DE ABRIL', '2024-04-01', 40),
 (20123456786, '2', '000100000004', 'FEBRERO', '2024-02-29', 80),
 (20111111112, '1', '000100000005', 'SIN FECHA', '1899-12-31', 1);
)SQL";

class FrmP370Prueba : public PruebaVentana {
protected:
    FrmP370Prueba() { opciones.sql = QString::fromUtf8(Datos); }
    void SetUp() override {
        PruebaVentana::SetUp();
        ASSERT_TRUE(QDir().mkpath(ruta(QStringLiteral("rpt"))));
        ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/" + PlantillaDetallePagosACuenta, ruta(PlantillaDetallePagosACuenta)));
        emitidas_ = std::make_unique<PaginasEmitidasPrueba>();
        ventana_ = std::make_unique<frmP370>();
        ASSERT_TRUE(MostrarActiva(ventana_.get()));
        ventana_->AlActivarse();
    }
    void TearDown() override {
        ventana_.reset();
        emitidas_.reset();
        PruebaVentana::TearDown();
    }
    void Elegir(const QString& nombre) {
        auto* grilla = Control<QTableView>(ventana_.get(), "dbgContribuyentes");
        for (int i = 0; i < grilla->model()->rowCount(); ++i)
            if (grilla->model()->index(i, 1).data().toString() == nombre)
                QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {},
                                  grilla->visualRect(grilla->model()->index(i, 0)).center());
    }
    std::unique_ptr<PaginasEmitidasPrueba> emitidas_;
    std::unique_ptr<frmP370> ventana_;
};
}  // namespace

// The 1st and the 31st of March are listed, the 1st of April and February are not;
// the period prints as "03/2024" and the empty due date prints nothing.
TEST_F(FrmP370Prueba, ListaElMesDelPeriodoPorFechaDeFactura) {
    auto* vista = Control<QPushButton>(ventana_.get(), "cmdVistaPrevia");
    EXPECT_FALSE(vista->isEnabled());
    Elegir(QStringLiteral("AUTOS DEL SUR"));
    ASSERT_TRUE(vista->isEnabled());
    QTest::mouseClick(vista, Qt::LeftButton);
    ASSERT_EQ(emitidas_->Emisiones().size(), 1);
    EXPECT_EQ(emitidas_->Emisiones()[0].opciones.destino, DestinoInforme::VistaPrevia);
    const QString textos = emitidas_->Pagina(0).textos().join(u'|');
    for (const char* listado : {"PRIMERO DE MARZO", "TREINTA Y UNO", "30,00"})
        EXPECT_TRUE(textos.contains(QString::fromLatin1(listado))) << listado << " en " << textos.toStdString();
    for (const char* fuera : {"PRIMERO DE ABRIL", "FEBRERO"})
        EXPECT_FALSE(textos.contains(QString::fromLatin1(fuera))) << fuera;
    EXPECT_TRUE(textos.contains(QStringLiteral("03/2024"))) << textos.toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("32024"))) << textos.toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("//"))) << textos.toStdString();
    EXPECT_EQ(BD().ConsultarValor("SELECT DISTINCT FechaVencimiento FROM Q370").toString(), QString());
}

// Only a row whose date was invalid at entry: never listed, so nothing is printed.
TEST_F(FrmP370Prueba, SinRegistrosEnElPeriodo) {
    Elegir(QStringLiteral("GOMEZ"));
    dialogos->responder(vbOK);
    QTest::mouseClick(Control<QPushButton>(ventana_.get(), "cmdImprimir"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("No hay registros."));
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
    EXPECT_TRUE(emitidas_->Emisiones().isEmpty());
}

TEST_F(FrmP370Prueba, FechaDeVencimientoNoValida) {
    dialogos->responder(vbOK);
    Escribir(Control<QLineEdit>(ventana_.get(), "mskFechaVencimiento"), QStringLiteral("31022024"));
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("Fecha inválida.\rFecha de Vencimiento"));
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Detalle de Pagos a Cuenta"));
    EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>(ventana_.get(), "mskFechaVencimiento"));
}
