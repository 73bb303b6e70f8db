#pragma once
// Checks a decoded PDF417 payload field by field against a table written from
// the form's layout: the first field that differs is named with its place.
//   const QList<CampoPayload> campos{{"codigo", 1, 3, "101"}, {"nCuit", 4, 11, "20123456786"}};
//   EXPECT_TRUE(PayloadCoincide(bytes, 904, campos));
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <gtest/gtest.h>

struct CampoPayload {
    QString nombre;
    int posicion;      // from 1, as the layouts count
    int ancho;
    QString esperado;  // the literal as the layout writes it (encoded as Windows-1252 here)
};

// bytes: the symbol's raw bytes (Windows-1252).
inline ::testing::AssertionResult PayloadCoincide(const QByteArray& bytes, int largo, const QList<CampoPayload>& campos) {
    if (bytes.size() != largo)
        return ::testing::AssertionFailure() << "largo " << bytes.size() << " en vez de " << largo;
    for (const CampoPayload& c : campos) {
        const QByteArray esperado = QStringEncoder("windows-1252").encode(c.esperado);
        if (esperado.size() != c.ancho)
            return ::testing::AssertionFailure() << "la tabla de la prueba da " << esperado.size() << " caracteres a "
                                                 << c.nombre.toStdString() << ", que tiene " << c.ancho;
        const QByteArray real = bytes.mid(c.posicion - 1, c.ancho);
        if (real != esperado)
            return ::testing::AssertionFailure()
                   << c.nombre.toStdString() << " (posición " << c.posicion << ", ancho " << c.ancho << "): «"
                   << real.toStdString() << "» en vez de «" << esperado.toStdString() << "»";
    }
    return ::testing::AssertionSuccess();
}

// A text blank-padded on the right, a number zero-padded on the left.
inline QString T(const QString& s, int ancho) { return s.leftJustified(ancho, u' '); }
inline QString N(const QString& s, int ancho) { return s.rightJustified(ancho, u'0'); }
