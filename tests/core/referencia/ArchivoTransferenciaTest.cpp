// The transfer file in the program's own format (a plain SQLite file).
#include <QFile>

#include <gtest/gtest.h>

#include "CarpetaPrueba.h"
#include "core/referencia/ArchivoTransferencia.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/ErroresBD.h"

namespace {

class TransferenciaPropia : public CarpetaPrueba {};

// A file whose pages are damaged past its header and its list of tables opens,
// and the reading of the table is refused as damaged, naming the file.
TEST_F(TransferenciaPropia, UnaTablaDaniadaSeRechazaNombrandoElArchivo) {
    const QString r = ruta(QStringLiteral("TRANSF.MDB"));
    BaseDatos::Crear(r, QString());
    {
        BaseDatos bd;
        bd.Abrir(r, QString());
        bd.Ejecutar(QStringLiteral("CREATE TABLE [0719Loca] (nCodLoc INTEGER, cNomLoc TEXT)"));
        Transaccion t(bd);
        for (int i = 0; i < 2000; ++i)
            bd.Ejecutar(QStringLiteral("INSERT INTO [0719Loca] VALUES (?, ?)"), {i, QString(100, QLatin1Char('L'))});
        t.Confirmar();
        bd.Cerrar();
    }
    {
        QFile f(r);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 20 * 4096);
        f.seek(10 * 4096);
        f.write(QByteArray(4096, char(0xA5)));
    }
    const auto a = ArchivoTransferencia::Abrir(r);
    ASSERT_TRUE(a->ExisteTabla(QStringLiteral("0719Loca")));
    try {
        a->Leer(QStringLiteral("0719Loca"));
        FAIL() << "se leyó una tabla dañada";
    } catch (const ExcepcionBD& e) {
        EXPECT_EQ(e.numero(), ErrBD::ArchivoDaniado);
        EXPECT_EQ(e.descripcion(), DescripcionErrorBD(ErrBD::ArchivoDaniado, r));
        EXPECT_EQ(e.descripcion(), QStringLiteral("No se reconoce el formato de la base de datos '%1'. El archivo puede "
                                                  "estar dañado.")
                                       .arg(r));
    }
}

}  // namespace
