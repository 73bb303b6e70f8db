#pragma once
// "Generación diskette Retenciones" (frmP510) and its twin "Generación
// diskette Percepciones" (frmP520): one agent's withholdings or perceptions of
// one month, once that month's return of the kind was issued, written as the
// agency's fixed-width file into a folder the user picks, through the
// diskette-file pattern.
#include <QDialog>

#include "agents/DeclaracionAgente.h"
#include "platform/ui/Ventanas.h"

class CabeceraPeriodo;
class CopiaDisquete;
class ListaCarpetas;
class ListaUnidades;
class ListasVentana;
class QPushButton;

class frmP510 : public QDialog, public Activable {
    Q_OBJECT
public:
    explicit frmP510(QWidget* padre = nullptr) : frmP510(TipoDDJJAgente::Retenciones, padre) {}
    frmP510(TipoDDJJAgente tipo, QWidget* padre);
    void AlActivarse() override;

    bool ValidarDatos();
    void Generar();
    QString Carpeta() const;
    // Chooses a folder (and its volume) as the user would; false when it cannot be read.
    bool setCarpeta(const QString& carpeta);

private:
    TipoDDJJAgente tipo_;
    CabeceraPeriodo* cabecera_ = nullptr;
    ListasVentana* listas_ = nullptr;
    ListaUnidades* drvDestino_ = nullptr;
    ListaCarpetas* dirDestino_ = nullptr;
    CopiaDisquete* fraCopiando_ = nullptr;
    QPushButton* cmdGenerar_ = nullptr;
    QPushButton* cmdAyuda_ = nullptr;
    QPushButton* cmdSalir_ = nullptr;
    int contextoAyuda_ = 0;
};

class frmP520 : public frmP510 {
    Q_OBJECT
public:
    explicit frmP520(QWidget* padre = nullptr) : frmP510(TipoDDJJAgente::Percepciones, padre) {}
};
