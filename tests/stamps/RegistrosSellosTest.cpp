#include "BasePrueba.h"
#include "BaseEnCarpetaPrueba.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "stamps/RegistrosSellos.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kCuit = 20123456786;

class RegistrosSellos : public BaseEnCarpetaPrueba {
protected:
    FilaEscritura Fila(TipoOperacion tipo) const {
        FilaEscritura f;
        f.clave = {kCuit, 200207, QStringLiteral("12´3"), QStringLiteral("4"), 5, tipo};
        f.codNat = QStringLiteral("N1");
        f.encuadre = QStringLiteral("Art. 5");
        f.impDoc = *Importe::Leer(QStringLiteral("100000"));
        f.monto = *Importe::Leer(QStringLiteral("150000"));
        f.alicuota = *Importe::Leer(QStringLiteral("1,2"));
        f.impuesto = *Importe::Leer(QStringLiteral("1800"));
        f.fojas = *Importe::Leer(QStringLiteral("25,5"));
        f.totImpu = *Importe::Leer(QStringLiteral("1825,5"));
        if (tipo == TipoOperacion::OtrasEscrituras) {
            f.otorgamiento = QDate(2002, 7, 1);
            f.lugar = QStringLiteral("Rosario");
        }
        return f;
    }
};

}  // namespace

// The keys of the record tables: one key written twice is refused with 3022.
TEST_F(RegistrosSellos, UnaClaveDosVecesEs3022) {
    struct Caso {
        const char* tabla;
        const char* insertar;
        QVariantList valores;
    } casos[] = {
        {"SellEscr", "INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, nTipoOper) VALUES (?, ?, ?, ?, ?, ?)",
         {kCuit, 200207, "1", "2", 5, 1}},
        {"SellAuto", "INSERT INTO SellAuto (nCuit, nRecibo) VALUES (?, ?)", {kCuit, 15}},
        {"SellVros", "INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen) VALUES (?, ?, ?, ?)",
         {kCuit, QDate(2002, 7, 5), "A", 0}},
        {"SellNat", "INSERT INTO SellNat (cCodNat, nTipoOper) VALUES (?, ?)", {"N1", 1}},
    };
    for (const Caso& c : casos) {
        bd_.Ejecutar(QString::fromLatin1(c.insertar), c.valores);
        EXPECT_EQ(NumeroDe([&] { bd_.Ejecutar(QString::fromLatin1(c.insertar), c.valores); }), ErrBD::ClaveDuplicada) << c.tabla;
    }
    // Another operation kind with the same other key fields is another row; so is a nature under another kind.
    bd_.Ejecutar(QString::fromLatin1(casos[0].insertar), {kCuit, 200207, "1", "2", 5, 2});
    bd_.Ejecutar(QString::fromLatin1(casos[3].insertar), {"N1", 2});
}

TEST_F(RegistrosSellos, EscrituraSeGuardaSeActualizaYSeBorraPorSuClave) {
    const FilaEscritura inmueble = Fila(TipoOperacion::Inmuebles);
    GuardarEscritura(bd_, inmueble);
    FilaEscritura otra = Fila(TipoOperacion::OtrasEscrituras);
    GuardarEscritura(bd_, otra);

    auto leida = LeerEscritura(bd_, inmueble.clave);
    ASSERT_TRUE(leida.has_value());
    EXPECT_EQ(leida->totImpu.TextoPantalla(), QStringLiteral("1825,50"));
    EXPECT_FALSE(leida->otorgamiento.isValid());   // real estate: no grant date nor place
    EXPECT_TRUE(bd_.ConsultarValor(QStringLiteral("SELECT cLugOtor FROM SellEscr WHERE nTipoOper = 1")).isNull());
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT fOtorgam FROM SellEscr WHERE nTipoOper = 2")).toString(),
              QStringLiteral("2002-07-01"));

    otra.impuesto = *Importe::Leer(QStringLiteral("19,99"));
    otra.lugar = QStringLiteral("Santa Fe");
    GuardarEscritura(bd_, otra);   // same key: an update
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM SellEscr")).toInt(), 2);
    const auto otraLeida = LeerEscritura(bd_, otra.clave);
    ASSERT_TRUE(otraLeida.has_value());
    EXPECT_EQ(otraLeida->impuesto.Centavos(Redondeo::Truncar), 1999);
    EXPECT_EQ(otraLeida->lugar, QStringLiteral("Santa Fe"));

    EXPECT_TRUE(BorrarEscritura(bd_, inmueble.clave));
    EXPECT_FALSE(BorrarEscritura(bd_, inmueble.clave));
    EXPECT_TRUE(LeerEscritura(bd_, otra.clave).has_value());   // the other kind's row stays
}

TEST_F(RegistrosSellos, AgenteYNaturaleza) {
    bd_.Ejecutar(QStringLiteral("INSERT INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont) VALUES (?, ?, 'D'), (?, ?, 'I')"),
                 {kCuit, QStringLiteral("ESCRIBANIA PEREZ"), 20000000001LL, QStringLiteral("CLIENTE")});
    bd_.Ejecutar(QStringLiteral("INSERT INTO \"0719ParAgen\" (nCuit, nSellTipo) VALUES (?, 4)"), {kCuit});
    bd_.Ejecutar(QStringLiteral("INSERT INTO SellNat (cCodNat, nTipoOper, cDesNat, nTipoCalc, nValor) VALUES "
                                "('N1', 1, 'Compraventa', 1, 1.2), ('N1', 2, 'Mutuo', 2, 150)"));
    EXPECT_EQ(RazonSocialAgenteSellos(bd_, kCuit), QStringLiteral("ESCRIBANIA PEREZ"));
    EXPECT_FALSE(RazonSocialAgenteSellos(bd_, 20000000001LL).has_value());   // not of kind 'D'
    EXPECT_EQ(TipoSelloAgente(bd_, kCuit), 4);
    EXPECT_EQ(TipoSelloAgente(bd_, 20000000001LL), 0);
    const auto n = LeerNaturaleza(bd_, QStringLiteral("N1"), TipoOperacion::OtrasEscrituras);
    ASSERT_TRUE(n.has_value());
    EXPECT_EQ(n->tipoCalc, 2);
    EXPECT_EQ(n->valor.TextoPantalla(), QStringLiteral("150,00"));
    EXPECT_FALSE(LeerNaturaleza(bd_, QStringLiteral("N1"), TipoOperacion::Varios).has_value());
}

// A locked database: the save throws, and nothing is half written.
TEST_F(RegistrosSellos, GuardarBloqueadoNoEscribeNada) {
    BaseDatos otro;
    otro.Abrir(bd_.Ruta(), ClaveBDPrueba());
    otro.IniciarTransaccion();
    otro.Ejecutar(QStringLiteral("INSERT INTO SellClas (nClasSell, cDesClas) VALUES (9, 'x')"));
    EXPECT_EQ(NumeroDe([&] { GuardarEscritura(bd_, Fila(TipoOperacion::Inmuebles)); }), ErrBD::BloqueadoEscritura);
    otro.DeshacerTransaccion();
    otro.Cerrar();
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM SellEscr")).toInt(), 0);
    EXPECT_FALSE(bd_.EnTransaccion());
}

// A write the database skips without an error is no success: the save throws and nothing is committed.
TEST_F(RegistrosSellos, FilaRechazadaSinErrorNoEsExito) {
    bd_.Ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE INSERT ON SellEscr BEGIN SELECT RAISE(IGNORE); END"));
    EXPECT_EQ(NumeroDe([&] { GuardarEscritura(bd_, Fila(TipoOperacion::Inmuebles)); }), ErrBD::CambiadoPorOtroUsuario);
    EXPECT_FALSE(bd_.EnTransaccion());
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM SellEscr")).toInt(), 0);
}
