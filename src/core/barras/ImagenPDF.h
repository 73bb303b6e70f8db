#pragma once
// The PDF417 steps of every print: the payload encoded by the encoder library,
// then its image stored as the single row of table `PDF` (nCuit, PDFCode = the
// bytes of a BMP file), which the report templates read.
#include <QByteArray>
#include <QImage>
#include <QString>

class BaseDatos;
class QWidget;

// Exactly the statement the table is created with when missing.
inline constexpr const char* SqlCrearTablaPDF =
    "CREATE TABLE PDF (nCuit DOUBLE CONSTRAINT PK PRIMARY KEY, PDFCode LONGBINARY);";

// Hands the payload, as Windows-1252 bytes (a character the code page lacks
// becomes "?"), to the encoder; true when it was encoded. The symbol stays in the encoder for the image step. No message.
bool CodificarPDF417(const QString& payload);

// Draws the symbol encoded last, shows it in the window's picture box `PicPDF`
// (when the window has one), and stores it in table `PDF` (created when
// missing) as its one row: the existing row is edited, else one is added.
// False without a message when the encoder draws nothing; any other failure
// shows "Error " n CR description CR "=> GenerarImagenPDF" and gives false.
// The write joins the caller's transaction when one is open, so a caller that
// runs the report inside the same transaction reads its own symbol.
bool GenerarImagenPDF(const QString& cuit, QWidget* ventana);

// The image step and the report that reads table PDF in one write transaction,
// so two computers printing at once can neither swap their symbols nor find
// the row missing: the row is written, the report reads its rows, the
// transaction ends, and only then is the report shown or printed.
// `imagenGenerada` is false when GenerarImagenPDF failed (its message, if any,
// was shown); the report is then not run and the result is 0. Otherwise the
// result is the report's: 0 or its error number (see TrabajoInforme).
class TrabajoInforme;
int ImprimirConImagenPDF(const QString& cuit, QWidget* ventana, TrabajoInforme& trabajo, bool& imagenGenerada);

// The steps the print windows' own image routines share; a window's own
// routine that is followed by a print writes the row inside the same kind of
// transaction (see ImprimirConImagenPDF).
namespace imagen_pdf {
// Drawing sequence of the encoder for this window; null image when the encoder
// reports a failure (result other than 0).
QImage DibujarSimbolo(const void* ventana);
// The window's picture box (objectName PicPDF, any letter case), or null.
void MostrarEnVentana(QWidget* ventana, const QImage& imagen);
// Saves the image as a BMP file at `ruta` and gives the file's bytes; throws ExcepcionBD on failure.
QByteArray GuardarBmp(const QImage& imagen, const QString& ruta);
// Creates table PDF when missing.
void AsegurarTablaPDF(BaseDatos& bd);
// Leaves exactly one row in PDF with this CUIT (as a number) and these bytes.
void GuardarFilaPDF(BaseDatos& bd, const QString& cuit, const QByteArray& bmp);
}
