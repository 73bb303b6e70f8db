#include "agents/ImportacionRetencionesPercepciones.h"

#include "core/impresion/PreparacionImpresion.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "agents/ClientesProveedores.h"
#include "agents/LimitesImportes.h"
#include "agents/Percepciones.h"
#include "agents/Retenciones.h"
#include "core/ayudantes/Cuit.h"
#include "core/ayudantes/Importe.h"
#include "core/ayudantes/LectorLineas.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "core/inicio/Estructura.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CaracteresControl.h"

namespace {

// A field read as a number that is not the digits of its width: the line's code 21.
struct CampoNoNumerico {};

constexpr qlonglong FactorSucursal = 1000000;

QString Campo(const QString& linea, int desde, int largo) { return linea.mid(desde - 1, largo); }

// Only the blank: a control character never reaches a field's reading (code 21 first).
bool Blanco(QChar c) { return c == u' '; }
bool Digito(QChar c) { return c >= u'0' && c <= u'9'; }

// A number where a field may hold one or not (the checks of the client's
// identity, the document, the voucher): ASCII digits with blanks around, no
// sign and no point, so a document "-1234567" or "1234.567" is not numeric
// (stored as 0) and nothing negative is stored.
bool EsNumerico(const QString& t) {
    qsizetype i = 0, n = t.size();
    while (i < n && Blanco(t[i])) ++i;
    while (n > i && Blanco(t[n - 1])) --n;
    if (i == n) return false;
    for (; i < n; ++i)
        if (!Digito(t[i])) return false;
    return true;
}

// A field that is read as a number holds nothing but the ASCII digits of its
// width: a sign, a blank or a point would be read as another number (or none).
bool SoloDigitos(const QString& t) {
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (!Digito(c)) return false;
    return true;
}

qlonglong Entero(const QString& t) {
    if (!SoloDigitos(t)) throw CampoNoNumerico{};
    return t.toLongLong();
}

// A whole-number field read exactly (cents, hundredths of a percent).
Importe Centesimos(const QString& t) { return Importe::DesdeCentavos(Entero(t)); }

// A perception's amount or base written with a minus sign before its digits
// ("-0000000000" too): a negative amount, which its own check refuses (code 15).
bool ConSignoMenos(const QString& t) {
    if (!t.startsWith(u'-')) return false;
    Entero(t.mid(1));   // the digits after it, or code 21
    return true;
}

bool EnBlanco(const QString& t) { return t.trimmed().isEmpty(); }

// The look-ups of the line checks, each answered once per import: a file
// repeats its agent, its clients and its concepts on every line. The client
// cache is bounded, so a file of many clients does not grow it without end.
class Consultas {
public:
    explicit Consultas(BaseDatos& bd) : bd_(bd) {}

    bool EsAgente(qlonglong cuit) {
        const auto it = agentes_.find(cuit);
        if (it != agentes_.end()) return it->second;
        const bool es =
            !bd_.ConsultarValor("SELECT 1 FROM [0719Con] WHERE nCuit = ? AND cTipoCont = 'D'", {cuit}).isNull();
        return agentes_.emplace(cuit, es).first->second;
    }

    const std::optional<DatosClienteProveedor>& Cliente(qlonglong cuit) {
        const auto it = clientes_.find(cuit);
        if (it != clientes_.end()) return it->second;
        if (clientes_.size() >= 4096) clientes_.clear();
        return clientes_.emplace(cuit, BuscarClienteProveedor(bd_, QString::number(cuit))).first->second;
    }

    std::optional<Importe> Alicuota(const QString& tipoConcepto, qlonglong concepto) {
        const auto clave = std::make_pair(tipoConcepto, concepto);
        const auto it = alicuotas_.find(clave);
        if (it != alicuotas_.end()) return it->second;
        const Registros r = bd_.Consultar(
            "SELECT nAlicuota FROM [0719Conceptos] WHERE cTipoConcepto = ? AND nCodCptoRP = ?", {tipoConcepto, concepto});
        const std::optional<Importe> a = r.vacio() ? std::nullopt : std::optional(Importe::DesdeValor(r.valor(0, 0)));
        return alicuotas_.emplace(clave, a).first->second;
    }

    // The product's amount per tonne; nullopt when there is no such product.
    std::optional<Importe> ImportePorTonelada(qlonglong producto) {
        const auto it = productos_.find(producto);
        if (it != productos_.end()) return it->second;
        const Registros r = bd_.Consultar("SELECT nImpUnit FROM Producto WHERE nCodProd = ?", {producto});
        const std::optional<Importe> i = r.vacio() ? std::nullopt : std::optional(Importe::DesdeValor(r.valor(0, 0)));
        return productos_.emplace(producto, i).first->second;
    }

private:
    BaseDatos& bd_;
    std::map<qlonglong, bool> agentes_;
    std::map<qlonglong, std::optional<DatosClienteProveedor>> clientes_;
    std::map<std::pair<QString, qlonglong>, std::optional<Importe>> alicuotas_;
    std::map<qlonglong, std::optional<Importe>> productos_;
};

QDate FechaArchivo(const QString& t) {
    return QDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt());
}

Importe Redondo(Importe i) { return i.Redondeado(2); }

// A control character inside a field (a bare CR, a NUL, a TAB) would be
// stored and split the agency's record, a byte Windows-1252 has no character
// for would be stored and never reach it: the line's code 21.
bool ConCaracterDeControl(const QString& l) { return PrimerCaracterQueNoEsTexto(l) >= 0; }

int ValidarPercepcion(Consultas& c, QString& l, const QDate& hoy) {
    if (l.size() != 109) return 14;
    if (ConCaracterDeControl(l)) return 21;
    const QString agente = Campo(l, 1, 11);
    if (!ValidarCuit(agente)) return 1;
    if (!c.EsAgente(agente.toLongLong())) return 2;
    if (!EsNumerico(Campo(l, 13, 12))) return 3;
    const QString cliente = Campo(l, 25, 11), tipoDoc = Campo(l, 36, 1), documento = Campo(l, 37, 8);
    if (!EsNumerico(cliente) && !EsNumerico(tipoDoc) && !EsNumerico(documento)) return 12;
    if (!ValidarCuit(cliente) && !EsNumerico(tipoDoc) && !EsNumerico(documento)) return 4;
    if (cliente == agente) return 11;
    const qlonglong tipo = Entero(Campo(l, 12, 1));
    if (tipo < 1 || tipo > 6) return 10;
    if (!EsNumerico(cliente) && !EsNumerico(documento)) return 12;
    const qlonglong cuitCliente = Entero(cliente);
    const bool nombreEnBlanco = EnBlanco(Campo(l, 45, 30));
    // The registry is asked only for a name the line leaves blank.
    const std::optional<DatosClienteProveedor>* registrado = nombreEnBlanco ? &c.Cliente(cuitCliente) : nullptr;
    if (nombreEnBlanco && !*registrado) return 5;
    const qlonglong concepto = Entero(Campo(l, 94, 1));
    const auto alicuota = c.Alicuota(QStringLiteral("P"), concepto);
    if (!alicuota) return 8;
    if (!FechaArchivoValida(Campo(l, 75, 8))) return 13;
    if (FechaArchivo(Campo(l, 75, 8)) > hoy) return 7;
    const Importe tasa = Centesimos(Campo(l, 106, 4));
    if (tasa != *alicuota) return 16;
    // The rate includes the additional: the amount is the base at that rate.
    if (ConSignoMenos(Campo(l, 95, 11)) || ConSignoMenos(Campo(l, 83, 11))) return 15;
    const Importe base = Centesimos(Campo(l, 95, 11)), monto = Centesimos(Campo(l, 83, 11));
    if (tasa < Importe()) return 15;
    if (Importe::Porcentaje(base, tasa).Redondeado() != monto) return 15;
    // Every amount stored fits every field of the agency's file it fills.
    const Importe impuesto = SinAdicional(monto);
    if (PercepcionQueNoCabe(base, impuesto, Redondo(monto) - impuesto)) throw CampoNoNumerico{};
    if (nombreEnBlanco) l.replace(44, 30, (*registrado)->razonSocial.leftJustified(30, u' ', true));
    return 0;
}

QString DomicilioCliente(const DatosClienteProveedor& c) {
    return QStringList{c.nomCalle, QString::number(c.nroDom), c.piso, c.depto, c.barrio}.join(u' ');
}

int ValidarRetencion(Consultas& c, QString& l, const QDate& hoy) {
    if (l.size() != 146 && l.size() != 156) return 14;
    if (ConCaracterDeControl(l)) return 21;
    const bool conProducto = l.size() == 156;
    const QString agente = Campo(l, 1, 11), retenido = Campo(l, 20, 11);
    if (!ValidarCuit(agente)) return 1;
    if (!c.EsAgente(agente.toLongLong())) return 2;
    if (!ValidarCuit(retenido)) return 4;
    if (retenido == agente) return 9;
    const bool nombreEnBlanco = EnBlanco(Campo(l, 31, 30)), domicilioEnBlanco = EnBlanco(Campo(l, 61, 50));
    // The registry is asked only for a name or an address the line leaves blank.
    const std::optional<DatosClienteProveedor>* registrado =
        nombreEnBlanco || domicilioEnBlanco ? &c.Cliente(retenido.toLongLong()) : nullptr;
    if (nombreEnBlanco && !*registrado) return 5;
    if (domicilioEnBlanco && !*registrado) return 6;
    const qlonglong concepto = Entero(Campo(l, 130, 2));
    const auto alicuota = c.Alicuota(QStringLiteral("R"), concepto);
    if (!alicuota) return 8;
    if (!FechaArchivoValida(Campo(l, 111, 8))) return 13;
    if (FechaArchivo(Campo(l, 111, 8)) > hoy) return 7;
    const Importe tasa = Centesimos(Campo(l, 143, conProducto ? 11 : 4));
    if (concepto != ConceptoPorProducto && tasa != *alicuota) return 16;
    if (concepto == ConceptoPorProducto) {
        // A 146-character line has no product code.
        if (!conProducto) throw CampoNoNumerico{};
        const auto porTonelada = c.ImportePorTonelada(Entero(Campo(l, 154, 3)));
        if (!porTonelada) return 19;
        if (tasa != *porTonelada) return 20;
    }
    // The rate excludes the additional: the amount is the tax plus its 10 %.
    const Importe base = Centesimos(Campo(l, 132, 11)), monto = Centesimos(Campo(l, 119, 11));
    const Importe x = concepto == ConceptoPorProducto
                          ? Importe::Porcentaje(base, Importe::DesdeDiezmilesimos(tasa.Diezmilesimos() * 100)).Redondeado()
                          : Importe::Porcentaje(base, tasa).Redondeado();
    if (Importe::Porcentaje(x, Importe::DesdeEntero(110)).Redondeado() != monto) return 15;
    // The certificate number (branch and sequence): the sequence is 1 to 999999,
    // as hand entry issues it (a sequence 0 would set ULTRET to 0).
    if (Entero(Campo(l, 12, 8)) % FactorSucursal == 0) throw CampoNoNumerico{};
    // Every amount stored fits every field of the certificate, its payment code and the agency's file.
    const Importe impuesto = SinAdicional(monto);
    if (RetencionQueNoCabe(base, impuesto, Redondo(Redondo(monto) - impuesto), tasa)) throw CampoNoNumerico{};
    if (nombreEnBlanco) l.replace(30, 30, (*registrado)->razonSocial.leftJustified(30, u' ', true));
    if (domicilioEnBlanco) l.replace(60, 50, DomicilioCliente(**registrado).leftJustified(50, u' ', true));
    return 0;
}

int Validar(Consultas& c, QString& linea, TipoImportacion tipo, const QDate& hoy) {
    try {
        if (tipo == TipoImportacion::Percepciones) return ValidarPercepcion(c, linea, hoy);
        if (tipo == TipoImportacion::Retenciones) return ValidarRetencion(c, linea, hoy);
    } catch (const CampoNoNumerico&) {
    } catch (const ExcepcionBD&) {
    }
    return 21;
}

// The statements that store a checked line: one text each, prepared once.
const QString InsercionRetencion = QStringLiteral(
    "INSERT INTO [0719Reten] (nCuit, nRet, nCuit3, cRazSoc, cDomicilio, FecRet, nImpuesto, nAdicional, "
    "nCodConcepto, nValor, nCantUnit, nCodProd, FecPago, nImpEvo, nCheque, nImpCheq, cBanco, cLocaBco, FecChq, "
    "cCodComp, nCodAgru, nRecargo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, '0', 0, ' ', ' ', '', ' ', 0, 0)");
const QString InsercionPercepcion = QStringLiteral(
    "INSERT INTO [0719Percep] (nCuit, cTipoComp, cComp, nCuit3, nTipDocum, nDocum, cRazSoc, FecPer, nImpuesto, "
    "nMontoImp, nAdicional, nCodConcepto, nAlicuota) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// The values of a checked line for its INSERT. Throws CampoNoNumerico.
QVariantList FilaRetencion(const QString& l) {
    const bool conProducto = l.size() == 156;
    const Importe total = Centesimos(Campo(l, 119, 11));
    const Importe impuesto = SinAdicional(total);
    return QVariantList{Entero(Campo(l, 1, 11)),
                        Entero(Campo(l, 12, 8)),
                        Entero(Campo(l, 20, 11)),
                        Campo(l, 31, 30),
                        Campo(l, 61, 50),
                        FechaArchivo(Campo(l, 111, 8)).toString(Qt::ISODate),
                        impuesto.ParaSQL(),
                        Redondo(Redondo(total) - impuesto).ParaSQL(),
                        Entero(Campo(l, 130, 2)),
                        Centesimos(Campo(l, 132, 11)).ParaSQL(),
                        Centesimos(Campo(l, 143, conProducto ? 11 : 4)).ParaSQL(),
                        conProducto ? Entero(Campo(l, 154, 3)) : 0};
}

QVariantList FilaPercepcion(const QString& l) {
    const QString tipo = Campo(l, 12, 1).trimmed();
    const bool negativo = tipo == QLatin1String("5") || tipo == QLatin1String("6");
    auto firmado = [negativo](Importe i) { return negativo ? -i : i; };
    const QString tipoDoc = Campo(l, 36, 1), documento = Campo(l, 37, 8);
    const Importe monto = Centesimos(Campo(l, 83, 11)), base = Centesimos(Campo(l, 95, 11));
    const Importe impuesto = SinAdicional(firmado(monto));
    return QVariantList{Entero(Campo(l, 1, 11)),
                        tipo,
                        Campo(l, 13, 12).trimmed(),
                        Entero(Campo(l, 25, 11)),
                        tipoDoc.at(0).isDigit() ? tipoDoc.toInt() : 0,
                        EsNumerico(documento) ? documento.trimmed().toLongLong() : 0,
                        Campo(l, 45, 30).trimmed(),
                        FechaArchivo(Campo(l, 75, 8)).toString(Qt::ISODate),
                        impuesto.ParaSQL(),
                        Redondo(firmado(base)).ParaSQL(),
                        Redondo(firmado(Redondo(monto)) - impuesto).ParaSQL(),
                        Entero(Campo(l, 94, 1)),
                        Centesimos(Campo(l, 106, 4)).ParaSQL()};
}

QString Linea80(QChar c) { return QString(80, c); }

QString FilaNumeracion(qlonglong cuit, qlonglong sucursal, qlonglong secuencia, int codigo) {
    return QStringLiteral("[%1-%2-%3]: %4").arg(cuit).arg(sucursal).arg(secuencia).arg(MensajeImportacion(codigo));
}

// The withholding numbers a file carries, by agent and branch: which sequences
// came and how often, so both numbering checks run without the file's rows.
// A branch's sequences are bits over the range it uses (at most 125 KiB), so
// the memory does not grow with the number of lines.
class Numeracion {
public:
    void Agregar(qlonglong cuit, qlonglong nRet) {
        Serie& s = series_[std::make_pair(cuit, nRet / FactorSucursal)];
        const int q = static_cast<int>(nRet % FactorSucursal), palabra = q >> 6;
        if (s.palabras.empty()) {
            s.primeraPalabra = palabra;
            s.palabras.assign(1, 0);
        } else if (palabra < s.primeraPalabra) {
            s.palabras.insert(s.palabras.begin(), s.primeraPalabra - palabra, 0);
            s.primeraPalabra = palabra;
        } else if (palabra - s.primeraPalabra >= static_cast<int>(s.palabras.size())) {
            s.palabras.resize(palabra - s.primeraPalabra + 1, 0);
        }
        quint64& w = s.palabras[palabra - s.primeraPalabra];
        const quint64 bit = quint64(1) << (q & 63);
        if (w & bit) ++s.repetidas[q];
        else w |= bit;
        s.menor = std::min(s.menor, q);
        s.mayor = std::max(s.mayor, q);
    }

    // The first number of each agent and branch must follow its counter.
    bool ValidarInicial(BaseDatos& bd, QStringList& log) const {
        if (series_.empty()) return false;
        for (const auto& [clave, s] : series_) {
            const qlonglong ultimo = UltimoCorrelativo(bd, clave.first, static_cast<int>(clave.second));
            if (ultimo != 0 && s.menor != ultimo + 1) {
                log << FilaNumeracion(clave.first, clave.second, s.menor, 18);
                return false;
            }
        }
        return true;
    }

    // Within each run (an agent, a branch) the numbers follow one another; after a
    // gap every later number of the run is reported too.
    bool ValidarCorrelativos(QStringList& log) const {
        bool bien = true;
        for (const auto& [clave, s] : series_) {
            qlonglong esperada = s.menor;
            for (std::size_t i = 0; i < s.palabras.size(); ++i) {
                for (quint64 w = s.palabras[i]; w != 0; w &= w - 1) {
                    const int q = (s.primeraPalabra + static_cast<int>(i)) * 64 + std::countr_zero(w);
                    const auto r = s.repetidas.find(q);
                    for (int vez = r == s.repetidas.end() ? 1 : 1 + r->second; vez > 0; --vez, ++esperada)
                        if (q != esperada) {
                            log << FilaNumeracion(clave.first, clave.second, q, 17);
                            bien = false;
                        }
                }
            }
        }
        return bien;
    }

    // Each counter advanced to its highest number (inside the transfer's transaction).
    void FijarUltimos(BaseDatos& bd) const {
        for (const auto& [clave, s] : series_) FijarCorrelativo(bd, clave.first, static_cast<int>(clave.second), s.mayor);
    }

private:
    struct Serie {
        int primeraPalabra = 0;
        std::vector<quint64> palabras;
        std::map<int, int> repetidas;   // a sequence that came again: how many more times
        int menor = std::numeric_limits<int>::max(), mayor = -1;
    };
    std::map<std::pair<qlonglong, qlonglong>, Serie> series_;
};

// The vouchers of a perception file where the table has no unique key
// (start-up leaves it out where stored perceptions already repeat one): the
// key's refusal made by hand. Each voucher goes into a table of the file's own
// with that key, so one twice in the file fails there; the stored ones are
// looked up in one statement before the transfer is confirmed, which keeps
// the import's pace whatever the file's size.
class ComprobantesSinClave {
public:
    explicit ComprobantesSinClave(BaseDatos& bd) : bd_(bd) {
        bd_.Ejecutar(QStringLiteral("DROP TABLE IF EXISTS temp.PercepArchivo"));
        bd_.Ejecutar(QStringLiteral("CREATE TEMP TABLE PercepArchivo (nCuit INTEGER, cTipoComp TEXT, cComp TEXT, "
                                    "UNIQUE (nCuit, cTipoComp, cComp))"));
        ultimaGuardada_ =
            bd_.ConsultarValor(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM main.\"0719Percep\"")).toLongLong();
    }
    ~ComprobantesSinClave() {
        try {
            bd_.Ejecutar(QStringLiteral("DROP TABLE IF EXISTS temp.PercepArchivo"));
        } catch (const ExcepcionBD&) {
        }
    }
    // A voucher of the file (the row for its INSERT); 3022 when the file brought it already.
    void Agregar(const QVariantList& fila) {
        bd_.Ejecutar(QStringLiteral("INSERT INTO temp.PercepArchivo VALUES (?, ?, ?)"), {fila.at(0), fila.at(1), fila.at(2)});
    }
    // 3022 when a voucher of the file was stored before the import.
    void ComprobarGuardados() {
        const QVariant repetido = bd_.ConsultarValor(
            QStringLiteral("SELECT 1 FROM main.\"0719Percep\" AS g WHERE g.rowid <= ? AND EXISTS "
                           "(SELECT 1 FROM temp.PercepArchivo AS k WHERE k.nCuit = g.nCuit AND "
                           "k.cTipoComp = g.cTipoComp AND k.cComp = g.cComp) LIMIT 1"),
            {ultimaGuardada_});
        if (!repetido.isNull()) throw ExcepcionBD(ErrBD::ClaveDuplicada, QString());
    }

private:
    BaseDatos& bd_;
    qlonglong ultimaGuardada_ = 0;
};

QString ErrorTraspaso(const ExcepcionBD& e) {
    QString error = QStringLiteral("Imposible importar archivo");
    if (e.numero() == ErrBD::ClaveDuplicada)
        error += QStringLiteral("\r\rEs probable que ya haya sido importado, o\rexistan registros repetidos.");
    return error;
}

// The first line of a UTF-16 file (after its mark) as its characters, for the
// report's line start; a half character before the line end is no part of it.
QString PrimeraLineaUtf16(const QByteArray& bytes) {
    QByteArray b = bytes.mid(2);
    b.truncate(b.size() & ~qsizetype(1));
    QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringConverter::Flag::Stateless);
    QString linea = utf16.decode(b);
    if (linea.endsWith(u'\r')) linea.chop(1);
    return linea;
}

}  // namespace

TipoImportacion TipoArchivo(const QString& ruta) {
    QString nombre = ruta;
    nombre = nombre.mid(std::max(nombre.lastIndexOf(u'\\'), nombre.lastIndexOf(u'/')) + 1);
    const QString inicio = nombre.left(3).toUpper();
    if (inicio == QLatin1String("RET")) return TipoImportacion::Retenciones;
    if (inicio == QLatin1String("PER")) return TipoImportacion::Percepciones;
    return TipoImportacion::Ninguno;
}

QString MensajeImportacion(int codigo) {
    static const QStringList textos{
        QString(),
        QStringLiteral("C.U.I.T. del Agente inválido."),
        QStringLiteral("El contribuyente no está dado de alta."),
        QString(),
        QStringLiteral("C.U.I.T. del cliente inválido."),
        QStringLiteral("Razón Social del Agente en blanco."),
        QStringLiteral("Domicilio del Agente en blanco."),
        QStringLiteral("Fecha posterior a la actual."),
        QStringLiteral("Código de concepto inexistente."),
        QStringLiteral("Agente de retención no se puede autoretener."),
        QStringLiteral("Comprobante inválido."),
        QStringLiteral("Agente de percepción no se puede autopercibir."),
        QStringLiteral("Documento del cliente inválido."),
        QStringLiteral("Fecha inválida."),
        QStringLiteral("Entrada de longitud inválida."),
        QStringLiteral("Alicuota no coincide con el cálculo de los montos informados o los montos son negativos."),
        QStringLiteral("Valor de Alicuota inválido."),
        QStringLiteral("Correlativo de la retención inválido."),
        QStringLiteral("Correlativo Inicial de la retención inválido."),
        QStringLiteral("Código de producto erróneo."),
        QStringLiteral("Importe por tonelada erróneo."),
        QStringLiteral("Desconocido.")};
    return codigo >= 0 && codigo < textos.size() ? textos[codigo] : QString();
}

bool FechaArchivoValida(const QString& t) {
    static const QRegularExpression ocho(QStringLiteral("^\\d{8}$"));
    if (!ocho.match(t).hasMatch()) return false;
    const int dia = t.left(2).toInt(), mes = t.mid(2, 2).toInt(), anio = t.mid(4, 4).toInt();
    if (dia < 1 || dia > 31 || mes < 1 || mes > 12 || anio <= 1900) return false;
    return QDate(anio, mes, dia).isValid();
}

int ValidarLinea(BaseDatos& bd, QString& linea, TipoImportacion tipo, const QDate& hoy) {
    Consultas c(bd);
    return Validar(c, linea, tipo, hoy);
}

ResultadoImportacionAgente ImportarArchivo(BaseDatos& bd, const QString& ruta, TipoImportacion tipo, const QDate& hoy) {
    ResultadoImportacionAgente r;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Error 53\rNo se puede abrir el archivo '%1'.").arg(ruta);
        return r;
    }
    // The lines as every import reads them, the file noted as it is now: to
    // its end, and unchanged.
    LectorLineas lector(archivo);
    r.lineasLog << ruta << QStringLiteral(" ");
    const bool retenciones = tipo == TipoImportacion::Retenciones;
    // The file's lines go into their table as they are read, in the one
    // transaction that moves them, which the checks read inside too; it is
    // confirmed only when the whole file is clean, so nothing is held per line
    // but the withholding numbers' bits.
    std::optional<Transaccion> t;
    std::optional<ExcepcionBD> falloTraspaso;
    try {
        t.emplace(bd, ModoTransaccion::Lectura);
    } catch (const ExcepcionBD& e) {
        falloTraspaso = e;
    }
    Consultas consultas(bd);
    Numeracion numeros;
    std::optional<ComprobantesSinClave> sinClave;
    if (!retenciones && !falloTraspaso) {
        try {
            if (!TieneClavePercepciones(bd)) sinClave.emplace(bd);
        } catch (const ExcepcionBD& e) {
            falloTraspaso = e;
        }
    }
    int rechazadas = 0, guardadas = 0, n = 0;
    bool marcaUtf8 = false;
    for (QByteArray bytes; lector.Siguiente(bytes);) {
        ++n;
        // A file saved as UTF-8 is refused with its own line, not as a line too long.
        const bool utf8 = n == 1 && EmpiezaConMarcaUtf8(bytes);
        marcaUtf8 = marcaUtf8 || utf8;
        if (utf8) bytes.remove(0, 3);
        // One saved as UTF-16 has no line of the layout: it gets the one line of its own.
        const bool utf16 = n == 1 && EmpiezaConMarcaUtf16(bytes);
        QString linea = utf16 ? PrimeraLineaUtf16(bytes) : TextoDesdeCp1252(bytes);
        int codigo = utf8 || utf16 ? 21 : Validar(consultas, linea, tipo, hoy);
        QVariantList fila;
        if (codigo == 0) {
            // A line the checks passed is never left out: should it still not
            // read, it keeps the file out with its own line in the report.
            try {
                fila = retenciones ? FilaRetencion(linea) : FilaPercepcion(linea);
            } catch (const CampoNoNumerico&) {
                codigo = 21;
            }
        }
        if (codigo != 0) {
            ++rechazadas;
            // The line's start as the report shows it: a control character there is a blank.
            QString inicio = linea.left(11);
            for (QChar& c : inicio)
                if (PrimerCaracterQueNoEsTexto(QStringView(&c, 1)) >= 0) c = u' ';
            r.lineasLog << QStringLiteral("[%1][%2]: %3")
                               .arg(n, 5, 10, QLatin1Char('0'))
                               .arg(inicio, utf8    ? MensajeArchivoUtf8
                                            : utf16 ? MensajeArchivoUtf16
                                                    : MensajeImportacion(codigo));
            if (utf16) break;
            continue;
        }
        if (retenciones) numeros.Agregar(fila.at(0).toLongLong(), fila.at(1).toLongLong());
        if (rechazadas > 0 || falloTraspaso) continue;
        try {
            if (sinClave) sinClave->Agregar(fila);
            bd.Ejecutar(retenciones ? InsercionRetencion : InsercionPercepcion, fila);
            ++guardadas;
        } catch (const ExcepcionBD& e) {
            falloTraspaso = e;
        }
    }
    // Lines that are not the whole file as it was, or a file whose letters
    // are UTF-8's two bytes each, keep the file out with a line of their own.
    if (lector.Fallo()) {
        ++rechazadas;
        r.lineasLog << QStringLiteral("[ERROR] ") + lector.Error();
        r.error = QStringLiteral("Error 75\r%1").arg(lector.Error());
    } else if (lector.EnUtf8() && !marcaUtf8) {
        ++rechazadas;
        r.lineasLog << QStringLiteral("[ERROR] ") + MensajeArchivoUtf8;
    }
    archivo.close();
    r.lineasLog << Linea80(u'-');
    // The counters and the rows together: a failure leaves neither.
    const auto traspasar = [&] {
        try {
            if (falloTraspaso) throw *falloTraspaso;
            if (sinClave) sinClave->ComprobarGuardados();
            if (retenciones) numeros.FijarUltimos(bd);
            t->Confirmar();
            r.movidas = guardadas;
        } catch (const RechazoImpresion& e) {
            // A month the file fills that its return could not print: the whole file stays out.
            r.error = QStringLiteral("Imposible importar archivo\r\r") + e.descripcion();
            r.lineasLog << QStringLiteral("[ERROR] ") + e.descripcion().replace(u'\r', u' ');
        } catch (const ExcepcionBD& e) {
            r.error = ErrorTraspaso(e);
        }
    };
    if (retenciones) {
        bool numeracion = false;
        try {
            numeracion = numeros.ValidarInicial(bd, r.lineasLog) && numeros.ValidarCorrelativos(r.lineasLog);
        } catch (const ExcepcionBD&) {
            numeracion = false;
        }
        if (rechazadas == 0 && numeracion) {
            traspasar();
            // A transfer that failed is said so, not reported as a clean import.
            r.lineasLog << (r.error.isEmpty() ? ruta + QStringLiteral(" importado sin errores.")
                                              : QStringLiteral("[ERROR] ") + r.error.section(u'\r', 0, 0) + u'.');
        }
        if (!numeracion) r.lineasLog << QStringLiteral("[ERROR] Comprobantes no correlativos.");
        r.lineasLog << QStringLiteral("Se importaron (%1) Retenciones desde '%2'.").arg(r.movidas).arg(ruta);
    } else {
        if (rechazadas == 0) traspasar();
        r.lineasLog << QStringLiteral("(%1) Percepciones importadas desde '%2'.").arg(r.movidas).arg(ruta);
    }
    r.lineasLog << Linea80(u'-') << Linea80(u' ');
    return r;
}
