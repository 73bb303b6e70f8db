/*
 * Chooses which of the four detail reports applies, reads that report's rows, maps the natures its
 * deed lines name, and builds the eight header texts. The code from CadenaDetalle is passed
 * unchanged to LeerFilasDetalle. For the two deed reports it is also bound as the operation kind.
 */
#include "stamps/DetalleSellos.h"

#include <QDate>

#include "core/ayudantes/Periodos.h"
#include "platform/report/MotorInforme.h"

std::pair<QString, QString> RangoMes(int periodo) {
    return LimitesMes(periodo / 100, periodo % 100);
}

int CadenaDetalle(int tipoAgente, int opcion) {
    // Kind 4 with option 0 gives 1, option 1 gives 2, option 2 gives 3, and option 3 gives 0. Kind
    // 1 gives 1 for option 0 and 2 for any other option.
    const bool escribano = tipoAgente == 1 || (tipoAgente == 4 && (opcion == 0 || opcion == 1));
    if (escribano)
        return opcion == 0 ? 1 : 2;
    if (tipoAgente == 2 || (tipoAgente == 4 && opcion == 2))
        return 3;
    if (tipoAgente == 3)
        return 4;
    return 0;
}

Registros LeerFilasDetalle(BaseDatos& bd, int informe, qint64 cuit, int periodo) {
    const auto [desde, hasta] = RangoMes(periodo);
    switch (informe) {
    case 1:
    case 2:
        return bd.Consultar(QStringLiteral("SELECT * FROM SellEscr WHERE nCuit = ? AND nTipoOper = ? AND nPeriRet = ? "
                                           "ORDER BY cEscritura, cFolio, nDia"),
                            {cuit, informe, periodo});
    case 3:
        return bd.Consultar(
            QStringLiteral("SELECT *, CASE WHEN nAnulado = 1 THEN 'Anulado' ELSE cObserv END AS cObserv1, "
                           "CASE WHEN nAnulado = 1 THEN 0 ELSE nTotImpu END AS nTotImpu1 FROM SellAuto "
                           "WHERE nCuit = ? AND fPercep >= ? AND fPercep < ? ORDER BY nRecibo"),
            {cuit, desde, hasta});
    case 4:
        return bd.Consultar(QStringLiteral("SELECT * FROM SellVros WHERE nCuit = ? AND fFecSello >= ? AND fFecSello < ? "
                                           "ORDER BY fFecSello, IdSello, nSecuen"),
                            {cuit, desde, hasta});
    default:
        return {};
    }
}

QHash<QString, QString> LeerNaturalezas(BaseDatos& bd, int tipoOper) {
    QHash<QString, QString> r;
    const Registros filas =
        bd.Consultar(QStringLiteral("SELECT cCodNat, cDesNat FROM SellNat WHERE nTipoOper = ?"), {tipoOper});
    for (const QVariantList& f : filas.filas)
        r.insert(f.at(0).toString(), f.at(1).toString());
    return r;
}

namespace {
QString SinBlancosFinales(const QVariant& v) {
    QString t = v.toString();
    // Only trailing blanks go; leading ones stay.
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}
}  // namespace

QStringList CargaCabecera(BaseDatos& bd, qint64 cuit, const QString& cuitTexto, const QString& vencimiento, int ano,
                          int mes) {
    QStringList t;
    const Registros con = bd.Consultar(
        QStringLiteral("SELECT cRazSoc, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, nCodLoc FROM \"0719Con\" "
                       "WHERE nCuit = ? AND cTipoCont = 'D'"),
        {cuit});
    QVariant codLoc;
    if (con.vacio()) {
        // Without the taxpayer row, blanks of widths 30, 15, 7, 30 and 60 fill the first five
        // texts, and codLoc stays null, so the locality query is skipped.
        t << QString(30, u' ') << QString(15, u' ') << QString(7, u' ') << QString(30, u' ') << QString(60, u' ');
    } else {
        t << con.valor(0, 0).toString().toUpper() << cuitTexto
          << QStringLiteral("%1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano) << vencimiento
          << (SinBlancosFinales(con.valor(0, 1)) + u' ' + MotorInforme::Formatear(con.valor(0, 2), "###,##0") + u' ' +
              SinBlancosFinales(con.valor(0, 3)) + SinBlancosFinales(con.valor(0, 4)) + SinBlancosFinales(con.valor(0, 5)))
                 .toUpper();
        codLoc = con.valor(0, 6);
    }
    const Registros loc =
        codLoc.isNull() || codLoc.toString().trimmed().isEmpty()
            ? Registros{}
            : bd.Consultar(QStringLiteral("SELECT cNomLoc, nCodPost, cNomProv FROM \"0719Loca\" WHERE nCodLoc = ?"),
                           {codLoc});
    if (loc.vacio())
        t << QString(20, u' ') << QString(6, u' ') << QString(15, u' ');
    else
        t << loc.valor(0, 0).toString() << loc.valor(0, 1).toString() << loc.valor(0, 2).toString();
    // Both branches add five texts and then three, so the list always holds eight.
    return t;
}
