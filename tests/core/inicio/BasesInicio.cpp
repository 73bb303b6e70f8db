/*
 * Sets up the start-up tests' files and wiring: builds password-protected database files from
 * statement lists (the shipped template's layout and a user's file of the previous layout), reads
 * single values back, and fingerprints files. EntornoPrueba swaps every start-up window for a
 * callback that appends its step name to a Recorrido. PruebaArranque installs the scripted dialogs
 * in SetUp, closes the shared database in TearDown, and Arrancar runs Main with a freshly recorded
 * environment.
 */
#include "BasesInicio.h"

#include <QCryptographicHash>
#include <QFile>

#include "core/inicio/Claves.h"
#include "core/Globales.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/DialogosArchivo.h"
#include "DialogosPrueba.h"
#include "platform/db/BaseDatos.h"

// Opens in exclusive mode and closes before returning, so the file is free for the test's own
// connections afterwards.
void CrearBase(const QString& ruta, const QString& clave, const QStringList& sentencias) {
    BaseDatos::Crear(ruta, clave);
    BaseDatos bd;
    bd.Abrir(ruta, clave, ModoApertura::Exclusivo);
    for (const QString& s : sentencias)
        bd.Ejecutar(s);
    bd.Cerrar();
}

// Beyond structure, the only rows are one street in 0719call and one 0719Pref row. The index
// iConNombre appears in this list and not in the user's.
QStringList EsquemaPlantilla() {
    return {
        "CREATE TABLE [0719Con] (nCuit DOUBLE PRIMARY KEY, cNombre TEXT, nCodCalle LONG, CNomCalle TEXT, "
        "cEstPostal TEXT, cTel TEXT)",
        "CREATE INDEX iConNombre ON [0719Con] (cNombre)",
        "CREATE TABLE [0719ParAgen] (nCuit DOUBLE PRIMARY KEY, nCorrela LONG)",
        "CREATE TABLE [0719Bol] (nCuit DOUBLE, nPeriodo LONG, nImporte DOUBLE, PRIMARY KEY (nCuit, nPeriodo))",
        "CREATE TABLE [0719Det] (nCuit DOUBLE, nRubro LONG)",
        "CREATE TABLE [0719Reten] (nCuit DOUBLE, nRet LONG, nImporte DOUBLE, PRIMARY KEY (nCuit, nRet))",
        "CREATE TABLE SellVros (nCuit DOUBLE, nNumero LONG, nImporte DOUBLE)",
        "CREATE TABLE [0719call] (nCodCalle LONG PRIMARY KEY, CNomCalle TEXT)",
        "INSERT INTO [0719call] VALUES (10, 'AV. SAN MARTIN')",
        "CREATE TABLE [0719Pref] (lBoleta2044 BYTE, lRetYPer BYTE, lPagCta BYTE, lSellos BYTE)",
        "INSERT INTO [0719Pref] VALUES (0, -1, 0, 0)",
    };
}

// 0719Reten lists nImporte before nRet here, and UltRet exists only in this file. GOMEZ ANA
// carries NULLs in nCodCalle, cEstPostal and cTel.
QStringList EsquemaUsuario() {
    return {
        "CREATE TABLE [0719Con] (nCuit DOUBLE PRIMARY KEY, cNombre TEXT, nCodCalle LONG, CNomCalle TEXT, "
        "cEstPostal TEXT, cTel TEXT)",
        "CREATE TABLE [0719ParAgen] (nCuit DOUBLE PRIMARY KEY, nCorrela LONG)",
        "CREATE TABLE [0719Bol] (nCuit DOUBLE, nPeriodo LONG, nRecargo DOUBLE, nImporte DOUBLE, nGastoAdm DOUBLE, "
        "PRIMARY KEY (nCuit, nPeriodo))",
        "CREATE TABLE [0719Reten] (nCuit DOUBLE, nImporte DOUBLE, nRet LONG, PRIMARY KEY (nCuit, nRet))",
        "CREATE TABLE SellVros (nCuit DOUBLE, nNumero LONG, nImporte DOUBLE)",
        "CREATE TABLE [0719call] (nCodCalle LONG PRIMARY KEY, CNomCalle TEXT)",
        "CREATE TABLE UltRet (nCuit DOUBLE, nSucursal BYTE, nCorrela LONG, PRIMARY KEY (nCuit, nSucursal))",
        "INSERT INTO [0719Con] VALUES (20123456789, 'PEREZ JUAN', 10, 'SAN MARTIN', '', '')",
        "INSERT INTO [0719Con] VALUES (27222222223, 'GOMEZ ANA', NULL, 'SIN CODIGO', NULL, NULL)",
        "INSERT INTO [0719ParAgen] VALUES (20123456789, 7)",
        "INSERT INTO [0719Bol] VALUES (20123456789, 200401, 1.5, 100.25, 2.5)",
        // Certificates of branch 12: the highest correlative is 345.
        "INSERT INTO [0719Reten] VALUES (20123456789, 10.0, 12000345)",
        "INSERT INTO [0719Reten] VALUES (20123456789, 10.0, 12000017)",
        "INSERT INTO [0719Reten] VALUES (20123456789, 10.0, 3000099)",
        "INSERT INTO SellVros VALUES (20123456789, 1, 50.0)",
    };
}

QString ClaveActual() {
    return ClaveBaseDatos();
}

QString ClaveAnterior() {
    return ClaveBaseDatosAnterior();
}

// Opens its own connection with the current password, apart from BD().
QVariant ValorEn(const QString& ruta, const QString& sql, const QVariantList& params) {
    BaseDatos bd;
    bd.Abrir(ruta, ClaveActual());
    return bd.ConsultarValor(sql, params);
}

// Every callback captures r by reference, so the Recorrido must outlive the returned environment.
// The impresora flag is captured by value, and the window always loads and the font step always
// returns an empty text.
EntornoInicio EntornoPrueba(Recorrido& r, bool impresora) {
    EntornoInicio e;
    e.hayImpresora = [&r, impresora] {
        r.pasos << "impresora";
        return impresora;
    };
    e.mostrarSplash = [&r] { r.pasos << "splash"; };
    e.accionSplash = [&r](const QString& t) { r.pasos << "accion " + t; };
    e.cerrarSplash = [&r] { r.pasos << "cerrar splash"; };
    e.cargarVentanaPrincipal = [&r] {
        r.pasos << "cargar";
        return true;
    };
    e.configurarMenues = [&r] { r.pasos << "menues"; };
    e.instalarFuente = [&r] {
        r.pasos << "fuente";
        return QString();
    };
    e.mostrarVentanaPrincipal = [&r] { r.pasos << "mostrar"; };
    e.descargarVentanaPrincipal = [&r] { r.pasos << "descargar"; };
    return e;
}

// An unreadable file and a missing one give the same empty result.
QByteArray Huella(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QStringList TextosDe(const QList<CajaRegistrada>& cajas) {
    QStringList t;
    for (const auto& c : cajas)
        t << c.texto;
    return t;
}

void PruebaArranque::SetUp() {
    CarpetaPrueba::SetUp();
    dialogos_ = &DialogosPrueba::instalar();
    archivos_ = &DialogosArchivoPrueba::instalar();
    AyudaPrueba::instalar();
}

// The shared database is closed before the folder's own teardown runs.
void PruebaArranque::TearDown() {
    BD().Cerrar();
    CarpetaPrueba::TearDown();
}

// The environment is rebuilt and the record cleared on each call, so a second start-up's steps
// never mix with the first's.
bool PruebaArranque::Arrancar() {
    recorrido_.pasos.clear();
    entorno_ = EntornoPrueba(recorrido_);
    return Main(entorno_);
}
