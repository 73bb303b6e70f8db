#pragma once
// The program's help window: the shipped HTML help shown by the program itself,
// opened with the context's section at its top, with back and forward and a
// button that hands the same page and section to the desktop's browser. The
// section never depends on the desktop's opener (xdg-open drops the "#5" of a
// local file). There is one for the program; each request reuses it.
//   VentanaAyuda::Mostrar(CarpetaPrograma() + "ZRT-ZEROZE.html", 5);
#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

class VentanaAyuda : public QWidget {
public:
    // Shows the page at the context's section (0: its top) in the program's
    // help window, creating it the first time; it takes the input beside the
    // window in front (a modal task window does not block it).
    static VentanaAyuda& Mostrar(const QString& html, int contexto);
    // The program's help window, or null when none is open.
    static VentanaAyuda* Abierta();
    // Closes and destroys it (the program's exit; tests).
    static void Cerrar();

    QTextBrowser* Navegador() const { return txtAyuda_; }
    // The page and section shown, as the desktop's browser would be given it.
    QUrl Direccion() const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    VentanaAyuda();
    void Ir(const QUrl& direccion);
    void AjustarMargenFinal();
    void AlCambiarPagina(const QUrl& direccion);

    QTextBrowser* txtAyuda_ = nullptr;
    QPushButton* cmdAtras_ = nullptr;
    QPushButton* cmdAdelante_ = nullptr;
    QPushButton* cmdNavegador_ = nullptr;
    QPushButton* cmdCerrar_ = nullptr;
    QString seccion_;   // the section asked for
    int posicion_ = -1;  // where it was scrolled to
};
