#include "platform/ui/CaracteresControl.h"

#include <QLineEdit>

qsizetype PrimerCaracterDeControl(QStringView texto) {
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (EsCaracterDeControl(texto[i].unicode())) return i;
    return -1;
}

qsizetype PrimerCaracterDeControl(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (EsCaracterDeControl(static_cast<unsigned char>(bytes[i]))) return i;
    return -1;
}

QString SinCaracteresDeControl(QString texto) {
    texto.removeIf([](QChar c) { return EsCaracterDeControl(c.unicode()); });
    return texto;
}

void QuitarControlesAlEditar(QLineEdit* caja) {
    QObject::connect(caja, &QLineEdit::textEdited, caja, [caja](const QString& texto) {
        if (PrimerCaracterDeControl(texto) < 0) return;
        // The cursor keeps its place among the characters that stay.
        const int cursor = caja->cursorPosition();
        const int quitadosAntes = int(texto.left(cursor).size() - SinCaracteresDeControl(texto.left(cursor)).size());
        caja->setText(SinCaracteresDeControl(texto));
        caja->setCursorPosition(cursor - quitadosAntes);
    });
}
