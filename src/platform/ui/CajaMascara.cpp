#include "platform/ui/CajaMascara.h"

#include "platform/ui/CaracteresControl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Characters with a meaning in a Qt input mask; as literals they need "\".
bool esMetaQt(QChar c) {
    static const QString meta = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\;");
    return meta.contains(c);
}

}  // namespace

CajaMascara::CajaMascara(QWidget* padre) : QLineEdit(padre) { AplicarReglaDeTexto(this); }

CajaMascara::CajaMascara(const QString& mascara, QWidget* padre) : QLineEdit(padre) {
    AplicarReglaDeTexto(this);
    setMascara(mascara);
}

QString CajaMascara::MascaraQt(const QString& m) {
    if (m.isEmpty())
        return {};
    QString q;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        switch (c.unicode()) {
        case '#': q += QLatin1Char('9'); break;
        case '9': q += QLatin1Char('0'); break;
        case 'A': q += QLatin1Char('N'); break;
        case 'a': q += QLatin1Char('n'); break;
        case '&': q += QLatin1Char('X'); break;
        case 'C': q += QLatin1Char('x'); break;
        case '?': q += QLatin1Char('A'); break;
        case '>': q += QLatin1Char('>'); break;
        case '<': q += QLatin1Char('<'); break;
        case '\\':
            if (i + 1 < m.size()) {
                ++i;
                if (esMetaQt(m[i]))
                    q += QLatin1Char('\\');
                q += m[i];
            }
            break;
        default:
            if (esMetaQt(c))
                q += QLatin1Char('\\');
            q += c;
        }
    }
    return q + QStringLiteral(";_");
}

void CajaMascara::setMascara(const QString& mascara) {
    mascara_ = mascara;
    setInputMask(MascaraQt(mascara));
    QLineEdit vacia;
    vacia.setInputMask(inputMask());
    textoVacio_ = vacia.text();
}

bool CajaMascara::vacia() const { return text() == textoVacio_; }

void CajaMascara::prepararEntrada() {
    if (vacia())
        setCursorPosition(0);
    else
        setSelection(0, displayText().size());
}

void CajaMascara::focusInEvent(QFocusEvent* e) {
    const Qt::FocusReason razon = e->reason();
    entradaConClic_ = razon == Qt::MouseFocusReason;
    QLineEdit::focusInEvent(e);
    // The focus given by a key or by the program's own setFocus(): Qt leaves the
    // cursor where the last write put it (past the end of the mask for a value
    // written from code), where every digit typed is dropped. The click's rule
    // holds instead. A window or a popup handing the focus back keeps the cursor
    // and selection the user left; the click places its own in mousePressEvent.
    const bool entra = razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason ||
                       razon == Qt::ShortcutFocusReason || razon == Qt::OtherFocusReason;
    entradaPendiente_ = entra && !inputMask().isEmpty();
    if (entradaPendiente_)
        prepararEntrada();
}

void CajaMascara::focusOutEvent(QFocusEvent* e) {
    entradaPendiente_ = false;
    QLineEdit::focusOutEvent(e);
}

void CajaMascara::keyPressEvent(QKeyEvent* e) {
    entradaPendiente_ = false;
    QLineEdit::keyPressEvent(e);
}

void CajaMascara::mousePressEvent(QMouseEvent* e) {
    const bool entrando = entradaConClic_;
    entradaConClic_ = false;
    entradaPendiente_ = false;
    QLineEdit::mousePressEvent(e);
    if (inputMask().isEmpty() || e->button() != Qt::LeftButton)
        return;
    // The press placed the cursor where the click fell: in an empty box the
    // digits would start mid-mask (or past its end) and come out scrambled,
    // whether the click brought the focus or the box had it already.
    if (vacia() || entrando)
        prepararEntrada();
}

void CajaMascara::asignarTexto(const QString& valor) {
    EscribirPasandoMascara(this, valor);
    // A window that gives the focus and then shows its values in the box (the
    // write leaves the cursor past the end): the user has not acted yet, so the
    // box is still being entered.
    if (entradaPendiente_ && hasFocus())
        prepararEntrada();
}

QString CajaMascara::digitos() const {
    QString d;
    for (QChar c : text())
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

QString CajaMascara::textoSinLiterales() const {
    const QString t = text();
    if (mascara_.isEmpty())
        return t;
    // Walk the control's mask beside the text: placeholders keep their character.
    QString r;
    int pos = 0;
    for (int i = 0; i < mascara_.size() && pos < t.size(); ++i) {
        const QChar c = mascara_[i];
        if (c == QLatin1Char('>') || c == QLatin1Char('<'))
            continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            ++pos;
            continue;
        }
        if (QStringLiteral("#9Aa&C?").contains(c)) {
            if (t[pos] != QLatin1Char(' ') && t[pos] != QLatin1Char('_'))
                r += t[pos];
        }
        ++pos;
    }
    return r;
}

void EscribirPasandoMascara(QLineEdit* caja, const QString& valor) {
    if (!caja)
        return;
    QString v = valor;
    v.remove(QLatin1Char('_'));   // the prompt character is not part of a value
    const QString mascara = caja->inputMask();
    if (mascara.isEmpty()) {
        caja->setText(v);
        return;
    }
    // setText on a masked box places each character on the next placeholder that
    // accepts it, which is the display the value needs; textChanged fires as for typing.
    caja->setText(v);
    if (v.isEmpty())
        caja->clear();
}
