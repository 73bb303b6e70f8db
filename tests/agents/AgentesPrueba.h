#pragma once
// The general agents' test base: a registered agent with its agent row and
// locality, the withholding and perception concepts, the fiscal calendar's due
// dates of March 2024 for the agent's last CUIT digit, the return templates and
// the Code 128 font in the program folder.
#include <QFile>
#include <QProcess>

#include "PruebaVentana.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"

inline const QString CuitAgente = QStringLiteral("20123456786");
inline constexpr qint64 NumeroAgente = 20123456786LL;

// The text of a printed PDF file (pdftotext, layout kept).
inline QString TextoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class PruebaAgentes : public PruebaVentana {
protected:
    PruebaAgentes() {
        opciones.sql = QStringLiteral(
            "INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA');"
            "INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, "
            "nCodLoc, cTipoCont) VALUES (20123456786, 'ACOPIO DEL SUR SA', 0, 'SAN MARTIN', 742, ' ', ' ', 'CENTRO', 5, 'D');"
            "INSERT INTO [0719ParAgen] (nCuit) VALUES (20123456786);"
            "INSERT INTO [0719Conceptos] VALUES ('R', 1, 'LOCACIONES', 2.5);"
            "INSERT INTO [0719Conceptos] VALUES ('R', 5, 'COMISIONES', 3.5);"
            "INSERT INTO [0719Conceptos] VALUES ('R', 22, 'PRODUCTOS PRIMARIOS', 0);"
            "INSERT INTO [0719Conceptos] VALUES ('P', 1, 'VENTAS', 3.3);"
            "INSERT INTO [0719Conceptos] VALUES ('P', 7, 'COMBUSTIBLES', 1.1);"
            "INSERT INTO [0719CalFis] VALUES (1, 1, 202403, 6, '2024-04-15');"
            "INSERT INTO [0719CalFis] VALUES (1, 2, 202403, 6, '2024-04-17');");
    }

    void SetUp() override {
        PruebaVentana::SetUp();
        for (const char* p : {"crppsi2211.rpt", "crppsi2221.rpt"})
            ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + p, ruta(p)));
        QFile::copy(carpetaBuild() + QStringLiteral("/programa/Code128.ttf"), ruta(QStringLiteral("Code128.ttf")));
    }

    // A withholding of the agent: date, concept, rate, base, tax, additional, state.
    void Retencion(int nRet, const QString& fecha, int concepto, double tasa, double valor, double impuesto,
                   double adicional, const QVariant& estado = QStringLiteral(" ")) {
        Sql("INSERT INTO [0719Reten] (nCuit, nRet, FecRet, nCodConcepto, nCantUnit, nValor, nImpuesto, nAdicional, "
            "cCodComp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {NumeroAgente, nRet, fecha, concepto, tasa, valor, impuesto, adicional, estado});
    }
    // A perception; credit notes (types 5 and 6) come with negative amounts.
    void Percepcion(const QString& fecha, int concepto, double tasa, double impuesto, double adicional,
                    const QString& tipo = QStringLiteral("1")) {
        Sql("INSERT INTO [0719Percep] (nCuit, cTipoComp, FecPer, nCodConcepto, nAlicuota, nImpuesto, nAdicional) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {NumeroAgente, tipo, fecha, concepto, tasa, impuesto, adicional});
    }
    QVariant Agente(const char* columna) {
        return BD().ConsultarValor(QStringLiteral("SELECT %1 FROM [0719ParAgen] WHERE nCuit = ?").arg(columna),
                                   {NumeroAgente});
    }
};
