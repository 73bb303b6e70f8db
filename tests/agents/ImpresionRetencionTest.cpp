// The withholding certificates printed through the one form-print path: the
// PDF file's PDF417 symbol decodes to payload 213 and its Code 128 code to
// the payment code; copies and recipients by destination.
#include <gtest/gtest.h>

#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LectorBarras.h"
#include "PaginasEmitidasPrueba.h"
#include "RetencionesPrueba.h"
#include "core/Globales.h"
#include "core/ayudantes/Importes.h"
#include "core/barras/CodigoBarras128.h"
#include "platform/db/BaseDatos.h"

namespace {

// Parses a literal amount; each literal given here must be one Importe::Leer accepts, since its
// result is dereferenced directly.
Importe Imp(const char* t) { return *Importe::Leer(QString::fromLatin1(t)); }

// Guardar stores one withholding and returns its data with the sequence it got, Comprobante turns
// that data into the certificate to print, and Paginas reads back what the last print emitted.
class ImpresionRetencion : public PruebaRetenciones {
protected:
    // Branch 2, sequence 15, dated 25 March 2002. Concept 11: tax 1,122.33 + additional 112.23 =
    // 1,234.56; concept 22 (448.94 t of product 9 at 2.50): 1,122.35 + 112.24 (from 112.235) = 1,234.59.
    DatosRetencion Guardar(int concepto, qlonglong proveedor, Importe efectivo) {
        // The branch-2 counter is seeded at 14, so the save takes sequence 15, which the first
        // test asserts and the expected code ends with.
        Sql("INSERT INTO ULTRET VALUES (20123456786, 2, 14)");
        DatosRetencion d;
        d.cuit = Agente;
        d.sucursal = 2;
        d.cuitProveedor = proveedor;
        d.razonSocial = "ACOPIOS DEL SUR";
        d.domicilio = "RUTA 9 3  OESTE";
        d.fecha = QDate(2002, 3, 25);
        d.concepto = concepto;
        d.producto = 9;
        // Concept 22 gets 448.94 as its quantity and concept 11 gets 44,893.20, which the payload
        // carries in cents as 00004489320.
        d.valor = concepto == 22 ? Imp("448.94") : Imp("44893.2");
        d.tasa = Imp("2.5");
        // Tax and additional come from the same calculation the program uses, so the stored row
        // carries the amounts the program would compute.
        const CalculoRetencion c = CalcularRetencion(concepto, d.valor, d.tasa);
        d.impuesto = c.impuesto;
        d.adicional = c.adicional;
        // A nonzero amount makes this a withholding with a payment; the second test passes zero.
        d.efectivo = efectivo;
        const GrabacionRetencion g = AgregarRetencion(BD(), d, {});
        // EXPECT rather than ASSERT, because the helper must still return d; a row that was not
        // stored shows up in the later checks.
        EXPECT_EQ(g.resultado, ResultadoRetencion::Grabada);
        // AgregarRetencion assigns the sequence, so the copy returned must take it from the
        // result.
        d.secuencia = g.secuencia;
        return d;
    }
    ComprobanteRetencion Comprobante(const DatosRetencion& d) {
        // Branch and sequence combine into one number, 2000015 for branch 2 sequence 15, as the
        // first test passes directly.
        const qlonglong nRet = NumeroRetencion(d.sucursal, d.secuencia);
        // With no agent row the digits come back empty, so the certificate holds an empty code,
        // which the last test checks.
        QString digitos = DigitosCodigoRetencion(BD(), Agente, nRet, d.fecha).value_or(QString());
        // The certificate total is tax plus additional, for example 1,122.33 + 112.23 = 1,234.56.
        return {Agente, nRet, d.impuesto + d.adicional, TextoProducto(BD(), d.concepto, d.producto), d.fecha,
                CodigoBarras128(digitos, false)};
    }
    // Only the last emission is read, with each page's texts joined by '|' and one line per page,
    // so contains() searches every copy.
    static QString Paginas(const PaginasEmitidasPrueba& e) {
        QString t;
        for (const PaginaInforme& p : e.Emisiones().last().paginas)
            t += p.textos().join(u'|') + u'\n';
        return t;
    }
};

// The code is form 213, the agent's CUIT, year, month, the total in 11 digits of cents, due date
// and a 6-digit sequence: 3+11+4+2+11+8+6 = 45 digits.
QString CodigoEsperado(const char* centavos = "00000123456") {
    return QStringLiteral("213") + "20123456786" + "2002" + "03" + centavos + "20020404" + "000015";
}

}  // namespace

// With a payment: three copies to the PDF file, the symbol is payload 213 of
// the stored row and the payment code carries total, due date and sequence.
TEST_F(ImpresionRetencion, ConPagoTresCopiasSimboloYCodigo) {
    const DatosRetencion d = Guardar(11, 0, Imp("1234.56"));
    ASSERT_EQ(d.secuencia, 15);
    // The digits are checked before printing, so a failure here is in building the code rather
    // than in drawing it.
    EXPECT_EQ(DigitosCodigoRetencion(BD(), Agente, 2000015, d.fecha), CodigoEsperado());

    PaginasEmitidasPrueba emitidas(true);
    FormularioImpreso f = DescripcionComprobante(Comprobante(d), true, DestinoInforme::ArchivoPdf, "Retenciones");
    f.archivoPdf = ruta("c.pdf");
    // If printing fails, the message of the first dialog box is shown to say why.
    ASSERT_EQ(ImprimirFormulario(BD(), f), ResultadoImpresion::Impreso) << dialogos->cajas.value(0).texto.toStdString();
    const QString texto = Paginas(emitidas);
    // One page for each copy: agent, withheld taxpayer and Z.R.T.
    EXPECT_EQ(emitidas.Emisiones().last().paginas.size(), 3);
    for (const char* s : {"P/ Agente Retención", "P/ Contribuyente Retenido", "P/ Z.R.T.", "02-000015", "25/03/2002",
                          "AGRO NORTE SA", "20-12345678-6", "04/04/2002", "1.122,33", "Servicios"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    EXPECT_TRUE(texto.contains(NumeroALetras(1234.56)));

    // Both symbols are decoded from the same rendered first page of the PDF file.
    const QImage pagina = PrimeraPagina(f.archivoPdf);
    // Each field is name, 1-based start, length and expected text; the fields run back to back, so
    // formulario at 1 with length 3 puts nCuit at 4. Amounts are in cents: 00000112233 is
    // 1,122.33.
    EXPECT_TRUE(PayloadCoincide(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::PDF417), LargoPayload213,
                                {{"formulario", 1, 3, "213"},
                                 {"nCuit", 4, 11, Agente},
                                 {"año", 15, 4, "2002"},
                                 {"mes", 19, 2, "03"},
                                 {"FecRet", 21, 8, "20020325"},
                                 {"secuencia", 29, 8, "00000015"},
                                 {"agente", 37, 30, T("AGRO NORTE SA", 30)},
                                 {"nCuit3 sin CUIT", 67, 11, "00000000000"},
                                 {"proveedor", 78, 30, T("ACOPIOS DEL SUR", 30)},
                                 {"domicilio", 108, 50, T("RUTA 9 3  OESTE", 50)},
                                 {"concepto", 158, 3, "011"},
                                 {"nCantUnit", 161, 6, "000250"},
                                 {"nValor", 167, 11, "00004489320"},
                                 {"nImpuesto", 178, 11, "00000112233"},
                                 {"nAdicional", 189, 11, "00000011223"},
                                 {"total", 200, 11, "00000123456"}}));
    // The odd 45 digits get their "0" before pairing.
    EXPECT_EQ(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::Code128), (CodigoEsperado() + "0").toLatin1());
}

// Without a payment: two copies to the printer, one in a preview, no symbol;
// the additional 10 % of the stored tax (112.235) prints rounded as the
// screen rounds it, so the total printed is the one stored; concept 22 names its product.
TEST_F(ImpresionRetencion, SinPagoCopiasPorDestinoYProducto) {
    const DatosRetencion d = Guardar(22, 30712345671, Imp("0"));
    // The stored sum proves 112.235 was kept as 112.24: 1,122.35 + 112.24 = 1,234.59.
    EXPECT_EQ(Importe::DesdeValor(BD().ConsultarValor("SELECT nImpuesto + nAdicional FROM [0719Reten]")), Imp("1234.59"));
    PaginasEmitidasPrueba emitidas;
    const ComprobanteRetencion c = Comprobante(d);
    EXPECT_EQ(c.producto, "0009 - Maíz");
    ASSERT_EQ(ImprimirFormulario(BD(), DescripcionComprobante(c, false, DestinoInforme::Impresora, "Retenciones")),
              ResultadoImpresion::Impreso);
    QString texto = Paginas(emitidas);
    EXPECT_EQ(emitidas.Emisiones().last().paginas.size(), 2);
    for (const char* s : {"P/ Agente Retención", "P/ Contribuyente Retenido", "S.I. 2214", "02-000015",
                          "0009 - Maíz", "30-71234567-1", "1.122,35", "112,24", "1.234,59"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains("P/ Z.R.T."));
    // The printed page still carries the payment code, here with the total 1,234.59 in cents and
    // the same padding "0".
    EXPECT_EQ(LectorBarras::Leer(emitidas.Imagen(0, 12), ZXing::BarcodeFormat::Code128),
              (CodigoEsperado("00000123459") + "0").toLatin1());

    ASSERT_EQ(ImprimirFormulario(BD(), DescripcionComprobante(c, false, DestinoInforme::VistaPrevia, "Retenciones")),
              ResultadoImpresion::Impreso);
    EXPECT_EQ(emitidas.Emisiones().last().opciones.destino, DestinoInforme::VistaPrevia);
    EXPECT_EQ(emitidas.Emisiones().last().opciones.titulo, "S.I. 2214");
    texto = Paginas(emitidas);
    // A preview holds a single copy, the agent's, under the title S.I. 2214.
    EXPECT_EQ(emitidas.Emisiones().last().paginas.size(), 1);
    EXPECT_TRUE(texto.contains("P/ Agente Retención"));
}

// A withholding whose taxpayer has no agent row gives no payload and no
// payment code: nothing prints, and the box says why.
TEST_F(ImpresionRetencion, SinFilaDeAgenteNoImprime) {
    const DatosRetencion d = Guardar(11, 0, Imp("1234.56"));
    // The agent row is removed after the save, so the save itself succeeded and only printing
    // lacks it.
    Sql("DELETE FROM [0719ParAgen]");
    PaginasEmitidasPrueba emitidas;
    const ComprobanteRetencion c = Comprobante(d);
    EXPECT_TRUE(c.codigoBarras.isEmpty());
    // The OK answer is queued before printing, because the refusal opens a box that must be
    // answered.
    dialogos->responder(vbOK);
    EXPECT_EQ(ImprimirFormulario(BD(), DescripcionComprobante(c, true, DestinoInforme::Impresora, "Retenciones")),
              ResultadoImpresion::SinPayload);
    // The refusal comes before anything is emitted.
    EXPECT_TRUE(emitidas.Emisiones().isEmpty());
    ASSERT_EQ(dialogos->cajas.size(), 1);
    // The two lines of the message are separated by a carriage return.
    EXPECT_EQ(dialogos->cajas[0].texto, "Imposible generar código PDF.\rNo se encontró la retención.");
    EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
}
