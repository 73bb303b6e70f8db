// The voucher print window offscreen on a real database file: the CUIT finds
// the stored voucher, its period and name are shown, and the hidden voucher
// window prints it; the cases where nothing is loaded or printed.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "VentanaImpresaPrueba.h"
#include "core/Globales.h"
#include "core/listas/ListaSeleccion.h"
#include "direct_return/ImpresionVolante.h"
#include "direct_return/frmP380.h"
#include "direct_return/frmp460.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"

namespace {
constexpr const char* Cuit = "20123456786";
constexpr const char* CuitSinVolante = "30712345671";
constexpr const char* CuitSinLocalidad = "27234567891";
}  // namespace

class FrmP380 : public VentanaImpresaPrueba<frmP380> {
protected:
    void SetUp() override {
        PruebaVentana::SetUp();
        PrepararInformes({PlantillaVolante});
        Sql("INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA')");
        for (const auto& [cuit, nombre, loc] : {std::tuple{Cuit, "PEREZ JUAN", 5}, std::tuple{CuitSinVolante, "RUIZ ANA", 5},
                                                std::tuple{CuitSinLocalidad, "SOSA LUIS", 77}})
            Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, nCodLoc, cTipoCont) "
                "VALUES (?, ?, 10, 'SAN MARTIN', 742, ?, 'D')",
                {QString(cuit).toLongLong(), nombre, loc});
        for (const char* cuit : {Cuit, CuitSinLocalidad})
            Sql("INSERT INTO [0719Pagos] (nCuit, nAno, nMes, FecVto, nIngBrutos, nAdicional, NFondoPSP, nSellos, "
                "nLJuegos, nTasaRs, nTasaDAI, nAporteSol, nMulta, nActualizacion, nIntPun, nImpBLoteria, FecPago) "
                "VALUES (?, 2023, 11, '2023-12-18', 100, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2.5, '2023-12-10')",
                {QString(cuit).toLongLong()});
        Abrir();
    }
    QByteArray Leer(int pagina, ZXing::BarcodeFormat f) { return LectorBarras::Leer(emitidas_->Imagen(pagina, 12), f); }

};

// A one-digit month shows as the other windows show it: "03".
TEST_F(FrmP380, ElMesDeUnDigitoSeMuestraConDos) {
    Sql("UPDATE [0719Pagos] SET nMes = 3");
    Escribir(w("MECuit"), Cuit);
    EXPECT_EQ(w("mskMes")->text(), "03");
}

TEST_F(FrmP380, ElVolanteGuardadoSeImprimeYSePrevisualiza) {
    EXPECT_FALSE(w("mskAno")->isEnabled());
    Escribir(w("MECuit"), Cuit);
    EXPECT_EQ(w<CajaMascara>("mskAno")->digitos(), "2023");
    EXPECT_EQ(w<CajaMascara>("mskMes")->digitos(), "11");
    EXPECT_EQ(w<QLabel>("lblRazon")->text(), "PEREZ JUAN");
    EXPECT_FALSE(ventana->Volante()->isVisible());

    w<QPushButton>("CmdImprimir")->click();
    ASSERT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas[0].texto.toStdString();
    ASSERT_EQ(emitidas_->Emisiones().size(), 1);
    ASSERT_EQ(emitidas_->Emisiones()[0].paginas.size(), 2);
    EXPECT_EQ(emitidas_->Emisiones()[0].opciones.destino, DestinoInforme::Impresora);
    EXPECT_TRUE(PayloadCoincide(Leer(0, ZXing::BarcodeFormat::PDF417), LargoPayload301,
                                {{"nCuit", 4, 11, Cuit},
                                 {"nAno", 15, 4, "2023"},
                                 {"nMes", 19, 2, "11"},
                                 {"FecVto", 21, 8, "20231218"},
                                 {"cRazSoc", 29, 30, T("PEREZ JUAN", 30)},
                                 {"nIngBrutos", 59, 11, N("10000", 11)},
                                 {"nAdicional", 70, 11, N("1000", 11)},
                                 {"nImpBLoteria", 180, 11, N("250", 11)},
                                 {"TOTAL", 191, 11, N("11250", 11)}}));
    EXPECT_TRUE(emitidas_->Pagina(0).textos().contains(ParaZrt));
    EXPECT_TRUE(emitidas_->Pagina(1).textos().contains(ParaContribuyente));

    w<QPushButton>("CmdPreView")->click();
    ASSERT_EQ(emitidas_->Emisiones().size(), 2);
    EXPECT_EQ(emitidas_->Emisiones()[1].opciones.destino, DestinoInforme::VistaPrevia);
    EXPECT_EQ(emitidas_->Emisiones()[1].paginas.size(), 1);
    EXPECT_EQ(emitidas_->Emisiones()[1].opciones.titulo, QStringLiteral("Form. SI 2301"));
    EXPECT_EQ(w<QStatusBar>("sbr310")->currentMessage(), "");
    EXPECT_EQ(Cantidad("0719Pagos", "nAno = 2023 AND nMes = 11 AND nIngBrutos = 100"), 2);
}

// Gross income 0: the hidden window keeps the stored due and payment dates,
// so both codes carry the date the form prints. 65 cents put the pair "06",
// whose bar character is an apostrophe, into the code: it stays single.
TEST_F(FrmP380, IngresosBrutosCeroConservaElVencimientoGuardado) {
    Sql("UPDATE [0719Pagos] SET nIngBrutos = 0, nAdicional = 0, nImpBLoteria = 0.65");
    Escribir(w("MECuit"), Cuit);
    w<QPushButton>("CmdImprimir")->click();
    ASSERT_EQ(emitidas_->Emisiones().size(), 1) << dialogos->cajas.value(0).texto.toStdString();
    EXPECT_TRUE(PayloadCoincide(Leer(0, ZXing::BarcodeFormat::PDF417), LargoPayload301,
                                {{"FecVto", 21, 8, "20231218"}, {"TOTAL", 191, 11, N("65", 11)}}));
    EXPECT_EQ(Leer(0, ZXing::BarcodeFormat::Code128),
              QByteArray("30120123456786202311") + N("65", 11).toLatin1() + "20231218" + "0");
    const OperacionDibujo* fecha = emitidas_->Pagina(0).buscar("FldFecVto");
    ASSERT_NE(fecha, nullptr);
    EXPECT_EQ(fecha->texto, "18/12/2023");
    EXPECT_EQ(ventana->Volante()->findChild<CajaFecha*>("fudPago")->fecha(), QDate(2023, 12, 10));
}

TEST_F(FrmP380, SinVolanteCuitInvalidoYSinLocalidad) {
    dialogos->responder(vbOK);
    Escribir(w("MECuit"), CuitSinVolante);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "El contribuyente no tiene volantes para imprimir");
    EXPECT_EQ(dialogos->cajas[0].titulo, "Atención");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);

    dialogos->responder(vbOK);
    Escribir(w("MECuit"), "20123456780");
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[1].texto, "C.U.I.T. Inválido.");
    EXPECT_EQ(dialogos->cajas[1].titulo, "Error");
    EXPECT_EQ(QApplication::focusWidget(), w("MECuit"));

    // The voucher is found but its taxpayer's locality is not: the user is told, nothing is loaded or printed.
    dialogos->responder(vbOK);
    Escribir(w("MECuit"), CuitSinLocalidad);
    ASSERT_EQ(dialogos->cajas.size(), 3);
    EXPECT_EQ(dialogos->cajas[2].texto, "Contribuyente no encontrado.");
    EXPECT_EQ(dialogos->cajas[2].titulo, "Impresion Formulario si2301");
    EXPECT_EQ(dialogos->cajas[2].icono, Icono::Critico);
    EXPECT_EQ(w<CajaMascara>("mskAno")->digitos(), "");
    w<QPushButton>("CmdImprimir")->click();
    w<QPushButton>("CmdPreView")->click();
    EXPECT_TRUE(emitidas_->Emisiones().isEmpty());
    EXPECT_EQ(dialogos->cajas.size(), 3);

    // A change of CUIT after a voucher was found clears the period at once.
    Escribir(w("MECuit"), Cuit);
    EXPECT_EQ(w<CajaMascara>("mskAno")->digitos(), "2023");
    QTest::keyClick(w("MECuit"), Qt::Key_Backspace);
    EXPECT_EQ(w<CajaMascara>("mskAno")->digitos(), "");
    EXPECT_EQ(w<QLabel>("lblRazon")->text(), "");
}

// The pick-list's answer runs the lookup through the activation.
TEST_F(FrmP380, LaListaDeContribuyentesBuscaElVolante) {
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->Responder(); });   // first by name
    Control<QToolButton>(ventana.get(), "cmdSeleccionar")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(w<CajaMascara>("MECuit")->digitos(), Cuit);
    EXPECT_EQ(w<CajaMascara>("mskMes")->digitos(), "11");
    EXPECT_EQ(w<QLabel>("lblRazon")->text(), "PEREZ JUAN");
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

// The reprint is the stored voucher: another user's save after the voucher was
// looked up prints the row as stored now, never the amounts the lookup showed.
TEST_F(FrmP380, OtroUsuarioGraboElVolanteSeImprimeElGuardado) {
    Escribir(w("MECuit"), Cuit);
    ASSERT_EQ(w<CajaMascara>("mskMes")->digitos(), "11");
    BaseDatos otra;
    otra.Abrir(BD().Ruta(), ClaveBDPrueba());
    otra.Ejecutar("UPDATE [0719Pagos] SET nIngBrutos = 300, nAdicional = 30 WHERE nCuit = ?", {QString(Cuit).toLongLong()});
    otra.Cerrar();
    w<QPushButton>("CmdImprimir")->click();
    ASSERT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas.value(0).texto.toStdString();
    ASSERT_EQ(emitidas_->Emisiones().size(), 1);
    EXPECT_TRUE(PayloadCoincide(Leer(0, ZXing::BarcodeFormat::PDF417), LargoPayload301,
                                {{"nIngBrutos", 59, 11, N("30000", 11)},
                                 {"nAdicional", 70, 11, N("3000", 11)},
                                 {"TOTAL", 191, 11, N("33250", 11)}}));
    EXPECT_EQ(Leer(0, ZXing::BarcodeFormat::Code128),
              QByteArray("30120123456786202311") + N("33250", 11).toLatin1() + "20231218" + "0");
}

// One stored voucher, printed from the voucher window and again from the print
// window: the same symbol and the same payment code, byte for byte.
TEST_F(FrmP380, LaReimpresionEsLaMismaQueLaImpresionDelVolante) {
    {
        frmp460 volante;
        ASSERT_TRUE(MostrarActiva(&volante));
        Escribir(Control<QLineEdit>(&volante, "mskCuit"), Cuit);
        ASSERT_EQ(Control<CajaMascara>(&volante, "mskAno")->digitos(), "2023");
        volante.VistaPrevia(PlantillaVolante);
        ASSERT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas.value(0).texto.toStdString();
    }
    ASSERT_TRUE(MostrarActiva(ventana.get()));
    Escribir(w("MECuit"), Cuit);
    w<QPushButton>("CmdPreView")->click();
    ASSERT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas.value(0).texto.toStdString();
    ASSERT_EQ(emitidas_->Emisiones().size(), 2);
    const auto leer = [&](int emision, ZXing::BarcodeFormat formato) {
        return LectorBarras::Leer(MotorInforme::Imagen(emitidas_->Emisiones()[emision].paginas[0], 12), formato);
    };
    const QByteArray simbolo = leer(0, ZXing::BarcodeFormat::PDF417);
    ASSERT_EQ(simbolo.size(), LargoPayload301);
    EXPECT_EQ(leer(1, ZXing::BarcodeFormat::PDF417), simbolo);
    EXPECT_EQ(leer(1, ZXing::BarcodeFormat::Code128), leer(0, ZXing::BarcodeFormat::Code128));
}

// A reprint that prints nothing says why and is never counted as printed: the
// stored voucher's query without its row (the locality gone, as after a
// reference reload), a template the report cannot use, and a voucher another
// user saves again while each of the three tries prints.
TEST_F(FrmP380, UnaReimpresionSinPaginaLoDiceYNoCuentaComoImpresa) {
    struct Caso {
        const char* nombre;
        std::function<void()> romper;
        const char* plantilla;
        QString caja;   // its beginning
        Icono icono;
    };
    const Caso casos[] = {
        {"la localidad ya no está", [&] { Sql("DELETE FROM [0719Loca]"); }, "crppsi2301.rpt", MensajeSinVolante,
         Icono::Critico},
        {"la plantilla no está", [] {}, "crppNoEsta.rpt", "Error de impresión.\rError Número: 20507", Icono::Critico},
        {"otro usuario graba en cada intento",
         [&] {
             // Every print's constants are written inside its transaction, after the voucher was read.
             Sql("CREATE TEMP TABLE IF NOT EXISTS ConstantesImpresion (cConsulta TEXT NOT NULL, cNombre TEXT NOT NULL, "
                 "vValor, PRIMARY KEY (cConsulta, cNombre))");
             Sql("CREATE TEMP TRIGGER OtroUsuario AFTER INSERT ON ConstantesImpresion "
                 "BEGIN UPDATE [0719Pagos] SET nMulta = nMulta + 1; END");
         },
         "crppsi2301.rpt", MensajeCambioEnCadaIntento, Icono::Informacion},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM [0719Loca]");
        Sql("INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA')");
        frmp460 volante;
        ASSERT_TRUE(MostrarActiva(&volante));
        Escribir(Control<QLineEdit>(&volante, "mskCuit"), Cuit);
        ASSERT_EQ(Control<CajaMascara>(&volante, "mskAno")->digitos(), "2023");
        dialogos->cajas.clear();
        dialogos->responderSiempre(vbOK);
        c.romper();
        volante.SumaTodos();
        EXPECT_FALSE(volante.ImprimirDesdeAfuera(QString::fromLatin1(c.plantilla)));
        EXPECT_TRUE(emitidas_->Emisiones().isEmpty());
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_TRUE(dialogos->cajas[0].texto.startsWith(c.caja)) << dialogos->cajas[0].texto.toStdString();
        EXPECT_EQ(dialogos->cajas[0].icono, c.icono);
        Sql("DROP TRIGGER IF EXISTS temp.OtroUsuario");
    }
}
