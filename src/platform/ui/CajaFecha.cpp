#include "platform/ui/CajaFecha.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QKeyEvent>
#include <QRegularExpression>

#include "platform/ui/CaracteresControl.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/SalidaCaja.h"
#include <QStringList>

const QStringList& MesesAbreviados() {
    static const QStringList m{QStringLiteral("ene"), QStringLiteral("feb"), QStringLiteral("mar"),
                               QStringLiteral("abr"), QStringLiteral("may"), QStringLiteral("jun"),
                               QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("sep"),
                               QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dic")};
    return m;
}

QString FormatearFechaAbreviada(const QDate& f) {
    if (!f.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(f.day(), 2, 10, QLatin1Char('0'))
        .arg(MesesAbreviados().at(f.month() - 1))
        .arg(f.year(), 4, 10, QLatin1Char('0'));
}

QDate LeerFecha(const QString& texto) {
    const QString t = texto.trimmed();
    // Eight digits and nothing else: ddmmyyyy.
    static const QRegularExpression ocho(QStringLiteral("^\\d{8}$"));
    if (ocho.match(t).hasMatch())
        return QDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt());
    const QStringList p = t.split(t.contains(QLatin1Char('-')) ? QLatin1Char('-') : QLatin1Char('/'));
    if (p.size() != 3)
        return {};
    auto numero = [](const QString& s, int maxLargo, bool* ok) {
        *ok = !s.isEmpty() && s.size() <= maxLargo;
        for (QChar c : s)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                *ok = false;
        return *ok ? s.toInt() : 0;
    };
    bool okD = false, okM = false, okA = false;
    const int d = numero(p[0], 2, &okD);
    int m = MesesAbreviados().indexOf(p[1].toLower()) + 1;
    if (m == 0)
        m = numero(p[1], 2, &okM);
    else
        okM = true;
    const int a = numero(p[2], 4, &okA);
    if (!okD || !okM || !okA || p[2].size() != 4)
        return {};
    return QDate(a, m, d);   // invalid for a day or month out of range
}

void FechaDeCaja::SinRechazoHacia(QWidget* destino) {
    sinRechazo_.append(destino);
}

QString FechaDeCaja::MensajeIlegible() const {
    QString rotulo = caja_->accessibleName().trimmed();
    while (rotulo.endsWith(QLatin1Char(':')))
        rotulo = rotulo.chopped(1).trimmed();
    return rotulo.isEmpty() ? QStringLiteral("Fecha inválida.") : QStringLiteral("Fecha inválida.\r") + rotulo;
}

void FechaDeCaja::RechazarIlegibleAlSalir(QFocusEvent* e) {
    // The user left the box for another control of its window (not a message
    // box or a menu taking the focus for a moment, not the window closing).
    QWidget* ventana = caja_->window();
    const bool sale = e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason &&
                      ventana->isVisible() && !sinRechazo_.contains(QApplication::focusWidget());
    if (!sale)
        return;
    // One leave check at a time in the window: the focus taken back from
    // another wrong box is no leave of this one.
    PasoAlSalir(caja_, [this, ventana] {
        if (esValidaOVacia())
            return;
        RechazarAlSalir(caja_, [this, ventana] {
            const QPointer<QLineEdit> caja(caja_);
            MsgBox(MensajeIlegible(), Botones::Aceptar, Icono::Critico, ventana->windowTitle());
            if (caja) {
                caja->setFocus(Qt::OtherFocusReason);
                caja->selectAll();
            }
        });
    });
}

CajaFecha::CajaFecha(QWidget* padre) : QLineEdit(padre), FechaDeCaja(this) {
    setPlaceholderText(QStringLiteral("dd/mmm/aaaa"));
    // What is typed stays until the box reads it: the kit's rule, as in every text box.
    AplicarReglaDeTexto(this);
}

QDate CajaFecha::fecha() const {
    return LeerFecha(text());
}

void CajaFecha::setFecha(const QDate& f) {
    setText(FormatearFechaAbreviada(f));
}

bool CajaFecha::estaVacia() const {
    return text().trimmed().isEmpty();
}

void CajaFecha::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && e->modifiers() == Qt::NoModifier) {
        const QDate f = fecha();
        if (f.isValid())
            setFecha(f.addDays(e->key() == Qt::Key_Up ? 1 : -1));
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CajaFecha::focusOutEvent(QFocusEvent* e) {
    // A date typed as "15/2/2004" is shown in the box's own form once the user leaves.
    const QDate f = fecha();
    if (f.isValid() && text() != FormatearFechaAbreviada(f))
        setFecha(f);
    QLineEdit::focusOutEvent(e);
    RechazarIlegibleAlSalir(e);
}

CajaFechaMascara::CajaFechaMascara(QWidget* padre)
    : CajaMascara(QStringLiteral("##/##/####"), padre), FechaDeCaja(this) {}

QDate CajaFechaMascara::fecha() const {
    // All eight digits: a box filled only in part is no date.
    return QDate::fromString(text(), QStringLiteral("dd/MM/yyyy"));
}

void CajaFechaMascara::setFecha(const QDate& f) {
    asignarTexto(f.isValid() ? f.toString(QStringLiteral("ddMMyyyy")) : QString());
}

void CajaFechaMascara::focusOutEvent(QFocusEvent* e) {
    CajaMascara::focusOutEvent(e);
    RechazarIlegibleAlSalir(e);
}
