// The payment voucher window driven as a user would, offscreen, on a real
// database file: the taxpayer, the period, the amounts, the due date from the
// fiscal calendar, the checks of the save, the save and the print.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "VentanaImpresaPrueba.h"
#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/listas/ListaSeleccion.h"
#include "direct_return/ImpresionVolante.h"
#include "direct_return/frmp460.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"

namespace {
constexpr const char* Cuit = "20123456786";
constexpr const char* CuitCliente = "30712345671";
constexpr const char* CuitSinLocalidad = "27234567891";
}  // namespace

class Frmp460 : public VentanaImpresaPrueba<frmp460> {
public:
    void SetUp() override {
        PruebaVentana::SetUp();
        PrepararInformes({PlantillaVolante});
        Sql("INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA')");
        for (const auto& [cuit, nombre, tipo, loc] :
             {std::tuple{Cuit, "PEREZ JUAN", "D", 5}, std::tuple{CuitCliente, "CLIENTE SA", "I", 5},
              std::tuple{CuitSinLocalidad, "SIN LOCALIDAD", "D", 77}})
            Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, nCodLoc, "
                "cTipoCont) VALUES (?, ?, 10, 'SAN MARTIN', 742, '2', 'B', ?, ?)",
                {QString(cuit).toLongLong(), nombre, loc, tipo});
        // Concept 3, March 2024, last digit 6.
        Sql("INSERT INTO [0719CalFis] (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag) "
            "VALUES (1, 3, 202403, 6, '2024-04-18'), (1, 3, 202404, 6, '2024-05-17')");
        Sql("INSERT INTO [0719Pref] (nPorcRec) VALUES (3)");
        Abrir();
    }

    QString Importe(const char* nombre) { return w(nombre)->text(); }
    void Guardado(const QString& valores) {
        Sql("INSERT INTO [0719Pagos] (nCuit, nAno, nMes, FecVto, nIngBrutos, nAdicional, NFondoPSP, nSellos, nLJuegos, "
            "nTasaRs, nTasaDAI, nAporteSol, nMulta, nActualizacion, nIntPun, nImpBLoteria, FecPago) VALUES (" +
                valores + ")",
            {QString(Cuit).toLongLong()});
    }
    // The taxpayer and the period typed, then page "Totales".
    void Periodo(const char* cuit, const char* anio, const char* mes) {
        Escribir(w("mskCuit"), cuit);
        Escribir(w("mskAno"), anio);
        Escribir(w("mskMes"), mes);
        w<QPushButton>("cmdSiguiente")->click();
    }
    void Pulsar(const char* boton) { w<QPushButton>(boton)->click(); }
    QString Vencimiento() { return FormatearFechaAbreviada(w<CajaFecha>("fudVencimiento")->fecha()); }
};

// The whole road: taxpayer, period, an amount, the calendar's due date, the
// payment date, the save and both prints of what was stored.
TEST_F(Frmp460, TipearGuardarEImprimir) {
    Escribir(w("mskCuit"), Cuit);
    EXPECT_EQ(w<QLabel>("lblContribuyente")->text(), "PEREZ JUAN");
    EXPECT_EQ(w<QLabel>("lblcNomCalle")->text(), "SAN MARTIN");
    EXPECT_EQ(w<QLabel>("lblProv")->text(), "CORDOBA");
    EXPECT_FALSE(w<QPushButton>("cmdAnterior")->isEnabled());
    Escribir(w("mskAno"), "2024");
    Escribir(w("mskMes"), "3");
    Pulsar("cmdSiguiente");
    EXPECT_EQ(w<QTabBar>("TabStrip")->currentIndex(), 1);
    EXPECT_FALSE(w("mskAno")->isEnabled());
    EXPECT_FALSE(w("mskCuit")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w("msknIngBrutos"));

    Escribir(w("msknIngBrutos"), "100");
    EXPECT_EQ(Importe("msknIngBrutos"), "100,00");
    EXPECT_EQ(Importe("msknAdicional"), "10,00");
    EXPECT_EQ(Importe("MskTotalAPagar"), "110,00");
    EXPECT_EQ(Vencimiento(), "18/abr/2024");
    Escribir(w("mskNFondoPSP"), "0.29");   // the point key types the decimal symbol
    EXPECT_EQ(Importe("MskTotalAPagar"), "110,29");
    // Paid 12 days late at 3 % per 30 days.
    Escribir(w("fudPago"), "30/04/2024");
    EXPECT_EQ(Control<QLabel>(ventana.get(), "Msg")->text(),
              "Al (30/04/2024), el monto aproximado a abonar es de $111,61");
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());

    Pulsar("cmdActualizar");
    ASSERT_EQ(Textos(), QStringList{});
    EXPECT_FALSE(w<QPushButton>("cmdActualizar")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("cmdImprimir")->isEnabled());
    const Registros r = BD().Consultar("SELECT nAno, nMes, FecVto, nIngBrutos, nAdicional, NFondoPSP, FecPago, "
                                       "nCheque FROM [0719Pagos]");
    ASSERT_EQ(r.cantidad(), 1);
    QStringList guardado;
    for (const QVariant& v : r.filas[0])
        guardado << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    EXPECT_EQ(guardado, (QStringList{"2024", "3", "2024-04-18", "100", "10", "0.29", "2024-04-30", "NULL"}));

    Pulsar("cmdImprimir");
    ASSERT_EQ(Textos(), QStringList{});
    ASSERT_EQ(emitidas_->Emisiones().size(), 1);
    ASSERT_EQ(emitidas_->Emisiones()[0].paginas.size(), 2);
    EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(emitidas_->Imagen(1, 12), ZXing::BarcodeFormat::PDF417),
                                LargoPayload301,
                                {{"nCuit", 4, 11, Cuit},
                                 {"nAno", 15, 4, "2024"},
                                 {"nMes", 19, 2, "03"},
                                 {"FecVto", 21, 8, "20240418"},
                                 {"cRazSoc", 29, 30, T("PEREZ JUAN", 30)},
                                 {"nIngBrutos", 59, 11, N("10000", 11)},
                                 {"NFondoPSP", 81, 11, N("29", 11)},
                                 {"TOTAL", 191, 11, N("11029", 11)}}));
    EXPECT_TRUE(emitidas_->Pagina(1).textos().contains(ParaContribuyente));

    Pulsar("cmdVistaPrevia");
    ASSERT_EQ(emitidas_->Emisiones().size(), 2);
    EXPECT_EQ(emitidas_->Emisiones()[1].opciones.destino, DestinoInforme::VistaPrevia);
    ASSERT_EQ(emitidas_->Emisiones()[1].paginas.size(), 1);
    EXPECT_TRUE(emitidas_->Pagina(0).textos().contains(ParaZrt));
}

// After a save, a keystroke or a paste in an amount makes the save possible
// again and both prints wait for it; saved again, the print is the stored voucher.
TEST_F(Frmp460, UnCambioTrasGrabarEsperaLaGrabacionParaImprimir) {
    Periodo(Cuit, "2024", "3");
    Escribir(w("msknIngBrutos"), "100");
    Escribir(w("fudPago"), "30/04/2024");
    struct Caso {
        const char* fila;
        std::function<void()> cambiar;
    };
    const Caso casos[] = {
        {"tecla", [&] { Escribir(w("msknIngBrutos"), "500"); }},
        {"pegar",
         [&] {
             QApplication::clipboard()->setText("7");
             w("mskNFondoPSP")->setFocus();
             w("mskNFondoPSP")->selectAll();
             w("mskNFondoPSP")->paste();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        Escribir(w("msknIngBrutos"), "100");
        Pulsar("cmdActualizar");
        ASSERT_TRUE(w<QPushButton>("cmdImprimir")->isEnabled()) << Textos().join('|').toStdString();
        c.cambiar();
        EXPECT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled());
        EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
        EXPECT_FALSE(w<QPushButton>("cmdVistaPrevia")->isEnabled());
    }

    Escribir(w("mskNFondoPSP"), "0");
    Escribir(w("msknIngBrutos"), "500");
    Pulsar("cmdActualizar");
    ASSERT_TRUE(w<QPushButton>("cmdImprimir")->isEnabled()) << Textos().join('|').toStdString();
    EXPECT_EQ(BD().ConsultarValor("SELECT nIngBrutos FROM [0719Pagos]").toDouble(), 500);
    Pulsar("cmdImprimir");
    ASSERT_EQ(emitidas_->Emisiones().size(), 1) << Textos().join('|').toStdString();
    EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(emitidas_->Imagen(1, 12), ZXing::BarcodeFormat::PDF417),
                                LargoPayload301,
                                {{"nIngBrutos", 59, 11, N("50000", 11)}, {"TOTAL", 191, 11, N("55000", 11)}}));
    EXPECT_TRUE(emitidas_->Pagina(1).textos().contains("550,00"));
}

// A stored voucher of the same period keeps its amounts and shows its due
// date; a changed amount makes the next proposal the calendar's; Ingresos
// Brutos 0 empties both dates; another period clears every amount.
TEST_F(Frmp460, VolanteGuardadoYCambioDePeriodo) {
    Guardado("?, 2024, 3, '2024-04-20', 200, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, '2024-04-19'");
    Escribir(w("mskCuit"), Cuit);
    EXPECT_EQ(w<CajaMascara>("mskAno")->digitos(), "2024");
    EXPECT_EQ(Importe("msknIngBrutos"), "200,00");
    EXPECT_EQ(Importe("MskTotalAPagar"), "225,00");
    EXPECT_EQ(Vencimiento(), "20/abr/2024");
    Pulsar("cmdSiguiente");
    EXPECT_EQ(Importe("msknImpBLoteria"), "5,00");
    // The page change empties the due date; the unchanged amount brings the stored one back.
    EXPECT_TRUE(w<CajaFecha>("fudVencimiento")->estaVacia());
    Escribir(w("msknIngBrutos"), "200");
    EXPECT_EQ(Vencimiento(), "20/abr/2024");
    // A different amount: the next proposal comes from the calendar.
    Escribir(w("msknIngBrutos"), "300");
    EXPECT_EQ(Vencimiento(), "20/abr/2024");
    w<CajaFecha>("fudVencimiento")->vaciar();
    Escribir(w("msknIngBrutos"), "301");
    EXPECT_EQ(Vencimiento(), "18/abr/2024");
    Escribir(w("msknIngBrutos"), "0");
    EXPECT_TRUE(w<CajaFecha>("fudVencimiento")->estaVacia());
    EXPECT_TRUE(w<CajaFecha>("fudPago")->estaVacia());

    ventana = std::make_unique<frmp460>();
    ASSERT_TRUE(MostrarActiva(ventana.get()));
    Escribir(w("mskCuit"), Cuit);
    EXPECT_EQ(Importe("msknImpBLoteria"), "5,00");
    Escribir(w("mskMes"), "4");
    EXPECT_EQ(Importe("msknIngBrutos"), "0,00");
    EXPECT_EQ(Importe("msknAdicional"), "0,00");
    EXPECT_EQ(Importe("msknImpBLoteria"), "0,00");
    EXPECT_EQ(Importe("MskTotalAPagar"), "0,00");
}

// The amounts typed for a new voucher stay when the user goes back to page
// "Datos" (for the cheque) or a refusal brings it to the front; only another
// period starts from zero.
TEST_F(Frmp460, LosImportesTipeadosSobrevivenAlCambioDePagina) {
    struct Caso {
        const char* nombre;
        std::function<void()> irADatos;
    };
    const Caso casos[] = {
        {"anteriorYSiguiente", [this] { Pulsar("cmdAnterior"); }},
        {"avisoDelCheque",
         [this] {
             Escribir(w("fudPago"), "10/04/2024");
             w("txtBanco")->setText("NACION");
             dialogos->responder(vbOK);
             Pulsar("cmdActualizar");
             ASSERT_EQ(Textos(), QStringList{"Ingrese número de cheque"});
             w("txtBanco")->clear();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ventana = std::make_unique<frmp460>();
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        dialogos->cajas.clear();
        Periodo(Cuit, "2024", "3");
        Escribir(w("msknIngBrutos"), "100");
        Escribir(w("msknImpBLoteria"), "5");
        c.irADatos();
        ASSERT_EQ(w<QTabBar>("TabStrip")->currentIndex(), 0);
        Pulsar("cmdSiguiente");
        EXPECT_EQ(Importe("msknIngBrutos"), "100") << "focused again: its plain number";
        EXPECT_EQ(Importe("msknImpBLoteria"), "5,00");
        EXPECT_EQ(Importe("MskTotalAPagar"), "115,00");
    }
}

// The voucher has no Esc button: Esc in a box leaves the window open with what was typed.
TEST_F(Frmp460, EscNoCierraNiPierdeLoTipeado) {
    Periodo(Cuit, "2024", "3");
    Escribir(w("msknIngBrutos"), "100");
    QTest::keyClick(w("msknImpBLoteria"), Qt::Key_Escape);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(Importe("MskTotalAPagar"), "110,00");
}

// The checks before page "Totales", in their order, each with its box.
TEST_F(Frmp460, PaginaTotalesPideCuitMesYAnio) {
    struct Caso {
        const char* nombre;
        const char *cuit, *anio, *mes;
        const char* mensaje;
        const char* titulo;
        const char* foco;
    };
    const Caso casos[] = {
        {"sinCuit", "", "2024", "3", "Falta Cuit", "Atención", "mskCuit"},
        {"cuitInvalido", "20123456780", "2024", "3", "Cuit no válido", "Atención", "mskCuit"},
        {"sinMes", Cuit, "2024", "", "Falta Mes.", "Atención", "mskMes"},
        {"mesTrece", Cuit, "2024", "13", "Mes no válido.", "Atención", "mskMes"},
        {"sinAnio", Cuit, "", "3", "Falta año.", "Atención", "mskAno"},
        {"anio1900", Cuit, "1900", "3", "Año no válido.", "Atencion", "mskAno"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->cajas.clear();
        dialogos->responderSiempre(vbOK);
        AsignarTextoMascara(w("mskCuit"), c.cuit);
        AsignarTextoMascara(w("mskAno"), c.anio);
        AsignarTextoMascara(w("mskMes"), c.mes);
        w<QTabBar>("TabStrip")->setCurrentIndex(1);
        ASSERT_FALSE(dialogos->cajas.isEmpty());
        EXPECT_EQ(dialogos->cajas.last().texto, c.mensaje);
        EXPECT_EQ(dialogos->cajas.last().titulo, c.titulo);
        EXPECT_EQ(w<QTabBar>("TabStrip")->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), w(c.foco));
    }
}

// The checks of the save: the first failure wins, its page comes to the front,
// nothing is stored and the window stays in the edit state.
TEST_F(Frmp460, ActualizarRechazaYNoGuarda) {
    struct Caso {
        const char* nombre;
        std::function<void(Frmp460&)> tipear;
        const char* mensaje;
        int pagina;
    };
    const Caso casos[] = {
        {"sinFechaDePagoPoneHoy", [](Frmp460&) {}, "Ingrese una fecha", 1},
        {"bancoSinCheque",
         [](Frmp460& t) {
             Escribir(t.w("fudPago"), "10/04/2024");
             t.w("txtBanco")->setText("NACION");
         },
         "Ingrese número de cheque", 0},
        {"zerozeConTasaDAI",
         [](Frmp460& t) {
             Escribir(t.w("msknIngBrutos"), "0");
             Escribir(t.w("mskNSellos"), "5");
             Escribir(t.w("msknTasaDAI"), "5");
             Escribir(t.w("fudVencimiento"), "18/04/2024");
             Escribir(t.w("fudPago"), "10/04/2024");
         },
         "Esta boleta debe ser procesada en boletas separadas, verifique que los impuestos puedan pagarse juntos.", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ventana = std::make_unique<frmp460>();
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        dialogos->cajas.clear();
        dialogos->responderSiempre(vbOK);
        Periodo(Cuit, "2024", "3");
        Escribir(w("msknIngBrutos"), "100");
        c.tipear(*this);
        Pulsar("cmdActualizar");
        ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join(" | ").toStdString();
        EXPECT_EQ(dialogos->cajas[0].texto, c.mensaje);
        EXPECT_EQ(w<QTabBar>("TabStrip")->currentIndex(), c.pagina);
        EXPECT_EQ(Cantidad("0719Pagos"), 0);
        EXPECT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled());
        EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
    }
    // The missing payment date is filled with today; a cheque number with an empty cheque date passes.
    ventana = std::make_unique<frmp460>();
    ASSERT_TRUE(MostrarActiva(ventana.get()));
    Escribir(w("mskCuit"), Cuit);
    Escribir(w<CajaMascara>("mskNroCheque"), "ab12");
    EXPECT_EQ(w<CajaMascara>("mskNroCheque")->textoSinLiterales().trimmed(), "AB12");
    Escribir(w("mskAno"), "2024");
    Escribir(w("mskMes"), "3");
    Pulsar("cmdSiguiente");
    Escribir(w("msknIngBrutos"), "100");
    Pulsar("cmdActualizar");
    EXPECT_EQ(w<CajaFecha>("fudPago")->fecha(), QDate(2004, 2, 15));
    Pulsar("cmdActualizar");
    EXPECT_EQ(Cantidad("0719Pagos", "nCheque = 'AB12' AND FecPago = '2004-02-15' AND FecChq IS NULL"), 1);
}

// A client or provider loads its domicile with no name; a taxpayer whose
// locality is missing is not found; a print without a stored voucher says so.
TEST_F(Frmp460, ClienteSinLocalidadYSinVolante) {
    Escribir(w("mskCuit"), CuitCliente);
    EXPECT_EQ(w<QLabel>("lblContribuyente")->text(), "");
    EXPECT_EQ(w<QLabel>("lblLoca")->text(), "CAPITAL");
    EXPECT_EQ(Textos(), QStringList{});

    dialogos->responder(vbOK);
    Escribir(w("mskCuit"), CuitSinLocalidad);
    EXPECT_EQ(Textos(), QStringList{"Contribuyente no encontrado."});
    EXPECT_EQ(dialogos->cajas[0].titulo, "Volante de Pago");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);

    dialogos->responder(vbOK);
    Escribir(w("mskCuit"), Cuit);
    ventana->SumaTodos();
    ventana->Imprimir(PlantillaVolante);
    EXPECT_EQ(Textos().last(), "Boleta no encontrada");
    EXPECT_TRUE(emitidas_->Emisiones().isEmpty());
}

// A save that fails is said and leaves the window in the edit state; a
// taxpayer gone since it was loaded is said instead of passed over.
TEST_F(Frmp460, GrabarFallidoNoPasaAlEstadoGuardado) {
    Periodo(Cuit, "2024", "3");
    Escribir(w("msknIngBrutos"), "100");
    Escribir(w("fudPago"), "10/04/2024");
    Sql("CREATE TRIGGER falla BEFORE INSERT ON [0719Pagos] BEGIN SELECT RAISE(ABORT, 'rechazada'); END");
    dialogos->responder(vbOK);
    Pulsar("cmdActualizar");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    // The refused row is a general error: number, blank, the trigger's text, and no Retry.
    EXPECT_EQ(dialogos->cajas[0].texto, "3000 rechazada");
    EXPECT_EQ(dialogos->cajas[0].botones, Botones::Aceptar);
    EXPECT_EQ(Cantidad("0719Pagos"), 0);
    EXPECT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());

    Sql("DROP TRIGGER falla");
    Sql("DELETE FROM [0719Con] WHERE nCuit = ?", {QString(Cuit).toLongLong()});
    dialogos->responder(vbOK);
    Pulsar("cmdActualizar");
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[1].texto, "Contribuyente no encontrado.");
    EXPECT_EQ(Cantidad("0719Pagos"), 0);
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
}

// Ctrl+C opens the taxpayer pick-list; its answer loads the taxpayer at the
// activation that follows, and the focus is back on the CUIT box.
TEST_F(Frmp460, LaListaDeContribuyentesCargaAlActivarse) {
    Escribir(w("mskCuit"), CuitCliente);
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->Responder(); });   // first by name
    QTest::keyClick(w("mskAno"), Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w<CajaMascara>("mskCuit")->digitos(), Cuit);
    EXPECT_EQ(w<QLabel>("lblContribuyente")->text(), "PEREZ JUAN");
    EXPECT_EQ(w<QLabel>("lblnCodCalle")->text(), "10");
    EXPECT_EQ(QApplication::focusWidget(), w("mskCuit"));
    EXPECT_EQ(Textos(), QStringList{});
}

// Eleven characters are typed; the shown amount and total are longer and keep
// their cents, on screen, in the row and in the symbol.
TEST_F(Frmp460, ImporteGrandeConservaSusCentavos) {
    Periodo(Cuit, "2024", "3");
    Escribir(w("msknIngBrutos"), "12345678.919");   // the twelfth key is refused
    EXPECT_EQ(Importe("msknIngBrutos"), "12.345.678,91");
    EXPECT_EQ(Importe("msknAdicional"), "1.234.567,89");
    EXPECT_EQ(Importe("MskTotalAPagar"), "13.580.246,80");
    Escribir(w("fudPago"), "10/04/2024");
    Pulsar("cmdActualizar");
    ASSERT_EQ(Textos(), QStringList{});
    EXPECT_EQ(Cantidad("0719Pagos", "nIngBrutos = 12345678.91 AND nAdicional = 1234567.89"), 1);
    Pulsar("cmdImprimir");
    ASSERT_EQ(emitidas_->Emisiones().size(), 1);
    EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(emitidas_->Imagen(0, 12), ZXing::BarcodeFormat::PDF417),
                                LargoPayload301, {{"TOTAL", 191, 11, N("1358024680", 11)}}));
}

// Every print of the voucher window is the stored voucher: after a save, an
// amount deleted, an amount changed, or another user's save of the row refuse
// both prints with nothing emitted and the save enabled; an amount changed back
// to the stored one prints at once. Saved again, the symbol reads back the row.
TEST_F(Frmp460, NadaSeImprimeQueNoEsteGrabado) {
    struct Caso {
        const char* fila;
        std::function<void()> cambiar;
        bool rechaza;
    };
    const Caso casos[] = {
        {"importe borrado",
         [&] {
             w("mskNFondoPSP")->setFocus();
             w("mskNFondoPSP")->selectAll();
             QTest::keyClick(w("mskNFondoPSP"), Qt::Key_Delete);
             QTest::keyClick(w("mskNFondoPSP"), Qt::Key_Tab);
         },
         true},
        {"importe cambiado", [&] { Escribir(w("msknIngBrutos"), "500"); }, true},
        {"importe cambiado y vuelto", [&] {
             Escribir(w("msknIngBrutos"), "500");
             Escribir(w("msknIngBrutos"), "100");
         },
         false},
        {"otro usuario graba",
         [&] {
             BaseDatos otra;
             otra.Abrir(BD().Ruta(), ClaveBDPrueba());
             otra.Ejecutar("UPDATE [0719Pagos] SET nIngBrutos = 300, nAdicional = 30");
             otra.Cerrar();
         },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        Sql("DELETE FROM [0719Pagos]");
        // A fresh window and catch for each row (the catch is put back before another is installed).
        ventana.reset();
        emitidas_.reset();
        Abrir();
        Periodo(Cuit, "2024", "3");
        Escribir(w("msknIngBrutos"), "100");
        Escribir(w("mskNFondoPSP"), "7");
        Escribir(w("fudPago"), "30/04/2024");
        Pulsar("cmdActualizar");
        ASSERT_EQ(Textos(), QStringList{});

        c.cambiar();
        dialogos->responderSiempre(vbOK);
        ventana->VistaPrevia(PlantillaVolante);
        if (c.rechaza) {
            ventana->Imprimir(PlantillaVolante);
            EXPECT_TRUE(emitidas_->Emisiones().isEmpty());
            EXPECT_EQ(dialogos->cajas.size(), 2) << Textos().join('|').toStdString();
            if (dialogos->cajas.size() != 2)
                continue;   // the next row starts over
            for (const auto& caja : dialogos->cajas) {
                EXPECT_EQ(caja.texto, "El volante tiene cambios sin grabar. Actualice antes de imprimir.");
                EXPECT_EQ(caja.icono, Icono::Informacion);
                EXPECT_EQ(caja.titulo, "Volante de Pago");
            }
            EXPECT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled());
            dialogos->cajas.clear();
            Pulsar("cmdActualizar");
            ASSERT_EQ(Textos(), QStringList{});
            ventana->VistaPrevia(PlantillaVolante);
        }
        ASSERT_EQ(Textos(), QStringList{});
        ASSERT_EQ(emitidas_->Emisiones().size(), 1);
        const Registros r = BD().Consultar("SELECT nIngBrutos, nAdicional, NFondoPSP FROM [0719Pagos]");
        const auto centavos = [&](int columna) { return N(QString::number(qRound64(r.valor(0, columna).toDouble() * 100)), 11); };
        EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(emitidas_->Imagen(0, 12), ZXing::BarcodeFormat::PDF417),
                                    LargoPayload301,
                                    {{"nIngBrutos", 59, 11, centavos(0)},
                                     {"nAdicional", 70, 11, centavos(1)},
                                     {"NFondoPSP", 81, 11, centavos(2)}}));
    }
}

// A value the voucher's forms cannot carry is refused at the save, naming its
// box, so a stored voucher always prints: nothing is written. A total below
// zero fits the symbol's signed field but not the payment code's digits.
TEST_F(Frmp460, UnImporteQueNoCabeEnElFormularioNoSeGraba) {
    struct Caso {
        const char* fila;
        std::function<void()> poner;
        const char* rotulo;
    };
    const Caso casos[] = {
        {"una multa de once cifras", [&] { Escribir(w("msknMulta"), "99999999999"); }, "Multa:"},
        {"una multa negativa pegada",
         [&] {
             QApplication::clipboard()->setText("-5");
             w("msknMulta")->setFocus();
             w("msknMulta")->selectAll();
             w("msknMulta")->paste();
             ASSERT_EQ(Importe("MskTotalAPagar"), "-5,00");
         },
         "Total a Pagar:"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        ventana = std::make_unique<frmp460>();
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        dialogos->cajas.clear();
        Periodo(Cuit, "2024", "3");
        c.poner();
        Escribir(w("fudVencimiento"), "18/04/2024");
        Escribir(w("fudPago"), "30/04/2024");
        dialogos->responderSiempre(vbOK);
        Pulsar("cmdActualizar");
        ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
        EXPECT_TRUE(dialogos->cajas[0].texto.startsWith(
            QStringLiteral("El importe de «%1» no cabe en el formulario del volante").arg(c.rotulo)))
            << dialogos->cajas[0].texto.toStdString();
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_EQ(Cantidad("0719Pagos"), 0);
        EXPECT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled());
    }
}

// A registered name holding a character the form's code page lacks is refused
// as the text it is, naming the field and the character, never as an amount
// that does not fit; nothing is stored.
TEST_F(Frmp460, UnNombreQueElFormularioNoLlevaSeRechazaPorSuCaracter) {
    Sql("UPDATE [0719Con] SET cRazSoc = 'PEREZ \u0100NA' WHERE nCuit = ?", {QString(Cuit).toLongLong()});
    Periodo(Cuit, "2024", "3");
    Escribir(w("msknIngBrutos"), "100");
    Escribir(w("fudVencimiento"), "18/04/2024");
    Escribir(w("fudPago"), "10/04/2024");
    dialogos->responderSiempre(vbOK);
    Pulsar("cmdActualizar");
    ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
    EXPECT_EQ(dialogos->cajas[0].texto,
              "El texto de «Contribuyente» no puede ir tal como está en el formulario del volante; el volante no se "
              "grabó.\rEl campo cRazSoc tiene un carácter que Windows-1252 no tiene (U+0100) en la posición 7.");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_EQ(Cantidad("0719Pagos"), 0);
}

// A client's or provider's voucher prints the name of its row, which the
// window leaves blank: the symbol carries it as a taxpayer's does.
TEST_F(Frmp460, ElVolanteDeUnClienteImprimeSuNombre) {
    Periodo(CuitCliente, "2024", "3");
    EXPECT_EQ(w<QLabel>("lblContribuyente")->text(), "");
    Escribir(w("msknIngBrutos"), "100");
    Escribir(w("fudVencimiento"), "18/04/2024");
    Escribir(w("fudPago"), "10/04/2024");
    Pulsar("cmdActualizar");
    ASSERT_EQ(Textos(), QStringList{});
    Pulsar("cmdImprimir");
    ASSERT_EQ(Textos(), QStringList{});
    ASSERT_EQ(emitidas_->Emisiones().size(), 1);
    EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(emitidas_->Imagen(0, 12), ZXing::BarcodeFormat::PDF417),
                                LargoPayload301,
                                {{"nCuit", 4, 11, CuitCliente}, {"cRazSoc", 29, 30, T("CLIENTE SA", 30)}}));
}

// The voucher's status bar, the direct return's own: the estimate of a late
// payment of a large amount is read whole, in the panel, its tooltip and its name.
TEST_F(Frmp460, LaEstimacionSeLeeEnteraEnLaBarraDeEstado) {
    Periodo(Cuit, "2024", "3");
    Escribir(w("msknIngBrutos"), "987654321");
    Escribir(w("fudPago"), "30/04/2024");
    QApplication::processEvents();
    auto* panel = w<QLabel>("Msg");
    const QString texto = panel->text();
    ASSERT_TRUE(texto.startsWith("Al (30/04/2024), el monto aproximado a abonar es de $")) << texto.toStdString();
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(texto));
    EXPECT_EQ(panel->toolTip(), texto);
    EXPECT_EQ(panel->accessibleName(), texto);
}
