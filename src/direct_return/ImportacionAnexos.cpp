#include "direct_return/ImportacionAnexos.h"
#include "direct_return/ImpresionDeclaracion.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>

#include "core/ayudantes/Cuit.h"
#include "core/ayudantes/LectorLineas.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CaracteresControl.h"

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

// A fixed-width numeric field: every character an ASCII digit, no sign, blank, point or exponent.
std::optional<qint64> Digitos(const QString& texto) {
    if (texto.isEmpty()) return std::nullopt;
    for (const QChar c : texto)
        if (c < u'0' || c > u'9') return std::nullopt;
    return texto.toLongLong();
}

// A whole number, signs and surrounding blanks allowed, as the window's boxes give it.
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
    case 9: return QStringLiteral("Carácter de control en la línea.");
    default: return QStringLiteral("Error desconocido.");
    }
}

bool ExisteContribuyenteAnexo(BaseDatos& bd, qint64 cuit, const QString& tipoCont) {
    return !bd.ConsultarValor(QStringLiteral("SELECT 1 FROM \"0719Con\" WHERE UPPER(cTipoCont) = ? AND nCuit = ?"),
                              {tipoCont.toUpper(), cuit})
                .isNull();
}

QString FalloArchivoAnexo::Texto() const { return QStringLiteral("Error: %1\r%2").arg(numero).arg(descripcion); }

QString FechaHoraInforme(const QDate& fecha, const QTime& hora) {
    // Spanish whatever the machine's language: the report is read at the agency.
    const QLocale espanol(QLocale::Spanish, QLocale::Argentina);
    const int h12 = hora.hour() % 12 == 0 ? 12 : hora.hour() % 12;
    return espanol.toString(fecha, QStringLiteral("dddd, d 'de' MMMM 'de' yyyy")) + QStringLiteral(". ") +
           QStringLiteral("%1:%2 %3")
               .arg(h12, 2, 10, QChar(u'0'))
               .arg(hora.minute(), 2, 10, QChar(u'0'))
               .arg(hora.hour() < 12 ? QStringLiteral("a.m.") : QStringLiteral("p.m."));
}

ImportacionAnexos::ImportacionAnexos(BaseDatos& bd, const QString& cuitVentana, const QString& mesVentana,
                                     const QString& anoVentana)
    : bd_(bd), cuit_(cuitVentana), ano_(anoVentana) {
    // The month box's text formatted "00".
    const std::optional<qint64> mes = Numero(mesVentana);
    mes_ = mes ? QString::number(*mes).rightJustified(2, u'0') : mesVentana;
}

void ImportacionAnexos::Encabezado(const QDate& fecha, const QTime& hora) {
    Log(QStringLiteral("Importación de Anexos"));
    Log(QString(21, u'-'));
    Log(QString());
    Log(QString(70, u'='));
    Log(FechaHoraInforme(fecha, hora));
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
    // A file of another taxpayer than the window's is no file of this return.
    if (!ValidarCuit(cuit) || tipo.isEmpty() || cuit != cuit_) ErrorArchivo(1);
    if (mes_ != periodo.left(2) || ano_ != periodo.right(4)) ErrorArchivo(6);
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
    // The lines as every import reads them: to the end, and the file unchanged.
    LectorLineas lector(f);

    const int periodoAAAAMM = PeriodoAAAAMM(periodo);
    const qint64 cuitNombre = cuit.toLongLong();
    int numero = 0;
    for (QByteArray bytes; lector.Siguiente(bytes);) {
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
        // A NUL, a TAB or a Ctrl+Z inside the line, or a byte Windows-1252 has
        // no character for: no field of it is read.
        if (PrimerCaracterQueNoEsTexto(linea) >= 0) {
            ErrorLinea(numero, 9);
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
        const std::optional<qint64> centavos = Digitos(linea.mid(22, 11));
        if (!centavos) ErrorLinea(numero, 8);
        // The first error of the run stops the staging, here and in every later file.
        if (errores_ == 0)
            filas_.append(FilaAnexo{cuitNombre, agente.toLongLong(), periodoAAAAMM, double(centavos.value_or(0)) / 100.0,
                                    Letra(tipo)});
    }
    // Lines that are not the whole file as it was are not the file.
    if (lector.Fallo()) return fallo(kErrAcceso, lector.Error(), 0, false);
    // Its letters are UTF-8's two bytes each, read as two other characters.
    if (lector.EnUtf8()) {
        Log(MensajeArchivoUtf8);
        ++errores_;
    }
    return std::nullopt;
}

void ImportacionAnexos::Cierre() {
    Log(QString());
    Log(QStringLiteral("%1 Errores encontrados.").arg(errores_));
    if (importadas_)
        Log(QStringLiteral("%1 Registros importados.").arg(*importadas_));
}

long ImportacionAnexos::Guardar() {
    // A clean run holds only files of the window's taxpayer and period.
    const qint64 cuit = cuit_.toLongLong();
    const int periodo = (ano_ + mes_).toInt();
    Transaccion t(bd_);
    // Each kind numbers on from its own highest nOrden.
    QMap<QString, qint64> ordenes;
    for (const FilaAnexo& fila : filas_) {
        if (ordenes.contains(fila.tipo)) continue;
        const QVariant maximo = bd_.ConsultarValor(
            QStringLiteral("SELECT MAX(nOrden) FROM \"0719ReP\" WHERE nCuit = ? AND nPeriodo = ? AND cTipReg = ?"),
            {cuit, periodo, fila.tipo});
        ordenes.insert(fila.tipo, maximo.isNull() ? 0 : maximo.toLongLong());
    }
    // The table keeps one period per taxpayer: the declared one.
    bd_.Ejecutar(QStringLiteral("DELETE FROM \"0719ReP\" WHERE nCuit = ? AND nPeriodo <> ?"), {cuit, periodo});
    const QString insertar = QStringLiteral(
        "INSERT INTO \"0719ReP\" (nCuit, nCuitAgte, nPeriodo, nImporte, cTipReg, nOrden) VALUES (?, ?, ?, ?, ?, ?)");
    for (const FilaAnexo& fila : filas_)
        bd_.Ejecutar(insertar, {fila.cuit, fila.cuitAgente, fila.periodo, fila.importe, fila.tipo, ++ordenes[fila.tipo]});
    // Each annex the files reach must still print on its form, as stored now.
    for (const QString& tipo : ordenes.keys()) {
        const TipoAnexo anexo = tipo == QStringLiteral("R") ? TipoAnexo::Retencion : TipoAnexo::Percepcion;
        const std::optional<FalloPreparacion> fallo = PrepararSimbolo(bd_, SimboloAnexo(cuit, periodo, anexo));
        if (!fallo)
            continue;
        const QString nombre = anexo == TipoAnexo::Retencion ? QStringLiteral("Retenciones") : QStringLiteral("Percepciones");
        const std::optional<AgentesDelSimbolo> agentes = AgentesQueNoCaben(*fallo);
        Log(agentes ? QStringLiteral("El anexo de %1 tendría %2 agentes y su código PDF417 admite hasta %3: "
                                     "no se importó ningún registro.")
                          .arg(nombre)
                          .arg(agentes->agentes)
                          .arg(agentes->admitidos)
                    : QStringLiteral("Un valor del anexo de %1 no cabría en su formulario (%2): no se importó ningún registro.")
                          .arg(nombre, fallo->texto));
        ++errores_;
        return 0;   // the guard rolls every row back
    }
    t.Confirmar();
    importadas_ = long(filas_.size());
    return *importadas_;
}

QStringList ImportacionAnexos::TomarLineas() {
    QStringList r;
    r.swap(lineas_);
    return r;
}
