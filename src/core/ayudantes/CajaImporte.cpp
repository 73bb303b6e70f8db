#include "core/ayudantes/CajaImporte.h"

#include "core/Globales.h"
#include "core/ayudantes/Importes.h"
#include "platform/ui/CaracteresControl.h"
#include "platform/ui/TeclaAlt.h"

#include <QKeyEvent>
#include <QValidator>

namespace {

// Pasted or otherwise inserted text: an optional leading "-", digits, thousands
// symbols and one decimal symbol (a loaded "-1.234,50" stays editable).
class ValidadorImporte : public QValidator {
public:
    explicit ValidadorImporte(const CajaImporte* caja) : QValidator(const_cast<CajaImporte*>(caja)), caja_(caja) {}
    State validate(QString& entrada, int&) const override {
        const QString dec = SimboloDecimal();
        const QString miles = SimboloMiles();
        int decimales = 0;
        for (int i = 0; i < entrada.size(); ++i) {
            const QChar c = entrada[i];
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                continue;
            if (i == 0 && c == QLatin1Char('-') && caja_->signo() != SignoImporte::Nunca)
                continue;
            if (QString(c) == dec) {
                if (++decimales > 1)
                    return Invalid;
                continue;
            }
            if (QString(c) == miles)
                continue;
            return Invalid;
        }
        return Acceptable;
    }

private:
    const CajaImporte* caja_;
};

}  // namespace

CajaImporte::CajaImporte(QWidget* padre) : QLineEdit(padre) {
    AdmitirSolo(this, new ValidadorImporte(this));
    setAlignment(Qt::AlignRight);
}

void CajaImporte::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    // An access key no control took types nothing (TeclaAlt.h).
    if (TeclaAltSinAtajo(e)) {
        e->ignore();
        return;
    }
    const bool atajo = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (atajo || t.isEmpty() || t[0].unicode() < 32 || t[0].unicode() == 127) {
        QLineEdit::keyPressEvent(e);   // navigation, Enter, Tab, Delete, shortcuts
        return;
    }
    if (t == QStringLiteral("-") && signo_ == SignoImporte::UnaVez) {
        QString resto = text();
        int cursor = cursorPosition();
        if (hasSelectedText()) {
            resto.remove(selectionStart(), selectedText().size());
            cursor = selectionStart();
        }
        // Typed after the digits it still means a negative amount: it goes to the front.
        if (!resto.contains(QLatin1Char('-')) && (LargoDe(this) == 0 || resto.size() < LargoDe(this))) {
            setText(QStringLiteral("-") + resto);
            setCursorPosition(cursor + 1);
        }
        e->accept();
        return;
    }
    qint16 tecla = static_cast<qint16>(t[0].unicode());
    const qint16 original = tecla;
    // The key replaces the selection: a decimal symbol inside it does not count.
    QString resto = text();
    if (hasSelectedText())
        resto.remove(selectionStart(), selectedText().size());
    if (FiltrarTeclaNumerica(resto, tecla) == 0) {
        e->accept();
        return;
    }
    if (tecla == original && t.size() == 1 && t[0].unicode() == static_cast<ushort>(tecla)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    insert(QString(QChar(tecla)));
    e->accept();
}
