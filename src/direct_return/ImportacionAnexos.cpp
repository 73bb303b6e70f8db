#include "direct_return/ImportacionAnexos.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "core/ayudantes/Cuit.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "platform/db/BaseDatos.h"

namespace {

constexpr int kLargoNombre = 23;   // CUIT with its separators, MMYYYY and the extension
constexpr int kLargoLinea = 33;
// The line counter is a 16-bit integer: a file holds at most this many lines.
constexpr int kMaximoLineas = 32767;

// Run-time error numbers the user is shown.
constexpr int kErrDesborde = 6;
constexpr int kErrTipos = 13;
constexpr int kErrNoEncontrado = 53;
constexpr int kErrAcceso = 75;

// A whole number, signs and surrounding blanks allowed, as the files' numeric fields come.
std::optional<qint64> Numero(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        const bool signo = i == 0 && (c == u'+' || c == u'-') && t.size() > 1;
        if (!signo && (c < u'0' || c > u'9')) return std::nullopt;
    }
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return n;
}

// Lines end in CR LF; a lone CR or LF ends one too. The end of the last line may be missing.
QList<QByteArray> Lineas(const QByteArray& b) {
    QList<QByteArray> r;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const char c = b.at(i);
        if (c != '\r' && c != '\n') continue;
        r.append(b.mid(inicio, i - inicio));
        if (c == '\r' && i + 1 < b.size() && b.at(i + 1) == '\n') ++i;
        inicio = i + 1;
    }
    if (inicio < b.size()) r.append(b.mid(inicio));
    return r;
}

QString NumeroLinea(int linea) { return QString::number(linea).rightJustified(4, u'0'); }

QString Letra(const QString& tipo) { return tipo.left(1).toUpper(); }

// YYYYMM of MMYYYY.
int PeriodoAAAAMM(const QString& mmaaaa) { return (mmaaaa.right(4) + mmaaaa.left(2)).toInt(); }

}  // namespace

QString TipoDelNombre(const QString& nombre) {
    const QString t = nombre.left(3).toUpper();
    return t == u"RET" || t == u"PER" ? t : QString();
}

QString CuitDelNombre(const QString& nombre) {
    if (nombre.size() < kLargoNombre) return {};
    const QString f = nombre.right(kLargoNombre);
    return f.mid(0, 2) + f.mid(3, 8) + f.mid(12, 1);
}

QString PeriodoDelNombre(const QString& nombre) {
    if (nombre.size() < kLargoNombre) return {};
    return nombre.right(kLargoNombre).mid(13, 6);
}

QString TextoError(int codigo) {
    switch (codigo) {
    case 0: return QStringLiteral("Sin Errores.");
    case 1: return QStringLiteral("Nombre de archivo inválido.");
    case 2: return QStringLiteral("CUIT del contribuyente diferente al del rótulo del archivo.");
    case 3: return QStringLiteral("El Contribuyente no está dado de alta.");
    case 4: return QStringLiteral("Contribuyente no se puede autopercibir o autoretener.");
    case 5: return QStringLiteral("CUIT inválido.");
    case 6: return QStringLiteral("Período invalido.");
    case 7: return QStringLiteral("Longitud de línea inválida.");
    case 8: return QStringLiteral("Monto inválido.");
    default: return QStringLiteral("Error desconocido.");
    }
}

bool ExisteContribuyenteAnexo(BaseDatos& bd, qint64 cuit, const QString& tipoCont) {
    return !bd.ConsultarValor(QStringLiteral("SELECT 1 FROM \"0719Con\" WHERE UPPER(cTipoCont) = ? AND nCuit = ?"),
                              {tipoCont.toUpper(), cuit})
                .isNull();
}

QString FalloArchivoAnexo::Texto() const { return QStringLiteral("Error: %1\r%2").arg(numero).arg(descripcion); }

ImportacionAnexos::ImportacionAnexos(BaseDatos& bd, const QString& mesVentana, const QString& anoVentana)
    : bd_(bd), ano_(anoVentana) {
    // The month box's text formatted "00".
    const std::optional<qint64> mes = Numero(mesVentana);
    mes_ = mes ? QString::number(*mes).rightJustified(2, u'0') : mesVentana;
}

void ImportacionAnexos::Encabezado(const QDate& fecha, const QTime& hora) {
    const QLocale local = QLocale::system();
    Log(QStringLiteral("Importación de Anexos"));
    Log(QString(21, u'-'));
    Log(QString());
    Log(QString(70, u'='));
    Log(local.toString(fecha, QLocale::LongFormat) + QStringLiteral(". ") + local.toString(hora, QStringLiteral("hh:mm AP")));
    Log(QString(70, u'='));
    Log(QString());
}

void ImportacionAnexos::ErrorArchivo(int codigo) {
    Log(QStringLiteral("Error(%1) %2").arg(codigo).arg(TextoError(codigo)));
    ++errores_;
}

void ImportacionAnexos::ErrorLinea(int linea, int codigo) {
    // An invalid amount is written as a file error, without its line.
    if (codigo == 8) {
        ErrorArchivo(codigo);
        return;
    }
    Log(QStringLiteral("Línea [%1] Error(%2). %3").arg(NumeroLinea(linea)).arg(codigo).arg(TextoError(codigo)));
    ++errores_;
}

bool ImportacionAnexos::ContribuyenteDirecto(qint64 cuit) {
    // A file names one taxpayer on every line: one look-up serves them all.
    for (const auto& [c, existe] : consultados_)
        if (c == cuit) return existe;
    const bool existe = ExisteContribuyenteAnexo(bd_, cuit, QStringLiteral("D"));
    consultados_.append({cuit, existe});
    return existe;
}

std::optional<FalloArchivoAnexo> ImportacionAnexos::ImportarArchivo(const QString& ruta) {
    const QString nombre = QFileInfo(ruta).fileName();
    Log(nombre);
    Log(QString(nombre.size(), u'-'));
    const QString tipo = TipoDelNombre(nombre);
    const QString cuit = CuitDelNombre(nombre);
    const QString periodo = PeriodoDelNombre(nombre);
    if (!ValidarCuit(cuit) || tipo.isEmpty()) ErrorArchivo(1);
    if (mes_ != periodo.left(2) || ano_ != periodo.right(4)) ErrorArchivo(6);
    cuitUltimo_ = cuit;
    periodoUltimo_ = periodo;
    tipoUltimo_ = Letra(tipo);
    if (nombre.size() < kLargoNombre) {
        // Already counted as an invalid name: without the CUIT to compare, its lines say nothing.
        Log(QStringLiteral("El nombre del archivo no tiene el CUIT y el período del contribuyente: no se leyeron sus "
                           "líneas."));
        return std::nullopt;
    }

    // A failure that stops the reading is reported and counted, unless the line
    // it stopped at already counted one: a file read only in part stores nothing.
    auto fallo = [&](int numero, const QString& descripcion, int linea, bool contada) {
        Log(linea > 0 ? QStringLiteral("Línea [%1] %2").arg(NumeroLinea(linea), descripcion) : descripcion);
        if (!contada) ++errores_;
        return FalloArchivoAnexo{numero, descripcion};
    };

    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return fallo(f.exists() ? kErrAcceso : kErrNoEncontrado,
                     QStringLiteral("No se pudo leer el archivo %1: %2").arg(nombre, f.errorString()), 0, false);
    const QList<QByteArray> lineas = Lineas(f.readAll());
    f.close();

    const int periodoAAAAMM = PeriodoAAAAMM(periodo);
    const qint64 cuitNombre = cuit.toLongLong();
    int numero = 0;
    for (const QByteArray& bytes : lineas) {
        if (numero == kMaximoLineas)
            return fallo(kErrDesborde,
                         QStringLiteral("El archivo %1 tiene más de %2 líneas: no se leyó el resto.")
                             .arg(nombre)
                             .arg(kMaximoLineas),
                         numero + 1, false);
        ++numero;
        const QString linea = TextoDesdeCp1252(bytes);
        const int antes = errores_;
        if (linea.size() != kLargoLinea) {
            ErrorLinea(numero, 7);
            continue;
        }
        const QString contribuyente = linea.mid(0, 11);
        const QString agente = linea.mid(11, 11);
        if (contribuyente != cuit) ErrorLinea(numero, 2);
        try {
            const std::optional<qint64> n = Numero(contribuyente);
            if (!n)
                return fallo(kErrTipos,
                             QStringLiteral("El CUIT del contribuyente (%1) no es un número: no se leyó el resto del "
                                            "archivo %2.")
                                 .arg(contribuyente, nombre),
                             numero, errores_ > antes);
            if (!ContribuyenteDirecto(*n)) ErrorLinea(numero, 3);
        } catch (const ExcepcionBD& e) {
            return fallo(e.numero(), e.descripcion(), numero, errores_ > antes);
        }
        if (!ValidarCuit(agente)) ErrorLinea(numero, 5);
        if (contribuyente == agente) ErrorLinea(numero, 4);
        const std::optional<qint64> centavos = Numero(linea.mid(22, 11));
        if (!centavos) ErrorLinea(numero, 8);
        // The first error of the run stops the staging, here and in every later file.
        if (errores_ == 0)
            filas_.append(FilaAnexo{cuitNombre, agente.toLongLong(), periodoAAAAMM, double(centavos.value_or(0)) / 100.0,
                                    Letra(tipo)});
    }
    return std::nullopt;
}

void ImportacionAnexos::Cierre() {
    Log(QString());
    Log(QStringLiteral("%1 Errores encontrados.").arg(errores_));
}

long ImportacionAnexos::Guardar() {
    const qint64 cuit = cuitUltimo_.toLongLong();
    const int periodo = PeriodoAAAAMM(periodoUltimo_);
    Transaccion t(bd_);
    // Every staged row is numbered after the last file's kind, whatever its own.
    const QVariant maximo = bd_.ConsultarValor(
        QStringLiteral("SELECT MAX(nOrden) FROM \"0719ReP\" WHERE nCuit = ? AND nPeriodo = ? AND cTipReg = ?"),
        {cuit, periodo, tipoUltimo_});
    qint64 orden = maximo.isNull() ? 0 : maximo.toLongLong();
    // The table keeps one period per taxpayer: the declared one.
    bd_.Ejecutar(QStringLiteral("DELETE FROM \"0719ReP\" WHERE nCuit = ? AND nPeriodo <> ?"), {cuit, periodo});
    const QString insertar = QStringLiteral(
        "INSERT INTO \"0719ReP\" (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, nOrden) VALUES (?, ?, ?, ?, ?, ?)");
    for (const FilaAnexo& fila : filas_)
        bd_.Ejecutar(insertar, {fila.cuit, fila.cuitAgente, fila.periodo, fila.importe, fila.tipo, ++orden});
    t.Confirmar();
    const long agregadas = long(filas_.size());
    Log(QStringLiteral("%1 Registros importados.").arg(agregadas));
    return agregadas;
}

QStringList ImportacionAnexos::TomarLineas() {
    QStringList r;
    r.swap(lineas_);
    return r;
}
