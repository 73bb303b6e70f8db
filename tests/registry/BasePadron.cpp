#include "BasePadron.h"

#include "BasePrueba.h"
#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "DialogosPrueba.h"
#include "platform/ui/Regional.h"
#include "RelojPrueba.h"

namespace {
const char* Catalogo = R"(
INSERT INTO Categorias VALUES ('A', 'Agricultura');
INSERT INTO DivisionCategorias VALUES ('A', 11, 'Cultivos');
INSERT INTO [0719Rub] VALUES (111, 'Cultivo de cereales', 3.5, 11);
INSERT INTO [0719Rub] VALUES (112, 'Cultivo de hortalizas', NULL, 11);
INSERT INTO [0719Rub] VALUES (113, 'Cultivo de frutas', 2, 11);
INSERT INTO [0719Call] VALUES (10, 'SAN MARTIN');
INSERT INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA');
)";
}

void PruebaPadron::SetUp() {
    CarpetaPrueba::SetUp();
    rutaBase = ruta("ZRT-VELTA.mdb");
    CrearBasePrueba(rutaBase);
    BD().Abrir(rutaBase, ClaveBDPrueba());
    BD().EjecutarLote(Catalogo);
    dialogos = &DialogosPrueba::instalar();
    ayudaPrueba = &AyudaPrueba::instalar();
    RelojPrueba::instalar();
    SimboloDecimal() = ",";
    instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
}

void PruebaPadron::TearDown() {
    BD().Cerrar();
    CarpetaPrueba::TearDown();
}

void PruebaPadron::Sql(const QString& sql, const QVariantList& params) { BD().Ejecutar(sql, params); }

qlonglong PruebaPadron::Cantidad(const QString& tabla, const QString& condicion) {
    return BD().ConsultarValor("SELECT COUNT(*) FROM [" + tabla + "] WHERE " + condicion).toLongLong();
}

void PruebaPadron::QuitarTablas(const QStringList& tablas) {
    for (const QString& t : tablas) Sql("DROP TABLE [" + t + "]");
}

void PruebaPadron::InsertarFila(const QString& tabla, const QString& cuit) {
    // Every other required column gets a filler of its type.
    QStringList columnas{"nCuit"};
    QVariantList valores{QVariant(cuit.toLongLong())};
    const Registros info = BD().Consultar("PRAGMA table_info(" + CitarIdentificador(tabla) + ")");
    for (int i = 0; i < info.cantidad(); ++i) {
        const QString nombre = info.valor(i, "name").toString();
        if (nombre.compare("nCuit", Qt::CaseInsensitive) == 0 || info.valor(i, "notnull").toInt() == 0) continue;
        columnas << nombre;
        valores << (info.valor(i, "type").toString().contains("TEXT", Qt::CaseInsensitive) ? QVariant("x")
                                                                                           : QVariant(1));
    }
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i) marcas << "?";
    Sql("INSERT INTO " + CitarIdentificador(tabla) + " (" + columnas.join(", ") + ") VALUES (" + marcas.join(", ") +
            ")",
        valores);
}
