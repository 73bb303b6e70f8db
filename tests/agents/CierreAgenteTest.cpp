// The agent's period closing: what each kind deletes by its date, the
// confirmation and the counts, the refusals before anything goes, and a kind
// that fails without undoing the one before.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AgentesPrueba.h"
#include "DialogosPrueba.h"
#include "agents/CierreAgente.h"
#include "agents/frmP450.h"

namespace {

class Cierre : public PruebaAgentes {
protected:
    void SetUp() override {
        PruebaAgentes::SetUp();
        // March: five withholdings (one annulled, one printed), three perceptions (a credit note
        // among them), a payment on account invoiced on its last day; the months around it and
        // another agent keep theirs.
        Retencion(1, "2024-03-01", 1, 2.5, 100, 2.5, 0.25);
        Retencion(2, "2024-03-15", 1, 2.5, 100, 2.5, 0.25, QStringLiteral("A"));
        Retencion(3, "2024-03-20", 1, 2.5, 100, 2.5, 0.25, QStringLiteral("B"));
        Retencion(4, "2024-03-31", 22, 10, 1, 10, 1);
        Retencion(5, "2024-03-31 18:30:00", 1, 2.5, 100, 2.5, 0.25, QVariant());
        Retencion(6, "2024-04-01", 1, 2.5, 100, 2.5, 0.25);
        Retencion(7, "2024-02-29", 1, 2.5, 100, 2.5, 0.25);
        Percepcion("2024-03-02", 1, 3.3, 30, 3);
        Percepcion("2024-03-10", 1, 3.3, -10, -1, QStringLiteral("5"));
        Percepcion("2024-03-31", 7, 1.1, 5, 0.5);
        Percepcion("2024-04-01", 7, 1.1, 5, 0.5);
        PagoACuenta("0001-0001", "2024-03-31");
        PagoACuenta("0001-0002", "2024-04-01");
        Sql("INSERT INTO [0719Reten] (nCuit, nRet, FecRet) VALUES (20999999990, 1, '2024-03-05')");
        Sql("UPDATE [0719ParAgen] SET nCodEstR = 1, nPeriRet = 32024");
    }
    void PagoACuenta(const char* factura, const char* fecha) {
        Sql("INSERT INTO [0719PagCta] (nCuit, cTipFact, cFact, FecFact) VALUES (?, '1', ?, ?)",
            {NumeroAgente, factura, fecha});
    }
    void Abrir(frmP450& v) {
        EXPECT_TRUE(MostrarActiva(&v));
    }
    void Marcar(frmP450& v, bool ret, bool per, bool pag) {
        Control<QCheckBox>(&v, "chkRetenciones")->setChecked(ret);
        Control<QCheckBox>(&v, "chkPercepciones")->setChecked(per);
        Control<QCheckBox>(&v, "chkPagos")->setChecked(pag);
    }
};

}  // namespace

TEST_F(Cierre, CadaTipoBorraSuMesPorSuFecha) {
    struct Caso {
        const char* nombre;
        MovimientoAgente tipo;
        const char* tabla;
        long borrados;
        qlonglong quedan;   // the agent's rows left in the table
    };
    const Caso casos[] = {
        {"retenciones con anuladas e impresas", MovimientoAgente::Retenciones, "0719Reten", 5, 2},
        {"percepciones con notas de credito", MovimientoAgente::Percepciones, "0719Percep", 3, 1},
        {"pagos a cuenta por fecha de factura", MovimientoAgente::PagosACuenta, "0719PagCta", 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ResultadoCierreAgente r = CerrarMovimientos(BD(), c.tipo, NumeroAgente, 2024, 3);
        EXPECT_TRUE(r.errores.isEmpty());
        EXPECT_EQ(r.borrados, c.borrados);
        EXPECT_EQ(Cantidad(c.tabla, QStringLiteral("nCuit = %1").arg(NumeroAgente)), c.quedan);
        // Closed again: nothing left to delete.
        EXPECT_EQ(CerrarMovimientos(BD(), c.tipo, NumeroAgente, 2024, 3).borrados, 0);
    }
    EXPECT_EQ(Cantidad("0719PagCta", "cFact = '0001-0002'"), 1);
    EXPECT_EQ(Cantidad("0719Reten", "nCuit = 20999999990"), 1);
    // The agent row keeps its return state.
    EXPECT_EQ(Agente("nCodEstR").toInt(), 1);
    EXPECT_EQ(Agente("nPeriRet").toInt(), 32024);
}

TEST_F(Cierre, ConfirmacionYCuentas) {
    frmP450 v;
    EXPECT_EQ(v.windowTitle(), "Cierre de Períodos");
    Abrir(v);
    Escribir(Control<QLineEdit>(&v, "msknCuit"), CuitAgente);
    Escribir(Control<QLineEdit>(&v, "mskAno"), "2024");
    Escribir(Control<QLineEdit>(&v, "mskMes"), "3");
    Marcar(v, false, true, false);
    // "No" deletes nothing and shows no count.
    dialogos->responder(vbNo);
    Control<QPushButton>(&v, "cmdAceptar")->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto,
              "Esta operación eliminará todos los comprobantes seleccionados: \r-. Percepciones\r"
              "del período (3/2024). \r"
              "Asegúrese de haber emitido antes las DDJJ, planillas de detalles y generado los diskettes.\r"
              "¿Está seguro de cerrar el período?");
    EXPECT_EQ(dialogos->cajas[0].titulo, "Confirmación");
    EXPECT_EQ(dialogos->cajas[0].predeterminado, vbNo);
    EXPECT_EQ(Cantidad("0719Percep"), 4);

    Marcar(v, true, true, true);
    dialogos->responder(vbYes).responder(vbOK);
    Control<QPushButton>(&v, "cmdAceptar")->click();
    ASSERT_EQ(dialogos->cajas.size(), 3);
    EXPECT_TRUE(dialogos->cajas[1].texto.contains("-. Retenciones\r-. Percepciones\r-. Pagos a Cuenta\r"));
    EXPECT_EQ(dialogos->cajas[2].texto, "Se eliminaron:\r5 Retenciones,\r3 Percepciones y\r1 Pagos a cuenta.\r");
    EXPECT_EQ(dialogos->cajas[2].icono, Icono::Informacion);
    EXPECT_EQ(dialogos->cajas[2].titulo, "Cierre de Períodos");
}

TEST_F(Cierre, SinTipoNoPregunta) {
    frmP450 v;
    Abrir(v);
    Escribir(Control<QLineEdit>(&v, "msknCuit"), CuitAgente);
    Escribir(Control<QLineEdit>(&v, "mskAno"), "2024");
    Escribir(Control<QLineEdit>(&v, "mskMes"), "3");
    dialogos->responder(vbOK);
    Control<QPushButton>(&v, "cmdAceptar")->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "Tipo de cierre inválido.");
    EXPECT_EQ(Cantidad("0719Reten"), 8);
}

// Each kind is committed on its own: a failure of the perceptions leaves the
// withholdings deleted and every perception in place, and says which kind failed.
TEST_F(Cierre, UnTipoQueFallaNoDeshaceElAnterior) {
    Sql("CREATE TRIGGER Tomada BEFORE DELETE ON [0719Percep] WHEN OLD.FecPer = '2024-03-31' "
        "BEGIN SELECT RAISE(ABORT, 'fila tomada'); END");
    frmP450 v;
    Abrir(v);
    Escribir(Control<QLineEdit>(&v, "msknCuit"), CuitAgente);
    Escribir(Control<QLineEdit>(&v, "mskAno"), "2024");
    Escribir(Control<QLineEdit>(&v, "mskMes"), "03");
    Marcar(v, true, true, false);
    dialogos->responder(vbYes).responder(vbOK).responder(vbOK);
    Control<QPushButton>(&v, "cmdAceptar")->click();
    ASSERT_EQ(dialogos->cajas.size(), 3);
    EXPECT_TRUE(dialogos->cajas[1].texto.startsWith("Número de error: ")) << dialogos->cajas[1].texto.toStdString();
    EXPECT_TRUE(dialogos->cajas[1].texto.endsWith("\rCerrarPercepciones"));
    EXPECT_EQ(dialogos->cajas[1].icono, Icono::Exclamacion);
    EXPECT_EQ(dialogos->cajas[2].texto, "Se eliminaron:\r5 Retenciones,\r0 Percepciones y\r0 Pagos a cuenta.\r");
    EXPECT_EQ(Cantidad("0719Percep"), 4);
    EXPECT_EQ(Cantidad("0719Reten", QStringLiteral("nCuit = %1").arg(NumeroAgente)), 2);
}
