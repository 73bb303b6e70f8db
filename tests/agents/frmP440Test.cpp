// The payments-on-account window driven as a user would, offscreen, on a real
// database file: the computation on screen, the save and its refusals, the
// delete question and the voucher's two printed copies read back.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "FilasAnteriores.h"
#include <functional>
#include <memory>

#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "PaginasEmitidasPrueba.h"
#include "PruebaVentana.h"
#include "RelojPrueba.h"
#include "agents/ImpresionPagoACuenta.h"
#include "agents/frmP440.h"
#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "platform/db/BaseDatos.h"
#include "platform/report/MotorInforme.h"
#include "platform/ui/CajaMascara.h"

namespace {
const char* Datos = R"SQL(
INSERT INTO "0719Loca" VALUES (5, 'CORDOBA', 5000, 'CORDOBA');
INSERT INTO "0719Con" (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, nCodLoc) VALUES
 (20123456786, 'AUTOS DEL SUR', 'D', 'SAN MARTIN', 742, 5);
INSERT INTO "0719ParAgen" (nCuit, nPeriPCta) VALUES (20123456786, 32024);
INSERT INTO "0719Pref" (nAlicPCta) VALUES (3);
)SQL";

class FrmP440Prueba : public PruebaVentana {
protected:
    FrmP440Prueba() { opciones.sql = QString::fromUtf8(Datos); }
    void SetUp() override {
        PruebaVentana::SetUp();
        relojPrueba->momento = QDateTime(QDate(2024, 4, 10), QTime(10, 0));
        QFontDatabase::addApplicationFont(carpetaBuild() + QStringLiteral("/programa/Code128.ttf"));
        ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaPagoACuenta, ruta(PlantillaPagoACuenta)));
        emitidas_ = std::make_unique<PaginasEmitidasPrueba>();
        ventana_ = std::make_unique<frmP440>();
        ASSERT_TRUE(MostrarActiva(ventana_.get()));
        ventana_->AlActivarse();
    }
    void TearDown() override {
        ventana_.reset();
        emitidas_.reset();
        PruebaVentana::TearDown();
    }
    template <class W = QLineEdit>
    W* C(const char* nombre) const { return Control<W>(ventana_.get(), nombre); }
    QString Texto(const char* etiqueta) const { return C<QLabel>(etiqueta)->text(); }
    // A complete payment with a DNI; the taxable amount last.
    void Llenar(const QString& comprobante = QStringLiteral("000100000025"), int tipoDoc = 0,
                const QString& documento = QStringLiteral("22333444"), const QString& base = QStringLiteral("1000")) {
        Escribir(C("txtcNombre"), QStringLiteral("GOMEZ ANA"));
        C<QComboBox>("cboTipDocum")->setCurrentIndex(tipoDoc);
        Escribir(C("msknDocum"), documento);
        Escribir(C("txtcMarca"), QStringLiteral("FORD"));
        Escribir(C("txtcModelo"), QStringLiteral("KA"));
        Escribir(C("txtcMotor"), QStringLiteral("MOT123"));
        Escribir(C("txtcChasis"), QStringLiteral("CHA456"));
        Escribir(C("mskcComp"), comprobante);
        Escribir(C("mskFecFact"), QStringLiteral("15032024"));
        Escribir(C("msknTotFact"), QStringLiteral("1500.5"));
        Escribir(C("msknMontoImp"), base);
    }
    void Pulsar(const char* boton) { QTest::mouseClick(C<QPushButton>(boton), Qt::LeftButton); }
    static QByteArray Leer(const PaginaInforme& p, ZXing::BarcodeFormat f) {
        return LectorBarras::Leer(MotorInforme::Imagen(p, 12), f);
    }
    std::unique_ptr<PaginasEmitidasPrueba> emitidas_;
    std::unique_ptr<frmP440> ventana_;
};
}  // namespace

// The single agent comes up by itself; the amounts follow the taxable amount;
// "&Agregar" without printing stores the row as shown and clears the screen.
TEST_F(FrmP440Prueba, AgregarGrabaLoMostrado) {
    EXPECT_EQ(ventana_->windowTitle(), QStringLiteral("Pagos a Cuenta"));
    EXPECT_EQ(C<CajaMascara>("msknCuit")->digitos(), QStringLiteral("20123456786"));
    EXPECT_EQ(Texto("lblContribuyente"), QStringLiteral("AUTOS DEL SUR"));
    EXPECT_EQ(Texto("lblnAlicuota"), QStringLiteral("3,00"));
    Llenar(QStringLiteral("000100000025"), 0, QStringLiteral("22333444"), QStringLiteral("335"));
    EXPECT_EQ(C("msknTotFact")->text(), QStringLiteral("1.500,50"));
    EXPECT_EQ(Texto("lblnImpuesto"), QStringLiteral("10,05"));
    EXPECT_EQ(Texto("lblnAdicional"), QStringLiteral("1,01"));
    EXPECT_EQ(Texto("lblnTotalADepositar"), QStringLiteral("11,06"));
    dialogos->responder(vbNo);
    Pulsar("cmdAgregar");
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("¿Desea imprimir comprobante?")});
    const Registros r = BD().Consultar(QStringLiteral(
        "SELECT nCuit, cTipFact, cFact, nTipDocum, nDocum, FecFact, nTotFact, nMontoImp, nAlicuota, nImpuesto, "
        "nAdicional FROM \"0719PagCta\""));
    ASSERT_EQ(r.cantidad(), 1);
    EXPECT_EQ(r.filas[0], (QVariantList{20123456786LL, "1", "000100000025", 1LL, 22333444LL, "2024-03-15", 1500.5, 335.0,
                                        3.0, 10.05, 1.01}));
    EXPECT_EQ(C("txtcNombre")->text(), QString());
    EXPECT_EQ(C<QTableView>("dbgComprobantes")->model()->rowCount(), 1);
    EXPECT_EQ(C<QTableView>("dbgComprobantes")->model()->index(0, 0).data().toString(),
              QStringLiteral("0001-00000025"));
}

// The checks stop at the first failing one, with its message.
TEST_F(FrmP440Prueba, ValidacionEnOrden) {
    struct Caso {
        const char* nombre;
        int tipoDoc;
        const char* documento;
        const char* base;
        const char* mensaje;   // "": it passes and is saved
    };
    const Caso casos[] = {
        {"DNI sin número", 0, "", "1000", "Ingrese Número de documento."},
        {"Cuit sin número", 4, "", "1000", "Cuit no válido"},
        {"base cero", 0, "22333444", "0", "El Total a Depositar debe ser mayor que 0"},
        {"LE sin número", 2, "", "1000", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->cajas.clear();
        Llenar(QStringLiteral("000100000025"), c.tipoDoc, QString::fromLatin1(c.documento),
               QString::fromLatin1(c.base));
        if (*c.mensaje == 0)
            dialogos->responder(vbNo);
        else
            dialogos->responder(vbOK);
        Pulsar("cmdAgregar");
        ASSERT_FALSE(dialogos->cajas.isEmpty());
        EXPECT_EQ(dialogos->cajas.at(0).texto,
                  *c.mensaje ? QString::fromUtf8(c.mensaje) : QStringLiteral("¿Desea imprimir comprobante?"));
        EXPECT_EQ(Cantidad(QStringLiteral("0719PagCta")), *c.mensaje ? 0 : 1);
    }
}

// The same invoice again: the duplicate-record box; after Cancel nothing more is stored.
TEST_F(FrmP440Prueba, ComprobanteDuplicado) {
    dialogos->responder(vbNo);
    Llenar();
    Pulsar("cmdAgregar");
    Llenar();
    dialogos->responder(vbCancel);
    Pulsar("cmdAgregar");
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas.at(1).texto,
              QStringLiteral("La información ya existe o fue dada de alta por otro usuario.\rImposible terminar "
                             "transacción."));
    EXPECT_EQ(Cantidad(QStringLiteral("0719PagCta")), 1);
    EXPECT_EQ(QApplication::focusWidget(), C("mskcComp"));
}

// A row chosen in the grid, then deleted: the question shows its number 4-8.
TEST_F(FrmP440Prueba, EliminarPreguntaConElNumero) {
    dialogos->responder(vbNo);
    Llenar();
    Pulsar("cmdAgregar");
    auto* grilla = C<QTableView>("dbgComprobantes");
    QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {}, grilla->visualRect(grilla->model()->index(0, 0)).center());
    EXPECT_EQ(C("txtcNombre")->text(), QStringLiteral("GOMEZ ANA"));
    EXPECT_EQ(C<QPushButton>("cmdSalir")->text(), QStringLiteral("Cancelar"));
    EXPECT_FALSE(C<QPushButton>("cmdAgregar")->isEnabled());
    dialogos->responder(vbOK);
    Pulsar("cmdEliminar");
    EXPECT_EQ(dialogos->cajas.at(1).texto,
              QStringLiteral("El comprobante (0001-00000025) será eliminado permanentemente."));
    EXPECT_EQ(Cantidad(QStringLiteral("0719PagCta")), 0);
    EXPECT_EQ(C<QPushButton>("cmdSalir")->text(), QStringLiteral("&Salir"));
}

// "&Agregar" and print: two copies, each with the stored row's symbol and
// payment code and the cheque as typed, each box in its own place; after both
// the row stays on screen with every button back.
TEST_F(FrmP440Prueba, AgregarEImprimirDosCopias) {
    Llenar();
    Escribir(C("mskChequeNo"), QStringLiteral("CH00917"));
    Escribir(C("mskChequeBanco"), QStringLiteral("O'HIGGINS"));
    Escribir(C("mskChequeLocalidad"), QStringLiteral("RIO CUARTO"));
    dialogos->responder(vbYes);
    Pulsar("cmdAgregar");
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("¿Desea imprimir comprobante?")});
    ASSERT_EQ(emitidas_->Emisiones().size(), 2);
    const QString cents = N("3300", 11);
    for (int copia = 0; copia < 2; ++copia) {
        SCOPED_TRACE(copia);
        const PaginaInforme p = emitidas_->Emisiones()[copia].paginas.value(0);
        EXPECT_EQ(emitidas_->Emisiones()[copia].opciones.destino, DestinoInforme::Impresora);
        EXPECT_TRUE(PayloadCoincide(Leer(p, ZXing::BarcodeFormat::PDF417), LargoPayload231,
                                    {{"codigo", 1, 3, "231"},
                                     {"nCuit", 4, 11, "20123456786"},
                                     {"cNombre", 35, 30, T("GOMEZ ANA", 30)},
                                     {"nAlicuota", 170, 6, "000300"},
                                     {"nImpuesto", 176, 11, N("3000", 11)},
                                     {"nAdicional", 187, 11, N("300", 11)},
                                     {"nTotal", 198, 11, cents}}));
        EXPECT_EQ(Leer(p, ZXing::BarcodeFormat::Code128),
                  // 39 digits: the font code pads them to an even count with a "0".
                  (QStringLiteral("23120123456786202403") + cents + QStringLiteral("00000000") + u'0').toLatin1());
        const QString textos = p.textos().join(u'|');
        EXPECT_TRUE(textos.contains(copia == 0 ? QStringLiteral("Para ZRT") : QStringLiteral("Para Contribuyente")))
            << textos.toStdString();
        for (const char* cheque : {"CH00917", "O'HIGGINS", "RIO CUARTO"})
            EXPECT_EQ(textos.count(QString::fromLatin1(cheque)), 1) << cheque << ": " << textos.toStdString();
        EXPECT_TRUE(textos.contains(QStringLiteral("Treinta y tres con cero centavos."))) << textos.toStdString();
    }
    EXPECT_EQ(C("txtcNombre")->text(), QStringLiteral("GOMEZ ANA"));
    EXPECT_EQ(ventana_->Modo(), QStringLiteral("Salir"));
    for (const char* b : {"cmdAgregar", "cmdModificar", "cmdEliminar", "cmdVistaPrevia", "cmdImprimir"})
        EXPECT_TRUE(C<QPushButton>(b)->isEnabled()) << b;
    EXPECT_TRUE(C<QTableView>("dbgComprobantes")->isEnabled());
}

// A report that fails shows the voucher's own print-error box, and the second
// copy is still attempted after the first one failed.
TEST_F(FrmP440Prueba, ImpresionFallidaAvisaCadaCopia) {
    Llenar();
    QFile::remove(ruta(PlantillaPagoACuenta));
    dialogos->responder(vbYes).responder(vbOK).responder(vbOK);
    Pulsar("cmdAgregar");
    const QStringList textos = Textos();
    ASSERT_EQ(textos.size(), 3) << textos.join(u'|').toStdString();
    EXPECT_EQ(textos[0], QStringLiteral("¿Desea imprimir comprobante?"));
    for (int copia = 1; copia <= 2; ++copia) {
        EXPECT_TRUE(textos[copia].startsWith(QStringLiteral("Error de Impresión.\rError Número: ")))
            << textos[copia].toStdString();
        EXPECT_EQ(dialogos->cajas[copia].titulo, QStringLiteral("Pagos a Cuenta"));
    }
    EXPECT_TRUE(emitidas_->Emisiones().isEmpty());
}

// Leaving a field checks it: a buyer's CUIT with a wrong check digit, a short
// invoice number, an invoice date later than today; a date the box cannot
// read is the date box's own refusal, with its caption (a later cheque date
// is accepted).
TEST_F(FrmP440Prueba, CadaCampoSeCompruebaAlSalir) {
    struct Caso {
        const char* nombre;
        const char* campo;
        const char* texto;
        const char* mensaje;   // "": no box
        const char* titulo;
    };
    const Caso casos[] = {
        {"CUIT del comprador", "msknDocum", "20123456787", "Dígito no válido", "Error "},
        {"comprobante corto", "mskcComp", "00010000002", "Número de comprobante no válido.", "Pagos a Cuenta"},
        {"factura posterior a hoy", "mskFecFact", "11042024", "Fecha no válida.", "Pagos a Cuenta"},
        {"factura en el mes 13", "mskFecFact", "15132024", "Fecha inválida.\rFecha Factura", "Pagos a Cuenta"},
        {"cheque posterior a hoy", "mskFecha", "11042024", "", ""},
        {"cheque del 31 de febrero", "mskFecha", "31022024", "Fecha inválida.\rFecha", "Pagos a Cuenta"},
    };
    C<QComboBox>("cboTipDocum")->setCurrentIndex(4);
    dialogos->responderSiempre(vbOK);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->cajas.clear();
        // Typed and left with Tab.
        Escribir(C(c.campo), QString::fromLatin1(c.texto));
        if (*c.mensaje == 0) {
            EXPECT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas.value(0).texto.toStdString();
        } else {
            ASSERT_EQ(dialogos->cajas.size(), 1);
            EXPECT_EQ(dialogos->cajas[0].texto, QString::fromUtf8(c.mensaje));
            EXPECT_EQ(dialogos->cajas[0].titulo, QString::fromLatin1(c.titulo));
            EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
            EXPECT_EQ(QApplication::focusWidget(), C<QWidget>(c.campo));
        }
        // Emptied, the field is left without a word.
        C(c.campo)->setFocus();
        AsignarTextoMascara(C(c.campo), QString());
        C("txtcMarca")->setFocus();
    }
}

namespace {

// The box's largest value, from the limits table: larger is refused when the
// box is left and again at "&Agregar"; nothing larger is stored.
TEST_F(FrmP440Prueba, UnImporteMayorQueSuLimiteSeRechazaAlSalirYAlAgregar) {
    struct Caso {
        const char* nombre;
        const char* caja;
        const char* texto;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"base de once dígitos de pesos", "msknMontoImp", "99999999999",
         "El importe de «Base Imponible» no puede superar 999.999.999,99."},
        {"base un centavo más que el mayor", "msknMontoImp", "1000000000",
         "El importe de «Base Imponible» no puede superar 999.999.999,99."},
        {"total facturado un centavo más que el mayor", "msknTotFact", "1000000000",
         "El importe de «Total Facturado» no puede superar 999.999.999,99."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->cajas.clear();
        Llenar();
        dialogos->responder(vbOK);
        Escribir(C(c.caja), QString::fromLatin1(c.texto));
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_EQ(QApplication::focusWidget(), C<QWidget>(c.caja));
        // Kept as typed, to be mended.
        EXPECT_EQ(LeerImporte(C(c.caja)->text()), Importe::Leer(QString::fromLatin1(c.texto)));
        // Pressing "&Agregar" from the box says it again as the box is left.
        dialogos->responder(vbOK);
        Pulsar("cmdAgregar");
        ASSERT_EQ(dialogos->cajas.size(), 2);
        EXPECT_EQ(dialogos->cajas[1].texto, QString::fromUtf8(c.mensaje));
        // Put in the box without leaving it (as a stored row is shown): "&Agregar" refuses it.
        AsignarTextoMascara(C(c.caja), QStringLiteral("0"));
        C("txtcMarca")->setFocus();
        AsignarTextoMascara(C(c.caja), QString::fromLatin1(c.texto));
        dialogos->responder(vbOK);
        Pulsar("cmdAgregar");
        ASSERT_EQ(dialogos->cajas.size(), 3);
        EXPECT_EQ(dialogos->cajas[2].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogos->cajas[2].titulo, QStringLiteral("Error."));
        EXPECT_EQ(Cantidad(QStringLiteral("0719PagCta")), 0);
        AsignarTextoMascara(C(c.caja), QStringLiteral("0"));
        C("txtcMarca")->setFocus();
    }
    // The largest is taken and stored.
    dialogos->cajas.clear();
    Llenar(QStringLiteral("000100000025"), 0, QStringLiteral("22333444"), QStringLiteral("999999999,99"));
    EXPECT_TRUE(dialogos->cajas.isEmpty());
    dialogos->responder(vbNo);
    Pulsar("cmdAgregar");
    EXPECT_EQ(Cantidad(QStringLiteral("0719PagCta")), 1);
}

// A stored payment whose total no longer fits the payment code (stored before
// the boxes had their limits): the print says which field, and the window goes on.
TEST_F(FrmP440Prueba, UnPagoGrabadoQueNoCabeEnElCodigoDePagoAvisaAlImprimir) {
    GrabarComoAntes(BD(), QStringLiteral(
        "INSERT INTO \"0719PagCta\" (nCuit, cTipFact, cFact, cNombre, nTipDocum, nDocum, cMarca, cModelo, cMotor, "
        "cChasis, FecFact, nTotFact, nMontoImp, nAlicuota, nImpuesto, nAdicional) VALUES (20123456786, '1', "
        "'000100000025', 'GOMEZ ANA', 1, 22333444, 'FORD', 'KA', 'MOT123', 'CHA456', '2024-03-15', 1500, 1000, 3, "
        "3000000000, 300000000)"));
    // The agent typed again loads its grid, as a user does.
    Escribir(C("msknCuit"), QStringLiteral("20123456786"));
    auto* grilla = C<QTableView>("dbgComprobantes");
    ASSERT_EQ(grilla->model()->rowCount(), 1);
    QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {}, grilla->visualRect(grilla->model()->index(0, 0)).center());
    dialogos->responder(vbOK);
    Pulsar("cmdVistaPrevia");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto,
              QStringLiteral("Imposible generar código PDF.\rEl campo nTotal («330000000000», 12 caracteres) no cabe en "
                             "sus 11 posiciones."));
    EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_TRUE(ventana_->isVisible());
}

// A payment stored before the boxes had their limits, both amounts past them,
// loaded from the grid: shown as stored, without a word. "&Modificar" refuses
// it naming the box, and the row stays as stored; going from one wrong box to
// the other (Tab, the mouse, the other's access key, a button's key) refuses
// the box left, once, and the window goes on.
TEST_F(FrmP440Prueba, UnPagoGrabadoConDosImportesFueraDeLimiteSeMuestraYSeRechazaUnaVez) {
    GrabarComoAntes(BD(), QStringLiteral(
        "INSERT INTO \"0719PagCta\" (nCuit, cTipFact, cFact, cNombre, nTipDocum, nDocum, cMarca, cModelo, cMotor, "
        "cChasis, FecFact, nTotFact, nMontoImp, nAlicuota, nImpuesto, nAdicional) VALUES (20123456786, '1', "
        "'000100000025', 'GOMEZ ANA', 1, 22333444, 'FORD', 'KA', 'MOT123', 'CHA456', '2024-03-15', 5000000000, "
        "4000000000, 3, 120000000, 12000000)"));
    const auto fila = [] {
        const Registros r = BD().Consultar(QStringLiteral("SELECT nTotFact, nMontoImp FROM \"0719PagCta\""));
        return r.valor(0, 0).toString() + QLatin1Char('/') + r.valor(0, 1).toString();
    };
    const QString guardada = fila();
    Escribir(C("msknCuit"), QStringLiteral("20123456786"));
    auto* grilla = C<QTableView>("dbgComprobantes");
    ASSERT_EQ(grilla->model()->rowCount(), 1);
    QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {}, grilla->visualRect(grilla->model()->index(0, 0)).center());
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas.value(0).texto.toStdString();
    EXPECT_EQ(LeerImporte(C("msknTotFact")->text()), Importe::Leer(QStringLiteral("5000000000")));
    EXPECT_EQ(LeerImporte(C("msknMontoImp")->text()), Importe::Leer(QStringLiteral("4000000000")));

    const QString total = QStringLiteral("El importe de «Total Facturado» no puede superar 999.999.999,99.");
    const QString base = QStringLiteral("El importe de «Base Imponible» no puede superar 999.999.999,99.");
    dialogos->responderSiempre(vbOK);
    CortarBucleDeFoco(ventana_.get());

    // The save, from a control with no check of its own.
    grilla->setFocus();
    Pulsar("cmdModificar");
    EXPECT_EQ(Textos(), QStringList{total});
    EXPECT_EQ(dialogos->cajas.value(0).titulo, QStringLiteral("Error."));
    EXPECT_EQ(QApplication::focusWidget(), C<QWidget>("msknTotFact"));
    EXPECT_EQ(fila(), guardada);

    struct Caso {
        const char* nombre;
        const char* desde;
        std::function<void()> mover;
        QString mensaje;
    };
    const auto alt = [](Qt::Key tecla) {
        return [tecla] { QTest::keyClick(QApplication::focusWidget(), tecla, Qt::AltModifier); };
    };
    const Caso casos[] = {
        {"Tab del total a la base", "msknTotFact", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); },
         total},
        {"ratón de la base al total", "msknMontoImp",
         [this] { QTest::mouseClick(C("msknTotFact"), Qt::LeftButton); }, base},
        {"ratón del total a la base", "msknTotFact",
         [this] { QTest::mouseClick(C("msknMontoImp"), Qt::LeftButton); }, total},
        {"Alt+B del total a la base", "msknTotFact", alt(Qt::Key_B), total},
        {"Alt+T de la base al total", "msknMontoImp", alt(Qt::Key_T), base},
        {"Alt+M de «Modificar» desde la base", "msknMontoImp",
         [this] { PulsarAccesoDeBoton(Qt::Key_M); },
         base},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RechazaUnaVez(ventana_.get(), C(c.desde), c.mover, c.mensaje);
    }
    EXPECT_EQ(fila(), guardada);
}

// A text pasted into a box keeps no control character: it would be stored and
// split the agency's records.
TEST_F(FrmP440Prueba, UnTextoPegadoNoConservaCaracteresDeControl) {
    const std::pair<const char*, const char*> cajas[] = {{"txtcNombre", "GOMEZ ANA"}, {"mskChequeBanco", "NACION"}};
    for (const auto& [caja, esperado] : cajas) {
        SCOPED_TRACE(caja);
        QLineEdit* c = C(caja);
        c->setFocus();
        c->clear();
        QApplication::clipboard()->setText(QString::fromUtf8(esperado).insert(2, QStringLiteral("\r\t\x1A")));
        QTest::keySequence(c, QKeySequence::Paste);
        EXPECT_EQ(c->text(), QString::fromUtf8(esperado));
        EXPECT_EQ(c->cursorPosition(), c->text().size());
    }
}

}  // namespace
