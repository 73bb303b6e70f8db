/*
 * Builds and reads the payloads of the Jet reading process's frames. Escritura appends 8-byte
 * little-endian numbers, length-prefixed blocks, counted lists and tagged values, and Trama puts
 * the 5-byte head before them. Lectura walks the same layout from index i, so both ends must write
 * and read fields in the same order. After the first short read `bien` stays false and every later
 * read gives zero or empty.
 */
#include "core/referencia/jet/TramasJet.h"

#include <QDate>
#include <QDateTime>
#include <QtEndian>
#include <cstring>

namespace {
// The tag byte written before each value; its position in this list is the byte that goes on the
// wire.
enum class Dato : char { Nulo, Logico, Entero, Real, Texto, Bytes, Fecha, FechaHora };
}

void Escritura::Byte(char c) { b.append(c); }

void Escritura::Numero(qint64 v) {
    char x[8];
    qToLittleEndian(v, x);
    b.append(x, 8);
}

void Escritura::Bloque(const QByteArray& d) {
    Numero(d.size());
    b.append(d);
}

void Escritura::Lista(const QStringList& l) {
    Numero(l.size());
    for (const QString& s : l) Bloque(s.toUtf8());
}

void Escritura::Valor(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::UnknownType: Byte(char(Dato::Nulo)); return;
    case QMetaType::Bool: Byte(char(Dato::Logico)); Byte(v.toBool() ? 1 : 0); return;
    case QMetaType::LongLong: Byte(char(Dato::Entero)); Numero(v.toLongLong()); return;
    case QMetaType::Double: {
        Byte(char(Dato::Real));
        const double d = v.toDouble();
        qint64 bits;
        // The bits are copied, not converted, so the exact double, NaN included, crosses
        // unchanged.
        std::memcpy(&bits, &d, 8);
        Numero(bits);
        return;
    }
    case QMetaType::QByteArray: Byte(char(Dato::Bytes)); Bloque(v.toByteArray()); return;
    case QMetaType::QDate: Byte(char(Dato::Fecha)); Numero(v.toDate().toJulianDay()); return;
    case QMetaType::QDateTime: {
        // The reader's date-times are wall-clock values kept in UTC.
        const QDateTime t = v.toDateTime();
        Byte(char(Dato::FechaHora));
        Numero(t.date().toJulianDay());
        Numero(t.time().msecsSinceStartOfDay());
        return;
    }
    // Any other type is sent as its text and comes back as a QString.
    default: Byte(char(Dato::Texto)); Bloque(v.toString().toUtf8()); return;
    }
}

QByteArray Escritura::Trama(::Trama t) const {
    // All five head bytes start as the kind, then bytes 1 to 4 are overwritten with the length: a
    // 3-byte payload gives t,3,0,0,0.
    QByteArray r(kCabezaTrama, char(t));
    qToLittleEndian(quint32(b.size()), r.data() + 1);
    return r + b;
}

bool Lectura::Hay(qsizetype n) {
    // n >= 0 refuses a negative block length, and once false `bien` never turns true again.
    bien = bien && n >= 0 && i + n <= b.size();
    return bien;
}

char Lectura::Byte() { return Hay(1) ? b.at(i++) : char(0); }

qint64 Lectura::Numero() {
    if (!Hay(8)) return 0;
    const qint64 v = qFromLittleEndian<qint64>(b.constData() + i);
    i += 8;
    return v;
}

QByteArray Lectura::Bloque() {
    const qint64 n = Numero();
    if (!Hay(n)) return {};
    const QByteArray d = b.mid(i, n);
    i += n;
    return d;
}

QStringList Lectura::Lista() {
    QStringList l;
    // Stops at the first failure, so a huge count in a damaged payload does not keep looping.
    for (qint64 n = Numero(); bien && n > 0; --n) l << QString::fromUtf8(Bloque());
    return l;
}

QVariant Lectura::Valor() {
    switch (Dato(Byte())) {
    case Dato::Nulo: return {};
    case Dato::Logico: return QVariant(Byte() != 0);
    case Dato::Entero: return QVariant(qlonglong(Numero()));
    case Dato::Real: {
        const qint64 bits = Numero();
        double d;
        std::memcpy(&d, &bits, 8);
        return QVariant(d);
    }
    case Dato::Texto: return QVariant(QString::fromUtf8(Bloque()));
    case Dato::Bytes: return QVariant(Bloque());
    case Dato::Fecha: return QVariant(QDate::fromJulianDay(Numero()));
    case Dato::FechaHora: {
        const QDate d = QDate::fromJulianDay(Numero());
        return QVariant(QDateTime(d, QTime::fromMSecsSinceStartOfDay(int(Numero())), Qt::UTC));
    }
    }
    // An unknown tag byte fails the whole reading.
    bien = false;
    return {};
}
