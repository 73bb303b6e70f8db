#include "BasePadron.h"

#include <QFile>

#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/DialogosPrueba.h"
#include "platform/ui/Regional.h"
#include "platform/ui/Reloj.h"

namespace {
const char* Estructura = R"(
CREATE TABLE [0719Con] (nCuit DOUBLE PRIMARY KEY, cRazSoc TEXT(30), nCodCalle LONG, cNomCalle TEXT(22),
  nNroDom LONG, cPisoDom TEXT(2), cDeptoDom TEXT(3), cBarrioDom TEXT(15), cEstPostal TEXT(6), cTel TEXT(15),
  nCodLoc LONG, cTipoCont TEXT(1));
CREATE TABLE [0719ParAgen] (nCuit DOUBLE PRIMARY KEY, nPeriRet LONG, nPeriPer LONG, nPeriPCta LONG,
  nCodEstR LONG, nCodEstP LONG, nCodEstPC LONG, nCorrePCta LONG, nCorrela LONG, nSellTipo BYTE,
  nSellPeri LONG, nSellCEst LONG, nSellSecu LONG);
CREATE TABLE [0719Det] (nCuit DOUBLE, nCodRubro LONG, nRubro LONG, nAlicuota DOUBLE, nMontoImp DOUBLE,
  nImpuesto DOUBLE, PRIMARY KEY (nCuit, nCodRubro));
CREATE TABLE InicioActiv (nCuit DOUBLE PRIMARY KEY, nForJuridica LONG, cNomCalleR TEXT(22));
CREATE TABLE Categorias (cCategoria TEXT(2) PRIMARY KEY, tDescExten TEXT);
CREATE TABLE DivisionCategorias (cCategoria TEXT(2), nDivCateg LONG, tDescDivExten TEXT);
CREATE TABLE [0719Rub] (nCodRubro LONG PRIMARY KEY, cNomExtend TEXT, nAlicuota DOUBLE, nDivCateg LONG);
CREATE TABLE [0719Call] (nCodCalle LONG PRIMARY KEY, cNomCalle TEXT(22));
CREATE TABLE [0719Loca] (nCodLoc LONG PRIMARY KEY, cNomLoc TEXT, nCodPost LONG, cNomProv TEXT);
CREATE TABLE [0719Bol] (nCuit DOUBLE PRIMARY KEY, nAnio LONG);
CREATE TABLE [0719ReP] (nCuit DOUBLE, nComp LONG);
CREATE TABLE [0719Pagos] (nCuit DOUBLE PRIMARY KEY, nImporte DOUBLE);
CREATE TABLE [0719Reten] (nCuit DOUBLE, nRet LONG);
CREATE TABLE [0719Percep] (nCuit DOUBLE, nPer LONG);
CREATE TABLE [0719PagCta] (nCuit DOUBLE, nPago LONG);
CREATE TABLE ULTRET (nCuit DOUBLE, nSucursal BYTE, nCorrela LONG, PRIMARY KEY (nCuit, nSucursal));
CREATE TABLE ContSocio (nCuit DOUBLE, nCuitSocio DOUBLE);
CREATE TABLE ContribImpuesto (nCuit DOUBLE, nCodImp LONG);
CREATE TABLE SellEscr (nCuit DOUBLE, nNroEscr LONG);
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
    BaseDatos::Crear(rutaBase, "clave");
    BD().Abrir(rutaBase, "clave");
    BD().EjecutarLote(Estructura);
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
