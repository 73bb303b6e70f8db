#pragma once
// An agency file as every import reads it: its lines one at a time, so a file
// of any size is never held whole, and at its end whether the lines read are
// the file, whole and unchanged, and whether it is UTF-8 rather than the
// Windows-1252 text of the layouts.
//   QFile f(ruta); f.open(QIODevice::ReadOnly);
//   LectorLineas lector(f);                          // right after the open
//   for (QByteArray linea; lector.Siguiente(linea);) ...
//   if (lector.Fallo()) refuse(lector.Error());      // unreadable, changed, mixed line ends
//   else if (lector.EnUtf8()) refuse(MensajeArchivoUtf8);
// Line ends: CR LF or a lone LF; a file whose first line end is a CR alone (an
// old Macintosh file) ends every line with a CR alone, and an LF in it is a
// fault of the file. A final line end makes no empty last line, an empty line
// inside the file is a line; one Ctrl+Z (0x1A) at the very end is no part of it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

class LectorLineas {
public:
    // A file device (QFile) is noted as it is now: which file its path names
    // (device and inode), its size and its modification time (to the
    // nanosecond). Any other device is taken as it is.
    explicit LectorLineas(QIODevice& dispositivo);
    // The next line, without its line end; false after the last one, or when
    // the reading failed (Fallo).
    bool Siguiente(QByteArray& linea);
    // A read that failed, a file that changed while it was read (another path
    // target, size, time, or fewer or more bytes than it had at the start) or
    // one that mixes line ends: the lines read are not the file.
    bool Fallo() const { return fallo_; }
    // Its message, naming the file.
    QString Error() const { return error_; }
    // Once every line is read: the whole file is valid UTF-8 and holds bytes
    // beyond ASCII (its letters would be read as two characters each).
    bool EnUtf8() const { return utf8_ && alto_ && resto_.isEmpty(); }

private:
    enum class Fin { PorVer, Lf, Cr };
    void Fallar(const QString& mensaje);
    // The file once it is read to its end: still the one noted, as noted.
    void ComprobarIntacto();
    void ExaminarUtf8(QByteArrayView pieza);

    QIODevice& dispositivo_;
    QByteArray bufer_;         // read and not cut yet, from inicio_
    qsizetype inicio_ = 0;
    bool agotado_ = false;     // the device is at its end
    bool fallo_ = false;
    QString error_;
    Fin fin_ = Fin::PorVer;
    QString nombre_;           // the file's path, as the device names it
    qint64 esperados_ = -1;    // bytes to read: the size noted at the start
    qint64 leidos_ = 0;
    bool archivo_ = false;     // a file noted by its identity and time
    quint64 dispositivoId_ = 0, nodo_ = 0;
    qint64 tamano_ = 0, modificado_ = 0;   // modification time in ns
    bool utf8_ = true, alto_ = false;
    QByteArray resto_;         // an unfinished UTF-8 sequence at a piece's end
};
