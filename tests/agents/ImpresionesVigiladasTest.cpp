// Every road that writes the agents' month rows proves the month's return at
// its commit: a month brought past a field of its return is refused and
// nothing is stored, whichever road brought it there; a month left in range,
// or with no rows at all, is stored.
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include "BaseEnCarpetaPrueba.h"
#include "FilasAnteriores.h"
#include "agents/CierreAgente.h"
#include "agents/ImportacionRetencionesPercepciones.h"
#include "agents/ImpresionesVigiladas.h"
#include "agents/PagosACuenta.h"
#include "agents/Percepciones.h"
#include "agents/Retenciones.h"
#include "core/impresion/PreparacionImpresion.h"
#include "platform/db/BaseDatos.h"

namespace {

constexpr qlonglong kAgente = 20123456786;
const QString Agente = QStringLiteral("20123456786");
const char* Cliente = "30712345671";

Importe Imp(const char* t) { return *Importe::Leer(QString::fromLatin1(t)); }

// What a road said when it refused ("" when it stored).
struct Dicho {
    QString texto;
};

class Vigilancia : public BaseEnCarpetaPrueba {
protected:
    void SetUp() override {
        BaseEnCarpetaPrueba::SetUp();
        // Both kinds at 50 %, so a few rows at the largest amounts fill a month.
        bd_.EjecutarLote(QStringLiteral(
            "INSERT INTO [0719Conceptos] VALUES ('R', 11, 'COMPRAS', 50), ('P', 1, 'VENTAS', 50);"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'AGENTE SA', 'D');"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, cTipoCont) "
            "VALUES (30712345671, 'CLIENTE SRL', 'SAN MARTIN', 12, '1', 'B', 'CENTRO', 'I');"
            "INSERT INTO [0719ParAgen] (nCuit) VALUES (20123456786);"));
    }
    // A stored withholding of February 2004 (concept 11 at 50 %).
    void Retenida(qlonglong nRet, const char* impuesto, const char* estado = " ") {
        bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Reten] (nCuit, nRet, FecRet, nCodConcepto, nCantUnit, nImpuesto, "
                                    "nAdicional, nValor, cCodComp) VALUES (?, ?, '2004-02-02', 11, 50, ?, 0, 1, ?)"),
                     {kAgente, nRet, Imp(impuesto).ParaSQL(), QString::fromLatin1(estado)});
    }
    // A stored perception (concept 1 at 50 %), of February 2004 unless said; credit notes negative.
    void Percibida(const char* comp, const char* impuesto, const char* tipo = "1", const char* fecha = "2004-02-01") {
        bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp, nTipDocum, cRazSoc, FecPer, "
                                    "nMontoImp, nImpuesto, nAdicional, nCodConcepto, nAlicuota) "
                                    "VALUES (?, ?, ?, 1, 'OTRO', ?, 1, ?, 0, 1, 50)"),
                     {kAgente, QString::fromLatin1(tipo), QString::fromLatin1(comp), QString::fromLatin1(fecha),
                      Imp(impuesto).ParaSQL()});
    }
    // The same as an older program left it, past the commit's proof.
    void PercibidaComoAntes(const char* comp, const char* impuesto) {
        GrabarComoAntes(bd_, QStringLiteral("INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp, nTipDocum, cRazSoc, "
                                            "FecPer, nMontoImp, nImpuesto, nAdicional, nCodConcepto, nAlicuota) "
                                            "VALUES (%1, '1', '%2', 1, 'OTRO', '2004-02-01', 1, %3, 0, 1, 50)")
                                 .arg(kAgente)
                                 .arg(QString::fromLatin1(comp), QString::fromLatin1(impuesto)));
    }
    qlonglong FilaPercepcion(const char* comp) {
        return bd_.ConsultarValor(QStringLiteral("SELECT rowid FROM [0719Percep] WHERE cComp = ?"), {QString::fromLatin1(comp)})
            .toLongLong();
    }
    DatosRetencion NuevaRetencion(const char* base) const {
        DatosRetencion d;
        d.cuit = Agente;
        d.sucursal = 1;
        d.secuencia = 1;
        d.cuitProveedor = 30712345671;
        d.razonSocial = QStringLiteral("PROVEEDOR SA");
        d.domicilio = QStringLiteral("SAN MARTIN 100");
        d.fecha = QDate(2004, 2, 10);
        d.concepto = 11;
        d.valor = Imp(base);
        d.tasa = Imp("50");
        const CalculoRetencion c = CalcularRetencion(11, d.valor, d.tasa);
        d.impuesto = c.impuesto;
        d.adicional = c.adicional;
        return d;
    }
    Percepcion NuevaPercepcion(const char* monto, const char* comp = "000100000001") const {
        Percepcion p;
        p.cuit = Agente;
        p.tipoComp = QStringLiteral("1");
        p.comp = QString::fromLatin1(comp);
        p.razonSocial = QStringLiteral("CLIENTE SRL");
        p.fecha = QDate(2004, 2, 10);
        p.concepto = 1;
        p.monto = Imp(monto);
        p.alicuota = Imp("50");
        const CalculoPercepcion c = CalcularPercepcion(p.monto, p.alicuota);
        p.impuesto = c.impuesto;
        p.adicional = c.adicional;
        return p;
    }
    // A file of the agents' layout, with CR LF.
    QString Archivo(const QString& nombre, const QStringList& lineas) {
        const QString r = ruta(nombre);
        QFile f(r);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lineas.join("\r\n") + "\r\n").toLatin1());
        return r;
    }
    // A withholding line of 146 characters: a base of 800.000.000,00 at 50 %.
    static QString LineaRetencion(int secuencia) {
        return Agente + QStringLiteral("01") + QString::number(secuencia).rightJustified(6, u'0') + Cliente +
               QStringLiteral("PROVEEDOR SA").leftJustified(30, u' ') +
               QStringLiteral("SAN MARTIN 100").leftJustified(50, u' ') + QStringLiteral("10022004") +
               QStringLiteral("44000000000") + QStringLiteral("11") + QStringLiteral("80000000000") +
               QStringLiteral("5000");
    }
    // A perception line of 109 characters: the same base at 50 %, of 10/02/2004 unless said.
    static QString LineaPercepcion(int numero, const char* fecha = "10022004") {
        return Agente + QStringLiteral("1") + QString::number(numero).rightJustified(12, u'0') + Cliente +
               QStringLiteral("1") + QStringLiteral("12345678") + QStringLiteral("CLIENTE DIRECTO").leftJustified(30, u' ') +
               QString::fromLatin1(fecha) + QStringLiteral("40000000000") + QStringLiteral("1") +
               QStringLiteral("80000000000") + QStringLiteral("5000");
    }
    Dicho Importar(const QString& r, const QDate& hoy = QDate(2004, 2, 15)) {
        const ResultadoImportacionAgente res = ImportarArchivo(bd_, r, TipoArchivo(r), hoy);
        // Refused: its report says which month and field (its box, that the file stayed out).
        return {res.error.isEmpty() ? QString() : res.lineasLog.join(u'\n')};
    }
    // Everything the roads write, as stored.
    QString Guardado() {
        return bd_
            .ConsultarValor(QStringLiteral(
                "SELECT IFNULL((SELECT group_concat(nRet || ':' || nImpuesto || ':' || IFNULL(cCodComp, ''), '|') FROM "
                "[0719Reten]), '') || '/' || (SELECT IFNULL(group_concat(cComp || ':' || nImpuesto, '|'), '') FROM "
                "[0719Percep]) || '/' || (SELECT IFNULL(group_concat(nSucursal || ':' || nCorrela, '|'), '') FROM ULTRET)"))
            .toString();
    }
    AnteFalloBD Anotar(QString& texto) {
        return [&texto](const ExcepcionBD& e) {
            texto = e.descripcion();
            return Reintento::Abandonar;
        };
    }
};

QString Texto(const std::optional<FalloPreparacion>& f) { return f ? RechazoImpresion::Texto(*f) : QString(); }

TEST_F(Vigilancia, CadaCaminoQueEscribeElMesLoPruebaAlConfirmar) {
    struct Caso {
        const char* camino;
        std::function<void()> preparar;   // the month before the road runs (each row stored as it comes)
        std::function<Dicho()> escribir;
        bool rechazado;
        bool alConfirmar;   // the refusal names the month the commit proved
    };
    const QList<Caso> casos{
        {"alta de una retención",
         [&] { Retenida(5000000, "999999990.00"); },
         [&] {
             std::optional<FalloPreparacion> f;
             AgregarRetencion(bd_, NuevaRetencion("100"), {}, &f);
             return Dicho{Texto(f)};
         },
         true, false},
        {"cambio de una retención",
         [&] {
             ASSERT_EQ(AgregarRetencion(bd_, NuevaRetencion("100"), {}).resultado, ResultadoRetencion::Grabada);
             Retenida(5000000, "999999940.00");
         },
         [&] {
             std::optional<FalloPreparacion> f;
             ModificarRetencion(bd_, NuevaRetencion("200"), {}, &f);
             return Dicho{Texto(f)};
         },
         true, false},
        // An annulled withholding counts again once marked.
        {"marca de una retención anulada",
         [&] {
             Retenida(5000000, "999999990.00");
             Retenida(1000001, "100.00", "A");
         },
         [&] {
             QString t;
             MarcarRetencion(bd_, Agente, 1000001, QStringLiteral("B"), Anotar(t));
             return Dicho{t};
         },
         true, true},
        {"alta de una percepción",
         [&] { Percibida("9", "999999990.00"); },
         [&] {
             std::optional<FalloPreparacion> f;
             GrabarPercepcion(bd_, NuevaPercepcion("100"), std::nullopt, {}, &f);
             return Dicho{Texto(f)};
         },
         true, false},
        {"cambio de una percepción",
         [&] {
             ASSERT_EQ(GrabarPercepcion(bd_, NuevaPercepcion("100"), std::nullopt, {}), ResultadoFilaLeida::Grabado);
             Percibida("9", "999999940.00");
         },
         [&] {
             const qlonglong fila = bd_.ConsultarValor("SELECT rowid FROM [0719Percep] WHERE cComp = '000100000001'")
                                        .toLongLong();
             std::optional<Percepcion> leida = LeerPercepcion(bd_, fila);
             Percepcion p = NuevaPercepcion("300");
             p.fila = fila;
             std::optional<FalloPreparacion> f;
             GrabarPercepcion(bd_, p, leida, {}, &f);
             return Dicho{Texto(f)};
         },
         true, false},
        // The credit note kept the invoices' sum in range.
        {"baja de una nota de crédito",
         [&] {
             Percibida("1", "999999999.00");
             Percibida("2", "-1.00", "5");
             Percibida("3", "1.50");
         },
         [&] {
             std::optional<FalloPreparacion> f;
             EliminarPercepcion(bd_, bd_.ConsultarValor("SELECT rowid FROM [0719Percep] WHERE cComp = '2'").toLongLong(),
                                {}, &f);
             return Dicho{Texto(f)};
         },
         true, true},
        {"baja que deja el mes en rango",
         [&] {
             Percibida("1", "999999999.00");
             Percibida("2", "-1.00", "5");
         },
         [&] {
             std::optional<FalloPreparacion> f;
             EliminarPercepcion(bd_, bd_.ConsultarValor("SELECT rowid FROM [0719Percep] WHERE cComp = '2'").toLongLong(),
                                {}, &f);
             return Dicho{Texto(f)};
         },
         false, false},
        {"importación de retenciones",
         [] {},
         [&] { return Importar(Archivo("Ret0204.txt", {LineaRetencion(1), LineaRetencion(2), LineaRetencion(3)})); },
         true, true},
        {"importación de retenciones que cabe",
         [] {},
         [&] { return Importar(Archivo("Ret0204.txt", {LineaRetencion(1), LineaRetencion(2)})); },
         false, false},
        {"importación de percepciones",
         [] {},
         [&] { return Importar(Archivo("Per0204.txt", {LineaPercepcion(1), LineaPercepcion(2), LineaPercepcion(3)})); },
         true, true},
        // The closing leaves the month with no rows: nothing to print, nothing to prove.
        {"cierre del mes",
         [&] {
             Percibida("1", "999999999.00");
             Percibida("2", "-1.00", "5");
         },
         [&] {
             const ResultadoCierreAgente r = CerrarMovimientos(bd_, MovimientoAgente::Percepciones, kAgente, 2004, 2);
             return Dicho{r.errores.isEmpty() ? QString() : r.errores.first().descripcion};
         },
         false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.camino);
        bd_.EjecutarLote(QStringLiteral("DELETE FROM [0719Reten]; DELETE FROM [0719Percep]; DELETE FROM ULTRET;"));
        c.preparar();
        const QString antes = Guardado();
        const Dicho d = c.escribir();
        EXPECT_FALSE(bd_.EnTransaccion());
        if (!c.rechazado) {
            EXPECT_TRUE(d.texto.isEmpty()) << d.texto.toStdString();
            EXPECT_NE(Guardado(), antes) << "stored";
            continue;
        }
        EXPECT_EQ(Guardado(), antes) << "nothing stored";
        EXPECT_TRUE(d.texto.contains(QStringLiteral("El campo Impuesto 1 ("))) << d.texto.toStdString();
        if (c.alConfirmar) {
            EXPECT_TRUE(d.texto.contains(QStringLiteral("No se podría imprimir la declaración jurada de ")) &&
                        d.texto.contains(QStringLiteral(" de 02/2004.")))
                << d.texto.toStdString();
        }
    }
}

// A row written outside any transaction is proved all the same, and one that
// another user's road could write by any statement is noted by its table.
TEST_F(Vigilancia, UnaEscrituraSueltaTambienSePrueba) {
    Percibida("1", "999999999.00");
    const QString antes = Guardado();
    try {
        bd_.Ejecutar(QStringLiteral("UPDATE [0719Percep] SET nImpuesto = nImpuesto + 1"));
        ADD_FAILURE() << "stored";
    } catch (const RechazoImpresion& r) {
        EXPECT_EQ(r.numero(), ErrBD::ReglaValidacion);
        EXPECT_EQ(r.Fallo().impresion, QStringLiteral("la declaración jurada de percepciones de 02/2004"));
        EXPECT_EQ(r.Fallo().campo, QStringLiteral("Impuesto 1"));
    }
    EXPECT_EQ(Guardado(), antes);
    EXPECT_FALSE(bd_.EnTransaccion());
    // A credit note moved out of its month raises the month it leaves.
    Percibida("2", "-1.00", "5");
    Percibida("3", "1.50");
    const QString conNota = Guardado();
    try {
        bd_.Ejecutar(QStringLiteral("UPDATE [0719Percep] SET FecPer = '2004-03-01' WHERE cComp = '2'"));
        ADD_FAILURE() << "stored";
    } catch (const RechazoImpresion& r) {
        EXPECT_EQ(r.Fallo().impresion, QStringLiteral("la declaración jurada de percepciones de 02/2004"));
    }
    EXPECT_EQ(Guardado(), conNota);
    // What the statement changed is still what the caller reads.
    bd_.Ejecutar(QStringLiteral("UPDATE [0719Percep] SET nImpuesto = 5 WHERE cComp = '1'"));
    EXPECT_EQ(bd_.RecordsAffected(), 1);
}

// The commit's refusal keeps what was wrong with the refused field: a
// payment on account's make with a character Windows-1252 lacks (as an older
// version could store it) is a text that cannot go on its voucher as it
// stands; a make longer than its field does not fit. So says a save that
// takes the refusal from the commit.
TEST_F(Vigilancia, ElRechazoDiceSiEsUnTextoQueNoPuedeIrOUnValorQueNoCabe) {
    struct Caso {
        const char* marca;
        bool caracter;
        const char* dicho;
    };
    for (const Caso& c : {
             Caso{"FIA\u0141", true, "Un texto no puede ir tal como está en el comprobante"},
             Caso{"FIAT DE MARCA LARGA", false, "Un valor no cabe en el comprobante"},
         }) {
        SCOPED_TRACE(c.marca);
        std::optional<FalloPreparacion> fallo;
        EXPECT_FALSE(GrabarSiImprime(
            bd_,
            [&] {
                bd_.Ejecutar(QStringLiteral("INSERT INTO [0719PagCta] (nCuit, cTipFact, cFact, FecFact, cMarca) "
                                            "VALUES (?, '1', ?, '2004-02-05', ?)"),
                             {kAgente, FacturaAlineada(QStringLiteral("1")), QString::fromUtf8(c.marca)});
            },
            [](BaseDatos&) { return QList<FormularioImpreso>{}; }, {}, fallo));
        ASSERT_TRUE(fallo.has_value());
        EXPECT_TRUE(fallo->impresion.startsWith(QStringLiteral("el comprobante de pago a cuenta"))) << fallo->impresion.toStdString();
        EXPECT_EQ(fallo->campo, QStringLiteral("cMarca"));
        EXPECT_EQ(fallo->caracter, c.caracter);
        EXPECT_EQ(QueNoVaEnElFormulario(*fallo, {}, QStringLiteral("el comprobante")), QString::fromUtf8(c.dicho));
        EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM [0719PagCta]")).toInt(), 0) << "nothing stored";
    }
}

// Each month a unit writes is proved on its own: one unit writing March and
// then April of one agent, where only April passes its return's field, is
// refused naming April, by the import, by a unit of the layer inserting and by
// one changing stored rows alike, and nothing is stored.
TEST_F(Vigilancia, CadaMesQueEscribeUnaUnidadSePruebaAparte) {
    struct Caso {
        const char* camino;
        std::function<Dicho()> escribir;
        std::function<void()> antes = [] {};
    };
    const auto unidad = [&](const std::function<void()>& escribir) {
        try {
            Transaccion t(bd_);
            escribir();
            t.Confirmar();
        } catch (const RechazoImpresion& r) {
            return Dicho{RechazoImpresion::Texto(r.Fallo())};
        }
        return Dicho{};
    };
    const QList<Caso> casos{
        {"importación de dos meses",
         [&] {
             return Importar(Archivo("Per0204.txt", {LineaPercepcion(1, "10032004"), LineaPercepcion(2, "10042004"),
                                                     LineaPercepcion(3, "10042004"), LineaPercepcion(4, "10042004")}),
                             QDate(2004, 5, 15));
         }},
        {"una unidad de la capa",
         [&] {
             return unidad([&] {
                 Percibida("1", "100.00", "1", "2004-03-05");
                 Percibida("2", "999999999.00", "1", "2004-04-05");
                 Percibida("3", "1.50", "1", "2004-04-06");
             });
         }},
        {"una unidad que cambia filas guardadas",
         [&] {
             return unidad([&] {
                 bd_.Ejecutar(QStringLiteral("UPDATE [0719Percep] SET nImpuesto = 200 WHERE cComp = '1'"));
                 bd_.Ejecutar(QStringLiteral("UPDATE [0719Percep] SET nImpuesto = 999999999 WHERE cComp = '2'"));
                 bd_.Ejecutar(QStringLiteral("UPDATE [0719Percep] SET nImpuesto = 3 WHERE cComp = '3'"));
             });
         },
         [&] {
             Percibida("1", "100.00", "1", "2004-03-05");
             Percibida("2", "2.00", "1", "2004-04-05");
             Percibida("3", "1.50", "1", "2004-04-06");
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.camino);
        bd_.EjecutarLote(QStringLiteral("DELETE FROM [0719Percep]; DELETE FROM ULTRET;"));
        c.antes();
        const QString antes = Guardado();
        const Dicho d = c.escribir();
        EXPECT_FALSE(bd_.EnTransaccion());
        EXPECT_EQ(Guardado(), antes) << "nothing stored";
        EXPECT_TRUE(d.texto.contains(QStringLiteral("No se podría imprimir la declaración jurada de percepciones de 04/2004.")))
            << d.texto.toStdString();
    }
}

// A month an older program stored past its return is not stuck: a write that
// leaves it no worse is stored (a row deleted, an amount lowered, by a save or
// by any statement), one that makes it worse is refused, and once it prints
// again it is held as any month.
TEST_F(Vigilancia, UnMesGuardadoDeMasSeAchicaHastaQueImprime) {
    PercibidaComoAntes("1", "999999999.00");
    PercibidaComoAntes("2", "2.00");
    PercibidaComoAntes("3", "3.00");
    const auto sentencia = [&](const char* sql) {
        try {
            bd_.Ejecutar(QString::fromLatin1(sql));
        } catch (const RechazoImpresion& r) {
            return Dicho{RechazoImpresion::Texto(r.Fallo())};
        }
        return Dicho{};
    };
    struct Paso {
        const char* paso;
        std::function<Dicho()> escribir;
        bool guardado;
    };
    const QList<Paso> pasos{
        {"la baja de una fila: sigue de más, menos",
         [&] {
             std::optional<FalloPreparacion> f;
             EliminarPercepcion(bd_, FilaPercepcion("2"), {}, &f);
             return Dicho{Texto(f)};
         },
         true},
        // Its first write in the unit came before the insert: the month is
        // measured as it stood, though a later write there noted it after.
        {"una unidad que baja un importe, agrega una fila de otro mes y mueve la fecha de la bajada",
         [&] {
             try {
                 Transaccion t(bd_);
                 bd_.Ejecutar(QStringLiteral("UPDATE [0719Percep] SET nImpuesto = 2.5 WHERE cComp = '3'"));
                 Percibida("8", "1.00", "1", "2004-03-01");
                 bd_.Ejecutar(QStringLiteral("UPDATE [0719Percep] SET FecPer = '2004-02-02' WHERE cComp = '3'"));
                 t.Confirmar();
             } catch (const RechazoImpresion& r) {
                 return Dicho{RechazoImpresion::Texto(r.Fallo())};
             }
             return Dicho{};
         },
         true},
        {"una percepción nueva lo agranda",
         [&] {
             std::optional<FalloPreparacion> f;
             GrabarPercepcion(bd_, NuevaPercepcion("100", "000100000009"), std::nullopt, {}, &f);
             return Dicho{Texto(f)};
         },
         false},
        {"una sentencia que sube un importe", [&] { return sentencia("UPDATE [0719Percep] SET nImpuesto = 4 WHERE cComp = '3'"); },
         false},
        // The month as it stood is the one before the insert, not the one the change finds.
        {"una unidad que agrega una fila y baja otra menos de lo que agregó",
         [&] {
             try {
                 Transaccion t(bd_);
                 Percibida("9", "2.00");
                 bd_.Ejecutar(QStringLiteral("UPDATE [0719Percep] SET nImpuesto = 2.5 WHERE cComp = '3'"));
                 t.Confirmar();
             } catch (const RechazoImpresion& r) {
                 return Dicho{RechazoImpresion::Texto(r.Fallo())};
             }
             return Dicho{};
         },
         false},
        {"la grabación que baja un importe",
         [&] {
             const qlonglong fila = FilaPercepcion("3");
             const std::optional<Percepcion> leida = LeerPercepcion(bd_, fila);
             Percepcion p = NuevaPercepcion("2", "3");
             p.fila = fila;
             std::optional<FalloPreparacion> f;
             GrabarPercepcion(bd_, p, leida, {}, &f);
             return Dicho{Texto(f)};
         },
         true},
        {"la baja que lo deja en rango", [&] { return sentencia("DELETE FROM [0719Percep] WHERE cComp = '1'"); }, true},
        {"en rango, lo que lo pasa se rechaza",
         [&] { return sentencia("UPDATE [0719Percep] SET nImpuesto = 1000000000 WHERE cComp = '3'"); }, false},
    };
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.paso);
        const QString antes = Guardado();
        const Dicho d = p.escribir();
        EXPECT_FALSE(bd_.EnTransaccion());
        if (p.guardado) {
            EXPECT_TRUE(d.texto.isEmpty()) << d.texto.toStdString();
            EXPECT_NE(Guardado(), antes) << "stored";
        } else {
            EXPECT_EQ(Guardado(), antes) << "nothing stored";
            EXPECT_TRUE(d.texto.contains(QStringLiteral("El campo Impuesto 1 ("))) << d.texto.toStdString();
        }
    }
}

// A unit larger than the engine's page cache writes pages of its own to the
// file before its commit, so no other connection can read the file: the month
// as it stood is then read from a copy with the unit's journal played back.
// Lowering the month is stored; raising it is refused, though the raised row
// had reached the file before the proof.
TEST_F(Vigilancia, UnaUnidadMayorQueLaCacheSeComparaConElMesComoEstaba) {
    PercibidaComoAntes("1", "999999999.00");
    PercibidaComoAntes("2", "2.00");
    bd_.Ejecutar(QStringLiteral("CREATE TABLE relleno (t TEXT)"));
    const auto unidad = [&](const char* impuesto) {
        bd_.Ejecutar(QStringLiteral("PRAGMA cache_size = 8"));
        const QString relleno(3000, u'x');
        try {
            Transaccion t(bd_);
            bd_.Ejecutar(QStringLiteral("UPDATE [0719Percep] SET nImpuesto = ? WHERE cComp = '2'"),
                         {Imp(impuesto).ParaSQL()});
            for (int i = 0; i < 300; ++i)
                bd_.Ejecutar(QStringLiteral("INSERT INTO relleno VALUES (?)"), {relleno});
            // Its pages went to the file: another connection cannot read it.
            BaseDatos otra;
            otra.Abrir(ruta(QStringLiteral("ZRT-VELTA.mdb")), ClaveBDPrueba());
            EXPECT_THROW(otra.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM [0719Percep]")), ExcepcionBD);
            otra.Cerrar();
            t.Confirmar();
        } catch (const RechazoImpresion& r) {
            return Dicho{RechazoImpresion::Texto(r.Fallo())};
        }
        return Dicho{};
    };
    const Dicho sube = unidad("3.00");
    EXPECT_TRUE(sube.texto.contains(QStringLiteral("El campo Impuesto 1 ("))) << sube.texto.toStdString();
    EXPECT_EQ(Guardado(), QStringLiteral("/1:999999999.0|2:2.0/"));
    const Dicho baja = unidad("1.00");
    EXPECT_TRUE(baja.texto.isEmpty()) << baja.texto.toStdString();
    EXPECT_EQ(Guardado(), QStringLiteral("/1:999999999.0|2:1.0/"));
}

}  // namespace
