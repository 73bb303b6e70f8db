// The annex import as the return window's buttons start it, offscreen, on a
// real database file: the window's period, its status bar, the report file and
// its notice, and the store's failure answered with Retry or Cancel.
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "DialogosPrueba.h"
#include "PruebaVentana.h"
#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/ResultadosImportacion.h"
#include "direct_return/frmp210a.h"
#include "direct_return/mod210a.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Ventanas.h"

namespace {

constexpr const char* Contribuyente = "20123456786";
constexpr const char* Agente = "30712345671";
const QString NombreRet = "RetANEXO20-12345678-6032024.txt";

class Mod210a : public PruebaVentana {
protected:
    Mod210a() {
        opciones.sql = "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'PEREZ', 'D');"
                       "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (27234567891, 'GOMEZ', 'D');";
    }
    void SetUp() override {
        PruebaVentana::SetUp();
        shell = &ShellPrueba::instalar();
        Sql("INSERT INTO [0719ReP] (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, nOrden) "
            "VALUES (20123456786, 30712345671, 202402, 5, 'R', 1)");
    }
    void TearDown() override {
        ventana.reset();
        instalarShell(nullptr);
        PruebaVentana::TearDown();
    }
    void AbrirVentana() {
        ventana = std::make_unique<frmp210a>();
        RegistrarVentanaCargada(ventana.get());
        AsignarTextoMascara(ventana->mskCuit(), Contribuyente);
        AsignarTextoMascara(ventana->mskAno(), "2024");
        AsignarTextoMascara(ventana->mskMes(), "03");
        ventana->MostrarMensaje("antes", 1);
    }
    QString Archivo(const QString& nombre, const QStringList& lineas) {
        QFile f(ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((lineas.join("\r\n") + "\r\n").toLatin1());
        return ruta(nombre);
    }
    QString LineaLimpia() const { return QString(Contribuyente) + Agente + "00000015025"; }
    QByteArray Informe() {
        QFile f(RutaResultados());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    qlonglong Periodo(int periodo) { return Cantidad("0719ReP", QString("nPeriodo = %1").arg(periodo)); }
    QString Panel() { return ventana->findChild<QLabel*>("Msg")->text(); }

    std::unique_ptr<frmp210a> ventana;
    ShellPrueba* shell = nullptr;
};

TEST_F(Mod210a, SinLaVentanaCargadaNoHaceNada) {
    mod210a::CargarArchivos({Archivo(NombreRet, {LineaLimpia()})});
    EXPECT_FALSE(QFile::exists(RutaResultados()));
    EXPECT_EQ(Periodo(202403), 0);
    EXPECT_TRUE(dialogos->cajas.isEmpty());
}

// A clean file: stored for the window's period, the other period gone, the
// report in the Windows code page with CR LF, its notice and the viewer.
TEST_F(Mod210a, ImportaInformaYMuestraElInforme) {
    AbrirVentana();
    dialogos->responder(vbOK);
    mod210a::CargarArchivos({Archivo(NombreRet, {LineaLimpia()})});
    EXPECT_EQ(Periodo(202403), 1);
    EXPECT_EQ(Periodo(202402), 0);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "Se ha generado el archivo 'Resultados.log'");
    EXPECT_EQ(dialogos->cajas[0].titulo, "Importación");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(shell->archivosTexto, QStringList{RutaResultados()});
    const QByteArray informe = Informe();
    EXPECT_TRUE(informe.startsWith("Importaci\xF3n de Anexos\r\n---------------------\r\n\r\n====")) << informe.data();
    EXPECT_TRUE(informe.endsWith(("\r\n" + NombreRet + "\r\n" + QString(NombreRet.size(), '-') +
                                  "\r\n\r\n0 Errores encontrados.\r\n1 Registros importados.\r\n")
                                     .toLatin1()))
        << informe.data();
    EXPECT_EQ(Panel(), "");
}

// A file that would take the annex past its symbol: the report's refusal is
// counted among the errors below it, never under "0 Errores encontrados.".
TEST_F(Mod210a, UnAnexoQueSuSimboloNoAdmiteEsUnErrorDelInforme) {
    AbrirVentana();
    dialogos->responderSiempre(vbOK);
    QStringList lineas;
    for (qint64 base = 2010000000LL, n = 0; n < 150; ++base) {
        const QString cuit = QString::number(base);
        const int pesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
        int suma = 0;
        for (int k = 0; k < 10; ++k) suma += cuit[k].digitValue() * pesos[k];
        const int dv = 11 - suma % 11;
        if (dv == 10) continue;
        lineas << QString(Contribuyente) + cuit + QString::number(dv == 11 ? 0 : dv) + "00123456789";
        ++n;
    }
    mod210a::CargarArchivos({Archivo(NombreRet, lineas)});
    EXPECT_EQ(Periodo(202403), 0);
    const QString informe = QString::fromLatin1(Informe());
    EXPECT_FALSE(informe.contains("0 Errores encontrados.")) << informe.toStdString();
    EXPECT_TRUE(informe.contains(QRegularExpression(
        "\r\nEl anexo de Retenciones tendr\u00eda 150 agentes y su c\u00f3digo PDF417 admite hasta \\d+: "
        "no se import\u00f3 ning\u00fan registro\\.\r\n\r\n1 Errores encontrados\\.\r\n$")))
        << informe.toStdString();
}

// An error in any file: nothing stored, the other period kept. A file whose
// reading stops gets its own box, and the next file is still read.
TEST_F(Mod210a, ConUnErrorNoGuardaNada) {
    AbrirVentana();
    dialogos->responder(vbOK).responder(vbOK);
    QString panelEnLaCaja;
    dialogos->alMostrar = [&] { panelEnLaCaja = Panel(); };
    const QString otro = "PerANEXO20-12345678-6032024.txt";
    mod210a::CargarArchivos({Archivo(NombreRet, {LineaLimpia(), "2012345678X" + LineaLimpia().mid(11)}),
                             Archivo(otro, {LineaLimpia().left(30)})});
    EXPECT_EQ(Cantidad("0719ReP"), 1);
    EXPECT_EQ(Periodo(202402), 1);
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_TRUE(dialogos->cajas[0].texto.startsWith("Error: 13\r"));
    EXPECT_EQ(dialogos->cajas[0].titulo, TituloAplicacion() + " (Importa Archivo)");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
    EXPECT_EQ(panelEnLaCaja, "Importando " + NombreRet + "...");
    const QByteArray informe = Informe();
    EXPECT_TRUE(informe.contains("L\xEDnea [0001] Error(7)"))
        << "the file after the stopped one is read";
    EXPECT_TRUE(informe.endsWith("\r\n\r\n2 Errores encontrados.\r\n")) << informe.data();
}

// A file named for another taxpayer than the window's is an invalid name:
// neither taxpayer's rows change, the other's periods included.
TEST_F(Mod210a, ArchivoDeOtroContribuyenteNoSeImporta) {
    Sql("INSERT INTO [0719ReP] (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, nOrden) "
        "VALUES (27234567891, 30712345671, 202401, 7, 'R', 1)");
    AbrirVentana();
    dialogos->responder(vbOK);
    const QString ajeno = "RetANEXO27-23456789-1032024.txt";
    mod210a::CargarArchivos({Archivo(ajeno, {QString("27234567891") + Agente + "00000015025"})});
    EXPECT_EQ(Cantidad("0719ReP", "nCuit = 27234567891 AND nPeriodo = 202401"), 1);
    EXPECT_EQ(Cantidad("0719ReP", "nCuit = 27234567891"), 1);
    EXPECT_EQ(Cantidad("0719ReP", "nCuit = 20123456786 AND nPeriodo = 202402"), 1);
    EXPECT_EQ(Cantidad("0719ReP"), 2);
    const QByteArray informe = Informe();
    EXPECT_TRUE(informe.contains(("\r\n" + ajeno + "\r\n" + QString(ajeno.size(), '-') +
                                  "\r\nError(1) Nombre de archivo inválido.\r\n\r\n1 Errores encontrados.\r\n")
                                     .toLatin1()))
        << informe.data();
}

// The store fails: Retry stores it all once the cause is gone; Cancel stores
// nothing and ends the import without the notice.
TEST_F(Mod210a, FalloAlGuardarReintentarOCancelar) {
    AbrirVentana();
    Sql("CREATE TRIGGER falla BEFORE INSERT ON [0719ReP] BEGIN SELECT RAISE(ABORT, 'disco lleno'); END");
    dialogos->responder(vbCancel);
    mod210a::CargarArchivos({Archivo(NombreRet, {LineaLimpia()})});
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].titulo, "modPZ210 - CargarArchivos");
    EXPECT_EQ(dialogos->cajas[0].botones, Botones::ReintentarCancelar);
    EXPECT_EQ(Periodo(202402), 1) << "nothing deleted";
    EXPECT_TRUE(shell->archivosTexto.isEmpty());
    EXPECT_EQ(Panel(), "");

    dialogos->cajas.clear();
    dialogos->alMostrar = [this] { Sql("DROP TRIGGER falla"); };
    dialogos->responder(vbRetry).responder(vbOK);
    mod210a::CargarArchivos({Archivo(NombreRet, {LineaLimpia()})});
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[1].texto, "Se ha generado el archivo 'Resultados.log'");
    EXPECT_EQ(Periodo(202403), 1);
    EXPECT_EQ(Periodo(202402), 0);
    EXPECT_TRUE(Informe().endsWith("1 Registros importados.\r\n"));
}

}  // namespace
