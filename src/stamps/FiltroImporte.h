#pragma once
// The stamp screens' amount boxes: the whole text is selected on entry, so the
// first key typed replaces it, and every typed character goes through
// FiltrarTeclaImporte with the box's integer and decimal limits. Paste, drag
// and drop and input methods may only put in a text the filter could have
// produced (digits and at most one ","); anything else is refused.
//   FiltroImporte::Instalar(txtValor, 9, 2);
#include <QObject>

class QLineEdit;

class FiltroImporte : public QObject {
    Q_OBJECT
public:
    // Installs the filter on the box (which owns it) and selects its text on entry.
    static FiltroImporte* Instalar(QLineEdit* caja, int maxEnteros, int maxDecimales);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    FiltroImporte(QLineEdit* caja, int maxEnteros, int maxDecimales);
    QLineEdit* caja_;
    int maxEnteros_;
    int maxDecimales_;
};

// A stamp amount box with its filter: objectName, integer and decimal limits,
// and the box's own length (0: none).
QLineEdit* CajaImporteSello(const char* nombre, int maxEnteros, int maxDecimales, int largo, QWidget* padre);
