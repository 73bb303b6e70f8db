/*
 * Maintains the agents' clients and providers, keyed by a CUIT typed in the top box or picked from
 * the grid below. Leaving the CUIT box checks the number and looks the row up. The address fields,
 * bound to DatosClienteProveedor through campos_, are then filled or cleared, and Agregar is
 * offered for a new CUIT, Modificar and Eliminar for a stored one. Leaving the street or locality
 * code looks it up. An unknown code is reset to 0 and opens the matching pick list, whose answer
 * ListasVentana delivers on activation. leido_ keeps the row as read, for the conflict check on
 * change. cuitBuscado_ remembers the last CUIT looked up. limpiando_ marks text set by code, and
 * buscando_ blocks re-entry into the look-up. The grid loads only once an activation sees the tag
 * "CP".
 */
#include "agents/frmp301.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Domicilios.h"
#include "core/inicio/Puntero.h"
#include "core/listas/ModeloRegistros.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPCalles.h"
#include "core/listas/frmPLocalidades.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"

namespace {

const QString Titulo = QStringLiteral("Clientes/Proveedores");
constexpr int ContextoVentana = 6;
constexpr int ContextoBoton = 19;
constexpr int ListaCalles = 0;
constexpr int ListaLocalidades = 1;

}  // namespace

frmp301::frmp301(QWidget* padre)
    : QDialog(padre), campos_([](std::function<bool()> falla, const QString& mensaje, QWidget* control) {
          // The field takes the focus without the red flash.
          return Regla{std::move(falla), SinPestana, mensaje, Icono::Ninguno, TituloAplicacion(), control, false};
      }) {
    setObjectName("frmp301");
    // CustomizeWindowHint with only WindowTitleHint drops the default title-bar buttons, so Salir
    // is the way to close the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* capa = new QVBoxLayout(this);

    // The CUIT is the row's key, looked up on leaving it; the name beside it is the row's first field.
    auto* arriba = new QWidget(this);
    // The mask holds 11 digits (2-8-1). digitos() gives them without dashes, and that string is
    // both the key and the look-up argument.
    MECuit_ = Mascara("MECuit", QStringLiteral("##-########-#"), arriba);
    MECuit_->setFixedWidth(110);
    QLabel* rotuloCuit = Rotulo(QStringLiteral("C.U.I.T.:"), MECuit_, arriba);
    QFont negrita = rotuloCuit->font();
    negrita.setBold(true);
    rotuloCuit->setFont(negrita);
    using D = DatosClienteProveedor;
    TablaCampos<D>& t = campos_;
    // The field table's grid layout is shared with the CUIT: the name's field sits at column 2,
    // and that column takes the spare width.
    QGridLayout* fila = t.Grilla(arriba);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(rotuloCuit, 0, 0);
    fila->addWidget(MECuit_, 0, 1);
    fila->setColumnStretch(2, 1);
    TxtRazon_ = t.Texto(arriba, Campo("TxtRazon", QString(), 0, 2).NombreAccesible(QStringLiteral("Razón Social"))
                                    .Requerido(QStringLiteral("Ingrese Nombre o Razón Social")),
                        // A client's or provider's name is stored as typed, a registered taxpayer's in capitals.
                        DeColumna("0719Con.cRazSoc").TalComoSeTipea(), Miembro(&D::razonSocial));
    capa->addWidget(arriba);

    auto* marco = new QGroupBox(QStringLiteral("Domicilio Legal/Fiscal"), this);
    marco->setObjectName("fraDomicilio");
    // Codes are shown as numbers (0 too) and read back as 0 when they are not one.
    const Formato<qlonglong> codigo{[](const qlonglong& v) { return QString::number(v); },
                                    [](const QString& v) { return LeerCodigo(v).value_or(0); }};
    // A street typed by hand without a name shows one blank.
    const Formato<QString> calle{[](const QString& v) { return v.isEmpty() ? QStringLiteral(" ") : v; },
                                 [](const QString& v) { return v; }};
    MECodCalle_ = t.Mascara(marco, Campo("MECodCalle", QStringLiteral("Calle:"), 0, 0), QStringLiteral("99999"),
                            Miembro(&D::codCalle, codigo));
    lblCalle_ = t.Texto(marco, Campo("lblCalle", QString(), 0, 2).Columnas(3)
                                   .NombreAccesible(QStringLiteral("Nombre de Calle"))
                                   .Requerido(QStringLiteral("Ingrese nombre de Calle")),
                        DeColumna("0719Con.cNomCalle"), Miembro(&D::nomCalle, calle));
    MENro_ = t.Mascara(marco, Campo("MENro", QStringLiteral("Nro:"), 1, 0), QStringLiteral("99999"),
                       Miembro(&D::nroDom, codigo));
    MEPiso_ = t.Mascara(marco, Campo("MEPiso", QStringLiteral("Piso:"), 1, 2), DeColumna("0719Con.cPisoDom"),
                        Miembro(&D::piso));
    MEDpto_ = t.Mascara(marco, Campo("MEDpto", QStringLiteral("Dpto.:"), 2, 0), DeColumna("0719Con.cDeptoDom"),
                        Miembro(&D::depto));
    TxtBarrio_ = t.Texto(marco, Campo("TxtBarrio", QStringLiteral("Barrio:"), 2, 2).Columnas(2),
                         DeColumna("0719Con.cBarrioDom"), Miembro(&D::barrio));
    // The rule fails when the code is empty, unreadable or not above zero. For example, a box left
    // as "0" stops the save with "Ingrese Código de Localidad".
    MELoca_ = t.Mascara(marco, Campo("MELoca", QStringLiteral("Localidad:"), 3, 0)
                                   .Comprueba({[](QWidget* c) { return LeerCodigo(TextoDe(c)).value_or(0) <= 0; },
                                               QStringLiteral("Ingrese Código de Localidad")}),
                        QStringLiteral("99999"), Miembro(&D::codLoc, codigo));
    // The locality's name, postal code and province are looked up from its code.
    LblLoca_ = t.Valor(marco, Campo("LblLoca", QString(), 3, 2).Columnas(3), 0);
    // These labels carry no member binding, so campos_ does not read them back. AbreLocalidad
    // fills them from the code.
    lblPostal_ = t.Valor(marco, Campo("lblPostal", QStringLiteral("C.P.:"), 4, 0), 0);
    LblProvincia_ = t.Valor(marco, Campo("LblProvincia", QStringLiteral("Provincia:"), 4, 2).Columnas(2), 0);
    capa->addWidget(marco);

    // The CUIT column is formatted through TextoDeValor. ElegirDeLista reads that formatted value
    // back as the key.
    modelo_ = new ModeloRegistros({{QStringLiteral("C.U.I.T."), QStringLiteral("nCuit"), TextoDeValor},
                                   {QStringLiteral("Razón Social"), QStringLiteral("cRazSoc")}},
                                  this);
    DBGrid1_ = Grilla("DBGrid1", modelo_, this);
    DBGrid1_->setAccessibleName(QStringLiteral("Clientes y proveedores"));
    // Enter and double-click both load the current row into the form.
    AlPulsarEnter(DBGrid1_, [this] { ElegirDeLista(); });
    connect(DBGrid1_, &QTableView::doubleClicked, this, [this] { ElegirDeLista(); });
    capa->addWidget(DBGrid1_, 1);

    CmdAgregar_ = Boton("CmdAgregar", QStringLiteral("&Agregar"), this);
    CmdModificar_ = Boton("CmdModificar", QStringLiteral("&Modificar"), this);
    CmdEliminar_ = Boton("CmdEliminar", QStringLiteral("&Eliminar"), this);
    CmdSalir_ = Boton("CmdSalir", QStringLiteral("&Salir"), this);
    CmdAyuda_ = Boton("CmdAyuda", QStringLiteral("&Ayuda"), this);
    capa->addLayout(FilaBotones({CmdAgregar_, CmdModificar_, CmdEliminar_, CmdSalir_, CmdAyuda_}, false));

    QWidget* orden[] = {MECuit_, TxtRazon_, MECodCalle_, lblCalle_, MENro_, MEPiso_, MEDpto_, TxtBarrio_, MELoca_,
                        DBGrid1_, CmdAgregar_, CmdModificar_, CmdEliminar_, CmdSalir_, CmdAyuda_};
    // Each widget is chained to the one before it: 15 widgets give 14 setTabOrder calls, in
    // reading order.
    for (size_t i = 1; i < std::size(orden); ++i) QWidget::setTabOrder(orden[i - 1], orden[i]);

    // Entering the CUIT box disables the three record buttons until the look-up on leaving decides
    // which apply.
    AlEntrar(MECuit_, [this] { DeshabilitaBotones(); });
    AlSalirDentro(MECuit_, [this] {
        QWidget* destino = QApplication::focusWidget();
        // Moving to Ayuda, Salir or the grid skips the look-up, so the user can leave, get help or
        // pick a row without the CUIT being rejected first.
        if (destino == CmdAyuda_ || destino == CmdSalir_ || destino == DBGrid1_) return;
        SalirCuit();
    });
    // Leaving towards Salir skips the look-up, so an unknown code does not open a list while the
    // window closes.
    AlSalirDentro(MECodCalle_, [this] { if (QApplication::focusWidget() != CmdSalir_) SalirCalle(); });
    AlSalirDentro(MELoca_, [this] { if (QApplication::focusWidget() != CmdSalir_) SalirLocalidad(); });
    connect(MECuit_, &QLineEdit::textChanged, this, [this] {
        // Only the user's typing forgets the last look-up. Text set by code under limpiando_ keeps
        // it, so a later leave still takes the quick path.
        if (!limpiando_) cuitBuscado_.clear();
    });

    // The street and locality lists open from their boxes' leave steps; their
    // answers come back on activation.
    listas_ = new ListasVentana(this);
    // The pick lists are numbered by the order they are added here: streets must be first and
    // localities second, to match ListaCalles (0) and ListaLocalidades (1).
    listas_->Agregar({.lista = QStringLiteral("frmPCalles"),
                      .mostrar = MostrarLista<frmPCalles>(),
                      .recibir = [this] { RecibirCalle(MECodCalle_, lblCalle_); }});
    listas_->Agregar({.lista = QStringLiteral("frmPLocalidades"),
                      .mostrar = MostrarLista<frmPLocalidades>(),
                      .recibir = [this] { RecibirLocalidad(MELoca_, LblLoca_, lblPostal_, LblProvincia_); }});

    AlPulsar(CmdAgregar_, [this] { Agregar(); });
    AlPulsar(CmdModificar_, [this] { Modificar(); });
    AlPulsar(CmdEliminar_, [this] { Eliminar(); });
    connect(CmdSalir_, &QPushButton::clicked, this, [this] { close(); });
    // F1 opens the window's own context; the button the list's.
    InstalarAyuda(this, ContextoVentana);
    connect(CmdAyuda_, &QPushButton::clicked, this, [] { ayuda().Abrir(ArchivoAyuda(), ContextoBoton); });
    InstalarEnterSiguiente(this);

    resize(520, 470);
    CentrarFormulario(parentWidget(), this);
    // Idle state: the address boxes and record buttons stay off until a CUIT look-up.
    DeshabilitaDomicilio();
    DeshabilitaBotones();
}

void frmp301::AlActivarse() {
    listas_->AlActivarse();
    // Without the tag "CP" the flag stays false, so CargarLista does nothing and the grid stays
    // empty.
    if (property("Tag").toString() != QLatin1String("CP")) return;
    clientesProveedores_ = true;
    setWindowTitle(Titulo);
    CargarLista();
}


void frmp301::CargarLista() {
    if (!clientesProveedores_) return;
    try {
        // Rows are filtered by the TipoClienteProveedor parameter. On a database error the message
        // shows the error's number and description.
        modelo_->Cargar(BD(), ConsultaClientesProveedores(), {TipoClienteProveedor});
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("Error %1\r%2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar, Icono::Critico,
               windowTitle());
    }
}

void frmp301::SalirCuit() {
    // buscando_ blocks a nested run while this one is still working. Fin's destructor clears it on
    // every return path, early returns included.
    if (buscando_) return;
    buscando_ = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{buscando_};
    // Same CUIT as the last look-up, with untouched text: the buttons come back from leido_ (a
    // stored row enables Modificar and Eliminar, no row enables Agregar), and what the user typed
    // in the fields stays.
    if (!cuitBuscado_.isEmpty() && MECuit_->digitos() == cuitBuscado_) {
        // The same CUIT as the last look-up: only the buttons entering the box disabled come back.
        CmdAgregar_->setEnabled(!leido_);
        CmdModificar_->setEnabled(leido_.has_value());
        CmdEliminar_->setEnabled(leido_.has_value());
        return;
    }
    // An empty box becomes "0", so it fails the zero check below with a message instead of passing
    // silently.
    if (MECuit_->digitos().isEmpty()) AsignarTextoMascara(MECuit_, QStringLiteral("0"));
    const QString cuit = MECuit_->digitos();
    const CuitCliente v = ValidaCuit(cuit);
    // Eleven zeros pass the check digit but are no taxpayer: refused as too short a number.
    if (v == CuitCliente::Corto || cuit.toLongLong() == 0) {
        RechazarControl(MECuit_, QStringLiteral("Ingrese Nro.Correcto"), TituloAplicacion(), Icono::Ninguno, false);
        return;
    }
    if (v == CuitCliente::DigitoErroneo) {
        RechazarControl(MECuit_, QStringLiteral("dígito erróneo"), TituloAplicacion(), Icono::Ninguno, false);
        return;
    }
    std::optional<DatosClienteProveedor> d;
    try {
        d = BuscarClienteProveedor(BD(), cuit);
    } catch (const ExcepcionBD& e) {
        // After a read failure cuitBuscado_ is not updated, so the next leave looks the CUIT up
        // again.
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return;
    }
    // leido_ is empty for a new CUIT. Modificar hands it to the save, and it is replaced by each
    // new look-up.
    leido_ = d;
    HabilitaDomicilio();
    if (!d) {
        CmdAgregar_->setEnabled(true);
        // A new CUIT starts from blank fields, ready for the user to type the client.
        LimpiaCampos();
    } else {
        MuestraContribuyente(*d);
        CmdModificar_->setEnabled(true);
        CmdEliminar_->setEnabled(true);
    }
    // Stored only after a look-up that reached the database, with the result already applied.
    cuitBuscado_ = cuit;
}

void frmp301::MuestraContribuyente(const DatosClienteProveedor& d) {
    // limpiando_ stays set while the fields are filled, so text changes made by code are not taken
    // as the user's typing.
    limpiando_ = true;
    campos_.Mostrar(d);
    // A locality no longer in the table leaves its three labels empty.
    LblLoca_->clear();
    lblPostal_->clear();
    LblProvincia_->clear();
    AbreLocalidad(d.codLoc);
    limpiando_ = false;
}

// Returns false only when the database answers that the code is missing. A read error counts as
// found, so SalirLocalidad leaves the code and opens no list.
bool frmp301::AbreLocalidad(qlonglong codigo) {
    std::optional<Localidad> l;
    try {
        l = BuscarLocalidad(BD(), codigo);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return true;   // not known missing: the code stays as typed
    }
    if (!l) return false;
    LblLoca_->setText(l->nombre);
    lblPostal_->setText(l->codPostal);
    LblProvincia_->setText(l->provincia);
    return true;
}

void frmp301::SalirCalle() {
    const auto codigo = LeerCodigo(MECodCalle_->text());
    if (!codigo) {
        // A street without code: its name is typed by hand.
        AsignarTextoMascara(MECodCalle_, QStringLiteral("0"));
        lblCalle_->setFocus();
        return;
    }
    std::optional<QString> nombre;
    try {
        nombre = BuscarCalle(BD(), *codigo);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return;
    }
    if (nombre) {
        // A known code fills the name and keeps the code as typed.
        lblCalle_->setText(*nombre);
        return;
    }
    // An unknown code is reset to 0 and the street list opens. Its answer arrives later through
    // RecibirCalle, and the focus waits on the name box meanwhile.
    AsignarTextoMascara(MECodCalle_, QStringLiteral("0"));
    listas_->Abrir(ListaCalles);
    lblCalle_->setFocus();
}

void frmp301::SalirLocalidad() {
    const auto codigo = LeerCodigo(MELoca_->text());
    // Example: code 123 that exists fills the three labels and stops here. An empty code, a 0, or
    // a code not stored is reset to 0 and opens the locality list.
    if (codigo && *codigo != 0 && AbreLocalidad(*codigo)) return;
    AsignarTextoMascara(MELoca_, QStringLiteral("0"));
    listas_->Abrir(ListaLocalidades);
}

void frmp301::ElegirDeLista() {
    const QModelIndex i = DBGrid1_->currentIndex();
    // The message covers both an empty grid and a grid without a current row.
    if (modelo_->rowCount() == 0 || !i.isValid()) {
        MsgBox(QStringLiteral("No Existen Contribuyentes"), Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
        MECuit_->setFocus();
        return;
    }
    // The row is read again by its CUIT, not taken from the grid, so the form shows what is stored
    // now.
    const QString cuit = TextoDeValor(modelo_->valor(i.row(), 0));
    std::optional<DatosClienteProveedor> d;
    try {
        d = BuscarClienteProveedor(BD(), cuit);
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("Error %1\r%2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar, Icono::Ninguno,
               windowTitle());
        return;
    }
    if (!d) {
        // Deleted by another user meanwhile: the list shows what is stored now.
        CargarLista();
        return;
    }
    // The CUIT is set under limpiando_ so its textChanged keeps quiet. cuitBuscado_ is then
    // cleared by hand, so leaving the box runs the full look-up, which sets leido_ and the buttons
    // for this row.
    limpiando_ = true;
    AsignarTextoMascara(MECuit_, cuit);
    limpiando_ = false;
    cuitBuscado_.clear();
    MuestraContribuyente(*d);
    HabilitaDomicilio();
    MECuit_->setFocus();
}

void frmp301::LimpiaCampos() {
    limpiando_ = true;
    campos_.Limpiar();
    limpiando_ = false;
}

// Unlike LimpiaCampos, this also clears the CUIT, leido_ and the last look-up, and turns the
// buttons off, leaving the form as at start.
void frmp301::LimpiarTodo() {
    limpiando_ = true;
    AsignarTextoMascara(MECuit_, QString());
    limpiando_ = false;
    LimpiaCampos();
    leido_.reset();
    cuitBuscado_.clear();
    DeshabilitaBotones();
}

void frmp301::HabilitaDomicilio() { EstadoDomicilio(true); }

void frmp301::DeshabilitaDomicilio() { EstadoDomicilio(false); }

void frmp301::EstadoDomicilio(bool habilitado) {
    // Only these four boxes follow the switch. The name, street name, number and neighbourhood
    // stay as they are.
    for (QWidget* w : std::initializer_list<QWidget*>{MECodCalle_, MEPiso_, MEDpto_, MELoca_}) w->setEnabled(habilitado);
}

void frmp301::DeshabilitaBotones() {
    for (QPushButton* b : {CmdAgregar_, CmdModificar_, CmdEliminar_}) b->setEnabled(false);
}

bool frmp301::ValidarTodo() { return campos_.Verificar(); }

// The CUIT is outside the field table, so it is copied in before campos_ reads the rest.
DatosClienteProveedor frmp301::DatosPantalla() const {
    DatosClienteProveedor d;
    d.cuit = MECuit_->digitos();
    campos_.Leer(d);
    return d;
}

Reintento frmp301::AnteFallo(const ExcepcionBD& e, const char* operacion) {
    // The busy pointer set around the save is put back before asking, so the question is not shown
    // under an hourglass. The answer tells the save whether to retry.
    PunteroNormal();
    return ResponderFalloBD(e, {windowTitle(), QStringLiteral(" (%1)").arg(QLatin1String(operacion)), {}});
}

void frmp301::Agregar() {
    if (!ValidarTodo()) return;
    ResultadoFilaLeida r;
    {
        PunteroOcupado espera;
        // No previous row (nullopt) marks an insert, and the failure callback decides whether to
        // retry.
        r = GrabarClienteProveedor(BD(), DatosPantalla(), std::nullopt,
                                   [this](const ExcepcionBD& e) { return AnteFallo(e, "AddNewPer"); });
    }
    // A client that was not written stays on screen, so the user can try again.
    if (r != ResultadoFilaLeida::Grabado) return;
    MsgBox(QStringLiteral("Alta Realizada"), Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
    // After a stored insert the form goes back to idle and the grid reloads, so the new client
    // appears there.
    LimpiarTodo();
    CargarLista();
    CmdSalir_->setFocus();
}

void frmp301::Modificar() {
    if (!ValidarTodo()) return;
    ResultadoFilaLeida r;
    DatosClienteProveedor comoQuedo;
    {
        PunteroOcupado espera;
        // leido_ lets the save detect that the row changed or vanished since it was read.
        // comoQuedo receives the row as stored.
        r = GrabarClienteProveedor(BD(), DatosPantalla(), leido_,
                                   [this](const ExcepcionBD& e) { return AnteFallo(e, "AddNewPer"); }, &comoQuedo);
    }
    if (r == ResultadoFilaLeida::EliminadoPorOtro) {
        MsgBox(QStringLiteral("Otro usuario eliminó este cliente: los cambios no se grabaron."), Botones::Aceptar,
               Icono::Exclamacion, windowTitle());
        // The form falls back to a new-client state: Agregar alone enabled, so the same data can
        // be added again.
        leido_.reset();
        DeshabilitaBotones();
        CmdAgregar_->setEnabled(true);
        CargarLista();
        return;
    }
    if (r != ResultadoFilaLeida::Grabado) return;
    // The next change is checked against what was just written, not against the old read.
    leido_ = comoQuedo;
    CargarLista();
    MsgBox(QStringLiteral("Modificación Realizada"), Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
    CmdSalir_->setFocus();
}

void frmp301::Eliminar() {
    bool eliminado;
    {
        PunteroOcupado espera;
        // The failure callback answers Abandonar, so a failed delete shows its error once and is
        // not retried.
        eliminado = EliminarClienteProveedor(BD(), MECuit_->digitos(), [this](const ExcepcionBD& e) {
            PunteroNormal();
            MsgBox(QStringLiteral("Error : %1\r%2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar,
                   Icono::Critico, windowTitle() + QStringLiteral(" (Eliminar)"));
            return Reintento::Abandonar;
        });
    }
    // Nothing was deleted: the client stays on screen.
    if (!eliminado) return;
    // The grid reloads before the form clears, so the deleted client is gone from both.
    CargarLista();
    LimpiarTodo();
    CmdSalir_->setFocus();
}
