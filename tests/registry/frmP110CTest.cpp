// Form 2268's window driven as a user would, offscreen, on a real database file.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include "BasePadron.h"
#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "VistaPreviaPrueba.h"
#include "core/Globales.h"
#include "core/listas/ListaSeleccion.h"
#include "core/listas/SeleccionPortapapeles.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Portapapeles.h"
#include "registry/CambioDomicilio.h"
#include "registry/ImpresionCambio.h"
#include "registry/frmP110C.h"

namespace {
QByteArray SimboloGuardado() {
    QImage img;
    img.loadFromData(BD().ConsultarValor("SELECT PDFCode FROM PDF").toByteArray(), "BMP");
    return LectorBarras::Leer(img, ZXing::BarcodeFormat::PDF417, 3);
}
}  // namespace

class FrmP110C : public PruebaPadron {
public:
    void SetUp() override {
        PruebaPadron::SetUp();
        Sql("INSERT INTO [0719Loca] VALUES (7, 'RIO CUARTO', 5800, 'CORDOBA')");
        Sql("INSERT INTO [0719Call] VALUES (20, 'BELGRANO')");
        for (const char* cuit : {CuitA, CuitB})
            Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
                "cEstPostal, cTel, nCodLoc, cTipoCont) VALUES (?, ?, 10, 'SAN MARTIN', 742, ' ', ' ', 'CENTRO', '5000', "
                "'4223344', 5, 'D')",
                {Clave(cuit), cuit == CuitA ? "PEREZ JUAN" : "GOMEZ ANA"});
        Sql("INSERT INTO InicioActiv (nCuit, nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, cDeptoDomR, "
            "cEstPostalR, cTelR, nCodLocR) VALUES (?, 10, 'SAN MARTIN', 'NORTE', 1500, '2', 'B', '5001', '155667788', 7)",
            {Clave(CuitA)});
        ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaCambio, ruta(PlantillaCambio)));
        ventana = std::make_unique<frmP110C>();
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        ventana->AlActivarse();
    }
    void TearDown() override {
        ventana.reset();
        PruebaPadron::TearDown();
    }
    static QVariant Clave(const char* cuit) { return QVariant(QString(cuit).toLongLong()); }
    template <class T = QWidget>
    T* w(const char* nombre) {
        T* c = ventana->findChild<T*>(nombre);
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    // The i-th control of an array (objectName plus its "Index").
    template <class T = QLineEdit>
    T* e(const char* nombre, int i) {
        for (T* c : ventana->findChildren<T*>(nombre))
            if (c->property("Index").toInt() == i)
                return c;
        ADD_FAILURE() << nombre << i;
        return nullptr;
    }
    QStringList Textos() const {
        QStringList t;
        for (const auto& c : dialogos->cajas)
            t << c.texto;
        return t;
    }
    void Cargar(const char* cuit) { Escribir(w<QLineEdit>("mskCuit"), cuit); }
    // Types the new name letter by letter.
    void Tipear(const QString& nombre) {
        auto* t = w<QLineEdit>("txtNombre");
        t->setFocus();
        t->selectAll();
        QTest::keyClick(t, Qt::Key_Backspace);
        // Key by key, accented letters included (QTest's key clicks take ASCII only).
        for (const QChar c : nombre) {
            QKeyEvent pulsada(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(t, &pulsada);
        }
    }
    void Actualizar() { w<QPushButton>("cmdActualizar")->click(); }
    // Prints through the preview, which is counted and closed.
    int Imprimir() {
        int paginas = 0;
        ContarYCerrarVistaPrevia(paginas);
        w<QPushButton>("cmdImprimir")->click();
        return paginas;
    }
    // How many modal windows the step opened (each closed at once).
    int ModalesAbiertos(const std::function<void()>& paso) {
        int abiertos = 0;
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                ++abiertos;
                m->close();
            }
        });
        vigia.start(20);
        paso();
        QCoreApplication::processEvents();
        return abiertos;
    }
    std::unique_ptr<frmP110C> ventana;
};

// Load, change the name and both streets, save, then print twice: the inputs
// lock, the change code is stored in the print, each print has its own symbol.
TEST_F(FrmP110C, GuardarBloqueaEImprimeDosVeces) {
    Cargar(CuitA);
    EXPECT_EQ(w<QLabel>("lblContribuyente")->text(), "PEREZ JUAN");
    EXPECT_EQ(w<QLineEdit>("txtNombre")->text(), "PEREZ JUAN");
    EXPECT_EQ(e("txtCalle", 0)->text(), "SAN MARTIN");
    EXPECT_EQ(e<QLabel>("lbLocalidad", 1)->text(), "RIO CUARTO");
    EXPECT_EQ(e<QToolButton>("cmdSeleccionarCalle", 1)->toolTip(), "Seleccionar Calle (Ctrl+S)");
    Tipear("pérez y cía");
    EXPECT_EQ(w<QLineEdit>("txtNombre")->text(), "PÉREZ Y CÍA");
    w<QLineEdit>("txtNombre")->insert(" s.a.");   // pasted: not upper-cased
    EXPECT_EQ(w<QLineEdit>("txtNombre")->text(), "PÉREZ Y CÍA s.a.");
    Escribir(e("mskCodCalle", 1), "20");
    EXPECT_EQ(e("txtCalle", 1)->text(), "BELGRANO");
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
    Actualizar();
    ASSERT_EQ(Textos(), QStringList{});
    EXPECT_EQ(ventana->TipoCambio(), "103");
    EXPECT_FALSE(e("mskCodCalle", 1)->isEnabled());
    EXPECT_FALSE(w<QLineEdit>("txtNombre")->isEnabled());
    EXPECT_TRUE(w<QLineEdit>("mskCuit")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("cmdActualizar")->isEnabled());
    EXPECT_EQ(BD().ConsultarValor("SELECT cNomCalleR FROM InicioActiv").toString(), "BELGRANO");

    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        Sql("DELETE FROM PDF");
        EXPECT_EQ(Imprimir(), 1);
        EXPECT_EQ(Textos(), QStringList{});
        EXPECT_TRUE(w<QPushButton>("cmdImprimir")->isEnabled());
        EXPECT_TRUE(PayloadCoincide(SimboloGuardado(), LargoPayload103,
                                    {{"cRazSoc", 15, 30, T("PEREZ JUAN", 30)},
                                     {"cRazSocNue", 45, 30, T("PÉREZ Y CÍA s.a.", 30)},
                                     {"nCodCalleR", 152, 4, "0020"},
                                     {"cNomCalleR", 156, 22, T("BELGRANO", 22)}}));
        EXPECT_EQ(BD().ConsultarValor("SELECT TipoCambio FROM Cambio").toString(), "103");
    }
}

// A new name typed, then a street taken from the block-0 pick-list: both
// survive the activation; a taxpayer record left on the clipboard reloads nothing.
TEST_F(FrmP110C, LaActivacionNoRecargaLoEditado) {
    Cargar(CuitA);
    Tipear("NUEVO NOMBRE");
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->Responder(); });   // first by name: BELGRANO
    e("mskCodCalle", 0)->setFocus();
    QTest::keyClick(e("mskCodCalle", 0), Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w<QLineEdit>("txtNombre")->text(), "NUEVO NOMBRE");
    EXPECT_EQ(e("txtCalle", 0)->text(), "BELGRANO");
    EXPECT_EQ(e<CajaMascara>("mskCodCalle", 0)->digitos(), "20");

    const QString registro = SeleccionPortapapeles::Armar(SeleccionPortapapeles::EtiquetaContribuyente,
                                                           {CuitB, "GOMEZ ANA"});
    Portapapeles::PonerTexto(registro);
    ventana->AlActivarse();
    EXPECT_EQ(w<CajaMascara>("mskCuit")->digitos(), CuitA);
    EXPECT_EQ(w<QLineEdit>("txtNombre")->text(), "NUEVO NOMBRE");
    EXPECT_EQ(Portapapeles::Texto(), registro);
}

// A code missing from its table opens the pick-list at once; the answer fills
// the box that opened it; another program's text survives the activations.
TEST_F(FrmP110C, CodigoQueNoEstaAbreLaLista) {
    Cargar(CuitA);
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->Responder(); });   // first locality: 5
    Escribir(e("mskCodLoc", 1), "99");
    QCoreApplication::processEvents();
    EXPECT_EQ(e<CajaMascara>("mskCodLoc", 1)->digitos(), "5");
    EXPECT_EQ(e<QLabel>("lbLocalidad", 1)->text(), "CAPITAL");
    EXPECT_EQ(e<CajaMascara>("mskCodLoc", 0)->digitos(), "5");
    EXPECT_EQ(e<QLabel>("lbLocalidad", 0)->text(), "CAPITAL");
    Portapapeles::PonerTexto("texto de otro programa");
    ventana->AlActivarse();
    EXPECT_EQ(Portapapeles::Texto(), "texto de otro programa");
}
