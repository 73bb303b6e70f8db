#include "platform/report/MotorInforme.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <array>
#include <limits>
#include <atomic>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "platform/ui/CajaFecha.h"
#include "platform/ui/SimbolosNumericos.h"

namespace {
// Page-number placeholders, replaced once the page count is known.
const QString MarcaPagina = QStringLiteral("\x01");
const QString MarcaPaginas = QStringLiteral("\x02");

struct Fallo {
    ErrorInforme error;
};

QString formatoNumero(double numero, std::optional<qint64> exacto, const QString& f);

QString textoNumero(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(static_cast<qlonglong>(v));
    return QString::number(v, 'g', 15);
}

QString textoPlano(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return textoNumero(v.toDouble());
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    default:
        return v.toString();
    }
}

std::optional<QDate> comoFecha(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = v.toString().trimmed();
    // The stored form, "yyyy-mm-dd", read directly: parsing it by a format
    // string costs more than the rest of its field.
    if (t.size() == 10 && t[4] == u'-' && t[7] == u'-') {
        auto cifras = [&](int desde, int n) {
            int r = 0;
            for (int i = desde; i < desde + n; ++i) {
                if (t[i] < u'0' || t[i] > u'9')
                    return -1;
                r = r * 10 + (t[i].unicode() - u'0');
            }
            return r;
        };
        const int anio = cifras(0, 4), mes = cifras(5, 2), dia = cifras(8, 2);
        if (anio >= 0 && mes >= 0 && dia >= 0) {
            const QDate d(anio, mes, dia);
            if (d.isValid())
                return d;
        }
    }
    for (const char* f : {"yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "dd/MM/yyyy"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d.date();
        const QDate dd = QDate::fromString(t, QString::fromLatin1(f));
        if (dd.isValid())
            return dd;
    }
    return std::nullopt;
}

// Digits grouped by three with the thousands symbol in use.
QString agrupar(const QString& enteros, const QString& miles) {
    QString r;
    for (int i = 0; i < enteros.size(); ++i) {
        if (i > 0 && (enteros.size() - i) % 3 == 0)
            r += miles;
        r += enteros[i];
    }
    return r;
}

// A number as the report reads it: a numeric value, or a text in either
// decimal symbol ("1234,56" or "1234.56").
std::optional<double> comoNumero(const QVariant& v) {
    bool ok = false;
    double n = 0;
    if (v.typeId() == QMetaType::QString) {
        QString t = v.toString().trimmed();
        n = t.toDouble(&ok);
        if (!ok)
            n = t.replace(u',', u'.').toDouble(&ok);
    } else {
        n = v.toDouble(&ok);
    }
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n;
}

// Named formats of a 0/1 (or boolean) column, in the program's words.
std::optional<QString> formatoLogico(const QVariant& valor, const QString& formato) {
    static const QList<std::pair<QString, std::pair<QString, QString>>> nombres{
        {QStringLiteral("yes/no"), {QStringLiteral("Sí"), QStringLiteral("No")}},
        {QStringLiteral("sí/no"), {QStringLiteral("Sí"), QStringLiteral("No")}},
        {QStringLiteral("true/false"), {QStringLiteral("Verdadero"), QStringLiteral("Falso")}},
        {QStringLiteral("on/off"), {QStringLiteral("Activado"), QStringLiteral("Desactivado")}},
    };
    const QString f = formato.trimmed().toLower();
    for (const auto& [nombre, textos] : nombres)
        if (f == nombre) {
            if (valor.typeId() == QMetaType::Bool)
                return valor.toBool() ? textos.first : textos.second;
            const auto n = comoNumero(valor);
            if (!n)
                return textoPlano(valor);
            return *n != 0 ? textos.first : textos.second;
        }
    return std::nullopt;
}

// A date written with d, dd, m, mm, mmm (the program's month abbreviations),
// mmmm (the Spanish month name), yy and yyyy; "quoted" text and \x as they are,
// every other character as is.
QString formatoFecha(const QDate& d, const QString& f) {
    QString r;
    for (int i = 0; i < f.size();) {
        if (f[i] == u'"') {   // a quoted literal: "de"
            const int fin = static_cast<int>(f.indexOf(u'"', i + 1));
            const int hasta = fin < 0 ? static_cast<int>(f.size()) : fin;
            r += f.mid(i + 1, hasta - i - 1);
            i = hasta + 1;
            continue;
        }
        if (f[i] == u'\\' && i + 1 < f.size()) {
            r += f[i + 1];
            i += 2;
            continue;
        }
        const QChar c = f[i].toLower();
        int n = 1;
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        if (c == u'd' && n <= 2)
            r += n == 1 ? QString::number(d.day()) : QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
        else if (c == u'm' && n <= 2)
            r += n == 1 ? QString::number(d.month()) : QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
        else if (c == u'm' && n == 3)
            r += MesesAbreviados().at(d.month() - 1);
        else if (c == u'm' && n == 4)
            r += QLocale(QLocale::Spanish).standaloneMonthName(d.month(), QLocale::LongFormat).toLower();
        else if (c == u'y' && (n == 2 || n == 4))
            r += n == 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                        : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        else
            r += f.mid(i, n);
        i += n;
    }
    return r;
}

class Maquetador {
public:
    Maquetador(const DefinicionInforme& d, const DatosInforme& datos, const EventoBanda& ev)
        : d_(d), datos_(datos), evento_(ev) {
        for (auto it = datos.formulas.begin(); it != datos.formulas.end(); ++it)
            formulas_.insert(it.key().toLower(), it.value());
    }

    QList<PaginaInforme> maquetar() {
        validar();
        const SeccionInforme* ri = d_.buscarSeccion(TipoSeccion::EncabezadoInforme);
        const SeccionInforme* det = d_.buscarSeccion(TipoSeccion::Detalle);
        const SeccionInforme* rf = d_.buscarSeccion(TipoSeccion::PieInforme);
        const SeccionInforme* pf = d_.buscarSeccion(TipoSeccion::PiePagina);
        const double alto = d_.tamanoPagina().height();
        fondo_ = alto - d_.margenInferior - (pf ? pf->alto : 0);
        const int n = datos_.filas.cantidad();
        abrirPagina(n > 0 ? 0 : -1, ri);
        if (det) {
            if (det->alto > fondo_ - inicioCuerpo_)
                throw Fallo{{ErrInforme::PlantillaInvalida, QStringLiteral("La sección de detalle no cabe en la página.")}};
            for (int f = 0; f < n; ++f)
                banda(*det, f, true);
        }
        if (rf) {
            if (rf->alto > fondo_ - inicioCuerpo_)
                throw Fallo{{ErrInforme::PlantillaInvalida, QStringLiteral("El pie del informe no cabe en la página.")}};
            banda(*rf, n > 0 ? n - 1 : -1, true);
        }
        cerrarPagina(n > 0 ? n - 1 : -1);
        const QString total = QString::number(paginas_.size());
        for (int p = 0; p < paginas_.size(); ++p)
            for (OperacionDibujo& o : paginas_[p].operaciones)
                if (o.clase == OperacionDibujo::Texto)
                    o.texto.replace(MarcaPagina, QString::number(p + 1)).replace(MarcaPaginas, total);
        ajustarTextos();
        return paginas_;
    }

private:
    // Once every text is final (page numbers included): each text is fitted to
    // its element (AjustarTexto); one that does not fit even at the floor fails
    // the whole report, so no page of it is emitted and nothing prints cut.
    void ajustarTextos() {
        for (PaginaInforme& p : paginas_)
            for (OperacionDibujo& o : p.operaciones)
                if (o.clase == OperacionDibujo::Texto && o.fuente != QLatin1String("Code128") &&
                    !MotorInforme::AjustarTexto(o)) {
                    const QString plantilla = d_.origen.isEmpty() ? QString() : QFileInfo(d_.origen).fileName();
                    const QString nombre = o.elemento.isEmpty() ? QString() : o.elemento + u' ';
                    throw Fallo{{ErrInforme::TextoNoCabe,
                                 plantilla.isEmpty()
                                     ? QStringLiteral("El campo %1no alcanza para «%2».").arg(nombre, o.texto)
                                     : QStringLiteral("El campo %1de %2 no alcanza para «%3».")
                                           .arg(nombre, plantilla, o.texto)}};
                }
    }

    // Every field and formula the report names must exist before anything is laid out.
    void validar() {
        static const QRegularExpression marca(QStringLiteral("\\{(=?)([^{}]+)\\}"));
        for (const SeccionInforme& s : d_.secciones)
            for (const ElementoInforme& e : s.elementos) {
                if (!e.campo.isEmpty())
                    comprobarCampo(e.campo, e);
                if (!e.formula.isEmpty() && !formulas_.contains(e.formula.toLower()))
                    throw Fallo{{ErrInforme::FormulaDesconocida, QStringLiteral("Fórmula desconocida: ") + e.formula}};
                auto it = marca.globalMatch(e.texto);
                while (it.hasNext()) {
                    const auto m = it.next();
                    const QString nombre = m.captured(2);
                    if (m.captured(1) == QLatin1String("=")) {
                        if (!formulas_.contains(nombre.toLower()))
                            throw Fallo{{ErrInforme::FormulaDesconocida, QStringLiteral("Fórmula desconocida: ") + nombre}};
                    } else if (nombre != QLatin1String("pagina") && nombre != QLatin1String("paginas")) {
                        comprobarCampo(nombre, e);
                    }
                }
            }
    }

    enum class Busqueda { Encontrado, Desconocido, Ambiguo };
    // A plain name: the main column of that name (the engine names the second
    // column of a name "name:1"), else a side table's. A qualified name
    // "Q.col": exactly the column that Q (a side table, or the saved query's
    // alias or table name of the column) qualifies; none or several is an
    // error, never the first bare column of that name.
    Busqueda buscarCampo(const QString& nombre, const Registros** r, int* col) const {
        const int i = datos_.filas.indice(nombre);
        if (i >= 0) {
            *r = &datos_.filas;
            *col = i;
            return Busqueda::Encontrado;
        }
        const int punto = static_cast<int>(nombre.indexOf(u'.'));
        if (punto > 0) {
            const QString calificador = nombre.left(punto), columna = nombre.mid(punto + 1);
            int hallados = 0;
            for (auto it = datos_.laterales.begin(); it != datos_.laterales.end(); ++it)
                if (it.key().compare(calificador, Qt::CaseInsensitive) == 0) {
                    const int c = it.value().indice(columna);
                    if (c >= 0) {
                        *r = &it.value();
                        *col = c;
                        ++hallados;
                    }
                }
            static const QRegularExpression repeticion(QStringLiteral(":\\d+$"));
            for (int c = 0; c < datos_.filas.campos.size() && c < datos_.calificadores.size(); ++c) {
                const QString base = QString(datos_.filas.campos[c]).remove(repeticion);
                if (base.compare(columna, Qt::CaseInsensitive) == 0 &&
                    datos_.calificadores[c].contains(calificador, Qt::CaseInsensitive)) {
                    *r = &datos_.filas;
                    *col = c;
                    ++hallados;
                }
            }
            return hallados == 1 ? Busqueda::Encontrado : hallados == 0 ? Busqueda::Desconocido : Busqueda::Ambiguo;
        }
        for (auto it = datos_.laterales.begin(); it != datos_.laterales.end(); ++it) {
            const int c = it.value().indice(nombre);
            if (c >= 0) {
                *r = &it.value();
                *col = c;
                return Busqueda::Encontrado;
            }
        }
        return Busqueda::Desconocido;
    }
    // A field the report names must be exactly one column: a template error,
    // with its line, otherwise.
    void comprobarCampo(const QString& nombre, const ElementoInforme& e) const {
        const Registros* r = nullptr;
        int c = 0;
        const Busqueda b = buscarCampo(nombre, &r, &c);
        if (b == Busqueda::Encontrado)
            return;
        const QString motivo = b == Busqueda::Ambiguo
                                   ? QStringLiteral("el campo \"%1\" puede ser más de una columna; califíquelo con "
                                                    "el alias o la tabla de la consulta").arg(nombre)
                                   : QStringLiteral("Campo desconocido: ") + nombre;
        if (e.linea > 0 && !d_.origen.isEmpty())
            throw Fallo{{ErrInforme::CampoDesconocido,
                         QStringLiteral("Error en la plantilla %1, línea %2: %3").arg(d_.origen).arg(e.linea).arg(motivo)}};
        throw Fallo{{ErrInforme::CampoDesconocido, motivo}};
    }
    QVariant valorCampo(const QString& nombre, int fila) const {
        const Registros* r = nullptr;
        int c = 0;
        if (buscarCampo(nombre, &r, &c) != Busqueda::Encontrado)
            return {};
        const int f = r == &datos_.filas ? fila : 0;
        if (f < 0 || f >= r->cantidad())
            return {};
        return r->valor(f, c);
    }

    QString expandir(const QString& texto, int fila) const {
        static const QRegularExpression marca(QStringLiteral("\\{(=?)([^{}]+)\\}"));
        QString r;
        qsizetype desde = 0;
        auto it = marca.globalMatch(texto);
        while (it.hasNext()) {
            const auto m = it.next();
            r += texto.mid(desde, m.capturedStart() - desde);
            const QString nombre = m.captured(2);
            if (m.captured(1) == QLatin1String("="))
                r += formulas_.value(nombre.toLower());
            else if (nombre == QLatin1String("pagina"))
                r += MarcaPagina;
            else if (nombre == QLatin1String("paginas"))
                r += MarcaPaginas;
            else
                r += textoPlano(valorCampo(nombre, fila));
            desde = m.capturedEnd();
        }
        return r + texto.mid(desde);
    }

    // Sums add whole ten-thousandths, exactly, of the rows whose detail band is printed.
    void acumular(int fila) {
        for (const SeccionInforme& s : d_.secciones)
            for (const ElementoInforme& e : s.elementos)
                if (e.tipo == TipoElemento::Suma && !e.campo.isEmpty()) {
                    const QString clave = e.campo.toLower();
                    if (sumados_.contains(clave))
                        continue;
                    sumados_.insert(clave);
                    const qint64 v = MotorInforme::Diezmilesimos(comoNumero(valorCampo(e.campo, fila)).value_or(0));
                    sumas_[clave] += v;
                    sumasPagina_[clave] += v;
                }
        sumados_.clear();
    }

    void abrirPagina(int fila, const SeccionInforme* encabezadoInforme) {
        PaginaInforme p;
        p.tamano = d_.tamanoPagina();
        paginas_.append(p);
        sumasPagina_.clear();
        y_ = d_.margenSuperior;
        if (encabezadoInforme)
            banda(*encabezadoInforme, fila, false);
        if (const SeccionInforme* ph = d_.buscarSeccion(TipoSeccion::EncabezadoPagina))
            banda(*ph, fila, false);
        inicioCuerpo_ = y_;
    }
    void cerrarPagina(int fila) {
        if (const SeccionInforme* pf = d_.buscarSeccion(TipoSeccion::PiePagina)) {
            y_ = fondo_;
            banda(*pf, fila, false);
        }
    }

    void banda(const SeccionInforme& s, int fila, bool cuerpo) {
        QHash<QString, QString> textos = datos_.textos;
        QHash<QString, QImage> imagenes = datos_.imagenes;
        ContextoBanda ctx{s, fila, datos_.filas, textos, imagenes};
        if (evento_)
            evento_(ctx);
        if (!ctx.imprimir)
            return;
        if (cuerpo && y_ + s.alto > fondo_ + 1e-6) {
            cerrarPagina(fila);
            abrirPagina(fila, nullptr);
        }
        if (s.tipo == TipoSeccion::Detalle)
            acumular(fila);
        for (const ElementoInforme& e : s.elementos)
            dibujar(e, fila, textos, imagenes);
        y_ += s.alto;
    }

    void dibujar(const ElementoInforme& e, int fila, const QHash<QString, QString>& textos,
                 const QHash<QString, QImage>& imagenes) {
        OperacionDibujo o;
        o.elemento = e.nombre;
        o.rect = e.rect.translated(0, y_);
        o.fuente = e.fuente;
        o.puntos = e.puntos;
        o.negrita = e.negrita;
        o.cursiva = e.cursiva;
        o.ajustar = e.ajustar;
        o.alineacion = e.alineacion;
        o.grosor = e.grosor;
        const bool fijado = !e.nombre.isEmpty() && textos.contains(e.nombre);
        auto valor = [&]() -> QString {
            if (fijado)
                return textos.value(e.nombre);
            if (!e.formula.isEmpty())
                return Formatear(formulas_.value(e.formula.toLower()), e.formato);
            if (!e.campo.isEmpty())
                return MotorInforme::Formatear(valorCampo(e.campo, fila), e.formato);
            return expandir(e.texto, fila);
        };
        switch (e.tipo) {
        case TipoElemento::Etiqueta:
        case TipoElemento::Campo:
            o.texto = valor();
            break;
        case TipoElemento::Code128:
            o.texto = valor();
            o.fuente = QStringLiteral("Code128");
            o.puntos = e.rect.height() * 72.0 / 25.4;   // the bars fill the element's height
            o.alineacion = Qt::AlignLeft | Qt::AlignVCenter;
            if (!o.texto.isEmpty())
                ajustarCode128(e, o);
            break;
        case TipoElemento::NumeroPagina:
            o.texto = expandir(e.texto.isEmpty() ? QStringLiteral("{pagina}") : e.texto, fila);
            break;
        case TipoElemento::Suma:
            o.texto = fijado ? textos.value(e.nombre)
                             : MotorInforme::FormatearDiezmilesimos(
                                   (e.porPagina ? sumasPagina_ : sumas_).value(e.campo.toLower()), e.formato);
            break;
        case TipoElemento::Linea:
            o.clase = OperacionDibujo::Linea;
            break;
        case TipoElemento::Caja:
            o.clase = OperacionDibujo::Caja;
            break;
        case TipoElemento::Imagen:
            o.clase = OperacionDibujo::Imagen;
            if (!e.nombre.isEmpty() && imagenes.contains(e.nombre))
                o.imagen = imagenes.value(e.nombre);
            else if (!e.campo.isEmpty())
                o.imagen.loadFromData(valorCampo(e.campo, fila).toByteArray());
            if (o.imagen.isNull())
                return;
            break;
        }
        paginas_.last().operaciones.append(o);
    }

    // The symbol and its two quiet zones fit the element's width; modules are
    // never wider than the font draws them at the element's height. A symbol
    // that would need modules narrower than a scanner reads is refused: a cut
    // or squeezed code would print as if nothing were wrong.
    void ajustarCode128(const ElementoInforme& e, OperacionDibujo& o) const {
        const int modulos = MotorInforme::ModulosCode128(o.texto);
        const double porAlto = e.rect.height() * MotorInforme::ModuloPorAltoCode128;
        const double porAncho = e.rect.width() / (modulos + 2 * MotorInforme::ZonaQuietaCode128);
        o.modulo = std::min(porAlto, porAncho);
        if (o.modulo < MotorInforme::ModuloMinimoCode128Mm)
            throw Fallo{{ErrInforme::CodigoNoCabe,
                         QStringLiteral("El código de barras %1 no cabe en su recuadro de %2 mm: necesita %3 mm.")
                             .arg(e.nombre.isEmpty() ? e.campo : e.nombre)
                             .arg(e.rect.width(), 0, 'f', 1)
                             .arg((modulos + 2 * MotorInforme::ZonaQuietaCode128) *
                                      MotorInforme::ModuloMinimoCode128Mm, 0, 'f', 1)}};
        const double ancho = modulos * o.modulo;
        const double libre = e.rect.width() - ancho;
        const int h = e.alineacion & Qt::AlignHorizontal_Mask;
        const double x = h & Qt::AlignRight ? libre - MotorInforme::ZonaQuietaCode128 * o.modulo
                         : h & Qt::AlignHCenter ? libre / 2
                                                : MotorInforme::ZonaQuietaCode128 * o.modulo;
        o.rect = QRectF(o.rect.x() + x, o.rect.y(), ancho, o.rect.height());
    }

    QString Formatear(const QString& v, const QString& formato) const {
        return formato.isEmpty() ? v : MotorInforme::Formatear(v, formato);
    }

    const DefinicionInforme& d_;
    const DatosInforme& datos_;
    const EventoBanda& evento_;
    QHash<QString, QString> formulas_;
    QHash<QString, qint64> sumas_, sumasPagina_;   // whole ten-thousandths: report and page
    QSet<QString> sumados_;
    QList<PaginaInforme> paginas_;
    double y_ = 0, fondo_ = 0, inicioCuerpo_ = 0;
};
}

QStringList PaginaInforme::textos() const {
    QStringList r;
    for (const OperacionDibujo& o : operaciones)
        if (o.clase == OperacionDibujo::Texto)
            r.append(o.texto);
    return r;
}

const OperacionDibujo* PaginaInforme::buscar(const QString& elemento) const {
    for (const OperacionDibujo& o : operaciones)
        if (o.elemento == elemento)
            return &o;
    return nullptr;
}

namespace {
// Texts are measured at a hundred pixels a millimetre, where whole pixel sizes
// and hinting no longer move a width: the nominal size the layout promises.
constexpr double EscalaMedida = 100.0;
constexpr double HolguraMm = 0.01;

int PixelesMedida(double puntos) {
    return std::max(1, static_cast<int>(std::lround(puntos * 25.4 / 72.0 * EscalaMedida)));
}

// Raised whenever the program changes which fonts the families name: the
// metrics kept before then are dropped.
std::atomic<int> generacionFuentes{0};

// A font's metrics and the advances of the Latin-1 characters, each taken the
// first time a text needs it (NaN until then).
struct MetricasFuente {
    QFontMetricsF m;
    std::array<double, 256> avances;
    explicit MetricasFuente(const QFont& f) : m(f) { avances.fill(std::numeric_limits<double>::quiet_NaN()); }
};

// The metrics of each font, size and style a report uses, made once: building
// a font and its metrics costs more than measuring a text with them.
MetricasFuente& Fuente(const OperacionDibujo& o, int pixeles) {
    struct Clave {
        QString familia;
        int pixeles;
        bool negrita, cursiva;
        bool operator==(const Clave&) const = default;
    };
    struct Hash {
        size_t operator()(const Clave& c) const {
            return qHash(c.familia) ^ (size_t(c.pixeles) << 2) ^ (c.negrita ? 1u : 0u) ^ (c.cursiva ? 2u : 0u);
        }
    };
    thread_local std::unordered_map<Clave, MetricasFuente, Hash> cache;
    thread_local int generacion = -1;
    if (generacion != generacionFuentes.load()) {
        cache.clear();
        generacion = generacionFuentes.load();
    }
    const Clave clave{o.fuente, pixeles, o.negrita, o.cursiva};
    auto it = cache.find(clave);
    if (it == cache.end()) {
        QFont f(o.fuente);
        f.setPixelSize(pixeles);
        f.setBold(o.negrita);
        f.setItalic(o.cursiva);
        f.setHintingPreference(QFont::PreferNoHinting);
        it = cache.emplace(clave, MetricasFuente(f)).first;
    }
    return it->second;
}
const QFontMetricsF& Metricas(const OperacionDibujo& o, int pixeles) { return Fuente(o, pixeles).m; }

// The sum of the advances of a one-line Latin-1 text, without shaping it:
// kerning only narrows such a text by little, and never widens it by as much
// as SobreSuma, so a sum that leaves that much room proves the text fits.
// nullopt for a text with other characters or a line break.
constexpr double SobreSuma = 0.02;
std::optional<double> SumaAvances(MetricasFuente& f, const QString& texto) {
    double suma = 0;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= 256 || u < 0x20)
            return std::nullopt;
        double& a = f.avances[u];
        if (std::isnan(a))
            a = f.m.horizontalAdvance(c);
        suma += a;
    }
    return suma;
}

// The lines of a wrapped text at the engine's own resolution, `m`: broken
// between words only (an amount, a date or a code is never split), each as
// many words as the rectangle's width holds. nullopt when a word alone is
// wider than a line. The layout proves these lines fit and the painter draws
// these same lines, so a device's font, a hair wider, never breaks them anew.
std::optional<QStringList> Lineas(const OperacionDibujo& o, const QFontMetricsF& m) {
    const double ancho = (o.rect.width() + HolguraMm) * EscalaMedida;
    static const QRegularExpression saltos(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}]"));
    static const QRegularExpression palabras(QStringLiteral("\\S+"));
    QStringList lineas;
    for (const QString& parrafo : o.texto.split(saltos)) {
        qsizetype desde = -1, hasta = -1;   // the words of the line so far
        for (auto it = palabras.globalMatch(parrafo); it.hasNext();) {
            const auto palabra = it.next();
            if (desde >= 0 && m.horizontalAdvance(parrafo.mid(desde, palabra.capturedEnd() - desde)) <= ancho) {
                hasta = palabra.capturedEnd();
                continue;
            }
            if (m.horizontalAdvance(palabra.captured()) > ancho)
                return std::nullopt;
            if (desde >= 0)
                lineas << parrafo.mid(desde, hasta - desde);
            desde = palabra.capturedStart();
            hasta = palabra.capturedEnd();
        }
        lineas << (desde >= 0 ? parrafo.mid(desde, hasta - desde) : QString());
    }
    return lineas;
}

// The text as it is drawn: a wrapped one on the lines the layout broke it into.
QString TextoDibujado(const OperacionDibujo& o) {
    if (!o.ajustar)
        return o.texto;
    const std::optional<QStringList> lineas = Lineas(o, Metricas(o, PixelesMedida(o.puntos)));
    return lineas ? lineas->join(u'\n') : o.texto;
}

// The width of an unwrapped text: its widest line when it holds line breaks.
double AnchoLinea(const QFontMetricsF& m, const QString& texto) {
    if (texto.contains(u'\n') || texto.contains(u'\r') || texto.contains(QChar::LineSeparator))
        return m.boundingRect(QRectF(0, 0, 1e7, 1e7), Qt::AlignLeft | Qt::AlignTop, texto).width();
    return m.horizontalAdvance(texto);
}

// Whether the text fits its rectangle at `puntos`, in the wrap `o` asks for.
bool CabeA(const OperacionDibujo& o, double puntos) {
    const int pixeles = PixelesMedida(puntos);
    const QFontMetricsF& m = Metricas(o, pixeles);
    const double ancho = o.rect.width() * EscalaMedida, holgura = HolguraMm * EscalaMedida;
    if (!o.ajustar)
        return AnchoLinea(m, o.texto) <= ancho + holgura;
    // Each line is no wider than the rectangle; together they are no taller.
    const std::optional<QStringList> lineas = Lineas(o, m);
    if (!lineas)
        return false;
    const QRectF medido = m.boundingRect(QRectF(0, 0, ancho, 1e7), Qt::AlignLeft | Qt::AlignTop, lineas->join(u'\n'));
    return medido.height() <= o.rect.height() * EscalaMedida + holgura;
}
}   // namespace

namespace MotorInforme {
bool TextoCabe(const OperacionDibujo& o) { return CabeA(o, o.puntos); }

QRectF AreaTexto(const OperacionDibujo& o) {
    if (o.fuente == QLatin1String("Code128"))
        return o.rect;
    const QFontMetricsF& m = Metricas(o, PixelesMedida(o.puntos));
    const QRectF r(o.rect.topLeft() * EscalaMedida, o.rect.size() * EscalaMedida);
    const QRectF area = m.boundingRect(r, o.alineacion, TextoDibujado(o));
    return {area.topLeft() / EscalaMedida, area.size() / EscalaMedida};
}

bool AjustarTexto(OperacionDibujo& o) {
    if (o.texto.isEmpty())
        return true;
    const double nominal = o.puntos, piso = std::min(nominal, PuntosMinimos);
    if (!o.ajustar) {
        // One measure at the nominal size (the characters' advances, or the
        // shaped text when they leave no room to spare); the width scales with
        // the size, so the size it needs is known without measuring again.
        MetricasFuente& fuente = Fuente(o, PixelesMedida(nominal));
        const double disponible = (o.rect.width() + HolguraMm) * EscalaMedida;
        if (const std::optional<double> suma = SumaAvances(fuente, o.texto); suma && *suma * (1 + SobreSuma) <= disponible)
            return true;
        const double ancho = AnchoLinea(fuente.m, o.texto);
        if (ancho <= disponible)
            return true;
        // Whole pixel sizes move a width a hair: the size found is measured to
        // be sure, and a tenth of a point less taken while it does not fit.
        for (double puntos = std::floor(nominal * disponible / ancho * 10.0) / 10.0; puntos >= piso - 1e-9;
             puntos -= 0.1)
            if (CabeA(o, puntos)) {
                o.puntos = puntos;
                return true;
            }
    }
    // On more than one line, where the element is tall enough: the largest
    // size, by half points down to the floor, whose lines it holds.
    OperacionDibujo enLineas = o;
    enLineas.ajustar = true;
    for (double puntos = nominal;; puntos = std::max(piso, puntos - 0.5)) {
        if (CabeA(enLineas, puntos)) {
            o.ajustar = true;
            o.puntos = puntos;
            return true;
        }
        if (puntos <= piso)
            return false;
    }
}

bool Maquetar(const DefinicionInforme& definicion, const DatosInforme& datos, const EventoBanda& evento,
              QList<PaginaInforme>& paginas, ErrorInforme& error) {
    try {
        Maquetador m(definicion, datos, evento);
        paginas = m.maquetar();
        return true;
    } catch (const Fallo& f) {
        error = f.error;
        return false;
    }
}

QString Formatear(const QVariant& valor, const QString& formato) {
    if (formato.isEmpty() || !valor.isValid() || valor.isNull() ||
        (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty()))
        return textoPlano(valor);
    const QString f = formato;
    if (const auto logico = formatoLogico(valor, f))
        return *logico;
    if (f.contains(QLatin1String("dd")) || f.contains(QLatin1String("yy"))) {
        const auto d = comoFecha(valor);
        return d ? formatoFecha(*d, f) : textoPlano(valor);
    }
    const auto leido = comoNumero(valor);
    if (!leido)
        return textoPlano(valor);
    return formatoNumero(*leido, std::nullopt, f);
}

QString FormatearDiezmilesimos(qint64 diezmilesimos, const QString& formato) {
    const double numero = static_cast<double>(diezmilesimos) / 10000.0;
    if (formato.isEmpty())
        return textoNumero(numero);
    return formatoNumero(numero, diezmilesimos, formato);
}

qint64 Diezmilesimos(double x) {
    return std::llround(x * 10000.0);
}
}

namespace {
// A number written with a numeric pattern; `exacto`, when given, is the value's
// exact count of ten-thousandths.
QString formatoNumero(double numero, std::optional<qint64> exacto, const QString& f) {
    static const QRegularExpression mascara(QStringLiteral("^[#]+([^#0.,][#]+)+$"));
    if (mascara.match(f).hasMatch()) {   // digit mask such as a CUIT "##-########-#"
        QString digitos = textoNumero(std::round(numero));
        const int huecos = static_cast<int>(f.count(u'#'));
        digitos = digitos.rightJustified(huecos, u'0');
        QString r;
        int i = 0;
        for (QChar c : f)
            r += c == u'#' ? digitos[i++] : c;
        return r;
    }
    // The pattern's "," and "." are placeholders (VB style); the text carries
    // the symbols in use.
    const int punto = static_cast<int>(f.indexOf(u'.'));
    const QString parteEntera = punto >= 0 ? f.left(punto) : f;
    const int decimales = punto >= 0 ? static_cast<int>(f.size() - punto - 1) : 0;
    const int minimo = static_cast<int>(parteEntera.count(u'0'));
    QString enteros, fraccion;
    if (exacto || std::fabs(numero) < 9e14) {
        // On the value's whole ten-thousandths, halves away from zero, as the
        // amounts on screen: no binary fraction decides a printed digit.
        const qint64 d = std::llabs(exacto ? *exacto : MotorInforme::Diezmilesimos(numero));
        qint64 escala = 1;
        for (int i = decimales; i < 4; ++i)
            escala *= 10;
        const qint64 q = decimales >= 4 ? d : (d + escala / 2) / escala;
        qint64 potencia = 1;
        for (int i = 0; i < std::min(decimales, 4); ++i)
            potencia *= 10;
        enteros = QString::number(q / potencia);
        if (decimales > 0)
            fraccion = QString::number(q % potencia).rightJustified(std::min(decimales, 4), u'0') +
                       QString(std::max(0, decimales - 4), u'0');
    } else {
        const QString t = QString::number(std::fabs(numero), 'f', decimales);
        enteros = t.section(u'.', 0, 0);
        fraccion = decimales > 0 ? t.section(u'.', 1, 1) : QString();
    }
    if (enteros == QLatin1String("0") && minimo == 0)
        enteros.clear();
    enteros = enteros.rightJustified(minimo, u'0');
    if (parteEntera.contains(u','))
        enteros = agrupar(enteros, SimboloMilesNumerico());
    QString r = enteros + (decimales > 0 ? SimboloDecimalNumerico() + fraccion : QString());
    const bool cero = QString(enteros + fraccion).remove(u'0').isEmpty();
    if (numero < 0 && !cero)
        r.prepend(u'-');
    return r;
}
}

namespace {
// A one-bit picture (a barcode symbol) as a printer or PDF should get it: black
// on white in the palette the PDF writer keeps as one bit a pixel (any other
// goes out as a JPEG of 24-bit colour), and sharp however it is viewed.
// Viewers smooth a picture they enlarge less than about four times, which
// blurs the modules; one they enlarge more, or reduce, keeps its edges. So a
// bitmap that some viewer at 150 dpi would enlarge less than four times both
// ways is itself enlarged, by a whole factor, to 300 dots per inch.
QImage BitmapParaDocumento(const QImage& origen, const QSizeF& mm) {
    const int ancho = origen.width(), alto = origen.height();
    const double ppp = std::min(ancho / (mm.width() / 25.4), alto / (mm.height() / 25.4));
    const int factor = ppp <= 35.0 ? 1 : std::clamp(static_cast<int>(std::ceil(300.0 / ppp)), 1, 8);
    bool negro[2];
    for (int i = 0; i < 2; ++i)
        negro[i] = i < origen.colorCount() ? qGray(origen.color(i)) < 128 : i == 1;
    const QImage mono = origen.format() == QImage::Format_Mono ? origen : origen.convertToFormat(QImage::Format_Mono);
    QImage r(ancho * factor, alto * factor, QImage::Format_Mono);
    r.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < alto; ++y) {
        const uchar* fuente = mono.constScanLine(y);
        uchar* linea = r.scanLine(y * factor);
        std::memset(linea, 0, static_cast<size_t>(r.bytesPerLine()));
        for (int x = 0; x < ancho; ++x) {
            if (negro[(fuente[x >> 3] >> (7 - (x & 7))) & 1])
                continue;   // black is index 0, already there
            for (int i = x * factor, fin = i + factor; i < fin; ++i)
                linea[i >> 3] |= uchar(0x80 >> (i & 7));
        }
        for (int j = 1; j < factor; ++j)
            std::memcpy(r.scanLine(y * factor + j), linea, static_cast<size_t>(r.bytesPerLine()));
    }
    return r;
}

bool EsDocumento(const QPainter& p) {
    if (p.device() && p.device()->devType() == QInternal::Printer)
        return true;
    return p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf;
}
}

namespace MotorInforme {

void Pintar(QPainter& p, const PaginaInforme& pagina, double k) {
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Pictures are never recompressed as JPEG: a symbol's modules must keep their edges.
    p.setRenderHint(QPainter::LosslessImageRendering, true);
    const bool documento = EsDocumento(p);
    QFont fuente;
    const OperacionDibujo* fuenteDe = nullptr;   // the text whose font the painter holds
    int pixelesFuente = 0;
    for (const OperacionDibujo& o : pagina.operaciones) {
        const QRectF r(o.rect.x() * k, o.rect.y() * k, o.rect.width() * k, o.rect.height() * k);
        switch (o.clase) {
        case OperacionDibujo::Texto: {
            // Consecutive texts mostly share their font: it is made and set only when it changes.
            const int pixeles = std::max(1, static_cast<int>(std::lround(o.puntos * 25.4 / 72.0 * k)));
            if (!fuenteDe || fuenteDe->fuente != o.fuente || pixelesFuente != pixeles ||
                fuenteDe->negrita != o.negrita || fuenteDe->cursiva != o.cursiva) {
                fuente = QFont(o.fuente);
                fuente.setPixelSize(pixeles);
                fuente.setBold(o.negrita);
                fuente.setItalic(o.cursiva);
                p.setFont(fuente);
                fuenteDe = &o;
                pixelesFuente = pixeles;
            }
            QFont f = fuente;
            p.setPen(Qt::black);
            // The layout proved the text fits at its nominal size; a device's
            // whole-pixel font may be a hair wider, and must not cut it.
            const int banderas = o.alineacion | Qt::TextDontClip;
            if (o.fuente == QLatin1String("Code128")) {
                // Bars fill the element from its top, whatever the font's line
                // spacing, and are stretched across to the laid-out module width.
                f.setHintingPreference(QFont::PreferNoHinting);
                p.setFont(f);
                fuenteDe = nullptr;   // the painter's font is no longer the one kept
                const double natural = QFontMetricsF(f, p.device()).horizontalAdvance(o.texto);
                p.save();
                p.translate(r.left(), r.top() + r.height() * 0.8);
                if (o.modulo > 0 && natural > 0)
                    p.scale(r.width() / natural, 1);
                p.drawText(QPointF(0, 0), o.texto);
                p.restore();
            } else {
                // A wrapped text on the layout's lines: the device's font does not break them again.
                p.drawText(r, banderas, TextoDibujado(o));
            }
            break;
        }
        case OperacionDibujo::Linea:
            p.setPen(QPen(Qt::black, std::max(1.0, o.grosor * k)));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case OperacionDibujo::Caja:
            p.setPen(QPen(Qt::black, std::max(1.0, o.grosor * k)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case OperacionDibujo::Imagen: {
            if (r.isEmpty())
                break;
            // The bitmap goes to the device as it is and the device scales it
            // into the rectangle without smoothing: every module of a symbol
            // stays sharp, and a PDF carries the small bitmap, not a copy
            // enlarged to the printer's dots.
            if (documento && o.imagen.depth() == 1)
                p.drawImage(r, BitmapParaDocumento(o.imagen, o.rect.size()));
            else
                p.drawImage(r, o.imagen);
            break;
        }
        }
    }
    p.restore();
}

QImage Imagen(const PaginaInforme& pagina, double k) {
    QImage img(QSizeF(pagina.tamano * k).toSize(), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    Pintar(p, pagina, k);
    return img;
}

void RegistrarFuentesPlantillas() {
    static const bool hecho = [] {
        const std::pair<const char*, const char*> pares[] = {
            {"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"}, {"Courier New", "Liberation Mono"}};
        const QStringList familias = QFontDatabase::families();
        for (const auto& [plantilla, liberation] : pares)
            if (!familias.contains(QString::fromLatin1(plantilla)) && familias.contains(QString::fromLatin1(liberation)))
                QFont::insertSubstitution(QString::fromLatin1(plantilla), QString::fromLatin1(liberation));
        ++generacionFuentes;
        return true;
    }();
    (void)hecho;
}

int ModulosCode128(const QString& texto) {
    int n = 0;
    for (QChar c : texto)
        n += c == u'~' ? 13 : 11;   // the stop carries the final bar
    return n;
}

bool AsegurarFuenteCode128(const QString& carpeta) {
    if (QFontDatabase::families().contains(QStringLiteral("Code128")))
        return true;
    for (const QString& c : {carpeta, carpeta + QStringLiteral("/..")}) {
        const QString ruta = QDir(c).filePath(QStringLiteral("Code128.ttf"));
        if (QFile::exists(ruta) && QFontDatabase::addApplicationFont(ruta) >= 0) {
            ++generacionFuentes;
            return true;
        }
    }
    return false;
}
}
