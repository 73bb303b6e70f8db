#pragma once
// "Generación de datos - Tabex Zeroze": writes the records file of a saved
// return's period (RetSellE, RetSellA or RetSellV by the agent's kind, both
// files for kind 4) into a folder the user picks, through a temporary file.
#include <QDialog>

#include "platform/ui/Ventanas.h"
#include "stamps/ArchivoTabex.h"

class CajaMascara;
class ListaCarpetas;
class ListaUnidades;
class ListasVentana;
class MarcoCopiando;
class QLabel;
class QPushButton;
class QToolButton;

class FrmP540 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit FrmP540(QWidget* padre = nullptr);
    void AlActivarse() override;

    // The checks before writing; the first failure shows its message.
    bool ValidoDatos();
    // "&Generar": the checks, then the file or files of the agent's kind.
    void GeneroArchivo();

    QString Carpeta() const;
    // Chooses a folder (and its volume) as the user would; false when it cannot be read.
    bool setCarpeta(const QString& carpeta);

private:
    enum class Generacion { SinFilas, Hecha, Fallida };
    Generacion Genero(LayoutTabex layout);
    void GeneroTipo4();
    // Free-space check, copy into the chosen folder, final message; the temporary file is always deleted.
    void CopioArchivo(const QString& temporal, const QString& nombre);
    void BuscarCuit();
    void SalirMes();
    int Periodo() const;

    CajaMascara* msknCuit_ = nullptr;
    QToolButton* cmdSeleccionar_ = nullptr;
    QLabel* lblcRazSoc_ = nullptr;
    CajaMascara* mskAno_ = nullptr;
    CajaMascara* mskMes_ = nullptr;
    ListaUnidades* drvDestino_ = nullptr;
    ListaCarpetas* dirDestino_ = nullptr;
    MarcoCopiando* fraCopiando_ = nullptr;
    QPushButton* cmdGenerar_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    ListasVentana* listas_ = nullptr;
};
