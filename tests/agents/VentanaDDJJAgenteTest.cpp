// The monthly return windows frmP320 and frmp330: the period boxes, the due
// date and the proposed payment on account as the user leaves them, the checks
// before a print, the nil return and the ten-line limit, and the state each
// button records.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "AgentesPrueba.h"
#include "DialogosPrueba.h"
#include "PaginasEmitidasPrueba.h"
#include "agents/frmP320.h"
#include "agents/frmp330.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Ini.h"

namespace {

class VentanaDDJJ : public PruebaAgentes {
protected:
    // The boxes as the user types them, each left with Tab.
    void Tipear(QWidget& v, const QString& cuit, const QString& anio, const QString& mes) {
        EXPECT_TRUE(MostrarActiva(&v));
        Escribir(Control<QLineEdit>(&v, "msknCuit"), cuit);
        Escribir(Control<QLineEdit>(&v, "mskAno"), anio);
        Escribir(Control<QLineEdit>(&v, "mskMes"), mes);
    }
    // A primary-production file in the test folder with the month's rows.
    void Campestra() {
        const QString archivo = ruta(QStringLiteral("Campestra.mdb"));
        BaseDatos::Crear(archivo, QString());
        BaseDatos c;
        c.Abrir(archivo, QString());
        c.Ejecutar(QStringLiteral("CREATE TABLE CUERPOP (SBTCOSMEC REAL, MESPF TEXT, \"AÑOPF\" TEXT, IDCONTREM TEXT)"));
        const QVariantList filas[] = {
            {100.0, "3", "2024", CuitAgente},
            {33.33, "3", "2024", CuitAgente},       // 36.663 rounds to 36.66 before the sum
            {500.0, "03", "2024", CuitAgente},      // the month is written without its zero
            {50.0, "3", "2023", CuitAgente},
            {70.0, "3", "2024", "20999999990"},
        };
        for (const QVariantList& f : filas)
            c.Ejecutar(QStringLiteral("INSERT INTO CUERPOP VALUES (?, ?, ?, ?)"), f);
        c.Cerrar();
        EscribirIni(QStringLiteral("ZRT-VELTA"), QStringLiteral("PathCampestra"), QDir(ruta(".")).absolutePath());
    }
};

}  // namespace

TEST_F(VentanaDDJJ, PeriodoVencimientoPagoACuentaEImpresion) {
    Campestra();
    Retencion(1, "2024-03-05", 1, 2.5, 10000, 250, 25);
    frmP320 v;
    EXPECT_EQ(v.windowTitle(), "DDJJ Agente de Retención");
    Tipear(v, CuitAgente, "2024", "3");
    EXPECT_EQ(Control<QLabel>(&v, "lblcRazSoc")->text(), "ACOPIO DEL SUR SA");
    EXPECT_EQ(Control<CajaMascara>(&v, "mskMes")->digitos(), "03");
    EXPECT_EQ(Control<CajaFecha>(&v, "fudFechaVenc")->fecha(), QDate(2024, 4, 15));
    auto* pago = Control<QLineEdit>(&v, "txtPagoACuenta");
    EXPECT_EQ(pago->text(), "146,66");
    Escribir(pago, "46.6");   // the "." key gives the decimal symbol
    EXPECT_EQ(pago->text(), "46,60");
    // A bank typed without a cheque number is not printed.
    Escribir(Control<QLineEdit>(&v, "mskBanco"), "NACION");

    PaginasEmitidasPrueba emitidas;
    Control<QPushButton>(&v, "cmdImprimir")->click();
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << dialogos->cajas.value(0).texto.toStdString();
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    EXPECT_EQ(emitidas.Emisiones()[0].paginas.size(), 2);
    EXPECT_EQ(Control<QLineEdit>(&v, "mskBanco")->text(), "");
    EXPECT_EQ(BD().ConsultarValor("SELECT PagoACuenta FROM Q320").toString(), "46,60");
    EXPECT_EQ(Agente("nCodEstR").toInt(), 1);
    EXPECT_EQ(Agente("nPeriRet").toInt(), 32024);
}

TEST_F(VentanaDDJJ, ComprobacionesAntesDeImprimir) {
    struct Caso {
        const char* nombre;
        QString cuit, anio, mes;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"sin CUIT", "", "", "", "C.U.I.T. Inválido."},
        {"sin año", CuitAgente, "", "", "Año Inválido."},
        {"sin mes", CuitAgente, "2024", "", "Mes Inválido."},
        {"sin vencimiento en el calendario", CuitAgente, "2023", "03", "Fecha Inválida."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->cajas.clear();
        frmP320 v;
        Tipear(v, c.cuit, c.anio, c.mes);
        dialogos->responder(vbOK);
        PaginasEmitidasPrueba emitidas;
        Control<QPushButton>(&v, "cmdVistaPrevia")->click();
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_EQ(dialogos->cajas[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogos->cajas[0].titulo, "DDJJ Agente de Retención");
        EXPECT_TRUE(emitidas.Emisiones().isEmpty());
    }
}

TEST_F(VentanaDDJJ, DeclaracionSinRetencionesYLimiteDeDiezLineas) {
    frmP320 v;
    Tipear(v, CuitAgente, "2024", "3");
    Escribir(Control<QLineEdit>(&v, "txtPagoACuenta"), "80");
    PaginasEmitidasPrueba emitidas;
    dialogos->responder(vbOK);
    Control<QPushButton>(&v, "cmdImprimir")->click();
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto,
              "El contribuyente (ACOPIO DEL SUR SA)\rno emitió retenciones en el período: 03/2024");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
    // The nil return goes on: printed, with nothing paid on account.
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    EXPECT_EQ(Control<QLineEdit>(&v, "txtPagoACuenta")->text(), "0,00");
    EXPECT_EQ(BD().ConsultarValor("SELECT PagoACuenta FROM Q320").toString(), "0,00");
    EXPECT_EQ(Agente("nCodEstR").toInt(), 1);

    // One concept at eleven rates is eleven lines: refused although it is one code.
    for (int i = 0; i < 11; ++i)
        Retencion(10 + i, "2024-03-05", 1, 1 + i, 100, 1 + i, 0.1);
    dialogos->responder(vbOK);
    Control<QPushButton>(&v, "cmdImprimir")->click();
    ASSERT_EQ(dialogos->cajas.size(), 2);
    EXPECT_EQ(dialogos->cajas[1].texto, "Impresión cancelada.\rTiene cargado más de 10 códigos de conceptos.");
    EXPECT_EQ(dialogos->cajas[1].titulo, "Atención");
    EXPECT_EQ(emitidas.Emisiones().size(), 1);
}

// A read that fails while the return is prepared is shown as the error it is,
// never as a month without movements; nothing is printed and no state is written.
TEST_F(VentanaDDJJ, ErrorAlPrepararLaDeclaracionSeMuestraComoError) {
    Retencion(1, "2024-03-05", 1, 2.5, 10000, 250, 25);
    Percepcion("2024-03-02", 1, 3.3, 300, 30);
    frmP320 retenciones;
    frmp330 percepciones;
    for (QWidget* v : {static_cast<QWidget*>(&retenciones), static_cast<QWidget*>(&percepciones)}) {
        SCOPED_TRACE(v->windowTitle().toStdString());
        Tipear(*v, CuitAgente, "2024", "3");
        Sql("ALTER TABLE [0719Conceptos] RENAME TO ConceptosAparte");
        dialogos->cajas.clear();
        dialogos->responder(vbOK);
        PaginasEmitidasPrueba emitidas;
        Control<QPushButton>(v, "cmdImprimir")->click();
        Sql("ALTER TABLE ConceptosAparte RENAME TO [0719Conceptos]");
        ASSERT_EQ(dialogos->cajas.size(), 1);
        EXPECT_TRUE(dialogos->cajas[0].texto.startsWith("Error Nº: ")) << dialogos->cajas[0].texto.toStdString();
        EXPECT_TRUE(dialogos->cajas[0].texto.contains(u'\r')) << dialogos->cajas[0].texto.toStdString();
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_EQ(dialogos->cajas[0].titulo, v->windowTitle());
        EXPECT_TRUE(emitidas.Emisiones().isEmpty());
    }
    EXPECT_EQ(Agente("nCodEstR").toInt(), 0);
    EXPECT_EQ(Agente("nCodEstP").toInt(), 0);
}

TEST_F(VentanaDDJJ, PercepcionesVistaPreviaRegistraElEstado) {
    Percepcion("2024-03-02", 1, 3.3, 300, 30);
    frmp330 v;
    EXPECT_EQ(v.windowTitle(), "DDJJ Agente de Percepción");
    Tipear(v, CuitAgente, "2024", "3");
    EXPECT_EQ(Control<CajaFecha>(&v, "fudFechaVenc")->fecha(), QDate(2024, 4, 17));
    // No proposal from the primary-production database: the box stays as typed.
    EXPECT_EQ(Control<QLineEdit>(&v, "txtPagoACuenta")->text(), "0");
    PaginasEmitidasPrueba emitidas;
    Control<QPushButton>(&v, "cmdVistaPrevia")->click();
    ASSERT_EQ(emitidas.Emisiones().size(), 1);
    EXPECT_EQ(emitidas.Emisiones()[0].paginas.size(), 1);
    EXPECT_EQ(Agente("nCodEstP").toInt(), 1);
    EXPECT_EQ(Agente("nPeriPer").toInt(), 32024);
    EXPECT_EQ(Agente("nCodEstR").toInt(), 0);
}

// Campestra.mdb named in WIN.INI but missing: the same words as the direct
// return's, the proposal 0, and the load goes on to the due date.
TEST_F(VentanaDDJJ, CampestraQueFaltaProponeCeroYLoDice) {
    const QString carpeta = QDir(ruta(".")).absolutePath();
    EscribirIni(QStringLiteral("ZRT-VELTA"), QStringLiteral("PathCampestra"), carpeta);
    frmP320 v;
    dialogos->responder(vbOK);
    Tipear(v, CuitAgente, "2024", "3");
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas[0].texto, "No se pudo leer Campestra.mdb en " + carpeta + ": el archivo no existe.");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(dialogos->cajas[0].titulo, "DDJJ Agente de Retención");
    EXPECT_EQ(Control<QLineEdit>(&v, "txtPagoACuenta")->text(), "0");
    EXPECT_EQ(Control<CajaFecha>(&v, "fudFechaVenc")->fecha(), QDate(2024, 4, 15));
}
