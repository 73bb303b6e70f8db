#pragma once
// What a report is made of, whether read from a template (PlantillaInforme.h)
// or built in code (InformeBandas.h): the paper, the row source, the bands and
// their elements. Every length is in millimetres; an element's y is measured
// from the top of its band.
#include <QList>
#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

enum class TipoElemento {
    Etiqueta,      // fixed text; may hold {=Formula}, {campo}, {pagina}, {paginas}
    Campo,         // a column of the row source, or a formula (`formula`)
    Linea,         // from (x, y) to (x2, y2)
    Caja,          // a frame
    Imagen,        // a bitmap from a BLOB column (BMP bytes) or given by code
    Code128,       // Code 128 font text (already mapped), drawn in the "Code128" font
    NumeroPagina,  // `texto` with {pagina} and {paginas}; "{pagina}" when empty
    Suma           // exact sum of a column over the printed detail rows so far (or of this page's: porPagina)
};

enum class TipoSeccion { EncabezadoInforme, EncabezadoPagina, Detalle, PiePagina, PieInforme };

struct ElementoInforme {
    TipoElemento tipo = TipoElemento::Etiqueta;
    QString nombre;            // control name, for code that sets its value
    QRectF rect;               // mm; for lines x2/y2 are rect.right()/rect.bottom()
    QString texto;
    QString campo;
    QString formula;
    QString formato;           // "dd/mm/yyyy", "#,##0.00", "##-########-#", "00" ...
    QString fuente = QStringLiteral("Arial");
    double puntos = 9;
    bool negrita = false;
    bool cursiva = false;
    bool ajustar = false;      // word wrap inside the rectangle
    int alineacion = 0x0001 | 0x0080;   // Qt::AlignLeft | Qt::AlignVCenter
    double grosor = 0.2;       // mm, lines and frames
    bool porPagina = false;    // Suma: the rows of the current page only
    int linea = 0;             // line of the template that declares it (0: built in code)
};

struct SeccionInforme {
    TipoSeccion tipo = TipoSeccion::Detalle;
    QString nombre;
    double alto = 0;           // mm
    QList<ElementoInforme> elementos;

    ElementoInforme& agregar(TipoElemento tipo, const QString& nombre, const QRectF& rect, const QString& texto = {});
};

struct DefinicionInforme {
    QString nombre;
    QString origen;            // the template file read (errors name it with the line)
    QSizeF papel{210, 297};    // mm, portrait size
    bool apaisado = false;
    double margenIzquierdo = 10, margenSuperior = 10, margenDerecho = 10, margenInferior = 10;
    // Row source: a saved query or table of the open database, its first rows'
    // side tables (columns reachable as "Tabla.Columna" or plainly), an order.
    QString consulta;
    QStringList laterales;
    // Columns the rows are ordered by, first to last, each optionally followed
    // by " DESC" ("cRazSoc", "nRenglon DESC").
    QStringList orden;
    // Column of the row source that carries the recipient line, when the copies
    // differ by a column instead of formula `Destinatario`.
    QString columnaDestinatario;
    // Formulas the report knows, with their default values.
    QMap<QString, QString> formulas;
    QList<SeccionInforme> secciones;

    SeccionInforme& seccion(TipoSeccion tipo);   // the band of that kind, added when missing
    const SeccionInforme* buscarSeccion(TipoSeccion tipo) const;
    QSizeF tamanoPagina() const { return apaisado ? papel.transposed() : papel; }
};
