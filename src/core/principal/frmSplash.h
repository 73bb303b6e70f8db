#pragma once
// The splash window: shown (not modal) during start-up with a progress text,
// and again as the about box with an "&Aceptar" button.
#include <QDialog>
#include <QPointer>

#include "core/Globales.h"

class QLabel;
class QPushButton;

class frmSplash : public QDialog {
    Q_OBJECT
public:
    enum class Modo { Inicio, AcercaDe };
    explicit frmSplash(Modo modo, QWidget* padre = nullptr);
    Modo modo() const { return modo_; }
    // Writes the progress label and repaints it at once.
    void Accion(const QString& texto);
    QString TextoAccion() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Cerrar();
    Modo modo_;
    QLabel* Image1_ = nullptr;
    QLabel* lblNombre_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblFecha_ = nullptr;
    QLabel* lblAccion_ = nullptr;
    QLabel* lblURL_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
};

// Start-up splash. Only one exists at a time; once it is closed (by start-up,
// by a key, or by the main window's activation) the functions below do nothing,
// so late progress texts never reach a deleted window.
frmSplash* MostrarSplash();
bool SplashCargado();
void AccionSplash(const QString& texto);   // "Actualizando...", "Compactando..."
void CerrarSplash();

// "&Acerca de...": closes a start-up splash still loaded, then shows the splash modally as about box.
void MostrarAcercaDe(QWidget* padre);

// Every label of the window gets the given point size, or the whole part of its own size when 0.
void AjustarFuentesEtiquetas(QWidget* ventana, int tamano);

// Installation settings shown by the splash and the main window. The web
// addresses and the notice line are WIN.INI keys of section "ZRT-ZEROZE".
inline constexpr const char* SeccionInstalacion = "ZRT-ZEROZE";
inline constexpr const char* ClaveDireccionWeb = "DireccionWeb";
inline constexpr const char* ClaveDireccionWebEmblema = "DireccionWebEmblema";
inline constexpr const char* ClaveLeyenda = "Leyenda";
QString VersionPrograma();           // "major.minor.revision"
QString DireccionWeb();              // the agency's web page
QString DireccionWebEmblema();       // the emblem's page (link zone of the background)
QString LeyendaInstalacion();        // the notice line of the splash
