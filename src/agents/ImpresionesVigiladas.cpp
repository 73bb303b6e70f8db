/*
 * Registers three watches with VigilarImpresiones: one over the withholdings table and one over
 * the perceptions table, each keyed by CUIT and by the month cut from the stored date text, and
 * one over the payments on account, keyed by CUIT and by invoice type and number joined with '|'.
 * Each watch pairs an SQL expression that yields a written row's note with a callback that builds
 * the prints for that note and a second one that words the note for a message. MesNotado turns a
 * month note back into a date. The payment watch splits its note at the '|' to rebuild the key.
 */
#include "agents/ImpresionesVigiladas.h"

#include "agents/DeclaracionAgente.h"
#include "agents/ImpresionPagoACuenta.h"
#include "core/impresion/PreparacionImpresion.h"

namespace {

// A month's return: nothing to prove for a period that names no month.
ImpresionVigilada MesDeRegimen(TipoDDJJAgente tipo, const QString& clase, const QString& tabla, const QString& fecha) {
    // Both lambdas below hold this pointer, so each run reads the regime that RegimenDDJJ::De
    // returned here.
    const RegimenDDJJ* r = &RegimenDDJJ::De(tipo);
    return {clase,
            tabla,
            QStringLiteral("%1.nCuit"),
            // Dates are stored as text from "yyyy-mm-dd": the return takes the month by that text.
            QStringLiteral("substr(%1.") + fecha + QStringLiteral(", 1, 7)"),
            [r](BaseDatos&, const QString& cuit, const QString& periodo) {
                // A note that is not "yyyy-mm" gives an invalid date and no print. For example,
                // "2024-03" gives the first of March 2024 and one return symbol for that month.
                const QDate mes = MesNotado(periodo);
                return mes.isValid() ? QList<FormularioImpreso>{SimboloDDJJ(*r, cuit, mes)} : QList<FormularioImpreso>{};
            },
            [r](const QString& periodo) {
                return QStringLiteral("la declaración jurada de %1 de %2")
                    .arg(r->palabra, MesNotado(periodo).toString(QStringLiteral("MM/yyyy")));
            }};
}

}  // namespace

QDate MesNotado(const QString& periodo) {
    // Only a 7-character text with a hyphen at index 4 is read. In "2024-03", left(4) gives 2024
    // and mid(5) gives "03", which is 3.
    if (periodo.size() != 7 || periodo.at(4) != u'-')
        return {};
    bool anio = false, mes = false;
    const QDate d(periodo.left(4).toInt(&anio), periodo.mid(5).toInt(&mes), 1);
    // Both parts must parse as numbers. A month outside 1 to 12, as in "2024-13", still gives an
    // invalid QDate through Qt's own check.
    return anio && mes ? d : QDate();
}

void VigilarImpresionesAgentes() {
    VigilarImpresiones(MesDeRegimen(TipoDDJJAgente::Retenciones, QStringLiteral("ret"), QStringLiteral("0719Reten"),
                                    QStringLiteral("FecRet")));
    VigilarImpresiones(MesDeRegimen(TipoDDJJAgente::Percepciones, QStringLiteral("per"), QStringLiteral("0719Percep"),
                                    QStringLiteral("FecPer")));
    // A payment on account prints on its own voucher: the row of that key, while it is stored.
    VigilarImpresiones({QStringLiteral("pagcta"),
                        QStringLiteral("0719PagCta"),
                        QStringLiteral("%1.nCuit"),
                        QStringLiteral("%1.cTipFact || '|' || trim(%1.cFact)"),
                        [](BaseDatos& bd, const QString& cuit, const QString& periodo) {
                            // The note is the type, a '|', and the trimmed number. Section 0 is
                            // the type and the rest after the first '|' is the number, so
                            // "1|000100000123" gives type "1" and number "000100000123".
                            const ClavePagoACuenta clave{cuit, periodo.section(u'|', 0, 0), periodo.section(u'|', 1)};
                            QList<FormularioImpreso> f;
                            // A key that is no longer stored has nothing to prove, so the list
                            // stays empty.
                            if (!LeerPagoACuenta(bd, clave))
                                return f;
                            FormularioImpreso voucher;
                            voucher.cuit = cuit;
                            // The voucher carries only the CUIT and a builder for payload 231. The
                            // key is copied into the builder, so the payload is read from whatever
                            // database it is later given.
                            voucher.armarPayload = [clave](BaseDatos& b) { return Payload231(b, clave); };
                            f << voucher;
                            return f;
                        },
                        [](const QString& periodo) {
                            // The number is padded back to its stored 12-wide form and then laid
                            // out with the hyphen by FacturaMostrada.
                            return QStringLiteral("el comprobante de pago a cuenta de la factura %1")
                                .arg(FacturaMostrada(FacturaAlineada(periodo.section(u'|', 1))));
                        }});
}
