// The forward-only reader and the snapshot give the same rows, value types and Nulls included.
#include <gtest/gtest.h>

#include "CarpetaPrueba.h"
#include "platform/db/BaseDatos.h"

namespace {
class LectorFilas : public CarpetaPrueba {
protected:
    // A new file of the test's folder, open in `bd`.
    void AbrirNueva(const QString& nombre) {
        const QString archivo = ruta(nombre);
        BaseDatos::Crear(archivo, QStringLiteral("clave"));
        bd.Abrir(archivo, QStringLiteral("clave"));
    }
    BaseDatos bd;
};

TEST_F(LectorFilas, RecorrerDaLasMismasFilasQueConsultar) {
    struct Caso {
        const char* nombre;
        QVariant valor;
        QMetaType::Type tipo;   // UnknownType: Null
    };
    const Caso casos[] = {
        {"entero", qlonglong(20123456786), QMetaType::LongLong},
        {"cero", qlonglong(0), QMetaType::LongLong},
        {"real", 1234.56, QMetaType::Double},
        {"texto", QStringLiteral("Peña y Cía"), QMetaType::QString},
        {"texto_vacio", QString(""), QMetaType::QString},
        {"blob", QByteArray("\x00\x01\xff", 3), QMetaType::QByteArray},
        {"nulo", QVariant(), QMetaType::UnknownType},
    };
    AbrirNueva(QStringLiteral("filas.mdb"));
    bd.Ejecutar(QStringLiteral("CREATE TABLE T (n INTEGER PRIMARY KEY, a, b)"));
    int n = 0;
    for (const Caso& c : casos)
        bd.Ejecutar(QStringLiteral("INSERT INTO T VALUES (?, ?, ?)"), {++n, c.valor, c.valor});
    const QString sql = QStringLiteral("SELECT n, a, b FROM T ORDER BY n");

    QList<QVariantList> leidas;
    QStringList campos;
    bd.Recorrer(sql, {}, [&](const QStringList& c, const QVariantList& f) {
        campos = c;
        leidas << f;
        return true;
    });
    const Registros r = bd.Consultar(sql);
    EXPECT_EQ(campos, r.campos);
    ASSERT_EQ(leidas.size(), std::size(casos));
    ASSERT_EQ(r.filas.size(), std::size(casos));
    for (qsizetype i = 0; i < leidas.size(); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nombre);
        for (int col : {1, 2}) {
            const QVariant& v = leidas[i][col];
            const QVariant& w = r.filas[i][col];
            EXPECT_EQ(v.isValid(), c.tipo != QMetaType::UnknownType);
            EXPECT_EQ(v.typeId(), w.typeId());
            if (c.tipo != QMetaType::UnknownType) {
                EXPECT_EQ(v.typeId(), int(c.tipo));
                EXPECT_EQ(v, c.valor);
                EXPECT_EQ(w, c.valor);
            } else {
                EXPECT_FALSE(w.isValid());
            }
        }
    }
}
// A row read in place goes into another statement as the engine holds it:
// each kind of value, Nulls included, lands as it was, the chosen columns in
// the order given; a statement with more values than columns given is refused.
TEST_F(LectorFilas, UnaFilaLeidaEnSuSitioPasaAOtraSentenciaTalCual) {
    AbrirNueva(QStringLiteral("copia.mdb"));
    bd.Ejecutar(QStringLiteral("CREATE TABLE T (n INTEGER PRIMARY KEY, a, b)"));
    bd.Ejecutar(QStringLiteral("CREATE TABLE U (n INTEGER PRIMARY KEY, b, a)"));
    const QVariantList valores{qlonglong(20123456786), 1234.56, QStringLiteral("Peña y Cía"), QString(""),
                               QByteArray("\x00\x01\xff", 3), QVariant()};
    int n = 0;
    for (const QVariant& v : valores) bd.Ejecutar(QStringLiteral("INSERT INTO T VALUES (?, ?, 'otra')"), {++n, v});
    long cambiadas = 0;
    bd.RecorrerCrudo(QStringLiteral("SELECT n, a, b FROM T ORDER BY n"), {}, [&](const QStringList&, const FilaCruda& f) {
        bd.Ejecutar(QStringLiteral("INSERT INTO U (n, b, a) VALUES (?, ?, ?)"), f, {0, 2, 1});
        cambiadas += bd.RecordsAffected();
        return true;
    });
    EXPECT_EQ(cambiadas, valores.size());
    const Registros r = bd.Consultar(QStringLiteral("SELECT a, typeof(a), b FROM U ORDER BY n"));
    const QStringList tipos{"integer", "real", "text", "text", "blob", "null"};
    ASSERT_EQ(r.filas.size(), valores.size());
    for (qsizetype i = 0; i < r.filas.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.filas[i][0], valores[i]);
        EXPECT_EQ(r.filas[i][1].toString(), tipos[i]);
        EXPECT_EQ(r.filas[i][2].toString(), QStringLiteral("otra"));
    }
    bool rechazada = false;
    bd.RecorrerCrudo(QStringLiteral("SELECT n, a FROM T WHERE n = 1"), {}, [&](const QStringList&, const FilaCruda& f) {
        try {
            bd.Ejecutar(QStringLiteral("UPDATE U SET a = ? WHERE n = ?"), f, {1});
        } catch (const ExcepcionBD& e) {
            rechazada = e.numero() == ErrBD::FaltanParametros;
        }
        return true;
    });
    EXPECT_TRUE(rechazada);
}
// A bound date is stored as the text "yyyy-MM-dd" makes of it, zero-padded
// years and dates past the four-digit years included, and read back as that day.
TEST_F(LectorFilas, UnaFechaSeGuardaComoSuTextoAnioMesDia) {
    AbrirNueva(QStringLiteral("fechas.mdb"));
    bd.Ejecutar(QStringLiteral("CREATE TABLE F (n INTEGER PRIMARY KEY, f)"));
    const QDate fechas[] = {QDate(2024, 3, 9), QDate(1, 1, 1), QDate(999, 12, 31), QDate(9999, 12, 31),
                            QDate(10000, 1, 2), QDate(-44, 3, 15), QDate(2000, 2, 29)};
    int n = 0;
    for (const QDate& f : fechas) bd.Ejecutar(QStringLiteral("INSERT INTO F VALUES (?, ?)"), {++n, f});
    bd.Ejecutar(QStringLiteral("INSERT INTO F VALUES (?, ?)"), {++n, QDate()});
    const Registros r = bd.Consultar(QStringLiteral("SELECT f FROM F ORDER BY n"));
    ASSERT_EQ(r.filas.size(), n);
    for (int i = 0; i < n - 1; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.filas[i][0].toString(), fechas[i].toString(QStringLiteral("yyyy-MM-dd")));
    }
    EXPECT_EQ(r.filas[0][0].toString(), QStringLiteral("2024-03-09"));
    EXPECT_EQ(r.filas[2][0].toString(), QStringLiteral("0999-12-31"));
    EXPECT_FALSE(r.filas[n - 1][0].isValid());
}
}   // namespace
