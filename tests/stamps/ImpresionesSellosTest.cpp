// Every road that writes a stamp agent's month proves the month's return at
// its commit: brought past a figure of payload 705, the road is refused, names
// the month and the field (its window names its box, the import its log) and
// stores nothing; brought just up to the limit, it stores, and the month's
// return is saved, printed and read back from its barcodes as its rows give it.
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <functional>

#include "ComprobarPayload.h"
#include "EditorSellosPrueba.h"
#include "FilasAnteriores.h"
#include "LectorBarras.h"
#include "PaginasEmitidasPrueba.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "stamps/Ar390.h"
#include "stamps/EditorEscrituras.h"
#include "stamps/FrmP390.h"
#include "stamps/FrmP390Add.h"
#include "stamps/FrmP390FVen.h"
#include "stamps/FrmP390Modi.h"
#include "stamps/FrmP472.h"
#include "stamps/FrmP473.h"
#include "stamps/ImportacionSellos.h"
#include "stamps/ImpresionesSellos.h"

namespace {

using namespace SellosPrueba;

Importe Pesos(const char* t) { return *Importe::Leer(QString::fromLatin1(t)); }
// Half of what a month may hold: one row of it stands in the month before each road.
const Importe Mitad = Pesos("500000000");
// The road's own amount: with Mitad, 1.000.000.000,00 (past the 11 digits of
// "99999999999" cents) or 999.999.999,99 (their limit).
Importe Parte(bool pasado) { return pasado ? Mitad : Pesos("499999999,99"); }
// As the user types it: the point is the decimal key.
QString Tecleado(Importe i) { return i.TextoPantalla().replace(u',', u'.'); }

QString CuitConGuiones(qint64 cuit) {
    const QString d = QString::number(cuit);
    return d.left(2) + u'-' + d.mid(2, 8) + u'-' + d.right(1);
}

// What a road said: its last box (or the import's log) and where the focus went.
struct Dicho {
    QString texto;
    QString foco;
};

class MesSellos : public EditorSellosPrueba {
protected:
    MesSellos() {
        opciones.sql = QStringLiteral(
            "INSERT INTO SellClas VALUES (1, 'Inmuebles'), (2, 'No Inmuebles'), (3, 'Autos'), (4, 'Varios'),"
            " (5, 'Clase cinco'), (6, 'Clase seis');"
            "INSERT INTO SellNat (cCodNat, nTipoOper, cDesNat, nTipoCalc, nValor) VALUES"
            " ('F', 1, 'Fija', 2, 0), ('T', 3, 'Transferencia', 1, 1.5), ('F', 4, 'Fijo', 2, 0);"
            // July 2002: the notaries' and various stamps' due dates, and the car registries' weeks 1 and 2.
            "INSERT INTO \"0719CalFis\" VALUES (4, 17, 200207, 0, '2002-08-12'), (4, 19, 200207, 0, '2002-08-14'),"
            " (4, 12, 200207, 1, '2002-07-10'), (4, 12, 200207, 2, '2002-07-24');");
    }
    void SetUp() override {
        EditorSellosPrueba::SetUp();
        QFontDatabase::addApplicationFont(carpetaBuild() + QStringLiteral("/programa/Code128.ttf"));
    }

public:   // the case table's steps use them
    void Ejecutar(const QString& sql, const QVariantList& p = {}) { Sql(sql, p); }
    // A deed of July 2002 (real estate, class 1) of that total.
    void Escritura(const char* numero, Importe total) {
        Sql("INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, cCodNat, nTipoOper, nTipoCalc, nImpuesto, "
            "nFojas, nTotImpu) VALUES (?, 200207, ?, '1', 5, 'F', 1, 2, ?, 0, ?)",
            {kNotario, QString::fromLatin1(numero), total.ParaSQL(), total.ParaSQL()});
    }
    // A receipt of the car registry perceived in week 1 of July 2002.
    void Recibo(int recibo, Importe total) {
        Sql("INSERT INTO SellAuto (nCuit, nRecibo, fOtorgam, fPercep, cDominio, cMarca, cModelo, nAno, nTasacion, "
            "nAlicuota, nImpuesto, nRecargo, nFojas, nTotImpu, nAnulado, cCodNat) "
            "VALUES (?, ?, '2002-07-01', '2002-07-05', 'AAA111', 'FIAT', 'UNO', 1999, ?, 100, ?, 0, 0, ?, 0, 'T')",
            {kTipo2, recibo, total.ParaSQL(), total.ParaSQL(), total.ParaSQL()});
    }
    void Sello(const char* id, Importe impuesto) {
        Sql("INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen, cCodNat, cApyNom, nTipoDoc, nNroDoc, nMonto, "
            "nTipoCalc, nAlicuota, nImpuesto) VALUES (?, '2002-07-05', ?, 0, 'F', 'PEREZ', 1, 1, 1, 2, 0, ?)",
            {kTipo3, QString::fromLatin1(id), impuesto.ParaSQL()});
    }

    // The editors' save: confirmed, then its one answer box.
    Dicho Actualizar(const char* boton = "cmdAct") {
        dialogos->cajas.clear();
        dialogos->responderSiempre(vbYes);
        C<QPushButton>(boton)->click();
        dialogos->responderSiempre(0);
        return {UltimaCaja(), Foco()};
    }
    // The return window on the agent's July 2002 (a car registry's week 1), loaded.
    FrmP390* Declaracion(qint64 agente) {
        auto* w = Abrir<FrmP390>();
        Escribir("msknCuit", QString::number(agente));
        Escribir("mskAno", QStringLiteral("2002"));
        if (agente == kTipo2)
            AlAbrirseModal<FrmP390FVen>([](FrmP390FVen* d) {
                d->grilla()->setCurrentIndex(d->grilla()->model()->index(0, 0));
                Control<QPushButton>(d, "cmdSeleccionar")->click();
            });
        Escribir("mskMes", QStringLiteral("7"));
        return w;
    }
    // "&Actualizar" of the return, Original, no cheque: its last box.
    Dicho GuardarDeclaracion() {
        C<QRadioButton>("Opt1")->click();
        dialogos->cajas.clear();
        dialogos->responderSiempre(vbOK);
        C<QPushButton>("CmdAct")->click();
        dialogos->responderSiempre(0);
        return {UltimaCaja(), Foco()};
    }
    // A line through the return's line dialogs: added in class 5, or the amount of class 6 changed.
    void LineaAMano(bool agregar, Importe importe) {
        const QString texto = Tecleado(importe);
        const auto aceptar = [texto](QDialog* d) {
            QApplication::setActiveWindow(d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            ::Escribir(Control<QLineEdit>(d, "TxtImporte"), texto);
            Control<QPushButton>(d, "cmdAceptar")->click();
        };
        if (agregar) {
            AlAbrirseModal<FrmP390Add>([aceptar](FrmP390Add* d) {
                auto* clase = Control<QComboBox>(d, "DBCSello");
                clase->setCurrentIndex(clase->findData(5));
                aceptar(d);
            });
            C<QPushButton>("CmdAdd")->click();
        } else {
            auto* grilla = C<QTableView>("Grid");
            grilla->setCurrentIndex(grilla->model()->index(1, 0));
            AlAbrirseModal<FrmP390Modi>([aceptar](FrmP390Modi* d) { aceptar(d); });
            C<QPushButton>("CmdModi")->click();
        }
        Reactivar();
    }
    // A RETES line of July 2002: a deed of that tax ("Valor Fijo") and no pages.
    static QByteArray LineaRetes(const char* escritura, Importe impuesto) {
        QByteArray l(232, ' ');
        const auto poner = [&](int desde, const QByteArray& v) { l.replace(desde - 1, v.size(), v); };
        const QByteArray centavos = QByteArray::number(impuesto.Centavos()).rightJustified(11, '0');
        poner(1, QByteArray::number(kNotario));
        poner(12, "1");
        poner(13, "20020706");
        poner(21, escritura);
        poner(27, "1");
        poner(33, "F");
        poner(121, "00000000100");
        poner(132, "00000000100");
        poner(143, "000000");
        poner(149, centavos);
        poner(210, "2");
        poner(211, "00000000000");
        poner(222, centavos);
        return l;
    }
    // Every stamp row and return, as stored.
    QString Guardado() {
        return BD()
            .ConsultarValor(QStringLiteral(
                "SELECT (SELECT IFNULL(group_concat(cEscritura || ':' || nTotImpu, '|'), '') FROM SellEscr) || '/' ||"
                " (SELECT IFNULL(group_concat(nRecibo || ':' || nTotImpu, '|'), '') FROM SellAuto) || '/' ||"
                " (SELECT IFNULL(group_concat(IdSello || ':' || nImpuesto, '|'), '') FROM SellVros) || '/' ||"
                " (SELECT IFNULL(group_concat(nSec || ':' || nTotImpu || ':' || nPagCta, '|'), '') FROM DDJJSell) || '/' ||"
                " (SELECT IFNULL(group_concat(nClasSell || ':' || nImporte, '|'), '') FROM DJSelRen)"))
            .toString();
    }
    // The stored return of the agent's July 2002 as its print takes it, and its lines.
    ValoresBoleta Guardada(qint64 agente, int sec) {
        const std::optional<CabeceraDeclaracion> c = LeerDeclaracion(BD(), {agente, 200207, sec});
        EXPECT_TRUE(c.has_value());
        ValoresBoleta v;
        if (!c)
            return v;
        v.cuit = CuitConGuiones(agente);
        v.razonSocial = BD().ConsultarValor(QStringLiteral("SELECT cRazSoc FROM \"0719Con\" WHERE nCuit = ?"), {agente}).toString();
        v.anio = 2002;
        v.mes = 7;
        v.nSec = sec;
        v.vencimiento = c->vencimiento;
        v.original = c->original;
        v.total = c->total;
        v.pagado = c->pagado;
        v.saldo = SaldoDeclaracion(c->total, c->pagado);
        return v;
    }
};

struct Camino {
    const char* nombre;
    qint64 agente;
    int sec;                                                     // of the month's return
    std::function<void(MesSellos&, Importe)> preparar;           // the month before the road
    std::function<Dicho(MesSellos&, Importe)> escribir;          // the road, with its own amount
    const char* campo;                                           // the field a refusal names
    const char* rotulo;                                          // the box it names ("": the road has none)
    const char* foco;
    bool esLaDeclaracion;                                        // the road is the return's own save
};

TEST_F(MesSellos, CadaCaminoDelMesLoPruebaAlConfirmarYLoQueCabeSeImprime) {
    const QList<Camino> caminos{
        {"escritura", kNotario, 0,
         [](MesSellos& t, Importe) { t.Escritura("1", Mitad); },
         [](MesSellos& t, Importe parte) {
             t.Abrir<FrmP470>();
             t.C<CajaMascara>("msknCuit")->asignarTexto(QString::number(kNotario));
             t.C<CajaMascara>("mskAno")->asignarTexto(QStringLiteral("2002"));
             t.C<CajaMascara>("mskMes")->asignarTexto(QStringLiteral("7"));
             t.C("TxtEscritura")->setText(QStringLiteral("2"));
             t.C("TxtFolio")->setText(QStringLiteral("1"));
             t.Escribir("TxtDia", QStringLiteral("6"));
             t.Elegir("DBCNaturaleza", "F");
             t.Escribir("TxtImpuesto", Tecleado(parte));
             return t.Actualizar();
         },
         "Importe de la clase 1", "Total", "TxtValor", false},
        {"recibo", kTipo2, 1,
         [](MesSellos& t, Importe) { t.Recibo(1, Mitad); },
         [](MesSellos& t, Importe parte) {
             t.Abrir<FrmP473>();
             t.C<CajaMascara>("msknCuit")->asignarTexto(QString::number(kTipo2));
             t.C("TxtRecibo")->setText(QStringLiteral("2"));
             t.C<CajaFecha>("TxtFecha1")->setFecha(QDate(2002, 7, 1));
             t.C<CajaFecha>("TxtFecha2")->setFecha(QDate(2002, 7, 6));
             for (const char* c : {"TxtDominio", "TxtMarca", "TxtModelo"})
                 t.C(c)->setText(QStringLiteral("X"));
             t.C("TxtAno")->setText(QStringLiteral("1999"));
             t.Elegir("DBCNat", "T");
             t.C("TxtTasacion")->setText(parte.TextoPantalla());
             t.C("TxtAlicuota")->setText(QStringLiteral("100,00"));
             // As the window computes them when a box is left: the total is the label's.
             t.C("TxtImpuesto")->setText(parte.TextoPantalla());
             t.C<QLabel>("LblTotal")->setText(parte.TextoPantalla());
             return t.Actualizar();
         },
         "Importe de la clase 3", "Total", "TxtImporte", false},
        // A change of a stored receipt, through the save the window runs.
        {"cambio de un recibo", kTipo2, 1,
         [](MesSellos& t, Importe) {
             t.Recibo(1, Mitad);
             t.Recibo(2, Pesos("1"));
         },
         [](MesSellos&, Importe parte) {
             std::optional<FilaAuto> f = LeerAuto(BD(), {kTipo2, 2});
             EXPECT_TRUE(f.has_value());
             if (!f)
                 return Dicho{};
             f->totImpu = f->impuesto = f->tasacion = parte;
             QString dicho;
             const ResultadoSello r = GuardarAuto(BD(), *f, [&](const ExcepcionBD& e) {
                 dicho = e.descripcion();
                 return Reintento::Abandonar;
             });
             return Dicho{r == ResultadoSello::Hecho ? QString() : dicho, {}};
         },
         "Importe de la clase 3", "", "", false},
        {"sello", kTipo3, 0,
         [](MesSellos& t, Importe) { t.Sello("S-1", Mitad); },
         [](MesSellos& t, Importe parte) {
             t.Abrir<FrmP472>();
             t.C<CajaMascara>("msknCuit")->asignarTexto(QString::number(kTipo3));
             t.C<CajaFecha>("TxtFecha")->setFecha(QDate(2002, 7, 6));
             t.C("TxtIdent")->setText(QStringLiteral("S-2"));
             t.C("TxtSecuencia")->setText(QStringLiteral("0"));
             t.Elegir("DBCNaturaleza", "F");
             t.C("TxtnDoc")->setText(QString::number(kNotario));
             t.C("TxtApyNom")->setText(QStringLiteral("PEREZ JUAN"));
             t.C("TxtMonto")->setText(QStringLiteral("1,00"));
             t.C("TxtImpuesto")->setText(parte.TextoPantalla());
             return t.Actualizar();
         },
         "Importe de la clase 4", "Impuesto", "TxtMonto", false},
        {"importación", kNotario, 0,
         [](MesSellos& t, Importe) { t.Escritura("1", Mitad); },
         [](MesSellos&, Importe parte) {
             const ResultadoImportacionSellos r =
                 ImportarArchivo(BD(), LayoutImportacion::Escribanos, MesSellos::LineaRetes("2", parte) + "\r\n",
                                 QDate(2002, 8, 20), EventosImportacion{});
             return Dicho{r.importado ? QString() : r.log.join(u'\n'), {}};
         },
         "Importe de la clase 1", "", "", false},
        {"línea agregada a mano", kNotario, 0,
         [](MesSellos& t, Importe) { t.Escritura("1", Mitad); },
         [](MesSellos& t, Importe parte) {
             t.Declaracion(kNotario);
             t.LineaAMano(true, parte);
             return t.GuardarDeclaracion();
         },
         "Total Impuesto", "Total Impuesto", "Grid", true},
        {"línea cambiada a mano", kNotario, 0,
         [](MesSellos& t, Importe) {
             t.Escritura("1", Mitad);
             t.Ejecutar("INSERT INTO DDJJSell (nCuit, nPeriRet, nSec, fVencim, nTotImpu, nPagCta, nOriginal) "
                        "VALUES (?, 200207, 0, '2002-08-12', 500000001, 0, 0)",
                        {kNotario});
             t.Ejecutar("INSERT INTO DJSelRen VALUES (?, 200207, 0, 1, 500000000), (?, 200207, 0, 6, 1)",
                        {kNotario, kNotario});
         },
         [](MesSellos& t, Importe parte) {
             t.Declaracion(kNotario);
             t.LineaAMano(false, parte);
             return t.GuardarDeclaracion();
         },
         "Total Impuesto", "Total Impuesto", "Grid", true},
        // Deeds an older version stored past any limit: the return shows them, and its save says why it cannot be kept.
        {"declaración de escrituras guardadas antes", kNotario, 0,
         [](MesSellos&, Importe parte) {
             GrabarComoAntes(BD(), QStringLiteral("INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, "
                                                  "nTipoOper, nTotImpu) VALUES (%1, 200207, '1', '1', 5, 1, %2)")
                                       .arg(kNotario)
                                       .arg((Mitad + parte).ParaSQL().toString()));
         },
         [](MesSellos& t, Importe) {
             t.Declaracion(kNotario);
             return t.GuardarDeclaracion();
         },
         "Importe de la clase 1", "Inmuebles", "Grid", true},
    };
    const QString mes = QStringLiteral("No se podría imprimir la declaración jurada de Zeroze de 07/2002.");
    for (const Camino& c : caminos) {
        for (const bool pasado : {true, false}) {
            SCOPED_TRACE(std::string(c.nombre) + (pasado ? ": pasado el límite" : ": en el límite"));
            GrabarComoAntes(BD(), QStringLiteral("DELETE FROM SellEscr; DELETE FROM SellAuto; DELETE FROM SellVros; "
                                                 "DELETE FROM DDJJSell; DELETE FROM DJSelRen;"));
            c.preparar(*this, Parte(pasado));
            const QString antes = Guardado();
            const Dicho d = c.escribir(*this, Parte(pasado));
            EXPECT_FALSE(BD().EnTransaccion());
            if (pasado) {
                EXPECT_EQ(Guardado(), antes) << "nothing stored";
                EXPECT_TRUE(d.texto.contains(mes)) << d.texto.toStdString();
                EXPECT_TRUE(d.texto.contains(QStringLiteral("El campo %1 (").arg(QString::fromUtf8(c.campo))))
                    << d.texto.toStdString();
                if (*c.rotulo) {
                    EXPECT_TRUE(d.texto.startsWith(
                        QStringLiteral("El valor de «%1» no cabe en la declaración jurada del mes; no se grabó.\r%2")
                            .arg(QString::fromUtf8(c.rotulo), mes)))
                        << d.texto.toStdString();
                    EXPECT_EQ(d.foco, QString::fromLatin1(c.foco));
                }
                continue;
            }
            // Up to the limit: stored, the return saved, printed, and its barcodes read back as its rows give them.
            EXPECT_NE(Guardado(), antes) << "stored";
            if (!c.esLaDeclaracion) {
                EXPECT_TRUE(d.texto.isEmpty() || d.texto == QStringLiteral("Actualización realizada correctamente."))
                    << d.texto.toStdString();
                Declaracion(c.agente);
            }
            const Dicho guardada = c.esLaDeclaracion ? d : GuardarDeclaracion();
            EXPECT_EQ(guardada.texto, QStringLiteral("Actualización realizada correctamente."));
            const ValoresBoleta v = Guardada(c.agente, c.sec);
            EXPECT_EQ(v.total, Pesos("999999999,99"));
            PaginasEmitidasPrueba emitidas;
            dialogos->cajas.clear();
            C<QPushButton>("cmdImprimir")->click();
            EXPECT_TRUE(dialogos->cajas.isEmpty());
            ASSERT_EQ(emitidas.Emisiones().size(), 2);
            const QImage pagina = MotorInforme::Imagen(emitidas.Emisiones()[0].paginas.value(0), 12);
            const QByteArray simbolo = LectorBarras::Leer(pagina, ZXing::BarcodeFormat::PDF417);
            EXPECT_EQ(simbolo, PayloadBoleta705(v, LineasGuardadas(BD(), {c.agente, 200207, c.sec})).toLatin1());
            EXPECT_TRUE(PayloadCoincide(simbolo, 224, {{"total", 192, 11, "99999999999"}}));
            EXPECT_EQ(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::Code128), (CodigoPago705(v) + u'0').toLatin1());
        }
    }
}

// A row any statement writes in one of the month's tables is proved by that
// table's watch, whatever else the unit writes: each refused, naming the
// month and the field, with the rows as they were.
TEST_F(MesSellos, CadaTablaDelMesSePruebaPorSuCuenta) {
    struct Caso {
        const char* tabla;
        std::function<void()> preparar;
        const char* sql;
        const char* campo;
        const char* mes = "07/2002";
    };
    const QList<Caso> casos{
        {"SellEscr", [this] { Escritura("1", Mitad); }, "UPDATE SellEscr SET nTotImpu = 1000000000", "Importe de la clase 1"},
        {"SellAuto", [this] { Recibo(1, Mitad); }, "UPDATE SellAuto SET nTotImpu = 1000000000", "Importe de la clase 3"},
        // A month the calendar has no due date of yet is proved whole.
        {"SellAuto de un mes sin vencimientos",
         [this] {
             Recibo(1, Mitad);
             Ejecutar("UPDATE SellAuto SET fPercep = '2002-06-05'");
         },
         "UPDATE SellAuto SET nTotImpu = 1000000000", "Importe de la clase 3", "06/2002"},
        {"SellVros", [this] { Sello("S-1", Mitad); }, "UPDATE SellVros SET nImpuesto = 1000000000", "Importe de la clase 4"},
        // A line added by hand to a month whose deeds already sum up to half.
        {"DJSelRen", [this] { Escritura("1", Mitad); },
         "INSERT INTO DJSelRen VALUES (20123456786, 200207, 0, 5, 500000000)", "Total Impuesto"},
        // A paid amount below zero (as an older version could store) leaves a balance past its digits.
        {"DDJJSell",
         [this] {
             Escritura("1", Pesos("999999999,99"));
             Ejecutar("INSERT INTO DDJJSell (nCuit, nPeriRet, nSec, fVencim, nTotImpu, nPagCta, nOriginal) "
                      "VALUES (?, 200207, 0, '2002-08-12', 999999999.99, 0, 0)",
                      {kNotario});
         },
         "UPDATE DDJJSell SET nPagCta = -0.01", "Total a Pagar"},
        // A closed return prints its stored lines: closing one an older version stored past the limit.
        {"DDJJSell cerrada",
         [] {
             GrabarComoAntes(BD(), QStringLiteral("INSERT INTO DDJJSell (nCuit, nPeriRet, nSec, fVencim, nTotImpu, nPagCta, "
                                                  "nOriginal, nCierre) VALUES (20123456786, 200207, 0, '2002-08-12', "
                                                  "1000000000, 0, 0, 0); INSERT INTO DJSelRen VALUES (20123456786, "
                                                  "200207, 0, 1, 1000000000);"));
         },
         "UPDATE DDJJSell SET nCierre = 1", "Importe de la clase 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabla);
        GrabarComoAntes(BD(), QStringLiteral("DELETE FROM SellEscr; DELETE FROM SellAuto; DELETE FROM SellVros; "
                                             "DELETE FROM DDJJSell; DELETE FROM DJSelRen;"));
        c.preparar();
        const QString antes = Guardado();
        try {
            BD().Ejecutar(QString::fromLatin1(c.sql));
            ADD_FAILURE() << "stored";
        } catch (const RechazoImpresion& r) {
            EXPECT_EQ(r.Fallo().impresion, QStringLiteral("la declaración jurada de Zeroze de ") + QString::fromLatin1(c.mes));
            EXPECT_EQ(r.Fallo().campo, QString::fromLatin1(c.campo));
        }
        EXPECT_EQ(Guardado(), antes);
        EXPECT_FALSE(BD().EnTransaccion());
    }
}

// Once closed, a return prints its stored lines: a deed written into its
// month afterwards reaches no return of it, and is stored.
TEST_F(MesSellos, UnaDeclaracionCerradaImprimeSusLineasGuardadas) {
    Ejecutar("INSERT INTO DDJJSell (nCuit, nPeriRet, nSec, fVencim, nTotImpu, nPagCta, nOriginal, nCierre) "
             "VALUES (?, 200207, 0, '2002-08-12', 10, 0, 0, 1)",
             {kNotario});
    Ejecutar("INSERT INTO DJSelRen VALUES (?, 200207, 0, 1, 10)", {kNotario});
    Escritura("1", Pesos("999999999,99"));
    Escritura("2", Mitad);
    EXPECT_EQ(Cantidad(QStringLiteral("SellEscr")), 2);
    EXPECT_FALSE(BD().EnTransaccion());
}

}  // namespace
