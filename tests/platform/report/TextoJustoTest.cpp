// A text the layout lets into its field at its nominal size is printed whole
// on a screen's or printer's whole-pixel font, even where that font comes out
// a little wider than the nominal one.
#include <QImage>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

#include "platform/report/InformeBandas.h"

namespace {

constexpr double Puntos = 8;       // 10.67 px at 96 dpi, drawn at 11: wider than nominal
constexpr double PixelesPorMm = 96 / 25.4;
const QString Nombre = QStringLiteral("PEREZ JUAN CARLOS Y COMPAÑIA SOCIEDAD ANONIMA");

// The page of a one-field report: the name in a field of that width, aligned
// to that side, whose own side stays put whatever the width.
std::optional<PaginaInforme> Pagina(double ancho, int alineacion) {
    InformeBandas r;
    r.definicion.papel = QSizeF(210, 40);
    auto& encabezado = r.definicion.seccion(TipoSeccion::EncabezadoPagina);
    encabezado.alto = 10;
    const double x = (alineacion & Qt::AlignRight) ? 180 - ancho : 10;
    auto& e = encabezado.agregar(TipoElemento::Etiqueta, QStringLiteral("LblNombre"), {x, 2, ancho, 5}, Nombre);
    e.puntos = Puntos;
    e.alineacion = alineacion | Qt::AlignVCenter;
    QList<PaginaInforme> paginas;
    if (r.Maquetar(paginas) != 0 || paginas.isEmpty())
        return std::nullopt;
    return paginas.first();
}

// Laid out whole, on one line, at its nominal size.
bool CabeEntero(double ancho, int alineacion) {
    const std::optional<PaginaInforme> p = Pagina(ancho, alineacion);
    if (!p) return false;
    const OperacionDibujo* o = p->buscar(QStringLiteral("LblNombre"));
    return o && o->texto == Nombre && o->puntos == Puntos && !o->ajustar;
}

// The leftmost and rightmost columns with ink, painted at 96 dpi.
std::pair<int, int> Tinta(const PaginaInforme& pagina) {
    const QImage img = MotorInforme::Imagen(pagina, PixelesPorMm);
    int izquierda = img.width(), derecha = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 160) {
                izquierda = std::min(izquierda, x);
                derecha = std::max(derecha, x);
            }
    return {izquierda, derecha};
}

// The narrowest field the layout takes the name into, to a thousandth of a
// millimetre, paints the same ink as a field with room to spare: nothing of
// the text is cut on the side it runs over at the whole-pixel size.
TEST(TextoJusto, UnTextoQueCabeJustoSePintaEnteroA96Ppp) {
    const struct {
        const char* nombre;
        int alineacion;
    } casos[] = {{"a la izquierda", Qt::AlignLeft}, {"a la derecha", Qt::AlignRight}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        double cabe = 170, no = 1;
        ASSERT_TRUE(CabeEntero(cabe, c.alineacion));
        ASSERT_FALSE(CabeEntero(no, c.alineacion));
        while (cabe - no > 0.001) {
            const double medio = (cabe + no) / 2;
            (CabeEntero(medio, c.alineacion) ? cabe : no) = medio;
        }
        const auto justa = Pagina(cabe, c.alineacion), holgada = Pagina(170, c.alineacion);
        ASSERT_TRUE(justa && holgada);
        const auto [izquierda, derecha] = Tinta(*holgada);
        // At 96 dpi the text runs past the just-fitting field by some pixels:
        // a field that cut it would show.
        const QRectF campo = justa->buscar(QStringLiteral("LblNombre"))->rect;
        if (c.alineacion & Qt::AlignRight)
            ASSERT_LT(izquierda, campo.left() * PixelesPorMm - 2);
        else
            ASSERT_GT(derecha, campo.right() * PixelesPorMm + 2);
        EXPECT_EQ(Tinta(*justa), std::make_pair(izquierda, derecha));
    }
}

}  // namespace
