// Form 2263's window driven as a user would, offscreen, on a real database file.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "BasePadron.h"
#include "DialogosPrueba.h"
#include "LetraPrueba.h"
#include "VistaPreviaPrueba.h"
#include "core/Globales.h"
#include "core/listas/ListaSeleccion.h"
#include "core/listas/SeleccionPortapapeles.h"
#include "platform/ui/Portapapeles.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "core/ayudantes/Controles.h"
#include "platform/ui/CajaMascara.h"
#include "core/ayudantes/TamanoVentana.h"
#include "registry/ImpresionInicio.h"
#include "registry/InicioActividades.h"
#include "registry/SelectorActividades.h"
#include "registry/frmp110a.h"

// The form's pages, each by its name.
const struct {
    const char* nombre;
    int pagina;
} PaginasFormulario[] = {{"domicilio", frmp110a::PaginaDomicilio},
                         {"forma_juridica_e_impuestos", frmp110a::PaginaForma},
                         {"actividades", frmp110a::PaginaActividades},
                         {"componentes", frmp110a::PaginaSocios}};

class Frmp110a : public PruebaPadron {
public:
    void SetUp() override {
        PruebaPadron::SetUp();
        dialogos->responderSiempre(vbOK);
        Sql("INSERT INTO Impuesto VALUES (1, 'Ingresos Brutos'), (2, 'Fondo para Salud Pública'), (3, 'Inmobiliario'),"
            " (4, 'Automotores'), (5, 'Tasa Retributiva'), (6, 'Ley de Juegos'), (7, 'Zeroze'), (8, 'Aporte')");
        Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
            "cEstPostal, cTel, nCodLoc, cTipoCont) VALUES (?, 'PEREZ JUAN', 10, 'SAN MARTIN', 12, ' ', ' ', ' ', '', '', "
            "5, 'D')",
            {QVariant(QString(CuitA).toLongLong())});
        Sql("INSERT INTO [0719ParAgen] (nCuit, nSellTipo) VALUES (?, 0)", {QVariant(QString(CuitA).toLongLong())});
        Abrir();
    }
    void TearDown() override {
        ventana.reset();
        PruebaPadron::TearDown();
    }
    void Abrir() {
        ventana = std::make_unique<frmp110a>();
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        ventana->AlActivarse();
    }
    template <class T = QWidget>
    T* w(const char* nombre) {
        T* c = ventana->findChild<T*>(nombre);
        EXPECT_NE(c, nullptr) << nombre;
        return c;
    }
    // The i-th control of an array (objectName plus its "Index").
    template <class T>
    T* elemento(const char* nombre, int i) {
        for (T* c : ventana->findChildren<T*>(nombre))
            if (c->property("Index").toInt() == i)
                return c;
        ADD_FAILURE() << nombre << i;
        return nullptr;
    }
    void Escribir(QLineEdit* caja, const QString& texto) {
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        QTest::keyClicks(caja, texto);
        QTest::keyClick(caja, Qt::Key_Tab);
    }
    void Pestana(int i) { ventana->findChild<QTabBar*>("TabStrip")->setCurrentIndex(i); }
    void Marcar(int codigo) {
        auto* l = w<QListWidget>("lstImpuesto");
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->data(Qt::UserRole).toInt() == codigo)
                l->item(i)->setCheckState(Qt::Checked);
    }
    // A valid form for CuitA: a company with one activity, taxes 1 and 7, kind 3, one partner.
    void Completar(const QString& nombre = QStringLiteral("PEREZ JUAN")) {
        Escribir(w<QLineEdit>("mskCuit"), CuitA);
        ASSERT_EQ(w<QLabel>("lblContribuyente")->text(), nombre);
        Escribir(w<QLineEdit>("fudfInicioAct"), "01/03/2024");
        Escribir(w<QLineEdit>("txtnCtaCte"), "123456");
        Pestana(frmp110a::PaginaDomicilio);
        Escribir(w<QLineEdit>("msknCodCalleR"), "10");
        Escribir(w<QLineEdit>("msknCodLocR"), "5");
        Pestana(frmp110a::PaginaForma);
        w<QComboBox>("cbonForJuridica")->setCurrentIndex(4);
        Escribir(w<QLineEdit>("msknQLocales"), "2");
        Escribir(w<QLineEdit>("fudcCierreEjer"), "2902");
        Marcar(1);
        Marcar(7);
        w<QRadioButton>("OptSello3")->setChecked(true);
        Pestana(frmp110a::PaginaActividades);
        ASSERT_TRUE(ventana->selector()->AsignarRubro(111, 0));
        Pestana(frmp110a::PaginaSocios);
        Escribir(elemento<QLineEdit>("txtcAyNSoc", 2), "GOMEZ ANA");
        Escribir(elemento<QLineEdit>("msknCuitSoc", 2), "20123456786");
        Escribir(elemento<QLineEdit>("txtcFuncSoc", 2), "SOCIA");
        Escribir(elemento<QLineEdit>("txtcDomiSoc", 2), "SUCRE 1");
    }
    // Twelve stored activities, 201 to 212 in rows 1 to 12 (the two beyond the
    // tenth with a declared base of 50), and the form completed: row 0 (201)
    // becomes 111; the one word about the rest, at load.
    const QString aviso = "El contribuyente tiene más de 10 actividades; se muestran las 10 primeras.";
    void DoceActividadesYCompletar() {
        const QVariant cuit(QString(CuitA).toLongLong());
        for (int i = 1; i <= 12; ++i) {
            Sql("INSERT INTO [0719Rub] VALUES (?, ?, 1, 11)", {200 + i, QString("Rubro %1").arg(200 + i)});
            Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota, nMontoImp) VALUES (?, ?, ?, 1, ?)",
                {cuit, 200 + i, i, i > 10 ? 50 : 0});
        }
        Completar();
        ASSERT_EQ(Textos(), QStringList{aviso});
    }
    std::unique_ptr<frmp110a> ventana;
};

// Save, reload and print: what was saved comes back, a stored cessation date and
// a code-8 tax stay, and "Im&primir" follows only a save that succeeded.
TEST_F(Frmp110a, GuardarRecargarEImprimir) {
    const QVariant cuit(QString(CuitA).toLongLong());
    Sql("INSERT INTO InicioActiv (nCuit, fCese) VALUES (?, '2030-01-01')", {cuit});
    Sql("INSERT INTO ContribImpuesto VALUES (?, 8)", {cuit});
    Completar();
    auto* imprimir = w<QPushButton>("cmdImprimir");
    EXPECT_FALSE(imprimir->isEnabled());
    w<QPushButton>("cmdActualizar")->click();
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_TRUE(imprimir->isEnabled());
    EXPECT_EQ(BD().ConsultarValor("SELECT fCese FROM InicioActiv WHERE nCuit = ?", {cuit}).toString(), "2030-01-01");
    EXPECT_EQ(BD().ConsultarValor("SELECT cCierreEjer FROM InicioActiv WHERE nCuit = ?", {cuit}).toInt(), 2902);
    EXPECT_EQ(BD().ConsultarValor("SELECT nCtaCte FROM InicioActiv WHERE nCuit = ?", {cuit}).toLongLong(), 123456);
    EXPECT_EQ(LeerImpuestosContribuyente(BD(), CuitA), (QList<int>{1, 7, 8}));
    EXPECT_EQ(LeerTipoSello(BD(), CuitA), std::optional<int>(3));
    EXPECT_EQ(BD().ConsultarValor("SELECT nSocio FROM ContSocio WHERE nCuit = ?", {cuit}).toInt(), 3);
    // An edit after the save closes the gate; a new save opens it.
    Pestana(frmp110a::PaginaDomicilio);
    Escribir(w<QLineEdit>("txtcTelR"), "4223344");
    EXPECT_FALSE(imprimir->isEnabled());
    w<QPushButton>("cmdActualizar")->click();
    ASSERT_TRUE(imprimir->isEnabled());

    ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaInicio, ruta(PlantillaInicio)));
    VistaPreviaLeida vista;
    LeerYCerrarVistaPrevia(vista);
    imprimir->click();
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_EQ(vista.cantidad, 1);
    // The form's caption, not the template's file name.
    EXPECT_EQ(vista.titulo, QStringLiteral("Form. 2263"));
    EXPECT_FALSE(imprimir->isEnabled());

    // Reopened: the stored form on screen.
    Abrir();
    Escribir(w<QLineEdit>("mskCuit"), CuitA);
    EXPECT_EQ(w<QLineEdit>("txtnCtaCte")->text(), "12345/6");
    EXPECT_EQ(w<QLineEdit>("txtnInscripcion")->text(), "");
    EXPECT_EQ(w<QLineEdit>("fudcCierreEjer")->text(), "29/02");
    EXPECT_EQ(w<QComboBox>("cbonForJuridica")->currentIndex(), 4);
    EXPECT_EQ(w<QLabel>("lblcNomLocR")->text(), "CAPITAL");
    EXPECT_EQ(elemento<QLineEdit>("txtcAyNSoc", 0)->text(), "GOMEZ ANA");
    EXPECT_TRUE(w<QRadioButton>("OptSello3")->isChecked());
    EXPECT_EQ(ventana->selector()->msknCodRubro(0)->digitos(), "111");
}

// Each check's failure: its message, and the tab that shows its field.
TEST_F(Frmp110a, ValidacionEnOrden) {
    struct Caso {
        const char* nombre;
        std::function<void(Frmp110a*)> romper;
        QString mensaje;
        int pestana;
    };
    const QList<Caso> casos{
        {"sin calle", [](Frmp110a* t) { t->Pestana(0); t->w<QLineEdit>("txtcNomCalleR")->clear(); },
         "Falta nombre de la calle.", frmp110a::PaginaDomicilio},
        {"sin locales", [](Frmp110a* t) { t->Pestana(1); AsignarTextoMascara(t->w<QLineEdit>("msknQLocales"), ""); },
         "Falta cantidad de locales.", frmp110a::PaginaForma},
        {"sellos sin tipo de agente",
         [](Frmp110a* t) { t->Pestana(1); t->w<QRadioButton>("OptSello3")->setAutoExclusive(false);
                           t->w<QRadioButton>("OptSello3")->setChecked(false); },
         "Falta tipo de agente Zeroze.", frmp110a::PaginaForma},
        {"socio incompleto", [](Frmp110a* t) { t->Pestana(3); t->elemento<QLineEdit>("txtcFuncSoc", 2)->clear(); },
         "Socio con datos incompletos.", frmp110a::PaginaSocios},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abrir();
        Completar();
        c.romper(this);
        Pestana(0);
        dialogos->cajas.clear();
        EXPECT_FALSE(ventana->ValidarFormulario());
        EXPECT_EQ(Textos(), QStringList{c.mensaje});
        EXPECT_EQ(ventana->findChild<QTabBar*>("TabStrip")->currentIndex(), c.pestana);
    }
    EXPECT_EQ(Cantidad("InicioActiv"), 0);
}

// Every check of the validation in its order: the tab it shows, its message,
// icon and title, and the field that takes the focus; the two date checks
// both run, and nothing is stored.
TEST_F(Frmp110a, ValidacionCompleta) {
    struct Caso {
        const char* nombre;
        std::function<void(Frmp110a*)> romper;
        QStringList mensajes;
        Icono icono;
        QString titulo;
        int pestana;   // -1: the tab is not looked at (the field is outside the pages)
        const char* campo;
    };
    const QString app = TituloAplicacion();
    const QList<Caso> casos{
        {"sin contribuyente", [](Frmp110a* t) { AsignarTextoMascara(t->w<QLineEdit>("mskCuit"), ""); },
         {"Contribuyente no seleccionado."}, Icono::Critico, "Error", -1, "mskCuit"},
        {"sin fecha de inicio", [](Frmp110a* t) { t->w<CajaFecha>("fudfInicioAct")->vaciar(); },
         {"Falta fecha de inicio de actividades."}, Icono::Critico, "Error", -1, "fudfInicioAct"},
        {"sin nombre de calle antes que sin actividades",
         [](Frmp110a* t) {
             AsignarTextoMascara(t->w<QLineEdit>("msknCodCalleR"), "");
             t->w<QLineEdit>("txtcNomCalleR")->clear();
             t->ventana->selector()->EliminarFilaActividad(0);
         },
         {"Falta nombre de la calle."}, Icono::Ninguno, app, frmp110a::PaginaDomicilio, "txtcNomCalleR"},
        {"sin actividades antes que sin localidad",
         [](Frmp110a* t) {
             t->ventana->selector()->EliminarFilaActividad(0);
             AsignarTextoMascara(t->w<QLineEdit>("msknCodLocR"), "");
         },
         {"Falta ingresar alguna actividad."}, Icono::Ninguno, app, frmp110a::PaginaActividades, "msknCodRubro"},
        {"sin localidad", [](Frmp110a* t) { AsignarTextoMascara(t->w<QLineEdit>("msknCodLocR"), ""); },
         {"Falta Código de la Localidad."}, Icono::Critico, "Error", frmp110a::PaginaDomicilio, "msknCodLocR"},
        {"locales en cero", [](Frmp110a* t) { AsignarTextoMascara(t->w<QLineEdit>("msknQLocales"), "0"); },
         {"Falta cantidad de locales."}, Icono::Critico, "Error", frmp110a::PaginaForma, "msknQLocales"},
        {"contabilidad sin lugar", [](Frmp110a* t) { t->w<QCheckBox>("chkLContab")->setChecked(true); },
         {"Falta lugar donde lleva la contabilidad."}, Icono::Critico, "Error", frmp110a::PaginaActividades,
         "txtcLugConta"},
        {"sin impuestos",
         [](Frmp110a* t) {
             auto* l = t->w<QListWidget>("lstImpuesto");
             for (int i = 0; i < l->count(); ++i)
                 l->item(i)->setCheckState(Qt::Unchecked);
         },
         {"Impuesto(s) no seleccionado(s)."}, Icono::Critico, "Error", frmp110a::PaginaForma, "lstImpuesto"},
        {"impuesto 2 sin empleados", [](Frmp110a* t) { t->Marcar(2); },
         {"Cantidad de empleados debe ser mayor que cero."}, Icono::Critico, "Error", frmp110a::PaginaForma,
         "msknQEmpl"},
        {"impuesto 2 con cero empleados",
         [](Frmp110a* t) {
             t->Marcar(2);
             AsignarTextoMascara(t->w<QLineEdit>("msknQEmpl"), "0");
         },
         {"Cantidad de empleados debe ser mayor que cero."}, Icono::Critico, "Error", frmp110a::PaginaForma,
         "msknQEmpl"},
        {"sellos sin tipo de agente",
         [](Frmp110a* t) {
             t->w<QRadioButton>("OptSello3")->setAutoExclusive(false);
             t->w<QRadioButton>("OptSello3")->setChecked(false);
         },
         {"Falta tipo de agente Zeroze."}, Icono::Critico, "Error", frmp110a::PaginaForma, "OptSello1"},
        {"unipersonal sin documento", [](Frmp110a* t) { t->w<QComboBox>("cbonForJuridica")->setCurrentIndex(0); },
         {"Falta número de documento."}, Icono::Critico, "Error", -1, "msknDocum"},
        {"contrato y registro posteriores al inicio: los dos mensajes",
         [](Frmp110a* t) {
             t->w<CajaFecha>("fudfContSocial")->setFecha(QDate(2024, 5, 1));
             t->w<CajaFecha>("fudfInscRegCom")->setFecha(QDate(2024, 6, 1));
         },
         {"Fecha de contrato social debe ser anterior\ra la fecha de inicio de actividad.",
          "Fecha de Inscripción en el Registro Público debe ser anterior\ra la fecha de inicio de actividad."},
         Icono::Critico, "Error", frmp110a::PaginaForma, "fudfInscRegCom"},
        {"registro sin numero", [](Frmp110a* t) { t->w<CajaFecha>("fudfInscRegCom")->setFecha(QDate(2024, 1, 10)); },
         {"Falta Número de Inscripción en el Registro Público."}, Icono::Critico, "Error", frmp110a::PaginaForma,
         "txtcInscRegCom"},
        {"registro sin localidad",
         [](Frmp110a* t) {
             t->w<CajaFecha>("fudfInscRegCom")->setFecha(QDate(2024, 1, 10));
             t->w<QLineEdit>("txtcInscRegCom")->setText("RPC-1");
         },
         {"Falta localidad del Registro Público."}, Icono::Critico, "Error", frmp110a::PaginaForma, "msknLocaRegCom"},
        {"socio incompleto", [](Frmp110a* t) { t->elemento<QLineEdit>("txtcFuncSoc", 2)->clear(); },
         {"Socio con datos incompletos."}, Icono::Critico, "Error", frmp110a::PaginaSocios, "txtcAyNSoc"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abrir();
        Completar();
        c.romper(this);
        Pestana(frmp110a::PaginaDomicilio);
        dialogos->cajas.clear();
        EXPECT_FALSE(ventana->ValidarFormulario());
        EXPECT_EQ(Textos(), c.mensajes);
        if (dialogos->cajas.isEmpty())
            continue;
        EXPECT_EQ(dialogos->cajas.last().icono, c.icono);
        EXPECT_EQ(dialogos->cajas.last().titulo, c.titulo);
        if (c.pestana >= 0) {
            EXPECT_EQ(ventana->findChild<QTabBar*>("TabStrip")->currentIndex(), c.pestana);
        }
        QWidget* foco = QApplication::focusWidget();
        EXPECT_EQ(foco ? foco->objectName() : QString(), c.campo);
    }
    EXPECT_EQ(Cantidad("InicioActiv"), 0);
}

// Another user holds the database during the save: each step asks Retry or
// Cancel; Cancel keeps the stored activities and closes the print; Retry,
// once the lock is released, saves everything.
TEST_F(Frmp110a, BloqueoDeOtroUsuarioCancelarYReintentar) {
    const QVariant cuit(QString(CuitA).toLongLong());
    Sql("INSERT INTO [0719Det] (nCuit, nRubro, nCodRubro, nAlicuota) VALUES (?, 1, 113, 2)", {cuit});
    Completar();
    ASSERT_TRUE(ventana->selector()->AsignarRubro(112, 1));
    BaseDatos otra;
    otra.Abrir(rutaBase, ClaveBDPrueba());
    otra.Ejecutar("BEGIN IMMEDIATE");
    // One unit: the first step's lock is asked once, and Cancel leaves every step's rows as they were.
    dialogos->responder(vbCancel);
    w<QPushButton>("cmdActualizar")->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas.at(0).botones, Botones::ReintentarCancelar);
    EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
    otra.Ejecutar("COMMIT");
    EXPECT_EQ(BD().ConsultarValor("SELECT group_concat(nCodRubro) FROM [0719Det]").toString(), "113");
    EXPECT_EQ(Cantidad("InicioActiv") + Cantidad("ContribImpuesto") + Cantidad("ContSocio"), 0);

    otra.Ejecutar("BEGIN IMMEDIATE");
    dialogos->cajas.clear();
    dialogos->alMostrar = [&otra] { otra.Ejecutar("COMMIT"); };
    dialogos->responder(vbRetry);
    w<QPushButton>("cmdActualizar")->click();
    EXPECT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(w<QPushButton>("cmdImprimir")->isEnabled());
    EXPECT_EQ(BD().ConsultarValor("SELECT group_concat(nCodRubro) FROM (SELECT nCodRubro FROM [0719Det] "
                                  "ORDER BY nRubro)")
                  .toString(),
              "111,112");
    EXPECT_EQ(Cantidad("InicioActiv"), 1);
}

// What the form's print would refuse, and a taxpayer another user deleted
// after the load, are refused at the save: nothing of the four steps is
// stored and "Im&primir" stays off.
TEST_F(Frmp110a, UnaGrabacionQueNoSePodriaImprimirNoGrabaNada) {
    const QVariant cuit(QString(CuitA).toLongLong());
    Sql("INSERT INTO [0719Call] VALUES (12345, 'LARGA')");
    struct Caso {
        const char* nombre;
        std::function<void()> antes;   // once the form is complete
        QString texto;                 // the one box
        const char* caja;              // the box flashed; null: the form has none
        QString razon = QStringLiteral("PEREZ JUAN");   // the taxpayer's name as stored before the load
    };
    const QList<Caso> casos{
        {"un código de calle de cinco cifras",
         [&] {
             Pestana(frmp110a::PaginaDomicilio);
             Escribir(w<QLineEdit>("msknCodCalleR"), "12345");
         },
         "El valor de «Calle» no cabe en el formulario; no se grabó.\rEl campo nCodCalleR («12345», 5 caracteres) no "
         "cabe en sus 4 posiciones.",
         "msknCodCalleR"},
        // The name as an older version stored it: a text refused for what it
        // holds, not a value too long; it is kept as it was.
        {"un nombre guardado con un carácter que Windows-1252 no tiene", [] {},
         "Un texto no puede ir tal como está en el formulario; no se grabó.\rEl campo cRazSoc tiene un carácter que "
         "Windows-1252 no tiene (U+0141) en la posición 10.",
         nullptr, QString::fromUtf8("PEREZ JUA\u0141")},
        {"un contribuyente que otro usuario eliminó",
         [&] {
             BaseDatos otra;
             otra.Abrir(rutaBase, ClaveBDPrueba());
             otra.Ejecutar("DELETE FROM [0719Con] WHERE nCuit = ?", {cuit});
         },
         "Contribuyente no encontrado.", "mskCuit"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Sql("UPDATE [0719Con] SET cRazSoc = ? WHERE nCuit = ?", {c.razon, cuit});
        Abrir();
        Completar(c.razon);
        c.antes();
        dialogos->cajas.clear();
        w<QPushButton>("cmdActualizar")->click();
        EXPECT_EQ(Textos(), QStringList{c.texto});
        if (c.caja) {
            EXPECT_EQ(QApplication::focusWidget(), w(c.caja));
        }
        EXPECT_FALSE(w<QPushButton>("cmdImprimir")->isEnabled());
        EXPECT_EQ(Cantidad("InicioActiv") + Cantidad("0719Det") + Cantidad("ContSocio") + Cantidad("ContribImpuesto"), 0);
        // The stored name as it was, where the taxpayer is still there.
        EXPECT_EQ(BD().ConsultarValor("SELECT IFNULL((SELECT cRazSoc FROM [0719Con] WHERE nCuit = ?), ?)", {cuit, c.razon})
                      .toString(),
                  c.razon);
        EXPECT_FALSE(BD().EnTransaccion());
    }
}

// The lists' answers through the window and where the focus goes after each;
// a locality answer is taken only once a locality list was opened, into the
// box it was opened for.
TEST_F(Frmp110a, RespuestasDeLasListasYFocoAlActivarse) {
    const auto responder = [] { AlAbrirseModal<ListaSeleccion>([](ListaSeleccion* l) { l->Responder(); }); };
    const QString localidad =
        SeleccionPortapapeles::Armar(SeleccionPortapapeles::EtiquetaLocalidad, {"5", "CAPITAL", "5000", "CORDOBA"});
    Portapapeles::PonerTexto(localidad);
    ventana->AlActivarse();
    EXPECT_EQ(Portapapeles::Texto(), localidad) << "ninguna lista de localidades abierta";
    Portapapeles::Limpiar();

    responder();
    QTest::mousePress(w<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
    QTest::mouseRelease(w<QToolButton>("cmdSeleccionar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(w<CajaMascara>("mskCuit")->digitos(), CuitA);
    EXPECT_EQ(w<QLabel>("lblContribuyente")->text(), "PEREZ JUAN");
    EXPECT_EQ(QApplication::focusWidget(), w("mskCuit"));

    responder();
    QTest::keyClick(w<QLineEdit>("txtcTelR"), Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w<QLineEdit>("txtcNomCalleR")->text(), "SAN MARTIN");
    EXPECT_EQ(QApplication::focusWidget(), w("txtcNomCalleR"));

    responder();
    QTest::keyClick(w<QLineEdit>("txtcTelR"), Qt::Key_L, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w<CajaMascara>("msknCodLocR")->digitos(), "5");
    EXPECT_EQ(QApplication::focusWidget(), w("cmdSiguiente"));

    Pestana(frmp110a::PaginaForma);
    w<QComboBox>("cbonForJuridica")->setCurrentIndex(4);
    responder();
    QTest::keyClick(w<QLineEdit>("msknQLocales"), Qt::Key_R, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w<CajaMascara>("msknLocaRegCom")->digitos(), "5");
    EXPECT_EQ(w<QLabel>("lblLocaRegCom")->text(), "CAPITAL");
    EXPECT_EQ(QApplication::focusWidget(), w("cbonTipoIVA"));
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

// The frame's edge cases: the CUIT box, the street and locality look-ups,
// the tabs' buttons at their ends.
TEST_F(Frmp110a, CasosDelMarco) {
    auto* cuit = w<QLineEdit>("mskCuit");
    Escribir(cuit, CuitA);
    Escribir(w<QLineEdit>("txtcTelR"), "4223344");
    // One digit changed: name and fields emptied at once, the CUIT kept.
    cuit->setFocus();
    cuit->setCursorPosition(cuit->text().size());
    QTest::keyClick(cuit, Qt::Key_Backspace);
    EXPECT_TRUE(w<QLabel>("lblContribuyente")->text().isEmpty());
    EXPECT_TRUE(w<QLineEdit>("txtcTelR")->text().isEmpty());
    EXPECT_EQ(w<CajaMascara>("mskCuit")->digitos(), QString(CuitA).left(10));
    // A wrong check digit, then a valid CUIT that is no registered taxpayer.
    dialogos->responder(vbOK).responder(vbOK);
    Escribir(cuit, "20123456787");
    Escribir(cuit, "30712345671");
    EXPECT_EQ(Textos(), (QStringList{"C.U.I.T. inválido.", "Contribuyente no encontrado."}));
    EXPECT_EQ(dialogos->cajas.at(0).titulo, "Iniciación de Actividades");
    EXPECT_EQ(dialogos->cajas.at(1).icono, Icono::Critico);
    EXPECT_EQ(QApplication::focusWidget(), cuit);
    dialogos->cajas.clear();
    Escribir(cuit, CuitA);
    ASSERT_EQ(w<QLabel>("lblContribuyente")->text(), "PEREZ JUAN");

    struct Calle {
        const char* nombre;
        const char* codigo;
        const char* queda;
    };
    const Calle calles[] = {{"codigo 0: el nombre escrito queda", "0", "MI CALLE"},
                            {"codigo vacio: el nombre escrito queda", "", "MI CALLE"},
                            {"codigo que no existe: nombre vacio", "77", ""},
                            {"codigo mayor que 32767: nombre vacio", "40000", ""},
                            {"codigo existente: su nombre", "10", "SAN MARTIN"}};
    for (const Calle& c : calles) {
        SCOPED_TRACE(c.nombre);
        w<QLineEdit>("txtcNomCalleR")->setText("MI CALLE");
        Escribir(w<QLineEdit>("msknCodCalleR"), c.codigo);
        EXPECT_EQ(w<QLineEdit>("txtcNomCalleR")->text(), c.queda);
    }
    Escribir(w<QLineEdit>("msknCodLocR"), "5");
    EXPECT_EQ(w<QLabel>("lblcNomProvR")->text(), "CORDOBA");
    Escribir(w<QLineEdit>("msknCodLocR"), "99");
    EXPECT_TRUE(w<CajaMascara>("msknCodLocR")->digitos().isEmpty()) << "localidad no encontrada";
    EXPECT_TRUE(w<QLabel>("lblcNomLocR")->text().isEmpty());

    auto* anterior = w<QPushButton>("cmdAnterior");
    auto* siguiente = w<QPushButton>("cmdSiguiente");
    Pestana(frmp110a::PaginaDomicilio);
    EXPECT_FALSE(anterior->isEnabled());
    EXPECT_TRUE(siguiente->isEnabled());
    for (int i = 0; i < 3; ++i)
        siguiente->click();
    EXPECT_EQ(ventana->findChild<QTabBar*>("TabStrip")->currentIndex(), frmp110a::PaginaSocios);
    EXPECT_FALSE(siguiente->isEnabled());
    EXPECT_TRUE(anterior->isEnabled());
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

// Return moves on from a page's last field past "< Anterior" and "Siguiente >"
// on every page that has both, and turns no page; the Space bar presses the
// button in front of it.
TEST_F(Frmp110a, EnterTrasElUltimoCampoDeUnaPaginaNoLaCambiaYEspacioPulsaElBoton) {
    Escribir(w<QLineEdit>("mskCuit"), CuitA);
    ASSERT_EQ(w<QLabel>("lblContribuyente")->text(), "PEREZ JUAN");
    auto* pestanas = ventana->findChild<QTabBar*>("TabStrip");
    auto* anterior = w<QPushButton>("cmdAnterior");
    auto* siguiente = w<QPushButton>("cmdSiguiente");
    for (const int pagina : {frmp110a::PaginaForma, frmp110a::PaginaActividades, frmp110a::PaginaSocios}) {
        SCOPED_TRACE(pagina);
        Pestana(pagina);
        // The page's last field: the one Shift+Tab reaches from "< Anterior".
        anterior->setFocus(Qt::TabFocusReason);
        QTest::keyClick(anterior, Qt::Key_Backtab, Qt::ShiftModifier);
        QWidget* ultimo = QApplication::focusWidget();
        ASSERT_NE(ultimo, anterior);
        QTest::keyClick(ultimo, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), anterior) << ultimo->objectName().toStdString();
        QTest::keyClick(anterior, Qt::Key_Return);
        EXPECT_EQ(pestanas->currentIndex(), pagina);
        if (pagina != frmp110a::PaginaSocios) {
            EXPECT_EQ(QApplication::focusWidget(), siguiente);
            QTest::keyClick(siguiente, Qt::Key_Return);
            EXPECT_EQ(pestanas->currentIndex(), pagina);
        }
    }
    anterior->setFocus(Qt::TabFocusReason);
    QTest::keyClick(anterior, Qt::Key_Space);
    EXPECT_EQ(pestanas->currentIndex(), frmp110a::PaginaActividades);
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join('|').toStdString();
}

// Twelve stored activities through form 2263: the first ten on screen (one
// word about the rest, at load), the save rewrites those ten and keeps the
// two it never showed as they were stored.
TEST_F(Frmp110a, MasDeDiezActividadesLasNoMostradasQuedanComoEstaban) {
    ASSERT_NO_FATAL_FAILURE(DoceActividadesYCompletar());
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(dialogos->cajas[0].titulo, ventana->windowTitle());
    w<QPushButton>("cmdActualizar")->click();
    EXPECT_EQ(Textos(), QStringList{aviso});
    EXPECT_EQ(Cantidad("0719Det"), 12);
    EXPECT_EQ(Cantidad("0719Det", "nCodRubro = 201"), 0);
    EXPECT_EQ(Cantidad("0719Det", "nCodRubro = 111 AND nRubro = 1"), 1);
    EXPECT_EQ(Cantidad("0719Det", "nCodRubro IN (211, 212) AND nMontoImp = 50 AND nRubro = nCodRubro - 200"), 2);
}

// A code stored beyond the tenth, typed back into a row freed in the grid:
// the save rewrites it at its new position, and the one still not shown
// stays as stored.
TEST_F(Frmp110a, UnCodigoNoMostradoTecleadoEnLaGrillaSeGuardaEnSuNuevaFila) {
    ASSERT_NO_FATAL_FAILURE(DoceActividadesYCompletar());
    Pestana(frmp110a::PaginaActividades);
    SelectorActividades* sel = ventana->selector();
    sel->EliminarFilaActividad(0);
    ASSERT_EQ(sel->msknCodRubro(8)->text(), "210");
    ASSERT_TRUE(sel->msknCodRubro(9)->text().isEmpty());
    Escribir(sel->msknCodRubro(9), "211");
    ASSERT_EQ(sel->msknCodRubro(9)->text(), "211");
    w<QPushButton>("cmdActualizar")->click();
    EXPECT_EQ(Textos(), QStringList{aviso});
    EXPECT_EQ(Cantidad("0719Det"), 11);
    EXPECT_EQ(Cantidad("0719Det", "nCodRubro IN (111, 201)"), 0);
    EXPECT_EQ(Cantidad("0719Det", "nCodRubro = 211 AND nRubro = 10"), 1);
    EXPECT_EQ(Cantidad("0719Det", "nCodRubro = 212 AND nMontoImp = 50 AND nRubro = 12"), 1);
}

// The window is as high as the page that needs most and no higher, so no page
// (the first, the domicile, above all) is left with room it does not need;
// each page shows every control without scrolling, and the tax list every tax
// (the list as high as its rows).
TEST_F(Frmp110a, ComoMuchoLoQueNecesitaLaPaginaMayorYCadaPaginaEntera) {
    Pestana(frmp110a::PaginaForma);
    w<QComboBox>("cbonForJuridica")->setCurrentIndex(4);   // a company: the partners' page shows its rows
    auto* pila = w<QStackedWidget>("");
    ASSERT_NE(pila, nullptr);
    int necesita = 0;
    for (const auto& p : PaginasFormulario) {
        SCOPED_TRACE(p.nombre);
        Pestana(p.pagina);
        QApplication::processEvents();
        auto* panel = qobject_cast<QScrollArea*>(pila->currentWidget());
        ASSERT_NE(panel, nullptr);
        QWidget* pagina = panel->widget();
        necesita = std::max(necesita, pagina->minimumSizeHint().height());
        EXPECT_GE(panel->viewport()->height(), pagina->minimumSizeHint().height());
        EXPECT_FALSE(panel->verticalScrollBar()->isVisible());
        EXPECT_FALSE(panel->horizontalScrollBar()->isVisible());
    }
    EXPECT_EQ(pila->height(), necesita);

    Pestana(frmp110a::PaginaForma);
    QApplication::processEvents();
    auto* lista = w<QListWidget>("lstImpuesto");
    ASSERT_EQ(lista->count(), 7);
    for (int i = 0; i < lista->count(); ++i)
        EXPECT_TRUE(lista->viewport()->rect().contains(lista->visualItemRect(lista->item(i))))
            << lista->item(i)->text().toStdString();
    // No more than a row's room below the last one making the page, and the window, higher.
    EXPECT_LE(lista->viewport()->height(),
              lista->visualItemRect(lista->item(lista->count() - 1)).bottom() + 1 + lista->sizeHintForRow(0));
}

// Ticking the Zeroze tax shows the "Tipo agente Zeroze" frame on its page: the
// window grows as the page now asks (within the smallest screen's limit), the
// page shows whole without scrolling, and unticking it gives the room back.
TEST_F(Frmp110a, UnMarcoQueApareceAgrandaLaVentanaYLaPaginaNoSeDesplaza) {
    Pestana(frmp110a::PaginaForma);
    QApplication::processEvents();
    auto* pila = w<QStackedWidget>("");
    ASSERT_NE(pila, nullptr);
    auto* panel = qobject_cast<QScrollArea*>(pila->currentWidget());
    ASSERT_NE(panel, nullptr);
    const QSize antes = ventana->size();
    auto* marco = w<QWidget>("FrmSello");
    ASSERT_NE(marco, nullptr);
    ASSERT_FALSE(marco->isVisible());
    struct {
        const char* nombre;
        Qt::CheckState marca;
        bool marcoVisible;
    } pasos[] = {{"marcado", Qt::Checked, true}, {"desmarcado", Qt::Unchecked, false}};
    auto* lista = w<QListWidget>("lstImpuesto");
    for (const auto& paso : pasos) {
        SCOPED_TRACE(paso.nombre);
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->data(Qt::UserRole).toInt() == ImpuestoSellos)
                lista->item(i)->setCheckState(paso.marca);
        QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_EQ(marco->isVisible(), paso.marcoVisible);
        QWidget* pagina = panel->widget();
        EXPECT_GE(panel->viewport()->height(), pagina->minimumSizeHint().height());
        EXPECT_FALSE(panel->verticalScrollBar()->isVisible());
        if (paso.marcoVisible) {
            EXPECT_TRUE(panel->viewport()->rect().contains(QRect(marco->mapTo(panel->viewport(), QPoint()), marco->size())));
        }
        EXPECT_LE(ventana->height(), TamanoMaximoVentana().height());
        EXPECT_LE(ventana->width(), TamanoMaximoVentana().width());
        if (paso.marcoVisible) {
            EXPECT_GT(ventana->height(), antes.height());
        } else {
            EXPECT_EQ(ventana->size(), antes);
        }
    }
}

// With a font that makes its pages taller than the smallest supported screen
// (1024 x 768) leaves, no page brought to the front (the taxes' page with the
// Zeroze frame shown, the tallest, above all) takes the window past that bound.
TEST_F(Frmp110a, ConLetraGrandeNingunaPaginaLlevaLaVentanaMasAllaDeLaPantallaMasChica) {
    ventana.reset();
    const LetraPrueba grande(30);
    Abrir();
    Pestana(frmp110a::PaginaForma);
    w<QComboBox>("cbonForJuridica")->setCurrentIndex(4);   // a company: the partners' page shows its rows
    Marcar(ImpuestoSellos);
    QApplication::processEvents();
    ASSERT_TRUE(w<QWidget>("FrmSello")->isVisible());
    for (const auto& p : PaginasFormulario) {
        SCOPED_TRACE(p.nombre);
        Pestana(p.pagina);
        QApplication::processEvents();
        QApplication::processEvents();
        // 16 px of frame borders; 80 px of caption, lower border and task bar.
        EXPECT_LE(ventana->height(), 768 - 80);
        EXPECT_LE(ventana->width(), 1024 - 16);
    }
    ventana.reset();   // while its font lives
}
