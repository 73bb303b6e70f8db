// Form 2268 without its window: the change code against the stored rows, the
// save, and the print through the one form-print path to a real PDF, whose
// symbol decodes to payload 103 and whose text is Cambio's.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "BasePadron.h"
#include "ComprobarPayload.h"
#include "DialogosPrueba.h"
#include "LecturaPdf.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "registry/CambioDomicilio.h"
#include "registry/ImpresionCambio.h"

namespace {

// Every database failure is answered with Reintento::Abandonar, whatever the exception, so no save
// in these tests ever waits on a retry.
AnteFalloBD SinReintento() {
    return [](const ExcepcionBD&) { return Reintento::Abandonar; };
}

// The stored domiciles, as the boxes show them once loaded.
DomicilioTipeado LegalGuardado() { return {10, "SAN MARTIN", 742, "", "", "CENTRO", "5000", "4223344", 5}; }
// These mirror the two rows Guardar inserts: legal at number 742 in CENTRO, locality 5; real at
// 1500, floor "2", dept "B", NORTE, locality 7. The legal floor and dept, stored as single spaces,
// appear here as "".
DomicilioTipeado RealGuardado() { return {10, "SAN MARTIN", 1500, "2", "B", "NORTE", "5001", "155667788", 7}; }

}  // namespace

// Each test starts from PruebaPadron's database plus locality 7, street 20 BELGRANO, the
// taxpayer's legal and real rows, and the Cambio template copied into the test folder.
class ImpresionCambio : public PruebaPadron {
protected:
    void SetUp() override {
        PruebaPadron::SetUp();
        // Locality 7 is the one the stored real domicile points at, and street 20 is the code that
        // three cases type into the real boxes.
        Sql("INSERT INTO [0719Loca] VALUES (7, 'RIO CUARTO', 5800, 'CORDOBA')");
        Sql("INSERT INTO [0719Call] VALUES (20, 'BELGRANO')");
        Guardar();
        // QFile::copy returns false when the destination already exists, and the ASSERT then stops
        // the test before any case runs.
        ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + PlantillaCambio, ruta(PlantillaCambio)));
    }

    // The taxpayer's two rows, afresh.
    void Guardar() {
        // Both tables are emptied first, so each case starts from exactly one row per table
        // whatever the previous case's save or its antes statements left.
        Sql("DELETE FROM [0719Con]");
        Sql("DELETE FROM InicioActiv");
        // The legal floor and dept are stored as a single space each; the expected legal field
        // shows them as 2 and 3 blanks.
        Sql("INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
            "cEstPostal, cTel, nCodLoc, cTipoCont) VALUES (?, 'PEREZ JUAN', 10, 'SAN MARTIN', 742, ' ', ' ', 'CENTRO', "
            "'5000', '4223344', 5, 'D')",
            {clave});
        Sql("INSERT INTO InicioActiv (nCuit, nCodCalleR, cNomCalleR, cBarrioDomR, nNroDomR, cPisoDomR, cDeptoDomR, "
            "cEstPostalR, cTelR, nCodLocR) VALUES (?, 10, 'SAN MARTIN', 'NORTE', 1500, '2', 'B', '5001', '155667788', 7)",
            {clave});
    }

    // Prints to a PDF file; what the page shows.
    PdfLeido Imprimir(const QString& tipo, const QString& nuevo, const QString& viejo) {
        // The change code comes from GrabarCambio, while the old and new names come from the
        // caller.
        FormularioImpreso f = DescripcionImpresion2268(CuitA, tipo, nuevo, viejo, "Cambio Razón Social y/o Domicilio");
        f.destino = DestinoInforme::ArchivoPdf;
        f.archivoPdf = ruta("f.pdf");
        // The previous case's file is removed, so a print that writes nothing cannot be read back
        // as this case's page.
        QFile::remove(f.archivoPdf);
        // EXPECT is used rather than ASSERT because the helper returns a value. On failure, the
        // first dialog box's text is shown, and value(0) gives an empty box when none was raised.
        EXPECT_EQ(ImprimirFormulario(BD(), f), ResultadoImpresion::Impreso) << dialogos->cajas.value(0).texto.toStdString();
        return LeerPdf(f.archivoPdf);
    }

    // The CUIT as an integer, bound wherever a statement has a "?" on nCuit.
    const QVariant clave{QString(CuitA).toLongLong()};
};

// One table: the change code, the rows as saved, payload 103 field by field and
// the printed text of Cambio.
TEST_F(ImpresionCambio, CodigoPayloadYFormularioPorCaso) {
    struct Caso {
        const char* nombre;
        QStringList antes;   // statements on the stored rows ("?": the CUIT)
        QString nuevoNombre;
        // An empty tipear leaves the boxes equal to the stored values.
        std::function<void(DatosCambio&)> tipear;      // the boxes, from the stored values
        QString codigo;
        // Each 77-character field is street code 4, street 22, barrio 15, number 5, floor 2, dept
        // 3, postal code 6, phone 15 and locality 5 characters, in that order.
        QString legal;   // the 77-character fields expected after the save
        QString real;
        const char* barrioReal;   // as stored after the save
        QStringList impreso;      // texts the page shows
    };
    const QString legal = "0010" + T("SAN MARTIN", 22) + T("CENTRO", 15) + "00742" + "  " + "   " + T("5000", 6) +
                          T("4223344", 15) + "00005";
    const QString real = "0010" + T("SAN MARTIN", 22) + T("NORTE", 15) + "01500" + "2 " + "B  " + T("5001", 6) +
                         T("155667788", 15) + "00007";
    const QString realBelgrano = "0020" + T("BELGRANO", 22) + T("NORTE", 15) + "00015" + "2 " + "B  " + T("5001", 6) +
                                 T("155667788", 15) + "00007";
    // When the real row is absent or holds only the CUIT, only the typed street, number and
    // locality 5 reach the field; barrio, floor, dept, postal code and phone stay blank.
    const QString realNuevo = "0020" + T("BELGRANO", 22) + QString(15, ' ') + "00015" + "  " + "   " + QString(6, ' ') +
                              QString(15, ' ') + "00005";
    // Across these cases the first digit of the code marks the name, the second the legal domicile
    // and the third the real domicile. For example, "gomez" against a stored 'GOMEZ' differs only
    // in case and gives "000". A NULL legal phone against the filled box "4223344" gives "020".
    const Caso casos[] = {
        {"solo el nombre, con acentos", {}, "PÉREZ Y CÍA. S.R.L.", {}, "100", legal, real, "NORTE",
         {"PEREZ JUAN", "PÉREZ Y CÍA. S.R.L.", "100"}},
        {"solo mayusculas y minusculas", {"UPDATE [0719Con] SET cRazSoc = 'GOMEZ'"},
         "gomez", {}, "000", legal, real, "NORTE", {"gomez"}},
        {"nombre y domicilio real", {}, "PEREZ JUAN SA",
         [](DatosCambio& d) {
             d.real.codCalle = 20;
             d.real.nomCalle = "BELGRANO";
             d.real.nroDom = 15;
         },
         "103", legal, realBelgrano, "NORTE", {"BELGRANO", "PEREZ JUAN SA"}},
        {"apostrofo", {"UPDATE [0719Con] SET cRazSoc = 'O''HARA'"}, "O'HARA Y CIA",
         {}, "100", legal, real, "NORTE", {"O'HARA Y CIA", "O'HARA"}},
        {"telefono legal nulo y la caja llena", {"UPDATE [0719Con] SET cTel = NULL"},
         "PEREZ JUAN", {}, "020", legal, real, "NORTE", {"4223344"}},
        {"fila real con solo el CUIT",
         {"DELETE FROM InicioActiv", "INSERT INTO InicioActiv (nCuit) VALUES (?)"},
         "PEREZ JUAN",
         [](DatosCambio& d) { d.real = {20, "BELGRANO", 15, "", "", "", "", "", 5}; },
         "003", legal, realNuevo, " ", {"BELGRANO", "CAPITAL"}},
        {"sin fila real", {"DELETE FROM InicioActiv"}, "PEREZ JUAN",
         [](DatosCambio& d) { d.real = {20, "BELGRANO", 15, "", "", "", "", "", 5}; }, "003", legal, realNuevo, "",
         {"BELGRANO"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The rows are rewritten before each case so one case's save cannot change the next one's
        // starting values.
        Guardar();
        // A statement is given the CUIT only when it contains "?"; the others run without
        // parameters.
        for (const QString& s : c.antes)
            Sql(s, s.contains('?') ? QVariantList{clave} : QVariantList{});
        // The old name is the label's: the stored one.
        const QString viejo = BD().ConsultarValor("SELECT cRazSoc FROM [0719Con]").toString();
        DatosCambio d{CuitA, c.nuevoNombre, LegalGuardado(), RealGuardado()};
        if (c.tipear)
            c.tipear(d);
        QString tipo;
        // An ASSERT inside the loop ends the whole test, skipping the cases that follow.
        ASSERT_EQ(GrabarCambio(BD(), d, SinReintento(), &tipo), ResultadoFormulario::Grabado);
        EXPECT_EQ(tipo, c.codigo);
        // Exactly one real row must remain whether it existed, held only the CUIT or was absent
        // before the save.
        EXPECT_EQ(Cantidad("InicioActiv"), 1);
        EXPECT_EQ(BD().ConsultarValor("SELECT cBarrioDomR FROM InicioActiv").toString(), c.barrioReal);
        EXPECT_EQ(BD().ConsultarValor("SELECT cRazSoc FROM [0719Con]").toString(), c.nuevoNombre);

        const PdfLeido p = Imprimir(tipo, c.nuevoNombre, viejo);
        // Positions are 1-based. The form code takes 3 characters and the CUIT 11 (positions
        // 4-14), so the old name starts at 15 and the new one at 45. The legal domicile starts at
        // 75 (45+30) and the real one at 152 (75+77), and the form code is 103 whatever the change
        // code.
        EXPECT_TRUE(PayloadCoincide(p.simbolo, LargoPayload103,
                                    {{"nCodFormulario", 1, 3, "103"},
                                     {"nCuit", 4, 11, CuitA},
                                     {"cRazSoc", 15, 30, T(viejo, 30)},
                                     {"cRazSocNue", 45, 30, T(c.nuevoNombre, 30)},
                                     {"domicilio legal", 75, 77, c.legal},
                                     {"domicilio real", 152, 77, c.real}}));
        // Besides each case's texts, every page must show the CUIT with dashes and the change code
        // from the save.
        for (const QString& s : c.impreso + QStringList{"20-12345678-6", c.codigo})
            EXPECT_TRUE(p.texto.contains(s)) << s.toStdString() << "\n" << p.texto.toStdString();
    }
}
