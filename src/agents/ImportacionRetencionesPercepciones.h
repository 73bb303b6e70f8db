#pragma once
// The import of the agents' withholding files (Ret*.txt) and perception files
// (Per*.txt), without widgets: each line checked, the withholding numbers
// checked against ULTRET, and a file's rows moved into 0719Reten or
// 0719Percep with ULTRET advanced, in one transaction, only when the whole
// file is clean. What it finds comes back as the lines of "Resultados.log".
// A file the reader (LectorLineas) finds unreadable or changed stores nothing:
// its "[ERROR] ..." line and the "Error 75" box. A file in UTF-8 is refused
// with one line (MensajeArchivoUtf8), one with UTF-8's byte-order mark with a
// line of its own, and one saved as UTF-16 (Notepad's "Unicode") with one line
// for the whole file; a byte that is no text (TextoWindows1252.h) is the
// line's code 21.
//   const ResultadoImportacionAgente r = ImportarArchivo(bd, ruta, TipoArchivo(ruta), reloj().Hoy());
//   EscribirLog(log, r.lineasLog); if (!r.error.isEmpty()) MsgBox(r.error, ...);
#include <QDate>
#include <QString>
#include <QStringList>

class BaseDatos;

enum class TipoImportacion { Ninguno, Retenciones, Percepciones };

// By the file name (after the last separator): "RET" or "PER", any case, in its first three letters.
TipoImportacion TipoArchivo(const QString& ruta);

// The text of a line-check code (1..21); code 3 has none.
QString MensajeImportacion(int codigo);

// ddmmyyyy: day 1-31, month 1-12, year above 1900, a real calendar date.
bool FechaArchivoValida(const QString& ddmmyyyy);

// The line's check code, 0 when it passes; a blank name (and, for a
// withholding, a blank address) of a registered client is filled into the
// line. Throws nothing: a failure during the checks is code 21, and so is a
// field read as a number that is not the ASCII digits of its width (a sign, a
// blank or a point), or a withholding number 0. A perception's amount or base
// written with a minus sign is a negative amount (code 15).
int ValidarLinea(BaseDatos& bd, QString& linea, TipoImportacion tipo, const QDate& hoy);

struct ResultadoImportacionAgente {
    QStringList lineasLog;   // this file's part of "Resultados.log"
    int movidas = 0;         // rows stored
    QString error;           // a box for the user, titled "Error" (unreadable file, failed transfer); "" none
};

// One file, whole or not at all. The lines are checked and stored as they are
// read, in one transaction confirmed only when the whole file is clean, so the
// memory an import takes does not grow with the file.
ResultadoImportacionAgente ImportarArchivo(BaseDatos& bd, const QString& ruta, TipoImportacion tipo, const QDate& hoy);
