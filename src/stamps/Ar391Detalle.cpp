/*
 * Builds the landscape banded report for one of four detail forms from a static table that holds,
 * per form, its titles, page-number format, nature settings and columns in twips. InformeDetalle
 * picks the form by its 1-based number, sets margins, rows and logo, and then fills the page
 * header (Encabezado), the detail band (one bound field per column), the page footer and the
 * report footer, which sums the last column. Columns marked special get their text per row from an
 * antesDeImprimir hook that looks up natures and document types. SeteoCabecera is called on the
 * finished report to fill the eight agent fields that Encabezado leaves empty.
 */
#include "stamps/Ar391Detalle.h"

#include <QList>

#include "platform/report/MotorInforme.h"
#include "stamps/MembreteSellos.h"

namespace {

// The layout is given in twips (1440 to the inch), as the forms were drawn;
// the engine works in millimetres from the page's edge.
constexpr double Margen = 8;
// 1440 twips make 25.4 mm; for example the header height of 4700 twips gives 4700 * 25.4 / 1440 ≈
// 82.9 mm.
double Mm(double twips) { return twips * 25.4 / 1440.0; }
// Only the left edge is shifted by Margen; the top stays relative to its section. For example
// Caja(0, 992, 4500, 230) starts 8 mm from the left and about 17.5 mm down.
QRectF Caja(double izquierda, double arriba, double ancho, double alto) {
    return {Margen + Mm(izquierda), Mm(arriba), Mm(ancho), Mm(alto)};
}

constexpr int Derecha = Qt::AlignRight | Qt::AlignVCenter;
constexpr int Centro = Qt::AlignHCenter | Qt::AlignVCenter;

// What a column's text is besides its bound value.
enum class Especial { Ninguno, Naturaleza, TipoDocumento, NumeroDocumento };

// izquierda and ancho are in twips, measured from Margen. An empty titulo merges this column's
// heading into the previous column's heading.
struct Columna {
    const char* titulo;
    const char* nombre;   // the field's control name
    const char* campo;    // the row's column
    const char* formato;
    int izquierda, ancho;
    Especial especial = Especial::Ninguno;
};

// tipoOperNaturaleza is what TipoOperNaturalezas returns, and formatoPagina formats the page
// number field.
struct DisenoDetalle {
    const char* nombre;
    const char* titulo;
    const char* subtitulo;
    const char* formulario;
    const char* formatoPagina;
    int tipoOperNaturaleza;    // 0: the form shows no nature
    bool naturalezaTalCual;    // SI 2701 shows the description as stored
    QList<Columna> columnas;   // the last one is the one "TOTAL GENERAL" adds up
};

// A date column without a format of its own prints "dd/mm/yyyy".
const QList<DisenoDetalle>& Disenos() {
    // Built once on the first call. Entry k serves informe k + 1, so the order of the four designs
    // is the numbering callers use.
    static const QList<DisenoDetalle> d{
        {"Ar391SI701",
         "ESCRIBANOS -AGENTES DE RETENCIÓN ZEROZE",
         "ESCRITURAS QUE VERSEN SOBRE INMUEBLES",
         "Form. SI 2701",
         "###0",
         1,
         true,
         {{"Escritura", "FldI", "cEscritura", "", 135, 855},
          {"Folio", "FldJ", "cFolio", "", 1020, 825},
          {"Día", "FldK", "nDia", "###", 1873, 425},
          {"Naturaleza", "FldL", "cCodNat", "", 2298, 3260, Especial::Naturaleza},
          {"Encuadre", "FldM", "cEncuadre", "", 5580, 1710},
          {"Observaciones", "FldN", "cObser", "", 7350, 2325},
          {"Valor Operación", "FldO", "nImpDoc", "#,##0.00", 9751, 992},
          {"Valuación Vigente", "FldP", "nMonto", "#,##0.00", 10795, 992},
          {"Alícuota", "FldQ", "nAlicuota", "##0.00", 11914, 708},
          {"Impuesto", "FldR", "nImpuesto", "#,##0.00", 12614, 1134},
          {"Fojas", "FldS", "nFojas", "##0.00", 13770, 708},
          {"Total", "FldT", "nTotImpu", "#,##0.00", 14500, 1134}}},
        {"Ar391SI702",
         "ESCRIBANOS -AGENTES DE RETENCIÓN ZEROZE",
         "ESCRITURAS QUE NO VERSEN SOBRE INMUEBLES",
         "Form. SI 2702",
         "###0",
         2,
         false,
         {{"Escritura", "FldI", "cEscritura", "", 142, 992},
          {"Folio", "FldJ", "cFolio", "", 1134, 992},
          {"Día", "FldK", "nDia", "", 2126, 425},
          {"Naturaleza", "FldL", "cCodNat", "", 2551, 2126, Especial::Naturaleza},
          {"Encuadre", "FldM", "cEncuadre", "", 4677, 1984},
          {"Otorgamiento", "FldN", "fOtorgam", "dd/mm/yyyy", 6661, 1134},
          {"Observaciones", "FldO", "cObser", "", 7800, 1695},
          {"Importe instrumento", "FldP", "nImpDoc", "###,##0.00", 9496, 1276},
          {"Monto Imponible", "FldQ", "nMonto", "###,##0.00", 10772, 1134},
          {"Alícuota", "FldR", "nAlicuota", "###0.00", 11906, 708},
          {"Impuesto", "FldS", "nImpuesto", "###,##0.00", 12614, 1134},
          {"Fojas", "FldT", "nFojas", "#,##0.00", 13890, 708},
          {"Total", "FldU", "nTotImpu", "#,##0.00", 14598, 1134}}},
        {"Ar391SI703",
         "REGISTRO DEL AUTOMOTOR -AGENTES DE RETENCIÓN ZEROZE",
         "ZEROZE POR TRANSFERENCIAS Y PRENDAS DE AUTOMOTOR",
         "Form. SI 2703",
         "###0",
         0,
         false,
         {{"Fecha Percepción", "FldP", "fPercep", "dd/mm/yyyy", 0, 992},
          {"Recibo", "FldJ", "nRecibo", "#,##0", 992, 851},
          {"Dominio", "FldK", "cDominio", "", 1843, 708},
          {"Marca", "FldL", "cMarca", "", 2551, 1276},
          {"Modelo", "FldM", "cModelo", "", 3827, 1134},
          {"Año", "FldN", "nAno", "", 4961, 567},
          {"Observaciones", "FldO", "cObserv1", "", 5535, 1995},
          {"Fecha Otorgamiento", "FldI", "fOtorgam", "dd/mm/yyyy", 7539, 1134},
          {"Importe Pactado", "FldQ", "nImpPact", "#,##0.00", 8673, 1133},
          {"Tasación Vigente", "FldR", "nTasacion", "#,##0.00", 9806, 1134},
          {"Alícuota", "FldS", "nAlicuota", "##0.00", 10940, 709},
          {"Impuesto", "FldT", "nImpuesto", "#,##0.00", 11649, 1134},
          {"Recargo", "FldU", "nRecargo", "#,##0.00", 12783, 850},
          {"Fojas", "FldV", "nFojas", "##0.00", 13633, 567},
          {"Total", "FldW", "nTotImpu1", "#,##0.00", 14200, 1134}}},
        {"Ar391SI704",
         "AGENTES DE RETENCIÓN ZEROZE",
         "DETALLE RETENCIONES BANCOS, CÍA. DE SEGUROS, AGENTES VARIOS",
         "Form. SI 2704",
         "####",
         4,
         false,
         {{"Nro. Movimiento", "FldI", "IDSello", "", 0, 1843},
          {"Sec.", "FldZ", "nSecuen", "000", 1843, 425},
          {"Naturaleza", "FldJ", "cCodNat", "", 2265, 2790, Especial::Naturaleza},
          {"Encuadre", "FldK", "cEncuadre", "", 5100, 2265},
          {"Fecha", "FldL", "fFecSello", "dd/mm/yyyy", 7370, 992},
          {"APELLIDO Y NOMBRE", "FldM", "cApyNom", "", 8362, 2693},
          {"Tipo N°Identificación", "FldN", "nTipoDoc", "", 11055, 425, Especial::TipoDocumento},
          {"", "FldO", "nNroDoc", "#,##0", 11480, 1276, Especial::NumeroDocumento},
          {"Monto Imponible", "FldP", "nMonto", "#,##0.00", 12756, 1134},
          {"Tasa", "FldQ", "nAlicuota", "##0.00", 13890, 585},
          {"Impuesto", "FldR", "nImpuesto", "#,##0.00", 14505, 960}}},
    };
    return d;
}

// Returns the added element so that callers can set more on it, as the column headings do with
// ajustar.
ElementoInforme& Texto(SeccionInforme& s, const QString& nombre, const QRectF& r, const QString& texto, double puntos,
                       bool negrita = false, int alineacion = Qt::AlignLeft | Qt::AlignVCenter) {
    ElementoInforme& e = s.agregar(TipoElemento::Etiqueta, nombre, r, texto);
    e.puntos = puntos;
    e.negrita = negrita;
    e.alineacion = alineacion;
    return e;
}

void Marco(SeccionInforme& s, const QRectF& r) {
    s.agregar(TipoElemento::Caja, QString(), r);
}

// The heading, the agent block and the framed column headings: every page.
void Encabezado(SeccionInforme& s, const DisenoDetalle& d) {
    // 4700 twips leaves room for the column heading frame, which ends at 4110 + 560 = 4670.
    s.alto = Mm(4700);
    // An empty image slot; InformeDetalle supplies its bitmap by the name "Logo".
    s.agregar(TipoElemento::Imagen, QStringLiteral("Logo"), Caja(0, 0, 1100, 950));
    Texto(s, QStringLiteral("LblAgencia"), Caja(0, 992, 4500, 230), NombreAgenciaZRT(), 7, true);
    Texto(s, QStringLiteral("LblProvincia"), Caja(0, 1222, 4500, 230), ProvinciaAgenciaZRT(), 7, true);
    Texto(s, QStringLiteral("LblDonar"), Caja(0, 1452, 4500, 230), QStringLiteral("** Donar Organos es salvar vidas **"),
          7);

    // The three title lines sit about 120 twips inside this frame on each side: 4819 - 4700 on the
    // left and 11700 - 11579 on the right.
    Marco(s, Caja(4700, 200, 7000, 1100));
    Texto(s, QStringLiteral("LblTitulo"), Caja(4819, 283, 6760, 300), QString::fromUtf8(d.titulo), 10, true, Centro);
    Texto(s, QStringLiteral("LblDetalle"), Caja(4819, 583, 6760, 300), QStringLiteral("DETALLE DE RETENCIONES"), 10,
          true, Centro);
    Texto(s, QStringLiteral("LblSubtitulo"), Caja(4819, 883, 6760, 300), QString::fromUtf8(d.subtitulo), 9, true,
          Centro);
    Marco(s, Caja(12700, 400, 2400, 500));
    Texto(s, QStringLiteral("LblFormulario"), Caja(12700, 400, 2400, 500), QString::fromUtf8(d.formulario), 11, true,
          Centro);

    Texto(s, QStringLiteral("LblDatosAgente"), Caja(0, 1890, 8000, 300),
          QStringLiteral("1 - Datos del Agente de Retención"), 9, true);
    struct Dato {
        const char* rotulo;
        const char* campo;
        int izquierda, ancho, arriba;
    };
    // Each entry draws a caption, a frame 378 twips lower and a value field inset 40 twips on each
    // side. The names FldA to FldH follow the order SeteoCabecera writes them in.
    const Dato datos[] = {
        {"APELLIDO Y NOMBRES O RAZON SOCIAL", "FldA", 0, 10016, 2268},
        {"C.U.I.T.", "FldB", 10100, 1900, 2268},
        {"PERIODO FISCAL", "FldC", 12100, 1500, 2268},
        {"VENCIMIENTO", "FldD", 13700, 1800, 2268},
        {"DOMICILIO", "FldE", 0, 7937, 3024},
        {"LOCALIDAD", "FldF", 8000, 3400, 3024},
        {"C.POSTAL", "FldG", 11500, 1200, 3024},
        {"PROVINCIA", "FldH", 12800, 2700, 3024},
    };
    for (const Dato& x : datos) {
        Texto(s, QString(), Caja(x.izquierda, x.arriba, x.ancho, 300), QString::fromUtf8(x.rotulo), 7, true);
        Marco(s, Caja(x.izquierda, x.arriba + 378, x.ancho, 300));
        // Left empty here; SeteoCabecera fills it by name through ponerTexto.
        Texto(s, QString::fromLatin1(x.campo), Caja(x.izquierda + 40, x.arriba + 378, x.ancho - 80, 300), QString(), 8);
    }
    Texto(s, QStringLiteral("LblDatosSujetos"), Caja(0, 3800, 8000, 300),
          QStringLiteral("2 - Datos de los Sujetos de Retención"), 9, true);

    const Columna& primera = d.columnas.first();
    const Columna& ultima = d.columnas.last();
    // Spans from the first column's left edge to the last column's right edge. For SI 2701 that is
    // 135 to 14500 + 1134 = 15634, so 15499 twips wide.
    Marco(s, Caja(primera.izquierda, 4110, ultima.izquierda + ultima.ancho - primera.izquierda, 560));
    for (int i = 0; i < d.columnas.size(); ++i) {
        const Columna& c = d.columnas[i];
        if (!*c.titulo)
            continue;   // a heading that spans the next column too
        // The function looks only one column ahead. In SI 2704, "Tipo N°Identificación" at 11055
        // takes in the untitled column at 11480 + 1276, so its heading is 1701 twips wide.
        const int ancho = i + 1 < d.columnas.size() && !*d.columnas[i + 1].titulo
                              ? d.columnas[i + 1].izquierda + d.columnas[i + 1].ancho - c.izquierda
                              : c.ancho;
        ElementoInforme& e = Texto(s, QString(), Caja(c.izquierda, 4110, ancho, 560), QString::fromUtf8(c.titulo), 6.5,
                                   true, Centro);
        e.ajustar = true;
    }
}

// A format counts as numeric when it has '#' or '0' and no "dd". So "000" and "##0.00" are
// numeric, "dd/mm/yyyy" is not, and an empty format is not.
bool EsNumero(const Columna& c) {
    const QString f = QString::fromLatin1(c.formato);
    return (f.contains(u'#') || f.contains(u'0')) && !f.contains(QLatin1String("dd"));
}

// A null code, or a code not in the map, prints ten blanks. Otherwise the result is the code, a
// blank and the description, trimmed and upper-cased unless talCual is set; for example "12" with
// " compraventa " gives "12 COMPRAVENTA".
QString TextoNaturaleza(const QHash<QString, QString>& naturalezas, const QVariant& codigo, bool talCual) {
    const auto it = codigo.isNull() ? naturalezas.end() : naturalezas.find(codigo.toString());
    if (it == naturalezas.end())
        return QString(10, u' ');
    return codigo.toString() + u' ' + (talCual ? it.value() : it.value().trimmed().toUpper());
}

// Types 1 to 5 map to four-character texts. The empty result for any other type tells the caller
// to keep the field's bound value.
QString TextoTipoDocumento(int tipo) {
    static const char* const textos[] = {" DNI", "L.C.", "L.E.", "OTR.", "CUIT"};
    return tipo >= 1 && tipo <= 5 ? QString::fromLatin1(textos[tipo - 1]) : QString();
}

}  // namespace

// Out-of-range numbers give 0, the same value as a form whose lines show no nature (SI 2703).
int TipoOperNaturalezas(int informe) {
    return informe >= 1 && informe <= 4 ? Disenos()[informe - 1].tipoOperNaturaleza : 0;
}

// informe must be 1 to 4. The report keeps the given rows and natures and reads nothing else.
InformeBandas InformeDetalle(int informe, const Registros& filas, const QHash<QString, QString>& naturalezas) {
    const DisenoDetalle& d = Disenos().at(informe - 1);
    InformeBandas r;
    r.definicion.nombre = QString::fromLatin1(d.nombre);
    r.definicion.apaisado = true;
    r.definicion.margenIzquierdo = Margen;
    r.definicion.margenDerecho = Margen;
    r.definicion.margenSuperior = Margen;
    r.definicion.margenInferior = Margen;
    r.salida.titulo = QString::fromUtf8(d.formulario);
    r.setFilas(filas);
    r.ponerImagen(QStringLiteral("Logo"), LogoZRT());

    Encabezado(r.definicion.seccion(TipoSeccion::EncabezadoPagina), d);

    SeccionInforme& det = r.definicion.seccion(TipoSeccion::Detalle);
    det.alto = Mm(250);
    // Each column becomes one bound field, 30 twips inside its column on both sides, at 7 points.
    for (const Columna& c : d.columnas) {
        // A little inside its column, so a right-aligned number never touches the next column's text.
        ElementoInforme& e = det.agregar(TipoElemento::Campo, QString::fromLatin1(c.nombre),
                                         Caja(c.izquierda + 30, 0, c.ancho - 60, 250));
        e.campo = QString::fromLatin1(c.campo);
        e.formato = QString::fromLatin1(c.formato);
        e.puntos = 7;
        // The document number is right-aligned as well. The document type column has an empty
        // format, so it stays left-aligned.
        if (EsNumero(c) || c.especial == Especial::NumeroDocumento)
            e.alineacion = Derecha;
    }

    SeccionInforme& pie = r.definicion.seccion(TipoSeccion::PiePagina);
    pie.alto = Mm(300);
    Texto(pie, QStringLiteral("LblPagina"), Caja(13600, 0, 800, 300), QStringLiteral("Página"), 8, false, Derecha);
    // The page footer is the same for every form except the page number format, "###0" or "####".
    ElementoInforme& numero = pie.agregar(TipoElemento::NumeroPagina, QStringLiteral("FldPagina"),
                                          Caja(14450, 0, 600, 300), QStringLiteral("{pagina}"));
    numero.formato = QString::fromLatin1(d.formatoPagina);
    numero.puntos = 8;

    const Columna& ultima = d.columnas.last();
    SeccionInforme& total = r.definicion.seccion(TipoSeccion::PieInforme);
    total.alto = Mm(400);
    // A zero-height line over the last column rules off the total beneath it.
    total.agregar(TipoElemento::Linea, QString(), Caja(ultima.izquierda, 40, ultima.ancho, 0));
    // The label ends 50 twips before the last column, because its box starts 2000 twips to the
    // left and is 1950 wide.
    Texto(total, QStringLiteral("LblTotalGeneral"), Caja(ultima.izquierda - 2000, 80, 1950, 300),
          QStringLiteral("TOTAL GENERAL"), 8, true, Derecha);
    // Sums the last column's field, for example nTotImpu1 in SI 2703 and nImpuesto in SI 2704.
    ElementoInforme& suma = total.agregar(TipoElemento::Suma, QStringLiteral("FldTotalGeneral"),
                                          Caja(ultima.izquierda, 80, ultima.ancho, 300));
    suma.campo = QString::fromLatin1(ultima.campo);
    suma.formato = QStringLiteral("#,##0.00");
    suma.puntos = 8;
    suma.negrita = true;
    suma.alineacion = Derecha;

    // The nature and document texts of each line, from its row, before the line is laid out.
    QList<Columna> especiales;
    // SI 2703 has no special columns, so it gets no hook at all.
    for (const Columna& c : d.columnas)
        if (c.especial != Especial::Ninguno)
            especiales.append(c);
    if (!especiales.isEmpty()) {
        const bool talCual = d.naturalezaTalCual;
        // Captures copies of the columns, the natures and the flag, so the hook does not depend on
        // this call's locals after it returns.
        r.antesDeImprimir = [especiales, naturalezas, talCual](ContextoBanda& b) {
            // Only detail bands with a real row index are rewritten; every other band keeps its
            // texts.
            if (b.seccion.tipo != TipoSeccion::Detalle || b.fila < 0)
                return;
            for (const Columna& c : especiales) {
                const QString nombre = QString::fromLatin1(c.nombre);
                const QVariant v = b.filas.valor(b.fila, QString::fromLatin1(c.campo));
                switch (c.especial) {
                case Especial::Naturaleza:
                    b.textos[nombre] = TextoNaturaleza(naturalezas, v, talCual);
                    break;
                case Especial::TipoDocumento:
                    // The type text overrides the field only for a non-null value in the range 1
                    // to 5; otherwise the bound value prints.
                    if (const QString t = TextoTipoDocumento(v.toInt()); !v.isNull() && !t.isEmpty())
                        b.textos[nombre] = t;
                    break;
                case Especial::NumeroDocumento:
                    // Only when the row's nTipoDoc is 5 does the number get the mask ##-########-#
                    // in place of the column's #,##0.
                    if (b.filas.valor(b.fila, QStringLiteral("nTipoDoc")).toInt() == 5)
                        b.textos[nombre] = MotorInforme::Formatear(v, QStringLiteral("##-########-#"));
                    break;
                case Especial::Ninguno:
                    break;
                }
            }
        };
    }
    return r;
}

// Writes at most eight texts; extra ones are ignored, and with fewer the later fields keep their
// text. 'A' + i yields FldA to FldH.
void SeteoCabecera(InformeBandas& informe, const QStringList& textos) {
    for (int i = 0; i < textos.size() && i < 8; ++i)
        informe.ponerTexto(QStringLiteral("Fld") + QChar(u'A' + i), textos.at(i));
}
