#pragma once
// The withholdings' tests on the program's database: agent 20-12345678-6
// "AGRO NORTE SA" (registered, with its agent row), supplier 30-71234567-1
// kept as a client row, concepts 11 (2.5 %) and 22 (per product), products 7
// "Soja" at 3.20 and 9 "Maíz" at 2.50 per tonne, and the two certificate templates in the program folder.
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QProcess>

#include "PruebaVentana.h"
#include "agents/ImpresionRetencion.h"
#include "agents/Retenciones.h"

class PruebaRetenciones : public PruebaVentana {
protected:
    PruebaRetenciones() {
        opciones.sql = QStringLiteral(
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom) "
            "VALUES (20123456786, 'AGRO NORTE SA', 'D', 'SAN MARTIN', 742, ' ', ' ', 'CENTRO');"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, cTipoCont, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom) "
            "VALUES (30712345671, 'ACOPIOS DEL SUR', 'I', 'RUTA 9', 3, '', '', 'OESTE');"
            "INSERT INTO [0719ParAgen] (nCuit) VALUES (20123456786);"
            "INSERT INTO [0719Conceptos] VALUES ('R', 11, 'Servicios', 2.5), ('R', 22, 'Productos primarios', NULL),"
            " ('P', 11, 'Percepción', 3.3);"
            "INSERT INTO Producto VALUES (7, 'Soja', 3.2), (9, 'Maíz', 2.5);");
    }
    void SetUp() override {
        PruebaVentana::SetUp();
        for (const QString& p : {PlantillaConPago, PlantillaSinPago})
            ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + p, ruta(p)));
        // The barcode font as start-up installs it.
        QFontDatabase::addApplicationFont(carpetaBuild() + QStringLiteral("/programa/Code128.ttf"));
    }
    // The first page of a PDF file as the scanner sees it (300 dpi, grey).
    QImage PrimeraPagina(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {"-r", "300", "-gray", "-png", "-singlefile", pdf, pdf + ".pagina"});
        p.waitForFinished();
        return QImage(pdf + ".pagina.png");
    }
    static constexpr const char* Agente = "20123456786";
    static constexpr const char* Proveedor = "30712345671";
};
