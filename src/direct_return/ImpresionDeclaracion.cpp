#include "direct_return/ImpresionDeclaracion.h"

#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/ImporteRegional.h"
#include "core/ayudantes/Periodos.h"
#include "platform/db/BaseDatos.h"

namespace {

std::optional<qlonglong> Digitos(const QString& t) {
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// The head every payload of the return starts with: form code, CUIT, year, month.
void Cabecera(RegistroFijo& r, const QString& codigo, const QString& cuit, const QString& anio, const QString& mes) {
    r.Fijo(codigo)
        .Cuit(cuit, QStringLiteral("nCuit"))
        .Numero(Digitos(anio), 4, QStringLiteral("nAnoDec"))
        .Numero(Digitos(mes), 2, QStringLiteral("nMesDec"));
}

void Cabecera(RegistroFijo& r, const PantallaDeclaracionDirecta& p) {
    Cabecera(r, QStringLiteral("201"), p.cuit, p.anio, p.mes);
}

QString Letra(TipoAnexo tipo) { return QString(QChar::fromLatin1(static_cast<char>(tipo))); }

}  // namespace

QString Payload201(const PantallaDeclaracionDirecta& p) {
    RegistroFijo r;
    Cabecera(r, p);
    r.Fijo(p.original ? QStringLiteral("0") : QStringLiteral("1"))
        .Fecha(p.vencimiento, QStringLiteral("FecVenc"), u' ')
        .Texto(p.nombre, 30, QStringLiteral("cRazSoc"));
    for (int i = 0; i < kRenglonesActividad; ++i) {
        const PantallaDeclaracionDirecta::Fila& f = p.filas[i];
        const QString n = QString::number(i + 1);
        if (!f.codigo) {
            r.Fijo(QString(6, u' ') + QString(26, u'0'));
            continue;
        }
        r.TextoAlineadoDerecha(QString::number(*f.codigo), 6, QStringLiteral("nCodRubro ") + n)
            .CentavosConSigno(f.base.Centavos(), 11, QStringLiteral("nMontoImp ") + n)
            .Numero(f.alicuota.Centavos(), 4, QStringLiteral("nAlicuota ") + n)
            .CentavosConSigno(f.impuesto.Centavos(), 11, QStringLiteral("nImpuesto ") + n);
    }
    r.CentavosConSigno(p.baseFondo.Centavos(), 11, QStringLiteral("txtFSP"))
        .CentavosConSigno(p.ingresos.Centavos(), 11, QStringLiteral("lblIngresos"))
        .CentavosConSigno(p.adicional.Centavos(), 11, QStringLiteral("lblAdicional"))
        .CentavosConSigno(p.retenciones.Centavos(), 11, QStringLiteral("lblRetenciones"))
        .CentavosConSigno(p.percepciones.Centavos(), 11, QStringLiteral("lblPercepciones"))
        .CentavosConSigno(p.pagosACuenta.Centavos(), 11, QStringLiteral("txtPagoACuenta"))
        .CentavosConSigno(p.fondo.Centavos(), 11, QStringLiteral("lblFondoSP"))
        .CentavosConSigno(p.saldoAnterior.Centavos(), 11, QStringLiteral("txtSaldoAnterior"))
        .CentavosConSigno(p.aporteSolidario.Centavos(), 11, QStringLiteral("txtnAporteSolidario"));
    return r.texto();
}

std::optional<QString> DigitosCodigoPago201(const PantallaDeclaracionDirecta& p) {
    if (!p.vencimiento.isValid())
        return std::nullopt;
    RegistroFijo r;
    Cabecera(r, p);
    r.Centavos(p.total.Centavos(), 11, QStringLiteral("lblTotal")).Fecha(p.vencimiento, QStringLiteral("FecVenc"));
    return r.texto();
}

QString SqlDeclaracion(const FormularioImpreso& f, qint64 cuit) {
    return QStringLiteral(
               "SELECT B.nCuit AS nCuit, Con.cRazSoc AS cRazSoc, B.nAnoDec AS nAnoDec, B.nMesDec AS nMesDec, "
               "B.FecVenc AS FecVenc, B.nTipoDDJJ AS nTipoDDJJ, Con.cNomCalle AS cNomCalle, Con.nNroDom AS nNroDom, "
               "Con.cPisoDom AS cPisoDom, Con.cDeptoDom AS cDeptoDom, Loc.nCodPost AS nCodPost, Loc.cNomLoc AS cNomLoc, "
               "Loc.cNomProv AS cNomProv, B.nCheque AS nCheque, B.cBanco AS cBanco, B.cLocaBco AS cLocaBco, "
               "B.FecChq AS FecChq, D.nCodRubro AS nCodRubro, R.cNomExtend AS cNomRubro, D.nMontoImp AS nMontoImp, "
               "D.nAlicuota AS nAlicuota, D.nImpuesto AS nImpuesto, %2 AS BarCode "
               "FROM [0719Bol] AS B "
               "JOIN [0719Con] AS Con ON Con.nCuit = B.nCuit "
               "JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc "
               "JOIN [0719Det] AS D ON D.nCuit = B.nCuit "
               "JOIN [0719Rub] AS R ON R.nCodRubro = D.nCodRubro "
               "WHERE B.nCuit = %1 AND D.nCodRubro <> 0 AND Con.cTipoCont = 'D' "
               "ORDER BY D.nRubro IS NULL, D.nRubro, D.nCodRubro")
        .arg(cuit)
        .arg(f.Constante(QStringLiteral("BarCode")));
}

bool HayDeclaracionParaImprimir(BaseDatos& bd, qint64 cuit, int anio, int mes) {
    // The stored row is the last period saved: another period on screen was never saved.
    return bd.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM [0719Det] AS D JOIN [0719Bol] AS B ON B.nCuit = D.nCuit "
                                            "WHERE D.nCuit = ? AND D.nCodRubro <> 0 AND B.nAnoDec = ? AND B.nMesDec = ?"),
                             {cuit, anio, mes})
               .toInt()
           > 0;
}

FormularioImpreso DescripcionImpresionDeclaracion(const PantallaDeclaracionDirecta& p, const QString& codigo128,
                                                  const QString& totalEnLetras, const QStringList& destinatarios,
                                                  const QString& titulo) {
    FormularioImpreso f;
    f.consulta = ConsultaDeclaracion;
    f.constantes = {{QStringLiteral("BarCode"), codigo128}};
    f.sql = SqlDeclaracion(f, p.cuit.toLongLong());
    f.plantilla = PlantillaDeclaracion;
    f.destinatarios = destinatarios;
    QString aFavor = p.rotuloSaldo;
    aFavor.chop(1);   // without its colon
    const QList<std::pair<const char*, QString>> formulas{
        {"lblIngresos", p.textoIngresos},       {"lblAdicional", p.textoAdicional},
        {"txtSaldoAnterior", p.textoSaldoAnterior}, {"txtPagoACuenta", p.textoPagoACuenta},
        {"lblRetenciones", p.textoRetenciones}, {"lblPercepciones", p.textoPercepciones},
        {"lblSaldo", p.textoSaldo},             {"txtFSP", p.textoFSP},
        {"lblFondoSP", p.textoFondoSP},         {"lblTotal", p.textoTotal},
        {"Letras", totalEnLetras}};
    // Every amount on the form "#,##0.00" in the regional symbols, whatever the
    // box showed ("0" or "121" as typed or loaded, "1.234,50" once left).
    const auto importe = [](const QString& t) {
        const auto v = LeerImporteRegional(t.trimmed().isEmpty() ? QStringLiteral("0") : t);
        return v ? TextoImporteRegional(*v) : t;
    };
    for (int i = 0; i < formulas.size(); ++i) {
        const QString nombre = QString::fromLatin1(formulas[i].first);
        const bool letras = nombre == QStringLiteral("Letras");
        f.formulas << FormulaFormulario{i, nombre, letras ? formulas[i].second : importe(formulas[i].second)};
    }
    f.formulas << FormulaFormulario{12, QStringLiteral("Destinatario"), destinatarios.value(0)}
               << FormulaFormulario{13, QStringLiteral("aFavor"), aFavor}
               << FormulaFormulario{14, QStringLiteral("AporteSolidario"), importe(p.textoAporteSolidario)};
    f.payload = Payload201(p);
    f.cuit = p.cuit;
    const qint64 cuit = p.cuit.toLongLong();
    const int anio = p.anio.toInt(), mes = p.mes.toInt();
    f.comprobar = [cuit, anio, mes](BaseDatos& bd) { return HayDeclaracionParaImprimir(bd, cuit, anio, mes); };
    f.titulo = titulo;
    f.sufijoError = QStringLiteral("«Imprimir»");
    f.mensajeSinPayload = QStringLiteral("No se pudo generar Código PDF.");
    f.mensajeSinImagen = QStringLiteral("No se pudo generar Imagen.");
    f.mensajeSinFilas = QStringLiteral("Contribuyente sin rubros.  Impresion cancelada.");
    return f;
}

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

QString GenerarCodigoPDFRep(BaseDatos& bd, const PantallaAnexo& p, TipoAnexo tipo) {
    return PayloadAnexo(tipo, p.cuit, p.anio, p.mes,
                        SumarAnexoPorAgente(bd, p.cuit.toLongLong(), tipo, ArmarPeriodo(p.anio, p.mes)));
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

FormularioImpreso DescripcionImpresionAnexo(const PantallaAnexo& p, TipoAnexo tipo, const QStringList& destinatarios,
                                            const QString& titulo) {
    const bool retenciones = tipo == TipoAnexo::Retencion;
    const qint64 cuit = p.cuit.toLongLong();
    const int periodo = ArmarPeriodo(p.anio, p.mes);
    FormularioImpreso f;
    f.consulta = ConsultaAnexo;
    f.sql = SqlAnexo(cuit, periodo, tipo);
    f.plantilla = PlantillaAnexo;
    f.destinatarios = destinatarios;
    f.formulas = {
        {0, QStringLiteral("Forma"), retenciones ? QStringLiteral("Form SI2202") : QStringLiteral("Form SI2203")},
        {1, QStringLiteral("Destinatario"), destinatarios.value(0)},
        {2, QStringLiteral("Titulo"), retenciones ? QStringLiteral("ANEXO RETENCIONES") : QStringLiteral("ANEXO PERCEPCIONES")},
        {3, QStringLiteral("Subtitulo"),
         retenciones ? QStringLiteral("R e t e n c i o n e s") : QStringLiteral("P e r c e p c i o n e s")},
        {4, QStringLiteral("TituloColumna"),
         retenciones ? QStringLiteral("Importe Retenido $") : QStringLiteral("Importe Percibido $")},
        {5, QStringLiteral("Total"), p.totalEnLetras},
        {6, QStringLiteral("TituloTotal"), retenciones ? QStringLiteral("Total Retenciones") : QStringLiteral("Total Percepciones")},
    };
    // Read inside the print's transaction, so the symbol holds the rows the form lists.
    f.armarPayload = [p, tipo](BaseDatos& bd) { return GenerarCodigoPDFRep(bd, p, tipo); };
    f.cuit = p.cuit;
    // A period without rows of the kind prints nothing and says nothing, whatever else is missing.
    f.comprobar = [](BaseDatos& bd) {
        return bd.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM ") + CitarIdentificador(ConsultaAnexo)).toInt() > 0;
    };
    f.titulo = titulo;
    f.sufijoError = QStringLiteral("«Imprimir»");
    // A field that does not fit is named under this line.
    f.mensajeSinPayload = QStringLiteral("No se pudo generar Código PDF.");
    return f;
}
