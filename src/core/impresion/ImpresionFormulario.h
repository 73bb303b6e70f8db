#pragma once
// One form print, the way every printed form with a PDF417 symbol runs: the
// payload built and encoded, its image stored as the row of table `PDF`, the
// form's constant columns stored, its saved query rebuilt, and the report's
// rows read, all in one transaction; only after it ended is a box shown or the
// report sent to its destination. The row, the constants and the saved queries
// are scratch of the print, kept in temporary tables and views of the
// connection: two users printing on one file never see each other's, neither
// waits for the other, and a print that records nothing (no alPreparar)
// writes nothing to the file. The file's own tables and saved queries of these
// names are left as they are (hidden from the print's unqualified names), so
// the templates and the SQL read PDF, Q2263a ... as before, while the file's own
// table PDF and saved queries of those names (older versions wrote them; the
// structure check and the migration expect them) stay. A view of the file
// cannot read a temporary table, which is why every view the print rebuilds
// is temporary; the report engine reads on the same connection, and the column
// origins it reads from a view's text look in the temporary schema first.
//
//   FormularioImpreso f;
//   f.consulta = "Cambio";
//   f.constantes = {{"TipoCambio", tipo}, {"NuevoNombre", txtNombre->text()}};
//   f.sql = "SELECT Con.nCuit, " + f.Constante("TipoCambio") + " AS TipoCambio, " +
//           f.Constante("NuevoNombre") + " AS NuevoNombre, ... FROM [0719Con] AS Con ... "
//           "WHERE Con.nCuit = " + QString::number(cuit);      // a number from the code
//   f.plantilla = "crppsi2103.rpt";
//   f.armarPayload = [&](BaseDatos& bd) { return PayloadCambio(bd, cuit); };   // RegistroFijo
//   f.cuit = digitos;
//   f.titulo = windowTitle();
//   f.sufijoError = "«Imprimir» «frmP110a»";
//   ImprimirFormulario(BD(), f, this);
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "platform/report/SalidaInforme.h"

class BaseDatos;
class QWidget;

struct FormulaFormulario {
    int slot = -1;   // the print control's slot; -1: after the highest one given
    QString nombre;  // as the template declares it
    QString valor;   // plain text (the apostrophes are the engine's business)
};

struct FormularioImpreso {
    // The saved query the template reads, a temporary view of the connection
    // dropped and created again with `sql` (left as it is when it already holds
    // exactly that text). It may read the file's tables and views, and PDF,
    // the constants and the views of this print.
    // Names and SQL come from the code; a typed or computed text enters only
    // as a constant (below), never spliced into `sql`.
    QString consulta;
    QString sql;
    // Further saved queries rebuilt after `consulta`, in order: views over it
    // (the query joined to table PDF that a template reads). Names and SQL from the code.
    QList<QPair<QString, QString>> vistas;
    // Constant columns (barcode text, amount in words, recipient, a name typed
    // on screen): stored with bound parameters in the connection's table
    // ConstantesImpresion, one row per (consulta, name), and read by the view
    // through Constante().
    // Names: letters, digits and "_".
    QList<QPair<QString, QVariant>> constantes;
    // The SQL expression that reads constant `nombre` of this print.
    QString Constante(const QString& nombre) const;

    QString plantilla;               // file name in the program folder
    QStringList destinatarios;       // one copy per recipient; empty: one copy
    QString columnaDestinatario;     // the recipient goes into this column instead of formula Destinatario
    QList<FormulaFormulario> formulas;

    // The PDF417 payload: the routine that builds it, run inside the
    // transaction on the rows as stored (it may throw ErrorCampoFijo, which
    // ends the print as "no payload"), or else the text itself.
    std::function<QString(BaseDatos&)> armarPayload;
    QString payload;
    bool conSimbolo = true;          // false: a form without PDF417 (the view and the report only)
    QString cuit;                    // 11 digits: the key of the PDF row

    // The caller's own check, run inside the transaction after the view was
    // rebuilt and before the report reads it (the stored row is still the one
    // the print was built from; a page range): false ends the print as
    // Rechazado with no box, and the caller, which knows why, says it (or reads
    // again and says it after its last try: MensajeCambioEnCadaIntento).
    // Rows are not its business: a report whose query gives no row always ends
    // the print as SinFilas, with its box.
    std::function<bool(BaseDatos&)> comprobar;

    // The print's own writes (a state recording the form as issued): run inside
    // the transaction once the report has read its rows, so they are committed
    // with the symbol and the query or not at all. Nothing runs when the print
    // stops before (no payload, no image, no rows, a report that cannot be laid out).
    // With it, the transaction takes the file's write lock at its start (after
    // the busy wait), as every save does; the other callbacks only read the file.
    std::function<void(BaseDatos&)> alPreparar;

    DestinoInforme destino = DestinoInforme::VistaPrevia;
    int paginaDesde = 0, paginaHasta = 0;   // page range of each copy, 1-based; 0: from the first / to the last
    QString archivoPdf;              // ArchivoPdf destination
    // The preview's title: the form's caption ("Form. 2263"); empty: the
    // window's caption `titulo`, never the template's file name.
    QString tituloVista;

    // Messages: the boxes have the window's caption `titulo` as title. Every
    // failure shows one: an empty message stands for the default named here.
    QString titulo;
    QString sufijoError;             // after "Error Nº: n" CR description, e.g. "«Imprimir»"
    // Critical, title "Error"; a field that does not fit adds a second line naming it.
    // Empty: "Imposible generar código PDF.".
    QString mensajeSinPayload;
    QString mensajeSinImagen;        // title "Error"; empty: "Imposible generar imagen PDF."
    // When the report's query gives no row (critical icon, the caption `titulo`
    // as title, the application's when empty). Empty: "No hay datos para imprimir el formulario.".
    QString mensajeSinFilas;
    // The first line of a failed report's box; empty: "Error de impresión.".
    QString mensajeErrorInforme;
};

// Only Impreso means a page was sent; every other end has shown its box,
// except Rechazado, whose caller says why.
enum class ResultadoImpresion {
    Impreso,          // sent to its destination
    SinPayload,       // no payload, a field that does not fit, or the encoder refused it
    SinImagen,        // the encoder drew nothing
    SinFilas,         // the report's query gave no row
    Rechazado,        // `comprobar` said no: no box
    ErrorInforme,     // the report failed (a text that does not fit included): "Error de impresión." was shown
    Abandonado        // a database failure, answered by ErrorDeBloqueo's Cancel or shown with sufijoError
};

// The caption of the agency's form that a template named after it prints:
// "Form. SI 2211" for "crppsi2211.rpt".
QString TituloFormularioSI(const QString& plantilla);

// Default texts of the boxes (see FormularioImpreso).
inline const QString MensajeSinPayloadPredeterminado = QStringLiteral("Imposible generar código PDF.");
inline const QString MensajeSinImagenPredeterminado = QStringLiteral("Imposible generar imagen PDF.");
inline const QString MensajeSinFilasPredeterminado = QStringLiteral("No hay datos para imprimir el formulario.");
// A print that reads the stored row again while `comprobar` finds it changed
// gives up after its last try with this box (information icon, its caption).
inline const QString MensajeCambioEnCadaIntento =
    QStringLiteral("No se imprimió: los datos guardados cambiaron mientras se imprimían, en cada uno de los "
                   "intentos. Intente imprimir de nuevo.");

// Runs the print. The boxes: lock and conflict errors through ErrorDeBloqueo
// (Retry runs the whole transaction again); any other database error "Error Nº: "
// n CR description + sufijoError, critical icon; a failed report "Error de
// impresión." CR "Error Número: " n CR text, critical icon; a payload longer
// than the symbol holds says so even when mensajeSinPayload is empty.
ResultadoImpresion ImprimirFormulario(BaseDatos& bd, const FormularioImpreso& formulario, QWidget* ventana = nullptr);

// A payload or payment-code field the stored row does not fit, as every print
// shows it: the form's mensajeSinPayload, CR and the field's text, critical,
// titled "Error" (the field is what the user needs to mend the data).
void MostrarCampoQueNoCabe(const QString& mensajeSinPayload, const QString& campo);

// The report engine's failure as every print shows it: "Error de impresión." CR
// "Error Número: " n CR text, critical icon (built-in reports use it too).
void MostrarErrorImpresion(int numero, const QString& texto, const QString& titulo,
                           const QString& primeraLinea = QStringLiteral("Error de impresión."));
