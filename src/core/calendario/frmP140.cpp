#include "core/calendario/frmP140.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/calendario/Calendario.h"
#include "core/inicio/Puntero.h"
#include "core/listas/ModeloRegistros.h"
#include "core/ayudantes/TamanoVentana.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"

namespace {
constexpr int ContextoAyuda = 4;

// A caption tied to its box: its access key moves there, and a screen reader
// names the box by it (not by the frame around them).
QLabel* RotuloDe(const QString& texto, QWidget* control) {
    auto* l = new QLabel(texto, control->parentWidget());
    l->setBuddy(control);
    control->setAccessibleName(texto);
    return l;
}

QList<ColumnaGrilla> ColumnasCalendario() {
    QList<ColumnaGrilla> c{{QStringLiteral("MES"), QStringLiteral("MES")}};
    for (int d = 0; d <= 9; ++d)
        c.append({QString::number(d), QString::number(d),
                  [](const QVariant& v) { return FormatoFechaCalendario(FechaDeValor(v)); }});
    return c;
}
}

// A query: the year, tax and concept choose what the grid shows; no row is shown in boxes or stored.
frmP140::frmP140(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmP140"));
    setWindowTitle(QStringLiteral("Calendario Fiscal"));

    auto* fraAno = new QGroupBox(QStringLiteral("Año a consultar"), this);
    fraAno->setObjectName(QStringLiteral("fraAno"));
    mskAno_ = new CajaMascara(QStringLiteral("9999"), fraAno);
    mskAno_->setObjectName(QStringLiteral("mskAno"));
    cboImpuesto_ = new QComboBox(fraAno);
    cboImpuesto_->setObjectName(QStringLiteral("cboImpuesto"));
    cboConcepto_ = new QComboBox(fraAno);
    cboConcepto_->setObjectName(QStringLiteral("cboConcepto"));
    auto* capaAno = new QGridLayout(fraAno);
    capaAno->addWidget(RotuloDe(QStringLiteral("Año:"), mskAno_), 0, 0);
    capaAno->addWidget(mskAno_, 0, 1);
    capaAno->addWidget(RotuloDe(QStringLiteral("Impuesto:"), cboImpuesto_), 0, 2);
    capaAno->addWidget(cboImpuesto_, 0, 3);
    capaAno->addWidget(RotuloDe(QStringLiteral("Concepto:"), cboConcepto_), 1, 0);
    capaAno->addWidget(cboConcepto_, 1, 1, 1, 3);
    capaAno->setColumnStretch(3, 1);

    auto* fraCalendario = new QGroupBox(QStringLiteral("Calendario"), this);
    fraCalendario->setObjectName(QStringLiteral("fraCalendario"));
    lblGrilla_ = new QLabel(fraCalendario);
    lblGrilla_->setObjectName(QStringLiteral("lblTituloCalendario"));
    lblGrilla_->setAlignment(Qt::AlignCenter);
    modelo_ = new ModeloRegistros(ColumnasCalendario(), this);
    dbgCalendario_ = new QTableView(fraCalendario);
    dbgCalendario_->setObjectName(QStringLiteral("dbgCalendario"));
    dbgCalendario_->setAccessibleName(QStringLiteral("Vencimientos"));
    dbgCalendario_->setModel(modelo_);
    GrillaSoloLectura(dbgCalendario_);
    dbgCalendario_->verticalHeader()->hide();
    auto* capaCal = new QVBoxLayout(fraCalendario);
    capaCal->addWidget(lblGrilla_);
    capaCal->addWidget(dbgCalendario_);

    cmdAyuda_ = new QPushButton(QStringLiteral("&Ayuda"), this);
    cmdAyuda_->setObjectName(QStringLiteral("cmdAyuda"));
    cmdSalir_ = new QPushButton(QStringLiteral("&Salir"), this);
    cmdSalir_->setObjectName(QStringLiteral("cmdSalir"));
    for (QPushButton* b : {cmdAyuda_, cmdSalir_})
        b->setAutoDefault(false);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdAyuda_);
    botones->addWidget(cmdSalir_);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(fraAno);
    capa->addWidget(fraCalendario, 1);
    capa->addLayout(botones);

    // The whole year and all ten digits show at once: the grid is as large as
    // twelve months of the widest dates, and the window grows past its
    // designed 600 x 387 when the font asks for more, never past what the
    // smallest supported screen leaves (there the grid would scroll).
    AnchoColumnas();
    const QSize grilla = TamanoGrilla();
    dbgCalendario_->setMinimumSize(grilla);
    capa->activate();
    const QSize natural = sizeHint().expandedTo(QSize(600, 387));
    const QSize tamano = natural.boundedTo(TamanoMaximoVentana());
    dbgCalendario_->setMinimumSize(grilla - (natural - tamano));
    setFixedSize(tamano);

    const auto ayudar = [] { ayuda().Abrir(ArchivoAyudaAplicacion(), ContextoAyuda); };
    connect(cmdAyuda_, &QPushButton::clicked, this, ayudar);
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::accept);
    // F1 opens the same help.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, ayudar);

    CargarImpuestos();
    CargarConceptos();
    connect(mskAno_, &QLineEdit::textChanged, this, &frmP140::Reaccionar);
    connect(cboImpuesto_, &QComboBox::currentIndexChanged, this, &frmP140::Reaccionar);
    connect(cboConcepto_, &QComboBox::currentIndexChanged, this, &frmP140::Reaccionar);
    // A selection made by the program reacts as the user's would.
    cboConcepto_->setCurrentIndex(0);
    Reaccionar();
    cboImpuesto_->setCurrentIndex(0);
    Reaccionar();
}

void frmP140::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!centrada_) {
        centrada_ = true;
        CentrarFormulario(parentWidget(), this);
    }
}

void frmP140::keyPressEvent(QKeyEvent* e) {
    // Esc is the help button of this window, not a way out.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdAyuda_->click();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmP140::CargarImpuestos() {
    cboImpuesto_->clear();
    for (const OpcionCalendario& o : ImpuestosCalendario())
        cboImpuesto_->addItem(o.texto, o.codigo);
}

void frmP140::CargarConceptos() {
    cboConcepto_->clear();
    for (const OpcionCalendario& o : ConceptosCalendario())
        cboConcepto_->addItem(o.texto, o.codigo);
}

void frmP140::Reaccionar() {
    if (mskAno_->digitos().size() == 4)
        ConsultarCalendario(mskAno_->digitos(), cboImpuesto_->currentData().toInt(),
                            cboConcepto_->currentData().toInt());
    else
        ConsultarCalendario(QStringLiteral("0"), 0, 0);
}

void frmP140::ConsultarCalendario(const QString& anio, int impuesto, int concepto) {
    PunteroOcupado espera;
    try {
        const int a = anio.toInt();
        if (a == 0 && impuesto == 0)
            modelo_->limpiar();   // no year: nothing to look up
        else
            modelo_->setRegistros(ConsultaCalendario(BD(), a, impuesto, concepto));
        // Every caption and column of the grid: no reset to the normal layout first.
        Disponer(impuesto, concepto);
    } catch (const ExcepcionBD& e) {
        PunteroNormal();
        // The previous year's or tax's rows must not stay under the new choice.
        modelo_->limpiar();
        MsgBox(QStringLiteral("Error: %1\r%2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar,
               Icono::Critico, windowTitle());
    }
}

void frmP140::SeteoGridNormal() {
    Disponer(0, 0);
}

void frmP140::Disponer(int impuesto, int concepto) {
    const DisposicionCalendario d = DisposicionPara(impuesto, concepto);
    lblGrilla_->setText(d.titulo);
    for (int c = 0; c < d.titulos.size(); ++c) {
        modelo_->setTitulo(c, d.titulos.at(c));
        dbgCalendario_->setColumnHidden(c, !d.visibles.at(c));
    }
}

void frmP140::AnchoColumnas() {
    const QFontMetrics fm = dbgCalendario_->fontMetrics();
    // The item's text margins on both sides, and a pixel to spare on each:
    // the columns are as narrow as their widest text, so the ten digits fit a
    // small screen.
    const int margen = 2 * (dbgCalendario_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) + 2;
    // The widest digit stands for every digit of a date.
    QChar ancha = QLatin1Char('0');
    for (char d = '1'; d <= '9'; ++d)
        if (fm.horizontalAdvance(QLatin1Char(d)) > fm.horizontalAdvance(ancha))
            ancha = QLatin1Char(d);
    const QString dia(2, ancha), anio(4, ancha);
    int mes = fm.horizontalAdvance(modelo_->headerData(0, Qt::Horizontal).toString());
    int fecha = 0;
    for (int m = 1; m <= 12; ++m) {
        mes = qMax(mes, fm.horizontalAdvance(AbreviaturaMes(m)));
        fecha = qMax(fecha, fm.horizontalAdvance(QStringLiteral("%1/%2/%3").arg(dia, AbreviaturaMes(m), anio)));
    }
    fecha = qMax(fecha, fm.horizontalAdvance(QStringLiteral("Vencimiento")));
    QHeaderView* h = dbgCalendario_->horizontalHeader();
    h->resizeSection(0, mes + margen);
    for (int c = 1; c < modelo_->columnCount(); ++c)
        h->resizeSection(c, fecha + margen);
}

QSize frmP140::TamanoGrilla() const {
    int ancho = 0;
    for (int c = 0; c < modelo_->columnCount(); ++c)
        ancho += dbgCalendario_->horizontalHeader()->sectionSize(c);
    const int marco = 2 * dbgCalendario_->frameWidth();
    const int alto = dbgCalendario_->horizontalHeader()->sizeHint().height() +
                     12 * dbgCalendario_->verticalHeader()->defaultSectionSize();
    return {ancho + marco, alto + marco};
}

QString frmP140::TituloGrilla() const {
    return lblGrilla_->text();
}
