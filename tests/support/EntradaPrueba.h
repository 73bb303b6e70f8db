#pragma once
// The three ways a user puts text into a box, as the tests drive them.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <functional>

// From the clipboard, with the paste key.
inline void Pegar(QLineEdit* caja, const QString& texto) {
    QApplication::clipboard()->setText(texto);
    QTest::keySequence(caja, QKeySequence::Paste);
}
// One key a character, as a keyboard layout or a compose key gives them.
inline void Teclear(QLineEdit* caja, const QString& texto) {
    for (const char32_t c : texto.toUcs4()) {
        const QString t = QString::fromUcs4(&c, 1);
        QKeyEvent abajo(QEvent::KeyPress, 0, Qt::NoModifier, t);
        QApplication::sendEvent(caja, &abajo);
        QKeyEvent arriba(QEvent::KeyRelease, 0, Qt::NoModifier, t);
        QApplication::sendEvent(caja, &arriba);
    }
}
// The whole text committed at once by an input method.
inline void Componer(QLineEdit* caja, const QString& texto) {
    QInputMethodEvent e;
    e.setCommitString(texto);
    QApplication::sendEvent(caja, &e);
}

struct ViaDeEntrada {
    const char* nombre;
    std::function<void(QLineEdit*, const QString&)> poner;
};
inline const ViaDeEntrada ViasDeEntrada[] = {{"pegado", Pegar}, {"tecleado", Teclear}, {"compuesto", Componer}};
