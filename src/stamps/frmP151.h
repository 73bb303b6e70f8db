#pragma once
// "Importar retenciones de Zeroze": the wizard over the import core. Page 1
// chooses the layout and the file, page 2 runs the import and shows its log.
#include <QDialog>

#include "stamps/LineasImportacion.h"

class AvanceBarra;
class Pestanas;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTableView;
class QLabel;

class frmP151 : public QDialog {
    Q_OBJECT
public:
    explicit frmP151(QWidget* padre = nullptr);
    ~frmP151() override;

    // The accepted path, or the program folder's RETES.TXT, RETAU.TXT or RETAV.TXT by the option.
    QString ArchivoPorDefecto() const;
    // The five checks of the path; a good one becomes the accepted path.
    bool ValidarArchivo(const QString& ruta);
    // One run; refused while another run of this window is going.
    void Procesar();
    // While a run is going the window is not closed (Esc, Salir, the title bar).
    void reject() override;

private:
    // Every button but "&Detener" off during a run (and the tab strip), the reverse after it.
    void EnCorrida(bool corriendo);
    void ElegirFormato(LayoutImportacion layout);
    void Buscar();
    void Siguiente();
    // After an accepted change of page: the button's caption, the run's page emptied.
    void CambioPestana(int indice);
    // The log box's text: kept here and put into the box when it is drawn.
    void AgregarLog(const QString& texto);
    void MostrarLog();
    void VaciarLog();

    LayoutImportacion layout_ = LayoutImportacion::Escribanos;
    QString aceptada_;
    Pestanas* pestanas_ = nullptr;
    QLineEdit* txtPath_ = nullptr;
    QRadioButton* obFormato_[3] = {};
    QTableView* dtgFormato_ = nullptr;
    QStandardItemModel* formato_ = nullptr;
    QLabel* lblProceso_ = nullptr;
    QPushButton* cmdProcesar_ = nullptr;
    QPushButton* cmdDetener_ = nullptr;
    QProgressBar* pgBarra_ = nullptr;
    QPlainTextEdit* txtLogging_ = nullptr;
    QPushButton* cmdSiguiente_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QString log_;                  // the box's text, its tail
    bool logPendiente_ = false;    // log_ not in the box yet
    AvanceBarra* avance_ = nullptr;   // the running import's progress
    bool corriendo_ = false;
    bool detener_ = false;   // "&Detener" pressed during the run
};
