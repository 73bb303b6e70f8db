#include "CarpetasArchivoPrueba.h"
#include "DialogosPrueba.h"
#include "EspacioLibrePrueba.h"
#include "PruebaVentana.h"
#include "RelojPrueba.h"
#include "core/Globales.h"
#include "core/ayudantes/ArchivosWindows.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaMascara.h"
#include "core/listas/frmPContribuyentes.h"
#include "stamps/FrmP540.h"
#include "core/referencia/ListaCarpetas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMovie>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

constexpr qint64 Escribano = 20123456786;    // kind 1
constexpr qint64 Automotor = 20123456719;    // kind 2
constexpr qint64 Varios = 20123456727;       // kind 3
constexpr qint64 MixtoAutos = 20123456735;   // kind 4, only car rows in March (granted in February)
constexpr qint64 MixtoEscr = 20123456743;    // kind 4, only deed rows in March
constexpr qint64 SinDDJJ = 20123456751;      // kind 1, never saved a return
constexpr qint64 Tipo0 = 20123456700;        // kind 0 with a saved return
constexpr qint64 Borrada = 20123456778;      // kind 1, its return deleted after the save
constexpr qint64 Secuencia = 20333333334;    // kind 3, a stamp of sequence 100
constexpr qint64 SinFilas = 20444444445;     // kind 1, saved, no deed in March

// Every agent's last saved return is March 2024 (Borrada's row is gone).
const char* Datos = R"SQL(
INSERT INTO "0719Con" (nCuit, cRazSoc, cTipoCont) VALUES
 (20123456786, 'ESCRIBANIA PEREZ', 'D'), (20123456719, 'REGISTRO NORTE', 'D'), (20123456727, 'BANCO SUR', 'D'),
 (20123456735, 'MIXTA AUTOS', 'D'), (20123456743, 'MIXTA ESCRITURAS', 'D'), (20123456751, 'NUEVO', 'D'),
 (20123456700, 'SIN TIPO', 'D'), (20123456778, 'BORRADA', 'D'), (20333333334, 'SECUENCIA', 'D'),
 (20444444445, 'VACIO', 'I');
INSERT INTO "0719ParAgen" (nCuit, nSellTipo, nSellPeri, nSellCEst) VALUES
 (20123456786, 1, 202403, 1), (20123456719, 2, 202403, 1), (20123456727, 3, 202403, 1), (20123456735, 4, 202403, 1),
 (20123456743, 4, 202403, 1), (20123456751, 1, 0, 0), (20123456700, 0, 202403, 1), (20123456778, 1, 202403, 1),
 (20333333334, 3, 202403, 1), (20444444445, 1, 202403, 1);
INSERT INTO DDJJSell (nCuit, nPeriRet, nSec, fVencim, nTotImpu, nPagCta, nOriginal) VALUES
 (20123456786, 202403, 0, '2024-04-10', 0, 0, 0), (20123456786, 202402, 0, '2024-03-10', 0, 0, 0),
 (20123456719, 202403, 1, '2024-04-10', 0, 0, 0), (20123456727, 202403, 0, '2024-04-12', 0, 0, 0),
 (20123456735, 202403, 0, '2024-04-10', 0, 0, 0), (20123456743, 202403, 0, '2024-04-10', 0, 0, 0),
 (20123456700, 202403, 0, '2024-04-10', 0, 0, 0), (20333333334, 202403, 0, '2024-04-10', 0, 0, 0),
 (20444444445, 202403, 0, '2024-04-10', 0, 0, 0);
INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, cCodNat, cEncuadre, cObser, fOtorgam, cLugOtor,
                      nImpDoc, nMonto, nTipoCalc, nAlicuota, nImpuesto, nFojas, nTotImpu, nTipoOper) VALUES
 (20123456786, 202403, '13', '4', 7, 'HI', 'Art´s 20 ñandú', '', '2024-03-02', 'ROSARIO', 1000, 1000, 1, 1.15, 11.5,
  25.5, 37, 2),
 (20123456786, 202403, '12', '3', 5, 'CV', 'Art. 10', NULL, NULL, NULL, 12.3456, 19.99, 1, 1.5, 0.29, 0, 0.29, 1),
 (20123456786, 202402, '11', '1', 3, 'CV', 'Febrero', 'Otro mes', NULL, NULL, 1000, 1000, 1, 1, 10, 0, 10, 1),
 (20123456743, 202403, '30', '1', 2, 'CV', 'Art. 10', 'Mixta', NULL, NULL, 1000, 1000, 1, 1, 10, 0, 10, 1);
INSERT INTO SellAuto (nCuit, nRecibo, fOtorgam, fPercep, cDominio, cMarca, cModelo, cTipo, nAno, cObserv, nImpPact,
                      nTasacion, nAlicuota, nImpuesto, nRecargo, nFojas, nTotImpu, nAnulado, cCodNat) VALUES
 (20123456719, 1003, '2024-03-18', '2024-03-20', 'AB123CD', 'FORD', 'KA', 'SEDAN', 2018, 'Observación ñ', 0, 25000,
  1.5, 375, 10, 5, 390, NULL, 'AU'),
 (20123456719, 1001, '2024-02-28', '2024-03-01', 'AA111AA', 'ABCDEFGHIJKLMNOPQRSTUVWXY',
  'MODELO DE CUARENTA Y SEIS CARACTERES EXACTOS 1', 'SEDAN 4 PUERTAS', 2010, NULL, 8000, 19.99, 1.15, 0.23, 0, 0,
  0.23, 0, 'AU'),
 (20123456719, 1002, '2024-03-09', '2024-03-10', 'AC222CC', 'VW', 'GOL', 'SEDAN', 2012, 'Anulado', 9000, 9000, 1.5,
  135, 0, 0, 135, 1, 'AU'),
 (20123456719, 1004, '2024-03-30', '2024-04-01', 'AD333DD', 'VW', 'UP', 'SEDAN', 2020, 'Abril', 1000, 1000, 1.5,
  15, 0, 0, 15, 0, 'AU'),
 (20123456735, 2001, '2024-02-27', '2024-03-07', 'AE444EE', 'FIAT', 'PALIO', 'SEDAN', 2015, 'Mixta', 1000, 1000, 1.5,
  15, 0, 0, 15, 0, 'AU');
INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen, cCodNat, cEncuadre, cApyNom, nTipoDoc, nNroDoc, nMonto,
                      nTipoCalc, nAlicuota, nImpuesto) VALUES
 (20123456727, '2024-03-08', 'M-77', 2, 'CV', 'Art. 5', 'GÓMEZ ANA', 1, 22333444, 333.33, 1, 1, 3.33),
 (20123456727, '2024-03-08', 'M-77', 0, 'CV', 'Art. 5', 'ACME SA', 5, 30712345671, 1000, 1, 1.5, 15),
 (20123456727, '2024-03-31', 'M-80', 0, 'ZZ', NULL, 'PEREZ JUAN', NULL, NULL, NULL, 2, 0, 0.1),
 (20123456727, '2024-02-29', 'M-70', 0, 'CV', 'Art. 5', 'FEBRERO', 1, 1, 100, 1, 1, 1),
 (20333333334, '2024-03-08', 'M-90', 100, 'CV', 'Art. 5', 'CIEN', 1, 1, 100, 1, 1, 1);
)SQL";

class FrmP540Prueba : public PruebaVentana {
protected:
    FrmP540Prueba() { opciones.sql = QString::fromUtf8(Datos); }
    void SetUp() override {
        PruebaVentana::SetUp();
        carpetas_.emplace(ruta(QString()));
    }
    void TearDown() override {
        ventana_.reset();
        carpetas_.reset();
        PruebaVentana::TearDown();
    }
    FrmP540* Abrir() {
        ventana_ = std::make_unique<FrmP540>();
        EXPECT_TRUE(MostrarActiva(ventana_.get()));
        EXPECT_TRUE(ventana_->setCarpeta(carpetas_->Destino()));
        C<QPushButton>("cmdSalir")->setFocus();   // no box's leave step runs before the test's own
        return ventana_.get();
    }
    template <class W = QLineEdit>
    W* C(const char* nombre) const { return Control<W>(ventana_.get(), nombre); }
    // CUIT, year and month typed as the user does, then "&Generar".
    void Generar(qint64 cuit, const QString& anio = QStringLiteral("2024"), const QString& mes = QStringLiteral("3")) {
        Escribir(C("msknCuit"), QString::number(cuit));
        Escribir(C("mskAno"), anio);
        Escribir(C("mskMes"), mes);
        QTest::mouseClick(C<QPushButton>("cmdGenerar"), Qt::LeftButton);
    }
    QStringList Archivos(const QString& carpeta = QStringLiteral("destino")) const {
        return carpetas_->Archivos(carpeta);
    }
    QByteArray Leer(const QString& nombre) const {
        QFile f(ruta(QStringLiteral("destino/") + nombre));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
        return f.readAll();
    }
    std::unique_ptr<FrmP540> ventana_;
    std::optional<CarpetasArchivoPrueba> carpetas_;
};

// The reviewed files: regenerated only with ZRT_REGENERAR_ESPERADOS=1, then read as diffs.
QByteArray Esperado(const QString& nombre, const QByteArray& generado) {
    const QString ruta = QString::fromUtf8(qgetenv("ZRT_CARPETA_FUENTES")) + QStringLiteral("/tests/stamps/datos/") + nombre;
    QFile f(ruta);
    if (qgetenv("ZRT_REGENERAR_ESPERADOS") == "1") {
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
        f.write(generado);
        return generado;
    }
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return f.readAll();
}

}  // namespace

// One file per layout, byte for byte as reviewed, every line exactly its width
// plus CR LF. The rows pin: no grant date, a Null place, an empty and a Null
// observation (blanks); 12,3456 as 1234 cents; 19,99 and a rate of 1,15, which
// 100 x on a double truncates one short; "´" and "ñ" as one byte each; a brand
// of 25 and a model of 46; a receipt granted in February and perceived in March
// (in), an annulled one and one of April (out); a month typed with one digit.
TEST_F(FrmP540Prueba, UnArchivoPorFormatoByteAByte) {
    struct Caso {
        const char* nombre;
        qint64 cuit;
        QString archivo, esperado;
        int ancho, lineas;
    };
    const Caso casos[] = {
        {"escribano", Escribano, QStringLiteral("RetSellE20-12345678-6032024.txt"), QStringLiteral("RetSellE.txt"), 232, 2},
        {"registro automotor", Automotor, QStringLiteral("RetSellA20-12345671-9032024.txt"), QStringLiteral("RetSellA.txt"),
         289, 2},
        {"sellos varios", Varios, QStringLiteral("RetSellV20-12345672-7032024.txt"), QStringLiteral("RetSellV.txt"), 173, 3},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abrir();
        dialogos->responder(vbOK);
        Generar(c.cuit);
        EXPECT_EQ(C("mskMes")->text(), QStringLiteral("03"));
        EXPECT_EQ(Textos(), QStringList{carpetas_->Generado(c.archivo)});
        EXPECT_EQ(dialogos->cajas.value(0).icono, Icono::Informacion);
        EXPECT_EQ(dialogos->cajas.value(0).titulo, QStringLiteral("Generación de datos - Tabex Zeroze"));
        ASSERT_EQ(Archivos(), QStringList{c.archivo});
        const QByteArray bytes = Leer(c.archivo);
        const QList<QByteArray> lineas = bytes.split('\n');
        ASSERT_EQ(lineas.size(), c.lineas + 1);
        EXPECT_TRUE(lineas.last().isEmpty());
        for (int i = 0; i < c.lineas; ++i) {
            EXPECT_EQ(lineas[i].size(), c.ancho + 1) << "línea " << i + 1;
            EXPECT_TRUE(lineas[i].endsWith('\r')) << "línea " << i + 1;
        }
        EXPECT_EQ(bytes, Esperado(c.esperado, bytes));
        EXPECT_TRUE(Archivos(QStringLiteral("tmp")).isEmpty());
        QFile::remove(ruta(QStringLiteral("destino/") + c.archivo));
        dialogos->cajas.clear();
    }
}

// The edge cases at their positions, read from the files written above's way.
TEST_F(FrmP540Prueba, CasosDeBordeEnSusPosiciones) {
    struct Campo {
        const char* nombre;
        qint64 cuit;
        int linea, posicion, ancho;   // from 1, as the layouts count
        QByteArray esperado;
    };
    const Campo campos[] = {
        {"sin fecha de otorgamiento: 8 blancos en 92-99", Escribano, 1, 92, 8, QByteArray(8, ' ')},
        {"lugar Null: 20 blancos en 100-119", Escribano, 1, 100, 20, QByteArray(20, ' ')},
        {"12,3456 es 1234 centavos", Escribano, 1, 120, 11, "00000001234"},
        {"19,99 es 1999 centavos", Escribano, 1, 131, 11, "00000001999"},
        {"alícuota 1,5 es 000150", Escribano, 1, 143, 6, "000150"},
        {"observación Null: 50 blancos", Escribano, 1, 160, 50, QByteArray(50, ' ')},
        {"observación vacía: 50 blancos", Escribano, 2, 160, 50, QByteArray(50, ' ')},
        {"alícuota 1,15 es 000115", Escribano, 2, 143, 6, "000115"},
        {"´ y ñ de un byte cada uno", Escribano, 2, 42, 14, "Art\xB4s 20 \xF1" "and\xFA"},
        {"período y CUIT", Escribano, 1, 1, 17, "20240320123456786"},
        {"otorgado en febrero, percibido en marzo", Automotor, 1, 18, 8, "20240228"},
        {"recibo en 12", Automotor, 1, 26, 12, "000000001001"},
        {"marca de 25 deja un blanco en 73", Automotor, 1, 48, 26, "ABCDEFGHIJKLMNOPQRSTUVWXY "},
        {"modelo de 46 llena 74-119", Automotor, 1, 74, 46, "MODELO DE CUARENTA Y SEIS CARACTERES EXACTOS 1"},
        {"naturaleza al final", Automotor, 2, 280, 10, "AU        "},
        {"secuencia en 2", Varios, 1, 56, 2, "00"},
        {"número Null: ceros", Varios, 3, 134, 11, "00000000000"},
        {"importe Null: ceros", Varios, 3, 145, 11, "00000000000"},
        {"Ó de un byte", Varios, 2, 108, 25, "G\xD3MEZ ANA                "},
    };
    QMap<qint64, QList<QByteArray>> archivos;
    for (qint64 cuit : {Escribano, Automotor, Varios}) {
        Abrir();
        dialogos->responder(vbOK);
        Generar(cuit);
        const QStringList nombres = Archivos();
        ASSERT_EQ(nombres.size(), 1);
        archivos[cuit] = Leer(nombres.first()).split('\n');
        QFile::remove(ruta(QStringLiteral("destino/") + nombres.first()));
    }
    for (const Campo& c : campos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_EQ(c.esperado.size(), c.ancho);
        EXPECT_EQ(archivos[c.cuit].value(c.linea - 1).mid(c.posicion - 1, c.ancho), c.esperado);
    }
}

// Kind 4: the deed file, then the car file, each with its own messages; no car
// rows closes the window after its message.
TEST_F(FrmP540Prueba, TipoCuatroConSoloUnaDeLasDosPartes) {
    struct Caso {
        const char* nombre;
        qint64 cuit;
        QStringList mensajes, archivos;   // a file's name stands for its closing message
        bool abierta;
    };
    const Caso casos[] = {
        {"solo recibos", MixtoAutos,
         {QStringLiteral("No hay registros para generar en Escribanos."), QStringLiteral("RetSellA20-12345673-5032024.txt")},
         {QStringLiteral("RetSellA20-12345673-5032024.txt")}, true},
        {"solo escrituras", MixtoEscr,
         {QStringLiteral("RetSellE20-12345674-3032024.txt"), QStringLiteral("No hay registros para generar en Reg. Automotor.")},
         {QStringLiteral("RetSellE20-12345674-3032024.txt")}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmP540* v = Abrir();
        dialogos->responder(vbOK).responder(vbOK);
        Generar(c.cuit);
        QStringList mensajes;
        for (const QString& m : c.mensajes)
            mensajes << (m.endsWith(QStringLiteral(".txt")) ? carpetas_->Generado(m) : m);
        EXPECT_EQ(Textos(), mensajes);
        EXPECT_EQ(Archivos(), c.archivos);
        for (const QString& a : Archivos())
            EXPECT_EQ(Leer(a).count("\r\n"), 1) << a.toStdString();   // its one row, granted in February or not
        EXPECT_EQ(v->isVisible(), c.abierta);
        for (const QString& a : Archivos())
            QFile::remove(ruta(QStringLiteral("destino/") + a));
        dialogos->cajas.clear();
    }
}

TEST_F(FrmP540Prueba, SinRegistrosCierraLaVentana) {
    FrmP540* v = Abrir();
    dialogos->responder(vbOK);
    Generar(SinFilas);
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("No hay registros para generar.")});
    EXPECT_EQ(dialogos->cajas.value(0).titulo, QStringLiteral("Atención"));
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(Archivos().isEmpty());
}

// The checks before writing, first failure wins, nothing written; a deleted
// return admits no file although the agent's state still names its period.
TEST_F(FrmP540Prueba, ValidoDatos) {
    struct Caso {
        const char* nombre;
        QString cuit, anio, mes;
        QString mensaje;
    };
    const QString sinDDJJ = QStringLiteral(" Debe imprimir primero la DDJJ.");
    const Caso casos[] = {
        {"CUIT inválida", QStringLiteral("20123456787"), QStringLiteral("2024"), QStringLiteral("3"),
         QStringLiteral("C.U.I.T. Inválido.")},
        {"sin año", QString::number(Escribano), QString(), QStringLiteral("3"), QStringLiteral("Año Inválido.")},
        {"sin mes", QString::number(Escribano), QStringLiteral("2024"), QString(), QStringLiteral("Mes Inválido.")},
        {"otro período que el del estado", QString::number(Escribano), QStringLiteral("2024"), QStringLiteral("2"), sinDDJJ},
        {"nunca guardó una declaración", QString::number(SinDDJJ), QStringLiteral("2024"), QStringLiteral("3"), sinDDJJ},
        {"declaración guardada y borrada", QString::number(Borrada), QStringLiteral("2024"), QStringLiteral("3"), sinDDJJ},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Abrir();
        dialogos->responderSiempre(vbOK);
        // Set without its leave step, which has its own message for a CUIT that fails.
        C<CajaMascara>("msknCuit")->asignarTexto(c.cuit);
        Escribir(C("mskAno"), c.anio);
        Escribir(C("mskMes"), c.mes);
        QTest::mouseClick(C<QPushButton>("cmdGenerar"), Qt::LeftButton);
        EXPECT_EQ(Textos(), QStringList{c.mensaje});
        EXPECT_EQ(dialogos->cajas.value(0).icono, Icono::Critico);
        EXPECT_EQ(dialogos->cajas.value(0).titulo, QStringLiteral("Generación de datos - Tabex Zeroze"));
        EXPECT_TRUE(Archivos().isEmpty());
        dialogos->cajas.clear();
    }
}

TEST_F(FrmP540Prueba, AgenteSinTipoNoEscribeNada) {
    FrmP540* v = Abrir();
    dialogos->responder(vbOK);
    Generar(Tipo0);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_TRUE(dialogos->cajas[0].texto.contains(QStringLiteral("tipo de agente"))) << dialogos->cajas[0].texto.toStdString();
    EXPECT_TRUE(Archivos().isEmpty());
    EXPECT_TRUE(v->isVisible());
}

// A temporary file of exactly the free space does not fit: Retry asks again,
// Cancel gives up; no file reaches the folder and no temporary file stays.
TEST_F(FrmP540Prueba, ArchivoDelTamanoDelEspacioLibreNoCabe) {
    EspacioLibrePrueba& espacio = EspacioLibrePrueba::instalar(2 * (232 + 2));
    Abrir();
    dialogos->responder(vbRetry).responder(vbCancel).responder(vbOK);
    Generar(Escribano);
    EXPECT_EQ(Textos(), (QStringList{QStringLiteral("No hay espacio suficiente en disco."),
                                     QStringLiteral("No hay espacio suficiente en disco."),
                                     QStringLiteral("El proceso no terminó con éxito")}));
    EXPECT_EQ(dialogos->cajas.value(0).botones, Botones::ReintentarCancelar);
    EXPECT_EQ(dialogos->cajas.value(2).icono, Icono::Critico);
    EXPECT_TRUE(espacio.pedidas.contains(QDir::cleanPath(ruta(QStringLiteral("destino")))));
    EXPECT_TRUE(Archivos().isEmpty());
    EXPECT_TRUE(Archivos(QStringLiteral("tmp")).isEmpty());
    EXPECT_FALSE(C<QGroupBox>("fraCopiando")->isVisible());
}

// A folder gone since it was chosen, and one nobody may write into, are the
// diskette drive that is not ready: "La unidad no está lista." until Cancel,
// nothing written, no temporary file left, and the window goes on working.
TEST_F(FrmP540Prueba, CarpetaNoListaSeAvisaYLaVentanaSigue) {
    struct Caso {
        const char* nombre;
        QString carpeta;
        bool quitar;
    };
    const Caso casos[] = {
        {"carpeta quitada", ruta(QStringLiteral("quitada")), true},
        {"carpeta donde no se puede escribir", QStringLiteral("/proc"), false},
    };
    EspacioLibrePrueba::instalar(qint64(1) << 30);   // room enough: the folder itself is not ready
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        FrmP540* v = Abrir();
        if (c.quitar) {
            ASSERT_TRUE(QDir().mkpath(c.carpeta));
        }
        ASSERT_TRUE(v->setCarpeta(c.carpeta));
        if (c.quitar) {
            ASSERT_TRUE(QDir(c.carpeta).removeRecursively());
        }
        dialogos->responder(vbRetry).responder(vbCancel);
        Generar(Escribano);
        ASSERT_EQ(Textos(), (QStringList{QStringLiteral("La unidad no está lista."),
                                         QStringLiteral("La unidad no está lista.")}));
        EXPECT_EQ(dialogos->cajas[0].botones, Botones::ReintentarCancelar);
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
        EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Atención"));
        EXPECT_TRUE(Archivos(QStringLiteral("tmp")).isEmpty());
        EXPECT_FALSE(C<QGroupBox>("fraCopiando")->isVisible());
        EXPECT_TRUE(v->isVisible());

        ASSERT_TRUE(v->setCarpeta(ruta(QStringLiteral("destino"))));
        dialogos->responder(vbOK);
        QTest::mouseClick(C<QPushButton>("cmdGenerar"), Qt::LeftButton);
        EXPECT_EQ(dialogos->cajas.value(2).texto, carpetas_->Generado(QStringLiteral("RetSellE20-12345678-6032024.txt")));
        EXPECT_EQ(Archivos(), QStringList{QStringLiteral("RetSellE20-12345678-6032024.txt")});
        QFile::remove(ruta(QStringLiteral("destino/RetSellE20-12345678-6032024.txt")));
        dialogos->cajas.clear();
    }
}

// A copy that fails (the target's name held by a folder) is reported with the
// target and ends without success; no temporary file stays.
TEST_F(FrmP540Prueba, CopiaFallidaSeInforma) {
    EspacioLibrePrueba::instalar(qint64(1) << 30);
    FrmP540* v = Abrir();
    ASSERT_TRUE(QDir().mkpath(ruta(QStringLiteral("destino/RetSellE20-12345678-6032024.txt"))));
    dialogos->responder(vbOK);
    Generar(Escribano);
    ASSERT_EQ(dialogos->cajas.size(), 1) << Textos().join(u'|').toStdString();
    EXPECT_TRUE(dialogos->cajas[0].texto.startsWith(QStringLiteral("No se pudo copiar el archivo a ")))
        << dialogos->cajas[0].texto.toStdString();
    EXPECT_TRUE(dialogos->cajas[0].texto.endsWith(QStringLiteral("El proceso no terminó con éxito")));
    EXPECT_TRUE(Archivos(QStringLiteral("tmp")).isEmpty());
    EXPECT_TRUE(v->isVisible());
}

// A value that cannot be written in its field: no file at all, and the
// message names the record and the field. A sequence of 100 does not fit its
// two positions; an amount beyond what an amount can be, or a text that is no
// amount, is no zero either.
TEST_F(FrmP540Prueba, ValorQueNoCabeNoEscribeArchivo) {
    struct Caso {
        const char* nombre;
        const char* cambio;   // on the agent's one stamp row
        QString registro, campo;
    };
    const Caso casos[] = {
        {"secuencia de 100", "", QStringLiteral("el sello «M-90» del 08/03/2024, secuencia 100"), QStringLiteral("nSecuen")},
        {"importe fuera de todo rango", "nSecuen = 1, nMonto = 1e15",
         QStringLiteral("el sello «M-90» del 08/03/2024, secuencia 1"), QStringLiteral("nMonto")},
        {"impuesto que no es un número", "nSecuen = 1, nMonto = 100, nImpuesto = 'x'",
         QStringLiteral("el sello «M-90» del 08/03/2024, secuencia 1"), QStringLiteral("nImpuesto")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (*c.cambio)
            Sql(QStringLiteral("UPDATE SellVros SET %1 WHERE nCuit = ?").arg(QString::fromLatin1(c.cambio)), {Secuencia});
        Abrir();
        dialogos->responder(vbOK);
        Generar(Secuencia);
        ASSERT_EQ(dialogos->cajas.size(), 1);
        const QString t = dialogos->cajas[0].texto;
        EXPECT_TRUE(t.contains(c.registro)) << t.toStdString();
        EXPECT_TRUE(t.contains(c.campo)) << t.toStdString();
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_TRUE(Archivos().isEmpty());
        EXPECT_TRUE(Archivos(QStringLiteral("tmp")).isEmpty());
        dialogos->cajas.clear();
    }
}

// The copy animation is found in the system folder and plays while the file is
// written; the frame is hidden again at the end.
TEST_F(FrmP540Prueba, AnimacionDeCopia) {
    ASSERT_TRUE(QFile::copy(carpetaBuild() + QStringLiteral("/programa/cop.gif"),
                            QDir(ObtenerCarpetaSistema()).filePath(QStringLiteral("cop.gif"))) ||
                QFile::exists(QDir(ObtenerCarpetaSistema()).filePath(QStringLiteral("cop.gif"))));
    Abrir();
    dialogos->responder(vbOK);
    Generar(Escribano);
    const QMovie* m = C<QLabel>("aniCopiando")->movie();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isValid());
    EXPECT_GT(m->frameCount(), 1);
    EXPECT_FALSE(C<QGroupBox>("fraCopiando")->isVisible());
}

// Leaving the month box: a month outside 1-12 is refused, one digit gets its zero.
TEST_F(FrmP540Prueba, MesAlSalir) {
    Abrir();
    dialogos->responder(vbOK);
    Escribir(C("mskMes"), QStringLiteral("13"));
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("Mes inválido."));
    EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Error"));
    Escribir(C("mskMes"), QStringLiteral("7"));
    EXPECT_EQ(C("mskMes")->text(), QStringLiteral("07"));
}

// Leaving the CUIT box shows the name of any registered row, a client's too;
// a CUIT that fails its check is refused. "..." and Ctrl+C empty the box and
// open the list of registered taxpayers.
TEST_F(FrmP540Prueba, CuitAlSalirYListaDeContribuyentes) {
    Abrir();
    Escribir(C("msknCuit"), QString::number(SinFilas));   // a client row ('I')
    EXPECT_EQ(C<QLabel>("lblcRazSoc")->text(), QStringLiteral("VACIO"));
    dialogos->responder(vbOK);
    Escribir(C("msknCuit"), QStringLiteral("20123456787"));
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("C.U.I.T. inválido."));
    EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Generación de datos - Tabex Zeroze"));
    EXPECT_TRUE(C<QLabel>("lblcRazSoc")->text().isEmpty());

    C<CajaMascara>("msknCuit")->asignarTexto(QString::number(Escribano));
    C<QPushButton>("cmdSalir")->setFocus();
    frmPContribuyentes::setTipoContribuyente(1);
    int abiertas = 0;
    AlAbrirseModal<frmPContribuyentes>([&abiertas](frmPContribuyentes* l) {
        ++abiertas;
        l->reject();
    });
    QTest::keyClick(ventana_.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(abiertas, 1);
    EXPECT_TRUE(C<CajaMascara>("msknCuit")->digitos().isEmpty());
    EXPECT_EQ(frmPContribuyentes::TipoContribuyente(), 0);
}

TEST_F(FrmP540Prueba, AyudaEnElContexto63) {
    Abrir();
    C<QPushButton>("cmdAyuda")->click();
    ASSERT_EQ(ayudaPrueba->pedidos.size(), 1);
    EXPECT_EQ(ayudaPrueba->pedidos[0].archivo, ArchivoAyuda());
    EXPECT_EQ(ayudaPrueba->pedidos[0].contexto, 63);
}

// A month of 3,010 stamps (its last row off the pace's beat), each row's report a millisecond after the last:
// the copying bar is redrawn by the kit's pace, not at every row, and its last
// value is the last row's before "Verificando..." follows; the file is whole.
TEST_F(FrmP540Prueba, LaBarraDeCopiaSeRedibujaPorTiempo) {
    Sql(QStringLiteral("DELETE FROM SellVros WHERE nCuit = 20123456727"));
    for (int i = 0; i < 3010; ++i)
        Sql(QStringLiteral("INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen, cCodNat, cEncuadre, cApyNom, "
                           "nTipoDoc, nNroDoc, nMonto, nTipoCalc, nAlicuota, nImpuesto) VALUES (20123456727, "
                           "'2024-03-08', ?, 0, 'CV', 'Art. 5', 'GOMEZ ANA', 1, 22333444, 100, 1, 1, 1)"),
            {QStringLiteral("M-%1").arg(i)});
    Abrir();
    auto* barra = C<QProgressBar>("prgCopiando");
    QList<int> valores;
    QObject::connect(barra, &QProgressBar::valueChanged, [&](int v) { valores << v; });
    // The free space is asked once "Verificando..." shows: the bar then.
    struct BarraAlVerificar : FuenteEspacioLibre {
        QProgressBar* barra = nullptr;
        int valor = -1;
        qint64 Libre(const QString&) override {
            valor = barra->value();
            return qint64(1) << 30;
        }
    };
    auto fuente = std::make_unique<BarraAlVerificar>();
    BarraAlVerificar& alVerificar = *fuente;
    alVerificar.barra = barra;
    instalarFuenteEspacioLibre(std::move(fuente));
    dialogos->responder(vbOK);
    relojPrueba->pasoMilisegundos = 1;
    relojPrueba->lecturas = 0;
    Generar(Varios);
    EXPECT_EQ(Textos(), QStringList{carpetas_->Generado(QStringLiteral("RetSellV20-12345672-7032024.txt"))});
    EXPECT_GE(relojPrueba->lecturas, 3000);
    EXPECT_LE(valores.size(), relojPrueba->lecturas / 40 + 3);
    EXPECT_GT(valores.size(), 10);
    EXPECT_EQ(valores.value(valores.size() - 1), 3009);
    EXPECT_EQ(alVerificar.valor, 3009);
    EXPECT_EQ(barra->maximum(), 3010);
    EXPECT_EQ(Leer(QStringLiteral("RetSellV20-12345672-7032024.txt")).count("\r\n"), 3010);
}

// The folder by keyboard alone: Enter moves on from the boxes to the folder
// list, the arrows highlight a folder, Return opens it and so does the Space
// bar; Alt+G writes into the folder highlighted (here one above the folder
// opened last), and the closing message says which file went into which folder.
TEST_F(FrmP540Prueba, LaCarpetaSeEligeConElTecladoYElMensajeDiceDondeQuedoElArchivo) {
    ASSERT_TRUE(QDir().mkpath(ruta(QStringLiteral("destino/otra"))));
    ASSERT_TRUE(QDir().mkpath(ruta(QStringLiteral("destino/uno/dos"))));
    FrmP540* v = Abrir();
    auto* carpetas = C<ListaCarpetas>("dirDestino");
    C("msknCuit")->setFocus();
    for (const char* texto : {"20123456786", "2024", "3"}) {
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(texto));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // past the volume list
    ASSERT_EQ(QApplication::focusWidget(), carpetas);
    ASSERT_EQ(carpetas->currentItem()->text().trimmed(), QStringLiteral("destino"));
    QTest::keyClick(carpetas, Qt::Key_Down);   // otra
    QTest::keyClick(carpetas, Qt::Key_Down);   // uno
    QTest::keyClick(carpetas, Qt::Key_Return);
    EXPECT_EQ(carpetas->Path(), ruta(QStringLiteral("destino/uno")));
    EXPECT_EQ(QApplication::focusWidget(), carpetas);
    QTest::keyClick(carpetas, Qt::Key_Down);   // dos
    QTest::keyClick(carpetas, Qt::Key_Space);
    EXPECT_EQ(carpetas->Path(), ruta(QStringLiteral("destino/uno/dos")));
    QTest::keyClick(carpetas, Qt::Key_Up);     // uno, highlighted only
    EXPECT_EQ(v->Carpeta(), ruta(QStringLiteral("destino/uno")));
    dialogos->responder(vbOK);
    PulsarAccesoDeBoton(Qt::Key_G);
    const QString archivo = QStringLiteral("RetSellE20-12345678-6032024.txt");
    EXPECT_EQ(Textos(), QStringList{carpetas_->Generado(archivo, QStringLiteral("destino/uno"))});
    EXPECT_EQ(Archivos(QStringLiteral("destino/uno")), (QStringList{archivo}));
    EXPECT_TRUE(Archivos(QStringLiteral("destino/uno/dos")).isEmpty());
    EXPECT_EQ(Archivos(), QStringList{QStringLiteral("uno/") + archivo});   // none in "destino" itself
}
