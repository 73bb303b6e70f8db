// The print path beside plain Qt and libzint: a 50-page listing to PDF, a
// 49-page form with one PDF417 symbol a page to PDF (time and file size), and
// the PDF417 encoder itself.
#include "Marco.h"

#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/report/MotorInforme.h"
#include "platform/report/PlantillaInforme.h"
#include "platform/report/SalidaInforme.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <zint.h>

#include <functional>
#include <memory>

using marco::Medida;

namespace {
// A listing: page header, a detail row per record, page footer.
const char* const kListado = R"({
  "version": 1, "nombre": "listado",
  "papel": { "ancho": 210, "alto": 297, "apaisado": false, "margenes": [10, 10, 10, 10] },
  "secciones": [
    { "tipo": "encabezadoPagina", "alto": 14, "elementos": [
      { "tipo": "etiqueta", "nombre": "Titulo", "x": 10, "y": 0, "ancho": 190, "alto": 8, "texto": "LISTADO DE RETENCIONES",
        "puntos": 12, "negrita": true, "alineacion": "centro" },
      { "tipo": "linea", "x": 10, "y": 12, "x2": 200, "y2": 12 } ]},
    { "tipo": "detalle", "alto": 5, "elementos": [
      { "tipo": "campo", "nombre": "FldCuit", "campo": "nCuit", "formato": "##-########-#", "x": 10, "y": 0, "ancho": 35, "alto": 5 },
      { "tipo": "campo", "nombre": "FldNombre", "campo": "cRazSoc", "x": 47, "y": 0, "ancho": 80, "alto": 5 },
      { "tipo": "campo", "nombre": "FldFecha", "campo": "fFecha", "formato": "dd/mm/yyyy", "x": 130, "y": 0, "ancho": 25, "alto": 5 },
      { "tipo": "campo", "nombre": "FldImporte", "campo": "nImporte", "formato": "#,##0.00", "x": 158, "y": 0, "ancho": 42,
        "alto": 5, "alineacion": "derecha" } ]},
    { "tipo": "piePagina", "alto": 8, "elementos": [
      { "tipo": "pagina", "nombre": "LblPagina", "texto": "Página {pagina} de {paginas}", "x": 150, "y": 1, "ancho": 50,
        "alto": 6, "alineacion": "derecha" } ]}
  ]})";

// A form: one record a page, its CUIT and its PDF417 symbol.
const char* const kFormulario = R"({
  "version": 1, "nombre": "formulario",
  "papel": { "ancho": 210, "alto": 297, "apaisado": false, "margenes": [10, 10, 10, 10] },
  "secciones": [
    { "tipo": "detalle", "alto": 270, "elementos": [
      { "tipo": "campo", "nombre": "FldCuit", "campo": "nCuit", "formato": "##-########-#", "x": 10, "y": 0, "ancho": 60, "alto": 6 },
      { "tipo": "imagen", "nombre": "Img", "campo": "PDFCode", "x": 12, "y": 10, "ancho": 90, "alto": 45 } ]}
  ]})";

constexpr int kPaginasListado = 50;
constexpr int kPaginasFormulario = 49;

DefinicionInforme Definicion(const char* texto) {
    DefinicionInforme d;
    ErrorInforme e;
    if (!PlantillaInforme::Interpretar(QByteArray(texto), QStringLiteral("bench"), d, e)) {
        std::fprintf(stderr, "plantilla: %s\n", qPrintable(e.texto));
        std::exit(2);
    }
    return d;
}

QByteArray Carga(int i) {
    // A return's payload: about 200 bytes of digits, names and amounts.
    QByteArray b = QByteArrayLiteral("0719") + QByteArray::number(20123456786LL + i) +
                   QByteArrayLiteral("PE\xD1" "A JUAN CARLOS;202503;");
    while (b.size() < 200) b += QByteArray::number(1234567 + i * 31) + ';';
    return b;
}

QImage SimboloDe(int i) { return PDF417::Simbolo(Carga(i)); }

QByteArray Bmp(const QImage& img) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "BMP");
    return b;
}

DatosInforme DatosListado() {
    DatosInforme d;
    d.filas.campos = {QStringLiteral("nCuit"), QStringLiteral("cRazSoc"), QStringLiteral("fFecha"), QStringLiteral("nImporte")};
    for (int i = 0; i < kPaginasListado * 52; ++i)
        d.filas.filas.append({qlonglong(20123456786LL + i), QStringLiteral("CONTRIBUYENTE NÚMERO %1 S.A.").arg(i),
                              QStringLiteral("2025-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), 1234.56 + i});
    return d;
}

DatosInforme DatosFormulario() {
    DatosInforme d;
    d.filas.campos = {QStringLiteral("nCuit"), QStringLiteral("PDFCode")};
    for (int i = 0; i < kPaginasFormulario; ++i) d.filas.filas.append({qlonglong(20123456786LL + i), Bmp(SimboloDe(i))});
    return d;
}

// With ZRT_BENCH_GUARDAR set, the last PDF of each side is kept in build/bench-datos to look at.
void Guardar(const QString& pdf) {
    if (qEnvironmentVariableIsEmpty("ZRT_BENCH_GUARDAR")) return;
    const QString destino = QDir(marco::CarpetaDatos()).filePath(QFileInfo(pdf).fileName());
    QFile::remove(destino);
    QFile::copy(pdf, destino);
}

// Ours: the whole path, layout and painting into a PDF file.
Medida Informe(const DefinicionInforme& def, const DatosInforme& datos, const QString& pdf) {
    Medida m;
    m.segundos = marco::Cronometrar([&] {
        QList<PaginaInforme> paginas;
        ErrorInforme e;
        if (!MotorInforme::Maquetar(def, datos, {}, paginas, e)) std::exit(6);
        OpcionesSalida o;
        o.destino = DestinoInforme::ArchivoPdf;
        o.archivoPdf = pdf;
        if (SalidaInforme::Emitir({paginas}, o, e) != 0) std::exit(7);
    });
    m.bytes = double(QFileInfo(pdf).size());
    Guardar(pdf);
    return m;
}

// A PDF printer as the report engine sets it up, A4 with no margins.
void PrepararImpresora(QPrinter& p, const QString& pdf) {
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    p.setFullPage(true);
    p.setPageLayout(QPageLayout(QPageSize(QSizeF(210, 297), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
}

// The reference side: a PDF printer and a bare QPainter, `dibujar` paints page i.
Medida PdfDirecto(const QString& pdf, int paginas, const std::function<void(QPainter&, int, double)>& dibujar) {
    Medida m;
    m.segundos = marco::Cronometrar([&] {
        QPrinter impresora(QPrinter::HighResolution);
        PrepararImpresora(impresora, pdf);
        QPainter p(&impresora);
        const double k = impresora.resolution() / 25.4;
        for (int i = 0; i < paginas; ++i) {
            if (i > 0) impresora.newPage();
            dibujar(p, i, k);
        }
    });
    m.bytes = double(QFileInfo(pdf).size());
    Guardar(pdf);
    return m;
}

void FiguraListado() {
    auto dir = std::make_shared<QTemporaryDir>();
    auto def = std::make_shared<DefinicionInforme>(Definicion(kListado));
    auto datos = std::make_shared<DatosInforme>();
    auto paginas = std::make_shared<QList<PaginaInforme>>();
    marco::Registrar({
        QStringLiteral("informe_50_paginas"), QStringLiteral("Maquetar + Pintar de un listado de 50 páginas a PDF"),
        QStringLiteral("QPainter::drawText de los mismos textos en sus rectángulos"),
        [def, datos, paginas] {
            *datos = DatosListado();
            ErrorInforme e;
            MotorInforme::Maquetar(*def, *datos, {}, *paginas, e);
            if (paginas->size() < kPaginasListado) std::exit(8);
        },
        [dir, def, datos] { return Informe(*def, *datos, QDir(dir->path()).filePath(QStringLiteral("listado.pdf"))); },
        [dir, paginas] {
            return PdfDirecto(QDir(dir->path()).filePath(QStringLiteral("listado_ref.pdf")), int(paginas->size()),
                              [paginas](QPainter& p, int i, double k) {
                                  QFont f(QStringLiteral("Arial"));
                                  f.setPixelSize(int(9 * 25.4 / 72.0 * k));
                                  p.setFont(f);
                                  for (const OperacionDibujo& o : paginas->at(i).operaciones)
                                      if (o.clase == OperacionDibujo::Texto)
                                          p.drawText(QRectF(o.rect.x() * k, o.rect.y() * k, o.rect.width() * k,
                                                            o.rect.height() * k),
                                                     o.alineacion, o.texto);
                              });
        },
        1.5});
    marco::RegistrarExtra(QStringLiteral("memoria_informe"), [def] {
        const DatosInforme datos = DatosListado();
        QTemporaryDir d;
        Informe(*def, datos, QDir(d.path()).filePath(QStringLiteral("previo.pdf")));
        marco::ImprimirMemoria(QStringLiteral("informe_50_paginas"), marco::PicoMemoria([&] {
                                   Informe(*def, datos, QDir(d.path()).filePath(QStringLiteral("m.pdf")));
                               }));
    });
}

void FiguraFormulario() {
    auto dir = std::make_shared<QTemporaryDir>();
    auto def = std::make_shared<DefinicionInforme>(Definicion(kFormulario));
    auto datos = std::make_shared<DatosInforme>();
    auto simbolos = std::make_shared<QList<QImage>>();
    marco::Registrar({
        QStringLiteral("formulario_pdf417_49_paginas"),
        QStringLiteral("formulario de 49 páginas con un símbolo PDF417 cada una, a PDF"),
        QStringLiteral("QPainter::drawImage del mapa de bits del símbolo en su rectángulo, 49 páginas"),
        [datos, simbolos] {
            *datos = DatosFormulario();
            for (int i = 0; i < kPaginasFormulario; ++i) simbolos->append(SimboloDe(i));
        },
        [dir, def, datos] { return Informe(*def, *datos, QDir(dir->path()).filePath(QStringLiteral("formulario.pdf"))); },
        [dir, simbolos] {
            return PdfDirecto(QDir(dir->path()).filePath(QStringLiteral("formulario_ref.pdf")), int(simbolos->size()),
                              [simbolos](QPainter& p, int i, double k) {
                                  p.drawImage(QRectF(12 * k, 20 * k, 90 * k, 45 * k), simbolos->at(i));
                              });
        },
        1.5, 1.5});
}

void FiguraSimbolo() {
    constexpr int kVeces = 200;
    marco::Registrar({
        QStringLiteral("pdf417_simbolo"), QStringLiteral("PDF417::Simbolo, 200 símbolos de 200 bytes"),
        QStringLiteral("libzint directa (ZBarcode_Encode_and_Buffer, mismas opciones)"), {},
        [] {
            return Medida{marco::Cronometrar([] {
                for (int i = 0; i < kVeces; ++i)
                    if (SimboloDe(i).isNull()) std::exit(9);
            })};
        },
        [] {
            return Medida{marco::Cronometrar([] {
                for (int i = 0; i < kVeces; ++i) {
                    const QByteArray datos = Carga(i);
                    zint_symbol* s = ZBarcode_Create();
                    s->symbology = BARCODE_PDF417;
                    s->input_mode = DATA_MODE;
                    s->option_1 = PDF417::NivelSeguridad;
                    s->option_2 = PDF417::Columnas;
                    s->whitespace_width = 2;
                    s->whitespace_height = 2;
                    s->show_hrt = 0;
                    s->scale = 0.5f;
                    if (ZBarcode_Encode_and_Buffer(s, reinterpret_cast<const unsigned char*>(datos.constData()),
                                                   int(datos.size()), 0) >= ZINT_ERROR)
                        std::exit(9);
                    ZBarcode_Delete(s);
                }
            })};
        },
        1.5});
}
}   // namespace

void RegistrarInforme() {
    FiguraListado();
    FiguraFormulario();
    FiguraSimbolo();
}
