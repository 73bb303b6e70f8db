/*
 * Edits one direct-taxpayer return, form SI2201, for a CUIT and a period across five tabs: data,
 * up to kRenglonesActividad activity rows, the withholding and perception annexes, and the totals.
 * The campos_ table binds most boxes to BoletaDirecta fields for showing, reading, clearing and
 * checking, while the activity grid and the computed totals are handled by hand. Leaving the CUIT
 * box looks up the taxpayer. Once a period is also given, CargarForma loads the row, the
 * activities and the annexes with silencio_ raised, then recomputes the totals and locks the
 * period. Actualizar validates the return, checks that every field fits the printed forms, and
 * saves it. Every print reads the stored return back and refuses it when its annexes changed, when
 * its lines are missing or, with the screen, when the screen differs from what is stored.
 */
#include "direct_return/frmp210a.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/impresion/ImpresionFormulario.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/ImporteRegional.h"
#include "core/ayudantes/Importes.h"
#include "core/ayudantes/Periodos.h"
#include "core/calendario/Calendario.h"
#include "core/inicio/Puntero.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/CabeceraPeriodo.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Mensaje.h"
#include "core/ventanas/Pestanas.h"
#include "core/ventanas/SinEscape.h"
#include "core/ventanas/Validacion.h"
#include "direct_return/BarraEstadoDirecto.h"
#include "direct_return/EstimacionAtraso.h"
#include "direct_return/MarcosDirecto.h"
#include "direct_return/PestanaAnexo.h"
#include "direct_return/VolantePago.h"
#include "direct_return/mod210a.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/DialogosArchivo.h"
#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Reloj.h"

namespace {

constexpr int ContextoAyuda = 5;
// These indices follow the order of the tab titles given to Pestanas.
constexpr int PaginaDatos = 0, PaginaActividades = 1, PaginaRetenciones = 2, PaginaPercepciones = 3, PaginaTotales = 4;
// The number the system gives a value of the wrong type (a date read from an empty box).
constexpr int ErrorTipos = 13;
// The window's size, 9,270 x 6,705 twips (15 twips to a pixel).
constexpr int AnchoVentana = 9270 / 15, AltoVentana = 6705 / 15;

// A keystroke typed into a box (not Enter, Tab or Escape) marks the return as changed.
class TeclaCambia : public QObject {
public:
    // Parented to the box, so it is freed with it.
    TeclaCambia(QWidget* caja, QPushButton* grabar) : QObject(caja), grabar_(grabar) { caja->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            // Only keys that produce text count; Enter, Tab, Backtab and Escape move or close and
            // change nothing.
            const bool tecleo = !k->text().isEmpty() && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter
                                && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab && k->key() != Qt::Key_Escape;
            // Control combinations such as a copy leave the save button as it is.
            if (tecleo && !(k->modifiers() & Qt::ControlModifier))
                grabar_->setEnabled(true);
        }
        // Returning false lets the box still receive the key.
        return false;
    }

private:
    QPushButton* grabar_;
};

// Runs the estimate when the mouse enters a print button.
class AlPasarRaton : public QObject {
public:
    // Parented to the button and filtering its own events, so it lives exactly as long as the
    // button.
    AlPasarRaton(QWidget* boton, std::function<void()> paso) : QObject(boton), paso_(std::move(paso)) {
        boton->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Enter)
            paso_();
        // The Enter event continues to the button unchanged.
        return false;
    }

private:
    std::function<void()> paso_;
};

// Stores a position on the widget as the dynamic property "Index".
void Indice(QWidget* w, int i) { w->setProperty("Index", i); }

// A right-aligned label, so the amounts line up on their decimals.
QLabel* EtiquetaImporte(const char* nombre, QWidget* padre) {
    QLabel* l = Etiqueta(nombre, padre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// An amount in the regional form ("1.234,56"); a text that is no number reads 0.
const Formato<Importe> ImporteEnTexto{[](const Importe& v) { return TextoImporteRegional(v); },
                                      [](const QString& t) { return LeerImporteRegional(t).value_or(Importe()); }};

// A number as the box shows it while being typed: no thousands symbols.
QString NumeroPlano(Importe v) { return TextoANumero(TextoImporteRegional(v, 4)); }

}   // namespace

frmp210a::frmp210a(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      campos_([this](std::function<bool()> falla, const QString& mensaje, QWidget* control) {
          // Every check the table builds becomes a rule with no tab, a critical icon, this
          // window's title and the control to focus.
          return Regla{std::move(falla), SinPestana, mensaje, Icono::Critico, windowTitle(), control};
      }) {
    // The busy pointer lasts for the whole construction.
    PunteroOcupado espera;
    TipoSelloFiltro() = 0;
    setObjectName(QStringLiteral("frmp210a"));
    setWindowTitle(QStringLiteral("Formulario SI2201"));
    auto* capa = new QVBoxLayout(this);

    // The taxpayer strip.
    cabecera_ = CabeceraPeriodo::EnMarco("fraContribuyente", this);
    QGroupBox* fraContribuyente = cabecera_->marco;
    mskCuit_ = cabecera_->msknCuit;
    mskCuit_->setObjectName(QStringLiteral("mskCuit"));
    cmdSeleccionar_ = cabecera_->cmdSeleccionar;
    lblContribuyente_ = cabecera_->lblcRazSoc;
    lblContribuyente_->setObjectName(QStringLiteral("lblContribuyente"));
    mskAno_ = cabecera_->mskAno;
    mskMes_ = cabecera_->mskMes;
    for (QLabel* l : fraContribuyente->findChildren<QLabel*>()) {
        // Tags the captions of the CUIT, year and month boxes as 0, 1 and 2 in lblCabecera_, so
        // that BloquearPeriodo and AlCambiarPestana can enable each caption with its box.
        const int i = l->buddy() == mskCuit_ ? 0 : l->buddy() == mskAno_ ? 1 : l->buddy() == mskMes_ ? 2 : -1;
        if (i < 0)
            continue;
        l->setObjectName(QStringLiteral("lbl"));
        Indice(l, i);
        lblCabecera_[i] = l;
    }
    capa->addWidget(fraContribuyente);

    pestanas_ = new Pestanas(this, "TabStrip",
                             {QStringLiteral("Datos"), QStringLiteral("Actividades o Rubros"), QStringLiteral("Retenciones"),
                              QStringLiteral("Percepciones"), QStringLiteral("Totales")},
                             "fra210");
    capa->addWidget(pestanas_->barra());
    capa->addWidget(pestanas_->pilaPaginas(), 1);

    // "Datos": domicile, kind of return, cheque, payment.
    QWidget* datos = pestanas_->pagina(PaginaDatos);
    auto* gDatos = new QGridLayout(datos);
    domicilio_ = ConstruirMarcoDomicilio(datos);
    gDatos->addWidget(domicilio_.marco, 0, 0, 1, 2);
    using B = BoletaDirecta;
    TablaCampos<B>& t = campos_;
    auto* fraDDJJ = new QGroupBox(QStringLiteral("DDJJ"), datos);
    fraDDJJ->setObjectName(QStringLiteral("fraDDJJ"));
    // The kind of return: one button shows each value; clearing keeps the kind chosen.
    const auto ddjj = [&](int i, const QString& texto) {
        // Each button checks itself when the row's original flag matches it. Only the Original
        // button (i 0) reads back, because Rectificativa is simply its complement.
        auto* o = t.Agregar(fraDDJJ, Campo("optDDJJ", QString(), i, 0), new QRadioButton(texto, fraDDJJ),
                            Enlace<B>{[i](QWidget* c, const B& b) {
                                          if (b.original == (i == 0))
                                              static_cast<QRadioButton*>(c)->setChecked(true);
                                      },
                                      i == 0 ? [](QWidget* c, B& b) { b.original = static_cast<QRadioButton*>(c)->isChecked(); }
                                             : std::function<void(QWidget*, B&)>{}});
        Indice(o, i);
        return o;
    };
    optOriginal_ = ddjj(0, QStringLiteral("Original"));
    optRectificativa_ = ddjj(1, QStringLiteral("Rectificativa"));
    // A no-op clear, so clearing the form leaves the kind chosen untouched.
    t.AlLimpiar("optDDJJ", [](QWidget*) {});
    // A new form starts as Original.
    optOriginal_->setChecked(true);
    gDatos->addWidget(fraDDJJ, 1, 0);
    // An empty cheque box is saved as Null, as the stored row reads back; a row without one leaves the box as it is.
    const MarcoCheque cheque = CamposCheque(t, datos,
                                            Enlace<B>{[](QWidget* c, const B& b) {
                                                          if (b.cheque)
                                                              PonerTexto(c, *b.cheque);
                                                      },
                                                      [](QWidget* c, B& b) {
                                                          const QString n = NumeroChequeDe(c);
                                                          b.cheque = n.isEmpty() ? std::nullopt : std::optional(n);
                                                      }},
                                            &B::fechaCheque, &B::banco, &B::localidadBanco,
                                            {DeColumna("0719Bol.cBanco"), DeColumna("0719Bol.cLocaBco")});
    mskNroCheque_ = cheque.mskNroCheque;
    fudFechaCheque_ = cheque.fudFechaCheque;
    txtBanco_ = cheque.txtBanco;
    txtLocaBanco_ = cheque.txtLocaBanco;
    gDatos->addWidget(cheque.marco, 1, 1);
    auto* fraPago = new QGroupBox(QStringLiteral("Pago"), datos);
    fraPago->setObjectName(QStringLiteral("fraPago"));
    // The due date is required; a save with it invalid is refused with this message on the Datos
    // tab.
    fudVencimiento_ = t.Fecha(fraPago, Campo("fudVencimiento", QStringLiteral("Vencimiento:"), 0, 0).Pestana(PaginaDatos)
                                           .Requerido(QStringLiteral("Fecha de Vencimiento inválida.")),
                              Miembro(&B::vencimiento));
    // A date box holding text that is no date would be stored empty.
    fudPago_ = t.Fecha(fraPago, Campo("fudPago", QStringLiteral("Fecha Pago:"), 0, 2).Pestana(PaginaDatos).Comprueba(
                                    {[](QWidget* c) { return !static_cast<CajaFecha*>(c)->esValidaOVacia(); },
                                     QStringLiteral("Fecha de Pago inválida.")}),
                       Miembro(&B::pago));
    gDatos->addWidget(fraPago, 2, 0, 1, 2);

    // "Actividades o Rubros": ten rows in a scrolled panel, a grid of boxes over the return's lines (not its row's fields).
    auto* vActividades = new QVBoxLayout(pestanas_->pagina(PaginaActividades));
    auto* desplazable = Desplazable(pestanas_->pagina(PaginaActividades));
    desplazable->setAccessibleName(QStringLiteral("Actividades o Rubros"));
    desplazable->verticalScrollBar()->setObjectName(QStringLiteral("vsbRubros"));
    desplazable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    picRubros_ = new QWidget;
    picRubros_->setObjectName(QStringLiteral("picRubros"));
    auto* gr = new QGridLayout(picRubros_);
    const QStringList titulos{QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Monto Imp."),
                              QStringLiteral("Alicuota"), QStringLiteral("Impuesto")};
    // Row 0 of the grid holds the headings, so activity i sits in grid row i + 1.
    for (int c = 0; c < titulos.size(); ++c)
        gr->addWidget(new QLabel(titulos[c], picRubros_), 0, c);
    for (int i = 0; i < kRenglonesActividad; ++i) {
        Renglon& r = renglones_[i];
        r.codigo = Etiqueta("lblnCodRubro", picRubros_);
        r.nombre = Etiqueta("lblcNomRubro", picRubros_);
        r.monto = Monto("txtMonto", picRubros_);
        r.alicuota = Monto("txtAlicuota", picRubros_);
        r.impuesto = EtiquetaImporte("lblImpuesto", picRubros_);
        for (QWidget* w : {static_cast<QWidget*>(r.codigo), static_cast<QWidget*>(r.nombre), static_cast<QWidget*>(r.monto),
                           static_cast<QWidget*>(r.alicuota), static_cast<QWidget*>(r.impuesto)})
            Indice(w, i);
        // The accessible names count rows from 1, as the field names in CabeEnLosFormularios do.
        r.monto->setAccessibleName(QStringLiteral("Monto Imp. %1").arg(i + 1));
        r.alicuota->setAccessibleName(QStringLiteral("Alicuota %1").arg(i + 1));
        gr->addWidget(r.codigo, i + 1, 0);
        gr->addWidget(r.nombre, i + 1, 1);
        gr->addWidget(r.monto, i + 1, 2);
        gr->addWidget(r.alicuota, i + 1, 3);
        gr->addWidget(r.impuesto, i + 1, 4);
    }
    // Only the description column stretches; the amount columns keep their widths.
    gr->setColumnStretch(1, 1);
    desplazable->setWidget(picRubros_);
    vActividades->addWidget(desplazable);
    // A return stored without its lines: the rows are only proposed, beside what it stored.
    lblSinRenglones_ = Etiqueta("lblSinRenglones", pestanas_->pagina(PaginaActividades));
    lblSinRenglones_->setWordWrap(true);
    lblSinRenglones_->hide();
    vActividades->addWidget(lblSinRenglones_);

    // "Retenciones" and "Percepciones": the annexes of the suffered withholdings and perceptions.
    for (PestanaAnexo*& anexo : anexos_) {
        // anexos_[0] is always the withholdings annex and anexos_[1] the perceptions annex;
        // CabeEnLosFormularios relies on this order.
        const TipoAnexo tipo = &anexo == &anexos_[0] ? TipoAnexo::Retencion : TipoAnexo::Percepcion;
        anexo = new PestanaAnexo(pestanas_->pagina(tipo == TipoAnexo::Retencion ? PaginaRetenciones : PaginaPercepciones),
                                 tipo,
                                 {.cuit = [this] { return Cuit(); },
                                  .periodo = [this] { return Periodo(); },
                                  .mensaje = [this](const QString& t, int panel) { MostrarMensaje(t, panel); },
                                  .alCambiar = [this] { CalcularTotales(); }});
        // The annex pointer is captured by value, so each import button imports into its own
        // annex.
        AlPulsar(anexo->cmdImportar(), [this, a = anexo] { ImportarAnexo(a); });
    }

    // "Totales": the captions in the first column, the values lined up in the third.
    QWidget* totales = pestanas_->pagina(PaginaTotales);
    QGridLayout* gt = t.Grilla(totales);
    int fila = 0;
    // A computed total the row does not keep.
    const auto linea = [&](const QString& rotulo, QWidget* control) {
        QLabel* r = Rotulo(rotulo, control);
        gt->addWidget(r, fila, 0);
        gt->addWidget(control, fila++, 2);
        return r;
    };
    // A field of the row in the third column (the fund's base in the second, beside its value), its caption in the first.
    const auto caption = [&](const QString& rotulo, QWidget* control, int columna) {
        // For column 2 the row advances at once. For column 1, the fund's base, it does not, so
        // the next value shares the row: txtFSP goes in row r, column 1, then lblFondoSP goes in
        // row r, column 2, and its empty caption advances the row.
        gt->addWidget(Rotulo(rotulo, control), fila, 0);
        if (columna == 2)
            ++fila;
    };
    const auto monto = [&](const char* nombre, const QString& rotulo, Enlace<B> e, int columna = 2) {
        CajaImporte* c = t.Monto(totales, Campo(nombre, QString(), fila, columna), std::move(e));
        caption(rotulo, c, columna);
        return c;
    };
    const auto valor = [&](const char* nombre, const QString& rotulo, Enlace<B> e) {
        QLabel* l = t.Agregar(totales, Campo(nombre, QString(), fila, 2), EtiquetaImporte(nombre, totales), std::move(e));
        if (!rotulo.isEmpty())
            caption(rotulo, l, 2);
        else
            ++fila;
        return l;
    };
    // The typed amounts show their sign in colour; the computed ones are read back as the save stores them.
    const auto tipeado = [this](Importe B::*m) {
        // Typed amounts are shown through MostrarImporte, with colour, and read back from their
        // text.
        return Enlace<B>{[this, m](QWidget* c, const B& b) { MostrarImporte(c, b.*m); },
                         [m](QWidget* c, B& b) { b.*m = ImporteEnTexto.deTexto(TextoDe(c)); }};
    };
    const auto calculado = [](Importe B::*m) {
        // Computed amounts have no show function, so loading a row leaves them for CalcularTotales
        // to fill; a save still reads their text into the row.
        return Enlace<B>{{}, [m](QWidget* c, B& b) { b.*m = ImporteEnTexto.deTexto(TextoDe(c)); }};
    };
    lblIngresos_ = EtiquetaImporte("lblIngresos", totales);
    linea(QStringLiteral("Total impuesto sobre Ingresos Brutos:"), lblIngresos_);
    // The additional is both shown from the row and read back from it, as regional text.
    lblAdicional_ = valor("lblAdicional", QStringLiteral("Adicional 10%-Ley 3565:"), Miembro(&B::adicional, ImporteEnTexto));
    txtPagoACuenta_ = monto("txtPagoACuenta", QStringLiteral("Pagos a Cuenta:"), tipeado(&B::pagosACuenta));
    txtSaldoAnterior_ = monto("txtSaldoAnterior", QStringLiteral("Menos Saldo anterior a favor:"), tipeado(&B::saldoAnterior));
    lblRetenciones_ = EtiquetaImporte("lblRetenciones", totales);
    linea(QStringLiteral("Menos Retenciones:"), lblRetenciones_);
    lblPercepciones_ = valor("lblPercepciones", QStringLiteral("Menos Percepciones:"), calculado(&B::percepciones));
    lblSaldo_ = EtiquetaImporte("lblSaldo", totales);
    lblRotuloSaldo_ = linea(QStringLiteral("Saldo a favor:"), lblSaldo_);
    lblRotuloSaldo_->setObjectName(QStringLiteral("lbl"));
    // Tagged with the same object name as the strip captions and its own Index value, like them.
    Indice(lblRotuloSaldo_, 23);
    txtFSP_ = monto("txtFSP", QStringLiteral("Más fondo para Salud Pública:"), tipeado(&B::baseFondo), 1);
    lblFondoSP_ = valor("lblFondoSP", QString(), calculado(&B::fondo));
    txtnAporteSolidario_ = monto("txtnAporteSolidario", QStringLiteral("Aporte Solidario:"), tipeado(&B::aporteSolidario));
    // Clearing shows a zero in each typed amount, so its colour is reset with it.
    for (const char* nombre : {"txtPagoACuenta", "txtSaldoAnterior", "txtFSP", "txtnAporteSolidario"})
        t.AlLimpiar(nombre, [this](QWidget* c) { MostrarImporte(c, Importe()); });
    lblTotal_ = EtiquetaImporte("lblTotal", totales);
    linea(QStringLiteral("TOTAL A DEPOSITAR:"), lblTotal_);
    gt->setColumnStretch(0, 1);
    // The row after the last total takes the spare height, so the totals stay at the top.
    gt->setRowStretch(fila, 1);

    // Buttons and status bar.
    cmdAnterior_ = Boton("cmdAnterior", QStringLiteral("< Anterior"), this);
    cmdSiguiente_ = Boton("cmdSiguiente", QStringLiteral("Siguiente >"), this);
    cmdActualizar_ = Boton("cmdActualizar", QStringLiteral("Actuali&zar"), this);
    cmdVistaPrevia_ = Boton("cmdVistaPrevia", QStringLiteral("&Vista Previa"), this);
    cmdImprimir_ = Boton("cmdImprimir", QStringLiteral("Im&primir"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("&Ayuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    // The steps on the left, the commands on the right.
    auto* pasos = FilaBotones({cmdAnterior_, cmdSiguiente_}, false);
    pasos->addLayout(FilaBotones({cmdActualizar_, cmdVistaPrevia_, cmdImprimir_, cmdAyuda_, cmdSalir_}));
    capa->addLayout(pasos);
    barra_ = new BarraEstadoDirecto("sbr210", this);
    capa->addWidget(barra_);

    // The labels that LimpiarForma empties, their tooltips included.
    valores_ = {lblContribuyente_, lblIngresos_, lblRetenciones_, lblSaldo_, lblTotal_};
    for (const Renglon& r : renglones_)
        valores_ << r.codigo << r.nombre << r.impuesto;

    // The taxpayer and the period.
    listas_ = new ListasVentana(this);
    // After the list answers, the domicile is filled only when a CUIT came back.
    cabecera_->alResponder = [this] {
        if (mskCuit_->digitos().isEmpty())
            return;
        LlenarDomicilio();
        if (mskCuit_->isEnabled())
            mskCuit_->setFocus();
    };
    listas_->Agregar(cabecera_->Lista());
    // Leaving a valid CUIT looks up the taxpayer; leaving a valid period loads the return.
    cabecera_->cuitValido = [this] { BuscarContribuyente(); };
    cabecera_->periodoValido = [this] { AlSalirPeriodo(); };
    connect(mskCuit_, &QLineEdit::textChanged, this, [this] { AlCambiarCuit(); });

    // Amounts: the four typed amounts and the rows' bases and rates.
    for (CajaImporte* c : {txtPagoACuenta_, txtSaldoAnterior_, txtFSP_, txtnAporteSolidario_}) {
        AlEntrar(c, [this, c] { EntrarImporte(c); });
        AlSalirDentro(c, [this, c] { SalirImporte(c); });
        connect(c, &QLineEdit::textChanged, this, [this, c] { CambioImporte(c); });
    }
    for (int i = 0; i < kRenglonesActividad; ++i) {
        Renglon& r = renglones_[i];
        for (CajaImporte* c : {r.monto, r.alicuota}) {
            AlEntrar(c, [this, c] { EntrarImporte(c); });
            // A change to either box of row i recomputes that row's tax and the totals.
            connect(c, &QLineEdit::textChanged, this, [this, i] { CambioRenglon(i); });
        }
        AlSalirDentro(r.monto, [this, c = r.monto] { SalirImporte(c); });
        // Leaving the rate also checks its range.
        AlSalirDentro(r.alicuota, [this, i] { SalirAlicuota(i); });
    }
    for (CajaFecha* f : {fudVencimiento_, fudPago_})
        connect(f, &QLineEdit::textChanged, this, [this] { CambioFecha(); });
    // The CUIT and the period choose the return: typing them changes nothing of it.
    for (QLineEdit* c : findChildren<QLineEdit*>())
        if (c != mskCuit_ && c != mskAno_ && c != mskMes_) {
            new TeclaCambia(c, cmdActualizar_);
            // A paste or a cut changes the return without a keystroke of text.
            connect(c, &QLineEdit::textEdited, cmdActualizar_, [this] { cmdActualizar_->setEnabled(true); });
        }
    // The kind of return is part of it: a click or an arrow key changes what a save stores.
    for (QRadioButton* o : {optOriginal_, optRectificativa_})
        connect(o, &QRadioButton::toggled, this, [this](bool marcado) {
            // Toggles made by a load or a clear (silencio_ set) or made before a return is loaded
            // do not count as edits.
            if (marcado && !silencio_ && cargada_)
                cmdActualizar_->setEnabled(true);
        });
    ImprimirSoloLoGrabado(cmdActualizar_, {cmdVistaPrevia_, cmdImprimir_});

    // Tabs.
    pestanas_->EnlazarBotones(cmdAnterior_, cmdSiguiente_);
    // Pestanas asks AdmitirPestana before each tab change and calls AlCambiarPestana after it.
    pestanas_->admitir = [this](int i) { return AdmitirPestana(i); };
    pestanas_->alCambiar = [this](int i) { AlCambiarPestana(i); };

    AlPulsar(cmdActualizar_, [this] { Actualizar(); });
    for (QPushButton* b : {cmdVistaPrevia_, cmdImprimir_})
        new AlPasarRaton(b, [this] { CalcularInteres(); });
    AlPulsar(cmdVistaPrevia_, [this] {
        CalcularInteres();
        // Destination 0 is the preview; ImprimirGuardada prints on paper only for destination 1.
        Imprimir(0);
    });
    AlPulsar(cmdImprimir_, [this] {
        CalcularInteres();
        // Prints on paper, the annexes after the return.
        ImprimirConAnexos();
    });
    connect(cmdSalir_, &QPushButton::clicked, this, [this] { reject(); });
    InstalarAyuda(this, ContextoAyuda, cmdAyuda_);
    InstalarEnterSiguiente(this);
    SinEscape(this);

    // The size is fixed, at least 618 x 447 pixels (9,270 / 15 and 6,705 / 15).
    setFixedSize(sizeHint().expandedTo(QSize(AnchoVentana, AltoVentana)));
    CentrarFormulario(parentWidget(), this);
    // The form starts cleared, with the save, preview, print and back buttons disabled.
    LimpiarForma();
    // The folder that CargarBoleta passes to PagosACuentaPropuestos; an empty text when the key is
    // absent.
    carpetaCampestra_ = LeerIni(QStringLiteral("ZRT-VELTA"), QStringLiteral("PathCampestra"), QString());
    Mensaje(QString());
}

void frmp210a::AlActivarse() { listas_->AlActivarse(); }

// An empty box gives 0, since QString::toLongLong returns 0 for text that is no number.
qint64 frmp210a::Cuit() const { return mskCuit_->digitos().toLongLong(); }

bool frmp210a::HayCuit() const { return !mskCuit_->digitos().isEmpty(); }

// Callers treat 0 as no period given.
int frmp210a::Periodo() const { return ArmarPeriodo(mskAno_->digitos(), mskMes_->digitos()); }

void frmp210a::MostrarMensaje(const QString& texto, int panel) { barra_->MostrarMensaje(texto, panel); }

// ---------------------------------------------------------------- clearing and loading

void frmp210a::LimpiarForma() {
    // silencio_ mutes the text and toggle handlers during the clear. The CUIT box is not cleared
    // here, so a clear started by typing keeps the new CUIT.
    silencio_ = true;
    campos_.Limpiar();
    domicilio_.Vaciar();
    for (const Renglon& r : renglones_) {
        r.monto->clear();
        r.alicuota->clear();
    }
    adicionalGrabado_.reset();
    lblSinRenglones_->clear();
    lblSinRenglones_->hide();
    for (CajaMascara* m : {mskAno_, mskMes_})
        AsignarTextoMascara(m, QString());
    for (QLabel* l : valores_) {
        l->clear();
        l->setToolTip(QString());
    }
    // The next-tab button is left enabled.
    for (QPushButton* b : {cmdAnterior_, cmdActualizar_, cmdVistaPrevia_, cmdImprimir_})
        b->setEnabled(false);
    picRubros_->setEnabled(false);
    // Both grids lose the previous taxpayer's rows, so a load that stops early never shows them.
    for (PestanaAnexo* a : anexos_) {
        a->Vaciar();
        AsignarTextoMascara(a->cuitAgente(), QString());
        a->importe()->clear();
        a->Habilitar(false);
    }
    // The period boxes and their captions open again for the next return.
    for (QWidget* w : {static_cast<QWidget*>(lblCabecera_[1]), static_cast<QWidget*>(lblCabecera_[2]),
                       static_cast<QWidget*>(mskAno_), static_cast<QWidget*>(mskMes_)})
        w->setEnabled(true);
    encontrado_ = false;
    cargada_ = false;
    // The flags are reset last, so no handler sees a half-cleared form as loaded.
    silencio_ = false;
}

void frmp210a::AlCambiarCuit() {
    // Another CUIT starts over: what was shown belonged to the previous one.
    if (!silencio_ && (encontrado_ || cargada_))
        LimpiarForma();
}

void frmp210a::BuscarContribuyente() {
    // The return of this CUIT is on screen already: leaving the box again keeps what was typed.
    if (cargada_)
        return;
    std::optional<QString> nombre;
    MostrarMensaje(QStringLiteral("Buscando..."), 1);
    try {
        nombre = RazonSocialDirecto(BD(), Cuit());
    } catch (const ExcepcionBD& e) {
        // The "Buscando..." status is cleared before the error box, on both paths.
        MostrarMensaje(QString(), 1);
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return;
    }
    MostrarMensaje(QString(), 1);
    if (!nombre) {
        RechazarControl(mskCuit_, QStringLiteral("Contribuyente no encontrado."), windowTitle());
        return;
    }
    lblContribuyente_->setText(*nombre);
    encontrado_ = true;
    LlenarDomicilio();
    // With a period already typed, the return loads now; otherwise AlSalirPeriodo loads it once
    // the period is left.
    if (Periodo() != 0) {
        CargarForma();
        BloquearPeriodo();
    }
}

void frmp210a::LlenarDomicilio() {
    std::optional<DomicilioVolante> d;
    try {
        // Without the taxpayer's name nothing is read; an absent domicile leaves the frame as it
        // was.
        if (!RazonSocialDirecto(BD(), Cuit()))
            return;
        d = LeerContribuyenteVolante(BD(), mskCuit_->digitos());
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
        return;
    }
    if (d)
        domicilio_.Mostrar(*d);
}

void frmp210a::AlSalirPeriodo() {
    // Loading needs both a period and a CUIT.
    if (Periodo() == 0 || !HayCuit())
        return;
    CargarForma();
    BloquearPeriodo();
}

void frmp210a::BloquearPeriodo() {
    // The period stays editable only while it is 0; once a return is loaded, its period locks.
    const bool libre = Periodo() == 0;
    for (QWidget* w : {static_cast<QWidget*>(lblCabecera_[1]), static_cast<QWidget*>(lblCabecera_[2]),
                       static_cast<QWidget*>(mskAno_), static_cast<QWidget*>(mskMes_)})
        w->setEnabled(libre);
}

void frmp210a::CargarForma() {
    PunteroOcupado espera;
    MostrarMensaje(QStringLiteral("Cargando datos..."), 1);
    // The order matters. The row comes first because it may rewrite the period boxes and sets
    // adicionalGrabado_. The lines come next because they may reset it. No activities closes the
    // window.
    silencio_ = true;
    try {
        CargarBoleta();
        if (!CargarRubros()) {
            silencio_ = false;
            MostrarMensaje(QString(), 1);
            close();
            return;
        }
        for (PestanaAnexo* a : anexos_)
            a->Cargar();
        // silencio_ is lowered only around the totals computation and raised again before the due
        // date is written, so CambioFecha ignores that write.
        silencio_ = false;
        CalcularTotales();
        silencio_ = true;
        const QString cuit = mskCuit_->digitos();
        fudVencimiento_->setFecha(
            ObtenerVencimiento(BD(), fudVencimiento_->text(), Periodo(), 3, cuit.isEmpty() ? 0 : cuit.right(1).toInt()));
        picRubros_->setEnabled(true);
        for (PestanaAnexo* a : anexos_)
            a->Habilitar(true);
        // Set only after a full load. A database error leaves it false, and ValidarGrabacion then
        // refuses any save.
        cargada_ = true;
        CalcularInteres();   // with the calendar's due date
    } catch (const ExcepcionBD& e) {
        MostrarMensaje(QString(), 1);
        // The text names CargarForma, so this message shows where the load failed.
        MsgBox(QStringLiteral("Error: %1\r%2\rCargarForma").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar,
               Icono::Critico, windowTitle());
    }
    silencio_ = false;
    BloquearPeriodo();
    MostrarMensaje(QString(), 1);
}

void frmp210a::CargarBoleta() {
    // The saved additional is kept so that CargarRubros and the notice can compare it with the
    // figure the lines give.
    const std::optional<BoletaDirecta> b = LeerBoleta(BD(), Cuit(), mskAno_->digitos().toInt(), mskMes_->digitos().toInt());
    adicionalGrabado_.reset();
    if (b)
        adicionalGrabado_ = b->adicional;
    if (!b) {
        // Never saved for this period: the payments on account the records propose.
        txtPagoACuenta_->setText(NumeroPlano(PagosACuentaPropuestos(BD(), carpetaCampestra_, windowTitle(), Cuit(),
                                                                    mskMes_->digitos().toInt(), mskAno_->digitos().toInt())));
        return;
    }
    // The period boxes are the return's key, in the taxpayer strip.
    AsignarTextoMascara(mskAno_, QString::number(b->anio));
    // The month is shown in two digits: a stored 3 becomes "03".
    AsignarTextoMascara(mskMes_, QString::number(b->mes).rightJustified(2, QLatin1Char('0')));
    campos_.Mostrar(*b);
}

bool frmp210a::CargarRubros() {
    // A stored return shows the lines it declared, whatever the registry did since.
    const ActividadesCargadas cargadas =
        ActividadesParaCargar(BD(), Cuit(), mskAno_->digitos().toInt(), mskMes_->digitos().toInt());
    const QList<ActividadDirecta>& actividades = cargadas.filas;
    // One stored without them is shown the registry's, never passed off as its own.
    if (cargadas.declaradas)
        adicionalGrabado_.reset();
    lblSinRenglones_->setVisible(adicionalGrabado_.has_value());
    if (actividades.isEmpty()) {
        MsgBox(QStringLiteral("Debe informar las actividades que tributa el contribuyente en\r"
                              "'Sistema | Contribuyentes y/o Responsables | Actualización.'"),
               Botones::Aceptar, Icono::Informacion, windowTitle());
        // Returning false makes CargarForma close the window.
        return false;
    }
    // At most kRenglonesActividad rows are filled. Rows past the activities are disabled, with the
    // texts LimpiarForma left in them.
    const int filas = std::min<int>(actividades.size(), kRenglonesActividad);
    for (int i = 0; i < kRenglonesActividad; ++i) {
        const Renglon& r = renglones_[i];
        const bool lleno = i < filas;
        for (QWidget* w : {static_cast<QWidget*>(r.codigo), static_cast<QWidget*>(r.nombre), static_cast<QWidget*>(r.monto),
                           static_cast<QWidget*>(r.alicuota), static_cast<QWidget*>(r.impuesto)})
            w->setEnabled(lleno);
        if (!lleno)
            continue;
        const ActividadDirecta& a = actividades[i];
        r.codigo->setText(QString::number(a.codigo));
        r.nombre->setText(a.nombre);
        // A name longer than the width its column gets is read whole in its tooltip.
        r.nombre->setToolTip(a.nombre);
        r.monto->setText(TextoImporteRegional(a.base));
        r.alicuota->setText(TextoImporteRegional(a.alicuota));
        // The tax of the two texts just written, as the row shows them.
        r.impuesto->setText(TextoImporteRegional(ImpuestoActividad(LeerImporteRegional(r.monto->text()).value_or(Importe()),
                                                                   LeerImporteRegional(r.alicuota->text()).value_or(Importe()))));
    }
    // The form has ten rows: the first ten are declared and the load goes on, so the return can be saved.
    if (actividades.size() > kRenglonesActividad)
        MsgBox(QStringLiteral("El contribuyente tiene más de %1 actividades; se declaran las %1 primeras.")
                   .arg(kRenglonesActividad),
               Botones::Aceptar, Icono::Informacion, windowTitle());
    return true;
}

// ---------------------------------------------------------------- computing

std::pair<Importe, Importe> frmp210a::SumasAnexos() const {
    // Both sums are read from the database for the current period, not from the annex grids.
    return {SumarAnexo(BD(), Cuit(), TipoAnexo::Retencion, Periodo()), SumarAnexo(BD(), Cuit(), TipoAnexo::Percepcion, Periodo())};
}

void frmp210a::CalcularTotales() {
    try {
        EntradaTotales e;
        for (const Renglon& r : renglones_) {
            // A row is filled by its code: a declared code the catalogue lost has no name.
            if (r.codigo->text().isEmpty())
                continue;
            // A row whose base or rate text is no number is left out of the totals; the typed
            // amounts below count 0 when unreadable.
            const auto base = LeerImporteRegional(r.monto->text()), alicuota = LeerImporteRegional(r.alicuota->text());
            if (base && alicuota)
                e.renglones << std::pair{*base, *alicuota};
        }
        e.pagosACuenta = LeerImporteRegional(txtPagoACuenta_->text()).value_or(Importe());
        e.saldoAnterior = LeerImporteRegional(txtSaldoAnterior_->text()).value_or(Importe());
        std::tie(e.retenciones, e.percepciones) = SumasAnexos();
        e.baseFondo = LeerImporteRegional(txtFSP_->text()).value_or(Importe());
        e.aporteSolidario = LeerImporteRegional(txtnAporteSolidario_->text()).value_or(Importe());
        // The free function of the same name does the arithmetic, hence the global scope
        // qualifier.
        const TotalesDirecta t = ::CalcularTotales(e);
        MostrarImporte(lblIngresos_, t.ingresos);
        MostrarImporte(lblAdicional_, t.adicional);
        MostrarImporte(lblRetenciones_, t.retenciones);
        MostrarImporte(lblPercepciones_, t.percepciones);
        MostrarImporte(lblSaldo_, t.saldo);
        // The saldo's caption follows its sign, through RotuloSaldo.
        lblRotuloSaldo_->setText(RotuloSaldo(t.saldo));
        MostrarImporte(lblFondoSP_, t.fondo);
        MostrarImporte(lblTotal_, t.total);
        // The notice is rewritten only for a return stored without its lines, so it always shows
        // both additional figures.
        if (adicionalGrabado_)
            lblSinRenglones_->setText(
                QStringLiteral("Esta declaración se grabó sin sus renglones: los que se muestran los propone hoy el "
                               "registro de actividades del contribuyente. La declaración grabada declara un Adicional "
                               "10%-Ley 3565 de %1; con estos renglones es de %2.")
                    .arg(TextoImporteRegional(*adicionalGrabado_), TextoImporteRegional(t.adicional)));
        CalcularInteres();
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("Error: %1\r%2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar, Icono::Exclamacion,
               QStringLiteral("Error"));
    }
}

void frmp210a::CalcularInteres() {
    // The estimate uses the total as shown. With no text returned, the status bar keeps its
    // previous message.
    const std::optional<QString> texto =
        TextoEstimacionAtraso(BD(), fudVencimiento_->fecha(), fudPago_->fecha(),
                              LeerImporteRegional(lblTotal_->text()).value_or(Importe()), reloj().Hoy(),
                              QStringLiteral("Imposible calcular el interés.!!!"));
    if (texto)
        MostrarMensaje(*texto, 1);
}

void frmp210a::MostrarImporte(QWidget* control, Importe valor) {
    // Labels and line boxes both take the regional text; any other widget only gets the colour.
    if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(TextoImporteRegional(valor));
    else if (auto* c = qobject_cast<QLineEdit*>(control))
        c->setText(TextoImporteRegional(valor));
    QPalette p = control->palette();
    // Negative amounts are red, others take the window's button-text colour. Both roles are set,
    // WindowText for labels and Text for line boxes.
    const QColor color = valor < Importe() ? QColor(255, 0, 0) : palette().color(QPalette::ButtonText);
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    control->setPalette(p);
}

// ---------------------------------------------------------------- editing

void frmp210a::EntrarImporte(CajaImporte* caja) {
    // The plain number is selected whole, so typing replaces it.
    caja->setText(TextoANumero(caja->text()));
    caja->selectAll();
}

void frmp210a::CambioImporte(CajaImporte* caja) {
    // With no CUIT, the typed amounts change nothing.
    if (silencio_ || !HayCuit())
        return;
    if (!LeerImporteRegional(caja->text())) {
        caja->setText(QStringLiteral("0"));   // comes back here with a number
        return;
    }
    CalcularTotales();
}

void frmp210a::SalirImporte(CajaImporte* caja) {
    // A text that is no number is shown as 0 on leaving.
    MostrarImporte(caja, LeerImporteRegional(caja->text()).value_or(Importe()));
}

void frmp210a::CambioRenglon(int i) {
    if (silencio_)
        return;
    const Renglon& r = renglones_[i];
    for (CajaImporte* c : {r.monto, r.alicuota})
        if (!LeerImporteRegional(c->text())) {
            c->setText(QStringLiteral("0"));   // comes back here with a number
            return;
        }
    r.impuesto->setText(TextoImporteRegional(
        ImpuestoActividad(*LeerImporteRegional(r.monto->text()), *LeerImporteRegional(r.alicuota->text()))));
    CalcularTotales();
}

void frmp210a::SalirAlicuota(int i) {
    CajaImporte* c = renglones_[i].alicuota;
    const Importe alicuota = LeerImporteRegional(c->text()).value_or(Importe());
    // The rate is reformatted before the check, so a rejected box shows the formatted value.
    MostrarImporte(c, alicuota);
    // The rate as typed, decimals included: 99.995 is beyond 99.99.
    if (alicuota < Importe() || alicuota > Importe::DesdeCentavos(9999)) {
        RechazarControl(c, QStringLiteral("Alicuota errónea."), QStringLiteral("Error"));
    }
}

void frmp210a::CambioFecha() {
    if (silencio_)
        return;
    // A date change counts as an edit only once the due date is valid and a total is shown; it
    // then refreshes the interest.
    if (fudVencimiento_->fecha().isValid() && LeerImporteRegional(lblTotal_->text())) {
        CalcularInteres();
        cmdActualizar_->setEnabled(true);
    }
}

// ---------------------------------------------------------------- tabs

bool frmp210a::AdmitirPestana(int i) {
    // Any tab is allowed once the month box is disabled, that is once BloquearPeriodo has locked a
    // loaded period; before that, only Datos is.
    if (i == PaginaDatos || !mskMes_->isEnabled())
        return true;
    MsgBox(QStringLiteral("Falta C.U.I.T. o Período."), Botones::Aceptar, Icono::Critico, QStringLiteral("Atención"));
    mskCuit_->setFocus();
    return false;
}

void frmp210a::AlCambiarPestana(int i) {
    // The CUIT part of the strip is usable only on the Datos tab.
    for (QWidget* w : {static_cast<QWidget*>(cmdSeleccionar_), static_cast<QWidget*>(lblCabecera_[0]),
                       static_cast<QWidget*>(mskCuit_), static_cast<QWidget*>(lblContribuyente_)})
        w->setEnabled(i == PaginaDatos);
    // Status panels 2 and 3 keep their text only on the Percepciones tab.
    if (i != PaginaPercepciones) {
        MostrarMensaje(QString(), 2);
        MostrarMensaje(QString(), 3);
    }
}

// ---------------------------------------------------------------- annex import

void frmp210a::ImportarAnexo(PestanaAnexo* anexo) {
    // "RetANEXO20-12345678-6032024": the files the agents send for this taxpayer and period.
    const QString titulo = anexo->Titulo();
    // The CUIT comes from the box's text with its mask characters, not from its digits, followed
    // by the two-digit month and the year.
    const QString archivo = titulo.left(3) + QStringLiteral("ANEXO") + mskCuit_->text()
                            + mskMes_->digitos().rightJustified(2, QLatin1Char('0')) + mskAno_->digitos();
    const QString descripcion = titulo + QStringLiteral(" (") + archivo + QStringLiteral(".txt)");
    OpcionesArchivo o;
    o.titulo = QStringLiteral("Importación de ") + descripcion;
    // The filter is "description|pattern", and several files may be chosen at once.
    o.filtro = descripcion + QStringLiteral("|") + archivo + QStringLiteral("*.txt");
    o.carpetaInicial = CarpetaPrograma();
    o.varios = true;
    o.archivoAyuda = CarpetaPrograma() + QStringLiteral("zrt-velta.hlp");
    o.contextoAyuda = 43;
    // A failure is reported instead of being dropped, so the user knows nothing was imported.
    try {
        const QStringList elegidos = dialogosArchivo().Abrir(o);
        if (elegidos.isEmpty())
            return;
        mod210a::CargarArchivos(elegidos);
    } catch (const ExcepcionBD& e) {
        MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, o.titulo);
        return;
    }
    // The form reloads so the imported rows show; a cancel or a failed import returns before this.
    CargarForma();
}

// ---------------------------------------------------------------- saving

bool frmp210a::ValidarGrabacion() {
    // The table's own checks run first, then these two rules; on a failure the rule's tab is
    // selected.
    return campos_.Verificar(
        {
            // A return that did not load has no activities on screen to write back.
            {"", {[this] { return !HayCuit() || mskMes_->digitos().isEmpty() || mskAno_->digitos().isEmpty() || !cargada_; },
                  SinPestana, QStringLiteral("Imposible grabar.  Datos incompletos"), Icono::Critico,
                  QStringLiteral("Error"), nullptr}},
            // The cheque's date is asked for after the payment's.
            {"fudPago", {[this] { return !fudFechaCheque_->esValidaOVacia(); }, PaginaDatos,
                         QStringLiteral("Fecha del Cheque inválida."), Icono::Critico, windowTitle(), fudFechaCheque_}},
        },
        [this](int i) { pestanas_->Seleccionar(i); });
}

BoletaDirecta frmp210a::BoletaDePantalla() const {
    BoletaDirecta b;
    b.cuit = Cuit();
    b.anio = mskAno_->digitos().toInt();
    b.mes = mskMes_->digitos().toInt();
    campos_.Leer(b);
    // What is deducted: the payments on account, the perceptions and the withholdings shown.
    b.deducciones = b.pagosACuenta + b.percepciones + ImporteEnTexto.deTexto(lblRetenciones_->text());
    return b;
}

QList<ImportesActividad> frmp210a::ActividadesDePantalla() const {
    QList<ImportesActividad> l;
    for (const Renglon& r : renglones_) {
        bool esNumero = false;
        const qint64 codigo = r.codigo->text().toLongLong(&esNumero);
        // The first row whose code is no number ends the list. CargarRubros fills rows from the
        // top, so rows after it hold no activities.
        if (!esNumero)
            break;
        l << ImportesActividad{codigo, LeerImporteRegional(r.monto->text()).value_or(Importe()),
                               LeerImporteRegional(r.alicuota->text()).value_or(Importe()),
                               LeerImporteRegional(r.impuesto->text()).value_or(Importe())};
    }
    return l;
}

// Built in the shape of a stored return, so the fit checks measure exactly what a save would
// store.
DeclaracionDirectaGuardada frmp210a::DeclaracionDePantalla() const {
    DeclaracionDirectaGuardada d;
    d.boleta = BoletaDePantalla();
    d.nombre = lblContribuyente_->text();
    d.actividades = ActividadesDePantalla();
    d.anexoRetenciones = RetencionesGuardadas(d.boleta);
    d.anexoPercepciones = d.boleta.percepciones;
    return d;
}

bool frmp210a::CabeEnLosFormularios() {
    const DeclaracionDirectaGuardada d = DeclaracionDePantalla();
    const std::optional<ErrorCampoFijo> error = CampoQueNoCabe201(d);
    // The return's own form is checked first; only when it fits are the annexes checked, from the
    // database.
    if (!error) {
        // Each annex prints on its own form, from its rows as stored now.
        std::optional<std::pair<TipoAnexo, FalloPreparacion>> anexo;
        try {
            anexo = AnexoQueNoCabe(BD(), d);
        } catch (const ExcepcionBD& e) {
            MsgBox(TextoErrorBD(e), Botones::Aceptar, Icono::Critico, windowTitle());
            return false;
        }
        if (!anexo)
            return true;
        const bool retenciones = anexo->first == TipoAnexo::Retencion;
        PestanaAnexo* pestana = anexos_[retenciones ? 0 : 1];
        // The PDF417 agent count gets its own message; any other failure is described by
        // QueNoVaEnElFormulario.
        const std::optional<AgentesDelSimbolo> agentes = AgentesQueNoCaben(anexo->second);
        const QString mensaje =
            agentes ? QStringLiteral("El anexo de «%1» no cabe en su formulario; la declaración no se grabó.\r"
                                     "Tiene %2 agentes y su código PDF417 admite hasta %3.")
                          .arg(pestana->Titulo())
                          .arg(agentes->agentes)
                          .arg(agentes->admitidos)
                    : QueNoVaEnElFormulario(anexo->second, {}, QStringLiteral("su formulario"),
                                            QStringLiteral("del anexo de «%1»").arg(pestana->Titulo())) +
                          QStringLiteral("; la declaración no se grabó.\r") + anexo->second.texto;
        // An always-failing rule, used only to show the message and move to the annex's tab with
        // its grid focused.
        ValidarEnOrden({{[] { return true; }, retenciones ? PaginaRetenciones : PaginaPercepciones, mensaje,
                         Icono::Critico, windowTitle(), pestana->grilla()}},
                       [this](int i) { pestanas_->Seleccionar(i); });
        return false;
    }
    // The box each field of the forms takes its value from, with its caption.
    struct Caja {
        QString campo, rotulo;
        int pestana;
        QWidget* control;
        bool texto = false;   // a text, not an amount
    };
    // Computed labels have no control, so nothing is focused for them.
    QList<Caja> cajas{
        {QStringLiteral("txtFSP"), QStringLiteral("Más fondo para Salud Pública:"), PaginaTotales, txtFSP_},
        {QStringLiteral("lblIngresos"), QStringLiteral("Total impuesto sobre Ingresos Brutos:"), PaginaTotales, nullptr},
        {QStringLiteral("lblAdicional"), QStringLiteral("Adicional 10%-Ley 3565:"), PaginaTotales, nullptr},
        {QStringLiteral("lblRetenciones"), QStringLiteral("Menos Retenciones:"), PaginaTotales, nullptr},
        {QStringLiteral("lblPercepciones"), QStringLiteral("Menos Percepciones:"), PaginaTotales, nullptr},
        {QStringLiteral("txtPagoACuenta"), QStringLiteral("Pagos a Cuenta:"), PaginaTotales, txtPagoACuenta_},
        {QStringLiteral("lblFondoSP"), QStringLiteral("Más fondo para Salud Pública:"), PaginaTotales, nullptr},
        {QStringLiteral("txtSaldoAnterior"), QStringLiteral("Menos Saldo anterior a favor:"), PaginaTotales, txtSaldoAnterior_},
        {QStringLiteral("txtnAporteSolidario"), QStringLiteral("Aporte Solidario:"), PaginaTotales, txtnAporteSolidario_},
        {QStringLiteral("lblTotal"), QStringLiteral("TOTAL A DEPOSITAR:"), PaginaTotales, nullptr},
        {QStringLiteral("cRazSoc"), QStringLiteral("Contribuyente"), PaginaDatos, nullptr, true},
    };
    for (int i = 0; i < kRenglonesActividad; ++i) {
        const QString n = QString::number(i + 1);
        // The row field names carry a space before their number, as in "nMontoImp 1".
        cajas << Caja{QStringLiteral("nMontoImp ") + n, QStringLiteral("Monto Imp. ") + n, PaginaActividades,
                      renglones_[i].monto}
              << Caja{QStringLiteral("nAlicuota ") + n, QStringLiteral("Alicuota ") + n, PaginaActividades,
                      renglones_[i].alicuota}
              << Caja{QStringLiteral("nImpuesto ") + n, QStringLiteral("Impuesto ") + n, PaginaActividades, nullptr};
    }
    // A field missing from the table falls back to the Totales tab, with no caption and no
    // control; a field listed twice takes its last entry.
    Caja caja{{}, {}, PaginaTotales, nullptr};
    for (const Caja& c : cajas)
        if (error->Campo() == c.campo)
            caja = c;
    // A text is refused for what it holds (a character the form's code page
    // lacks, a control character), an amount for its digits.
    const QString mensaje =
        QueNoVaEnElFormulario(*error, caja.rotulo, caja.texto, QStringLiteral("el formulario de la declaración")) +
        QStringLiteral("; la declaración no se grabó.\r") + error->Texto();
    ValidarEnOrden({{[] { return true; }, caja.pestana, mensaje, Icono::Critico, windowTitle(), caja.control}},
                   [this](int i) { pestanas_->Seleccionar(i); });
    return false;
}

void frmp210a::Actualizar() {
    // Nothing is saved unless the checks and the fit both pass.
    if (!ValidarGrabacion() || !CabeEnLosFormularios())
        return;
    // A return stored without its lines is replaced with other figures only on the user's yes.
    const auto reemplazar = [this](const ReemplazoSinRenglones& r) {
        return MsgBox(QStringLiteral("La declaración grabada declara un Adicional 10%-Ley 3565 de %1; con las "
                                     "actividades de hoy sería de %2. ¿Reemplazarla?")
                          .arg(TextoImporteRegional(r.grabada.adicional), TextoImporteRegional(r.adicionalNuevo)),
                      Botones::SiNo, Icono::Pregunta, windowTitle()) == vbYes;
    };
    // On a failed or declined save, the buttons stay as they are.
    if (!GuardarDeclaracionDirecta(BD(), BoletaDePantalla(), ActividadesDePantalla(),
                                   PreguntarReintento({windowTitle(), {}, {}}), reemplazar))
        return;
    // Its lines are stored with it now.
    adicionalGrabado_.reset();
    lblSinRenglones_->hide();
    // A successful save enables printing and disables saving until the next edit.
    cmdImprimir_->setEnabled(true);
    cmdVistaPrevia_->setEnabled(true);
    cmdActualizar_->setEnabled(false);
}

// ---------------------------------------------------------------- printing

namespace {
const QString MensajeSinRubros = QStringLiteral("Contribuyente sin rubros.  Impresion cancelada.");
const QString MensajeCambiosSinGrabar =
    QStringLiteral("La declaración tiene cambios sin grabar. Actualice antes de imprimir.");
const QString MensajeAnexosCambiaron =
    QStringLiteral("Los anexos cambiaron desde que se grabó la declaración. Actualice antes de imprimir.");
// A return stored before its lines were kept, whose taxpayer's activities no longer give it.
const QString MensajeRegistroCambiado = QStringLiteral(
    "La declaración se grabó sin sus renglones y las actividades del contribuyente cambiaron desde entonces. "
    "Ábrala en la Declaración Jurada («Declaraciones Juradas | DDJJ Contribuyente Directo») y grábela de nuevo.");
// One whose activities still give what it stored.
const QString MensajeSinRenglones = QStringLiteral(
    "La declaración se grabó sin sus renglones; las actividades del contribuyente todavía dan lo que declaró. "
    "Ábrala en la Declaración Jurada («Declaraciones Juradas | DDJJ Contribuyente Directo») y grábela de nuevo "
    "para guardarlos con ella.");
// A stored return that changed again while it was being printed is looked up this many times.
constexpr int IntentosImpresion = 3;
}   // namespace

// With the screen, the user is taken to the save button; a reprint driven from elsewhere only gets
// the message.
void frmp210a::RechazarImpresion(const QString& mensaje, const QString& titulo, bool conPantalla) {
    MostrarMensaje(QString(), 1);
    MsgBox(mensaje, Botones::Aceptar, Icono::Informacion, titulo);
    if (!conPantalla)
        return;
    cmdActualizar_->setEnabled(true);
    cmdActualizar_->setFocus();
}

std::optional<DeclaracionDirectaGuardada> frmp210a::DeclaracionParaImprimir(bool conPantalla, const QString& titulo,
                                                                     const QString& mensajeAnexos) {
    // The checks run in order: no stored return, changed annexes, a screen that differs (only with
    // conPantalla), then a return stored without its lines.
    std::optional<DeclaracionDirectaGuardada> d =
        LeerDeclaracionGuardada(BD(), Cuit(), mskAno_->digitos().toInt(), mskMes_->digitos().toInt());
    if (!d) {
        MostrarMensaje(QString(), 1);
        MsgBox(MensajeSinRubros, Botones::Aceptar, Icono::Informacion, QStringLiteral("Atención"));
        return std::nullopt;
    }
    // The printed totals are the saved ones: annex rows imported or deleted since then refuse the print.
    if (AnexosCambiaron(*d)) {
        RechazarImpresion(mensajeAnexos, titulo, conPantalla);
        return std::nullopt;
    }
    // What is on screen must be what is stored, whatever changed it (a click, a
    // deleted annex row, another user's save): the print never shows either alone.
    if (conPantalla && !(BoletaDePantalla() == d->boleta && ActividadesDePantalla() == d->actividades)) {
        RechazarImpresion(MensajeCambiosSinGrabar, windowTitle(), conPantalla);
        return std::nullopt;
    }
    if (GuardadaSinRenglones(*d)) {
        // Only what happened: a registry that no longer gives it changed since.
        RechazarImpresion(RegistroDaLoGrabado(*d) ? MensajeSinRenglones : MensajeRegistroCambiado, titulo, conPantalla);
        return std::nullopt;
    }
    return d;
}

ResultadoImpresion frmp210a::ImprimirGuardada(const DeclaracionDirectaGuardada& d, int intDestino) {
    // A missing payment code is reported, but the print still goes on.
    if (!DigitosCodigoPago201(d))
        MsgBox(QStringLiteral("Error %1\rLa Fecha de Vencimiento no es una fecha: el código de pago queda vacío.")
                   .arg(ErrorTipos),
               Botones::Aceptar, Icono::Critico, QStringLiteral("Error.\r=> BarCode"));
    // Destination 1 prints two copies, one for each recipient; any other destination previews one.
    const QStringList destinatarios = intDestino == 1
                                          ? QStringList{QStringLiteral("Para ZRT"), QStringLiteral("P/Contribuyente")}
                                          : QStringList{QStringLiteral("Para ZRT")};
    FormularioImpreso f = DescripcionImpresionDeclaracion(d, destinatarios, windowTitle());
    f.destino = intDestino == 1 ? DestinoInforme::Impresora : DestinoInforme::VistaPrevia;
    PunteroOcupado espera;
    return ImprimirFormulario(BD(), f, this);
}

void frmp210a::ImprimirAnexoGuardado(const DeclaracionDirectaGuardada& d, int intDestino, TipoAnexo tipo) {
    MostrarMensaje(tipo == TipoAnexo::Retencion ? QStringLiteral("Generando impresión de Retenciones...")
                                                : QStringLiteral("Generando impresión de Percepciones..."),
                   1);
    try {
        // A return without rows of the kind has no such annex: nothing to print and
        // nothing to say. An annex whose print then finds no row is an error, with its box.
        if (SumarAnexoPorAgente(BD(), d.boleta.cuit, tipo, d.boleta.anio * 100 + d.boleta.mes).isEmpty()) {
            MostrarMensaje(QString(), 1);
            return;
        }
        const QStringList destinatarios = intDestino == 1
                                              ? QStringList{QStringLiteral("Para ZRT"), QStringLiteral("P/ Contribuyente")}
                                              : QStringList{QStringLiteral("Para ZRT")};
        FormularioImpreso f = DescripcionImpresionAnexo(d, tipo, destinatarios, windowTitle());
        f.destino = intDestino == 1 ? DestinoInforme::Impresora : DestinoInforme::VistaPrevia;
        PunteroOcupado espera;
        ImprimirFormulario(BD(), f, this);
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("Error %1\r%2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar, Icono::Critico,
               QStringLiteral("Error en impresión\r=> Imprimir"));
    }
    MostrarMensaje(QString(), 1);
}

bool frmp210a::ImprimirDeclaracion(int intDestino, bool conPantalla, bool conAnexos, const QString& titulo,
                                   const QString& mensajeAnexos) {
    MostrarMensaje(QStringLiteral("Generando impresión..."), 1);
    bool impreso = false;
    try {
        // Each attempt reads the stored return again, so a save made between attempts is checked
        // afresh.
        for (int intento = 0; intento < IntentosImpresion; ++intento) {
            const std::optional<DeclaracionDirectaGuardada> d = DeclaracionParaImprimir(conPantalla, titulo, mensajeAnexos);
            if (!d)
                return false;
            const ResultadoImpresion r = ImprimirGuardada(*d, intDestino);
            // Saved again between the read and the print: read it again and compare again.
            if (r == ResultadoImpresion::Rechazado) {
                if (intento + 1 == IntentosImpresion) {
                    MostrarMensaje(QString(), 1);
                    MsgBox(MensajeCambioEnCadaIntento, Botones::Aceptar, Icono::Informacion, titulo);
                }
                continue;
            }
            // Any result other than Rechazado ends the loop, and the annexes follow it; only
            // Impreso counts as printed.
            impreso = r == ResultadoImpresion::Impreso;
            MostrarMensaje(QString(), 1);
            if (conAnexos) {
                ImprimirAnexoGuardado(*d, intDestino, TipoAnexo::Retencion);
                ImprimirAnexoGuardado(*d, intDestino, TipoAnexo::Percepcion);
            }
            break;
        }
    } catch (const ErrorCampoFijo& e) {
        MsgBox(QStringLiteral("No se pudo generar Código PDF.\r") + e.Texto(), Botones::Aceptar, Icono::Critico,
               QStringLiteral("Atención"));
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("Error %1\r%2\r=> Imprimir").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar,
               Icono::Critico, QStringLiteral("Error en impresión"));
    }
    MostrarMensaje(QString(), 1);
    return impreso;
}

bool frmp210a::Imprimir(int intDestino) {
    // With the screen compared and no annexes; the result reports whether the return printed.
    return ImprimirDeclaracion(intDestino, true, false, windowTitle(), MensajeAnexosCambiaron);
}

void frmp210a::ImprimirAnexoReP(int intDestino, const QString& strTipReg) {
    // "P" selects the perceptions annex; any other text selects the withholdings annex.
    const TipoAnexo tipo = strTipReg == QLatin1String("P") ? TipoAnexo::Percepcion : TipoAnexo::Retencion;
    try {
        if (const std::optional<DeclaracionDirectaGuardada> d = DeclaracionParaImprimir(true, windowTitle(), MensajeAnexosCambiaron))
            ImprimirAnexoGuardado(*d, intDestino, tipo);
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("Error %1\r%2").arg(e.numero()).arg(e.descripcion()), Botones::Aceptar, Icono::Critico,
               QStringLiteral("Error en impresión\r=> Imprimir"));
    }
    MostrarMensaje(QString(), 1);
}

// Prints on paper, with both annexes.
void frmp210a::ImprimirConAnexos() { ImprimirDeclaracion(1, true, true, windowTitle(), MensajeAnexosCambiaron); }

void frmp210a::Reimprimir(int intDestino, bool conAnexos, const QString& titulo, const QString& mensajeAnexos) {
    // No screen comparison: the caller gives its own title and the message for changed annexes.
    ImprimirDeclaracion(intDestino, false, conAnexos, titulo, mensajeAnexos);
}
