// The perceptions window driven as a user would, offscreen.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

#include "DialogosPrueba.h"
#include "PruebaVentana.h"
#include "agents/Agentes.h"
#include "agents/ArchivoPercepciones.h"
#include "agents/frmP430.h"
#include "core/Globales.h"
#include "core/ayudantes/ImporteRegional.h"
#include "core/principal/FabricaVentanas.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"

namespace {

constexpr const char* Agente = "20123456786";
constexpr const char* Cliente = "30712345671";

class FrmP430 : public PruebaVentana {
protected:
    FrmP430() {
        opciones.sql =
            "INSERT INTO [0719Conceptos] VALUES ('P', 1, 'VENTAS', 3);"
            "INSERT INTO [0719Conceptos] VALUES ('P', 2, 'ALQUILERES', 3.85);"
            "INSERT INTO [0719Conceptos] VALUES ('R', 3, 'RETENCION', 2);"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'AGENTE SA', 'D');"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (30712345671, 'CLIENTE SRL', 'I');";
    }
    void SetUp() override {
        PruebaVentana::SetUp();
        RegistrarVentanasAgentes();
        ventana.reset(static_cast<frmP430*>(CrearVentana("frmP430", nullptr)));
        ASSERT_NE(ventana, nullptr);
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        ventana->AlActivarse();
    }
    void TearDown() override {
        ventana.reset();
        PruebaVentana::TearDown();
    }
    template <class T = QWidget>
    T* w(const char* nombre) {
        return Control<T>(ventana.get(), nombre);
    }
    QString Texto(const char* etiqueta) { return w<QLabel>(etiqueta)->text(); }
    void ElegirAgente() { Escribir(w<QLineEdit>("msknCuit"), Agente); }
    // A voucher typed in full; the amount box is left last, so the labels are computed.
    void Comprobante(int tipo, const char* numero, const char* monto, const char* concepto = "VENTAS") {
        Escribir(w<QLineEdit>("msknCuit3"), Cliente);
        w<QComboBox>("cbocTipComp")->setCurrentIndex(tipo - 1);
        Escribir(w<QLineEdit>("mskcComp"), numero);
        Escribir(w<QLineEdit>("fudFecPer"), "10/02/2004");
        w<QComboBox>("dbcnCodConcepto")->setCurrentIndex(w<QComboBox>("dbcnCodConcepto")->findText(concepto));
        Escribir(w<QLineEdit>("mskMontoImp"), monto);
    }
    std::unique_ptr<frmP430> ventana;
};

TEST_F(FrmP430, NotaDeCreditoAgregadaMostradaYEliminada) {
    EXPECT_EQ(ventana->windowTitle(), "Percepciones");
    EXPECT_FALSE(w("msknCuit3")->isEnabled());
    EXPECT_EQ(w<QComboBox>("cbocTipComp")->count(), 6);
    ElegirAgente();
    EXPECT_EQ(Texto("lblcRazSocial"), "AGENTE SA");
    EXPECT_EQ(QApplication::focusWidget(), w("msknCuit3"));
    EXPECT_FALSE(w("cmdModificar")->isEnabled());
    // A registered client fills and locks the name.
    Comprobante(5, "000100000001", "1000");
    EXPECT_EQ(w<QLineEdit>("txtcRazSoc")->text(), "CLIENTE SRL");
    EXPECT_FALSE(w("txtcRazSoc")->isEnabled());
    EXPECT_EQ(Texto("lblTasa"), "3,00");
    EXPECT_EQ(w<QLineEdit>("mskMontoImp")->text(), "1.000,00");
    EXPECT_EQ(Texto("lblTotal"), "30,00");
    EXPECT_EQ(Texto("lblImpuesto"), "27,27");
    EXPECT_EQ(Texto("lblAdicional"), "2,73");
    QTest::mouseClick(w<QPushButton>("cmdAgregar"), Qt::LeftButton);
    EXPECT_TRUE(dialogos->cajas.isEmpty());
    const Registros r = BD().Consultar(
        "SELECT nCuit, nCuit3, cTipoComp, cComp, nMontoImp, nImpuesto, nAdicional, nAlicuota, nCodConcepto, FecPer "
        "FROM [0719Percep]");
    ASSERT_EQ(r.cantidad(), 1);
    EXPECT_EQ(r.valor(0, "nCuit").toLongLong(), 20123456786);
    EXPECT_EQ(r.valor(0, "nCuit3").toLongLong(), 30712345671);
    EXPECT_EQ(r.valor(0, "cTipoComp").toString(), "5");
    EXPECT_EQ(r.valor(0, "cComp").toString(), "000100000001");
    EXPECT_DOUBLE_EQ(r.valor(0, "nMontoImp").toDouble(), -1000);
    EXPECT_DOUBLE_EQ(r.valor(0, "nImpuesto").toDouble(), -27.27);
    EXPECT_DOUBLE_EQ(r.valor(0, "nAdicional").toDouble(), -2.73);
    EXPECT_DOUBLE_EQ(r.valor(0, "nAlicuota").toDouble(), 3);
    EXPECT_EQ(r.valor(0, "nCodConcepto").toLongLong(), 1);
    EXPECT_EQ(r.valor(0, "FecPer").toString(), "2004-02-10");
    // The fields are cleared for the next voucher; the grid lists the new one.
    EXPECT_TRUE(w<QLineEdit>("txtcRazSoc")->text().isEmpty());
    EXPECT_EQ(w<QLineEdit>("mskMontoImp")->text(), "0");
    EXPECT_EQ(w<CajaFecha>("fudFecPer")->fecha(), QDate(2004, 2, 15));
    auto* grilla = w<QTableView>("dbgComprobantes");
    ASSERT_EQ(grilla->model()->rowCount(), 1);
    EXPECT_EQ(grilla->model()->index(0, 1).data().toString(), "Nota de Crédito A");
    EXPECT_EQ(grilla->model()->index(0, 2).data().toString(), "10/feb/2004");
    EXPECT_EQ(grilla->model()->index(0, 4).data().toString(), "-1000,00");

    // Shown again: positive, in edit mode.
    ASSERT_TRUE(w("fraGrilla")->isEnabled());
    grilla->setFocus();
    grilla->setCurrentIndex(grilla->model()->index(0, 0));
    QTest::keyClick(grilla, Qt::Key_Return);
    EXPECT_EQ(w<QLineEdit>("mskMontoImp")->text(), "1.000,00");
    EXPECT_EQ(Texto("lblImpuesto"), "27,27");
    EXPECT_EQ(w<QComboBox>("cbocTipComp")->currentText(), "Nota de Crédito A");
    EXPECT_EQ(w<QPushButton>("cmdSalir")->text(), "Cancela&r");
    EXPECT_TRUE(w("cmdModificar")->isEnabled());
    EXPECT_FALSE(w("cmdAgregar")->isEnabled());

    dialogos->responder(vbOK);
    QTest::mouseClick(w<QPushButton>("cmdEliminar"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "El comprobante (0001-00000001) será eliminado permanentemente.");
    EXPECT_EQ(dialogos->cajas[0].titulo, "Eliminar");
    EXPECT_EQ(Cantidad("0719Percep"), 0);
    EXPECT_EQ(w<QPushButton>("cmdSalir")->text(), "&Salir");
}

TEST_F(FrmP430, ModificarReescribeLaFilaMostrada) {
    ElegirAgente();
    Comprobante(1, "000100000001", "1000");
    QTest::mouseClick(w<QPushButton>("cmdAgregar"), Qt::LeftButton);
    auto* grilla = w<QTableView>("dbgComprobantes");
    grilla->setCurrentIndex(grilla->model()->index(0, 0));
    emit grilla->doubleClicked(grilla->model()->index(0, 0));
    w<QComboBox>("dbcnCodConcepto")->setCurrentIndex(w<QComboBox>("dbcnCodConcepto")->findText("ALQUILERES"));
    Escribir(w<QLineEdit>("mskMontoImp"), "1234.56");
    QTest::mouseClick(w<QPushButton>("cmdModificar"), Qt::LeftButton);
    EXPECT_TRUE(dialogos->cajas.isEmpty());
    EXPECT_EQ(Cantidad("0719Percep"), 1);
    EXPECT_DOUBLE_EQ(BD().ConsultarValor("SELECT nImpuesto FROM [0719Percep]").toDouble(), 43.21);
    EXPECT_DOUBLE_EQ(BD().ConsultarValor("SELECT nAlicuota FROM [0719Percep]").toDouble(), 3.85);
    EXPECT_EQ(w<QPushButton>("cmdSalir")->text(), "&Salir");
}

struct CasoValidacion {
    const char* nombre;
    const char* cuit3;
    const char* documento;
    const char* razon;
    const char* numero;
    const char* monto;
    const char* mensaje;
    const char* foco;
};

class FrmP430Validar : public FrmP430, public ::testing::WithParamInterface<CasoValidacion> {};

TEST_P(FrmP430Validar, ElPrimerCampoQueFallaDaSuMensaje) {
    const CasoValidacion c = GetParam();
    ElegirAgente();
    w<QLineEdit>("msknCuit3")->setText(c.cuit3);
    w<QLineEdit>("mskNoDocum")->setText(c.documento);
    w<QLineEdit>("txtcRazSoc")->setText(c.razon);
    w<QLineEdit>("mskcComp")->setText(c.numero);
    w<QLineEdit>("mskMontoImp")->setText(c.monto);
    dialogos->responder(vbOK);
    EXPECT_FALSE(ventana->ValidarPercepcion());
    EXPECT_EQ(Textos(), QStringList{c.mensaje});
    EXPECT_EQ(QApplication::focusWidget(), w(c.foco));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FrmP430Validar,
    ::testing::Values(
        CasoValidacion{"SinCliente", "", "", "X", "000100000001", "10", "No existe (Cuit o Documento) del cliente.",
                       "msknCuit3"},
        CasoValidacion{"SinNombre", "", "123", "", "000100000001", "10", "No existe (Razón Social) del cliente.",
                       "txtcRazSoc"},
        CasoValidacion{"SinNumero", "", "123", "X", "", "10", "No existe (Número) del comprobante.", "mskcComp"},
        CasoValidacion{"MontoVacio", "", "123", "X", "1", "", "Escriba (Monto) de la percepción.", "mskMontoImp"},
        CasoValidacion{"MontoCero", "", "123", "X", "1", "0", "Escriba (Monto) mayor que cero.", "mskMontoImp"}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(FrmP430, UnDuplicadoPreguntaYTrasCancelarRecargaLaGrilla) {
    Sql("CREATE UNIQUE INDEX PrimaryKey ON [0719Percep] (nCuit, cTipoComp, cComp)");
    ElegirAgente();
    Comprobante(1, "000100000001", "1000");
    QTest::mouseClick(w<QPushButton>("cmdAgregar"), Qt::LeftButton);
    // Another user stores a second voucher meanwhile.
    Sql("INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp) VALUES (20123456786, '2', '000100000009')");
    Comprobante(1, "000100000001", "500");
    dialogos->responder(vbCancel);
    QTest::mouseClick(w<QPushButton>("cmdAgregar"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto,
              "La información ya existe o fue dada de alta por otro usuario.\rImposible terminar transacción.");
    EXPECT_EQ(QApplication::focusWidget(), w("mskcComp"));
    EXPECT_EQ(w<QTableView>("dbgComprobantes")->model()->rowCount(), 2);
    EXPECT_EQ(Cantidad("0719Percep"), 2);
    // The typed voucher stays for another try.
    EXPECT_EQ(w<QLineEdit>("mskMontoImp")->text(), "500,00");
}

struct CasoAlSalir {
    const char* nombre;
    const char* campo;
    const char* texto;
    const char* mensaje;
};

class FrmP430AlSalir : public FrmP430, public ::testing::WithParamInterface<CasoAlSalir> {};

TEST_P(FrmP430AlSalir, AvisaYDevuelveElFoco) {
    const CasoAlSalir c = GetParam();
    if (QString(c.campo) != "msknCuit") ElegirAgente();
    // The client box also warns when the focus jumps to the name for typing.
    dialogos->responderSiempre(vbOK);
    Escribir(w<QLineEdit>(c.campo), c.texto);
    ASSERT_FALSE(dialogos->cajas.isEmpty());
    EXPECT_EQ(dialogos->cajas.at(0).texto, c.mensaje);
    EXPECT_EQ(dialogos->cajas.at(0).titulo, "Percepciones");
    EXPECT_EQ(QApplication::focusWidget(), w(c.campo));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, FrmP430AlSalir,
    ::testing::Values(CasoAlSalir{"AgenteInvalido", "msknCuit", "20123456780", "C.U.I.T. inválido."},
                      CasoAlSalir{"ClienteInvalido", "msknCuit3", "30712345670", "C.U.I.T. inválido."},
                      CasoAlSalir{"ClienteEsElAgente", "msknCuit3", "20123456786",
                                  "Agente de percepción no se puede autopercibir."},
                      CasoAlSalir{"ComprobanteCorto", "mskcComp", "00010000001", "Número de comprobante no válido."},
                      CasoAlSalir{"FechaFutura", "fudFecPer", "16/02/2004", "Fecha no válida."}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(FrmP430, DosCamposErroneosNoSeQuitanElFocoSinFin) {
    ElegirAgente();
    dialogos->responderSiempre(vbOK);
    Escribir(w<QLineEdit>("mskcComp"), "1");
    // The date box, wrong too, takes the focus: the voucher number warns again
    // and keeps it; the date box does not answer with its own warning.
    w<QLineEdit>("fudFecPer")->setText("16/02/2004");
    w("fudFecPer")->setFocus();
    EXPECT_EQ(Textos(), (QStringList{"Número de comprobante no válido.", "Número de comprobante no válido."}));
    EXPECT_EQ(QApplication::focusWidget(), w("mskcComp"));
}

TEST_F(FrmP430, UnClienteSinRegistroSeEscribeYUnDocumentoBasta) {
    ElegirAgente();
    Escribir(w<QLineEdit>("msknCuit3"), "20111111112");
    EXPECT_TRUE(w("txtcRazSoc")->isEnabled());
    w<QLineEdit>("msknCuit3")->clear();
    Escribir(w<QLineEdit>("txtcRazSoc"), "PEREZ");
    Escribir(w<QLineEdit>("mskNoDocum"), "12345678");
    Escribir(w<QLineEdit>("mskcComp"), "000100000001");
    Escribir(w<QLineEdit>("fudFecPer"), "10/02/2004");
    Escribir(w<QLineEdit>("mskMontoImp"), "100");
    QTest::mouseClick(w<QPushButton>("cmdAgregar"), Qt::LeftButton);
    EXPECT_TRUE(dialogos->cajas.isEmpty());
    EXPECT_EQ(BD().ConsultarValor("SELECT nDocum FROM [0719Percep]").toLongLong(), 12345678);
    EXPECT_TRUE(BD().ConsultarValor("SELECT nCuit3 FROM [0719Percep]").isNull());
}

TEST_F(FrmP430, EscEnEdicionCancelaYEnAltaCierra) {
    ElegirAgente();
    Comprobante(1, "000100000001", "1000");
    QTest::mouseClick(w<QPushButton>("cmdAgregar"), Qt::LeftButton);
    auto* grilla = w<QTableView>("dbgComprobantes");
    grilla->setCurrentIndex(grilla->model()->index(0, 0));
    emit grilla->doubleClicked(grilla->model()->index(0, 0));
    ASSERT_EQ(w<QPushButton>("cmdSalir")->text(), "Cancela&r");
    QTest::keyClick(w("mskMontoImp"), Qt::Key_Escape);
    EXPECT_EQ(w<QPushButton>("cmdSalir")->text(), "&Salir");
    EXPECT_EQ(w<QLineEdit>("mskMontoImp")->text(), "0");
    EXPECT_TRUE(ventana->isVisible());
    QTest::keyClick(w("mskMontoImp"), Qt::Key_Escape);
    EXPECT_FALSE(ventana->isVisible());
}

}  // namespace

// The amount's largest value, from the limits table (the diskette file's 11
// digits of cents, or its computed tax at a high rate, which follows the
// concept's rate): larger is refused when the box is left and again at
// "&Agregar"; nothing larger is stored, the largest is.
TEST_F(FrmP430, UnMontoMayorQueSuLimiteSeRechazaAlSalirYAlAgregar) {
    Sql("INSERT INTO [0719Conceptos] VALUES ('P', 4, 'TASA ALTA', 500)");
    struct Caso {
        const char* concepto;
        const char* tasa;
        const char* numero;
        const char* mayorMasUno;
        const char* mayor;
        const char* mensaje;
        // The largest amount's save: empty, stored; else the refusal of the concept's rate, which
        // the month's return (four digits) cannot carry.
        const char* alGrabar;
    };
    const Caso casos[] = {
        {"VENTAS", "3,00", "000100000001", "1000000000", "999999999,99",
         "El importe de «Monto» no puede superar 999.999.999,99.", ""},
        {"TASA ALTA", "500,00", "000100000002", "220000000", "219999999,99",
         "El importe de «Monto» no puede superar 219.999.999,99.", "El valor de «Tasa» no puede superar 99,99."},
    };
    int guardadas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.concepto);
        ventana.reset(static_cast<frmP430*>(CrearVentana("frmP430", nullptr)));
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        ventana->AlActivarse();
        dialogos->cajas.clear();
        ElegirAgente();
        dialogos->responder(vbOK);
        Comprobante(1, c.numero, c.mayorMasUno, c.concepto);
        ASSERT_EQ(Texto("lblTasa"), QString::fromLatin1(c.tasa));
        const QString mensaje = QString::fromUtf8(c.mensaje);
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas[0].texto, mensaje);
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_EQ(QApplication::focusWidget(), w("mskMontoImp"));
        dialogos->responder(vbOK);
        QTest::mouseClick(w<QPushButton>("cmdAgregar"), Qt::LeftButton);
        ASSERT_EQ(dialogos->cajas.size(), 2);
        EXPECT_EQ(dialogos->cajas[1].texto, mensaje);
        EXPECT_EQ(Cantidad("0719Percep"), guardadas);
        // Put in the box without leaving it: "&Agregar" refuses it by itself.
        w<QLineEdit>("mskMontoImp")->setText(QStringLiteral("0"));
        w("txtcRazSoc")->setFocus();
        w("mskcComp")->setFocus();
        w<QLineEdit>("mskMontoImp")->setText(QString::fromLatin1(c.mayorMasUno));
        dialogos->responder(vbOK);
        QTest::mouseClick(w<QPushButton>("cmdAgregar"), Qt::LeftButton);
        ASSERT_EQ(dialogos->cajas.size(), 3);
        EXPECT_EQ(dialogos->cajas[2].texto, mensaje);
        EXPECT_EQ(dialogos->cajas[2].titulo, QStringLiteral("Error."));
        EXPECT_EQ(Cantidad("0719Percep"), guardadas);
        // The largest fits and is stored, unless its concept's rate cannot be printed.
        w<QLineEdit>("mskMontoImp")->setText(QString::fromLatin1(c.mayor));
        if (*c.alGrabar) {
            dialogos->responder(vbOK);
            QTest::mouseClick(w<QPushButton>("cmdAgregar"), Qt::LeftButton);
            ASSERT_EQ(dialogos->cajas.size(), 4);
            EXPECT_EQ(dialogos->cajas[3].texto, QString::fromUtf8(c.alGrabar));
            EXPECT_EQ(QApplication::focusWidget(), w("dbcnCodConcepto"));
            EXPECT_EQ(Cantidad("0719Percep"), guardadas);
            continue;
        }
        QTest::mouseClick(w<QPushButton>("cmdAgregar"), Qt::LeftButton);
        EXPECT_EQ(dialogos->cajas.size(), 3);
        EXPECT_EQ(Cantidad("0719Percep"), ++guardadas);
    }
}

namespace {

// The client's name as a web page or a PDF gives it, pasted into the box:
// stored as the one letter it shows, and so written to the agency's
// perception file in Windows-1252; a letter the code page lacks is refused
// at the box and nothing is stored with it.
TEST_F(FrmP430, UnNombrePegadoSeGuardaYSeArchivaComoSeVe) {
    struct Caso {
        const char* nombre;
        QString pegado;
        QString guardado;   // empty: refused, nothing stored
    };
    const Caso casos[] = {
        {"acento combinado", QString::fromUtf8("JOSE\u0301 PEREZ"), QString::fromUtf8("JOSÉ PEREZ")},
        {"siguiente línea C1", QStringLiteral("JOSE") + QChar(0x85) + QStringLiteral(" PEREZ"),
         QStringLiteral("JOSE PEREZ")},
        {"separador de línea", QString::fromUtf8("JOSE \u2028PEREZ"), QStringLiteral("JOSE PEREZ")},
        {"espacio de ancho cero", QString::fromUtf8("JOSE\u200B PEREZ"), QStringLiteral("JOSE PEREZ")},
        {"letra que Windows-1252 no tiene", QString::fromUtf8("ŁUKASZ PEREZ"), QString()},
    };
    ElegirAgente();
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM [0719Percep]");
        dialogos->cajas.clear();
        // A client with no registry: its name is typed.
        Escribir(w<QLineEdit>("msknCuit3"), "20111111112");
        w<QLineEdit>("msknCuit3")->clear();
        auto* nombre = w<QLineEdit>("txtcRazSoc");
        ASSERT_TRUE(nombre->isEnabled());
        nombre->setFocus();
        nombre->clear();
        if (c.guardado.isEmpty()) dialogos->responder(vbOK);
        QApplication::clipboard()->setText(c.pegado);
        QTest::keySequence(nombre, QKeySequence::Paste);
        if (c.guardado.isEmpty()) {
            EXPECT_EQ(nombre->text(), QString());
            ASSERT_EQ(dialogos->cajas.size(), 1);
            EXPECT_TRUE(dialogos->cajas[0].texto.startsWith(QString::fromUtf8("«Razón Social del Cliente» no admite el carácter «Ł» (U+0141)")))
                << dialogos->cajas[0].texto.toStdString();
            EXPECT_EQ(Cantidad("0719Percep"), 0);
            continue;
        }
        EXPECT_EQ(nombre->text(), c.guardado);
        Escribir(w<QLineEdit>("mskNoDocum"), "12345678");
        Escribir(w<QLineEdit>("mskcComp"), QString("00010000000%1").arg(++n));
        Escribir(w<QLineEdit>("fudFecPer"), "10/02/2004");
        Escribir(w<QLineEdit>("mskMontoImp"), "100");
        QTest::mouseClick(w<QPushButton>("cmdAgregar"), Qt::LeftButton);
        EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join("\n").toStdString();
        EXPECT_EQ(BD().ConsultarValor("SELECT cRazSoc FROM [0719Percep]").toString(), c.guardado);
        const QList<QByteArray> lineas = LineasPercepciones(FilasArchivoPercepciones(BD(), 20123456786LL, 22004), 22004);
        ASSERT_EQ(lineas.size(), 1);
        EXPECT_TRUE(lineas[0].contains(c.guardado.toLatin1())) << lineas[0].toStdString();
    }
}

// Opened while another user writes, or on a file that cannot be written, the
// window cannot create its voucher-type table: the list holds the six types
// and the agent's vouchers show with theirs, with no error box.
TEST_F(FrmP430, SinPoderCrearLaTablaDeTiposSigueConLosSeisYSinErrores) {
    const std::pair<const char*, std::function<std::function<void()>()>> casos[] = {
        {"otro usuario escribiendo",
         [this]() -> std::function<void()> {
             auto otra = std::make_shared<BaseDatos>();
             otra->Abrir(rutaBase, ClaveBDPrueba());
             otra->Ejecutar("BEGIN IMMEDIATE");
             return [otra] { otra->Ejecutar("COMMIT"); };
         }},
        {"base que no se puede escribir",
         []() -> std::function<void()> {
             BD().Ejecutar("PRAGMA query_only = ON");
             return [] { BD().Ejecutar("PRAGMA query_only = OFF"); };
         }},
    };
    for (const auto& [nombre, bloquear] : casos) {
        SCOPED_TRACE(nombre);
        ventana.reset();
        Sql("DROP TABLE IF EXISTS [0719Comprobantes]");
        Sql("DELETE FROM [0719Percep]");
        Sql("INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp) VALUES (20123456786, '3', '000100000009')");
        const std::function<void()> soltar = bloquear();
        ventana.reset(static_cast<frmP430*>(CrearVentana("frmP430", nullptr)));
        ASSERT_NE(ventana, nullptr);
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        ventana->AlActivarse();
        EXPECT_FALSE(BD().ExisteTabla("0719Comprobantes"));
        auto* tipos = w<QComboBox>("cbocTipComp");
        ASSERT_EQ(tipos->count(), 6);
        EXPECT_EQ(tipos->itemText(0), QStringLiteral("Factura A"));
        EXPECT_EQ(tipos->itemText(5), QString::fromUtf8("Nota de Crédito B"));
        ElegirAgente();
        auto* grilla = w<QTableView>("dbgComprobantes");
        ASSERT_EQ(grilla->model()->rowCount(), 1);
        bool conTipo = false;
        for (int col = 0; col < grilla->model()->columnCount(); ++col)
            conTipo |= grilla->model()->index(0, col).data().toString() == QStringLiteral("Recibo A");
        EXPECT_TRUE(conTipo);
        EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join("\n").toStdString();
        soltar();
    }
}

}  // namespace

// "&Agregar" and "&Modificar" prove the month's perception return on the rows
// as they would then stand: a row that takes the month's line past its eleven
// digits (the month's other rows already near them), or whose change of date
// leaves a month that then could not print, is refused naming the box it comes
// from and the return's field, the focus on that box, and nothing is stored;
// below the limit the row is stored.
TEST_F(FrmP430, UnaFilaQueLaDeclaracionDelMesNoImprimeNoSeGraba) {
    struct Caso {
        const char* nombre;
        int tipo;                 // the voucher type of the window's row
        const char* otraFila;     // the tax of the month's other row (February, VENTAS at 3 %)
        const char* inicial;      // "": a new row; else stored first at this amount, changed once the month is full
        const char* fecha;        // the date typed before the save ("" = kept)
        const char* monto;        // the amount typed before the save
        const char* caja;         // empty: stored
        const char* rotulo;
        const char* campo;
    };
    const Caso casos[] = {
        {"un alta que pasa el renglón del mes", 1, "999999990.00", "", "", "1000", "mskMontoImp", "Monto",
         "Impuesto 1"},
        {"un alta que cabe", 1, "999999900.00", "", "", "1000", "", "", ""},
        {"un cambio que pasa el renglón del mes", 1, "999999990.00", "1", "", "1000", "mskMontoImp", "Monto",
         "Impuesto 1"},
        // The credit note held the month below the limit; moved to January, February could not print.
        {"una nota de crédito que deja el mes", 5, "1000000010.00", "1000", "10/01/2004", "1000", "fudFecPer", "Fecha",
         "Impuesto 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM [0719Percep]");
        ventana.reset(static_cast<frmP430*>(CrearVentana("frmP430", nullptr)));
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        ventana->AlActivarse();
        ElegirAgente();
        const bool modificar = *c.inicial;
        Comprobante(c.tipo, "000100000001", modificar ? c.inicial : "1");
        if (modificar) {
            QTest::mouseClick(w<QPushButton>("cmdAgregar"), Qt::LeftButton);
            ASSERT_EQ(Cantidad("0719Percep"), 1);
        }
        Sql(QStringLiteral("INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp, nTipDocum, cRazSoc, FecPer, nMontoImp, "
                           "nImpuesto, nAdicional, nCodConcepto, nAlicuota) VALUES (20123456786, '1', '999', 1, 'OTRO', "
                           "'2004-02-01', 1, %1, 0, 1, 3)")
                .arg(QString::fromLatin1(c.otraFila)));
        const QString antes = BD().ConsultarValor("SELECT group_concat(FecPer || nImpuesto, '|') FROM [0719Percep]")
                                  .toString();
        if (modificar) {
            auto* grilla = w<QTableView>("dbgComprobantes");
            grilla->setCurrentIndex(grilla->model()->index(0, 0));
            emit grilla->doubleClicked(grilla->model()->index(0, 0));
            ASSERT_TRUE(w("cmdModificar")->isEnabled());
        }
        if (*c.fecha)
            Escribir(w<QLineEdit>("fudFecPer"), c.fecha);
        Escribir(w<QLineEdit>("mskMontoImp"), c.monto);
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        QTest::mouseClick(w<QPushButton>(modificar ? "cmdModificar" : "cmdAgregar"), Qt::LeftButton);
        if (!*c.caja) {
            EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
            EXPECT_EQ(Cantidad("0719Percep"), 2);
            continue;
        }
        ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
        const QString texto = dialogos->cajas[0].texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("El valor de «%1» no cabe en la declaración jurada del mes; la "
                                                    "percepción no se grabó.\r")
                                         .arg(QString::fromLatin1(c.rotulo))))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QString::fromLatin1(c.campo))) << texto.toStdString();
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_EQ(QApplication::focusWidget(), w(c.caja));
        EXPECT_EQ(BD().ConsultarValor("SELECT group_concat(FecPer || nImpuesto, '|') FROM [0719Percep]").toString(),
                  antes)
            << "nothing stored";
        EXPECT_FALSE(BD().EnTransaccion());
        // The values stay as typed, to be mended.
        EXPECT_EQ(LeerImporteRegional(w<QLineEdit>("mskMontoImp")->text()), Importe::Leer("1000"));
    }
}

namespace {

// The credit note kept February's invoices within their field: deleting it is
// refused as a save would be, naming the box and the month, and the voucher
// stays stored and on screen.
TEST_F(FrmP430, UnaBajaQueLaDeclaracionDelMesNoImprimeNoSeHace) {
    for (const auto& [tipo, comp, impuesto] : {std::tuple{"1", "000100000001", "999999999.00"},
                                               std::tuple{"5", "000100000002", "-1.00"},
                                               std::tuple{"1", "000100000003", "1.50"}})
        Sql(QStringLiteral("INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp, nTipDocum, cRazSoc, FecPer, nMontoImp, "
                           "nImpuesto, nAdicional, nCodConcepto, nAlicuota) VALUES (20123456786, ?, ?, 1, 'OTRO', "
                           "'2004-02-01', 1, %1, 0, 1, 3)")
                .arg(QString::fromLatin1(impuesto)),
            {QString::fromLatin1(tipo), QString::fromLatin1(comp)});
    ElegirAgente();
    auto* grilla = w<QTableView>("dbgComprobantes");
    ASSERT_EQ(grilla->model()->rowCount(), 3);
    grilla->setFocus();
    grilla->setCurrentIndex(grilla->model()->index(1, 0));
    QTest::keyClick(grilla, Qt::Key_Return);
    ASSERT_EQ(w<QComboBox>("cbocTipComp")->currentText(), "Nota de Crédito A");
    dialogos->responder(vbOK).responder(vbOK);
    QTest::mouseClick(w<QPushButton>("cmdEliminar"), Qt::LeftButton);
    ASSERT_EQ(dialogos->cajas.size(), 2) << Textos().join('|').toStdString();
    const QString texto = dialogos->cajas[1].texto;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Sin el «Monto» de este comprobante la declaración jurada del mes no "
                                                "cabe en sus campos; la percepción no se eliminó.\r"
                                                "No se podría imprimir la declaración jurada de percepciones de "
                                                "02/2004.\rEl campo Impuesto 1 (")))
        << texto.toStdString();
    EXPECT_EQ(dialogos->cajas[1].icono, Icono::Critico);
    EXPECT_EQ(QApplication::focusWidget(), w("mskMontoImp"));
    EXPECT_EQ(Cantidad("0719Percep"), 3);
    EXPECT_TRUE(w("cmdEliminar")->isEnabled()) << "the voucher stays on screen";
    EXPECT_FALSE(BD().EnTransaccion());
}

}  // namespace
