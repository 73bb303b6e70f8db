/*
 * Tests the window for stamps of kind 3 agents (FrmP472) through its controls against a test
 * database, covering tax calculation, nature-driven options, sequence proposals, key and detail
 * validation, saving, loading, changing and deleting. The fixture seeds natures in SetUp and adds
 * helpers that fill the key, fill a full stamp, seed stored stamps, confirm a save and list stored
 * sequences. Each test opens a fresh window before acting. Scripted dialog answers are queued in
 * `dialogos` before the action that shows the boxes, and the recorded boxes are checked
 * afterwards.
 */
#include "EditorSellosPrueba.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "stamps/FrmP472.h"
#include "stamps/FrmP473.h"
#include "stamps/FrmSellVros.h"

#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <functional>

namespace {

using namespace SellosPrueba;

class Varios : public EditorSellosPrueba {
protected:
    void SetUp() override {
        EditorSellosPrueba::SetUp();
        // Only the rows with nTipoOper 4 belong to this window: choosing "A" later selects Opt1
        // with 2,50 from the first row, not the kind 3 "Auto" row with calculation 2. nTipoCalc 1,
        // 2 and 3 map to the Opt1, Opt2 and Opt3 radio buttons.
        Sql("INSERT INTO SellNat (cCodNat, nTipoOper, cDesNat, nTipoCalc, nValor) VALUES "
            "('A', 4, 'Pagaré', 1, 2.5), ('F', 4, 'Fijo', 2, 20), ('E', 4, 'Exento', 3, 0), ('A', 3, 'Auto', 2, 99)");
    }

public:
    // The agent of kind 3 with the key of a stamp on screen, without running any step.
    void Clave(const QDate& fecha, const QString& ident, const QString& secuencia) {
        // The controls are set directly, not typed, so no exit handler runs. Callers can then
        // trigger exactly one step, such as leaving the sequence box.
        C<CajaMascara>("msknCuit")->asignarTexto(QString::number(kTipo3));
        C<CajaFecha>("TxtFecha")->setFecha(fecha);
        C("TxtIdent")->setText(ident);
        C("TxtSecuencia")->setText(secuencia);
    }
    // A valid stamp on screen: key, nature "A", a person with a CUIT, amount 1000 at 2,50.
    void Llenar() {
        Clave(QDate(2002, 8, 1), QStringLiteral("S-1"), QStringLiteral("0"));
        auto* nat = C<QComboBox>("DBCNaturaleza");
        nat->setCurrentIndex(nat->findData(QStringLiteral("A")));
        C("TxtnDoc")->setText(QString::number(kNotario));
        C("TxtApyNom")->setText(QStringLiteral("PEREZ JUAN"));
        C("TxtMonto")->setText(QStringLiteral("1000,00"));
        C("TxtAlicuota")->setText(QStringLiteral("2,50"));
    }
    // Stores a fixed-value stamp (nature F, tax 20) for the kind 3 agent, giving the
    // sequence-proposal and picker tests existing rows to find.
    void Sembrar(const char* fecha, const QString& ident, int secuencia) {
        Sql("INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen, cCodNat, cEncuadre, cApyNom, nTipoDoc, nNroDoc, "
            "nMonto, nTipoCalc, nAlicuota, nImpuesto) VALUES (?, ?, ?, ?, 'F', 'ENC', 'GOMEZ', 1, 12345678, 500, 2, 0, 20)",
            {kTipo3, QString::fromLatin1(fecha), ident, secuencia});
    }
    // Confirms the save and expects its success.
    void Guardar() {
        // Old boxes are cleared so UltimaCaja reflects only this save. The answers queue in the
        // order the boxes appear: vbYes for the confirmation, then vbOK for the success message.
        dialogos->cajas.clear();
        dialogos->responder(vbYes).responder(vbOK);
        C<QPushButton>("cmdAct")->click();
        EXPECT_EQ(UltimaCaja(), QStringLiteral("Actualización realizada correctamente."));
    }
    // Returns entries such as "S-1/0", ordered by identification and then sequence, so a whole set
    // of stored keys can be compared in one check.
    QStringList Secuencias() {
        QStringList r;
        for (const QVariantList& f :
             BD().Consultar(QStringLiteral("SELECT IdSello, nSecuen FROM SellVros ORDER BY IdSello, nSecuen")).filas)
            r << f[0].toString() + QLatin1Char('/') + f[1].toString();
        return r;
    }
};

}  // namespace

// Each case expects a tax for the amount under the chosen option. For example, 1000 at 2.5 % gives
// 25,00 and 333.33 at 1 % gives 3,33. In the third case, 11 at 1.5 % is 0.165, and the expected
// 0,17 shows the half cent rounds up even though the binary double lies just below it.
TEST_F(Varios, ImpuestoSegunLaOpcion) {
    using Paso = std::function<void(Varios&)>;
    struct Caso {
        const char* nombre;
        Paso preparar;
        const char* monto;
        const char* impuesto;
        const char* foco;   // after entering the tax box
    } casos[] = {
        {"alicuota_2_50", [](Varios& t) { t.Escribir("TxtAlicuota", QStringLiteral("2.5")); }, "1000", "25,00", "cmdAct"},
        {"alicuota_1_de_333_33", [](Varios& t) { t.Escribir("TxtAlicuota", QStringLiteral("1")); }, "333.33", "3,33",
         "cmdAct"},
        {"medio_centavo_que_el_binario_baja", [](Varios& t) { t.Escribir("TxtAlicuota", QStringLiteral("1.5")); }, "11",
         "0,17", "cmdAct"},
        {"valor_fijo_de_la_naturaleza_se_conserva", [](Varios& t) { t.Elegir("DBCNaturaleza", "F"); }, "500", "20,00",
         "TxtImpuesto"},
        {"exento", [](Varios& t) { t.C<QRadioButton>("Opt3")->click(); }, "500", "0,00", "cmdAct"},
    };
    for (const Caso& c : casos) {
        Abrir<FrmP472>();
        c.preparar(*this);
        Escribir("TxtMonto", QString::fromLatin1(c.monto));
        // The tax must already be computed when the amount is typed, before the tax box is
        // touched.
        EXPECT_EQ(C("TxtImpuesto")->text(), QString::fromLatin1(c.impuesto)) << c.nombre;
        // Entering the tax box by tab shows whether it can be edited. Only the fixed-value nature
        // keeps the focus there; in the other cases focus moves on to cmdAct. Either way, the
        // shown tax must be unchanged.
        C("TxtImpuesto")->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(Foco(), QString::fromLatin1(c.foco)) << c.nombre;
        EXPECT_EQ(C("TxtImpuesto")->text(), QString::fromLatin1(c.impuesto)) << c.nombre;
    }
}

TEST_F(Varios, NaturalezaEligeLaOpcion) {
    Abrir<FrmP472>();
    EXPECT_EQ(TipoSelloFiltro(), 3);
    // Each nature selects the option of its nTipoCalc. Rate natures show their rate, fixed ones
    // clear and disable the rate box and show the value as tax, and exempt ones show "Exento" and
    // zero tax.
    Elegir("DBCNaturaleza", "A");
    EXPECT_TRUE(C<QRadioButton>("Opt1")->isChecked());
    EXPECT_EQ(C("TxtAlicuota")->text(), QStringLiteral("2,50"));
    Elegir("DBCNaturaleza", "F");
    EXPECT_TRUE(C<QRadioButton>("Opt2")->isChecked());
    EXPECT_EQ(C("TxtAlicuota")->text(), QString());
    EXPECT_FALSE(C("TxtAlicuota")->isEnabled());
    EXPECT_EQ(C("TxtImpuesto")->text(), QStringLiteral("20,00"));
    Elegir("DBCNaturaleza", "E");
    EXPECT_TRUE(C<QRadioButton>("Opt3")->isChecked());
    EXPECT_EQ(C("TxtAlicuota")->text(), QStringLiteral("Exento"));
    EXPECT_EQ(C("TxtImpuesto")->text(), QStringLiteral("0,00"));
    // Switching back to Opt1 by hand clears the rate and re-enables the box rather than restoring
    // 2,50.
    C<QRadioButton>("Opt1")->click();
    EXPECT_EQ(C("TxtAlicuota")->text(), QString());
    EXPECT_TRUE(C("TxtAlicuota")->isEnabled());
}

TEST_F(Varios, ExentoGuardaAlicuotaEImpuestoCero) {
    Abrir<FrmP472>();
    Llenar();
    // A stale non-zero tax is set first, so the test proves that choosing Opt3 stores calculation
    // 3 with both rate and tax at zero.
    C("TxtImpuesto")->setText(QStringLiteral("25,00"));
    C<QRadioButton>("Opt3")->click();
    Guardar();
    const Registros r = BD().Consultar(QStringLiteral("SELECT nTipoCalc, nAlicuota, nImpuesto FROM SellVros"));
    ASSERT_EQ(r.cantidad(), 1);
    EXPECT_EQ(r.valor(0, 0).toInt(), 3);
    EXPECT_EQ(r.valor(0, 1).toDouble(), 0.0);
    EXPECT_EQ(r.valor(0, 2).toDouble(), 0.0);
}

TEST_F(Varios, SecuenciaPropuesta) {
    // With sequences 0 and 5 stored for S-1, the proposal is the highest plus one (6), not the
    // first gap. An identification with no rows gets 0.
    Sembrar("2002-08-01", QStringLiteral("S-1"), 0);
    Sembrar("2002-08-01", QStringLiteral("S-1"), 5);
    // Stored with an acute accent. The last case types an apostrophe and still finds it, getting 2
    // + 1 = 3, so the typed key is converted the way it is saved before the look-up.
    Sembrar("2002-08-01", QStringLiteral("A´B"), 2);
    struct Caso {
        const char* nombre;
        qint64 cuit;
        QDate fecha;
        const char* ident;
        const char* secuencia;
    } casos[] = {
        {"ninguna_guardada", kTipo3, QDate(2002, 8, 1), "S-2", "0"},
        {"cero_y_cinco_guardadas", kTipo3, QDate(2002, 8, 1), "S-1", "6"},
        {"identificacion_con_blancos", kTipo3, QDate(2002, 8, 1), "  S-1 ", "6"},
        {"otra_fecha", kTipo3, QDate(2002, 8, 2), "S-1", "0"},
        {"otro_agente", kTipo2, QDate(2002, 8, 1), "S-1", "0"},
        {"apostrofe_como_se_guarda", kTipo3, QDate(2002, 8, 1), "A'B", "3"},
    };
    // Rows must match agent, date and identification. Surrounding blanks in the typed
    // identification are ignored, and a different date or agent restarts at 0.
    for (const Caso& c : casos) {
        Abrir<FrmP472>();
        C<CajaMascara>("msknCuit")->asignarTexto(QString::number(c.cuit));
        C<CajaFecha>("TxtFecha")->setFecha(c.fecha);
        C("TxtSecuencia")->setText(QStringLiteral("44"));   // a typed sequence is replaced
        Escribir("TxtIdent", QString::fromUtf8(c.ident));
        EXPECT_EQ(C("TxtSecuencia")->text(), QString::fromLatin1(c.secuencia)) << c.nombre;
    }
}

// Each case breaks one key part and then leaves the sequence box. Exactly one critical box must
// appear, focus must go to the faulty part, and the window must reset identification, sequence,
// name and nature. The date box returns to 2002-08-20, one day before the rejected future date.
TEST_F(Varios, ClaveInvalidaAlSalirDeLaSecuenciaVaciaClaveYDetalle) {
    struct Caso {
        const char* nombre;
        qint64 cuit;
        QDate fecha;
        const char* ident;
        const char* mensaje;
        const char* foco;
    } casos[] = {
        {"sin_cuit", 0, QDate(2002, 8, 1), "S-1", "Debe ingresar un C.U.I.T.", "msknCuit"},
        {"sin_fecha", kTipo3, QDate(), "S-1", "Debe ingresar una fecha.", "TxtFecha"},
        {"fecha_futura", kTipo3, QDate(2002, 8, 21), "S-1", "La fecha de sello debe ser menor o igual a la actual.",
         "TxtFecha"},
        {"sin_identificacion", kTipo3, QDate(2002, 8, 1), " ", "Debe ingresar una Identificación.", "TxtIdent"},
    };
    for (const Caso& c : casos) {
        Abrir<FrmP472>();
        Llenar();
        // A zero CUIT in a case means an empty mask, not the digit zero.
        C<CajaMascara>("msknCuit")->asignarTexto(c.cuit ? QString::number(c.cuit) : QString());
        C<CajaFecha>("TxtFecha")->setFecha(c.fecha);
        C("TxtIdent")->setText(QString::fromLatin1(c.ident));
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        Escribir("TxtSecuencia", QStringLiteral("3"));
        ASSERT_EQ(dialogos->cajas.size(), 1) << c.nombre;
        EXPECT_EQ(UltimaCaja(), QString::fromUtf8(c.mensaje)) << c.nombre;
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico) << c.nombre;
        EXPECT_EQ(Foco(), QString::fromLatin1(c.foco)) << c.nombre;
        EXPECT_EQ(C("TxtIdent")->text(), QString()) << c.nombre;
        EXPECT_EQ(C("TxtSecuencia")->text(), QString()) << c.nombre;
        EXPECT_EQ(C<CajaFecha>("TxtFecha")->fecha(), QDate(2002, 8, 20)) << c.nombre;
        EXPECT_EQ(C("TxtApyNom")->text(), QString()) << c.nombre;
        EXPECT_EQ(C<QComboBox>("DBCNaturaleza")->currentIndex(), -1) << c.nombre;
        EXPECT_EQ(C<QComboBox>("CmbTDoc")->currentText(), QStringLiteral("5 - CUIT")) << c.nombre;
    }
}

TEST_F(Varios, ValidoTodoEnOrden) {
    using Paso = std::function<void(Varios&)>;
    // Builds a step that overwrites one text box after Llenar has filled a valid stamp.
    const auto texto = [](const char* caja, const char* valor) {
        return Paso([caja, valor](Varios& t) { t.C(caja)->setText(QString::fromLatin1(valor)); });
    };
    // Builds a step that sets the document type by combo index and the number. Index 4 is CUIT,
    // whose check digit is verified, while index 0 (DNI) and index 3 accept any number.
    const auto documento = [](int indice, const char* numero) {
        return Paso([indice, numero](Varios& t) {
            t.C<QComboBox>("CmbTDoc")->setCurrentIndex(indice);
            t.C("TxtnDoc")->setText(QString::fromLatin1(numero));
        });
    };
    // Cases run in validation order, each with the expected message and focus. An empty message
    // means the stamp passes, and a fixed value with a zero amount passes while a rate does not.
    const QList<CasoGuardar<Varios>> casos{
        {"sin_identificacion", texto("TxtIdent", ""), "Debe ingresar una Identificación.", "TxtIdent"},
        {"sin_naturaleza", [](Varios& t) { t.C<QComboBox>("DBCNaturaleza")->setCurrentIndex(-1); },
         "Debe ingresar una Naturaleza.", "DBCNaturaleza"},
        {"documento_cero", texto("TxtnDoc", "0"), "Debe ingresar un nro.de documento.", "TxtnDoc"},
        {"cuit_con_digito_equivocado", documento(4, "20123456787"), "Cuit Invalido.", "TxtnDoc"},
        {"dni_admite_cualquier_numero", documento(0, "123"), "", ""},
        {"otros_admite_cualquier_numero", documento(3, "20123456787"), "", ""},
        {"sin_nombre", texto("TxtApyNom", "  "), "Debe ingresar un Apellido y Nombre.", "TxtApyNom"},
        {"alicuota_sin_monto", texto("TxtMonto", "0,00"), "Debe ingresar un Monto.", "TxtMonto"},
        {"valor_fijo_sin_monto_pasa", [](Varios& t) {
             t.C<QRadioButton>("Opt2")->click();
             t.C("TxtMonto")->setText(QStringLiteral("0,00"));
         },
         "", ""},
    };
    ComprobarAntesDeGuardar<FrmP472>(casos);
    // No case leaves a row, not even those that pass validation.
    EXPECT_EQ(Cantidad(QStringLiteral("SellVros")), 0);
}

// Three stamps of one date and identification with the proposed sequences, one found by the picker, changed and deleted.
TEST_F(Varios, TresSellosElegidoCambiadoYBorrado) {
    Abrir<FrmP472>();
    // Typing the agent moves focus to the date. The agent stays after each save and focus returns
    // to the identification, so several stamps can be entered in a row.
    Escribir("msknCuit", QString::number(kTipo3));
    EXPECT_EQ(Foco(), QStringLiteral("TxtFecha"));
    for (const char* nombre : {"UNO", "DOS", "TRES"}) {
        C<CajaFecha>("TxtFecha")->setFecha(QDate(2002, 8, 1));
        Escribir("TxtIdent", QStringLiteral("O'K"));
        Escribir("TxtSecuencia", C("TxtSecuencia")->text());   // the proposal, kept
        Elegir("DBCNaturaleza", "A");
        Escribir("TxtEncuadre", QStringLiteral("Art. 5"));
        C<QComboBox>("CmbTDoc")->setCurrentIndex(0);
        Escribir("TxtnDoc", QStringLiteral("12345678"));
        Escribir("TxtApyNom", QString::fromLatin1(nombre));
        Escribir("TxtMonto", QStringLiteral("1000"));
        Guardar();
        EXPECT_EQ(Foco(), QStringLiteral("TxtIdent")) << nombre;
        EXPECT_EQ(C<CajaMascara>("msknCuit")->digitos(), QString::number(kTipo3)) << nombre;
    }
    // The typed apostrophe is stored as an acute accent, and the kept proposals give consecutive
    // sequences 0, 1, 2.
    EXPECT_EQ(Secuencias(), QStringList({"O´K/0", "O´K/1", "O´K/2"}));
    const Registros r = BD().Consultar(QStringLiteral(
        "SELECT fFecSello, cCodNat, cEncuadre, cApyNom, nTipoDoc, nNroDoc, nMonto, nTipoCalc, nAlicuota, nImpuesto "
        "FROM SellVros WHERE nSecuen = 1"));
    ASSERT_EQ(r.cantidad(), 1);
    // Rate 2.5 on 1000 stores tax 25 with calculation 1. Document type index 0 is stored as type
    // 1.
    EXPECT_EQ(r.filas[0], QVariantList({QStringLiteral("2002-08-01"), QStringLiteral("A"), QStringLiteral("Art. 5"),
                                        QStringLiteral("DOS"), 1, 12345678, 1000.0, 1, 2.5, 25.0}));

    // The handler runs when the picker opens modally. It selects the second grid row (sequence 1)
    // and confirms, so the window loads that stamp.
    AlAbrirseModal<FrmSellVros>([](FrmSellVros* s) {
        s->grilla()->setCurrentIndex(s->grilla()->model()->index(1, 0));
        Control<QPushButton>(s, "cmdSeleccionar")->click();
    });
    C<QPushButton>("CmdSel")->click();
    // Returns activation to the stamp window after the modal picker closes, before its controls
    // are read.
    Reactivar();
    EXPECT_EQ(C("TxtIdent")->text(), QStringLiteral("O´K"));
    EXPECT_EQ(C("TxtSecuencia")->text(), QStringLiteral("1"));
    EXPECT_EQ(C<CajaFecha>("TxtFecha")->fecha(), QDate(2002, 8, 1));
    EXPECT_EQ(C("TxtApyNom")->text(), QStringLiteral("DOS"));
    EXPECT_EQ(C<QComboBox>("CmbTDoc")->currentText(), QStringLiteral("1 - DNI"));
    EXPECT_EQ(C("TxtAlicuota")->text(), QStringLiteral("2,50"));
    // Delete is enabled only once a stored stamp has been loaded.
    EXPECT_TRUE(C<QPushButton>("cmdEliminar")->isEnabled());

    // Saving a loaded stamp updates it in place, so the row count stays 3 and the name is kept.
    C<QRadioButton>("Opt2")->click();
    Escribir("TxtImpuesto", QStringLiteral("7"));
    Guardar();
    EXPECT_EQ(Cantidad(QStringLiteral("SellVros")), 3);
    const Registros c = BD().Consultar(
        QStringLiteral("SELECT nTipoCalc, nAlicuota, nImpuesto, cApyNom FROM SellVros WHERE nSecuen = 1"));
    EXPECT_EQ(c.filas[0], QVariantList({2, 0.0, 7.0, QStringLiteral("DOS")}));

    // Loaded again by typing its key (the apostrophe as typed), then deleted: its sequences 0 and 2 stay.
    Clave(QDate(2002, 8, 1), QStringLiteral("O'K"), QString());
    Escribir("TxtSecuencia", QStringLiteral("1"));
    EXPECT_TRUE(C<QRadioButton>("Opt2")->isChecked());
    EXPECT_EQ(C("TxtImpuesto")->text(), QStringLiteral("7,00"));
    dialogos->cajas.clear();
    dialogos->responder(vbYes).responder(vbOK);
    C<QPushButton>("cmdEliminar")->click();
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("Confirma la eliminación?."));
    // The confirmation defaults to No, so only an explicit Yes deletes.
    EXPECT_EQ(dialogos->cajas[0].predeterminado, vbNo);
    EXPECT_EQ(dialogos->cajas[1].texto, QStringLiteral("Eliminación realizada correctamente."));
    EXPECT_EQ(Secuencias(), QStringList({"O´K/0", "O´K/2"}));
    // After the delete, the window no longer holds a stored stamp, so delete is disabled again.
    EXPECT_FALSE(C<QPushButton>("cmdEliminar")->isEnabled());

    // A stamp shown but deleted by another user meanwhile.
    Clave(QDate(2002, 8, 1), QStringLiteral("O'K"), QString());
    Escribir("TxtSecuencia", QStringLiteral("2"));
    ASSERT_TRUE(C<QPushButton>("cmdEliminar")->isEnabled());
    // The row vanishes after it was loaded and delete was enabled. The delete step must then
    // report it missing instead of succeeding.
    Sql("DELETE FROM SellVros WHERE nSecuen = 2");
    dialogos->cajas.clear();
    dialogos->responder(vbOK);
    C<QPushButton>("cmdEliminar")->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(UltimaCaja(), QStringLiteral("No se encontro el sello."));
}

// A database error in a look-up is shown as the stamp windows show errors, and the window stays usable.
TEST_F(Varios, ErrorDeLaBaseEnUnaBusquedaSeMuestra) {
    // Each case hides one table by renaming it, so a look-up in that step fails. It covers both
    // FrmP473 and this window.
    struct Caso {
        const char* nombre;
        bool autos;
        const char* tabla;
        std::function<void(Varios&)> paso;
    } casos[] = {
        {"autos_carga_del_recibo", true, "SellAuto",
         [](Varios& t) {
             t.C<CajaMascara>("msknCuit")->asignarTexto(QString::number(kTipo2));
             t.Escribir("TxtRecibo", QStringLiteral("15"));
         }},
        {"autos_naturaleza", true, "SellAuto", [](Varios& t) { t.Elegir("DBCNat", "A"); }},
        {"varios_propuesta_de_secuencia", false, "SellVros",
         [](Varios& t) {
             t.Clave(QDate(2002, 8, 1), QString(), QString());
             t.Escribir("TxtIdent", QStringLiteral("S-1"));
         }},
        {"varios_carga_del_sello", false, "SellVros",
         [](Varios& t) {
             t.Clave(QDate(2002, 8, 1), QStringLiteral("S-1"), QString());
             t.Escribir("TxtSecuencia", QStringLiteral("0"));
         }},
    };
    for (const Caso& c : casos) {
        if (c.autos)
            Abrir<FrmP473>();
        else
            Abrir<FrmP472>();
        // The table is renamed back before any ASSERT, so a failing case cannot leave later cases
        // or tests without it.
        Sql(QStringLiteral("ALTER TABLE %1 RENAME TO Apartada").arg(QString::fromLatin1(c.tabla)));
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        c.paso(*this);
        Sql(QStringLiteral("ALTER TABLE Apartada RENAME TO %1").arg(QString::fromLatin1(c.tabla)));
        ASSERT_EQ(dialogos->cajas.size(), 1) << c.nombre;
        EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Error")) << c.nombre;
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion) << c.nombre;
        // The error arrives as a single box titled "Error" with the information icon, and the
        // window stays open.
        EXPECT_TRUE(v()->isVisible()) << c.nombre;
    }
}
