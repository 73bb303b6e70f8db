#pragma once
// The activity selector: the catalogue tree (Categorias > DivisionCategorias >
// 0719Rub) above a grid of ten rows (code, name, rate; form 2267 also movement
// and date). The taxpayer window and forms 2263 and 2267 embed it, each with its
// variant; it only edits the grid, the window stores the rows.
// Row controls keep the names of their control arrays (several widgets named
// "msknCodRubro", each with the dynamic property "Index" 0..9).
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

#include "registry/Contribuyentes.h"

class BaseDatos;
class QComboBox;
class CajaFecha;
class CajaMascara;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QProgressBar;
class QScrollArea;
class QSplitter;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class SelectorActividades : public QWidget {
    Q_OBJECT
public:
    enum class Variante { Mantenimiento, F2263, F2267 };
    static constexpr int CantidadFilas = 10;

    explicit SelectorActividades(Variante variante, QWidget* padre = nullptr);

    Variante variante() const { return variante_; }

    // The window's status bar and the progress bar laid over it while the tree loads.
    void EnlazarEstado(QStatusBar* barra, QProgressBar* progreso);
    // Called by a 2263-style window before "Alicuota errónea." is shown (selects its tab).
    void AlErrorAlicuota(std::function<void()> accion) { antesErrorAlicuota_ = std::move(accion); }

    // Builds the tree under the root "Categorías"; once per window opening.
    void CargarArbolCategorias(BaseDatos& bd);
    bool ArbolCargado() const { return arbolCargado_; }
    // Fills the grid from the taxpayer's 0719Det rows (the window has cleared it).
    // A taxpayer with more than ten gets the first ten and a word about the rest.
    void CargarActividades(BaseDatos& bd, const QString& cuit);
    // Empties the ten rows, the pending code's text copy and the rows not shown.
    void LimpiarFilas();

    bool AsignarRubro(qlonglong codigo, int fila);
    bool ExisteRubro(qlonglong codigo) const;
    int PrimeraFilaLibre() const;
    void ResaltarFila(int fila);
    void EliminarFilaActividad(int fila);
    void SeleccionarNodoRubro(const QString& codigo);
    // Tree height in pixels; the rest of the page is the grid. Until a window
    // calls it, the tree takes half the page when the selector is first shown.
    void AcomodarGrillaActividades(int alturaArbol);

    // Used rows, top to bottom, with their rates read in the regional format.
    QList<ActividadContribuyente> ActividadesUsadas() const;
    // Codes of the stored rows the last load could not show (beyond the tenth):
    // a save keeps them as stored.
    QList<qlonglong> ActividadesNoMostradas() const { return noMostradas_; }
    // The first row holds an activity code.
    bool HayActividades() const;
    bool FilaUsada(int fila) const;

    qlonglong CodigoPendiente() const { return pendiente_; }
    QString TextoPendiente() const { return textoPendiente_; }

    QTreeWidget* tvwCategorias() const { return arbol_; }
    QToolButton* cmdRow(int i) const { return filas_.at(i).boton; }
    CajaMascara* msknCodRubro(int i) const { return filas_.at(i).codigo; }
    QLabel* lblcNomRubro(int i) const { return filas_.at(i).nombre; }
    QLineEdit* txtAlicuota(int i) const { return filas_.at(i).alicuota; }
    QComboBox* cboAltaBajaAct(int i) const { return filas_.at(i).movimiento; }
    CajaFecha* fudAltaBajaAct(int i) const { return filas_.at(i).fecha; }
    QMenu* mnuPopup() const { return menu_; }
    QAction* mnuEliminarRubro() const { return accionEliminar_; }

    // Rate text as shown: "#,##0.00" with the regional symbols.
    static QString FormatearAlicuota(double valor);
    // A rate text read in the regional format; nullopt when it is not a number.
    static std::optional<double> LeerAlicuota(const QString& texto);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;

private:
    struct Fila {
        QToolButton* boton = nullptr;
        CajaMascara* codigo = nullptr;
        QLabel* nombre = nullptr;
        QLineEdit* alicuota = nullptr;
        QComboBox* movimiento = nullptr;
        CajaFecha* fecha = nullptr;
        // The activity the row was last filled with, so that passing through an
        // unchanged code keeps the rate the user typed.
        qlonglong codigoAsignado = -1;
        QString nombreAsignado;
    };

    void crearFila(int i);
    void vaciarFila(int i);
    void copiarFila(int desde, int hacia);
    int filaDe(QObject* control) const;
    void alEntrarCodigo(int fila);
    void alSalirCodigo(int fila);
    void alCambiarCodigo(int fila);
    void alEntrarAlicuota(int fila);
    bool alSalirAlicuota(int fila);
    void alPulsarFila(int fila, bool derecho);
    void alClicNodo(QTreeWidgetItem* nodo);
    void alDobleClicNodo();
    void textoEstado(const QString& texto);
    void llenarMovimientos(QComboBox* combo);
    void pintarFila(int fila, bool resaltada);

    Variante variante_;
    QSplitter* divisor_ = nullptr;
    QTreeWidget* arbol_ = nullptr;
    QTreeWidgetItem* raiz_ = nullptr;
    QScrollArea* area_ = nullptr;
    QWidget* picActividades_ = nullptr;
    QList<Fila> filas_;
    QMenu* menu_ = nullptr;
    QAction* accionEliminar_ = nullptr;
    int filaMenu_ = -1;
    QStatusBar* barraEstado_ = nullptr;
    QProgressBar* progreso_ = nullptr;
    std::function<void()> antesErrorAlicuota_;
    QHash<qlonglong, QTreeWidgetItem*> nodosRubro_;
    bool arbolCargado_ = false;
    bool acomodado_ = false;
    qlonglong pendiente_ = 0;
    QString textoPendiente_;
    QList<qlonglong> noMostradas_;
};
