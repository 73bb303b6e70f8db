/*
 * Runs one form print as a single GrabarConReintento transaction, then reports how it ended.
 * Preparar sets up the report job from the form; the transaction body builds and stores the PDF417
 * symbol and its image, writes the form's constants into the connection's temporary table,
 * rebuilds the query and its views as temporary views, runs the caller's check and lets the report
 * read its rows. The body records its outcome in `fin`, `motivo` and `campo`, and boxes are shown
 * or the report emitted only after the transaction ends. Constante builds the subquery the view
 * uses to read a constant back.
 */
#include "core/impresion/ImpresionFormulario.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/barras/ImagenPDF.h"
#include "core/impresion/PreparacionImpresion.h"
#include "platform/db/BaseDatos.h"
#include "platform/report/PlantillaInforme.h"
#include "platform/report/TrabajoInforme.h"
#include "platform/ui/Dialogos.h"

namespace {

// Names that go into SQL text are the code's own; anything else is refused.
void ExigirIdentificador(const QString& nombre) {
    // A refused name throws the database exception type, so inside the transaction it ends the
    // print the way a database failure does.
    if (!PlantillaInforme::IdentificadorValido(nombre))
        throw ExcepcionBD(ErrBD::ElementoNoEncontrado,
                          QStringLiteral("Nombre no válido para una consulta de impresión: ") + nombre);
}

// The constants are the connection's own, like the symbol's row: a file's table
// of this name (written by earlier versions) is left as it is.
void EscribirConstantes(BaseDatos& bd, const FormularioImpreso& f) {
    // The table outlives a single print on the connection; the key (cConsulta, cNombre) makes a
    // name given twice in `constantes` fail its insert.
    bd.Ejecutar(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ConstantesImpresion (cConsulta TEXT NOT NULL, "
                               "cNombre TEXT NOT NULL, vValor, PRIMARY KEY (cConsulta, cNombre))"));
    // Clears only this query's rows, so constants from an earlier print or retry of the same query
    // never mix with the new ones.
    bd.Ejecutar(QStringLiteral("DELETE FROM temp.ConstantesImpresion WHERE cConsulta = ?"), {f.consulta});
    for (const auto& [nombre, valor] : f.constantes) {
        // Values are bound, but names are checked because Constante splices them into the view's
        // SQL text.
        ExigirIdentificador(nombre);
        bd.Ejecutar(QStringLiteral("INSERT INTO temp.ConstantesImpresion (cConsulta, cNombre, vValor) VALUES (?, ?, ?)"),
                    {f.consulta, nombre, valor});
    }
}

void Preparar(TrabajoInforme& t, BaseDatos& bd, const FormularioImpreso& f) {
    t.setBaseDatos(&bd);
    t.setPlantilla(CarpetaPrograma() + f.plantilla);
    t.setDestino(f.destino);
    t.setArchivoPdf(f.archivoPdf);
    t.setRangoPaginas(f.paginaDesde, f.paginaHasta);
    // Example: tituloVista "Form. 2263" wins; with it empty, titulo "Cambio"; with both empty, the
    // application's title.
    const QString titulo = !f.tituloVista.isEmpty() ? f.tituloVista : !f.titulo.isEmpty() ? f.titulo : TituloAplicacion();
    t.setTitulo(titulo);
    t.setDestinatarios(f.destinatarios);
    if (!f.columnaDestinatario.isEmpty())
        t.setColumnaDestinatario(f.columnaDestinatario);
    // Formulas without a slot are numbered after the highest explicit one, in list order: slots
    // {2, -1, 0, -1} give 2, 3, 0, 4.
    int ultimo = -1;
    for (const FormulaFormulario& x : f.formulas)
        ultimo = std::max(ultimo, x.slot);
    for (const FormulaFormulario& x : f.formulas)
        t.setFormula(x.slot >= 0 ? x.slot : ++ultimo, x.nombre, x.valor);
}

}  // namespace

QString TituloFormularioSI(const QString& plantilla) {
    // Anchored at the file name's start, case-insensitive: "C:/x/CRPPSI2211b.rpt" gives "Form. SI
    // 2211"; no match gives an empty string.
    static const QRegularExpression numero(QStringLiteral("^crppsi(\\d{4})"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = numero.match(QFileInfo(plantilla).fileName());
    return m.hasMatch() ? QStringLiteral("Form. SI ") + m.captured(1) : QString();
}

QString FormularioImpreso::Constante(const QString& nombre) const {
    // Only plain identifiers become SQL literals; the print refuses the others.
    const auto literal = [](const QString& s) {
        // An invalid name becomes NULL, and `= NULL` matches no row, so the subquery yields NULL
        // instead of carrying the text into the SQL.
        return PlantillaInforme::IdentificadorValido(s) ? u'\'' + s + u'\'' : QStringLiteral("NULL");
    };
    return QStringLiteral("(SELECT vValor FROM temp.ConstantesImpresion WHERE cConsulta = %1 AND cNombre = %2)")
        .arg(literal(consulta), literal(nombre));
}

ResultadoImpresion ImprimirFormulario(BaseDatos& bd, const FormularioImpreso& f, QWidget* ventana) {
    TrabajoInforme trabajo;
    Preparar(trabajo, bd, f);
    ResultadoImpresion fin = ResultadoImpresion::Impreso;
    QString motivo;   // the encoder's refusal
    QString campo;    // the payload field that does not fit
    const bool confirmado = GrabarConReintento(
        bd,
        [&] {
            // A retry runs this body again, so the previous attempt's outcome must not carry over.
            fin = ResultadoImpresion::Impreso;
            motivo.clear();
            campo.clear();
            ExigirIdentificador(f.consulta);
            if (f.conSimbolo) {
                // The same step a save runs to prove the print (PreparacionImpresion.h).
                if (const std::optional<FalloPreparacion> fallo = PrepararSimbolo(bd, f)) {
                    (fallo->simbolo ? motivo : campo) = fallo->texto;
                    fin = ResultadoImpresion::SinPayload;
                    return;
                }
                if (!ImagenPDF::GuardarImagen(bd, f.cuit, ventana)) {
                    fin = ResultadoImpresion::SinImagen;
                    return;
                }
            }
            EscribirConstantes(bd, f);
            // Temporary views: a view of the file cannot read the connection's
            // tables, and a view of the same name in the file stays as it is.
            bd.RehacerQueryTemporal(f.consulta, f.sql);
            for (const auto& [nombre, sql] : f.vistas) {
                ExigirIdentificador(nombre);
                bd.RehacerQueryTemporal(nombre, sql);
            }
            if (f.comprobar && !f.comprobar(bd)) {
                fin = ResultadoImpresion::Rechazado;
                return;
            }
            // The report reads its rows here, inside the transaction; a form
            // of no row is never printed, whatever the template would show.
            const int preparado = trabajo.Preparar();
            // No rows takes precedence over a layout error, and alPreparar writes only when the
            // report read rows and prepared cleanly.
            if (trabajo.FilasLeidas() == 0)
                fin = ResultadoImpresion::SinFilas;
            else if (preparado != 0)
                fin = ResultadoImpresion::ErrorInforme;
            else if (f.alPreparar)
                f.alPreparar(bd);
        },
        PreguntarReintento({f.titulo, {}, f.sufijoError}),
        // Only a print that records something in the file takes its write lock.
        f.alPreparar ? ModoTransaccion::Escritura : ModoTransaccion::Lectura);
    if (!confirmado)
        return ResultadoImpresion::Abandonado;

    const auto o = [](const QString& mensaje, const QString& predeterminado) {
        return mensaje.isEmpty() ? predeterminado : mensaje;
    };
    switch (fin) {
    case ResultadoImpresion::SinPayload:
        // An encoder refusal is shown as its own text under the form's caption; otherwise the
        // field box names what does not fit.
        if (!motivo.isEmpty())
            MsgBox(motivo, Botones::Aceptar, Icono::Critico, f.titulo.isEmpty() ? TituloAplicacion() : f.titulo);
        else
            MostrarCampoQueNoCabe(o(f.mensajeSinPayload, MensajeSinPayloadPredeterminado), campo);
        return fin;
    case ResultadoImpresion::SinImagen:
        MsgBox(o(f.mensajeSinImagen, MensajeSinImagenPredeterminado), Botones::Aceptar, Icono::Critico,
               QStringLiteral("Error"));
        return fin;
    case ResultadoImpresion::SinFilas:
        MsgBox(o(f.mensajeSinFilas, MensajeSinFilasPredeterminado), Botones::Aceptar, Icono::Critico,
               f.titulo.isEmpty() ? TituloAplicacion() : f.titulo);
        return fin;
    case ResultadoImpresion::Rechazado:
        return fin;
    default:
        break;
    }
    // Only Impreso and ErrorInforme reach here; a failed preparation or a failed Emitir both show
    // the engine's last error.
    if (fin == ResultadoImpresion::Impreso && trabajo.Emitir() == 0)
        return ResultadoImpresion::Impreso;
    MostrarErrorImpresion(trabajo.UltimoError(), trabajo.TextoUltimoError(), f.titulo,
                          f.mensajeErrorInforme.isEmpty() ? QStringLiteral("Error de impresión.") : f.mensajeErrorInforme);
    return ResultadoImpresion::ErrorInforme;
}

void MostrarCampoQueNoCabe(const QString& mensajeSinPayload, const QString& campo) {
    // Example: "Imposible generar código PDF." CR "Domicilio" when a field is named; the message
    // alone otherwise.
    MsgBox(campo.isEmpty() ? mensajeSinPayload : mensajeSinPayload + u'\r' + campo, Botones::Aceptar, Icono::Critico,
           QStringLiteral("Error"));
}

void MostrarErrorImpresion(int numero, const QString& texto, const QString& titulo, const QString& primeraLinea) {
    MsgBox(QStringLiteral("%1\rError Número: %2\r%3").arg(primeraLinea).arg(numero).arg(texto), Botones::Aceptar,
           Icono::Critico, titulo);
}
