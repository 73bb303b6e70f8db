// The return print window offscreen on a real database file: the CUIT and the
// period typed load the stored return into the hidden return window, which
// prints and previews it; the refusals of the CUIT, the year and the month.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "CampestraPrueba.h"
#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "VentanaImpresaPrueba.h"
#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "direct_return/frmp210a.h"
#include "direct_return/frmp310.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"

namespace {
constexpr const char* Cuit = "20123456786";
constexpr const char* CuitCliente = "30712345671";   // registered, not as a direct taxpayer
constexpr const char* CuitSinFicha = "27234567891";  // valid, not registered
}  // namespace

class Frmp310 : public VentanaImpresaPrueba<frmp310> {
protected:
    void SetUp() override {
        PruebaVentana::SetUp();
        PrepararInformes({"crppsi2201.rpt", "crppsi2201a.rpt"});
        Sql("INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA')");
        for (const auto& [cuit, nombre, tipo] : {std::tuple{Cuit, "PEREZ JUAN", "D"}, std::tuple{CuitCliente, "CLIENTE SA", "I"}})
            Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, nCodLoc, cTipoCont) "
                "VALUES (?, ?, 10, 'SAN MARTIN', 742, 5, ?)",
                {QString(cuit).toLongLong(), nombre, tipo});
        Sql("INSERT INTO [0719Rub] (nCodRubro, cNomExtend, nAlicuota) VALUES (11, 'COMERCIO', 3.5)");
        Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota, nMontoImp, nImpuesto) VALUES (?, 11, 1, 3.5, 1000, 35)",
            {QString(Cuit).toLongLong()});
        Sql("INSERT INTO [0719CalFis] (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag) VALUES (1, 3, 202403, 6, '2024-04-18')");
        Sql("INSERT INTO [0719Pref] (nPorcRec) VALUES (3)");
        // As the save stores it: nRetenc is the payments on account with both annexes (none yet).
        Sql("INSERT INTO [0719Bol] (nCuit, nAnoDec, nMesDec, FecVenc, nPagCta, nRetenc, nPercep, nAdicio, nTipoDDJJ) "
            "VALUES (?, 2024, 3, '2024-04-18', 10, 10, 0, 3.5, 1)",
            {QString(Cuit).toLongLong()});
        Sql("INSERT INTO [0719BolDet] (nCuit, nAnoDec, nMesDec, nLinea, nCodRubro, nMontoImp, nAlicuota, nImpuesto) "
            "VALUES (?, 2024, 3, 1, 11, 1000, 3.5, 35)",
            {QString(Cuit).toLongLong()});
        // An empty primary-production database: no payments on account from it.
        CrearCampestra(ruta("Campestra.mdb"), ruta(QString()));
        Abrir();
    }
    void Cargar(const char* cuit, const char* anio, const char* mes) {
        Escribir(w("MECuit"), cuit);
        Escribir(w("mskAno"), anio);
        Escribir(w("mskMes"), mes);
    }

};

// The whole road: the CUIT finds the name, the month loads the stored return
// into the hidden window, the print sends its two copies with the symbol that
// reads back and then each annex with its own, the preview one copy of the return only.
TEST_F(Frmp310, LaDeclaracionGuardadaSeImprimeYSePrevisualiza) {
    for (const char* tipo : {"R", "P"})
        Sql("INSERT INTO [0719ReP] (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, nOrden) VALUES (?, 20111111112, 202403, 12.5, ?, 1)",
            {QString(Cuit).toLongLong(), tipo});
    Sql("UPDATE [0719Bol] SET nRetenc = 35, nPercep = 12.5");   // saved with both annexes
    Escribir(w("MECuit"), Cuit);
    Escribir(w("mskAno"), "2024");
    EXPECT_FALSE(ventana->Declaracion()->Cargada()) << "no month yet: nothing loaded";
    EXPECT_EQ(ventana->Declaracion()->mskAno()->digitos(), "2024");
    Escribir(w("mskMes"), "3");
    EXPECT_EQ(w<QLabel>("lblRazon")->text(), "PEREZ JUAN");
    ASSERT_TRUE(ventana->Declaracion()->Cargada());
    EXPECT_FALSE(ventana->Declaracion()->isVisible());
    EXPECT_EQ(w<QStatusBar>("sbr310")->currentMessage(), "");

    w<QPushButton>("CmdImprimir")->click();
    ASSERT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas.value(0).texto.toStdString();
    ASSERT_EQ(emitidas_->Emisiones().size(), 3) << "the return, the withholdings, the perceptions";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(emitidas_->Emisiones()[i].opciones.destino, DestinoInforme::Impresora);
        ASSERT_EQ(emitidas_->Emisiones()[i].paginas.size(), 2);
    }
    for (int i : {1, 2}) {
        const PaginaInforme anexo = emitidas_->Emisiones()[i].paginas[1];
        const QString codigo = i == 1 ? "202" : "203";
        EXPECT_EQ(LectorBarras::Leer(MotorInforme::Imagen(anexo, 12), ZXing::BarcodeFormat::PDF417),
                  (codigo + Cuit + "202403" + "001" + "20111111112" + N("1250", 11)).toLatin1());
        const OperacionDibujo* destinatario = anexo.buscar("FldDestinatario");
        ASSERT_TRUE(destinatario);
        EXPECT_EQ(destinatario->texto, "P/ Contribuyente");
    }
    const QImage pagina = MotorInforme::Imagen(emitidas_->Emisiones()[0].paginas[0], 12);
    EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::PDF417), 478,
                                {{"formulario", 1, 3, "201"},
                                 {"nCuit", 4, 11, Cuit},
                                 {"nAnoDec", 15, 4, "2024"},
                                 {"nMesDec", 19, 2, "03"},
                                 {"FecVenc", 22, 8, "20240418"},
                                 {"cRazSoc", 30, 30, QStringLiteral("PEREZ JUAN").leftJustified(30)},
                                 {"rubro 1", 60, 32, "    11" + N("100000", 11) + "0350" + N("3500", 11)},
                                 {"lblIngresos", 391, 11, N("3500", 11)},
                                 {"txtPagoACuenta", 435, 11, N("1000", 11)}}));
    // 38.50 less the payment on account and both annexes.
    EXPECT_EQ(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::Code128),
              QByteArray("20120123456786202403") + N("350", 11).toLatin1() + "20240418" + "0");

    w<QPushButton>("CmdPreView")->click();
    ASSERT_EQ(emitidas_->Emisiones().size(), 4);
    EXPECT_EQ(emitidas_->Emisiones()[3].opciones.destino, DestinoInforme::VistaPrevia);
    EXPECT_EQ(emitidas_->Emisiones()[3].opciones.nombreBase, "crppsi2201");
    EXPECT_EQ(emitidas_->Emisiones()[3].paginas.size(), 1);
    EXPECT_EQ(w<QStatusBar>("sbr310")->currentMessage(), "");
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

// A new CUIT empties the period and the hidden return: a print then does
// nothing until the period is typed again.
TEST_F(Frmp310, OtroCuitVaciaElPeriodoYLaDeclaracion) {
    Cargar(Cuit, "2024", "3");
    ASSERT_TRUE(ventana->Declaracion()->Cargada());
    QTest::keyClick(w("MECuit"), Qt::Key_Backspace);
    EXPECT_EQ(w<CajaMascara>("mskAno")->digitos(), "");
    EXPECT_EQ(w<CajaMascara>("mskMes")->digitos(), "");
    EXPECT_EQ(w<QLabel>("lblRazon")->text(), "");
    EXPECT_FALSE(ventana->Declaracion()->Cargada());
    w<QPushButton>("CmdImprimir")->click();
    w<QPushButton>("CmdPreView")->click();
    EXPECT_TRUE(emitidas_->Emisiones().isEmpty());
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

// Only the stored return of the period on screen prints: the month retyped to
// a period never saved refuses with the form's own words, and a load that
// stopped (its error already said) prints nothing.
TEST_F(Frmp310, SoloSeImprimeLaDeclaracionGuardadaDelPeriodoCargado) {
    Cargar(Cuit, "2024", "03");
    ASSERT_TRUE(ventana->Declaracion()->Cargada());
    // A year refused as typed loads nothing: March stays unprintable under "20".
    dialogos->responderSiempre(vbOK);
    Escribir(w("mskAno"), "20");
    ASSERT_EQ(Textos().value(0), "Año inválido.");
    w<QPushButton>("CmdPreView")->click();
    EXPECT_TRUE(emitidas_->Emisiones().isEmpty());
    EXPECT_EQ(Textos().filter("Impresion").size(), 0);

    Escribir(w("mskAno"), "2024");
    Escribir(w("mskMes"), "02");
    for (const char* boton : {"CmdPreView", "CmdImprimir"}) {
        SCOPED_TRACE(boton);
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        w<QPushButton>(boton)->click();
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas[0].texto, "Contribuyente sin rubros.  Impresion cancelada.");
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
        EXPECT_EQ(dialogos->cajas[0].titulo, "Atención");
        EXPECT_TRUE(emitidas_->Emisiones().isEmpty());
    }

    // The stored period again, with a load that stops at the annexes.
    dialogos->cajas.clear();
    Sql("DROP TABLE [0719ReP]");
    dialogos->responder(vbOK);
    Escribir(w("mskMes"), "03");
    ASSERT_EQ(dialogos->cajas.size(), 1) << "the load says why it stopped";
    EXPECT_FALSE(ventana->Declaracion()->Cargada());
    w<QPushButton>("CmdPreView")->click();
    w<QPushButton>("CmdImprimir")->click();
    EXPECT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(emitidas_->Emisiones().isEmpty());
}

// Esc anywhere closes the print window.
TEST_F(Frmp310, EscCierraLaVentana) {
    Escribir(w("MECuit"), Cuit);
    QTest::keyClick(w("mskAno"), Qt::Key_Escape);
    EXPECT_FALSE(ventana->isVisible());
}

// The window's own refusals, each with the box flashed and focused again.
TEST_F(Frmp310, CuitAnioYMesInvalidos) {
    struct Caso {
        const char* nombre;
        const char* caja;
        const char* valor;
        const char* mensaje;
    };
    for (const Caso& c : {Caso{"cuit con dígito erróneo", "MECuit", "20123456780", "C.U.I.T. Inválido."},
                          Caso{"año de tres cifras", "mskAno", "202", "Año inválido."},
                          Caso{"mes vacío", "mskMes", "", "Mes inválido."},
                          Caso{"mes trece", "mskMes", "13", "Mes inválido."}}) {
        SCOPED_TRACE(c.nombre);
        AsignarTextoMascara(w("MECuit"), QString());   // each case from an empty window
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        Escribir(w(c.caja), c.valor);
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas[0].texto, c.mensaje);
        EXPECT_EQ(dialogos->cajas[0].titulo, "Error");
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_EQ(QApplication::focusWidget(), w(c.caja));
    }
    EXPECT_TRUE(emitidas_->Emisiones().isEmpty());
}

// A valid CUIT: the name of any registered kind is shown, an unregistered one
// leaves it empty and says nothing; an empty year passes in silence.
TEST_F(Frmp310, NombreDeCualquierTipoYSilencios) {
    Escribir(w("MECuit"), CuitCliente);
    EXPECT_EQ(w<QLabel>("lblRazon")->text(), "CLIENTE SA");
    Escribir(w("MECuit"), CuitSinFicha);
    EXPECT_EQ(w<QLabel>("lblRazon")->text(), "");
    Escribir(w("mskAno"), "");
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
}

// The reprint is the stored return: annex rows imported into the saved period
// (here by another user, after the save) refuse it in the print window's words,
// with nothing emitted; the return saved again in its window prints its totals.
TEST_F(Frmp310, AnexosImportadosTrasGrabarRechazanLaReimpresion) {
    Cargar(Cuit, "2024", "3");
    ASSERT_TRUE(ventana->Declaracion()->Cargada());
    Sql("INSERT INTO [0719ReP] (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, nOrden) VALUES (?, 20111111112, 202403, 40, 'R', 1)",
        {QString(Cuit).toLongLong()});
    dialogos->responderSiempre(vbOK);
    w<QPushButton>("CmdPreView")->click();
    w<QPushButton>("CmdImprimir")->click();
    EXPECT_TRUE(emitidas_->Emisiones().isEmpty());
    ASSERT_EQ(dialogos->cajas.size(), 2) << Textos().join('|').toStdString();
    for (const auto& caja : dialogos->cajas) {
        EXPECT_EQ(caja.texto, "Los anexos cambiaron desde que se grabó la declaración. "
                              "Ábrala en el Formulario SI2201 y actualícela.");
        EXPECT_EQ(caja.icono, Icono::Informacion);
        EXPECT_EQ(caja.titulo, "Impresión Formulario  201");
    }

    // Saved again with the imported annex, the reprint carries the stored total.
    Sql("UPDATE [0719Bol] SET nRetenc = 50");
    dialogos->cajas.clear();
    w<QPushButton>("CmdPreView")->click();
    ASSERT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
    ASSERT_EQ(emitidas_->Emisiones().size(), 1);
    EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(MotorInforme::Imagen(emitidas_->Emisiones()[0].paginas[0], 12),
                                                   ZXing::BarcodeFormat::PDF417),
                                478, {{"lblRetenciones", 413, 11, N("4000", 11)}}));
}

// One stored return, printed from its window and again from the print window:
// the same symbol and the same payment code, byte for byte.
TEST_F(Frmp310, LaReimpresionEsLaMismaQueLaImpresionDeLaDeclaracion) {
    Sql("INSERT INTO [0719ReP] (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, nOrden) VALUES (?, 20111111112, 202403, 12.5, 'P', 1)",
        {QString(Cuit).toLongLong()});
    const auto leer = [&](int emision, ZXing::BarcodeFormat formato) {
        return LectorBarras::Leer(MotorInforme::Imagen(emitidas_->Emisiones()[emision].paginas[0], 12), formato);
    };
    {
        frmp210a declaracion;
        ASSERT_TRUE(MostrarActiva(&declaracion));
        Escribir(Control<QLineEdit>(&declaracion, "mskCuit"), Cuit);
        Escribir(Control<QLineEdit>(&declaracion, "mskAno"), "2024");
        Escribir(Control<QLineEdit>(&declaracion, "mskMes"), "03");
        Escribir(Control<QLineEdit>(&declaracion, "txtBanco"), "NACION");
        Control<QPushButton>(&declaracion, "cmdActualizar")->click();
        ASSERT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
        ASSERT_TRUE(declaracion.Imprimir(0));
    }
    ASSERT_TRUE(MostrarActiva(ventana.get()));
    Cargar(Cuit, "2024", "3");
    w<QPushButton>("CmdPreView")->click();
    ASSERT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
    ASSERT_EQ(emitidas_->Emisiones().size(), 2);
    const QByteArray simbolo = leer(0, ZXing::BarcodeFormat::PDF417);
    ASSERT_EQ(simbolo.size(), 478);
    EXPECT_EQ(leer(1, ZXing::BarcodeFormat::PDF417), simbolo);
    EXPECT_EQ(leer(1, ZXing::BarcodeFormat::Code128), leer(0, ZXing::BarcodeFormat::Code128));
    EXPECT_EQ(simbolo.mid(423, 11), N("1250", 11).toLatin1()) << "the perceptions saved in the return window";
}
