#pragma once
// A banded report built in code (the windows' built-in reports): bands and
// controls given from C++, rows fed from a result set, per-band events, and the
// same engine and destinations as the templates.
//
//   InformeBandas r;
//   auto& det = r.definicion.seccion(TipoSeccion::Detalle);
//   det.alto = 5;
//   det.agregar(TipoElemento::Campo, "FldImporte", {130, 0, 30, 5}).campo = "nImporte";
//   r.setFilas(BD().Consultar(sql));
//   r.ponerTexto("LblDestino", "P/ZRT");
//   r.antesDeImprimir = [](ContextoBanda& b) { ... b.textos["FldImporte"] = ...; };
//   r.Imprimir();            // default printer, no dialog
//   r.VistaPrevia();         // modal preview
#include <QImage>
#include <QString>

#include "platform/report/DefinicionInforme.h"
#include "platform/report/MotorInforme.h"
#include "platform/report/SalidaInforme.h"

class InformeBandas {
public:
    DefinicionInforme definicion;
    DatosInforme datos;
    EventoBanda antesDeImprimir;
    OpcionesSalida salida;       // page range, preview title, PDF file

    void setFilas(const Registros& filas) { datos.filas = filas; }
    void ponerTexto(const QString& control, const QString& texto) { datos.textos.insert(control, texto); }
    void ponerImagen(const QString& control, const QImage& imagen) { datos.imagenes.insert(control, imagen); }

    // Lays the report out; 0 or an error number.
    int Maquetar(QList<PaginaInforme>& paginas);
    // Printer without a dialog, modal preview, PDF file: 0 or an error number.
    int Imprimir();
    int VistaPrevia();
    int ImprimirPdf(const QString& archivo);

    int UltimoError() const { return error_.numero; }
    QString TextoUltimoError() const { return error_.texto; }

private:
    int emitir(DestinoInforme destino);
    ErrorInforme error_;
};
