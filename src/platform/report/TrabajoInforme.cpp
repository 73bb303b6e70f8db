/*
 * Runs one report job in two steps. Preparar reads the template, checks the caller's formulas
 * against those it declares, queries the database and lays out one copy of the pages per recipient
 * into copias_; Emitir sends those copies out through SalidaInforme. Imprimir does both. Preparar
 * resets error_, copias_ and filasLeidas_ first, and Emitir refuses when the last Preparar failed
 * or laid out nothing, so Emitir must follow a successful Preparar.
 */
#include "platform/report/TrabajoInforme.h"

#include <QFileInfo>

#include "platform/db/BaseDatos.h"
#include "platform/report/OrigenColumnas.h"
#include "platform/report/PlantillaInforme.h"
#include "platform/ui/Sistema.h"

// Parses "Nombre='valor'" at the first '=': "cSello = 'O''Brien'" gives name "cSello", value
// "O'Brien". A missing name or quotes leaves it invalid; it is stored anyway and Preparar rejects
// it by its text.
void TrabajoInforme::setFormula(int slot, const QString& texto) {
    Formula f;
    f.texto = texto;
    const int igual = static_cast<int>(texto.indexOf(u'='));
    const QString valor = igual >= 0 ? texto.mid(igual + 1).trimmed() : QString();
    f.nombre = igual >= 0 ? texto.left(igual).trimmed() : QString();
    f.valida = !f.nombre.isEmpty() && valor.size() >= 2 && valor.startsWith(u'\'') && valor.endsWith(u'\'');
    if (f.valida)
        f.valor = valor.mid(1, valor.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    formulas_.insert(slot, f);
}

// Builds the same quoted text form, quotes doubled, so messages show it the way the other overload
// receives it.
void TrabajoInforme::setFormula(int slot, const QString& nombre, const QString& valor) {
    Formula f;
    f.nombre = nombre;
    f.valor = valor;
    f.texto = nombre + QStringLiteral("='") + QString(valor).replace(u'\'', QStringLiteral("''")) + u'\'';
    formulas_.insert(slot, f);
}

int TrabajoInforme::Preparar() {
    error_ = {};
    copias_.clear();
    filasLeidas_ = -1;
    DefinicionInforme d;
    const QString ruta = RutaSinMayusculas(plantilla_);
    if (plantilla_.isEmpty() || !QFileInfo(ruta).isFile())
        return fallar({ErrInforme::PlantillaNoEncontrada, QStringLiteral("No se encuentra la plantilla del informe: ") + plantilla_});
    if (!PlantillaInforme::Leer(ruta, d, error_))
        return error_.numero;
    // The caller's orientation overrides the template's unless it is DeLaPlantilla.
    if (orientacion_ != Orientacion::DeLaPlantilla)
        d.apaisado = orientacion_ == Orientacion::Apaisada;
    // "rpt/crppSI2101.rpt" gives "crppSI2101": the PDF printer's base name and the default title.
    salida_.nombreBase = QFileInfo(ruta).completeBaseName();
    if (salida_.titulo.isEmpty())
        salida_.titulo = salida_.nombreBase;

    DatosInforme datos;
    datos.formulas = d.formulas;
    // Case-insensitive lookup returning the template's spelling, so "destinatario" from the caller
    // fills "Destinatario"; empty when undeclared.
    auto declarada = [&d](const QString& nombre) {
        for (auto it = d.formulas.begin(); it != d.formulas.end(); ++it)
            if (it.key().compare(nombre, Qt::CaseInsensitive) == 0)
                return it.key();
        return QString();
    };
    // A malformed or undeclared formula fails the job before any query runs.
    for (const Formula& f : formulas_) {
        if (!f.valida)
            return fallar({ErrInforme::FormulaDesconocida, QStringLiteral("Fórmula mal formada: ") + f.texto});
        const QString nombre = declarada(f.nombre);
        if (nombre.isEmpty())
            return fallar({ErrInforme::FormulaDesconocida, QStringLiteral("Fórmula desconocida: ") + f.nombre});
        datos.formulas.insert(nombre, f.valor);
    }
    datos.imagenes = imagenes_;

    // A database is needed only when the template names a query or side tables.
    if (!d.consulta.isEmpty() || !d.laterales.isEmpty()) {
        if (!bd_ || !bd_->EstaAbierta())
            return fallar({ErrInforme::SinBaseDatos, QStringLiteral("No hay una base de datos abierta para el informe.")});
        try {
            // Names come from the template and were checked to be plain identifiers.
            if (!d.consulta.isEmpty()) {
                // PlantillaInforme stores descending columns with a " DESC" suffix; chopped(5)
                // removes it so only the name is quoted.
                QStringList orden;
                for (const QString& c : d.orden)
                    orden << (c.endsWith(QLatin1String(" DESC"))
                                  ? CitarIdentificador(c.chopped(5)) + QStringLiteral(" DESC")
                                  : CitarIdentificador(c));
                datos.filas = bd_->Consultar(QStringLiteral("SELECT * FROM %1%2")
                                                 .arg(CitarIdentificador(d.consulta),
                                                      orden.isEmpty() ? QString()
                                                                      : QStringLiteral(" ORDER BY ") + orden.join(u',')));
                // Stays -1 when the template has no query.
                filasLeidas_ = static_cast<int>(datos.filas.filas.size());
            }
            if (!d.consulta.isEmpty()) {
                // The query's own name is added to every column's qualifiers, so "QConsulta.col"
                // also resolves; an empty list becomes just the query name.
                datos.calificadores = origen_columnas::Calificadores(*bd_, d.consulta, datos.filas.campos);
                for (QStringList& q : datos.calificadores)
                    q.append(d.consulta);
            }
            for (const QString& t : d.laterales)
                datos.laterales.insert(t, bd_->Consultar(QStringLiteral("SELECT * FROM [%1] LIMIT 1").arg(t)));
        } catch (const ExcepcionBD& e) {
            return fallar({ErrInforme::ErrorBaseDatos,
                           QStringLiteral("Error de base de datos %1: %2").arg(e.numero()).arg(e.descripcion())});
        }
    }
    MotorInforme::AsegurarFuenteCode128(QFileInfo(ruta).absolutePath());
    MotorInforme::RegistrarFuentesPlantillas();

    // With no recipients the loop runs once with an empty name, giving one copy and no
    // substitution.
    const QStringList destinatarios = destinatarios_.isEmpty() ? QStringList{QString()} : destinatarios_;
    // A column set by the caller overrides the template's "destinatario".
    const QString columna = columnaDestinatario_.isEmpty() ? d.columnaDestinatario : columnaDestinatario_;
    const QString formulaDestino = columna.isEmpty() ? declarada(QStringLiteral("Destinatario")) : QString();
    // Recipients need either a recipient column or a declared Destinatario formula to go into.
    if (!destinatarios_.isEmpty() && columna.isEmpty() && formulaDestino.isEmpty())
        return fallar({ErrInforme::FormulaDesconocida, QStringLiteral("Fórmula desconocida: Destinatario")});
    int indiceDestino = -1;
    if (!columna.isEmpty()) {
        // A column missing from the result is appended with null values so each recipient has a
        // slot to fill.
        indiceDestino = datos.filas.indice(columna);
        if (indiceDestino < 0) {
            datos.filas.campos.append(columna);
            indiceDestino = static_cast<int>(datos.filas.campos.size()) - 1;
            for (QVariantList& fila : datos.filas.filas)
                fila.append(QVariant());
        }
    }
    // One layout per recipient: three recipients give three copies, each with the recipient column
    // or Destinatario formula set to that name.
    for (const QString& destinatario : destinatarios) {
        if (indiceDestino >= 0 && !destinatarios_.isEmpty()) {
            for (QVariantList& fila : datos.filas.filas)
                fila[indiceDestino] = destinatario;
        } else if (!destinatarios_.isEmpty()) {
            datos.formulas.insert(formulaDestino, destinatario);
        }
        QList<PaginaInforme> paginas;
        // A failure drops the copies laid out so far, so Emitir reports error_ instead of sending
        // part of the job.
        if (!MotorInforme::Maquetar(d, datos, {}, paginas, error_)) {
            copias_.clear();
            return error_.numero;
        }
        copias_.append(paginas);
    }
    return 0;
}

int TrabajoInforme::Emitir() {
    if (error_.numero != 0)
        return error_.numero;
    if (copias_.isEmpty())
        return fallar({ErrInforme::PlantillaNoEncontrada, QStringLiteral("No hay informe preparado.")});
    return SalidaInforme::Emitir(copias_, salida_, error_);
}

int TrabajoInforme::Imprimir() {
    const int r = Preparar();
    return r != 0 ? r : Emitir();
}
