#include "platform/ui/CaracteresControl.h"

#include "platform/ui/Dialogos.h"

#include <QAccessible>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <algorithm>
#include <memory>
#include <utility>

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

bool EnWindows1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return true;
    // What the code page puts at 0x80-0x9F, in the order of its bytes (0x81, 0x8D,
    // 0x8F, 0x90 and 0x9D hold nothing).
    static constexpr char16_t altos[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                         0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                         0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    return c > 0xFF && c <= 0x2122 && std::find(std::begin(altos), std::end(altos), c) != std::end(altos);
}

bool EsCaracterInvisible(char32_t c) {
    if (c >= 0x80 && c <= 0x9F) return true;
    switch (QChar::category(c)) {
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

namespace {

// Walks the text by code points: a pair of UTF-16 halves is one character.
template <typename F>
void PorCaracter(QStringView texto, F&& f) {
    for (qsizetype i = 0; i < texto.size();) {
        const qsizetype n = texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate() ? 2 : 1;
        const char32_t c = n == 2 ? QChar::surrogateToUcs4(texto[i], texto[i + 1]) : texto[i].unicode();
        if (!f(c, i, n)) return;
        i += n;
    }
}

// The box's caption as its accessible name holds it ("Razón Social:" is "Razón Social"),
// else as a screen reader names it (its frame's title, a label tied to it).
QString NombreCaja(const QLineEdit* caja) {
    QString n = caja->accessibleName().trimmed();
    if (n.isEmpty())
        if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(const_cast<QLineEdit*>(caja)))
            n = i->text(QAccessible::Name).trimmed();
    while (n.endsWith(QLatin1Char(':'))) n = n.chopped(1).trimmed();
    return n;
}

}  // namespace

CaracterSinCp1252 PrimerCaracterSinCp1252(QStringView texto) {
    // ASCII first, in place: the writers check every field of a records file.
    qsizetype ascii = 0;
    while (ascii < texto.size() && texto[ascii].unicode() < 0x80) ++ascii;
    CaracterSinCp1252 r;
    if (ascii == texto.size()) return r;
    qsizetype posicion = ascii;
    PorCaracter(texto.mid(ascii), [&](char32_t c, qsizetype i, qsizetype) {
        ++posicion;
        if (EnWindows1252(c)) return true;
        r = {ascii + i, posicion, c};
        return false;
    });
    return r;
}

QString SinBlancosExtremos(QStringView texto) {
    qsizetype desde = 0, hasta = texto.size();
    while (desde < hasta && texto[desde] == QLatin1Char(' ')) ++desde;
    while (hasta > desde && texto[hasta - 1] == QLatin1Char(' ')) --hasta;
    return texto.sliced(desde, hasta - desde).toString();
}

QString CodigoUnicode(char32_t c) {
    return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

QString TextoDeEntrada(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    PorCaracter(texto, [&](char32_t c, qsizetype i, qsizetype n) {
        if (!EsCaracterDeControl(c) && !EsCaracterInvisible(c)) r += QStringView(texto).mid(i, n);
        return true;
    });
    // After the drop: "E", U+200B, U+0301 is one "É" too.
    return r.normalized(QString::NormalizationForm_C);
}

QString MensajeCaracterSinCp1252(const QLineEdit* caja, char32_t c) {
    const QString nombre = NombreCaja(caja);
    return QStringLiteral("%1no admite el carácter «%2» (%3): los textos se guardan y se envían en Windows-1252 "
                          "(texto ANSI), que no lo tiene.")
        .arg(nombre.isEmpty() ? QStringLiteral("El campo ") : QStringLiteral("«%1» ").arg(nombre),
             QString::fromUcs4(&c, 1), CodigoUnicode(c));
}

namespace {

// The kit's input step of one box: its validator, which QLineEdit runs on every
// change before it signals it, and a watch on the events by which the user
// edits (so a text set while one is handled is the user's edit too). The watch
// hands the event to the box itself: it is the box's first event filter, made
// with the box before any other is installed (the kit's boxes make it in their
// constructors), so every other filter has run when it does.
class PasoDeEntrada : public QValidator {
public:
    explicit PasoDeEntrada(QLineEdit* caja) : QValidator(caja), caja_(caja), aceptado_(caja->text()) {
        caja->installEventFilter(this);
        caja->setValidator(this);
    }

    static PasoDeEntrada* De(QLineEdit* caja) {
        if (auto* p = dynamic_cast<const PasoDeEntrada*>(caja->validator()))
            return const_cast<PasoDeEntrada*>(p);
        // A box's own check set before the step joins it.
        const QValidator* propio = caja->validator();
        auto* p = new PasoDeEntrada(caja);
        if (propio) p->propio_ = const_cast<QValidator*>(propio);
        return p;
    }

    TipoDeCaja tipo = TipoDeCaja::Propia;
    bool mayusculas = false;
    int largo = 0;
    void setPropio(QValidator* propio) {
        if (propio_ && propio_ != propio && propio_->parent() == caja_) propio_->deleteLater();
        propio_ = propio;
        if (propio) propio->setParent(this);
    }

    State validate(QString& entrada, int& cursor) const override {
        // The user's own edit (typed, composed, pasted, dropped, cut, undone): the box
        // has changes of the user's since the program last set its text.
        const bool edicion = caja_->isModified();
        // A text the program sets, and the box's own text (hasAcceptableInput), pass as
        // they are; one set while the user's edit of the box is handled (a handler of its
        // signals) passes the rule, and only the rule: its own check and its length are
        // for what the user puts in (a leave step's "Exento" or formatted amount stays whole).
        if ((!edicion && enEvento_ == 0) || entrada == aceptado_) {
            aceptado_ = entrada;
            return Acceptable;
        }
        QString t = entrada;
        int c = cursor;
        if (tipo != TipoDeCaja::Propia) {
            const auto limpiar = [this](const QString& x) {
                return tipo == TipoDeCaja::Texto ? TextoDeEntrada(x) : SinCaracteresDeControl(x);
            };
            t = limpiar(entrada);
            c = int(std::min(limpiar(entrada.left(cursor)).size(), t.size()));
        }
        // What the box would not take anyway goes first, without a word: a character its
        // own check refuses (a letter in a box of digits), one past its length.
        if (edicion) {
            if (propio_ && propio_->validate(t, c) == Invalid) return Rehusar(edicion, entrada, cursor);
            // The length: what the edit put in, just before the cursor, is cut to fit.
            const qsizetype tope = std::max<qsizetype>(largo, aceptado_.size());
            if (largo > 0 && caja_->inputMask().isEmpty() && t.size() > tope) {
                const qsizetype exceso = std::min<qsizetype>(t.size() - tope, c);
                t.remove(c - exceso, exceso);
                c -= int(exceso);
            }
        }
        if (tipo == TipoDeCaja::Texto)
            if (const CaracterSinCp1252 fuera = PrimerCaracterSinCp1252(t)) {
                Rechazar(fuera.codigo);
                return Rehusar(edicion, entrada, cursor);
            }
        if (t != entrada) {
            entrada = t;
            cursor = c;
        }
        aceptado_ = entrada;
        return Acceptable;
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (objeto != caja_ || !EsEdicion(e)) return false;
        QPointer<QLineEdit> caja(caja_);
        ++enEvento_;
        DespacharEnMayusculas(e);
        if (!caja) return true;
        if (--enEvento_ == 0 && pendiente_) {
            const char32_t c = std::exchange(pendiente_, 0);
            MsgBox(MensajeCaracterSinCp1252(caja_, c), Botones::Aceptar, Icono::Exclamacion, caja_->window()->windowTitle());
        }
        return true;
    }

private:
    // The events by which the user edits a box. Tab, Enter and Escape edit nothing:
    // the leave steps they start set texts of the program's.
    static bool EsEdicion(const QEvent* e) {
        switch (e->type()) {
        case QEvent::KeyPress:
            switch (static_cast<const QKeyEvent*>(e)->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape: return false;
            default: return true;
            }
        case QEvent::InputMethod:
        case QEvent::Drop:
        case QEvent::MouseButtonRelease:   // the selection pasted with the middle button
        case QEvent::ContextMenu:          // the menu's Paste, Cut, Delete, Undo
            return true;
        default: return false;
        }
    }

    // The event as the box handles it, in upper case where the box takes what is typed so.
    void DespacharEnMayusculas(QEvent* e) {
        if (mayusculas && e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            if (!t.isEmpty() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                t.toUpper() != t && t.at(0).isPrint()) {
                QKeyEvent mayus(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                                k->nativeModifiers(), t.toUpper(), k->isAutoRepeat(), k->count());
                static_cast<QObject*>(caja_)->event(&mayus);
                k->setAccepted(mayus.isAccepted());
                return;
            }
        }
        if (mayusculas && e->type() == QEvent::InputMethod) {
            auto* m = static_cast<QInputMethodEvent*>(e);
            if (m->commitString().toUpper() != m->commitString()) {
                QInputMethodEvent mayus(m->preeditString(), m->attributes());
                mayus.setCommitString(m->commitString().toUpper(), m->replacementStart(), m->replacementLength());
                static_cast<QObject*>(caja_)->event(&mayus);
                m->setAccepted(mayus.isAccepted());
                return;
            }
        }
        static_cast<QObject*>(caja_)->event(e);
    }

    // The one message of a refusal, once the edit is over (the box shows its text again by then).
    void Rechazar(char32_t c) const {
        if (enEvento_ > 0) {
            if (!pendiente_) pendiente_ = c;
            return;
        }
        QMetaObject::invokeMethod(
            const_cast<PasoDeEntrada*>(this),
            [caja = QPointer<QLineEdit>(caja_), c] {
                if (caja)
                    MsgBox(MensajeCaracterSinCp1252(caja, c), Botones::Aceptar, Icono::Exclamacion,
                           caja->window()->windowTitle());
            },
            Qt::QueuedConnection);
    }

    // An edit of the user's the box undoes itself when told Invalid; a text set
    // while an edit is handled goes back to what the box had.
    State Rehusar(bool edicion, QString& entrada, int& cursor) const {
        if (edicion) return Invalid;
        entrada = aceptado_;
        cursor = int(std::min<qsizetype>(cursor, entrada.size()));
        return Acceptable;
    }

    QLineEdit* caja_;
    QValidator* propio_ = nullptr;
    mutable QString aceptado_;   // the text as the step last let it through
    int enEvento_ = 0;
    mutable char32_t pendiente_ = 0;
};

}  // namespace

void AplicarReglaDeTexto(QLineEdit* caja, TipoDeCaja tipo) { PasoDeEntrada::De(caja)->tipo = tipo; }

void MayusculasAlTipear(QLineEdit* caja) { PasoDeEntrada::De(caja)->mayusculas = true; }

void LimitarLargo(QLineEdit* caja, int largo) {
    PasoDeEntrada::De(caja)->largo = std::max(0, largo);
    // The box's own limit would cut a text the program sets.
    caja->setMaxLength(QLineEdit().maxLength());
}

int LargoDe(const QLineEdit* caja) {
    if (auto* p = dynamic_cast<const PasoDeEntrada*>(caja->validator())) return p->largo;
    return caja->maxLength() < QLineEdit().maxLength() ? caja->maxLength() : 0;
}

void AdmitirSolo(QLineEdit* caja, QValidator* propio) { PasoDeEntrada::De(caja)->setPropio(propio); }
