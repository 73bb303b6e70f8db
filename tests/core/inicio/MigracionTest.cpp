// The migration into a newer shipped file, run by start-up on real files.
#include <QDir>
#include <QFile>

#include "BasesInicio.h"
#include "CarpetaPrueba.h"
#include "core/Globales.h"
#include "core/inicio/Inicio.h"
#include "core/inicio/Mantenimiento.h"
#include "core/inicio/Migracion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "DialogosPrueba.h"
#include "platform/ui/Ini.h"

namespace {

class Migracion : public PruebaArranque {
protected:
    void SetUp() override {
        PruebaArranque::SetUp();
        EscribirIni("ZRT-ZEROZE", "Path", programa());
    }
};

TEST_F(Migracion, CopiaLosDatosDelUsuarioALaBaseNueva) {
    CrearBase(plantilla(), ClaveActual(), EsquemaPlantilla());
    QStringList usuario = EsquemaUsuario();
    usuario << "DELETE FROM UltRet";   // empty: rebuilt from the certificates
    CrearBase(base(), ClaveAnterior(), usuario);
    {
        QFile viejo(ruta("bd.old"));   // an older backup, in another letter case
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("anterior");
    }
    ASSERT_TRUE(Arrancar());
    EXPECT_TRUE(dialogos_->cajas.isEmpty());
    EXPECT_TRUE(recorrido_.pasos.contains("accion Actualizando..."));
    EXPECT_TRUE(recorrido_.pasos.contains("accion Compactando..."));
    EXPECT_LT(recorrido_.pasos.indexOf("accion Actualizando..."), recorrido_.pasos.indexOf("accion Compactando..."));

    // Files: the filled template is the database, the user's file the backup.
    EXPECT_FALSE(QFile::exists(plantilla()));
    EXPECT_FALSE(QFile::exists(ruta("bd.old")));
    EXPECT_FALSE(QFile::exists(ruta("ZRT-VEVED.mig")));
    ASSERT_TRUE(QFile::exists(ruta("BD.OLD")));
    {
        BaseDatos respaldo;   // the backup keeps every column, nRecargo and nGastoAdm included
        respaldo.Abrir(ruta("BD.OLD"), ClaveActual());
        EXPECT_EQ(respaldo.ConsultarValor("SELECT nGastoAdm FROM [0719Bol]").toDouble(), 2.5);
    }

    // Copies by column name; the two old columns left out.
    EXPECT_EQ(BD().Campos("0719Bol"), (QStringList{"nCuit", "nPeriodo", "nImporte"}));
    EXPECT_EQ(BD().ConsultarValor("SELECT nImporte FROM [0719Bol]").toDouble(), 100.25);
    EXPECT_EQ(BD().ConsultarValor("SELECT nImporte FROM [0719Reten] WHERE nRet = 12000345").toDouble(), 10.0);
    EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM SellVros").toInt(), 1);

    // ULTRET rebuilt: per agent and branch the highest correlative.
    const Registros u = BD().Consultar("SELECT nSucursal, nCorrela FROM ULTRET ORDER BY nSucursal");
    ASSERT_EQ(u.cantidad(), 2);
    EXPECT_EQ(u.valor(0, 0).toInt(), 3);
    EXPECT_EQ(u.valor(0, 1).toInt(), 99);
    EXPECT_EQ(u.valor(1, 0).toInt(), 12);
    EXPECT_EQ(u.valor(1, 1).toInt(), 345);

    // Street names from the new street table; a row without a code keeps its own.
    EXPECT_EQ(BD().ConsultarValor("SELECT CNomCalle FROM [0719Con] WHERE nCuit = 20123456789").toString(),
              "AV. SAN MARTIN");
    EXPECT_EQ(BD().ConsultarValor("SELECT CNomCalle FROM [0719Con] WHERE nCuit = 27222222223").toString(),
              "SIN CODIGO");
}

TEST_F(Migracion, UltRetDelUsuarioSeCopia) {
    CrearBase(plantilla(), ClaveActual(), EsquemaPlantilla());
    QStringList usuario = EsquemaUsuario();
    usuario << "INSERT INTO UltRet VALUES (20123456789, 5, 900)";
    CrearBase(base(), ClaveActual(), usuario);
    ASSERT_TRUE(Arrancar());
    const Registros u = BD().Consultar("SELECT nSucursal, nCorrela FROM ULTRET");
    ASSERT_EQ(u.cantidad(), 1);
    EXPECT_EQ(u.valor(0, 0).toInt(), 5);
    EXPECT_EQ(u.valor(0, 1).toInt(), 900);
}

TEST_F(Migracion, UnFalloAMitadDejaAmbosArchivosYElSiguienteArranqueMigra) {
    // The shipped SellVros (copied last) lacks a column the user's has.
    QStringList nueva = EsquemaPlantilla();
    nueva.replaceInStrings("CREATE TABLE SellVros (nCuit DOUBLE, nNumero LONG, nImporte DOUBLE)",
                           "CREATE TABLE SellVros (nCuit DOUBLE, nNumero LONG)");
    CrearBase(plantilla(), ClaveActual(), nueva);
    CrearBase(base(), ClaveActual(), EsquemaUsuario());
    const QByteArray antesBase = Huella(base());
    const QByteArray antesPlantilla = Huella(plantilla());

    dialogos_->responder(vbOK);
    EXPECT_FALSE(Arrancar());
    ASSERT_EQ(dialogos_->cajas.size(), 1);
    EXPECT_EQ(dialogos_->cajas[0].texto,
              "Error 3346\rLas columnas de la tabla SellVros no coinciden con las de la base nueva. "
              "Faltan en la base nueva: nImporte.");
    EXPECT_EQ(Huella(base()), antesBase);
    EXPECT_EQ(Huella(plantilla()), antesPlantilla);
    EXPECT_FALSE(QFile::exists(ruta("BD.OLD")));
    EXPECT_FALSE(QFile::exists(ruta("ZRT-VEVED.mig")));

    // A corrected shipped file: the next start migrates without duplicate keys.
    {
        BaseDatos p;
        p.Abrir(plantilla(), ClaveActual(), ModoApertura::Exclusivo);
        p.Ejecutar("ALTER TABLE SellVros ADD COLUMN nImporte DOUBLE");
    }
    dialogos_->cajas.clear();
    ASSERT_TRUE(Arrancar());
    EXPECT_TRUE(dialogos_->cajas.isEmpty());
    EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719Con]").toInt(), 2);
    EXPECT_FALSE(QFile::exists(plantilla()));
}

TEST_F(Migracion, BaseEnUsoNoSeMigra) {
    CrearBase(plantilla(), ClaveActual(), EsquemaPlantilla());
    CrearBase(base(), ClaveActual(), EsquemaUsuario());
    BaseDatos otroUsuario;
    otroUsuario.Abrir(base(), ClaveActual(), ModoApertura::Compartido);
    dialogos_->responder(vbOK);
    EXPECT_FALSE(Arrancar());
    ASSERT_EQ(dialogos_->cajas.size(), 1);
    EXPECT_TRUE(dialogos_->cajas[0].texto.startsWith("Error 3045\r")) << dialogos_->cajas[0].texto.toStdString();
    EXPECT_TRUE(QFile::exists(plantilla()));
    EXPECT_FALSE(QFile::exists(ruta("BD.OLD")));
}
}  // namespace

namespace {
TEST_F(Migracion, CarpetaConApostrofe) {
    QDir(dir_.path()).mkdir("carpeta d'Ana");
    const QString carpeta = ruta("carpeta d'Ana");
    qputenv("ZRT_CARPETA_PROGRAMA", carpeta.toUtf8());
    EscribirIni("ZRT-ZEROZE", "Path", carpeta);
    CrearBase(carpeta + "/ZRT-VEVED.mdb", ClaveActual(), EsquemaPlantilla());
    CrearBase(carpeta + "/ZRT-VELTA.mdb", ClaveActual(), EsquemaUsuario());
    ASSERT_TRUE(Arrancar());
    EXPECT_TRUE(dialogos_->cajas.isEmpty());
    EXPECT_TRUE(QFile::exists(carpeta + "/BD.OLD"));
    EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719Bol]").toInt(), 1);
}
}  // namespace

namespace {
// How the user's ULTRET and 0719Bol reach the new file.
TEST_F(Migracion, UltRetYBoletasSegunElArchivoDelUsuario) {
    struct Caso {
        const char* nombre;
        QStringList cambios;                      // on the user's file
        QList<QPair<int, int>> ultret;            // (branch, correlative) expected
    };
    const QList<QPair<int, int>> reconstruida{{3, 99}, {12, 345}};
    const Caso casos[] = {
        {"ULTRET con filas: se copia", {"INSERT INTO UltRet VALUES (20123456789, 5, 900)"}, {{5, 900}}},
        {"ULTRET vacía: se reconstruye", {}, reconstruida},
        {"sin ULTRET: se reconstruye", {"DROP TABLE UltRet"}, reconstruida},
        {"certificado sin número: no cuenta",
         {"DROP TABLE UltRet", "INSERT INTO [0719Reten] VALUES (20123456789, 1.0, NULL)"},
         reconstruida},
        {"0719Bol ya sin las dos columnas viejas",
         {"DROP TABLE [0719Bol]",
          "CREATE TABLE [0719Bol] (nImporte DOUBLE, nCuit DOUBLE, nPeriodo LONG, PRIMARY KEY (nCuit, nPeriodo))",
          "INSERT INTO [0719Bol] VALUES (100.25, 20123456789, 200401)"},
         reconstruida},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* f : {"ZRT-VELTA.mdb", "ZRT-VEVED.mdb", "BD.OLD"})
            QFile::remove(ruta(f));
        CrearBase(plantilla(), ClaveActual(), EsquemaPlantilla());
        CrearBase(base(), ClaveActual(), EsquemaUsuario() + c.cambios);
        dialogos_->cajas.clear();
        ASSERT_TRUE(Arrancar());
        EXPECT_TRUE(dialogos_->cajas.isEmpty()) << TextosDe(dialogos_->cajas).join(" | ").toStdString();
        const Registros u = BD().Consultar("SELECT nCuit, nSucursal, nCorrela FROM ULTRET ORDER BY nSucursal");
        QList<QPair<int, int>> obtenida;
        for (int i = 0; i < u.cantidad(); ++i) {
            EXPECT_EQ(TextoCuit(u.valor(i, 0)), "20123456789");
            obtenida.append({u.valor(i, 1).toInt(), u.valor(i, 2).toInt()});
        }
        EXPECT_EQ(obtenida, c.ultret);
        EXPECT_EQ(BD().ConsultarValor("SELECT nImporte FROM [0719Bol] WHERE nPeriodo = 200401").toDouble(), 100.25);
        // A table the user's file lacks stays as the new file brings it.
        EXPECT_TRUE(BD().ExisteTabla("0719Det"));
        EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719Det]").toInt(), 0);
        BD().Cerrar();
    }
}

// A newer release adds a column: the user's rows take its default there. A
// column only the user's file holds is the conflict (see the half-way failure).
TEST_F(Migracion, ColumnaNuevaTomaSuValorPredeterminado) {
    QStringList nueva = EsquemaPlantilla();
    nueva.replaceInStrings("cEstPostal TEXT, cTel TEXT)", "cEstPostal TEXT, cTel TEXT, cCorreo TEXT DEFAULT 'sin correo')");
    CrearBase(plantilla(), ClaveActual(), nueva);
    CrearBase(base(), ClaveActual(), EsquemaUsuario());
    ASSERT_TRUE(Arrancar());
    EXPECT_TRUE(dialogos_->cajas.isEmpty()) << TextosDe(dialogos_->cajas).join(" | ").toStdString();
    EXPECT_EQ(BD().ConsultarValor("SELECT count(*) FROM [0719Con] WHERE cCorreo = 'sin correo'").toInt(), 2);
    EXPECT_EQ(BD().ConsultarValor("SELECT cNombre FROM [0719Con] WHERE nCuit = 20123456789").toString(), "PEREZ JUAN");
}
}  // namespace

namespace {
TEST_F(Migracion, NombresDeCalleSoloConCodigoConocido) {
    QStringList esquema = EsquemaPlantilla();
    esquema << "INSERT INTO [0719call] VALUES (11, 'CALLE O''HIGGINS')"
            << "INSERT INTO [0719Con] (nCuit, nCodCalle, CNomCalle) VALUES (20123456789, 10, 'SAN MARTIN')"
            << "INSERT INTO [0719Con] (nCuit, nCodCalle, CNomCalle) VALUES (20222222223, 11, 'OHIGGINS')"
            << "INSERT INTO [0719Con] (nCuit, nCodCalle, CNomCalle) VALUES (20333333334, 99, 'DESCONOCIDA')"
            << "INSERT INTO [0719Con] (nCuit, nCodCalle, CNomCalle) VALUES (20444444445, NULL, 'SIN CODIGO')";
    CrearBase(base(), ClaveActual(), esquema);
    CarpetaBaseDatos() = programa();
    AbrirBaseDatos(false);
    ActualizarNombresCalle();
    const Registros r = BD().Consultar("SELECT CNomCalle FROM [0719Con] ORDER BY nCuit");
    QStringList nombres;
    for (int i = 0; i < r.cantidad(); ++i)
        nombres << r.valor(i, 0).toString();
    EXPECT_EQ(nombres, (QStringList{"AV. SAN MARTIN", "CALLE O'HIGGINS", "DESCONOCIDA", "SIN CODIGO"}));
}
}  // namespace
