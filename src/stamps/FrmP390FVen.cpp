/*
 * Lists one period's stamp due dates for the SelectorSellos pick-list frame. Cargar derives the
 * return's kind from the agent kind and the subtype, looks up that kind's due-date concept, and
 * loads rows of due date and last digit. The frame shows only the date column. For the chosen row
 * it calls Respuesta, and on cancel it calls RespuestaAlCancelar, whose answer depends on the kind
 * Cargar recorded.
 */
#include "stamps/FrmP390FVen.h"

#include "core/Globales.h"
#include "platform/ui/EnterSiguiente.h"
#include "stamps/DeclaracionSellos.h"

// No field table: a pick-list of due dates, with no data-entry field.
FrmP390FVen::FrmP390FVen(QWidget* padre)
    : SelectorSellos(QStringLiteral("FrmP390FVen"), QStringLiteral("Seleccionar Fecha de Vencimiento."), padre) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);   // no control box
    mensajeSinFila_ = QStringLiteral("Debe seleccionar una Fecha.");
    resize(320, 300);
    InstalarEnterSiguiente(this);
}

void FrmP390FVen::Cargar(int tipoAgente, int subTipo, int ano, int mes) {
    // Only subTipo 1 counts as notary; every other value reaches TipoDeclaracionDe as false.
    const TipoDeclaracion tipo = TipoDeclaracionDe(tipoAgente, subTipo == 1);
    // This is remembered for the cancel answer, which only a car-registry return fills in.
    automotor_ = tipo == TipoDeclaracion::Automotor;
    const int concepto = ConceptoVencimiento(tipo);
    Registros r = ConsultarFilas([&] {
        Registros filas;
        filas.campos = QStringList{QStringLiteral("CalVtoPag"), QStringLiteral("CalUltDig")};
        // The period key is the year times 100 plus the month, so the month takes the last two
        // digits.
        for (const VencimientoSellos& v : VencimientosSellos(BD(), concepto, ano * 100 + mes))
            filas.filas.append(QVariantList{v.fecha, v.ultimoDigito});
        return filas;
    });
    MostrarRegistros({{QStringLiteral("F.Vencimiento"), QStringLiteral("CalVtoPag"), FormatoFechaSello}}, std::move(r));
}

QString FrmP390FVen::Activar(int tipoAgente, int subTipo, int ano, int mes) {
    Cargar(tipoAgente, subTipo, ano, mes);
    return MostrarYResponder();
}

QString FrmP390FVen::Respuesta(const Registros& r, int fila) const {
    // Only the last digit of CalUltDig is kept, so a value of 12 answers "2". The answer is always
    // 10 date characters plus one digit.
    return r.valor(fila, 0).toDate().toString(QStringLiteral("dd/MM/yyyy")) + QString::number(r.valor(fila, 1).toInt() % 10);
}

QString FrmP390FVen::RespuestaAlCancelar(const Registros& r) const {
    // Row 0 is the first row as loaded. With no rows, even a car-registry return answers "".
    return automotor_ && !r.vacio() ? Respuesta(r, 0) : QString();
}
