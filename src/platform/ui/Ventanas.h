#pragma once
// Every window is shown through these helpers so that, as on Windows, the
// window that showed a modal one is activated again when it closes and runs
// its activation reaction (the pick-list answers are read there). A window
// that has such a reaction implements Activable; it must not also react to
// QEvent::WindowActivate, or the reaction runs twice.
//   frmPContribuyentes lista(this);
//   MostrarModal(&lista, this);   // returns the dialog's result
//   esperandoRespuesta_ = true;   // AlActivarse() runs after this handler returns
// The reaction is posted, so it runs once control is back in the event loop
// (tests: QCoreApplication::processEvents()).
// The registry of loaded windows answers FormularioCargado: every window that
// is shown enters it (message boxes and file dialogs excepted), and leaves it
// when destroyed or when its modal show ends.
#include <QList>
#include <QString>

class QWidget;

class Activable {
public:
    virtual ~Activable() = default;
    virtual void AlActivarse() = 0;
};

// Shows the window modally (QDialog::exec, or an application-modal show with a
// local loop for other widgets) and returns the dialog's result (0 for other widgets).
// The caller defaults to the active window, else the last loaded one.
// Before it shows, the window is registered as loaded; when it closes it is
// removed (unloaded), the caller is activated and its reaction posted.
int MostrarModal(QWidget* ventana, QWidget* llamador = nullptr);

// The window a message box belongs to: the active window, else the last loaded
// visible one (the active window is unknown while the one that closed just
// before has not handed activation back yet).
QWidget* PropietarioCaja();

// Shows a window without modality (the main window), registers it and posts its reaction.
void MostrarVentana(QWidget* ventana);

// Activates the window and posts its activation reaction.
void ActivarVentana(QWidget* ventana);

// Loaded windows, in load order. A destroyed window leaves the list by itself.
void RegistrarVentanaCargada(QWidget* ventana);
void QuitarVentana(QWidget* ventana);
QList<QWidget*> VentanasCargadas();
// 1-based position among the loaded windows; 0 when not loaded.
int PosicionVentana(const QWidget* ventana);
// The same by objectName (the window's name, as "frmPCalles"), letter case ignored.
int PosicionVentana(const QString& nombre);
