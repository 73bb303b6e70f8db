/*
 * Reads and writes a taxpayer's single 0719Pagos row and computes the voucher's additional, total
 * and tax-sharing rule. The helpers in the first anonymous namespace turn "", invalid dates and
 * nullopt into NULL on the way in, and NULL or unparsable values back into them on the way out.
 * LeerVolante fills the struct by column name, while GrabarVolante builds column and value lists
 * in one shared order and then updates or inserts inside GrabarConReintento. SumarVolante and
 * VerificarImpuestosJuntos only compute and touch no database.
 */
#include "direct_return/VolantePago.h"

#include "core/calendario/Calendario.h"
#include "platform/db/BaseDatos.h"

namespace {

QVariant Texto(const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); }
QVariant Fecha(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
QVariant Entero(const std::optional<int>& n) { return n ? QVariant(*n) : QVariant(); }

// A null value or one that is not a whole number, for example "abc", reads as nullopt rather than
// 0.
std::optional<int> EnteroDe(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString TextoDe(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

const std::array<CampoImporteVolante, CantidadImportesVolante>& CamposImporteVolante() {
    static const std::array<CampoImporteVolante, CantidadImportesVolante> campos{{
        {"msknIngBrutos", "nIngBrutos", "Ingresos Brutos:"},
        {"msknAdicional", "nAdicional", "Adicional 10% - Ley 3565:"},
        {"mskNFondoPSP", "NFondoPSP", "Fondo para Salud Pública:"},
        {"mskNSellos", "nSellos", "Zeroze:"},
        {"msknLJuegos", "nLJuegos", "Tasa - Ley de Juegos - :"},
        {"msknTasaRS", "nTasaRs", "Tasa Retributiva Servicio:"},
        {"msknTasaDAI", "nTasaDAI", "Tasa Derecho Anual de Inspección:"},
        {"msknAporteSol", "nAporteSol", "Aporte Solidario:"},
        {"msknMulta", "nMulta", "Multa:"},
        {"MsknActualizacion", "nActualizacion", "Tasa Marcas y Señales:"},
        {"MsknIntPun", "nIntPun", "Recargos:"},
        {"msknImpBLoteria", "nImpBLoteria", "Impuesto Billetes de Loteria:"},
    }};
    return campos;
}

std::optional<DomicilioVolante> LeerContribuyenteVolante(BaseDatos& bd, const QString& cuit) {
    const Registros r = bd.Consultar(
        QStringLiteral("SELECT Con.cRazSoc, Con.nCodCalle, Con.cNomCalle, Con.nNroDom, Con.cPisoDom, Con.cDeptoDom, "
                       "Con.nCodLoc, Loc.cNomLoc, Loc.nCodPost, Loc.cNomProv "
                       "FROM [0719Con] AS Con JOIN [0719Loca] AS Loc ON Loc.nCodLoc = Con.nCodLoc "
                       "WHERE Con.nCuit = ?"),
        {QVariant(cuit.toLongLong())});
    if (r.vacio())
        return std::nullopt;
    // Only the first row is read; the fields go to the struct by position, so the SELECT's column
    // order must match DomicilioVolante's member order.
    const QVariantList& f = r.filas.at(0);
    return DomicilioVolante{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]};
}

std::optional<VolantePago> LeerVolante(BaseDatos& bd, const QString& cuit) {
    const Registros r =
        bd.Consultar(QStringLiteral("SELECT * FROM [0719Pagos] WHERE nCuit = ?"), {QVariant(cuit.toLongLong())});
    if (r.vacio())
        return std::nullopt;
    VolantePago v;
    v.cuit = TextoCuit(r.valor(0, "nCuit"));
    v.anio = EnteroDe(r.valor(0, "nAno"));
    v.mes = EnteroDe(r.valor(0, "nMes"));
    v.vencimiento = FechaDeValor(r.valor(0, "FecVto"));
    for (int i = 0; i < CantidadImportesVolante; ++i)
        v.importes[i] = Importe::DesdeValor(r.valor(0, QString::fromLatin1(CamposImporteVolante()[i].columna)));
    v.cheque = TextoDe(r.valor(0, "nCheque"));
    v.banco = TextoDe(r.valor(0, "cBanco"));
    v.localidadBanco = TextoDe(r.valor(0, "cLocaBco"));
    v.fechaCheque = FechaDeValor(r.valor(0, "FecChq"));
    v.fechaPago = FechaDeValor(r.valor(0, "FecPago"));
    return v;
}

std::optional<VolanteGuardado> LeerVolanteGuardado(BaseDatos& bd, const QString& cuit) {
    std::optional<VolantePago> v = LeerVolante(bd, cuit);
    if (!v)
        return std::nullopt;
    // The name the form prints from the taxpayer's row, whatever its kind.
    return VolanteGuardado{*v, TextoDe(bd.ConsultarValor(QStringLiteral("SELECT cRazSoc FROM [0719Con] WHERE nCuit = ?"),
                                                         {QVariant(cuit.toLongLong())}))};
}

// Unlike LeerVolanteGuardado, this accepts only a 'D' row, so a CUIT registered with another kind
// yields "".
QString NombreContribuyenteVolante(BaseDatos& bd, const QString& cuit) {
    return TextoDe(bd.ConsultarValor(QStringLiteral("SELECT cRazSoc FROM [0719Con] WHERE nCuit = ? AND cTipoCont = 'D'"),
                                     {QVariant(cuit.toLongLong())}));
}

TotalesVolante SumarVolante(const std::array<std::optional<Importe>, CantidadImportesVolante>& tipeados) {
    TotalesVolante t;
    // When Ingresos Brutos holds a number, the additional is 10 % of it. For example, 1000 gives
    // an additional of 100 and a running total of 1100.
    if (const auto& ib = tipeados[IngBrutos]) {
        t.adicional = Importe::Porcentaje(*ib, Importe::DesdeEntero(10));
        t.total = *t.adicional + *ib;
    }
    // The loop starts past Adicional, so a typed additional is never added and only the computed
    // one counts. With IngBrutos 1000 and Sellos 50, the total is 1150. ImpBLoteria, the last
    // index, is summed too.
    for (int i = FondoPSP; i < CantidadImportesVolante; ++i)
        if (tipeados[i])
            t.total = t.total + *tipeados[i];
    return t;
}

QString VerificarImpuestosJuntos(const ImportesVolante& v, int anio) {
    const auto hay = [&v](ImporteVolante i) { return !v[i].EsCero(); };
    const auto ninguno = [&hay](std::initializer_list<ImporteVolante> l) {
        for (ImporteVolante i : l)
            if (hay(i))
                return false;
        return true;
    };
    const QString separadas = QStringLiteral("Esta boleta debe ser procesada en boletas separadas, ");
    // The turnover tax with its fund and the solidarity contribution.
    if (((hay(IngBrutos) && hay(Adicional)) || hay(FondoPSP) || hay(AporteSol)) &&
        ninguno({Sellos, LJuegos, TasaRS, TasaDAI, Actualizacion, Multa, IntPun})) {
        if (!hay(AporteSol) || anio >= 1997)
            return {};
        return separadas + QStringLiteral("el impuesto de Aporte Solidario se procesa en boleta separada si") +
               QStringLiteral(" el año de la boleta es inferior a 1997");
    }
    // Fines and fees.
    if ((hay(IntPun) || hay(LJuegos) || hay(TasaRS) || hay(Multa) || hay(Actualizacion)) &&
        ninguno({IngBrutos, Adicional, FondoPSP, Sellos, TasaDAI, AporteSol}))
        return {};
    // ImpBLoteria is in none of these lists, so its amount never changes the outcome.
    const std::initializer_list<ImporteVolante> once{IngBrutos, Adicional, FondoPSP, Sellos, LJuegos, TasaRS,
                                                     TasaDAI, AporteSol, Multa, Actualizacion, IntPun};
    int distintos = 0;
    for (ImporteVolante i : once)
        distintos += hay(i) ? 1 : 0;
    // Stamps alone, the annual inspection fee alone, or nothing at all.
    if (distintos == 0 || (distintos == 1 && (hay(Sellos) || hay(TasaDAI))))
        return {};
    return separadas + QStringLiteral("verifique que los impuestos puedan pagarse juntos.");
}

bool GrabarVolante(BaseDatos& bd, const VolantePago& v, const AnteFalloBD& alFallar) {
    // valores and columnas grow in the same order, so each value lines up with its column's
    // placeholder.
    QVariantList valores{Entero(v.anio), Entero(v.mes), Fecha(v.vencimiento)};
    QStringList columnas{QStringLiteral("nAno"), QStringLiteral("nMes"), QStringLiteral("FecVto")};
    for (int i = 0; i < CantidadImportesVolante; ++i) {
        columnas << QString::fromLatin1(CamposImporteVolante()[i].columna);
        // Amounts are rounded to two decimals before they are stored, so a reread voucher equals
        // the saved one only after this rounding.
        valores << v.importes[i].Redondeado(2).ParaSQL();
    }
    columnas << QStringLiteral("nCheque") << QStringLiteral("cBanco") << QStringLiteral("cLocaBco")
             << QStringLiteral("FecChq") << QStringLiteral("FecPago");
    valores << Texto(v.cheque) << Texto(v.banco) << Texto(v.localidadBanco) << Fecha(v.fechaCheque)
            << Fecha(v.fechaPago);
    const QVariant cuit(v.cuit.toLongLong());
    return GrabarConReintento(
        bd,
        [&] {
            // The existence test runs inside the retried step, so every attempt decides afresh
            // between update and insert.
            const bool existe =
                bd.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM [0719Pagos] WHERE nCuit = ?"), {cuit}).toInt() > 0;
            if (existe) {
                QStringList asignaciones;
                for (const QString& c : columnas)
                    asignaciones << c + QStringLiteral(" = ?");
                // The CUIT is appended after the SET values because its placeholder, the WHERE's,
                // comes last.
                bd.Ejecutar(QStringLiteral("UPDATE [0719Pagos] SET %1 WHERE nCuit = ?").arg(asignaciones.join(u',')),
                            valores + QVariantList{cuit});
            } else {
                // There is one more mark than columns, for nCuit, which leads both the column list
                // and the values.
                QStringList marcas(columnas.size() + 1, QStringLiteral("?"));
                bd.Ejecutar(QStringLiteral("INSERT INTO [0719Pagos] (nCuit, %1) VALUES (%2)")
                                .arg(columnas.join(u','), marcas.join(u',')),
                            QVariantList{cuit} + valores);
            }
        },
        alFallar);
}

namespace {
int EnteroDeTexto(const QString& t) {
    bool ok = false;
    // The text is trimmed first, so " 5 " reads as 5; anything unparsable is 0, which fails both
    // AnioValido and MesValido.
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : 0;
}
}  // namespace

bool AnioValido(const QString& texto) {
    const int anio = EnteroDeTexto(texto);
    // "1900" is refused and "1901" is accepted, up to 9000.
    return anio > 1900 && anio <= 9000;
}

bool MesValido(const QString& texto) {
    const int mes = EnteroDeTexto(texto);
    return mes >= 1 && mes <= 12;
}
