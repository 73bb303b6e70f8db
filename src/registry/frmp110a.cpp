/*
 * The start-of-activities form, built on FormularioRegistro. It adds a header row (start date,
 * document, account and inscription numbers) and pages for the legal form and taxes, the
 * activities, and up to five partners. Most controls are bound to RegistroInicioActiv through
 * campos_; the tax list and the partner grid are read separately by ImpuestosMarcados and
 * SociosPantalla. CargarDatos fills everything for Cuit(), and ValidarFormulario runs the table's
 * checks with its own rules placed among them, then the date and partner checks. GrabarFormulario
 * writes four steps with the print description in one unit. cargando_ stops focus jumps during a
 * load, and destinoLocalidad_ tells a locality pick which box it is for.
 */
#include "registry/frmp110a.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/impresion/ImpresionFormulario.h"
#include "core/inicio/Puntero.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPLocalidades.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Mensaje.h"
#include "core/ventanas/Pestanas.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/CaracteresControl.h"
#include "platform/ui/Dialogos.h"
#include "registry/GrillaDomicilio.h"
#include "registry/ImpresionInicio.h"
#include "registry/SelectorActividades.h"

namespace {
constexpr int ContextoAyuda = 37;
// The number of partner rows. Building, clearing, loading, checking and reading all loop up to it,
// so loaded partners beyond five are not shown.
constexpr int CantidadSocios = 5;
const QString Error = QStringLiteral("Error");

// Surrounding spaces are ignored. An empty or non-numeric text gives no value: " 12 " gives 12,
// while "" and "12/3" give none.
std::optional<qlonglong> Entero(const QString& texto) {
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

// Items are added in the given order, with the integer code as item data, which currentData()
// returns later.
void LlenarLista(QComboBox* c, const QList<QPair<int, QString>>& items) {
    for (const auto& [dato, texto] : items)
        c->addItem(texto, dato);
}

QLineEdit* NumeroConDigito(const char* nombre, QWidget* padre) {
    // Seven digits and the "/" before the last.
    QLineEdit* t = Texto(nombre, SinColumna(8), padre);
    // Digits and the "/" the box shows before the check digit.
    AdmitirSolo(t, new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), t));
    return t;
}

// A number shown with "/" before its check digit, stored without it.
Enlace<RegistroInicioActiv> ConDigito(std::optional<qlonglong> RegistroInicioActiv::*miembro) {
    // A reading-only binding: boxes are filled by CargarDarDatos's hook instead. For example,
    // "123456/7" has its "/" removed, giving "1234567" and then 1234567. An empty box stores no
    // value.
    return {{}, [miembro](QWidget* c, RegistroInicioActiv& r) {
                r.*miembro = Entero(frmp110a::FormatearDigito(TextoDe(c), false));
            }};
}
}  // namespace

// The base receives the window name, title, the four page captions, the help context and the
// designed size.
frmp110a::frmp110a(QWidget* padre)
    : FormularioRegistro({"frmp110a", QStringLiteral("Iniciación de Actividades"),
                          {QStringLiteral("Domicilio"), QStringLiteral("Forma Jurídica e Impuestos"),
                           QStringLiteral("Actividades de la Empresa"), QStringLiteral("Componentes de la Sociedad")},
                          ContextoAyuda, QSize(609, 482)},
                         padre),
      campos_(FaltaRegistro) {
    PunteroOcupado espera;
    ConstruirEncabezado();
    ConstruirForma(pestanas_->pagina(PaginaForma));
    ConstruirActividades(pestanas_->pagina(PaginaActividades));
    ConstruirSocios(pestanas_->pagina(PaginaSocios));

    // The lists in their order, then their mirror tables for the print's query.
    LlenarLista(cbonForJuridica_, ListaFormasJuridicas());
    LlenarLista(cbonTipoDocum_, ListaTiposDocumento());
    try {
        for (const auto& [codigo, texto] : LeerImpuestosFormulario(BD())) {
            auto* item = new QListWidgetItem(texto, lstImpuesto_);
            item->setData(Qt::UserRole, codigo);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            impuestosOfrecidos_ << codigo;
        }
    } catch (const ExcepcionBD& e) {
        MostrarError(TextoErrorBD(e));
    }
    LlenarLista(cbonTipoIVA_, ListaTiposIva());
    // Each list's items are also written to its mirror table, with a retry prompt on failure.
    for (const auto& [tabla, items] : {std::pair{TablaTiposDocumento, ListaTiposDocumento()},
                                       std::pair{TablaTiposIva, ListaTiposIva()},
                                       std::pair{TablaFormasJuridicas, ListaFormasJuridicas()}})
        GrabarTablaEspejo(BD(), tabla, items,
                          PreguntarReintento({TituloAplicacion(), QStringLiteral(" (cboATabla)"), {}}));

    connect(cbonForJuridica_, &QComboBox::currentIndexChanged, this, [this] { CambioFormaJuridica(); });
    connect(lstImpuesto_, &QListWidget::itemChanged, this, [this](QListWidgetItem* i) { CambioImpuesto(lstImpuesto_->row(i)); });
    // Switching tabs reapplies the partner page's visibility, on top of the change of legal form.
    connect(pestanas_->barra(), &QTabBar::currentChanged, this, [this] { MostrarPaginaSocios(); });
    // Unticking empties the place. The place box and its caption are enabled only while the mark
    // is set.
    connect(chkLContab_, &QCheckBox::toggled, this, [this](bool si) {
        if (!si)
            txtcLugConta_->clear();
        lblLugar_->setEnabled(si);
        txtcLugConta_->setEnabled(si);
    });
    // Typing a place ticks the mark, and erasing it all unticks the mark.
    connect(txtcLugConta_, &QLineEdit::textEdited, this,
            [this](const QString& t) { chkLContab_->setChecked(!t.isEmpty()); });
    // A changed code drops the shown name until the code is looked up again on leave.
    connect(msknLocaRegCom_, &QLineEdit::textChanged, this, [this] { lblLocaRegCom_->clear(); });
    AlSalir(msknLocaRegCom_, [this] { if (QApplication::focusWidget() != cmdSalir_) SalirLocalidadRegistro(); });
    // On entry, the box drops its "/" and takes seven characters, so "123456/7" is shown as
    // "1234567" and selected to be typed over.
    AlEntrar(txtnCtaCte_, [this] {
        LimitarLargo(txtnCtaCte_, 7);
        txtnCtaCte_->setText(FormatearDigito(txtnCtaCte_->text(), false));
        SeleccionarTexto(txtnCtaCte_);
    });
    AlEntrar(txtnInscripcion_, [this] {
        LimitarLargo(txtnInscripcion_, 7);
        txtnInscripcion_->setText(FormatearDigito(txtnInscripcion_->text(), false));
        SeleccionarTexto(txtnInscripcion_);
    });
    // On leave, up to eight characters are allowed and the "/" goes back before the last digit.
    // Because the slashed text no longer reads as a number, only a one-character entry can be
    // refused here: "5" reads 5, which is below 10. An empty box passes.
    AlSalir(txtnCtaCte_, [this] { SalirNumeroConDigito(txtnCtaCte_, QStringLiteral("Cuenta corriente incorrecta.")); });
    AlSalir(txtnInscripcion_,
            [this] { SalirNumeroConDigito(txtnInscripcion_, QStringLiteral("Número de inscripción incorrecto.")); });
    // Leaving a date box towards Salir runs no check.
    for (CajaFecha* f : {fudfInicioAct_, fudfContSocial_, fudfInscRegCom_}) {
        f->SinRechazoHacia(cmdSalir_);
        AlSalir(f, [this, f] { if (QApplication::focusWidget() != cmdSalir_) SalirFecha(f); });
    }
    // An empty partner CUIT passes. Any other value must pass ValidarCuit, unless the focus is
    // going to Salir.
    for (CajaMascara* m : msknCuitSoc_)
        AlSalir(m, [this, m] {
            if (QApplication::focusWidget() == cmdSalir_ || m->digitos().isEmpty() || ValidarCuit(m->digitos()))
                return;
            RechazarControl(m, QStringLiteral("Cuit inválido."), Error);
        });
    // Before the list opens, the button is remembered and the registry box is named as the pick's
    // destination, which RecibirLocalidadElegida then follows.
    listas_->Agregar({.lista = QStringLiteral("frmPLocalidades"),
                      .boton = cmdSeleccionarLocaRegCom_,
                      .atajo = Qt::Key_R,
                      .antes =
                          [this] {
                              RecordarBoton(cmdSeleccionarLocaRegCom_);
                              destinoLocalidad_ = DestinoLocalidad::Registro;
                          },
                      .mostrar = MostrarLista<frmPLocalidades>()});
    // An error in the activities' rate shows the activities page.
    selector_->AlErrorAlicuota([this] { pestanas_->Seleccionar(PaginaActividades); });

    // The employee count stays disabled until the tax with employees is ticked, and the seal frame
    // stays hidden until the seal tax is ticked.
    lblQEmpl_->setEnabled(false);
    msknQEmpl_->setEnabled(false);
    FrmSello_->hide();
    Terminar();
    // Applied once for the list's first item, so the contract frame, registry frame and partner
    // page start as that form requires.
    CambioFormaJuridica();
    Mensaje(QString());
}

// The header row, bound to campos_ like the pages.
void frmp110a::ConstruirEncabezado() {
    using F = RegistroInicioActiv;
    TablaCampos<F>& t = campos_;
    auto* caja = new QWidget(this);
    t.Grilla(caja)->setContentsMargins(0, 0, 0, 0);
    fudfInicioAct_ = t.Fecha(caja, Campo("fudfInicioAct", QStringLiteral("Fecha Inicio:"), 0, 0)
                                       .Requerido(QStringLiteral("Falta fecha de inicio de actividades.")),
                             Miembro(&F::inicioAct));
    // The lists' items come with their mirror tables, once every page is built.
    cbonTipoDocum_ = t.Lista(caja, Campo("cbonTipoDocum", QStringLiteral("Documento:"), 0, 2)
                                       .Ayuda(QStringLiteral("Tipo de documento")),
                             {}, DatoDeLista(&F::tipoDocum));
    msknDocum_ = t.Mascara(caja, Campo("msknDocum", QString(), 0, 4).NombreAccesible(QStringLiteral("Número de documento")),
                           QStringLiteral("########"), CodigoOpcional(&F::docum));
    txtnCtaCte_ = t.Agregar(caja, Campo("txtnCtaCte", QStringLiteral("Cuenta Corriente:"), 1, 0),
                            NumeroConDigito("txtnCtaCte", caja), ConDigito(&F::ctaCte));
    txtnInscripcion_ = t.Agregar(caja, Campo("txtnInscripcion", QStringLiteral("Nro. Inscripción:"), 1, 2),
                                 NumeroConDigito("txtnInscripcion", caja), ConDigito(&F::inscripcion));
    // The base's layout is taken as vertical. The header is placed at position 1, after whatever
    // the base put first.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, caja);
    SeleccionarAlEntrar(msknDocum_);
}

void frmp110a::ConstruirForma(QWidget* pagina) {
    using F = RegistroInicioActiv;
    TablaCampos<F>& t = campos_;
    auto* g = new QGridLayout(pagina);
    auto* fraForma = new QGroupBox(QStringLiteral("Forma Jurídica de las Entidades"), pagina);
    cbonForJuridica_ = t.Lista(fraForma, Campo("cbonForJuridica", QStringLiteral("Forma Jurídica"), 0, 0), {},
                               DatoDeLista(&F::forJuridica));
    // Checks run in order: an empty or "000" count reads 0 and gets the first message.
    msknQLocales_ = t.Mascara(fraForma,
                              Campo("msknQLocales", QStringLiteral("Locales"), 0, 2).Pestana(PaginaForma)
                                  .Comprueba({[](QWidget* c) { return Entero(DigitosDeCaja(c)).value_or(0) == 0; },
                                              QStringLiteral("Falta cantidad de locales.")})
                                  .Comprueba({[](QWidget* c) { return Entero(DigitosDeCaja(c)).value_or(0) < 1; },
                                              QStringLiteral("Debe existir por lo menos un local.")}),
                              QStringLiteral("###"), DigitosDe(&F::qLocales));
    t.Grilla(fraForma)->setColumnStretch(1, 1);
    g->addWidget(fraForma, 0, 0, 1, 2);

    fraContrato_ = new QGroupBox(QStringLiteral("Contrato Social"), pagina);
    fudfContSocial_ = t.Fecha(fraContrato_, Campo("fudfContSocial", QStringLiteral("Fecha"), 0, 0), Miembro(&F::contSocial));
    msknAnoDura_ = t.Mascara(fraContrato_, Campo("msknAnoDura", QStringLiteral("Duración"), 0, 2), QStringLiteral("###"),
                             DigitosDe(&F::anoDura));
    // Day and month of the close, "dd/mm"; its caption spans two columns.
    const Enlace<F> cierre{{}, [](QWidget* c, F& f) {
                               const QString dm = DigitosDeCaja(c);
                               if (dm.size() != 4)
                                   return;
                               const QDate d = FechaCierre(dm.left(2).toInt() * 100 + dm.right(2).toInt());
                               if (d.isValid())
                                   f.cierreEjer = CodigoCierre(d);
                           }};
    fudcCierreEjer_ = t.Mascara(fraContrato_, Campo("fudcCierreEjer", QString(), 1, 2), QStringLiteral("##/##"), cierre);
    t.Grilla(fraContrato_)->addWidget(Rotulo(QStringLiteral("Cierre Ejercicio Comercial"), fudcCierreEjer_), 1, 0, 1, 2);
    g->addWidget(fraContrato_, 1, 0);

    fraRegistro_ = new QGroupBox(QStringLiteral("Inscripción en el Registro Público de Comercio"), pagina);
    fudfInscRegCom_ = t.Fecha(fraRegistro_, Campo("fudfInscRegCom", QStringLiteral("Fecha"), 0, 0),
                              Miembro(&F::fechaInscRegCom));
    txtcInscRegCom_ = t.Texto(fraRegistro_, Campo("txtcInscRegCom", QStringLiteral("Nº"), 0, 2).Columnas(2),
                              DeColumna("InicioActiv.cInscRegCom"), Miembro(&F::inscRegCom));
    msknLocaRegCom_ = t.Mascara(fraRegistro_, Campo("msknLocaRegCom", QStringLiteral("Localidad"), 1, 0),
                                QStringLiteral("#####"), DigitosDe(&F::locaRegCom));
    cmdSeleccionarLocaRegCom_ =
        BotonLista("cmdSeleccionarLocaRegCom", QStringLiteral("Seleccionar Localidad (Ctrl+R)"), fraRegistro_);
    t.Grilla(fraRegistro_)->addWidget(cmdSeleccionarLocaRegCom_, 1, 2);
    // Looked up from the registry's locality code.
    lblLocaRegCom_ = t.Valor(fraRegistro_, Campo("lblLocaRegCom", QString(), 1, 3).Columnas(2), 0);
    g->addWidget(fraRegistro_, 1, 1);

    auto* fraIva = new QGroupBox(QStringLiteral("Régimen ante el IVA"), pagina);
    cbonTipoIVA_ = t.Lista(fraIva, Campo("cbonTipoIVA", QStringLiteral("Régimen:"), 0, 0), {}, DatoDeLista(&F::tipoIva, 1));
    t.Grilla(fraIva)->setColumnStretch(1, 1);
    g->addWidget(fraIva, 2, 0);
    // A cleared list starts on its first item.
    for (const char* lista : {"cbonTipoDocum", "cbonForJuridica", "cbonTipoIVA"})
        t.AlLimpiar(lista, [](QWidget* c) { PonerIndice(c, 0); });

    auto* fraImpuestos = new QGroupBox(QStringLiteral("Impuestos"), pagina);
    QGridLayout* gm = t.Grilla(fraImpuestos);
    // The taxes ticked are rows of their own table, not of this row (ImpuestosMarcados).
    lstImpuesto_ = new QListWidget(fraImpuestos);
    lstImpuesto_->setObjectName(QStringLiteral("lstImpuesto"));
    lstImpuesto_->setAccessibleName(QStringLiteral("Impuestos"));
    // Every tax of the form in sight: the list is as large as its rows and never less.
    lstImpuesto_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    lstImpuesto_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Its caption is enabled with it.
    msknQEmpl_ = t.Mascara(fraImpuestos, Campo("msknQEmpl", QString(), 0, 2), QStringLiteral("####"),
                           DigitosDe(&F::qEmpl));
    lblQEmpl_ = Rotulo(QStringLiteral("Cantidad de Empleados"), msknQEmpl_);
    ConstruirMarcoSello(fraImpuestos);
    gm->addWidget(lstImpuesto_, 0, 0, 3, 1);
    gm->addWidget(lblQEmpl_, 0, 1);
    gm->addWidget(FrmSello_, 1, 1, 1, 2);
    g->addWidget(fraImpuestos, 2, 1, 2, 1);
    // Each of these boxes selects its text on entry, so typing replaces the value.
    for (QLineEdit* c : {static_cast<QLineEdit*>(msknQLocales_), static_cast<QLineEdit*>(msknAnoDura_),
                         static_cast<QLineEdit*>(msknQEmpl_), static_cast<QLineEdit*>(msknLocaRegCom_), txtcInscRegCom_,
                         static_cast<QLineEdit*>(fudfContSocial_), static_cast<QLineEdit*>(fudfInscRegCom_),
                         static_cast<QLineEdit*>(fudfInicioAct_), static_cast<QLineEdit*>(fudcCierreEjer_)})
        SeleccionarAlEntrar(c);
}

// The F2263 variant of the activity selector, with the accounting mark and place beneath it.
void frmp110a::ConstruirActividades(QWidget* pagina) {
    using F = RegistroInicioActiv;
    TablaCampos<F>& t = campos_;
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(0, 0, 0, 0);
    selector_ = new SelectorActividades(SelectorActividades::Variante::F2263, pagina);
    capa->addWidget(selector_, 1);
    auto* fraConta = new QWidget(pagina);
    chkLContab_ = t.Marca(fraConta, Campo("chkLContab", QString(), 0, 0), QStringLiteral("Lleva Contabilidad"),
                          Miembro(&F::lContab));
    // Its caption is enabled with it.
    txtcLugConta_ = t.Texto(fraConta,
                            Campo("txtcLugConta", QString(), 0, 2).Pestana(PaginaActividades)
                                .Comprueba({[this](QWidget* c) {
                                                return chkLContab_->isChecked() && TextoDe(c).trimmed().isEmpty();
                                            },
                                            QStringLiteral("Falta lugar donde lleva la contabilidad.")}),
                            DeColumna("InicioActiv.cLugConta"), Miembro(&F::lugConta));
    lblLugar_ = Rotulo(QStringLiteral("Lugar"), txtcLugConta_);
    t.Grilla(fraConta)->addWidget(lblLugar_, 0, 1);
    t.Grilla(fraConta)->setColumnStretch(2, 1);
    capa->addWidget(fraConta);
    // Both start disabled, because the mark starts unset.
    lblLugar_->setEnabled(false);
    txtcLugConta_->setEnabled(false);
}

// The partners are a grid of five like rows, read as a list (SociosPantalla): not fields of the form's row.
void frmp110a::ConstruirSocios(QWidget* pagina) {
    auto* marco = new QGroupBox(QStringLiteral("Componentes de la sociedad"), pagina);
    auto* capa = new QVBoxLayout(pagina);
    capa->addWidget(marco);
    capa->addStretch(1);
    auto* g = new QGridLayout(marco);
    const QStringList titulos{QStringLiteral("Apellido y Nombre"), QStringLiteral("C.U.I.T."), QStringLiteral("Función"),
                              QStringLiteral("Domicilio")};
    for (int c = 0; c < titulos.size(); ++c)
        g->addWidget(new QLabel(titulos.at(c), marco), 0, c);
    // One row per partner; each control keeps its array's name with its index.
    for (int i = 0; i < CantidadSocios; ++i) {
        QLineEdit* nombre = Texto("txtcAyNSoc", DeColumna("ContSocio.cAyNSoc"), marco);
        nombre->setToolTip(QStringLiteral("Apellido del integrante de la sociedad"));
        CajaMascara* cuit = Mascara("msknCuitSoc", QStringLiteral("##-########-#"), marco);
        QLineEdit* funcion = Texto("txtcFuncSoc", DeColumna("ContSocio.cFuncSoc"), marco);
        funcion->setToolTip(QStringLiteral("Función que cumple el integrante en la sociedad"));
        QLineEdit* domicilio = Texto("txtcDomiSoc", DeColumna("ContSocio.cDomiSoc"), marco);
        domicilio->setToolTip(QStringLiteral("Domicilio del Socio"));
        int c = 0;
        for (QLineEdit* w : {nombre, static_cast<QLineEdit*>(cuit), funcion, domicilio}) {
            w->setProperty("Index", i);
            w->setAccessibleName(titulos.at(c) + QStringLiteral(" %1").arg(i + 1));
            g->addWidget(w, i + 1, c++);
        }
        txtcAyNSoc_ << nombre;
        msknCuitSoc_ << cuit;
        txtcFuncSoc_ << funcion;
        txtcDomiSoc_ << domicilio;
    }
    g->setColumnStretch(3, 1);
}

// The category tree is loaded on the form's first activation.
void frmp110a::PrimeraActivacion() {
    selector_->CargarArbolCategorias(BD());
}

QWidget* frmp110a::FocoTrasContribuyente() { return mskCuit_; }

// After the taxpayer list the focus goes to the start date, and after the registry locality list
// to the IVA regime. Any other list is left to the base.
QWidget* frmp110a::FocoTrasLista(QToolButton* boton) {
    if (boton == cmdSeleccionar_)
        return fudfInicioAct_;
    if (boton == cmdSeleccionarLocaRegCom_)
        return cbonTipoIVA_;
    return FormularioRegistro::FocoTrasLista(boton);
}

void frmp110a::RecibirLocalidadElegida() {
    // Only once a locality list was opened, for the box it was opened for.
    if (destinoLocalidad_ == DestinoLocalidad::Registro)
        RecibirLocalidad(msknLocaRegCom_, lblLocaRegCom_, nullptr, nullptr);
    else if (destinoLocalidad_ == DestinoLocalidad::Real)
        FormularioRegistro::RecibirLocalidadElegida();
}

// With insertar, "1234567" becomes "123456/7". Without it, "123456/7" becomes "1234567" again, and
// a text whose second-to-last character is not "/" is returned as it is. Texts shorter than two
// characters are never changed.
QString frmp110a::FormatearDigito(const QString& texto, bool insertar) {
    if (texto.size() < 2)
        return texto;
    if (insertar)
        return texto.left(texto.size() - 1) + u'/' + texto.right(1);
    QString t = texto;
    if (t.at(t.size() - 2) == u'/')
        t.remove(t.size() - 2, 1);
    return t;
}

void frmp110a::SalirNumeroConDigito(QLineEdit* caja, const QString& mensaje) {
    LimitarLargo(caja, 8);
    caja->setText(FormatearDigito(caja->text(), true));
    const auto n = Entero(caja->text());
    if (n && *n < 10 && QApplication::focusWidget() != cmdSalir_) {
        RechazarControl(caja, mensaje, windowTitle());
    }
}

// Emptying the registry date also clears its number and locality code.
void frmp110a::SalirFecha(CajaFecha* f) {
    // A text the box cannot read is refused by the box itself.
    if (f == fudfInscRegCom_ && f->estaVacia()) {
        txtcInscRegCom_->clear();
        AsignarTextoMascara(msknLocaRegCom_, QString());
    }
}

// The first item from DatosLocalidad is the name. An empty name, whether from an unknown or an
// empty code, clears the code. The label takes the name either way.
void frmp110a::SalirLocalidadRegistro() {
    const QString nombre = DatosLocalidad(msknLocaRegCom_->digitos()).at(0);
    if (nombre.isEmpty())
        AsignarTextoMascara(msknLocaRegCom_, QString());
    lblLocaRegCom_->setText(nombre);
}

// Code 1 disables the contract and registry frames and clears their boxes and every partner row.
// Any other code enables both frames.
void frmp110a::CambioFormaJuridica() {
    const bool sociedad = cbonForJuridica_->currentData().toInt() != 1;
    fraContrato_->setEnabled(sociedad);
    fraRegistro_->setEnabled(sociedad);
    if (!sociedad) {
        fudfContSocial_->vaciar();
        fudfInscRegCom_->vaciar();
        for (CajaMascara* m : {msknAnoDura_, fudcCierreEjer_, msknLocaRegCom_})
            AsignarTextoMascara(m, QString());
        txtcInscRegCom_->clear();
        lblLocaRegCom_->clear();
        LimpiarSocios();
    }
    MostrarPaginaSocios();
}

void frmp110a::MostrarPaginaSocios() {
    // "1 - Unipersonal" has no partners: its page shows nothing.
    const bool sociedad = cbonForJuridica_->currentData().toInt() != 1;
    // Only the page's direct children are shown or hidden; the page itself stays in the tab bar.
    for (QWidget* w : pestanas_->pagina(PaginaSocios)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        w->setVisible(sociedad);
}

// The tax with employees switches the count box. The focus jumps there only when a user ticks it,
// not during a load, and unticking empties the count. The seal frame follows the seal tax after
// any item changes.
void frmp110a::CambioImpuesto(int fila) {
    QListWidgetItem* item = lstImpuesto_->item(fila);
    if (!item)
        return;
    if (item->data(Qt::UserRole).toInt() == ImpuestoConEmpleados) {
        const bool marcado = item->checkState() == Qt::Checked;
        lblQEmpl_->setEnabled(marcado);
        msknQEmpl_->setEnabled(marcado);
        if (marcado && !cargando_)
            msknQEmpl_->setFocus();
        if (!marcado)
            AsignarTextoMascara(msknQEmpl_, QString());
    }
    const bool sellos = ImpuestoMarcado(ImpuestoSellos);
    FrmSello_->setVisible(sellos);
    if (sellos)
        VeoValorSello();
}

// The first item with the code decides. A code the list does not offer counts as unticked.
bool frmp110a::ImpuestoMarcado(int codigo) const {
    for (int i = 0; i < lstImpuesto_->count(); ++i)
        if (lstImpuesto_->item(i)->data(Qt::UserRole).toInt() == codigo)
            return lstImpuesto_->item(i)->checkState() == Qt::Checked;
    return false;
}

QList<int> frmp110a::ImpuestosMarcados() const {
    QList<int> m;
    for (int i = 0; i < lstImpuesto_->count(); ++i)
        if (lstImpuesto_->item(i)->checkState() == Qt::Checked)
            m << lstImpuesto_->item(i)->data(Qt::UserRole).toInt();
    return m;
}

void frmp110a::LimpiarSocios() {
    for (int i = 0; i < CantidadSocios; ++i) {
        txtcAyNSoc_.at(i)->clear();
        AsignarTextoMascara(msknCuitSoc_.at(i), QString());
        txtcFuncSoc_.at(i)->clear();
        txtcDomiSoc_.at(i)->clear();
    }
}

// Unticking each tax fires itemChanged, so the employee box is disabled and emptied and the seal
// frame is hidden along the way.
void frmp110a::LimpiarPropio() {
    campos_.Limpiar();
    for (int i = 0; i < lstImpuesto_->count(); ++i)
        lstImpuesto_->item(i)->setCheckState(Qt::Unchecked);
    LimpiarSocios();
    selector_->LimpiarFilas();
}

// A form without a CUIT loads nothing. The rest is cleared while the CUIT is kept, and cargando_
// keeps CambioImpuesto from moving the focus.
void frmp110a::CargarDatos() {
    const QString cuit = Cuit();
    if (cuit.isEmpty())
        return;
    LimpiaFormulario(false);
    cargando_ = true;
    try {
        // Taxes by code: a code the list does not offer is passed over.
        for (int codigo : LeerImpuestosContribuyente(BD(), cuit))
            for (int i = 0; i < lstImpuesto_->count(); ++i)
                if (lstImpuesto_->item(i)->data(Qt::UserRole).toInt() == codigo)
                    lstImpuesto_->item(i)->setCheckState(Qt::Checked);
        // The hook handles three boxes itself and returns false for the rest, so those are loaded
        // as usual. The stored close code is shown as "ddMM", for example 3112 as "3112". The
        // inscription number gets its "/", and a 0 is shown empty. The account number gets its "/"
        // too, so 1234567 becomes "123456/7".
        CargarPorNombre(LeerFilaInicioActiv(BD(), cuit), [this](QWidget* w, const QVariant& v) {
            if (w == fudcCierreEjer_) {
                const QDate d = FechaCierre(v.toInt());
                AsignarTextoMascara(fudcCierreEjer_, d.isValid() ? d.toString(QStringLiteral("ddMM")) : QString());
                return true;
            }
            if (w == txtnInscripcion_) {
                const QString t = FormatearDigito(TextoDeValor(v), true);
                txtnInscripcion_->setText(t == QLatin1String("0") ? QString() : t);
                return true;
            }
            if (w == txtnCtaCte_) {
                txtnCtaCte_->setText(FormatearDigito(TextoDeValor(v), true));
                return true;
            }
            return false;
        });
        // The registry locality's name is looked up only when a code was loaded.
        if (!msknLocaRegCom_->digitos().isEmpty())
            lblLocaRegCom_->setText(DatosLocalidad(msknLocaRegCom_->digitos()).at(0));
        selector_->CargarActividades(BD(), cuit);
        const QList<SocioInicio> socios = LeerSocios(BD(), cuit);
        for (int i = 0; i < socios.size() && i < CantidadSocios; ++i) {
            txtcAyNSoc_.at(i)->setText(socios.at(i).nombre);
            AsignarTextoMascara(msknCuitSoc_.at(i), socios.at(i).cuit);
            txtcFuncSoc_.at(i)->setText(socios.at(i).funcion);
            txtcDomiSoc_.at(i)->setText(socios.at(i).domicilio);
        }
    } catch (const ExcepcionBD& e) {
        MostrarError(TextoErrorBD(e));
    }
    // Set from the loaded mark directly, whether or not its toggle signal fired during the load.
    lblLugar_->setEnabled(chkLContab_->isChecked());
    txtcLugConta_->setEnabled(chkLContab_->isChecked());
    cargando_ = false;
    HabilitarImpresion(false);
}

// Passes when the tax with employees is unticked. Otherwise the count must read above zero, so
// empty or "0000" fails.
bool frmp110a::ValidarEmpleados() const {
    if (!ImpuestoMarcado(ImpuestoConEmpleados))
        return true;
    const auto n = Entero(msknQEmpl_->digitos());
    return n && *n > 0;
}

// One non-empty code in any row is enough.
bool frmp110a::SinActividades() const {
    for (int i = 0; i < SelectorActividades::CantidadFilas; ++i)
        if (!selector_->msknCodRubro(i)->digitos().isEmpty())
            return false;
    return true;
}

// Returns the first row with one to three of its four boxes filled. For example, a name and a CUIT
// make 2, so that row is returned. Empty rows and full rows pass, and -1 means none is partial.
int frmp110a::SocioIncompleto() const {
    for (int i = 0; i < CantidadSocios; ++i) {
        const int llenos = int(!txtcAyNSoc_.at(i)->text().trimmed().isEmpty()) +
                           int(!msknCuitSoc_.at(i)->digitos().isEmpty()) +
                           int(!txtcFuncSoc_.at(i)->text().trimmed().isEmpty()) +
                           int(!txtcDomiSoc_.at(i)->text().trimmed().isEmpty());
        if (llenos > 0 && llenos < 4)
            return i;
    }
    return -1;
}

bool frmp110a::ValidarFormulario() {
    const auto mostrar = [this](int p) { pestanas_->Seleccionar(p); };
    try {
        // The taxpayer first; the frame's domicile, with the activities between its two boxes, after the start date.
        QList<std::pair<const char*, Regla>> propias{
            {"", FaltaRegistro([this] { return Cuit().isEmpty(); }, QStringLiteral("Contribuyente no seleccionado."),
                               mskCuit_)}};
        const auto enPagina = [](Regla r, int pagina) {
            r.pestana = pagina;
            return r;
        };
        const Regla actividades = enPagina(AvisoRegistro([this] { return SinActividades(); },
                                                         QStringLiteral("Falta ingresar alguna actividad."),
                                                         selector_->msknCodRubro(0)),
                                           PaginaActividades);
        // Every domicile rule is placed at the start date, with the activities rule placed among
        // them at the street name.
        for (const Regla& r : domicilio_.Reglas({{"txtcNomCalleR", actividades}}))
            propias.append({"fudfInicioAct", r});
        // The taxes, the employees, the agent's kind and the document come after every field.
        propias.append({"txtcLugConta", enPagina(FaltaRegistro([this] { return ImpuestosMarcados().isEmpty(); },
                                                               QStringLiteral("Impuesto(s) no seleccionado(s)."),
                                                               lstImpuesto_),
                                                 PaginaForma)});
        propias.append({"txtcLugConta", enPagina(FaltaRegistro([this] { return !ValidarEmpleados(); },
                                                               QStringLiteral("Cantidad de empleados debe ser mayor que cero."),
                                                               msknQEmpl_),
                                                 PaginaForma)});
        // A kind nobody chose is not stored.
        propias.append({"txtcLugConta",
                        enPagina(FaltaRegistro([this] { return ImpuestoMarcado(ImpuestoSellos) && !TipoSelloElegido(); },
                                               QStringLiteral("Falta tipo de agente Zeroze."), OptSello_.value(0)),
                                 PaginaForma)});
        // Only the legal form with code 1 needs a document, and then only an empty or unreadable
        // number fails.
        propias.append({"txtcLugConta",
                        FaltaRegistro([this] {
                            return cbonForJuridica_->currentData().toInt() == 1 && !Entero(msknDocum_->digitos());
                        }, QStringLiteral("Falta número de documento."), msknDocum_)});
        if (!campos_.Verificar(propias, mostrar))
            return false;

        // The two date checks both run: two messages may follow each other.
        bool valido = true;
        // daysTo is negative when the other date is after the start date: a contract on 10 March
        // with a start on 1 March gives -9 and is refused. The same day gives 0 and passes.
        const QDate inicio = fudfInicioAct_->fecha();
        const auto fallar = [&](const QString& texto, QWidget* campo) {
            mostrar(PaginaForma);
            RechazarControl(campo, texto, Error);
            valido = false;
        };
        const QDate contrato = fudfContSocial_->fecha();
        if (contrato.isValid() && contrato.daysTo(inicio) < 0)
            fallar(QStringLiteral("Fecha de contrato social debe ser anterior\ra la fecha de inicio de actividad."),
                   fudfContSocial_);
        const QDate registro = fudfInscRegCom_->fecha();
        // The registry checks run only when its date is given, and only the first of their three
        // problems is reported.
        if (registro.isValid()) {
            const auto locReg = Entero(msknLocaRegCom_->digitos());
            if (registro.daysTo(inicio) < 0)
                fallar(QStringLiteral("Fecha de Inscripción en el Registro Público debe ser anterior\ra la fecha de "
                                      "inicio de actividad."),
                       fudfInscRegCom_);
            else if (txtcInscRegCom_->text().trimmed().isEmpty())
                fallar(QStringLiteral("Falta Número de Inscripción en el Registro Público."), txtcInscRegCom_);
            else if (!locReg || *locReg == 0)
                fallar(QStringLiteral("Falta localidad del Registro Público."), msknLocaRegCom_);
        }
        if (!valido)
            return false;
        // Partners are checked only after every field and date check has passed.
        const int socio = SocioIncompleto();
        if (socio >= 0) {
            mostrar(PaginaSocios);
            RechazarControl(txtcAyNSoc_.at(socio), QStringLiteral("Socio con datos incompletos."), Error);
            return false;
        }
        return true;
    } catch (const ExcepcionBD& e) {
        // An unexpected failure never lets the save go on.
        MostrarError(TextoErrorBD(e));
        return false;
    }
}

// The CUIT and the base's domicile are set first, then the table fields are read over the rest.
RegistroInicioActiv frmp110a::RegistroPantalla() const {
    RegistroInicioActiv r;
    r.cuit = Cuit();
    r.real = DomicilioPantalla();
    campos_.Leer(r);
    return r;
}

// All five rows are returned, empty ones included.
QList<SocioInicio> frmp110a::SociosPantalla() const {
    QList<SocioInicio> s;
    for (int i = 0; i < CantidadSocios; ++i)
        s.append({txtcAyNSoc_.at(i)->text(), msknCuitSoc_.at(i)->digitos(), txtcFuncSoc_.at(i)->text(),
                  txtcDomiSoc_.at(i)->text()});
    return s;
}

bool frmp110a::GrabarFormulario() {
    const QString cuit = Cuit();
    // The four steps and the print's proof in one unit: the print needs all four.
    return GrabarComoImprime(
        {{"GrabarInicioActiv", [&] { GrabarInicioActiv(BD(), RegistroPantalla(), {}); }},
         {"Grabar0719Det",
          [&] {
              // A seal agent kind is passed only while the seal tax is ticked.
              Grabar0719Det(BD(), cuit, selector_->ActividadesUsadas(),
                            ImpuestoMarcado(ImpuestoSellos) ? TipoSelloElegido() : std::nullopt, {},
                            selector_->ActividadesNoMostradas());
          }},
         {"GrabarContSocio", [&] { GrabarContSocio(BD(), cuit, SociosPantalla(), {}); }},
         {"GrabarContribImpuesto",
          [&] { GrabarContribImpuesto(BD(), cuit, ImpuestosMarcados(), impuestosOfrecidos_, {}); }}},
        [&](BaseDatos& bd) { return DescripcionImpresion2263(bd, cuit, SociosPantalla(), windowTitle()); });
}

// The print description is built from the saved rows for Cuit(), together with the partners as
// currently shown.
void frmp110a::ImprimirFormulario() {
    ImprimirConEstado([this] { return DescripcionImpresion2263(BD(), Cuit(), SociosPantalla(), windowTitle()); },
                      QStringLiteral("«Imprimir»"));
}
