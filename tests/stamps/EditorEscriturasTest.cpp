/*
 * Tests the two deed-entry windows, FrmP470 and FrmP471, through their controls, with message
 * boxes answered from a script. The tests cover the key checks in field order and each window's
 * field checks before confirmation. They also cover the tax and total recomputed when a box is
 * left, saving and deleting, the agent kinds accepted, a save against a locked database, the deed
 * selector, the help contexts and the taxpayer list. The fixture seeds natures of each calculation
 * kind for both operation types. Clave fills the key and leaves the day box, so the key checks
 * run; Naturaleza and Otorgada fill the remaining fields. Today is 2002-08-20 in these tests.
 */
#include "EditorSellosPrueba.h"
#include "core/Globales.h"
#include "core/listas/ListaSeleccion.h"
#include "core/principal/FabricaVentanas.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "stamps/EditorEscrituras.h"
#include "stamps/FrmSellEscr.h"
#include "stamps/Sellos.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <memory>

namespace {

using namespace SellosPrueba;

class Escrituras : public EditorSellosPrueba {
protected:
    void SetUp() override {
        EditorSellosPrueba::SetUp();
        // nTipoCalc 1 rows carry a rate, 2 rows a fixed amount (nature F makes the tax 150,00),
        // and 3 rows are exempt. The same codes repeat for operation type 2, whose deeds the
        // windows must leave alone.
        Sql("INSERT INTO SellNat (cCodNat, nTipoOper, cDesNat, nTipoCalc, nValor) VALUES "
            "('C', 1, 'Compraventa', 1, 1.2), ('F', 1, 'Fija', 2, 150), ('E', 1, 'Exenta', 3, 0), "
            "('C', 2, 'Contrato', 1, 1), ('F', 2, 'Fija otra', 2, 80)");
    }

public:   // the case tables' steps use them
    // Fills the key without running any step, then leaves the day box.
    void Clave(qint64 cuit, int ano, int mes, const QString& esc, const QString& folio, int dia) {
        // The masks are filled without running their steps. Zero values leave a box empty.
        C<CajaMascara>("msknCuit")->asignarTexto(cuit ? QString::number(cuit) : QString());
        C<CajaMascara>("mskAno")->asignarTexto(ano ? QString::number(ano) : QString());
        C<CajaMascara>("mskMes")->asignarTexto(mes ? QString::number(mes) : QString());
        C("TxtEscritura")->setText(esc);
        C("TxtFolio")->setText(folio);
        // The day box gets the focus before its text is set. The Tab then leaves it, which runs
        // the key check.
        C("TxtDia")->setFocus(Qt::TabFocusReason);
        C("TxtDia")->setText(dia ? QString::number(dia) : QString());
        QTest::keyClick(C("TxtDia"), Qt::Key_Tab);
    }
    // Picks that code in the nature combo.
    void Naturaleza(const char* codigo) { Elegir("DBCNaturaleza", codigo); }
    // An other deed with its nature, granted on that date in Rosario.
    void Otorgada(const char* naturaleza, const QDate& fecha) {
        Naturaleza(naturaleza);
        C<CajaFecha>("TxtFOtor")->setFecha(fecha);
        C("TxtLugar")->setText(QStringLiteral("Rosario"));
    }
};

}  // namespace

// Each case breaks one field of an otherwise valid key. The focus lands on the box that caused the
// message. 1990 passes while 1989 is refused, and a folio only has to start with digits. A date
// after today (the 21st of August) moves the focus to the month, not the day.
TEST_F(Escrituras, ValidoClaveEnOrden) {
    struct Caso {
        const char* nombre;
        qint64 cuit;
        int ano, mes;
        const char* esc;
        const char* folio;
        int dia;
        const char* mensaje;   // "" none
        const char* foco;
    } casos[] = {
        {"sin_cuit", 0, 2002, 7, "1", "1", 5, "Debe ingresar un C.U.I.T.", "msknCuit"},
        {"anio_1989", kNotario, 1989, 7, "1", "1", 5, "El año debe ser mayor a 1990.", "mskAno"},
        {"anio_1990_pasa", kNotario, 1990, 7, "1", "1", 5, "", ""},
        {"mes_13", kNotario, 2002, 13, "1", "1", 5, "Debe ingresar un mes valido. (1..12)", "mskMes"},
        {"escritura_en_blanco", kNotario, 2002, 7, "  ", "1", 5, "Debe ingresar una Escritura.", "TxtEscritura"},
        {"folio_de_letras", kNotario, 2002, 7, "1", "ab", 5, "Debe ingresar un Folio valido.", "TxtFolio"},
        {"folio_que_empieza_con_digitos", kNotario, 2002, 7, "1", "12a", 5, "", ""},
        {"dia_32", kNotario, 2002, 7, "1", "1", 32, "Debe ingresar un día valido (1..31)", "TxtDia"},
        {"31_de_junio", kNotario, 2002, 6, "1", "1", 31, "Debe ingresar un Año, mes y dia válido.", "TxtDia"},
        {"dia_futuro_del_mes", kNotario, 2002, 8, "1", "1", 21, "El Año, mes y dia no pueden ser mayor a la fecha actual.",
         "mskMes"},
        {"hoy_pasa", kNotario, 2002, 8, "1", "1", 20, "", ""},
    };
    for (const Caso& c : casos) {
        Abrir<FrmP470>();
        dialogos->cajas.clear();
        // OK is queued only when a box is expected. With no box expected, UltimaCaja is compared
        // with an empty text.
        if (*c.mensaje)
            dialogos->responder(vbOK);
        Clave(c.cuit, c.ano, c.mes, QString::fromUtf8(c.esc), QString::fromUtf8(c.folio), c.dia);
        EXPECT_EQ(UltimaCaja(), QString::fromUtf8(c.mensaje)) << c.nombre;
        if (*c.mensaje) {
            EXPECT_EQ(dialogos->cajas.last().icono, Icono::Critico) << c.nombre;
            // The key checks use the caption "ZRT-Zeroze" with the critical icon.
            EXPECT_EQ(dialogos->cajas.last().titulo, QStringLiteral("ZRT-Zeroze")) << c.nombre;
            EXPECT_EQ(Foco(), QString::fromLatin1(c.foco)) << c.nombre;
        }
    }
}

TEST_F(Escrituras, ValidoTodoPorVentana) {
    struct Caso {
        const char* nombre;
        bool otras;
        int mes;   // of the period (today is 2002-08-20)
        std::function<void(Escrituras&)> preparar;
        const char* mensaje;   // "" the confirmation comes (answered No)
        const char* foco;
    } casos[] = {
        {"470_sin_naturaleza", false, 7, [](Escrituras&) {}, "Debe ingresar una Naturaleza.", "DBCNaturaleza"},
        {"470_valor_cero", false, 7, [](Escrituras& t) { t.Naturaleza("C"); t.Escribir("TxtVigente", "5"); },
         "Debe ingresar Valor Operación", "TxtValor"},
        {"470_valuacion_cero", false, 7, [](Escrituras& t) { t.Naturaleza("C"); t.Escribir("TxtValor", "5"); },
         "Debe ingresar la Valuación Vigente", "TxtVigente"},
        {"470_valor_fijo_admite_ceros", false, 7, [](Escrituras& t) { t.Naturaleza("F"); }, "", ""},
        {"471_sin_fecha", true, 7, [](Escrituras& t) { t.Naturaleza("C"); t.C<CajaFecha>("TxtFOtor")->vaciar(); },
         "Debe ingresar una fecha de otorgamiento.", "TxtFOtor"},
        {"471_fecha_futura", true, 7,
         [](Escrituras& t) { t.Naturaleza("C"); t.C<CajaFecha>("TxtFOtor")->setFecha(QDate(2002, 8, 21)); },
         "La fecha de otorgamiento debe ser menor a hoy.", "TxtFOtor"},
        {"471_mes_siguiente_al_periodo", true, 7,
         [](Escrituras& t) { t.Naturaleza("C"); t.C<CajaFecha>("TxtFOtor")->setFecha(QDate(2002, 8, 1)); },
         "El año y mes de la fecha de otorgamiento no puede ser mayor al período.", "TxtFOtor"},
        {"471_sin_lugar", true, 7,
         [](Escrituras& t) { t.Naturaleza("C"); t.C<CajaFecha>("TxtFOtor")->setFecha(QDate(2002, 6, 30)); },
         "Debe ingresar un Lugar.", "TxtLugar"},
        {"471_importe_cero", true, 7,
         [](Escrituras& t) { t.Otorgada("C", QDate(2002, 7, 1)); }, "Debe ingresar un Importe Documento.", "TxtValor"},
        {"471_monto_cero", true, 7,
         [](Escrituras& t) {
             t.Otorgada("C", QDate(2002, 7, 1));
             t.Escribir("TxtValor", "5");
         },
         "Debe ingresar un Monto Imponible.", "TxtVigente"},
        {"471_valor_fijo_hoy_pasa", true, 8,
         [](Escrituras& t) { t.Otorgada("F", QDate(2002, 8, 20)); }, "", ""},
    };
    for (const Caso& c : casos) {
        if (c.otras)
            Abrir<FrmP471>();
        else
            Abrir<FrmP470>();
        // Each case starts from a valid key: the notary, 2002, the case's month, deed 1, folio 1
        // and day 5.
        Clave(kNotario, 2002, c.mes, QStringLiteral("1"), QStringLiteral("1"), 5);
        c.preparar(*this);
        dialogos->cajas.clear();
        // A failing check gets OK. When every check passes, the confirmation gets No, so nothing
        // is saved.
        dialogos->responder(*c.mensaje ? vbOK : vbNo);
        C<QPushButton>("cmdAct")->click();
        if (*c.mensaje) {
            EXPECT_EQ(UltimaCaja(), QString::fromUtf8(c.mensaje)) << c.nombre;
            EXPECT_EQ(Foco(), QString::fromLatin1(c.foco)) << c.nombre;
        } else {
            EXPECT_EQ(UltimaCaja(), QStringLiteral("Confirma la actualización?.")) << c.nombre;
        }
    }
}

TEST_F(Escrituras, ImpuestoYTotalAlSalirDeCadaCaja) {
    Abrir<FrmP470>();
    Clave(kNotario, 2002, 7, QStringLiteral("1"), QStringLiteral("1"), 5);
    // Leaving the box formats the amount with two decimals and a decimal comma.
    Escribir("TxtValor", "1000");
    EXPECT_EQ(C("TxtValor")->text(), QStringLiteral("1000,00"));
    Escribir("TxtVigente", "800");
    Escribir("TxtAlicuota", "2");
    EXPECT_EQ(C("TxtAlicuota")->text(), QStringLiteral("2,00"));
    // 2 % of the 1000 operation value gives 20,00. The lower 800 valuation is not used.
    EXPECT_EQ(C("TxtImpuesto")->text(), QStringLiteral("20,00"));
    EXPECT_EQ(Foco(), QStringLiteral("TxtFojas"));   // the tax box is skipped under "Alicuota."
    Escribir("TxtFojas", "5.5");
    EXPECT_EQ(C("TxtFojas")->text(), QStringLiteral("5,50"));
    // The total is tax plus sheets: 20,00 + 5,50 = 25,50.
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("25,50"));

    // Exempt: the tax goes to 0 and the rate box is locked showing "Exento". The total, 5,50, is
    // the sheets alone.
    C<QRadioButton>("Opt3")->click();
    EXPECT_EQ(C("TxtImpuesto")->text(), QStringLiteral("0,00"));
    EXPECT_EQ(C("TxtAlicuota")->text(), QStringLiteral("Exento"));
    EXPECT_FALSE(C("TxtAlicuota")->isEnabled());
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("5,50"));
    C<QRadioButton>("Opt1")->click();
    EXPECT_EQ(C("TxtAlicuota")->text(), QString());
    EXPECT_EQ(C("TxtImpuesto")->text(), QStringLiteral("0,00"));
    C<QRadioButton>("Opt2")->click();
    EXPECT_EQ(C("TxtAlicuota")->text(), QStringLiteral("0,00"));
    // The point is turned into a comma, but the text is not padded, so 33,3 + 5,50 gives a total
    // of 38,80.
    Escribir("TxtImpuesto", "33.3");   // typed only under "Valor Fijo"; real estate leaves it as typed
    EXPECT_EQ(C("TxtImpuesto")->text(), QStringLiteral("33,3"));
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("38,80"));
}

TEST_F(Escrituras, OtrasEscriturasFormateanElImpuestoYVaciaLaAlicuotaFija) {
    Abrir<FrmP471>();
    EXPECT_EQ(C<CajaFecha>("TxtFOtor")->fecha(), QDate(2002, 8, 20));   // opens at today
    Clave(kNotario, 2002, 8, QStringLiteral("1"), QStringLiteral("1"), 5);
    C<QRadioButton>("Opt2")->click();
    EXPECT_EQ(C("TxtAlicuota")->text(), QString());
    Escribir("TxtImpuesto", "33.3");
    // The other-deeds window pads the same typed tax to two decimals.
    EXPECT_EQ(C("TxtImpuesto")->text(), QStringLiteral("33,30"));
}

TEST_F(Escrituras, NaturalezaDeValorFijoGuardaAlicuotaCero) {
    Abrir<FrmP470>();
    Clave(kNotario, 2002, 7, QStringLiteral("1"), QStringLiteral("1"), 5);
    Escribir("TxtAlicuota", "3");
    Naturaleza("F");
    EXPECT_TRUE(C<QRadioButton>("Opt2")->isChecked());
    // The fixed-value nature sets the tax to its 150 and switches to the second option. The rate
    // typed before is ignored.
    EXPECT_EQ(C("TxtImpuesto")->text(), QStringLiteral("150,00"));
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("150,00"));
    dialogos->responder(vbYes).responder(vbOK);
    C<QPushButton>("cmdAct")->click();
    EXPECT_EQ(UltimaCaja(), QStringLiteral("Actualización realizada correctamente."));
    const Registros r = BD().Consultar(QStringLiteral("SELECT nTipoCalc, nAlicuota, nImpuesto, nTotImpu FROM SellEscr"));
    ASSERT_EQ(r.cantidad(), 1);
    // Saved with calculation kind 2 and a rate of 0, even though 3 had been typed.
    EXPECT_EQ(r.valor(0, 0).toInt(), 2);
    EXPECT_EQ(r.valor(0, 1).toDouble(), 0.0);
    EXPECT_EQ(r.valor(0, 2).toDouble(), 150.0);
    // Agent and period stay for the next deed; the deed fields are cleared.
    EXPECT_EQ(C<CajaMascara>("msknCuit")->digitos(), QString::number(kNotario));
    EXPECT_EQ(C<CajaMascara>("mskAno")->digitos(), QStringLiteral("2002"));
    EXPECT_EQ(C("TxtEscritura")->text(), QString());
    EXPECT_FALSE(C<QPushButton>("cmdEliminar")->isEnabled());
}

// A rate typed and "&Actualizar" pressed by Alt+A: the rate box's leave step runs first.
TEST_F(Escrituras, AltAGuardaElImpuestoRecalculado) {
    Abrir<FrmP470>();
    Clave(kNotario, 2002, 7, QStringLiteral("1"), QStringLiteral("1"), 5);
    Naturaleza("C");
    Escribir("TxtValor", "823");
    Escribir("TxtVigente", "100");
    // The rate is typed without leaving the box, so only the access key can trigger its leave
    // step.
    auto* tasa = C("TxtAlicuota");
    tasa->setFocus(Qt::TabFocusReason);
    tasa->selectAll();
    QTest::keyClicks(tasa, QStringLiteral("1.5"));
    dialogos->responder(vbYes).responder(vbOK);
    // Through the window, as the platform delivers keys, so the access key is seen.
    QTest::keyClick(ventana_->windowHandle(), Qt::Key_A, Qt::AltModifier);
    // Waits at most 100 × 20 ms for the confirmation and the result box.
    for (int i = 0; i < 100 && dialogos->cajas.size() < 2; ++i)
        QTest::qWait(20);   // the access key's click is animated
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[1].texto, QStringLiteral("Actualización realizada correctamente."));
    // 1,5 % of 823 is 12,345, stored rounded as 12.35. Had the leave step not run, the stored tax
    // would not match the typed rate.
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT nImpuesto FROM SellEscr")).toDouble(), 12.35);
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT nAlicuota FROM SellEscr")).toDouble(), 1.5);
    // The next deed of the period is typed at once.
    EXPECT_EQ(ventana_->focusWidget(), C("TxtEscritura"));
}

TEST_F(Escrituras, ApostrofeGuardadoEncontradoYBorrado) {
    Abrir<FrmP470>();
    Clave(kNotario, 2002, 7, QStringLiteral("1'2"), QStringLiteral("3"), 5);
    Naturaleza("E");
    dialogos->responder(vbYes).responder(vbOK);
    C<QPushButton>("cmdAct")->click();
    // The typed apostrophe is stored as an acute accent.
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT cEscritura FROM SellEscr")).toString(), QStringLiteral("1´2"));
    // The same deed of the other kind stays when this one is deleted.
    Sql("INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, nTipoOper) VALUES (?, 200207, '1´2', '3', 5, 2)",
        {kNotario});
    // Typing the apostrophe again finds the stored deed, which is shown exempt and can be deleted.
    Clave(kNotario, 2002, 7, QStringLiteral("1'2"), QStringLiteral("3"), 5);
    EXPECT_TRUE(C<QPushButton>("cmdEliminar")->isEnabled());
    EXPECT_EQ(C("TxtAlicuota")->text(), QStringLiteral("Exento"));
    dialogos->cajas.clear();
    dialogos->responder(vbYes).responder(vbOK);
    C<QPushButton>("cmdEliminar")->click();
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("Confirma la eliminación?."));
    EXPECT_EQ(dialogos->cajas[0].predeterminado, vbNo);
    EXPECT_EQ(dialogos->cajas[1].texto, QStringLiteral("Eliminación realizada correctamente."));
    // Only the operation-type-1 deed is deleted. The type-2 row with the same number and folio
    // stays.
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM SellEscr WHERE nTipoOper = 1")).toInt(), 0);
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM SellEscr WHERE nTipoOper = 2")).toInt(), 1);
}

TEST_F(Escrituras, TiposDeAgente) {
    struct Caso {
        const char* nombre;
        qint64 cuit;
        const char* mensaje;   // "" none
        const char* razon;     // the name label afterwards
    } casos[] = {
        {"tipo_0", kTipo0, "No corresponde al agente realizar este tipo de retenciones.", ""},
        {"tipo_1", kNotario, "", "AGENTE 1"},
        {"tipo_2", kTipo2, "No corresponde al agente realizar este tipo de retenciones.", ""},
        {"tipo_3", kTipo3, "No corresponde al agente realizar este tipo de retenciones.", ""},
        {"tipo_4", kTipo4, "", "AGENTE 4"},
        {"sin_fila_de_contribuyente_calla_y_conserva_el_nombre", kSinFila, "", "ANTERIOR"},
        {"cuit_invalido", 20123456787, "C.U.I.T. Inválido.", ""},
    };
    for (const Caso& c : casos) {
        Abrir<FrmP470>();
        // A name is set beforehand, to see whether the window replaces it, clears it or keeps it.
        C<QLabel>("lblcRazSoc")->setText(QStringLiteral("ANTERIOR"));
        dialogos->cajas.clear();
        if (*c.mensaje)
            dialogos->responder(vbOK);
        Escribir("msknCuit", QString::number(c.cuit));
        EXPECT_EQ(UltimaCaja(), QString::fromUtf8(c.mensaje)) << c.nombre;
        EXPECT_EQ(C<QLabel>("lblcRazSoc")->text(), QString::fromLatin1(c.razon)) << c.nombre;
        // A refused agent or CUIT empties the CUIT box. An accepted one moves the focus on to the
        // year.
        if (*c.mensaje)
            EXPECT_EQ(C<CajaMascara>("msknCuit")->digitos(), QString()) << c.nombre;
        else
            EXPECT_EQ(Foco(), QStringLiteral("mskAno")) << c.nombre;
    }
}

// Another user holds the write lock: the error is shown, nothing is said to be saved, the window keeps its content.
TEST_F(Escrituras, GuardarConLaBaseBloqueada) {
    Abrir<FrmP470>();
    Clave(kNotario, 2002, 7, QStringLiteral("1"), QStringLiteral("1"), 5);
    Naturaleza("F");
    // A second connection to the same file keeps an uncommitted insert open while the window
    // saves, which holds the write lock.
    BaseDatos otro;
    otro.Abrir(BD().Ruta(), ClaveBDPrueba());
    otro.IniciarTransaccion();
    otro.Ejecutar(QStringLiteral("INSERT INTO SellClas (nClasSell, cDesClas) VALUES (9, 'x')"));
    dialogos->cajas.clear();
    dialogos->responder(vbYes).responder(vbOK);
    C<QPushButton>("cmdAct")->click();
    // The transaction is undone and the connection closed only after the click, so the lock is
    // held for the whole save.
    otro.DeshacerTransaccion();
    otro.Cerrar();
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[1].titulo, QStringLiteral("Error"));
    // The second box is the error, with the caption "Error", after the confirmation was answered
    // Yes. No success text is shown.
    EXPECT_EQ(dialogos->cajas[1].icono, Icono::Informacion);
    EXPECT_EQ(C("TxtEscritura")->text(), QStringLiteral("1"));
    EXPECT_EQ(C("TxtImpuesto")->text(), QStringLiteral("150,00"));
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM SellEscr")).toInt(), 0);
}

TEST_F(Escrituras, SelectorCargaLaEscrituraElegida) {
    // The stored total is 0 on purpose, to show that the window recomputes it.
    Sql("INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, cCodNat, nImpDoc, nMonto, nTipoCalc, nAlicuota, "
        "nImpuesto, nFojas, nTotImpu, nTipoOper) VALUES (?, 200207, 'ABC', '12', 5, 'C', 100000, 150000, 1, 1.2, 1800, 25.5, 0, 1)",
        {kNotario});
    Abrir<FrmP470>();
    C<CajaMascara>("msknCuit")->asignarTexto(QString::number(kNotario));
    // Runs when the selector opens and picks its current deed.
    AlAbrirseModal<FrmSellEscr>([](FrmSellEscr* sel) { Control<QPushButton>(sel, "cmdSeleccionar")->click(); });
    C<QPushButton>("CmdSel")->click();
    // The month comes from the stored period 200207.
    EXPECT_EQ(C<CajaMascara>("mskMes")->digitos(), QStringLiteral("7"));
    EXPECT_EQ(C("TxtEscritura")->text(), QStringLiteral("ABC"));
    EXPECT_EQ(C("TxtDia")->text(), QStringLiteral("5"));
    EXPECT_EQ(C("TxtAlicuota")->text(), QStringLiteral("1,20"));
    // 1800 + 25,50 = 1825,50.
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("1825,50"));   // tax + sheets, not the stored total
    EXPECT_TRUE(C<QPushButton>("cmdEliminar")->isEnabled());
}

TEST(RegistroSellos, LasDosVentanasSeRegistran) {
    // Both factories are removed afterwards, so later tests start without them.
    RegistrarVentanasSellos();
    EXPECT_TRUE(VentanaRegistrada(QStringLiteral("FrmP470")));
    EXPECT_TRUE(VentanaRegistrada(QStringLiteral("FrmP471")));
    QuitarFabricaVentana(QStringLiteral("FrmP470"));
    QuitarFabricaVentana(QStringLiteral("FrmP471"));
}

TEST_F(Escrituras, AyudaEnSuContexto) {
    Abrir<FrmP470>();
    C<QPushButton>("cmdAyuda")->click();
    Abrir<FrmP471>();
    QTest::keyClick(v()->windowHandle(), Qt::Key_F1);
    ASSERT_EQ(ayudaPrueba->pedidos.size(), 2);
    // The help context is 59 for the deed window and 60 for the other-deeds window.
    EXPECT_EQ(ayudaPrueba->pedidos[0].contexto, 59);
    EXPECT_EQ(ayudaPrueba->pedidos[1].contexto, 60);
}

// "..." on an ordinary click opens the taxpayer list filtered to notaries; its answer fills CUIT and name.
TEST_F(Escrituras, ListaDeContribuyentesLlenaElAgente) {
    Abrir<FrmP470>();
    // Opening FrmP470 sets the agent filter to 1.
    EXPECT_EQ(TipoSelloFiltro(), 1);
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) {
        EXPECT_EQ(lista->CantidadFilas(), 2);   // kinds 1 and 4 only
        lista->Responder();
    });
    // Press and release are sent separately, as an ordinary click.
    QTest::mousePress(C<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
    QTest::mouseRelease(C<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(C<CajaMascara>("msknCuit")->digitos(), QString::number(kNotario));
    // The answer fills the agent's name and moves the focus to the year, without any box.
    EXPECT_EQ(C<QLabel>("lblcRazSoc")->text(), QStringLiteral("AGENTE 1"));
    EXPECT_EQ(Foco(), QStringLiteral("mskAno"));
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

// A stored calculation kind outside 1 to 3 (imported) loads its amounts and leaves the option as it was.
TEST_F(Escrituras, TipoDeCalculoDesconocidoCargaSinFallar) {
    Sql("INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, nImpDoc, nMonto, nTipoCalc, nImpuesto, nFojas, "
        "nTipoOper) VALUES (?, 200207, '9', '9', 9, 10, 20, 7, 1.5, 2, 1)",
        {kNotario});
    Abrir<FrmP470>();
    // The second option is chosen first, to see that loading kind 7 leaves it untouched.
    C<QRadioButton>("Opt2")->click();
    Clave(kNotario, 2002, 7, QStringLiteral("9"), QStringLiteral("9"), 9);
    EXPECT_TRUE(C<QRadioButton>("Opt2")->isChecked());
    EXPECT_EQ(C("TxtVigente")->text(), QStringLiteral("20,00"));
    // The total is the stored tax plus sheets: 1,5 + 2 = 3,50.
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("3,50"));
    EXPECT_TRUE(C<QPushButton>("cmdEliminar")->isEnabled());
}
