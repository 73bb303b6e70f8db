// The migration between two files of the shipped structure (data/schema.sql),
// as an update finds them: the template without user data, the user's file full.
#include <QFile>

#include "BasePrueba.h"
#include "BasesInicio.h"
#include "core/Globales.h"
#include "core/inicio/Estructura.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Esquema.h"
#include "DialogosPrueba.h"
#include "platform/ui/Ini.h"

namespace {

class MigracionEsquemaReal : public PruebaArranque {
protected:
    void SetUp() override {
        PruebaArranque::SetUp();
        EscribirIni("ZRT-ZEROZE", "Path", programa());
    }
    static QString esquema() { return CarpetaFuentesPrueba() + QStringLiteral("/data/schema.sql"); }
};

TEST_F(MigracionEsquemaReal, LosDatosDelUsuarioPasanALaBaseNueva) {
    Esquema::CrearBase(plantilla(), ClaveActual(), esquema(),
                       {Esquema::Usuario, Esquema::Imagen, Esquema::Referencia});
    {
        BaseDatos p;
        p.Abrir(plantilla(), ClaveActual(), ModoApertura::Exclusivo);
        p.Ejecutar("INSERT INTO [0719Call] (nCodCalle, cNomCalle) VALUES (?, ?)", {10, "AV. SAN MARTIN"});
        p.Ejecutar("INSERT INTO [0719Pref] (lBoleta2044, lRetYPer, lPagCta, lSellos) VALUES (0, 1, 0, 1)");
        p.Cerrar();
    }
    Esquema::CrearBase(base(), ClaveAnterior(), esquema(),
                       {Esquema::Usuario, Esquema::UltRet, Esquema::Imagen, Esquema::Referencia});
    const qint64 cuit = 20123456786LL;
    {
        BaseDatos u;
        u.Abrir(base(), ClaveAnterior(), ModoApertura::Exclusivo);
        const QList<QPair<QString, QVariantList>> filas{
            {"INSERT INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, nCodLoc, cTipoCont) "
             "VALUES (?, ?, ?, ?, ?, ?, ?)",
             {cuit, "PÉREZ JUAN", 10, "S. MARTIN", 742, 1, "D"}},
            {"INSERT INTO [0719ParAgen] (nCuit, nCorrela, nSellTipo) VALUES (?, ?, ?)", {cuit, 7, 2}},
            {"INSERT INTO [0719Det] (nCuit, nCodRubro, nRubro, nAlicuota) VALUES (?, ?, ?, ?)",
             {cuit, 511110, 1, 3.5}},
            {"INSERT INTO [0719Bol] (nCuit, nAnoDec, nMesDec, nRetenc) VALUES (?, ?, ?, ?)", {cuit, 2024, 5, 12.5}},
            {"INSERT INTO [0719BolDet] (nCuit, nAnoDec, nMesDec, nLinea, nCodRubro, nMontoImp, nAlicuota, nImpuesto) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
             {cuit, 2024, 5, 1, 511110, 1000, 3.5, 35}},
            {"INSERT INTO [0719Reten] (nCuit, nRet, nValor) VALUES (?, ?, ?)", {cuit, 12000345, 100.0}},
            {"INSERT INTO ULTRET (nCuit, nSucursal, nCorrela) VALUES (?, ?, ?)", {cuit, 12, 400}},
            {"INSERT INTO InicioActiv (nCuit, fInicioAct, nForJuridica) VALUES (?, ?, ?)",
             {cuit, "2001-03-01", 4}},
            {"INSERT INTO ContSocio (nCuit, nSocio, cAyNSoc) VALUES (?, ?, ?)", {cuit, 1, "GÓMEZ ANA"}},
            {"INSERT INTO ContribImpuesto (nCuit, nImpuesto) VALUES (?, ?)", {cuit, 1}},
            {"INSERT INTO DDJJSell (nCuit, nPeriRet, nSec) VALUES (?, ?, ?)", {cuit, 202405, 0}},
            {"INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen) VALUES (?, ?, ?, ?)",
             {cuit, "2024-05-02", "A-1", 0}},
        };
        for (const auto& f : filas)
            u.Ejecutar(f.first, f.second);
        u.Cerrar();
    }

    ASSERT_TRUE(Arrancar());
    EXPECT_EQ(TextosDe(dialogos_->cajas), QStringList{});
    EXPECT_FALSE(QFile::exists(plantilla()));
    EXPECT_TRUE(QFile::exists(ruta("BD.OLD")));

    struct Caso {
        const char* nombre;
        QString sql;
        QVariant esperado;
    };
    const Caso casos[] = {
        {"contribuyente", "SELECT cRazSoc FROM [0719Con] WHERE nCuit = ?", "PÉREZ JUAN"},
        {"nombre de calle al dia", "SELECT cNomCalle FROM [0719Con] WHERE nCuit = ?", "AV. SAN MARTIN"},
        {"agente", "SELECT nSellTipo FROM [0719ParAgen] WHERE nCuit = ?", 2},
        {"actividad", "SELECT nAlicuota FROM [0719Det] WHERE nCuit = ?", 3.5},
        {"declaracion directa", "SELECT nRetenc FROM [0719Bol] WHERE nCuit = ?", 12.5},
        {"renglones declarados", "SELECT nImpuesto FROM [0719BolDet] WHERE nCuit = ? AND nLinea = 1", 35},
        {"retencion", "SELECT nRet FROM [0719Reten] WHERE nCuit = ?", 12000345},
        {"ultimo certificado", "SELECT nCorrela FROM ULTRET WHERE nCuit = ?", 400},
        {"inicio de actividades", "SELECT nForJuridica FROM InicioActiv WHERE nCuit = ?", 4},
        {"socio", "SELECT cAyNSoc FROM ContSocio WHERE nCuit = ?", "GÓMEZ ANA"},
        {"impuesto", "SELECT nImpuesto FROM ContribImpuesto WHERE nCuit = ?", 1},
        {"declaracion de sellos", "SELECT nPeriRet FROM DDJJSell WHERE nCuit = ?", 202405},
        {"sellos varios", "SELECT IdSello FROM SellVros WHERE nCuit = ?", "A-1"},
        {"preferencias de la base nueva", "SELECT lSellos FROM [0719Pref] WHERE ? > 0", 1},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(BD().ConsultarValor(c.sql, {cuit}).toString(), c.esperado.toString()) << c.nombre;
}

// A shipped file older than the table of the direct return's declared lines:
// the migration makes the table there, and the user's lines go with their returns.
TEST_F(MigracionEsquemaReal, LosRenglonesDeclaradosPasanAUnaBaseNuevaQueNoLosTiene) {
    Esquema::CrearBase(plantilla(), ClaveActual(), esquema(),
                       {Esquema::Usuario, Esquema::Imagen, Esquema::Referencia});
    {
        BaseDatos p;
        p.Abrir(plantilla(), ClaveActual(), ModoApertura::Exclusivo);
        p.Ejecutar("DROP TABLE [0719BolDet]");
        p.Cerrar();
    }
    Esquema::CrearBase(base(), ClaveAnterior(), esquema(),
                       {Esquema::Usuario, Esquema::UltRet, Esquema::Imagen, Esquema::Referencia});
    {
        BaseDatos u;
        u.Abrir(base(), ClaveAnterior(), ModoApertura::Exclusivo);
        u.Ejecutar("INSERT INTO [0719Bol] (nCuit, nAnoDec, nMesDec) VALUES (20123456786, 2024, 5)");
        for (int linea : {1, 2})
            u.Ejecutar("INSERT INTO [0719BolDet] (nCuit, nAnoDec, nMesDec, nLinea, nCodRubro, nMontoImp, nAlicuota, "
                       "nImpuesto) VALUES (20123456786, 2024, 5, ?, ?, 1000, 3.5, 35)",
                       {linea, 100 + linea});
        u.Cerrar();
    }
    ASSERT_TRUE(Arrancar());
    EXPECT_EQ(TextosDe(dialogos_->cajas), QStringList{});
    EXPECT_TRUE(QFile::exists(ruta("BD.OLD")));
    EXPECT_EQ(BD().ConsultarValor("SELECT group_concat(nCodRubro) FROM (SELECT nCodRubro FROM [0719BolDet] "
                                  "WHERE nCuit = 20123456786 AND nAnoDec = 2024 AND nMesDec = 5 ORDER BY nLinea)")
                  .toString(),
              "101,102");
}

// A user's file whose perceptions already repeat a voucher (made before the
// key): they all pass to the new file, which goes on without the key.
TEST_F(MigracionEsquemaReal, PercepcionesQueRepitenUnComprobantePasanSinLaClave) {
    Esquema::CrearBase(plantilla(), ClaveActual(), esquema(),
                       {Esquema::Usuario, Esquema::Imagen, Esquema::Referencia});
    Esquema::CrearBase(base(), ClaveAnterior(), esquema(),
                       {Esquema::Usuario, Esquema::UltRet, Esquema::Imagen, Esquema::Referencia});
    {
        BaseDatos u;
        u.Abrir(base(), ClaveAnterior(), ModoApertura::Exclusivo);
        u.Ejecutar("DROP INDEX ux_0719Percep_comprobante");
        for (int i = 0; i < 2; ++i)
            u.Ejecutar("INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp, nImpuesto) VALUES (20123456786, '1', "
                       "'000100000001', ?)",
                       {10 + i});
        u.Cerrar();
    }
    ASSERT_TRUE(Arrancar());
    EXPECT_EQ(TextosDe(dialogos_->cajas), QStringList{});
    EXPECT_TRUE(QFile::exists(ruta("BD.OLD")));
    EXPECT_EQ(BD().ConsultarValor("SELECT group_concat(nImpuesto) FROM [0719Percep]").toString(), "10.0,11.0");
    EXPECT_FALSE(TieneClavePercepciones(BD()));
}

}  // namespace
