#pragma once
// The program's single main window: a multiple-document frame holding the
// flag-gated menus, the status bar whose "Msg" panel every window writes
// through Mensaje, the tray icon and the painted background. Every menu item
// opens its task window modally.
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>

#include "core/ventanas/Mensaje.h"
#include "platform/ui/Ventanas.h"

class QAction;
class QLabel;
class QMenu;
class QMdiArea;
class QSystemTrayIcon;
class QTimer;

class MDIfrmPpal : public QMainWindow, public Activable {
    Q_OBJECT
public:
    // argumentos: the command-line arguments after the program's own path;
    // "/n" (640 x 480) and "/x" (right-click "Salir") count only as whole arguments.
    explicit MDIfrmPpal(const QStringList& argumentos, QWidget* padre = nullptr);
    MDIfrmPpal();   // with the application's own arguments
    // Built but not loaded: its widgets, menus and status bar only, nothing
    // shown and nothing asked. Start-up builds it so while the database key is
    // derived, and loads it with Cargar() where the load has its place.
    enum class SinCargar { Si };
    MDIfrmPpal(const QStringList& argumentos, SinCargar);
    ~MDIfrmPpal() override;

    // The load (the one-step constructors run it): the window becomes the main
    // window, its tray icon appears, the regional settings are checked and the
    // clipboard's "go to" request is cleared. False when the user cancelled the check.
    bool Cargar();

    // True when the user cancelled the regional-settings check during the load:
    // start-up must then end the program without showing this window.
    bool CargaCancelada() const { return cargaCancelada_; }

    // Status-bar panel "Msg"; "" clears it.
    void Mensaje(const QString& texto);
    QString TextoMensaje() const;
    // Every text written through Mensaje, in order (for checks of the loading texts).
    const QStringList& HistorialMensajes() const { return historial_; }

    // The four preference flags of 0719Pref (first row). On failure the message
    // box names the error and the flags not yet read keep their values.
    void LeerParametros(bool& lBoleta2044, bool& lRetYPer, bool& lPagCta, bool& lSellos);
    void MostrarTodosLosMenues();
    void ConfigurarMenues(bool lBoleta2044, bool lRetYPer, bool lPagCta, bool lSellos);
    // Re-reads which windows are registered: items whose window is missing stay disabled.
    void ActualizarVentanasDisponibles();

    // The one way out, whatever asks it (the items, the pop-up, a close event):
    // the modal windows in front close first, and a window that refuses keeps
    // the program open. Asked from inside a modal window's loop, the window
    // closes at once and is deleted when that loop has returned.
    void SalirAplicacion();
    bool MenuSalirDerecho() const { return menuSalirDerecho_; }

    // Operations bound to no menu item.
    void DetallePercepciones();        // frmP360
    void GeneracionPagosACuenta();     // frmP530
    void GeneracionPercepciones();     // frmP520
    void BoletaDePago();               // frmp460
    void DDJJPercepciones();           // frmp330
    void DDJJPercepcionesResumen();    // frmp330
    void DDJJAgentesPercepcion();      // frmp330
    void DetalleRetenciones();         // frmP350
    void DDJJAgenteRetencion();        // frmP320
    void PagoIndividual();             // frmP340
    void DetallePagosACuenta();        // frmP370
    void ImportarRetencionesPercepciones();

    // Opens a registered window modally with the loading-text protocol: the text is
    // written before the load and cleared before the show, or after the window has
    // closed with textoHastaCerrar; an empty text writes nothing. While it is
    // shown the menu bar is disabled and no second window opens. False when the
    // window is not registered, another is shown, or its load failed.
    bool AbrirVentana(const QString& nombre, const QString& textoCarga, const QString& tag = {},
                      bool textoHastaCerrar = false);

    // The window names the "Ir a..." dialog hands over through the clipboard.
    static const QStringList& VentanasIrA();
    // True when the arguments hold the switch as a whole argument (case-insensitive).
    static bool TieneModificador(const QStringList& argumentos, const QString& modificador);

    // Tip of the notification-area icon: title and version, at most 63 characters.
    static QString TextoIconoBandeja();
    // The activation reaction (also run when a modal window shown from here closes).
    void AlActivarse() override;

    QMdiArea* AreaCliente() const { return area_; }
    QAction* Accion(const QString& nombre) const;   // menu item by objectName

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Construir(const QStringList& argumentos);
    // Runs a handler of this window (an item, the activation, a window opened
    // by name): while one runs, a close leaves the deletion until it returns.
    void Atender(const std::function<void()>& hacer);
    bool CerrarVentanasDelante();
    bool AbrirVentanaAhora(const QString& nombre, const QString& textoCarga, const QString& tag, bool textoHastaCerrar);
    void Activarse();
    void Importar();
    void CrearMenues();
    void CrearBarraEstado();
    void CrearIconoBandeja();
    void TemasDeAyuda();
    void AbrirWeb(const QString& direccion);
    bool EnZonaEnlace(const QPoint& p) const;

    QMdiArea* area_ = nullptr;
    QLabel* panelMsg_ = nullptr;
    QLabel* panelFecha_ = nullptr;
    QLabel* panelHora_ = nullptr;
    QTimer* reloj_ = nullptr;
    QSystemTrayIcon* icono_ = nullptr;
    QMenu* mnuPopUp_ = nullptr;
    QStringList historial_;
    bool menuSalirDerecho_ = false;
    bool cargaCancelada_ = false;
    bool cerrandoPorPrograma_ = false;
    bool activando_ = false;
    bool ventanaAbierta_ = false;   // a task window is shown; the menu bar is disabled meanwhile
    bool cursorEnlace_ = false;
    int manejadores_ = 0;          // handlers of this window running now (Atender)
    bool borrarAlVolver_ = false;  // closed while one ran: deleted when the last returns
};

// The one main window (nullptr before it is loaded and after it is destroyed).
MDIfrmPpal* VentanaPrincipal();
// Mensaje(texto) on the main window when it exists: core/ventanas/Mensaje.h.
