// The import of the agents' withholding and perception files, on a database
// file of the test's own and files written by the test.
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <vector>

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "agents/ImportacionRetencionesPercepciones.h"
#include "platform/db/BaseDatos.h"

namespace {

// Every import runs as if today were 15/02/2004: a line dated 15022004 passes, and one dated
// 16022004 is refused as later than today (code 7).
const QDate Hoy(2004, 2, 15);
// SetUp registers both as contributors: the agent with type 'D', and the client with type 'I' and
// an address.
const char* Agente = "20123456786";
const char* Cliente = "30712345671";

// A perception line of 109 characters, each field in its width.
QString LineaPercepcion(const QString& tipo = "1", const QString& comp = "000100000001",
                        const QString& cliente = Cliente, const QString& nombre = "CLIENTE DIRECTO",
                        const QString& fecha = "10022004", const QString& monto = "3850",
                        const QString& base = "100000", const QString& tasa = "0385", const QString& agente = Agente) {
    return agente + tipo + comp + cliente + "1" + "12345678" + nombre.leftJustified(30, ' ') + fecha +
           monto.rightJustified(11, '0') + "1" + base.rightJustified(11, '0') + tasa;
}

// A withholding line of 146 characters.
QString LineaRetencion(int sucursal, int secuencia, const QString& fecha = "10022004",
                       const QString& nombre = "PROVEEDOR SA", const QString& domicilio = "SAN MARTIN 100") {
    return QString(Agente) + QString::number(sucursal).rightJustified(2, '0') +
           QString::number(secuencia).rightJustified(6, '0') + Cliente + nombre.leftJustified(30, ' ') +
           domicilio.leftJustified(50, ' ') + fecha + QString("3850").rightJustified(11, '0') + "11" +
           QString("100000").rightJustified(11, '0') + "0350";
}

// A withholding line of 156 characters: concept 22, tonnes x amount per tonne.
QString LineaProducto(const QString& unitario = "50000", const QString& producto = "007",
                      const QString& monto = "5500") {
    // Keeps the first 118 characters, up to and including the date. It then adds the amount at
    // 118, concept "22" at 129, tonnes at 131 (11 digits), the amount per tonne at 142 (11) and
    // the product at 153 (3). The per-tonne amount is checked against Producto: 50000 passes for
    // product 7, stored at 500, while 40000 gives code 20 and product 8, unknown, gives code 19.
    return LineaRetencion(1, 1).left(118) + monto.rightJustified(11, '0') + "22" + QString("10").rightJustified(11, '0') +
           unitario.rightJustified(11, '0') + producto;
}

class Importacion : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        bd.Abrir(CrearBasePrueba(ruta("base.mdb")), ClaveBDPrueba());
        bd.EjecutarLote(
            "INSERT INTO [0719Conceptos] VALUES ('P', 1, 'VENTAS', 3.85);"
            "INSERT INTO [0719Conceptos] VALUES ('R', 11, 'COMPRAS', 3.5);"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'AGENTE SA', 'D');"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, cTipoCont) "
            "VALUES (30712345671, 'CLIENTE SRL', 'SAN MARTIN', 12, '1', 'B', 'CENTRO', 'I');");
    }
    void TearDown() override {
        bd.Cerrar();
        CarpetaPrueba::TearDown();
    }
    QString Archivo(const QString& nombre, const QStringList& lineas, const QString& fin = "\r\n") {
        const QString r = ruta(nombre);
        QFile f(r);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lineas.join("\r\n") + fin).toLatin1());
        return r;
    }
    // The import's type comes from the file name through TipoArchivo, the same choice the loading
    // from the main window makes.
    ResultadoImportacionAgente Importar(const QString& r) { return ImportarArchivo(bd, r, TipoArchivo(r), Hoy); }
    qlonglong Contar(const char* tabla) {
        return bd.ConsultarValor(QString("SELECT COUNT(*) FROM [%1]").arg(tabla)).toLongLong();
    }
    qlonglong Ultimo(int sucursal) {
        return bd.ConsultarValor("SELECT nCorrela FROM ULTRET WHERE nCuit = 20123456786 AND nSucursal = ?", {sucursal})
            .toLongLong();
    }
    BaseDatos bd;
};

// Only the file name decides, not the folders, and case does not matter. A "Per" folder holding
// ret0104.TXT gives a withholding file, and otros.txt in a "ret" folder is neither.
TEST(TipoDeArchivo, SoloPorElNombre) {
    EXPECT_EQ(TipoArchivo("/x/Per/ret0104.TXT"), TipoImportacion::Retenciones);
    EXPECT_EQ(TipoArchivo("C:\\datos\\PERCEP.txt"), TipoImportacion::Percepciones);
    EXPECT_EQ(TipoArchivo("/ret/otros.txt"), TipoImportacion::Ninguno);
}

TEST_F(Importacion, RetencionesCorrelativasEntranEnterasYAvanzanUltRet) {
    bd.Ejecutar("INSERT INTO ULTRET (nCuit, nSucursal, nCorrela) VALUES (20123456786, 1, 4)");
    const QString r = Archivo("Ret0204.txt", {LineaRetencion(1, 5), LineaRetencion(1, 6), LineaRetencion(2, 1, "10022004", "")});
    const ResultadoImportacionAgente res = Importar(r);
    EXPECT_TRUE(res.error.isEmpty()) << res.error.toStdString();
    EXPECT_EQ(res.movidas, 3);
    // The log's lines in order: the file path, a single blank, 80 dashes, the success line, the
    // count line, 80 dashes and 80 blanks.
    EXPECT_EQ(res.lineasLog, (QStringList{r, " ", QString(80, '-'), r + " importado sin errores.",
                                          "Se importaron (3) Retenciones desde '" + r + "'.", QString(80, '-'),
                                          QString(80, ' ')}));
    EXPECT_EQ(Ultimo(1), 6);
    EXPECT_EQ(Ultimo(2), 1);
    const Registros f = bd.Consultar("SELECT nRet, nImpuesto, nAdicional, nValor, nCantUnit, cRazSoc, cCodComp, FecRet "
                                     "FROM [0719Reten] ORDER BY nRet");
    ASSERT_EQ(f.cantidad(), 3);
    // Branch 1, sequence 5 is stored as 1000005.
    EXPECT_EQ(f.valor(0, "nRet").toLongLong(), 1000005);
    EXPECT_DOUBLE_EQ(f.valor(0, "nImpuesto").toDouble(), 35);
    EXPECT_DOUBLE_EQ(f.valor(0, "nAdicional").toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(f.valor(0, "nValor").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(f.valor(0, "nCantUnit").toDouble(), 3.5);
    // The name is stored at its full width of 30, with trailing blanks kept.
    EXPECT_EQ(f.valor(0, "cRazSoc").toString(), QString("PROVEEDOR SA").leftJustified(30, ' '));
    // An imported certificate carries a single blank as cCodComp, so it is neither annulled nor
    // marked.
    EXPECT_EQ(f.valor(0, "cCodComp").toString(), " ");
    EXPECT_EQ(f.valor(0, "FecRet").toString(), "2004-02-10");
    // A blank name is the registered client's.
    EXPECT_EQ(f.valor(2, "cRazSoc").toString(), QString("CLIENTE SRL").leftJustified(30, ' '));

    // The same file again: its first number no longer follows the counter.
    const ResultadoImportacionAgente otra = Importar(r);
    EXPECT_EQ(otra.movidas, 0);
    EXPECT_TRUE(otra.lineasLog.contains("[20123456786-1-5]: Correlativo Inicial de la retención inválido."));
    EXPECT_TRUE(otra.lineasLog.contains("[ERROR] Comprobantes no correlativos."));
    EXPECT_EQ(Contar("0719Reten"), 3);
    // The rejected second import leaves the counter where the first import put it.
    EXPECT_EQ(Ultimo(1), 6);
}

// No counter row exists, so sequence 5 starts the run and 6 follows it. 8 breaks the run, and
// every line after the break is reported, 9 included even though it follows 8. Nothing is stored
// and no counter is created.
TEST_F(Importacion, UnHuecoEnLaNumeracionInformaLasFilasSiguientesYNoMueveNada) {
    const QString r = Archivo("ret.txt", {LineaRetencion(1, 5), LineaRetencion(1, 6), LineaRetencion(1, 8),
                                          LineaRetencion(1, 9)});
    const ResultadoImportacionAgente res = Importar(r);
    EXPECT_EQ(res.movidas, 0);
    EXPECT_TRUE(res.lineasLog.contains("[20123456786-1-8]: Correlativo de la retención inválido."));
    EXPECT_TRUE(res.lineasLog.contains("[20123456786-1-9]: Correlativo de la retención inválido."));
    EXPECT_FALSE(res.lineasLog.contains("[20123456786-1-6]: Correlativo de la retención inválido."));
    EXPECT_EQ(Contar("0719Reten"), 0);
    EXPECT_EQ(Contar("ULTRET"), 0);
}

TEST_F(Importacion, UnTraspasoFallidoNoAvanzaUltRetNiSeInformaSinErrores) {
    // Another row already holds number 01-000005: the transfer is refused as a duplicate.
    bd.Ejecutar("INSERT INTO [0719Reten] (nCuit, nRet) VALUES (20123456786, 1000005)");
    const QString r = Archivo("Ret.txt", {LineaRetencion(1, 5), LineaRetencion(1, 6)});
    const ResultadoImportacionAgente res = Importar(r);
    EXPECT_EQ(res.movidas, 0);
    EXPECT_TRUE(res.error.startsWith("Imposible importar archivo\r\rEs probable que ya haya sido importado"));
    // After a failed transfer the log has no success line but still has a count line with 0, and
    // no counter row is created.
    EXPECT_FALSE(res.lineasLog.contains(r + " importado sin errores."));
    EXPECT_TRUE(res.lineasLog.contains("Se importaron (0) Retenciones desde '" + r + "'."));
    EXPECT_EQ(Contar("ULTRET"), 0);
    EXPECT_EQ(Contar("0719Reten"), 1);
}

TEST_F(Importacion, PercepcionesConNotaDeCreditoNegativaYUnaLineaMalaDejaFueraElArchivo) {
    // The second line is a type 5 credit note with a blank name.
    const QString buena = Archivo("Per1.txt", {LineaPercepcion("1"), LineaPercepcion("5", "000100000002", Cliente, "")});
    const ResultadoImportacionAgente res = Importar(buena);
    EXPECT_EQ(res.movidas, 2);
    // The count line is third from the end, ahead of the closing dashes and blanks.
    EXPECT_EQ(res.lineasLog.at(res.lineasLog.size() - 3), "(2) Percepciones importadas desde '" + buena + "'.");
    const Registros f =
        bd.Consultar("SELECT cTipoComp, nMontoImp, nImpuesto, nAdicional, nAlicuota, cRazSoc FROM [0719Percep] "
                     "ORDER BY cTipoComp");
    ASSERT_EQ(f.cantidad(), 2);
    EXPECT_DOUBLE_EQ(f.valor(0, "nImpuesto").toDouble(), 35);
    EXPECT_DOUBLE_EQ(f.valor(0, "nAdicional").toDouble(), 3.5);
    // The credit note's positive fields are stored negative: base 1000 becomes -1000, tax -35 and
    // additional -3.5, while the rate keeps its sign (3.85).
    EXPECT_DOUBLE_EQ(f.valor(1, "nMontoImp").toDouble(), -1000);
    EXPECT_DOUBLE_EQ(f.valor(1, "nImpuesto").toDouble(), -35);
    EXPECT_DOUBLE_EQ(f.valor(1, "nAdicional").toDouble(), -3.5);
    EXPECT_DOUBLE_EQ(f.valor(1, "nAlicuota").toDouble(), 3.85);
    EXPECT_EQ(f.valor(1, "cRazSoc").toString(), "CLIENTE SRL");

    // A date after today keeps the whole file out; an extra empty line too.
    const QString mala = Archivo("per2.txt", {LineaPercepcion("1", "000100000003"),
                                              LineaPercepcion("1", "000100000004", Cliente, "X", "16022004")},
                                 "\r\n\r\n");
    const ResultadoImportacionAgente otra = Importar(mala);
    EXPECT_EQ(otra.movidas, 0);
    // Line numbers take five digits. The second bracket holds the line's first 11 characters, the
    // agent, so the empty third line shows empty brackets.
    EXPECT_TRUE(otra.lineasLog.contains("[00002][20123456786]: Fecha posterior a la actual."));
    EXPECT_TRUE(otra.lineasLog.contains("[00003][]: Entrada de longitud inválida."));
    // The two rows are the first file's; no line of per2.txt is stored, the good first one
    // included.
    EXPECT_EQ(Contar("0719Percep"), 2);
}

// A voucher of an agent is stored once: a file imported again, a voucher
// typed in by hand before, or one repeated in the file ends in the duplicate's
// message, and none of the file's rows is stored. So too where the table has
// no unique key (start-up leaves it out where stored perceptions already
// repeat a voucher): the import looks the vouchers up itself. The voucher is
// its agent, type and number: another type of the same number is another one.
TEST_F(Importacion, PercepcionesYaGuardadasNoSeGuardanDosVeces) {
    struct Caso {
        const char* nombre;
        QStringList antes;     // a file imported first
        QString aMano;         // a voucher stored by the perception window first
        QStringList archivo;
        int guardadas;         // rows of 0719Percep in the end
        bool rechazado = true;
    };
    const QString a = LineaPercepcion("1", "000100000001"), b = LineaPercepcion("2", "000100000002");
    const std::vector<Caso> casos{
        {"el_mismo_archivo_dos_veces", {a, b}, {}, {a, b}, 2},
        {"un_comprobante_cargado_a_mano", {}, "000100000002", {a, b}, 1},
        {"un_comprobante_dos_veces_en_el_archivo", {}, {}, {a, b, a}, 0},
        {"otro_tipo_del_mismo_numero", {a}, {}, {LineaPercepcion("3", "000100000001")}, 2, false},
        {"otro_numero_del_mismo_tipo", {a}, {}, {LineaPercepcion("1", "000100000003")}, 2, false},
    };
    // The first pass runs with the unique index. Before the second pass the index is dropped once,
    // and it stays dropped for every case of that pass.
    for (const bool conClave : {true, false}) {
        if (!conClave) bd.Ejecutar("DROP INDEX ux_0719Percep_comprobante");
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(conClave ? "con clave: " : "sin clave: ") + c.nombre);
            bd.Ejecutar("DELETE FROM [0719Percep]");
            // What leaves the key out: stored vouchers (of another agent) that repeat.
            int repetidos = 0;
            if (!conClave) {
                // These are another agent's two identical vouchers, with the same type and number
                // as line a. Since a voucher is its agent, type and number, they never collide
                // with this agent's lines, and repetidos adds them to the expected row count.
                bd.Ejecutar("INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp) VALUES (20111111112, '1', '000100000001'), "
                            "(20111111112, '1', '000100000001')");
                repetidos = 2;
            }
            if (!c.antes.isEmpty()) {
                // The earlier file must be stored whole before the case's own file is imported.
                ASSERT_EQ(Importar(Archivo("Per1.txt", c.antes)).movidas, c.antes.size());
            }
            // The hand row uses type '2', so it collides only with line b, number 000100000002.
            if (!c.aMano.isEmpty())
                bd.Ejecutar("INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp) VALUES (20123456786, '2', ?)", {c.aMano});
            const QString r = Archivo("Per2.txt", c.archivo);
            const ResultadoImportacionAgente res = Importar(r);
            // A refused file moves nothing and its count line says 0; an accepted one moves every
            // line.
            EXPECT_EQ(res.movidas, c.rechazado ? 0 : c.archivo.size());
            EXPECT_EQ(res.error, c.rechazado ? "Imposible importar archivo\r\rEs probable que ya haya sido importado, o\r"
                                               "existan registros repetidos."
                                             : "");
            EXPECT_TRUE(res.lineasLog.contains(QString("(%1) Percepciones importadas desde '%2'.")
                                                   .arg(c.rechazado ? 0 : c.archivo.size())
                                                   .arg(r)));
            // Expected rows per case: the first keeps the first import's 2, the second only the
            // hand row, the third none, and the last two the earlier a plus the new line.
            EXPECT_EQ(Contar("0719Percep"), c.guardadas + repetidos);
        }
    }
}

// A credit note (voucher type 5 or 6) is stored with its amount, tax and
// additional negative; an invoice (type 1) with them as they came.
TEST_F(Importacion, CadaTipoDeComprobanteGuardaSusMontosConSuSigno) {
    struct Caso {
        const char* nombre;
        const char* tipo;
        double signo;
    } casos[] = {
        {"factura_tipo_1", "1", 1},
        {"nota_de_credito_tipo_5", "5", -1},
        {"nota_de_credito_tipo_6", "6", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd.Ejecutar("DELETE FROM [0719Percep]");
        const ResultadoImportacionAgente res = Importar(Archivo("Per.txt", {LineaPercepcion(c.tipo)}));
        ASSERT_EQ(res.movidas, 1) << res.lineasLog.join('\n').toStdString();
        const Registros f = bd.Consultar("SELECT cTipoComp, nMontoImp, nImpuesto, nAdicional FROM [0719Percep]");
        ASSERT_EQ(f.cantidad(), 1);
        EXPECT_EQ(f.valor(0, "cTipoComp").toString(), c.tipo);
        // Base 1000.00 and its 38.50, split as tax 35 and additional 3.5, each come out multiplied
        // by signo.
        EXPECT_DOUBLE_EQ(f.valor(0, "nMontoImp").toDouble(), c.signo * 1000);
        EXPECT_DOUBLE_EQ(f.valor(0, "nImpuesto").toDouble(), c.signo * 35);
        EXPECT_DOUBLE_EQ(f.valor(0, "nAdicional").toDouble(), c.signo * 3.5);
    }
}

// The withholding numbers of one file, in the order the file brings them:
// out of order they still follow the counter and it reaches the highest;
// a number twice breaks the run and is reported as such, before any row
// reaches the table (not as the transfer's duplicate).
TEST_F(Importacion, NumeracionDeLasRetencionesDelArchivo) {
    struct Caso {
        const char* nombre;
        int contador;   // ULTRET before the import (0: no row)
        QList<int> secuencias;
        int movidas;
        int contadorDespues;
        QStringList enElInforme;
    } casos[] = {
        {"numeros_que_bajan_entran_y_el_contador_llega_al_mayor", 62, {64, 63}, 2, 64,
         {"importado sin errores."}},
        {"numero_repetido_es_correlativo_invalido", 0, {5, 5, 6}, 0, 0,
         {"[20123456786-1-5]: Correlativo de la retención inválido.", "[ERROR] Comprobantes no correlativos."}},
    };
    // Each case clears both tables, so contador 0 leaves ULTRET without a row. In the first case,
    // 64 then 63 both follow 62, and the counter ends at 64, the highest, though 63 came last. In
    // the second case, 5 twice with no counter is reported as a bad sequence while res.error stays
    // empty.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd.EjecutarLote("DELETE FROM [0719Reten]; DELETE FROM ULTRET;");
        if (c.contador)
            bd.Ejecutar("INSERT INTO ULTRET (nCuit, nSucursal, nCorrela) VALUES (20123456786, 1, ?)", {c.contador});
        QStringList lineas;
        for (int s : c.secuencias) lineas << LineaRetencion(1, s);
        const QString r = Archivo("Ret.txt", lineas);
        const ResultadoImportacionAgente res = Importar(r);
        const std::string informe = res.lineasLog.join('\n').toStdString();
        EXPECT_TRUE(res.error.isEmpty()) << res.error.toStdString();
        EXPECT_EQ(res.movidas, c.movidas) << informe;
        EXPECT_EQ(Contar("0719Reten"), c.movidas);
        EXPECT_EQ(Ultimo(1), c.contadorDespues);
        // The success message follows the file's path, so each expected text is looked for either
        // bare or prefixed with the path and a space.
        for (const QString& t : c.enElInforme)
            EXPECT_TRUE(res.lineasLog.contains(t) || res.lineasLog.contains(r + " " + t)) << t.toStdString() << "\n"
                                                                                          << informe;
    }
}

// A run of three following counter 4 moves whole and leaves the counter at the last number, 7.
TEST_F(Importacion, TresRetencionesSeguidasEntranEnterasYLlevanUltRetALaUltima) {
    bd.Ejecutar("INSERT INTO ULTRET (nCuit, nSucursal, nCorrela) VALUES (20123456786, 1, 4)");
    const QString r = Archivo("Ret.txt", {LineaRetencion(1, 5), LineaRetencion(1, 6), LineaRetencion(1, 7)});
    const ResultadoImportacionAgente res = Importar(r);
    EXPECT_EQ(res.movidas, 3);
    EXPECT_TRUE(res.lineasLog.contains(r + " importado sin errores."));
    EXPECT_EQ(Contar("0719Reten"), 3);
    EXPECT_EQ(Ultimo(1), 7);
}

// A field read as a number holds only the digits of its width: any other text
// is code 21 for its line and keeps the whole file out, the good lines too.
struct CasoNumero {
    const char* nombre;
    TipoImportacion tipo;
    int desde;   // 0-based position of the field
    QString texto;
};

// Adds concept 22 at rate 0, product 7 at 500 and counter 4 for branch 1, so every line of the
// case would be accepted but for the broken field.
class NumeroMalo : public Importacion, public ::testing::WithParamInterface<CasoNumero> {
protected:
    void SetUp() override {
        Importacion::SetUp();
        bd.EjecutarLote("INSERT INTO [0719Conceptos] VALUES ('R', 22, 'CEREALES', 0);"
                        "INSERT INTO Producto (nCodProd, cDesProd, nImpUnit) VALUES (7, 'SOJA', 500);"
                        "INSERT INTO ULTRET (nCuit, nSucursal, nCorrela) VALUES (20123456786, 1, 4);");
    }
};

TEST_P(NumeroMalo, DejaFueraElArchivoEnteroConSuLineaDesconocido) {
    const CasoNumero& c = GetParam();
    const bool ret = c.tipo == TipoImportacion::Retenciones;
    // Withholdings 5 and 6, then number 7 (156 characters for the per-tonne fields) with the bad field.
    QString mala = ret ? (c.desde >= 142 ? LineaProducto().replace(11, 8, "01000007") : LineaRetencion(1, 7))
                       : LineaPercepcion("1", "000100000002");
    // The bad text replaces exactly its own width, so the line keeps its length and only the
    // reading of that field can fail.
    mala.replace(c.desde, c.texto.size(), c.texto);
    // The perception case puts a good voucher 000100000001 before the bad 000100000002.
    const QStringList lineas = ret ? QStringList{LineaRetencion(1, 5), LineaRetencion(1, 6), mala}
                                   : QStringList{LineaPercepcion(), mala};
    const QString r = Archivo(ret ? "Ret.txt" : "Per.txt", lineas);
    const ResultadoImportacionAgente res = Importar(r);
    EXPECT_EQ(res.movidas, 0);
    // The bad line is always the last, so its five-digit number is the list's size: 00003 for
    // withholdings and 00002 for perceptions.
    EXPECT_TRUE(res.lineasLog.contains(QString("[%1][20123456786]: Desconocido.").arg(lineas.size(), 5, 10, QChar('0'))))
        << res.lineasLog.join("\n").toStdString();
    EXPECT_FALSE(res.lineasLog.contains(r + " importado sin errores."));
    EXPECT_EQ(Contar(ret ? "0719Reten" : "0719Percep"), 0);
    EXPECT_EQ(Ultimo(1), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, NumeroMalo,
    ::testing::Values(
        CasoNumero{"RetNumeroConLetra", TipoImportacion::Retenciones, 11, "0000007X"},
        CasoNumero{"RetNumeroConBlanco", TipoImportacion::Retenciones, 11, "00 00007"},
        CasoNumero{"RetNumeroNegativo", TipoImportacion::Retenciones, 11, "-0000001"},
        CasoNumero{"RetNumeroCero", TipoImportacion::Retenciones, 11, "00000000"},
        // Branch 1, sequence 0: hand entry never issues it, and ULTRET would go back to 0.
        CasoNumero{"RetSecuenciaCero", TipoImportacion::Retenciones, 11, "01000000"},
        CasoNumero{"RetNumeroConPunto", TipoImportacion::Retenciones, 11, "000007.0"},
        CasoNumero{"RetMontoConBlanco", TipoImportacion::Retenciones, 118, " 0000003850"},
        CasoNumero{"RetMontoNegativo", TipoImportacion::Retenciones, 118, "-0000003850"},
        CasoNumero{"RetConceptoConBlanco", TipoImportacion::Retenciones, 129, " 1"},
        CasoNumero{"RetBaseConSigno", TipoImportacion::Retenciones, 131, "+0000100000"},
        CasoNumero{"RetTasaConBlanco", TipoImportacion::Retenciones, 142, " 350"},
        CasoNumero{"RetImportePorToneladaConBlanco", TipoImportacion::Retenciones, 142, " 0000050000"},
        CasoNumero{"RetProductoConBlanco", TipoImportacion::Retenciones, 153, " 07"},
        CasoNumero{"PerTipoConSigno", TipoImportacion::Percepciones, 11, "+"},
        CasoNumero{"PerClienteNegativo", TipoImportacion::Percepciones, 24, "-3071234567"},
        CasoNumero{"PerMontoConBlanco", TipoImportacion::Percepciones, 82, " 0000003850"},
        CasoNumero{"PerMontoConPunto", TipoImportacion::Percepciones, 82, "00000038.50"},
        CasoNumero{"PerConceptoEnBlanco", TipoImportacion::Percepciones, 93, " "},
        CasoNumero{"PerBaseConSigno", TipoImportacion::Percepciones, 94, "+0000100000"},
        CasoNumero{"PerTasaConBlanco", TipoImportacion::Percepciones, 105, " 385"}),
    [](const auto& i) { return std::string(i.param.nombre); });

// The lines go into their table as they are read: one bad line near the end
// of a big file, or a row the table refuses there, still leaves nothing stored.
TEST_F(Importacion, UnaLineaMalaAlFinalDeUnArchivoGrandeNoGuardaNada) {
    constexpr int n = 3000;
    QStringList ret, per;
    for (int i = 1; i <= n; ++i) {
        ret << LineaRetencion(1, i, i == n - 1 ? "16022004" : "10022004");
        per << LineaPercepcion("1", QString::number(i).rightJustified(12, '0'), Cliente, "X",
                               i == n - 1 ? "16022004" : "10022004");
    }
    const ResultadoImportacionAgente r = Importar(Archivo("Ret.txt", ret)), p = Importar(Archivo("Per.txt", per));
    EXPECT_TRUE(r.lineasLog.contains("[02999][20123456786]: Fecha posterior a la actual."));
    EXPECT_TRUE(p.lineasLog.contains("[02999][20123456786]: Fecha posterior a la actual."));
    EXPECT_EQ(r.movidas + p.movidas, 0);
    EXPECT_EQ(Contar("0719Reten"), 0);
    EXPECT_EQ(Contar("0719Percep"), 0);
    EXPECT_EQ(Contar("ULTRET"), 0);

    // Every line good, but the table already holds number 2999: the transfer fails whole.
    ret[n - 2] = LineaRetencion(1, n - 1);
    // Number 2999 of branch 1 is stored as 1002999.
    bd.Ejecutar("INSERT INTO [0719Reten] (nCuit, nRet) VALUES (20123456786, 1002999)");
    const ResultadoImportacionAgente otra = Importar(Archivo("Ret2.txt", ret));
    EXPECT_EQ(otra.movidas, 0);
    EXPECT_TRUE(otra.error.startsWith("Imposible importar archivo\r\rEs probable que ya haya sido importado"));
    EXPECT_EQ(Contar("0719Reten"), 1);
    // The transfer fails whole: the only row is the one inserted, and ULTRET still has none.
    EXPECT_EQ(Contar("ULTRET"), 0);
}

// Holds a whole line and the code ValidarLinea must return for it; 0 means a good line.
struct CasoLinea {
    const char* nombre;
    QString linea;
    int codigo;
};

class LineaDePercepcion : public Importacion, public ::testing::WithParamInterface<CasoLinea> {};

TEST_P(LineaDePercepcion, DaElCodigoDelCaso) {
    QString l = GetParam().linea;
    EXPECT_EQ(ValidarLinea(bd, l, TipoImportacion::Percepciones, Hoy), GetParam().codigo);
}

// Perception codes as the cases give them. A length other than 109 is 14. An agent with a bad
// check digit is 1, an unregistered agent 2. A blank or non-digit voucher number is 3, and a
// client equal to the agent is 11. Type 7 is 10, while a letter as type or a blank client is 21.
// Client zeros with a blank name are 5. A date that does not exist is 13, and tomorrow is 7 while
// today passes. Signed amounts and an amount other than base times rate are 15, and a rate other
// than the concept's 3.85 is 16.
INSTANTIATE_TEST_SUITE_P(
    Casos, LineaDePercepcion,
    ::testing::Values(
        CasoLinea{"Buena", LineaPercepcion(), 0}, CasoLinea{"Corta", LineaPercepcion().left(108), 14},
        CasoLinea{"AgenteInvalido", LineaPercepcion().replace(10, 1, "0"), 1},
        CasoLinea{"AgenteNoRegistrado", LineaPercepcion("1", "000100000001", Cliente, "X", "10022004", "3850",
                                                        "100000", "0385", "20111111112"),
                  2},
        CasoLinea{"ComprobanteNoNumerico", LineaPercepcion("1", "0001-0000001"), 3},
        CasoLinea{"ComprobanteEnBlanco", LineaPercepcion("1", "            "), 3},
        CasoLinea{"ElClienteEsElAgente", LineaPercepcion("1", "000100000001", Agente), 11},
        CasoLinea{"TipoSiete", LineaPercepcion("7"), 10}, CasoLinea{"TipoNoNumerico", LineaPercepcion("A"), 21},
        CasoLinea{"SinNombreNiCliente", LineaPercepcion("1", "000100000001", "00000000000", ""), 5},
        CasoLinea{"ClienteEnBlanco", LineaPercepcion("1", "000100000001", "           "), 21},
        CasoLinea{"FechaInvalida", LineaPercepcion("1", "000100000001", Cliente, "X", "30022004"), 13},
        CasoLinea{"FechadaHoy", LineaPercepcion("1", "000100000001", Cliente, "X", "15022004"), 0},
        CasoLinea{"FechadaManiana", LineaPercepcion("1", "000100000001", Cliente, "X", "16022004"), 7},
        // A negative amount is refused by the amounts' own check.
        CasoLinea{"MontoNegativo", LineaPercepcion().replace(82, 11, "-0000003850"), 15},
        // Minus zero is a signed amount too, refused as the others are, not left to the row's reading.
        CasoLinea{"MontoYBaseMenosCero",
                  LineaPercepcion().replace(82, 11, "-0000000000").replace(94, 11, "-0000000000"), 15},
        CasoLinea{"TasaDistinta", LineaPercepcion("1", "000100000001", Cliente, "X", "10022004", "3500", "100000",
                                                  "0350"),
                  16},
        CasoLinea{"MontoQueNoCuadra", LineaPercepcion("1", "000100000001", Cliente, "X", "10022004", "3851"), 15}),
    [](const auto& i) { return std::string(i.param.nombre); });

// Adds concept 22 at rate 0, product 7 at 500 and product 9 at 10000, for the per-tonne lines.
class LineaDeRetencion : public Importacion, public ::testing::WithParamInterface<CasoLinea> {
protected:
    void SetUp() override {
        Importacion::SetUp();
        bd.EjecutarLote("INSERT INTO [0719Conceptos] VALUES ('R', 22, 'CEREALES', 0);"
                        "INSERT INTO Producto (nCodProd, cDesProd, nImpUnit) VALUES (7, 'SOJA', 500);"
                        "INSERT INTO Producto (nCodProd, cDesProd, nImpUnit) VALUES (9, 'SEMILLA', 10000);");
    }
};

TEST_P(LineaDeRetencion, DaElCodigoDelCaso) {
    QString l = GetParam().linea;
    EXPECT_EQ(ValidarLinea(bd, l, TipoImportacion::Retenciones, Hoy), GetParam().codigo);
}

// Withholding codes as the cases give them. 147 characters is 14. An agent with a bad digit is 1
// and an unregistered agent 2, and a retained CUIT with a bad digit is 4. An unregistered retained
// party is 5 with a blank name and 6 with a blank address. A missing concept is 8 and a later date
// 7. Rate 0351 against concept 11's 3.50 is 16, and amount 3851 against 3850 is 15. An unknown
// product is 19 and a per-tonne amount other than the product's is 20. Concept 22 in a
// 146-character line is 21.
INSTANTIATE_TEST_SUITE_P(
    Casos, LineaDeRetencion,
    ::testing::Values(CasoLinea{"Buena", LineaRetencion(1, 1), 0}, CasoLinea{"Larga", LineaRetencion(1, 1) + " ", 14},
                      // The check digit first, the registry after: an unregistered CUIT with a bad digit is code 1.
                      CasoLinea{"AgenteInvalido", LineaRetencion(1, 1).replace(0, 11, "20123456780"), 1},
                      CasoLinea{"AgenteNoRegistrado", LineaRetencion(1, 1).replace(0, 11, "20111111112"), 2},
                      CasoLinea{"FechadaHoy", LineaRetencion(1, 1, "15022004"), 0},
                      // The sequence is the certificate's last six digits, 1 to 999999, whatever the branch.
                      CasoLinea{"SecuenciaCienMil", LineaRetencion(0, 100000), 0},
                      CasoLinea{"SecuenciaMayor", LineaRetencion(0, 999999), 0},
                      CasoLinea{"SecuenciaCienMilDeOtraSucursal", LineaRetencion(12, 100000), 0},
                      CasoLinea{"RetenidoInvalido", LineaRetencion(1, 1).replace(29, 1, "0"), 4},
                      CasoLinea{"SinNombreNiCliente", LineaRetencion(1, 1).replace(19, 11, "20111111112").replace(30, 30, QString(30, ' ')), 5},
                      CasoLinea{"SinDomicilioNiCliente", LineaRetencion(1, 1).replace(19, 11, "20111111112").replace(60, 50, QString(50, ' ')), 6},
                      CasoLinea{"ConceptoInexistente", LineaRetencion(1, 1).replace(129, 2, "12"), 8},
                      CasoLinea{"FechaFutura", LineaRetencion(1, 1, "16022004"), 7},
                      CasoLinea{"TasaDistinta", LineaRetencion(1, 1).replace(142, 4, "0351"), 16},
                      CasoLinea{"MontoQueNoCuadra", LineaRetencion(1, 1).replace(118, 11, "00000003851"), 15},
                      CasoLinea{"ProductoBueno", LineaProducto(), 0},
                      CasoLinea{"ProductoInexistente", LineaProducto("50000", "008"), 19},
                      CasoLinea{"ImportePorToneladaDistinto", LineaProducto("40000"), 20},
                      CasoLinea{"ProductoEnLineaCorta", LineaRetencion(1, 1).replace(129, 2, "22"), 21},
                      // An amount per tonne wider than the certificate's field (six digits of cents).
                      CasoLinea{"ImportePorToneladaQueNoCabeEnElCertificado",
                                LineaProducto("1000000", "009", "110000"), 21}),
    [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace

namespace {

// Writes the bytes exactly as given, with no line ending or encoding added, so a file can hold any
// byte, including end-of-file and encoding marks.
QString Bytes(const QString& ruta, const QByteArray& contenido) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    return ruta;
}

// A control character in any field of a line (a NUL, a Ctrl+Z, a TAB, a DEL)
// keeps the file out with the line's code 21: nothing is stored that would
// split the agency's record. (A bare CR ends its line, as an editor shows it:
// ArchivosDeImportacion.CadaLineaQueMuestraUnEditorSeGuardaOSeInforma.)
TEST_F(Importacion, UnCaracterDeControlEnUnCampoEsElCodigo21) {
    struct Campo {
        const char* nombre;
        TipoImportacion tipo;
        int posicion;   // from 0
    };
    // Each position falls inside its field: 35 in the withholding name (30-59), 64 in its address
    // (60-109), 15 in the perception voucher (12-23), 49 in the perception name (44-73), and 3 in
    // either agent.
    const Campo campos[] = {
        {"nombre del retenido", TipoImportacion::Retenciones, 35},
        {"domicilio del retenido", TipoImportacion::Retenciones, 64},
        {"CUIT del agente en una retención", TipoImportacion::Retenciones, 3},
        {"nombre del cliente", TipoImportacion::Percepciones, 49},
        {"número del comprobante", TipoImportacion::Percepciones, 15},
        {"CUIT del agente en una percepción", TipoImportacion::Percepciones, 3},
    };
    const char controles[] = {'\0', '\x1A', '\t', '\x7F', '\x01'};
    int n = 0;
    for (const Campo& c : campos)
        for (const char control : controles) {
            SCOPED_TRACE(std::string(c.nombre) + " con el byte " + std::to_string(int(control)));
            const bool ret = c.tipo == TipoImportacion::Retenciones;
            QByteArray mala = (ret ? LineaRetencion(1, 2) : LineaPercepcion("1", "000100000002")).toLatin1();
            mala[c.posicion] = control;
            const QByteArray buena = (ret ? LineaRetencion(1, 1) : LineaPercepcion()).toLatin1();
            const QString r = Bytes(ruta(QString(ret ? "Ret%1.txt" : "Per%1.txt").arg(++n)), buena + "\r\n" + mala + "\r\n");
            const ResultadoImportacionAgente res = Importar(r);
            QString inicio = QString::fromLatin1(mala.left(11));
            // The log shows the line's first 11 characters, and a control byte among them appears
            // as a blank: at position 3 the agent 20123456786 reads "201 3456786".
            if (c.posicion < 11) inicio[c.posicion] = u' ';
            EXPECT_TRUE(res.lineasLog.contains(QString("[00002][%1]: Desconocido.").arg(inicio)))
                << res.lineasLog.join("\n").toStdString();
            EXPECT_EQ(res.movidas, 0);
            EXPECT_EQ(Contar(ret ? "0719Reten" : "0719Percep"), 0);
        }
}

// A client's document number is numeric only as ASCII digits (and blanks):
// any sign or point stores 0, so nothing negative reaches the perception file.
TEST_F(Importacion, ElNumeroDeDocumentoSoloEsNumericoConDigitos) {
    // The document sits at 36-43. Digits with blanks only at the ends are read as the number. A
    // sign, a point, a comma, an inner blank or only blanks store 0, and the line is still
    // imported.
    const std::pair<const char*, qlonglong> casos[] = {
        {"12345678", 12345678}, {" 1234567", 1234567}, {"1234567 ", 1234567}, {"-1234567", 0},
        {"+1234567", 0},        {"1234.567", 0},       {"1234,567", 0},       {"12 34567", 0},
        {"        ", 0}};
    int n = 0;
    for (const auto& [documento, guardado] : casos) {
        SCOPED_TRACE(documento);
        bd.Ejecutar("DELETE FROM [0719Percep]");
        const QString linea = LineaPercepcion().replace(36, 8, QString::fromLatin1(documento));
        const ResultadoImportacionAgente res = Importar(Archivo(QString("Per%1.txt").arg(++n), {linea}));
        ASSERT_EQ(res.movidas, 1) << res.lineasLog.join("\n").toStdString();
        EXPECT_EQ(bd.ConsultarValor("SELECT nDocum FROM [0719Percep]").toLongLong(), guardado);
    }
}

// One Ctrl+Z at the very end of a file is no part of it; a second one is, and
// a UTF-8 file is refused with a line of its own.
TEST_F(Importacion, FinDeArchivoDosYMarcaUtf8) {
    const QByteArray linea = LineaPercepcion().toLatin1();
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        int movidas;
        const char* lineaLog;   // "": none about a line
    };
    const Caso casos[] = {
        {"tras el último fin de línea", linea + "\r\n\x1A", 1, ""},
        {"pegado a la última línea", linea + "\x1A", 1, ""},
        {"dos marcas: la primera es una línea", linea + "\r\n\x1A\x1A", 0,
         "[00002][ ]: Entrada de longitud inválida."},
        {"marca de UTF-8", "\xEF\xBB\xBF" + linea + "\r\n", 0,
         "[00001][20123456786]: El archivo está en UTF-8: guárdelo como texto ANSI (Windows-1252)."},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd.Ejecutar("DELETE FROM [0719Percep]");
        const ResultadoImportacionAgente res = Importar(Bytes(ruta(QString("Per%1.txt").arg(++n)), c.contenido));
        EXPECT_EQ(res.movidas, c.movidas) << res.lineasLog.join("\n").toStdString();
        // With no expected text, the log must hold no message about any line, since every such
        // message has "]: " after its brackets.
        if (*c.lineaLog)
            EXPECT_TRUE(res.lineasLog.contains(QString::fromUtf8(c.lineaLog))) << res.lineasLog.join("\n").toStdString();
        else
            EXPECT_FALSE(res.lineasLog.join("\n").contains("]: ")) << res.lineasLog.join("\n").toStdString();
    }
    // A withholding file too.
    const ResultadoImportacionAgente ret =
        Importar(Bytes(ruta("Ret.txt"), LineaRetencion(1, 1).toLatin1() + "\r\n\x1A"));
    // This Ctrl+Z after the last CRLF is dropped as well, leaving one stored line.
    EXPECT_EQ(ret.movidas, 1) << ret.lineasLog.join("\n").toStdString();
}

// A file saved as UTF-16 (Notepad's "Unicode", either byte order) is refused
// with one line of its own, not one "Entrada de longitud inválida." a line.
TEST_F(Importacion, UnArchivoEnUnicodeTieneUnaSolaLineaPropia) {
    struct Caso {
        const char* nombre;
        TipoImportacion tipo;
        QStringEncoder::Encoding codificacion;
        const char* marca;
    };
    const Caso casos[] = {
        {"percepciones, UTF-16 LE", TipoImportacion::Percepciones, QStringEncoder::Utf16LE, "\xFF\xFE"},
        {"percepciones, UTF-16 BE", TipoImportacion::Percepciones, QStringEncoder::Utf16BE, "\xFE\xFF"},
        {"retenciones, UTF-16 LE", TipoImportacion::Retenciones, QStringEncoder::Utf16LE, "\xFF\xFE"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const bool ret = c.tipo == TipoImportacion::Retenciones;
        const QString lineas = ret ? LineaRetencion(1, 1) + "\r\n" + LineaRetencion(1, 2) + "\r\n"
                                   : LineaPercepcion() + "\r\n" + LineaPercepcion("1", "000100000002") + "\r\n";
        QStringEncoder utf16(c.codificacion);
        // QStringEncoder's default flags write no byte-order mark, so the mark is put before the
        // encoded text by hand.
        const QByteArray contenido = QByteArray(c.marca) + QByteArray(utf16.encode(lineas));
        const ResultadoImportacionAgente res = Importar(Bytes(ruta(QString(ret ? "Ret%1.txt" : "Per%1.txt").arg(++n)), contenido));
        const QStringList deLinea = res.lineasLog.filter(QStringLiteral("]: "));
        EXPECT_EQ(deLinea, QStringList{QString::fromUtf8("[00001][20123456786]: El archivo está en Unicode: guárdelo "
                                                         "como texto ANSI (Windows-1252).")})
            << res.lineasLog.join("\n").toStdString();
        EXPECT_EQ(res.movidas, 0);
        EXPECT_EQ(Contar(ret ? "0719Reten" : "0719Percep"), 0);
    }
}

}  // namespace

// The import as the main window starts it: the database reopened exclusively
// and given back shared, the report written and shown.
#include <QApplication>

#include "DialogosPrueba.h"
#include "PruebaVentana.h"
#include "agents/modP150.h"
#include "core/Globales.h"
#include "core/inicio/Mantenimiento.h"
#include "platform/ui/Shell.h"

namespace {

// Fixture for the import as the main window starts it. Its database is seeded with concept P 1 and
// the two contributors. TearDown removes the shell and restores the database folder that was
// current when the fixture was built.
class CargaDeArchivos : public PruebaVentana {
protected:
    CargaDeArchivos() {
        opciones.sql =
            "INSERT INTO [0719Conceptos] VALUES ('P', 1, 'VENTAS', 3.85);"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'AGENTE SA', 'D');"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (30712345671, 'CLIENTE SRL', 'I');";
    }
    void TearDown() override {
        instalarShell(nullptr);
        CarpetaBaseDatos() = carpetaAnterior_;
        PruebaVentana::TearDown();
    }
    // Read at construction, before any case points the folder at its own database.
    QString carpetaAnterior_ = CarpetaBaseDatos();
};

TEST_F(CargaDeArchivos, ImportaLosArchivosDeSuTipoYMuestraElInforme) {
    // Points the database folder at this case's database file, the one CargarArchivos reopens.
    CarpetaBaseDatos() = QFileInfo(rutaBase).absolutePath();
    auto& sh = ShellPrueba::instalar();
    const QString per = ruta("Per0204.txt"), otro = ruta("Otro.txt");
    for (const QString& r : {per, otro}) {
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((LineaPercepcion() + "\r\n").toLatin1());
    }
    // One OK for the box announcing the report.
    dialogos->responder(vbOK);
    modP150::CargarArchivos({per, otro});
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "Se ha generado el archivo 'Resultados.log'");
    EXPECT_EQ(dialogos->cajas[0].titulo, "Importación");
    const QString log = CarpetaPrograma() + "Resultados.log";
    // The report is opened once, through the shell's text viewer, from the program folder.
    EXPECT_EQ(sh.archivosTexto, QStringList{log});
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    // The report is written with CRLF line ends: first the path, then the single blank line.
    EXPECT_TRUE(texto.startsWith((per + "\r\n \r\n").toLatin1()));
    EXPECT_TRUE(texto.contains(("(1) Percepciones importadas desde '" + per + "'.\r\n").toLatin1()));
    EXPECT_FALSE(texto.contains("Otro.txt"));
    // The database is open again, shared, with the row stored.
    EXPECT_EQ(Cantidad("0719Percep"), 1);
}

// A file whose stored perceptions already repeat a voucher has no unique key:
// the next import's report says so once, before its files.
TEST_F(CargaDeArchivos, SinClaveUnicaDePercepcionesElInformeLoDiceUnaVez) {
    CarpetaBaseDatos() = QFileInfo(rutaBase).absolutePath();
    ShellPrueba::instalar();
    // Dropping the index and storing the same voucher twice for the agent gives stored perceptions
    // that repeat. The two new files carry vouchers 1 and 2, which collide with neither.
    Sql("DROP INDEX ux_0719Percep_comprobante");
    Sql("INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp) VALUES (20123456786, '1', '000100000009'), "
        "(20123456786, '1', '000100000009')");
    const QString per = ruta("Per0204.txt"), per2 = ruta("Per0304.txt");
    int n = 1;
    for (const QString& r : {per, per2}) {
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((LineaPercepcion("1", QString::number(n++).rightJustified(12, '0')) + "\r\n").toLatin1());
    }
    dialogos->responder(vbOK);
    modP150::CargarArchivos({per, per2});
    QFile f(CarpetaPrograma() + "Resultados.log");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    const QString aviso = "Aviso: la tabla de percepciones ya tiene comprobantes repetidos";
    EXPECT_TRUE(texto.startsWith(aviso)) << texto.toStdString();
    // The notice heads the report once, though two files follow.
    EXPECT_EQ(texto.count(aviso), 1);
    // Without the key, the second file still imports its line.
    EXPECT_TRUE(texto.contains("(1) Percepciones importadas desde '" + per2 + "'."));
}

// The notice belongs to the perceptions: an import of withholdings only, on a
// file without the key, does not show it.
TEST_F(CargaDeArchivos, SinClaveUnicaUnaImportacionDeRetencionesNoLoAvisa) {
    CarpetaBaseDatos() = QFileInfo(rutaBase).absolutePath();
    ShellPrueba::instalar();
    Sql("DROP INDEX ux_0719Percep_comprobante");
    const QString ret = ruta("Ret0204.txt");
    QFile archivo(ret);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write((LineaRetencion(1, 1) + "\r\n").toLatin1());
    archivo.close();
    // Every box is answered with OK, however many the withholding import shows.
    dialogos->responderSiempre(vbOK);
    modP150::CargarArchivos({ret});
    QFile f(CarpetaPrograma() + "Resultados.log");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(f.readAll());
    // The report opens straight with the withholding file's path, with no perception notice before
    // it.
    EXPECT_TRUE(texto.startsWith(ret)) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Aviso: la tabla de percepciones")) << texto.toStdString();
}

}  // namespace
