// The engine's own guards of the text fit, each shown on a laid-out or painted
// page: a text is painted at its own size whatever its neighbour's, measured in
// its own weight, refused rather than split when it is one value wider than its
// field at the floor, and a wrapped text keeps on the device the lines the
// layout fitted.
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include "platform/report/InformeBandas.h"

namespace {

// A one-band report: each element a label with its text, in that order.
struct Etiqueta {
    const char* nombre;
    QRectF rect;
    QString texto;
    double puntos = 8;
    bool negrita = false;
    bool ajustar = false;
    int alineacion = Qt::AlignLeft | Qt::AlignTop;
};

InformeBandas Informe(const QList<Etiqueta>& etiquetas, double alto = 40) {
    InformeBandas r;
    r.definicion.nombre = QStringLiteral("crppPrueba");
    r.definicion.papel = QSizeF(210, alto + 20);
    auto& banda = r.definicion.seccion(TipoSeccion::EncabezadoPagina);
    banda.alto = alto;
    for (const Etiqueta& e : etiquetas) {
        auto& el = banda.agregar(TipoElemento::Etiqueta, QString::fromLatin1(e.nombre), e.rect, e.texto);
        el.puntos = e.puntos;
        el.negrita = e.negrita;
        el.ajustar = e.ajustar;
        el.alineacion = e.alineacion;
    }
    return r;
}

PaginaInforme Pagina(const QList<Etiqueta>& etiquetas) {
    QList<PaginaInforme> paginas;
    InformeBandas r = Informe(etiquetas);
    EXPECT_EQ(r.Maquetar(paginas), 0) << r.TextoUltimoError().toStdString();
    return paginas.isEmpty() ? PaginaInforme{} : paginas.first();
}

// The ink painted inside a band of the page, in mm: its leftmost, top,
// rightmost and bottom dark pixels; empty when there is none.
QRectF Tinta(const QImage& img, double pixelesPorMm, double desdeMm, double hastaMm) {
    int izquierda = img.width(), derecha = -1, arriba = img.height(), abajo = -1;
    const int y0 = std::max(0, static_cast<int>(desdeMm * pixelesPorMm));
    const int y1 = std::min(img.height(), static_cast<int>(hastaMm * pixelesPorMm));
    for (int y = y0; y < y1; ++y) {
        const QRgb* linea = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qGray(linea[x]) < 160) {
                izquierda = std::min(izquierda, x);
                derecha = std::max(derecha, x + 1);
                arriba = std::min(arriba, y);
                abajo = std::max(abajo, y + 1);
            }
    }
    if (derecha < 0)
        return {};
    return QRectF(izquierda / pixelesPorMm, arriba / pixelesPorMm, (derecha - izquierda) / pixelesPorMm,
                  (abajo - arriba) / pixelesPorMm);
}

// A rectangle in mm, for the messages.
std::string Mm(const QRectF& r) {
    return QStringLiteral("(%1, %2) - (%3, %4) mm")
        .arg(r.left(), 0, 'f', 2)
        .arg(r.top(), 0, 'f', 2)
        .arg(r.right(), 0, 'f', 2)
        .arg(r.bottom(), 0, 'f', 2)
        .toStdString();
}

// The runs of pixel rows with ink inside a band: the lines a text was painted on.
int LineasPintadas(const QImage& img, double pixelesPorMm, double desdeMm, double hastaMm) {
    int lineas = 0;
    bool enLinea = false;
    const int y0 = std::max(0, static_cast<int>(desdeMm * pixelesPorMm));
    const int y1 = std::min(img.height(), static_cast<int>(hastaMm * pixelesPorMm));
    for (int y = y0; y < y1; ++y) {
        const QRgb* linea = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        bool tinta = false;
        for (int x = 0; x < img.width() && !tinta; ++x)
            tinta = qGray(linea[x]) < 160;
        if (tinta && !enLinea)
            ++lineas;
        enLinea = tinta;
    }
    return lineas;
}

// The width of a text in mm at the nominal size, as the engine measures it:
// at a hundred pixels a millimetre, without hinting.
double AnchoNominal(const QString& texto, double puntos, bool negrita) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(static_cast<int>(std::lround(puntos * 25.4 / 72.0 * 100)));
    f.setBold(negrita);
    f.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(f).horizontalAdvance(texto) / 100.0;
}

const QString NombreLargo = QStringLiteral("MARTINEZ RODRIGUEZ HNOS Y ASOCIADOS SRL");

}  // namespace

// Two texts of one font, one shrunk and its neighbour at its own size, painted
// in either order: each draws the same ink as it does alone on the page. The
// painter keeps the font between texts that share it, so a kept font must be
// one of the same size, not only of the same family and style.
TEST(AjusteTexto, CadaTextoSePintaASuTamanoJuntoAUnVecinoDeOtroTamano) {
    MotorInforme::RegistrarFuentesPlantillas();
    const Etiqueta nominal{"Nominal", {10, 2, 150, 6}, NombreLargo, 12};
    const Etiqueta achicado{"Achicado", {10, 12, 75, 6}, NombreLargo, 12};
    const double k = 300 / 25.4;
    auto tinta = [&](const PaginaInforme& p, const Etiqueta& e) {
        const QRectF r = p.buscar(QString::fromLatin1(e.nombre))->rect;
        return Mm(Tinta(MotorInforme::Imagen(p, k), k, r.top(), r.top() + 9));
    };
    const PaginaInforme solos[] = {Pagina({nominal}), Pagina({achicado})};
    const OperacionDibujo* chico = solos[1].buscar("Achicado");
    ASSERT_TRUE(chico);
    ASSERT_LT(chico->puntos, 9) << "the long name is shrunk into its field";
    ASSERT_FALSE(chico->ajustar);
    for (const auto& orden : {QList<Etiqueta>{nominal, achicado}, QList<Etiqueta>{achicado, nominal}}) {
        SCOPED_TRACE(orden.first().nombre);
        const PaginaInforme juntos = Pagina(orden);
        EXPECT_EQ(tinta(juntos, nominal), tinta(solos[0], nominal));
        EXPECT_EQ(tinta(juntos, achicado), tinta(solos[1], achicado));
    }
}

// The same text in two fields of one width, wider than the regular text and
// narrower than the bold: the regular one keeps its size, the bold one is
// shrunk and painted inside its field, whichever of them is measured first.
// A bold font's metrics are its own, not the regular ones of its size.
TEST(AjusteTexto, UnTextoEnNegritaSeMideConSuPropiaFuente) {
    MotorInforme::RegistrarFuentesPlantillas();
    const QString texto = QStringLiteral("Librería del Sur Hnos.");
    const double puntos = 9, regular = AnchoNominal(texto, puntos, false), negrita = AnchoNominal(texto, puntos, true);
    ASSERT_GT(negrita, regular * 1.05) << "the bold text is wider";
    const double ancho = (regular + negrita) / 2;
    const Etiqueta normal{"Regular", {10, 2, ancho, 6}, texto, puntos};
    const Etiqueta gruesa{"Negrita", {10, 12, ancho, 6}, texto, puntos, true};
    const double k = 600 / 25.4;
    for (const auto& orden : {QList<Etiqueta>{normal, gruesa}, QList<Etiqueta>{gruesa, normal}}) {
        SCOPED_TRACE(orden.first().nombre);
        const PaginaInforme p = Pagina(orden);
        const OperacionDibujo* r = p.buscar("Regular");
        const OperacionDibujo* n = p.buscar("Negrita");
        ASSERT_TRUE(r && n);
        EXPECT_EQ(r->puntos, puntos);
        EXPECT_LT(n->puntos, puntos);
        EXPECT_LE(AnchoNominal(texto, n->puntos, true), ancho + 0.01);
        const QImage img = MotorInforme::Imagen(p, k);
        const QRectF tinta = Tinta(img, k, n->rect.top(), n->rect.bottom());
        ASSERT_FALSE(tinta.isEmpty());
        // A whole-pixel font may run a hair past the nominal width, never by a letter.
        EXPECT_LE(tinta.right(), n->rect.right() + 0.2);
    }
}

// A single value (an amount, a CUIT, a date, a name without a blank) wider
// than its field at the floor size is refused, naming the field, even where
// the field is tall enough for two lines: it is never split inside itself.
// Several words in the same field are wrapped between them.
TEST(AjusteTexto, UnValorSinBlancosMasAnchoQueSuCampoAlMinimoSeRechazaYNoSeParte) {
    MotorInforme::RegistrarFuentesPlantillas();
    const struct {
        const char* nombre;
        QString texto;
        double ancho;
        bool ajustar;
    } casos[] = {
        {"importe", QStringLiteral("1.200.000.000.000,00"), 18, false},
        {"importe en un campo que parte", QStringLiteral("1.200.000.000.000,00"), 18, true},
        {"cuit", QStringLiteral("20-12345678-6"), 12, false},
        {"fecha", QStringLiteral("15/03/2002"), 9, false},
        {"nombre de una palabra", QStringLiteral("MARTINEZRODRIGUEZ"), 20, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_GT(AnchoNominal(c.texto, MotorInforme::PuntosMinimos, false), c.ancho);
        ASSERT_LT(AnchoNominal(c.texto, MotorInforme::PuntosMinimos, false), 2 * c.ancho) << "two lines would hold it";
        QList<PaginaInforme> paginas;
        InformeBandas r = Informe({{"Valor", {10, 2, c.ancho, 12}, c.texto, 8, false, c.ajustar}});
        EXPECT_EQ(r.Maquetar(paginas), ErrInforme::TextoNoCabe);
        EXPECT_EQ(r.TextoUltimoError(), QStringLiteral("El campo Valor no alcanza para «%1».").arg(c.texto));
    }
    // The same width takes words on lines of their own.
    const PaginaInforme p = Pagina({{"Valor", {10, 2, 20, 12}, QStringLiteral("MARTINEZ RODRIGUEZ"), 8}});
    const OperacionDibujo* o = p.buscar("Valor");
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->ajustar);
    const double k = 600 / 25.4;
    EXPECT_EQ(LineasPintadas(MotorInforme::Imagen(p, k), k, o->rect.top(), o->rect.bottom() + 2), 2);
}

// Texts fitted into two lines at the engine's resolution, each into the
// narrowest field that holds them so, painted at the printers' and the PDF's
// resolutions: two lines on every device, the second line's words where the
// layout put them, never a third line over the next row.
TEST(AjusteTexto, UnTextoPartidoEnDosLineasSePintaEnDosACualquierResolucion) {
    MotorInforme::RegistrarFuentesPlantillas();
    const QStringList palabras{"UNO", "DOS", "TRES", "CUATRO", "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE", "DIEZ",
                               "ONCE", "DOCE", "TRECE", "CATORCE", "QUINCE", "MIL", "CIENTO", "VEINTE"};
    QRandomGenerator azar(73);
    constexpr int Textos = 12;
    int probados = 0;
    for (int i = 0; i < Textos; ++i) {
        // Two halves of the same words: both lines full at the narrowest width.
        QStringList mitad;
        for (int n = 2 + azar.bounded(4); n > 0; --n)
            mitad << palabras[azar.bounded(palabras.size())];
        const QString texto = mitad.join(u' ') + u' ' + mitad.join(u' ');
        const double puntos = 7 + azar.bounded(30) / 10.0;
        // Room for two lines, not for three.
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(static_cast<int>(std::lround(puntos * 25.4 / 72.0 * 100)));
        f.setHintingPreference(QFont::PreferNoHinting);
        const double alto = 2.5 * QFontMetricsF(f).lineSpacing() / 100.0;
        auto op = [&](double ancho) {
            OperacionDibujo o;
            o.texto = texto;
            o.fuente = QStringLiteral("Arial");
            o.puntos = puntos;
            o.ajustar = true;
            o.rect = QRectF(10, 2, ancho, alto);
            return o;
        };
        double cabe = AnchoNominal(mitad.join(u' '), puntos, false) + 0.05, no = cabe - 1;
        ASSERT_TRUE(MotorInforme::TextoCabe(op(cabe)));
        ASSERT_FALSE(MotorInforme::TextoCabe(op(no)));
        while (cabe - no > 0.001) {
            const double medio = (cabe + no) / 2;
            (MotorInforme::TextoCabe(op(medio)) ? cabe : no) = medio;
        }
        PaginaInforme p;
        p.tamano = QSizeF(cabe + 20, alto + 4);
        p.operaciones << op(cabe);
        for (const int ppp : {300, 600, 1200}) {
            SCOPED_TRACE(QStringLiteral("%1 a %2 puntos, %3 ppp").arg(texto).arg(puntos).arg(ppp).toStdString());
            const double k = ppp / 25.4;
            EXPECT_EQ(LineasPintadas(MotorInforme::Imagen(p, k), k, 0, p.tamano.height()), 2);
        }
        ++probados;
    }
    EXPECT_EQ(probados, Textos);
}
