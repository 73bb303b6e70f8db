#include "core/calendario/Calendario.h"

#include <QDateTime>

QDate ObtenerVencimiento(BaseDatos& bd, const QString& /*actual*/, long periodo, int concepto, int ultimoDigito) {
    const QVariant v = bd.ConsultarValor(
        QStringLiteral("SELECT CalVtoPag FROM [0719CalFis] WHERE ImpCod = 1 AND CptoCod = ? AND CalPerFisc = ? "
                       "AND CalUltDig = ?"),
        {concepto, static_cast<qlonglong>(periodo), ultimoDigito});
    return FechaDeValor(v);
}

QDate FechaDeValor(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    return QDate::fromString(t.left(10), Qt::ISODate);
}

QString AbreviaturaMes(int mes) {
    static const char* const meses[12] = {"ene", "feb", "mar", "abr", "may", "jun",
                                          "jul", "ago", "sep", "oct", "nov", "dic"};
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(meses[mes - 1]) : QString();
}

QString FormatoFechaCalendario(const QDate& d) {
    if (!d.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(AbreviaturaMes(d.month()))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

Registros ConsultaCalendario(BaseDatos& bd, int anio, int impuesto, int concepto) {
    if (concepto == 18)
        concepto = 17;   // the non-real-estate deeds fall due with the real-estate ones
    // One column per last digit, as the crosstab by CalUltDig gave it.
    QString sql = QStringLiteral("SELECT CAST(CalPerFisc AS INTEGER) AS Periodo");
    for (int d = 0; d <= 9; ++d)
        sql += QStringLiteral(", MAX(CASE WHEN CalUltDig = %1 THEN CalVtoPag END) AS \"%1\"").arg(d);
    sql += QStringLiteral(
        " FROM [0719CalFis] WHERE ImpCod = ? AND CptoCod = ? AND CAST(CalPerFisc AS INTEGER) / 100 = ?"
        " GROUP BY CAST(CalPerFisc AS INTEGER) ORDER BY CAST(CalPerFisc AS INTEGER)");
    const Registros r = bd.Consultar(sql, {impuesto, concepto, anio});

    Registros salida;
    salida.campos << QStringLiteral("MES");
    for (int d = 0; d <= 9; ++d)
        salida.campos << QString::number(d);
    for (const QVariantList& fila : r.filas) {
        QVariantList f;
        f << AbreviaturaMes(static_cast<int>(fila.at(0).toLongLong() % 100));
        for (int d = 1; d <= 10; ++d) {
            const QDate fecha = FechaDeValor(fila.at(d));
            f << (fecha.isValid() ? QVariant(fecha) : QVariant());
        }
        salida.filas << f;
    }
    return salida;
}

DisposicionCalendario DisposicionPara(int impuesto, int concepto) {
    DisposicionCalendario d;
    d.titulo = QStringLiteral("Ultimo dígito");
    d.titulos << QStringLiteral("MES");
    for (int i = 0; i <= 9; ++i)
        d.titulos << QString::number(i);
    for (int i = 0; i <= 10; ++i)
        d.visibles << true;
    if (impuesto == 4 && concepto == 12) {
        // Car registries file by week of the month: weeks 1 to 5.
        d.titulo = QStringLiteral("Semanas");
        d.visibles[1] = false;
        for (int c = 7; c <= 10; ++c)
            d.visibles[c] = false;
    } else if (impuesto == 4 && concepto >= 17 && concepto <= 20) {
        d.titulo.clear();
        d.titulos[1] = QStringLiteral("Vencimiento");
        for (int c = 2; c <= 10; ++c)
            d.visibles[c] = false;
    }
    return d;
}

const QList<OpcionCalendario>& ImpuestosCalendario() {
    static const QList<OpcionCalendario> l{{QStringLiteral("Ingresos Brutos"), 1},
                                           {QStringLiteral("Fondo de Salud Pública"), 2},
                                           {QStringLiteral("Zeroze"), 4}};
    return l;
}

const QList<OpcionCalendario>& ConceptosCalendario() {
    static const QList<OpcionCalendario> l{
        {QStringLiteral("DDJJ Agentes de Retención"), 1},
        {QStringLiteral("DDJJ Agentes de Percepción"), 2},
        {QStringLiteral("DDJJ Mensual Contribuyentes Directos"), 3},
        {QStringLiteral("Detalles de Percepciones Agente de Percepción"), 7},
        {QStringLiteral("Detalles de Retención Agente de Retención"), 8},
        {QStringLiteral("DDJJ Agte Ret. Zeroze Automotores"), 12},
        {QStringLiteral("DDJJ Agte Ret. Zeroze Inmuebles"), 17},
        {QStringLiteral("DDJJ Agte Ret. Zeroze No Inmuebles"), 18},
        {QStringLiteral("DDJJ Agte Ret. Zeroze Varios"), 19},
        {QStringLiteral("Detalle Agte Ret. Zeroze"), 20}};
    return l;
}
