#include "stamps/ImpresionesSellos.h"

#include <QDate>
#include <QHash>
#include <functional>

#include "platform/db/BaseDatos.h"
#include "stamps/Ar390.h"
#include "stamps/DeclaracionSellos.h"

namespace {

// The returns a table's rows count in.
enum Alcance { Escrituras = 1, Automotores = 2, Varios = 4, Todas = Escrituras | Automotores | Varios };

// A note's period: YYYYMM as the deeds and returns store it, or a stored
// date's "yyyy-mm"; 0 for anything that names no month (nothing to prove).
int PeriodoNotado(const QString& nota) {
    bool ok = false;
    const int periodo =
        nota.size() == 7 && nota.at(4) == u'-' ? (nota.left(4) + nota.mid(5)).toInt(&ok) : nota.toInt(&ok);
    return ok && periodo / 100 > 0 && periodo % 100 >= 1 && periodo % 100 <= 12 ? periodo : 0;
}

QString Cuit11(qint64 cuit) { return QString::number(cuit).rightJustified(11, u'0'); }

// How a refusal names the month's return.
QString NombreDeclaracion(int periodo) {
    return QStringLiteral("la declaración jurada de Zeroze de %1/%2")
        .arg(periodo % 100, 2, 10, QLatin1Char('0'))
        .arg(periodo / 100, 4, 10, QLatin1Char('0'));
}

// The print's symbol step of one return: payload 705 built from the lines
// `lineas` reads when the step runs, their sum as the total, and the stored
// header of the key (its paid amount, due date, Original or Rectificativa; with
// none, nothing paid and `vencimiento`); then the payment code of its balance.
// A figure either cannot hold is the step's ErrorCampoFijo, naming its field.
FormularioImpreso SimboloDeclaracion(const ClaveDeclaracion& clave, const QDate& vencimiento,
                                     std::function<QList<LineaDeclaracion>(BaseDatos&)> lineas) {
    FormularioImpreso f;
    f.cuit = Cuit11(clave.cuit);
    f.armarPayload = [clave, vencimiento, lineas = std::move(lineas)](BaseDatos& bd) {
        const std::optional<CabeceraDeclaracion> c = LeerDeclaracion(bd, clave);
        const QList<LineaDeclaracion> l = lineas(bd);
        // The name takes its 30 characters whatever it holds: what the rows can
        // push past a field are the return's figures.
        ValoresBoleta v;
        v.cuit = Cuit11(clave.cuit);
        v.anio = clave.periodo / 100;
        v.mes = clave.periodo % 100;
        v.nSec = clave.sec;
        v.vencimiento = c ? c->vencimiento : vencimiento;
        v.original = !c || c->original;
        // As the window shows them: the lines' sum and the balance left after the paid amount.
        v.total = TotalLineas(l);
        v.pagado = c ? c->pagado : Importe();
        v.saldo = SaldoDeclaracion(v.total, v.pagado);
        const QString payload = PayloadBoleta705(v, l);
        CodigoPago705(v);
        return payload;
    };
    return f;
}

// A closed return as it prints: its stored lines.
FormularioImpreso Guardada(const ClaveDeclaracion& clave) {
    return SimboloDeclaracion(clave, {}, [clave](BaseDatos& bd) { return LineasGuardadas(bd, clave); });
}

// The return of that key with the lines the window computes while it is open.
FormularioImpreso Calculada(TipoDeclaracion tipo, const ClaveDeclaracion& clave, const QDate& vencimiento) {
    return SimboloDeclaracion(clave, vencimiento, [tipo, clave, vencimiento](BaseDatos& bd) {
        return LineasCalculadas(bd, tipo, clave, vencimiento);
    });
}

// Every return of the agent's month its rows reach, as the window would show and print it now.
QList<FormularioImpreso> DelMes(BaseDatos& bd, const QString& cuitNotado, int periodo, int alcance) {
    QList<FormularioImpreso> f;
    const qint64 cuit = cuitNotado.toLongLong();
    if (periodo == 0)
        return f;
    // A closed return shows its stored lines: the records no longer count in it.
    QHash<int, bool> cerrada;
    const Registros guardadas = bd.Consultar(
        QStringLiteral("SELECT nSec, COALESCE(nCierre, 0) FROM DDJJSell WHERE nCuit = ? AND nPeriRet = ?"), {cuit, periodo});
    for (const QVariantList& g : guardadas.filas)
        cerrada.insert(g.at(0).toInt(), g.at(1).toInt() != 0);
    // Only the return's own tables change what a closed one prints.
    if (alcance == Todas)
        for (auto it = cerrada.cbegin(); it != cerrada.cend(); ++it)
            if (it.value())
                f << Guardada({cuit, periodo, it.key()});
    const ClaveDeclaracion cero{cuit, periodo, 0};
    if ((alcance & Escrituras) && !cerrada.value(0))
        f << Calculada(TipoDeclaracion::Escribano, cero, {});
    if ((alcance & Varios) && !cerrada.value(0))
        f << Calculada(TipoDeclaracion::Varios, cero, {});
    if (alcance & Automotores) {
        const QList<VencimientoSellos> vencimientos =
            VencimientosSellos(bd, ConceptoVencimiento(TipoDeclaracion::Automotor), periodo);
        // Without a due date in the calendar yet, the whole month: whichever due
        // dates split it later, each return declares part of it.
        if (vencimientos.isEmpty())
            f << Calculada(TipoDeclaracion::Automotor, cero, QDate(periodo / 100, periodo % 100, 1).addMonths(1));
        for (const VencimientoSellos& v : vencimientos)
            if (!cerrada.value(v.ultimoDigito))
                f << Calculada(TipoDeclaracion::Automotor, {cuit, periodo, v.ultimoDigito}, v.fecha);
    }
    return f;
}

ImpresionVigilada Vigilada(const char* clase, const char* tabla, const QString& periodo, int alcance) {
    return {QString::fromLatin1(clase),
            QString::fromLatin1(tabla),
            QStringLiteral("%1.nCuit"),
            periodo,
            [alcance](BaseDatos& bd, const QString& cuit, const QString& nota) {
                return DelMes(bd, cuit, PeriodoNotado(nota), alcance);
            },
            [](const QString& nota) { return NombreDeclaracion(PeriodoNotado(nota)); }};
}

}  // namespace

void VigilarImpresionesSellos() {
    // A deed counts in its period; a receipt and a stamp in the month of their
    // date, stored as text from "yyyy-mm-dd".
    VigilarImpresiones(Vigilada("sellescr", "SellEscr", QStringLiteral("%1.nPeriRet"), Escrituras));
    VigilarImpresiones(Vigilada("sellauto", "SellAuto", QStringLiteral("substr(%1.fPercep, 1, 7)"), Automotores));
    VigilarImpresiones(Vigilada("sellvros", "SellVros", QStringLiteral("substr(%1.fFecSello, 1, 7)"), Varios));
    // The return's header (its paid amount, its closing) and its lines (those
    // added by hand, the stored ones of a closed return) reach every return of the month.
    VigilarImpresiones(Vigilada("ddjjsell", "DDJJSell", QStringLiteral("%1.nPeriRet"), Todas));
    VigilarImpresiones(Vigilada("djselren", "DJSelRen", QStringLiteral("%1.nPeriRet"), Todas));
}
