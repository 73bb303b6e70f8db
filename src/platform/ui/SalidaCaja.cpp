/*
 * Counts, per top-level window, the leave steps and refusals now running. EnCurso raises a count
 * for its own lifetime, so a nested call for the same window finds it and declines.
 */
#include "platform/ui/SalidaCaja.h"

#include <QHash>
#include <QWidget>

namespace {

// Window -> how many leave steps and refusals of it are running. The key is
// only compared, never followed: a window closed meanwhile does no harm.
QHash<const QWidget*, int>& pasos() {
    static QHash<const QWidget*, int> h;
    return h;
}
QHash<const QWidget*, int>& rechazos() {
    static QHash<const QWidget*, int> h;
    return h;
}

class EnCurso {
public:
    EnCurso(QHash<const QWidget*, int>& h, const QWidget* v) : h_(h), v_(v) { ++h_[v_]; }
    // The entry goes at zero, so contains() means a count above zero.
    ~EnCurso() {
        if (--h_[v_] <= 0)
            h_.remove(v_);
    }
    EnCurso(const EnCurso&) = delete;
    EnCurso& operator=(const EnCurso&) = delete;

private:
    QHash<const QWidget*, int>& h_;
    const QWidget* v_;
};

const QWidget* VentanaDe(const QWidget* control) {
    return control ? control->window() : nullptr;
}

}  // namespace

bool PasoAlSalir(QWidget* control, const std::function<void()>& paso) {
    const QWidget* v = VentanaDe(control);
    if (pasos().contains(v))
        return false;
    EnCurso enCurso(pasos(), v);
    paso();
    return true;
}

bool RechazarAlSalir(QWidget* control, const std::function<void()>& aviso) {
    const QWidget* v = VentanaDe(control);
    if (rechazos().contains(v))
        return false;
    EnCurso rechazo(rechazos(), v);
    // The refusal also counts as a leave step: PasoAlSalir calls set off by aviso moving the focus
    // are skipped until it returns.
    EnCurso paso(pasos(), v);
    aviso();
    return true;
}

bool RechazoEnCurso(const QWidget* control) {
    return rechazos().contains(VentanaDe(control));
}
