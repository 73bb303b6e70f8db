// The forward-only reader and the snapshot give the same rows, value types and Nulls included.
#include <gtest/gtest.h>

#include "CarpetaPrueba.h"
#include "platform/db/BaseDatos.h"

namespace {
using LectorFilas = CarpetaPrueba;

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
    const QString archivo = ruta(QStringLiteral("filas.mdb"));
    BaseDatos::Crear(archivo, QStringLiteral("clave"));
    BaseDatos bd;
    bd.Abrir(archivo, QStringLiteral("clave"));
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
}   // namespace
