#pragma once
// "Generación diskette Pagos a Cuenta": one agent's payments on account of its
// period written as the agency's fixed-width file into a folder the user
// picks, through the diskette-file pattern; the agent row then records that
// the file was made (nCodEstPC = 4).
#include <QDialog>

#include "platform/ui/Ventanas.h"

class CajaMascara;
class CopiaDisquete;
class ListaCarpetas;
class ListaUnidades;
class ModeloRegistros;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableView;

class frmP530 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmP530(QWidget* padre = nullptr);
    void AlActivarse() override;

    void SeleccionarAgente();
    void Generar();
    QString Carpeta() const;
    // Chooses a folder (and its volume) as the user would; false when it cannot be read.
    bool setCarpeta(const QString& carpeta);

private:
    QGroupBox* fraContribuyentes_ = nullptr;
    QTableView* dbgContribuyentes_ = nullptr;
    ModeloRegistros* agentes_ = nullptr;
    QGroupBox* fraContribuyente_ = nullptr;
    CajaMascara* msknCuit_ = nullptr;
    QLineEdit* txtcRazSoc_ = nullptr;
    ListaUnidades* drvDestino_ = nullptr;
    ListaCarpetas* dirDestino_ = nullptr;
    CopiaDisquete* fraCopiando_ = nullptr;
    QPushButton* cmdSeleccionar_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    int periodo_ = 0;            // the chosen agent's nPeriPCta
    bool generar_ = false;       // the button's role: "&Generar" once an agent was taken
    bool cerrando_ = false;
};
