#pragma once
// Small structure fixes start-up applies to the database, and the column
// helpers the migration shares with them.
#include <QString>
#include <QStringList>

class BaseDatos;

// 0719Con.cEstPostal and cTel optional and accepting "": checked on a second
// shared connection to CarpetaBaseDatos + "/ZRT-VELTA.mdb" (RutaBaseDatos is set
// to it); an older file whose table still requires them is rebuilt, keeping
// every row, index and trigger. Errors reach the caller.
void AjustarCamposContribuyente();
// True when the CREATE TABLE text declares the column NOT NULL or with a CHECK.
bool CampoRestringido(const QString& sqlTabla, const QString& campo);
// The CREATE TABLE text without NOT NULL and CHECK constraints on those columns.
QString QuitarRestricciones(const QString& sqlTabla, const QStringList& campos);

// The stamp dates (SellAuto.fOtorgam and fPercep, SellVros.fFecSello) the
// program stores only as "yyyy-MM-dd": the text that names every column
// holding another form (how many rows, one example), "" when all are right.
// RevisarFechasSellos shows it at the open (exclamation icon) and start-up goes on.
QString FechasSellosFueraDeForma(BaseDatos& bd);
void RevisarFechasSellos();

// ULTRET (last certificate number per agent and branch) created when missing
// and seeded from 0719ParAgen, the check and the creation in one write
// transaction (two copies started together make it once); a failure shows the
// engine's description (information icon, title "Error") and start-up goes on.
void CrearTablaUltRet();
// 0719BolDet (the direct return's declared lines) created when missing, the
// same way; a return stored before it has no lines there.
void CrearTablaRenglonesDeclarados();

// The unique key of 0719Percep on agent, voucher type and voucher number: a
// voucher stored twice is the duplicate-key error (3022) for the perception
// window and the import. Created in the schema ("main", or an attached alias)
// when missing; where stored rows already repeat a key it is left out, and
// where it cannot be made now (another user's lock) a later start makes it.
// Never throws. While the key is missing, the next perception import's report
// says so once, and that import refuses by hand what the key would.
// The migration makes ULTRET and 0719BolDet in a shipped file that lacks them
// and copies the user's rows into them.
inline constexpr const char* kClavePercepciones = "ux_0719Percep_comprobante";
void CrearClavePercepciones(BaseDatos& bd, const QString& esquema = QStringLiteral("main"));
bool TieneClavePercepciones(BaseDatos& bd);
inline constexpr const char* kCrearUltRet =
    "CREATE TABLE ULTRET (nCuit DOUBLE, nSucursal BYTE, nCorrela LONG, "
    "CONSTRAINT PRIMARYKEY PRIMARY KEY (nCuit, nSucursal))";
inline constexpr const char* kCrearRenglonesDeclarados =
    "CREATE TABLE \"0719BolDet\" (nCuit INT NOT NULL, nAnoDec INTEGER, nMesDec INTEGER, nLinea INT NOT NULL, "
    "nCodRubro INTEGER, nMontoImp REAL, nAlicuota REAL, nImpuesto REAL, "
    "CONSTRAINT PK_0719BolDet PRIMARY KEY (nCuit, nLinea))";

// Column names of a table in a schema of the connection ("main", or an attached alias).
QStringList ColumnasDe(BaseDatos& bd, const QString& esquema, const QString& tabla);
