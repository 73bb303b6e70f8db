#pragma once
// What the reading process of a Jet file sends the program through its
// output: frames of one byte of kind, four of length (little-endian) and the
// payload. Written and read by hand, so both ends agree byte for byte.
#include <QByteArray>
#include <QStringList>
#include <QVariant>

// Its first frame is always Lector: the reading process's name and the version
// of these frames, so the program knows it talks to its own reader.
enum class Trama : char { Tablas = 1, Columnas, Fila, Fin, Error, Lector };
inline constexpr qint64 kVersionTramas = 2;
inline constexpr quint32 kTramaMaxima = 512u << 20;
inline constexpr int kCabezaTrama = 5;

// A frame's payload being built: numbers, blocks, lists of texts, values.
struct Escritura {
    QByteArray b;
    void Byte(char c);
    void Numero(qint64 v);
    void Bloque(const QByteArray& d);
    void Lista(const QStringList& l);
    void Valor(const QVariant& v);
    // The whole frame: head and payload.
    QByteArray Trama(::Trama t) const;
};

// A payload being read; `bien` turns false for good at the first thing missing.
struct Lectura {
    const QByteArray& b;
    qsizetype i = 0;
    bool bien = true;
    bool Hay(qsizetype n);
    char Byte();
    qint64 Numero();
    QByteArray Bloque();
    QStringList Lista();
    QVariant Valor();
};
