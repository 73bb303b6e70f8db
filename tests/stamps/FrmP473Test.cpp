/*
 * Tests the car-registry stamp window FrmP473 and, alongside it, the various-stamps window
 * FrmP472, reaching every control by its object name through the EditorSellosPrueba fixture. The
 * Autos fixture seeds natures and one vehicle valuation. Its helpers then fill the screen without
 * running leave steps (Llenar), store a receipt row directly (Sembrar), read a row back (Fila,
 * Columna), or load a receipt through the receipt box (Cargar). Each test queues answers on
 * dialogos before clicking a button, because the windows ask and report through message boxes. It
 * then checks the recorded boxes, the control texts and the SellAuto rows. Modal pickers are
 * handled by registering AlAbrirseModal before the click and calling Reactivar after it returns.
 */
#include "platform/ui/CaracteresControl.h"
#include "EditorSellosPrueba.h"
#include "core/Globales.h"
#include "core/listas/ListaSeleccion.h"
#include "core/principal/FabricaVentanas.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "stamps/FrmP472.h"
#include "stamps/FrmP473.h"
#include "stamps/FrmSellAutos.h"
#include "stamps/FrmSellAutos2.h"
#include "stamps/Sellos.h"

#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <functional>

namespace {

using namespace SellosPrueba;

// Fixture shared by every TEST_F below; it adds car-registry reference data on top of the base
// stamp fixture's agents and tables.
class Autos : public EditorSellosPrueba {
protected:
    // The base SetUp must run first so the database and tables exist before these inserts.
    void SetUp() override {
        EditorSellosPrueba::SetUp();
        // Natures T, N and V share operation kind 3 and are the ones the car tests choose. T also
        // appears under kind 4 with value 9, yet a saved T receipt stores rate 1.5, the kind 3
        // value. V uses calculation kind 2 with value 20, which the nature test expects to see as
        // a rate of 20,00.
        Sql("INSERT INTO SellNat (cCodNat, nTipoOper, cDesNat, nTipoCalc, nValor) VALUES "
            "('T', 3, 'Transferencia', 1, 1.5), ('N', 3, 'Inscripción', 1, 3), ('V', 3, 'Prenda', 2, 20), "
            "('T', 4, 'Pagaré', 1, 9)");
        // This single valuation row is what the vehicle picker returns, so choosing from it fills
        // brand FIAT, model "UNO S 1.3" and type "SEDAN 4 PTAS".
        Sql("INSERT INTO ValVehic (marca, tipo, descripcio, id_marca, id_tipo, \"99\") VALUES "
            "('FIAT', 'SEDAN 4 PTAS', 'UNO S 1.3', 1, 1, 9000)");
    }

public:
    // A valid receipt 15 of the car registry on screen, without running any step.
    void Llenar(qint64 recibo = 15) {
        // asignarTexto and setText only set the text, unlike Escribir, so no CUIT check, receipt
        // lookup or tax recalculation runs. The tax and total below are typed as already computed:
        // 25000 at 1,50 % is 375,00.
        C<CajaMascara>("msknCuit")->asignarTexto(QString::number(kTipo2));
        C<QLabel>("lblcRazSoc")->setText(QStringLiteral("AGENTE 2"));
        // Receipt 15 is not stored unless a test seeds it, so saving from this state inserts a new
        // row.
        C("TxtRecibo")->setText(QString::number(recibo));
        C("TxtDominio")->setText(QStringLiteral("ABC123"));
        C("TxtMarca")->setText(QStringLiteral("FIAT"));
        C("TxtModelo")->setText(QStringLiteral("UNO"));
        C("TxtTipo")->setText(QStringLiteral("SEDAN"));
        C("TxtAno")->setText(QStringLiteral("1999"));
        // The nature is chosen by its item data (the nature code), not by the shown description.
        auto* nat = C<QComboBox>("DBCNat");
        nat->setCurrentIndex(nat->findData(QStringLiteral("T")));
        C("TxtTasacion")->setText(QStringLiteral("25000,00"));
        C("TxtAlicuota")->setText(QStringLiteral("1,50"));
        C("TxtImpuesto")->setText(QStringLiteral("375,00"));
        C<QLabel>("LblTotal")->setText(QStringLiteral("375,00"));
    }
    // A stored receipt of the car registry, every column set.
    void Sembrar(qint64 recibo, int anulado = 0) {
        // Columns are listed in table order, so a whole row read by Fila can be compared position
        // by position. Total 470 is tax 450 plus surcharge 12 plus folios 8. Only the CUIT, the
        // receipt and the annulled mark vary.
        Sql("INSERT INTO SellAuto (nCuit, nRecibo, fOtorgam, fPercep, cDominio, cMarca, cModelo, cTipo, nAno, cObserv, "
            "nImpPact, nTasacion, nAlicuota, nImpuesto, nRecargo, nFojas, nTotImpu, nAnulado, cCodNat) VALUES "
            "(?, ?, '2002-07-01', '2002-07-02', 'XYZ 987', 'FORD', 'KA', 'COUPE', 2001, 'NOTA', 30000, 25000, 1.5, 450, 12, "
            "8, 470, ?, 'T')",
            {kTipo2, recibo, anulado});
    }
    // Returns the row's values in the SELECT * column order, or an empty list when no row matches,
    // so callers must check for emptiness before indexing.
    QVariantList Fila(qint64 recibo) {
        const Registros r = BD().Consultar(QStringLiteral("SELECT * FROM SellAuto WHERE nCuit = ? AND nRecibo = ?"),
                                           {kTipo2, recibo});
        // Only the first row is returned; CUIT and receipt are expected to identify at most one
        // row.
        return r.vacio() ? QVariantList() : r.filas.first();
    }
    // Looks up a column's position in SELECT * order without reading any data. LIMIT 0 still
    // yields the field names. An unknown name gives -1.
    int Columna(const char* nombre) {
        const Registros r = BD().Consultar(QStringLiteral("SELECT * FROM SellAuto LIMIT 0"));
        return r.campos.indexOf(QString::fromLatin1(nombre));
    }
    // Leaves the receipt box with that receipt of the car registry: the stored one is loaded.
    void Cargar(qint64 recibo) {
        // The CUIT is set without its leave step, so the agent check does not run and no message
        // box is raised before the receipt is typed.
        C<CajaMascara>("msknCuit")->asignarTexto(QString::number(kTipo2));
        Escribir("TxtRecibo", QString::number(recibo));
    }
};

}  // namespace

TEST_F(Autos, ImpuestoYTotalAlSalirDeCadaCaja) {
    struct Caso {
        const char* nombre;
        const char* importe;
        const char* tasacion;
        const char* alicuota;
        const char* recargo;
        const char* fojas;
        const char* impuesto;
        const char* total;
    } casos[] = {
        {"ejemplo_pactado_mayor", "30000", "25000", "1.5", "12", "8", "450,00", "470,00"},
        {"solo_la_tasacion", "0", "25000", "1.5", "10", "5", "375,00", "390,00"},
        {"medio_centavo_que_el_binario_baja_67", "67", "", "1.5", "", "", "1,01", "1,01"},
        {"medio_centavo_que_el_binario_baja_15", "", "15", "1.5", "", "", "0,23", "0,23"},
    };
    // A fresh window per case keeps one case's boxes from feeding the next.
    for (const Caso& c : casos) {
        Abrir<FrmP473>();
        Escribir("TxtImporte", QString::fromLatin1(c.importe));
        Escribir("TxtTasacion", QString::fromLatin1(c.tasacion));
        Escribir("TxtAlicuota", QString::fromLatin1(c.alicuota));
        EXPECT_EQ(Foco(), QStringLiteral("TxtRecargo")) << c.nombre;   // the tax box is never typed into
        Escribir("TxtRecargo", QString::fromLatin1(c.recargo));
        Escribir("TxtFojas", QString::fromLatin1(c.fojas));
        // The rate typed as "1.5" is expected back as "1,50", so the boxes display with a decimal
        // comma and two decimals.
        EXPECT_EQ(C("TxtImpuesto")->text(), QString::fromLatin1(c.impuesto)) << c.nombre;
        EXPECT_EQ(C<QLabel>("LblTotal")->text(), QString::fromLatin1(c.total)) << c.nombre;
        EXPECT_EQ(C("TxtAlicuota")->text(), QStringLiteral("1,50")) << c.nombre;
    }
}

// The date boxes read ddmmyyyy, d-m-yyyy and d/m/yyyy alike; what they cannot
// read is refused on leaving, "Fecha inválida." with the box's caption, and
// kept for the correction.
TEST_F(Autos, FechasTecleadasSeLeenORechazanAlSalir) {
    // One window serves every case; each refused box is emptied at the end of its row so it does
    // not interfere with the next.
    Abrir<FrmP473>();
    struct Caso {
        const char *nombre, *caja, *tecleado, *mostrado, *mensaje;
    } casos[] = {
        {"ocho_digitos", "TxtFecha1", "10032024", "10/mar/2024", ""},
        {"con_guiones", "TxtFecha1", "10-03-2024", "10/mar/2024", ""},
        {"barras_sin_ceros", "TxtFecha2", "1/3/2024", "01/mar/2024", ""},
        {"siete_digitos_otorgamiento", "TxtFecha1", "1032024", "1032024", "Fecha inválida.\rFecha Otorgamiento"},
        {"siete_digitos_percepcion", "TxtFecha2", "1032024", "1032024", "Fecha inválida.\rFecha Percepción"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The recorded boxes are cleared per row so the count below only reflects this row's
        // typing.
        dialogos->cajas.clear();
        // An empty expected message marks a date the box must accept.
        const bool rechazo = *c.mensaje;
        // The OK answer is queued only when a refusal box is expected, to be consumed by that box.
        if (rechazo)
            dialogos->responder(vbOK);
        Escribir(c.caja, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(C(c.caja)->text(), QString::fromUtf8(c.mostrado));
        // ASSERT stops the row before indexing cajas[0] when no box was raised.
        ASSERT_EQ(dialogos->cajas.size(), rechazo ? 1 : 0);
        if (rechazo) {
            EXPECT_EQ(dialogos->cajas[0].texto, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
            EXPECT_TRUE(C(c.caja)->hasFocus());
            // Emptied, so leaving it for the next row's box refuses nothing.
            C<CajaFecha>(c.caja)->vaciar();
        }
    }
}

// The nature presets the rate of a receipt not yet stored, whatever its calculation kind; no tax follows yet.
TEST_F(Autos, NaturalezaPoneLaAlicuotaSoloDeUnReciboNuevo) {
    // Receipt 15 is stored with rate 1.5 and tax 450; receipt 16 is not stored.
    Sembrar(15);
    struct Caso {
        const char* nombre;
        qint64 recibo;
        const char* naturaleza;
        const char* alicuota;
    } casos[] = {
        {"recibo_nuevo", 16, "N", "3,00"},
        {"naturaleza_de_valor_fijo_da_su_valor_como_alicuota", 16, "V", "20,00"},
        {"recibo_guardado_conserva_su_alicuota", 15, "N", "1,50"},
    };
    for (const Caso& c : casos) {
        Abrir<FrmP473>();
        // Loading through the receipt box decides whether the receipt counts as stored before the
        // nature is changed.
        Cargar(c.recibo);
        Elegir("DBCNat", c.naturaleza);
        EXPECT_EQ(C("TxtAlicuota")->text(), QString::fromLatin1(c.alicuota)) << c.nombre;
        // A stored receipt keeps its stored tax of 450,00. A new one shows no tax, because
        // choosing a nature only presets the rate.
        EXPECT_EQ(C("TxtImpuesto")->text(), c.recibo == 15 ? QStringLiteral("450,00") : QString()) << c.nombre;
    }
}

// Each row applies one change to an otherwise valid screen and pairs it with a message and a
// control name. Rows whose strings are empty are those the test names as passing.
TEST_F(Autos, ValidoTodoEnOrden) {
    using Paso = std::function<void(Autos&)>;
    // Two blanks rather than an empty string show that whitespace-only text counts as not entered.
    const auto vaciar = [](const char* caja) { return Paso([caja](Autos& t) { t.C(caja)->setText(QStringLiteral("  ")); }); };
    // An empty QDate stands for a date box left blank.
    const auto fecha = [](const char* caja, QDate d) { return Paso([caja, d](Autos& t) { t.C<CajaFecha>(caja)->setFecha(d); }); };
    // The future-date rows use the day after the fixed today that the receipt test later expects.
    // The percepción row before otorgamiento shows that the order of the two dates is not checked.
    // Year 1899 is refused and 1900 accepted. A zero valuation is refused when a price is given,
    // but a zero rate passes.
    const QList<CasoGuardar<Autos>> casos{
        {"sin_cuit", [](Autos& t) { t.C<CajaMascara>("msknCuit")->asignarTexto(QString()); }, "Debe ingresar un C.U.I.T.",
         "msknCuit"},
        {"sin_recibo", vaciar("TxtRecibo"), "Debe ingresar un Recibo.", "TxtRecibo"},
        {"recibo_cero", [](Autos& t) { t.C("TxtRecibo")->setText(QStringLiteral("0")); }, "Debe ingresar un Recibo.",
         "TxtRecibo"},
        {"sin_fecha_de_otorgamiento", fecha("TxtFecha1", {}), "Debe ingresar una Fecha de Otorgamiento.", "TxtFecha1"},
        {"sin_fecha_de_percepcion", fecha("TxtFecha2", {}), "Debe ingresar una Fecha de Percepción.", "TxtFecha2"},
        {"otorgamiento_futuro", fecha("TxtFecha1", QDate(2002, 8, 21)), "La Fecha de Otorgamiento debe ser menor o igual a hoy.",
         "TxtFecha1"},
        {"percepcion_futura", fecha("TxtFecha2", QDate(2002, 8, 21)), "La Fecha de Percepción debe ser menor o igual a hoy.",
         "TxtFecha2"},
        {"percepcion_antes_del_otorgamiento_pasa", fecha("TxtFecha2", QDate(2001, 1, 1)), "", ""},
        {"sin_dominio", vaciar("TxtDominio"), "Debe ingresar un Dominio.", "TxtDominio"},
        {"sin_marca", vaciar("TxtMarca"), "Debe ingresar una Marca.", "TxtMarca"},
        {"sin_modelo", vaciar("TxtModelo"), "Debe ingresar un Modelo.", "TxtModelo"},
        {"sin_tipo_pasa", vaciar("TxtTipo"), "", ""},
        {"anio_1899", [](Autos& t) { t.C("TxtAno")->setText(QStringLiteral("1899")); }, "Debe ingresar un Año valido.",
         "TxtAno"},
        {"anio_1900_pasa", [](Autos& t) { t.C("TxtAno")->setText(QStringLiteral("1900")); }, "", ""},
        {"sin_naturaleza", [](Autos& t) { t.C<QComboBox>("DBCNat")->setCurrentIndex(-1); }, "Debe ingresar una Naturaleza.",
         "DBCNat"},
        {"tasacion_cero_con_precio", [](Autos& t) {
             t.C("TxtTasacion")->setText(QStringLiteral("0,00"));
             t.C("TxtImporte")->setText(QStringLiteral("30000,00"));
         },
         "Debe ingresar la Tasación.", "TxtTasacion"},
        {"precio_alicuota_recargo_y_fojas_cero_pasan", [](Autos& t) {
             t.C("TxtAlicuota")->setText(QStringLiteral("0,00"));
         },
         "", ""},
    };
    // The helper is templated on the window, so every row runs against FrmP473.
    ComprobarAntesDeGuardar<FrmP473>(casos);
    // No row is written by any case, including the passing ones.
    EXPECT_EQ(Cantidad(QStringLiteral("SellAuto")), 0);
}

// A receipt typed whole, brand, model and type from the valuation picker, saved, loaded again and changed.
TEST_F(Autos, ReciboNuevoGuardadoCargadoYCambiado) {
    // Walks one receipt through the whole cycle: typed, saved, reloaded, changed and saved again.
    Abrir<FrmP473>();
    // The agent filter is 2 for this window; the taxpayer-list test shows the various window uses
    // 3.
    EXPECT_EQ(TipoSelloFiltro(), 2);
    // Anular stays disabled until a stored receipt is loaded.
    EXPECT_FALSE(C<QPushButton>("cmdEliminar")->isEnabled());
    Escribir("msknCuit", QString::number(kTipo2));
    EXPECT_EQ(C<QLabel>("lblcRazSoc")->text(), QStringLiteral("AGENTE 2"));
    Escribir("TxtRecibo", QStringLiteral("15"));
    // Only otorgamiento is set, so percepción keeps the default the window gives it; it is stored
    // below as the fixed today.
    C<CajaFecha>("TxtFecha1")->setFecha(QDate(2002, 8, 1));
    Escribir("TxtDominio", QStringLiteral("AB'123"));
    // The handler must be registered before the click, since the picker runs modally and the click
    // returns only after it closes.
    AlAbrirseModal<FrmSellAutos2>([](FrmSellAutos2* s) { Control<QPushButton>(s, "cmdSeleccionar")->click(); });
    C<QToolButton>("CmdSelAuto")->click();
    // Restores the editor as the active window after the modal picker so the following typing
    // reaches it.
    Reactivar();
    EXPECT_EQ(C("TxtMarca")->text(), QStringLiteral("FIAT"));
    EXPECT_EQ(C("TxtModelo")->text(), QStringLiteral("UNO S 1.3"));
    EXPECT_EQ(C("TxtTipo")->text(), QStringLiteral("SEDAN 4 PTAS"));
    // Overwrites the picked brand with an apostrophe and a pipe to show how quotes and bars are
    // stored.
    C("TxtMarca")->setText(QStringLiteral("FI'AT|"));
    Escribir("TxtAno", QStringLiteral("1999"));
    Elegir("DBCNat", "T");
    Escribir("TxtObserv", QStringLiteral(" con 'nota' "));
    Escribir("TxtImporte", QStringLiteral("30000"));
    Escribir("TxtTasacion", QStringLiteral("25000"));
    Escribir("TxtRecargo", QStringLiteral("12"));
    Escribir("TxtFojas", QStringLiteral("8"));
    dialogos->cajas.clear();
    // Two answers are queued in order: Yes for the confirmation question, OK for the success
    // notice.
    dialogos->responder(vbYes).responder(vbOK);
    C<QPushButton>("cmdAct")->click();
    // Exactly two boxes are expected, so the save raised no validation message.
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Pregunta);
    EXPECT_EQ(dialogos->cajas[1].texto, QStringLiteral("Actualización realizada correctamente."));
    const QVariantList f = Fila(15);
    ASSERT_FALSE(f.isEmpty());
    // Expected values in table order. The apostrophe in the domain and in the observation is
    // stored as an acute accent, and the observation is trimmed. The brand's apostrophe becomes a
    // blank and its pipe is dropped. Tax 450 is 30000 at 1.5 %, and total 470 adds 12 and 8.
    const QVariantList esperada{kTipo2, 15, QStringLiteral("2002-08-01"), QStringLiteral("2002-08-20"),
                                QStringLiteral("AB´123"), QStringLiteral("FI AT"), QStringLiteral("UNO S 1.3"),
                                QStringLiteral("SEDAN 4 PTAS"), 1999, QStringLiteral("con ´nota´"), 30000.0, 25000.0, 1.5,
                                450.0, 12.0, 8.0, 470.0, 0, QStringLiteral("T")};
    ASSERT_EQ(f.size(), esperada.size());
    // Comparing as strings evens out integer, real and text storage classes between the row and
    // the expectation.
    for (int i = 0; i < f.size(); ++i)
        EXPECT_EQ(f[i].toString(), esperada[i].toString()) << "columna " << i;
    // Cleared for the next receipt of the same agent.
    EXPECT_EQ(C("TxtRecibo")->text(), QString());
    EXPECT_EQ(C("TxtMarca")->text(), QString());
    // After a save only the CUIT survives, so the next receipt of the same agent can be typed at
    // once.
    EXPECT_EQ(C<CajaMascara>("msknCuit")->digitos(), QString::number(kTipo2));
    EXPECT_EQ(Foco(), QStringLiteral("TxtRecibo"));

    // Typing the same number again loads the just-saved row and enables Anular.
    Escribir("TxtRecibo", QStringLiteral("15"));
    EXPECT_TRUE(C<QPushButton>("cmdEliminar")->isEnabled());
    // An empty description label means the receipt is not annulled.
    EXPECT_EQ(C<QLabel>("LblDesc")->text(), QString());
    EXPECT_EQ(C("TxtDominio")->text(), QStringLiteral("AB´123"));
    EXPECT_EQ(C("TxtMarca")->text(), QStringLiteral("FI AT"));
    EXPECT_EQ(C<QComboBox>("DBCNat")->currentData().toString(), QStringLiteral("T"));
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QStringLiteral("470,00"));
    EXPECT_EQ(C<CajaFecha>("TxtFecha1")->fecha(), QDate(2002, 8, 1));
    // Changing only the surcharge recalculates the total on leaving: 450 plus 2 plus 8 gives 460.
    Escribir("TxtRecargo", QStringLiteral("2"));
    dialogos->cajas.clear();
    dialogos->responder(vbYes).responder(vbOK);
    C<QPushButton>("cmdAct")->click();
    // Saving a loaded receipt updates it: the table still holds one row.
    EXPECT_EQ(UltimaCaja(), QStringLiteral("Actualización realizada correctamente."));
    EXPECT_EQ(Cantidad(QStringLiteral("SellAuto")), 1);
    const QVariantList g = Fila(15);
    // Columns are found by name here so the checks do not depend on their positions.
    EXPECT_EQ(g[Columna("nRecargo")].toDouble(), 2.0);
    EXPECT_EQ(g[Columna("nTotImpu")].toDouble(), 460.0);
    EXPECT_EQ(g[Columna("cDominio")].toString(), QStringLiteral("AB´123"));
}

// Annulling sets only nAnulado on the stored row. An annulled receipt refuses both save and annul
// without asking, and is left out of the receipt picker.
TEST_F(Autos, AnularCambiaSoloElMarcadoYElReciboAnuladoNoSeGuardaNiSeOfrece) {
    Sembrar(15);
    const QVariantList antes = Fila(15);
    Abrir<FrmP473>();
    Cargar(15);
    dialogos->cajas.clear();
    // Answering No to the confirmation must leave the row as it was.
    dialogos->responder(vbNo);
    C<QPushButton>("cmdEliminar")->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("Confirma la Anulación?."));
    // The confirmation offers No as its default button.
    EXPECT_EQ(dialogos->cajas[0].predeterminado, vbNo);
    EXPECT_EQ(Fila(15), antes);   // No changes nothing

    // Yes confirms the annulment, then OK dismisses the success notice.
    dialogos->responder(vbYes).responder(vbOK);
    C<QPushButton>("cmdEliminar")->click();
    EXPECT_EQ(UltimaCaja(), QStringLiteral("Eliminación realizada correctamente."));
    QVariantList despues = Fila(15);
    const int anulado = Columna("nAnulado");
    EXPECT_EQ(despues[anulado].toInt(), 1);
    // The annulled mark is copied back so the whole-row comparison shows no other column changed.
    despues[anulado] = antes[anulado];
    EXPECT_EQ(despues, antes);
    EXPECT_EQ(C("TxtRecibo")->text(), QString());
    EXPECT_FALSE(C<QPushButton>("cmdEliminar")->isEnabled());

    // Reloading the annulled receipt shows the annulled description.
    Escribir("TxtRecibo", QStringLiteral("15"));
    EXPECT_EQ(C<QLabel>("LblDesc")->text(), QStringLiteral("La retención ya esta anulada"));
    // Each button raises one critical box and nothing else; this is checked before and without any
    // confirmation.
    for (const char* boton : {"cmdAct", "cmdEliminar"}) {
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        C<QPushButton>(boton)->click();
        ASSERT_EQ(dialogos->cajas.size(), 1) << boton;   // no confirmation is asked
        EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("La retención ya esta anulada.")) << boton;
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico) << boton;
    }
    // The row is compared again to show that neither refused click wrote anything.
    despues = Fila(15);
    despues[anulado] = antes[anulado];
    EXPECT_EQ(despues, antes);

    // -1 stays if the picker never opens, which keeps that case apart from an empty list.
    int ofrecidos = -1;
    AlAbrirseModal<FrmSellAutos>([&](FrmSellAutos* s) {
        ofrecidos = s->grilla()->model()->rowCount();
        Control<QPushButton>(s, "cmdCancelar")->click();
    });
    C<QPushButton>("CmdSel")->click();
    // The only stored receipt is annulled, so the picker offers no rows.
    EXPECT_EQ(ofrecidos, 0);
}

// A nine-digit receipt picked from the list appears in the receipt box whole, and its stored data
// and Anular come with it.
TEST_F(Autos, ReciboDeNueveDigitosElegidoSeCargaEntero) {
    // This receipt is the only stored one, so the picker's selection lands on it.
    Sembrar(123456789);
    Abrir<FrmP473>();
    C<CajaMascara>("msknCuit")->asignarTexto(QString::number(kTipo2));
    // Clicking cmdSeleccionar in the picker returns its current row to the editor.
    AlAbrirseModal<FrmSellAutos>([](FrmSellAutos* s) { Control<QPushButton>(s, "cmdSeleccionar")->click(); });
    C<QPushButton>("CmdSel")->click();
    EXPECT_EQ(C("TxtRecibo")->text(), QStringLiteral("123456789"));
    EXPECT_EQ(C("TxtDominio")->text(), QStringLiteral("XYZ 987"));
    EXPECT_TRUE(C<QPushButton>("cmdEliminar")->isEnabled());
}

// Both windows' receipt pickers refuse to open until a CUIT is entered.
TEST_F(Autos, SelectoresPidenElAgente) {
    for (const char* ventana : {"FrmP473", "FrmP472"}) {
        if (QByteArray(ventana) == "FrmP473")
            Abrir<FrmP473>();
        else
            Abrir<FrmP472>();
        // Recorded boxes are cleared so UltimaCaja reads this window's message.
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        C<QPushButton>("CmdSel")->click();
        EXPECT_EQ(UltimaCaja(), QStringLiteral("Debe ingresar un C.U.I.T.")) << ventana;
    }
}

// "&Actualizar" by its access key while a money box still has the focus: its leave step runs first.
TEST_F(Autos, AltAGuardaImpuestoYTotalRecalculados) {
    // The alt-key save is run once with the focus in the rate box and once in the surcharge box.
    // Each run starts from an empty table so receipt 15 is inserted fresh.
    for (const char* caja : {"TxtAlicuota", "TxtRecargo"}) {
        BD().Ejecutar(QStringLiteral("DELETE FROM SellAuto"));
        Abrir<FrmP473>();
        // Llenar fills a valid receipt 15 with valuation 25000 at 1,50 %.
        Llenar();
        // Surcharge 1 is typed and left, so it is in place before the box under test is edited.
        Escribir("TxtRecargo", QStringLiteral("1"));
        auto* c = C(caja);
        // The box gets real focus and its text is replaced by typed keys, so a leave step is still
        // pending when Alt+A arrives.
        c->setFocus(Qt::TabFocusReason);
        c->selectAll();
        QTest::keyClicks(c, QStringLiteral("2"));
        dialogos->cajas.clear();
        dialogos->responder(vbYes).responder(vbOK);
        // The key goes to the window handle, as a user's access key would, rather than straight to
        // the button.
        QTest::keyClick(ventana_->windowHandle(), Qt::Key_A, Qt::AltModifier);
        // Waits in steps of 20 ms, for at most 100 steps (2 seconds), until both the question and
        // the notice are recorded.
        for (int i = 0; i < 100 && dialogos->cajas.size() < 2; ++i)
            QTest::qWait(20);   // the access key's click is animated
        ASSERT_EQ(dialogos->cajas.size(), 2) << caja;
        EXPECT_EQ(dialogos->cajas[1].texto, QStringLiteral("Actualización realizada correctamente.")) << caja;
        const QVariantList f = Fila(15);
        // True when the rate was retyped to 2; false when the surcharge was.
        const bool tasa = QByteArray(caja) == "TxtAlicuota";
        // 25000 at 2 % is 500 plus the surcharge 1; at 1,50 % 375 plus the surcharge 2.
        EXPECT_EQ(f[Columna("nImpuesto")].toDouble(), tasa ? 500.0 : 375.0) << caja;
        EXPECT_EQ(f[Columna("nTotImpu")].toDouble(), tasa ? 501.0 : 377.0) << caja;
    }
}

// The car window accepts agents of types 2 and 4, and the various window accepts only type 3.
// Agents with no agent row are refused by both.
TEST_F(Autos, AgenteAdmitidoPorVentana) {
    struct Caso {
        const char* nombre;
        bool autos;   // FrmP473, else FrmP472
        qint64 cuit;
        bool admitido;
    } casos[] = {
        {"autos_sin_fila_de_agente", true, kSinAgente, false}, {"autos_tipo_0", true, kTipo0, false},
        {"autos_tipo_1", true, kNotario, false},               {"autos_tipo_2", true, kTipo2, true},
        {"autos_tipo_3", true, kTipo3, false},                 {"autos_tipo_4", true, kTipo4, true},
        {"varios_sin_fila_de_agente", false, kSinAgente, false}, {"varios_tipo_0", false, kTipo0, false},
        {"varios_tipo_1", false, kNotario, false},             {"varios_tipo_2", false, kTipo2, false},
        {"varios_tipo_3", false, kTipo3, true},                {"varios_tipo_4", false, kTipo4, false},
    };
    // A fresh window per row keeps earlier refusals from affecting later rows.
    for (const Caso& c : casos) {
        if (c.autos)
            Abrir<FrmP473>();
        else
            Abrir<FrmP472>();
        // What the window holds besides the agent: the car window keeps it, the various-stamps window clears it.
        QLineEdit* otra = C(c.autos ? "TxtRecibo" : "TxtIdent");
        // A value in another box shows whether a refusal clears the rest of the window.
        otra->setText(QStringLiteral("77"));
        dialogos->cajas.clear();
        // OK is queued only for a refused agent, whose single message box consumes it.
        if (!c.admitido)
            dialogos->responder(vbOK);
        // Typing and leaving the CUIT box runs the agent check.
        Escribir("msknCuit", QString::number(c.cuit));
        if (c.admitido) {
            EXPECT_TRUE(dialogos->cajas.isEmpty()) << c.nombre;
            EXPECT_TRUE(C<QLabel>("lblcRazSoc")->text().startsWith(QStringLiteral("AGENTE"))) << c.nombre;
            continue;
        }
        // A refused agent raises exactly one box, with the window's own title.
        ASSERT_EQ(dialogos->cajas.size(), 1) << c.nombre;
        EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("No corresponde al agente realizar este tipo de retenciones."))
            << c.nombre;
        EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("ZRT-Zeroze")) << c.nombre;
        // The refused CUIT and the agent's name are both cleared.
        EXPECT_EQ(C<CajaMascara>("msknCuit")->digitos(), QString()) << c.nombre;
        EXPECT_EQ(C<QLabel>("lblcRazSoc")->text(), QString()) << c.nombre;
        // Only the various window clears its other boxes on refusal.
        EXPECT_EQ(otra->text(), c.autos ? QStringLiteral("77") : QString()) << c.nombre;
    }
}

// In both windows a CUIT that fails validation is cleared with an error box. A valid CUIT with no
// taxpayer row is kept without any box.
TEST_F(Autos, CuitInvalidoYCuitSinContribuyente) {
    for (const bool autos : {true, false}) {
        if (autos)
            Abrir<FrmP473>();
        else
            Abrir<FrmP472>();
        // The OK answer is for the invalid-CUIT box.
        dialogos->responder(vbOK);
        Escribir("msknCuit", QStringLiteral("20123456787"));
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("C.U.I.T. Inválido."));
        EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Error"));
        EXPECT_EQ(C<CajaMascara>("msknCuit")->digitos(), QString());
        dialogos->cajas.clear();
        // A marker name shows that a CUIT with no taxpayer leaves the name label as it was.
        C<QLabel>("lblcRazSoc")->setText(QStringLiteral("ANTERIOR"));
        Escribir("msknCuit", QString::number(kSinFila));
        EXPECT_TRUE(dialogos->cajas.isEmpty());
        EXPECT_EQ(C<QLabel>("lblcRazSoc")->text(), QStringLiteral("ANTERIOR"));
        EXPECT_EQ(C<CajaMascara>("msknCuit")->digitos(), QString::number(kSinFila));
    }
}

// Plain TEST without the fixture: only the window registry is involved.
TEST(RegistroSellos, LosEditoresDeAutosYVariosSeRegistran) {
    RegistrarVentanasSellos();
    EXPECT_TRUE(VentanaRegistrada(QStringLiteral("FrmP472")));
    EXPECT_TRUE(VentanaRegistrada(QStringLiteral("FrmP473")));
    // Removes the registered window factories again after the check.
    QuitarFabricasVentanas();
}

// The help button and F1 in the car window ask for the same help context; F1 in the various window
// asks for a different one. Requests are recorded in order.
TEST_F(Autos, AyudaEnSuContexto) {
    Abrir<FrmP473>();
    C<QPushButton>("cmdAyuda")->click();
    QTest::keyClick(v()->windowHandle(), Qt::Key_F1);
    Abrir<FrmP472>();
    QTest::keyClick(v()->windowHandle(), Qt::Key_F1);
    ASSERT_EQ(ayudaPrueba->pedidos.size(), 3);
    EXPECT_EQ(ayudaPrueba->pedidos[0].contexto, 62);
    EXPECT_EQ(ayudaPrueba->pedidos[1].contexto, 62);
    EXPECT_EQ(ayudaPrueba->pedidos[2].contexto, 61);
}

// Another user holds the write lock: the error is shown as the stamp windows show it, no success text follows,
// the window keeps its content and nothing is written.
TEST_F(Autos, EscrituraRechazadaPorLaBase) {
    // One stored various stamp for the type 3 agent, with tax 9, gives the various cases something
    // to save or delete.
    Sql("INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen, cCodNat, nTipoDoc, nNroDoc, cApyNom, nMonto, nTipoCalc, "
        "nAlicuota, nImpuesto) VALUES (?, '2002-08-01', 'S-1', 0, 'T', 1, 5, 'PEREZ', 100, 1, 9, 9)",
        {kTipo3});
    // Receipt 16 is stored so the car annul case has a loaded receipt to annul.
    Sembrar(16);
    // Fills the various window's keys and leaves the sequence box, which loads the stored stamp
    // into the window.
    const auto varios = [](Autos& t) {
        t.C<CajaMascara>("msknCuit")->asignarTexto(QString::number(kTipo3));
        t.C<CajaFecha>("TxtFecha")->setFecha(QDate(2002, 8, 1));
        t.C("TxtIdent")->setText(QStringLiteral("S-1"));
        t.C("TxtSecuencia")->setText(QStringLiteral("0"));
        t.Escribir("TxtSecuencia", QStringLiteral("0"));   // loads the stored stamp
    };
    // Each case sets up a window, then clicks a button that would write while the database is
    // locked.
    struct Caso {
        const char* nombre;
        bool autos;
        std::function<void(Autos&)> preparar;
        const char* boton;
        const char* caja;   // a box whose content must stay
    } casos[] = {
        {"autos_guardar", true, [](Autos& t) { t.Llenar(); }, "cmdAct", "TxtDominio"},
        {"autos_anular", true, [](Autos& t) { t.Cargar(16); }, "cmdEliminar", "TxtDominio"},
        {"varios_guardar", false, varios, "cmdAct", "TxtApyNom"},
        {"varios_borrar", false, varios, "cmdEliminar", "TxtApyNom"},
    };
    for (const Caso& c : casos) {
        if (c.autos)
            Abrir<FrmP473>();
        else
            Abrir<FrmP472>();
        // The preparation runs on the test fixture itself, so it can use C, Escribir, Llenar and
        // Cargar.
        c.preparar(*this);
        // The box content is recorded before the click so it can be shown unchanged afterwards,
        // and it must not be empty for that check to mean anything.
        const QString contenido = C(c.caja)->text();
        ASSERT_FALSE(contenido.isEmpty()) << c.nombre;
        // Snapshots of SellAuto and of the tax-9 stamp count, taken before the failing click.
        const Registros antes = BD().Consultar(QStringLiteral("SELECT * FROM SellAuto"));
        const qlonglong varios0 = Cantidad(QStringLiteral("SellVros"), QStringLiteral("nImpuesto = 9"));
        // A second connection to the same file, opened with the test key, starts a transaction and
        // writes into it. It keeps that write uncommitted across the click so the window's own
        // write is refused.
        BaseDatos otro;
        otro.Abrir(BD().Ruta(), ClaveBDPrueba());
        otro.IniciarTransaccion();
        otro.Ejecutar(QStringLiteral("INSERT INTO SellClas (nClasSell, cDesClas) VALUES (9, 'x')"));
        dialogos->cajas.clear();
        dialogos->responder(vbYes).responder(vbOK);
        // The lock is held only during this click, then rolled back and closed so the next case
        // starts unlocked.
        C<QPushButton>(c.boton)->click();
        otro.DeshacerTransaccion();
        otro.Cerrar();
        // Two boxes are expected: the confirmation, then the error that replaces the success
        // notice.
        ASSERT_EQ(dialogos->cajas.size(), 2) << c.nombre;
        EXPECT_EQ(dialogos->cajas[1].titulo, QStringLiteral("Error")) << c.nombre;
        EXPECT_EQ(dialogos->cajas[1].icono, Icono::Informacion) << c.nombre;
        EXPECT_FALSE(dialogos->cajas[1].texto.contains(QStringLiteral("correctamente"))) << c.nombre;
        // A failed write does not clear the window, so the user can retry.
        EXPECT_EQ(C(c.caja)->text(), contenido) << c.nombre;
        // Neither table changed: the car rows match the snapshot, and the single various stamp is
        // still there with its tax.
        EXPECT_EQ(BD().Consultar(QStringLiteral("SELECT * FROM SellAuto")).filas, antes.filas)
            << c.nombre;
        EXPECT_EQ(Cantidad(QStringLiteral("SellVros"), QStringLiteral("nImpuesto = 9")), varios0) << c.nombre;
        EXPECT_EQ(Cantidad(QStringLiteral("SellVros")), 1) << c.nombre;
    }
}

// The numeric boxes of both windows take only what their keys could type: a pasted text that is no number stays out.
TEST_F(Autos, CajasNumericasRechazanTextoPegado) {
    // Pairs of window (true for the car window) and box name; both windows have a box named
    // TxtAlicuota, so the flag decides which one is meant.
    const std::pair<bool, const char*> cajas[] = {
        {true, "TxtRecibo"},    {true, "TxtAno"},       {true, "TxtImporte"},    {true, "TxtTasacion"},
        {true, "TxtAlicuota"},  {true, "TxtRecargo"},   {true, "TxtFojas"},      {false, "TxtSecuencia"},
        {false, "TxtnDoc"},     {false, "TxtMonto"},    {false, "TxtAlicuota"},  {false, "TxtImpuesto"},
    };
    for (const auto& [autos, nombre] : cajas) {
        if (autos)
            Abrir<FrmP473>();
        else
            Abrir<FrmP472>();
        QLineEdit* caja = C(nombre);
        // The cursor goes after the existing 5 so the paste would append to it.
        caja->setText(QStringLiteral("5"));
        caja->setCursorPosition(1);
        QApplication::clipboard()->setText(QStringLiteral("1a"));
        caja->paste();
        // The mixed paste "1a" is rejected whole, not filtered down to its digit.
        EXPECT_EQ(caja->text(), QStringLiteral("5")) << nombre;
    }
}

// "..." on an ordinary click opens the taxpayer list filtered to the window's agents; its answer fills CUIT and name.
TEST_F(Autos, ListaDeContribuyentesPorVentana) {
    // The car list offers two agents and the various list one, each filtered by the window's agent
    // type.
    struct Caso {
        bool autos;
        int filtro;
        int filas;   // agents the list offers
    } casos[] = {{true, 2, 2}, {false, 3, 1}};
    for (const Caso& c : casos) {
        if (c.autos)
            Abrir<FrmP473>();
        else
            Abrir<FrmP472>();
        EXPECT_EQ(TipoSelloFiltro(), c.filtro);
        // -1 remains if the list never opens.
        int filas = -1;
        AlAbrirseModal<ListaSeleccion>([&](ListaSeleccion* lista) {
            filas = lista->CantidadFilas();
            lista->Responder();
        });
        // A real mouse click is used because the comment above ties the list to an ordinary click.
        QTest::mouseClick(C<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
        // Pending events are processed so the list's answer reaches the window before Reactivar.
        QCoreApplication::processEvents();
        Reactivar();
        // Counts the rows the list showed, then checks that the answer filled the CUIT and the
        // agent's name without raising any box.
        EXPECT_EQ(filas, c.filas);
        EXPECT_EQ(C<CajaMascara>("msknCuit")->digitos(), QString::number(c.autos ? kTipo2 : kTipo3));
        EXPECT_EQ(C<QLabel>("lblcRazSoc")->text(), c.autos ? QStringLiteral("AGENTE 2") : QStringLiteral("AGENTE 3"));
        EXPECT_TRUE(dialogos->cajas.isEmpty());
    }
}

// Leaving the CUIT box emptied: the various-stamps window clears itself, the car window leaves the rest alone.
TEST_F(Autos, CuitVaciado) {
    // Empties the CUIT in each window and checks whether another box keeps its value.
    for (const bool autos : {true, false}) {
        if (autos)
            Abrir<FrmP473>();
        else
            Abrir<FrmP472>();
        // A marker value in a box other than the CUIT.
        QLineEdit* otra = C(autos ? "TxtRecibo" : "TxtIdent");
        otra->setText(QStringLiteral("77"));
        // Leaving an empty CUIT raises no box in either window.
        Escribir("msknCuit", QString());
        EXPECT_EQ(otra->text(), autos ? QStringLiteral("77") : QString());
        EXPECT_TRUE(dialogos->cajas.isEmpty());
    }
}

// A receipt that is not stored clears the detail and sets both dates back to today.
TEST_F(Autos, ReciboNoGuardadoVaciaElDetalle) {
    // Stored receipt 15 has otorgamiento on its own date, so a reset to today is visible.
    Sembrar(15);
    Abrir<FrmP473>();
    Cargar(15);
    // Loading the stored receipt shows its stored otorgamiento date.
    EXPECT_EQ(C<CajaFecha>("TxtFecha1")->fecha(), QDate(2002, 7, 1));
    // 16 is not stored, so leaving the receipt box empties the detail instead of loading.
    Escribir("TxtRecibo", QStringLiteral("16"));
    // Both dates fall back to the fixed today that the fixture uses.
    EXPECT_EQ(C<CajaFecha>("TxtFecha1")->fecha(), QDate(2002, 8, 20));
    EXPECT_EQ(C<CajaFecha>("TxtFecha2")->fecha(), QDate(2002, 8, 20));
    EXPECT_EQ(C("TxtDominio")->text(), QString());
    EXPECT_EQ(C("TxtAlicuota")->text(), QString());
    // The nature combo has no current item, and Anular turns off again.
    EXPECT_EQ(C<QComboBox>("DBCNat")->currentIndex(), -1);
    EXPECT_EQ(C<QLabel>("LblTotal")->text(), QString());
    EXPECT_FALSE(C<QPushButton>("cmdEliminar")->isEnabled());
}

// The nature code of a new receipt is stored as the list gives it, so the receipt loads with its nature;
// a change stores it trimmed.
TEST_F(Autos, CodigoDeNaturalezaTalCualAlAgregarRecortadoAlCambiar) {
    // A nature code with a trailing blank shows whether codes are trimmed.
    Sql("INSERT INTO SellNat (cCodNat, nTipoOper, cDesNat, nTipoCalc, nValor) VALUES ('P ', 3, 'Prenda con blanco', 1, 1)");
    Abrir<FrmP473>();
    Llenar();
    // The code is chosen by its item data, trailing blank included.
    Elegir("DBCNat", "P ");
    // Every box is answered Yes, so both saves go through without counting answers.
    dialogos->responderSiempre(vbYes);
    C<QPushButton>("cmdAct")->click();
    // The insert stores the code exactly as the list gives it.
    EXPECT_EQ(Fila(15).value(Columna("cCodNat")).toString(), QStringLiteral("P "));
    // Loading finds the item by its stored code, so the combo shows that nature again.
    Cargar(15);
    EXPECT_EQ(C<QComboBox>("DBCNat")->currentData().toString(), QStringLiteral("P "));
    // Saving a loaded receipt takes the update path, which stores the code trimmed.
    C<QPushButton>("cmdAct")->click();
    EXPECT_EQ(Fila(15).value(Columna("cCodNat")).toString(), QStringLiteral("P"));
}

// The controls by their names with the captions, lengths and items the windows show: a text the user reads or a
// length that limits what is stored.
TEST_F(Autos, ControlesConSusTextosYLargos) {
    // Local struct; it shadows the Control helper inside this test.
    struct Control {
        const char* nombre;
        const char* rotulo;   // the caption beside it, "" when none is given
        int largo;            // maxLength of a text box; 0 when not one
    };
    // One case per window: its title, then the controls whose captions and lengths are checked.
    struct Caso {
        bool autos;
        const char* titulo;
        QList<Control> controles;
    } casos[] = {
        {true, "Impuestos Zeroze sobre Automotores",
         {{"TxtFecha1", "Fecha Otorgamiento : ", 0}, {"TxtFecha2", "Fecha Percepción : ", 0}, {"TxtDominio", "", 10},
          {"TxtMarca", "", 25}, {"TxtModelo", "", 46}, {"TxtTipo", "", 26}, {"TxtObserv", "", 50},
          {"TxtImporte", "Importe pactado : ", 0}, {"TxtTasacion", "Tasación Vigente : ", 0}}},
        {false, "Zeroze Varios.",
         {{"TxtFecha", "Fecha Sello : ", 0}, {"TxtIdent", "Identificación Sello : ", 20},
          {"TxtSecuencia", "Secuencia : ", 0}, {"TxtEncuadre", "", 50}, {"TxtApyNom", "", 25}}},
    };
    // The window opened last in this loop is FrmP472, and the checks after the loop rely on it
    // being open.
    for (const Caso& c : casos) {
        if (c.autos)
            Abrir<FrmP473>();
        else
            Abrir<FrmP472>();
        EXPECT_EQ(v()->windowTitle(), QString::fromUtf8(c.titulo));
        for (const Control& k : c.controles) {
            // Captions given as "" are not checked.
            if (*k.rotulo) {
                EXPECT_EQ(TextoDe(k.nombre), QString::fromUtf8(k.rotulo)) << k.nombre;
            }
            // A length of 0 means the box is not checked as a text box.
            if (k.largo) {
                EXPECT_EQ(LargoDe(C(k.nombre)), k.largo) << k.nombre;
            }
        }
        // Anular and Eliminar share the cmdEliminar name; only the caption differs by window.
        const char* const botones[][2] = {{"cmdAct", "&Actualizar"},
                                          {"cmdEliminar", c.autos ? "&Anular" : "&Eliminar"},
                                          {"CmdSel", "&Seleccionar"}, {"cmdAyuda", "&Ayuda"}, {"cmdSalir", "&Salir"}};
        for (const auto& b : botones)
            EXPECT_EQ(TextoDe(b[0]), QString::fromUtf8(b[1])) << b[0];
        // Both windows use the same CUIT mask.
        EXPECT_EQ(C<CajaMascara>("msknCuit")->mascara(), QStringLiteral("##-########-#")) << c.titulo;
    }
    // The document kinds as the list shows them, the third with its trailing blank; the options of the tax.
    QStringList tipos;
    // These controls exist only in FrmP472, the window left open by the loop.
    for (int i = 0; i < C<QComboBox>("CmbTDoc")->count(); ++i)
        tipos << C<QComboBox>("CmbTDoc")->itemText(i);
    // "3 - LE " is expected with its trailing blank, exactly as the list shows it.
    EXPECT_EQ(tipos, QStringList({"1 - DNI", "2 - LC", "3 - LE ", "4 - Otros", "5 - CUIT"}));
    EXPECT_EQ(C<QRadioButton>("Opt1")->text(), QStringLiteral("Alicuota."));
    EXPECT_EQ(C<QRadioButton>("Opt2")->text(), QStringLiteral("Valor Fijo"));
    EXPECT_EQ(C<QRadioButton>("Opt3")->text(), QStringLiteral("Exento"));
}

// The agent's name beside the C.U.I.T. shows a whole name of the longest a
// taxpayer's name can be (30 characters), not its first few letters.
TEST_F(Autos, ElNombreDelAgenteSeVeEntero) {
    // A name of the longest length a taxpayer name can have must fit the label without clipping.
    Abrir<FrmP473>();
    auto* nombre = C<QLabel>("lblcRazSoc");
    // The 30 characters include the trailing digit.
    const QString largo = QStringLiteral("CONSTRUCTORA DEL LITORAL SRL 1");
    // Guards the text itself, so a shorter text cannot make the test pass trivially.
    ASSERT_EQ(largo.size(), 30);
    nombre->setText(largo);
    // Processing events lets the label's new text take effect on its size before it is measured.
    QApplication::processEvents();
    // The label's content width must be at least the text's advance in the label's own font; the
    // label width is printed if it fails.
    EXPECT_GE(nombre->contentsRect().width(), nombre->fontMetrics().horizontalAdvance(largo)) << nombre->width();
}
