/*
 * Runs the "Altas y Bajas de Actividades" screen: a VAT-regime page, a grid of one row per tax
 * (tick, movement, date) with an employees box and a stamp-agent frame, and an activity grid.
 * Loading a taxpayer fills the ticks, the InicioActiv fields and the activities, and remembers the
 * employee count. Validation, saving and printing all read the screen through ImpuestosPantalla,
 * ActividadesPantalla and RegistroPantalla, and the print reuses the movements flag left by the
 * last save. The parallel lists chkImpuesto_, cboAltaBaja_, fudAltaBaja_ and codigos_ share one
 * index per tax row, so every per-row lookup goes through FilaImpuesto.
 */
#include "registry/frmP110b.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/impresion/ImpresionFormulario.h"
#include "core/inicio/Puntero.h"
#include "core/listas/SeleccionPortapapeles.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/Mensaje.h"
#include "core/ventanas/Pestanas.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/Portapapeles.h"
#include "platform/ui/Reloj.h"
#include "registry/GrillaDomicilio.h"
#include "registry/ImpresionAltasBajas.h"
#include "registry/InicioActividades.h"
#include "registry/SelectorActividades.h"

namespace {
constexpr int ContextoAyuda = 36;
const QString Error = QStringLiteral("Error");

// Tags a control with a name and an "Index" property; RecibirPropio relies on that property to
// find which grid row holds the focus.
void Indice(QWidget* w, const char* nombre, int i) {
    w->setObjectName(QString::fromLatin1(nombre));
    w->setProperty("Index", i);
}
}  // namespace

frmP110b::frmP110b(QWidget* padre)
    : FormularioRegistro({"frmP110b", QStringLiteral("Altas y Bajas de Actividades"),
                          {QStringLiteral("Domicilio"), QStringLiteral("Impuestos"),
                           QStringLiteral("Actividades de la Empresa")},
                          ContextoAyuda, QSize(622, 464)},
                         padre),
      campos_(FaltaRegistro) {
    // Keeps the busy cursor for the whole construction, including the database reads and the
    // mirror-table writes.
    PunteroOcupado espera;
    QWidget* pagina = pestanas_->pagina(PaginaImpuestos);
    auto* capa = new QVBoxLayout(pagina);
    auto* fraIva = new QGroupBox(QStringLiteral("Régimen ante el IVA"), pagina);
    // Its items come with its mirror table, once every page is built; a cleared list starts on the first.
    cbonTipoIVA_ = campos_.Lista(fraIva, Campo("cbonTipoIVA", QStringLiteral("Régimen:"), 0, 0), {},
                                 DatoDeLista(&RegistroAltasBajas::tipoIva, 1));
    campos_.AlLimpiar("cbonTipoIVA", [](QWidget* c) { PonerIndice(c, 0); });
    campos_.Grilla(fraIva)->setColumnStretch(1, 1);
    capa->addWidget(fraIva);
    auto* fraImpuestos = new QGroupBox(QStringLiteral("Impuestos"), pagina);
    capa->addWidget(fraImpuestos, 1);
    CargaImpuestos(fraImpuestos);

    auto* paginaActividades = pestanas_->pagina(PaginaActividades);
    auto* ca = new QVBoxLayout(paginaActividades);
    ca->setContentsMargins(0, 0, 0, 0);
    selector_ = new SelectorActividades(SelectorActividades::Variante::F2267, paginaActividades);
    ca->addWidget(selector_, 1);

    // The regime list gets its items only now, after every page is built; each item's data is the
    // regime code.
    for (const auto& [codigo, texto] : ListaTiposIva())
        cbonTipoIVA_->addItem(texto, codigo);
    // Writes the three lookup lists to their mirror tables; on a database failure the user is
    // asked whether to retry.
    for (const auto& [tabla, items] : {std::pair{TablaTiposIva, ListaTiposIva()},
                                       std::pair{TablaAltaBaja, ListaAltaBaja()},
                                       std::pair{TablaAltaBajaAct, ListaAltaBajaAct()}})
        GrabarTablaEspejo(BD(), tabla, items,
                          PreguntarReintento({TituloAplicacion(), QStringLiteral(" (cboATabla)"), {}}));

    for (int i = 0; i < cboAltaBaja_.size(); ++i)
        connect(cboAltaBaja_.at(i), &QComboBox::currentIndexChanged, this, [this, i] { CambioMovimiento(i); });
    Terminar();
    Mensaje(QString());
}

// The taxes are a grid of like rows, one per tax read (ImpuestosPantalla): only the employees box is a field of the row.
void frmP110b::CargaImpuestos(QWidget* marco) {
    // Row 0 holds the column headings, so tax i sits on grid row i + 1.
    QGridLayout* g = campos_.Grilla(marco);
    g->addWidget(new QLabel(QStringLiteral("Movimiento"), marco), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Fecha"), marco), 0, 2);
    QList<QPair<int, QString>> impuestos;
    try {
        impuestos = LeerImpuestos(BD());
    } catch (const ExcepcionBD& e) {
        MostrarError(TextoErrorBD(e));
    }
    // The employees box sits beside the row of tax 2 (beside the first row without it).
    int filaEmpleados = 1;
    // For example, four taxes with the employee tax at index 2 put the employees box on row 3,
    // beside that tax.
    for (int i = 0; i < impuestos.size(); ++i)
        if (impuestos.at(i).first == ImpuestoConEmpleados)
            filaEmpleados = i + 1;
    msknQEmpl_ = campos_.Mascara(marco,
                                 Campo("msknQEmpl", QString(), filaEmpleados, 4).Pestana(PaginaImpuestos)
                                     .Comprueba({[this](QWidget*) { return !ValidaEmpleados(); },
                                                 QStringLiteral("Cantidad de empleados debe ser mayor que cero.")}),
                                 QStringLiteral("####"), DigitosDe(&RegistroAltasBajas::qEmpl));
    lblEmpleados_ = Rotulo(QStringLiteral("Empleados"), msknQEmpl_, marco);
    Indice(lblEmpleados_, "lblForma", 5);
    g->addWidget(lblEmpleados_, filaEmpleados, 3);
    SeleccionarAlEntrar(msknQEmpl_);
    QWidget* anterior = cbonTipoIVA_;
    for (int i = 0; i < impuestos.size(); ++i) {
        const auto& [codigo, descripcion] = impuestos.at(i);
        auto* chk = new QCheckBox(descripcion, marco);
        Indice(chk, "chkImpuesto", i);
        // Not for the keyboard: the focus passes on, a mouse click ticks it.
        chk->setFocusPolicy(Qt::NoFocus);
        auto* cbo = new QComboBox(marco);
        Indice(cbo, "cboAltaBaja", i);
        for (const auto& [dato, texto] : ListaAltaBaja())
            cbo->addItem(texto, dato);
        // Selects by position, so this relies on ListaAltaBaja's items being in the order of the
        // Movimiento values that MovimientoDe reads back from the item data.
        cbo->setCurrentIndex(int(Movimiento::Ninguno));
        auto* fud = new CajaFecha(marco);
        Indice(fud, "fudAltaBaja", i);
        fud->setFecha(reloj().Hoy());
        SeleccionarAlEntrar(fud);
        g->addWidget(chk, i + 1, 0);
        g->addWidget(cbo, i + 1, 1);
        g->addWidget(fud, i + 1, 2);
        QWidget::setTabOrder(anterior, cbo);
        QWidget::setTabOrder(cbo, fud);
        anterior = fud;
        if (codigo == ImpuestoConEmpleados) {
            // The employees box follows the row of tax 2 when tabbing.
            QWidget::setTabOrder(fud, msknQEmpl_);
            anterior = msknQEmpl_;
        }
        chkImpuesto_ << chk;
        cboAltaBaja_ << cbo;
        fudAltaBaja_ << fud;
        codigos_ << codigo;
    }
    // The stamp frame starts at row 1 in column 5 and spans at least four rows: with two taxes it
    // still spans four, with six it spans six.
    g->addWidget(ConstruirMarcoSello(marco), 1, 5, std::max<int>(4, impuestos.size()), 1);
    g->setColumnStretch(0, 1);
    // Stretches the row after the last tax so the rows stay packed at the top.
    g->setRowStretch(int(impuestos.size()) + 1, 1);
    // Disabled until the employee tax gets an "Alta" or is loaded as ticked.
    lblEmpleados_->setEnabled(false);
    msknQEmpl_->setEnabled(false);
}

// Loads the category tree on the first activation instead of in the constructor.
void frmP110b::PrimeraActivacion() { selector_->CargarArbolCategorias(BD()); }

QWidget* frmP110b::FocoTrasLista(QToolButton* boton) {
    // After the street list answers, the focus goes to the real domicile's street code box.
    if (boton == cmdSeleccionar_)
        return msknCodCalleR_;
    return FormularioRegistro::FocoTrasLista(boton);
}

// Returns -1 when the tax has no row; every caller checks for a negative result before indexing.
int frmP110b::FilaImpuesto(int codigo) const { return int(codigos_.indexOf(codigo)); }

Movimiento frmP110b::MovimientoDe(int fila) const {
    // Reads the movement from the item data, not from the position.
    return static_cast<Movimiento>(cboAltaBaja_.at(fila)->currentData().toInt());
}

void frmP110b::CambioMovimiento(int fila) {
    // A selection the program sets runs these reactions as the user's does.
    const int codigo = codigos_.at(fila);
    if (codigo == ImpuestoConEmpleados) {
        const bool alta = MovimientoDe(fila) == Movimiento::Alta;
        lblEmpleados_->setEnabled(alta);
        msknQEmpl_->setEnabled(alta);
        // Switching to "Alta" puts back the count remembered at load; any other movement empties
        // the box. For example, 12 loaded employees, then "Baja", then "Alta" shows 12 again.
        AsignarTextoMascara(msknQEmpl_, alta ? QString::number(empleadosRecordados_) : QString());
    } else if (codigo == ImpuestoSellos) {
        // Any movement change on the stamp row, "Ninguno" included, shows the stamp frame and
        // refreshes its value.
        FrmSello_->show();
        VeoValorSello();
    }
}

// Setting the index it already has would emit no currentIndexChanged, so in that case the
// reactions are called directly. Either way they run once.
void frmP110b::PonerSinMovimiento(int fila) {
    QComboBox* c = cboAltaBaja_.at(fila);
    if (c->currentIndex() == int(Movimiento::Ninguno))
        CambioMovimiento(fila);
    else
        c->setCurrentIndex(int(Movimiento::Ninguno));
}

void frmP110b::LimpiarPropio() {
    campos_.Limpiar();
    for (CajaFecha* f : fudAltaBaja_)
        f->setFecha(reloj().Hoy());
    for (QCheckBox* k : chkImpuesto_)
        k->setChecked(false);
    // Every masked box enabled again, the grid's locked codes too.
    selector_->LimpiarFilas();
    for (int i = 0; i < cboAltaBaja_.size(); ++i)
        PonerSinMovimiento(i);
    // Without an employee row, PonerSinMovimiento never reaches the employees box, so it is
    // disabled here.
    if (FilaImpuesto(ImpuestoConEmpleados) < 0) {
        lblEmpleados_->setEnabled(false);
        msknQEmpl_->setEnabled(false);
    }
}

void frmP110b::CargarDatos() {
    const QString cuit = Cuit();
    if (cuit.isEmpty())
        return;
    LimpiaFormulario(false);
    // Held true while the controls are filled and cleared at the end of the load.
    cargando_ = true;
    // The taxes by code; a failed read ends this step without a message.
    try {
        const QList<int> registrados = LeerImpuestosContribuyente(BD(), cuit);
        for (int codigo : registrados)
            if (const int fila = FilaImpuesto(codigo); fila >= 0)
                chkImpuesto_.at(fila)->setChecked(true);
        // With no registered taxes the stamp frame keeps the visibility the clearing left it.
        if (!registrados.isEmpty()) {
            const int sellos = FilaImpuesto(ImpuestoSellos);
            FrmSello_->setVisible(sellos >= 0 && chkImpuesto_.at(sellos)->isChecked());
        }
    } catch (const ExcepcionBD&) {
    }
    const int empleados = FilaImpuesto(ImpuestoConEmpleados);
    const bool conEmpleados = empleados >= 0 && chkImpuesto_.at(empleados)->isChecked();
    lblEmpleados_->setEnabled(conEmpleados);
    msknQEmpl_->setEnabled(conEmpleados);
    {
        PunteroOcupado espera;
        try {
            CargarPorNombre(LeerFilaInicioActiv(BD(), cuit));
        } catch (const ExcepcionBD&) {
            // Controls whose value could not be read keep their cleared value.
        }
    }
    // The count to put back on a later "Alta"; an empty or unreadable box gives 0.
    empleadosRecordados_ = int(LeerCodigo(msknQEmpl_->digitos()).value_or(0));
    try {
        selector_->CargarActividades(BD(), cuit);
    } catch (const ExcepcionBD& e) {
        // An activities read error is shown, but the load still finishes.
        MostrarError(TextoErrorBD(e));
    }
    cargando_ = false;
    // Printing waits for a save, since the print depends on what that save leaves behind.
    HabilitarImpresion(false);
}

bool frmP110b::ValidaEmpleados() const {
    const int fila = FilaImpuesto(ImpuestoConEmpleados);
    // Only an "Alta" on the employee tax needs employees. Then an empty box or "0" fails and "5"
    // passes.
    if (fila < 0 || MovimientoDe(fila) != Movimiento::Alta)
        return true;
    const auto n = LeerCodigo(msknQEmpl_->digitos());
    return n && *n > 0;
}

bool frmP110b::ValidarFormulario() {
    // The taxpayer and the frame's domicile come before the form's own fields.
    QList<std::pair<const char*, Regla>> propias{
        {"", FaltaRegistro([this] { return !LeerCodigo(Cuit()); }, QStringLiteral("Contribuyente no seleccionado."),
                           mskCuit_)}};
    for (const Regla& r : domicilio_.Reglas())
        propias.append({"", r});
    // Stamp duty added without a kind: there is nothing to store.
    const int sellos = FilaImpuesto(ImpuestoSellos);
    // Fails only when the stamp tax has an "Alta" and no agent kind is chosen. The rule carries
    // the taxes page, so Verificar's callback switches to that page.
    Regla sello = FaltaRegistro(
        [this, sellos] { return sellos >= 0 && MovimientoDe(sellos) == Movimiento::Alta && !TipoSelloElegido(); },
        QStringLiteral("Falta tipo de agente Zeroze."), OptSello_.value(0));
    sello.pestana = PaginaImpuestos;
    // Keyed to "msknQEmpl", so it is checked together with the employees box's own rule.
    propias.append({"msknQEmpl", sello});
    return campos_.Verificar(propias, [this](int p) { pestanas_->Seleccionar(p); });
}

RegistroAltasBajas frmP110b::RegistroPantalla() const {
    RegistroAltasBajas d;
    d.cuit = Cuit();
    d.real = DomicilioPantalla();
    // Leaves the CUIT and domicile set above untouched; Leer fills only the form's own fields.
    campos_.Leer(d);
    return d;
}

QList<MovimientoImpuesto> frmP110b::ImpuestosPantalla() const {
    QList<MovimientoImpuesto> l;
    // Every tax row is listed, ticked or not and whatever its movement, with its description taken
    // from the tick's text.
    for (int i = 0; i < codigos_.size(); ++i)
        l.append({codigos_.at(i), chkImpuesto_.at(i)->text(), chkImpuesto_.at(i)->isChecked(), MovimientoDe(i),
                  fudAltaBaja_.at(i)->fecha()});
    return l;
}

QList<MovimientoActividad> frmP110b::ActividadesPantalla() const {
    QList<MovimientoActividad> l;
    for (int i = 0; i < SelectorActividades::CantidadFilas; ++i) {
        const auto codigo = LeerCodigo(selector_->msknCodRubro(i)->digitos());
        if (!codigo)
            continue;   // a movement on a row without code is nothing
        // An unreadable rate is sent as 0.0.
        l.append({*codigo, SelectorActividades::LeerAlicuota(selector_->txtAlicuota(i)->text()).value_or(0.0),
                  static_cast<Movimiento>(selector_->cboAltaBajaAct(i)->currentData().toInt()),
                  selector_->fudAltaBajaAct(i)->fecha()});
    }
    return l;
}

bool frmP110b::GrabarFormulario() {
    const QString cuit = Cuit();
    std::optional<int> tipoSello;
    // The stamp kind sent is: the chosen kind on "Alta", 0 on "Baja", and nothing on "Ninguno" or
    // when there is no stamp row.
    if (const int s = FilaImpuesto(ImpuestoSellos); s >= 0) {
        if (MovimientoDe(s) == Movimiento::Alta)
            tipoSello = TipoSelloElegido();
        else if (MovimientoDe(s) == Movimiento::Baja)
            tipoSello = 0;
    }
    bool conMovimientos = false;
    QList<bool> marcas;
    // The three steps and the print's proof in one unit: the print needs all three.
    const bool grabado = GrabarComoImprime(
        {{"GrabarInicioActiv", [&] { GrabarInicioActiv2267(BD(), RegistroPantalla(), {}); }},
         {"GrabarRubros", [&] { GrabarRubros(BD(), cuit, ActividadesPantalla(), &conMovimientos, {}); }},
         {"GrabarContribImpuesto",
          [&] { GrabarContribImpuesto2267(BD(), cuit, ImpuestosPantalla(), tipoSello, &marcas, {}); }}},
        [&](BaseDatos&) { return DescripcionImpresion2267(Pantalla(conMovimientos), windowTitle()); });
    if (!grabado)
        return false;
    conMovimientos_ = conMovimientos;
    // The ticks follow the committed rows only.
    cargando_ = true;
    // Bounded by both sizes, so a shorter or longer marks list touches only the rows both have.
    for (int i = 0; i < marcas.size() && i < chkImpuesto_.size(); ++i)
        chkImpuesto_.at(i)->setChecked(marcas.at(i));
    cargando_ = false;
    return true;
}

PantallaAltasBajas frmP110b::Pantalla(bool conMovimientos) const {
    PantallaAltasBajas p;
    p.cuit = Cuit();
    p.impuestos = ImpuestosPantalla();
    p.actividades = ActividadesPantalla();
    p.conMovimientos = conMovimientos;
    // Drops the first four characters of the shown regime text, keeping only the text that follows
    // the code prefix.
    p.regimen = cbonTipoIVA_->currentText().mid(4);
    p.descripcionSello = VeoDescSello();
    return p;
}

void frmP110b::ImprimirFormulario() {
    ImprimirConEstado(
        [this] {
            // Uses the flag of the last successful save, not a fresh one.
            return DescripcionImpresion2267(Pantalla(conMovimientos_), windowTitle());
        },
        QStringLiteral("«Imprimir» «frmP110b»"));
}

void frmP110b::RecibirPropio() {
    // An activity answer goes only into the grid row that has the focus, with
    // its code box open, and only for an activity of the catalogue no other
    // row holds; anything else stays on the clipboard.
    QWidget* foco = QApplication::focusWidget();
    if (!foco || !selector_->isAncestorOf(foco) || !foco->property("Index").isValid())
        return;
    const int fila = foco->property("Index").toInt();
    // Rejects a row index outside the grid or a row whose code box is disabled.
    if (fila < 0 || fila >= SelectorActividades::CantidadFilas || !selector_->msknCodRubro(fila)->isEnabledTo(selector_))
        return;
    const auto campos =
        SeleccionPortapapeles::Separar(Portapapeles::Texto(), SeleccionPortapapeles::EtiquetaRubro, 2);
    if (!campos)
        return;
    const auto codigo = LeerCodigo(campos->at(0));
    if (!codigo || !selector_->AsignarRubro(*codigo, fila))
        return;
    // The clipboard is cleared only once the activity has been placed in the row.
    Portapapeles::Limpiar();
}
