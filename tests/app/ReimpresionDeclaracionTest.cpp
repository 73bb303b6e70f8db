// A direct return saved in its window, the taxpayer's activities then changed
// through the registry's own windows (the taxpayer window, form 2267), and the
// return printed again from its print window to the program's PDF printer:
// the symbol and the payment code read from the PDF are those of the return
// as saved, or the reprint is refused with its message and nothing printed.
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "PaginasEmitidasPrueba.h"
#include "PruebaVentana.h"
#include "RelojPrueba.h"
#include "core/Globales.h"
#include "direct_return/frmp210a.h"
#include "direct_return/frmp310.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Ini.h"
#include "registry/SelectorActividades.h"
#include "registry/frmP110b.h"
#include "registry/frmp110.h"

namespace {

constexpr const char* Cuit = "20123456786";

// The catalogue, the taxpayer with what form 2267 reads, the due date of March 2024.
const char* Datos = R"(
INSERT INTO Categorias VALUES ('A', 'Agricultura');
INSERT INTO DivisionCategorias VALUES ('A', 11, 'Cultivos');
INSERT INTO [0719Rub] VALUES (111, 'Cultivo de cereales', 3.5, 11), (113, 'Cultivo de frutas', 2, 11),
    (100, 'Semillas', 1, 11), (201, 'Rubro 201', 1.5, 11), (202, 'Rubro 202', 1.5, 11), (203, 'Rubro 203', 1.5, 11),
    (204, 'Rubro 204', 1.5, 11), (205, 'Rubro 205', 1.5, 11), (206, 'Rubro 206', 1.5, 11), (207, 'Rubro 207', 1.5, 11),
    (208, 'Rubro 208', 1.5, 11), (209, 'Rubro 209', 1.5, 11), (210, 'Rubro 210', 1.5, 11);
INSERT INTO [0719Call] VALUES (10, 'SAN MARTIN');
INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA');
INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, cEstPostal, cTel,
    nCodLoc, cTipoCont) VALUES (20123456786, 'PEREZ JUAN', 10, 'SAN MARTIN', 12, ' ', ' ', ' ', '', '', 5, 'D');
INSERT INTO [0719ParAgen] (nCuit, nSellTipo) VALUES (20123456786, 2);
INSERT INTO InicioActiv (nCuit, nCodCalleR, cNomCalleR, nNroDomR, nCodLocR, nQEmpl, nTipoIva)
    VALUES (20123456786, 10, 'SAN MARTIN', 1500, 5, 12, 2);
INSERT INTO Impuesto VALUES (1, 'Ingresos Brutos'), (2, 'Fondo para Salud Pública'), (3, 'Inmobiliario');
INSERT INTO ContribImpuesto VALUES (20123456786, 1);
INSERT INTO [0719CalFis] (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag) VALUES (1, 3, 202403, 6, '2024-04-18');
INSERT INTO [0719Pref] (nPorcRec) VALUES (3);
)";

// Two activities placed by the taxpayer window.
const char* DosActividades = "INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota) "
                             "VALUES (20123456786, 111, 1, 3.5), (20123456786, 113, 2, 2)";
// Ten placed by the taxpayer window and an eleventh given by form 2267 (no
// place): the return declares the ten, the eleventh sorts after them.
const char* OnceActividades =
    "INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota) VALUES (20123456786, 201, 1, 1.5), "
    "(20123456786, 202, 2, 1.5), (20123456786, 203, 3, 1.5), (20123456786, 204, 4, 1.5), (20123456786, 205, 5, 1.5), "
    "(20123456786, 206, 6, 1.5), (20123456786, 207, 7, 1.5), (20123456786, 208, 8, 1.5), (20123456786, 209, 9, 1.5), "
    "(20123456786, 210, 10, 1.5), (20123456786, 100, NULL, 1)";

const QString MensajeRegistroCambiado = QStringLiteral(
    "La declaración se grabó sin sus renglones y las actividades del contribuyente cambiaron desde entonces. "
    "Ábrala en la Declaración Jurada («Declaraciones Juradas | DDJJ Contribuyente Directo») y grábela de nuevo.");
const QString MensajeSinRenglones = QStringLiteral(
    "La declaración se grabó sin sus renglones; las actividades del contribuyente todavía dan lo que declaró. "
    "Ábrala en la Declaración Jurada («Declaraciones Juradas | DDJJ Contribuyente Directo») y grábela de nuevo "
    "para guardarlos con ella.");

// What one reprint gave: the messages shown and, when a PDF was written, its
// symbol, its payment code and the text of its first page (the listed lines).
struct Reimpresion {
    QStringList mensajes;
    bool impresa = false;
    QByteArray simbolo, codigoPago;
    QString texto;
};

class ReimpresionDeclaracion : public PruebaVentana {
public:
    ReimpresionDeclaracion() { opciones.sql = Datos; }
    void SetUp() override {
        PruebaVentana::SetUp();
        PrepararInformes({"crppsi2201.rpt", "crppsi2201a.rpt"});
        ASSERT_TRUE(EscribirIni("ZRT-ZEROZE", "ImpresoraPDF", ruta("pdf")));
        relojPrueba->momento = QDateTime(QDate(2024, 4, 10), QTime(10, 0));
        dialogos->responderSiempre(vbOK);
    }

    // The control of a window's array (objectName and its "Index").
    template <class T = QLineEdit>
    static T* Elemento(QWidget* ventana, const char* nombre, int indice) {
        for (T* c : ventana->findChildren<T*>(nombre))
            if (c->property("Index").toInt() == indice)
                return c;
        ADD_FAILURE() << nombre << "(" << indice << ")";
        return nullptr;
    }

    // The return window loaded on March 2024, on its activities' page.
    void AbrirMarzo(frmp210a& v) {
        ASSERT_TRUE(MostrarActiva(&v));
        Escribir(Control<QLineEdit>(&v, "mskCuit"), Cuit);
        Escribir(Control<QLineEdit>(&v, "mskAno"), "2024");
        Escribir(Control<QLineEdit>(&v, "mskMes"), "03");
        ASSERT_TRUE(v.Cargada()) << Textos().join('|').toStdString();
        Control<QPushButton>(&v, "cmdSiguiente")->click();
    }

    // The return of March 2024 typed and saved in its window: a base for each row given.
    void GuardarDeclaracion(const QList<std::pair<int, const char*>>& bases) {
        frmp210a v;
        ASSERT_NO_FATAL_FAILURE(AbrirMarzo(v));
        for (const auto& [fila, base] : bases)
            Escribir(Elemento(&v, "txtMonto", fila), base);
        // As "Actuali&zar" is once something changed.
        auto* actualizar = Control<QPushButton>(&v, "cmdActualizar");
        actualizar->setEnabled(true);
        actualizar->click();
        ASSERT_TRUE(Control<QPushButton>(&v, "cmdImprimir")->isEnabled()) << Textos().join('|').toStdString();
    }

    // The taxpayer looked up in its window and saved again as it stands.
    void GrabarDeNuevoElContribuyente() {
        frmp110 v;
        ASSERT_TRUE(MostrarActiva(&v));
        v.AlActivarse();
        Escribir(Control<QLineEdit>(&v, "MECuit"), Cuit);
        auto* modificar = Control<QPushButton>(&v, "CmdModificar");
        ASSERT_TRUE(modificar->isEnabled());
        QTest::mouseClick(modificar, Qt::LeftButton);
    }

    // Form 2267 of the taxpayer: `declarar` on its activity rows (in code order), then saved.
    void Formulario2267(const std::function<void(SelectorActividades*)>& declarar) {
        frmP110b v;
        ASSERT_TRUE(MostrarActiva(&v));
        v.AlActivarse();
        Escribir(Control<QLineEdit>(&v, "mskCuit"), Cuit);
        Control<QTabBar>(&v, "TabStrip")->setCurrentIndex(frmP110b::PaginaActividades);
        declarar(v.selector());
        Control<QPushButton>(&v, "cmdActualizar")->click();
        EXPECT_TRUE(Control<QPushButton>(&v, "cmdImprimir")->isEnabled()) << Textos().join('|').toStdString();
    }

    QStringList Pdfs() const {
        static const QRegularExpression declaracion(QStringLiteral("^crppsi2201-\\d+\\.pdf$"));
        return QDir(ruta("pdf")).entryList({QStringLiteral("*.pdf")}).filter(declaracion);
    }

    // March 2024 printed again from the print window ("Imprimir": the PDF printer).
    Reimpresion Reimprimir() {
        const QStringList antes = Pdfs();
        dialogos->cajas.clear();
        {
            frmp310 v;
            EXPECT_TRUE(MostrarActiva(&v));
            Escribir(Control<QLineEdit>(&v, "MECuit"), Cuit);
            Escribir(Control<QLineEdit>(&v, "mskAno"), "2024");
            Escribir(Control<QLineEdit>(&v, "mskMes"), "3");
            EXPECT_TRUE(v.Declaracion()->Cargada()) << Textos().join('|').toStdString();
            Control<QPushButton>(&v, "CmdImprimir")->click();
        }
        Reimpresion r;
        r.mensajes = Textos();
        QStringList nuevos = Pdfs();
        for (const QString& p : antes)
            nuevos.removeAll(p);
        if (nuevos.isEmpty())
            return r;
        EXPECT_EQ(nuevos.size(), 1);
        r.impresa = true;
        const QString pdf = ruta("pdf/" + nuevos.first());
        QProcess png;
        png.start("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", pdf, pdf + ".pagina"});
        png.waitForFinished();
        const QImage pagina(pdf + ".pagina.png");
        QProcess texto;
        texto.start("pdftotext", {"-layout", "-l", "1", pdf, "-"});
        texto.waitForFinished();
        r.texto = QString::fromUtf8(texto.readAllStandardOutput());
        r.simbolo = LectorBarras::Leer(pagina, ZXing::BarcodeFormat::PDF417);
        r.codigoPago = LectorBarras::Leer(pagina, ZXing::BarcodeFormat::Code128);
        return r;
    }
};

// One row per change of the registry after the save; the return as saved is
// what its first reprint decodes to, each declared line as typed.
TEST_F(ReimpresionDeclaracion, UnCambioDeLasActividadesNoCambiaLaDeclaracionReimpresa) {
    struct Caso {
        const char* nombre;
        const char* actividades;
        QList<std::pair<int, const char*>> bases;
        QList<CampoPayload> renglones;   // the lines as saved, in the symbol
        QStringList listadas;            // the activities the form's list shows
        std::function<void(ReimpresionDeclaracion*)> cambiar;
        const char* cambiado;   // what the change left in 0719Det: one row meets it
    };
    const QString vacio = QString(6, ' ') + QString(26, '0');
    const QList<CampoPayload> dosRenglones{
        {"renglon 1", 60, 32, "   111" + N("100000", 11) + "0350" + N("3500", 11)},
        {"renglon 2", 92, 32, "   113" + N("50000", 11) + "0200" + N("1000", 11)},
        {"renglon 3", 124, 32, vacio}};
    const QStringList dosListadas{"Cultivo de cereales", "Cultivo de frutas"};
    const QList<Caso> casos{
        {"el contribuyente grabado de nuevo", DosActividades, {{0, "1000"}, {1, "500"}}, dosRenglones, dosListadas,
         [](ReimpresionDeclaracion* t) { t->GrabarDeNuevoElContribuyente(); }, "nCodRubro = 111 AND nMontoImp = 0"},
        {"el formulario 2267 cambia una alicuota", DosActividades, {{0, "1000"}, {1, "500"}}, dosRenglones, dosListadas,
         [](ReimpresionDeclaracion* t) {
             t->Formulario2267([](SelectorActividades* s) {
                 ASSERT_EQ(s->msknCodRubro(0)->digitos(), "111");
                 Escribir(s->txtAlicuota(0), "5");
             });
         },
         "nCodRubro = 111 AND nAlicuota = 5"},
        {"el formulario 2267 da de baja una actividad declarada", DosActividades, {{0, "1000"}, {1, "500"}},
         dosRenglones, dosListadas,
         [](ReimpresionDeclaracion* t) {
             t->Formulario2267([](SelectorActividades* s) {
                 ASSERT_EQ(s->msknCodRubro(1)->digitos(), "113");
                 s->cboAltaBajaAct(1)->setCurrentIndex(1);
             });
         },
         "nCodRubro = 111 AND NOT EXISTS (SELECT 1 FROM [0719Det] WHERE nCodRubro = 113)"},
        {"una undecima actividad pasa a ordenarse primera", OnceActividades, {{0, "1000"}, {9, "2000"}},
         {{"renglon 1", 60, 32, "   201" + N("100000", 11) + "0150" + N("1500", 11)},
          {"renglon 2", 92, 32, "   202" + N("0", 11) + "0150" + N("0", 11)},
          {"renglon 10", 348, 32, "   210" + N("200000", 11) + "0150" + N("3000", 11)}},
         {"Rubro 201", "Rubro 210"},
         [](ReimpresionDeclaracion* t) { t->GrabarDeNuevoElContribuyente(); }, "nCodRubro = 100 AND nRubro = 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* tabla : {"0719Bol", "0719BolDet", "0719Det"})
            Sql(QStringLiteral("DELETE FROM [%1]").arg(tabla));
        Sql(c.actividades);
        GuardarDeclaracion(c.bases);
        const Reimpresion guardada = Reimprimir();
        ASSERT_TRUE(guardada.impresa) << guardada.mensajes.join('|').toStdString();
        EXPECT_TRUE(guardada.mensajes.isEmpty()) << guardada.mensajes.join('|').toStdString();
        EXPECT_TRUE(PayloadCoincide(guardada.simbolo, LargoPayload201, c.renglones));
        for (const QString& nombre : c.listadas)
            EXPECT_TRUE(guardada.texto.contains(nombre)) << nombre.toStdString() << "\n" << guardada.texto.toStdString();
        EXPECT_FALSE(guardada.texto.contains("Semillas")) << "never declared";
        ASSERT_EQ(guardada.codigoPago.size(), LargoCodigoPago201 + 1);

        dialogos->cajas.clear();
        c.cambiar(this);
        ASSERT_EQ(Cantidad("0719Det", c.cambiado), 1) << Textos().join('|').toStdString();
        const Reimpresion despues = Reimprimir();
        ASSERT_TRUE(despues.impresa) << despues.mensajes.join('|').toStdString();
        EXPECT_TRUE(despues.mensajes.isEmpty()) << despues.mensajes.join('|').toStdString();
        EXPECT_EQ(despues.simbolo, guardada.simbolo);
        EXPECT_EQ(despues.codigoPago, guardada.codigoPago);
        EXPECT_EQ(despues.texto, guardada.texto);
    }
}

// A return stored before its lines were kept is never reprinted from the
// taxpayer's activities: nothing stored proves that they are the lines it
// declared (how many, in which order, a base-0 line's rate, the sum of the
// taxes), even when every figure agrees. Each change below once went through
// with the amounts it never declared; so does the registry left as it was.
// The refusal says the activities changed only where they no longer give the
// additional it stored. The return saved again in its window keeps its lines and prints.
TEST_F(ReimpresionDeclaracion, GuardadaSinRenglonesNoSeReimprimeDesdeElPadron) {
    // 111 at 1000 (35,00 of tax), 113 at 500 (10,00), 100 at 2 (0,04): an
    // additional of 4,50 with the line of 0,04 or without it.
    const char* TresActividades = "INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota) "
                                  "VALUES (20123456786, 111, 1, 3.5), (20123456786, 113, 2, 2), (20123456786, 100, 3, 2)";
    struct Caso {
        const char* nombre;
        const char* actividades;
        QList<std::pair<int, const char*>> bases;
        std::function<void(ReimpresionDeclaracion*)> cambiar;
        const char* cambiado;   // what the change left in 0719Det: one row meets it
        bool daLoGrabado;       // the rows left still give the stored additional
    };
    const auto alicuota = [](const char* nueva) {
        return [nueva](ReimpresionDeclaracion* t) {
            t->Formulario2267([nueva](SelectorActividades* s) { Escribir(s->txtAlicuota(0), nueva); });
        };
    };
    const auto sql = [this](const char* sentencia) {
        return [this, sentencia](ReimpresionDeclaracion*) { Sql(sentencia); };
    };
    const QList<std::pair<int, const char*>> dos{{0, "1000"}, {1, "500"}};
    const QList<Caso> casos{
        {"el padron como quedo", DosActividades, dos, [](ReimpresionDeclaracion*) {}, "nCodRubro = 111 AND nMontoImp = 1000",
         true},
        {"el contribuyente grabado de nuevo", DosActividades, dos,
         [](ReimpresionDeclaracion* t) { t->GrabarDeNuevoElContribuyente(); }, "nCodRubro = 111 AND nMontoImp = 0", false},
        {"el formulario 2267 cambia una alicuota", DosActividades, dos, alicuota("5"), "nCodRubro = 111 AND nAlicuota = 5",
         false},
        // 0.35 of tax becomes 0.36: the additional, to the cent, stays 1.04.
        {"una alicuota cambiada que deja el adicional", DosActividades, {{0, "10"}, {1, "500"}}, alicuota("3.6"),
         "nCodRubro = 111 AND nAlicuota = 3.6", true},
        {"un renglon de 0,04 dado de baja", TresActividades, {{0, "1000"}, {1, "500"}, {2, "2"}},
         sql("DELETE FROM [0719Det] WHERE nCodRubro = 100"), "nCodRubro = 113 AND nImpuesto = 10", true},
        {"una actividad nunca declarada agregada en base 0", DosActividades, dos,
         sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nAlicuota) VALUES (20123456786, 100, 1)"),
         "nCodRubro = 100 AND nMontoImp = 0", true},
        {"un renglon declarado en base 0 dado de baja", TresActividades, dos,
         sql("DELETE FROM [0719Det] WHERE nCodRubro = 100"), "nCodRubro = 113 AND nImpuesto = 10", true},
        {"otra alicuota en un renglon de base 0", TresActividades, dos,
         sql("UPDATE [0719Det] SET nAlicuota = 7 WHERE nCodRubro = 100"), "nCodRubro = 100 AND nAlicuota = 7", true},
        {"otro orden", DosActividades, dos, sql("UPDATE [0719Det] SET nRubro = 3 - nRubro"),
         "nCodRubro = 111 AND nRubro = 2", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh return each time: the previous case's, without its lines, is never replaced unasked.
        for (const char* tabla : {"0719Bol", "0719Det"})
            Sql(QStringLiteral("DELETE FROM [%1]").arg(tabla));
        Sql(c.actividades);
        GuardarDeclaracion(c.bases);
        Sql("DELETE FROM [0719BolDet]");
        dialogos->cajas.clear();
        c.cambiar(this);
        ASSERT_EQ(Cantidad("0719Det", c.cambiado), 1) << Textos().join('|').toStdString();
        const Reimpresion r = Reimprimir();
        EXPECT_FALSE(r.impresa);
        ASSERT_EQ(r.mensajes, QStringList{c.daLoGrabado ? MensajeSinRenglones : MensajeRegistroCambiado});
        EXPECT_EQ(dialogos->cajas[0].titulo, "Impresión Formulario  201");
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
    }

    // Saved again, it keeps its lines: the reprint is the return as typed.
    Sql("DELETE FROM [0719Det]");
    Sql(DosActividades);
    GuardarDeclaracion({{0, "1000"}, {1, "500"}});
    const Reimpresion guardada = Reimprimir();
    ASSERT_TRUE(guardada.impresa) << guardada.mensajes.join('|').toStdString();
    EXPECT_TRUE(guardada.mensajes.isEmpty()) << guardada.mensajes.join('|').toStdString();
    EXPECT_TRUE(PayloadCoincide(guardada.simbolo, LargoPayload201,
                                {{"renglon 1", 60, 32, "   111" + N("100000", 11) + "0350" + N("3500", 11)},
                                 {"renglon 2", 92, 32, "   113" + N("50000", 11) + "0200" + N("1000", 11)},
                                 {"lblAdicional", 402, 11, N("450", 11)}}));
}

// A return the previous version stored (its 0719Bol row with no 0719BolDet
// line, its amounts in 0719Det, as the migration brings it) opened in its
// window shows the registry's rows as proposed, beside the additional it
// stored. Left as it was, the registry gives that additional: the reprint
// says only that the lines were not kept, and the save asks nothing. Changed
// by form 2267, it gives another one: the reprint says so, and the save asks,
// naming both; No leaves every stored row as it was, Yes stores the figures of
// today's lines, which the reprint then carries.
TEST_F(ReimpresionDeclaracion, UnaDeclaracionSinRenglonesSeReemplazaSoloConElSiDelUsuario) {
    struct Caso {
        const char* nombre;
        std::function<void(ReimpresionDeclaracion*)> cambiar;
        bool cambiada;
        const char* adicionalHoy;           // what the proposed rows give
        QList<CampoPayload> reimpresa;      // the reprint after the save
        const char* total;                  // in cents, in the payment code
    };
    const QList<Caso> casos{
        {"el padron como quedo", [](ReimpresionDeclaracion*) {}, false, "4,50",
         {{"renglon 1", 60, 32, "   111" + N("100000", 11) + "0350" + N("3500", 11)},
          {"renglon 2", 92, 32, "   113" + N("50000", 11) + "0200" + N("1000", 11)},
          {"lblIngresos", 391, 11, N("4500", 11)},
          {"lblAdicional", 402, 11, N("450", 11)}},
         "4950"},
        {"el formulario 2267 cambia una alicuota",
         [](ReimpresionDeclaracion* t) {
             t->Formulario2267([](SelectorActividades* s) {
                 ASSERT_EQ(s->msknCodRubro(0)->digitos(), "111");
                 Escribir(s->txtAlicuota(0), "5");
             });
         },
         true, "6,00",
         {{"renglon 1", 60, 32, "   111" + N("100000", 11) + "0500" + N("5000", 11)},
          {"renglon 2", 92, 32, "   113" + N("50000", 11) + "0200" + N("1000", 11)},
          {"lblIngresos", 391, 11, N("6000", 11)},
          {"lblAdicional", 402, 11, N("600", 11)}},
         "6600"},
    };
    const QString pregunta = QStringLiteral(
        "La declaración grabada declara un Adicional 10%-Ley 3565 de 4,50; con las actividades de hoy sería de 6,00. "
        "¿Reemplazarla?");
    // Every stored row of the return, each value with its type, in its order.
    const auto guardado = [this] {
        QStringList filas;
        for (const char* tabla : {"0719Bol", "0719BolDet", "0719Det", "0719ReP"})
            BD().Recorrer(QStringLiteral("SELECT * FROM [%1] ORDER BY rowid").arg(tabla), {},
                          [&](const QStringList&, const QVariantList& f) {
                              QStringList valores;
                              for (const QVariant& v : f)
                                  valores << QString::fromLatin1(v.typeName()) + u'=' + v.toString();
                              filas << QString::fromLatin1(tabla) + u':' + valores.join(u'|');
                              return true;
                          });
        return filas;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* tabla : {"0719Bol", "0719BolDet", "0719Det"})
            Sql(QStringLiteral("DELETE FROM [%1]").arg(tabla));
        Sql(DosActividades);
        GuardarDeclaracion({{0, "1000"}, {1, "500"}});
        Sql("DELETE FROM [0719BolDet]");
        dialogos->cajas.clear();
        c.cambiar(this);
        const Reimpresion antes = Reimprimir();
        EXPECT_FALSE(antes.impresa);
        EXPECT_EQ(antes.mensajes, QStringList{c.cambiada ? MensajeRegistroCambiado : MensajeSinRenglones});

        dialogos->cajas.clear();
        frmp210a v;
        ASSERT_NO_FATAL_FAILURE(AbrirMarzo(v));
        auto* aviso = Control<QLabel>(&v, "lblSinRenglones");
        EXPECT_FALSE(aviso->isHidden());
        EXPECT_EQ(aviso->text(), QStringLiteral("Esta declaración se grabó sin sus renglones: los que se muestran los "
                                                "propone hoy el registro de actividades del contribuyente. La declaración "
                                                "grabada declara un Adicional 10%-Ley 3565 de 4,50; con estos renglones "
                                                "es de %1.")
                                     .arg(c.adicionalHoy));
        auto* actualizar = Control<QPushButton>(&v, "cmdActualizar");
        actualizar->setEnabled(true);
        if (c.cambiada) {
            const QStringList grabado = guardado();
            dialogos->responder(vbNo);
            actualizar->click();
            ASSERT_EQ(Textos(), QStringList{pregunta});
            EXPECT_EQ(dialogos->cajas[0].botones, Botones::SiNo);
            EXPECT_EQ(dialogos->cajas[0].icono, Icono::Pregunta);
            EXPECT_EQ(dialogos->cajas[0].titulo, "Formulario SI2201");
            EXPECT_EQ(guardado(), grabado) << "No keeps the stored return as it was";
            EXPECT_FALSE(Control<QPushButton>(&v, "cmdImprimir")->isEnabled());
            dialogos->cajas.clear();
            dialogos->responder(vbYes);
            actualizar->click();
            ASSERT_EQ(Textos(), QStringList{pregunta});
        } else {
            actualizar->click();
            EXPECT_EQ(Textos(), QStringList{}) << "nothing asked";
        }
        ASSERT_TRUE(Control<QPushButton>(&v, "cmdImprimir")->isEnabled()) << Textos().join('|').toStdString();
        EXPECT_EQ(Cantidad("0719BolDet"), 2);
        EXPECT_TRUE(aviso->isHidden()) << "its lines are stored now";

        const Reimpresion despues = Reimprimir();
        ASSERT_TRUE(despues.impresa) << despues.mensajes.join('|').toStdString();
        EXPECT_TRUE(despues.mensajes.isEmpty()) << despues.mensajes.join('|').toStdString();
        EXPECT_TRUE(PayloadCoincide(despues.simbolo, LargoPayload201, c.reimpresa));
        ASSERT_EQ(despues.codigoPago.size(), LargoCodigoPago201 + 1);
        EXPECT_EQ(despues.codigoPago.mid(20, 11), N(c.total, 11).toLatin1()) << despues.codigoPago.toStdString();
    }
}

// The return window opened again on the stored period shows the lines it
// declared, whatever the registry did since, and prints them without a
// refusal; a period never saved loads the taxpayer's activities as they are now.
TEST_F(ReimpresionDeclaracion, LaDeclaracionGuardadaSeAbreConSusRenglones) {
    Sql(DosActividades);
    GuardarDeclaracion({{0, "1000"}, {1, "500"}});
    Formulario2267([](SelectorActividades* s) { s->cboAltaBajaAct(1)->setCurrentIndex(1); });
    ASSERT_EQ(Cantidad("0719Det", "nCodRubro = 113"), 0);
    struct Caso {
        const char* nombre;
        const char* mes;
        QStringList codigos, bases;   // the rows shown
    };
    for (const Caso& c : {Caso{"el periodo guardado", "03", {"111", "113"}, {"1.000,00", "500,00"}},
                          Caso{"un periodo nuevo", "04", {"111", ""}, {"1.000,00", ""}}}) {
        SCOPED_TRACE(c.nombre);
        dialogos->cajas.clear();
        frmp210a v;
        ASSERT_TRUE(MostrarActiva(&v));
        Escribir(Control<QLineEdit>(&v, "mskCuit"), Cuit);
        Escribir(Control<QLineEdit>(&v, "mskAno"), "2024");
        Escribir(Control<QLineEdit>(&v, "mskMes"), c.mes);
        ASSERT_TRUE(v.Cargada()) << Textos().join('|').toStdString();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Elemento<QLabel>(&v, "lblnCodRubro", i)->text(), c.codigos[i]) << i;
            EXPECT_EQ(Elemento(&v, "txtMonto", i)->text(), c.bases[i]) << i;
        }
        EXPECT_TRUE(Control<QLabel>(&v, "lblSinRenglones")->isHidden()) << "nothing stored without its lines";
        if (QString(c.mes) == "03") {
            PaginasEmitidasPrueba emitidas;
            EXPECT_TRUE(v.Imprimir(0)) << Textos().join('|').toStdString();
            EXPECT_EQ(emitidas.Emisiones().size(), 1);
            EXPECT_TRUE(Textos().isEmpty()) << Textos().join('|').toStdString();
        }
    }
}

// A code the catalogue no longer holds still prints the line the return
// declared: its code and amounts on the page (the name blank), as the symbol
// carries it.
TEST_F(ReimpresionDeclaracion, UnCodigoQueElCatalogoPerdioSigueImpresoConSusImportes) {
    Sql(DosActividades);
    GuardarDeclaracion({{0, "1000"}, {1, "500"}});
    Sql("DELETE FROM [0719Rub] WHERE nCodRubro = 113");
    const Reimpresion r = Reimprimir();
    ASSERT_TRUE(r.impresa) << r.mensajes.join('|').toStdString();
    EXPECT_TRUE(r.mensajes.isEmpty()) << r.mensajes.join('|').toStdString();
    EXPECT_TRUE(PayloadCoincide(r.simbolo, LargoPayload201,
                                {{"renglon 1", 60, 32, "   111" + N("100000", 11) + "0350" + N("3500", 11)},
                                 {"renglon 2", 92, 32, "   113" + N("50000", 11) + "0200" + N("1000", 11)}}));
    for (const char* renglon : {R"(^\s*111\s+Cultivo de cereales\s+1\.000,00\s+3,50\s+35,00\s*$)",
                                R"(^\s*113\s+500,00\s+2,00\s+10,00\s*$)"})
        EXPECT_TRUE(QRegularExpression(renglon, QRegularExpression::MultilineOption).match(r.texto).hasMatch())
            << renglon << "\n" << r.texto.toStdString();
}

}  // namespace
