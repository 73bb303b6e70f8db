// An agent's month by keys alone, as a clerk without a mouse does it: the
// program started on a real database file, each window opened from the main
// window's menus (or, for the general regime, which has no menu, from the
// main window's own operation), every box typed, every button and answer
// given by a key, the message boxes and the print preview the real ones.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "CarpetaPrueba.h"
#include "GuionTeclado.h"
#include "LectorBarras.h"
#include "PaginasEmitidasPrueba.h"
#include "RelojPrueba.h"
#include "agents/Agentes.h"
#include "core/Globales.h"
#include "core/inicio/Inicio.h"
#include "core/principal/FabricaVentanas.h"
#include "core/principal/MDIfrmPpal.h"
#include "direct_return/Directo.h"
#include "platform/db/BaseDatos.h"
#include "platform/report/SalidaInforme.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Regional.h"
#include "platform/ui/Reloj.h"
#include "DialogosPrueba.h"
#include "registry/Padron.h"
#include "stamps/Sellos.h"

namespace {

using G = GuionTeclado;

// Tab until the control of that name has the focus; false (and a failure)
// when a round of the window does not reach it.
bool TabHasta(const char* nombre) {
    for (int i = 0; i < 120; ++i) {
        QWidget* f = QApplication::focusWidget();
        if (f && f->objectName() == QLatin1String(nombre))
            return true;
        G::Tecla(Qt::Key_Tab);
    }
    ADD_FAILURE() << "Tab no llega a " << nombre;
    return false;
}

// Tab to the box and type into it.
void Escribir(const char* caja, const QString& texto) {
    if (TabHasta(caja))
        G::Teclas(texto);
}

// Tab to the button and press it with the Space bar.
void Pulsar(const char* boton) {
    if (TabHasta(boton))
        G::Tecla(Qt::Key_Space);
}

// In the folder list that has the focus, the arrow keys down to the folder of
// that name, then Return, which opens it.
void AbrirCarpeta(const QString& nombre) {
    if (!TabHasta("dirDestino"))
        return;
    auto* lista = qobject_cast<QListWidget*>(QApplication::focusWidget());
    for (int i = 0; lista && i < 60 && lista->currentItem() && lista->currentItem()->text().trimmed() != nombre; ++i)
        G::Tecla(Qt::Key_Down);   // a folder's own folders are listed below it
    G::Tecla(Qt::Key_Return);
}

class MesPorTeclado : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        qputenv("ZRT_CARPETA_FONTS", ruta("fonts").toUtf8());
        instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
        AyudaPrueba::instalar();
        QFile::copy(carpetaBuild() + "/programa/Code128.ttf", ruta("Code128.ttf"));
        // The PDF-file printer stands in for an installed printer.
        QDir(dir_.path()).mkdir("pdf");
        EscribirIni("ZRT-ZEROZE", "ImpresoraPDF", ruta("pdf"));
        const QString enviada = carpetaBuild() + "/data/ZRT-VEVED.mdb";
        ASSERT_TRUE(QFile::copy(enviada, ruta("ZRT-VEVED.mdb"))) << enviada.toStdString();
        // Every report template in the program folder, where the prints read them.
        for (const QString& p : QDir(carpetaFuentes() + "/rpt").entryList({"*.rpt"}, QDir::Files))
            QFile::copy(carpetaFuentes() + "/rpt/" + p, ruta(p));
        RegistrarVentanasNucleo();
        RegistrarVentanasPadron();
        RegistrarVentanasSellos();
        RegistrarVentanasDirecto();
        RegistrarVentanasAgentes();
        // The first start asks whether the program folder keeps the database.
        DialogosPrueba::instalar().responder(vbYes);
        ASSERT_TRUE(Main(EntornoInicio::Real()));
        principal_ = VentanaPrincipal();
        ASSERT_NE(principal_, nullptr);
        // From here on the real message boxes, answered by keys.
        instalarDialogos(nullptr);
        RelojPrueba::instalar(QDateTime(QDate(2024, 3, 25), QTime(10, 30)));
    }
    void TearDown() override {
        delete VentanaPrincipal();
        BD().Cerrar();
        QuitarFabricasVentanas();
        TipoSelloFiltro() = 0;
        instalarFuenteRegional(nullptr);
        instalarReloj(nullptr);
        instalarDialogos(nullptr);
        qunsetenv("ZRT_CARPETA_FONTS");
        CarpetaPrueba::TearDown();
    }
    QVariant Valor(const QString& sql) { return BD().ConsultarValor(sql); }

    MDIfrmPpal* principal_ = nullptr;
};

constexpr const char* CuitAgente = "20123456786";

// The agent and the month, March 2024, typed in the window's header.
void Periodo() {
    Escribir("msknCuit", QString::fromLatin1(CuitAgente));
    Escribir("mskAno", QStringLiteral("2024"));
    Escribir("mskMes", QStringLiteral("3"));
    G::Tecla(Qt::Key_Return);
}

// A stamp agent's month: form 2263 for the taxpayer picked from its list, the deed, the return printed through the preview,
// the records file in a folder chosen in the folder list, the closing.
TEST_F(MesPorTeclado, UnMesDeAgenteDeSellos) {
    BD().Ejecutar(QStringLiteral("INSERT INTO \"0719Con\" (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, nCodLoc, "
                                 "cTipoCont) VALUES (20123456786, 'ESCRIBANIA PEREZ', 1, 'SAN MARTIN', 12, 1, 'D')"));
    // Registered, with its agent row: no kind of stamp agent yet, form 2263 gives it.
    BD().Ejecutar(QStringLiteral("INSERT INTO \"0719ParAgen\" (nCuit, nSellTipo) VALUES (20123456786, 0)"));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("entrega/marzo")));
    PaginasEmitidasPrueba emitidas(true);

    G g;
    // Form 2263 for the taxpayer picked from its list: a notary.
    g.En("MDIfrmPpal", "menú Sistema > Contribuyentes > Inicio de Actividades",
         [] { G::Menu({Qt::Key_S, Qt::Key_C, Qt::Key_I}); })
        .En("frmp110a", "la lista de contribuyentes", [] {
            TabHasta("mskCuit");
            G::Tecla(Qt::Key_C, Qt::ControlModifier);
        })
        .En("frmPContribuyentes", "buscar y elegir", [] {
            G::Teclas(QStringLiteral("ESCRIB"));
            G::Tecla(Qt::Key_Return);   // the search box hands over to the grid
            G::Tecla(Qt::Key_Return);   // the grid answers its row
        })
        .En("frmp110a", "el formulario", [] {
            Escribir("fudfInicioAct", QStringLiteral("01/03/2024"));
            Escribir("msknDocum", QStringLiteral("12345678"));
            Escribir("txtnCtaCte", QStringLiteral("123456"));
            Escribir("msknCodCalleR", QStringLiteral("1"));
            Escribir("msknNroDomR", QStringLiteral("12"));
            Escribir("msknCodLocR", QStringLiteral("1"));
            G::Tecla(Qt::Key_Tab, Qt::ControlModifier);   // the form's page
            Escribir("msknQLocales", QStringLiteral("1"));
            if (TabHasta("lstImpuesto")) {
                auto* l = qobject_cast<QListWidget*>(QApplication::focusWidget());
                for (int i = 0; l && i < 20 && (!l->currentItem() || !l->currentItem()->text().contains("Zeroze")); ++i)
                    G::Tecla(Qt::Key_Down);
                G::Tecla(Qt::Key_Space);
            }
            TabHasta("OptSello1");
            G::Tecla(Qt::Key_Space);
            G::Tecla(Qt::Key_Tab, Qt::ControlModifier);   // the activities' page
            Escribir("msknCodRubro", QStringLiteral("11111"));
            Pulsar("cmdActualizar");
        })
        .En("frmp110a", "imprimir", [] { Pulsar("cmdImprimir"); })
        .En("vistaPrevia", "imprimir y cerrar", [] {
            G::Tecla(Qt::Key_P, Qt::ControlModifier);
            G::Tecla(Qt::Key_Escape);
        })
        .En("frmp110a", "salir", [] { G::Tecla(Qt::Key_Escape); })
        .En("MDIfrmPpal", "lo que grabó e imprimió el formulario", [&] {
            EXPECT_EQ(Valor("SELECT nSellTipo FROM \"0719ParAgen\" WHERE nCuit = 20123456786").toInt(), 1);
            EXPECT_EQ(Valor("SELECT nCtaCte FROM InicioActiv WHERE nCuit = 20123456786").toLongLong(), 123456);
            ASSERT_EQ(emitidas.Emisiones().size(), 2);
            EXPECT_EQ(emitidas.Emisiones()[1].opciones.destino, DestinoInforme::Impresora);
            EXPECT_TRUE(LectorBarras::Leer(emitidas.Imagen(0, 12), ZXing::BarcodeFormat::PDF417).contains("20123456786"));
        })
        // The deed.
        .En("MDIfrmPpal", "menú Datos de Retenciones > Inmuebles", [] { G::Menu({Qt::Key_R, Qt::Key_I}); })
        .En("FrmP470", "la escritura", [&] {
            Periodo();
            Escribir("TxtEscritura", QStringLiteral("12"));
            G::Tecla(Qt::Key_Return);
            Escribir("TxtFolio", QStringLiteral("3"));
            G::Tecla(Qt::Key_Return);
            Escribir("TxtDia", QStringLiteral("5"));
            G::Tecla(Qt::Key_Return);
            Escribir("DBCNaturaleza", QStringLiteral("Compra"));
            Escribir("TxtValor", QStringLiteral("1000"));
            G::Tecla(Qt::Key_Return);
            Escribir("TxtVigente", QStringLiteral("800"));
            G::Tecla(Qt::Key_Return);
            Pulsar("cmdAct");
        })
        .Caja("Confirma la actualización?", Qt::Key_Return)
        .Caja("Actualización realizada correctamente.", Qt::Key_Return)
        .En("FrmP470", "salir", [] { G::Tecla(Qt::Key_Escape); })
        .En("MDIfrmPpal", "lo que grabó la escritura", [&] {
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM SellEscr WHERE nCuit = 20123456786 AND nPeriRet = 202403 AND "
                            "TRIM(cEscritura) = '12' AND cFolio = '3' AND nDia = 5 AND nImpuesto > 0").toInt(), 1);
        })
        // The return, saved and printed through the preview.
        .En("MDIfrmPpal", "menú Declaraciones Juradas > Retención", [] { G::Menu({Qt::Key_D, Qt::Key_R}); })
        .En("FrmP390", "la declaración", [&] {
            Periodo();
            TabHasta("Opt1");
            G::Tecla(Qt::Key_Space);
            // From the lines grid Return moves on past the line buttons (Space
            // presses them) to "Pagado a Cuenta".
            TabHasta("Grid");
            for (int i = 0; i < 4; ++i)
                G::Tecla(Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("TxtPagado"));
            Pulsar("CmdAct");
        })
        .Caja("Actualización realizada correctamente.", Qt::Key_Return)
        .En("FrmP390", "vista previa", [] { G::Tecla(Qt::Key_V, Qt::AltModifier); })
        .En("vistaPrevia", "imprimir y cerrar", [] {
            G::Tecla(Qt::Key_P, Qt::ControlModifier);
            G::Tecla(Qt::Key_Escape);
        })
        .En("FrmP390", "salir", [] { G::Tecla(Qt::Key_Escape); })
        .En("MDIfrmPpal", "lo que grabó e imprimió la declaración", [&] {
            EXPECT_EQ(Valor("SELECT nSellPeri FROM \"0719ParAgen\" WHERE nCuit = 20123456786").toInt(), 202403);
            EXPECT_EQ(Valor("SELECT COUNT(*) FROM DDJJSell WHERE nCuit = 20123456786 AND nPeriRet = 202403").toInt(), 1);
            // Shown in the preview, then printed from it by Ctrl+P: the printer got the return with its symbol.
            ASSERT_EQ(emitidas.Emisiones().size(), 4);
            EXPECT_EQ(emitidas.Emisiones()[2].opciones.destino, DestinoInforme::VistaPrevia);
            EXPECT_EQ(emitidas.Emisiones()[3].opciones.destino, DestinoInforme::Impresora);
            EXPECT_TRUE(LectorBarras::Leer(emitidas.Imagen(0, 12), ZXing::BarcodeFormat::PDF417).contains("20123456786"));
            EXPECT_EQ(QDir(ruta("pdf")).entryList(QDir::Files).size(), 2);
        })
        // The records file, in the folder chosen in the folder list.
        .En("MDIfrmPpal", "menú Generación de Datos > Retenciones", [] { G::Menu({Qt::Key_G, Qt::Key_R}); })
        .En("FrmP540", "el archivo", [&] {
            Periodo();
            AbrirCarpeta("entrega");
            AbrirCarpeta("marzo");
            G::Tecla(Qt::Key_G, Qt::AltModifier);
        })
        .Caja("generado", Qt::Key_Return)
        .En("FrmP540", "salir", [] { G::Tecla(Qt::Key_Escape); })
        // The closing.
        .En("MDIfrmPpal", "menú Datos de Retenciones > Cierre", [] { G::Menu({Qt::Key_R, Qt::Key_P}); })
        .En("frmP351", "el cierre", [&] {
            Periodo();
            TabHasta("chkRetenciones");
            G::Tecla(Qt::Key_Space);
            Pulsar("cmdAceptar");
        })
        .Caja("¿Está seguro de cerrar el período?", Qt::Key_S, Qt::AltModifier)
        .Caja("Se eliminaron 1 Retenciones", Qt::Key_Return)
        .En("frmP351", "salir", [] { G::Tecla(Qt::Key_Escape); });
    ASSERT_TRUE(g.Correr()) << g.Vistos().join(QStringLiteral("\n")).toStdString();
    // The records file went to the folder opened last in the list, and holds the deed.
    const QString nombre = QStringLiteral("RetSellE20-12345678-6032024.txt");
    EXPECT_EQ(QDir(ruta("entrega/marzo")).entryList(QDir::Files), QStringList{nombre});
    EXPECT_TRUE(QDir(ruta("entrega")).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(ruta(nombre)));
    QFile archivo(ruta("entrega/marzo/" + nombre));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = archivo.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 2);   // one line, ended by CR LF
    // Period, notary, deed 12, folio 3, day 5.
    EXPECT_TRUE(lineas[0].startsWith("2024032012345678612    3     05")) << lineas[0].toStdString();
    // The closing: the month's deeds gone, the return closed.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM SellEscr WHERE nCuit = 20123456786").toInt(), 0);
    EXPECT_EQ(Valor("SELECT nCierre FROM DDJJSell WHERE nCuit = 20123456786 AND nPeriRet = 202403").toInt(), 1);
}

// A general agent's month: a withholding with its certificate printed, the
// monthly return, the diskette file in a folder chosen in the folder list.
// No menu opens these windows: each is opened by the main window's own operation.
TEST_F(MesPorTeclado, UnMesDeAgenteDeRetenciones) {
    for (const char* sql :
         {"INSERT INTO \"0719Con\" (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
          "nCodLoc, cTipoCont) VALUES (20123456786, 'ACOPIO DEL SUR SA', 0, 'SAN MARTIN', 742, ' ', ' ', 'CENTRO', 5, 'D')",
          "INSERT INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom) "
          "VALUES (30712345671, 'ACOPIOS DEL NORTE', 'I', 'RUTA 9', 3, '', '', 'OESTE')",
          "INSERT INTO \"0719ParAgen\" (nCuit) VALUES (20123456786)",
          "DELETE FROM \"0719Conceptos\"",
          "INSERT INTO \"0719Conceptos\" VALUES ('R', 11, 'Servicios', 2.5)",
          "DELETE FROM \"0719CalFis\" WHERE ImpCod = 1 AND CalPerFisc = 202403",
          "INSERT INTO \"0719CalFis\" VALUES (1, 1, 202403, 6, '2024-04-15')"})
        BD().Ejecutar(QString::fromUtf8(sql));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("entrega/marzo")));
    PaginasEmitidasPrueba emitidas(true);

    G g;
    g.En("MDIfrmPpal", "retenciones", [this] { principal_->AbrirVentana(QStringLiteral("frmp410"), QString()); })
        .En("frmp410", "la retención", [] {
            Escribir("mskSucursal", QStringLiteral("1"));
            G::Tecla(Qt::Key_Return);
            TabHasta("MESecuencia");
            G::Tecla(Qt::Key_Return);
            // The number taken, the window puts the focus on the supplier's CUIT,
            // which shows "0": the digits typed there replace it.
            TabHasta("MECuitP");
            G::Teclas(QStringLiteral("30712345671"));
            Escribir("MEMonto", QStringLiteral("1234.56"));
            Escribir("MEPagoE", QStringLiteral("33.95"));
            Pulsar("CmdAgregar");
        })
        .Caja("Desea continuar con la Impresión?", Qt::Key_Return)
        .En("frmp410", "salir", [] { G::Tecla(Qt::Key_S, Qt::AltModifier); })
        .En("MDIfrmPpal", "lo que grabó e imprimió la retención", [&] {
            const Registros r = BD().Consultar(QStringLiteral(
                "SELECT nRet, nCuit3, nImpuesto, nAdicional, nImpEvo, cCodComp FROM \"0719Reten\" WHERE nCuit = 20123456786"));
            ASSERT_EQ(r.cantidad(), 1);
            EXPECT_EQ(r.filas[0], (QVariantList{1000001LL, 30712345671LL, 30.86, 3.09, 33.95, QStringLiteral("B")}));
            // The certificate with its payment, three copies, each with its symbol.
            ASSERT_EQ(emitidas.Emisiones().size(), 1);
            EXPECT_EQ(emitidas.Emisiones()[0].opciones.destino, DestinoInforme::Impresora);
            EXPECT_EQ(emitidas.Emisiones()[0].paginas.size(), 3);
            EXPECT_TRUE(LectorBarras::Leer(emitidas.Imagen(0, 12), ZXing::BarcodeFormat::PDF417).contains("30712345671"));
        })
        .En("MDIfrmPpal", "declaración", [this] { principal_->DDJJAgenteRetencion(); })
        .En("frmP320", "la declaración", [&] {
            Periodo();
            Pulsar("cmdImprimir");
        })
        .En("frmP320", "salir", [] { G::Tecla(Qt::Key_S, Qt::AltModifier); })
        .En("MDIfrmPpal", "lo que grabó e imprimió la declaración", [&] {
            EXPECT_EQ(Valor("SELECT nCodEstR FROM \"0719ParAgen\" WHERE nCuit = 20123456786").toInt(), 1);
            EXPECT_EQ(Valor("SELECT nPeriRet FROM \"0719ParAgen\" WHERE nCuit = 20123456786").toInt(), 32024);
            ASSERT_EQ(emitidas.Emisiones().size(), 2);
            EXPECT_EQ(emitidas.Emisiones()[1].opciones.destino, DestinoInforme::Impresora);
            // The month's withholding in the return's symbol: its tax of 30,86.
            const QByteArray barras = LectorBarras::Leer(emitidas.Imagen(0, 12), ZXing::BarcodeFormat::PDF417);
            EXPECT_TRUE(barras.startsWith("2112012345678620240003")) << barras.toStdString();
            EXPECT_TRUE(barras.contains("3086")) << barras.toStdString();
        })
        .En("MDIfrmPpal", "diskette", [this] { principal_->AbrirVentana(QStringLiteral("frmP510"), QString()); })
        .En("frmP510", "el archivo", [&] {
            Periodo();
            AbrirCarpeta("entrega");
            AbrirCarpeta("marzo");
            G::Tecla(Qt::Key_G, Qt::AltModifier);
        })
        .Caja("generado", Qt::Key_Return)
        .En("frmP510", "salir", [] { G::Tecla(Qt::Key_S, Qt::AltModifier); });
    ASSERT_TRUE(g.Correr()) << g.Vistos().join(QStringLiteral("\n")).toStdString();
    // The diskette file went to the folder opened last in the list, and holds the withholding.
    const QString nombre = QStringLiteral("Ret20-12345678-6032024.txt");
    EXPECT_EQ(QDir(ruta("entrega/marzo")).entryList(QDir::Files), QStringList{nombre});
    EXPECT_TRUE(QDir(ruta("entrega")).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(ruta(nombre)));
    QFile archivo(ruta("entrega/marzo/" + nombre));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray contenido = archivo.readAll();
    EXPECT_TRUE(contenido.startsWith("03202420123456786010000013071234567")) << contenido.toStdString();
    EXPECT_EQ(contenido.count("\r\n"), 1);
}

}  // namespace
