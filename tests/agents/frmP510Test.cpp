// The withholding diskette file: the lines of the month's certificates that
// are not annulled, the refusal before the month's return is issued, and the
// window's road writing the file into the chosen folder.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "AgentesPrueba.h"
#include "CarpetasArchivoPrueba.h"
#include "DialogosPrueba.h"
#include "EspacioLibrePrueba.h"
#include "agents/ArchivoPercepciones.h"
#include "agents/ArchivoRetenciones.h"
#include "agents/frmP510.h"
#include "core/referencia/ListaCarpetas.h"
#include "core/ayudantes/CamposFijos.h"
#include "platform/ui/Ayuda.h"

namespace {

constexpr int Marzo2024 = 32024;

class FrmP510Prueba : public PruebaAgentes {
protected:
    void SetUp() override {
        PruebaAgentes::SetUp();
        carpetas_.emplace(ruta(QString()));
        // Branch 1, sequence 5; a saved certificate, a base with a half peso and a rate of 2.5.
        Retencion(1000005, "2024-03-05", 1, 2.5, 1234.5, 30.86, 3.09);
        Sql("UPDATE [0719Reten] SET nCuit3 = 20111111112, nCodAgru = 3, nCodProd = 9 WHERE nRet = 1000005");
        Retencion(1000006, "2024-03-06", 1, 2.5, 400, 10, 1, QStringLiteral("A"));   // annulled
        Retencion(2000001, "2024-03-31", 22, 12.34, 10, 123.4, 12.34, QStringLiteral("B"));
        Sql("UPDATE [0719Reten] SET nCodProd = 7, nCuit3 = 27222222220 WHERE nRet = 2000001");
        Retencion(1000007, "2024-04-01", 1, 2.5, 1000, 25, 2.5);   // another month
    }
    void TearDown() override {
        ventana_.reset();
        carpetas_.reset();
        PruebaAgentes::TearDown();
    }
    void Emitida(int periodo = Marzo2024) {
        Sql(QStringLiteral("UPDATE [0719ParAgen] SET nCodEstR = 1, nPeriRet = %1").arg(periodo));
    }
    template <class Ventana = frmP510>
    frmP510* Abrir() {
        ventana_ = std::make_unique<Ventana>();
        EXPECT_TRUE(MostrarActiva(ventana_.get()));
        ventana_->AlActivarse();
        EXPECT_TRUE(ventana_->setCarpeta(carpetas_->Destino()));
        Escribir(Control<QLineEdit>(ventana_.get(), "msknCuit"), CuitAgente);
        Escribir(Control<QLineEdit>(ventana_.get(), "mskAno"), QStringLiteral("2024"));
        Escribir(Control<QLineEdit>(ventana_.get(), "mskMes"), QStringLiteral("3"));
        return ventana_.get();
    }
    void Generar() { QTest::mouseClick(Control<QPushButton>(ventana_.get(), "cmdGenerar"), Qt::LeftButton); }
    QStringList Archivos(const char* carpeta) const { return carpetas_->Archivos(QString::fromLatin1(carpeta)); }
    std::unique_ptr<frmP510> ventana_;
    std::optional<CarpetasArchivoPrueba> carpetas_;
};

}  // namespace

// Field by field: the annulled certificate and the other month left out, the
// amounts split into whole part and hundredths, the product only for concept 22.
TEST_F(FrmP510Prueba, LineasDelMesCampoPorCampo) {
    const QList<QByteArray> l = LineasRetenciones(FilasArchivoRetenciones(BD(), NumeroAgente, Marzo2024), Marzo2024);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0], QByteArray("032024") + "20123456786" + "01000005" + "20111111112" + QByteArray(8, ' ') +
                        "20240305" + "000001234" + "50" + "000000030" + "86" + "000000003" + "09" + "01" + " " +
                        "000000002" + "50" + "03" + "000");
    EXPECT_EQ(l[1].size(), LargoLineaRetenciones);
    EXPECT_EQ(l[1].mid(17, 8), QByteArray("02000001"));
    EXPECT_EQ(l[1].mid(85, 3), QByteArray("22B"));
    EXPECT_EQ(l[1].mid(88, 11), QByteArray("00000001234"));
    EXPECT_EQ(l[1].mid(99), QByteArray("00007"));   // no grouping: zeros
    EXPECT_EQ(NombreArchivoRetenciones(QStringLiteral("A:/"), QStringLiteral("20-12345678-6"), Marzo2024),
              QStringLiteral("A:/Ret20-12345678-6032024.txt"));
}

// A value wider than its field refuses the whole file and names the field.
TEST_F(FrmP510Prueba, ValorQueNoCabeRechazaElArchivo) {
    Sql("UPDATE [0719Reten] SET nValor = 1234567890 WHERE nRet = 2000001");
    try {
        LineasRetenciones(FilasArchivoRetenciones(BD(), NumeroAgente, Marzo2024), Marzo2024);
        FAIL() << "sin error";
    } catch (const ErrorCampoFijo& e) {
        EXPECT_TRUE(e.Texto().contains(QStringLiteral("nValor"))) << e.Texto().toStdString();
    }
}

// The chosen folder gone before the run, in the withholding and the perception
// windows: the path error's own box, and Cancel writes nothing.
TEST_F(FrmP510Prueba, CarpetaQueYaNoEstaEsErrorDeRuta) {
    Emitida();
    Sql("UPDATE [0719ParAgen] SET nCodEstP = 1, nPeriPer = 32024");
    Sql("INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp, nCuit3, nTipDocum, nDocum, cRazSoc, FecPer, nMontoImp, "
        "nImpuesto, nAdicional, nCodConcepto) VALUES "
        "(20123456786, '1', '000100000002', 20111111112, 1, 22333444, 'CLIENTE SA', '2024-03-10', 2000, 200, 20, 7)");
    EspacioLibrePrueba::instalar(1 << 20);
    for (int ventana = 0; ventana < 2; ++ventana) {
        SCOPED_TRACE(ventana == 0 ? "retenciones" : "percepciones");
        if (ventana == 0)
            Abrir();
        else
            Abrir<frmP520>();
        ASSERT_TRUE(QDir(ruta(QStringLiteral("destino"))).removeRecursively());
        dialogos->cajas.clear();
        dialogos->responder(vbCancel);
        Generar();
        ASSERT_EQ(Textos(), QStringList{QStringLiteral("No se encontró ruta de acceso.")});
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Exclamacion);
        EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Error de Disco"));
        EXPECT_EQ(dialogos->cajas[0].botones, Botones::ReintentarCancelar);
        EXPECT_FALSE(QFileInfo::exists(ruta(QStringLiteral("destino"))));
        EXPECT_EQ(Archivos("tmp"), QStringList{});
        ASSERT_TRUE(QDir().mkpath(ruta(QStringLiteral("destino"))));
    }
}

// Without the month's return issued (another month's is not enough) no file is written.
TEST_F(FrmP510Prueba, SinDDJJEmitidaNoGenera) {
    Emitida(22024);
    EspacioLibrePrueba::instalar(1 << 20);
    Abrir();
    dialogos->responder(vbOK);
    Generar();
    EXPECT_EQ(Textos(), QStringList{QStringLiteral(" Primero debe emitir la DDJJ de Retenciones.")});
    EXPECT_EQ(Archivos("destino"), QStringList{});
}

// The window's road: the file of the month in the chosen folder, 106 bytes a
// certificate; the window stays open and a second run replaces the file.
TEST_F(FrmP510Prueba, GeneraElArchivoEnLaCarpeta) {
    Emitida();
    EspacioLibrePrueba::instalar(1 << 20);
    Abrir();
    EXPECT_EQ(ArchivoAyudaAplicacion(), CarpetaPrograma() + QStringLiteral("zrt-velta.hlp"));
    EXPECT_EQ(Control<QLineEdit>(ventana_.get(), "mskMes")->text(), QStringLiteral("03"));
    dialogos->responder(vbOK).responder(vbOK);
    Generar();
    Generar();
    const QString nombre = QStringLiteral("Ret20-12345678-6032024.txt");
    EXPECT_EQ(Textos(), (QStringList{carpetas_->Generado(nombre), carpetas_->Generado(nombre)}));
    ASSERT_EQ(Archivos("destino"), QStringList{nombre});
    EXPECT_EQ(Archivos("tmp"), QStringList{});
    QFile f(ruta(QStringLiteral("destino/") + nombre));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenido = f.readAll();
    EXPECT_EQ(contenido.size(), 2 * 106);
    EXPECT_EQ(contenido.left(25), QByteArray("032024201234567860100000") + "5");
    EXPECT_EQ(contenido.mid(104, 2), QByteArray("\r\n"));
    EXPECT_TRUE(ventana_->isVisible());
}

// A month whose certificates are all annulled: the message, and the window closes.
TEST_F(FrmP510Prueba, TodasAnuladasCierra) {
    Sql("UPDATE [0719Reten] SET cCodComp = 'A'");
    Emitida();
    Abrir();
    dialogos->responder(vbOK);
    Generar();
    EXPECT_EQ(Textos(), QStringList{QStringLiteral("No hay registros para generar.")});
    EXPECT_FALSE(ventana_->isVisible());
    EXPECT_EQ(Archivos("destino"), QStringList{});
}

// The perception twin: credit notes taken with their amounts unsigned, the
// name padded to 30, 127 characters a line; written through its own window.
TEST_F(FrmP510Prueba, PercepcionesConNotaDeCredito) {
    Sql("INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp, nCuit3, nTipDocum, nDocum, cRazSoc, FecPer, nMontoImp, "
        "nImpuesto, nAdicional, nCodConcepto) VALUES "
        "(20123456786, '5', '000100000002', 20111111112, 1, 22333444, 'ÑANDÚ SA CBA', '2024-03-10', -2000, -200, "
        "-20, 7), "
        "(20123456786, '1', '000100000003', NULL, NULL, NULL, 'OTRO MES', '2024-04-10', 100, 10, 1, 1)");
    const QList<QByteArray> l =
        LineasPercepciones(FilasArchivoPercepciones(BD(), NumeroAgente, Marzo2024), Marzo2024);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0], QByteArray("032024") + "20123456786" + "20111111112" + "\xD1" "AND\xDA" " SA CBA" +
                        QByteArray(18, ' ') + "1" + "22333444" + "20240310" + "5" + "000100000002" + "00000200000" +
                        "00000020000" + "00000002000" + "000007");
    EXPECT_EQ(l[0].size(), LargoLineaPercepciones);

    Sql("UPDATE [0719ParAgen] SET nCodEstP = 1, nPeriPer = 32024");
    EspacioLibrePrueba::instalar(1 << 20);
    Abrir<frmP520>();
    EXPECT_EQ(ventana_->windowTitle(), QStringLiteral("Generación diskette Percepciones"));
    dialogos->responder(vbOK);
    Generar();
    EXPECT_EQ(Textos(), QStringList{carpetas_->Generado(QStringLiteral("Per20-12345678-6032024.txt"))});
    QFile f(ruta(QStringLiteral("destino/Per20-12345678-6032024.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), l[0] + "\r\n");
}

// The perception window's own reactions: the year and month boxes select their
// text on entering, a year of one to three digits is refused on leaving, and a
// change of CUIT hides the copying frame as it empties the name.
TEST_F(FrmP510Prueba, PercepcionesCajasDelPeriodoYCopiaOcultaAlCambiarCuit) {
    Abrir<frmP520>();
    for (const char* nombre : {"mskAno", "mskMes"}) {
        SCOPED_TRACE(nombre);
        auto* caja = Control<QLineEdit>(ventana_.get(), nombre);
        Control<QWidget>(ventana_.get(), "cmdGenerar")->setFocus();
        caja->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_FALSE(caja->text().isEmpty());
        EXPECT_EQ(caja->selectedText(), caja->text());
    }
    struct Caso {
        const char* nombre;
        const char* ano;
        bool rechazado;
    };
    for (const Caso& c : {Caso{"tres cifras", "202", true}, Caso{"una cifra", "2", true},
                          Caso{"cuatro cifras", "2024", false}, Caso{"vacío", "", false}}) {
        SCOPED_TRACE(c.nombre);
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        auto* ano = Control<QLineEdit>(ventana_.get(), "mskAno");
        Escribir(ano, QString::fromUtf8(c.ano));
        if (!c.rechazado) {
            EXPECT_EQ(Textos(), QStringList{});
            continue;
        }
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("Año inválido."));
        EXPECT_EQ(dialogos->cajas[0].titulo, QStringLiteral("Error"));
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_EQ(QApplication::focusWidget(), ano);
    }

    auto* cuit = Control<QLineEdit>(ventana_.get(), "msknCuit");
    auto* copia = Control<QWidget>(ventana_.get(), "fraCopiando");
    EXPECT_EQ(Control<QLabel>(ventana_.get(), "lblcRazSoc")->text(), QStringLiteral("ACOPIO DEL SUR SA"));
    copia->show();
    cuit->setFocus();
    cuit->end(false);
    QTest::keyClick(cuit, Qt::Key_Backspace);
    EXPECT_FALSE(copia->isVisible());
    EXPECT_EQ(Control<QLabel>(ventana_.get(), "lblcRazSoc")->text(), QString());
}

// The folder by keyboard alone, as in the records file: from the month box
// Enter moves on to the folder list, Return opens the folder highlighted with
// the arrows, Alt+G writes into it, and the closing message names file and folder.
TEST_F(FrmP510Prueba, LaCarpetaSeEligeConElTecladoYElMensajeDiceDondeQuedoElArchivo) {
    Emitida();
    EspacioLibrePrueba::instalar(1 << 20);
    ASSERT_TRUE(QDir().mkpath(ruta(QStringLiteral("destino/uno"))));
    Abrir();
    ASSERT_TRUE(ventana_->setCarpeta(carpetas_->Destino()));
    auto* carpetas = Control<ListaCarpetas>(ventana_.get(), "dirDestino");
    Control<QLineEdit>(ventana_.get(), "mskMes")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // to the volume list
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);   // to the folder list
    ASSERT_EQ(QApplication::focusWidget(), carpetas);
    QTest::keyClick(carpetas, Qt::Key_Down);
    QTest::keyClick(carpetas, Qt::Key_Return);
    EXPECT_EQ(carpetas->Path(), ruta(QStringLiteral("destino/uno")));
    dialogos->responder(vbOK);
    PulsarAccesoDeBoton(Qt::Key_G);
    const QString nombre = QStringLiteral("Ret20-12345678-6032024.txt");
    EXPECT_EQ(Textos(), QStringList{carpetas_->Generado(nombre, QStringLiteral("destino/uno"))});
    EXPECT_EQ(Archivos("destino"), QStringList{QStringLiteral("uno/") + nombre});
}
