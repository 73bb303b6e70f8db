#include "core/ayudantes/LectorLineas.h"

#include <QFile>
#include <QFileDevice>
#include <cstring>
#include <sys/stat.h>

#include "core/ayudantes/TextoWindows1252.h"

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
    utf8_ = QByteArrayView(trozo).first(corte).isValidUtf8();
}

bool LectorLineas::Siguiente(QByteArray& linea) {
    // Read in pieces and cut here: a device's own line reading goes byte by
    // byte on an unbuffered one, and the file's size never matters.
    constexpr qint64 kPieza = 64 * 1024;
    const auto mezcla = [this] {
        Fallar(QStringLiteral("El archivo %1 termina unas líneas con CR solo y otras con LF: guárdelo de nuevo "
                              "como texto de Windows.")
                   .arg(nombre_));
        return false;
    };
    for (;;) {
        if (fallo_) return false;
        // A UTF-16 file ends its lines with CR, NUL, LF: its LF ends them here,
        // and its imports tell it by its mark.
        if (fin_ == Fin::PorVer && leidos_ > 0 && EmpiezaConMarcaUtf16(bufer_)) fin_ = Fin::Lf;
        if (fin_ == Fin::PorVer) {
            // The first line end tells the file's kind: a CR with no LF after it
            // is an old Macintosh file, whose lines all end so.
            const qsizetype lf = bufer_.indexOf('\n', inicio_), cr = bufer_.indexOf('\r', inicio_);
            if (cr >= 0 && (lf < 0 || cr < lf)) {
                if (cr + 1 < bufer_.size())
                    fin_ = bufer_[cr + 1] == '\n' ? Fin::Lf : Fin::Cr;
                else if (agotado_)
                    fin_ = Fin::Cr;
            } else if (lf >= 0) {
                fin_ = Fin::Lf;
            }
        }
        if (fin_ != Fin::PorVer) {
            const qsizetype fin = bufer_.indexOf(fin_ == Fin::Cr ? '\r' : '\n', inicio_);
            if (fin >= 0) {
                qsizetype corte = fin;
                if (fin_ == Fin::Lf && corte > inicio_ && bufer_[corte - 1] == '\r') --corte;
                linea = bufer_.sliced(inicio_, corte - inicio_);
                inicio_ = fin + 1;
                if (fin_ == Fin::Cr && linea.contains('\n')) return mezcla();
                return true;
            }
        }
        if (agotado_) break;
        bufer_.remove(0, inicio_);
        inicio_ = 0;
        const QByteArray pieza = dispositivo_.read(kPieza);
        if (!pieza.isEmpty()) {
            leidos_ += pieza.size();
            ExaminarUtf8(pieza);
            bufer_ += pieza;
        } else if (dispositivo_.atEnd()) {
            agotado_ = true;
            ComprobarIntacto();
        } else {
            // Short of the end a read gives bytes: nothing is a failure.
            Fallar(QStringLiteral("No se pudo leer el archivo %1: %2").arg(nombre_, dispositivo_.errorString()));
            return false;
        }
    }
    if (inicio_ >= bufer_.size()) return false;
    // The file's last bytes, with no line end: one Ctrl+Z there is no part of
    // it (nor a line of its own).
    linea = SinMarcaFinDeArchivo(QByteArrayView(bufer_).sliced(inicio_)).toByteArray();
    inicio_ = bufer_.size();
    if (fin_ == Fin::Cr && linea.contains('\n')) return mezcla();
    return !linea.isEmpty();
}
