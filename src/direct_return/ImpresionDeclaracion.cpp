/*
 * Builds the digit payloads of form 201 and of its withholding (202) and perception (203) annexes
 * with RegistroFijo, and the FormularioImpreso descriptions that print the return and each annex.
 * The order and width of each field is the layout, so a field that does not fit throws
 * ErrorCampoFijo, which CampoQueNoCabe201 catches ahead of printing. The annex payload is built
 * only when printing, through armarPayload, so it reads the rows inside the print's transaction.
 * SimboloAnexo, AnexoQueNoCabe and AgentesQueNoCaben run PrepararSimbolo on an annex description
 * to tell whether its symbol holds every agent.
 */
#include "direct_return/ImpresionDeclaracion.h"

#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importes.h"
#include "core/barras/CodigoBarras128.h"
#include "core/ayudantes/ImporteRegional.h"
#include "platform/db/BaseDatos.h"

namespace {

// Any text toLongLong refuses, such as an empty or non-numeric one, gives nullopt; what an absent
// value becomes in the field is Numero's rule.
std::optional<qlonglong> Digitos(const QString& t) {
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// The head every payload of the return starts with: form code, CUIT, year, month.
void Cabecera(RegistroFijo& r, const QString& codigo, const QString& cuit, const QString& anio, const QString& mes) {
    // Four fields in this order: the form code, the 11-digit CUIT, the year in 4 digits and the
    // month in 2; every payload below depends on this head coming first.
    r.Fijo(codigo)
        .Cuit(cuit, QStringLiteral("nCuit"))
        .Numero(Digitos(anio), 4, QStringLiteral("nAnoDec"))
        .Numero(Digitos(mes), 2, QStringLiteral("nMesDec"));
}

// The year and the month come unpadded (month 3 gives "3"); the width comes from the Numero field
// in Cabecera.
QString Anio(const DeclaracionDirectaGuardada& d) { return QString::number(d.boleta.anio); }
QString Mes(const DeclaracionDirectaGuardada& d) { return QString::number(d.boleta.mes); }
// Zero-padded to the 11 digits of a CUIT: a stored 123 gives "00000000123".
QString CuitDe(const DeclaracionDirectaGuardada& d) { return QString::number(d.boleta.cuit).rightJustified(11, u'0'); }

// The form 201 head, with the return's own CUIT and period.
void Cabecera(RegistroFijo& r, const DeclaracionDirectaGuardada& d) {
    Cabecera(r, QStringLiteral("201"), CuitDe(d), Anio(d), Mes(d));
}

// The enum's value read as a Latin-1 character: the cTipReg letter that SqlAnexo filters 0719ReP
// on.
QString Letra(TipoAnexo tipo) { return QString(QChar::fromLatin1(static_cast<char>(tipo))); }

}  // namespace

// The form 201 digits: head, original flag, due date, 30-character name, kRenglonesActividad
// activity lines of 32 characters each, then nine 11-character signed amounts. Totals come from
// TotalesGuardados, and the entered amounts from the stored voucher.
QString Payload201(const DeclaracionDirectaGuardada& d) {
    const BoletaDirecta& b = d.boleta;
    const TotalesDirecta t = TotalesGuardados(d);
    RegistroFijo r;
    Cabecera(r, d);
    // "0" when the voucher is marked original, "1" otherwise.
    r.Fijo(b.original ? QStringLiteral("0") : QStringLiteral("1"))
        .Fecha(b.vencimiento, QStringLiteral("FecVenc"), u' ')
        .Texto(d.nombre, 30, QStringLiteral("cRazSoc"));
    for (int i = 0; i < kRenglonesActividad; ++i) {
        // An unused line keeps the line's 32 characters (6 blanks where the code goes, 26 zeros
        // for base, rate and tax), so every later field stays at its position.
        if (i >= d.actividades.size()) {
            r.Fijo(QString(6, u' ') + QString(26, u'0'));
            continue;
        }
        const ImportesActividad& a = d.actividades[i];
        const QString n = QString::number(i + 1);
        // The rate goes as a 4-digit count of hundredths: 3.50 gives 350; base and tax are signed
        // 11-character cents.
        r.TextoAlineadoDerecha(QString::number(a.codigo), 6, QStringLiteral("nCodRubro ") + n)
            .CentavosConSigno(a.base.Centavos(), 11, QStringLiteral("nMontoImp ") + n)
            .Numero(a.alicuota.Centavos(), 4, QStringLiteral("nAlicuota ") + n)
            .CentavosConSigno(a.impuesto.Centavos(), 11, QStringLiteral("nImpuesto ") + n);
    }
    r.CentavosConSigno(b.baseFondo.Centavos(), 11, QStringLiteral("txtFSP"))
        .CentavosConSigno(t.ingresos.Centavos(), 11, QStringLiteral("lblIngresos"))
        .CentavosConSigno(t.adicional.Centavos(), 11, QStringLiteral("lblAdicional"))
        .CentavosConSigno(t.retenciones.Centavos(), 11, QStringLiteral("lblRetenciones"))
        .CentavosConSigno(t.percepciones.Centavos(), 11, QStringLiteral("lblPercepciones"))
        .CentavosConSigno(b.pagosACuenta.Centavos(), 11, QStringLiteral("txtPagoACuenta"))
        .CentavosConSigno(t.fondo.Centavos(), 11, QStringLiteral("lblFondoSP"))
        .CentavosConSigno(b.saldoAnterior.Centavos(), 11, QStringLiteral("txtSaldoAnterior"))
        .CentavosConSigno(t.solidario.Centavos(), 11, QStringLiteral("txtnAporteSolidario"));
    return r.texto();
}

// The payment bar code's digits: head, total in unsigned cents and due date. Without a due date
// there is none, and the form prints no bar code.
std::optional<QString> DigitosCodigoPago201(const DeclaracionDirectaGuardada& d) {
    if (!d.boleta.vencimiento.isValid())
        return std::nullopt;
    RegistroFijo r;
    Cabecera(r, d);
    r.Centavos(TotalesGuardados(d).total.Centavos(), 11, QStringLiteral("lblTotal"))
        .Fecha(d.boleta.vencimiento, QStringLiteral("FecVenc"));
    return r.texto();
}

// Builds the payload and the total's field only to see whether RegistroFijo throws, and returns
// the first field that does not fit. The payload comes first, so its fields are named before the
// total.
std::optional<ErrorCampoFijo> CampoQueNoCabe201(const DeclaracionDirectaGuardada& d) {
    try {
        Payload201(d);
        // The payment code carries the total, which is never negative.
        RegistroFijo r;
        r.Centavos(TotalesGuardados(d).total.Centavos(), 11, QStringLiteral("lblTotal"));
    } catch (const ErrorCampoFijo& e) {
        return e;
    }
    return std::nullopt;
}

// The rows of the form's lines come from two sources. A return read from its declaration takes
// 0719BolDet in nLinea order. Otherwise 0719Det is limited to the activity codes of d, in nRubro
// order with null nRubro last.
QString SqlDeclaracion(const FormularioImpreso& f, const DeclaracionDirectaGuardada& d) {
    QString renglones;
    if (d.origen == OrigenRenglones::Declaracion) {
        renglones = QStringLiteral("JOIN [0719BolDet] AS D ON D.nCuit = B.nCuit AND D.nAnoDec = B.nAnoDec "
                                   "AND D.nMesDec = B.nMesDec "
                                   // A code the catalogue lost still prints its declared amounts.
                                   "LEFT JOIN [0719Rub] AS R ON R.nCodRubro = D.nCodRubro "
                                   "WHERE B.nCuit = %1 AND Con.cTipoCont = 'D' ORDER BY D.nLinea")
                        .arg(d.boleta.cuit);
    } else {
        QStringList codigos;
        for (const ImportesActividad& a : d.actividades)
            codigos << QString::number(a.codigo);
        renglones = QStringLiteral("JOIN [0719Det] AS D ON D.nCuit = B.nCuit "
                                   "JOIN [0719Rub] AS R ON R.nCodRubro = D.nCodRubro "
                                   // Only the lines the return declared: never an activity beyond the form's ten.
                                   "WHERE B.nCuit = %1 AND D.nCodRubro IN (%2) AND Con.cTipoCont = 'D' "
                                   "ORDER BY D.nRubro IS NULL, D.nRubro, D.nCodRubro")
                        .arg(QString::number(d.boleta.cuit), codigos.join(QStringLiteral(", ")));
    }
    // The BarCode column is the form's constant. f must already hold it when this runs, which is
    // why DescripcionImpresionDeclaracion sets f.constantes before f.sql.
    return QStringLiteral(
               "SELECT B.nCuit AS nCuit, Con.cRazSoc AS cRazSoc, B.nAnoDec AS nAnoDec, B.nMesDec AS nMesDec, "
               "B.FecVenc AS FecVenc, B.nTipoDDJJ AS nTipoDDJJ, Con.cNomCalle AS cNomCalle, Con.nNroDom AS nNroDom, "
               "Con.cPisoDom AS cPisoDom, Con.cDeptoDom AS cDeptoDom, Loc.nCodPost AS nCodPost, Loc.cNomLoc AS cNomLoc, "
               "Loc.cNomProv AS cNomProv, B.nCheque AS nCheque, B.cBanco AS cBanco, B.cLocaBco AS cLocaBco, "
               "B.FecChq AS FecChq, D.nCodRubro AS nCodRubro, R.cNomExtend AS cNomRubro, D.nMontoImp AS nMontoImp, "
               "D.nAlicuota AS nAlicuota, D.nImpuesto AS nImpuesto, %1 AS BarCode "
               "FROM [0719Bol] AS B "
               "JOIN [0719Con] AS Con ON Con.nCuit = B.nCuit "
               "JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc ")
               .arg(f.Constante(QStringLiteral("BarCode")))
           + renglones;
}

// Collects everything the printer needs for form 201: query, template, formulas, payload and a
// check that the stored return has not changed.
FormularioImpreso DescripcionImpresionDeclaracion(const DeclaracionDirectaGuardada& d, const QStringList& destinatarios,
                                                  const QString& titulo) {
    const BoletaDirecta& b = d.boleta;
    const TotalesDirecta t = TotalesGuardados(d);
    std::optional<QString> digitos = DigitosCodigoPago201(d);
    FormularioImpreso f;
    f.consulta = ConsultaDeclaracion;
    // A bound constant: no apostrophe to double. No due date stored: no payment code.
    f.constantes = {{QStringLiteral("BarCode"), digitos ? CodigoBarras128(*digitos, false) : QString()}};
    f.sql = SqlDeclaracion(f, d);
    f.plantilla = PlantillaDeclaracion;
    f.tituloVista = TituloFormularioSI(PlantillaDeclaracion);
    f.destinatarios = destinatarios;
    QString aFavor = RotuloSaldo(t.saldo);
    // RotuloSaldo's label ends in a colon; chop drops that last character.
    aFavor.chop(1);   // without its colon
    // Every amount on the form "#,##0.00" in the regional symbols.
    const QList<std::pair<const char*, Importe>> importes{
        {"lblIngresos", t.ingresos},       {"lblAdicional", t.adicional},    {"txtSaldoAnterior", b.saldoAnterior},
        {"txtPagoACuenta", b.pagosACuenta}, {"lblRetenciones", t.retenciones}, {"lblPercepciones", t.percepciones},
        {"lblSaldo", t.saldo},             {"txtFSP", b.baseFondo},          {"lblFondoSP", t.fondo},
        {"lblTotal", t.total}};
    // Formula numbers 0 to 9 follow the list's order: lblIngresos is 0, lblTotal is 9.
    for (int i = 0; i < importes.size(); ++i)
        f.formulas << FormulaFormulario{i, QString::fromLatin1(importes[i].first), TextoImporteRegional(importes[i].second)};
    // Letras spells the total from its regional text, so words and figures agree.
    f.formulas << FormulaFormulario{10, QStringLiteral("Letras"), NumeroALetras(TextoImporteRegional(t.total))}
               << FormulaFormulario{12, QStringLiteral("Destinatario"), destinatarios.value(0)}
               << FormulaFormulario{13, QStringLiteral("aFavor"), aFavor}
               << FormulaFormulario{14, QStringLiteral("AporteSolidario"), TextoImporteRegional(t.solidario)};
    f.payload = Payload201(d);
    f.cuit = CuitDe(d);
    // Another user's save between the read and the print would mix two returns on one form.
    f.comprobar = [d](BaseDatos& bd) {
        return LeerDeclaracionGuardada(bd, d.boleta.cuit, d.boleta.anio, d.boleta.mes) == d;
    };
    f.titulo = titulo;
    f.sufijoError = QStringLiteral("«Imprimir»");
    f.mensajeSinPayload = QStringLiteral("No se pudo generar Código PDF.");
    f.mensajeSinImagen = QStringLiteral("No se pudo generar Imagen.");
    return f;
}

// Form 202 for withholdings, 203 for perceptions; after the head comes the agent count in 3
// digits, then each agent's CUIT and signed 11-character cents. More than 999 agents cannot fit
// the count field.
QString PayloadAnexo(TipoAnexo tipo, const QString& cuit, const QString& anio, const QString& mes,
                     const QList<SumaAgente>& agentes) {
    RegistroFijo r;
    Cabecera(r, tipo == TipoAnexo::Retencion ? QStringLiteral("202") : QStringLiteral("203"), cuit, anio, mes);
    r.Numero(agentes.size(), 3, QStringLiteral("cantidad de agentes"));
    for (int i = 0; i < agentes.size(); ++i) {
        const QString n = QString::number(i + 1);
        r.Cuit(QString::number(agentes[i].cuitAgente), QStringLiteral("nCuitAgte ") + n)
            .CentavosConSigno(agentes[i].suma.Centavos(), 11, QStringLiteral("SumaDenImporte ") + n);
    }
    return r.texto();
}

// The period is YYYYMM: year 2024 and month 3 give 202403, the nPeriodo that 0719ReP is summed by.
QString GenerarCodigoPDFRep(BaseDatos& bd, const DeclaracionDirectaGuardada& d, TipoAnexo tipo) {
    return PayloadAnexo(tipo, CuitDe(d), Anio(d), Mes(d),
                        SumarAnexoPorAgente(bd, d.boleta.cuit, tipo, d.boleta.anio * 100 + d.boleta.mes));
}

// Checks withholdings first, then perceptions, and returns only the first annex whose symbol fails
// to prepare.
std::optional<std::pair<TipoAnexo, FalloPreparacion>> AnexoQueNoCabe(BaseDatos& bd, const DeclaracionDirectaGuardada& d) {
    for (TipoAnexo tipo : {TipoAnexo::Retencion, TipoAnexo::Percepcion})
        if (std::optional<FalloPreparacion> fallo =
                PrepararSimbolo(bd, SimboloAnexo(d.boleta.cuit, d.boleta.anio * 100 + d.boleta.mes, tipo)))
            return std::pair{tipo, *fallo};
    return std::nullopt;
}

// Only the CUIT and the period are set: 202403 gives year 2024 and month 3. The rest of d stays
// default, because only the annex's symbol is wanted from this description.
FormularioImpreso SimboloAnexo(qint64 cuit, int periodo, TipoAnexo tipo) {
    DeclaracionDirectaGuardada d;
    d.boleta.cuit = cuit;
    d.boleta.anio = periodo / 100;
    d.boleta.mes = periodo % 100;
    return DescripcionImpresionAnexo(d, tipo, {}, {});
}

// Turns a symbol failure into agent counts. If the head were 23 digits and each agent 22, a largo
// of 265 and a capacity of 243 would give 11 agents against 10 admitted (integer division). Any
// other failure, or a capacity below the head, gives nullopt, and the caller reports fallo.texto.
std::optional<AgentesDelSimbolo> AgentesQueNoCaben(const FalloPreparacion& fallo) {
    // The form prints one symbol holding the whole annex (Form SI2202/SI2203):
    // an annex is as long as that symbol's capacity for its digits.
    if (!fallo.simbolo || fallo.capacidad < LargoCabeceraAnexo)
        return std::nullopt;
    return AgentesDelSimbolo{(fallo.largo - LargoCabeceraAnexo) / LargoBloqueAgente,
                             (fallo.capacidad - LargoCabeceraAnexo) / LargoBloqueAgente};
}

QString SqlAnexo(qint64 cuit, int periodo, TipoAnexo tipo) {
    // The kind is the code's own letter; the CUIT and the period are numbers.
    return QStringLiteral(
               "SELECT Con.cRazSoc AS cRazSoc, R.nCuit AS nCuit, B.nAnoDec AS nAnoDec, B.nMesDec AS nMesDec, "
               "B.FecVenc AS FecVenc, R.nCuitAgte AS nCuitAgte, "
               "SUM(CAST(ROUND(R.nImporte * 10000) AS INTEGER)) / 10000.0 AS SumaDenImporte, "
               "MIN(PDF.PDFCode) AS PrimeroDePDFCode "
               "FROM [0719Con] AS Con "
               "JOIN [0719ReP] AS R ON R.nCuit = Con.nCuit "
               "JOIN [0719Bol] AS B ON B.nCuit = Con.nCuit "
               "JOIN PDF ON PDF.nCuit = Con.nCuit "
               "WHERE R.nPeriodo = %2 AND R.cTipReg = '%3' AND Con.cTipoCont = 'D' AND R.nCuit = %1 "
               "GROUP BY Con.cRazSoc, R.nCuit, B.nAnoDec, B.nMesDec, B.FecVenc, R.nCuitAgte "
               "ORDER BY R.nCuitAgte")
        .arg(cuit)
        .arg(periodo)
        .arg(Letra(tipo));
}

// Seven formulas, numbered 0 to 6, whose wording switches between withholdings and perceptions.
// The Total formula spells the signed total of the matching kind, and the view title is the
// declaration's followed by " - Anexo".
FormularioImpreso DescripcionImpresionAnexo(const DeclaracionDirectaGuardada& d, TipoAnexo tipo, const QStringList& destinatarios,
                                            const QString& titulo) {
    const bool retenciones = tipo == TipoAnexo::Retencion;
    const qint64 cuit = d.boleta.cuit;
    const int periodo = d.boleta.anio * 100 + d.boleta.mes;
    const TotalesDirecta t = TotalesGuardados(d);
    FormularioImpreso f;
    f.consulta = ConsultaAnexo;
    f.sql = SqlAnexo(cuit, periodo, tipo);
    f.plantilla = PlantillaAnexo;
    f.tituloVista = TituloFormularioSI(PlantillaDeclaracion) + QStringLiteral(" - Anexo");
    f.destinatarios = destinatarios;
    f.formulas = {
        {0, QStringLiteral("Forma"), retenciones ? QStringLiteral("Form SI2202") : QStringLiteral("Form SI2203")},
        {1, QStringLiteral("Destinatario"), destinatarios.value(0)},
        {2, QStringLiteral("Titulo"), retenciones ? QStringLiteral("ANEXO RETENCIONES") : QStringLiteral("ANEXO PERCEPCIONES")},
        {3, QStringLiteral("Subtitulo"),
         retenciones ? QStringLiteral("R e t e n c i o n e s") : QStringLiteral("P e r c e p c i o n e s")},
        {4, QStringLiteral("TituloColumna"),
         retenciones ? QStringLiteral("Importe Retenido $") : QStringLiteral("Importe Percibido $")},
        {5, QStringLiteral("Total"), NumeroALetrasConSigno(TextoImporteRegional(retenciones ? t.retenciones : t.percepciones))},
        {6, QStringLiteral("TituloTotal"), retenciones ? QStringLiteral("Total Retenciones") : QStringLiteral("Total Percepciones")},
    };
    // Read inside the print's transaction, so the symbol holds the rows the form lists.
    f.armarPayload = [d, tipo](BaseDatos& bd) { return GenerarCodigoPDFRep(bd, d, tipo); };
    f.cuit = CuitDe(d);
    f.titulo = titulo;
    f.sufijoError = QStringLiteral("«Imprimir»");
    // A field that does not fit is named under this line.
    f.mensajeSinPayload = QStringLiteral("No se pudo generar Código PDF.");
    // There is no payload or comprobar here, unlike the declaration; the payload comes from
    // armarPayload when printing.
    return f;
}
