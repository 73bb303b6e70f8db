#pragma once
// An agency file as every import reads it: its lines one at a time, so a file
// of any size is never held whole, and at its end whether the lines read are
// the file, whole and unchanged, and whether it is UTF-8 rather than the
// Windows-1252 text of the layouts.
//   QFile f(ruta); f.open(QIODevice::ReadOnly);
//   LectorLineas lector(f);                          // right after the open
//   for (QByteArray linea; lector.Siguiente(linea);) ...
//   if (lector.Fallo()) refuse(lector.Error());      // unreadable or changed
//   else if (lector.EnUtf8()) refuse(MensajeArchivoUtf8);
// A line is what an editor shows as one, decided line by line, whatever the
// others end with: it ends at an LF, at a CR LF, at any run of CRs before an LF
// (a CR LF written again through a text-mode stream: CR CR LF), and at a CR
// followed by no LF (an old Macintosh file, or such a piece appended to a
// Windows file). Whatever lies between two line ends is a line, for the
// import's own checks. A final line end makes no empty last line, an empty
// line inside the file is a line; one Ctrl+Z (0x1A) at the very end is no part
// of it. A file that starts with UTF-16's mark ends its lines at LF only.
// Each byte is looked at once: the time is linear in the file's size, however
// long its lines.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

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
    // A read that failed, or a file that changed while it was read (another
    // path target, size, time, or fewer or more bytes than it had at the
    // start): the lines read are not the file.
    bool Fallo() const { return fallo_; }
    // Its message, naming the file.
    QString Error() const { return error_; }
    // Once every line is read: the whole file is valid UTF-8, holds bytes
    // beyond ASCII (its letters would be read as two characters each), and
    // its UTF-8 reading spells what a name does: no character of two bytes
    // that Windows-1252 lacks. Such a pair read as Windows-1252 is a capital
    // and a sign ("JOSÉ" and a no-break space, C9 A0), whose UTF-8 reading
    // (U+0260) no Spanish name holds: that file is Windows-1252. A character of
    // three or four bytes would read as a letter and two or three signs: it
    // marks the file as UTF-8.
    bool EnUtf8() const { return utf8_ && alto_ && resto_.isEmpty(); }

    // For tests: called once a reader has read the first piece of its file
    // (with the file's path), so a test changes the file at a point it
    // controls while the import reads on. None by default.
    static void FijarTrasPrimeraPieza(std::function<void(const QString& ruta)> alLeer);

private:
    void Fallar(const QString& mensaje);
    // The file once it is read to its end: still the one noted, as noted.
    void ComprobarIntacto();
    void ExaminarUtf8(QByteArrayView pieza);
    // Reads one more piece into the buffer (dropping what was cut already);
    // false when there is none (the end, or a failure).
    bool Leer();

    QIODevice& dispositivo_;
    QByteArray bufer_;         // read and not cut yet, from inicio_
    qsizetype inicio_ = 0;     // where the next line starts
    qsizetype buscado_ = 0;    // looked at up to here: no line end from inicio_
    bool enCr_ = false;        // just past a CR that ended a line: more CRs, then LF or not
    qint64 crsSeguidos_ = 0;   // CRs after that one, so far
    qint64 vacias_ = 0;        // empty lines owed (CRs after a line's CR with no LF after them)
    bool utf16_ = false;       // starts with UTF-16's mark: LF alone ends a line
    bool agotado_ = false;     // the device is at its end
    bool fallo_ = false;
    QString error_;
    QString nombre_;           // the file's path, as the device names it
    qint64 esperados_ = -1;    // bytes to read: the size noted at the start
    qint64 leidos_ = 0;
    bool archivo_ = false;     // a file noted by its identity and time
    quint64 dispositivoId_ = 0, nodo_ = 0;
    qint64 tamano_ = 0, modificado_ = 0;   // modification time in ns
    bool utf8_ = true, alto_ = false;
    QByteArray resto_;         // an unfinished UTF-8 sequence at a piece's end
};
