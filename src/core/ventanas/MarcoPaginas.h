#pragma once
// The page range of a print window: the frame "Páginas" with "Todas" (chosen
// at load) and "Páginas", whose first and last page boxes (mask "###") and
// their captions are enabled only while "Páginas" is chosen; "Todas" empties them.
//   paginas_ = new MarcoPaginas(this);
//   layout->addWidget(paginas_->marco);
//   f.paginaDesde = paginas_->PaginaInicial(); f.paginaHasta = paginas_->PaginaFinal();
#include <QObject>

class CajaMascara;
class QGroupBox;
class QLabel;
class QRadioButton;

class MarcoPaginas : public QObject {
    Q_OBJECT
public:
    explicit MarcoPaginas(QWidget* ventana);

    QGroupBox* marco = nullptr;              // "fraImprimir"
    QRadioButton* optTodas = nullptr;        // "optPaginas(0)"
    QRadioButton* optPaginas = nullptr;      // "optPaginas(1)"
    CajaMascara* mskDesde = nullptr;
    CajaMascara* mskHasta = nullptr;
    QLabel* lblDesde = nullptr;
    QLabel* lblHasta = nullptr;

    int PaginaInicial() const;   // the first box's number, else 1
    int PaginaFinal() const;     // the last box's number, else 999

private:
    void Elegir();
};
