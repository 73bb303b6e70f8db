#pragma once
// The one engine behind every report: pages are laid out once into display
// lists (texts, lines, frames, images at mm positions), which tests read
// without pixels, then painted on any device (preview, printer, PDF, image)
// by the same function.
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/db/BaseDatos.h"
#include "platform/report/DefinicionInforme.h"
#include "platform/report/ErroresInforme.h"

class QPainter;

struct DatosInforme {
    Registros filas;                        // the row source; the detail band repeats per row
    QMap<QString, Registros> laterales;     // side tables by name; their first row is read
    // Per column of `filas`, the names that qualify it in a field "Q.col" (the
    // saved query's alias and table of the column); see OrigenColumnas.h.
    QList<QStringList> calificadores;
    QMap<QString, QString> formulas;        // formula values (names ignore letter case)
    QHash<QString, QString> textos;         // element name -> text set by code
    QHash<QString, QImage> imagenes;        // element name -> picture set by code
};

// Before a band is laid out (the designers' "format" / "before print" events):
// the code may change the texts and pictures of this band's elements, or skip it.
struct ContextoBanda {
    const SeccionInforme& seccion;
    int fila;                               // row of the source, -1 when there is none
    const Registros& filas;
    QHash<QString, QString>& textos;
    QHash<QString, QImage>& imagenes;
    bool imprimir = true;
};
using EventoBanda = std::function<void(ContextoBanda&)>;

struct OperacionDibujo {
    enum Clase { Texto, Linea, Caja, Imagen } clase = Texto;
    QString elemento;                       // the element's name
    QRectF rect;                            // mm on the page; a line runs topLeft -> bottomRight
    QString texto;
    QString fuente;
    double puntos = 9;
    bool negrita = false, cursiva = false, ajustar = false;
    int alineacion = 0;
    double grosor = 0.2;
    QImage imagen;
    double modulo = 0;                      // Code 128: mm per module; rect holds the bars only
};

struct PaginaInforme {
    QSizeF tamano;                          // mm
    QList<OperacionDibujo> operaciones;
    // The texts of the page in drawing order.
    QStringList textos() const;
    // The first operation of that element, or null.
    const OperacionDibujo* buscar(const QString& elemento) const;
};

namespace MotorInforme {
// Lays the report out; false with `error` (unknown field or formula, a band
// that does not fit the page, a text that does not fit its element).
bool Maquetar(const DefinicionInforme& definicion, const DatosInforme& datos, const EventoBanda& evento,
              QList<PaginaInforme>& paginas, ErrorInforme& error);
// The smallest size a text is shrunk to so that it fits its element: 6 points
// (2.1 mm capitals), still read at arm's length on a printed form, and the
// size at which a 5 mm row of the listings holds two lines.
inline constexpr double PuntosMinimos = 6.0;
// Fits a laid-out text to its rectangle: kept as it is when it fits at its
// size; otherwise on one line at the largest size, in tenths of a point, down
// to PuntosMinimos (never below its own size); otherwise, where the element is
// tall enough, wrapped between words (never inside one: an amount or a code
// is not split) at the largest size by half points down to the same floor. False when it fits
// in none of these ways; the layout then refuses the report, so nothing is
// ever printed cut: "El campo E41 de crpp370.rpt no alcanza para
// «1.200.000.000,00»." A Code 128 text is measured by its modules instead.
bool AjustarTexto(OperacionDibujo& texto);
// Whether a laid-out text is drawn whole in its rectangle at its size: a
// single line no wider than the rectangle; a wrapped text (`ajustar`) whose
// lines are no wider and, together, no taller. Every text the layout emits
// passes it. Fonts are measured with metrics kept per font, size and style.
// A wrapped text is broken into lines here, at the engine's resolution, and
// `Pintar` draws those same lines on every device.
bool TextoCabe(const OperacionDibujo& texto);
// The area, in mm, a laid-out text takes in its rectangle: its lines' width
// and height placed by its alignment (a Code 128 text: its bars).
QRectF AreaTexto(const OperacionDibujo& texto);
// Paints one page with the page's top left corner at the device origin.
void Pintar(QPainter& pintor, const PaginaInforme& pagina, double pixelesPorMm);
// A page as an image (tests, clipboard).
QImage Imagen(const PaginaInforme& pagina, double pixelesPorMm);
// A value written with a format: dates "dd/mm/yyyy", "dd/mmm/yyyy" (the
// program's month abbreviations), "d \"de\" mmmm \"de\" yyyy" (Spanish month
// names); numbers "#,##0.00" (the pattern's "," and "." stand for the thousands
// and decimal symbols in use, SimboloMilesNumerico and SimboloDecimalNumerico),
// rounded half away from zero; digit masks "##-########-#", zero padding "00";
// "Yes/No" (also "True/False", "On/Off") on a 0/1 or boolean value: "Sí"/"No".
QString Formatear(const QVariant& valor, const QString& formato);
// Ten-thousandths written with a numeric format, exactly (an exact amount's
// count, a report sum).
QString FormatearDiezmilesimos(qint64 diezmilesimos, const QString& formato);
// A value's whole ten-thousandths (llround(x * 10000)): the exact count the
// report sums add, the representation of the program's exact amounts.
qint64 Diezmilesimos(double x);
// The families the templates name (Arial, Times New Roman, Courier New) drawn
// with the metric-compatible Liberation fonts that setup installs, so a print
// measures the same on every machine.
void RegistrarFuentesPlantillas();
// Makes the "Code128" family available: registers Code128.ttf from the folder when missing.
bool AsegurarFuenteCode128(const QString& carpeta);
// Code 128 layout: the font draws a module 0.09 of its height; a symbol keeps
// ten modules of quiet zone on each side inside its element, and a module
// narrower than 0.19 mm (7.5 mil, what common scanners read) is a print error.
inline constexpr double ModuloPorAltoCode128 = 0.09;
inline constexpr int ZonaQuietaCode128 = 10;
inline constexpr double ModuloMinimoCode128Mm = 0.19;
// Modules of a Code 128 font text: 11 per character, 13 for the stop "~".
int ModulosCode128(const QString& texto);
}
