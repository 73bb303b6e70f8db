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
#include "LecturaPdf.h"
#include "VistaPreviaPrueba.h"
#include "PaginasEmitidasPrueba.h"
#include "core/Globales.h"
#include "core/listas/ListaSeleccion.h"
#include "core/listas/SeleccionPortapapeles.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Portapapeles.h"
#include "registry/CambioDomicilio.h"
#include "registry/ImpresionCambio.h"
#include "registry/frmP110C.h"

namespace {
AnteFalloBD SinReintento() {
    return [](const ExcepcionBD&) { return Reintento::Abandonar; };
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
        emitidas_ = std::make_unique<PaginasEmitidasPrueba>();
        ventana = std::make_unique<frmP110C>();
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        ventana->AlActivarse();
    }
    void TearDown() override {
        ventana.reset();
        emitidas_.reset();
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
    // Prints; the emitted pages are kept instead of shown. How many prints went out.
    int Imprimir() {
        const int antes = emitidas_->Emisiones().size();
        w<QPushButton>("cmdImprimir")->click();
        return emitidas_->Emisiones().size() - antes;
    }
    QByteArray Simbolo() { return LectorBarras::Leer(emitidas_->Imagen(0), ZXing::BarcodeFormat::PDF417); }
    QString TextoPagina() { return emitidas_->Pagina(0).textos().join(u'|'); }
    // CuitA loaded and saved with its stored values and a new name.
    void GuardarA(const QString& nombre) {
        Cargar(CuitA);
        Tipear(nombre);
        Actualizar();
        ASSERT_EQ(Textos(), QStringList{});
        ASSERT_FALSE(e("mskCodCalle", 1)->isEnabled());
    }
    std::unique_ptr<PaginasEmitidasPrueba> emitidas_;   // made after the base has put the real receiver back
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
        EXPECT_EQ(Cantidad("PDF"), 1);
        EXPECT_TRUE(TextoPagina().contains("103")) << TextoPagina().toStdString();
        EXPECT_TRUE(PayloadCoincide(Simbolo(), LargoPayload103,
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

// "000": the question; No prints nothing, Yes prints.
TEST_F(FrmP110C, SinCambiosPregunta) {
    GuardarA("PEREZ JUAN");
    EXPECT_EQ(ventana->TipoCambio(), "000");
    dialogos->responder(vbNo);
    EXPECT_EQ(Imprimir(), 0);
    EXPECT_EQ(Textos(), QStringList{"No hubo Cambios.¿Continua? "});
    EXPECT_EQ(dialogos->cajas.at(0).titulo, TituloAplicacion());
    EXPECT_EQ(Cantidad("PDF"), 0);
    dialogos->responder(vbYes);
    EXPECT_EQ(Imprimir(), 1);
    EXPECT_EQ(dialogos->cajas.size(), 2);
}

// A client or provider ('I'): its domiciles load under an empty label, and the
// old name of the print is 30 blanks.
TEST_F(FrmP110C, ClienteOProveedorSinNombreAnterior) {
    Sql("UPDATE [0719Con] SET cTipoCont = 'I' WHERE nCuit = ?", {Clave(CuitA)});
    Cargar(CuitA);
    EXPECT_EQ(w<QLabel>("lblContribuyente")->text(), "");
    EXPECT_EQ(e("txtCalle", 1)->text(), "SAN MARTIN");
    Tipear("PEREZ JUAN SRL");
    Actualizar();
    ASSERT_EQ(Textos(), QStringList{});
    EXPECT_EQ(Imprimir(), 1);
    EXPECT_TRUE(PayloadCoincide(Simbolo(), LargoPayload103,
                                {{"cRazSoc", 15, 30, QString(30, ' ')}, {"cRazSocNue", 45, 30, T("PEREZ JUAN SRL", 30)}}));
    EXPECT_EQ(BD().ConsultarValor("SELECT NombreViejo FROM Cambio").toString(), "");
}

// A legal street code of five digits: the payload is refused with its message, nothing is printed.
// A street code its box takes and its print's payload does not: refused at
// the save, naming its box, nothing stored and nothing to print.
TEST_F(FrmP110C, CodigoDeCalleDeCincoCifrasNoSeGraba) {
    Sql("INSERT INTO [0719Call] VALUES (12345, 'LARGA')");
    for (const int bloque : {0, 1}) {
        SCOPED_TRACE(bloque);
        ventana = std::make_unique<frmP110C>();
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        ventana->AlActivarse();
        Cargar(CuitA);
        Escribir(e("mskCodCalle", bloque), "12345");
        EXPECT_EQ(e("txtCalle", bloque)->text(), "LARGA");
        dialogos->cajas.clear();
        dialogos->responderSiempre(vbOK);
        Actualizar();
        ASSERT_EQ(dialogos->cajas.size(), 1);
        const QString texto = dialogos->cajas.at(0).texto;
        EXPECT_TRUE(texto.startsWith("El valor de «") && texto.contains("» no cabe en el formulario; no se grabó.\r"))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("El campo nCodCalle%1 («12345», 5 caracteres) no cabe en sus 4 posiciones.")
                                       .arg(bloque ? "R" : "")))
            << texto.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), e("mskCodCalle", bloque));
        EXPECT_EQ(BD().ConsultarValor("SELECT nCodCalle FROM [0719Con] WHERE nCuit = ?", {Clave(CuitA)}).toInt(), 10);
        EXPECT_EQ(BD().ConsultarValor("SELECT nCodCalleR FROM InicioActiv WHERE nCuit = ?", {Clave(CuitA)}).toInt(), 10);
        EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
        EXPECT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled());
        EXPECT_FALSE(BD().EnTransaccion());
    }
}

// The InicioActiv statement refused and the retry cancelled: both rows as they
// were, the inputs open, no print; the next save computes the same code.
TEST_F(FrmP110C, FalloEnLaSegundaEscrituraNoDejaNada) {
    Sql("CREATE TRIGGER falla BEFORE UPDATE ON InicioActiv BEGIN SELECT RAISE(ABORT, 'rechazado'); END");
    Cargar(CuitA);
    Tipear("OTRO NOMBRE");
    dialogos->responder(vbCancel);
    Actualizar();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(BD().ConsultarValor("SELECT cRazSoc FROM [0719Con] WHERE nCuit = ?", {Clave(CuitA)}).toString(),
              "PEREZ JUAN");
    EXPECT_TRUE(e("mskCodCalle", 1)->isEnabled());
    EXPECT_TRUE(w<QPushButton>("cmdActualizar")->isEnabled());
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
    Sql("DROP TRIGGER falla");
    dialogos->cajas.clear();
    Actualizar();
    ASSERT_EQ(Textos(), QStringList{});
    EXPECT_EQ(ventana->TipoCambio(), "100");
}

// After an invalid CUIT, emptied, the save is refused: the previous taxpayer's rows are not written.
TEST_F(FrmP110C, GrabarTrasUnCuitInvalidoSeRechaza) {
    Cargar(CuitA);
    dialogos->responderSiempre(vbOK);
    Escribir(w<QLineEdit>("mskCuit"), "20123456780");
    EXPECT_EQ(Textos(), QStringList{"C.U.I.T. inválido."});
    // The box keeps the focus until its CUIT is mended or emptied: the user empties it.
    Escribir(w<QLineEdit>("mskCuit"), "");
    Tipear("OTRO NOMBRE");
    for (int i : {0, 1}) {
        Escribir(e("txtCalle", i), "CALLE");
        Escribir(e("mskCodLoc", i), "5");
    }
    dialogos->cajas.clear();
    Actualizar();
    EXPECT_EQ(Textos(), QStringList{"Contribuyente no encontrado."});
    EXPECT_EQ(BD().ConsultarValor("SELECT cRazSoc FROM [0719Con] WHERE nCuit = ?", {Clave(CuitA)}).toString(),
              "PEREZ JUAN");
    EXPECT_TRUE(e("mskCodCalle", 1)->isEnabled());
}

// After a save the street and locality lists stay shut; Ctrl+C still clears and opens the taxpayer list.
TEST_F(FrmP110C, TrasGrabarSoloAbreLaListaDeContribuyentes) {
    GuardarA("OTRO NOMBRE");
    w<QLineEdit>("mskCuit")->setFocus();
    for (Qt::Key k : {Qt::Key_A, Qt::Key_S, Qt::Key_L, Qt::Key_R}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(ModalesAbiertos([&] { QTest::keyClick(w<QLineEdit>("mskCuit"), k, Qt::ControlModifier); }), 0);
    }
    for (const char* boton : {"cmdSeleccionarCalle", "cmdSeleccionarLocalidad"})
        for (int i : {0, 1}) {
            SCOPED_TRACE(boton);
            EXPECT_EQ(ModalesAbiertos([&] { QTest::mouseClick(e<QToolButton>(boton, i), Qt::LeftButton); }), 0);
        }
    EXPECT_EQ(ModalesAbiertos([&] { QTest::keyClick(w<QLineEdit>("mskCuit"), Qt::Key_C, Qt::ControlModifier); }), 1);
    EXPECT_EQ(w<CajaMascara>("mskCuit")->digitos(), "");
    EXPECT_EQ(w<QLineEdit>("txtNombre")->text(), "");
}

// Two computers: this window saves for A, another saves for B through the
// domain code (its Cambio would be B's); this window's print is A's.
TEST_F(FrmP110C, OtraComputadoraEntreGrabarEImprimir) {
    GuardarA("NOMBRE DE A");
    {
        BaseDatos otra;
        otra.Abrir(BD().Ruta(), ClaveBDPrueba());
        QString tipo;
        ASSERT_EQ(GrabarCambio(otra, {CuitB, "NOMBRE DE B", {10, "SAN MARTIN", 742, "", "", "CENTRO", "5000", "", 5},
                                      {10, "SAN MARTIN", 1, "", "", "", "", "", 5}},
                               SinReintento(), &tipo),
                  ResultadoFormulario::Grabado);
        ImprimirFormulario(otra, DescripcionImpresion2268(CuitB, tipo, "NOMBRE DE B", "GOMEZ ANA", "otra"));
        otra.Cerrar();
    }
    EXPECT_EQ(Imprimir(), 1);
    EXPECT_TRUE(PayloadCoincide(Simbolo(), LargoPayload103,
                                {{"nCuit", 4, 11, CuitA}, {"cRazSocNue", 45, 30, T("NOMBRE DE A", 30)}}));
    EXPECT_TRUE(TextoPagina().contains("NOMBRE DE A"));
    EXPECT_FALSE(TextoPagina().contains("NOMBRE DE B"));
}

// From the preview's print button to the program's PDF-file printer: the PDF's
// symbol decodes to the 228 characters of what was saved, its text shows both names.
TEST_F(FrmP110C, LaVistaPreviaImprimeEnLaImpresoraPDF) {
    emitidas_.reset();   // the pages go where the program prints
    ASSERT_TRUE(EscribirIni("ZRT-ZEROZE", "ImpresoraPDF", ruta("pdf")));
    GuardarA("NOMBRE NUEVO");
    bool pulsado = false;
    ImprimirYCerrarVistaPrevia(pulsado);
    w<QPushButton>("cmdImprimir")->click();
    ASSERT_TRUE(pulsado);
    const PdfLeido p = LeerPdf(ruta("pdf/crppsi2103-1.pdf"));
    EXPECT_TRUE(PayloadCoincide(p.simbolo, LargoPayload103,
                                {{"nCodFormulario", 1, 3, "103"},
                                 {"nCuit", 4, 11, CuitA},
                                 {"cRazSoc", 15, 30, T("PEREZ JUAN", 30)},
                                 {"cRazSocNue", 45, 30, T("NOMBRE NUEVO", 30)}}));
    for (const char* s : {"PEREZ JUAN", "NOMBRE NUEVO", "100"})
        EXPECT_TRUE(p.texto.contains(s)) << s << "\n" << p.texto.toStdString();
}
