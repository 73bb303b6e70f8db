// The direct return window driven as a user would, offscreen, on a real
// database file: the taxpayer and period load the activities and the proposed
// payments on account, typing computes the totals and the estimate, the save
// writes the return and only then enables the prints.
#include <QApplication>
#include <QClipboard>
#include <functional>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "FilasAnteriores.h"

#include "CampestraPrueba.h"
#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "PaginasEmitidasPrueba.h"
#include "PruebaVentana.h"
#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/barras/ImagenPDF.h"
#include "core/impresion/PreparacionImpresion.h"
#include "direct_return/ImpresionDeclaracion.h"
#include "direct_return/frmp210a.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/DialogosArchivo.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Ventanas.h"

namespace {
constexpr const char* Cuit = "20123456786";
constexpr const char* CuitCliente = "30712345671";
constexpr const char* CuitSinActividades = "27234567891";
}  // namespace

class Frmp210a : public PruebaVentana {
public:
    void SetUp() override {
        PruebaVentana::SetUp();
        Sql("INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA')");
        for (const auto& [cuit, nombre, tipo] : {std::tuple{Cuit, "PEREZ JUAN", "D"}, std::tuple{CuitCliente, "CLIENTE SA", "I"},
                                                 std::tuple{CuitSinActividades, "SIN RUBROS", "D"}})
            Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, nCodLoc, "
                "cTipoCont) VALUES (?, ?, 10, 'SAN MARTIN', 742, '2', 'B', 5, ?)",
                {QString(cuit).toLongLong(), nombre, tipo});
        Sql("INSERT INTO [0719Rub] (nCodRubro, cNomExtend, nAlicuota) VALUES (11, 'COMERCIO', 3.5), (22, 'SERVICIOS', 1.5)");
        Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota, nMontoImp) VALUES (?, 11, 1, 4, 0), (?, 22, 2, 1.5, 0)",
            {QString(Cuit).toLongLong(), QString(Cuit).toLongLong()});
        Sql("INSERT INTO [0719CalFis] (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag) VALUES (1, 3, 202403, 6, '2024-04-18')");
        Sql("INSERT INTO [0719Pref] (nPorcRec) VALUES (3)");
        Sql("INSERT INTO [0719PagCta] (nCuit, cTipFact, cFact, FecFact, nImpuesto, nAdicional) VALUES (?, '1', '1', '2024-03-05', 10, 1)",
            {QString(Cuit).toLongLong()});
        // The primary-production database of the folder WIN.INI names.
        CrearCampestra(ruta("Campestra.mdb"), ruta(QString()), "INSERT INTO CUERPOP VALUES (100, '3', '2024', '20123456786');");
        Abrir();
    }
    void TearDown() override {
        ventana.reset();
        PruebaVentana::TearDown();
    }
    void Abrir() {
        ventana = std::make_unique<frmp210a>();
        ASSERT_TRUE(MostrarActiva(ventana.get()));
    }

    template <class T = QLineEdit>
    T* w(const char* nombre) {
        return Control<T>(ventana.get(), nombre);
    }
    // The control of an array (objectName and its "Index").
    template <class T = QLineEdit>
    T* w(const char* nombre, int indice) {
        for (T* c : ventana->findChildren<T*>(nombre))
            if (c->property("Index").toInt() == indice)
                return c;
        ADD_FAILURE() << nombre << "(" << indice << ")";
        return nullptr;
    }
    QString Etiqueta(const char* nombre) { return w<QLabel>(nombre)->text(); }
    QString Panel() { return w<QLabel>("Msg")->text(); }
    void Cargar(const char* cuit, const char* anio, const char* mes) {
        Escribir(w("mskCuit"), cuit);
        Escribir(w("mskAno"), anio);
        Escribir(w("mskMes"), mes);
    }
    void Pulsar(const char* boton) { w<QPushButton>(boton)->click(); }
    // The return on screen saved, as "Actuali&zar" does once something changed:
    // only the stored return prints.
    void Grabar() {
        w<QPushButton>("cmdActualizar")->setEnabled(true);
        Pulsar("cmdActualizar");
    }

    std::unique_ptr<frmp210a> ventana;
};

// The whole road: the load with its defaults, the computation as typed, the
// estimate, the save and the prints enabled by it.
TEST_F(Frmp210a, CargarTipearYGuardar) {
    Escribir(w("mskCuit"), Cuit);
    EXPECT_EQ(Etiqueta("lblContribuyente"), "PEREZ JUAN");
    EXPECT_EQ(Etiqueta("lblcNomCalle"), "SAN MARTIN");
    EXPECT_EQ(Etiqueta("lblProv"), "CORDOBA");
    Escribir(w("mskAno"), "2024");
    Escribir(w("mskMes"), "03");
    EXPECT_FALSE(w("mskAno")->isEnabled()) << "a loaded return locks its period";
    EXPECT_FALSE(w("mskMes")->isEnabled());
    // Never saved: 0719PagCta's 11.00 and Campestra's 100 x 1.1, as a plain number.
    EXPECT_EQ(w("txtPagoACuenta")->text(), "121");
    EXPECT_EQ(w<QLabel>("lblcNomRubro", 0)->text(), "COMERCIO");
    EXPECT_EQ(w("txtAlicuota", 0)->text(), "3,50") << "never declared: the catalogue's rate";
    EXPECT_EQ(w<QLabel>("lblcNomRubro", 1)->text(), "SERVICIOS");
    EXPECT_FALSE(w("txtMonto", 2)->isEnabled());
    EXPECT_EQ(w<CajaFecha>("fudVencimiento")->fecha(), QDate(2024, 4, 18));
    EXPECT_FALSE(w<QPushButton>("cmdActualizar")->isEnabled());

    Escribir(w("fudPago"), "30/04/2024");
    Pulsar("cmdSiguiente");
    Escribir(w("txtMonto", 0), "1000");
    EXPECT_EQ(w("txtMonto", 0)->text(), "1.000,00");
    EXPECT_EQ(w<QLabel>("lblImpuesto", 0)->text(), "35,00");
    Escribir(w("txtMonto", 1), "333.33");   // the point key types the decimal symbol
    EXPECT_EQ(w<QLabel>("lblImpuesto", 1)->text(), "5,00");
    EXPECT_EQ(Etiqueta("lblIngresos"), "40,00") << "35 + 4.99995, rounded once";
    EXPECT_EQ(Etiqueta("lblAdicional"), "4,00");
    EXPECT_EQ(Etiqueta("lblSaldo"), "-77,00");
    EXPECT_EQ(w<QLabel>("lblSaldo")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(w<QLabel>("lbl", 23)->text(), "Saldo a favor del Contribuyente:");
    EXPECT_EQ(Etiqueta("lblTotal"), "0,00");
    Pulsar("cmdSiguiente");
    Pulsar("cmdSiguiente");
    Pulsar("cmdSiguiente");
    Escribir(w("txtFSP"), "5000");
    EXPECT_EQ(Etiqueta("lblFondoSP"), "50,00");
    EXPECT_EQ(Etiqueta("lblTotal"), "50,00") << "the balance in the taxpayer's favour is not deducted";
    // Paid 12 days late at 3 % per 30 days.
    EXPECT_EQ(Panel(), "Al (30/04/2024), el monto aproximado a abonar es de $50,60");

    ASSERT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
    Pulsar("cmdActualizar");
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
    const Registros b = BD().Consultar("SELECT nAnoDec, nMesDec, nPagCta, nMontoFSP, nFSP, nAdicio, nRetenc, FecVenc, "
                                       "FecPago, nTipoDDJJ, nCheque FROM [0719Bol]");
    ASSERT_EQ(b.cantidad(), 1);
    EXPECT_EQ(b.valor(0, "nMesDec").toInt(), 3);
    EXPECT_EQ(b.valor(0, "nPagCta").toDouble(), 121);
    EXPECT_EQ(b.valor(0, "nMontoFSP").toDouble(), 5000);
    EXPECT_EQ(b.valor(0, "nFSP").toDouble(), 50);
    EXPECT_EQ(b.valor(0, "nAdicio").toDouble(), 4);
    EXPECT_EQ(b.valor(0, "nRetenc").toDouble(), 121);
    EXPECT_EQ(b.valor(0, "FecVenc").toString(), "2024-04-18");
    EXPECT_EQ(b.valor(0, "FecPago").toString(), "2024-04-30");
    EXPECT_EQ(b.valor(0, "nTipoDDJJ").toInt(), 1);
    EXPECT_TRUE(b.valor(0, "nCheque").isNull());
    const Registros d = BD().Consultar("SELECT nMontoImp, nAlicuota, nImpuesto FROM [0719Det] WHERE nCodRubro = 11");
    EXPECT_EQ(d.valor(0, 0).toDouble(), 1000);
    EXPECT_EQ(d.valor(0, 1).toDouble(), 3.5);
    EXPECT_EQ(d.valor(0, 2).toDouble(), 35);
    EXPECT_TRUE(w<QPushButton>("cmdImprimir")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("cmdVistaPrevia")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("cmdActualizar")->isEnabled());
}

// The decimal key of an amount box: "," as typed on a Spanish keyboard, or
// "."; one separator per box.
TEST_F(Frmp210a, LaComaTecleadaEnUnMontoEsElSeparadorDecimal) {
    Cargar(Cuit, "2024", "03");
    Pulsar("cmdSiguiente");
    struct Caso {
        const char *nombre, *tecleado, *monto, *impuesto;
    } casos[] = {
        {"coma", "1234,56", "1.234,56", "43,21"},
        {"punto", "1234.56", "1.234,56", "43,21"},
        {"segunda_coma_rechazada", "12,3,4", "12,34", "0,43"},
        {"punto_tras_la_coma_rechazado", "12,3.4", "12,34", "0,43"},
    };
    for (const Caso& c : casos) {
        Escribir(w("txtMonto", 0), c.tecleado);
        EXPECT_EQ(w("txtMonto", 0)->text(), c.monto) << c.nombre;
        EXPECT_EQ(w<QLabel>("lblImpuesto", 0)->text(), c.impuesto) << c.nombre;
    }
}

// Keyboard only: Tab from "Salir" goes straight to the first amount (no
// container takes the focus), and Tab and Shift+Tab leave an annex grid.
TEST_F(Frmp210a, TabPasaPorLosControlesYSaleDeLaGrillaDeUnAnexo) {
    Cargar(Cuit, "2024", "03");
    Pulsar("cmdSiguiente");
    w<QPushButton>("cmdSalir")->setFocus();
    QTest::keyClick(w<QPushButton>("cmdSalir"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w("txtMonto", 0));
    Pulsar("cmdSiguiente");
    auto* grilla = w<QTableView>("dbgRetenciones");
    grilla->setFocus();
    QTest::keyClick(grilla, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), grilla);
    EXPECT_FALSE(grilla->isAncestorOf(QApplication::focusWidget()));
    grilla->setFocus();
    QTest::keyClick(grilla, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), grilla);
}

TEST_F(Frmp210a, UnaDeclaracionGuardadaSeCargaConElVencimientoDelCalendario) {
    Sql("INSERT INTO [0719Bol] (nCuit, nAnoDec, nMesDec, nCheque, cBanco, FecVenc, nPagCta, nMontoFSP, nTipoDDJJ) "
        "VALUES (?, 2024, 3, 'AB12', 'NACION', '2024-04-01', 7, 1000, 0)",
        {QString(Cuit).toLongLong()});
    Cargar(Cuit, "2024", "3");
    EXPECT_EQ(w("txtPagoACuenta")->text(), "7,00") << "a saved return keeps its own payments on account";
    EXPECT_EQ(w("mskNroCheque")->text(), "AB12");
    EXPECT_EQ(w("txtBanco")->text(), "NACION");
    EXPECT_TRUE(w<QRadioButton>("optDDJJ", 1)->isChecked());
    EXPECT_EQ(Etiqueta("lblFondoSP"), "10,00");
    EXPECT_EQ(w<CajaFecha>("fudVencimiento")->fecha(), QDate(2024, 4, 18));
    EXPECT_FALSE(w<QPushButton>("cmdActualizar")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());

    // Editing the CUIT of a loaded return starts over and unlocks the period.
    Escribir(w("mskCuit"), Cuit);
    EXPECT_TRUE(w("mskAno")->isEnabled());
    EXPECT_EQ(w("mskAno")->text(), "");
    EXPECT_EQ(w<QLabel>("lblcNomRubro", 0)->text(), "");
    EXPECT_EQ(w("txtPagoACuenta")->text(), "0,00");
    EXPECT_EQ(Etiqueta("lblContribuyente"), "PEREZ JUAN") << "the CUIT box left again looks the taxpayer up";
}

// The return has no Esc button: Esc in a box leaves the window open with what was typed.
TEST_F(Frmp210a, EscNoCierraNiPierdeLoTipeado) {
    Cargar(Cuit, "2024", "3");
    Escribir(w("txtBanco"), "NACION");
    QTest::keyClick(w("txtLocaBanco"), Qt::Key_Escape);
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(w("txtBanco")->text(), "NACION");
}

// The window's refusals, each with its text, icon and title.
TEST_F(Frmp210a, MensajesDeLaVentana) {
    dialogos->responderSiempre(vbOK);
    Pulsar("cmdSiguiente");
    EXPECT_EQ(w<QTabBar>("TabStrip")->currentIndex(), 0) << "no tab opens before a return is loaded";
    QTest::keyClicks(w("txtBanco"), "X");
    Pulsar("cmdActualizar");
    Escribir(w("mskCuit"), CuitCliente);
    Cargar(Cuit, "2024", "4");   // the calendar has no due date for April
    QTest::keyClicks(w("txtBanco"), "Y");
    Pulsar("cmdActualizar");
    Pulsar("cmdSiguiente");
    Escribir(w("txtAlicuota", 0), "100");
    ASSERT_EQ(dialogos->cajas.size(), 5) << Textos().join('|').toStdString();
    const QList<std::tuple<QString, Icono, QString>> esperadas{
        {"Falta C.U.I.T. o Período.", Icono::Critico, "Atención"},
        {"Imposible grabar.  Datos incompletos", Icono::Critico, "Error"},
        {"Contribuyente no encontrado.", Icono::Critico, "Formulario SI2201"},
        {"Fecha de Vencimiento inválida.", Icono::Critico, "Formulario SI2201"},
        {"Alicuota errónea.", Icono::Critico, "Error"}};
    for (int i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(dialogos->cajas[i].texto, std::get<0>(esperadas[i]));
        EXPECT_EQ(dialogos->cajas[i].icono, std::get<1>(esperadas[i])) << i;
        EXPECT_EQ(dialogos->cajas[i].titulo, std::get<2>(esperadas[i])) << i;
    }
    EXPECT_EQ(QApplication::focusWidget(), w("txtAlicuota", 0)) << "a wrong rate keeps the focus";
    EXPECT_EQ(Cantidad("0719Bol"), 0);
}

// A payment date that is no date (February has no 31st) is refused at the
// save, whatever put it in the box, with its message, its page in front and
// the box in focus; nothing is stored.
TEST_F(Frmp210a, UnaFechaDePagoQueNoEsFechaSeRechazaAlGrabar) {
    Cargar(Cuit, "2024", "03");
    w("txtBanco")->setFocus();
    w("fudPago")->setText("31/02/2024");
    Pulsar("cmdSiguiente");
    dialogos->responderSiempre(vbOK);
    dialogos->cajas.clear();
    Grabar();
    ASSERT_EQ(Textos(), QStringList{"Fecha de Pago inválida."});
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_EQ(dialogos->cajas[0].titulo, "Formulario SI2201");
    EXPECT_EQ(w<QTabBar>("TabStrip")->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), w("fudPago"));
    EXPECT_EQ(Cantidad("0719Bol"), 0);
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
}

TEST_F(Frmp210a, SinActividadesSeAvisaYSeCierra) {
    dialogos->responder(vbOK);
    Cargar(CuitSinActividades, "2024", "3");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "Debe informar las actividades que tributa el contribuyente en\r"
                                        "'Sistema | Contribuyentes y/o Responsables | Actualización.'");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
    EXPECT_FALSE(ventana->isVisible());
}

// More activities than the form's ten rows: the first ten in their order are
// declared, the user is told, and the load ends so the return can be saved.
TEST_F(Frmp210a, OnceActividadesSeDeclaranLasDiezPrimeras) {
    const qint64 cuit = QString(CuitSinActividades).toLongLong();
    for (int i = 1; i <= 11; ++i) {
        Sql("INSERT INTO [0719Rub] (nCodRubro, cNomExtend, nAlicuota) VALUES (?, ?, 1)", {100 + i, QString("RUBRO %1").arg(i)});
        // Stored in reverse: the order is the rows' own numbering.
        Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota, nMontoImp) VALUES (?, ?, ?, 1, 0)",
            {cuit, 112 - i, 12 - i});
    }
    Sql("INSERT INTO [0719CalFis] (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag) VALUES (1, 3, 202403, 1, '2024-04-15')");
    dialogos->responder(vbOK);
    Cargar(CuitSinActividades, "2024", "3");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "El contribuyente tiene más de 10 actividades; se declaran las 10 primeras.");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(dialogos->cajas[0].titulo, "Formulario SI2201");
    EXPECT_TRUE(ventana->Cargada());
    EXPECT_EQ(w<QLabel>("lblcNomRubro", 0)->text(), "RUBRO 1");
    EXPECT_EQ(w<QLabel>("lblcNomRubro", 9)->text(), "RUBRO 10");
    EXPECT_EQ(w<CajaFecha>("fudVencimiento")->fecha(), QDate(2024, 4, 15));
    EXPECT_FALSE(w("mskMes")->isEnabled());

    Escribir(w("fudPago"), "10/04/2024");
    w<QTabBar>("TabStrip")->setCurrentIndex(1);
    Escribir(w("txtMonto", 0), "1000");
    Pulsar("cmdActualizar");
    EXPECT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
    EXPECT_EQ(Cantidad("0719Bol", QString("nCuit = %1").arg(cuit)), 1);
}

// Campestra.mdb named in WIN.INI but missing, refusing its password or
// damaged: the user is told why, the proposal takes 0 from it and the load ends.
TEST_F(Frmp210a, CampestraIlegibleSeProponeCeroYLaCargaSigue) {
    struct Caso {
        const char* fila;
        std::function<void(const QString&)> estropear;
        QString motivo;
    };
    const Caso casos[] = {
        {"falta", [](const QString& a) { QFile::remove(a); }, "el archivo no existe"},
        {"danado",
         [](const QString& a) {
             QFile f(a);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(4096, 'x'));
         },
         "el archivo está dañado o no se puede leer"},
    };
    const QString carpeta = ruta(QString()), archivo = ruta("Campestra.mdb");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        c.estropear(archivo);
        Abrir();
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        Cargar(Cuit, "2024", "3");
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas[0].texto, "No se pudo leer Campestra.mdb en " + carpeta + ": " + c.motivo + ".");
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
        EXPECT_EQ(dialogos->cajas[0].titulo, "Formulario SI2201");
        EXPECT_EQ(w("txtPagoACuenta")->text(), "11") << "0719PagCta's 11.00 alone";
        EXPECT_TRUE(ventana->Cargada());
        EXPECT_EQ(w<CajaFecha>("fudVencimiento")->fecha(), QDate(2024, 4, 18));
    }
}

// A save refused by the database offers Retry, which runs the whole save
// again; Cancel leaves nothing written and enables no print (the prints take
// the stored return).
TEST_F(Frmp210a, UnaGrabacionRechazadaOfreceReintentarYNoHabilitaLaImpresion) {
    Cargar(Cuit, "2024", "3");
    Pulsar("cmdSiguiente");
    Escribir(w("txtMonto", 0), "1000");
    BaseDatos otro;   // another user holds the file's write lock
    otro.Abrir(BD().Ruta(), ClaveBDPrueba());
    otro.IniciarTransaccion();
    otro.Ejecutar("UPDATE [0719Det] SET nMontoImp = nMontoImp");
    dialogos->responder(vbRetry).responder(vbCancel);
    Pulsar("cmdActualizar");
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[0].botones, Botones::ReintentarCancelar);
    EXPECT_EQ(dialogos->cajas[0].texto, "Imposible grabar en este momento.");
    EXPECT_EQ(dialogos->cajas[1].titulo, "Atención");
    EXPECT_EQ(Cantidad("0719Bol"), 0);
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
    EXPECT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled());
}

namespace {
QString Cent(qint64 c) { return N(QString::number(c), 11); }
QString TextoDe(const PaginaInforme& p, const char* elemento) {
    const OperacionDibujo* o = p.buscar(QString::fromLatin1(elemento));
    return o ? o->texto : QStringLiteral("<sin %1>").arg(QString::fromLatin1(elemento));
}
}  // namespace

// The print of the stored return with the totals on screen: two copies to the
// printer, each with the symbol of payload 201 and the payment code, read back.
TEST_F(Frmp210a, ImprimirDosCopiasConSimboloYCodigoDePago) {
    PrepararInformes({"crppsi2201.rpt"});
    Sql("INSERT INTO [0719Bol] (nCuit, nAnoDec, nMesDec, FecVenc, nPagCta, nAdicio, nTipoDDJJ) "
        "VALUES (?, 2024, 3, '2024-04-18', 10, 3.5, 1)",
        {QString(Cuit).toLongLong()});
    Sql("UPDATE [0719Det] SET nMontoImp = 1000, nAlicuota = 3.5, nImpuesto = 35 WHERE nCodRubro = 11");
    Cargar(Cuit, "2024", "3");
    ASSERT_EQ(Etiqueta("lblTotal"), "28,50");
    Grabar();
    PaginasEmitidasPrueba emitidas;
    EXPECT_TRUE(ventana->Imprimir(1));
    ASSERT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas.value(0).texto.toStdString();
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    EXPECT_EQ(emitidas.Emisiones()[0].opciones.destino, DestinoInforme::Impresora);
    ASSERT_EQ(emitidas.Emisiones()[0].paginas.size(), 2);
    EXPECT_EQ(TextoDe(emitidas.Pagina(0), "FldDestinatario"), "Para ZRT");
    EXPECT_EQ(emitidas.Emisiones()[0].opciones.titulo, QStringLiteral("Form. SI 2201"));   // the form's, not "crppsi2201"
    EXPECT_EQ(TextoDe(emitidas.Pagina(1), "FldDestinatario"), "P/Contribuyente");
    QString vacias;
    for (int i = 0; i < 8; ++i)
        vacias += QString(6, ' ') + QString(26, '0');
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        const QImage pagina = emitidas.Imagen(i, 12);
        EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::PDF417), 478,
                                    {{"formulario", 1, 3, "201"},
                                     {"nCuit", 4, 11, Cuit},
                                     {"nAnoDec", 15, 4, "2024"},
                                     {"nMesDec", 19, 2, "03"},
                                     {"original", 21, 1, "0"},
                                     {"FecVenc", 22, 8, "20240418"},
                                     {"cRazSoc", 30, 30, T("PEREZ JUAN", 30)},
                                     {"rubro 1", 60, 32, "    11" + Cent(100000) + "0350" + Cent(3500)},
                                     {"rubro 2", 92, 32, "    22" + Cent(0) + "0150" + Cent(0)},
                                     {"rubros vacíos", 124, 256, vacias},
                                     {"txtFSP", 380, 11, Cent(0)},
                                     {"lblIngresos", 391, 11, Cent(3500)},
                                     {"lblAdicional", 402, 11, Cent(350)},
                                     {"txtPagoACuenta", 435, 11, Cent(1000)},
                                     {"txtnAporteSolidario", 468, 11, Cent(0)}}));
        // The 39 digits and the "0" that makes them even.
        EXPECT_EQ(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::Code128),
                  QByteArray("20120123456786202403") + Cent(2850).toLatin1() + "20240418" + "0");
    }
    const PaginaInforme& p = emitidas.Pagina(0);
    EXPECT_EQ(TextoDe(p, "FldRazSoc"), "PEREZ JUAN");
    EXPECT_EQ(TextoDe(p, "FldlblTotal"), "28,50");
    EXPECT_EQ(TextoDe(p, "FldLetras"), "Veintiocho con cincuenta centavos.");
    EXPECT_EQ(TextoDe(p, "FldMontoImp"), "1.000,00") << "the activity lines come from the stored amounts";
}

// After a save, any change makes the save possible again and both prints wait
// for it, so what prints is always the stored return: a keystroke, a paste, a
// date and a text of the cheque frame.
TEST_F(Frmp210a, UnCambioTrasGrabarEsperaLaGrabacionParaImprimir) {
    PrepararInformes({"crppsi2201.rpt"});
    struct Caso {
        const char* fila;
        std::function<void()> cambiar;
    };
    const Caso casos[] = {
        {"teclaEnElFondo", [&] { Escribir(w("txtFSP"), "9000"); }},
        {"pegarEnElFondo",
         [&] {
             QApplication::clipboard()->setText("9000");
             w("txtFSP")->setFocus();
             w("txtFSP")->selectAll();
             w("txtFSP")->paste();
         }},
        {"fechaDePago", [&] { Escribir(w("fudPago"), "02/05/2024"); }},
        {"banco", [&] { Escribir(w("txtBanco"), "NACION"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        Cargar(Cuit, "2024", "3");
        Escribir(w("fudPago"), "30/04/2024");
        w<QTabBar>("TabStrip")->setCurrentIndex(4);   // the fund's page
        Escribir(w("txtFSP"), "5000");
        Pulsar("cmdActualizar");
        ASSERT_TRUE(w<QPushButton>("cmdImprimir")->isEnabled());
        ASSERT_EQ(BD().ConsultarValor("SELECT nMontoFSP FROM [0719Bol]").toDouble(), 5000);
        c.cambiar();
        EXPECT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled());
        EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
        EXPECT_FALSE(w<QPushButton>("cmdVistaPrevia")->isEnabled());
        Escribir(w("mskCuit"), Cuit);   // starts over for the next row
    }
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();

    // Saved again, the print carries the stored fund base.
    Cargar(Cuit, "2024", "3");
    w<QTabBar>("TabStrip")->setCurrentIndex(4);
    Escribir(w("txtFSP"), "9000");
    Pulsar("cmdActualizar");
    EXPECT_EQ(BD().ConsultarValor("SELECT nMontoFSP FROM [0719Bol]").toDouble(), 9000);
    PaginasEmitidasPrueba emitidas;
    Pulsar("cmdVistaPrevia");
    ASSERT_EQ(emitidas.Emisiones().size(), 1) << Textos().join('|').toStdString();
    EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(emitidas.Imagen(0, 12), ZXing::BarcodeFormat::PDF417), 478,
                                {{"txtFSP", 380, 11, Cent(900000)}}));
}

namespace {
constexpr const char* AgenteA = "20111111112";
constexpr const char* AgenteB = "27222222223";
// The element's texts on the page, in drawing order (one per detail line).
QStringList TextosDe(const PaginaInforme& p, const char* elemento) {
    QStringList t;
    for (const OperacionDibujo& o : p.operaciones)
        if (o.elemento == QLatin1String(elemento))
            t << o.texto;
    return t;
}
}  // namespace

class Frmp210aAnexos : public Frmp210a {
public:
    void SetUp() override {
        Frmp210a::SetUp();
        ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/crppsi2201a.rpt", ruta("crppsi2201a.rpt")));
        Sql("INSERT INTO [0719Bol] (nCuit, nAnoDec, nMesDec, FecVenc, nPagCta, nTipoDDJJ) VALUES (?, 2024, 3, '2024-04-18', 0, 1)",
            {QString(Cuit).toLongLong()});
    }
    void TearDown() override {
        Frmp210a::TearDown();
        instalarDialogosArchivo(nullptr);
        instalarShell(nullptr);
    }
    // A stored annex row, as an import or an older program left it (the
    // tests store annexes past their form on purpose: written past the commit's proof).
    void Anexo(const char* tipo, const char* agente, double importe, int periodo = 202403) {
        GrabarComoAntes(BD(), QStringLiteral("INSERT INTO [0719ReP] (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, "
                                             "nOrden) VALUES (%1, %2, %3, %4, '%5', 1)")
                                  .arg(QString(Cuit).toLongLong())
                                  .arg(QString(agente).toLongLong())
                                  .arg(periodo)
                                  .arg(QString::number(importe, 'f', 2), QString::fromLatin1(tipo)));
    }
    // The withholdings annex printed to the screen: its last page's symbol read
    // back (empty, with the test failed, when it did not print as one emission).
    QByteArray SimboloRetencionesImpreso() {
        PaginasEmitidasPrueba emitidas;
        ventana->ImprimirAnexoReP(0, "R");
        EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
        if (emitidas.Emisiones().size() != 1) {
            ADD_FAILURE() << "emisiones: " << emitidas.Emisiones().size();
            return {};
        }
        const int ultima = int(emitidas.Emisiones()[0].paginas.size()) - 1;
        return LectorBarras::Leer(emitidas.Imagen(ultima, 12), ZXing::BarcodeFormat::PDF417);
    }
};

// Nothing prints that is not the saved return of the period shown. After a
// save, each change that reaches the screen or the stored rows without a
// keystroke in a box refuses both prints, with nothing emitted and the focus on
// "Actuali&zar"; saved again, the symbol reads back the stored row.
TEST_F(Frmp210aAnexos, NadaSeImprimeQueNoEsteGrabado) {
    PrepararInformes({"crppsi2201.rpt"});
    // The stored return declared the additional of the base each save types (1.000 at 3,50 %).
    Sql("UPDATE [0719Bol] SET nAdicio = 3.5");
    RegistrarVentanaCargada(ventana.get());   // the annex import works on the loaded return window
    ShellPrueba::instalar();
    auto& archivos = DialogosArchivoPrueba::instalar();
    const QString cambios = "La declaración tiene cambios sin grabar. Actualice antes de imprimir.";
    const QString anexos = "Los anexos cambiaron desde que se grabó la declaración. Actualice antes de imprimir.";
    const auto suprimir = [&](const char* grilla, int pestana) {
        w<QTabBar>("TabStrip")->setCurrentIndex(pestana);
        auto* g = w<QTableView>(grilla);
        g->setFocus();
        g->selectRow(0);
        QTest::keyClick(g, Qt::Key_Delete);
    };
    struct Caso {
        const char* fila;
        std::function<void()> cambiar;
        QString mensaje;
    };
    const Caso casos[] = {
        {"rectificativa con un clic",
         [&] {
             w<QTabBar>("TabStrip")->setCurrentIndex(0);
             w<QRadioButton>("optDDJJ", 1)->click();
             EXPECT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled()) << "the change can be saved";
         },
         cambios},
        {"rectificativa con la flecha",
         [&] {
             w<QTabBar>("TabStrip")->setCurrentIndex(0);
             w<QRadioButton>("optDDJJ", 0)->setFocus();
             QTest::keyClick(w<QRadioButton>("optDDJJ", 0), Qt::Key_Down);
             ASSERT_TRUE(w<QRadioButton>("optDDJJ", 1)->isChecked());
         },
         cambios},
        // A cent more at 3,5 % leaves the tax, the additional and every total as
        // they were: only the activity line differs from the stored one.
        {"un centavo más en una actividad",
         [&] {
             w<QTabBar>("TabStrip")->setCurrentIndex(1);
             Escribir(w("txtMonto", 0), "1000,01");
             EXPECT_EQ(w<QLabel>("lblImpuesto", 0)->text(), "35,00");
         },
         cambios},
        {"suprimir una retención", [&] { suprimir("dbgRetenciones", 2); }, anexos},
        {"suprimir una percepción", [&] { suprimir("dbgPercepciones", 3); }, anexos},
        {"importar retenciones",
         [&] {
             QFile f(ruta("RetANEXO20-12345678-6032024.txt"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write("20123456786" "27222222228" "00000015025\r\n");
             f.close();
             archivos.responder({f.fileName()});
             dialogos->responder(vbOK);   // the notice of Resultados.log
             w<QTabBar>("TabStrip")->setCurrentIndex(2);
             w<QPushButton>("cmdImportarRet")->click();
             dialogos->cajas.clear();
         },
         anexos},
        {"otro usuario graba el fondo",
         [&] {
             BaseDatos otra;
             otra.Abrir(BD().Ruta(), ClaveBDPrueba());
             otra.Ejecutar("UPDATE [0719Bol] SET nMontoFSP = 7000, nFSP = 70 WHERE nCuit = ?", {QString(Cuit).toLongLong()});
             otra.Cerrar();
         },
         cambios},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.fila);
        Sql("DELETE FROM [0719ReP]");
        Anexo("R", AgenteA, 100);
        Anexo("P", AgenteB, 20);
        Escribir(w("mskCuit"), Cuit);   // starts over
        Cargar(Cuit, "2024", "3");
        w<QRadioButton>("optDDJJ", 0)->setChecked(true);
        w<QTabBar>("TabStrip")->setCurrentIndex(1);
        Escribir(w("txtMonto", 0), "1000");
        w<QTabBar>("TabStrip")->setCurrentIndex(4);
        Escribir(w("txtFSP"), "5000");
        Pulsar("cmdActualizar");
        ASSERT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
        ASSERT_EQ(BD().ConsultarValor("SELECT nMontoFSP FROM [0719Bol]").toDouble(), 5000);

        c.cambiar();
        PaginasEmitidasPrueba emitidas;
        dialogos->responderSiempre(vbOK);
        EXPECT_FALSE(ventana->Imprimir(0));
        ventana->ImprimirConAnexos();
        EXPECT_TRUE(emitidas.Emisiones().isEmpty());
        EXPECT_EQ(dialogos->cajas.size(), 2) << Textos().join('|').toStdString();
        if (dialogos->cajas.size() != 2)
            continue;   // the next row starts over
        for (const auto& caja : dialogos->cajas) {
            EXPECT_EQ(caja.texto, c.mensaje);
            EXPECT_EQ(caja.icono, Icono::Informacion);
            EXPECT_EQ(caja.titulo, "Formulario SI2201");
        }
        EXPECT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), w<QPushButton>("cmdActualizar"));
        dialogos->cajas.clear();

        // Saved again, the print is the stored row.
        Pulsar("cmdActualizar");
        ASSERT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
        ASSERT_TRUE(ventana->Imprimir(0));
        ASSERT_EQ(emitidas.Emisiones().size(), 1) << Textos().join('|').toStdString();
        const Registros b = BD().Consultar("SELECT nTipoDDJJ, nMontoFSP, nRetenc - nPagCta - nPercep, nPercep FROM [0719Bol]");
        const auto centavos = [&](int columna) { return Cent(qRound64(b.valor(0, columna).toDouble() * 100)); };
        EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(emitidas.Imagen(0, 12), ZXing::BarcodeFormat::PDF417), 478,
                                    {{"nTipoDDJJ", 21, 1, b.valor(0, 0).toInt() != 0 ? "0" : "1"},
                                     {"nMontoFSP", 380, 11, centavos(1)},
                                     {"retenciones", 413, 11, centavos(2)},
                                     {"nPercep", 424, 11, centavos(3)}}));
        EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
    }
}

// A taxpayer with more activities than the form's ten: the load declares the
// first ten, the save writes them, and the printed form lists exactly those
// ten lines, never the stale amounts of the rows beyond them.
TEST_F(Frmp210a, DoceActividadesSeImprimenLasDiezDeclaradas) {
    PrepararInformes({"crppsi2201.rpt"});
    const qint64 cuit = QString(CuitSinActividades).toLongLong();
    for (int i = 1; i <= 12; ++i) {
        Sql("INSERT INTO [0719Rub] (nCodRubro, cNomExtend, nAlicuota) VALUES (?, ?, 1)", {100 + i, QString("RUBRO %1").arg(i)});
        // The last two hold the amounts of an old save: they are no longer declared.
        Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota, nMontoImp, nImpuesto) VALUES (?, ?, ?, 1, ?, ?)",
            {cuit, 100 + i, i, i > 10 ? 5000 : 0, i > 10 ? 50 : 0});
    }
    Sql("INSERT INTO [0719CalFis] (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag) VALUES (1, 3, 202403, 1, '2024-04-15')");
    dialogos->responder(vbOK);
    Cargar(CuitSinActividades, "2024", "3");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "El contribuyente tiene más de 10 actividades; se declaran las 10 primeras.");
    dialogos->cajas.clear();
    w<QTabBar>("TabStrip")->setCurrentIndex(1);
    Escribir(w("txtMonto", 0), "1000");
    Pulsar("cmdActualizar");
    ASSERT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
    ASSERT_EQ(Etiqueta("lblIngresos"), "10,00");

    PaginasEmitidasPrueba emitidas;
    ASSERT_TRUE(ventana->Imprimir(0));
    ASSERT_EQ(emitidas.Emisiones().size(), 1) << Textos().join('|').toStdString();
    const PaginaInforme& p = emitidas.Pagina(0);
    QStringList codigos;
    for (int i = 1; i <= 10; ++i)
        codigos << QString::number(100 + i);
    EXPECT_EQ(TextosDe(p, "FldCodRubro"), codigos);
    EXPECT_EQ(TextosDe(p, "FldImpuesto").join('|'), "10,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00");
    EXPECT_EQ(TextoDe(p, "FldlblIngresos"), "10,00") << "the lines add up to the form's own total";
}

// Each annex on its own form: the agents' sums of the period and kind, one line
// per agent in the order of its CUIT, the symbol reading back the exact
// payload; two copies to the printer with their recipients, one to the screen.
TEST_F(Frmp210aAnexos, CadaAnexoSumaPorAgenteConSuSimbolo) {
    Anexo("R", AgenteB, 20);
    Anexo("R", AgenteA, 100);
    Anexo("R", AgenteA, 50);
    Anexo("R", AgenteA, 999, 202402);   // another period
    Anexo("P", AgenteA, -150);          // a credit note outweighing the perceptions
    Anexo("P", AgenteA, 0.25);
    Anexo("P", AgenteB, 200);
    Cargar(Cuit, "2024", "3");
    ASSERT_EQ(Etiqueta("lblRetenciones"), "170,00");
    Grabar();
    struct Caso {
        const char* nombre;
        const char* tipo;
        int destino;
        QStringList destinatarios;
        QString forma, titulo, columna, importes, suma, letras;
        QString payload;
    };
    const auto cabecera = [](const char* codigo) { return codigo + QString(Cuit) + "2024" + "03" + "002"; };
    const QList<Caso> casos{
        {"retenciones a la impresora", "R", 1, {"Para ZRT", "P/ Contribuyente"}, "Form SI2202", "ANEXO RETENCIONES",
         "Importe Retenido $", "150,00|20,00", "170,00", "Ciento setenta con cero centavos.",
         cabecera("202") + AgenteA + Cent(15000) + AgenteB + Cent(2000)},
        {"percepciones a la pantalla", "P", 0, {"Para ZRT"}, "Form SI2203", "ANEXO PERCEPCIONES", "Importe Percibido $",
         "-149,75|200,00", "50,25", "Cincuenta con veinticinco centavos.",
         cabecera("203") + AgenteA + "-" + N("14975", 10) + AgenteB + Cent(20000)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        PaginasEmitidasPrueba emitidas;
        ventana->ImprimirAnexoReP(c.destino, c.tipo);
        ASSERT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
        ASSERT_EQ(emitidas.Emisiones().size(), 1);
        EXPECT_EQ(emitidas.Emisiones()[0].opciones.destino,
                  c.destino == 1 ? DestinoInforme::Impresora : DestinoInforme::VistaPrevia);
        EXPECT_EQ(emitidas.Emisiones()[0].opciones.titulo, QStringLiteral("Form. SI 2201 - Anexo"));
        ASSERT_EQ(emitidas.Emisiones()[0].paginas.size(), c.destinatarios.size());
        for (int i = 0; i < c.destinatarios.size(); ++i) {
            SCOPED_TRACE(i);
            const PaginaInforme& p = emitidas.Pagina(i);
            EXPECT_EQ(TextoDe(p, "FldDestinatario"), c.destinatarios[i]);
            EXPECT_EQ(TextoDe(p, "FldForma"), c.forma);
            EXPECT_EQ(TextoDe(p, "FldTitulo"), c.titulo);
            EXPECT_EQ(TextoDe(p, "FldTituloColumna"), c.columna);
            EXPECT_EQ(TextoDe(p, "FldRazSoc"), "PEREZ JUAN");
            EXPECT_EQ(TextosDe(p, "FldCuitAgte").join('|'), "20-11111111-2|27-22222222-3");
            EXPECT_EQ(TextosDe(p, "FldImporte").join('|'), c.importes);
            EXPECT_EQ(TextoDe(p, "FldSuma"), c.suma);
            EXPECT_EQ(TextoDe(p, "FldTotal"), c.letras);
            const QByteArray leido = LectorBarras::Leer(emitidas.Imagen(i, 12), ZXing::BarcodeFormat::PDF417);
            EXPECT_EQ(QString::fromLatin1(leido), c.payload);
            EXPECT_TRUE(PayloadCoincide(leido, 67,
                                        {{"formulario", 1, 3, c.payload.left(3)},
                                         {"nCuit", 4, 11, Cuit},
                                         {"periodo", 15, 6, "202403"},
                                         {"agentes", 21, 3, "002"},
                                         {"nCuitAgte 1", 24, 11, AgenteA},
                                         {"nCuitAgte 2", 46, 11, AgenteB}}));
        }
        EXPECT_EQ(Panel(), "");
    }
}

// A period without rows of the kind prints nothing and says nothing, also
// when the other kind and other periods have rows.
TEST_F(Frmp210aAnexos, UnAnexoSinFilasNoImprimeNiDiceNada) {
    Anexo("R", AgenteA, 100);
    Anexo("P", AgenteA, 100, 202402);
    Cargar(Cuit, "2024", "3");
    Grabar();
    PaginasEmitidasPrueba emitidas;
    ventana->ImprimirAnexoReP(1, "P");
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
    EXPECT_TRUE(emitidas.Emisiones().isEmpty());
    EXPECT_EQ(Panel(), "");
}

// A value of an annex wider than its field of the annex's form is refused at
// the save, naming the annex and the field, so nothing is stored that cannot
// print; nothing is printed. The return's own totals fit (a credit note offsets
// the twelve-digit agent).
TEST_F(Frmp210aAnexos, UnValorQueNoCabeEnElSimboloSeRechazaNombrandoElCampo) {
    struct Caso {
        const char* nombre;
        const char* tipo;
        QList<std::pair<const char*, double>> filas;
        const char* anexo;
        const char* campo;
    };
    const Caso casos[] = {
        {"suma de doce cifras", "P", {{AgenteA, 1000000000.00}, {AgenteB, -999999000.00}}, "Percepciones", "SumaDenImporte 1"},
        {"agente de diez cifras", "R", {{"2011111111", 10}}, "Retenciones", "nCuitAgte 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("DELETE FROM [0719ReP]");
        for (const auto& [agente, importe] : c.filas)
            Anexo(c.tipo, agente, importe);
        Escribir(w("mskCuit"), Cuit);   // starts over
        Cargar(Cuit, "2024", "3");
        dialogos->responderSiempre(vbOK);
        Grabar();
        ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
        EXPECT_TRUE(dialogos->cajas[0].texto.startsWith(QString("Un valor del anexo de «%1» no cabe en su formulario").arg(c.anexo)))
            << dialogos->cajas[0].texto.toStdString();
        EXPECT_TRUE(dialogos->cajas[0].texto.contains(c.campo)) << dialogos->cajas[0].texto.toStdString();
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_TRUE(BD().ConsultarValor("SELECT nRetenc FROM [0719Bol]").isNull()) << "nothing saved";
        PaginasEmitidasPrueba emitidas;
        ventana->ImprimirAnexoReP(1, c.tipo);
        EXPECT_TRUE(emitidas.Emisiones().isEmpty());
        dialogos->cajas.clear();
    }
}

// A registered name holding a character the form's code page lacks is refused
// as the text it is, for that character, and nothing is stored.
TEST_F(Frmp210aAnexos, UnNombreQueElFormularioNoLlevaSeRechazaPorSuCaracter) {
    Sql("UPDATE [0719Con] SET cRazSoc = 'PEREZ \u0100NA' WHERE nCuit = ?", {QString(Cuit).toLongLong()});
    Cargar(Cuit, "2024", "3");
    dialogos->responderSiempre(vbOK);
    Grabar();
    ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
    const QString texto = dialogos->cajas[0].texto;
    EXPECT_TRUE(texto.startsWith("El texto de «Contribuyente» no puede ir tal como está en el formulario de la "
                                 "declaración; la declaración no se grabó.\r"))
        << texto.toStdString();
    EXPECT_TRUE(texto.contains("carácter")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("importe")) << texto.toStdString();
    EXPECT_TRUE(BD().ConsultarValor("SELECT nRetenc FROM [0719Bol]").isNull()) << "nothing saved";
}

// The annex form prints one PDF417 symbol holding the whole annex, so an annex
// of more agents than that symbol holds (at its real capacity for digits, far
// beyond the byte-mode figure) is refused at the save, naming the annex and
// both counts, and nothing is stored; the largest the message admits is saved,
// prints, and its symbol reads back whole.
TEST_F(Frmp210aAnexos, UnAnexoDeMasAgentesQueSuSimboloSeRechazaAlGrabar) {
    const auto agentes = [this](int n) {
        Sql("DELETE FROM [0719ReP]");
        for (int i = 0; i < n; ++i)
            Anexo("R", QByteArray::number(20100000000LL + 13 * i).constData(), 1234567.89);
    };
    const QRegularExpression cuenta(QStringLiteral("Tiene (\\d+) agentes y su código PDF417 admite hasta (\\d+)\\."));
    dialogos->responderSiempre(vbOK);
    int admitidos = 0;
    struct Caso {
        const char* nombre;
        int agentes;   // -1: the largest the first refusal admits; -2: one more
    };
    const Caso casos[] = {{"ciento cincuenta agentes", 150}, {"uno más que el mayor", -2}, {"el mayor admitido", -1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const int n = c.agentes == -1 ? admitidos : c.agentes == -2 ? admitidos + 1 : c.agentes;
        agentes(n);
        ventana.reset();   // the rows changed under the window: opened again, as after the annex import
        Abrir();
        Cargar(Cuit, "2024", "3");
        dialogos->cajas.clear();
        Grabar();
        if (c.agentes == -1) {
            ASSERT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
            const QByteArray leido = SimboloRetencionesImpreso();
            EXPECT_EQ(leido.size(), LargoCabeceraAnexo + LargoBloqueAgente * n);
            EXPECT_EQ(leido.mid(20, 3), QByteArray::number(n).rightJustified(3, '0'));
            EXPECT_EQ(leido.right(22), QByteArray::number(20100000000LL + 13 * (n - 1)) + "00123456789");
            continue;
        }
        ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
        const QString texto = dialogos->cajas[0].texto;
        EXPECT_TRUE(texto.startsWith("El anexo de «Retenciones» no cabe en su formulario; la declaración no se grabó.\r"))
            << texto.toStdString();
        const QRegularExpressionMatch m = cuenta.match(texto);
        ASSERT_TRUE(m.hasMatch()) << texto.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), n);
        if (admitidos == 0)
            admitidos = m.captured(2).toInt();
        EXPECT_EQ(m.captured(2).toInt(), admitidos);
        // Digits pack at 44 to 15 code words: far more than the 1038 bytes of the worst case.
        EXPECT_GT(LargoCabeceraAnexo + LargoBloqueAgente * admitidos, 2 * MaximoBytesPDF417);
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_TRUE(BD().ConsultarValor("SELECT nRetenc FROM [0719Bol]").isNull()) << "nothing saved";
    }
}

// An annex an older program stored past its form (121 agents) is not stuck:
// an agent more is still refused (typed, or moved in by a statement from
// another month), but each row deleted from the grid goes,
// saying how many are still too many, until the annex fits its symbol; then
// the return saves and the annex prints, its symbol reading back the 118
// agents left.
TEST_F(Frmp210aAnexos, UnAnexoGuardadoDeMasSeReduceDesdeLaGrillaHastaImprimirse) {
    constexpr int guardados = 121, admitidos = 118;
    for (int i = 0; i < guardados; ++i)
        Anexo("R", QByteArray::number(20100000000LL + 13 * i).constData(), 1234567.89);
    Anexo("R", "20333333335", 1.00, 202402);
    const auto filas = [] {
        return BD().ConsultarValor("SELECT COUNT(*) FROM [0719ReP] WHERE cTipReg = 'R' AND nPeriodo = 202403").toInt();
    };
    // Nor does any statement make it larger: an agent of February moved into March.
    EXPECT_THROW(BD().Ejecutar("UPDATE [0719ReP] SET nPeriodo = 202403 WHERE nPeriodo = 202402"), RechazoImpresion);
    ASSERT_EQ(filas(), guardados);
    ventana.reset();   // the rows changed under the window: opened again
    Abrir();
    Cargar(Cuit, "2024", "3");
    dialogos->responderSiempre(vbOK);
    w<QTabBar>("TabStrip")->setCurrentIndex(2);
    dialogos->cajas.clear();
    Escribir(w("mskCuitRetenciones"), "20222222223");
    ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
    EXPECT_TRUE(dialogos->cajas[0].texto.startsWith("El anexo de «Retenciones» no admite más agentes"))
        << dialogos->cajas[0].texto.toStdString();
    // Left empty, the box adds nothing on the way to the grid.
    AsignarTextoMascara(w<CajaMascara>("mskCuitRetenciones"), QString());
    ASSERT_EQ(filas(), guardados);
    auto* grilla = w<QTableView>("dbgRetenciones");
    for (int quedan = guardados - 1; quedan >= admitidos; --quedan) {
        SCOPED_TRACE(quedan);
        dialogos->cajas.clear();
        grilla->setFocus();
        grilla->selectRow(0);
        QTest::keyClick(grilla, Qt::Key_Delete);
        EXPECT_EQ(filas(), quedan);
        const int demas = quedan - admitidos;
        EXPECT_EQ(Textos(), demas == 0 ? QStringList{}
                                       : QStringList{QString("El anexo de «Retenciones» tiene %1 %2 de más para su formulario.")
                                                         .arg(demas)
                                                         .arg(demas == 1 ? "renglón" : "renglones")});
    }
    dialogos->cajas.clear();
    Grabar();
    ASSERT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
    const QByteArray leido = SimboloRetencionesImpreso();
    ASSERT_EQ(leido.size(), LargoCabeceraAnexo + LargoBloqueAgente * admitidos);
    EXPECT_EQ(leido.mid(20, 3), QByteArray::number(admitidos));
    // The three agents deleted first are gone: the symbol begins with the fourth.
    EXPECT_EQ(leido.mid(LargoCabeceraAnexo, LargoBloqueAgente), QByteArray::number(20100000000LL + 13 * 3) + "00123456789");
}

// Totals of their own for withholdings, perceptions, the fund and the previous
// balance land each in its place of the symbol; a negative perceptions total is
// "-" and its cents in the field's width, and the annex of a negative sum prints
// it and its words with "Menos ".
TEST_F(Frmp210aAnexos, CadaTotalEnSuLugarYLosNegativosConSigno) {
    PrepararInformes({"crppsi2201.rpt"});
    Anexo("R", AgenteA, 100);
    Anexo("P", AgenteA, -150);
    Cargar(Cuit, "2024", "3");
    w<QTabBar>("TabStrip")->setCurrentIndex(4);
    Escribir(w("txtFSP"), "5000");
    Escribir(w("txtSaldoAnterior"), "7.77");
    ASSERT_EQ(Etiqueta("lblPercepciones"), "-150,00");
    Pulsar("cmdActualizar");
    {
        PaginasEmitidasPrueba emitidas;
        EXPECT_TRUE(ventana->Imprimir(0));
        ASSERT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
        ASSERT_EQ(emitidas.Emisiones().size(), 1);
        EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(emitidas.Imagen(0, 12), ZXing::BarcodeFormat::PDF417), 478,
                                    {{"lblRetenciones", 413, 11, Cent(10000)},
                                     {"lblPercepciones", 424, 11, "-0000015000"},
                                     {"lblFondoSP", 446, 11, Cent(5000)},
                                     {"txtSaldoAnterior", 457, 11, Cent(777)}}));
    }
    PaginasEmitidasPrueba emitidas;
    ventana->ImprimirAnexoReP(0, "P");
    ASSERT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    EXPECT_EQ(TextoDe(emitidas.Pagina(0), "FldTotal"), "Menos ciento cincuenta con cero centavos.");
    EXPECT_EQ(QString::fromLatin1(LectorBarras::Leer(emitidas.Imagen(0, 12), ZXing::BarcodeFormat::PDF417)),
              "203" + QString(Cuit) + "202403" + "001" + AgenteA + "-0000015000");
}

// A due date box without a date: the code's error in its form, number and
// description, and the return prints without the code.
TEST_F(Frmp210a, SinVencimientoElCodigoDePagoDiceSuError) {
    PrepararInformes({"crppsi2201.rpt"});
    // A return stored without a due date (the save asks for one), with the lines the window shows.
    Sql("INSERT INTO [0719Bol] (nCuit, nAnoDec, nMesDec, nPagCta, nTipoDDJJ) VALUES (?, 2024, 4, 0, 1)",
        {QString(Cuit).toLongLong()});
    Sql("UPDATE [0719Det] SET nAlicuota = 3.5 WHERE nCodRubro = 11");
    Sql("INSERT INTO [0719BolDet] (nCuit, nAnoDec, nMesDec, nLinea, nCodRubro, nMontoImp, nAlicuota, nImpuesto) "
        "VALUES (?, 2024, 4, 1, 11, 0, 3.5, 0), (?, 2024, 4, 2, 22, 0, 1.5, 0)",
        {QString(Cuit).toLongLong(), QString(Cuit).toLongLong()});
    dialogos->responderSiempre(vbOK);
    Cargar(Cuit, "2024", "4");
    ASSERT_TRUE(w<CajaFecha>("fudVencimiento")->estaVacia());
    dialogos->cajas.clear();
    PaginasEmitidasPrueba emitidas;
    ventana->Imprimir(0);
    ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
    EXPECT_EQ(dialogos->cajas[0].texto,
              "Error 13\rLa Fecha de Vencimiento no es una fecha: el código de pago queda vacío.");
    EXPECT_EQ(dialogos->cajas[0].titulo, "Error.\r=> BarCode");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_EQ(emitidas.Emisiones().size(), 1);
}

// "Im&primir" after the save: the return, then the annexes, whatever the
// return's print gave (here its template is missing).
TEST_F(Frmp210aAnexos, ImprimirEnviaLaDeclaracionYLuegoLosAnexos) {
    Anexo("R", AgenteA, 100);
    Anexo("P", AgenteB, 20);
    Cargar(Cuit, "2024", "3");
    QTest::keyClicks(w("txtBanco"), "X");
    Pulsar("cmdActualizar");
    ASSERT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
    dialogos->responder(vbOK);
    PaginasEmitidasPrueba emitidas;
    Pulsar("cmdImprimir");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(dialogos->cajas[0].texto.startsWith("Error de impresión.")) << dialogos->cajas[0].texto.toStdString();
    ASSERT_EQ(emitidas.Emisiones().size(), 2);
    for (int i : {0, 1}) {
        EXPECT_EQ(emitidas.Emisiones()[i].opciones.destino, DestinoInforme::Impresora);
        EXPECT_EQ(emitidas.Emisiones()[i].paginas.size(), 2);
    }
    EXPECT_EQ(TextoDe(emitidas.Emisiones()[0].paginas[0], "FldForma"), "Form SI2202");
    EXPECT_EQ(TextoDe(emitidas.Emisiones()[1].paginas[0], "FldForma"), "Form SI2203");
}

// Every amount on the form "#,##0.00", whatever its box shows: a period never
// saved holds the payments on account the records propose as a plain number.
TEST_F(Frmp210a, ImporteDeCajaSinFormatoSeImprimeConDecimales) {
    PrepararInformes({"crppsi2201.rpt"});
    Sql("INSERT INTO [0719Bol] (nCuit, nAnoDec, nMesDec, FecVenc, nPagCta, nTipoDDJJ) VALUES (?, 2024, 2, '2024-03-18', 10, 1)",
        {QString(Cuit).toLongLong()});
    Cargar(Cuit, "2024", "3");
    dialogos->responderSiempre(vbOK);
    Escribir(w("fudPago"), "30/04/2024");
    Pulsar("cmdActualizar");   // only a saved return prints
    PaginasEmitidasPrueba emitidas;
    ventana->Imprimir(0);
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    EXPECT_EQ(Control<QLineEdit>(ventana.get(), "txtPagoACuenta")->text(), "121");
    EXPECT_EQ(TextoDe(emitidas.Pagina(0), "FldtxtPagoACuenta"), "121,00");
    for (const char* campo : {"FldtxtFSP", "FldAporteSolidario"})
        EXPECT_EQ(TextoDe(emitidas.Pagina(0), campo), "0,00") << campo;
}

// A value the return's forms cannot carry is refused at the save, naming its
// box, so a saved return always prints: a solidarity contribution and a fund
// base whose total is wider than the payment code's amount. Nothing is written.
TEST_F(Frmp210a, UnTotalQueNoCabeEnElCodigoDePagoNoSeGraba) {
    Cargar(Cuit, "2024", "3");
    w<QTabBar>("TabStrip")->setCurrentIndex(4);
    Escribir(w("txtnAporteSolidario"), "999999999,99");
    Escribir(w("txtFSP"), "99999999,99");
    ASSERT_EQ(Etiqueta("lblTotal"), "1.000.999.999,99");
    dialogos->responderSiempre(vbOK);
    Pulsar("cmdActualizar");
    ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
    EXPECT_TRUE(dialogos->cajas[0].texto.startsWith("El importe de «TOTAL A DEPOSITAR:» no cabe en el formulario"))
        << dialogos->cajas[0].texto.toStdString();
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_EQ(dialogos->cajas[0].titulo, "Formulario SI2201");
    EXPECT_EQ(Cantidad("0719Bol"), 0);
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());

    // A fund base that fits with a smaller contribution saves, and prints.
    PrepararInformes({"crppsi2201.rpt"});
    Escribir(w("txtnAporteSolidario"), "10");
    Pulsar("cmdActualizar");
    ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
    EXPECT_EQ(Cantidad("0719Bol"), 1);
    PaginasEmitidasPrueba emitidas;
    EXPECT_TRUE(ventana->Imprimir(0));
    EXPECT_EQ(emitidas.Emisiones().size(), 1);
}

// Ctrl+Tab and Ctrl+PgDn go to the next page, Ctrl+Shift+Tab and Ctrl+PgUp to
// the previous one, round past either end, from whatever control has the focus.
TEST_F(Frmp210a, CtrlTabYCtrlAvPagCambianDePagina) {
    Cargar(Cuit, "2024", "03");
    auto* barra = w<QTabBar>("TabStrip");
    ASSERT_EQ(barra->currentIndex(), 0);
    struct Caso {
        const char* nombre;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        int pagina;
    } casos[] = {
        {"ctrl_tab_a_la_siguiente", Qt::Key_Tab, Qt::ControlModifier, 1},
        {"ctrl_avpag_a_la_siguiente", Qt::Key_PageDown, Qt::ControlModifier, 2},
        {"ctrl_mayus_tab_a_la_anterior", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {"ctrl_repag_a_la_anterior", Qt::Key_PageUp, Qt::ControlModifier, 0},
        {"ctrl_repag_desde_la_primera_a_la_ultima", Qt::Key_PageUp, Qt::ControlModifier, 4},
        {"ctrl_tab_desde_la_ultima_a_la_primera", Qt::Key_Tab, Qt::ControlModifier, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, c.tecla, c.modificadores);
        EXPECT_EQ(barra->currentIndex(), c.pagina);
    }
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
}

// The estimate of a late payment is read whole in the status bar: its panel
// takes the width of the text (the two other panels give way), and the text
// is its tooltip and its name for a screen reader.
TEST_F(Frmp210a, LaEstimacionSeLeeEnteraEnLaBarraDeEstado) {
    Cargar(Cuit, "2024", "03");
    Escribir(w("fudPago"), "30/04/2024");
    w<QTabBar>("TabStrip")->setCurrentIndex(4);
    Escribir(w("txtFSP"), "987654321");
    QApplication::processEvents();
    auto* panel = w<QLabel>("Msg");
    const QString texto = panel->text();
    ASSERT_TRUE(texto.startsWith("Al (30/04/2024), el monto aproximado a abonar es de $")) << texto.toStdString();
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(texto));
    EXPECT_TRUE(ventana->rect().contains(panel->geometry().translated(panel->parentWidget()->pos())));
    EXPECT_EQ(panel->toolTip(), texto);
    EXPECT_EQ(panel->accessibleName(), texto);
}

// A long activity name takes the width the other columns leave, with no
// sideways scrolling, and is read whole in its tooltip.
TEST_F(Frmp210a, ElNombreDeLaActividadTomaElAnchoQueQuedaYSuTextoEnteroEsLaAyuda) {
    const QString nombre = QStringLiteral("VENTA AL POR MAYOR DE COMBUSTIBLES PARA VEHICULOS AUTOMOTORES Y MOTOCICLETAS");
    Sql("UPDATE [0719Rub] SET cNomExtend = ? WHERE nCodRubro = 11", {nombre});
    Cargar(Cuit, "2024", "03");
    Pulsar("cmdSiguiente");
    QApplication::processEvents();
    auto* etiqueta = w<QLabel>("lblcNomRubro", 0);
    EXPECT_EQ(etiqueta->text(), nombre);
    EXPECT_EQ(etiqueta->toolTip(), nombre);
    auto* area = qobject_cast<QScrollArea*>(ventana->findChild<QWidget*>("picRubros")->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    // The name reaches the amount box beside it, less the grid's spacing.
    auto* monto = w("txtMonto", 0);
    EXPECT_LE(monto->x() - (etiqueta->x() + etiqueta->width()), 12);
    EXPECT_LE(monto->x() + monto->width(), area->viewport()->width());
    EXPECT_EQ(w<QLabel>("lblcNomRubro", 1)->toolTip(), "SERVICIOS");
}

// A stored return another user saves again while each of the three tries
// prints: nothing is printed, and the box says so instead of ending in silence.
TEST_F(Frmp210a, OtroUsuarioGrabaEnCadaIntentoNadaSeImprimeYSeDice) {
    PrepararInformes({"crppsi2201.rpt"});
    Sql("INSERT INTO [0719Bol] (nCuit, nAnoDec, nMesDec, FecVenc, nPagCta, nTipoDDJJ) VALUES (?, 2024, 3, '2024-04-18', 10, 1)",
        {QString(Cuit).toLongLong()});
    Cargar(Cuit, "2024", "3");
    Grabar();
    // Every print's constants are written inside its transaction, after the return was read.
    Sql("CREATE TEMP TABLE IF NOT EXISTS ConstantesImpresion (cConsulta TEXT NOT NULL, cNombre TEXT NOT NULL, "
        "vValor, PRIMARY KEY (cConsulta, cNombre))");
    Sql("CREATE TEMP TRIGGER OtroUsuario AFTER INSERT ON ConstantesImpresion "
        "BEGIN UPDATE [0719Bol] SET nCheque = COALESCE(nCheque, '') || '1'; END");
    PaginasEmitidasPrueba emitidas;
    dialogos->cajas.clear();
    dialogos->responderSiempre(vbOK);
    ventana->Reimprimir(0, false, "Reimpresión", "Los anexos cambiaron.");
    EXPECT_TRUE(emitidas.Emisiones().isEmpty());
    ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join('|').toStdString();
    EXPECT_EQ(dialogos->cajas[0].texto, MensajeCambioEnCadaIntento);
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(dialogos->cajas[0].titulo, "Reimpresión");
    EXPECT_EQ(BD().ConsultarValor("SELECT nCheque FROM [0719Bol]").toString(), "111") << "three tries, each saw a new row";
}
