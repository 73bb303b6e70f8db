// The kit's field table on a small window of its own: each kind of field
// built, named, shown, cleared, read back and checked in the table's order.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "DialogosPrueba.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/Importe.h"
#include "core/ventanas/TablaCampos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"

namespace {

// Each member below, except clave, is bound to one box of VentanaCampos by the builder that names
// it, so Mostrar fills the boxes from a row and Leer writes them back into one.
struct FilaPrueba {
    int clave = 0;   // not a field: reading the boxes leaves it
    QString nombre, cuit, tipo, total;
    qint64 documento = 0;
    int tipoDoc = 0;
    Importe monto;
    QDate fecha;
    bool activo = false;
    int anio = 0;
};

// Shown through TextoPantalla and read through Importe::Leer; text that does not parse reads as a
// default Importe instead of failing. Completa's "1234,5" shows as "1234,50".
const Formato<Importe> kImporte{[](const Importe& v) { return v.TextoPantalla(); },
                                [](const QString& t) { return Importe::Leer(t).value_or(Importe()); }};
// A zero year shows as an empty box, and toInt turns empty or non-numeric text back into 0, so a
// cleared year reads back as 0.
const Formato<int> kAnio{[](const int& v) { return v ? QString::number(v) : QString(); },
                         [](const QString& t) { return t.toInt(); }};

// Builds the rule that refuses a check: falla says whether it fails, mensaje is shown, and control
// is the box that takes the focus. Every table here is built with it, and tests also call it
// directly to make a window's own rules.
Regla Rechazo(std::function<bool()> falla, const QString& mensaje, QWidget* control) {
    Regla r;
    r.falla = std::move(falla);
    r.mensaje = mensaje;
    r.control = control;
    r.resaltar = false;
    return r;
}

// The order in which fields are declared here is the table's order. The tests below check that
// this order also decides ControlEn, the tab order and the order of checks. A field with a caption
// puts the caption in its cell and the box one column right; one without a caption puts the box in
// its own cell.
class VentanaCampos : public QWidget {
public:
    VentanaCampos() : campos(Rechazo) {
        using F = FilaPrueba;
        // With caption at (0,0), the box goes to (0,1) and spans 3 columns. Typed text is cut to
        // 10 characters and put in capitals, so "perez gomez sa" becomes "PEREZ GOME".
        campos.Texto(this, Campo("txtNombre", QStringLiteral("&Nombre:"), 0, 0).Columnas(3)
                               .Requerido(QStringLiteral("Ingrese el nombre.")),
                     SinColumna(10).EnMayusculas(), Miembro(&F::nombre));
        // The mask shows the row's "20123456786" as "20-12345678-6"; Miembro reads the text back
        // with the dashes.
        campos.Mascara(this, Campo("mskCuit", QStringLiteral("C.U.I.T.:"), 1, 0)
                                 .Requerido(QStringLiteral("Ingrese el C.U.I.T.")),
                       QStringLiteral("##-########-#"), Miembro(&F::cuit));
        campos.Monto(this, Campo("txtMonto", QStringLiteral("Monto:"), 1, 2), Miembro(&F::monto, kImporte));
        campos.Fecha(this, Campo("txtFecha", QStringLiteral("Fecha:"), 2, 0)
                               .Requerido(QStringLiteral("Ingrese la fecha.")),
                     Miembro(&F::fecha));
        // A list bound by text: a row holding "Factura B" selects index 1, and reading gives back
        // the selected item's text.
        campos.Lista(this, Campo("cboTipo", QStringLiteral("Tipo:"), 2, 2).Requerido(QStringLiteral("Elija el tipo.")),
                     {QStringLiteral("Factura A"), QStringLiteral("Factura B")}, Miembro(&F::tipo));
        // Without a caption there is no label to name it, so the accessible name is given. The
        // check fails below 1900, which includes an empty box (toInt gives 0). Only digits are
        // kept: "2a0x2" types as "202".
        campos.Texto(this, Campo("txtAnio", QString(), 3, 1).NombreAccesible(QStringLiteral("Año"))
                               .Comprueba({[](QWidget* c) { return TextoDe(c).toInt() < 1900; },
                                           QStringLiteral("Año inválido.")}),
                     SinColumna(4).SoloDigitos(), Miembro(&F::anio, kAnio));
        // Bound by index with an offset of 1: a row's tipoDoc 2 selects index 1 ("LC"), and
        // reading index 1 gives 2 again.
        campos.Lista(this, Campo("cboTipDoc", QStringLiteral("Documento:"), 3, 2), {QStringLiteral("DNI"), QStringLiteral("LC")},
                     IndiceDe(&F::tipoDoc, 1));
        // DigitosDe keeps only the digits: 20123456 shows as "20.123.456" and reads back as the
        // same number.
        campos.Mascara(this, Campo("mskDoc", QString(), 3, 4).NombreAccesible(QStringLiteral("Número")),
                       QStringLiteral("##.###.###"), DigitosDe(&F::documento));
        // The check box carries its own text, so it takes column 0 with no caption cell and no
        // accessible name from a caption.
        campos.Marca(this, Campo("chkActivo", QString(), 4, 0), QStringLiteral("&Activo"), Miembro(&F::activo));
        // SoloMostrar gives only a display function and an empty reader, so Leer leaves total
        // alone and the label does not count as reading the member.
        campos.Valor(this, Campo("lblTotal", QStringLiteral("Total:"), 4, 2), 12,
                     SoloMostrar(&F::total, Formato<QString>{[](const QString& v) { return v; }, {}}));
    }
    TablaCampos<FilaPrueba> campos;
};

// Every bound field holds a value that passes its check, so the verification test can break one or
// two fields at a time and know which check should fail.
FilaPrueba Completa() {
    FilaPrueba f;
    f.clave = 7;
    f.nombre = QStringLiteral("PEREZ");
    f.cuit = QStringLiteral("20123456786");
    f.monto = Importe::Leer(QStringLiteral("1234,5")).value();
    f.fecha = QDate(2026, 3, 31);
    f.tipo = QStringLiteral("Factura B");
    f.activo = true;
    f.anio = 2025;
    f.total = QStringLiteral("99,00");
    // With IndiceDe's offset of 1, this selects "LC", the list's second item.
    f.tipoDoc = 2;
    f.documento = 20123456;
    return f;
}

// The member initializer installs the test dialogs before each test body runs; TearDown removes
// them so a later test does not find them.
class TablaCamposPrueba : public ::testing::Test {
protected:
    void TearDown() override { instalarDialogos(nullptr); }
    // Focus checks need the window active; returns false if it never becomes so, and callers stop
    // the test on that.
    static bool MostrarActiva(QWidget* v) {
        v->show();
        QApplication::setActiveWindow(v);
        return QTest::qWaitForWindowActive(v);
    }
    DialogosPrueba* dialogos = &DialogosPrueba::instalar();
};

}  // namespace

// Each kind is its control, named for a screen reader by its caption (or its
// own name), in its cell with the caption in the cell before it.
TEST_F(TablaCamposPrueba, CadaClaseDeCampoSeConstruyeNombradaYEnSuLugar) {
    VentanaCampos v;
    auto* g = qobject_cast<QGridLayout*>(v.layout());
    ASSERT_NE(g, nullptr);
    struct Caso {
        const char* nombre;
        const char* clase;
        int fila, columna, columnas;
        QString nombreAccesible;
    };
    const Caso casos[] = {
        {"txtNombre", "QLineEdit", 0, 1, 3, QStringLiteral("Nombre:")},
        {"mskCuit", "CajaMascara", 1, 1, 1, QStringLiteral("C.U.I.T.:")},
        {"txtMonto", "CajaImporte", 1, 3, 1, QStringLiteral("Monto:")},
        {"txtFecha", "CajaFecha", 2, 1, 1, QStringLiteral("Fecha:")},
        {"cboTipo", "QComboBox", 2, 3, 1, QStringLiteral("Tipo:")},
        {"txtAnio", "QLineEdit", 3, 1, 1, QStringLiteral("Año")},
        {"cboTipDoc", "QComboBox", 3, 3, 1, QStringLiteral("Documento:")},
        {"mskDoc", "CajaMascara", 3, 4, 1, QStringLiteral("Número")},
        {"chkActivo", "QCheckBox", 4, 0, 1, QString()},
        {"lblTotal", "QLabel", 4, 3, 1, QString()},
    };
    // The case table and the field table must have the same size so that index i names the same
    // field in both.
    ASSERT_EQ(v.campos.Cantidad(), static_cast<int>(std::size(casos)));
    for (int i = 0; i < v.campos.Cantidad(); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nombre);
        QWidget* w = v.findChild<QWidget*>(c.nombre);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(v.campos.ControlEn(i), w);   // the table's order is the order of making
        EXPECT_STREQ(w->metaObject()->className(), c.clase);
        // indexOf gives -1 for a widget the grid does not hold, so this checks that every box was
        // placed in the window's grid.
        const int indice = g->indexOf(w);
        ASSERT_GE(indice, 0);
        int fila, columna, filas, columnas;
        g->getItemPosition(indice, &fila, &columna, &filas, &columnas);
        // Row, column and column span are compared; the row span is not.
        EXPECT_EQ(std::tuple(fila, columna, columnas), std::tuple(c.fila, c.columna, c.columnas));
        // An empty expected name skips the check for the check box and the value label, whose
        // accessible names do not come from a caption.
        if (!c.nombreAccesible.isEmpty()) {
            EXPECT_EQ(w->accessibleName(), c.nombreAccesible);
        }
        // txtAnio and mskDoc have no caption, and for mskDoc the cell before it holds cboTipDoc,
        // so only captioned fields past column 0 are checked for a buddy label.
        if (c.columna > 0 && w->objectName() != u"txtAnio" && w->objectName() != u"mskDoc") {
            auto* rotulo = qobject_cast<QLabel*>(g->itemAtPosition(c.fila, c.columna - 1)->widget());
            ASSERT_NE(rotulo, nullptr);
            EXPECT_EQ(rotulo->buddy(), w);
        }
    }
    // A value label reads as its value; its caption describes it.
    EXPECT_EQ(v.findChild<QLabel*>("lblTotal")->accessibleDescription(), u"Total:");
    // The tab order follows the table.
    QStringList orden;
    // Walks the focus chain from the window back round to itself and keeps only widgets reachable
    // with Tab, which leaves out the labels.
    for (QWidget* w = v.nextInFocusChain(); w != &v; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            orden << w->objectName();
    EXPECT_EQ(orden, QStringList({"txtNombre", "mskCuit", "txtMonto", "txtFecha", "cboTipo", "txtAnio", "cboTipDoc", "mskDoc", "chkActivo"}));
}

// Shown, read back, cleared: what one call puts in the boxes the other gives back.
TEST_F(TablaCamposPrueba, LoQueSeMuestraSeLeeIgualYLimpiarDejaCadaCampoVacio) {
    VentanaCampos v;
    const FilaPrueba f = Completa();
    v.campos.Mostrar(f);
    EXPECT_EQ(v.findChild<QLineEdit*>("txtNombre")->text(), u"PEREZ");
    // The mask's separators come from "##-########-#", not from the row.
    EXPECT_EQ(v.findChild<CajaMascara*>("mskCuit")->text(), u"20-12345678-6");
    EXPECT_EQ(v.findChild<QLineEdit*>("txtMonto")->text(), u"1234,50");
    EXPECT_EQ(v.findChild<CajaFecha*>("txtFecha")->fecha(), QDate(2026, 3, 31));
    EXPECT_EQ(v.findChild<QComboBox*>("cboTipo")->currentIndex(), 1);
    EXPECT_TRUE(v.findChild<QCheckBox*>("chkActivo")->isChecked());
    EXPECT_EQ(v.findChild<QLabel*>("lblTotal")->text(), u"99,00");
    EXPECT_EQ(v.findChild<QComboBox*>("cboTipDoc")->currentText(), u"LC");
    EXPECT_EQ(v.findChild<CajaMascara*>("mskDoc")->text(), u"20.123.456");

    // clave and total are preset to values Completa does not use, so a changed value would show
    // that Leer wrote a field it should leave.
    FilaPrueba leida;
    leida.clave = 3;
    leida.total = QStringLiteral("sin tocar");
    v.campos.Leer(leida);
    EXPECT_EQ(leida.clave, 3);                       // not a field
    EXPECT_EQ(leida.total, u"sin tocar");            // shown only
    EXPECT_EQ(leida.nombre, f.nombre);
    // The mask reads back with its dashes, so they are removed before comparing with the row's
    // digits.
    EXPECT_EQ(QString(leida.cuit).remove(QLatin1Char('-')), f.cuit);
    EXPECT_EQ(leida.monto, f.monto);
    EXPECT_EQ(leida.fecha, f.fecha);
    EXPECT_EQ(leida.tipo, f.tipo);
    EXPECT_EQ(leida.activo, f.activo);
    EXPECT_EQ(leida.anio, f.anio);
    EXPECT_EQ(leida.tipoDoc, 2);
    EXPECT_EQ(leida.documento, 20123456);

    v.campos.Limpiar();
    for (int i = 0; i < v.campos.Cantidad(); ++i) {
        QWidget* w = v.campos.ControlEn(i);
        SCOPED_TRACE(w->objectName().toStdString());
        // A cleared check box is not counted as an empty field, so it is excused here and tested
        // as unchecked below.
        EXPECT_TRUE(CampoVacio(w) || qobject_cast<QCheckBox*>(w));
    }
    EXPECT_FALSE(v.findChild<QCheckBox*>("chkActivo")->isChecked());
    EXPECT_TRUE(v.findChild<QLabel*>("lblTotal")->text().isEmpty());

    // A field emptied its own way.
    v.campos.AlLimpiar("txtFecha", [](QWidget* c) { PonerFecha(c, QDate(2026, 1, 1)); });
    // With a handler registered for txtFecha, clearing leaves that box at the date the handler set
    // rather than empty.
    v.campos.Limpiar();
    EXPECT_EQ(v.findChild<CajaFecha*>("txtFecha")->fecha(), QDate(2026, 1, 1));
}

// The check runs the fields' checks in the table's order, the window's own
// after the field it names, and refuses the first that fails on its control.
TEST_F(TablaCamposPrueba, LaVerificacionRechazaLaPrimeraFallaEnElOrdenDeLaTabla) {
    VentanaCampos v;
    ASSERT_TRUE(MostrarActiva(&v));
    FilaPrueba f = Completa();
    auto* fecha = v.findChild<CajaFecha*>("txtFecha");
    // The window's own rules, each tied to the field it follows. "Fecha antigua." runs right after
    // txtFecha's own check and before cboTipo's.
    const QList<std::pair<const char*, Regla>> propias = {
        {"txtFecha", Rechazo([fecha] { return fecha->fecha().year() < 2000; }, QStringLiteral("Fecha antigua."), fecha)},
    };
    struct Caso {
        std::function<void(FilaPrueba&)> romper;
        QString mensaje;
        const char* control;
    };
    // Each case breaks two fields and expects only the earlier one in table order to be reported.
    // Two spaces count as no name. A 1999 date passes "required" and is caught by the window's
    // rule, still ahead of the empty tipo.
    const QList<Caso> casos = {
        {[](FilaPrueba&) {}, QString(), nullptr},
        {[](FilaPrueba& x) { x.nombre = QStringLiteral("  "); x.fecha = {}; }, QStringLiteral("Ingrese el nombre."), "txtNombre"},
        {[](FilaPrueba& x) { x.cuit.clear(); x.tipo.clear(); }, QStringLiteral("Ingrese el C.U.I.T."), "mskCuit"},
        {[](FilaPrueba& x) { x.fecha = {}; x.tipo.clear(); }, QStringLiteral("Ingrese la fecha."), "txtFecha"},
        {[](FilaPrueba& x) { x.fecha = QDate(1999, 1, 1); x.tipo.clear(); }, QStringLiteral("Fecha antigua."), "txtFecha"},
        {[](FilaPrueba& x) { x.tipo.clear(); x.anio = 0; }, QStringLiteral("Elija el tipo."), "cboTipo"},
        {[](FilaPrueba& x) { x.anio = 1850; }, QStringLiteral("Año inválido."), "txtAnio"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        dialogos->cajas.clear();
        // An answer is queued only when a message is expected; the case with no failure expects no
        // dialog at all.
        if (c.control)
            dialogos->responder(vbOK);
        FilaPrueba x = f;
        c.romper(x);
        // Verificar looks at the boxes, not at the row, so the broken row is shown first.
        v.campos.Mostrar(x);
        // Focus is moved elsewhere first, so finding it on the failing box shows that Verificar
        // moved it there.
        v.findChild<QWidget*>("chkActivo")->setFocus();
        EXPECT_EQ(v.campos.Verificar(propias), c.control == nullptr);
        if (!c.control) {
            EXPECT_TRUE(dialogos->cajas.isEmpty());
            continue;
        }
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas.at(0).texto, c.mensaje);
        EXPECT_EQ(QApplication::focusWidget(), v.findChild<QWidget*>(c.control));
    }
}

// What a field carries reaches the keyboard: the length, capitals, digits only.
TEST_F(TablaCamposPrueba, LasReglasDelCampoValenParaLoQueSeTipea) {
    VentanaCampos v;
    ASSERT_TRUE(MostrarActiva(&v));
    auto* nombre = v.findChild<QLineEdit*>("txtNombre");
    nombre->setFocus();
    QTest::keyClicks(nombre, QStringLiteral("perez gomez sa"));
    // Fourteen typed letters: capitals are applied and the box keeps the first 10.
    EXPECT_EQ(nombre->text(), u"PEREZ GOME");
    auto* anio = v.findChild<QLineEdit*>("txtAnio");
    anio->setFocus();
    QTest::keyClicks(anio, QStringLiteral("2a0x2"));
    EXPECT_EQ(anio->text(), u"202");
}

// A check whose message is made at each check says what holds then (a limit that moves with a rate).
TEST_F(TablaCamposPrueba, ElMensajeHechoAlVerificarDiceLoQueValeEntonces) {
    QWidget v;
    TablaCampos<FilaPrueba> campos(Rechazo);
    int mayor = 10;
    // The third part runs on the rule each time the check runs and replaces "fijo". Both lambdas
    // capture mayor by reference, so they see the limit set just before each check.
    campos.Monto(&v, Campo("txtMonto", QStringLiteral("Monto:"), 0, 0)
                         .Comprueba({[&mayor](QWidget* c) { return TextoDe(c).toInt() > mayor; }, QStringLiteral("fijo"),
                                     [&mayor](Regla& r) { r.mensaje = QStringLiteral("No puede superar %1.").arg(mayor); }}),
                 Miembro(&FilaPrueba::monto, kImporte));
    ASSERT_TRUE(MostrarActiva(&v));
    // "15" is over both limits, 12 and 8, so each pass fails, and the message must name the limit
    // that held at that moment.
    PonerTexto(campos.Control("txtMonto"), QStringLiteral("15"));
    for (const int limite : {12, 8}) {
        SCOPED_TRACE(limite);
        mayor = limite;
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        EXPECT_FALSE(campos.Verificar());
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas.at(0).texto, QStringLiteral("No puede superar %1.").arg(limite));
    }
}

// A frame whose layout is not a grid: its fields go in the grid nested in it.
TEST_F(TablaCamposPrueba, LosCamposVanEnLaGrillaAnidadaQueSeLeDa) {
    QWidget v;
    auto* vertical = new QVBoxLayout(&v);
    auto* g = new QGridLayout;
    vertical->addLayout(g);
    TablaCampos<FilaPrueba> campos(Rechazo);
    // The grid is registered for this window without becoming its layout, so later fields go into
    // the nested grid while the window keeps its vertical layout.
    campos.UsarGrilla(&v, g);
    auto* nombre = campos.Texto(&v, Campo("txtNombre", QStringLiteral("Nombre:"), 1, 0), SinColumna(10),
                                Miembro(&FilaPrueba::nombre));
    EXPECT_EQ(v.layout(), vertical);
    EXPECT_EQ(campos.Grilla(&v), g);
    ASSERT_GE(g->indexOf(nombre), 0);
    // Caption at (1,0), box at (1,1), as in a window whose layout is itself the grid.
    auto* rotulo = qobject_cast<QLabel*>(g->itemAtPosition(1, 0)->widget());
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->buddy(), nombre);
    EXPECT_EQ(g->itemAtPosition(1, 1)->widget(), nombre);
}

// A field's check may shape its own refusal as the check starts (a message
// computed from the boxes, another icon), and a field's caption is reachable
// by the field's name for a window that renames it.
TEST_F(TablaCamposPrueba, UnaReglaDaSuPropiaFormaAlRechazoYElRotuloSeHallaPorElCampo) {
    VentanaCampos v;
    ASSERT_TRUE(MostrarActiva(&v));
    auto* monto = v.findChild<QLineEdit*>("txtMonto");
    // The rule's message is empty; its form function fills it at check time from the box's own
    // text and changes the icon.
    v.campos.AgregarRegla("txtMonto", {[](QWidget* c) { return TextoDe(c).toInt() > 100; }, QString(),
                                       [](Regla& r) {
                                           r.mensaje = QStringLiteral("No más de 100: %1.").arg(TextoDe(r.control));
                                           r.icono = Icono::Critico;
                                       }});
    const FilaPrueba f = Completa();
    struct Caso {
        QString monto;
        QString mensaje;   // "" accepted
    };
    const Caso casos[] = {{QStringLiteral("99"), QString()}, {QStringLiteral("250"), QStringLiteral("No más de 100: 250.")}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.monto.toStdString());
        dialogos->cajas.clear();
        if (!c.mensaje.isEmpty())
            dialogos->responder(vbOK);
        v.campos.Mostrar(f);
        // Set after Mostrar so that only the amount differs from a row that otherwise passes every
        // check.
        monto->setText(c.monto);
        v.findChild<QWidget*>("chkActivo")->setFocus();
        EXPECT_EQ(v.campos.Verificar(), c.mensaje.isEmpty());
        if (c.mensaje.isEmpty()) {
            EXPECT_TRUE(dialogos->cajas.isEmpty());
            continue;
        }
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas.at(0).texto, c.mensaje);
        EXPECT_EQ(dialogos->cajas.at(0).icono, Icono::Critico);
        EXPECT_EQ(QApplication::focusWidget(), monto);
    }

    QLabel* rotulo = v.campos.RotuloDe("txtMonto");
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->text(), u"Monto:");
    EXPECT_EQ(rotulo->buddy(), monto);
    // A field with no caption and a name that is no field both give nullptr rather than failing.
    EXPECT_EQ(v.campos.RotuloDe("txtAnio"), nullptr);   // a field without caption
    EXPECT_EQ(v.campos.RotuloDe("noEsCampo"), nullptr);
}

// A required check may take its own refusal's form (icon, title), and the
// checks of a second table run placed among the first's as one sequence.
TEST_F(TablaCamposPrueba, ElRequeridoTomaSuFormaYOtraTablaVaEntreLasReglas) {
    QWidget v;
    // Two tables on one window: marco holds name and C.U.I.T., propia holds the date. Only propia
    // is verified, with marco's rules placed among its own.
    TablaCampos<FilaPrueba> marco(Rechazo), propia(Rechazo);
    auto* nombre = marco.Texto(&v, Campo("txtNombre", QStringLiteral("Nombre:"), 0, 0)
                                       .Requerido(QStringLiteral("Falta el nombre."))
                                       .FormaRequerido([](Regla& r) {
                                           r.icono = Icono::Critico;
                                           r.titulo = QStringLiteral("Error");
                                       }),
                               SinColumna(10), Miembro(&FilaPrueba::nombre));
    auto* cuit = marco.Mascara(&v, Campo("mskCuit", QStringLiteral("C.U.I.T.:"), 1, 0)
                                       .Requerido(QStringLiteral("Falta el C.U.I.T.")),
                               QStringLiteral("##-########-#"), Miembro(&FilaPrueba::cuit));
    auto* fecha = propia.Fecha(&v, Campo("txtFecha", QStringLiteral("Fecha:"), 2, 0)
                                       .Requerido(QStringLiteral("Falta la fecha.")),
                               Miembro(&FilaPrueba::fecha));
    QList<std::pair<const char*, Regla>> propias;
    // Every rule of marco is tied to "txtFecha", so they run after propia's own date check, as one
    // sequence.
    for (const Regla& r : marco.Reglas())
        propias.append({"txtFecha", r});
    ASSERT_TRUE(MostrarActiva(&v));
    struct Caso {
        QString nombre, cuit;
        QDate fecha;
        QString mensaje;   // "" accepted
        Icono icono;
        QWidget* control;
    };
    const QDate dia(2026, 3, 31);
    // With everything empty, the date is reported first because propia's own check runs before
    // marco's rules placed after it. With the date set, the name comes next and brings its own
    // form.
    const Caso casos[] = {
        {QStringLiteral("A"), QStringLiteral("20123456786"), dia, QString(), Icono::Ninguno, nullptr},
        {QString(), QString(), QDate(), QStringLiteral("Falta la fecha."), Icono::Ninguno, fecha},
        {QString(), QString(), dia, QStringLiteral("Falta el nombre."), Icono::Critico, nombre},
        {QStringLiteral("A"), QString(), dia, QStringLiteral("Falta el C.U.I.T."), Icono::Ninguno, cuit},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        dialogos->cajas.clear();
        if (c.control)
            dialogos->responder(vbOK);
        PonerTexto(nombre, c.nombre);
        PonerTexto(cuit, c.cuit);
        PonerFecha(fecha, c.fecha);
        EXPECT_EQ(propia.Verificar(propias), c.control == nullptr);
        if (!c.control) {
            EXPECT_TRUE(dialogos->cajas.isEmpty());
            continue;
        }
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas.at(0).texto, c.mensaje);
        EXPECT_EQ(dialogos->cajas.at(0).icono, c.icono);
        if (c.icono == Icono::Critico) {
            EXPECT_EQ(dialogos->cajas.at(0).titulo, u"Error");
        }
        EXPECT_EQ(QApplication::focusWidget(), c.control);
    }
}

// Two boxes read into one member of the row would save only the later one (a
// cheque's number read into its bank): the table refuses the second as it is
// declared, naming both, whatever builder bound it. A field that only shows
// the member, beside the one that reads it, is no repeat.
TEST(TablaCampos, DosCamposLeidosEnElMismoMiembroSeRechazanAlDeclararse) {
    using F = FilaPrueba;
    // Two ways of binding cuit a second time: a plain text box through Miembro and a mask through
    // DigitosDe. Both must be refused.
    const std::pair<const char*, std::function<void(TablaCampos<F>&, QWidget*)>> repetidos[] = {
        {"txtCuit",
         [](TablaCampos<F>& t, QWidget* w) { t.Texto(w, Campo("txtCuit", QString(), 1, 0), SinColumna(13), Miembro(&F::cuit)); }},
        {"mskCuit2",
         [](TablaCampos<F>& t, QWidget* w) {
             t.Mascara(w, Campo("mskCuit2", QString(), 1, 0), QStringLiteral("##-########-#"), DigitosDe(&F::cuit));
         }},
    };
    for (const auto& [segundo, repetir] : repetidos) {
        SCOPED_TRACE(segundo);
        QWidget ventana;
        TablaCampos<F> t(Rechazo);
        // The first reader of cuit; lblCuit then only shows the same member, which the table
        // accepts.
        t.Mascara(&ventana, Campo("mskCuit", QString(), 0, 0), QStringLiteral("##-########-#"), Miembro(&F::cuit));
        t.Valor(&ventana, Campo("lblCuit", QString(), 0, 2), 13,
                SoloMostrar(&F::cuit, Formato<QString>{[](const QString& v) { return v; }, {}}));
        try {
            // The repeat throws std::logic_error naming both fields; reaching the next line means
            // nothing was thrown.
            repetir(t, &ventana);
            ADD_FAILURE() << "sin rechazo";
        } catch (const std::logic_error& e) {
            const std::string texto = e.what();
            EXPECT_EQ(texto, std::string("los campos mskCuit y ") + segundo + " leen el mismo miembro de la fila");
            // The refused field is not added, so the table still holds only the first two.
            EXPECT_EQ(t.Cantidad(), 2) << texto;
        }
    }
}
