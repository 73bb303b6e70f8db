// The certificate list driven as a user would, offscreen, on a real database
// file: the two steps and their refusals, the rows listed, the state each
// button records, and Retry after another user's lock.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "DialogosPrueba.h"
#include "RetencionesPrueba.h"
#include "agents/frmP340.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"

namespace {

class FrmP340 : public PruebaRetenciones {
protected:
    void SetUp() override {
        PruebaRetenciones::SetUp();
        // nRet, state, cash, cheque: one row per case of the marking, an annulled one and one with an empty state.
        Sql("INSERT INTO [0719Reten] (nCuit, nRet, FecRet, cRazSoc, nImpuesto, cCodComp, nImpEvo, nImpCheq) VALUES "
            "(20123456786, 1, '2002-03-01', 'CON EFECTIVO', 10, ' ', 10, 0),"
            "(20123456786, 2, '2002-03-02', 'SIN PAGO', 10, ' ', 0, 0),"
            "(20123456786, 3, '2002-03-03', 'YA B', 10, 'B', 0, 0),"
            "(20123456786, 4, '2002-03-04', 'C CON CHEQUE', 10, 'C', 0, 5),"
            "(20123456786, 5, '2002-03-05', 'ANULADA', 10, 'A', 0, 0),"
            "(20123456786, 6, '2002-03-06', 'SIN ESTADO', 10, NULL, 0, 0)");
        ventana_ = std::make_unique<frmP340>();
        ASSERT_TRUE(MostrarActiva(ventana_.get()));
        ventana_->AlActivarse();
    }
    void TearDown() override {
        ventana_.reset();
        PruebaRetenciones::TearDown();
    }
    template <class W = QWidget>
    W* C(const char* nombre) const { return Control<W>(ventana_.get(), nombre); }
    void Pulsar(const char* boton) { QTest::mouseClick(C<QPushButton>(boton), Qt::LeftButton); }
    int Pestana() const { return C<QTabBar>("TabStrip")->currentIndex(); }
    QString Estado(int nRet) {
        return BD().ConsultarValor("SELECT cCodComp FROM [0719Reten] WHERE nRet = ?", {nRet}).toString();
    }
    void Lista(const QString& cuit) {
        Escribir(C<QLineEdit>("msknCuit"), cuit);
        Pulsar("cmdSiguiente");
    }
    void Elegir(int fila) { C<QTableView>("dbgRetencion")->selectRow(fila); }
    std::unique_ptr<frmP340> ventana_;
};

}  // namespace

// The second step needs a valid CUIT: without one the first tab stays.
TEST_F(FrmP340, SinCuitValidoNoPasaALaLista) {
    EXPECT_EQ(ventana_->windowTitle(), "Comprobante Individual de Retención");
    EXPECT_FALSE(C("cmdAnterior")->isEnabled());
    EXPECT_FALSE(C("cmdImprimir")->isEnabled());
    dialogos->responder(vbOK);
    Escribir(C<QLineEdit>("msknCuit"), "20123456787");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "C.U.I.T. inválido.");
    EXPECT_EQ(dialogos->cajas[0].titulo, "Comprobante Individual de Retención");
    struct Caso {
        const char* nombre;
        const char* cuit;
        const char* mensaje;
    } casos[] = {{"sin CUIT", "", "Falta Cuit"}, {"dígito verificador", "20123456787", "Cuit no válido"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->cajas.clear();
        C<CajaMascara>("msknCuit")->asignarTexto(QString::fromLatin1(c.cuit));
        dialogos->responder(vbOK);
        C<QTabBar>("TabStrip")->setCurrentIndex(1);
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas[0].texto, c.mensaje);
        EXPECT_EQ(dialogos->cajas[0].titulo, "Atención");
        EXPECT_EQ(Pestana(), 0);
        EXPECT_FALSE(C("cmdImprimir")->isEnabled());
    }
}

// The list holds the rows neither annulled nor without state, by number; each
// button records "B" or "C" by the row's payment and state, and prints nothing.
TEST_F(FrmP340, MarcaCadaFilaPorSuPagoYEstado) {
    Lista(Agente);
    EXPECT_EQ(C<QLabel>("lblcRazSoc")->text(), "AGRO NORTE SA");
    EXPECT_EQ(Pestana(), 1);
    EXPECT_FALSE(C("fraAgente")->isEnabled());
    EXPECT_FALSE(C("cmdSeleccionar")->isEnabled());
    EXPECT_TRUE(C("cmdImprimir")->isEnabled());
    auto* modelo = C<QTableView>("dbgRetencion")->model();
    ASSERT_EQ(modelo->rowCount(), 4);
    EXPECT_EQ(modelo->index(3, 0).data().toString(), "4");
    EXPECT_EQ(modelo->headerData(0, Qt::Horizontal).toString(), "No.");
    const char* esperados[] = {"B", "C", "B", "B"};
    for (int fila = 0; fila < 4; ++fila) {
        Elegir(fila);
        Pulsar(fila % 2 == 0 ? "cmdImprimir" : "cmdVistaPrevia");
        EXPECT_EQ(Estado(fila + 1), esperados[fila]) << fila;
    }
    EXPECT_EQ(Estado(5), "A");
    EXPECT_TRUE(BD().ConsultarValor("SELECT cCodComp FROM [0719Reten] WHERE nRet = 6").isNull());
    Pulsar("cmdAnterior");
    EXPECT_EQ(Pestana(), 0);
    EXPECT_TRUE(C("fraAgente")->isEnabled());
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

// A valid CUIT of nobody registered: no name, "No hay registros.", nothing to mark.
TEST_F(FrmP340, CuitSinContribuyenteNoListaNada) {
    dialogos->responder(vbOK);
    Lista("30712345671");   // a client row ('I'), no registered taxpayer
    EXPECT_EQ(C<QLabel>("lblcRazSoc")->text(), "");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "No hay registros.");
    EXPECT_FALSE(C("cmdImprimir")->isEnabled());
    EXPECT_FALSE(C("cmdVistaPrevia")->isEnabled());
}

// Another user holds the database: the lock box offers Retry, which records the state once the lock is gone.
TEST_F(FrmP340, BloqueoOfreceReintentar) {
    Lista(Agente);
    Elegir(1);
    BaseDatos otro;
    otro.Abrir(rutaBase, ClaveBDPrueba());
    otro.IniciarTransaccion();
    otro.Ejecutar("UPDATE [0719Reten] SET nRecargo = 0 WHERE nRet = 6");
    dialogos->alMostrar = [&] { otro.DeshacerTransaccion(); };
    dialogos->responder(vbRetry);
    Pulsar("cmdImprimir");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "Imposible grabar en este momento.");
    EXPECT_EQ(dialogos->cajas[0].botones, Botones::ReintentarCancelar);
    EXPECT_EQ(Estado(2), "C");
}
