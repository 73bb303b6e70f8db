/*
 * Builds the shared dialog of the stamp pickers (a read-only grid with single-row selection above
 * "&Seleccionar" and "&Cancelar"), the picker with the agent header, and the grid-format helpers.
 * A subclass fetches its rows through ConsultarFilas, which empties the answer and turns a
 * database error into a shown message and no rows. MostrarRegistros then puts them in the grid,
 * and MostrarYResponder runs the window modally and returns respuesta_. The answer is set in only
 * two places: Seleccionar, from the subclass's Respuesta for the current row, and reject, from
 * RespuestaAlCancelar.
 */
#include "stamps/SelectorSellos.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Importe.h"
#include "core/ayudantes/ImporteRegional.h"
#include "core/listas/frmPContribuyentes.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Ventanas.h"
#include "stamps/ErroresSellos.h"

SelectorSellos::SelectorSellos(const QString& nombre, const QString& titulo, QWidget* padre) : QDialog(padre) {
    setObjectName(nombre);
    setWindowTitle(titulo);
    setModal(true);
    disposicion_ = new QVBoxLayout(this);
    grilla_ = new QTableView(this);
    grilla_->setObjectName(QStringLiteral("grdSellos"));
    grilla_->setAccessibleName(QStringLiteral("Registros"));
    grilla_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grilla_->setSelectionMode(QAbstractItemView::SingleSelection);
    GrillaSoloLectura(grilla_);
    grilla_->verticalHeader()->hide();
    disposicion_->addWidget(grilla_, 1);
    auto* botones = new QHBoxLayout;
    auto* sel = new QPushButton(QStringLiteral("&Seleccionar"), this);
    sel->setObjectName(QStringLiteral("cmdSeleccionar"));
    auto* cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    botones->addStretch();
    botones->addWidget(sel);
    botones->addWidget(cancelar);
    disposicion_->addLayout(botones);
    connect(sel, &QPushButton::clicked, this, &SelectorSellos::Seleccionar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // A double click and Return on a row are one road: the row's activation.
    connect(grilla_, &QTableView::activated, this, &SelectorSellos::Seleccionar);
    resize(720, 420);
}

// The new model goes into the grid before the old one is deleted, so the view never points at a
// freed model. Making the first row current lets "&Seleccionar" work without a click.
void SelectorSellos::MostrarRegistros(const QList<ColumnaGrilla>& columnas, Registros r) {
    auto* nuevo = new ModeloRegistros(columnas, this);
    nuevo->setRegistros(std::move(r));
    grilla_->setModel(nuevo);
    delete modelo_;
    modelo_ = nuevo;
    if (modelo_->rowCount() > 0)
        grilla_->setCurrentIndex(modelo_->index(0, 0));
}

// Emptying the answer first means that the answer of an earlier activation does not survive a
// reload. Only ExcepcionBD is caught here; any other exception reaches the caller.
Registros SelectorSellos::ConsultarFilas(const std::function<Registros()>& consulta) {
    respuesta_.clear();
    try {
        return consulta();
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
    }
    return {};
}

QString SelectorSellos::MostrarYResponder() {
    CentrarFormulario(nullptr, this);
    MostrarModal(this);
    return respuesta_;
}

void SelectorSellos::Seleccionar() {
    const QModelIndex i = grilla_->currentIndex();
    // This covers three cases: no model yet (no MostrarRegistros), no current row, or a row past
    // the count. The window stays open with mensajeSinFila_, which a subclass may replace.
    if (!modelo_ || !i.isValid() || i.row() >= modelo_->rowCount()) {
        MsgBox(mensajeSinFila_, Botones::Aceptar, Icono::Critico, TituloAplicacion());
        return;
    }
    // The answer is stored before accept() so that MostrarYResponder returns it once the modal
    // loop ends.
    respuesta_ = Respuesta(modelo_->registros(), i.row());
    accept();
}

// Esc and the title bar's close also end here. With no model loaded the answer is "", without
// asking the subclass.
void SelectorSellos::reject() {
    respuesta_ = modelo_ ? RespuestaAlCancelar(modelo_->registros()) : QString();
    QDialog::reject();
}

SelectorFilasAgente::SelectorFilasAgente(const QString& nombre, const QString& titulo, QWidget* padre)
    : SelectorSellos(nombre, titulo, padre) {
    auto* cabecera = new QHBoxLayout;
    cabecera->addWidget(new QLabel(QStringLiteral("C.U.I.T. : "), this));
    lblCuit_ = new QLabel(this);
    lblCuit_->setObjectName(QStringLiteral("lblCuit"));
    lblRazSoc_ = new QLabel(this);
    lblRazSoc_->setObjectName(QStringLiteral("lblRazSoc"));
    cabecera->addWidget(lblCuit_);
    cabecera->addWidget(lblRazSoc_, 1);
    disposicion_->insertLayout(0, cabecera);
}

// cuit_ is kept for the subclass's Consultar and Respuesta. The lambda captures by reference,
// which is sound because ConsultarFilas calls it before Cargar returns.
void SelectorFilasAgente::Cargar(qint64 cuit, const char* condicion, const QString& nombreAgente) {
    cuit_ = cuit;
    lblCuit_->setText(FormatoCuit(cuit));
    lblRazSoc_->setText(nombreAgente);
    const QString c = QString::fromLatin1(condicion);
    MostrarRegistros(Columnas(), ConsultarFilas([&] { return Consultar(cuit, c); }));
}

QString SelectorFilasAgente::Activar(qint64 cuit, const char* condicion, const QString& nombreAgente) {
    Cargar(cuit, condicion, nombreAgente);
    return MostrarYResponder();
}

// Null gives an empty cell, not "0,00".
QString FormatoImporteSello(const QVariant& v) {
    return v.isNull() ? QString() : Importe::DesdeValor(v).TextoPantalla();
}

QString FormatoAlicuotaSello(const QVariant& v) {
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QString)
        return v.toString();   // 'Exento'
    return TextoImporteRegional(Importe::DesdeValor(v));   // "1,15" beside the amounts' "500,00"
}

QString FormatoFechaSello(const QVariant& v) {
    // Only the first ten characters are read, as yyyy-mm-dd, so a trailing time part is ignored.
    // Null or unparsable text gives an empty cell.
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// For example, 15 with ancho 4 gives "0015", while 123456 with ancho 4 stays "123456" because
// nothing is cut. Null reads as 0 and gives "0000".
QString NumeroRelleno(const QVariant& v, int ancho) {
    return QStringLiteral("%1").arg(v.toLongLong(), ancho, 10, QLatin1Char('0'));
}
