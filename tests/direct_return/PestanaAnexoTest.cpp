// The annex tabs of the direct return window driven as a user would, offscreen,
// on a real database file: an agent's CUIT and Tab add a row, the amount and
// Tab store it and go back for the next agent, the grid opens a row for change
// and deletes it, and the totals follow every change.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/ui/CaracteresControl.h"
#include "DialogosPrueba.h"
#include "PruebaVentana.h"
#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "direct_return/frmp210a.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/DialogosArchivo.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Ventanas.h"
#include "core/impresion/PreparacionImpresion.h"
#include "direct_return/AnexosDeclaracion.h"
#include "direct_return/ImpresionDeclaracion.h"
#include <QRegularExpression>

namespace {

constexpr qint64 kCuit = 20123456786;
constexpr const char* AgenteA = "20222222223";
constexpr const char* AgenteB = "27222222228";

class AnexosFrmp210a : public PruebaVentana {
protected:
    AnexosFrmp210a() {
        opciones.sql = QStringLiteral(
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont) VALUES (20123456786, 'PEREZ JUAN', 'D');"
            "INSERT INTO [0719Rub] (nCodRubro, cNomExtend, nAlicuota) VALUES (11, 'COMERCIO', 3.5);"
            "INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota, nMontoImp) VALUES (20123456786, 11, 1, 3.5, 10000);");
    }
    void SetUp() override {
        PruebaVentana::SetUp();
        Abrir();
    }
    // The return window on the taxpayer's March 2024.
    void Abrir() {
        ventana = std::make_unique<frmp210a>();
        ASSERT_TRUE(MostrarActiva(ventana.get()));
        Escribir(w("mskCuit"), QString::number(kCuit));
        Escribir(w("mskAno"), "2024");
        Escribir(w("mskMes"), "03");
        ASSERT_TRUE(ventana->Cargada());
    }
    void TearDown() override {
        ventana.reset();
        instalarDialogosArchivo(nullptr);
        instalarShell(nullptr);
        PruebaVentana::TearDown();
    }
    template <class T = QLineEdit>
    T* w(const char* nombre) {
        return Control<T>(ventana.get(), nombre);
    }
    QString Panel(const char* nombre) { return w<QLabel>(nombre)->text(); }
    void Pestana(int i) { w<QTabBar>("TabStrip")->setCurrentIndex(i); }
    // The annex rows as "order agent amount".
    QStringList Filas(const char* tipo) {
        QStringList f;
        const Registros r = BD().Consultar(
            "SELECT nOrden, nCuitAgte, nImporte FROM [0719ReP] WHERE nCuit = ? AND nPeriodo = 202403 AND cTipReg = ? "
            "ORDER BY nOrden",
            {kCuit, tipo});
        for (int i = 0; i < r.cantidad(); ++i)
            f << QStringLiteral("%1 %2 %3").arg(r.valor(i, 0).toInt()).arg(r.valor(i, 1).toLongLong()).arg(r.valor(i, 2).toDouble());
        return f;
    }
    void Tecla(QWidget* control, Qt::Key tecla) {
        control->setFocus();
        QTest::keyClick(control, tecla);
    }

    std::unique_ptr<frmp210a> ventana;
};

// The road: CUIT, Tab, amount, Tab stores one row and returns for the next;
// the first digits of a listed agent complete it; an empty amount keeps 0.00.
TEST_F(AnexosFrmp210a, CuitTabImporteTabCargaUnaFilaYVuelveAlCuit) {
    Pestana(2);
    EXPECT_EQ(w<QLabel>("lblRetenciones")->text(), "0,00");
    Escribir(w("mskCuitRetenciones"), AgenteA);
    EXPECT_EQ(Filas("R"), QStringList{"1 20222222223 0"}) << "the row is stored as soon as the CUIT box is left";
    EXPECT_EQ(QApplication::focusWidget(), w("txtImporteRet"));
    EXPECT_EQ(Panel("Msg3"), "Ultimo Orden : 1 ");
    Escribir(w("txtImporteRet"), "150.5");   // the point key types the decimal symbol
    EXPECT_EQ(Filas("R"), QStringList{"1 20222222223 150.5"}) << Filas("R").join("|").toStdString();
    EXPECT_EQ(QApplication::focusWidget(), w("mskCuitRetenciones"));
    EXPECT_TRUE(w<CajaMascara>("mskCuitRetenciones")->digitos().isEmpty());
    EXPECT_TRUE(w("txtImporteRet")->text().isEmpty());
    EXPECT_EQ(w<QLabel>("lblRetenciones")->text(), "150,50") << "the totals follow the amount written";
    EXPECT_EQ(w<QTableView>("dbgRetenciones")->model()->index(0, 2).data().toString(), "150,50");

    // "20" finds the agent of order 1 and leaving completes it to a new row of that agent.
    w("mskCuitRetenciones")->setFocus();
    QTest::keyClicks(w("mskCuitRetenciones"), "20");
    EXPECT_EQ(Panel("Msg2"), "Orden de Carga:  1 ");
    QTest::keyClick(w("mskCuitRetenciones"), Qt::Key_Tab);
    Escribir(w("txtImporteRet"), "");
    EXPECT_EQ(Filas("R"), (QStringList{"1 20222222223 150.5", "2 20222222223 0"})) << "an empty amount keeps 0.00";
    // The amount typed later still goes into the row just added, whatever row the grid shows.
    w<QTableView>("dbgRetenciones")->selectRow(0);
    Escribir(w("txtImporteRet"), "7");
    EXPECT_EQ(Filas("R"), (QStringList{"1 20222222223 150.5", "2 20222222223 7"}));
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas.value(0).texto.toStdString();

    // Another taxpayer clears both grids, not only the perceptions'.
    Pestana(0);
    QTest::keyClicks(w("mskCuit"), "1");
    EXPECT_EQ(w<QTableView>("dbgRetenciones")->model()->rowCount(), 0);
}

// Enter on a row opens its amount; Tab stores it. The Delete key deletes the
// current row at once, and the totals follow.
TEST_F(AnexosFrmp210a, EnterCambiaElImporteYSuprimirBorraLaFila) {
    Pestana(2);
    for (const char* importe : {"100", "40"}) {
        Escribir(w("mskCuitRetenciones"), AgenteB);
        Escribir(w("txtImporteRet"), importe);
    }
    auto* grilla = w<QTableView>("dbgRetenciones");
    grilla->selectRow(0);
    Tecla(grilla, Qt::Key_Return);
    EXPECT_EQ(w<CajaMascara>("mskCuitRetenciones")->digitos(), AgenteB);
    EXPECT_EQ(w("txtImporteRet")->text(), "100,00");
    EXPECT_EQ(QApplication::focusWidget(), w("txtImporteRet"));
    QTest::keyClicks(w("txtImporteRet"), "250");
    QTest::keyClick(w("txtImporteRet"), Qt::Key_Tab);
    EXPECT_EQ(Filas("R"), (QStringList{"1 27222222228 250", "2 27222222228 40"})) << "the row opened, no new one" << Filas("R").join("|").toStdString();
    EXPECT_EQ(w<QLabel>("lblRetenciones")->text(), "290,00");

    grilla->selectRow(1);
    Tecla(grilla, Qt::Key_Delete);
    EXPECT_EQ(Filas("R"), QStringList{"1 27222222228 250"});
    EXPECT_EQ(w<QLabel>("lblRetenciones")->text(), "250,00") << "the totals follow the deletion";
    // The next row takes the order of the deleted last one.
    Escribir(w("mskCuitRetenciones"), AgenteA);
    EXPECT_EQ(Filas("R").last(), "2 20222222223 0");
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas.value(0).texto.toStdString();
}

// A perception takes one minus sign, wherever it is typed; a withholding none,
// not even pasted; the perception amount holds 10 characters.
TEST_F(AnexosFrmp210a, ElSignoMenosSoloEnLasPercepciones) {
    Pestana(2);
    Escribir(w("mskCuitRetenciones"), AgenteA);
    QTest::keyClicks(w("txtImporteRet"), "-100");
    EXPECT_EQ(w("txtImporteRet")->text(), "100");
    w("txtImporteRet")->selectAll();
    w("txtImporteRet")->insert("-100");   // as a paste does
    EXPECT_EQ(w("txtImporteRet")->text(), "100");
    QTest::keyClick(w("txtImporteRet"), Qt::Key_Tab);
    EXPECT_EQ(Filas("R"), QStringList{"1 20222222223 100"});

    Pestana(3);
    Escribir(w("mskCuitPercepciones"), AgenteA);
    QTest::keyClicks(w("txtImportePer"), "150-5-");
    EXPECT_EQ(w("txtImportePer")->text(), "-1505") << "one sign, at the front";
    Escribir(w("txtImportePer"), "-150");
    EXPECT_EQ(Filas("P"), QStringList{"1 20222222223 -150"});
    EXPECT_EQ(w<QLabel>("lblPercepciones")->text(), "-150,00");
    EXPECT_EQ(LargoDe(w("txtImportePer")), 10);
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas.value(0).texto.toStdString();
}

// The refusals of an agent, the grid's own deletion question, and a refused
// addition: Retry/Cancel for a lock, the tagged message for any other error.
TEST_F(AnexosFrmp210a, RechazosPreguntaDeLaGrillaYAltaFallida) {
    Pestana(3);
    dialogos->responder(vbOK).responder(vbOK);
    Escribir(w("mskCuitPercepciones"), "20222222224");
    Escribir(w("mskCuitPercepciones"), QString::number(kCuit));
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[0].texto, "Cuit inválido.");
    EXPECT_EQ(dialogos->cajas[1].texto, "No puede percibirse el mismo contribuyente.");
    for (const CajaRegistrada& c : dialogos->cajas) {
        EXPECT_EQ(c.icono, Icono::Critico);
        EXPECT_EQ(c.titulo, "Formulario SI2201");
    }
    EXPECT_EQ(QApplication::focusWidget(), w("mskCuitPercepciones"));
    EXPECT_EQ(Cantidad("0719ReP"), 0);

    Escribir(w("mskCuitPercepciones"), AgenteA);
    Escribir(w("txtImportePer"), "10");
    auto* eliminar = w<QTableView>("dbgPercepciones")->findChild<QAction*>("actEliminar");
    ASSERT_NE(eliminar, nullptr);
    dialogos->responder(vbNo).responder(vbYes);
    eliminar->trigger();
    EXPECT_EQ(Cantidad("0719ReP"), 1) << "No keeps the row";
    eliminar->trigger();
    EXPECT_EQ(Cantidad("0719ReP"), 0);
    ASSERT_EQ(dialogos->cajas.size(), 4);
    EXPECT_EQ(dialogos->cajas[2].texto, "El registro (20222222223) será eliminado permanentemente.\r¿Está seguro?");
    EXPECT_EQ(dialogos->cajas[2].icono, Icono::Pregunta);
    EXPECT_EQ(dialogos->cajas[2].botones, Botones::SiNo);
    EXPECT_EQ(dialogos->cajas[2].titulo, "Atención");
    EXPECT_EQ(w<QLabel>("lblPercepciones")->text(), "0,00");

    BaseDatos otro;   // another user holds the file's write lock
    otro.Abrir(BD().Ruta(), ClaveBDPrueba());
    otro.IniciarTransaccion();
    otro.Ejecutar("DELETE FROM [0719ReP] WHERE 0");
    dialogos->responder(vbRetry).responder(vbCancel);
    Escribir(w("mskCuitPercepciones"), AgenteB);
    otro.DeshacerTransaccion();
    Sql("CREATE TRIGGER roto BEFORE INSERT ON [0719ReP] BEGIN SELECT RAISE(ABORT, 'NOT NULL constraint failed: nOrden'); END");
    dialogos->responder(vbOK);
    w("mskCuitPercepciones")->setFocus();
    QTest::keyClick(w("mskCuitPercepciones"), Qt::Key_Tab);
    ASSERT_EQ(dialogos->cajas.size(), 7);
    EXPECT_EQ(dialogos->cajas[4].botones, Botones::ReintentarCancelar);
    EXPECT_EQ(dialogos->cajas[4].texto, "Imposible grabar en este momento.");
    EXPECT_EQ(dialogos->cajas[5].botones, Botones::ReintentarCancelar) << "Retry asked again";
    EXPECT_TRUE(dialogos->cajas[6].texto.startsWith("Error Nº: ")) << dialogos->cajas[6].texto.toStdString();
    EXPECT_EQ(dialogos->cajas[6].titulo, "Formulario SI2201 (AddNewPer)");
    EXPECT_EQ(Cantidad("0719ReP"), 0);
}

// An amount the database refuses offers Retry/Cancel; Cancel keeps the boxes for another try.
TEST_F(AnexosFrmp210a, UnImporteRechazadoQuedaEnLaCajaParaOtroIntento) {
    Pestana(2);
    Escribir(w("mskCuitRetenciones"), AgenteA);
    BaseDatos otro;   // another user holds the file's write lock
    otro.Abrir(BD().Ruta(), ClaveBDPrueba());
    otro.IniciarTransaccion();
    otro.Ejecutar("DELETE FROM [0719ReP] WHERE 0");
    dialogos->responder(vbCancel);
    Escribir(w("txtImporteRet"), "80");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].botones, Botones::ReintentarCancelar);
    EXPECT_EQ(dialogos->cajas[0].texto, "Imposible grabar en este momento.");
    EXPECT_EQ(Filas("R"), QStringList{"1 20222222223 0"});
    EXPECT_EQ(w("txtImporteRet")->text(), "80");
    EXPECT_EQ(w<CajaMascara>("mskCuitRetenciones")->digitos(), AgenteA);
    otro.DeshacerTransaccion();
    Escribir(w("txtImporteRet"), "80");
    EXPECT_EQ(Filas("R"), QStringList{"1 20222222223 80"});
}

// "&Importar" offers the agents' files of this taxpayer and period, hands the
// chosen ones to the annex import and loads the return again.
TEST_F(AnexosFrmp210a, ImportarOfreceLosArchivosDelContribuyenteYPeriodoYRecarga) {
    RegistrarVentanaCargada(ventana.get());   // the import works on the loaded return window
    ShellPrueba::instalar();
    auto& archivos = DialogosArchivoPrueba::instalar();
    QFile f(ruta("RetANEXO20-12345678-6032024.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("20123456786" "27222222228" "00000015025\r\n");
    f.close();
    archivos.responder({f.fileName()});
    dialogos->responder(vbOK);   // the notice of Resultados.log
    Pestana(2);
    w<QPushButton>("cmdImportarRet")->click();
    ASSERT_EQ(archivos.pedidos.size(), 1);
    const OpcionesArchivo& o = archivos.pedidos[0];
    EXPECT_EQ(o.titulo, "Importación de Retenciones (RetANEXO20-12345678-6032024.txt)");
    EXPECT_EQ(o.filtro, "Retenciones (RetANEXO20-12345678-6032024.txt)|RetANEXO20-12345678-6032024*.txt");
    EXPECT_EQ(o.carpetaInicial, CarpetaPrograma());
    EXPECT_TRUE(o.varios);
    EXPECT_TRUE(o.nombreInicial.isEmpty());
    EXPECT_EQ(o.archivoAyuda, CarpetaPrograma() + "zrt-velta.hlp");
    EXPECT_EQ(o.contextoAyuda, 43);
    EXPECT_EQ(Filas("R"), QStringList{"1 27222222228 150.25"});
    EXPECT_EQ(w<QTableView>("dbgRetenciones")->model()->rowCount(), 1) << "the return loaded again";
    EXPECT_EQ(w<QLabel>("lblRetenciones")->text(), "150,25");

    // The other tab offers its own files; a cancel imports nothing.
    Pestana(3);
    w<QPushButton>("cmdImportarPer")->click();
    ASSERT_EQ(archivos.pedidos.size(), 2);
    EXPECT_EQ(archivos.pedidos[1].titulo, "Importación de Percepciones (PerANEXO20-12345678-6032024.txt)");
    EXPECT_EQ(dialogos->cajas.size(), 1);
}

// The annex's one symbol refuses a row: the message says what was not stored,
// the agent being added or the amount written (the agents stayed the same).
TEST_F(AnexosFrmp210a, ElRechazoPorElSimboloDiceQueNoSeGrabo) {
    // Perceptions up to what the symbol holds; then, one row after the other,
    // negative amounts (a sign inside the digits packs them worse) until one is refused.
    const AnexoDeclaracion percepciones{kCuit, TipoAnexo::Percepcion, 202403};
    std::optional<FalloPreparacion> noImprime;
    QList<qlonglong> filas;
    for (int i = 0; i < 400 && !noImprime; ++i)
        if (const auto f = AgregarFilaAnexo(BD(), percepciones, 20100000000LL + 13 * i, {}, &noImprime))
            filas << *f;
    ASSERT_TRUE(noImprime);
    for (qlonglong f : filas)
        GrabarImporteAnexo(BD(), percepciones, f, Importe::DesdeCentavos(1234567), {}, nullptr);
    noImprime.reset();
    int negativa = 0;
    for (; negativa < filas.size(); ++negativa)
        if (!GrabarImporteAnexo(BD(), percepciones, filas[negativa], Importe::DesdeCentavos(-1234567), {}, &noImprime))
            break;
    ASSERT_TRUE(noImprime) << "no negative amount was refused";
    const int agentes = int(filas.size());

    ventana.reset();   // the rows changed under the window: opened again
    Abrir();
    Pestana(3);
    dialogos->responderSiempre(vbOK);
    Escribir(w("mskCuitPercepciones"), AgenteA);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto,
              QString("El anexo de «Percepciones» no admite más agentes: su código PDF417 admite hasta %1. "
                      "El agente no se agregó.")
                  .arg(agentes));

    // Left empty, the box tries nothing more on the way to the grid.
    AsignarTextoMascara(w<CajaMascara>("mskCuitPercepciones"), QString());
    auto* grilla = w<QTableView>("dbgPercepciones");
    grilla->selectRow(negativa);
    Tecla(grilla, Qt::Key_Return);
    ASSERT_EQ(w("txtImportePer")->text(), "12.345,67");
    w("txtImportePer")->clear();
    QTest::keyClicks(w("txtImportePer"), "-12345,67");
    QTest::keyClick(w("txtImportePer"), Qt::Key_Tab);
    ASSERT_EQ(dialogos->cajas.size(), 2) << Textos().join('|').toStdString();
    const QRegularExpression importe(QString("^El importe no se grabó: con él, los %1 agentes del anexo de «Percepciones» "
                                             "no caben en su código PDF417, que admitiría hasta (\\d+)\\.$")
                                         .arg(agentes));
    EXPECT_TRUE(importe.match(dialogos->cajas[1].texto).hasMatch()) << dialogos->cajas[1].texto.toStdString();
    EXPECT_EQ(Filas("P").size(), agentes) << "nothing added";
    EXPECT_EQ(Filas("P")[negativa], QString("%1 %2 %3").arg(negativa + 1).arg(20100000000LL + 13 * negativa).arg(12345.67))
        << "the amount stays as stored";
}

}   // namespace
