#pragma once
// The import of the annex files of a direct return, without widgets: the
// withholdings ("Ret...") and perceptions ("Per...") agents applied to a
// taxpayer in a month, one file per kind named "<kind>ANEXO<cuit with
// hyphens><mm><yyyy>.txt", lines of 33 characters (taxpayer CUIT, agent CUIT,
// amount in cents). Every file and line is checked and reported in the lines
// of "Resultados.log"; only a run without any error stores its rows in 0719ReP.
// A file the reader (LectorLineas) refuses, unreadable, changed or in UTF-8, is
// a counted error; a line holding a byte that is no text is the line's error 9.
//   ImportacionAnexos imp(BD(), mskCuit->digitos(), mskMes->digitos(), mskAno->digitos());
//   imp.Encabezado(reloj().Hoy(), reloj().Ahora());
//   for (ruta : rutas) if (auto f = imp.ImportarArchivo(ruta)) MsgBox(f->Texto(), ...);
//   if (imp.Errores() == 0) imp.Guardar();   // one transaction
//   imp.Cierre();
//   AgregarResultados(imp.TomarLineas());
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

class BaseDatos;

// Read from the file name (no folder), from its end: the kind in its first
// three letters, any case: "RET", "PER" or "" for anything else.
QString TipoDelNombre(const QString& nombre);
// The 11 CUIT digits of the last 23 characters, separators left out; "" when
// the name is shorter than 23 characters.
//   CuitDelNombre("RetANEXO20-12345678-6032024.txt") == "20123456786"
QString CuitDelNombre(const QString& nombre);
// MMYYYY of the last 23 characters; "" when the name is shorter.
//   PeriodoDelNombre("RetANEXO20-12345678-6032024.txt") == "032024"
QString PeriodoDelNombre(const QString& nombre);

// The report's date line, in Spanish whatever the machine's language:
//   "lunes, 25 de marzo de 2002. 10:00 a.m."
QString FechaHoraInforme(const QDate& fecha, const QTime& hora);

// The report text of a check code (0 to 9: 9 is a control character in a
// line); "Error desconocido." for any other.
QString TextoError(int codigo);

// A 0719Con row of that CUIT whose cTipoCont, in upper case, is tipoCont.
bool ExisteContribuyenteAnexo(BaseDatos& bd, qint64 cuit, const QString& tipoCont);

// A file that could not be read to its end: the rest of it was skipped.
struct FalloArchivoAnexo {
    int numero = 0;
    QString descripcion;
    // "Error: " + number + CR + description, the box the user gets.
    QString Texto() const;
};

// A staged row of 0719ReP, numbered only when stored.
struct FilaAnexo {
    qint64 cuit = 0;
    qint64 cuitAgente = 0;
    int periodo = 0;   // YYYYMM
    double importe = 0;
    QString tipo;      // "R" or "P"
};

class ImportacionAnexos {
public:
    // The return window's CUIT digits and its month and year box texts: the
    // taxpayer and the declared period. A file named for another CUIT is an
    // invalid name.
    ImportacionAnexos(BaseDatos& bd, const QString& cuitVentana, const QString& mesVentana, const QString& anoVentana);

    // The report's seven opening lines.
    void Encabezado(const QDate& fecha, const QTime& hora);
    // One file: its name, the name's checks and every line's checks reported;
    // its clean lines staged while the run has found no error. A failure that
    // stops its reading comes back (and is reported and counted).
    std::optional<FalloArchivoAnexo> ImportarArchivo(const QString& ruta);
    // An empty line, "<n> Errores encontrados." and, once Guardar stored the
    // rows, "<n> Registros importados.". After Guardar: a store refused (the
    // annex past its symbol) is one more error, never under "0 Errores encontrados.".
    void Cierre();

    int Errores() const { return errores_; }
    const QList<FilaAnexo>& Filas() const { return filas_; }

    // Every staged row into 0719ReP in one transaction, each kind numbered after
    // the highest nOrden stored for the window's taxpayer, period and kind, once
    // the taxpayer's rows of every other period are deleted; returns the number
    // of rows added (Cierre reports it). An annex its symbol would not hold is
    // reported and counted as an error, and nothing is stored. A database
    // failure is thrown with nothing changed.
    long Guardar();

    // The report lines since the last call, for appending to the file.
    QStringList TomarLineas();

private:
    void Log(const QString& linea) { lineas_.append(linea); }
    void ErrorArchivo(int codigo);
    void ErrorLinea(int linea, int codigo);
    bool ContribuyenteDirecto(qint64 cuit);

    BaseDatos& bd_;
    QString cuit_;  // the window's CUIT digits
    QString mes_;   // the window's month, two digits
    QString ano_;
    int errores_ = 0;
    std::optional<long> importadas_;   // rows Guardar stored
    QList<FilaAnexo> filas_;
    QStringList lineas_;
    QList<std::pair<qint64, bool>> consultados_;   // CUITs already looked up in 0719Con
};
