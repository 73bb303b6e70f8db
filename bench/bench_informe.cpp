// The print path beside plain Qt and libzint: a 50-page listing to PDF, 49
// printed forms with their PDF417 symbol through the form-print path (time
// and file size), and the PDF417 encoder itself.
#include "Marco.h"

#include "core/ayudantes/AyudantesBD.h"
#include "core/impresion/ImpresionFormulario.h"
#include "core/inicio/Claves.h"
#include "platform/db/BaseDatos.h"
#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/report/MotorInforme.h"
#include "platform/report/PlantillaInforme.h"
#include "platform/report/SalidaInforme.h"
#include "platform/ui/Dialogos.h"
#include "registry/ImpresionInicio.h"
#include "registry/InicioActividades.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <zint.h>

#include <dlfcn.h>

#include "zrt_bench_config.h"

#include <cmath>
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

constexpr int kPaginasListado = 50;
constexpr int kPaginasFormulario = 49;

// Parses a template text into a report definition. If parsing fails, it prints the parser's
// message and exits with code 2, so no figure ever runs on a partial definition.
DefinicionInforme Definicion(const char* texto) {
    DefinicionInforme d;
    ErrorInforme e;
    if (!PlantillaInforme::Interpretar(QByteArray(texto), QStringLiteral("bench"), d, e)) {
        std::fprintf(stderr, "plantilla: %s\n", qPrintable(e.texto));
        std::exit(2);
    }
    return d;
}

// Builds a payload of at least 200 bytes. A fixed prefix with the number 20123456786 + i comes
// first, then chunks of (1234567 + 31·i) followed by ';' until the size reaches 200. For i = 0 the
// prefix is 39 bytes and each chunk is 8, so 21 chunks end it at 207 bytes.
QByteArray Carga(int i) {
    // A return's payload: about 200 bytes of digits, names and amounts.
    QByteArray b = QByteArrayLiteral("0719") + QByteArray::number(20123456786LL + i) +
                   QByteArrayLiteral("PE\xD1" "A JUAN CARLOS;202503;");
    while (b.size() < 200) b += QByteArray::number(1234567 + i * 31) + ';';
    return b;
}

// The program's own encoder on payload i. FiguraSimbolo takes a null image as failure.
QImage SimboloDe(int i) { return PDF417::Simbolo(Carga(i)); }

// Makes 52 rows per listed page, 2600 in all. The column names match the template's "campo" keys,
// the dates cycle through days 1 to 28 as ISO text, and each amount is 1 above the last. Setup
// exits if these rows lay out to fewer than kPaginasListado pages.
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
    // qEnvironmentVariableIsEmpty is true for an unset variable as well as an empty one, so either
    // does nothing.
    if (qEnvironmentVariableIsEmpty("ZRT_BENCH_GUARDAR")) return;
    const QString destino = QDir(marco::CarpetaDatos()).filePath(QFileInfo(pdf).fileName());
    // QFile::copy does not overwrite an existing file, so the previous copy is removed first.
    QFile::remove(destino);
    QFile::copy(pdf, destino);
}

// Ours: the whole path, layout and painting into a PDF file.
Medida Informe(const DefinicionInforme& def, const DatosInforme& datos, const QString& pdf) {
    // The timed part covers both layout and emission. The file size is read after the timing ends.
    // Exit codes 6 and 7 tell which stage failed.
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
    // With full-page mode and zero margins, painter coordinates start at the paper's corner on an
    // A4 portrait page. Callers map millimetres there through k.
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    p.setFullPage(true);
    p.setPageLayout(QPageLayout(QPageSize(QSizeF(210, 297), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
}

// The reference side: a PDF printer and a bare QPainter, `dibujar` paints page i.
Medida PdfDirecto(const QString& pdf, int paginas, const std::function<void(QPainter&, int, double)>& dibujar) {
    // The printer is built inside the timing, so creating and finishing the file are timed too.
    // The painter is declared after the printer and so is destroyed first. That ends the painting
    // and completes the file before its size is read.
    Medida m;
    m.segundos = marco::Cronometrar([&] {
        QPrinter impresora(QPrinter::HighResolution);
        PrepararImpresora(impresora, pdf);
        QPainter p(&impresora);
        // k is device pixels per millimetre, the printer's dots per inch divided by 25.4.
        const double k = impresora.resolution() / 25.4;
        for (int i = 0; i < paginas; ++i) {
            // Every page after the first needs newPage. Calling it before page 0 would leave a
            // blank leading page.
            if (i > 0) impresora.newPage();
            dibujar(p, i, k);
        }
    });
    m.bytes = double(QFileInfo(pdf).size());
    Guardar(pdf);
    return m;
}

// Each piece is held in a shared_ptr because the registered lambdas outlive this function. Setup
// fills the rows and lays them out once, and the reference then draws those laid-out pages.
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
            // Fewer than 50 laid-out pages means the comparison would not cover the same work, so
            // the run exits with code 8.
            if (paginas->size() < kPaginasListado) std::exit(8);
        },
        [dir, def, datos] { return Informe(*def, *datos, QDir(dir->path()).filePath(QStringLiteral("listado.pdf"))); },
        [dir, paginas] {
            return PdfDirecto(QDir(dir->path()).filePath(QStringLiteral("listado_ref.pdf")), int(paginas->size()),
                              [paginas](QPainter& p, int i, double k) {
                                  QFont f(QStringLiteral("Arial"));
                                  // Converts 9 points to millimetres (× 25.4 / 72), then to device
                                  // pixels through k. At 1200 dpi, k ≈ 47.24, so 3.175 mm gives
                                  // 150 pixels.
                                  f.setPixelSize(int(9 * 25.4 / 72.0 * k));
                                  p.setFont(f);
                                  // Only text operations are drawn. Lines and other operations of
                                  // the layout are skipped on this side.
                                  for (const OperacionDibujo& o : paginas->at(i).operaciones)
                                      if (o.clase == OperacionDibujo::Texto)
                                          p.drawText(QRectF(o.rect.x() * k, o.rect.y() * k, o.rect.width() * k,
                                                            o.rect.height() * k),
                                                     o.alineacion, o.texto);
                              });
        },
        1.5});
    // One emission runs first and is not measured. The peak recorded is that of the second
    // emission into another file.
    marco::RegistrarExtra(QStringLiteral("memoria_informe"), [def] {
        const DatosInforme datos = DatosListado();
        QTemporaryDir d;
        Informe(*def, datos, QDir(d.path()).filePath(QStringLiteral("previo.pdf")));
        marco::ImprimirMemoria(QStringLiteral("informe_50_paginas"), marco::PicoMemoria([&] {
                                   Informe(*def, datos, QDir(d.path()).filePath(QStringLiteral("m.pdf")));
                               }));
    });
}

// ---------------------------------------------------------------- formulario_pdf417_49_paginas

// Any message box in a benchmark is a failure: say what it said and stop.
class DialogosBanco : public Dialogos {
public:
    // Every call prints the box's title and text and exits with code 12, so a benchmark never
    // waits on a dialog.
    int Mostrar(const QString& texto, Botones, Icono, const QString& titulo, const QString&, int, int) override {
        std::fprintf(stderr, "cuadro inesperado: %s: %s\n", qPrintable(titulo), qPrintable(texto));
        std::exit(12);
    }
};

// Keeps the pages of every emission instead of writing them.
class ReceptorCaptura : public ReceptorPaginas {
public:
    // The target list is not owned. In FiguraFormulario it is the list held by a shared_ptr that
    // the setup lambda keeps alive while the receiver is installed.
    explicit ReceptorCaptura(QList<QList<PaginaInforme>>* destino) : destino_(destino) {}
    // Appends one entry per emission. After one FormulariosReales pass, the list therefore holds
    // one page list per form.
    int Recibir(const QList<PaginaInforme>& paginas, const OpcionesSalida&, ErrorInforme&) override {
        destino_->append(paginas);
        return 0;
    }

private:
    QList<QList<PaginaInforme>>* destino_;
};

// Starts from candidate n and walks forward. The base is "20" plus 30000000 + 7919·i padded to 8
// digits, and its weighted sum mod 11 gives the check digit. For n = 0 the base 2030000000 sums to
// 19, and 19 % 11 = 8 gives digit 3, so the result is 20300000003. A result of 11 becomes 0.
QString CuitValido(int n) {
    // 20-xxxxxxxx-d with its check digit; numbers whose digit would be 10 are skipped.
    static const int pesos[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    for (int i = n;; ++i) {
        const QString base = QStringLiteral("20%1").arg(30000000 + i * 7919, 8, 10, QLatin1Char('0'));
        int suma = 0;
        for (int k = 0; k < 10; ++k) suma += base.at(k).digitValue() * pesos[k];
        const int d = 11 - suma % 11;
        // A result of 10 has no single check digit, so that candidate is skipped and the next i is
        // tried.
        if (d == 10) continue;
        return base + QString::number(d == 11 ? 0 : d);
    }
}

// The shipped database with 49 complete registrations (two activities, three
// partners, taxes and agent kind each) for form 2263.
QStringList PrepararRegistros(BaseDatos& bd) {
    // The failure handler prints the database error and answers Reintento::Abandonar. Each Grabar
    // call's false return then ends the run with code 13.
    const auto sql = [&](const QString& s, const QVariantList& p = {}) { bd.Ejecutar(s, p); };
    const AnteFalloBD abandonar = [](const ExcepcionBD& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.descripcion()));
        return Reintento::Abandonar;
    };
    // These lookup rows are the ones the registrations point to. Rubros 111 and 113 are used by
    // Grabar0719Det, locality 5 by the addresses and locality 7 by the commercial register.
    sql(QStringLiteral("INSERT OR REPLACE INTO Categorias VALUES ('A', 'Agricultura')"));
    sql(QStringLiteral("INSERT OR REPLACE INTO DivisionCategorias VALUES ('A', 11, 'Cultivos')"));
    sql(QStringLiteral("INSERT OR REPLACE INTO [0719Rub] VALUES (111, 'Cultivo de cereales', 3.5, 11)"));
    sql(QStringLiteral("INSERT OR REPLACE INTO [0719Rub] VALUES (113, 'Cultivo de frutas', 12.25, 11)"));
    sql(QStringLiteral("INSERT OR REPLACE INTO [0719Loca] VALUES (5, 'CAPITAL', 5000, 'CORDOBA')"));
    sql(QStringLiteral("INSERT OR REPLACE INTO [0719Loca] VALUES (7, 'RIO CUARTO', 5800, 'CORDOBA')"));
    // Impuesto is emptied and refilled with codes 1 to 8. GrabarContribImpuesto below refers to
    // codes 1 to 7.
    sql(QStringLiteral("DELETE FROM Impuesto"));
    sql(QStringLiteral("INSERT INTO Impuesto VALUES (1, 'Ingresos Brutos'), (2, 'Fondo para Salud Pública'), "
                       "(3, 'Inmobiliario'), (4, 'Automotores'), (5, 'Tasa Retributiva'), (6, 'Ley de Juegos'), "
                       "(7, 'Zeroze'), (8, 'Aporte')"));
    // Writes the three mirror tables from the program's own lists. Any failure exits with code 13.
    for (const auto& [tabla, lista] : {std::pair{TablaTiposDocumento, ListaTiposDocumento()},
                                       std::pair{TablaTiposIva, ListaTiposIva()},
                                       std::pair{TablaFormasJuridicas, ListaFormasJuridicas()}})
        if (!GrabarTablaEspejo(bd, tabla, lista, abandonar)) std::exit(13);
    QStringList cuits;
    for (int i = 0; i < kPaginasFormulario; ++i) {
        // Each taxpayer starts its search 13 candidates after the previous one's start.
        const QString cuit = CuitValido(i * 13);
        cuits << cuit;
        sql(QStringLiteral("INSERT OR REPLACE INTO [0719Con] (nCuit, cRazSoc, nCodCalle, cNomCalle, nNroDom, cPisoDom, "
                           "cDeptoDom, cBarrioDom, cEstPostal, cTel, nCodLoc, cTipoCont) VALUES (?, ?, 10, "
                           "'SAN MARTIN', ?, ' ', ' ', 'CENTRO', '5000', '4223344', 5, 'D')"),
            {cuit.toLongLong(), QStringLiteral("MUÑOZ Y O'BRIEN %1 S.A.").arg(i), 100 + i});
        RegistroInicioActiv r;
        r.cuit = cuit;
        // Dates and numbers shift with i, so no two registrations carry the same values.
        r.inicioAct = QDate(2024, 3, 1).addDays(i);
        r.real.codCalleR = 10;
        r.real.nomCalleR = QStringLiteral("SAN MARTIN");
        r.real.nroDomR = 1500 + i;
        r.real.barrioR = QStringLiteral("NORTE");
        r.real.estPostalR = QStringLiteral("5001");
        r.real.telR = QStringLiteral("155667788");
        r.real.codLocR = 5;
        r.forJuridica = 5;
        r.qLocales = 2;
        r.contSocial = QDate(2023, 12, 15);
        r.anoDura = 99;
        r.cierreEjer = 509;
        r.fechaInscRegCom = QDate(2024, 1, 10);
        r.inscRegCom = QStringLiteral("RPC-%1").arg(4471 + i);
        r.locaRegCom = 7;
        r.qEmpl = 12;
        r.lContab = true;
        r.lugConta = QStringLiteral("SEDE SOCIAL");
        r.ctaCte = 123456 + i;
        r.tipoIva = 2;
        r.inscripcion = 9876543 - i;
        if (!GrabarInicioActiv(bd, r, abandonar)) std::exit(13);
        sql(QStringLiteral("INSERT OR REPLACE INTO [0719ParAgen] (nCuit, nSellTipo) VALUES (?, 0)"), {cuit.toLongLong()});
        // Two activities whose rates match their 0719Rub rows, three partners (the second with an
        // empty CUIT), and the taxes.
        if (!Grabar0719Det(bd, cuit, {{111, 3.5, {}}, {113, 12.25, {}}}, 3, abandonar) ||
            !GrabarContSocio(bd, cuit,
                             {{QStringLiteral("GOMEZ ANA"), QStringLiteral("27222222223"), QStringLiteral("PRESIDENTE"),
                               QStringLiteral("SAN JUAN 10")},
                              {QStringLiteral("PEREZ LUIS"), {}, QStringLiteral("SOCIO"), QStringLiteral("SUCRE 200")},
                              {QStringLiteral("DIAZ O'NEILL"), QStringLiteral("20111111112"), QStringLiteral("VOCAL"),
                               QStringLiteral("COLON 5")}},
                             abandonar) ||
            !GrabarContribImpuesto(bd, cuit, {1, 2, 7}, {1, 2, 3, 4, 5, 6, 7}, abandonar))
            std::exit(13);
    }
    return cuits;
}

// Ours: form 2263 of each taxpayer through the one form-print path (payload,
// symbol and its image row, saved query and read in one transaction, then
// layout and painting), each into its own PDF file as the PDF printer writes them.
Medida FormulariosReales(BaseDatos& bd, const QStringList& cuits, const QString& carpeta) {
    // All forms run inside one timing. File sizes are summed afterwards, and only the first PDF is
    // offered to Guardar. Each run writes over the same file names.
    Medida m;
    double bytes = 0;
    m.segundos = marco::Cronometrar([&] {
        for (int i = 0; i < cuits.size(); ++i) {
            FormularioImpreso f = DescripcionImpresion2263(bd, cuits.at(i), LeerSocios(bd, cuits.at(i)),
                                                           QStringLiteral("Iniciación de Actividades"));
            f.destino = DestinoInforme::ArchivoPdf;
            f.archivoPdf = QDir(carpeta).filePath(QStringLiteral("f%1.pdf").arg(i));
            // Any result other than Impreso exits with code 14.
            if (ImprimirFormulario(bd, f) != ResultadoImpresion::Impreso) std::exit(14);
        }
    });
    for (int i = 0; i < cuits.size(); ++i) {
        const QString pdf = QDir(carpeta).filePath(QStringLiteral("f%1.pdf").arg(i));
        bytes += double(QFileInfo(pdf).size());
        if (i == 0) Guardar(pdf);
    }
    m.bytes = bytes;
    return m;
}

// The reference: the same pages drawn by a bare QPainter on a PDF printer,
// texts, lines and boxes in their rectangles and the symbol's 1-bit bitmap
// drawn lossless, one file per form.
Medida FormulariosDirectos(const QList<QList<PaginaInforme>>& formularios, const QString& carpeta) {
    // Only each PdfDirecto call's own timing is added up. Building file names and reading sizes
    // between forms stay out of the total.
    Medida m;
    double bytes = 0;
    for (int i = 0; i < formularios.size(); ++i) {
        const QList<PaginaInforme>& paginas = formularios.at(i);
        const QString pdf = QDir(carpeta).filePath(QStringLiteral("r%1.pdf").arg(i));
        const Medida una = PdfDirecto(pdf, int(paginas.size()), [&](QPainter& p, int n, double k) {
            for (const OperacionDibujo& o : paginas.at(n).operaciones) {
                const QRectF r(o.rect.x() * k, o.rect.y() * k, o.rect.width() * k, o.rect.height() * k);
                switch (o.clase) {
                case OperacionDibujo::Texto: {
                    QFont f(o.fuente);
                    // Converts points to device pixels as the listing does, rounded and kept at
                    // least 1.
                    f.setPixelSize(std::max(1, int(std::lround(o.puntos * 25.4 / 72.0 * k))));
                    f.setBold(o.negrita);
                    f.setItalic(o.cursiva);
                    p.setFont(f);
                    // Word wrap is added only for operations marked ajustar.
                    p.drawText(r, o.alineacion | (o.ajustar ? Qt::TextWordWrap : 0), o.texto);
                    break;
                }
                case OperacionDibujo::Linea:
                    // The pen is at least one device pixel wide, so a thin stroke never becomes
                    // zero.
                    p.setPen(QPen(Qt::black, std::max(1.0, o.grosor * k)));
                    p.drawLine(r.topLeft(), r.bottomRight());
                    break;
                case OperacionDibujo::Caja:
                    p.setPen(QPen(Qt::black, std::max(1.0, o.grosor * k)));
                    p.drawRect(r);
                    break;
                case OperacionDibujo::Imagen: {
                    // The symbol as the black-and-white bitmap it is, kept lossless as
                    // the program keeps it: a JPEG of it would only flatter the size.
                    p.save();
                    p.setRenderHint(QPainter::LosslessImageRendering);
                    // Threshold dithering turns each pixel into pure black or white in a 1-bit
                    // image.
                    p.drawImage(r, o.imagen.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
                    p.restore();
                    break;
                }
                }
            }
        });
        m.segundos += una.segundos;
        bytes += una.bytes;
    }
    m.bytes = bytes;
    return m;
}

// Setup runs in this order: dialogs are installed, the program folder is set, the shipped database
// is copied and opened, and the 49 registrations are stored. Then one capture run with the
// receiver installed collects the pages. Removing the receiver afterwards lets the timed runs
// write real PDF files.
void FiguraFormulario() {
    auto dir = std::make_shared<QTemporaryDir>();
    auto bd = std::make_shared<BaseDatos>();
    auto cuits = std::make_shared<QStringList>();
    auto paginas = std::make_shared<QList<QList<PaginaInforme>>>();
    marco::Registrar({
        QStringLiteral("formulario_pdf417_49_paginas"),
        QStringLiteral("49 formularios 2263 (crppSI2101.rpt, payload 101) por ImprimirFormulario, a PDF"),
        QStringLiteral("las mismas páginas con QPainter: textos, líneas, cajas y el símbolo en 1 bit, sin pérdida (LosslessImageRendering)"),
        [dir, bd, cuits, paginas] {
            instalarDialogos(std::make_unique<DialogosBanco>());
            // The program folder the build laid out: the template is read from there.
            qputenv("ZRT_CARPETA_PROGRAMA", QFile::encodeName(marco::CarpetaBuild() + QStringLiteral("/programa")));
            const QString ruta = QDir(dir->path()).filePath(QStringLiteral("ZRT-VELTA.mdb"));
            // The copy lands in a fresh temporary folder, so no file stands in its way.
            QFile::copy(marco::CarpetaBuild() + QStringLiteral("/data/ZRT-VEVED.mdb"), ruta);
            // Makes the copy readable and writable by its owner whatever the shipped file's
            // permissions were, since the registrations write to it.
            QFile(ruta).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            bd->Abrir(ruta, ClaveBaseDatos());
            *cuits = PrepararRegistros(*bd);
            // The pages the path lays out, once, for the reference to draw.
            SalidaInforme::InstalarReceptor(std::make_unique<ReceptorCaptura>(paginas.get()));
            // This untimed pass only fills the captured pages for the reference side.
            FormulariosReales(*bd, *cuits, dir->path());
            SalidaInforme::InstalarReceptor(nullptr);
            // Exits with code 15 unless the capture holds exactly one page list per form.
            if (paginas->size() != kPaginasFormulario) std::exit(15);
        },
        [dir, bd, cuits] { return FormulariosReales(*bd, *cuits, dir->path()); },
        [dir, paginas] { return FormulariosDirectos(*paginas, dir->path()); },
        1.5, 1.5});
}

// The library's own functions, loaded as the program loads them: neither
// program links it, so neither start-up pays its load.
struct ZintDirecta {
    // Pointer types are taken from the library header's own declarations, so a signature mismatch
    // fails to compile.
    decltype(&ZBarcode_Create) crear;
    decltype(&ZBarcode_Encode_and_Buffer) codificar;
    decltype(&ZBarcode_Delete) borrar;
    ZintDirecta() {
        // RTLD_NOW resolves every symbol at load, so a broken library fails here. RTLD_LOCAL keeps
        // its symbols out of later lookups.
        void* h = dlopen(ZRT_BENCH_ZINT, RTLD_NOW | RTLD_LOCAL);
        if (!h) std::exit(9);
        crear = reinterpret_cast<decltype(crear)>(dlsym(h, "ZBarcode_Create"));
        codificar = reinterpret_cast<decltype(codificar)>(dlsym(h, "ZBarcode_Encode_and_Buffer"));
        borrar = reinterpret_cast<decltype(borrar)>(dlsym(h, "ZBarcode_Delete"));
        // A missing function exits with code 9, the same code as a failed encoding.
        if (!crear || !codificar || !borrar) std::exit(9);
    }
};

// Each side encodes kVeces payloads from Carga. The setup is empty because neither side needs data
// beforehand.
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
            // The static is built once, on the first reference run and before Cronometrar starts,
            // so loading the library is never timed.
            static const ZintDirecta z;
            return Medida{marco::Cronometrar([] {
                for (int i = 0; i < kVeces; ++i) {
                    // The payload is built inside the timing on both sides, as SimboloDe also
                    // calls Carga.
                    const QByteArray datos = Carga(i);
                    zint_symbol* s = z.crear();
                    s->symbology = BARCODE_PDF417;
                    // DATA_MODE passes the bytes as they are. The security level and column count
                    // come from the program's own PDF417 constants.
                    s->input_mode = DATA_MODE;
                    s->option_1 = PDF417::NivelSeguridad;
                    s->option_2 = PDF417::Columnas;
                    s->whitespace_width = 2;
                    s->whitespace_height = 2;
                    s->show_hrt = 0;
                    s->scale = 0.5f;
                    // Return values below ZINT_ERROR are warnings and pass. Anything else exits
                    // with code 9.
                    if (z.codificar(s, reinterpret_cast<const unsigned char*>(datos.constData()), int(datos.size()),
                                    0) >= ZINT_ERROR)
                        std::exit(9);
                    // Each symbol is freed inside the loop, so the timing includes its release as
                    // well.
                    z.borrar(s);
                }
            })};
        },
        1.5});
}
}   // namespace

void RegistrarInforme() {
    // The listing, form and symbol figures are registered in this order.
    FiguraListado();
    FiguraFormulario();
    FiguraSimbolo();
}
