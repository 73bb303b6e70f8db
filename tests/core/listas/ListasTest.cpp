/*
 * Exercises the pick-lists of taxpayers, streets, localities and suppliers over a small database
 * built for each test. The chosen row's answer travels as text on the clipboard: a table tag, then
 * its fields separated by carriage returns. The Recibir functions parse that text into the
 * caller's widgets and empty the clipboard, or leave it untouched when it does not fit. Message
 * boxes are recorded by DialogosPrueba, which also answers them. The last tests check that
 * ModeloRegistros hands back exactly the values a plain query returns.
 */
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "BaseListas.h"
#include "core/listas/ModeloRegistros.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPCalles.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/listas/frmPLocalidades.h"
#include "core/listas/frmPProveedores.h"
#include "platform/ui/CajaMascara.h"
#include "DialogosPrueba.h"
#include "PlanesConsultaPrueba.h"

namespace {

// Adds four tables to the fixture's database. The seventh taxpayer, the only one with cTipoCont
// 'I', is the one row the supplier and client list shows.
class Listas : public BaseListas {
protected:
    void SetUp() override {
        BaseListas::SetUp();
        Sql(QStringLiteral(
            "CREATE TABLE [0719Con] (nCuit DOUBLE PRIMARY KEY, cRazSoc TEXT, cTipoCont TEXT, cNomCalle TEXT,"
            " nNroDom INTEGER, cPisoDom TEXT, cDeptoDom TEXT, cBarrioDom TEXT);"
            "CREATE TABLE [0719ParAgen] (nCuit DOUBLE PRIMARY KEY, nSellTipo INTEGER);"
            "CREATE TABLE [0719Call] (nCodCalle INTEGER PRIMARY KEY, cNomCalle TEXT);"
            "CREATE TABLE [0719Loca] (nCodLoc INTEGER PRIMARY KEY, cNomLoc TEXT, nCodPost INTEGER, cNomProv TEXT);"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES"
            " (20123456786, 'Alfa', 'D'), (20111111112, 'Beta', 'D'), (20222222223, 'Gama', 'D'),"
            " (27333333339, 'Delta', 'D'), (20444444445, 'Épsilon', 'D'), (30555555551, 'Zeta', 'D');"
            "INSERT INTO [0719Con] VALUES (20666666667, 'Cliente Uno', 'I', 'MITRE', 123, NULL, NULL, 'CENTRO');"
            "INSERT INTO [0719ParAgen] VALUES (20123456786, 1), (20111111112, 2), (20222222223, 3),"
            " (27333333339, 4), (30555555551, 0), (20666666667, 1);"
            "INSERT INTO [0719Call] VALUES (1, 'ÁLAMOS'), (2, 'BELGRANO'), (3, 'CALLE 10'), (4, 'SAN MARTÍN'),"
            " (5, 'O''HIGGINS'), (6, 'ZAPATA');"
            "INSERT INTO [0719Loca] VALUES (10, 'CAPITAL', 4000, 'TUCUMÁN'), (20, 'YERBA BUENA', NULL, 'TUCUMÁN');"));
        // Fixed user text that the lists must leave on the clipboard until an answer is given;
        // several tests compare against it.
        QApplication::clipboard()->setText(QStringLiteral("texto del usuario"));
        // The taxpayer type is static and shared by every frmPContribuyentes, so it is reset here
        // so that one test's setting cannot carry into the next.
        frmPContribuyentes::setTipoContribuyente(0);
    }

    // Reads the text of the second shown column of every row, in the model's order, for comparison
    // by name.
    template <class L>
    static QStringList Nombres(L& lista) {
        QStringList r;
        for (int f = 0; f < lista.CantidadFilas(); ++f)
            r << lista.Modelo().texto(f, 1);
        return r;
    }
    static QString Portapapeles() { return QApplication::clipboard()->text(); }
};

// Type and filter are set before each list is built because Cargar reads them. With filter 9,
// Épsilon (no row in [0719ParAgen]) and Zeta (nSellTipo 0) drop out, which leaves Alfa, Beta,
// Delta and Gama. The expected order puts Épsilon between Delta and Gama.
TEST_F(Listas, ContribuyentesSegunFiltroYTipo) {
    struct Caso {
        const char* nombre;
        int tipoContribuyente;
        int filtro;
        QStringList esperados;
    };
    const QList<Caso> casos{
        {"sin filtro", 0, 0, {"Alfa", "Beta", "Delta", "Épsilon", "Gama", "Zeta"}},
        {"escribanos: 1 o 4", 0, 1, {"Alfa", "Delta"}},
        {"registros: 2 o 4", 0, 2, {"Beta", "Delta"}},
        {"sellos varios: 3", 0, 3, {"Gama"}},
        {"cualquier agente: sin fila de agente ni tipo 0", 0, 9, {"Alfa", "Beta", "Delta", "Gama"}},
        {"clientes y proveedores", 1, 0, {"Cliente Uno"}},
        {"tipo inválido se guarda como 0", 5, 0, {"Alfa", "Beta", "Delta", "Épsilon", "Gama", "Zeta"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        frmPContribuyentes::setTipoContribuyente(c.tipoContribuyente);
        TipoSelloFiltro() = c.filtro;
        frmPContribuyentes lista;
        ASSERT_TRUE(lista.Cargar());
        EXPECT_EQ(Nombres(lista), c.esperados);
    }
    // The last case stored 5, which is kept as 0, so the shared setting ends at 0.
    EXPECT_EQ(frmPContribuyentes::TipoContribuyente(), 0);
}

// The taxpayers' list reads the two columns it shows and answers, not every
// column of the registry: half a million taxpayers would each convert them all.
TEST_F(Listas, ContribuyentesLeeSoloSusDosColumnas) {
    // Every filter builds its own query, so each is checked: Cargar must run exactly one
    // statement, and that statement must return only two columns.
    for (const int filtro : {0, 1, 2, 3, 9}) {
        SCOPED_TRACE(filtro);
        TipoSelloFiltro() = filtro;
        frmPContribuyentes lista;
        const QStringList sentencias = SentenciasDe(BD(), [&] { ASSERT_TRUE(lista.Cargar()); });
        ASSERT_EQ(sentencias.size(), 1);
        EXPECT_EQ(ColumnasDe(BD(), sentencias.first()), 2) << sentencias.first().toStdString();
    }
}

// Each text replaces the whole box at once, so there is no typing in steps. The cases include
// texts with no match and a literal "%".
TEST_F(Listas, BusquedaSaltoSinCoincidenciaYSiguiente) {
    frmPCalles calles;
    calles.show();
    auto* buscar = calles.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    ASSERT_TRUE(buscar);
    struct Caso {
        const char* texto;
        int fila;   // rows: ÁLAMOS, BELGRANO, CALLE 10, O'HIGGINS, SAN MARTÍN, ZAPATA
    };
    const QList<Caso> casos{{"alamos", 0}, {"martin", 4}, {"o'h", 3}, {"%", 5}, {"", 0}, {"san x", 5}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        buscar->setText(QString::fromUtf8(c.texto));
        EXPECT_EQ(calles.FilaActual(), c.fila);
    }
    // "a" is in ÁLAMOS, BELGRANO, CALLE 10, SAN MARTÍN and ZAPATA, not in O'HIGGINS.
    buscar->setText(QStringLiteral("a"));
    auto* siguiente = calles.findChild<QPushButton*>(QStringLiteral("cmdSiguiente"));
    auto* anterior = calles.findChild<QPushButton*>(QStringLiteral("cmdAnterior"));
    QList<int> filas;
    // From row 0, Siguiente visits 1, 2, 4 and 5 and skips O'HIGGINS. The fifth click finds
    // nothing further and stays on 5, without wrapping to the top.
    for (int i = 0; i < 5; ++i) {
        siguiente->click();
        filas << calles.FilaActual();
    }
    EXPECT_EQ(filas, (QList<int>{1, 2, 4, 5, 5}));
    // Anterior searches backwards from row 5 and stops at the previous match, row 4.
    anterior->click();
    EXPECT_EQ(calles.FilaActual(), 4);

    frmPLocalidades localidades;
    localidades.show();
    localidades.findChild<QLineEdit*>(QStringLiteral("txtBuscar"))->setText(QStringLiteral("yerba"));
    EXPECT_EQ(localidades.FilaActual(), 1);
    // keyClicks appends to "yerba", giving "yerbax". That matches no locality, and the current row
    // becomes 0.
    QTest::keyClicks(localidades.findChild<QLineEdit*>(QStringLiteral("txtBuscar")), QStringLiteral("x"));
    EXPECT_EQ(localidades.FilaActual(), 0);
}

TEST_F(Listas, EleccionLlegaAlLlamadorPorElPortapapeles) {
    frmPContribuyentes lista;
    lista.show();
    auto* buscar = lista.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    QTest::keyClicks(buscar, QStringLiteral("delt"));
    // Enter in the box takes the name and moves on; the answer needs Aceptar or Enter in the grid.
    QTest::keyClick(buscar, Qt::Key_Return);
    EXPECT_EQ(buscar->text(), QStringLiteral("Delta"));
    EXPECT_EQ(Portapapeles(), QStringLiteral("texto del usuario"));
    lista.findChild<QPushButton*>(QStringLiteral("cmdAceptar"))->click();
    EXPECT_EQ(lista.result(), QDialog::Accepted);
    // Aceptar writes the answer: the table tag, the CUIT as digits only, then the name.
    EXPECT_EQ(Portapapeles(), QStringLiteral("[0719Con]\r27333333339\rDelta"));

    CajaMascara cuit(QStringLiteral("##-########-#"));
    QLabel nombre;
    // The receiver formats the digits through the mask, fills the label and consumes the answer.
    EXPECT_TRUE(RecibirContribuyente(&cuit, &nombre));
    EXPECT_EQ(cuit.text(), QStringLiteral("27-33333333-9"));
    EXPECT_EQ(nombre.text(), QStringLiteral("Delta"));
    // Emptied so the same answer cannot be received twice.
    EXPECT_TRUE(Portapapeles().isEmpty());
}

// Every text goes to all four receivers. A text whose tag fits one of them, such as the locality
// with postcode "X40", must still be refused by that one. Every receiver also has to leave the
// clipboard as it was and leave the name box empty.
TEST_F(Listas, RegistrosMalFormadosQuedanEnElPortapapeles) {
    const QStringList textos{
        QStringLiteral("[0719Con]\r20123456789\rDígito verificador malo"),
        QStringLiteral("[0719Con]\r20-12345678-6\rCon guiones"),
        QStringLiteral("[0719Con]20123456786\rSin CR tras la etiqueta"),
        QStringLiteral("[0719Con]\r20123456786"),
        QStringLiteral("[0719Calles]\r12a\rCódigo no numérico"),
        QStringLiteral("[0719Localidades]\r10\rCAPITAL\rX40\rTUCUMÁN"),
        QStringLiteral("otro programa: [0719Proveedor]"),
    };
    CajaMascara cuit(QStringLiteral("##-########-#"));
    QLineEdit nombre, domicilio, codigo;
    QLabel lnom, lpost, lprov;
    for (const QString& t : textos) {
        SCOPED_TRACE(t.toStdString());
        QApplication::clipboard()->setText(t);
        EXPECT_FALSE(RecibirContribuyente(&cuit, &nombre));
        EXPECT_FALSE(RecibirProveedor(&cuit, &nombre, &domicilio));
        EXPECT_FALSE(RecibirCalle(&codigo, &nombre));
        EXPECT_FALSE(RecibirLocalidad(&codigo, &lnom, &lpost, &lprov));
        EXPECT_EQ(Portapapeles(), t);
        EXPECT_TRUE(nombre.text().isEmpty());
    }
}

TEST_F(Listas, RespuestasDeCallesLocalidadesYProveedores) {
    frmPLocalidades localidades;
    localidades.show();
    localidades.findChild<QLineEdit*>(QStringLiteral("txtBuscar"))->setText(QStringLiteral("buena"));
    // Enter in the grid answers the current row; after the search that row is YERBA BUENA.
    QTest::keyClick(localidades.findChild<QTableView*>(), Qt::Key_Return);
    // A locality without postcode travels with an empty field.
    EXPECT_EQ(Portapapeles(), QStringLiteral("[0719Localidades]\r20\rYERBA BUENA\r\rTUCUMÁN"));
    QLineEdit codigo;
    QLabel lnom, lpost, lprov;
    ASSERT_TRUE(RecibirLocalidad(&codigo, &lnom, &lpost, &lprov));
    EXPECT_EQ(QStringList({codigo.text(), lnom.text(), lpost.text(), lprov.text()}),
              QStringList({"20", "YERBA BUENA", "", "TUCUMÁN"}));

    frmPProveedores proveedores;
    proveedores.show();
    // Without a search the grid answers its first row, here the only supplier, Cliente Uno.
    QTest::keyClick(proveedores.findChild<QTableView*>(), Qt::Key_Return);
    // Floor and flat are Null: their blanks stay.
    EXPECT_EQ(Portapapeles(), QStringLiteral("[0719Proveedor]\r20666666667\rCliente Uno\rMITRE 123   CENTRO"));

    // Cancel keeps an unread answer for the caller.
    frmPCalles calles;
    calles.show();
    calles.findChild<QPushButton*>(QStringLiteral("cmdCancelar"))->click();
    EXPECT_EQ(calles.result(), QDialog::Rejected);
    // The streets list was cancelled, so the supplier answer written before it is still there for
    // RecibirProveedor.
    CajaMascara cuit(QStringLiteral("##-########-#"));
    QLineEdit nombre, domicilio;
    ASSERT_TRUE(RecibirProveedor(&cuit, &nombre, &domicilio));
    EXPECT_EQ(cuit.text(), QStringLiteral("20-66666666-7"));
    EXPECT_EQ(domicilio.text(), QStringLiteral("MITRE 123   CENTRO"));
}

TEST_F(Listas, ListaVaciaYConsultaFallida) {
    // Two boxes are expected, one per list, so two OK answers are queued.
    auto& d = DialogosPrueba::instalar();
    // Removing the 'I' rows empties the supplier list. Dropping the streets table makes the
    // streets list's query fail.
    Sql(QStringLiteral("DELETE FROM [0719Con] WHERE cTipoCont = 'I'; DROP TABLE [0719Call];"));
    d.responder(vbOK).responder(vbOK);
    frmPProveedores proveedores;
    proveedores.show();
    EXPECT_FALSE(proveedores.findChild<QLineEdit*>(QStringLiteral("txtBuscar"))->isEnabled());

    frmPCalles calles;
    calles.show();
    ASSERT_EQ(d.cajas.size(), 2);
    // The empty list shows an information box and disables its search box. The failed query shows
    // an error box titled with the list's name and loads no rows.
    EXPECT_EQ(d.cajas[0].texto, QStringLiteral("No hay Proveedores cargados."));
    EXPECT_EQ(d.cajas[0].titulo, QStringLiteral("Atención"));
    EXPECT_EQ(d.cajas[0].icono, Icono::Informacion);
    EXPECT_TRUE(d.cajas[1].texto.startsWith(QStringLiteral("Error Nº: ")));
    EXPECT_EQ(d.cajas[1].titulo, QStringLiteral("Calles"));
    EXPECT_EQ(calles.CantidadFilas(), 0);
}

// Another user holding the file: the list offers the lock box with Retry and
// Cancel; Retry once the lock is gone loads the rows, Cancel leaves it empty.
TEST_F(Listas, BloqueoDeOtroUsuarioReintentarOCancelar) {
    auto& d = DialogosPrueba::instalar();
    // A second connection holds an exclusive transaction, so the list's read meets a lock held by
    // someone else.
    BaseDatos otro;
    otro.Abrir(ruta(QStringLiteral("ZRT-VELTA.mdb")), QStringLiteral("clave"));
    otro.Ejecutar(QStringLiteral("BEGIN EXCLUSIVE"));
    d.responder(vbCancel);
    {
        frmPCalles calles;
        calles.show();
        ASSERT_EQ(d.cajas.size(), 1);
        EXPECT_EQ(d.cajas[0].botones, Botones::ReintentarCancelar) << d.cajas[0].texto.toStdString();
        EXPECT_EQ(calles.CantidadFilas(), 0);
    }
    d.cajas.clear();
    // alMostrar runs while the box is shown, so the lock is released before Retry comes back. The
    // retried read then finds the file free and loads all six streets.
    d.alMostrar = [&otro] { otro.Ejecutar(QStringLiteral("COMMIT")); };
    d.responder(vbRetry);
    frmPCalles calles;
    calles.show();
    ASSERT_EQ(d.cajas.size(), 1);
    EXPECT_EQ(d.cajas[0].botones, Botones::ReintentarCancelar);
    EXPECT_EQ(calles.CantidadFilas(), 6);
}

// TextoComparable folds case and accents, so Á, Í and Ü match their plain letters. Ñ stays apart
// from N in both directions. "%" is matched only as a literal character.
TEST(TextoBuscado, MayusculasYAcentosNoCuentanLaEnieSi) {
    struct Caso {
        const char* fila;
        const char* buscado;
        bool coincide;
    };
    const QList<Caso> casos{
        {"SAN MARTÍN", "martin", true},   {"álamos", "ALAMOS", true},  {"Güemes", "guemes", true},
        {"PEÑA", "peña", true},           {"PEÑA", "pena", false},     {"PENA", "peña", false},
        {"ÑANDÚ", "ñandu", true},         {"O'HIGGINS", "o'h", true},  {"CALLE 10", "%", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.fila) + " / " + c.buscado);
        EXPECT_EQ(TextoComparable(QString::fromUtf8(c.fila)).contains(TextoComparable(QString::fromUtf8(c.buscado))),
                  c.coincide);
    }
}

TEST_F(Listas, EnterEnLaBusquedaTomaElNombreSinMoverLaFila) {
    // The two extra streets make "mitre" match twice, first at row 1 and again at row 4.
    Sql(QStringLiteral("INSERT INTO [0719Call] VALUES (7, 'BARTOLOMÉ MITRE'), (8, 'MITRE');"));
    frmPCalles calles;
    calles.show();
    auto* buscar = calles.findChild<QLineEdit*>(QStringLiteral("txtBuscar"));
    // Rows: ÁLAMOS, BARTOLOMÉ MITRE, BELGRANO, CALLE 10, MITRE, ...
    buscar->setText(QStringLiteral("mitre"));
    ASSERT_EQ(calles.FilaActual(), 1);
    auto* siguiente = calles.findChild<QPushButton*>(QStringLiteral("cmdSiguiente"));
    siguiente->click();
    ASSERT_EQ(calles.FilaActual(), 4);
    // Enter in the box copies the current row's name into the box without searching again and
    // without writing an answer.
    QTest::keyClick(buscar, Qt::Key_Return);
    // The name is taken; searching it again would jump back to BARTOLOMÉ MITRE.
    EXPECT_EQ(buscar->text(), QStringLiteral("MITRE"));
    EXPECT_EQ(calles.FilaActual(), 4);
    EXPECT_EQ(Portapapeles(), QStringLiteral("texto del usuario"));
    // Enter in the grid answers row 4, the street with code 8.
    QTest::keyClick(calles.findChild<QTableView*>(), Qt::Key_Return);
    EXPECT_EQ(Portapapeles(), QStringLiteral("[0719Calles]\r8\rMITRE"));
    QLineEdit codigo, nombre;
    ASSERT_TRUE(RecibirCalle(&codigo, &nombre));
    EXPECT_EQ(nombre.text(), QStringLiteral("MITRE"));
    EXPECT_EQ(codigo.text(), QStringLiteral("8"));
}
}

// The grid keeps what Cargar reads packed by column; every value it hands back
// (painted, searched, answered, or as a snapshot) is the one the query gave.
TEST_F(BaseListas, ModeloDevuelveLosValoresDeLaConsulta) {
    // Every column tests a different case: integers, texts including an empty string and bytes
    // that are not UTF-8, a column whose first rows are null, an untyped column that mixes 5 and
    // 'cinco', doubles, and a column of nulls only. -9007199254740993 is one past -2^53, so no
    // double can hold it; only a 64-bit integer keeps it exact.
    Sql(QStringLiteral(
        "CREATE TABLE t (n INTEGER, texto TEXT, nulosPrimero INTEGER, mezcla, real DOUBLE, soloNulos TEXT);"
        "INSERT INTO t VALUES"
        " (1, 'Peña S.A.', NULL, 5, 1.5, NULL),"
        " (NULL, NULL, NULL, 'cinco', 2.0, NULL),"
        " (-9007199254740993, '', 7, 5, NULL, NULL),"
        " (30555555551, 'Año 🎉 ÁÉÍÓÚ', 8, NULL, 3.25, NULL),"
        // bytes that are no UTF-8: read as the snapshot reads them
        " (2, CAST(X'41FF42C3' AS TEXT), 9, NULL, NULL, NULL);"));
    const QStringList campos{QStringLiteral("n"), QStringLiteral("texto"), QStringLiteral("nulosPrimero"),
                             QStringLiteral("mezcla"), QStringLiteral("real"), QStringLiteral("soloNulos")};
    QList<ColumnaGrilla> columnas;
    for (const QString& c : campos)
        columnas.append({c, c});
    const QString sql = QStringLiteral("SELECT n, texto, nulosPrimero, mezcla, real, soloNulos FROM t ORDER BY rowid");
    // The reference is what a direct query returns, and the model is compared with it cell by
    // cell.
    const Registros esperado = BD().Consultar(sql);
    ModeloRegistros modelo(columnas);
    modelo.Cargar(BD(), sql);
    ASSERT_EQ(modelo.rowCount(), esperado.cantidad());
    for (int f = 0; f < esperado.cantidad(); ++f)
        for (int c = 0; c < campos.size(); ++c) {
            SCOPED_TRACE(QStringLiteral("fila %1, %2").arg(f).arg(campos[c]).toStdString());
            const QVariant v = modelo.valor(f, c);
            // The type must match as well as the value, so 5 must not come back as 5.0 or as "5".
            EXPECT_EQ(v.typeId(), esperado.valor(f, c).typeId());
            EXPECT_EQ(v, esperado.valor(f, c));
            // QString equality treats a null string and an empty one as equal, so this check
            // separates them. Row 2's '' must stay empty, and any null string must stay null.
            EXPECT_EQ(v.isValid() && v.typeId() == QMetaType::QString && v.toString().isNull(),
                      esperado.valor(f, c).isValid() && esperado.valor(f, c).typeId() == QMetaType::QString
                          && esperado.valor(f, c).toString().isNull());
            // The snapshot from registros() must agree with the reference too.
            EXPECT_EQ(modelo.registros().valor(f, c), esperado.valor(f, c));
        }
    EXPECT_EQ(modelo.registros().campos, esperado.campos);
    // Read back through texto(), a name with accents and a character outside the Basic
    // Multilingual Plane comes back unchanged.
    EXPECT_EQ(modelo.texto(3, 1), QStringLiteral("Año 🎉 ÁÉÍÓÚ"));
}

// A long list is kept in blocks: the numbers past the first block, and the
// names that start in one block and end in the next, come back whole.
TEST_F(BaseListas, ModeloLargoDevuelveCadaFilaEntera) {
    // 9,000 rows: past a block of numbers; names of 1 to 61 bytes, ñ among them,
    // about 280 KiB, so several cross from one block of text into the next.
    Sql(QStringLiteral(
        "CREATE TABLE largo (n INTEGER, nombre TEXT);"
        "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i < 8999)"
        " INSERT INTO largo SELECT i * 7919, substr(printf('%d-', i) || replace(hex(zeroblob(40)), '00', 'ñ'), 1, i % 61 + 1)"
        " FROM k;"));
    // Each row holds n = i * 7919 and a name cut to i % 61 + 1 characters. For example, i = 5
    // gives "5-ññññ".
    const QString sql = QStringLiteral("SELECT n, nombre FROM largo ORDER BY rowid");
    const Registros esperado = BD().Consultar(sql);
    ModeloRegistros modelo({{QStringLiteral("n"), QStringLiteral("n")}, {QStringLiteral("nombre"), QStringLiteral("nombre")}});
    modelo.Cargar(BD(), sql);
    ASSERT_EQ(modelo.rowCount(), 9000);
    // Mismatching cells are counted rather than asserted one by one, so a fault shows as a single
    // failure instead of thousands across the 18,000 cells.
    int distintas = 0;
    for (int f = 0; f < esperado.cantidad(); ++f)
        for (int c = 0; c < 2; ++c)
            distintas += modelo.valor(f, c) != esperado.valor(f, c);
    EXPECT_EQ(distintas, 0);
}
