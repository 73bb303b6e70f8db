// Form 2263's window driven as a user would, offscreen, on a real database file.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include "BasePadron.h"
#include "DialogosPrueba.h"
#include "VistaPreviaPrueba.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "core/ayudantes/Controles.h"
#include "platform/ui/CajaMascara.h"
#include "registry/ImpresionInicio.h"
#include "registry/SelectorActividades.h"
#include "registry/frmp110a.h"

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
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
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
    void Completar() {
        Escribir(w<QLineEdit>("mskCuit"), CuitA);
        ASSERT_EQ(w<QLabel>("lblContribuyente")->text(), "PEREZ JUAN");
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
    QStringList Textos() const {
        QStringList t;
        for (const auto& c : dialogos->cajas)
            t << c.texto;
        return t;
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
    int paginas = 0;
    ContarYCerrarVistaPrevia(paginas);
    imprimir->click();
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_EQ(paginas, 1);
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
