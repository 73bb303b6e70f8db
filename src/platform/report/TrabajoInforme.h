#pragma once
// A print through a report template, as the print windows drive it: the open
// database, the template (CarpetaPrograma + name, found ignoring letter case),
// formulas by slot, a destination, copies that differ only by the recipient
// (formula `Destinatario`, or a column of the row source), a page range and
// the orientation. Imprimir gives 0
// or an error number; the callers then show
// "Error de impresión." CR "Error Número: " UltimoError() CR TextoUltimoError().
//
//   TrabajoInforme t;
//   t.setBaseDatos(&BD());
//   t.setPlantilla(CarpetaPrograma() + "crppSI2101.rpt");
//   t.setDestino(DestinoInforme::VistaPrevia);
//   t.setFormula(40, "cSello='Escribano'");
//   if (t.Imprimir() != 0) ...
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

#include "platform/report/DefinicionInforme.h"
#include "platform/report/MotorInforme.h"
#include "platform/report/SalidaInforme.h"

class BaseDatos;

enum class Orientacion { DeLaPlantilla, Vertical, Apaisada };

class TrabajoInforme {
public:
    void setBaseDatos(BaseDatos* bd) { bd_ = bd; }
    void setPlantilla(const QString& ruta) { plantilla_ = ruta; }
    void setDestino(DestinoInforme destino) { salida_.destino = destino; }
    void setArchivoPdf(const QString& ruta) { salida_.archivoPdf = ruta; }
    void setTitulo(const QString& titulo) { salida_.titulo = titulo; }
    // A formula as the control takes it: "Nombre='valor'", the value's
    // apostrophes doubled. A later text in the same slot replaces the earlier.
    void setFormula(int slot, const QString& texto);
    void setFormula(int slot, const QString& nombre, const QString& valor);
    // One copy per recipient, each with formula Destinatario set to it, or, when
    // the template names a recipient column ("origen": "destinatario") or the
    // caller does here, with that column of every row set to it (the column is
    // added to the rows when the source does not give it).
    void setDestinatarios(const QStringList& destinatarios) { destinatarios_ = destinatarios; }
    void setColumnaDestinatario(const QString& columna) { columnaDestinatario_ = columna; }
    void setRangoPaginas(int desde, int hasta) {
        salida_.desde = desde;
        salida_.hasta = hasta;
    }
    void setOrientacion(Orientacion o) { orientacion_ = o; }
    // A picture for an image element, given in memory instead of a column.
    void setImagen(const QString& elemento, const QImage& imagen) { imagenes_.insert(elemento, imagen); }

    // Reads the template and the rows and lays out every copy (a caller that
    // writes rows the report reads can commit right after this).
    int Preparar();
    // Sends what Preparar laid out to the destination.
    int Emitir();
    // Preparar, then Emitir.
    int Imprimir();

    const QList<QList<PaginaInforme>>& copias() const { return copias_; }
    // Rows the last Preparar read from the template's query; -1 when it read
    // none (no query, or it stopped before).
    int FilasLeidas() const { return filasLeidas_; }
    int UltimoError() const { return error_.numero; }
    QString TextoUltimoError() const { return error_.texto; }

private:
    int fallar(const ErrorInforme& e) {
        error_ = e;
        return e.numero;
    }

    BaseDatos* bd_ = nullptr;
    QString plantilla_;
    OpcionesSalida salida_;
    Orientacion orientacion_ = Orientacion::DeLaPlantilla;
    struct Formula {
        QString nombre, valor, texto;
        bool valida = true;
    };
    QMap<int, Formula> formulas_;
    QStringList destinatarios_;
    QString columnaDestinatario_;
    QHash<QString, QImage> imagenes_;
    QList<QList<PaginaInforme>> copias_;
    int filasLeidas_ = -1;
    ErrorInforme error_;
};
