#include "core/ayudantes/LectorLineas.h"

#include <QFile>
#include <QFileDevice>
#include <cstring>
#include <functional>
#include <sys/stat.h>

#include "core/ayudantes/TextoWindows1252.h"
#include "platform/ui/CaracteresControl.h"

namespace {

qint64 Nanosegundos(const struct timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

// No byte beyond ASCII: eight at a time, as a file of a million lines is read.
bool SoloAscii(QByteArrayView b) {
    quint64 o = 0;
    qsizetype i = 0;
    for (; i + 8 <= b.size(); i += 8) {
        quint64 w;
        std::memcpy(&w, b.data() + i, 8);
        o |= w;
    }
    for (; i < b.size(); ++i) o |= static_cast<unsigned char>(b[i]);
    return (o & 0x8080808080808080ULL) == 0;
}

std::function<void(const QString&)>& TrasPrimeraPieza() {
    static std::function<void(const QString&)> f;
    return f;
}

}  // namespace

LectorLineas::LectorLineas(QIODevice& dispositivo) : dispositivo_(dispositivo) {
    if (!dispositivo.isSequential()) esperados_ = dispositivo.size() - dispositivo.pos();
    const auto* f = qobject_cast<const QFileDevice*>(&dispositivo);
    if (!f) return;
    nombre_ = f->fileName();
    struct stat st {};
    if (f->handle() < 0 || ::fstat(f->handle(), &st) != 0) return;
    archivo_ = true;
    dispositivoId_ = st.st_dev;
    nodo_ = st.st_ino;
    tamano_ = st.st_size;
    modificado_ = Nanosegundos(st.st_mtim);
    esperados_ = tamano_ - dispositivo.pos();
}

void LectorLineas::Fallar(const QString& mensaje) {
    fallo_ = true;
    error_ = mensaje;
}

void LectorLineas::ComprobarIntacto() {
    bool igual = esperados_ < 0 || leidos_ == esperados_;
    if (igual && archivo_) {
        // Rewritten in place (its size or time), cut or grown, or another file
        // now under its name (a copy saved over it): the lines read are not
        // the file the user will find there.
        const auto* f = static_cast<const QFileDevice*>(&dispositivo_);
        struct stat abierto {}, enRuta {};
        igual = ::fstat(f->handle(), &abierto) == 0 && abierto.st_size == tamano_ &&
                Nanosegundos(abierto.st_mtim) == modificado_ &&
                ::stat(QFile::encodeName(nombre_).constData(), &enRuta) == 0 && enRuta.st_dev == dispositivoId_ &&
                enRuta.st_ino == nodo_;
    }
    if (!igual)
        Fallar(QStringLiteral("El archivo %1 cambió mientras se leía: otro programa lo estaba escribiendo o lo "
                              "reemplazó. Vuelva a importarlo cuando esté completo.")
                   .arg(nombre_));
}

void LectorLineas::ExaminarUtf8(QByteArrayView pieza) {
    if (!utf8_) return;
    const bool ascii = SoloAscii(pieza);
    if (ascii && resto_.isEmpty()) return;
    alto_ = alto_ || !ascii;
    const QByteArray trozo = resto_ + pieza.toByteArray();
    // A sequence that the next piece finishes waits for it.
    qsizetype corte = trozo.size(), k = trozo.size();
    while (k > 0 && trozo.size() - k < 3 && (static_cast<unsigned char>(trozo[k - 1]) & 0xC0) == 0x80) --k;
    if (k > 0) {
        const unsigned char cabeza = static_cast<unsigned char>(trozo[k - 1]);
        const qsizetype largo = cabeza >= 0xF0 ? 4 : cabeza >= 0xE0 ? 3 : cabeza >= 0xC0 ? 2 : 1;
        if (largo > trozo.size() - (k - 1)) corte = k - 1;
    }
    resto_ = trozo.sliced(corte);
    const QByteArrayView completo = QByteArrayView(trozo).first(corte);
    utf8_ = completo.isValidUtf8();
    // Valid UTF-8: a byte C2-DF always leads a character of two bytes.
    for (qsizetype i = 0; utf8_ && i + 1 < completo.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(completo[i]);
        if (b < 0xC2 || b > 0xDF) continue;
        const char32_t c = char32_t(b & 0x1F) << 6 | (static_cast<unsigned char>(completo[i + 1]) & 0x3F);
        utf8_ = EnWindows1252(c);
        ++i;
    }
}

void LectorLineas::FijarTrasPrimeraPieza(std::function<void(const QString&)> alLeer) { TrasPrimeraPieza() = std::move(alLeer); }

bool LectorLineas::Leer() {
    // Read in pieces and cut here: a device's own line reading goes byte by
    // byte on an unbuffered one, and the file's size never matters.
    constexpr qint64 kPieza = 64 * 1024;
    if (fallo_ || agotado_) return false;
    bufer_.remove(0, inicio_);
    buscado_ -= inicio_;
    inicio_ = 0;
    const QByteArray pieza = dispositivo_.read(kPieza);
    if (!pieza.isEmpty()) {
        const bool primera = leidos_ == 0;
        leidos_ += pieza.size();
        ExaminarUtf8(pieza);
        bufer_ += pieza;
        if (primera) {
            // A UTF-16 file ends its lines with CR, NUL, LF: its LF ends them
            // here, and its imports tell it by its mark.
            utf16_ = EmpiezaConMarcaUtf16(bufer_);
            if (TrasPrimeraPieza()) TrasPrimeraPieza()(nombre_);
        }
        return true;
    }
    if (dispositivo_.atEnd()) {
        agotado_ = true;
        ComprobarIntacto();
    } else {
        // Short of the end a read gives bytes: nothing is a failure.
        Fallar(QStringLiteral("No se pudo leer el archivo %1: %2").arg(nombre_, dispositivo_.errorString()));
    }
    return false;
}

bool LectorLineas::Siguiente(QByteArray& linea) {
    for (;;) {
        if (fallo_) return false;
        if (vacias_ > 0) {
            --vacias_;
            linea.clear();
            return true;
        }
        if (enCr_) {
            // The CRs after the one that ended a line: with an LF after them
            // they and it are that line's end, else each ends an empty line.
            while (buscado_ < bufer_.size() && bufer_[buscado_] == '\r') {
                ++crsSeguidos_;
                ++buscado_;
            }
            inicio_ = buscado_;   // counted, not kept: a run of any length holds no memory
            if (buscado_ == bufer_.size() && Leer()) continue;
            if (fallo_) return false;
            if (buscado_ < bufer_.size() && bufer_[buscado_] == '\n') {
                ++buscado_;
                crsSeguidos_ = 0;
            }
            vacias_ = crsSeguidos_;
            crsSeguidos_ = 0;
            enCr_ = false;
            inicio_ = buscado_;
            continue;
        }
        // The next line end, from where the last look stopped.
        const char* d = bufer_.constData();
        const qsizetype n = bufer_.size();
        qsizetype i = buscado_;
        if (utf16_)
            while (i < n && d[i] != '\n') ++i;
        else
            while (i < n && d[i] != '\n' && d[i] != '\r') ++i;
        buscado_ = i;
        if (i < n) {
            qsizetype corte = i;
            if (utf16_ && corte > inicio_ && d[corte - 1] == '\r') --corte;
            linea = bufer_.sliced(inicio_, corte - inicio_);
            enCr_ = d[i] == '\r';
            inicio_ = buscado_ = i + 1;
            return true;
        }
        if (!Leer()) break;
    }
    if (fallo_ || inicio_ >= bufer_.size()) return false;
    // The file's last bytes, with no line end: one Ctrl+Z there is no part of
    // it (nor a line of its own).
    const qsizetype largo = SinMarcaFinDeArchivo(QByteArrayView(bufer_).sliced(inicio_)).size();
    if (inicio_ == 0) {
        // The whole buffer is the line (a file with no line end): handed over, not copied.
        linea = std::move(bufer_);
        linea.truncate(largo);
        bufer_.clear();
    } else {
        linea = bufer_.sliced(inicio_, largo);
    }
    inicio_ = buscado_ = bufer_.size();
    return !linea.isEmpty();
}
