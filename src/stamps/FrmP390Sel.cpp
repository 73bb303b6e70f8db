/*
 * Lists one agent's stored returns in the SelectorSellos pick-list frame. The constructor places a
 * CUIT and name header above the frame's own content. Cargar keeps the CUIT, shows it formatted
 * and loads one row per stored return from DeclaracionesAgente. When a row is chosen, Respuesta
 * builds the answer from the kept CUIT and that row's hidden period column. Cargar must therefore
 * run before any answer, because it is the only place cuit_ is set.
 */
#include "stamps/FrmP390Sel.h"

#include <QHBoxLayout>
#include <QLabel>

#include "core/Globales.h"
#include "core/listas/frmPContribuyentes.h"
#include "stamps/DeclaracionSellos.h"

// No field table: a pick-list of stored returns, with no data-entry field.
FrmP390Sel::FrmP390Sel(QWidget* padre) : SelectorSellos(QStringLiteral("FrmP390Sel"), QStringLiteral("Selección"), padre) {
    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(new QLabel(QStringLiteral("C.U.I.T. : "), this));
    LblCuit_ = new QLabel(this);
    LblCuit_->setObjectName(QStringLiteral("LblCuit"));
    LblNombre_ = new QLabel(this);
    LblNombre_->setObjectName(QStringLiteral("LblNombre"));
    cabecera->addWidget(LblCuit_);
    cabecera->addWidget(LblNombre_, 1);
    // Inserted at position 0 so the header sits above everything the frame laid out.
    disposicion_->insertLayout(0, cabecera);
    resize(480, 360);
}

void FrmP390Sel::Cargar(qint64 cuit, const QString& nombre) {
    // Kept for Respuesta, which reads it rather than the row, since the rows carry no CUIT.
    cuit_ = cuit;
    LblCuit_->setText(FormatoCuit(cuit));
    LblNombre_->setText(nombre);
    Registros r = ConsultarFilas([&] {
        Registros filas;
        filas.campos = QStringList{QStringLiteral("cPeri"), QStringLiteral("nSec"), QStringLiteral("fVencim"),
                                   QStringLiteral("nPeriRet")};
        for (const DeclaracionGuardada& d : DeclaracionesAgente(BD(), cuit))
            filas.filas.append(QVariantList{QStringLiteral("%1/%2").arg(d.periodo % 100, 2, 10, QLatin1Char('0')).arg(d.periodo / 100, 4, 10, QLatin1Char('0')),
                                            d.sec, d.vencimiento, d.periodo});
        return filas;
    });
    // nPeriRet has no column. It is loaded only so that Respuesta can read the raw period by name.
    MostrarRegistros({{QStringLiteral("Periodo"), QStringLiteral("cPeri")},
                      {QStringLiteral("Secuencia"), QStringLiteral("nSec")},
                      {QStringLiteral("F.Vencimiento"), QStringLiteral("fVencim"), FormatoFechaSello}},
                     std::move(r));
}

QString FrmP390Sel::Activar(qint64 cuit, const QString& nombre) {
    Cargar(cuit, nombre);
    return MostrarYResponder();
}

QString FrmP390Sel::Respuesta(const Registros& r, int fila) const {
    // 11 digits of CUIT plus the 6-digit period make the 17-character answer.
    return NumeroRelleno(cuit_, 11) + NumeroRelleno(r.valor(fila, QStringLiteral("nPeriRet")), 6);
}
