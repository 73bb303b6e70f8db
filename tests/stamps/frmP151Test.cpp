#include "DialogosPrueba.h"
#include "PruebaVentana.h"
#include "core/Globales.h"
#include "platform/ui/Dialogos.h"
#include "stamps/frmP151.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class FrmP151 : public PruebaVentana {
protected:
    FrmP151() {
        opciones.sql = "INSERT INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont) VALUES (20123456700, 'X', 'D');"
                       "INSERT INTO \"0719ParAgen\" (nCuit, nSellTipo) VALUES (20123456700, 1);"
                       "INSERT INTO SellNat (cCodNat, nTipoOper) VALUES ('N1', 1);";
    }
    QString Archivo(const QString& nombre, const QByteArray& contenido) {
        QFile f(ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        return ruta(nombre);
    }
};

// A notary's line as the file brings it (positions 1-232).
QByteArray LineaRetes() {
    QByteArray l(232, ' ');
    auto poner = [&](int desde, const QByteArray& v) { l.replace(desde - 1, v.size(), v); };
    poner(1, "20123456700");
    poner(12, "1");
    poner(13, "20000410");
    poner(21, "123");
    poner(27, "45");
    poner(33, "N1");
    poner(121, "00000082300");
    poner(132, "00000070000");
    poner(143, "000150");
    poner(149, "00000001234");
    poner(210, "1");
    poner(211, "00000000500");
    poner(222, "00000001734");
    return l;
}

}  // namespace

TEST_F(FrmP151, ValidarArchivoCincoSalidas) {
    frmP151 v;
    struct {
        const char* nombre;
        QString ruta;
        bool acepta;
        const char* mensaje;
    } casos[] = {
        {"vacío", "", false, "Para procesar debe informar el archivo de importación ..."},
        {"nombre ajeno", Archivo("notario.txt", ""), false, "Verifique el nombre del archivo de importación ..."},
        {"minúsculas valen", Archivo("retes_marzo.txt", ""), true, nullptr},
        {"no existe", ruta("RETAU.TXT"), false, "Verifique el nombre y path de acceso al archivo de importación ..."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos->cajas.clear();
        if (c.mensaje) dialogos->responder(vbOK);
        EXPECT_EQ(v.ValidarArchivo(c.ruta), c.acepta);
        if (c.mensaje) {
            ASSERT_EQ(dialogos->cajas.size(), 1);
            EXPECT_EQ(dialogos->cajas.at(0).texto, QString::fromUtf8(c.mensaje));
        }
    }
    EXPECT_EQ(v.ArchivoPorDefecto(), ruta("retes_marzo.txt"));
}

// The default name follows the option until a path has been accepted.
TEST_F(FrmP151, NombrePorDefectoSigueLaOpcion) {
    frmP151 v;
    auto* path = Control<QLineEdit>(&v, "txtPath");
    EXPECT_TRUE(path->text().endsWith("RETES.TXT"));
    Control<QRadioButton>(&v, "obFormato(2)")->click();
    EXPECT_TRUE(path->text().endsWith("RETAV.TXT"));
}

// Page 1 to page 2 with a good file, then one run: rows in, log in the box and in Resultados.log.
TEST_F(FrmP151, ProcesarUnArchivoBueno) {
    frmP151 v;
    v.show();
    Control<QLineEdit>(&v, "txtPath")->setText(Archivo("RETES.TXT", LineaRetes() + "\r\n"));
    auto* siguiente = Control<QPushButton>(&v, "cmdSiguiente");
    siguiente->click();
    EXPECT_EQ(siguiente->text(), QStringLiteral("&Anterior"));
    Control<QPushButton>(&v, "cmdProcesar")->click();
    EXPECT_EQ(Cantidad("SellEscr"), 1);
    EXPECT_TRUE(Control<QPlainTextEdit>(&v, "txtLogging")->toPlainText().contains("Importación terminada correctamente"));
    QFile log(CarpetaPrograma() + "Resultados.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    EXPECT_TRUE(bytes.contains("0001 registros agregados\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n\r\n"));
    EXPECT_TRUE(siguiente->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(&v, "cmdDetener")->isEnabled());
}
