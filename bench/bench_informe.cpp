// The print path beside plain Qt and libzint: a 50-page listing to PDF, a
// 49-page form with one PDF417 symbol a page to PDF (time and file size), and
// the PDF417 encoder itself.
#include "Marco.h"
#include "zrt_bench_config.h"

#include "core/impresion/ImpresionFormulario.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Esquema.h"
#include "platform/ui/Dialogos.h"

#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/report/MotorInforme.h"
#include "platform/report/PlantillaInforme.h"
#include "platform/report/SalidaInforme.h"

#include <QDir>
#include <QFile>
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

DatosInforme DatosListado() {
    DatosInforme d;
    d.filas.campos = {QStringLiteral("nCuit"), QStringLiteral("cRazSoc"), QStringLiteral("fFecha"), QStringLiteral("nImporte")};
    for (int i = 0; i < kPaginasListado * 52; ++i)
        d.filas.filas.append({qlonglong(20123456786LL + i), QStringLiteral("CONTRIBUYENTE NÚMERO %1 S.A.").arg(i),
                              QStringLiteral("2025-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), 1234.56 + i});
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

// A benchmark shows no box: one that the print path would show ends the run, with its text.
class SinCajas : public Dialogos {
public:
    int Mostrar(const QString& texto, Botones, Icono, const QString& titulo, const QString&, int, int) override {
        std::fprintf(stderr, "caja \"%s\": %s\n", qPrintable(titulo), qPrintable(texto));
        std::exit(11);
    }
};

// Ours: one print through the form-print path (payload encoded, its image row,
// the rebuilt saved query and the report's read in one transaction, then the
// 49 pages to a PDF file); the reference draws the same symbol on 49 pages.
void FiguraFormulario() {
    struct Datos {
        QTemporaryDir dir;
        BaseDatos bd;
        QImage simbolo;
    };
    auto d = std::make_shared<Datos>();
    const qlonglong cuit = 20123456786LL;
    marco::Registrar({
        QStringLiteral("formulario_pdf417_49_paginas"),
        QStringLiteral("ImprimirFormulario: 49 páginas con el símbolo PDF417 del formulario, a PDF"),
        QStringLiteral("QPainter::drawImage del mapa de bits del mismo símbolo en su rectángulo, 49 páginas"),
        [d, cuit] {
            // The program folder holds the template, as the installed program's does.
            qputenv("ZRT_CARPETA_PROGRAMA", d->dir.path().toUtf8());
            instalarDialogos(std::make_unique<SinCajas>());
            QFile t(QDir(d->dir.path()).filePath(QStringLiteral("formulario_banco.rpt")));
            if (!t.open(QIODevice::WriteOnly)) std::exit(9);
            // The form's template, reading the print's saved query.
            t.write(QByteArray(kFormulario).replace(
                "\"secciones\"", "\"origen\": { \"consulta\": \"FormularioBanco\", \"orden\": \"nCuit\" }, \"secciones\""));
            t.close();
            const QString ruta = QDir(d->dir.path()).filePath(QStringLiteral("ZRT-VELTA.mdb"));
            Esquema::CrearBase(ruta, QString::fromLatin1(marco::Clave()),
                               QStringLiteral(ZRT_BENCH_FUENTES) + QStringLiteral("/data/schema.sql"),
                               {Esquema::Usuario, Esquema::UltRet, Esquema::Imagen, Esquema::Referencia});
            d->bd.Abrir(ruta, QString::fromLatin1(marco::Clave()));
            Transaccion tr(d->bd);
            for (int i = 0; i < kPaginasFormulario; ++i)
                d->bd.Ejecutar(QStringLiteral("INSERT INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont) VALUES (?, ?, 'D')"),
                               {cuit + i, QStringLiteral("CONTRIBUYENTE %1").arg(i)});
            tr.Confirmar();
            d->simbolo = SimboloDe(0);
        },
        [d, cuit] {
            FormularioImpreso f;
            f.consulta = QStringLiteral("FormularioBanco");
            f.sql = QStringLiteral("SELECT Con.nCuit AS nCuit, PDF.PDFCode AS PDFCode FROM \"0719Con\" AS Con "
                                   "JOIN PDF ON PDF.nCuit = %1 ORDER BY Con.nCuit")
                        .arg(cuit);
            f.plantilla = QStringLiteral("formulario_banco.rpt");
            f.payload = QString::fromLatin1(Carga(0));
            f.cuit = QString::number(cuit);
            f.destino = DestinoInforme::ArchivoPdf;
            f.archivoPdf = QDir(d->dir.path()).filePath(QStringLiteral("formulario.pdf"));
            Medida m;
            ResultadoImpresion r{};
            m.segundos = marco::Cronometrar([&] { r = ImprimirFormulario(d->bd, f); });
            if (r != ResultadoImpresion::Impreso) std::exit(10);
            m.bytes = double(QFileInfo(f.archivoPdf).size());
            Guardar(f.archivoPdf);
            return m;
        },
        [d] {
            return PdfDirecto(QDir(d->dir.path()).filePath(QStringLiteral("formulario_ref.pdf")), kPaginasFormulario,
                              [d](QPainter& p, int, double k) {
                                  p.drawImage(QRectF(12 * k, 20 * k, 90 * k, 45 * k), d->simbolo);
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
