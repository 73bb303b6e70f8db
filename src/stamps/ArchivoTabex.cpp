#include "stamps/ArchivoTabex.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importe.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "core/calendario/Calendario.h"
#include "stamps/DeclaracionSellos.h"
#include "stamps/RutinasSellos.h"

namespace {

enum class Clase {
    Texto,      // RellenarDerecha: blanks up to the width or cut; Null is blanks
    Fecha,      // yyyymmdd; Null is eight blanks
    Centavos,   // integer part of 100 x the amount
    Tasa,       // integer part of 100 x the rate
    Numero,     // zero-padded; Null is zeros
};

struct Campo {
    const char* columna;
    int ancho;
    Clase clase;
};

// A field of a layout with its name made once, for the statement and for a refusal.
struct CampoNombrado : Campo {
    QString nombre;
    CampoNombrado(const char* c, int a, Clase k) : Campo{c, a, k}, nombre(QString::fromLatin1(c)) {}
};

struct Layout {
    const char* prefijo;
    const char* tabla;
    int largo;
    QList<CampoNombrado> campos;
    const char* condicion;   // after "nCuit = ?"; binds the period (a number, or the month's first day and the next's)
    const char* orden;
};

const Layout& Definicion(LayoutTabex layout) {
    static const Layout escribanos{
        "RetSellE", "SellEscr", 232,
        {{"cEscritura", 6, Clase::Texto}, {"cFolio", 6, Clase::Texto}, {"nDia", 2, Clase::Numero},
         {"cCodNat", 10, Clase::Texto}, {"cEncuadre", 50, Clase::Texto}, {"fOtorgam", 8, Clase::Fecha},
         {"cLugOtor", 20, Clase::Texto}, {"nImpDoc", 11, Clase::Centavos}, {"nMonto", 11, Clase::Centavos},
         {"nTipoCalc", 1, Clase::Numero}, {"nAlicuota", 6, Clase::Tasa}, {"nImpuesto", 11, Clase::Centavos},
         {"cObser", 50, Clase::Texto}, {"nTipoOper", 1, Clase::Numero}, {"nFojas", 11, Clase::Centavos},
         {"nTotImpu", 11, Clase::Centavos}},
        "nPeriRet = ?", "nPeriRet, cEscritura, cFolio, nDia, nTipoOper"};
    static const Layout automotores{
        "RetSellA", "SellAuto", 289,
        {{"fOtorgam", 8, Clase::Fecha}, {"nRecibo", 12, Clase::Numero}, {"cDominio", 10, Clase::Texto},
         {"cMarca", 26, Clase::Texto}, {"cModelo", 46, Clase::Texto}, {"cTipo", 26, Clase::Texto},
         {"nAno", 4, Clase::Numero}, {"nImpPact", 11, Clase::Centavos}, {"nTasacion", 11, Clase::Centavos},
         {"nAlicuota", 6, Clase::Tasa}, {"fPercep", 8, Clase::Fecha}, {"nImpuesto", 11, Clase::Centavos},
         {"nRecargo", 11, Clase::Centavos}, {"cObserv", 50, Clase::Texto}, {"nFojas", 11, Clase::Centavos},
         {"nTotImpu", 11, Clase::Centavos}, {"cCodNat", 10, Clase::Texto}},
        "fPercep >= ? AND fPercep < ? AND (nAnulado IS NULL OR nAnulado <> 1)", "nRecibo"};
    static const Layout varios{
        "RetSellV", "SellVros", 173,
        {{"cCodNat", 10, Clase::Texto}, {"IdSello", 20, Clase::Texto}, {"fFecSello", 8, Clase::Fecha},
         {"nSecuen", 2, Clase::Numero}, {"cEncuadre", 50, Clase::Texto}, {"cApyNom", 25, Clase::Texto},
         {"nTipoDoc", 1, Clase::Numero}, {"nNroDoc", 11, Clase::Numero}, {"nMonto", 11, Clase::Centavos},
         {"nTipoCalc", 1, Clase::Numero}, {"nAlicuota", 6, Clase::Tasa}, {"nImpuesto", 11, Clase::Centavos}},
        "fFecSello >= ? AND fFecSello < ?", "fFecSello, IdSello, nSecuen"};
    switch (layout) {
    case LayoutTabex::Escribanos: return escribanos;
    case LayoutTabex::Automotores: return automotores;
    case LayoutTabex::Varios: break;
    }
    return varios;
}

// How a record is named in a refusal: by its key, as the user finds it in its window.
QString Clave(LayoutTabex layout, const Registros& filas, int fila) {
    const auto v = [&](const char* c) { return filas.valor(fila, QString::fromLatin1(c)).toString(); };
    switch (layout) {
    case LayoutTabex::Escribanos:
        return QStringLiteral("la escritura «%1», folio «%2», día %3").arg(v("cEscritura"), v("cFolio"), v("nDia"));
    case LayoutTabex::Automotores:
        return QStringLiteral("el recibo %1").arg(v("nRecibo"));
    case LayoutTabex::Varios:
        break;
    }
    return QStringLiteral("el sello «%1» del %2, secuencia %3")
        .arg(v("IdSello"), FechaDeValor(filas.valor(fila, QStringLiteral("fFecSello"))).toString(QStringLiteral("dd/MM/yyyy")),
             v("nSecuen"));
}

// A whole number of a column; a fraction is not a number of these fields.
std::optional<qlonglong> Entero(const QVariant& v, const QString& campo) {
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || v.toDouble() != static_cast<double>(n))
        throw ErrorCampoFijo(QStringLiteral("El campo %1 («%2») no es un número entero.").arg(campo, v.toString()),
                             campo);
    return n;
}

// An amount or rate of a column, exactly. What the exact type cannot hold (a
// value beyond its range, not finite, a text that is no number) is refused:
// written as zeros it would pass for an amount of nothing.
Importe Cantidad(const QVariant& v, const QString& campo) {
    if (v.isNull())
        return {};
    const std::optional<Importe> i =
        v.typeId() == QMetaType::QString ? Importe::Leer(v.toString()) : Importe::DesdeRealExacto(v.toDouble());
    if (!i)
        throw ErrorCampoFijo(
            QStringLiteral("El campo %1 («%2») no es un importe que se pueda escribir.").arg(campo, v.toString()),
            campo);
    return *i;
}

// Whether a text is its own Windows-1252 bytes, one per character: ASCII and
// the Latin-1 letters, which the code page holds at the same numbers.
bool MismoEnCp1252(const QString& t) {
    for (const QChar c : t)
        if (c.unicode() >= 0x80 && (c.unicode() < 0xA0 || c.unicode() > 0xFF))
            return false;
    return true;
}

// A stored date as FechaDeValor reads it; the plain "yyyy-mm-dd…" text that the
// program stores is read in place, anything else as FechaDeValor does.
QDate FechaIso(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) {
        const QString& t = *static_cast<const QString*>(v.constData());
        const auto digito = [&](int i) { return t.at(i).unicode() >= u'0' && t.at(i).unicode() <= u'9'; };
        if (t.size() == 10 && t.at(4) == u'-' && t.at(7) == u'-' && digito(0) && digito(1) && digito(2) && digito(3) &&
            digito(5) && digito(6) && digito(8) && digito(9)) {
            const auto n = [&](int i, int k) {
                int x = 0;
                for (int j = i; j < i + k; ++j)
                    x = x * 10 + (t.at(j).unicode() - u'0');
                return x;
            };
            return QDate(n(0, 4), n(5, 2), n(8, 2));
        }
    }
    return FechaDeValor(v);
}

void Escribir(RegistroFijo& r, const CampoNombrado& c, const QVariant& v) {
    const QString& campo = c.nombre;
    switch (c.clase) {
    case Clase::Texto: {
        // Cut as RellenarDerecha cuts; the blanks up to the width are the writer's, which refuses
        // a character the code page lacks, so each character is the one byte it becomes.
        QString t = v.isNull() ? QString() : v.toString();
        if (t.size() > c.ancho)
            t.truncate(c.ancho);
        r.Texto(t, c.ancho, campo);
        return;
    }
    case Clase::Fecha: {
        const QDate d = FechaIso(v);
        if (!d.isValid() && !v.isNull() && !v.toString().trimmed().isEmpty())
            throw ErrorCampoFijo(QStringLiteral("El campo %1 («%2») no es una fecha.").arg(campo, v.toString()),
                                 campo);
        r.Fecha(d, campo, u' ');
        return;
    }
    case Clase::Centavos:
    case Clase::Tasa:
        // Exact: 19,99 is 1999 cents, which 19.99 * 100 on a double is not.
        r.Centavos(Cantidad(v, campo).Centavos(Redondeo::Truncar), c.ancho, campo);
        return;
    case Clase::Numero:
        r.Numero(Entero(v, campo), c.ancho, campo);
        return;
    }
}

// The same, read in place from the engine: the kinds the program stores (whole
// numbers, amounts, ISO dates, ASCII texts) are written straight from its
// values; any other value goes through Escribir, so the line is the same.
void Escribir(RegistroFijo& r, const CampoNombrado& c, const FilaCruda& fila, int columna) {
    const FilaCruda::Clase k = fila.ClaseDe(columna);
    switch (c.clase) {
    case Clase::Texto:
        if (k == FilaCruda::Clase::Nulo) {
            r.Texto(QLatin1StringView(), c.ancho, c.nombre);
            return;
        }
        if (k == FilaCruda::Clase::Texto) {
            const QByteArrayView t = fila.Texto(columna);
            if (std::all_of(t.begin(), t.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
                r.Texto(QLatin1StringView(t.data(), std::min<qsizetype>(t.size(), c.ancho)), c.ancho, c.nombre);
                return;
            }
        }
        break;
    case Clase::Fecha:
        if (k == FilaCruda::Clase::Nulo) {
            r.Fecha(QDate(), c.nombre, u' ');
            return;
        }
        if (k == FilaCruda::Clase::Texto) {
            const QByteArrayView t = fila.Texto(columna);
            const auto digito = [&](int i) { return t[i] >= '0' && t[i] <= '9'; };
            if (t.size() == 10 && t[4] == '-' && t[7] == '-' && digito(0) && digito(1) && digito(2) && digito(3) &&
                digito(5) && digito(6) && digito(8) && digito(9)) {
                const auto n = [&](int i, int largo) {
                    int x = 0;
                    for (int j = i; j < i + largo; ++j)
                        x = x * 10 + (t[j] - '0');
                    return x;
                };
                const QDate d(n(0, 4), n(5, 2), n(8, 2));
                if (d.isValid()) {
                    r.Fecha(d, c.nombre, u' ');
                    return;
                }
            }
        }
        break;
    case Clase::Centavos:
    case Clase::Tasa:
        if (k == FilaCruda::Clase::Nulo || k == FilaCruda::Clase::Entero || k == FilaCruda::Clase::Real) {
            const double x = k == FilaCruda::Clase::Nulo    ? 0.0
                             : k == FilaCruda::Clase::Entero ? static_cast<double>(fila.Entero(columna))
                                                            : fila.Real(columna);
            if (const std::optional<Importe> i = Importe::DesdeRealExacto(x)) {
                r.Centavos(i->Centavos(Redondeo::Truncar), c.ancho, c.nombre);
                return;
            }
        }
        break;
    case Clase::Numero:
        if (k == FilaCruda::Clase::Nulo) {
            r.Numero(std::nullopt, c.ancho, c.nombre);
            return;
        }
        if (k == FilaCruda::Clase::Entero) {
            r.Numero(fila.Entero(columna), c.ancho, c.nombre);
            return;
        }
        break;
    }
    Escribir(r, c, fila.Valor(columna));
}

void Escribir(RegistroFijo& r, const CampoNombrado& c, const QVariantList& fila, int columna) {
    Escribir(r, c, fila.at(columna));
}

// A row's values, for naming its record in a refusal.
QVariantList Valores(const QVariantList& fila, int) { return fila; }

QVariantList Valores(const FilaCruda& fila, int columnas) {
    QVariantList v;
    v.reserve(columnas);
    for (int i = 0; i < columnas; ++i)
        v << fila.Valor(i);
    return v;
}

}  // namespace

QString PrefijoTabex(LayoutTabex layout) { return QString::fromLatin1(Definicion(layout).prefijo); }

int LargoTabex(LayoutTabex layout) { return Definicion(layout).largo; }

QString NombreArchivoTabex(LayoutTabex layout, const QString& cuitConGuiones, int anio, int mes) {
    return PrefijoTabex(layout) + cuitConGuiones + QStringLiteral("%1%2.txt").arg(mes, 2, 10, QLatin1Char('0')).arg(anio, 4, 10, QLatin1Char('0'));
}

namespace {

// The statement of the period's rows and its values.
std::pair<QString, QVariantList> ConsultaTabex(const Layout& l, LayoutTabex layout, qint64 cuit, int anio, int mes) {
    QStringList columnas{CitarIdentificador(QStringLiteral("nCuit"))};
    for (const CampoNombrado& c : l.campos)
        columnas << CitarIdentificador(c.nombre);
    QVariantList params{cuit};
    if (layout == LayoutTabex::Escribanos) {
        params << anio * 100 + mes;
    } else {
        // The month as a range of stored dates, so the agent's date index serves.
        const QDate desde(anio, mes, 1);
        params << desde.toString(Qt::ISODate) << desde.addMonths(1).toString(Qt::ISODate);
    }
    return {QStringLiteral("SELECT %1 FROM %2 WHERE nCuit = ? AND %3 ORDER BY %4")
                .arg(columnas.join(QStringLiteral(", ")), CitarIdentificador(QString::fromLatin1(l.tabla)),
                     QString::fromLatin1(l.condicion), QString::fromLatin1(l.orden)),
            params};
}

// Writes the lines of rows of one layout; each column is found once by its name, not once a row.
class EscritorTabex {
public:
    EscritorTabex(LayoutTabex layout, const QStringList& campos, int anio, int mes)
        : layout_(layout), l_(Definicion(layout)), campos_(campos), anio_(anio), mes_(mes) {
        columnaCuit_ = Columna(Cuit());
        columnas_.reserve(l_.campos.size());
        for (const CampoNombrado& c : l_.campos)
            columnas_ << Columna(c.nombre);
    }

    // A row as a list of values or as the engine's row in place.
    template <typename Fila>
    QByteArray Linea(const Fila& fila) const {
        static const QString kAnio = QStringLiteral("año"), kMes = QStringLiteral("mes");
        try {
            RegistroFijo r;
            r.Reservar(l_.largo).Numero(anio_, 4, kAnio).Numero(mes_, 2, kMes);
            Escribir(r, cuit_, fila, columnaCuit_);
            for (qsizetype k = 0; k < l_.campos.size(); ++k)
                Escribir(r, l_.campos.at(k), fila, columnas_.at(k));
            QByteArray linea = MismoEnCp1252(r.texto()) ? r.texto().toLatin1() : TextoCp1252(r.texto());
            if (linea.size() != l_.largo)   // the table above is the layout: a wrong sum is this code's fault
                throw ErrorCampoFijo(QStringLiteral("La línea tiene %1 caracteres en vez de %2.").arg(linea.size()).arg(l_.largo));
            return linea;
        } catch (const ErrorCampoFijo& e) {
            Registros una;
            una.campos = campos_;
            una.filas << Valores(fila, int(campos_.size()));
            throw ErrorCampoFijo(QStringLiteral("No se puede escribir %1: %2").arg(Clave(layout_, una, 0), e.Texto()));
        }
    }

private:
    static const QString& Cuit() {
        static const QString c = QStringLiteral("nCuit");
        return c;
    }
    int Columna(const QString& nombre) const {
        for (int i = 0; i < campos_.size(); ++i)
            if (campos_.at(i).compare(nombre, Qt::CaseInsensitive) == 0)
                return i;
        throw ExcepcionBD(ErrBD::ElementoNoEncontrado, DescripcionErrorBD(ErrBD::ElementoNoEncontrado, nombre));
    }
    LayoutTabex layout_;
    const Layout& l_;
    QStringList campos_;
    int anio_, mes_;
    int columnaCuit_ = -1;
    QList<int> columnas_;
    // The agent's number, written as the layout's whole numbers are.
    const CampoNombrado cuit_{"nCuit", 11, Clase::Numero};
};

}  // namespace

Registros FilasTabex(BaseDatos& bd, LayoutTabex layout, qint64 cuit, int anio, int mes) {
    const auto [sql, params] = ConsultaTabex(Definicion(layout), layout, cuit, anio, mes);
    return bd.Consultar(sql, params);
}

QList<QByteArray> LineasTabex(LayoutTabex layout, const Registros& filas, int anio, int mes) {
    QList<QByteArray> lineas;
    if (filas.vacio())
        return lineas;
    lineas.reserve(filas.cantidad());
    const EscritorTabex escritor(layout, filas.campos, anio, mes);
    for (const QVariantList& fila : filas.filas)
        lineas.append(escritor.Linea(fila));
    return lineas;
}

QList<QByteArray> LineasTabexDe(BaseDatos& bd, LayoutTabex layout, qint64 cuit, int anio, int mes) {
    const auto [sql, params] = ConsultaTabex(Definicion(layout), layout, cuit, anio, mes);
    QList<QByteArray> lineas;
    std::optional<EscritorTabex> escritor;
    bd.RecorrerCrudo(sql, params, [&](const QStringList& campos, const FilaCruda& fila) {
        if (!escritor)
            escritor.emplace(layout, campos, anio, mes);
        lineas.append(escritor->Linea(fila));
        return true;
    });
    return lineas;
}

bool PeriodoAdmitidoTabex(BaseDatos& bd, qint64 cuit, int periodo) {
    const std::optional<EstadoSellos> estado = LeerEstadoSellos(bd, cuit);
    if (!estado || estado->estado <= 0 || estado->periodo != periodo)
        return false;
    return HayDeclaracionDelPeriodo(bd, cuit, periodo);
}
