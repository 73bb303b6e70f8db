// The payment-on-account diskette file driven as a user would: the agent
// taken from the grid, the file's lines, the agent row's state, the free-space
// question, a file error and the windows that send the user elsewhere.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "CarpetasArchivoPrueba.h"
#include "DialogosPrueba.h"
#include "EspacioLibrePrueba.h"
#include "PruebaVentana.h"
#include "agents/frmP530.h"
#include "core/Globales.h"
#include "core/principal/frmIrA.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"

namespace {
// March 2024 is 3 x 10000 + 2024; GOMEZ has no row in its period.
const char* Datos = R"SQL(
INSERT INTO "0719Con" (nCuit, cRazSoc, cTipoCont) VALUES
 (20123456786, 'AUTOS DEL SUR', 'D'), (20111111112, 'GOMEZ', 'D'), (27222222220, 'APAGADO', 'D');
INSERT INTO "0719ParAgen" (nCuit, nPeriPCta, nCodEstPC) VALUES
 (20123456786, 32024, 0), (20111111112, 32024, 0), (27222222220, 0, 0);
INSERT INTO "0719PagCta" (nCuit, cTipFact, cFact, cNombre, nTipDocum, nDocum, cMarca, cModelo, cMotor, cChasis,
                          FecFact, nTotFact, nMontoImp, nAlicuota, nImpuesto, nAdicional, FecPago) VALUES
 (20123456786, '1', '000100000025', 'PEREZ', 1, 22333444, 'FORD', 'KA', 'M1', 'C1', '2024-03-31', 1210.99,
  1000.5, 3, 30.02, 3, NULL),
 (20123456786, '2', '000200000001', 'ÑANDÚ SA', 5, 30712345671, 'VW', 'GOL', 'M2', 'C2', '2024-03-01', 100, 100, 3, 3,
  0.3, '2024-03-05'),
 (20123456786, '1', '000100000026', 'ABRIL', 1, 1, 'VW', 'UP', 'M3', 'C3', '2024-04-01', 1, 1, 3, 0.03, 0, NULL);
)SQL";

class FrmP530Prueba : public PruebaVentana {
protected:
    FrmP530Prueba() { opciones.sql = QString::fromUtf8(Datos); }
    void SetUp() override {
        PruebaVentana::SetUp();
        carpetas_.emplace(ruta(QString()));
    }
    void TearDown() override {
        ventana_.reset();
        carpetas_.reset();
        PruebaVentana::TearDown();
    }
    frmP530* Abrir() {
        ventana_ = std::make_unique<frmP530>();
        EXPECT_TRUE(MostrarActiva(ventana_.get()));
        ventana_->AlActivarse();
        EXPECT_TRUE(ventana_->setCarpeta(carpetas_->Destino()));
        return ventana_.get();
    }
    // The grid's row of that name taken with a click, then "&Generar".
    void Generar(const QString& nombre) {
        auto* grilla = Control<QTableView>(ventana_.get(), "dbgContribuyentes");
        for (int i = 0; i < grilla->model()->rowCount(); ++i)
            if (grilla->model()->index(i, 1).data().toString() == nombre) {
                grilla->setCurrentIndex(grilla->model()->index(i, 0));
                QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {},
                                  grilla->visualRect(grilla->model()->index(i, 0)).center());
            }
        auto* boton = Control<QPushButton>(ventana_.get(), "cmdSeleccionar");
        EXPECT_EQ(boton->text(), QStringLiteral("&Generar"));
        QTest::mouseClick(boton, Qt::LeftButton);
    }
    QStringList Archivos(const char* carpeta) const { return carpetas_->Archivos(QString::fromLatin1(carpeta)); }
    int Estado() { return BD().ConsultarValor("SELECT nCodEstPC FROM \"0719ParAgen\" WHERE nCuit = 20123456786").toInt(); }
    std::unique_ptr<frmP530> ventana_;
    std::optional<CarpetasArchivoPrueba> carpetas_;
};
}  // namespace

// The period's rows by invoice date, one 191-character line each; the agent row records the file.
TEST_F(FrmP530Prueba, GeneraElArchivoDelPeriodo) {
    EspacioLibrePrueba::instalar(1 << 20);
    Abrir();
    EXPECT_EQ(ArchivoAyudaAplicacion(), CarpetaPrograma() + QStringLiteral("zrt-velta.hlp"));
    dialogos->responder(vbOK);
    Generar(QStringLiteral("AUTOS DEL SUR"));
    const QString nombre = QStringLiteral("PagCta20-12345678-6032024.txt");
    EXPECT_EQ(Textos(), QStringList{carpetas_->Generado(nombre)});
    ASSERT_EQ(Archivos("destino"), QStringList{nombre});
    EXPECT_EQ(Archivos("tmp"), QStringList{});
    QFile f(ruta(QStringLiteral("destino/") + nombre));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = f.readAll().split('\n');
    ASSERT_EQ(lineas.size(), 3);   // two lines, each closed by CR LF
    EXPECT_EQ(lineas[0],
              QByteArray("032024") + "20123456786" + "1" + "   22333444" + QByteArray(25, ' ') + "PEREZ" +
                  "000001000" + "50" + "000000030" + "02" + "20240331" + "1" + "000100000025" + "20240331" +
                  "      FORD" + QByteArray(13, ' ') + "KA" + QByteArray(23, ' ') + "M1" + QByteArray(18, ' ') + "C1" +
                  "000001210" + "99" + "\r");
    EXPECT_EQ(lineas[1].size(), 192);
    EXPECT_EQ(lineas[1].mid(18, 11), QByteArray("30712345671"));
    EXPECT_EQ(lineas[1].mid(29, 30), QByteArray(22, ' ') + QByteArray("\xD1" "AND\xDA" " SA"));
    EXPECT_EQ(lineas[1].mid(81, 8), QByteArray("20240305"));
    EXPECT_EQ(Estado(), 4);
}

// Too little room: the question repeats on Retry; Cancel leaves no file and the state as it was.
TEST_F(FrmP530Prueba, SinEspacioReintentaYCancela) {
    EspacioLibrePrueba::instalar(100);
    Abrir();
    dialogos->responder(vbRetry).responder(vbCancel).responder(vbOK);
    Generar(QStringLiteral("AUTOS DEL SUR"));
    EXPECT_EQ(Textos(), (QStringList{QStringLiteral("Error leyendo unidad de disco."),
                                     QStringLiteral("Error leyendo unidad de disco."),
                                     QStringLiteral("El proceso no terminó con éxito")}));
    EXPECT_EQ(Archivos("destino"), QStringList{});
    EXPECT_EQ(Archivos("tmp"), QStringList{});
    EXPECT_EQ(Estado(), 0);
    EXPECT_FALSE(Control<QWidget>(ventana_.get(), "fraCopiando")->isVisible());
}

// A file error on the copy (the target's name held by a folder): the
// file-error box; Cancel ends quietly with no file and the state as it was.
TEST_F(FrmP530Prueba, ErrorDeArchivoAlCopiarCancelaSinMas) {
    EspacioLibrePrueba::instalar(1 << 20);
    Abrir();
    ASSERT_TRUE(QDir().mkpath(ruta(QStringLiteral("destino/PagCta20-12345678-6032024.txt"))));
    dialogos->responder(vbCancel);
    Generar(QStringLiteral("AUTOS DEL SUR"));
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("Error E/S del dispositivo.")});
    EXPECT_EQ(Archivos("destino"), QStringList{});
    EXPECT_EQ(Archivos("tmp"), QStringList{});
    EXPECT_EQ(Estado(), 0);
}

// The chosen folder gone before the run: the path error's own box (76) while
// it is missing; Cancel writes nothing and keeps the state, and once the
// folder is back Retry writes the file.
TEST_F(FrmP530Prueba, CarpetaQueYaNoEstaEsErrorDeRuta) {
    EspacioLibrePrueba::instalar(1 << 20);
    Abrir();
    const QString destino = ruta(QStringLiteral("destino"));
    ASSERT_TRUE(QDir(destino).removeRecursively());
    dialogos->responder(vbRetry).responder(vbCancel);
    Generar(QStringLiteral("AUTOS DEL SUR"));
    ASSERT_EQ(Textos(), (QStringList{QStringLiteral("No se encontró ruta de acceso."),
                                     QStringLiteral("No se encontró ruta de acceso.")}));
    EXPECT_EQ(dialogos->cajas[0].botones, Botones::ReintentarCancelar);
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Exclamacion);
    EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Error de Disco"));
    EXPECT_EQ(Archivos("tmp"), QStringList{});
    EXPECT_EQ(Estado(), 0);
    EXPECT_TRUE(ventana_->isVisible());

    dialogos->cajas.clear();
    dialogos->alMostrar = [&] { QDir().mkpath(destino); };
    dialogos->responder(vbRetry).responder(vbOK);
    Generar(QStringLiteral("AUTOS DEL SUR"));
    EXPECT_EQ(Textos(), (QStringList{QStringLiteral("No se encontró ruta de acceso."),
                                     carpetas_->Generado(QStringLiteral("PagCta20-12345678-6032024.txt"))}));
    EXPECT_EQ(Archivos("destino"), QStringList{QStringLiteral("PagCta20-12345678-6032024.txt")});
    EXPECT_EQ(Estado(), 4);
}

// An agent without rows in its period: the message, and the window closes.
TEST_F(FrmP530Prueba, SinRegistrosCierra) {
    Abrir();
    dialogos->responder(vbOK);
    Generar(QStringLiteral("GOMEZ"));
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("No hay registros para generar.")});
    EXPECT_FALSE(ventana_->isVisible());
    EXPECT_EQ(Archivos("destino"), QStringList{});
}

// No agent with payments on account switched on: "Ir a..." with its tag, then the window closes.
TEST_F(FrmP530Prueba, SinAgentesMuestraIrA) {
    Sql("UPDATE \"0719ParAgen\" SET nPeriPCta = 0");
    QString mensaje, tag;
    int contexto = 0;
    AlAbrirseModal<frmIrA>([&](frmIrA* d) {
        mensaje = d->findChild<QLabel*>("lblMsg") ? d->findChild<QLabel*>("lblMsg")->text() : QString();
        tag = d->Tag();
        contexto = d->ContextoAyuda();
        d->reject();
    });
    ventana_ = std::make_unique<frmP530>();
    ventana_->show();
    ventana_->AlActivarse();
    EXPECT_EQ(tag, QStringLiteral("frmP530"));
    EXPECT_EQ(contexto, 31);
    EXPECT_EQ(mensaje, QStringLiteral("Debe Utilizar la opción 'Habilitación de Pagos a Cuenta' del menú 'Sistema'"));
    EXPECT_FALSE(ventana_->isVisible());
}
