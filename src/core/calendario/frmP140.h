#pragma once
// "Calendario Fiscal": one year of the fiscal calendar for a tax and a concept,
// as a grid of months by last CUIT digit.
#include <QDialog>

class CajaMascara;
class QComboBox;
class QLabel;
class QTableView;
class QPushButton;
class ModeloRegistros;

class frmP140 : public QDialog {
    Q_OBJECT
public:
    explicit frmP140(QWidget* padre = nullptr);

    // Fills the grid for that year text, tax and concept.
    void ConsultarCalendario(const QString& anio, int impuesto, int concepto);
    // Grid caption "Ultimo dígito", column 1 captioned "0", columns 1 to 10 visible.
    void SeteoGridNormal();
    void CargarImpuestos();
    void CargarConceptos();

    QString TituloGrilla() const;
    const ModeloRegistros& Modelo() const { return *modelo_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Reaccionar();
    void Disponer(int impuesto, int concepto);
    // Every column as wide as its widest text: month names, dates, "Vencimiento".
    void AnchoColumnas();
    // Twelve rows and every column, without scroll bars.
    QSize TamanoGrilla() const;

    CajaMascara* mskAno_;
    QComboBox* cboImpuesto_;
    QComboBox* cboConcepto_;
    QLabel* lblGrilla_;
    QTableView* dbgCalendario_;
    ModeloRegistros* modelo_;
    QPushButton* cmdAyuda_;
    QPushButton* cmdSalir_;
    bool centrada_ = false;
};
