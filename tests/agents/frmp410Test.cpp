// The withholdings window driven as a user would, offscreen, on a real
// database file: the numbering by branch, the supplier, the computation, the
// payment rule, the addition with its certificate, change, annulment and print.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "DialogosPrueba.h"
#include "EntradaPrueba.h"
#include "LectorBarras.h"
#include "PaginasEmitidasPrueba.h"
#include "RelojPrueba.h"
#include "RetencionesPrueba.h"
#include "agents/frmp410.h"
#include "core/Globales.h"
#include "core/ayudantes/ImporteRegional.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"

namespace {

class Frmp410 : public PruebaRetenciones {
protected:
    void SetUp() override {
        PruebaRetenciones::SetUp();
        relojPrueba->momento = QDateTime(QDate(2002, 3, 25), QTime(10, 0));
        emitidas_ = std::make_unique<PaginasEmitidasPrueba>();
        Abrir();
    }
    void TearDown() override {
        ventana_.reset();
        emitidas_.reset();
        PruebaRetenciones::TearDown();
    }
    void Abrir() {
        ventana_ = std::make_unique<frmp410>();
        ASSERT_TRUE(MostrarActiva(ventana_.get()));
        ventana_->AlActivarse();
    }
    template <class W = QLineEdit>
    W* C(const char* nombre) const { return Control<W>(ventana_.get(), nombre); }
    void Pulsar(const char* boton) { QTest::mouseClick(C<QPushButton>(boton), Qt::LeftButton); }
    bool Activo(const char* nombre) const { return C<QWidget>(nombre)->isEnabled(); }
    // Branch and number typed, the number field left as Enter leaves it.
    void Numero(const QString& sucursal, const QString& numero = {}) {
        Escribir(C("mskSucursal"), sucursal);
        if (!numero.isEmpty())
            C("MESecuencia")->setText(numero);
        C("MESecuencia")->setFocus();
        QTest::keyClick(C("MESecuencia"), Qt::Key_Return);
    }
    // The supplier and the base of a withholding of 33,95 (concept 11 at 2,5 %).
    void Llenar() {
        Escribir(C("MECuitP"), Proveedor);
        Escribir(C("MEMonto"), QStringLiteral("1234.56"));
    }
    // A fresh window on branch 1, the supplier typed and the concept chosen.
    void Nueva(int concepto) {
        Abrir();
        dialogos->cajas.clear();
        Numero("1");
        Escribir(C("MECuitP"), Proveedor);
        auto* cpto = C<QComboBox>("ComboCpto");
        cpto->setCurrentIndex(cpto->findData(concepto));
        emit cpto->activated(cpto->currentIndex());
    }
    QString Estado(qlonglong nRet) {
        return BD().ConsultarValor("SELECT cCodComp FROM [0719Reten] WHERE nRet = ?", {nRet}).toString();
    }
    std::unique_ptr<PaginasEmitidasPrueba> emitidas_;
    std::unique_ptr<frmp410> ventana_;
};

}  // namespace

// The single agent comes up by itself with the next number of branch 0; the
// branch stays empty, so Enter in the number field opens nothing.
TEST_F(Frmp410, CargaConUnSoloAgente) {
    EXPECT_EQ(ventana_->windowTitle(), "Retenciones");
    EXPECT_EQ(C<CajaMascara>("MECuit")->digitos(), Agente);
    EXPECT_EQ(C<QLabel>("LblRazon")->text(), "AGRO NORTE SA");
    EXPECT_EQ(C<CajaMascara>("MESecuencia")->digitos(), "1");
    EXPECT_EQ(C<CajaMascara>("mskSucursal")->digitos(), "");
    EXPECT_EQ(C<QComboBox>("ComboCpto")->currentData().toInt(), 11);
    EXPECT_EQ(C("METasa")->text(), "2,50");
    EXPECT_FALSE(C<QComboBox>("cboProducto")->isVisibleTo(ventana_.get()));
    C("MESecuencia")->setFocus();
    QTest::keyClick(C("MESecuencia"), Qt::Key_Return);
    for (const char* c : {"MECuitP", "MEMonto", "CmdAgregar", "CmdModificar", "CmdAnular", "cmdImprimir", "cmdVistaPrevia"})
        EXPECT_FALSE(Activo(c)) << c;
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

// The road of one withholding: branch 1 numbers from 1, the supplier comes
// from its client row, the amounts follow the base, a part payment is refused,
// cash and cheque of the total are accepted, and the addition's print makes
// the three certificates with payment, after which the row is "B".
TEST_F(Frmp410, AgregarConPagoImprimeTresCopias) {
    Numero("1");
    EXPECT_EQ(C<CajaMascara>("MESecuencia")->digitos(), "1");
    EXPECT_TRUE(Activo("CmdAgregar"));
    EXPECT_TRUE(Activo("MECuitP"));
    Llenar();
    EXPECT_EQ(C("TxtRazonP")->text(), "ACOPIOS DEL SUR");
    EXPECT_EQ(C("TxtDom")->text(), "RUTA 9 3   OESTE");
    EXPECT_EQ(C("MEImpuesto")->text(), "30,86");
    EXPECT_EQ(C("MEAdicional")->text(), "3,09");
    EXPECT_EQ(C("TxtTotalR")->text(), "33,95");
    EXPECT_EQ(C("MEMonto")->text(), "1.234,56");

    Escribir(C("MEPagoE"), "20");
    dialogos->responder(vbOK);
    Pulsar("CmdAgregar");
    EXPECT_EQ(Textos(), QStringList{"Totales no Coinciden."});
    EXPECT_EQ(Cantidad("0719Reten"), 0);

    Escribir(C("MEPagoCh"), "13.95");
    EXPECT_TRUE(Activo("TxtBancoP"));
    EXPECT_EQ(C<CajaFecha>("MeFecha")->fecha(), QDate(2002, 3, 25));
    EXPECT_EQ(C("TxtTotalP")->text(), "33,95");
    Escribir(C("MEChequeGiro"), "000123");
    Escribir(C("TxtBancoP"), "NACION");
    Escribir(C("TxtLocaP"), "CORDOBA");
    dialogos->cajas.clear();
    dialogos->responder(vbYes);
    Pulsar("CmdAgregar");
    EXPECT_EQ(Textos(), QStringList{"Desea continuar con la Impresión?"});
    ASSERT_EQ(Cantidad("0719Reten"), 1);
    EXPECT_EQ(Estado(1000001), "B");
    EXPECT_EQ(BD().ConsultarValor("SELECT nCorrela FROM ULTRET WHERE nSucursal = 1").toInt(), 1);
    const Registros r = BD().Consultar(
        "SELECT nCuit3, cRazSoc, nImpEvo, nImpCheq, nCheque, FecChq, cBanco, cLocaBco FROM [0719Reten]");
    EXPECT_EQ(r.filas[0], (QVariantList{30712345671LL, "ACOPIOS DEL SUR", 20.0, 13.95, "000123", "2002-03-25", "NACION",
                                        "CORDOBA"}));
    ASSERT_EQ(emitidas_->Emisiones().size(), 1);
    EXPECT_EQ(emitidas_->Emisiones().last().opciones.destino, DestinoInforme::Impresora);
    EXPECT_EQ(emitidas_->Emisiones().last().paginas.size(), 3);
    EXPECT_FALSE(LectorBarras::Leer(emitidas_->Imagen(0, 12), ZXing::BarcodeFormat::PDF417).isEmpty());
    // Ready for the next one of the branch: everything off, the grid lists the new row.
    EXPECT_FALSE(Activo("CmdAgregar"));
    EXPECT_FALSE(Activo("MECuitP"));
    EXPECT_EQ(C<CajaMascara>("MESecuencia")->digitos(), "");
    EXPECT_EQ(C<QTableView>("DBGReten")->model()->rowCount(), 1);
}

// An existing number opens its row; a change sets it back to " " and enables
// the print; printing without payment makes two copies and records "C"; the
// annulment makes it "A", and its number is then not found.
TEST_F(Frmp410, ModificarImprimirYAnular) {
    Numero("0");
    Llenar();
    dialogos->responder(vbNo);
    Pulsar("CmdAgregar");
    ASSERT_EQ(Cantidad("0719Reten"), 1);
    Sql("UPDATE [0719Reten] SET cCodComp = 'B'");

    Numero("0", "1");   // no longer the next number: a lookup
    EXPECT_EQ(C("TxtRazonP")->text(), "ACOPIOS DEL SUR");
    EXPECT_EQ(C("TxtTotalR")->text(), "33,95");
    EXPECT_TRUE(Activo("CmdModificar"));
    EXPECT_FALSE(Activo("cmdImprimir"));
    Escribir(C("TxtDom"), "RUTA 9 KM 3");
    Pulsar("CmdModificar");
    EXPECT_EQ(Estado(1), " ");
    EXPECT_EQ(BD().ConsultarValor("SELECT cDomicilio FROM [0719Reten]").toString(), "RUTA 9 KM 3");
    EXPECT_TRUE(Activo("cmdImprimir"));

    Pulsar("cmdVistaPrevia");
    EXPECT_EQ(emitidas_->Emisiones().last().paginas.size(), 1);
    EXPECT_EQ(Estado(1), " ");
    Pulsar("cmdImprimir");
    EXPECT_EQ(emitidas_->Emisiones().last().paginas.size(), 2);
    EXPECT_EQ(Estado(1), "C");
    EXPECT_FALSE(Activo("cmdImprimir"));

    dialogos->cajas.clear();
    dialogos->responder(vbYes);
    Pulsar("CmdAnular");
    EXPECT_EQ(Textos(), QStringList{"¿Desea Anular el comprobante?"});
    EXPECT_EQ(Estado(1), "A");
    EXPECT_EQ(C<QTableView>("DBGReten")->model()->rowCount(), 0);
    dialogos->cajas.clear();
    dialogos->responder(vbOK);
    Numero("0", "1");
    EXPECT_EQ(Textos(), QStringList{"No Existe el Comprobante o se encuentra anulado."});
}

// A print that fails (no template) shows the print error and leaves the state as it was.
TEST_F(Frmp410, ImpresionFallidaNoMarcaElEstado) {
    Numero("0");
    Llenar();
    dialogos->responder(vbNo);
    Pulsar("CmdAgregar");
    Numero("0", "1");
    Pulsar("CmdModificar");
    QFile::remove(ruta(PlantillaSinPago));
    dialogos->responder(vbOK);
    Pulsar("cmdImprimir");
    ASSERT_FALSE(dialogos->cajas.isEmpty());
    EXPECT_TRUE(dialogos->cajas.last().texto.startsWith("Error de impresión.")) << dialogos->cajas.last().texto.toStdString();
    EXPECT_EQ(Estado(1), " ");
    EXPECT_TRUE(Activo("cmdImprimir"));
}

// Leaving a branch whose counter started again at 1 while sequence 1 still
// exists names the month of that withholding and keeps the number field.
TEST_F(Frmp410, NumeroOcupadoAlSalirDeLaSucursal) {
    Sql("INSERT INTO ULTRET VALUES (20123456786, 3, 999999)");
    Sql("INSERT INTO [0719Reten] (nCuit, nRet, FecRet, cCodComp) VALUES (20123456786, 3000001, '2002-03-14', 'A')");
    dialogos->responder(vbOK);
    Escribir(C("mskSucursal"), "3");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "Imposible agregar retención.\r\rCierre períodos anteriores (03/2002).");
    EXPECT_EQ(dialogos->cajas[0].titulo, "Atención");
    EXPECT_EQ(C<CajaMascara>("MESecuencia")->digitos(), "1");
}

// The supplier's CUIT: invalid, the agent itself, or 0 (typed name and address).
TEST_F(Frmp410, CuitDelProveedor) {
    Numero("0");
    struct Caso {
        const char* nombre;
        const char* cuit;
        QString mensaje;
    } casos[] = {
        {"dígito verificador", "30712345672", "C.U.I.T. inválido."},
        {"el propio agente", "20123456786", "Agente de retención no se puede autoretener."},
        {"sin CUIT", "0", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->cajas.clear();
        if (!c.mensaje.isEmpty())
            dialogos->responder(vbOK);
        Escribir(C("MECuitP"), c.cuit);
        EXPECT_EQ(Textos(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje});
    }
    EXPECT_EQ(C("TxtRazonP")->text(), "");
    dialogos->cajas.clear();
    Escribir(C("MEMonto"), "100");
    dialogos->responder(vbOK);
    Pulsar("CmdAgregar");
    EXPECT_EQ(Textos(), QStringList{"Ingrese Nombre o Razón Social del Proveedor"});
}

// The supplier's name box, which has no caption beside it, is named by the
// refusal of a character the agency's code page lacks.
TEST_F(Frmp410, ElNombreDelProveedorRechazaUnCaracterNombrandoSuCaja) {
    Numero("0");
    dialogos->cajas.clear();
    dialogos->responder(vbOK);
    QLineEdit* nombre = C("TxtRazonP");
    nombre->setFocus();
    Teclear(nombre, QString::fromUtf8("ł"));
    EXPECT_EQ(nombre->text(), QString());
    EXPECT_EQ(Textos(), QStringList{QString::fromUtf8(
                            "«Nombre o Razón Social del Proveedor» no admite el carácter «ł» (U+0142): los textos se "
                            "guardan y se envían en Windows-1252 (texto ANSI), que no lo tiene.")});
}

// Concept 22 shows the products, its labels and the product's amount per tonne as the rate.
TEST_F(Frmp410, ConceptoPorProducto) {
    Numero("0");
    auto* cpto = C<QComboBox>("ComboCpto");
    cpto->setCurrentIndex(cpto->findData(22));
    emit cpto->activated(cpto->currentIndex());
    EXPECT_TRUE(C<QComboBox>("cboProducto")->isVisibleTo(ventana_.get()));
    EXPECT_EQ(C("METasa")->text(), "3,20");
    Escribir(C("MEMonto"), "12.5");
    EXPECT_EQ(C("MEImpuesto")->text(), "40,00");
    EXPECT_EQ(C("TxtTotalR")->text(), "44,00");
    bool hayCantidad = false;
    for (QLabel* l : ventana_->findChildren<QLabel*>())
        hayCantidad = hayCantidad || l->text() == "Cantidad:";
    EXPECT_TRUE(hayCantidad);
}

// Another user is storing the next number of the branch while this window
// adds: the lock box offers Retry, and the Retry takes the following number,
// so neither number is given twice.
TEST_F(Frmp410, BloqueoReintentarTomaElNumeroSiguiente) {
    Numero("1");
    Llenar();
    BaseDatos otro;
    otro.Abrir(rutaBase, ClaveBDPrueba());
    otro.IniciarTransaccion();
    otro.Ejecutar("INSERT INTO [0719Reten] (nCuit, nRet, FecRet, cCodComp) VALUES (20123456786, 1000001, '2002-03-25', ' ')");
    otro.Ejecutar("INSERT INTO ULTRET VALUES (20123456786, 1, 1)");
    dialogos->alMostrar = [&] { otro.ConfirmarTransaccion(); };
    dialogos->responder(vbRetry).responder(vbNo);
    Pulsar("CmdAgregar");
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[0].texto, "Imposible grabar en este momento.");
    EXPECT_EQ(Cantidad("0719Reten"), 2);
    EXPECT_EQ(BD().ConsultarValor("SELECT cRazSoc FROM [0719Reten] WHERE nRet = 1000002").toString(), "ACOPIOS DEL SUR");
    EXPECT_EQ(BD().ConsultarValor("SELECT nCorrela FROM ULTRET WHERE nSucursal = 1").toInt(), 2);
}

namespace {

class Frmp410Validar;

// One refusal of the check before a save: what the case leaves on screen after
// a complete withholding, the message, and the field that gets the focus.
struct CasoValidarRetencion {
    const char* nombre;
    std::function<void(Frmp410Validar&)> dejar;
    const char* mensaje;   // nullptr: the check passes
    const char* campo;
};

class Frmp410Validar : public Frmp410, public ::testing::WithParamInterface<CasoValidarRetencion> {
public:
    using Frmp410::C;
    void Cheque(const char* efectivo, const char* cheque) {
        Escribir(C("MEPagoE"), QString::fromLatin1(efectivo));
        Escribir(C("MEPagoCh"), QString::fromLatin1(cheque));
        // The cheque box's leave step makes the cheque date today.
        C("MEChequeGiro")->setFocus();
    }
    void DatosDelCheque() {
        Escribir(C("MEChequeGiro"), QStringLiteral("000123"));
        Escribir(C("TxtBancoP"), QStringLiteral("NACION"));
        Escribir(C("TxtLocaP"), QStringLiteral("CORDOBA"));
    }
};

}  // namespace

// The first test that fails gives its message (OK button, no icon, the
// application's title) and the focus, without flashing the field; the cheque date is asked for only when
// cash and cheque are both given.
TEST_P(Frmp410Validar, ElPrimerCampoQueFallaDaSuMensaje) {
    Numero("1");
    Llenar();
    GetParam().dejar(*this);
    dialogos->responderSiempre(vbOK);
    const int esperado = relojPrueba->esperado;
    const bool valido = ventana_->ValidarTodo();
    // The focus only: the field is not flashed.
    EXPECT_EQ(relojPrueba->esperado, esperado);
    if (!GetParam().mensaje) {
        EXPECT_TRUE(valido);
        EXPECT_TRUE(dialogos->cajas.isEmpty());
        return;
    }
    EXPECT_FALSE(valido);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, QString::fromUtf8(GetParam().mensaje));
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Ninguno);
    EXPECT_EQ(dialogos->cajas[0].titulo, TituloAplicacion());
    EXPECT_EQ(QApplication::focusWidget(), C<QWidget>(GetParam().campo));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Frmp410Validar,
    ::testing::Values(
        CasoValidarRetencion{"SinNombre", [](Frmp410Validar& t) { t.C("TxtRazonP")->clear(); },
                             "Ingrese Nombre o Razón Social del Proveedor", "TxtRazonP"},
        CasoValidarRetencion{"SinDomicilio", [](Frmp410Validar& t) { t.C("TxtDom")->clear(); },
                             "Ingrese Domicilio del Proveedor", "TxtDom"},
        CasoValidarRetencion{"SinFecha", [](Frmp410Validar& t) { t.C<CajaFecha>("MEFecRet")->vaciar(); },
                             "Ingrese Fecha de Retención", "MEFecRet"},
        CasoValidarRetencion{"MontoCero", [](Frmp410Validar& t) { Escribir(t.C("MEMonto"), QStringLiteral("0")); },
                             "Ingrese Monto", "MEMonto"},
        CasoValidarRetencion{"ChequeSinNumero", [](Frmp410Validar& t) { t.Cheque("0", "33.95"); },
                             "Ingrese Nro. de Cheque", "MEChequeGiro"},
        CasoValidarRetencion{"EfectivoYChequeSinFecha",
                             [](Frmp410Validar& t) {
                                 t.Cheque("20", "13.95");
                                 t.DatosDelCheque();
                                 t.C<CajaFecha>("MeFecha")->vaciar();
                             },
                             "Ingrese Fecha de Cheque", "MeFecha"},
        CasoValidarRetencion{"SoloChequeSinFechaPasa",
                             [](Frmp410Validar& t) {
                                 t.Cheque("0", "33.95");
                                 t.DatosDelCheque();
                                 t.C<CajaFecha>("MeFecha")->vaciar();
                             },
                             nullptr, ""},
        CasoValidarRetencion{"ChequeSinBanco",
                             [](Frmp410Validar& t) {
                                 t.Cheque("0", "33.95");
                                 t.DatosDelCheque();
                                 t.C("TxtBancoP")->clear();
                             },
                             "Ingrese Nombre del Banco", "TxtBancoP"},
        CasoValidarRetencion{"ChequeSinLocalidad",
                             [](Frmp410Validar& t) {
                                 t.Cheque("0", "33.95");
                                 t.DatosDelCheque();
                                 t.C("TxtLocaP")->clear();
                             },
                             "Ingrese Localidad", "TxtLocaP"}),
    [](const ::testing::TestParamInfo<CasoValidarRetencion>& i) { return std::string(i.param.nombre); });

namespace {

// The base's largest value, from the limits table (11 digits of cents in the
// certificate, its payment code and the diskette file): larger is refused when
// the box is left and again at "&Agregar"; nothing is stored.
TEST_F(Frmp410, UnMontoMayorQueSuLimiteSeRechazaAlSalirYAlAgregar) {
    Numero("1");
    Escribir(C("MECuitP"), Proveedor);
    dialogos->responder(vbOK);
    Escribir(C("MEMonto"), QStringLiteral("99999999999"));
    const QString mensaje = QStringLiteral("El importe de «Monto Imponible» no puede superar 999.999.999,99.");
    ASSERT_EQ(Textos(), QStringList{mensaje});
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_EQ(QApplication::focusWidget(), C<QWidget>("MEMonto"));
    dialogos->responder(vbOK);
    Pulsar("CmdAgregar");
    EXPECT_EQ(Textos(), (QStringList{mensaje, mensaje}));
    EXPECT_EQ(Cantidad("0719Reten"), 0);
    // Put in the box without leaving it: "&Agregar" refuses it by itself.
    C("MEMonto")->setText(QStringLiteral("1000"));
    C("TxtDom")->setFocus();
    C("MEMonto")->setText(QStringLiteral("1000000000"));
    dialogos->responder(vbOK);
    Pulsar("CmdAgregar");
    EXPECT_EQ(Textos(), (QStringList{mensaje, mensaje, mensaje}));
    EXPECT_EQ(dialogos->cajas[2].icono, Icono::Critico);
    EXPECT_EQ(Cantidad("0719Reten"), 0);
}

// A box's largest value follows the concept: per tonne (concept 22, soy at
// 3,20) the total of the quantity fills the field first. Each box with a limit
// says so as it is left, and "&Agregar" refuses it again; its largest value
// passes.
TEST_F(Frmp410, ElLimiteSigueAlConceptoYCadaPagoLoAvisaAlSalir) {
    struct Caso {
        const char* fila;
        int concepto;
        const char* caja;
        const char* tecleado;
        const char* mayor;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"cantidad por tonelada", 22, "MEMonto", "284090909.09", "284090909.08",
         "El importe de «Monto Imponible» no puede superar 284.090.909,08."},
        {"pago en cheque", 11, "MEPagoCh", "1000000000", "999999999.99",
         "El importe de «Pago en Cheque» no puede superar 999.999.999,99."},
        {"pago en efectivo", 11, "MEPagoE", "1000000000", "999999999.99",
         "El importe de «Pago en Efectivo» no puede superar 999.999.999,99."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        Nueva(c.concepto);
        if (QByteArray(c.caja) != "MEMonto")
            Escribir(C("MEMonto"), QStringLiteral("1234.56"));
        ASSERT_EQ(Textos(), QStringList{});
        dialogos->responder(vbOK);
        Escribir(C(c.caja), QString::fromLatin1(c.tecleado));
        const QString mensaje = QString::fromUtf8(c.mensaje);
        ASSERT_EQ(Textos(), QStringList{mensaje});
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_EQ(QApplication::focusWidget(), C<QWidget>(c.caja));
        dialogos->responder(vbOK);
        Pulsar("CmdAgregar");
        EXPECT_EQ(Textos(), (QStringList{mensaje, mensaje}));
        EXPECT_EQ(Cantidad("0719Reten"), 0);
        // The largest value is left without a box.
        Escribir(C(c.caja), QString::fromLatin1(c.mayor));
        EXPECT_EQ(Textos(), (QStringList{mensaje, mensaje}));
    }
}

// A certificate stored before the boxes had their limits, its taxable amount
// and its cash payment past them, loaded by its number: shown as stored,
// without a word. "&Modificar" refuses it naming the box, and the row stays as
// stored; going from one wrong box to the other (Tab, the mouse, a button's
// key) refuses the box left, once, and the window goes on.
TEST_F(Frmp410, UnComprobanteGrabadoConDosImportesFueraDeLimiteSeMuestraYSeRechazaUnaVez) {
    Numero("0");
    Llenar();
    Escribir(C("MEPagoE"), QStringLiteral("33.95"));
    dialogos->responder(vbNo);
    Pulsar("CmdAgregar");
    ASSERT_EQ(Cantidad("0719Reten"), 1);
    Sql("UPDATE [0719Reten] SET nValor = 5000000000, nImpEvo = 4000000000");
    const auto fila = [] {
        const Registros r = BD().Consultar(QStringLiteral("SELECT nValor, nImpEvo FROM [0719Reten]"));
        return r.valor(0, 0).toString() + QLatin1Char('/') + r.valor(0, 1).toString();
    };
    const QString guardada = fila();
    dialogos->cajas.clear();
    Numero("0", "1");
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_EQ(LeerImporteRegional(C("MEMonto")->text()), Importe::Leer(QStringLiteral("5000000000")));
    EXPECT_EQ(LeerImporteRegional(C("MEPagoE")->text()), Importe::Leer(QStringLiteral("4000000000")));
    // Whole, past the boxes' 14 characters.
    EXPECT_EQ(C("MEMonto")->text(), QStringLiteral("5.000.000.000,00"));
    EXPECT_EQ(C("MEPagoE")->text(), QStringLiteral("4.000.000.000,00"));
    ASSERT_TRUE(Activo("CmdModificar"));

    const QString monto = QStringLiteral("El importe de «Monto Imponible» no puede superar 999.999.999,99.");
    const QString efectivo = QStringLiteral("El importe de «Pago en Efectivo» no puede superar 999.999.999,99.");
    dialogos->responderSiempre(vbOK);
    CortarBucleDeFoco(ventana_.get());

    // The save, from a control with no check of its own.
    C<QWidget>("DBGReten")->setFocus();
    Pulsar("CmdModificar");
    EXPECT_EQ(Textos(), QStringList{monto});
    EXPECT_EQ(QApplication::focusWidget(), C<QWidget>("MEMonto"));
    EXPECT_EQ(fila(), guardada);

    struct Caso {
        const char* nombre;
        const char* desde;
        std::function<void()> mover;
        QString mensaje;
    };
    const Caso casos[] = {
        {"ratón del monto al efectivo", "MEMonto", [this] { QTest::mouseClick(C("MEPagoE"), Qt::LeftButton); },
         monto},
        {"Alt+M de «Modificar» desde el monto", "MEMonto",
         [this] { PulsarAccesoDeBoton(Qt::Key_M); },
         monto},
        {"ratón del efectivo al monto", "MEPagoE", [this] { QTest::mouseClick(C("MEMonto"), Qt::LeftButton); },
         efectivo},
        {"Tab desde el efectivo", "MEPagoE", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); },
         efectivo},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        RechazaUnaVez(ventana_.get(), C(c.desde), c.mover, c.mensaje);
    }
    EXPECT_EQ(fila(), guardada);
}

}  // namespace

// The rate the concept puts in the computed rate box (for concept 22 the
// product's amount per tonne) goes into the month's return in four digits and
// into the certificate in six: "&Agregar" refuses a larger one naming the box,
// the focus on the choice that set it, and stores nothing; the largest passes.
TEST_F(Frmp410, UnaTasaQueNoSeImprimeSeRechazaAlAgregarNombrandoSuCaja) {
    struct Caso {
        const char* nombre;
        int concepto;
        const char* sql;
        const char* mensaje;   // empty: stored
        const char* foco;
    };
    const Caso casos[] = {
        {"tasa del 100 %", 11, "UPDATE [0719Conceptos] SET nAlicuota = 100 WHERE nCodCptoRP = 11",
         "El valor de «Tasa %» no puede superar 99,99.", "ComboCpto"},
        {"tasa de 99,99 %", 11, "UPDATE [0719Conceptos] SET nAlicuota = 99.99 WHERE nCodCptoRP = 11", "", ""},
        {"12.345,67 por tonelada", 22, "UPDATE Producto SET nImpUnit = 12345.67 WHERE nCodProd = 7",
         "El valor de «Importe por Tn.» no puede superar 9.999,99.", "cboProducto"},
        {"9.999,99 por tonelada", 22, "UPDATE Producto SET nImpUnit = 9999.99 WHERE nCodProd = 7", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM [0719Reten]");
        Sql("DELETE FROM ULTRET");
        Sql(c.sql);
        Nueva(c.concepto);
        Escribir(C("MEMonto"), QStringLiteral("1"));
        ASSERT_EQ(Textos(), QStringList{});
        const QString mensaje = QString::fromUtf8(c.mensaje);
        dialogos->responder(mensaje.isEmpty() ? vbNo : vbOK);   // no certificate now
        Pulsar("CmdAgregar");
        if (mensaje.isEmpty()) {
            EXPECT_EQ(Textos(), QStringList{"Desea continuar con la Impresión?"});
            EXPECT_EQ(Cantidad("0719Reten"), 1);
            continue;
        }
        ASSERT_EQ(Textos(), QStringList{mensaje});
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_EQ(QApplication::focusWidget(), C<QWidget>(c.foco));
        EXPECT_EQ(Cantidad("0719Reten"), 0);
    }
}

// "&Agregar" proves the prints the new row reaches: with the month's return
// already near its eleven digits, the row whose tax would take the month's line
// past them is refused, naming the box it comes from and the return's field,
// the focus on that box, and nothing is stored. An agent's name an older
// version stored with a character Windows-1252 lacks is refused as a text that
// cannot go as it stands, not as a value that does not fit.
TEST_F(Frmp410, UnaRetencionQueLaDeclaracionDelMesNoImprimeSeRechazaNombrandoSuCaja) {
    struct Caso {
        const char* nombre;
        const char* sql;
        const char* inicio;   // how the message starts
        const char* campo;    // the print's own words name the field
        const char* foco;     // the box named and focused; null: none
    };
    const QList<Caso> casos{
        {"el impuesto del mes pasa sus once cifras",
         "INSERT INTO [0719Reten] (nCuit, nRet, FecRet, nCodConcepto, nCantUnit, nImpuesto, nAdicional, nValor) "
         "VALUES (20123456786, 5000000, '2002-03-02', 11, 2.5, 999999990, 0, 1)",
         "El valor de «Monto imponible» no cabe en el certificado o en la declaración jurada del mes; la retención no "
         "se grabó.\r",
         "Impuesto 1", "MEMonto"},
        {"el nombre guardado del agente tiene un carácter que Windows-1252 no tiene",
         "UPDATE [0719Con] SET cRazSoc = 'AGENTE \u0150RS' WHERE nCuit = 20123456786",
         "Un texto no puede ir tal como está en el certificado o en la declaración jurada del mes; la retención no se "
         "grabó.\r",
         "El campo cRazSoc tiene un carácter que Windows-1252 no tiene (U+0150)", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM [0719Reten]");
        Sql(QString::fromUtf8(c.sql));
        const int antes = Cantidad("0719Reten");
        Nueva(11);
        Escribir(C("MEMonto"), QStringLiteral("1234.56"));
        ASSERT_EQ(Textos(), QStringList{});
        dialogos->responder(vbOK);
        Pulsar("CmdAgregar");
        ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
        const QString texto = dialogos->cajas[0].texto;
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.inicio))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.campo))) << texto.toStdString();
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        if (c.foco) {
            EXPECT_EQ(QApplication::focusWidget(), C<QWidget>(c.foco));
        }
        EXPECT_EQ(Cantidad("0719Reten"), antes);
        EXPECT_EQ(Cantidad("ULTRET"), 0);
    }
}
