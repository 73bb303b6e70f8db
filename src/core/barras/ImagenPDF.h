#pragma once
// The PDF417 steps of every print: the payload encoded by the encoder library,
// then its image stored as the single row of table `PDF` (nCuit, PDFCode = the
// bytes of a BMP file), which the report templates read. The row is scratch of
// one print, not data: it goes into a temporary table `PDF` of the connection,
// which hides the file's own table `PDF` (left as it is) from every unqualified
// name, so two users printing on one file never read each other's symbol and
// a print writes nothing to the file.
#include <QByteArray>
#include <QImage>
#include <QString>

class BaseDatos;
class QWidget;

// The temporary table's statement: the columns of the file's table.
inline constexpr const char* SqlCrearTablaPDF =
    "CREATE TEMP TABLE IF NOT EXISTS PDF (nCuit DOUBLE CONSTRAINT PK PRIMARY KEY, PDFCode LONGBINARY);";

// Payloads of up to this many bytes always fit the symbol's fixed columns and
// error correction, whatever their characters (byte compaction, the worst
// case; texts of digits and capitals fit longer ones). The longest fixed
// layout, the start of activities (101), has 904.
inline constexpr int MaximoBytesPDF417 = 1038;

// Hands the payload, as Windows-1252 bytes (a character the code page lacks
// becomes "?"), to the encoder; true when it was encoded. The symbol stays in
// the encoder for the image step. No message; when the payload was refused
// for its length, `motivo` (when given) says so with MotivoRechazoPDF417.
bool CodificarPDF417(const QString& payload, QString* motivo = nullptr);
// "El texto del código PDF417 tiene 2707 caracteres y el símbolo admite hasta
// 2540.": the symbol's real capacity for text like these bytes (a text of
// digits packs closer than letters, letters closer than other bytes); empty
// when they fit, or when the refusal was not their length.
QString MotivoRechazoPDF417(const QByteArray& bytes);

// Draws the symbol encoded last, shows it in the window's picture box `PicPDF`
// (when the window has one), and stores it in the connection's table `PDF`
// (created when missing) as its one row.
// False without a message when the encoder draws nothing; any other failure
// shows "Error " n CR description CR "=> GenerarImagenPDF" and gives false.
// The write joins the caller's transaction when one is open. A print runs
// this step through ImprimirFormulario (core/impresion), which holds the row
// and the report's read in one transaction and shows its boxes after it.
bool GenerarImagenPDF(BaseDatos& bd, const QString& cuit, QWidget* ventana);

// The steps the image routines share.
namespace ImagenPDF {
// The whole image step without messages: draws the symbol encoded last, shows
// it in `PicPDF`, stores the bytes of its BMP file as the one row of `PDF`.
// False when the encoder draws nothing; throws ExcepcionBD.
bool GuardarImagen(BaseDatos& bd, const QString& cuit, QWidget* ventana);
// Drawing sequence of the encoder for this window; null image when the encoder
// reports a failure (result other than 0).
QImage DibujarSimbolo(const void* ventana);
// The window's picture box (objectName PicPDF, any letter case), or null.
void MostrarEnVentana(QWidget* ventana, const QImage& imagen);
// The bytes of the image as a Windows bitmap file (one bit a pixel for the
// symbol's black-and-white image), made in memory; throws ExcepcionBD on failure.
QByteArray BytesBmp(const QImage& imagen);
// Creates the connection's table PDF when missing.
void AsegurarTablaPDF(BaseDatos& bd);
// Leaves exactly one row in the connection's table PDF (created when missing)
// with this CUIT (as a number) and these bytes.
void GuardarFilaPDF(BaseDatos& bd, const QString& cuit, const QByteArray& bmp);
}
