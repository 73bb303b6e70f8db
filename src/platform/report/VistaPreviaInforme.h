#pragma once
// The report preview: the laid-out pages with page and zoom buttons, and a
// print button that sends the pages shown where the program prints (the
// PDF-file printer that WIN.INI names, else the system's default printer),
// through the installed page receiver, without a print dialog. A failed print
// shows "Error de impresión." and the preview stays open. It opens as large as
// its screen leaves (within TamanoMaximoVentana), with the whole page in
// sight; every action has a key, named in its tooltip (Ctrl+P prints, Esc
// closes, Re Pág / Av Pág / Inicio / Fin page, Ctrl++ / Ctrl+- zoom), and Tab
// reaches the toolbar's buttons. The toolbar says "Página n de m"; the title is
// the one the print gives (the form's caption).
//
//   VistaPreviaInforme vista(paginas, opciones);   // objectName "vistaPrevia"
//   vista.exec();
#include <QDialog>
#include <QList>

#include "platform/report/SalidaInforme.h"

class QLabel;
class QPrinter;
class QPrintPreviewWidget;

class VistaPreviaInforme : public QDialog {
public:
    VistaPreviaInforme(const QList<PaginaInforme>& paginas, const OpcionesSalida& opciones, QWidget* padre = nullptr);
    ~VistaPreviaInforme() override;
    // The print button's action: 0 or the error number (after its box).
    int Imprimir();

private:
    void IrAPagina(int pagina);
    void MostrarPagina();   // "Página n de m" in the toolbar

    QList<PaginaInforme> paginas_;
    OpcionesSalida opciones_;
    std::unique_ptr<QPrinter> impresora_;
    QPrintPreviewWidget* vista_ = nullptr;
    QLabel* paginaActual_ = nullptr;
};
