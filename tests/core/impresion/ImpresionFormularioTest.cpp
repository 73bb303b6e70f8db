// The form-print path on a real database file, a tiny template and real PDF
// output, read back with pdftotext and the test-only barcode reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QtEndian>

#include "../barras/BaseImagenPDF.h"
#include "LectorBarras.h"
#include "VistaPreviaPrueba.h"
#include "core/Globales.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/barras/CodigoBarras128.h"
#include "core/barras/ImagenPDF.h"
#include "core/impresion/ImpresionFormulario.h"
#include "platform/db/BaseDatos.h"
#include "platform/pdf417/CodificadorPDF417.h"

namespace {

const char* Plantilla = R"({
  "version": 1, "nombre": "crppPrueba",
  "papel": { "ancho": 210, "alto": 297, "apaisado": false, "margenes": [10, 10, 10, 10] },
  "origen": { "consulta": "QPrueba" },
  "formulas": { "cSello": "" },
  "secciones": [
    { "tipo": "detalle", "alto": 120, "elementos": [
      { "tipo": "campo", "nombre": "FldNombre", "campo": "cNombre", "x": 10, "y": 2, "ancho": 150, "alto": 8, "puntos": 12 },
      { "tipo": "etiqueta", "nombre": "LblSello", "x": 10, "y": 12, "ancho": 150, "alto": 8, "texto": "Agente: {=cSello}" },
      { "tipo": "code128", "nombre": "LblFont", "campo": "cBarras", "x": 10, "y": 24, "ancho": 86, "alto": 14.8 },
      { "tipo": "imagen", "nombre": "Img", "campo": "PDFCode", "x": 10, "y": 45, "ancho": 90, "alto": 45 },
      { "tipo": "campo", "nombre": "FldRazon", "campo": "m.cRazSoc", "x": 10, "y": 95, "ancho": 150, "alto": 8 }
    ]}
  ]
})";

const QString Cuit = QStringLiteral("27234567891");
const QString NombreEscrito = QStringLiteral("O'Higgins Núñez");
// 45 digits, as a payment code; the Code 128 text gets a "0" to make them even.
const QString Digitos128 = QStringLiteral("705272345678912024070000001234520240815000001");

class ImpresionFormularioPrueba : public PruebaImagenPDF {
protected:
    void SetUp() override {
        PruebaImagenPDF::SetUp();
        BD().Ejecutar(QStringLiteral("CREATE TABLE Muestra (nCuit DOUBLE, cRazSoc TEXT)"));
        BD().Ejecutar(QStringLiteral("INSERT INTO Muestra VALUES (?, 'GUARDADO')"), {Cuit.toDouble()});
        QFile p(ruta(QStringLiteral("crppPrueba.rpt")));
        ASSERT_TRUE(p.open(QIODevice::WriteOnly));
        p.write(Plantilla);
        p.close();
        QFile::copy(carpetaBuild() + QStringLiteral("/programa/Code128.ttf"), ruta(QStringLiteral("Code128.ttf")));
    }

    // The form as a window describes it: payload 104-like, a typed name and the
    // Code 128 text as constant columns, a formula, to a PDF file.
    FormularioImpreso Formulario(const QString& payload) {
        FormularioImpreso f;
        f.consulta = QStringLiteral("QPrueba");
        QString digitos = Digitos128;
        f.constantes = {{QStringLiteral("cNombre"), NombreEscrito},
                        {QStringLiteral("cBarras"), CodigoBarras128(digitos, false)}};
        f.sql = QStringLiteral("SELECT m.nCuit, m.cRazSoc, ") + f.Constante(QStringLiteral("cNombre")) +
                QStringLiteral(" AS cNombre, ") + f.Constante(QStringLiteral("cBarras")) +
                QStringLiteral(" AS cBarras, PDF.PDFCode FROM Muestra AS m INNER JOIN PDF ON PDF.nCuit = m.nCuit");
        f.plantilla = QStringLiteral("crppPrueba.rpt");
        f.formulas = {{-1, QStringLiteral("cSello"), QStringLiteral("Escribano d'Alba")}};
        f.payload = payload;
        f.cuit = Cuit;
        f.destino = DestinoInforme::ArchivoPdf;
        f.archivoPdf = ruta(QStringLiteral("f.pdf"));
        f.titulo = QStringLiteral("Formulario de prueba");
        f.sufijoError = QStringLiteral("«Imprimir»");
        return f;
    }

    // Of the print's file <nombre>.pdf.
    QString TextoPdf(const QString& nombre = QStringLiteral("f")) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {ruta(nombre + QStringLiteral(".pdf")), QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    QImage PaginaPdf(int ppp, const QString& nombre = QStringLiteral("f")) {
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(ppp), QStringLiteral("-gray"),
                                              QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                              ruta(nombre + QStringLiteral(".pdf")), ruta(nombre)});
        p.waitForFinished();
        return QImage(ruta(nombre + QStringLiteral(".png")));
    }

};

}  // namespace

TEST_F(ImpresionFormularioPrueba, UnaPaginaConAmbosCodigosYLasConstantesTalComoSeEscribieron) {
    const QString payload = QStringLiteral("104") + Cuit + QStringLiteral("Muñoz O'Hara");
    EXPECT_EQ(ImprimirFormulario(BD(), Formulario(payload)), ResultadoImpresion::Impreso)
        << cajas_->cajas.value(0).texto.toStdString();
    EXPECT_TRUE(cajas_->cajas.isEmpty());
    EXPECT_FALSE(BD().EnTransaccion());
    const QString texto = TextoPdf();
    EXPECT_TRUE(texto.contains(NombreEscrito)) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Agente: Escribano d'Alba"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("GUARDADO"))) << texto.toStdString();   // a field qualified by its alias
    const QByteArray bytes = QStringEncoder("windows-1252").encode(payload);
    // As the page is viewed and as it is scanned.
    for (int ppp : {150, 300}) {
        SCOPED_TRACE(ppp);
        const QImage pagina = PaginaPdf(ppp);
        EXPECT_EQ(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::PDF417), bytes);
        EXPECT_EQ(LectorBarras::Leer(pagina, ZXing::BarcodeFormat::Code128), (Digitos128 + u'0').toLatin1());
    }
    // The row the report read is a whole Windows bitmap file of that symbol.
    const QByteArray bmp = BD().ConsultarValor(QStringLiteral("SELECT PDFCode FROM PDF")).toByteArray();
    ASSERT_GE(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(qFromLittleEndian<quint32>(bmp.constData() + 2), quint32(bmp.size()));
    QImage simbolo;
    ASSERT_TRUE(simbolo.loadFromData(bmp, "BMP"));
    EXPECT_EQ(LectorBarras::Leer(simbolo, ZXing::BarcodeFormat::PDF417, 3), bytes);
    // The typed name went in as a value: the saved query's text holds none of it.
    const QString vista =
        BD().ConsultarValor(QStringLiteral("SELECT sql FROM sqlite_temp_master WHERE name = 'QPrueba'")).toString();
    EXPECT_TRUE(vista.startsWith(QStringLiteral("CREATE VIEW"))) << vista.toStdString();
    EXPECT_FALSE(vista.contains(QStringLiteral("Higgins"))) << vista.toStdString();
    // The temporary bitmap does not stay behind.
    EXPECT_TRUE(Temporales().isEmpty()) << Temporales().join(u' ').toStdString();
}

// Two users print different taxpayers on one file at once: the second prints
// whole while the first is between its scratch (symbol row, constants, saved
// query) and its report's read. Each page has its own taxpayer's name and
// symbol, and neither print waited for the other.
TEST_F(ImpresionFormularioPrueba, DosUsuariosALaVezImprimenCadaUnoLoSuyo) {
    const QString cuitAjeno = QStringLiteral("20123456786");
    BD().Ejecutar(QStringLiteral("INSERT INTO Muestra VALUES (?, 'AJENO')"), {cuitAjeno.toDouble()});
    const QString propio = QStringLiteral("104") + Cuit + QStringLiteral("PROPIO");
    const QString ajeno = QStringLiteral("104") + cuitAjeno + QStringLiteral("AJENO");
    FormularioImpreso a = Formulario(propio);
    FormularioImpreso b = Formulario(ajeno);
    b.cuit = cuitAjeno;
    b.constantes[0].second = QStringLiteral("Nombre del otro usuario");
    b.archivoPdf = ruta(QStringLiteral("g.pdf"));
    BaseDatos otro;
    otro.Abrir(BD().Ruta(), QStringLiteral("clave"));
    cajas_->responderSiempre(vbCancel);
    ResultadoImpresion delOtro = ResultadoImpresion::Abandonado;
    a.comprobar = [&](BaseDatos&) {
        delOtro = ImprimirFormulario(otro, b);
        return true;
    };
    ASSERT_EQ(ImprimirFormulario(BD(), a), ResultadoImpresion::Impreso) << cajas_->cajas.value(0).texto.toStdString();
    EXPECT_EQ(delOtro, ResultadoImpresion::Impreso) << cajas_->cajas.value(0).texto.toStdString();
    EXPECT_TRUE(cajas_->cajas.isEmpty());
    const QString texto = TextoPdf();
    EXPECT_TRUE(texto.contains(NombreEscrito)) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("otro usuario"))) << texto.toStdString();
    EXPECT_EQ(LectorBarras::Leer(PaginaPdf(150), ZXing::BarcodeFormat::PDF417),
              QStringEncoder("windows-1252").encode(propio));
    const QString delOtroTexto = TextoPdf(QStringLiteral("g"));
    EXPECT_TRUE(delOtroTexto.contains(QStringLiteral("Nombre del otro usuario"))) << delOtroTexto.toStdString();
    EXPECT_EQ(LectorBarras::Leer(PaginaPdf(150, QStringLiteral("g")), ZXing::BarcodeFormat::PDF417),
              QStringEncoder("windows-1252").encode(ajeno));
}

// The symbol's row, the constants and the saved query are the print's scratch:
// the print writes nothing to the file, whose own table PDF and saved query
// of that name (from an earlier version) stay as they were, unread. A print
// that records a state in the file commits that state.
TEST_F(ImpresionFormularioPrueba, LaImpresionEscribeEnElArchivoSoloLoQueRegistra) {
    BD().Ejecutar(QStringLiteral("CREATE TABLE PDF (nCuit DOUBLE CONSTRAINT PK PRIMARY KEY, PDFCode LONGBINARY)"));
    BD().Ejecutar(QStringLiteral("INSERT INTO PDF VALUES (1, x'00')"));
    BD().CrearQuery(QStringLiteral("QPrueba"), QStringLiteral("SELECT m.nCuit, 'CONSULTA DEL ARCHIVO' AS cNombre, "
                                                              "'' AS cBarras, NULL AS PDFCode FROM Muestra AS m"));
    const QString vistaDelArchivo =
        BD().ConsultarValor(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE name = 'QPrueba'")).toString();
    BaseDatos otro;
    otro.Abrir(BD().Ruta(), QStringLiteral("clave"));
    // Moves on when another connection commits a change to the file.
    const auto version = [&] { return otro.ConsultarValor(QStringLiteral("PRAGMA data_version")).toLongLong(); };
    const qlonglong antes = version();
    const QString payload = QStringLiteral("104") + Cuit;
    ASSERT_EQ(ImprimirFormulario(BD(), Formulario(payload)), ResultadoImpresion::Impreso)
        << cajas_->cajas.value(0).texto.toStdString();
    EXPECT_EQ(version(), antes);
    // Its own saved query, read through its own text (the qualified field).
    EXPECT_TRUE(TextoPdf().contains(NombreEscrito)) << TextoPdf().toStdString();
    EXPECT_TRUE(TextoPdf().contains(QStringLiteral("GUARDADO"))) << TextoPdf().toStdString();
    EXPECT_EQ(LectorBarras::Leer(PaginaPdf(150), ZXing::BarcodeFormat::PDF417),
              QStringEncoder("windows-1252").encode(payload));
    const Registros pdf = otro.Consultar(QStringLiteral("SELECT nCuit, PDFCode FROM PDF"));
    ASSERT_EQ(pdf.cantidad(), 1);
    EXPECT_EQ(pdf.valor(0, 0).toInt(), 1);
    EXPECT_EQ(pdf.valor(0, 1).toByteArray(), QByteArray(1, '\0'));
    EXPECT_EQ(otro.ConsultarValor(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'QPrueba'")).toString(),
              vistaDelArchivo);
    EXPECT_FALSE(otro.ExisteTabla(QStringLiteral("ConstantesImpresion")));
    // Taxpayer data in the scratch never reaches a temporary file, which SQLCipher would leave unencrypted.
    EXPECT_EQ(BD().ConsultarValor(QStringLiteral("PRAGMA temp_store")).toInt(), 2);

    FormularioImpreso f = Formulario(payload);
    f.alPreparar = [](BaseDatos& bd) { bd.Ejecutar(QStringLiteral("UPDATE Muestra SET cRazSoc = 'EMITIDO'")); };
    ASSERT_EQ(ImprimirFormulario(BD(), f), ResultadoImpresion::Impreso) << cajas_->cajas.value(0).texto.toStdString();
    EXPECT_NE(version(), antes);
    EXPECT_EQ(otro.ConsultarValor(QStringLiteral("SELECT cRazSoc FROM Muestra")).toString(), QStringLiteral("EMITIDO"));
}

// Another user holds the write lock and the print records a state in the file:
// the box is ErrorDeBloqueo's and comes after the print's transaction ended;
// Cancel prints nothing.
TEST_F(ImpresionFormularioPrueba, BloqueoDeOtroUsuarioSePreguntaFueraDeLaTransaccion) {
    BaseDatos otro;
    otro.Abrir(BD().Ruta(), QStringLiteral("clave"));
    otro.IniciarTransaccion();
    otro.Ejecutar(QStringLiteral("UPDATE Muestra SET cRazSoc = 'OTRO'"));
    // Boxes that note whether the database was still held when they showed.
    struct Cajas : DialogosPrueba {
        bool enTransaccion = false;
        int Mostrar(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                    const QString& archivoAyuda, int contextoAyuda, int predeterminado) override {
            enTransaccion = enTransaccion || BD().EnTransaccion();
            return DialogosPrueba::Mostrar(texto, botones, icono, titulo, archivoAyuda, contextoAyuda, predeterminado);
        }
    };
    auto propias = std::make_unique<Cajas>();
    Cajas& cajas = *propias;
    instalarDialogos(std::move(propias));
    cajas.responder(vbRetry).responder(vbCancel);
    FormularioImpreso f = Formulario(QStringLiteral("104") + Cuit);
    f.alPreparar = [](BaseDatos& bd) { bd.Ejecutar(QStringLiteral("UPDATE Muestra SET cRazSoc = 'EMITIDO'")); };
    EXPECT_EQ(ImprimirFormulario(BD(), f), ResultadoImpresion::Abandonado);
    otro.DeshacerTransaccion();
    ASSERT_EQ(cajas.cajas.size(), 2);
    EXPECT_EQ(cajas.cajas[0].texto, QStringLiteral("Imposible grabar en este momento."));
    EXPECT_FALSE(cajas.enTransaccion);
    EXPECT_FALSE(QFile::exists(ruta(QStringLiteral("f.pdf"))));
}

// What stops a print before the report, and the box each case shows.
TEST_F(ImpresionFormularioPrueba, SinPayloadSinImagenOSinFilasNoSeImprime) {
    struct Caso {
        const char* nombre;
        std::function<void(FormularioImpreso&)> preparar;
        ResultadoImpresion resultado;
        QString caja;   // its beginning; empty: no box
        Icono icono = Icono::Critico;
        QString titulo = QStringLiteral("Error");
    };
    const Caso casos[] = {
        {"campo que no cabe, el mensaje del formulario y el campo",
         [](FormularioImpreso& f) {
             f.armarPayload = [](BaseDatos&) { return RegistroFijo().Numero(12345, 4, "nCodCalle").texto(); };
             f.mensajeSinPayload = QStringLiteral("Imposible generar código PDF.");
         },
         ResultadoImpresion::SinPayload,
         QStringLiteral("Imposible generar código PDF.\rEl campo nCodCalle («12345», 5 caracteres) no cabe en sus 4 "
                        "posiciones.")},
        {"payload que el codificador rechaza, sin segunda línea",
         [](FormularioImpreso& f) {
             f.payload.clear();
             f.mensajeSinPayload = QStringLiteral("Imposible generar código PDF.");
         },
         ResultadoImpresion::SinPayload, QStringLiteral("Imposible generar código PDF.")},
        {"campo que no cabe, sin mensaje del formulario: el predeterminado y el campo",
         [](FormularioImpreso& f) {
             f.armarPayload = [](BaseDatos&) { return RegistroFijo().Numero(12345, 4, "nCodCalle").texto(); };
         },
         ResultadoImpresion::SinPayload,
         QStringLiteral("Imposible generar código PDF.\rEl campo nCodCalle («12345», 5 caracteres) no cabe en sus 4 "
                        "posiciones.")},
        {"payload vacío sin mensaje del formulario", [](FormularioImpreso& f) { f.payload.clear(); },
         ResultadoImpresion::SinPayload, QStringLiteral("Imposible generar código PDF.")},
        {"payload mas largo que el simbolo",
         [](FormularioImpreso& f) { f.payload = QString(3000, QChar(0xFF)); },
         ResultadoImpresion::SinPayload,
         // The real capacity for bytes of that kind, not the worst case the layouts are sized by.
         QStringLiteral("El texto del código PDF417 tiene 3000 caracteres y el símbolo admite hasta 1072."),
         Icono::Critico, QStringLiteral("Formulario de prueba")},
        // The caller's own check says why itself (it reads again, or names the page range).
        {"la comprobación del llamador lo rechaza, sin caja", [](FormularioImpreso& f) {
             f.comprobar = [](BaseDatos&) { return false; };
             f.mensajeSinFilas = QStringLiteral("No hay datos para imprimir el formulario.");
         },
         ResultadoImpresion::Rechazado, QString()},
        {"la consulta del informe no da filas", [](FormularioImpreso& f) {
             f.sql += QStringLiteral(" WHERE m.cRazSoc = 'OTRO'");
             f.mensajeSinFilas = QStringLiteral("El contribuyente no tiene volantes para imprimir");
         },
         ResultadoImpresion::SinFilas, QStringLiteral("El contribuyente no tiene volantes para imprimir"),
         Icono::Critico, QStringLiteral("Formulario de prueba")},
        {"sin filas, sin mensaje del formulario: el predeterminado", [](FormularioImpreso& f) {
             f.sql += QStringLiteral(" WHERE m.cRazSoc = 'OTRO'");
         },
         ResultadoImpresion::SinFilas, QStringLiteral("No hay datos para imprimir el formulario."), Icono::Critico,
         QStringLiteral("Formulario de prueba")},
        // Whatever other checks the form adds, a query of no row is never printed.
        {"sin filas aunque la comprobación del llamador pase", [](FormularioImpreso& f) {
             f.sql += QStringLiteral(" WHERE m.cRazSoc = 'OTRO'");
             f.comprobar = [](BaseDatos&) { return true; };
         },
         ResultadoImpresion::SinFilas, QStringLiteral("No hay datos para imprimir el formulario."), Icono::Critico,
         QStringLiteral("Formulario de prueba")},
        {"sin filas, y lo que la impresión registra no se registra", [](FormularioImpreso& f) {
             f.sql += QStringLiteral(" WHERE m.cRazSoc = 'OTRO'");
             f.alPreparar = [](BaseDatos& bd) { bd.Ejecutar(QStringLiteral("UPDATE Muestra SET cRazSoc = 'IMPRESO'")); };
         },
         ResultadoImpresion::SinFilas, QStringLiteral("No hay datos para imprimir el formulario."), Icono::Critico,
         QStringLiteral("Formulario de prueba")},
        {"un texto que no cabe en su campo", [](FormularioImpreso& f) { f.constantes[0].second = QString(120, u'W'); },
         ResultadoImpresion::ErrorInforme,
         QStringLiteral("Error de impresión.\rError Número: 20555\rEl campo FldNombre de crppPrueba.rpt no alcanza "
                        "para «") + QString(120, u'W') + QStringLiteral("»."),
         Icono::Critico, QStringLiteral("Formulario de prueba")},
        {"plantilla que falta", [](FormularioImpreso& f) { f.plantilla = QStringLiteral("noexiste.rpt"); },
         ResultadoImpresion::ErrorInforme, QStringLiteral("Error de impresión.\rError Número: "), Icono::Critico,
         QStringLiteral("Formulario de prueba")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        cajas_->cajas.clear();
        cajas_->responderSiempre(vbOK);
        FormularioImpreso f = Formulario(QStringLiteral("104") + Cuit);
        c.preparar(f);
        EXPECT_EQ(ImprimirFormulario(BD(), f), c.resultado);
        if (c.caja.isEmpty()) {
            EXPECT_TRUE(cajas_->cajas.isEmpty());
        } else {
            ASSERT_EQ(cajas_->cajas.size(), 1);
            EXPECT_TRUE(cajas_->cajas[0].texto.startsWith(c.caja)) << cajas_->cajas[0].texto.toStdString();
            EXPECT_EQ(cajas_->cajas[0].icono, c.icono);
            EXPECT_EQ(cajas_->cajas[0].titulo, c.titulo);
        }
        EXPECT_FALSE(QFile::exists(ruta(QStringLiteral("f.pdf"))));
        EXPECT_FALSE(BD().EnTransaccion());
        EXPECT_EQ(BD().ConsultarValor(QStringLiteral("SELECT cRazSoc FROM Muestra")).toString(), "GUARDADO");
    }
}

// The longest fixed payload of the forms (the start of activities, 904
// characters) and the worst case the symbol promises both fit and read back.
TEST_F(ImpresionFormularioPrueba, LosPayloadsMasLargosCabenEnElSimbolo) {
    struct Caso {
        const char* nombre;
        QString payload;
    };
    QString inicio = QStringLiteral("101") + Cuit;
    while (inicio.size() < 904) inicio += QStringLiteral("PEÑA 00012 ");
    inicio.truncate(904);
    const Caso casos[] = {{"inicio de actividades, 904", inicio},
                          {"bytes altos, el maximo asegurado", QString(MaximoBytesPDF417, QChar(0xFF))}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(CodificarPDF417(c.payload));
        const QImage simbolo = ImagenPDF::DibujarSimbolo(nullptr);
        EXPECT_EQ(LectorBarras::Leer(simbolo, ZXing::BarcodeFormat::PDF417, 3),
                  QStringEncoder("windows-1252").encode(c.payload));
    }
}

// The preview is titled with the form's caption the print gives, else with
// the window's caption: never with the template's file name.
TEST_F(ImpresionFormularioPrueba, LaVistaPreviaLlevaElTituloDelFormulario) {
    struct Caso {
        const char* tituloVista;
        const char* esperado;
    };
    for (const Caso& c : {Caso{"Form. 2263", "Form. 2263"}, Caso{"", "Formulario de prueba"}}) {
        SCOPED_TRACE(c.esperado);
        FormularioImpreso f = Formulario(QStringLiteral("104") + Cuit);
        f.destino = DestinoInforme::VistaPrevia;
        f.tituloVista = QString::fromUtf8(c.tituloVista);
        VistaPreviaLeida leida;
        LeerYCerrarVistaPrevia(leida);
        EXPECT_EQ(ImprimirFormulario(BD(), f), ResultadoImpresion::Impreso);
        EXPECT_EQ(leida.titulo.toStdString(), c.esperado);
        EXPECT_EQ(leida.paginas, (QStringList{QStringLiteral("Página 1 de 1"), QStringLiteral("Página 1 de 1")}));
    }
    EXPECT_EQ(TituloFormularioSI(QStringLiteral("crppsi2211.rpt")), QStringLiteral("Form. SI 2211"));
    EXPECT_EQ(TituloFormularioSI(QStringLiteral("rpt/crpp370.rpt")), QString());
}
