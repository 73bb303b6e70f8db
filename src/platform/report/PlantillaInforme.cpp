/*
 * Turns a report template's JSON text into a DefinicionInforme, rejecting unknown section or
 * element types, unknown alignments, malformed margins and names that are not plain identifiers.
 * Leer reads the file on every call but keeps the last text and parsed definition for each path
 * under a mutex, so it parses again only when the bytes change. Interpretar does the parsing. Any
 * check deep in the parse throws the local Fallo, which Interpretar catches in one place and turns
 * into a PlantillaInvalida error prefixed with the file name. Each element also gets the line of
 * its "campo" or "texto" value, found by scanning the raw text forward in document order.
 */
#include "platform/report/PlantillaInforme.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>

namespace {
// Carries a message from any depth of the parse up to Interpretar's single catch, so helpers need
// no error return.
struct Fallo {
    QString texto;
};

// Built once on first call; a section "tipo" absent from these keys is rejected by Interpretar.
const QMap<QString, TipoSeccion>& tiposSeccion() {
    static const QMap<QString, TipoSeccion> m{{"encabezadoInforme", TipoSeccion::EncabezadoInforme},
                                              {"encabezadoPagina", TipoSeccion::EncabezadoPagina},
                                              {"detalle", TipoSeccion::Detalle},
                                              {"piePagina", TipoSeccion::PiePagina},
                                              {"pieInforme", TipoSeccion::PieInforme}};
    return m;
}

// The template word "pagina" is the key for NumeroPagina; every other key is the element kind's
// own name in lower case.
const QMap<QString, TipoElemento>& tiposElemento() {
    static const QMap<QString, TipoElemento> m{
        {"etiqueta", TipoElemento::Etiqueta}, {"campo", TipoElemento::Campo},   {"linea", TipoElemento::Linea},
        {"caja", TipoElemento::Caja},         {"imagen", TipoElemento::Imagen}, {"code128", TipoElemento::Code128},
        {"pagina", TipoElemento::NumeroPagina}, {"suma", TipoElemento::Suma}};
    return m;
}

// `donde` places the entry in the message, e.g. "origen" or "origen, \"orden\"".
void identificador(const QString& nombre, const QString& donde) {
    if (!PlantillaInforme::IdentificadorValido(nombre))
        throw Fallo{donde + QStringLiteral(": nombre no válido \"") + nombre + u'"'};
}

// Throws Fallo for an unknown type, an unknown alignment, or a campo or suma element with neither
// "campo" nor "formula".
ElementoInforme elemento(const QJsonObject& o, const QString& donde) {
    ElementoInforme e;
    const QString tipo = o.value(QLatin1String("tipo")).toString();
    if (!tiposElemento().contains(tipo))
        throw Fallo{donde + QStringLiteral(": tipo de elemento desconocido \"") + tipo + u'"'};
    e.tipo = tiposElemento().value(tipo);
    e.nombre = o.value(QLatin1String("nombre")).toString();
    const double x = o.value(QLatin1String("x")).toDouble(), y = o.value(QLatin1String("y")).toDouble();
    // A line takes its second point from x2/y2, which default to x and y: {"x":10,"y":0,"x2":200}
    // gives a rect from (10,0) to (200,0), height zero. Other kinds read ancho and alto, 0 when
    // absent.
    if (e.tipo == TipoElemento::Linea)
        e.rect = QRectF(QPointF(x, y), QPointF(o.value(QLatin1String("x2")).toDouble(x),
                                               o.value(QLatin1String("y2")).toDouble(y)));
    else
        e.rect = QRectF(x, y, o.value(QLatin1String("ancho")).toDouble(), o.value(QLatin1String("alto")).toDouble());
    e.texto = o.value(QLatin1String("texto")).toString();
    e.campo = o.value(QLatin1String("campo")).toString();
    e.formula = o.value(QLatin1String("formula")).toString();
    e.formato = o.value(QLatin1String("formato")).toString();
    // Absent fuente, puntos and grosor keep the defaults already set in the new ElementoInforme;
    // absent flags read as false.
    e.fuente = o.value(QLatin1String("fuente")).toString(e.fuente);
    e.puntos = o.value(QLatin1String("puntos")).toDouble(e.puntos);
    e.negrita = o.value(QLatin1String("negrita")).toBool();
    e.cursiva = o.value(QLatin1String("cursiva")).toBool();
    e.ajustar = o.value(QLatin1String("ajustar")).toBool();
    e.grosor = o.value(QLatin1String("grosor")).toDouble(e.grosor);
    e.porPagina = o.value(QLatin1String("porPagina")).toBool();
    // An absent alignment means left; any other unknown word yields -1 and the throw below.
    // Vertical centring is added to every alignment.
    const QString al = o.value(QLatin1String("alineacion")).toString(QStringLiteral("izquierda"));
    const int h = al == QLatin1String("centro") ? Qt::AlignHCenter
                  : al == QLatin1String("derecha") ? Qt::AlignRight
                  : al == QLatin1String("izquierda") ? Qt::AlignLeft
                                                     : -1;
    if (h < 0)
        throw Fallo{donde + QStringLiteral(": alineación desconocida \"") + al + u'"'};
    e.alineacion = h | Qt::AlignVCenter;
    // Imagen and Code128 are in this set but excluded again by the test below, so only Campo and
    // Suma must name a source.
    const bool necesitaOrigen = e.tipo == TipoElemento::Campo || e.tipo == TipoElemento::Imagen ||
                                e.tipo == TipoElemento::Code128 || e.tipo == TipoElemento::Suma;
    if (necesitaOrigen && e.campo.isEmpty() && e.formula.isEmpty() && e.tipo != TipoElemento::Imagen &&
        e.tipo != TipoElemento::Code128)
        throw Fallo{donde + QStringLiteral(": falta \"campo\" o \"formula\"")};
    return e;
}
}

namespace PlantillaInforme {
// Accepts one name or one dotted pair: "nCuit" and "Loc.cNomLoc" pass; "a.b.c", an empty name,
// spaces, brackets and non-ASCII letters fail.
bool IdentificadorValido(const QString& nombre) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]+(\\.[A-Za-z0-9_]+)?$"));
    return re.match(nombre).hasMatch();
}

bool Leer(const QString& ruta, DefinicionInforme& definicion, ErrorInforme& error) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        error = {ErrInforme::PlantillaNoEncontrada, QStringLiteral("No se encuentra la plantilla del informe: ") + ruta};
        return false;
    }
    // Read in full on every call so an edited template is noticed; only the parse is saved.
    const QByteArray texto = f.readAll();
    // A batch of forms reads its template once a form: the file is read every
    // time, so a changed template is seen at once, but the same text is parsed once.
    struct Leida {
        QByteArray texto;
        DefinicionInforme definicion;
    };
    // Shared by all callers; the lock covers only the lookup and the insert, not the parse, so two
    // threads reading the same new text may both parse it and the later insert replaces the
    // earlier.
    static QMutex cerrojo;
    static QHash<QString, Leida> leidas;
    {
        const QMutexLocker bloqueo(&cerrojo);
        const auto it = leidas.constFind(ruta);
        // A hit needs byte-identical text; any edit misses and reparses.
        if (it != leidas.cend() && it->texto == texto) {
            definicion = it->definicion;
            return true;
        }
    }
    // A failed parse leaves the saved entry for this path as it was.
    if (!Interpretar(texto, ruta, definicion, error))
        return false;
    const QMutexLocker bloqueo(&cerrojo);
    leidas.insert(ruta, {texto, definicion});
    return true;
}

bool Interpretar(const QByteArray& texto, const QString& origen, DefinicionInforme& definicion,
                 ErrorInforme& error) {
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(texto, &pe);
    // Also taken for valid JSON that is not an object, such as an array; the message then says an
    // object was expected.
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        const QByteArray antes = texto.left(pe.offset);
        const int linea = static_cast<int>(antes.count('\n')) + 1;
        const int columna = static_cast<int>(pe.offset - (antes.lastIndexOf('\n') + 1)) + 1;
        error = {ErrInforme::PlantillaInvalida,
                 QStringLiteral("Error en la plantilla %1, línea %2, columna %3: %4")
                     .arg(origen).arg(linea).arg(columna)
                     .arg(pe.error == QJsonParseError::NoError ? QStringLiteral("se esperaba un objeto")
                                                               : pe.errorString())};
        return false;
    }
    try {
        const QJsonObject raiz = doc.object();
        DefinicionInforme d;
        d.nombre = raiz.value(QLatin1String("nombre")).toString();
        const QJsonObject papel = raiz.value(QLatin1String("papel")).toObject();
        // Paper defaults to 210 × 297 mm when absent; the margins keep DefinicionInforme's own
        // values unless all four are given.
        d.papel = QSizeF(papel.value(QLatin1String("ancho")).toDouble(210), papel.value(QLatin1String("alto")).toDouble(297));
        d.apaisado = papel.value(QLatin1String("apaisado")).toBool();
        const QJsonArray m = papel.value(QLatin1String("margenes")).toArray();
        // A missing or empty list is accepted; one to three values, or five or more, throw.
        if (!m.isEmpty() && m.size() != 4)
            throw Fallo{QStringLiteral("papel: \"margenes\" lleva cuatro valores")};
        if (m.size() == 4) {
            d.margenIzquierdo = m[0].toDouble();
            d.margenSuperior = m[1].toDouble();
            d.margenDerecho = m[2].toDouble();
            d.margenInferior = m[3].toDouble();
        }
        const QJsonObject o = raiz.value(QLatin1String("origen")).toObject();
        d.consulta = o.value(QLatin1String("consulta")).toString();
        if (!d.consulta.isEmpty())
            identificador(d.consulta, QStringLiteral("origen"));
        // A non-string entry becomes an empty string and fails the identifier check.
        for (const QJsonValue v : o.value(QLatin1String("laterales")).toArray()) {
            identificador(v.toString(), QStringLiteral("origen"));
            d.laterales.append(v.toString());
        }
        // "orden": one column, several separated by commas, or a list; each may end in ASC or DESC.
        const QJsonValue orden = o.value(QLatin1String("orden"));
        QStringList columnas;
        // "nCodRubro, cNombre desc" and ["nCodRubro", "cNombre desc"] give the same two columns.
        if (orden.isArray())
            for (const QJsonValue v : orden.toArray())
                columnas << v.toString();
        else if (!orden.toString().trimmed().isEmpty())
            columnas = orden.toString().split(u',');
        // Example: " cNombre   desc " simplifies to "cNombre desc", matches, and is stored as
        // "cNombre DESC"; ASC is dropped as the default. "a b" or an empty item from "a,,b" fails
        // the identifier check.
        for (QString c : columnas) {
            c = c.simplified();
            QString sentido;
            static const QRegularExpression conSentido(QStringLiteral("^(\\S+) (ASC|DESC)$"),
                                                       QRegularExpression::CaseInsensitiveOption);
            if (const auto m = conSentido.match(c); m.hasMatch()) {
                c = m.captured(1);
                sentido = m.captured(2).toUpper();
            }
            identificador(c, QStringLiteral("origen, \"orden\""));
            d.orden << (sentido == QLatin1String("DESC") ? c + QStringLiteral(" DESC") : c);
        }
        d.columnaDestinatario = o.value(QLatin1String("destinatario")).toString();
        if (!d.columnaDestinatario.isEmpty())
            identificador(d.columnaDestinatario, QStringLiteral("origen"));
        // Formula defaults are kept as text; a non-string value becomes an empty string.
        const QJsonObject f = raiz.value(QLatin1String("formulas")).toObject();
        for (auto it = f.begin(); it != f.end(); ++it)
            d.formulas.insert(it.key(), it.value().toString());
        d.origen = origen;
        // Lines of the elements' fields and texts, found in document order, for errors.
        const QString fuente = QString::fromUtf8(texto);
        // Both searches start at the "secciones" key so earlier "campo" or "texto" keys are not
        // matched; -1 when that key is absent turns line lookup off.
        qsizetype cursorCampo = fuente.indexOf(QLatin1String("\"secciones\"")), cursorTexto = cursorCampo;
        // Finds the next "clave": "valor after the cursor, moves the cursor past it and returns
        // its 1-based line; 0 for an empty value, a lost cursor or no match, in which case the
        // cursor stays. The pattern has no closing quote, and a value written with JSON escapes
        // does not match its decoded form.
        auto linea = [&fuente](qsizetype& cursor, const QString& clave, const QString& valor) {
            if (valor.isEmpty() || cursor < 0)
                return 0;
            const QRegularExpression re(u'"' + clave + QStringLiteral("\"\\s*:\\s*\"") +
                                        QRegularExpression::escape(valor));
            const auto m = re.match(fuente, cursor);
            if (!m.hasMatch())
                return 0;
            cursor = m.capturedEnd();
            return static_cast<int>(fuente.left(m.capturedStart()).count(u'\n')) + 1;
        };
        const QJsonArray secciones = raiz.value(QLatin1String("secciones")).toArray();
        for (int i = 0; i < secciones.size(); ++i) {
            const QJsonObject so = secciones[i].toObject();
            const QString donde = QStringLiteral("sección %1").arg(i + 1);
            const QString tipo = so.value(QLatin1String("tipo")).toString();
            if (!tiposSeccion().contains(tipo))
                throw Fallo{donde + QStringLiteral(": tipo de sección desconocido \"") + tipo + u'"'};
            // A type already present in d throws, so each section type appears at most once.
            if (d.buscarSeccion(tiposSeccion().value(tipo)))
                throw Fallo{donde + QStringLiteral(": sección repetida \"") + tipo + u'"'};
            SeccionInforme& s = d.seccion(tiposSeccion().value(tipo));
            // The section's name defaults to its type word.
            s.nombre = so.value(QLatin1String("nombre")).toString(tipo);
            s.alto = so.value(QLatin1String("alto")).toDouble();
            const QJsonArray el = so.value(QLatin1String("elementos")).toArray();
            for (int j = 0; j < el.size(); ++j) {
                // The element is appended first and then reached through last() to set its line.
                s.elementos.append(elemento(el[j].toObject(), donde + QStringLiteral(", elemento %1").arg(j + 1)));
                ElementoInforme& e = s.elementos.last();
                const int lc = linea(cursorCampo, QStringLiteral("campo"), e.campo);
                const int lt = linea(cursorTexto, QStringLiteral("texto"), e.texto);
                // The line of "campo" wins; the line of "texto" is used otherwise; 0 when neither
                // is found.
                e.linea = lc > 0 ? lc : lt;
            }
        }
        // Checked only after all sections; the page height less the top and bottom margins must be
        // positive.
        if (d.tamanoPagina().height() - d.margenSuperior - d.margenInferior <= 0)
            throw Fallo{QStringLiteral("papel: los márgenes no dejan lugar")};
        // definicion is written only here, so the caller's object is untouched on any failure.
        definicion = d;
        return true;
    } catch (const Fallo& f) {
        // Example message: "Error en la plantilla rpt/x.rpt, sección 2, elemento 3: tipo de
        // elemento desconocido \"x\"".
        error = {ErrInforme::PlantillaInvalida, QStringLiteral("Error en la plantilla %1, %2").arg(origen, f.texto)};
        return false;
    }
}
}
