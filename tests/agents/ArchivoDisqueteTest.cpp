// The diskette files' shared steps: the file-error box and the file writes
// that report the numbered errors it knows.
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "CarpetaPrueba.h"
#include "DialogosPrueba.h"
#include "agents/ArchivoDisquete.h"
#include "agents/GeneracionDisquete.h"

namespace {
QByteArray Contenido(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se pudo leer>");
}
}  // namespace

TEST(ErrorDeDisco, CadaErrorDeArchivoConSuCajaYLosOtrosSinCaja) {
    struct Caso {
        int numero;
        const char* texto;
        Botones botones;
        int respuesta;
    };
    const Caso casos[] = {
        {54, "Modo de archivo incorrecto.", Botones::ReintentarCancelar, vbRetry},
        {55, "El archivo ya está abierto.", Botones::ReintentarCancelar, vbCancel},
        {57, "Error E/S del dispositivo.", Botones::ReintentarCancelar, vbRetry},
        {61, "Disco está lleno.\r¿Continua?", Botones::SiNo, vbYes},
        {62, "La entrada de datos ha sobrepasado el final del archivo.", Botones::ReintentarCancelar, vbRetry},
        {64, "Nombre o número de archivo incorrecto.", Botones::ReintentarCancelar, vbRetry},
        {68, "El Dispositivo no está disponible.", Botones::ReintentarCancelar, vbRetry},
        {71, "El disco no está listo...", Botones::ReintentarCancelar, vbRetry},
        {76, "No se encontró ruta de acceso.", Botones::ReintentarCancelar, vbCancel},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        DialogosPrueba& d = DialogosPrueba::instalar();
        d.responder(c.respuesta);
        EXPECT_EQ(ErrorDeDisco(c.numero), c.respuesta);
        ASSERT_EQ(d.cajas.size(), 1);
        EXPECT_EQ(d.cajas[0].texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(d.cajas[0].titulo, QStringLiteral("Error de Disco"));
        EXPECT_EQ(d.cajas[0].icono, Icono::Exclamacion);
        EXPECT_EQ(d.cajas[0].botones, c.botones);
    }
    DialogosPrueba& d = DialogosPrueba::instalar();
    EXPECT_EQ(ErrorDeDisco(3022), 21);
    EXPECT_TRUE(d.cajas.isEmpty());
}

class ArchivoDisquetePrueba : public CarpetaPrueba {};

// A disk without room is 61, a folder that is not there 76; a copy that cannot
// be made leaves the previous target as it was.
TEST_F(ArchivoDisquetePrueba, FallosNumeradosYDestinoIntacto) {
    const std::optional<FalloArchivo> lleno = EscribirLineas(QStringLiteral("/dev/full"), {QByteArray(70000, 'x')});
    ASSERT_TRUE(lleno);
    EXPECT_EQ(lleno->numero, ErrDisco::DiscoLleno);
    const std::optional<FalloArchivo> sinCarpeta =
        EscribirLineas(ruta(QStringLiteral("no/esta.txt")), {QByteArray("a")});
    ASSERT_TRUE(sinCarpeta);
    EXPECT_EQ(sinCarpeta->numero, ErrDisco::RutaNoEncontrada);

    const QString temporal = ruta(QStringLiteral("ZRT1.tmp")), destino = ruta(QStringLiteral("PagCta.txt"));
    ASSERT_FALSE(EscribirLineas(temporal, {QByteArray("uno"), QByteArray("dos")}));
    EXPECT_EQ(Contenido(temporal), QByteArray("uno\r\ndos\r\n"));
    ASSERT_FALSE(CopiarSobreDestino(temporal, destino));
    EXPECT_EQ(Contenido(destino), QByteArray("uno\r\ndos\r\n"));

    const std::optional<FalloArchivo> sinOrigen = CopiarSobreDestino(ruta(QStringLiteral("ZRT2.tmp")), destino);
    ASSERT_TRUE(sinOrigen);
    EXPECT_EQ(Contenido(destino), QByteArray("uno\r\ndos\r\n"));
    EXPECT_EQ(QDir(ruta(QString())).entryList({QStringLiteral("PagCta*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("PagCta.txt")});
}

// A run killed while it renamed its copy left "PagCta.txt.zrt-parcial-XXXXXX"
// beside the target: the next write of that file takes it away, and leaves the
// user's own "PagCta.txt.Xq3zR9" (six letters or digits too) where it is.
TEST_F(ArchivoDisquetePrueba, CopiaAMediasDeUnaEjecucionMatadaSeQuita) {
    const QString temporal = ruta(QStringLiteral("ZRT1.tmp")), destino = ruta(QStringLiteral("PagCta.txt"));
    for (const char* sufijo : {".zrt-parcial-Xq3zR9", ".Xq3zR9"}) {
        QFile f(destino + QLatin1String(sufijo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("20123456786");
    }
    ASSERT_FALSE(EscribirLineas(temporal, {QByteArray("uno")}));
    ASSERT_FALSE(CopiarSobreDestino(temporal, destino));
    EXPECT_EQ(QDir(ruta(QString())).entryList({QStringLiteral("PagCta*")}, QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("PagCta.txt"), QStringLiteral("PagCta.txt.Xq3zR9")}));
}
