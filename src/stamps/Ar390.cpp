/*
 * Builds the "Form. SI 2705" withholding-agent sworn declaration as a banded report, plus the
 * fixed-width "705" records that go with it. EncabezadoPagina, Detalle and PieInforme lay out the
 * page header, the per-line band and the closing footer in twips, which Tw, Regla and the section
 * heights convert to millimetres. InformeAr390 puts the three sections together and supplies the
 * stored declaration lines as rows. It also fills every empty label by name from ValoresBoleta and
 * CopiaAr390, and formats the money fields in a before-print hook. CodigoPago705 and
 * PayloadBoleta705 chain RegistroFijo fields in a fixed order, and ObtenerDomicilio reads the
 * taxpayer's address from the database.
 */
#include "stamps/Ar390.h"

#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/calendario/Calendario.h"
#include "platform/db/BaseDatos.h"
#include "stamps/MembreteSellos.h"
#include "stamps/RutinasSellos.h"

namespace {

// The form is laid out in twips (1440 to the inch); the engine measures in millimetres.
constexpr double MmPorTwip = 25.4 / 1440.0;
// Converts every coordinate by the same factor, so 1440 twips become 25.4 mm and the 1395-twip
// left edge of Image1 lands at about 24.6 mm.
QRectF Tw(double izquierda, double arriba, double ancho, double alto) {
    return {izquierda * MmPorTwip, arriba * MmPorTwip, ancho * MmPorTwip, alto * MmPorTwip};
}

// All three include the vertical-centre bit and differ only in the horizontal bit, so a label's
// text stays vertically centred whatever its alignment.
constexpr int Izquierda = 0x0001 | 0x0080;   // Qt::AlignLeft | Qt::AlignVCenter
constexpr int Derecha = 0x0002 | 0x0080;
constexpr int Centro = 0x0004 | 0x0080;

// The detail pattern has one more leading group than the totals pattern. Both are passed to
// MotorInforme::FormatearDiezmilesimos in the before-print hook.
const QString TimesNewRoman = QStringLiteral("Times New Roman");
const QString FormatoDetalle = QStringLiteral("###,###,##0.00");
const QString FormatoTotales = QStringLiteral("#,###,##0.00");

// Whole cents of an amount, to the nearest cent.
qint64 Centavos(Importe i) { return i.Centavos(Redondeo::AlejandoDeCero); }

// Returns the added element so callers can chain settings this helper does not take, such as
// fuente, cursiva or ajustar. The name is read as Latin-1, and InformeAr390 later finds labels by
// that name.
ElementoInforme& Rotulo(SeccionInforme& s, const char* nombre, const QRectF& r, const QString& texto,
                        double puntos = 8, bool negrita = false, int alineacion = Izquierda) {
    ElementoInforme& e = s.agregar(TipoElemento::Etiqueta, QString::fromLatin1(nombre), r, texto);
    e.puntos = puntos;
    e.negrita = negrita;
    e.alineacion = alineacion;
    return e;
}

// Every frame gets the same 0.3 line width, slightly heavier than the 0.2 used for rules.
void Marco(SeccionInforme& s, const char* nombre, const QRectF& r) {
    s.agregar(TipoElemento::Caja, QString::fromLatin1(nombre), r).grosor = 0.3;
}

// Both endpoints are converted separately. A vertical rule therefore has x1 equal to x2 and
// becomes a zero-width rectangle from top to bottom.
void Regla(SeccionInforme& s, const char* nombre, double x1, double y1, double x2, double y2) {
    // A line runs from the rectangle's top left to its bottom right.
    s.agregar(TipoElemento::Linea, QString::fromLatin1(nombre),
              QRectF(QPointF(x1 * MmPorTwip, y1 * MmPorTwip), QPointF(x2 * MmPorTwip, y2 * MmPorTwip)))
        .grosor = 0.2;
}

// The band is 5475 twips tall, about 96.6 mm. Labels created here with empty text, such as
// LblDestino or LblApe, get their text later through ponerTexto, so their names must match the
// ones used in InformeAr390.
void EncabezadoPagina(SeccionInforme& s) {
    s.alto = 5475 * MmPorTwip;
    s.agregar(TipoElemento::Imagen, QStringLiteral("Image1"), Tw(1395, 405, 1410, 1155));
    Rotulo(s, "Label1", Tw(570, 1650, 3300, 270), NombreAgenciaZRT(), 7, true, Centro).fuente = TimesNewRoman;
    Rotulo(s, "Label2", Tw(570, 1935, 3300, 270), ProvinciaAgenciaZRT(), 7, true, Centro).fuente = TimesNewRoman;
    Rotulo(s, "Label3", Tw(577, 2224, 3300, 240), QStringLiteral("** Donar Organos es salvar vidas **"), 7, false,
           Centro)
        .cursiva = true;

    Marco(s, "Shape1", Tw(3690, 450, 4500, 600));
    Rotulo(s, "Label4", Tw(3780, 525, 4320, 225), QStringLiteral("DECLARACION JURADA"), 11, true, Centro).fuente =
        TimesNewRoman;
    Rotulo(s, "Label5", Tw(3780, 750, 4320, 225), QStringLiteral("AGENTE DE RETENCION DE ZEROZE"), 11, true, Centro)
        .fuente = TimesNewRoman;
    Marco(s, "Shape2", Tw(8490, 450, 1800, 570));
    Rotulo(s, "Label6", Tw(8550, 510, 1680, 225), QStringLiteral("Form.SI2705"), 9, true, Centro);
    Rotulo(s, "LblDestino", Tw(8550, 735, 1680, 225), {}, 8, false, Centro);

    // This element has no text at layout time. InformeAr390 gives it c.codigo128 through the name
    // LblFont.
    s.agregar(TipoElemento::Code128, QStringLiteral("LblFont"), Tw(5505, 2430, 4875, 840));

    // The name row: captions over values, a rule between columns.
    Marco(s, "Shape3", Tw(570, 3375, 9720, 600));
    Rotulo(s, "Label8", Tw(630, 3435, 3180, 225), QStringLiteral("Apellido y Nombre o Razón Social"), 7);
    Rotulo(s, "Label9", Tw(3930, 3435, 1290, 225), QStringLiteral("C.U.I.T."), 7);
    Rotulo(s, "Label10", Tw(5325, 3420, 1390, 225), QStringLiteral("Período Fiscal"), 7);
    Rotulo(s, "Label11", Tw(6780, 3450, 700, 225), QStringLiteral("Sec"), 7);
    Rotulo(s, "Label12", Tw(7575, 3435, 1300, 225), QStringLiteral("Vencimiento"), 7);
    // Two lines down to the frame's edge: a long name prints whole.
    Rotulo(s, "LblApe", Tw(630, 3705, 3180, 270), {}, 5.5, true).ajustar = true;
    Rotulo(s, "LblCuit", Tw(3930, 3705, 1290, 240), {}, 8, true);
    Rotulo(s, "LblPeri", Tw(5325, 3705, 1390, 240), {}, 8, true);
    Rotulo(s, "LblSec", Tw(6780, 3705, 700, 240), {}, 8, true);
    Rotulo(s, "LblVenc", Tw(7575, 3705, 1300, 240), {}, 8, true);
    Rotulo(s, "LblOrig", Tw(8985, 3660, 1250, 270), {}, 8, true, Centro);
    Regla(s, "Line4", 3870, 3375, 3870, 3975);
    Regla(s, "Line5", 5265, 3375, 5265, 3975);
    Regla(s, "Line6", 6720, 3375, 6720, 3975);
    Regla(s, "Line7", 7515, 3375, 7515, 3975);
    Regla(s, "Line8", 8925, 3375, 8925, 3975);

    Marco(s, "Shape4", Tw(570, 3975, 9720, 315));
    Rotulo(s, "LblDomi", Tw(645, 4005, 9630, 255), {}, 8);

    // The cheque row.
    Marco(s, "Shape5", Tw(570, 4395, 9720, 600));
    Rotulo(s, "Label13", Tw(1815, 4455, 1330, 225), QStringLiteral("Cheque"), 7);
    Rotulo(s, "Label14", Tw(3210, 4470, 1420, 225), QStringLiteral("Fecha"), 7);
    Rotulo(s, "Label15", Tw(4695, 4455, 2180, 225), QStringLiteral("Banco"), 7);
    Rotulo(s, "Label16", Tw(6945, 4470, 3300, 225), QStringLiteral("Localidad"), 7);
    Rotulo(s, "LblCheque", Tw(1815, 4740, 1330, 225), {}, 8);
    Rotulo(s, "LblFecha", Tw(3210, 4740, 1420, 225), {}, 8);
    Rotulo(s, "LblBanco", Tw(4695, 4740, 2180, 225), {}, 8);
    Rotulo(s, "LblLoca", Tw(6945, 4740, 3300, 225), {}, 8);
    Regla(s, "Line9", 3150, 4395, 3150, 4995);
    Regla(s, "Line10", 4635, 4395, 4635, 4995);
    Regla(s, "Line11", 6885, 4395, 6885, 4995);

    Marco(s, "Shape6", Tw(1755, 5070, 5580, 345));
    Rotulo(s, "Label17", Tw(1815, 5100, 5460, 285), QStringLiteral("DETALLE RETENCIONES"), 8, true, Centro);
    Marco(s, "Shape7", Tw(7395, 5070, 1860, 345));
    Rotulo(s, "Label19", Tw(7575, 5100, 1620, 285), QStringLiteral("IMPUESTO"), 8, true, Centro);
}

// The band is 285 twips tall, about 5 mm, and prints once per row. Field2 and Field1 take their
// values from the nClasSell and cDesClas columns of the rows built in InformeAr390.
void Detalle(SeccionInforme& s) {
    s.alto = 285 * MmPorTwip;
    s.agregar(TipoElemento::Campo, QStringLiteral("Field2"), Tw(1770, 15, 285, 255)).campo = QStringLiteral("nClasSell");
    Rotulo(s, "Label18", Tw(2055, 15, 225, 255), QStringLiteral(" - "));
    s.agregar(TipoElemento::Campo, QStringLiteral("Field1"), Tw(2280, 15, 4950, 255)).campo = QStringLiteral("cDesClas");
    // Its text is set before the band prints, from the exact amount.
    Rotulo(s, "FldImporte", Tw(7395, 15, 1800, 255), {}, 8, false, Derecha);
}

// LblTg, LblPc and LblTp are left empty here and filled in the before-print hook. Img receives the
// c.simbolo image.
void PieInforme(SeccionInforme& s) {
    s.alto = 5830 * MmPorTwip;
    Rotulo(s, "Label20", Tw(5790, 150, 1650, 255), QStringLiteral("Total Impuesto"), 8, true);
    Rotulo(s, "LblTg", Tw(7530, 135, 1700, 255), {}, 8, true, Derecha);
    Regla(s, "Line1", 7530, 120, 9230, 120);
    Rotulo(s, "Label21", Tw(5700, 510, 1740, 255), QStringLiteral(" Pagado a Cuenta"), 8, true);
    Rotulo(s, "LblPc", Tw(7530, 510, 1700, 255), {}, 8, true, Derecha);
    Regla(s, "Line2", 7530, 870, 9230, 870);
    Rotulo(s, "Label22", Tw(5700, 900, 1740, 255), QStringLiteral("Total a Pagar"), 8, true);
    Rotulo(s, "LblTp", Tw(7530, 885, 1700, 255), {}, 8, true, Derecha);
    Rotulo(s, "Label23", Tw(465, 1380, 1170, 255), QStringLiteral("Son pesos: "), 8, true);
    Rotulo(s, "LblPesos", Tw(1635, 1365, 8880, 255), {}, 8);
    Marco(s, "Shape8", Tw(405, 1830, 9885, 735));
    Rotulo(s, "Label24", Tw(405, 1830, 9885, 735),
           QStringLiteral("Declaro bajo juramento que los datos consignados son correctos y completos y que he "
                          "confeccionado este formulario sin omitir ni falsear dato alguno que deba contener, siendo "
                          "fiel expresión de la verdad.-"),
           8)
        .ajustar = true;
    Regla(s, "Line3", 1005, 2835, 4830, 2835);
    Rotulo(s, "Label25", Tw(1770, 2925, 2500, 255), QStringLiteral("Firma y Aclaración"), 8);
    s.agregar(TipoElemento::Imagen, QStringLiteral("Img"), Tw(885, 3915, 3960, 1815));
}

// Pads to at least two digits, so 3 gives "03". Values of 100 or more keep all their digits
// because the field width is only a minimum.
QString Dos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

// Hyphens are removed before parsing, so "20-11111111-2" gives 20111111112. Text that is not a
// number gives 0.
qint64 ValoresBoleta::CuitNumero() const {
    QString d = cuit;
    d.remove(u'-');
    return d.trimmed().toLongLong();
}

// Only the first row is used. Its eight columns are joined with single spaces in the SELECT's
// order: street, number, floor, flat, neighbourhood, postcode, locality, province. With no
// matching row, or no locality row matching the join, the result is an empty string.
QString ObtenerDomicilio(BaseDatos& bd, qint64 cuit) {
    const Registros r = bd.Consultar(
        QStringLiteral("SELECT c.cNomCalle, c.nNroDom, c.cPisoDom, c.cDeptoDom, c.cBarrioDom, l.nCodPost, l.cNomLoc, "
                       "l.cNomProv FROM \"0719Con\" c INNER JOIN \"0719Loca\" l ON c.nCodLoc = l.nCodLoc "
                       "WHERE c.nCuit = ?"),
        {cuit});
    if (r.vacio())
        return {};
    QStringList partes;
    for (int i = 0; i < r.campos.size(); ++i)
        partes << TextoDeValor(r.valor(0, i));
    return partes.join(u' ');
}

// The balance goes through the unsigned Centavos field, while PayloadBoleta705 writes the same
// saldo with CentavosConSigno.
QString CodigoPago705(const ValoresBoleta& v) {
    RegistroFijo r;
    r.Fijo(QStringLiteral("705"))
        .Cuit(v.cuit, QStringLiteral("C.U.I.T."))
        .Numero(v.anio, 4, QStringLiteral("Año"))
        .Numero(v.mes, 2, QStringLiteral("Mes"))
        .Centavos(Centavos(v.saldo), 11, QStringLiteral("Total a Pagar"))
        .Fecha(v.vencimiento, QStringLiteral("Vencimiento"))
        .Numero(v.nSec, 6, QStringLiteral("Sec"));
    return r.texto();
}

// The field order differs from CodigoPago705: Sec comes before the month and is only 2 digits
// wide. The last header field is "0" for an original and "1" for a rectification.
QString PayloadBoleta705(const ValoresBoleta& v, const QList<LineaDeclaracion>& lineas) {
    RegistroFijo r;
    r.Fijo(QStringLiteral("705"))
        .Cuit(v.cuit, QStringLiteral("C.U.I.T."))
        .Numero(v.anio, 4, QStringLiteral("Año"))
        .Numero(v.nSec, 2, QStringLiteral("Sec"))
        .Numero(v.mes, 2, QStringLiteral("Mes"))
        .Fecha(v.vencimiento, QStringLiteral("Vencimiento"))
        .Texto(RellenarDerecha(v.razonSocial, 30), 30, QStringLiteral("Apellido y Nombre o Razón Social"))
        .Fijo(v.original ? QStringLiteral("0") : QStringLiteral("1"));
    // Each line takes 2 digits of class and 11 of signed cents, 13 characters in all.
    for (const LineaDeclaracion& l : lineas)
        r.Numero(l.clase, 2, QStringLiteral("Clase %1").arg(l.clase))
            .CentavosConSigno(Centavos(l.importe), 11, QStringLiteral("Importe de la clase %1").arg(l.clase));
    // Fills the unused slots up to ten with 13 zeros each, the width of one line, so three lines
    // add seven fillers. With ten or more lines nothing is added.
    for (qsizetype i = lineas.size(); i < 10; ++i)
        r.Fijo(QStringLiteral("0000000000000"));
    // What was paid beyond the tax leaves a negative balance: signed like every payload.
    r.CentavosConSigno(Centavos(v.total), 11, QStringLiteral("Total Impuesto"))
        .CentavosConSigno(Centavos(v.pagado), 11, QStringLiteral("Pagado a Cuenta"))
        .CentavosConSigno(Centavos(v.saldo), 11, QStringLiteral("Total a Pagar"));
    return r.texto();
}

// The report header and page footer get zero height, so only the page header, the detail band and
// the report footer take space.
InformeBandas InformeAr390(const CopiaAr390& c) {
    InformeBandas r;
    r.definicion.nombre = QStringLiteral("Ar390");
    r.salida.titulo = QStringLiteral("Form. SI 2705");   // the preview window's title, as the detail prints'
    r.definicion.apaisado = false;
    r.definicion.seccion(TipoSeccion::EncabezadoInforme).alto = 0;
    EncabezadoPagina(r.definicion.seccion(TipoSeccion::EncabezadoPagina));
    Detalle(r.definicion.seccion(TipoSeccion::Detalle));
    r.definicion.seccion(TipoSeccion::PiePagina).alto = 0;
    PieInforme(r.definicion.seccion(TipoSeccion::PieInforme));

    // The data source: the stored lines in the payload's order.
    Registros filas;
    // The column order must match the value order in each appended row: concept, amount, class.
    filas.campos = {QStringLiteral("cDesClas"), QStringLiteral("nImporte"), QStringLiteral("nClasSell")};
    for (const LineaDeclaracion& l : c.lineas)
        filas.filas.append({l.concepto, l.importe.AReal(), l.clase});
    r.setFilas(filas);

    const ValoresBoleta& v = c.valores;
    r.ponerImagen(QStringLiteral("Image1"), LogoZRT());
    r.ponerImagen(QStringLiteral("Img"), c.simbolo);
    r.ponerTexto(QStringLiteral("LblFont"), c.codigo128);
    r.ponerTexto(QStringLiteral("LblDestino"), c.destinatario);
    r.ponerTexto(QStringLiteral("LblApe"), v.razonSocial);
    r.ponerTexto(QStringLiteral("LblCuit"), v.cuit);
    // The period prints as two-digit month, a slash, and a four-digit zero-padded year; month 3
    // gives "03/" followed by the year.
    r.ponerTexto(QStringLiteral("LblPeri"), Dos(v.mes) + u'/' + QStringLiteral("%1").arg(v.anio, 4, 10, QLatin1Char('0')));
    r.ponerTexto(QStringLiteral("LblSec"), QString::number(v.nSec));
    r.ponerTexto(QStringLiteral("LblVenc"), v.vencimiento.toString(QStringLiteral("dd/MM/yyyy")));
    r.ponerTexto(QStringLiteral("LblOrig"), v.original ? QStringLiteral("Original") : QStringLiteral("Rectificativa"));
    r.ponerTexto(QStringLiteral("LblDomi"), c.domicilio);
    r.ponerTexto(QStringLiteral("LblCheque"), v.cheque);
    // A null or invalid cheque date leaves the label empty instead of printing an invalid date.
    r.ponerTexto(QStringLiteral("LblFecha"),
                 v.fechaCheque.isValid() ? v.fechaCheque.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    r.ponerTexto(QStringLiteral("LblBanco"), v.banco);
    r.ponerTexto(QStringLiteral("LblLoca"), v.localidad);
    r.ponerTexto(QStringLiteral("LblPesos"), c.enLetras);

    // The amounts in the regional symbols, exactly from the stored values.
    const Importe total = v.total, pagado = v.pagado, saldo = v.saldo;
    r.antesDeImprimir = [total, pagado, saldo](ContextoBanda& b) {
        // The fila >= 0 check skips a detail pass that has no current row. Without it,
        // b.filas.valor would be read at a negative index.
        if (b.seccion.tipo == TipoSeccion::Detalle && b.fila >= 0) {
            b.textos[QStringLiteral("FldImporte")] = MotorInforme::FormatearDiezmilesimos(
                Importe::DesdeValor(b.filas.valor(b.fila, QStringLiteral("nImporte"))).Diezmilesimos(), FormatoDetalle);
        } else if (b.seccion.tipo == TipoSeccion::PieInforme) {
            b.textos[QStringLiteral("LblTg")] = MotorInforme::FormatearDiezmilesimos(total.Diezmilesimos(), FormatoTotales);
            b.textos[QStringLiteral("LblPc")] = MotorInforme::FormatearDiezmilesimos(pagado.Diezmilesimos(), FormatoTotales);
            b.textos[QStringLiteral("LblTp")] = MotorInforme::FormatearDiezmilesimos(saldo.Diezmilesimos(), FormatoTotales);
        }
    };
    return r;
}
