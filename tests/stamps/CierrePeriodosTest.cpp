// The period closing: what each kind deletes and marks, the refusals before
// anything is deleted, the confirmation, and a closing that fails half-way.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "AgentesSellosPrueba.h"
#include "core/Globales.h"
#include "core/listas/ListaSeleccion.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/principal/FabricaVentanas.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaMascara.h"
#include "stamps/CierrePeriodos.h"
#include "stamps/Sellos.h"
#include "stamps/frmP351.h"

namespace {
using namespace AgentesSellos;

// The refusal text for a missing stored return. Several refusal cases and the car-registry test
// compare a box's text to it exactly, so any change to the wording in the closing must be made
// here too.
const QString falta = QStringLiteral("No se puede realizar el cierre de retenciones porque falta emitir la "
                                     "Declaración Jurada y Generar el diskette para ZRT.");

// Drives the frmP351 window with its boxes and counts closed returns. The rest comes from
// PruebaAgentesSellos: C, Cantidad, Abrir, Foco, Textos and the scripted dialogos.
class Cierre : public PruebaAgentesSellos {
protected:
    // Fills the boxes without running their steps, then presses "&Aceptar".
    void Cerrar(qint64 cuit, const QString& ano, const QString& mes, bool retenciones = true, bool autos = false) {
        // A zero cuit leaves the box empty instead of writing "0".
        C<CajaMascara>("msknCuit")->asignarTexto(cuit ? QString::number(cuit) : QString());
        C<CajaMascara>("mskAno")->asignarTexto(ano);
        C<CajaMascara>("mskMes")->asignarTexto(mes);
        C<QCheckBox>("chkRetenciones")->setChecked(retenciones);
        // Only the chosen option is checked. The other one is assumed to be cleared by the radio
        // buttons' exclusivity.
        C<QRadioButton>(autos ? "OptAut" : "OptEsc")->setChecked(true);
        // The click runs the window's own checks and, when they pass, its confirmation. So the
        // caller must queue the box answers beforehand.
        C<QPushButton>("cmdAceptar")->click();
    }
    // Counts the agent's returns of that period that have nCierre = 1. sec is pasted into the SQL
    // unchanged. The default "1=1" matches every sequence, while "nSec = 0" keeps only the first
    // return.
    qlonglong Cerradas(qint64 cuit, int periodo, const QString& sec = "1=1") {
        return Cantidad("DDJJSell", QStringLiteral("nCuit = %1 AND nPeriRet = %2 AND nCierre = 1 AND %3")
                                        .arg(cuit).arg(periodo).arg(sec));
    }
};

// What stays of the other periods and agents while every kind closes May.
TEST_F(Cierre, CadaTipoBorraSusRegistrosYMarcaSusDeclaraciones) {
    // Each row calls CerrarRetenciones directly, without the window. tipo is the agent's kind, and
    // autos picks the car part of a kind-4 agent. The rows run in order against one database. The
    // two mixed rows depend on that order: after the deeds close, one May return is still open,
    // and the car row then closes it.
    struct Caso {
        const char* nombre;
        qint64 cuit;
        int tipo;
        bool autos;
        long borrados;
        const char* tabla;          // the agent's records left in that table afterwards
        qlonglong quedan;
        const char* cerradas;       // the returns of May marked closed
        qlonglong cantidadCerradas;
        qlonglong abiertas;         // returns of May still open
    } casos[] = {
        {"escribano_ambos_tipos_de_escritura", Escribano, 1, false, 3, "SellEscr", 1, "1=1", 1, 0},
        {"automotor_por_mes_de_percepcion_con_anulados", Automotor, 2, false, 3, "SellAuto", 1, "1=1", 2, 0},
        {"varios_por_mes_del_sello", Varios, 3, false, 3, "SellVros", 1, "1=1", 1, 0},
        {"mixto_escribanos_primero", Mixto, 4, false, 2, "SellEscr", 0, "nSec = 0", 1, 1},
        {"mixto_automotores_despues", Mixto, 4, true, 1, "SellAuto", 0, "nSec > 0", 1, 0},
    };
    for (const Caso& c : casos) {
        // borrados counts the deleted records, and errores must stay empty for a closing that
        // succeeds.
        const ResultadoCierre r = CerrarRetenciones(BD(), c.cuit, Mayo, c.tipo, c.autos);
        EXPECT_TRUE(r.errores.isEmpty()) << c.nombre;
        EXPECT_EQ(r.borrados, c.borrados) << c.nombre;
        EXPECT_EQ(Cantidad(c.tabla, QStringLiteral("nCuit = %1").arg(c.cuit)), c.quedan) << c.nombre;
        EXPECT_EQ(Cerradas(c.cuit, Mayo, c.cerradas), c.cantidadCerradas) << c.nombre;
        // IFNULL counts a return whose nCierre was never set as open.
        EXPECT_EQ(Cantidad("DDJJSell", QStringLiteral("nCuit = %1 AND nPeriRet = %2 AND IFNULL(nCierre, 0) = 0")
                                           .arg(c.cuit).arg(Mayo)),
                  c.abiertas)
            << c.nombre;
    }
    // The other months stay: April's deed and stamp, June's receipt; April's return stays open.
    EXPECT_EQ(Cantidad("SellEscr", QStringLiteral("nCuit = %1 AND nPeriRet = 202404").arg(Escribano)), 1);
    // The April stamp survives May's closing, which shows that miscellaneous stamps are closed by
    // the month of their stamp date.
    EXPECT_EQ(Cantidad("SellVros", QStringLiteral("fFecSello = '2024-04-30'")), 1);
    // Receipt 1004 belongs to June, so closing May leaves it.
    EXPECT_EQ(Cantidad("SellAuto", QStringLiteral("nRecibo = 1004")), 1);
    // Closing May marks only May's returns. April's return keeps nCierre unset or 0.
    EXPECT_EQ(Cerradas(Escribano, 202404), 0);
}

// A second closing of a period that has already been closed deletes nothing, because its records
// are gone, but it still marks the return.
TEST_F(Cierre, OtraVezNoBorraNadaYVuelveAMarcar) {
    ASSERT_EQ(CerrarRetenciones(BD(), Escribano, Mayo, 1, false).borrados, 3);
    // Clears the mark on every return, not only the notary's, so the second call has something to
    // mark again.
    Sql("UPDATE DDJJSell SET nCierre = 0");
    const ResultadoCierre r = CerrarRetenciones(BD(), Escribano, Mayo, 1, false);
    EXPECT_TRUE(r.errores.isEmpty());
    EXPECT_EQ(r.borrados, 0);
    EXPECT_EQ(Cerradas(Escribano, Mayo), 1);
}

// Each case opens a fresh window and expects exactly one box. If a case raised a confirmation
// instead, the ASSERT would stop the test at that case.
TEST_F(Cierre, RechazosAntesDeBorrar) {
    struct Caso {
        const char* nombre;
        qint64 cuit;
        const char* ano;
        const char* mes;
        bool retenciones, autos;
        QString mensaje;
        Icono icono;
        const char* foco;   // "" when the focus is not moved
    } casos[] = {
        {"cuit_invalido", 20123456780, "2024", "5", true, false, "C.U.I.T. Inválido.", Icono::Critico, "msknCuit"},
        {"sin_anio", Escribano, "", "5", true, false, "Año Inválido.", Icono::Critico, "mskAno"},
        {"sin_mes", Escribano, "2024", "", true, false, "Mes Inválido.", Icono::Critico, "mskMes"},
        {"retenciones_sin_tildar", Escribano, "2024", "5", false, false, "Tipo de cierre inválido.", Icono::Critico, ""},
        {"periodo_posterior_a_la_ultima_declaracion", Escribano, "2024", "6", true, false, falta, Icono::Informacion, ""},
        {"periodo_anterior_sin_declaracion_guardada", Escribano, "2024", "3", true, false, falta, Icono::Informacion, ""},
        {"mixto_sin_declaracion_de_su_tipo", Mixto, "2024", "4", true, true, falta, Icono::Informacion, ""},
        {"agente_sin_tipo", Tipo0, "2024", "5", true, false, "El Agente no esta habilitado para la operación.",
         Icono::Critico, ""},
        {"sin_fila_de_agente", SinFila, "2024", "5", true, false, falta, Icono::Informacion, ""},
    };
    // Leaves the mixed agent with only its first return and moves it to April. April's car part
    // (autos) then has no return of its own kind to close against.
    Sql("DELETE FROM DDJJSell WHERE nCuit = ? AND nSec > 0", {Mixto});
    Sql("UPDATE DDJJSell SET nPeriRet = 202404 WHERE nCuit = ?", {Mixto});
    // Records in all three record tables, compared after the loop to show that no refused case
    // deleted anything.
    const qlonglong antes = Cantidad("SellEscr") + Cantidad("SellAuto") + Cantidad("SellVros");
    for (const Caso& c : casos) {
        Abrir<frmP351>();
        // Cleared so that cajas[0] is this case's box.
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        Cerrar(c.cuit, QString::fromLatin1(c.ano), QString::fromLatin1(c.mes), c.retenciones, c.autos);
        ASSERT_EQ(dialogos->cajas.size(), 1) << c.nombre;
        EXPECT_EQ(dialogos->cajas[0].texto, c.mensaje) << c.nombre;
        EXPECT_EQ(dialogos->cajas[0].icono, c.icono) << c.nombre;
        EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Cierre de Períodos")) << c.nombre;
        // An empty foco skips the focus check, since those refusals do not move it.
        if (*c.foco) {
            EXPECT_EQ(Foco(), QString::fromLatin1(c.foco)) << c.nombre;
        }
    }
    EXPECT_EQ(Cantidad("SellEscr") + Cantidad("SellAuto") + Cantidad("SellVros"), antes);
    // No case marked any return closed, not even one whose checks got past the CUIT.
    EXPECT_EQ(Cantidad("DDJJSell", "nCierre = 1"), 0);
}

// The confirmation shows the month exactly as typed: "5" gives "(5/2024)", not "05".
TEST_F(Cierre, ConfirmacionConElMesComoSeTecleo) {
    Abrir<frmP351>();
    dialogos->responder(vbNo);
    Cerrar(Escribano, QStringLiteral("2024"), QStringLiteral("5"));
    ASSERT_EQ(dialogos->cajas.size(), 1);
    const CajaRegistrada& c = dialogos->cajas[0];
    EXPECT_EQ(c.texto, QStringLiteral("Esta operación eliminará todos los comprobantes de retenciones correspondientes \n"
                                      "al período (5/2024). \n"
                                      "Asegúrese de haber emitido antes las DDJJ, planillas de detalles y generado los "
                                      "diskettes correspondientes.\n"
                                      "¿Está seguro de cerrar el período?"));
    EXPECT_EQ(c.titulo, QStringLiteral("Confirmación"));
    EXPECT_EQ(c.icono, Icono::Pregunta);
    EXPECT_EQ(c.botones, Botones::SiNo);
    // The default button is No, so an accidental Enter keeps the records.
    EXPECT_EQ(c.predeterminado, vbNo);
    // "No" changes nothing.
    EXPECT_EQ(Cantidad("SellEscr", QStringLiteral("nCuit = %1").arg(Escribano)), 4);
    EXPECT_EQ(Cerradas(Escribano, Mayo), 0);

    // "Sí": an earlier period with its return stored is accepted; the count is announced.
    dialogos->cajas.clear();
    // Queues Yes for the confirmation and OK for the result box that follows it.
    dialogos->responder(vbYes).responder(vbOK);
    Cerrar(Escribano, QStringLiteral("2024"), QStringLiteral("4"));
    // April held one deed, so the count of 4 drops to 3 and the message reports 1.
    EXPECT_EQ(Textos().last(), QStringLiteral("Se eliminaron 1 Retenciones"));
    EXPECT_EQ(dialogos->cajas.last().icono, Icono::Informacion);
    EXPECT_EQ(dialogos->cajas.last().titulo, QStringLiteral("Cierre de Períodos"));
    EXPECT_EQ(Cerradas(Escribano, 202404), 1);
    EXPECT_EQ(Cantidad("SellEscr", QStringLiteral("nCuit = %1").arg(Escribano)), 3);
}

// The update fails after the delete: nothing stays deleted, the engine's error is shown as the closing shows it.
TEST_F(Cierre, FalloTrasElBorradoNoPierdeRegistros) {
    // The trigger aborts every update of DDJJSell. The deletion has already run when the return is
    // marked, and it must be undone.
    Sql("CREATE TRIGGER sin_cierre BEFORE UPDATE ON DDJJSell BEGIN SELECT RAISE(ABORT, 'actualización impedida'); END");
    Abrir<frmP351>();
    // Three answers are queued, one each for the confirmation, the error box and the final count.
    dialogos->responder(vbYes).responder(vbOK).responder(vbOK);
    Cerrar(Escribano, QStringLiteral("2024"), QStringLiteral("5"));
    ASSERT_EQ(dialogos->cajas.size(), 3);
    // Only the shape of the error text is fixed: it has three lines, starting with "Número de
    // error: " and ending with the name of the failing step. The engine's own message is in the
    // middle line.
    EXPECT_TRUE(dialogos->cajas[1].texto.startsWith(QStringLiteral("Número de error: "))) << dialogos->cajas[1].texto.toStdString();
    EXPECT_TRUE(dialogos->cajas[1].texto.endsWith(QStringLiteral("\nCerrarRetenciones")));
    EXPECT_EQ(dialogos->cajas[1].texto.count(u'\n'), 2);
    EXPECT_EQ(dialogos->cajas[1].icono, Icono::Exclamacion);
    // After the rollback the announced count is 0, not the 3 that were deleted before the failure.
    EXPECT_EQ(dialogos->cajas[2].texto, QStringLiteral("Se eliminaron 0 Retenciones"));
    // All three May deeds of the notary are back.
    EXPECT_EQ(Cantidad("SellEscr", QStringLiteral("nCuit = %1 AND nPeriRet = %2").arg(Escribano).arg(Mayo)), 3);
    EXPECT_EQ(Cerradas(Escribano, Mayo), 0);
}

// A car registry files one return per due date (May: 10, 17, 24, 31; returns
// stored for the 10th and the 24th). A receipt that falls to a due date without
// its return keeps the whole closing out; one perceived on or after the
// month's last due date belongs to June's first return and stays.
TEST_F(Cierre, AutomotorCadaVencimientoConRecibosNecesitaSuDeclaracion) {
    // One receipt, number 1500, is added per case with the given perception date. anulado sets
    // nAnulado, and admitido says whether May may be closed.
    struct Caso {
        const char* nombre;
        qint64 cuit;
        bool autos;
        const char* fPercep;   // the added receipt's perception date
        int anulado;
        bool admitido;
    } casos[] = {
        {"recibo_del_vencimiento_17_sin_declaracion", Automotor, false, "2024-05-12", 0, false},
        {"recibo_el_dia_del_vencimiento_10_es_del_17", Automotor, false, "2024-05-10", 0, false},
        {"mixto_automotores_sin_declaracion_de_los_vencimientos_10_y_31", Mixto, true, "2024-05-25", 0, false},
        // Admitted ones last: each closes May.
        {"anulado_del_vencimiento_17_no_la_exige", Automotor, false, "2024-05-12", 1, true},
        {"recibo_tras_el_ultimo_vencimiento_queda", Automotor, false, "2024-05-31", 0, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removes the previous case's receipt, so each case sees only its own.
        Sql("DELETE FROM SellAuto WHERE nRecibo = 1500");
        // The perception date is also used as the date granted.
        Sql("INSERT INTO SellAuto (nCuit, nRecibo, fOtorgam, fPercep, cDominio, nTotImpu, nAnulado, cCodNat) "
            "VALUES (?, 1500, ?, ?, 'ZZ999ZZ', 300, ?, 'AU')",
            {c.cuit, QString::fromLatin1(c.fPercep), QString::fromLatin1(c.fPercep), c.anulado});
        // Every car receipt, so a refused case can show that nothing was deleted.
        const qlonglong antes = Cantidad("SellAuto");
        Abrir<frmP351>();
        dialogos->cajas.clear();
        // An admitted case gets Yes for the confirmation and OK for the count. A refused case gets
        // only the OK for the falta box.
        if (c.admitido)
            dialogos->responder(vbYes).responder(vbOK);
        else
            dialogos->responder(vbOK);
        Cerrar(c.cuit, QStringLiteral("2024"), QStringLiteral("5"), true, c.autos);
        if (!c.admitido) {
            // The refusal is the only box, so no confirmation was shown before it.
            EXPECT_EQ(Textos(), QStringList{falta});
            EXPECT_EQ(Cantidad("SellAuto"), antes);
            EXPECT_EQ(Cantidad("DDJJSell", "nCierre = 1"), 0);
            continue;
        }
        ASSERT_EQ(dialogos->cajas.size(), 2);
        // The added receipt survives only when perceived on 2024-05-31, the last due date. Any
        // earlier date is deleted with the rest of May.
        EXPECT_EQ(Cantidad("SellAuto", QStringLiteral("nCuit = %1 AND nRecibo = 1500").arg(c.cuit)),
                  QString(c.fPercep) == "2024-05-31" ? 1 : 0);
        // None of the agent's receipts perceived before the 31st remain.
        EXPECT_EQ(Cantidad("SellAuto", QStringLiteral("nCuit = %1 AND fPercep < '2024-05-31'").arg(c.cuit)), 0);
    }
}

// A car registry's month with no due date in the calendar: no return of the
// month declares a receipt, so the closing of its stored return deletes none.
TEST_F(Cierre, AutomotorSinVencimientosEnElCalendarioNoBorraRecibos) {
    // Removes the calendar rows that, per this test's comment, hold the car-registry due dates, so
    // May has none.
    Sql("DELETE FROM \"0719CalFis\" WHERE ImpCod = 4 AND CptoCod = 12");
    const QString delAgente = QStringLiteral("nCuit = %1").arg(Automotor);
    const qlonglong antes = Cantidad("SellAuto", delAgente);
    // There must be May receipts; otherwise an unchanged count would prove nothing.
    ASSERT_GT(Cantidad("SellAuto", delAgente + " AND fPercep >= '2024-05-01' AND fPercep < '2024-06-01'"), 0);
    Abrir<frmP351>();
    dialogos->responder(vbYes).responder(vbOK);
    Cerrar(Automotor, QStringLiteral("2024"), QStringLiteral("5"));
    // The second box reports the count. value(1) yields an empty string instead of failing when
    // there is no second box.
    EXPECT_EQ(Textos().value(1), QStringLiteral("Se eliminaron 0 Retenciones"));
    EXPECT_EQ(Cantidad("SellAuto", delAgente), antes);
    // Both stored May returns of the car registry are marked closed even though no receipt was
    // deleted.
    EXPECT_EQ(Cerradas(Automotor, Mayo), 2);
}

TEST_F(Cierre, AgenteYMarcoDelTipoCuatro) {
    Abrir<frmP351>();
    // Opening the window sets the agent filter to 9. BaseSellos puts it back to 0 after each test.
    EXPECT_EQ(TipoSelloFiltro(), 9);
    EXPECT_FALSE(C<QGroupBox>("Frm4")->isVisible());
    EXPECT_TRUE(C<QRadioButton>("OptEsc")->isChecked());
    Escribir(C("msknCuit"), QString::number(Mixto));
    EXPECT_EQ(C<QLabel>("lblcRazSoc")->text(), QStringLiteral("Escribania Mixta"));
    EXPECT_EQ(Foco(), QStringLiteral("mskAno"));
    // Going by the comment on this line, the check is the one made when the year box gets the
    // focus.
    EXPECT_TRUE(C<QGroupBox>("Frm4")->isVisible());   // read when the year box got the focus
    C<QPushButton>("cmdSalir")->setFocus();
    Escribir(C("msknCuit"), QString::number(Escribano));
    EXPECT_FALSE(C<QGroupBox>("Frm4")->isVisible());
    // A CUIT that fails the check: the message with the caption, the box kept for correction.
    dialogos->responder(vbOK);
    Escribir(C("msknCuit"), QStringLiteral("20123456780"));
    // This text has a lowercase "inválido", unlike the "C.U.I.T. Inválido." of the Accept check in
    // RechazosAntesDeBorrar. Leaving the box and accepting use different texts.
    EXPECT_EQ(Textos().last(), QStringLiteral("C.U.I.T. inválido."));
    EXPECT_EQ(dialogos->cajas.last().titulo, QStringLiteral("Cierre de Períodos"));
    EXPECT_EQ(Foco(), QStringLiteral("msknCuit"));
    // The name label is cleared when the CUIT is refused.
    EXPECT_TRUE(C<QLabel>("lblcRazSoc")->text().isEmpty());
    C<CajaMascara>("msknCuit")->asignarTexto(QString());
    C<QPushButton>("cmdAyuda")->click();
    ASSERT_EQ(ayudaPrueba->pedidos.size(), 1);
    // The help file is looked up under the program's folder, with context 11.
    EXPECT_EQ(ayudaPrueba->pedidos[0].archivo, CarpetaPrograma() + QStringLiteral("zrt-sellos.hlp"));
    EXPECT_EQ(ayudaPrueba->pedidos[0].contexto, 11);
    // F1 from any control of the window opens the same section.
    QTest::keyClick(C("mskAno"), Qt::Key_F1);
    ASSERT_EQ(ayudaPrueba->pedidos.size(), 2);
    EXPECT_EQ(ayudaPrueba->pedidos[1].archivo, CarpetaPrograma() + QStringLiteral("zrt-sellos.hlp"));
    EXPECT_EQ(ayudaPrueba->pedidos[1].contexto, 11);
}

// Ctrl+C opens the taxpayer list of registered taxpayers and agents; its answer fills CUIT and name.
TEST_F(Cierre, CtrlCAbreLaListaDeAgentes) {
    Abrir<frmP351>();
    // Set to 1 here, then seen as 0 inside the list, which shows that the window resets it before
    // opening.
    frmPContribuyentes::setTipoContribuyente(1);
    C<CajaMascara>("msknCuit")->asignarTexto(QString::number(Escribano));
    C("mskAno")->setFocus();
    QString elegido;
    // Runs when the modal list opens. It records the current row's nCuit, formatted by TextoCuit,
    // and answers with it.
    AlAbrirseModal<ListaSeleccion>([&elegido](ListaSeleccion* lista) {
        EXPECT_EQ(frmPContribuyentes::TipoContribuyente(), 0);
        elegido = TextoCuit(lista->Modelo().registros().valor(lista->FilaActual(), QStringLiteral("nCuit")));
        lista->Responder();
    });
    QTest::keyClick(C("mskAno"), Qt::Key_C, Qt::ControlModifier);
    // Pending events run before the boxes are read.
    QCoreApplication::processEvents();
    ASSERT_FALSE(elegido.isEmpty());
    // The CUIT box holds the chosen row's CUIT digits.
    EXPECT_EQ(C<CajaMascara>("msknCuit")->digitos(), elegido);
    EXPECT_FALSE(C<QLabel>("lblcRazSoc")->text().isEmpty());
    // Choosing from the list raises no box.
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

TEST_F(Cierre, VentanasRegistradas) {
    RegistrarVentanasSellos();
    // Registering the stamp windows makes both names known to the window factory.
    EXPECT_TRUE(VentanaRegistrada(QStringLiteral("frmP351")));
    EXPECT_TRUE(VentanaRegistrada(QStringLiteral("frmP391")));
}

}  // namespace
