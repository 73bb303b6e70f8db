// Form 2275 without its window: the save of the real domicile and the
// cessation date, and the print through the one form-print path to a real
// PDF, whose symbol decodes to payload 104 and whose text is Q2275's.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "BasePadron.h"
#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LecturaPdf.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "registry/CeseActividades.h"
#include "registry/ImpresionCese.h"

namespace {

// Every database failure is answered with Reintento::Abandonar, so a failed save never waits on a
// retry.
AnteFalloBD SinReintento() {
    return [](const ExcepcionBD&) { return Reintento::Abandonar; };
}

// This is the legal domicile of the [0719Con] row inserted in SetUp, as the 77-character payload
// field lays it out.
const QString Legal = "0010" + T("SAN MARTIN", 22) + T("CENTRO", 15) + "00742" + "  " + "   " + T("5000", 6) +
                      T("4223344", 15) + "00005";
// This is BloqueReal laid out the same way: code 20, BELGRANO, number 15, floor "2 ", dept "B  "
// and locality 5.
const QString Real = "0020" + T("BELGRANO", 22) + T("NORTE", 15) + "00015" + "2 " + "B  " + T("5001", 6) +
                     T("155667788", 15) + "00005";
const DomicilioTipeado BloqueReal{20, "BELGRANO", 15, "2", "B", "NORTE", "5001", "155667788", 5};

}  // namespace

// Each test starts with catalogue codes 114 to 124 named "Actividad N", the taxpayer row with no
// real-domicile row yet, and the Cese template copied into the test folder.
class ImpresionCese : public PruebaPadron {
protected:
    void SetUp() override {
        PruebaPadron::SetUp();
        // The range 114 to 124 is inclusive, so eleven codes are added, enough for the
        // eleven-activity refusal.
        for (int c = 114; c <= 124; ++c)
            Sql("INSERT INTO [0719Rub] VALUES (?, ?, 1, 11)", {c, QString("Actividad %1").arg(c)});
        Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
            "cEstPostal, cTel, nCodLoc, cTipoCont) VALUES (?, 'MUÑOZ HNOS.', 10, 'SAN MARTIN', 742, ' ', ' ', 'CENTRO', "
            "'5000', '4223344', 5, 'D')",
            {clave});
        // QFile::copy fails if the file already exists, which stops the test here.
        ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaCese, ruta(PlantillaCese)));
    }

    // The activities in grid order (nRubro 1..n).
    void Actividades(const QList<int>& codigos) {
        // The activity rows are replaced as a whole; nRubro = i + 1 gives the grid order, so the
        // first code listed is row 1.
        Sql("DELETE FROM [0719Det]");
        for (int i = 0; i < codigos.size(); ++i)
            Sql("INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro) VALUES (?, ?, ?)", {clave, codigos.at(i), i + 1});
    }

    // The PDF is read back only when the print succeeded and a PdfLeido was given; callers
    // expecting a refusal pass nullptr.
    ResultadoImpresion Imprimir(const QDate& cese, PdfLeido* leido) {
        FormularioImpreso f = DescripcionImpresion2275(CuitA, cese, "Cese total de actividades");
        f.destino = DestinoInforme::ArchivoPdf;
        f.archivoPdf = ruta("f.pdf");
        QFile::remove(f.archivoPdf);
        const ResultadoImpresion r = ImprimirFormulario(BD(), f);
        if (leido && r == ResultadoImpresion::Impreso)
            *leido = LeerPdf(f.archivoPdf);
        return r;
    }

    // The CUIT as an integer, bound wherever a statement has a "?" on nCuit.
    const QVariant clave{QString(CuitA).toLongLong()};
};

// One table: the activities as printed rows and as the payload's ten codes.
TEST_F(ImpresionCese, ActividadesEnElPayloadYEnElFormulario) {
    struct Caso {
        const char* nombre;
        QList<int> actividades;   // in grid order
        // Ten slots of 6 digits make 60 characters, from 208 to 267; unused slots are "000000".
        QString codigos;          // positions 208-267
        QStringList impresas;     // activity names on the page
        QStringList ausentes;
    };
    const QString ceros = "000000";
    // In the first case, three codes fill 18 characters and seven empty slots fill the other 42.
    // Code 999 has no catalogue row, so it stays in the payload at its slot but gets no printed
    // row, and "999" must not appear on the page.
    const Caso casos[] = {
        {"tres, una fuera del catalogo", {113, 999, 111}, "000113000999000111" + ceros.repeated(7),
         {"Cultivo de frutas", "Cultivo de cereales"}, {"999"}},
        {"exactamente diez", {111, 112, 113, 114, 115, 116, 117, 118, 119, 120},
         "000111000112000113000114000115000116000117000118000119000120", {"Cultivo de hortalizas", "Actividad 120"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Actividades(c.actividades);
        // The save runs before each print, with the same date the print is given: 2024-06-30
        // becomes "20240630" in the payload and "30/06/2024" on the page.
        ASSERT_EQ(GrabarCese(BD(), {CuitA, BloqueReal, QDate(2024, 6, 30)}, SinReintento()), ResultadoFormulario::Grabado);
        ASSERT_TRUE(HayActividadesImprimibles(BD(), CuitA));
        PdfLeido p;
        ASSERT_EQ(Imprimir(QDate(2024, 6, 30), &p), ResultadoImpresion::Impreso)
            << dialogos->cajas.value(0).texto.toStdString();
        // The offsets chain: 3 + 11 gives the name at 15, 15 + 30 gives the legal domicile at 45,
        // and 45 + 77 gives the real one at 122. Then 122 + 77 gives the one-character flag at
        // 199, the date at 200, and the ten codes at 208 (200 + 8).
        EXPECT_TRUE(PayloadCoincide(p.simbolo, LargoPayload104,
                                    {{"nCodFormulario", 1, 3, "104"},
                                     {"nCuit", 4, 11, CuitA},
                                     {"cRazSoc", 15, 30, T("MUÑOZ HNOS.", 30)},
                                     {"domicilio legal", 45, 77, Legal},
                                     {"domicilio real", 122, 77, Real},
                                     {"LDelZRT2000", 199, 1, "N"},
                                     {"fCese", 200, 8, "20240630"},
                                     {"nCodRubro 1 a 10", 208, 60, c.codigos}}));
        for (const QString& s : c.impresas + QStringList{"30/06/2024", "No", "BELGRANO", "MUÑOZ HNOS."})
            EXPECT_TRUE(p.texto.contains(s)) << s.toStdString() << "\n" << p.texto.toStdString();
        for (const QString& s : c.ausentes)
            EXPECT_FALSE(p.texto.contains(s)) << s.toStdString();
        // The printed rows in grid order, as the payload's codes.
        EXPECT_LT(p.texto.indexOf(c.impresas.at(0)), p.texto.indexOf(c.impresas.at(1)));
    }
}

// Eleven activities: the payload is refused and the box names the field; no activity: nothing to print.
TEST_F(ImpresionCese, OnceActividadesONingunaNoSeImprimen) {
    // Every box is answered OK so the refusal message cannot block the test.
    dialogos->responderSiempre(vbOK);
    ASSERT_EQ(GrabarCese(BD(), {CuitA, BloqueReal, QDate(2024, 6, 30)}, SinReintento()), ResultadoFormulario::Grabado);
    Actividades({111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121});
    // With eleven rows the payload is refused, and the result is SinPayload rather than a print.
    EXPECT_EQ(Imprimir(QDate(2024, 6, 30), nullptr), ResultadoImpresion::SinPayload);
    ASSERT_EQ(dialogos->cajas.size(), 1);
    EXPECT_EQ(dialogos->cajas.at(0).texto,
              "Imposible generar código PDF.\rEl campo nCodRubro tiene 11 actividades; caben 10.");
    // A refused payload leaves no row in the PDF table.
    EXPECT_EQ(Cantidad("PDF"), 0);

    Actividades({});
    EXPECT_FALSE(HayActividadesImprimibles(BD(), CuitA));
    // Only catalogued codes count as printable, so a lone 999 behaves like no activities at all.
    Actividades({999});   // only one missing from the catalogue: no printed row either
    EXPECT_FALSE(HayActividadesImprimibles(BD(), CuitA));
}

// The save: a row inserted or updated, the date stored as ISO or null; a CUIT
// without taxpayer row writes nothing.
TEST_F(ImpresionCese, GrabarInsertaActualizaORechaza) {
    // The first save inserts the real row, since SetUp created none, and stores the date as ISO
    // text.
    ASSERT_EQ(GrabarCese(BD(), {CuitA, BloqueReal, QDate(2024, 6, 30)}, SinReintento()), ResultadoFormulario::Grabado);
    EXPECT_EQ(BD().ConsultarValor("SELECT fCese FROM InicioActiv WHERE nCuit = ?", {clave}).toString(), "2024-06-30");
    DomicilioTipeado vacio;
    vacio.nomCalle = "SIN NUMERO";
    vacio.codLoc = 5;
    // This second save updates the same row. Empty texts are stored as "", a zero number as 0 and
    // a null QDate as NULL.
    ASSERT_EQ(GrabarCese(BD(), {CuitA, vacio, QDate()}, SinReintento()), ResultadoFormulario::Grabado);
    const Registros f = BD().Consultar("SELECT * FROM InicioActiv");
    ASSERT_EQ(f.cantidad(), 1);
    EXPECT_TRUE(f.valor(0, "fCese").isNull());
    EXPECT_EQ(f.valor(0, "cBarrioDomR").toString(), "");
    EXPECT_EQ(f.valor(0, "cPisoDomR").toString(), "");
    EXPECT_EQ(f.valor(0, "nNroDomR").toInt(), 0);

    // CuitB has no [0719Con] row, so the save reports NoEncontrado and InicioActiv keeps its
    // single row.
    EXPECT_EQ(GrabarCese(BD(), {CuitB, BloqueReal, QDate(2024, 6, 30)}, SinReintento()), ResultadoFormulario::NoEncontrado);
    EXPECT_EQ(Cantidad("InicioActiv"), 1);
}

// Two prints after one save: each makes its own image row.
TEST_F(ImpresionCese, SegundaImpresionConFilaPDFNueva) {
    Actividades({111});
    ASSERT_EQ(GrabarCese(BD(), {CuitA, BloqueReal, QDate()}, SinReintento()), ResultadoFormulario::Grabado);
    PdfLeido p;
    ASSERT_EQ(Imprimir(QDate(), &p), ResultadoImpresion::Impreso);
    // A null date fills the payload's date field with 8 spaces.
    EXPECT_TRUE(PayloadCoincide(p.simbolo, LargoPayload104, {{"fCese sin fecha", 200, 8, QString(8, ' ')}}));
    // After PDFCode is cleared, the second print must leave a single PDF row whose PDFCode is set
    // again.
    Sql("UPDATE PDF SET PDFCode = NULL");
    ASSERT_EQ(Imprimir(QDate(), &p), ResultadoImpresion::Impreso);
    EXPECT_EQ(Cantidad("PDF"), 1);
    EXPECT_FALSE(BD().ConsultarValor("SELECT PDFCode FROM PDF").isNull());
    EXPECT_EQ(p.simbolo.size(), LargoPayload104);
}
