// The stamp import and the agents' withholding import run one after the other
// in one process, as the program runs them: each subsystem's results are its
// own (a name both defined apart once made one destroy the other's).
#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "agents/ImportacionRetencionesPercepciones.h"
#include "platform/db/BaseDatos.h"
#include "stamps/ImportacionSellos.h"

namespace {

// Each test gets a new database built in the test folder and opened exclusively, closed again
// before the folder's own teardown.
class ImportacionesEnUnProceso : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        bd_.Abrir(CrearBasePrueba(ruta("ZRT-VELTA.mdb")), ClaveBDPrueba(), ModoApertura::Exclusivo);
    }
    void TearDown() override {
        bd_.Cerrar();
        CarpetaPrueba::TearDown();
    }
    // The table name is bracketed so a name that begins with digits, such as "0719Reten", is read
    // as a table.
    qint64 Contar(const char* tabla) {
        return bd_.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(tabla))).toLongLong();
    }
    BaseDatos bd_;
};

TEST_F(ImportacionesEnUnProceso, SellosYRetencionesCadaUnaConSuResultado) {
    const QDate hoy(2004, 3, 1);
    // Two rounds in the same database, the second in reverse order, so each import is checked both
    // before and after the other has run.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta == 0 ? "sellos primero" : "retenciones primero");
        const auto sellos = [&] {
            QStringList errores;
            EventosImportacion ev;
            ev.mostrarError = [&](const QString& t, const QString& x) { errores << t + " | " + x; };
            const ResultadoImportacionSellos r =
                ImportarArchivo(bd_, LayoutImportacion::Escribanos, QByteArray("linea que no es de escribanos\r\n"), hoy, ev);
            EXPECT_EQ(r.validas, 0);
            EXPECT_EQ(r.rechazadas, 1);
            EXPECT_FALSE(r.importado);
            EXPECT_FALSE(r.log.isEmpty());
        };
        const auto retenciones = [&] {
            const QString archivo = ruta("Ret0204.txt");
            QFile f(archivo);
            // A failing ASSERT here leaves only this lambda, so the round goes on to the other
            // import.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("linea que no es de retenciones\r\n");
            f.close();
            // The file type comes from the path through TipoArchivo.
            const ResultadoImportacionAgente r = ImportarArchivo(bd_, archivo, TipoArchivo(archivo), hoy);
            EXPECT_EQ(r.movidas, 0);
            EXPECT_FALSE(r.lineasLog.isEmpty());
            // The rejected line must not leave any row in 0719Reten.
            EXPECT_EQ(Contar("0719Reten"), 0);
        };
        if (vuelta == 0) {
            sellos();
            retenciones();
        } else {
            retenciones();
            sellos();
        }
    }
}

}  // namespace
