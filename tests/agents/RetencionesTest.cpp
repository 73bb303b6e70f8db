// General-regime withholdings without their window: the certificate numbers
// and their counter, the computation, the payment rule and the writes, on a
// real database file.
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "BaseEnCarpetaPrueba.h"
#include "FilasAnteriores.h"
#include "agents/Retenciones.h"
#include "platform/db/BaseDatos.h"

namespace {

constexpr qlonglong kAgente = 20123456786;
const QString Agente = QStringLiteral("20123456786");

Importe Imp(const char* t) { return *Importe::Leer(QString::fromLatin1(t)); }

AnteFalloBD SinReintento(int* fallos = nullptr) {
    return [fallos](const ExcepcionBD&) {
        if (fallos)
            ++*fallos;
        return Reintento::Abandonar;
    };
}

class Retenciones : public BaseEnCarpetaPrueba {
protected:
    void SetUp() override {
        BaseEnCarpetaPrueba::SetUp();
        bd_.EjecutarLote(QStringLiteral(
            "INSERT INTO \"0719Conceptos\" VALUES ('R', 11, 'Servicios', 2.5), ('R', 22, 'Productos', NULL),"
            " ('P', 11, 'Percepción', 3.3);"
            "INSERT INTO Producto VALUES (7, 'Soja', 3.2);"));
    }
    void Contador(int sucursal, int correla) {
        bd_.Ejecutar(QStringLiteral("INSERT INTO ULTRET VALUES (?, ?, ?)"), {kAgente, sucursal, correla});
    }
    void Fila(qlonglong nRet, const char* fecha, const char* estado) {
        bd_.Ejecutar(QStringLiteral("INSERT INTO [0719Reten] (nCuit, nRet, FecRet, cCodComp) VALUES (?, ?, ?, ?)"),
                     {kAgente, nRet, QString::fromLatin1(fecha), QString::fromLatin1(estado)});
    }
    QVariant Valor(const QString& sql) { return bd_.ConsultarValor(sql); }
    DatosRetencion Datos(int sucursal, int secuencia) const {
        DatosRetencion d;
        d.cuit = Agente;
        d.sucursal = sucursal;
        d.secuencia = secuencia;
        d.cuitProveedor = 30712345671;
        d.razonSocial = QStringLiteral("ACOPIOS DEL SUR");
        d.domicilio = QStringLiteral("RUTA 9 KM 3");
        d.fecha = QDate(2002, 3, 25);
        d.valor = Imp("1234.56");
        d.tasa = Imp("2.5");
        const CalculoRetencion c = CalcularRetencion(11, d.valor, d.tasa);
        d.impuesto = c.impuesto;
        d.adicional = c.adicional;
        d.concepto = 11;
        d.producto = 7;   // not stored: only concept 22 keeps its product
        return d;
    }
};

// The next sequence of a branch from its counter, and the number shown.
TEST_F(Retenciones, SiguienteCorrelativoPorContador) {
    Contador(0, 41);
    Contador(1, 999998);
    Contador(2, 999999);
    struct Caso {
        const char* nombre;
        QString cuit, sucursal, esperado;
    } casos[] = {
        {"sin fila de contador", Agente, "5", "1"},
        {"contador 41", Agente, "0", "42"},
        {"contador 999998", Agente, "1", "999999"},
        {"después de 999999 vuelve a 1", Agente, "2", "1"},
        {"otro agente, misma sucursal", "30712345671", "0", "1"},
        {"CUIT vacío", "", "0", ""},
        {"CUIT con guiones", "20-12345678-6", "0", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(SiguienteCorrelativo(bd_, c.cuit, c.sucursal), c.esperado);
    }
    EXPECT_EQ(NumeroRetencion(1, 5), 1000005);
    EXPECT_EQ(TextoNumeroRetencion(NumeroRetencion(1, 5)), "01-000005");
    EXPECT_EQ(TextoNumeroRetencion(NumeroRetencion(2, 15)), "02-000015");
    EXPECT_EQ(TextoNumeroRetencion(NumeroRetencion(99, 999999)), "99-999999");
    EXPECT_EQ(TextoNumeroRetencion(1), "00-000001");
    EXPECT_EQ(SecuenciaDe(99999999), 999999);
}

// Once the counter started again at 1, a number still held by a row (annulled
// too) is refused with the month of that row; another branch is not affected.
TEST_F(Retenciones, NumeroOcupadoNombraElMesDeLaRetencion) {
    Contador(1, 999999);
    Fila(NumeroRetencion(1, 1), "2002-03-14", "A");
    Fila(NumeroRetencion(0, 1), "2002-05-02", " ");
    const SiguienteNumero n = TomarSiguienteNumero(bd_, Agente, "1");
    EXPECT_TRUE(n.ocupado);
    EXPECT_EQ(n.secuencia, 1);
    EXPECT_EQ(MensajeNumeroOcupado(n.fechaOcupado),
              QStringLiteral("Imposible agregar retención.\r\rCierre períodos anteriores (03/2002)."));
    Contador(3, 4);
    EXPECT_FALSE(TomarSiguienteNumero(bd_, Agente, "3").ocupado);

    const GrabacionRetencion g = AgregarRetencion(bd_, Datos(1, 1), SinReintento());
    EXPECT_EQ(g.resultado, ResultadoRetencion::NumeroOcupado);
    EXPECT_EQ(g.fechaOcupado, QDate(2002, 3, 14));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM [0719Reten]").toInt(), 2);
    EXPECT_EQ(Valor("SELECT nCorrela FROM ULTRET WHERE nSucursal = 1").toInt(), 999999);
}

// Tax, additional and total, each step on the rounded value of the one before.
TEST_F(Retenciones, CalculoRedondeaCadaPaso) {
    struct Caso {
        const char* nombre;
        int concepto;
        const char *base, *tasa, *impuesto, *adicional, *total;
    } casos[] = {
        {"concepto 22, 12,5 t a 3,20", 22, "12.5", "3.20", "40", "4", "44"},
        {"concepto 11 al 2,5 %", 11, "1234.56", "2.5", "30.86", "3.09", "33.95"},
        {"adicional de 1,005", 11, "402", "2.5", "10.05", "1.01", "11.06"},
        {"impuesto de 1,005, mitad hacia arriba", 11, "100.5", "1", "1.01", "0.1", "1.11"},
        {"base cero", 11, "0", "2.5", "0", "0", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const CalculoRetencion r = CalcularRetencion(c.concepto, Imp(c.base), Imp(c.tasa));
        EXPECT_EQ(r.impuesto, Imp(c.impuesto));
        EXPECT_EQ(r.adicional, Imp(c.adicional));
        EXPECT_EQ(r.total, Imp(c.total));
    }
}

// A withholding is stored with no payment or with a payment of exactly its total.
TEST_F(Retenciones, PagoNuloOIgualAlTotal) {
    const Importe total = Imp("33.95");
    EXPECT_TRUE(PagoAceptable(Imp("20") + Imp("13.95"), total));
    EXPECT_FALSE(PagoAceptable(Imp("20"), total));
    EXPECT_TRUE(PagoAceptable(Imp("0"), total));
    EXPECT_TRUE(HayPagos(Imp("0"), Imp("13.95")));
    EXPECT_FALSE(HayPagos(Imp("0"), Imp("0")));
    EXPECT_EQ(EstadoAlImprimir(true), "B");
    EXPECT_EQ(EstadoAlImprimir(false), "C");
}

// The first addition of a branch takes 1 and creates its counter row; the
// row is stored as the Part's columns say; a number taken meanwhile by another
// user is replaced by the next free one.
TEST_F(Retenciones, AltaTomaElNumeroYAvanzaElContador) {
    DatosRetencion d = Datos(1, 1);
    d.tasa = Imp("2.125");   // stored rounded
    GrabacionRetencion g = AgregarRetencion(bd_, d, SinReintento());
    ASSERT_EQ(g.resultado, ResultadoRetencion::Grabada);
    EXPECT_EQ(g.secuencia, 1);
    EXPECT_EQ(Valor("SELECT nCorrela FROM ULTRET WHERE nCuit = 20123456786 AND nSucursal = 1").toInt(), 1);
    const Registros r = bd_.Consultar(QStringLiteral(
        "SELECT nRet, nCuit3, FecRet, nCantUnit, nImpuesto, nAdicional, nCheque, FecChq, cBanco, cLocaBco, cCodComp, "
        "nCodProd, nCodConcepto, nRecargo FROM [0719Reten]"));
    ASSERT_EQ(r.cantidad(), 1);
    EXPECT_EQ(r.valor(0, "nRet").toLongLong(), 1000001);
    EXPECT_EQ(r.valor(0, "nCuit3").toLongLong(), 30712345671);
    EXPECT_EQ(r.valor(0, "FecRet").toString(), "2002-03-25");
    EXPECT_EQ(Importe::DesdeValor(r.valor(0, "nCantUnit")), Imp("2.13"));
    EXPECT_EQ(Importe::DesdeValor(r.valor(0, "nImpuesto")), Imp("30.86"));
    EXPECT_EQ(Importe::DesdeValor(r.valor(0, "nAdicional")), Imp("3.09"));
    EXPECT_EQ(r.valor(0, "nCheque").toString(), " ");
    EXPECT_TRUE(r.valor(0, "FecChq").isNull());
    EXPECT_EQ(r.valor(0, "cBanco").toString(), " ");
    EXPECT_EQ(r.valor(0, "cLocaBco").toString(), " ");
    EXPECT_EQ(r.valor(0, "cCodComp").toString(), " ");
    EXPECT_EQ(r.valor(0, "nCodProd").toInt(), 0);
    EXPECT_EQ(r.valor(0, "nCodConcepto").toInt(), 11);
    EXPECT_TRUE(r.valor(0, "nRecargo").isNull());

    // Another user stores 2 and 3 while this window still shows 2.
    Fila(NumeroRetencion(1, 2), "2002-03-25", " ");
    Fila(NumeroRetencion(1, 3), "2002-03-25", " ");
    bd_.Ejecutar(QStringLiteral("UPDATE ULTRET SET nCorrela = 3"));
    d = Datos(1, 2);
    d.concepto = 22;
    g = AgregarRetencion(bd_, d, SinReintento());
    ASSERT_EQ(g.resultado, ResultadoRetencion::Grabada);
    EXPECT_EQ(g.secuencia, 4);
    EXPECT_EQ(Valor("SELECT nCodProd FROM [0719Reten] WHERE nRet = 1000004").toInt(), 7);
    EXPECT_EQ(Valor("SELECT nCorrela FROM ULTRET WHERE nSucursal = 1").toInt(), 4);
    // Branch 0 has its own counter: its sequence 1 is nRet 1.
    ASSERT_EQ(AgregarRetencion(bd_, Datos(0, 1), SinReintento()).resultado, ResultadoRetencion::Grabada);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM [0719Reten] WHERE nRet = 1").toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM ULTRET").toInt(), 2);
}

// A failure of the counter write after the row was written leaves neither
// (the number is not lost), and Retry stores both under the same number.
TEST_F(Retenciones, FalloDelContadorNoDejaLaFilaYReintentarGrabaAmbos) {
    Contador(0, 6);
    bd_.Ejecutar(QStringLiteral(
        "CREATE TRIGGER contador_bloqueado BEFORE UPDATE ON ULTRET BEGIN SELECT RAISE(ABORT, 'bloqueado'); END"));
    int fallos = 0;
    EXPECT_EQ(AgregarRetencion(bd_, Datos(0, 7), SinReintento(&fallos)).resultado, ResultadoRetencion::Abandonada);
    EXPECT_EQ(fallos, 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM [0719Reten]").toInt(), 0);
    EXPECT_EQ(Valor("SELECT nCorrela FROM ULTRET").toInt(), 6);

    const GrabacionRetencion g = AgregarRetencion(bd_, Datos(0, 7), [&](const ExcepcionBD&) {
        bd_.Ejecutar(QStringLiteral("DROP TRIGGER contador_bloqueado"));
        return Reintento::Reintentar;
    });
    ASSERT_EQ(g.resultado, ResultadoRetencion::Grabada);
    EXPECT_EQ(g.secuencia, 7);
    EXPECT_EQ(Valor("SELECT nRet FROM [0719Reten]").toInt(), 7);
    EXPECT_EQ(Valor("SELECT nCorrela FROM ULTRET").toInt(), 7);
}

// A change sets the state back to " ", keeps number, counter and a cheque
// date it is not given; an annulled row on screen is saved back too.
TEST_F(Retenciones, ModificacionVuelveAGrabadaYConservaFechaDeCheque) {
    ASSERT_EQ(AgregarRetencion(bd_, Datos(0, 1), SinReintento()).resultado, ResultadoRetencion::Grabada);
    bd_.Ejecutar(QStringLiteral("UPDATE [0719Reten] SET cCodComp = 'B', FecChq = '2002-03-20'"));
    std::optional<DatosRetencion> d = LeerRetencion(bd_, Agente, 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->estado, "B");
    EXPECT_EQ(d->fechaCheque, QDate(2002, 3, 20));
    d->fechaCheque = QDate();
    d->cheque = Imp("33.95");
    d->nroCheque = QStringLiteral("00123");
    ASSERT_EQ(ModificarRetencion(bd_, *d, SinReintento()), ResultadoRetencion::Grabada);
    EXPECT_EQ(Valor("SELECT cCodComp FROM [0719Reten]").toString(), " ");
    EXPECT_EQ(Valor("SELECT FecChq FROM [0719Reten]").toString(), "2002-03-20");
    EXPECT_EQ(Valor("SELECT nCheque FROM [0719Reten]").toString(), "00123");
    EXPECT_EQ(Valor("SELECT nCorrela FROM ULTRET").toInt(), 1);

    ASSERT_EQ(MarcarRetencion(bd_, Agente, 1, EstadoRetencion::Anulada, SinReintento()), ResultadoRetencion::Grabada);
    EXPECT_FALSE(LeerRetencion(bd_, Agente, 1));   // the lookup skips it
    EXPECT_TRUE(ExisteRetencion(bd_, Agente, "0", "1"));   // the numbering does not
    ASSERT_EQ(ModificarRetencion(bd_, *d, SinReintento()), ResultadoRetencion::Grabada);
    EXPECT_EQ(Valor("SELECT cCodComp FROM [0719Reten]").toString(), " ");
    EXPECT_EQ(ModificarRetencion(bd_, Datos(0, 9), SinReintento()), ResultadoRetencion::NoEncontrada);
}

// The certificate list's mark from the amounts and the state.
TEST_F(Retenciones, EstadoAlMarcarPorCaso) {
    struct Caso {
        const char* nombre;
        QVariant cheque, efectivo;
        QString estado;
        std::optional<QString> esperado;
    } casos[] = {
        {"grabada con efectivo", 0.0, 10.0, " ", "B"},
        {"grabada sin pago", 0.0, 0.0, " ", "C"},
        {"B sin pago sigue B", 0.0, 0.0, "B", "B"},
        {"C con pago pasa a B", 5.0, 0.0, "C", "B"},
        {"importes vacíos", QVariant(), QVariant(), " ", std::nullopt},
        {"importes vacíos ya C", QVariant(), QVariant(), "C", "C"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(EstadoAlMarcar(c.cheque, c.efectivo, c.estado), c.esperado);
    }
}

// Product and concept lookups.
TEST_F(Retenciones, ProductoYConcepto) {
    EXPECT_EQ(ImporteUnitarioProducto(bd_, 7), Imp("3.2"));
    EXPECT_EQ(ImporteUnitarioProducto(bd_, 8), Imp("0"));
    EXPECT_EQ(DescripcionProducto(bd_, 7), "Soja");
    EXPECT_EQ(DescripcionProducto(bd_, 8), "");
    EXPECT_EQ(AlicuotaConcepto(bd_, 11), Imp("2.5"));
    EXPECT_FALSE(AlicuotaConcepto(bd_, 12));
}

}  // namespace

namespace {

// A save proves the prints its row reaches, in its own transaction: a
// withholding whose month's return would carry a line tax beyond its eleven
// digits (the month's other rows already near it) stores nothing, keeps the
// counter, and names the return's field; below it, both prints' payloads build
// and the row is stored. An addition and a change alike; a change that leaves
// a month an older program stored past its field no worse is stored.
TEST_F(Retenciones, UnaFilaQueLaDeclaracionDelMesNoImprimeNoSeGraba) {
    bd_.EjecutarLote(QStringLiteral(
        "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'AGRO NORTE SA', 'D');"
        "INSERT INTO [0719ParAgen] (nCuit) VALUES (20123456786);"));
    struct Caso {
        const char* nombre;
        const char* impuestoDelMes;   // tax of the month's other row of the same concept and rate
        bool modificar;
        const char* campo;            // empty: stored
        const char* base = nullptr;   // the changed row's base (none: as it was stored)
    };
    const Caso casos[] = {
        {"el renglón del mes pasa de once cifras", "999999990.00", false, "Impuesto 1"},
        {"el total del mes en su mayor valor", "999999966.04", false, ""},
        {"un cambio que lo pasa más", "999999990.00", true, "Impuesto 1", "2469.12"},
        // A month already past, left no worse: not the change's to refuse.
        {"un cambio que lo deja como estaba", "999999990.00", true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd_.EjecutarLote(QStringLiteral("DELETE FROM [0719Reten]; DELETE FROM ULTRET;"));
        DatosRetencion d = Datos(0, 1);   // tax 30,86 + additional 3,09: the month's total 33,95 more
        if (c.modificar) {   // stored first, changed once the month is full
            ASSERT_EQ(AgregarRetencion(bd_, d, SinReintento()).resultado, ResultadoRetencion::Grabada);
        }
        if (c.base) {
            d.valor = Imp(c.base);
            const CalculoRetencion calculo = CalcularRetencion(11, d.valor, d.tasa);
            d.impuesto = calculo.impuesto;
            d.adicional = calculo.adicional;
        }
        // The change meets a month an older program left past its field.
        GrabarComoAntes(bd_, QStringLiteral("INSERT INTO [0719Reten] (nCuit, nRet, FecRet, nCodConcepto, nCantUnit, "
                                            "nImpuesto, nAdicional, nValor) VALUES (%1, 5000000, '2002-03-02', 11, 2.5, "
                                            "%2, 0, 1)")
                                 .arg(kAgente)
                                 .arg(QString::fromLatin1(c.impuestoDelMes)));
        const qlonglong antes = Valor(QStringLiteral("SELECT COUNT(*) FROM [0719Reten]")).toLongLong();
        const QVariant contador = Valor(QStringLiteral("SELECT nCorrela FROM ULTRET"));
        std::optional<FalloPreparacion> noImprime;
        const ResultadoRetencion r = c.modificar ? ModificarRetencion(bd_, d, SinReintento(), &noImprime)
                                                 : AgregarRetencion(bd_, d, SinReintento(), &noImprime).resultado;
        const QString campo = QString::fromLatin1(c.campo);
        if (campo.isEmpty()) {
            EXPECT_EQ(r, ResultadoRetencion::Grabada);
            EXPECT_FALSE(noImprime);
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM [0719Reten]")).toLongLong(), antes + (c.modificar ? 0 : 1));
            continue;
        }
        EXPECT_EQ(r, ResultadoRetencion::Abandonada);
        ASSERT_TRUE(noImprime);
        EXPECT_EQ(noImprime->campo, campo);
        EXPECT_TRUE(noImprime->texto.contains(campo)) << noImprime->texto.toStdString();
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM [0719Reten]")).toLongLong(), antes) << "nothing stored";
        EXPECT_EQ(Valor(QStringLiteral("SELECT nCorrela FROM ULTRET")), contador);
        EXPECT_FALSE(bd_.EnTransaccion());
    }
}

}  // namespace
