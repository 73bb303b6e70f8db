// libFuzzer target of the withholding import's line checks and line splitter.
// One Ctrl+Z (0x1A) at the very end of a file is no part of it (the DOS
// end-of-file mark older exporting systems write), and no accepted line keeps
// a control character in a text.
// Input: byte 0 chooses what is fed (the three layouts, or the splitter),
// byte 1 gives the fake look-ups' answers, the rest is the line (or the file).
// It must hold for every input: no crash, no sanitizer report, no exception;
// a line is rejected with one of the checks' messages (the texts the import's
// tests write out, each beginning with a blank) or yields values within their
// columns; the same input always gives the same answer.
#include <QByteArray>
#include <QFile>
#include <QSet>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "stamps/LineasImportacion.h"

namespace {

[[noreturn]] void Fallo(const char* que, const QString& detalle = {}) {
    std::fprintf(stderr, "fuzz_importacion: %s %s\n", que, detalle.toUtf8().constData());
    std::abort();
}

// The messages as the tests write them (from the file descriptions, apart from
// the code): every run of adjacent string literals that begins with a blank.
QSet<QString> MensajesDeLasPruebas() {
    QFile f(QStringLiteral(ZRT_PRUEBAS_IMPORTACION));
    if (!f.open(QIODevice::ReadOnly)) Fallo("no se pudo leer", f.fileName());
    const QByteArray t = f.readAll();
    QSet<QString> mensajes;
    QByteArray actual;
    bool abierto = false;   // a run of literals in progress
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '"' && (i == 0 || t[i - 1] != '\'')) {
            QByteArray literal;
            for (++i; i < t.size() && t[i] != '"'; ++i) {
                if (t[i] == '\\' && i + 1 < t.size()) ++i;
                literal += t[i];
            }
            actual = abierto ? actual + literal : literal;
            abierto = true;
            continue;
        }
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') continue;
        if (abierto && actual.startsWith(' ')) mensajes.insert(QString::fromUtf8(actual));
        abierto = false;
    }
    if (mensajes.size() < 40) Fallo("muy pocos mensajes en", f.fileName());
    return mensajes;
}

class ConsultasFalsas : public ConsultasImportacion {
public:
    explicit ConsultasFalsas(uint8_t respuestas) : r_(respuestas) {}
    bool ExisteCuit(qint64) override { return r_ & 1; }
    bool EsAgenteSellos(qint64, int tipo) override { return (r_ >> (tipo & 3)) & 2; }
    bool ExisteNaturaleza(const QString&, int) override { return r_ & 0x40; }

private:
    uint8_t r_;
};

void Exigir(bool condicion, const char* que) {
    if (!condicion) Fallo(que);
}

// No byte below 0x20 nor 0x7F: a stored text never holds one.
bool SinControl(const QString& t) {
    for (const QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

bool Monto(const Importe& i, qint64 maximoCentavos) {
    return i.Diezmilesimos() >= 0 && i.Diezmilesimos() % 100 == 0 && i.Diezmilesimos() / 100 <= maximoCentavos;
}

constexpr qint64 k11 = 99999999999;   // eleven digits
constexpr qint64 k10 = 9999999999;
constexpr qint64 k6 = 999999;

void ComprobarFila(const ResultadoLinea& r) {
    if (const auto* e = std::get_if<FilaEscritura>(&r.fila)) {
        Exigir(e->clave.cuit > 0 && e->clave.cuit <= k11, "CUIT");
        Exigir(e->clave.periodo >= 100 && e->clave.periodo <= 999912, "período");
        Exigir(e->clave.dia >= 1 && e->clave.dia <= 31, "día");
        Exigir(e->clave.escritura.size() <= 6 && e->clave.folio.size() <= 6 && e->codNat.size() <= 10 &&
                   e->encuadre.size() <= 50 && e->lugar.size() <= 20 && e->observ.size() <= 50,
               "largo de un texto de la escritura");
        Exigir(!e->clave.escritura.isEmpty() && !e->clave.folio.isEmpty() && !e->codNat.isEmpty(), "clave vacía");
        Exigir(SinControl(e->clave.escritura) && SinControl(e->clave.folio) && SinControl(e->codNat) &&
                   SinControl(e->encuadre) && SinControl(e->lugar) && SinControl(e->observ),
               "carácter de control en un texto de la escritura");
        Exigir(Monto(e->impDoc, k11) && Monto(e->monto, k11) && Monto(e->alicuota, k6) && Monto(e->impuesto, k11) &&
                   Monto(e->fojas, k11) && Monto(e->totImpu, k11),
               "importe de la escritura");
        Exigir(e->tipoCalc >= 0 && e->tipoCalc <= 9, "tipo de cálculo");
    } else if (const auto* a = std::get_if<FilaAuto>(&r.fila)) {
        Exigir(a->clave.cuit > 0 && a->clave.cuit <= k11, "CUIT");
        Exigir(a->clave.recibo > 0 && a->clave.recibo <= 2147483647, "recibo");
        Exigir(a->otorgamiento.isValid() && a->percepcion.isValid(), "fecha del recibo");
        Exigir(a->dominio.size() <= 10 && a->marca.size() <= 25 && a->tipo.size() <= 25 && a->modelo.size() <= 45 &&
                   a->observ.size() <= 50 && a->codNat.size() <= 10,
               "largo de un texto del recibo");
        Exigir(SinControl(a->dominio) && SinControl(a->marca) && SinControl(a->tipo) && SinControl(a->modelo) &&
                   SinControl(a->observ) && SinControl(a->codNat),
               "carácter de control en un texto del recibo");
        Exigir(a->ano > 1900 && a->ano <= 9999, "año");
        Exigir(Monto(a->impPact, k11) && Monto(a->tasacion, k11) && Monto(a->alicuota, k6) &&
                   Monto(a->impuesto, k10) && Monto(a->recargo, k11) && Monto(a->fojas, k11) &&
                   Monto(a->totImpu, k11),
               "importe del recibo");
        Exigir(!a->anulado, "recibo anulado");
    } else if (const auto* v = std::get_if<FilaVarios>(&r.fila)) {
        Exigir(v->clave.cuit > 0 && v->clave.cuit <= k11, "CUIT");
        Exigir(v->clave.fecha.isValid(), "fecha del sello");
        Exigir(v->clave.idSello.size() <= 20 && v->codNat.size() <= 10 && v->encuadre.size() <= 50 &&
                   v->apyNom.size() <= 25 && !v->apyNom.isEmpty(),
               "largo de un texto del sello");
        Exigir(SinControl(v->clave.idSello) && SinControl(v->codNat) && SinControl(v->encuadre) && SinControl(v->apyNom),
               "carácter de control en un texto del sello");
        Exigir(v->tipoDoc >= 1 && v->tipoDoc <= 5, "tipo de documento");
        Exigir(v->nroDoc >= 0 && v->nroDoc <= k11, "número de documento");
        Exigir(v->tipoCalc >= 1 && v->tipoCalc <= 3, "tipo de cálculo");
        Exigir(Monto(v->monto, k11) && Monto(v->alicuota, k6) && Monto(v->impuesto, k11), "importe del sello");
    }
}

bool Iguales(const ResultadoLinea& a, const ResultadoLinea& b) {
    return a.estado == b.estado && a.mensaje == b.mensaje && a.numeroError == b.numeroError &&
           a.descripcionError == b.descripcionError && a.fila.index() == b.fila.index();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    static const QSet<QString> mensajes = MensajesDeLasPruebas();
    static const QDate hoy(2024, 5, 20);
    if (largo < 2) return 0;
    const QByteArray cuerpo(reinterpret_cast<const char*>(datos) + 2, qsizetype(largo - 2));
    const int modo = datos[0] % 4;
    try {
        if (modo == 3) {
            const QList<QByteArray> lineas = PartirLineas(cuerpo);
            // The file the lines are made of: without one Ctrl+Z at its very end.
            const QByteArray archivo = cuerpo.endsWith('\x1A') ? cuerpo.chopped(1) : cuerpo;
            qsizetype bytes = 0;
            for (const QByteArray& l : lineas) {
                Exigir(!l.contains('\n'), "fin de línea dentro de una línea");
                bytes += l.size();
            }
            Exigir(bytes <= archivo.size(), "líneas más largas que el archivo");
            Exigir(lineas == PartirLineas(cuerpo), "partición distinta");
            // A file whose first line end is a bare CR ends its lines so (and
            // stops at an LF): its last line is then not its last bytes.
            const qsizetype cr = archivo.indexOf('\r'), lf = archivo.indexOf('\n');
            const bool crSolo = cr >= 0 && (lf < 0 || cr + 1 < lf);
            if (!archivo.isEmpty() && !archivo.endsWith('\n') && !crSolo)
                Exigir(!lineas.isEmpty() && archivo.endsWith(lineas.last()), "última línea");
            return 0;
        }
        const auto layout = static_cast<LayoutImportacion>(modo + 1);
        ConsultasFalsas consultas(datos[1]);
        const ResultadoLinea r = ProcesarLinea(layout, cuerpo, consultas, hoy);
        ConsultasFalsas otras(datos[1]);
        Exigir(Iguales(r, ProcesarLinea(layout, cuerpo, otras, hoy)), "respuesta distinta para la misma línea");
        switch (r.estado) {
        case ResultadoLinea::Rechazada:
            if (!mensajes.contains(r.mensaje)) Fallo("mensaje desconocido:", r.mensaje);
            break;
        case ResultadoLinea::ErrorEjecucion:
            Exigir(r.numeroError == ErrEjecucion::Desbordamiento || r.numeroError == ErrEjecucion::TiposNoCoinciden,
                   "número de error de ejecución");
            Exigir(!TextoErrorLinea(layout, 1, r).isEmpty(), "texto del error de ejecución");
            break;
        case ResultadoLinea::Valida:
            Exigir(r.mensaje.isEmpty(), "mensaje en una línea válida");
            ComprobarFila(r);
            break;
        }
    } catch (...) {
        Fallo("una excepción escapó");
    }
    return 0;
}
