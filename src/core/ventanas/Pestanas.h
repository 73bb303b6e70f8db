#pragma once
// Tabbed pages as the data-entry windows have them: a tab strip over a stack
// of pages (frames of one name, each with the dynamic property "Index"), only
// the page in front enabled, and "< A&nterior" / "Si&guiente >" buttons that
// are enabled unless the first / the last tab is selected.
//   pestanas_ = new Pestanas(this, "tbs110", {"Domicilio Legal/Fiscal", "Actividades"}, "fra110");
//   capa->addWidget(pestanas_->barra());
//   capa->addWidget(pestanas_->pilaPaginas(), 1);
//   auto* g = new QGridLayout(pestanas_->pagina(0));
//   pestanas_->EnlazarBotones(Boton("cmdAnterior", "< A&nterior", this), Boton("cmdSiguiente", "Si&guiente >", this));
//   pestanas_->Seleccionar(1);   // the validation shows the tab of the field in error
// A click on a tab, setCurrentIndex on the strip and Seleccionar do the same switch;
// so do Ctrl+Tab / Ctrl+PgDn (the next page, after the last the first) and
// Ctrl+Shift+Tab / Ctrl+PgUp (the previous one), anywhere in the window: a key
// goes the way a click on the tab goes (tabBarClicked, then the change).
// Every change passes `admitir`, whatever asked for it, and none is made while
// the strip is disabled (a window turns it off while a run must keep its page).
// A window that refuses some changes of page (a box still to fill) says so in `admitir`:
//   pestanas_->admitir = [this](int i) { return i == 0 || DatosCompletos(); };   // false: the page stays
//   pestanas_->alCambiar = [this](int i) { ... };                              // after an accepted change
#include <functional>
#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>

class QAbstractButton;
class QStackedWidget;
class QTabBar;
class QWidget;

class Pestanas : public QObject {
    Q_OBJECT
public:
    Pestanas(QWidget* ventana, const char* nombreBarra, const QStringList& titulos, const char* nombrePaginas);

    QTabBar* barra() const { return barra_; }
    QStackedWidget* pilaPaginas() const { return pila_; }
    QWidget* pagina(int i) const { return paginas_.at(i); }
    int cantidad() const { return paginas_.size(); }
    int actual() const;

    // The two buttons' clicks select the previous / next tab.
    void EnlazarBotones(QAbstractButton* anterior, QAbstractButton* siguiente);
    void Seleccionar(int indice);
    // The page paso pages away (1 next, -1 previous), going round past either end.
    void Avanzar(int paso);
    // Each page in a scrolled panel of its own that asks for the page's whole
    // size: a window held to the screen (TamanoMaximoVentana) smaller than a
    // page scrolls that page instead of cutting it. A frame a page shows or
    // hides later asks again: the window grows to what its pages need (its own
    // size the least, TamanoMaximoVentana the most) and stays on the screen.
    void PaginasDesplazables();

    // Asked before another page is put in front; false keeps the page that was in front.
    std::function<bool(int)> admitir;
    // Runs after each accepted change of page.
    std::function<void(int)> alCambiar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Mostrar(int indice);
    // The strip is on: a page may change.
    bool CambioPermitido() const;
    // The window's size asked again of its pages (after a page's layout changed).
    void Reajustar();

    QTabBar* barra_;
    QStackedWidget* pila_;
    QList<QWidget*> paginas_;
    QAbstractButton* anterior_ = nullptr;
    QAbstractButton* siguiente_ = nullptr;
    int enFrente_ = -1;
    bool reajustePendiente_ = false;
    QSize tamanoPropio_;   // the window's size before the first time it was asked again
};
