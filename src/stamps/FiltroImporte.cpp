#include "stamps/FiltroImporte.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include "core/ayudantes/Controles.h"
#include "platform/ui/CaracteresControl.h"
#include "platform/ui/TeclaAlt.h"
#include "stamps/RutinasSellos.h"

namespace {

// What the keys can type: at most 15 characters of digits with one ",".
// Anything else is Invalid (never Intermediate), so a paste, a drop or an input
// method that would put it in is undone.
class ValidadorTecleable : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override {
        if (texto.size() > 15 || texto.count(QLatin1Char(',')) > 1)
            return Invalid;
        for (QChar c : texto)
            if (c != QLatin1Char(',') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
                return Invalid;
        return Acceptable;
    }
};

}  // namespace

FiltroImporte::FiltroImporte(QLineEdit* caja, int maxEnteros, int maxDecimales)
    : QObject(caja), caja_(caja), maxEnteros_(maxEnteros), maxDecimales_(maxDecimales) {}

FiltroImporte* FiltroImporte::Instalar(QLineEdit* caja, int maxEnteros, int maxDecimales) {
    // Texts the window itself sets ("Exento", "0,00") do not pass through the validator.
    // The box's input step first: it is to see every key after this filter.
    AdmitirSolo(caja, new ValidadorTecleable(caja));
    auto* f = new FiltroImporte(caja, maxEnteros, maxDecimales);
    caja->installEventFilter(f);
    SeleccionarAlEntrar(caja);
    return f;
}

bool FiltroImporte::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != caja_ || evento->type() != QEvent::KeyPress)
        return QObject::eventFilter(objeto, evento);
    auto* e = static_cast<QKeyEvent*>(evento);
    if (TeclaAltSinAtajo(e))
        return true;    // an access key no control took types nothing (TeclaAlt.h)
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;   // shortcuts keep working
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return false;   // Enter goes on to the window, which moves to the next field
    const QString t = e->text();
    int tecla = 0;
    if (e->key() == Qt::Key_Backspace)
        tecla = 8;
    else if (t.size() == 1 && t[0].unicode() >= 0x20 && t[0].unicode() != 0x7f)
        tecla = t[0].unicode();
    else
        return false;   // navigation, Delete, Tab, Escape: not typed characters
    QString texto = caja_->text();
    const int resultado = FiltrarTeclaImporte(tecla, texto, caja_->hasSelectedText(), maxEnteros_, maxDecimales_);
    if (texto != caja_->text())
        caja_->setText(texto);
    if (resultado == 0)
        return true;
    if (resultado == tecla)
        return false;   // the box inserts it where the caret stands
    caja_->insert(QString(QChar(resultado)));
    return true;
}

QLineEdit* CajaImporteSello(const char* nombre, int maxEnteros, int maxDecimales, int largo, QWidget* padre) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    if (largo > 0)
        LimitarLargo(c, largo);
    FiltroImporte::Instalar(c, maxEnteros, maxDecimales);
    return c;
}
