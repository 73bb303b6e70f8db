#include "agents/ImportacionRetencionesPercepciones.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <optional>

#include "agents/ClientesProveedores.h"
#include "agents/Percepciones.h"
#include "agents/Retenciones.h"
#include "core/ayudantes/Cuit.h"
#include "core/ayudantes/Importe.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "platform/db/BaseDatos.h"

namespace {

// A line field that is no number where one is read: the line's code 21.
struct CampoNoNumerico {};

QString Campo(const QString& linea, int desde, int largo) { return linea.mid(desde - 1, largo); }

// The file's idea of a number: blanks around, an optional sign, digits, an optional decimal part.
bool EsNumerico(const QString& t) {
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?\\d+([.,]\\d+)?\\s*$"));
    return numero.match(t).hasMatch();
}

qlonglong Entero(const QString& t) {
    if (!EsNumerico(t)) throw CampoNoNumerico{};
    return t.trimmed().toLongLong();
}

// A whole-number field read exactly (cents, hundredths of a percent).
Importe Centesimos(const QString& t) {
    if (!EsNumerico(t)) throw CampoNoNumerico{};
    const auto i = Importe::Leer(t.trimmed());
    if (!i) throw CampoNoNumerico{};
    return Importe::DesdeDiezmilesimos(i->Diezmilesimos() / 100);
}

bool EnBlanco(const QString& t) { return t.trimmed().isEmpty(); }

bool ExisteContribuyenteTipo(BaseDatos& bd, qlonglong cuit, const QString& tipo) {
    return !bd.ConsultarValor("SELECT 1 FROM [0719Con] WHERE nCuit = ? AND cTipoCont = ?", {cuit, tipo.toUpper()})
                .isNull();
}

std::optional<Importe> AlicuotaDe(BaseDatos& bd, const QString& tipoConcepto, qlonglong concepto) {
    const Registros r = bd.Consultar("SELECT nAlicuota FROM [0719Conceptos] WHERE cTipoConcepto = ? AND nCodCptoRP = ?",
                                     {tipoConcepto, concepto});
    if (r.vacio()) return std::nullopt;
    return Importe::DesdeValor(r.valor(0, 0));
}

QDate FechaArchivo(const QString& t) {
    return QDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt());
}

Importe Redondo(Importe i) { return i.Redondeado(2); }

int ValidarPercepcion(BaseDatos& bd, QString& l, const QDate& hoy) {
    if (l.size() != 109) return 14;
    const QString agente = Campo(l, 1, 11);
    if (!ValidarCuit(agente)) return 1;
    if (!ExisteContribuyenteTipo(bd, agente.toLongLong(), QStringLiteral("D"))) return 2;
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
    const std::optional<DatosClienteProveedor> registrado =
        BuscarClienteProveedor(bd, QString::number(cuitCliente));
    if (nombreEnBlanco && !registrado) return 5;
    const qlonglong concepto = Entero(Campo(l, 94, 1));
    const auto alicuota = AlicuotaDe(bd, QStringLiteral("P"), concepto);
    if (!alicuota) return 8;
    if (!FechaArchivoValida(Campo(l, 75, 8))) return 13;
    if (FechaArchivo(Campo(l, 75, 8)) > hoy) return 7;
    const Importe tasa = Centesimos(Campo(l, 106, 4));
    if (tasa != *alicuota) return 16;
    // The rate includes the additional: the amount is the base at that rate.
    const Importe base = Centesimos(Campo(l, 95, 11)), monto = Centesimos(Campo(l, 83, 11));
    if (tasa < Importe() || base < Importe() || monto < Importe()) return 15;
    if (Importe::Porcentaje(base, tasa).Redondeado() != monto) return 15;
    if (nombreEnBlanco) l.replace(44, 30, registrado->razonSocial.leftJustified(30, u' ', true));
    return 0;
}

QString DomicilioCliente(const DatosClienteProveedor& c) {
    return QStringList{c.nomCalle, QString::number(c.nroDom), c.piso, c.depto, c.barrio}.join(u' ');
}

int ValidarRetencion(BaseDatos& bd, QString& l, const QDate& hoy) {
    if (l.size() != 146 && l.size() != 156) return 14;
    const bool conProducto = l.size() == 156;
    const QString agente = Campo(l, 1, 11), retenido = Campo(l, 20, 11);
    if (!ValidarCuit(agente)) return 1;
    if (!ExisteContribuyenteTipo(bd, agente.toLongLong(), QStringLiteral("D"))) return 2;
    if (!ValidarCuit(retenido)) return 4;
    if (retenido == agente) return 9;
    const std::optional<DatosClienteProveedor> registrado = BuscarClienteProveedor(bd, retenido);
    const bool nombreEnBlanco = EnBlanco(Campo(l, 31, 30)), domicilioEnBlanco = EnBlanco(Campo(l, 61, 50));
    if (nombreEnBlanco && !registrado) return 5;
    if (domicilioEnBlanco && !registrado) return 6;
    const qlonglong concepto = Entero(Campo(l, 130, 2));
    const auto alicuota = AlicuotaDe(bd, QStringLiteral("R"), concepto);
    if (!alicuota) return 8;
    if (!FechaArchivoValida(Campo(l, 111, 8))) return 13;
    if (FechaArchivo(Campo(l, 111, 8)) > hoy) return 7;
    const Importe tasa = Centesimos(Campo(l, 143, conProducto ? 11 : 4));
    if (concepto != ConceptoPorProducto && tasa != *alicuota) return 16;
    if (concepto == ConceptoPorProducto) {
        // A 146-character line has no product code.
        if (!conProducto) throw CampoNoNumerico{};
        const qlonglong producto = Entero(Campo(l, 154, 3));
        if (bd.ConsultarValor("SELECT 1 FROM Producto WHERE nCodProd = ?", {producto}).isNull()) return 19;
        if (tasa != ImporteUnitarioProducto(bd, static_cast<int>(producto))) return 20;
    }
    // The rate excludes the additional: the amount is the tax plus its 10 %.
    const Importe base = Centesimos(Campo(l, 132, 11)), monto = Centesimos(Campo(l, 119, 11));
    const Importe x = concepto == ConceptoPorProducto
                          ? Importe::Porcentaje(base, Importe::DesdeDiezmilesimos(tasa.Diezmilesimos() * 100)).Redondeado()
                          : Importe::Porcentaje(base, tasa).Redondeado();
    if (Importe::Porcentaje(x, Importe::DesdeEntero(110)).Redondeado() != monto) return 15;
    if (nombreEnBlanco) l.replace(30, 30, registrado->razonSocial.leftJustified(30, u' ', true));
    if (domicilioEnBlanco) l.replace(60, 50, DomicilioCliente(*registrado).leftJustified(50, u' ', true));
    return 0;
}

// A staged row: its columns by name, in order.
struct FilaPreparada {
    QStringList columnas;
    QVariantList valores;
    qlonglong cuit = 0;
    qlonglong nRet = 0;
};

std::optional<FilaPreparada> PrepararRetencion(const QString& l) {
    FilaPreparada f;
    try {
        f.cuit = Entero(Campo(l, 1, 11));
        f.nRet = Entero(Campo(l, 12, 8));
        const bool conProducto = l.size() == 156;
        const Importe total = Centesimos(Campo(l, 119, 11));
        const Importe impuesto = SinAdicional(total);
        f.columnas = QStringList{"nCuit",     "nRet",      "nCuit3",    "cRazSoc",      "cDomicilio", "FecRet",
                                 "nImpuesto", "nAdicional", "nCodConcepto", "nValor",   "nCantUnit",  "nCodProd",
                                 "FecPago",   "nImpEvo",   "nCheque",   "nImpCheq",     "cBanco",     "cLocaBco",
                                 "FecChq",    "cCodComp",  "nCodAgru",  "nRecargo"};
        f.valores = QVariantList{f.cuit,
                                 f.nRet,
                                 Entero(Campo(l, 20, 11)),
                                 Campo(l, 31, 30),
                                 Campo(l, 61, 50),
                                 FechaArchivo(Campo(l, 111, 8)).toString(Qt::ISODate),
                                 impuesto.ParaSQL(),
                                 Redondo(Redondo(total) - impuesto).ParaSQL(),
                                 Entero(Campo(l, 130, 2)),
                                 Centesimos(Campo(l, 132, 11)).ParaSQL(),
                                 Centesimos(Campo(l, 143, conProducto ? 11 : 4)).ParaSQL(),
                                 conProducto ? Entero(Campo(l, 154, 3)) : 0,
                                 QString(),
                                 0,
                                 QStringLiteral("0"),
                                 0,
                                 QStringLiteral(" "),
                                 QStringLiteral(" "),
                                 QString(),
                                 QStringLiteral(" "),
                                 0,
                                 0};
    } catch (const CampoNoNumerico&) {
        return std::nullopt;
    }
    return f;
}

std::optional<FilaPreparada> PrepararPercepcion(const QString& l) {
    FilaPreparada f;
    try {
        f.cuit = Entero(Campo(l, 1, 11));
        const QString tipo = Campo(l, 12, 1).trimmed();
        const bool negativo = tipo == QLatin1String("5") || tipo == QLatin1String("6");
        auto firmado = [negativo](Importe i) { return negativo ? -i : i; };
        const QString tipoDoc = Campo(l, 36, 1), documento = Campo(l, 37, 8);
        const Importe monto = Centesimos(Campo(l, 83, 11)), base = Centesimos(Campo(l, 95, 11));
        const Importe impuesto = SinAdicional(firmado(monto));
        f.columnas = QStringList{"nCuit",  "cTipoComp", "cComp",     "nCuit3",    "nTipDocum",    "nDocum",   "cRazSoc",
                                 "FecPer", "nImpuesto", "nMontoImp", "nAdicional", "nCodConcepto", "nAlicuota"};
        f.valores = QVariantList{f.cuit,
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
    } catch (const CampoNoNumerico&) {
        return std::nullopt;
    }
    return f;
}

QString Linea80(QChar c) { return QString(80, c); }

QString FilaNumeracion(qlonglong cuit, qlonglong sucursal, qlonglong secuencia, int codigo) {
    return QStringLiteral("[%1-%2-%3]: %4").arg(cuit).arg(sucursal).arg(secuencia).arg(MensajeImportacion(codigo));
}

// The first number of each agent and branch must follow its counter.
bool ValidarCorrelativoInicial(BaseDatos& bd, const QList<FilaPreparada>& filas, QStringList& log) {
    if (filas.isEmpty()) return false;
    std::map<std::pair<qlonglong, qlonglong>, qlonglong> menor;
    for (const FilaPreparada& f : filas) {
        const auto clave = std::make_pair(f.cuit, f.nRet / 1000000);
        const auto it = menor.find(clave);
        if (it == menor.end() || f.nRet < it->second) menor[clave] = f.nRet;
    }
    for (const auto& [clave, nRet] : menor) {
        const qlonglong ultimo = UltimoCorrelativo(bd, clave.first, static_cast<int>(clave.second));
        if (ultimo != 0 && SecuenciaDe(nRet) != ultimo + 1) {
            log << FilaNumeracion(clave.first, clave.second, SecuenciaDe(nRet), 18);
            return false;
        }
    }
    return true;
}

// Within each run (an agent, a branch) the numbers follow one another; after a
// gap every later row of the run is reported too.
bool ValidarCorrelativos(QList<FilaPreparada> filas, QStringList& log) {
    std::stable_sort(filas.begin(), filas.end(), [](const FilaPreparada& a, const FilaPreparada& b) {
        return a.cuit != b.cuit ? a.cuit < b.cuit : a.nRet < b.nRet;
    });
    bool bien = true;
    qlonglong cuit = -1, sucursal = -1, esperada = 0;
    for (const FilaPreparada& f : filas) {
        const qlonglong s = f.nRet / 1000000;
        if (f.cuit != cuit || s != sucursal) {
            cuit = f.cuit;
            sucursal = s;
            esperada = SecuenciaDe(f.nRet) + 1;
            continue;
        }
        if (SecuenciaDe(f.nRet) != esperada) {
            log << FilaNumeracion(f.cuit, s, SecuenciaDe(f.nRet), 17);
            bien = false;
        }
        ++esperada;
    }
    return bien;
}

// The counters and the rows together: a failure leaves neither.
int TransferirTemporal(BaseDatos& bd, const QList<FilaPreparada>& filas, TipoImportacion tipo, QString& error) {
    const QString tabla = tipo == TipoImportacion::Retenciones ? QStringLiteral("[0719Reten]") : QStringLiteral("[0719Percep]");
    try {
        Transaccion t(bd);
        if (tipo == TipoImportacion::Retenciones) {
            std::map<std::pair<qlonglong, qlonglong>, qlonglong> mayor;
            for (const FilaPreparada& f : filas) {
                qlonglong& m = mayor[std::make_pair(f.cuit, f.nRet / 1000000)];
                m = std::max(m, static_cast<qlonglong>(SecuenciaDe(f.nRet)));
            }
            for (const auto& [clave, secuencia] : mayor)
                FijarCorrelativo(bd, clave.first, static_cast<int>(clave.second), secuencia);
        }
        for (const FilaPreparada& f : filas) {
            QStringList marcas;
            for (int i = 0; i < f.columnas.size(); ++i) marcas << QStringLiteral("?");
            bd.Ejecutar("INSERT INTO " + tabla + " (" + f.columnas.join(", ") + ") VALUES (" + marcas.join(", ") + ")",
                        f.valores);
        }
        t.Confirmar();
    } catch (const ExcepcionBD& e) {
        error = QStringLiteral("Imposible importar archivo");
        if (e.numero() == ErrBD::ClaveDuplicada)
            error += QStringLiteral("\r\rEs probable que ya haya sido importado, o\rexistan registros repetidos.");
        return 0;
    }
    return static_cast<int>(filas.size());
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
    try {
        if (tipo == TipoImportacion::Percepciones) return ValidarPercepcion(bd, linea, hoy);
        if (tipo == TipoImportacion::Retenciones) return ValidarRetencion(bd, linea, hoy);
    } catch (const CampoNoNumerico&) {
    } catch (const ExcepcionBD&) {
    }
    return 21;
}

ResultadoImportacionAgente ImportarArchivo(BaseDatos& bd, const QString& ruta, TipoImportacion tipo, const QDate& hoy) {
    ResultadoImportacionAgente r;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Error 53\rNo se puede abrir el archivo '%1'.").arg(ruta);
        return r;
    }
    const QString texto = TextoDesdeCp1252(archivo.readAll());
    archivo.close();
    r.lineasLog << ruta << QStringLiteral(" ");
    QStringList lineas = texto.split(u'\n');
    // The CR LF that ends the last line opens no line of its own.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    QList<FilaPreparada> filas;
    int rechazadas = 0;
    for (int i = 0; i < lineas.size(); ++i) {
        QString linea = lineas[i];
        if (linea.endsWith(u'\r')) linea.chop(1);
        const int codigo = ValidarLinea(bd, linea, tipo, hoy);
        if (codigo != 0) {
            ++rechazadas;
            r.lineasLog << QStringLiteral("[%1][%2]: %3")
                               .arg(i + 1, 5, 10, QLatin1Char('0'))
                               .arg(linea.left(11), MensajeImportacion(codigo));
            continue;
        }
        // A line the checks passed but that cannot be staged is left out; the numbering then finds the gap.
        const auto fila = tipo == TipoImportacion::Retenciones ? PrepararRetencion(linea) : PrepararPercepcion(linea);
        if (fila) filas << *fila;
    }
    r.lineasLog << Linea80(u'-');
    if (tipo == TipoImportacion::Retenciones) {
        bool numeracion = false;
        try {
            numeracion = ValidarCorrelativoInicial(bd, filas, r.lineasLog) && ValidarCorrelativos(filas, r.lineasLog);
        } catch (const ExcepcionBD&) {
            numeracion = false;
        }
        if (rechazadas == 0 && numeracion) {
            r.movidas = TransferirTemporal(bd, filas, tipo, r.error);
            // A transfer that failed is said so, not reported as a clean import.
            r.lineasLog << (r.error.isEmpty() ? ruta + QStringLiteral(" importado sin errores.")
                                              : QStringLiteral("[ERROR] ") + r.error.section(u'\r', 0, 0) + u'.');
        }
        if (!numeracion) r.lineasLog << QStringLiteral("[ERROR] Comprobantes no correlativos.");
        r.lineasLog << QStringLiteral("Se importaron (%1) Retenciones desde '%2'.").arg(r.movidas).arg(ruta);
    } else {
        if (rechazadas == 0) r.movidas = TransferirTemporal(bd, filas, tipo, r.error);
        r.lineasLog << QStringLiteral("(%1) Percepciones importadas desde '%2'.").arg(r.movidas).arg(ruta);
    }
    r.lineasLog << Linea80(u'-') << Linea80(u' ');
    return r;
}
