// Form 2275's window driven as a user would, offscreen, on a real database file.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "BasePadron.h"
#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "LecturaPdf.h"
#include "VistaPreviaPrueba.h"
#include "core/Globales.h"
#include "core/listas/ListaSeleccion.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Portapapeles.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "registry/ImpresionCese.h"
#include "registry/frmP110d.h"

class FrmP110d : public PruebaPadron {
public:
    void SetUp() override {
        PruebaPadron::SetUp();
        Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
            "cEstPostal, cTel, nCodLoc, cTipoCont) VALUES (?, 'PEREZ JUAN', 10, 'SAN MARTIN', 742, ' ', ' ', 'CENTRO', "
            "'5000', '4223344', 5, 'D')",
            {clave});
        Sql("INSERT INTO InicioActiv (nCuit, nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, cDeptoDomR, "
            "cEstPostalR, cTelR, nCodLocR, fCese) VALUES (?, 10, 'SAN MARTIN', 'NORTE', 1500, '2', 'B', '5001', "
            "'155667788', 5, '2023-12-31')",
            {clave});
        Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro) VALUES (?, 113, 1), (?, 111, 2)", {clave, clave});
        ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaCese, ruta(PlantillaCese)));
        ventana = std::make_unique<frmP110d>();
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        ventana->AlActivarse();
    }
    void TearDown() override {
        ventana.reset();
        PruebaPadron::TearDown();
    }
    template <class T = QLineEdit>
    T* w(const char* nombre) {
        T* c = ventana->findChild<T*>(nombre);
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    int Imprimir() {
        int paginas = 0;
        ContarYCerrarVistaPrevia(paginas);
        w<QPushButton>("cmdImprimir")->click();
        return paginas;
    }
    QByteArray SimboloGuardado() {
        QImage img;
        img.loadFromData(BD().ConsultarValor("SELECT PDFCode FROM PDF").toByteArray(), "BMP");
        return LectorBarras::Leer(img, ZXing::BarcodeFormat::PDF417, 3);
    }
    const QVariant clave{QString(CuitA).toLongLong()};
    std::unique_ptr<frmP110d> ventana;
};

// Load the stored row, change the date and the street, save, print twice.
TEST_F(FrmP110d, GuardarBloqueaEImprimeDosVeces) {
    Escribir(w("mskCuit"), CuitA);
    EXPECT_EQ(w<QLabel>("lblContribuyente")->text(), "PEREZ JUAN");
    EXPECT_EQ(w("txtcNomCalleR")->text(), "SAN MARTIN");
    EXPECT_EQ(w<QLabel>("lblcNomLocR")->text(), "CAPITAL");
    EXPECT_EQ(w<CajaFecha>("fudfCese")->fecha(), QDate(2023, 12, 31));
    EXPECT_FALSE(w<QWidget>("chkLDelZRT2000")->isVisible());
    Escribir(w("fudfCese"), "30/06/2024");
    Escribir(w("txtcNomCalleR"), "AVENIDA DE LOS CONSTITUYENTES");   // the column holds 22
    EXPECT_EQ(w("txtcNomCalleR")->text(), "AVENIDA DE LOS CONSTIT");
    Escribir(w("txtcNomCalleR"), "SAN MARTIN OESTE");
    w<QPushButton>("cmdActualizar")->click();
    ASSERT_EQ(Textos(), QStringList{});
    EXPECT_EQ(BD().ConsultarValor("SELECT fCese FROM InicioActiv").toString(), "2024-06-30");
    EXPECT_FALSE(w("msknCodCalleR")->isEnabled());
    EXPECT_FALSE(w("fudfCese")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("cmdActualizar")->isEnabled());
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        Sql("DELETE FROM PDF");
        EXPECT_EQ(Imprimir(), 1);
        EXPECT_EQ(Textos(), QStringList{});
        EXPECT_TRUE(PayloadCoincide(SimboloGuardado(), LargoPayload104,
                                    {{"cNomCalleR", 126, 22, T("SAN MARTIN OESTE", 22)},
                                     {"fCese", 200, 8, "20240630"},
                                     {"nCodRubro", 208, 18, "000113000111000000"}}));
        EXPECT_EQ(BD().ConsultarValor("SELECT fCese FROM Q2275").toString(), "30/06/2024");
    }
}

// The checks in order, each with its message; nothing is written.
TEST_F(FrmP110d, ValidacionEnOrden) {
    struct Caso {
        const char* nombre;
        std::function<void(FrmP110d&)> tipear;
        QString mensaje;
        Icono icono;
    };
    const Caso casos[] = {
        {"sin fecha", [](FrmP110d& p) { p.w<CajaFecha>("fudfCese")->vaciar(); }, "Fecha Inválida.", Icono::Critico},
        {"sin calle", [](FrmP110d& p) { Escribir(p.w("txtcNomCalleR"), ""); }, "Ingrese un  nombre de calle",
         Icono::Ninguno},
        {"sin localidad", [](FrmP110d& p) { p.w<CajaMascara>("msknCodLocR")->clear(); },
         "Ingrese un código de localidad. ", Icono::Ninguno},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escribir(w("mskCuit"), CuitA);
        c.tipear(*this);
        dialogos->cajas.clear();
        dialogos->responderSiempre(vbOK);
        w<QPushButton>("cmdActualizar")->click();
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas.at(0).texto, c.mensaje);
        EXPECT_EQ(dialogos->cajas.at(0).icono, c.icono);
        EXPECT_EQ(BD().ConsultarValor("SELECT fCese FROM InicioActiv").toString(), "2023-12-31");
        EXPECT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled());
    }
}

// Without an activity of the catalogue the form is not printed; a CUIT
// without a taxpayer row is not saved.
TEST_F(FrmP110d, SinActividadesOSinContribuyente) {
    dialogos->responderSiempre(vbOK);
    Escribir(w("mskCuit"), CuitB);
    EXPECT_EQ(w<QLabel>("lblContribuyente")->text(), "");
    Escribir(w("fudfCese"), "30/06/2024");
    Escribir(w("txtcNomCalleR"), "BELGRANO");
    Escribir(w("msknCodLocR"), "5");
    w<QPushButton>("cmdActualizar")->click();
    EXPECT_EQ(Textos(), QStringList{"Contribuyente no encontrado."});
    EXPECT_EQ(Cantidad("InicioActiv"), 1);
    EXPECT_TRUE(w("msknCodCalleR")->isEnabled());

    dialogos->cajas.clear();
    Escribir(w("mskCuit"), CuitA);
    w<QPushButton>("cmdActualizar")->click();
    ASSERT_EQ(Textos(), QStringList{});
    Sql("DELETE FROM [0719Det]");
    EXPECT_EQ(Imprimir(), 0);
    EXPECT_EQ(Textos(), QStringList{MensajeSinActividades});
    EXPECT_EQ(Cantidad("PDF"), 0);
}

// A street code missing from its table opens the pick-list at once and its
// answer fills the block; another program's text survives the activations.
TEST_F(FrmP110d, CodigoQueNoEstaAbreLaLista) {
    Escribir(w("mskCuit"), CuitA);
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->Responder(); });   // the only street: 10
    Escribir(w("msknCodCalleR"), "77");
    QCoreApplication::processEvents();
    EXPECT_EQ(w<CajaMascara>("msknCodCalleR")->digitos(), "10");
    EXPECT_EQ(w("txtcNomCalleR")->text(), "SAN MARTIN");
    Portapapeles::PonerTexto("texto de otro programa");
    ventana->AlActivarse();
    EXPECT_EQ(Portapapeles::Texto(), "texto de otro programa");
    EXPECT_EQ(w<CajaMascara>("mskCuit")->digitos(), CuitA);
}

// From the preview's print button to the program's PDF-file printer: the PDF's
// symbol decodes to the 267 characters of what was saved.
TEST_F(FrmP110d, LaVistaPreviaImprimeEnLaImpresoraPDF) {
    ASSERT_TRUE(EscribirIni("ZRT-ZEROZE", "ImpresoraPDF", ruta("pdf")));
    Escribir(w("mskCuit"), CuitA);
    Escribir(w("fudfCese"), "30/06/2024");
    w<QPushButton>("cmdActualizar")->click();
    ASSERT_EQ(Textos(), QStringList{});
    bool pulsado = false;
    ImprimirYCerrarVistaPrevia(pulsado);
    w<QPushButton>("cmdImprimir")->click();
    ASSERT_TRUE(pulsado);
    const PdfLeido p = LeerPdf(ruta("pdf/crppsi2104-1.pdf"));
    EXPECT_TRUE(PayloadCoincide(p.simbolo, LargoPayload104,
                                {{"nCodFormulario", 1, 3, "104"},
                                 {"nCuit", 4, 11, CuitA},
                                 {"cRazSoc", 15, 30, T("PEREZ JUAN", 30)},
                                 {"fCese", 200, 8, "20240630"}}));
    EXPECT_TRUE(p.texto.contains("30/06/2024")) << p.texto.toStdString();
}
