// Form 2267's window driven as a user would, offscreen, on a real database file.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "BasePadron.h"
#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "LecturaPdf.h"
#include "PaginasEmitidasPrueba.h"
#include "RelojPrueba.h"
#include "VistaPreviaPrueba.h"
#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/listas/ListaSeleccion.h"
#include "core/listas/SeleccionPortapapeles.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/Ini.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Portapapeles.h"
#include "registry/ImpresionAltasBajas.h"
#include "registry/SelectorActividades.h"
#include "registry/frmP110b.h"

namespace {
QVariant Clave(const char* c) { return QVariant(QString(c).toLongLong()); }

}  // namespace

class FrmP110b : public PruebaPadron {
public:
    void SetUp() override {
        PruebaPadron::SetUp();
        Sql("INSERT INTO Impuesto VALUES (1, 'Ingresos Brutos'), (2, 'Fondo para Salud Pública'), (3, 'Inmobiliario'),"
            " (4, 'Automotores'), (5, 'Tasa Retributiva'), (6, 'Ley de Juegos'), (7, 'Zeroze'), (8, 'Aporte')");
        Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
            "cEstPostal, cTel, nCodLoc, cTipoCont) VALUES (?, 'PEREZ JUAN', 10, 'SAN MARTIN', 12, ' ', ' ', ' ', '', '', "
            "5, 'D')",
            {Clave(CuitA)});
        Sql("INSERT INTO [0719ParAgen] (nCuit, nSellTipo) VALUES (?, 2)", {Clave(CuitA)});
        Sql("INSERT INTO InicioActiv (nCuit, nCodCalleR, cNomCalleR, nNroDomR, nCodLocR, nQEmpl, nTipoIva, fCese) "
            "VALUES (?, 10, 'SAN MARTIN', 1500, 5, 12, 2, '2030-01-01')",
            {Clave(CuitA)});
        Sql("INSERT INTO ContribImpuesto VALUES (?, 1), (?, 2)", {Clave(CuitA), Clave(CuitA)});
        Sql("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, 1, 111, 3.5), (?, 2, 113, 2)",
            {Clave(CuitA), Clave(CuitA)});
        relojPrueba->momento = QDateTime(QDate(2002, 3, 15), QTime(10, 0));
        Abrir();
    }
    void TearDown() override {
        ventana.reset();
        PruebaPadron::TearDown();
    }
    void Abrir() {
        ventana = std::make_unique<frmP110b>();
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        ventana->AlActivarse();
    }
    template <class T = QWidget>
    T* w(const char* nombre) {
        return Control<T>(ventana.get(), nombre);
    }
    template <class T>
    T* elemento(const char* nombre, int i) {
        for (T* c : ventana->findChildren<T*>(nombre))
            if (c->property("Index").toInt() == i)
                return c;
        ADD_FAILURE() << nombre << i;
        return nullptr;
    }
    // Tax row of code c (the sample table numbers them 1..8 in order).
    QComboBox* Movimiento(int codigo) { return elemento<QComboBox>("cboAltaBaja", codigo - 1); }
    QCheckBox* Marca(int codigo) { return elemento<QCheckBox>("chkImpuesto", codigo - 1); }
    // Within its page: only the page in front is shown and enabled.
    bool Visible(const char* nombre) { return w(nombre)->isVisibleTo(w(nombre)->parentWidget()); }
    bool Habilitado(const char* nombre) { return w(nombre)->isEnabledTo(w(nombre)->parentWidget()); }
    void Pestana(int i) { w<QTabBar>("TabStrip")->setCurrentIndex(i); }
    void Cargar() {
        Escribir(w<QLineEdit>("mskCuit"), CuitA);
        ASSERT_EQ(w<QLabel>("lblContribuyente")->text(), "PEREZ JUAN");
    }
    QList<int> Impuestos() { return LeerImpuestosContribuyente(BD(), CuitA); }
    std::unique_ptr<frmP110b> ventana;
};

// The road of the form: a taxpayer picked by CUIT, the "Alta" of a tax and the
// "Baja" of an activity saved, the preview of form 2267 whose symbol carries
// what was declared, and the reopened form showing the tax ticked and the
// activity gone.
TEST_F(FrmP110b, AltaDeImpuestoYBajaDeActividadSeGrabanSeImprimenYSeVenAlReabrir) {
    Cargar();
    EXPECT_TRUE(Marca(1)->isChecked());
    EXPECT_TRUE(Marca(2)->isChecked());
    EXPECT_FALSE(Marca(3)->isChecked());
    EXPECT_TRUE(Habilitado("msknQEmpl"));
    EXPECT_EQ(w<CajaMascara>("msknQEmpl")->digitos(), "12");
    EXPECT_FALSE(Visible("FrmSello"));
    EXPECT_EQ(w<QComboBox>("cbonTipoIVA")->currentIndex(), 1);
    EXPECT_FALSE(ventana->selector()->msknCodRubro(1)->isEnabled());
    EXPECT_EQ(w<QLabel>("lblcNomLocR")->text(), "CAPITAL");

    Pestana(frmP110b::PaginaImpuestos);
    Movimiento(3)->setCurrentIndex(0);
    Pestana(frmP110b::PaginaActividades);
    ASSERT_EQ(ventana->selector()->msknCodRubro(1)->digitos(), "113");
    ventana->selector()->cboAltaBajaAct(1)->setCurrentIndex(1);
    ventana->selector()->fudAltaBajaAct(1)->setFecha(QDate(2002, 4, 1));
    auto* imprimir = w<QPushButton>("cmdImprimir");
    w<QPushButton>("cmdActualizar")->click();
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_TRUE(imprimir->isEnabled());
    EXPECT_TRUE(Marca(3)->isChecked());
    EXPECT_EQ(Impuestos(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(Cantidad("0719Det"), 1);
    EXPECT_EQ(BD().ConsultarValor("SELECT fCese FROM InicioActiv").toString(), "2030-01-01");
    // Any change after the save closes the print until the next save.
    Pestana(frmP110b::PaginaImpuestos);
    Movimiento(5)->setCurrentIndex(1);
    EXPECT_FALSE(imprimir->isEnabled());
    Movimiento(5)->setCurrentIndex(2);
    w<QPushButton>("cmdActualizar")->click();
    ASSERT_TRUE(imprimir->isEnabled());

    ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaAltasBajas, ruta(PlantillaAltasBajas)));
    int paginas = 0;
    ContarYCerrarVistaPrevia(paginas);
    imprimir->click();
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_EQ(paginas, 1);
    EXPECT_FALSE(imprimir->isEnabled());
    const QImage simbolo = QImage::fromData(BD().ConsultarValor("SELECT PDFCode FROM PDF").toByteArray());
    const QByteArray leido = LectorBarras::Leer(simbolo, ZXing::BarcodeFormat::PDF417, 3);
    EXPECT_TRUE(PayloadCoincide(leido, LargoPayload102,
                                {{"nCuit", 4, 11, CuitA},
                                 {"impuesto 1", 200, 11, "03020020315"},
                                 {"impuesto 2", 211, 11, "000" + QString(8, ' ')},
                                 {"nQEmpl", 310, 4, "0012"},
                                 {"actividad 1", 314, 21, "000113000200120020401"},
                                 {"actividad 2", 335, 21, QString(13, '0') + QString(8, ' ')},
                                 {"nSellTipo", 524, 1, "2"}}));

    Abrir();
    Cargar();
    EXPECT_TRUE(Marca(3)->isChecked());
    EXPECT_EQ(ventana->selector()->msknCodRubro(0)->digitos(), "111");
    EXPECT_TRUE(ventana->selector()->msknCodRubro(1)->digitos().isEmpty());
}

// ValidaDatos in its order: each failure selects its tab, shows its message
// with its icon and title, puts the focus on its field and saves nothing.
TEST_F(FrmP110b, ValidacionEnOrden) {
    struct Caso {
        const char* nombre;
        std::function<void(FrmP110b*)> romper;
        QString mensaje;
        Icono icono;
        QString titulo;
        int pestana;
        const char* campo;
    };
    const QList<Caso> casos{
        {"sin contribuyente", [](FrmP110b* t) { AsignarTextoMascara(t->w<QLineEdit>("mskCuit"), ""); },
         "Contribuyente no seleccionado.", Icono::Critico, "Error", frmP110b::PaginaDomicilio, "mskCuit"},
        {"sin nombre de calle",
         [](FrmP110b* t) {
             AsignarTextoMascara(t->w<QLineEdit>("msknCodCalleR"), "");
             t->w<QLineEdit>("txtcNomCalleR")->clear();
         },
         "Falta nombre de la calle.", Icono::Ninguno, "ZRT-Zeroze", frmP110b::PaginaDomicilio, "txtcNomCalleR"},
        {"sin localidad antes que sin empleados",
         [](FrmP110b* t) {
             AsignarTextoMascara(t->w<QLineEdit>("msknCodLocR"), "");
             t->Movimiento(2)->setCurrentIndex(0);
             AsignarTextoMascara(t->w<QLineEdit>("msknQEmpl"), "");
         },
         "Falta Código de la Localidad.", Icono::Critico, "Error", frmP110b::PaginaDomicilio, "msknCodLocR"},
        {"alta del impuesto 2 sin empleados",
         [](FrmP110b* t) {
             t->Movimiento(2)->setCurrentIndex(0);
             AsignarTextoMascara(t->w<QLineEdit>("msknQEmpl"), "0");
         },
         "Cantidad de empleados debe ser mayor que cero.", Icono::Critico, "Error", frmP110b::PaginaImpuestos,
         "msknQEmpl"},
        {"alta de sellos sin tipo de agente",
         [](FrmP110b* t) {
             BD().Ejecutar("UPDATE [0719ParAgen] SET nSellTipo = 0");
             t->Movimiento(7)->setCurrentIndex(0);
         },
         "Falta tipo de agente Zeroze.", Icono::Critico, "Error", frmP110b::PaginaImpuestos, "OptSello1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abrir();
        Cargar();
        c.romper(this);
        Pestana(frmP110b::PaginaActividades);
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        w<QPushButton>("cmdActualizar")->click();
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas.at(0).texto, c.mensaje);
        EXPECT_EQ(dialogos->cajas.at(0).icono, c.icono);
        EXPECT_EQ(dialogos->cajas.at(0).titulo, c.titulo);
        if (c.pestana != frmP110b::PaginaDomicilio || QString(c.campo) != "mskCuit") {
            EXPECT_EQ(w<QTabBar>("TabStrip")->currentIndex(), c.pestana);
        }
        EXPECT_EQ(QApplication::focusWidget(), w(c.campo));
        EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
        EXPECT_FALSE(BD().ExisteTabla("DetTemporal")) << "nada grabado";
    }
    // With tax 2 at "Baja" or "--" the employees are not looked at.
    Abrir();
    Cargar();
    Movimiento(2)->setCurrentIndex(1);
    dialogos->cajas.clear();
    w<QPushButton>("cmdActualizar")->click();
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_EQ(Impuestos(), (QList<int>{1}));
}

// The employees box follows tax 2's movement and brings back the stored
// count; the stamp-agent frame after the load, and any movement of tax 7
// reselecting the stored kind over the user's choice.
TEST_F(FrmP110b, EmpleadosYTipoDeAgenteSiguenLosMovimientos) {
    auto* empleados = w<CajaMascara>("msknQEmpl");
    // Right after opening: the stamp frame without an option, no employees.
    EXPECT_TRUE(Visible("FrmSello"));
    for (const char* o : {"OptSello1", "OptSello2", "OptSello3", "OptSello4"})
        EXPECT_FALSE(w<QRadioButton>(o)->isChecked()) << o;
    EXPECT_FALSE(Habilitado("msknQEmpl"));
    EXPECT_TRUE(empleados->digitos().isEmpty());

    Cargar();
    EXPECT_FALSE(Visible("FrmSello")) << "sin el impuesto 7";
    Movimiento(2)->setCurrentIndex(1);
    EXPECT_FALSE(Habilitado("msknQEmpl"));
    EXPECT_TRUE(empleados->digitos().isEmpty());
    Movimiento(2)->setCurrentIndex(0);
    EXPECT_TRUE(Habilitado("msknQEmpl"));
    EXPECT_EQ(empleados->digitos(), "12");
    Movimiento(2)->setCurrentIndex(2);
    EXPECT_FALSE(Habilitado("msknQEmpl"));
    EXPECT_TRUE(empleados->digitos().isEmpty());

    Movimiento(7)->setCurrentIndex(1);
    EXPECT_TRUE(Visible("FrmSello"));
    EXPECT_TRUE(w<QRadioButton>("OptSello2")->isChecked());
    w<QRadioButton>("OptSello4")->setChecked(true);
    Movimiento(7)->setCurrentIndex(0);
    EXPECT_TRUE(w<QRadioButton>("OptSello2")->isChecked()) << "el tipo guardado vuelve";

    // A taxpayer with stamp duty registered shows the frame with its kind.
    Sql("INSERT INTO ContribImpuesto VALUES (?, 7)", {Clave(CuitA)});
    Abrir();
    Cargar();
    EXPECT_TRUE(Visible("FrmSello"));
    EXPECT_TRUE(w<QRadioButton>("OptSello2")->isChecked());
    EXPECT_TRUE(Marca(7)->isChecked());
}

// Another user holds the database: every step asks Retry or Cancel; Cancel
// leaves the rows, the ticks and DetTemporal as they were and the print
// closed; Retry, once the lock is gone, saves.
TEST_F(FrmP110b, BloqueoDeOtroUsuarioCancelarYReintentar) {
    bool con = false;
    ASSERT_TRUE(GrabarRubros(BD(), CuitA, {{111, 3.5, Movimiento::Alta, QDate(2002, 1, 1)}}, &con,
                             [](const ExcepcionBD&) { return Reintento::Abandonar; }));
    Cargar();
    Movimiento(3)->setCurrentIndex(0);
    Movimiento(1)->setCurrentIndex(1);
    ventana->selector()->cboAltaBajaAct(1)->setCurrentIndex(1);
    auto* bloqueo = new BaseDatos;
    bloqueo->Abrir(rutaBase, ClaveBDPrueba());
    bloqueo->Ejecutar("BEGIN IMMEDIATE");
    // One unit: the first step's lock is asked once, and Cancel leaves every step's rows as they were.
    dialogos->responder(vbCancel);
    w<QPushButton>("cmdActualizar")->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas.at(0).botones, Botones::ReintentarCancelar);
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
    EXPECT_TRUE(Marca(1)->isChecked());
    EXPECT_FALSE(Marca(3)->isChecked());
    bloqueo->Ejecutar("COMMIT");
    EXPECT_EQ(Impuestos(), (QList<int>{1, 2}));
    EXPECT_EQ(Cantidad("0719Det"), 2);
    EXPECT_EQ(BD().ConsultarValor("SELECT Movimiento FROM DetTemporal").toString(), "Alta");

    bloqueo->Ejecutar("BEGIN IMMEDIATE");
    dialogos->cajas.clear();
    dialogos->alMostrar = [bloqueo] { bloqueo->Ejecutar("COMMIT"); };
    dialogos->responder(vbRetry);
    w<QPushButton>("cmdActualizar")->click();
    EXPECT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(w<QPushButton>("cmdImprimir")->isEnabled());
    EXPECT_EQ(Impuestos(), (QList<int>{2, 3}));
    EXPECT_FALSE(Marca(1)->isChecked());
    EXPECT_TRUE(Marca(3)->isChecked());
    EXPECT_EQ(Cantidad("0719Det"), 1);
    delete bloqueo;
}

// What the form's print would refuse, and a taxpayer another user deleted
// after the load, are refused at the save: none of the three steps is stored.
TEST_F(FrmP110b, UnaGrabacionQueNoSePodriaImprimirNoGrabaNada) {
    Sql("INSERT INTO [0719Call] VALUES (12345, 'LARGA')");
    const auto guardado = [&] {
        return BD()
            .ConsultarValor("SELECT IFNULL((SELECT group_concat(nCodCalleR || ':' || nQEmpl) FROM InicioActiv), '') "
                            "|| '/' || IFNULL((SELECT group_concat(nCodRubro) FROM [0719Det]), '') || '/' || "
                            "IFNULL((SELECT group_concat(nImpuesto) FROM ContribImpuesto), '') || '/' || "
                            "(SELECT COUNT(*) FROM [0719Con])")
            .toString();
    };
    struct Caso {
        const char* nombre;
        std::function<void()> antes;   // once the form is loaded and its movements set
        QString texto;
        const char* caja;
    };
    const QList<Caso> casos{
        {"un código de calle de cinco cifras",
         [&] {
             Pestana(frmP110b::PaginaDomicilio);
             Escribir(w<QLineEdit>("msknCodCalleR"), "12345");
         },
         "El valor de «Calle» no cabe en el formulario; no se grabó.\rEl campo nCodCalleR («12345», 5 caracteres) no "
         "cabe en sus 4 posiciones.",
         "msknCodCalleR"},
        {"un contribuyente que otro usuario eliminó",
         [&] {
             BaseDatos otra;
             otra.Abrir(rutaBase, ClaveBDPrueba());
             for (const char* tabla : {"[0719Con]", "InicioActiv", "[0719Det]", "ContribImpuesto"})
                 otra.Ejecutar(QStringLiteral("DELETE FROM %1 WHERE nCuit = ?").arg(tabla), {Clave(CuitA)});
         },
         "Contribuyente no encontrado.", "mskCuit"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abrir();
        Cargar();
        Movimiento(3)->setCurrentIndex(0);
        c.antes();
        const QString antes = guardado();
        dialogos->cajas.clear();
        dialogos->responderSiempre(vbOK);
        w<QPushButton>("cmdActualizar")->click();
        EXPECT_EQ(Textos(), QStringList{c.texto});
        EXPECT_EQ(QApplication::focusWidget(), w(c.caja));
        EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
        EXPECT_EQ(guardado(), antes) << "nothing stored";
        EXPECT_TRUE(!BD().ExisteTabla("DetTemporal") || Cantidad("DetTemporal") == 0);
        EXPECT_FALSE(BD().EnTransaccion());
    }
}

// A "[0719Rub]" record on the clipboard goes only into the focused grid row
// whose code box is open, for an activity of the catalogue no other row
// holds; anything else stays on the clipboard.
TEST_F(FrmP110b, RespuestaDeActividadSoloEnLaFilaConFoco) {
    struct Caso {
        const char* nombre;
        QString codigo;
        int fila;   // the grid row that has the focus; -1: the street name box
        bool tomada;
    };
    const QList<Caso> casos{
        {"codigo desconocido", "999", 2, false},
        {"codigo que otra fila tiene", "111", 2, false},
        {"fila con actividad cargada", "112", 0, false},
        {"foco fuera de la grilla", "112", -1, false},
        {"codigo bueno en la fila con foco", "112", 2, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abrir();
        Cargar();
        Pestana(c.fila < 0 ? frmP110b::PaginaDomicilio : frmP110b::PaginaActividades);
        QWidget* foco = c.fila < 0 ? static_cast<QWidget*>(w<QLineEdit>("txtcNomCalleR"))
                                   : static_cast<QWidget*>(ventana->selector()->txtAlicuota(c.fila));
        foco->setFocus();
        const QString registro =
            SeleccionPortapapeles::Armar(SeleccionPortapapeles::EtiquetaRubro, {c.codigo, "NOMBRE DE LA LISTA"});
        Portapapeles::PonerTexto(registro);
        ventana->AlActivarse();
        EXPECT_EQ(Portapapeles::Texto(), c.tomada ? QString() : registro);
        const int fila = c.fila < 0 ? 2 : c.fila;
        if (c.tomada) {
            EXPECT_EQ(ventana->selector()->msknCodRubro(fila)->digitos(), "112");
            EXPECT_EQ(ventana->selector()->lblcNomRubro(fila)->text(), "Cultivo de hortalizas");
        } else if (fila == 2) {
            EXPECT_TRUE(ventana->selector()->msknCodRubro(fila)->digitos().isEmpty());
        }
        Portapapeles::Limpiar();
    }
}

// The lists' answers through the window: the focus placed by the list's
// button first; with the CUIT box empty the activation ends and the answer
// waits on the clipboard; a taxpayer list closed without a choice leaves
// nothing pending that could load over what the user typed afterwards.
TEST_F(FrmP110b, RespuestasDeLasListasAlActivarse) {
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->Responder(); });
    QTest::mousePress(w<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
    QTest::mouseRelease(w<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(w<CajaMascara>("mskCuit")->digitos(), CuitA);
    EXPECT_EQ(w<QLabel>("lblContribuyente")->text(), "PEREZ JUAN");
    EXPECT_TRUE(Marca(2)->isChecked());
    EXPECT_EQ(QApplication::focusWidget(), w("msknCodCalleR"));

    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->Responder(); });
    QTest::keyClick(w<QLineEdit>("txtcBarrioDomR"), Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w<CajaMascara>("msknCodCalleR")->digitos(), "10");
    EXPECT_EQ(w<QLineEdit>("txtcNomCalleR")->text(), "SAN MARTIN");
    EXPECT_EQ(QApplication::focusWidget(), w("txtcNomCalleR"));

    Sql("INSERT INTO [0719Loca] VALUES (6, 'ALTA GRACIA', 5186, 'CORDOBA')");
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->Responder(); });
    QTest::keyClick(w<QLineEdit>("txtcBarrioDomR"), Qt::Key_L, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w<CajaMascara>("msknCodLocR")->digitos(), "6");
    EXPECT_EQ(w<QLabel>("lblnCodPostR")->text(), "5186");
    EXPECT_EQ(QApplication::focusWidget(), w("cmdSiguiente"));

    // Closed without a choice: the window is empty, a street answer waits.
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->reject(); });
    QTest::keyClick(w<QLineEdit>("txtcBarrioDomR"), Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w<CajaMascara>("mskCuit")->digitos().isEmpty());
    EXPECT_TRUE(w<QLineEdit>("txtcNomCalleR")->text().isEmpty());
    const QString calle = SeleccionPortapapeles::Armar(SeleccionPortapapeles::EtiquetaCalle, {"10", "SAN MARTIN"});
    Portapapeles::PonerTexto(calle);
    ventana->AlActivarse();
    EXPECT_EQ(Portapapeles::Texto(), calle);
    EXPECT_TRUE(w<QLineEdit>("txtcNomCalleR")->text().isEmpty());
    Portapapeles::Limpiar();

    Cargar();
    Escribir(w<QLineEdit>("txtcTelR"), "4223344");
    AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* lista) { lista->Responder(); });
    QTest::keyClick(w<QLineEdit>("txtcBarrioDomR"), Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w<QLineEdit>("txtcTelR")->text(), "4223344") << "lo escrito no se pierde";
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

// An error while an answer is taken ends that activation with the
// " «Activate»" message under the window's caption.
TEST_F(FrmP110b, ErrorAlActivarse) {
    AlAbrirseModal<ListaSeleccion>([this](ListaSeleccion* lista) {
        lista->Responder();
        Sql("ALTER TABLE [0719Con] RENAME TO ConAparte");
    });
    dialogos->responder(vbOK);
    QTest::keyClick(w<QLineEdit>("txtcBarrioDomR"), Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(dialogos->cajas.at(0).texto.startsWith("Error Nº: ")) << dialogos->cajas.at(0).texto.toStdString();
    EXPECT_TRUE(dialogos->cajas.at(0).texto.endsWith(" «Activate»"))
        << dialogos->cajas.at(0).texto.toStdString();
    EXPECT_EQ(dialogos->cajas.at(0).titulo, "Altas y Bajas de Actividades");
    EXPECT_EQ(dialogos->cajas.at(0).icono, Icono::Critico);
    Sql("ALTER TABLE ConAparte RENAME TO [0719Con]");
}

// Payload 102 read back from the printed page, for what the window declared:
// the slots follow the movements on screen, rates typed in the regional
// format, the agent kind 0 without an agent row; removing the last activity
// still prints.
TEST_F(FrmP110b, Payload102DesdeLaPaginaImpresa) {
    ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaAltasBajas, ruta(PlantillaAltasBajas)));
    Sql("INSERT INTO [0719Rub] VALUES (114, 'Cultivo de flores', 1, 11), (1234, 'Comercio', 2.5, 11)");
    const QString vacioI = "000" + QString(8, ' '), vacioA = QString(13, '0') + QString(8, ' ');
    struct Caso {
        const char* nombre;
        std::function<void(FrmP110b*)> declarar;
        QStringList impuestos, actividades;   // the filled slots; the rest must be empty
        QString sello;
        QString enLaPagina;                   // a text the page holds
    };
    const QList<Caso> casos{
        {"un impuesto: alta del tercero el 15 de marzo de 2002",
         [](FrmP110b* t) { t->Movimiento(3)->setCurrentIndex(0); }, {"03020020315"}, {}, "2", "Inmobiliario:"},
        {"baja de la actividad 1234 al 2,5",
         [](FrmP110b* t) {
             BD().Ejecutar("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, 3, 1234, 2.5)",
                           {Clave(CuitA)});
             t->Abrir();
             t->Cargar();
             ASSERT_EQ(t->ventana->selector()->msknCodRubro(2)->digitos(), "1234");
             t->ventana->selector()->cboAltaBajaAct(2)->setCurrentIndex(1);
         },
         {}, {"001234000250120020315"}, "2", "Comercio"},
        {"alicuotas escritas con coma",
         [](FrmP110b* t) {
             t->Pestana(frmP110b::PaginaActividades);
             SelectorActividades* s = t->ventana->selector();
             ASSERT_TRUE(s->AsignarRubro(112, 2));
             ASSERT_TRUE(s->AsignarRubro(114, 3));
             // The decimal key writes the regional symbol: the boxes read "0,29" and "12,50".
             Escribir(s->txtAlicuota(2), "0.29");
             Escribir(s->txtAlicuota(3), "12.50");
             EXPECT_EQ(s->txtAlicuota(3)->text(), "12,50");
             s->cboAltaBajaAct(2)->setCurrentIndex(0);
             s->cboAltaBajaAct(3)->setCurrentIndex(0);
         },
         {}, {"000112000029020020315", "000114001250020020315"}, "2", "Cultivo de flores"},
        {"nada declarado", [](FrmP110b*) {}, {}, {}, "2", "--"},
        {"sin fila de agente", [](FrmP110b*) { BD().Ejecutar("DELETE FROM [0719ParAgen]"); }, {}, {}, "0", "--"},
        {"baja de la ultima actividad",
         [](FrmP110b* t) {
             t->ventana->selector()->cboAltaBajaAct(0)->setCurrentIndex(1);
             t->ventana->selector()->cboAltaBajaAct(1)->setCurrentIndex(1);
         },
         {}, {"000111000350120020315", "000113000200120020315"}, "2", "Cultivo de cereales"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case from the fixture's activities 111 and 113.
        Sql("DELETE FROM [0719Det]");
        Sql("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, 1, 111, 3.5), (?, 2, 113, 2)",
            {Clave(CuitA), Clave(CuitA)});
        Abrir();
        Cargar();
        c.declarar(this);
        dialogos->cajas.clear();
        w<QPushButton>("cmdActualizar")->click();
        ASSERT_EQ(Textos(), QStringList{});
        PaginasEmitidasPrueba emitidas;
        w<QPushButton>("cmdImprimir")->click();
        ASSERT_EQ(Textos(), QStringList{});
        ASSERT_EQ(emitidas.Emisiones().size(), 1);
        EXPECT_TRUE(emitidas.Pagina(0).textos().contains(c.enLaPagina)) << emitidas.Pagina(0).textos().join('|').toStdString();
        QList<CampoPayload> campos{{"codigo", 1, 3, "102"}, {"nCuit", 4, 11, CuitA}, {"nSellTipo", 524, 1, c.sello}};
        for (int i = 0; i < MaxMovimientos2267; ++i) {
            campos.append({QStringLiteral("impuesto %1").arg(i + 1), 200 + 11 * i, 11, c.impuestos.value(i, vacioI)});
            campos.append({QStringLiteral("actividad %1").arg(i + 1), 314 + 21 * i, 21, c.actividades.value(i, vacioA)});
        }
        EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(emitidas.Imagen(0), ZXing::BarcodeFormat::PDF417),
                                    LargoPayload102, campos));
        Sql("INSERT OR IGNORE INTO [0719ParAgen] (nCuit, nSellTipo) VALUES (?, 2)", {Clave(CuitA)});
    }
    EXPECT_EQ(Cantidad("0719Det"), 0) << "la ultima baja se grabo";
}

// What keeps the payload from being made is told at the save, naming the
// field, and nothing is stored or printed; another computer's save for another
// taxpayer between this save and this print does not change what this form prints.
TEST_F(FrmP110b, ImpresionRechazadaYOtraComputadora) {
    ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaAltasBajas, ruta(PlantillaAltasBajas)));
    Cargar();
    Escribir(w<QLineEdit>("msknCodCalleR"), "12345");
    w<QLineEdit>("txtcNomCalleR")->setText("CALLE NUEVA");
    PaginasEmitidasPrueba emitidas;
    dialogos->responder(vbOK);
    w<QPushButton>("cmdActualizar")->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(dialogos->cajas.at(0).texto.contains("nCodCalleR")) << dialogos->cajas.at(0).texto.toStdString();
    EXPECT_EQ(BD().ConsultarValor("SELECT nCodCalleR FROM InicioActiv WHERE nCuit = ?", {Clave(CuitA)}).toInt(), 10);
    EXPECT_TRUE(emitidas.Emisiones().isEmpty());
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());

    Escribir(w<QLineEdit>("msknCodCalleR"), "10");
    ventana->selector()->cboAltaBajaAct(0)->setCurrentIndex(0);
    dialogos->cajas.clear();
    w<QPushButton>("cmdActualizar")->click();
    {
        Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont, nCodLoc) VALUES (?, 'OTRO', 'D', 5)", {Clave(CuitB)});
        BaseDatos otra;
        otra.Abrir(rutaBase, ClaveBDPrueba());
        bool con = false;
        ASSERT_TRUE(GrabarRubros(otra, CuitB, {{112, 1, Movimiento::Baja, QDate(2002, 1, 1)}}, &con,
                                 [](const ExcepcionBD&) { return Reintento::Abandonar; }));
    }
    w<QPushButton>("cmdImprimir")->click();
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    const QStringList textos = emitidas.Pagina(0).textos();
    EXPECT_TRUE(textos.contains("Cultivo de cereales"));
    EXPECT_FALSE(textos.contains("Cultivo de hortalizas"));
    EXPECT_EQ(Textos(), QStringList{});
}

// The window as the menu opens it: caption, tabs, one tax row per row of
// Impuesto in code order with "--" and today's date, help at context 36, and
// no Ctrl+R list.
TEST_F(FrmP110b, VentanaPestanasFilasDeImpuestosYAyuda) {
    EXPECT_EQ(ventana->windowTitle(), "Altas y Bajas de Actividades");
    auto* tabs = w<QTabBar>("TabStrip");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), "Impuestos");
    EXPECT_EQ(tabs->tabText(2), "Actividades de la Empresa");
    ASSERT_EQ(ventana->CantidadImpuestos(), 8);
    EXPECT_EQ(Marca(8)->text(), "Aporte");
    EXPECT_EQ(Movimiento(8)->currentText(), "--");
    EXPECT_EQ(elemento<CajaFecha>("fudAltaBaja", 7)->fecha(), QDate(2002, 3, 15));
    EXPECT_EQ(w<QComboBox>("cbonTipoIVA")->currentText(), "1 - Responsable Inscripto");
    EXPECT_EQ(elemento<QLabel>("lblForma", 5)->text(), "Empleados");
    EXPECT_EQ(BD().ConsultarValor("SELECT group_concat(\"Desc\", '|') FROM cboAltaBajaAct").toString(), "Alta|Baja");
    QTest::mouseClick(w<QPushButton>("cmdAyuda"), Qt::LeftButton);
    ASSERT_EQ(ayudaPrueba->pedidos.size(), 1);
    EXPECT_EQ(ayudaPrueba->pedidos.at(0).contexto, 36);
    bool abierta = false;
    QTimer::singleShot(0, [&abierta] {
        if (auto* m = QApplication::activeModalWidget()) {
            abierta = true;
            m->close();
        }
    });
    QTest::keyClick(w<QLineEdit>("txtcTelR"), Qt::Key_R, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(abierta);
}

// Printed from the preview's own print button to the program's PDF-file
// printer: the PDF's symbol decodes to the 524 characters of what was declared.
TEST_F(FrmP110b, LaVistaPreviaImprimeEnLaImpresoraPDF) {
    ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaAltasBajas, ruta(PlantillaAltasBajas)));
    ASSERT_TRUE(EscribirIni("ZRT-ZEROZE", "ImpresoraPDF", ruta("pdf")));
    Cargar();
    Movimiento(3)->setCurrentIndex(0);
    ventana->selector()->cboAltaBajaAct(1)->setCurrentIndex(1);
    w<QPushButton>("cmdActualizar")->click();
    ASSERT_EQ(Textos(), QStringList{});
    bool pulsado = false;
    ImprimirYCerrarVistaPrevia(pulsado);
    w<QPushButton>("cmdImprimir")->click();
    ASSERT_TRUE(pulsado);
    EXPECT_EQ(Textos(), QStringList{});
    const PdfLeido p = LeerPdf(ruta("pdf/crppSI2102-1.pdf"));
    EXPECT_TRUE(PayloadCoincide(p.simbolo, LargoPayload102,
                                {{"codigo", 1, 3, "102"},
                                 {"nCuit", 4, 11, CuitA},
                                 {"impuesto 1", 200, 11, "03020020315"},
                                 {"actividad 1", 314, 21, "000113000200120020315"},
                                 {"nSellTipo", 524, 1, "2"}}));
    for (const char* s : {"Inmobiliario:", "Alta", "Cultivo de frutas", "Baja", "Responsable No Inscripto"})
        EXPECT_TRUE(p.texto.contains(s)) << s << "\n" << p.texto.toStdString();
}
