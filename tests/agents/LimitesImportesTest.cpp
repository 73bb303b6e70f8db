// The limits table of the agents' amount boxes, on a real database file: the
// largest value each box accepts, stored through the windows' own saves,
// always prints (PDF417 payload and payment code) and always goes into its
// diskette file; one cent more is refused by the box and would not fit (the
// withholding's save refuses it itself when its certificate would not carry it).
#include <functional>
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "agents/ArchivoPagosACuenta.h"
#include "agents/ArchivoPercepciones.h"
#include "agents/ArchivoRetenciones.h"
#include "agents/ImpresionPagoACuenta.h"
#include "agents/ImpresionRetencion.h"
#include "agents/LimitesImportes.h"
#include "core/impresion/PreparacionImpresion.h"
#include "agents/PagosACuenta.h"
#include "agents/Percepciones.h"
#include "agents/Retenciones.h"
#include "core/ayudantes/CamposFijos.h"
#include "platform/db/BaseDatos.h"

namespace {

const QString Agente = QStringLiteral("20123456786");
constexpr qlonglong NumeroAgente = 20123456786LL;
constexpr int Periodo = 32024;   // March 2024, month x 10000 + year
const QDate EnElPeriodo(2024, 3, 10);
const Importe Centavo = Importe::DesdeCentavos(1);

Importe I(const char* t) { return *Importe::Leer(QString::fromLatin1(t)); }

Reintento Abandonar(const ExcepcionBD&) { return Reintento::Abandonar; }

class LimitesPrueba : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        bd.Abrir(CrearBasePrueba(ruta(QStringLiteral("base.mdb"))), ClaveBDPrueba());
        bd.EjecutarLote(
            "INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA');"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, nCodLoc, cTipoCont) "
            "VALUES (20123456786, 'ACOPIO DEL SUR SA', 0, 'SAN MARTIN', 742, 5, 'D');"
            "INSERT INTO [0719ParAgen] (nCuit, nPeriPCta) VALUES (20123456786, 32024);");
    }
    void TearDown() override {
        bd.Cerrar();
        CarpetaPrueba::TearDown();
    }

    // The payment on account with `valor` in the box, the rest as the screen computes it.
    void PagoACuenta(const char* caja, Importe valor, Importe tasa, const QString& nombre = QStringLiteral("GOMEZ ANA")) {
        ::PagoACuenta p;
        p.clave = {Agente, QStringLiteral("1"), QStringLiteral("000100000025")};
        p.nombre = nombre;
        p.tipDocum = 1;
        p.docum = 22333444;
        p.marca = QStringLiteral("FORD");
        p.modelo = QStringLiteral("KA");
        p.motor = QStringLiteral("MOT123");
        p.chasis = QStringLiteral("CHA456");
        p.fecFact = EnElPeriodo;
        p.totFact = qstrcmp(caja, "msknTotFact") == 0 ? valor : I("1500");
        p.montoImp = qstrcmp(caja, "msknMontoImp") == 0 ? valor : I("1000");
        p.alicuota = tasa;
        const CalculoPagoACuenta c = CalcularPagoACuenta(p.montoImp, tasa);
        p.impuesto = c.impuesto;
        p.adicional = c.adicional;
        clave_ = p.clave;
        // The save proves the voucher's payload: what it would not carry is never stored.
        rechazoAlGrabar_.clear();
        const ResultadoPagoACuenta r = GrabarPagoACuenta(bd, p, std::nullopt, [this](const ExcepcionBD& e) {
            if (const auto* rechazo = dynamic_cast<const RechazoImpresion*>(&e))
                rechazoAlGrabar_ = rechazo->Fallo().texto;
            return Reintento::Abandonar;
        });
        if (!rechazoAlGrabar_.isEmpty()) {
            EXPECT_EQ(bd.ConsultarValor("SELECT COUNT(*) FROM \"0719PagCta\"").toInt(), 0);
            return;
        }
        ASSERT_EQ(r, ResultadoPagoACuenta::Grabado);
    }
    // Printed and filed; the first field that does not fit, or "".
    QString ImprimirYArchivarPagoACuenta() {
        if (!rechazoAlGrabar_.isEmpty())
            return rechazoAlGrabar_;
        return Rechazo([&] {
            Payload231(bd, clave_);
            DigitosPagoACuenta(bd, clave_);
            LineasPagosACuenta(FilasArchivoPagosACuenta(bd, NumeroAgente, Periodo), Periodo);
        });
    }

    void Retencion(const char* caja, Importe valor, Importe tasa, int concepto,
                   const QString& razonSocial = QStringLiteral("PROVEEDOR SA")) {
        DatosRetencion d;
        d.cuit = Agente;
        d.sucursal = 1;
        d.secuencia = 1;
        d.cuitProveedor = 30712345671LL;
        d.razonSocial = razonSocial;
        d.domicilio = QStringLiteral("SAN MARTIN 100");
        d.fecha = EnElPeriodo;
        d.concepto = concepto;
        d.producto = concepto == ConceptoPorProducto ? 7 : 0;
        d.tasa = tasa;
        d.valor = qstrcmp(caja, "MEMonto") == 0 ? valor : I("1000");
        const CalculoRetencion c = CalcularRetencion(concepto, d.valor, tasa);
        d.impuesto = c.impuesto;
        d.adicional = c.adicional;
        // The payments, each as large as the box takes, are printed as stored.
        d.efectivo = qstrcmp(caja, "MEPagoE") == 0 ? valor : Importe();
        d.cheque = qstrcmp(caja, "MEPagoCh") == 0 ? valor : Importe();
        if (!d.cheque.EsCero()) {
            d.nroCheque = QStringLiteral("123");
            d.fechaCheque = EnElPeriodo;
            d.banco = QStringLiteral("NACION");
            d.localidad = QStringLiteral("CORDOBA");
        }
        std::optional<FalloPreparacion> noImprime;
        const GrabacionRetencion g = AgregarRetencion(bd, d, Abandonar, &noImprime);
        // The save proves the certificate's payload: what it would not carry is never stored.
        rechazoAlGrabar_ = noImprime ? noImprime->texto : QString();
        if (noImprime) {
            EXPECT_EQ(bd.ConsultarValor("SELECT COUNT(*) FROM [0719Reten]").toInt(), 0);
            return;
        }
        ASSERT_EQ(g.resultado, ResultadoRetencion::Grabada);
        nRet_ = 1000000LL + g.secuencia;
    }
    QString ImprimirYArchivarRetencion() {
        if (!rechazoAlGrabar_.isEmpty())
            return rechazoAlGrabar_;
        return Rechazo([&] {
            Payload213(bd, Agente, nRet_);
            if (!DigitosCodigoRetencion(bd, Agente, nRet_, EnElPeriodo))
                throw ErrorCampoFijo(QStringLiteral("código de pago"));
            LineasRetenciones(FilasArchivoRetenciones(bd, NumeroAgente, Periodo), Periodo);
        });
    }

    void Percepcion(Importe valor, Importe tasa, const QString& razonSocial = QStringLiteral("CLIENTE SRL")) {
        ::Percepcion p;
        p.cuit = Agente;
        p.tipoComp = QStringLiteral("1");
        p.comp = QStringLiteral("000100000001");
        p.cuit3 = QStringLiteral("30712345671");
        p.razonSocial = razonSocial;
        p.fecha = EnElPeriodo;
        p.concepto = 1;
        p.monto = valor;
        p.alicuota = tasa;
        const CalculoPercepcion c = CalcularPercepcion(valor, tasa);
        p.impuesto = c.impuesto;
        p.adicional = c.adicional;
        ASSERT_EQ(GrabarPercepcion(bd, p, std::nullopt, Abandonar), ResultadoFilaLeida::Grabado);
    }
    QString ArchivarPercepcion() {
        return Rechazo([&] { LineasPercepciones(FilasArchivoPercepciones(bd, NumeroAgente, Periodo), Periodo); });
    }

    static QString Rechazo(const std::function<void()>& paso) {
        try {
            paso();
        } catch (const ErrorCampoFijo& e) {
            return e.Texto();
        }
        return {};
    }
    void Vaciar() {
        bd.EjecutarLote("DELETE FROM [0719PagCta]; DELETE FROM [0719Reten]; DELETE FROM [0719Percep]; DELETE FROM ULTRET;");
    }

    BaseDatos bd;
    ClavePagoACuenta clave_;
    qlonglong nRet_ = 0;
    QString rechazoAlGrabar_;
};

struct CasoLimite {
    const char* nombre;
    const char* ventana;
    const char* caja;
    const char* tasa;
    int concepto;
    const char* mayor;   // the largest value the box takes at that rate
};

// Rates where the box's own fields bind, and rates where a computed value does.
TEST_F(LimitesPrueba, ElMayorValorAceptadoSeImprimeYSeArchivaYUnCentavoMasNoCabe) {
    const CasoLimite casos[] = {
        {"total facturado", "frmP440", "msknTotFact", "3", 0, "999999999.99"},
        {"base al 3 %: su propio campo", "frmP440", "msknMontoImp", "3", 0, "999999999.99"},
        {"base al 100 %: el total calculado", "frmP440", "msknMontoImp", "100", 0, "909090909.08"},
        {"monto de retención al 3,5 %: su propio campo", "frmp410", "MEMonto", "3.5", 11, "999999999.99"},
        {"monto de retención al 100 %: el total calculado", "frmp410", "MEMonto", "100", 11, "909090909.08"},
        {"toneladas por 5.000 la tonelada: el total calculado", "frmp410", "MEMonto", "5000", ConceptoPorProducto,
         "181818.18"},
        {"pago en efectivo: el mayor total", "frmp410", "MEPagoE", "3.5", 11, "999999999.99"},
        {"pago en cheque: el mayor total", "frmp410", "MEPagoCh", "3.5", 11, "999999999.99"},
        {"percepción al 3,85 %: su propio campo", "frmP430", "mskMontoImp", "3.85", 1, "999999999.99"},
        {"percepción al 500 %: el impuesto calculado", "frmP430", "mskMontoImp", "500", 1, "219999999.99"},
    };
    for (const CasoLimite& c : casos) {
        SCOPED_TRACE(c.nombre);
        const LimiteImporte& limite = LimiteDeCaja(c.ventana, c.caja);
        const Importe tasa = I(c.tasa);
        const Importe mayor = MayorDeCaja(limite, tasa, c.concepto);
        EXPECT_EQ(mayor, I(c.mayor)) << mayor.AReal();
        EXPECT_FALSE(ExcedeCaja(limite, mayor, tasa, c.concepto));
        EXPECT_TRUE(ExcedeCaja(limite, mayor + Centavo, tasa, c.concepto));
        for (const bool masUnCentavo : {false, true}) {
            SCOPED_TRACE(masUnCentavo ? "un centavo más" : "el mayor");
            Vaciar();
            const Importe valor = masUnCentavo ? mayor + Centavo : mayor;
            QString rechazo;
            if (qstrcmp(c.ventana, "frmP440") == 0) {
                PagoACuenta(c.caja, valor, tasa);
                rechazo = ImprimirYArchivarPagoACuenta();
            } else if (qstrcmp(c.ventana, "frmp410") == 0) {
                Retencion(c.caja, valor, tasa, c.concepto);
                rechazo = ImprimirYArchivarRetencion();
            } else {
                Percepcion(valor, tasa);
                rechazo = ArchivarPercepcion();
            }
            // The payments are printed by the template only: one cent more fits
            // everywhere, and is still refused because it can never pay a total.
            const bool soloPaga = limite.anchoPropio == AnchoImporte::Payload && qstrncmp(c.caja, "MEPago", 6) == 0;
            if (!masUnCentavo || soloPaga)
                EXPECT_EQ(rechazo, QString());
            else
                EXPECT_NE(rechazo, QString());
        }
    }
}

// Every box of the three windows has its row, and each message names the box and its largest value.
TEST(TablaLimites, CadaCajaDeImporteConSuFilaYSuMensaje) {
    const std::pair<const char*, const char*> cajas[] = {
        {"frmP440", "msknTotFact"}, {"frmP440", "msknMontoImp"}, {"frmp410", "MEMonto"},
        {"frmp410", "MEPagoE"},     {"frmp410", "MEPagoCh"},     {"frmP430", "mskMontoImp"}};
    // The rate boxes, as the month's returns (four digits) and the certificate (six, for the amount per tonne) carry them.
    struct Tasa {
        const char* ventana;
        const char* caja;
        int concepto;
        const char* mensaje;
    };
    const Tasa tasas[] = {
        {"frmp410", "METasa", 11, "El valor de «Tasa %» no puede superar 99,99."},
        {"frmp410", "METasa", ConceptoPorProducto, "El valor de «Importe por Tn.» no puede superar 9.999,99."},
        {"frmP430", "lblTasa", 1, "El valor de «Tasa» no puede superar 99,99."},
    };
    EXPECT_EQ(TablaLimitesImportes().size(), std::size(cajas) + std::size(tasas));
    for (const auto& [ventana, caja] : cajas) {
        SCOPED_TRACE(caja);
        const LimiteImporte& l = LimiteDeCaja(ventana, caja);
        EXPECT_EQ(MensajeLimite(l, I("999999999.99")),
                  QStringLiteral("El importe de «%1» no puede superar 999.999.999,99.").arg(QString::fromUtf8(l.nombre)));
    }
    for (const Tasa& t : tasas) {
        SCOPED_TRACE(t.mensaje);
        const LimiteImporte& l = LimiteDeCaja(t.ventana, t.caja, t.concepto);
        EXPECT_EQ(MensajeLimite(l, MayorDeCaja(l)), QString::fromUtf8(t.mensaje));
        EXPECT_FALSE(ExcedeCaja(l, MayorDeCaja(l)));
        EXPECT_TRUE(ExcedeCaja(l, MayorDeCaja(l) + Centavo));
    }
}

// An imported row's amounts against every field they fill.
TEST(TablaLimites, FilasImportadasQueNoCabenNombranSuColumna) {
    const Importe mayor = I("999999999.99");
    EXPECT_EQ(RetencionQueNoCabe(mayor, I("1"), I("0.1"), I("9999.99")), std::nullopt);
    EXPECT_EQ(RetencionQueNoCabe(mayor + Centavo, I("1"), I("0.1"), I("3.5")), QStringLiteral("nValor"));
    EXPECT_EQ(RetencionQueNoCabe(I("1"), I("909090909.09"), I("90909090.91"), I("3.5")), QStringLiteral("Total"));
    EXPECT_EQ(RetencionQueNoCabe(I("1"), I("1"), I("0.1"), I("10000")), QStringLiteral("nCantUnit"));
    EXPECT_EQ(PercepcionQueNoCabe(mayor, mayor, mayor), std::nullopt);
    EXPECT_EQ(PercepcionQueNoCabe(I("1"), I("1"), -(mayor + Centavo)), QStringLiteral("nAdicional"));
}

}  // namespace

namespace {

// A perception stored before the imports refused control characters: its
// diskette file is refused, naming the field, instead of written with the
// record split.
TEST_F(LimitesPrueba, UnaPercepcionGrabadaConUnCRNoEntraEnElArchivo) {
    bd.Ejecutar(QStringLiteral(
        "INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp, nCuit3, nTipDocum, nDocum, cRazSoc, FecPer, nImpuesto, "
        "nMontoImp, nAdicional, nCodConcepto, nAlicuota) VALUES (20123456786, '1', '000100000001', 30712345671, 1, 0, "
        "?, '2024-03-10', 35, 1000, 3.5, 1, 3.85)"),
                {QStringLiteral("CLIEN\rE UNO")});
    EXPECT_EQ(ArchivarPercepcion(), QStringLiteral("El campo cRazSoc tiene un carácter de control (código 13) en la "
                                                   "posición 6."));
}

}  // namespace

namespace {

// A name stored before the boxes refused the characters Windows-1252 lacks
// (pasted from a web page or a PDF): the perception file, payload 213 and
// payload 231 refuse it, naming the field and the character, instead of
// sending the agency "JOSE? PEREZ". The same name in NFC is written.
TEST_F(LimitesPrueba, UnNombreGrabadoConUnCaracterQueWindows1252NoTieneNoLlegaALaAgencia) {
    struct Nombre {
        QString texto;
        const char* codigo;   // nullptr: written
    };
    const Nombre nombres[] = {
        {QString::fromUtf8("JOSE\u0301 PEREZ"), "U+0301"},
        {QStringLiteral("JOSE") + QChar(0x85) + QStringLiteral(" PEREZ"), "U+0085"},
        {QString::fromUtf8("JOSE\u2028PEREZ"), "U+2028"},
        {QString::fromUtf8("JOSE\u200B PEREZ"), "U+200B"},
        {QString::fromUtf8("JOSÉ PEREZ"), nullptr},
    };
    struct Escritor {
        const char* nombre;
        const char* campo;
        std::function<QString(const QString&)> escribir;
    };
    const Escritor escritores[] = {
        {"archivo de percepciones", "cRazSoc",
         [this](const QString& n) {
             Percepcion(I("1000"), I("3"), n);
             return ArchivarPercepcion();
         }},
        {"payload 213 y archivo de retenciones", "cRazSoc del proveedor",
         [this](const QString& n) {
             Retencion("MEMonto", I("1000"), I("3.5"), 1, n);
             return ImprimirYArchivarRetencion();
         }},
        {"payload 231 y archivo de pagos a cuenta", "cNombre",
         [this](const QString& n) {
             PagoACuenta("msknMontoImp", I("1000"), I("3"), n);
             return ImprimirYArchivarPagoACuenta();
         }},
    };
    for (const Escritor& e : escritores)
        for (const Nombre& n : nombres) {
            SCOPED_TRACE(std::string(e.nombre) + " con " + (n.codigo ? n.codigo : "nombre en NFC"));
            Vaciar();
            const QString rechazo = e.escribir(n.texto);
            if (!n.codigo)
                EXPECT_EQ(rechazo, QString());
            else
                EXPECT_EQ(rechazo, QStringLiteral("El campo %1 tiene un carácter que Windows-1252 no tiene (%2) en la "
                                                  "posición 5.")
                                       .arg(QString::fromUtf8(e.campo), QString::fromLatin1(n.codigo)));
        }
}

}  // namespace
