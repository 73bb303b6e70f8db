/*
 * Builds and runs the deed withholdings editor from a DisenoEscritura. The window has a key frame
 * (agent header, year, month, deed, folio, day) and a detail frame whose fields a TablaCampos
 * binds to FilaEscritura. Leaving the day box with a valid key loads the stored deed or clears the
 * detail. The amount boxes, the rate and the calculation option recompute the tax and then the
 * total. Actualizar and Eliminar check the key before the fields, ask for confirmation and go to
 * the database; Realizado then clears the deed but keeps agent and period. FrmP470 and FrmP471
 * only pass different designs.
 */
#include "stamps/EditorEscrituras.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CaracteresControl.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "platform/ui/Reloj.h"
#include "stamps/CabeceraAgente.h"
#include "stamps/EditorSellos.h"
#include "stamps/ErroresSellos.h"
#include "stamps/FiltroImporte.h"
#include "stamps/FrmSellEscr.h"
#include "stamps/OpcionesCalculo.h"
#include "stamps/RegistrosSellos.h"
#include "stamps/ReglasSellos.h"
#include "stamps/RutinasSellos.h"

EditorEscrituras::EditorEscrituras(DisenoEscritura diseno, QWidget* padre)
    : QDialog(padre), d_(std::move(diseno)), campos_(FaltaSello) {
    setObjectName(d_.nombre);
    setWindowTitle(d_.titulo);
    auto* v = new QVBoxLayout(this);

    auto* fraCuit = new QGroupBox(this);
    fraCuit->setObjectName(QStringLiteral("fraCuit"));
    auto* g = new QGridLayout(fraCuit);
    cabecera_ = new CabeceraAgente(VentanaSello::Escrituras, fraCuit, this);
    // The deed's key, not fields of the row: read by Clave(), emptied apart (BlankCab).
    mskAno_ = Mascara("mskAno", QStringLiteral("####"), fraCuit);
    mskMes_ = Mascara("mskMes", QStringLiteral("##"), fraCuit);
    TxtEscritura_ = Texto("TxtEscritura", DeColumna("SellEscr.cEscritura"), fraCuit);
    TxtFolio_ = Texto("TxtFolio", DeColumna("SellEscr.cFolio"), fraCuit);
    // Two integer digits and no decimals; Clave and ValidoClave read the day back with toInt, so
    // its text must stay a plain number.
    TxtDia_ = CajaImporteSello("TxtDia", 2, 0, 2, fraCuit);
    cabecera_->siguiente = mskAno_;
    cabecera_->Colocar(g, 5);
    g->addWidget(Rotulo(QStringLiteral("Año :"), mskAno_), 1, 0);
    g->addWidget(mskAno_, 1, 1);
    g->addWidget(Rotulo(QStringLiteral("Mes :"), mskMes_), 1, 2);
    g->addWidget(mskMes_, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("N° Escritura :"), TxtEscritura_), 2, 0);
    g->addWidget(TxtEscritura_, 2, 1);
    g->addWidget(Rotulo(QStringLiteral("N° Folio :"), TxtFolio_), 2, 2);
    g->addWidget(TxtFolio_, 2, 3);
    g->addWidget(Rotulo(QStringLiteral("Día :"), TxtDia_), 2, 4);
    g->addWidget(TxtDia_, 2, 5);
    v->addWidget(fraCuit);

    auto* fraImprimir = new QGroupBox(QStringLiteral(" Escritura "), this);
    fraImprimir->setObjectName(QStringLiteral("fraImprimir"));
    using F = FilaEscritura;
    TablaCampos<F>& t = campos_;
    int fila = 0;
    // fila counts the detail rows: each full-width field takes one row, and paired fields share
    // one before fila is advanced.
    DBCNaturaleza_ = t.Agregar(fraImprimir, Campo("DBCNaturaleza", QStringLiteral("Naturaleza :"), fila++, 0).Columnas(3)
                                                .Requerido(QStringLiteral("Debe ingresar una Naturaleza.")),
                               ListaNaturalezas("DBCNaturaleza", d_.tipoOper, fraImprimir), NaturalezaDe(&F::codNat));
    TxtEncuadre_ = t.Texto(fraImprimir, Campo("TxtEncuadre", QStringLiteral("Encuadre :"), fila++, 0).Columnas(3),
                           DeColumna("SellEscr.cEncuadre"), Miembro(&F::encuadre, TextoSello));
    TxtObservaciones_ = t.Texto(fraImprimir, Campo("TxtObservaciones", QStringLiteral("Observaciones :"), fila++, 0).Columnas(3),
                                DeColumna("SellEscr.cObser"), Miembro(&F::observ, TextoSello));
    // Only a design with conOtorgamiento (FrmP471) gets grant date and place; otherwise TxtFOtor_
    // and TxtLugar_ stay null.
    if (d_.conOtorgamiento) {
        // A deed stored without a grant date shows today's, as a new one does.
        const auto mostrarOtorgamiento = [](QWidget* c, const F& f) {
            PonerFecha(c, f.otorgamiento.isValid() ? f.otorgamiento : reloj().Hoy());
        };
        TxtFOtor_ = t.Fecha(fraImprimir,
                            Campo("TxtFOtor", QStringLiteral("Fecha Otorgamiento :"), fila, 0)
                                .Requerido(QStringLiteral("Debe ingresar una fecha de otorgamiento."))
                                .Comprueba({[](QWidget* c) { return FechaDe(c) > reloj().Hoy(); },
                                            QStringLiteral("La fecha de otorgamiento debe ser menor a hoy.")})
                                .Comprueba({[this](QWidget* c) {
                                                // Compared as year*100+month against Periodo: a
                                                // grant in month 8 fails for a period in month 7 of
                                                // the same year, since Y*100+8 > Y*100+7, while any
                                                // month of an earlier year passes.
                                                const QDate o = FechaDe(c);
                                                return o.year() * 100 + o.month() > Periodo();
                                            },
                                            QStringLiteral("El año y mes de la fecha de otorgamiento no puede ser mayor al período.")}),
                            Enlace<F>{mostrarOtorgamiento, Miembro(&F::otorgamiento).leer});
        // Clearing the detail puts today's date back, matching what a deed loaded without a grant
        // date shows.
        t.AlLimpiar("TxtFOtor", [](QWidget* c) { PonerFecha(c, reloj().Hoy()); });
        // Same row as the grant date, at column 2; fila is advanced only here, after both are
        // placed.
        TxtLugar_ = t.Texto(fraImprimir, Campo("TxtLugar", QStringLiteral("Lugar :"), fila++, 2)
                                             .Requerido(QStringLiteral("Debe ingresar un Lugar.")),
                            DeColumna("SellEscr.cLugOtor"), Miembro(&F::lugar, TextoSello));
    }
    // fila is captured by reference, so each call lands on the row fila holds at that moment; two
    // calls share a row until the explicit ++fila.
    const auto importe = [&](const char* nombre, const QString& rotulo, int columna, Importe F::*miembro) {
        return t.Agregar(fraImprimir, Campo(nombre, rotulo, fila, columna), CajaImporteSello(nombre, 9, 2, 0, fraImprimir),
                         Miembro(miembro, ImporteSello));
    };
    TxtValor_ = importe("TxtValor", d_.rotuloValor, 0, &F::impDoc);
    TxtVigente_ = importe("TxtVigente", d_.rotuloVigente, 2, &F::monto);
    ++fila;
    opciones_ = new OpcionesCalculo(fraImprimir, d_.largoAlicuota, d_.alicuotaFija, this);
    // The value and valuation rules come from the calculation options, carrying the design's own
    // messages.
    t.AgregarRegla("TxtValor", opciones_->FaltaImporte(d_.faltaValor));
    t.AgregarRegla("TxtVigente", opciones_->FaltaImporte(d_.faltaVigente));
    // The options take a row of their own and bind the calculation kind and rate to the row's
    // tipoCalc and alicuota.
    opciones_->Colocar(t, fraImprimir, fila++, &F::tipoCalc, &F::alicuota);
    TxtImpuesto_ = importe("TxtImpuesto", QStringLiteral("Impuesto :"), 0, &F::impuesto);
    TxtFojas_ = importe("TxtFojas", QStringLiteral("Fojas :"), 2, &F::fojas);
    ++fila;
    opciones_->impuesto = TxtImpuesto_;
    // The total shown is the stored tax and pages; the one saved is the label's.
    LblTotal_ = t.Valor(fraImprimir, Campo("LblTotal", QStringLiteral("Total :"), fila++, 2), 0,
                        Enlace<F>{[](QWidget* c, const F& f) { PonerTexto(c, (f.impuesto + f.fojas).TextoPantalla()); },
                                  Miembro(&F::totImpu, ImporteSello).leer});
    v->addWidget(fraImprimir);

    const BotonesEditor botones = BotonesEditorSellos(this, v, QStringLiteral("&Eliminar"), d_.contextoAyuda);
    cmdAct_ = botones.cmdAct;
    cmdEliminar_ = botones.cmdEliminar;
    CmdSel_ = botones.CmdSel;

    // Reactions.
    listas_ = new ListasVentana(this);
    // Only the header's pick-list is registered; AlActivarse forwards the window's activation to
    // it.
    listas_->Agregar(cabecera_->Lista());
    // When the header empties, the whole key and the detail are cleared, so no deed of the
    // previous agent stays on screen.
    cabecera_->alVaciarse = [this] {
        BlankCab(true);
        BlankDet();
    };
    // Leaving the day completes the key: a key failing ValidoClave loads nothing, and a valid one
    // loads the stored deed or clears the detail.
    AlSalirDentro(TxtDia_, [this] {
        if (ValidoClave())
            RecordToControl();
    });
    // Leaving any of the tax's three inputs formats that box, then recomputes the tax and then the
    // total, so the total never lags the tax.
    for (QLineEdit* c : {TxtValor_, TxtVigente_, opciones_->TxtAlicuota})
        AlSalirDentro(c, [this, c] {
            FormatearCaja(c);
            CalculoImpuesto();
            VeoTotal();
        });
    AlSalirDentro(TxtFojas_, [this] {
        FormatearCaja(TxtFojas_);
        VeoTotal();
    });
    // Formatting the tax on leave is the design's choice (FrmP471 only); the total is refreshed
    // either way.
    AlSalirDentro(TxtImpuesto_, [this] {
        if (d_.formateaImpuestoAlSalir) {
            FormatearCaja(TxtImpuesto_);
        }
        VeoTotal();
    });
    // The tax box is typed in only under ValorFijo; for every other kind the tax is recomputed on
    // entry and the focus jumps on to the pages box.
    AlEntrarDentro(TxtImpuesto_, [this] {
        CalculoImpuesto();
        if (opciones_->Tipo() != TipoCalculo::ValorFijo)
            TxtFojas_->setFocus(Qt::TabFocusReason);
    });
    opciones_->alCambiar = [this] {
        CalculoImpuesto();
        VeoTotal();
    };
    // activated fires only on a user's choice, so showing a loaded deed's nature does not reset
    // its calculation.
    connect(DBCNaturaleza_, &QComboBox::activated, this, [this] { ElegirNaturaleza(); });
    AlPulsar(cmdAct_, [this] { Actualizar(); });
    AlPulsar(cmdEliminar_, [this] { Eliminar(); });
    AlPulsar(CmdSel_, [this] { Seleccionar(); });

    // The window starts with an empty detail and the delete button disabled.
    BlankDet();
    AbrirEditorSellos(this, VentanaSello::Escrituras);
}

void EditorEscrituras::AlActivarse() {
    listas_->AlActivarse();
}

int EditorEscrituras::Periodo() const {
    // Year*100+month from the masks' digits, so periods compare in calendar order: month 12 gives
    // Y*100+12, below (Y+1)*100+1; empty masks give 0.
    return mskAno_->digitos().toInt() * 100 + mskMes_->digitos().toInt();
}

ClaveEscritura EditorEscrituras::Clave() const {
    // The deed number and folio go through the same trim and ReemplazarApostrofes as TextoSello,
    // so the key matches what a save wrote; the operation kind is the design's.
    return {cabecera_->Cuit(), Periodo(), ReemplazarApostrofes(SinBlancosExtremos(TxtEscritura_->text())),
            ReemplazarApostrofes(SinBlancosExtremos(TxtFolio_->text())), TxtDia_->text().toInt(), d_.tipoOper};
}

bool EditorEscrituras::ValidoClave() {
    // Read once and captured by value, so every rule below sees the same numbers.
    const int ano = mskAno_->digitos().toInt(), mes = mskMes_->digitos().toInt(), dia = TxtDia_->text().toInt();
    // The rules are listed in the order the key is typed, CUIT first, and each focuses its own
    // box.
    return ValidarEnOrden({
        FaltaSello([this] { return cabecera_->Cuit() == 0; }, QStringLiteral("Debe ingresar un C.U.I.T."), cabecera_->msknCuit),
        FaltaSello([ano] { return ano < 1990; }, QStringLiteral("El año debe ser mayor a 1990."), mskAno_),
        FaltaSello([mes] { return mes < 1 || mes > 12; }, QStringLiteral("Debe ingresar un mes valido. (1..12)"), mskMes_),
        FaltaSello([this] { return TxtEscritura_->text().trimmed().isEmpty(); }, QStringLiteral("Debe ingresar una Escritura."),
              TxtEscritura_),
        FaltaSello([this] { return !FolioValido(TxtFolio_->text()); }, QStringLiteral("Debe ingresar un Folio valido."),
              TxtFolio_),
        FaltaSello([dia] { return dia < 1 || dia > 31; }, QStringLiteral("Debe ingresar un día valido (1..31)"), TxtDia_),
        FaltaSello([=] {
                  // Zero-padded DDMMYYYY: day 31 and month 4 give "3104" followed by the year,
                  // refused because April has 30 days; 29 February outside a leap year fails the
                  // same way.
                  return !FechaDDMMAAAAValida(QStringLiteral("%1%2%3").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')).arg(ano));
              },
              QStringLiteral("Debe ingresar un Año, mes y dia válido."), TxtDia_),
        FaltaSello([=] { return QDate(ano, mes, dia) > reloj().Hoy(); },
              QStringLiteral("El Año, mes y dia no pueden ser mayor a la fecha actual."), mskMes_),
    });
}

bool EditorEscrituras::ValidoTodo() {
    // The key is checked first, so a bad key stops before any of the detail's rules run.
    if (!ValidoClave())
        return false;
    return campos_.Verificar();
}

void EditorEscrituras::RecordToControl() {
    std::optional<FilaEscritura> f;
    // On a database failure the screen is left as it was.
    if (!IntentarConAviso([&] { f = LeerEscritura(BD(), Clave()); }))
        return;
    // No deed under this key: the detail is cleared for a new one and delete stays disabled.
    if (!f) {
        BlankDet();
        return;
    }
    // Delete is enabled only while a stored deed is shown.
    cmdEliminar_->setEnabled(true);
    campos_.Mostrar(*f);
}

void EditorEscrituras::BlankCab(bool todo) {
    TxtEscritura_->clear();
    TxtFolio_->clear();
    TxtDia_->clear();
    if (todo) {
        cabecera_->Vaciar();
        AsignarTextoMascara(mskAno_, QString());
        AsignarTextoMascara(mskMes_, QString());
    }
}

void EditorEscrituras::BlankDet() {
    cmdEliminar_->setEnabled(false);
    campos_.Limpiar();
}

void EditorEscrituras::CalculoImpuesto() {
    const TipoCalculo tipo = opciones_->Tipo();
    // Under ValorFijo the tax is left as typed or as the nature set it; every other kind
    // recomputes it from value, valuation and rate.
    if (tipo != TipoCalculo::ValorFijo)
        TxtImpuesto_->setText(ImpuestoEscritura(tipo, ImporteANumero(TxtValor_->text()), ImporteANumero(TxtVigente_->text()),
                                                opciones_->Alicuota(), {})
                                  .TextoPantalla());
    // The tax is formatted in both cases, so a typed fixed tax takes the same amount form as a
    // computed one.
    FormatearCaja(TxtImpuesto_);
}

void EditorEscrituras::VeoTotal() {
    // The label is what Actualizar saves as the total, so it is refreshed after every change of
    // tax or pages.
    LblTotal_->setText(TotalEscritura(ImporteANumero(TxtImpuesto_->text()), ImporteANumero(TxtFojas_->text())).TextoPantalla());
}

void EditorEscrituras::ElegirNaturaleza() {
    std::optional<Naturaleza> n;
    // The nature is read with the chosen code and the design's operation kind; a failure or a
    // missing row changes nothing.
    if (!IntentarConAviso([&] { n = LeerNaturaleza(BD(), CodigoNaturaleza(DBCNaturaleza_), d_.tipoOper); }))
        return;
    if (!n)
        return;
    // tipoCalc 1 sets the rate from the nature's value, 2 fixes the tax itself and refreshes the
    // total, and 3 makes the deed exempt; any other value leaves the options unchanged.
    switch (n->tipoCalc) {
    case 1:
        opciones_->Elegir(TipoCalculo::Alicuota);
        opciones_->TxtAlicuota->setText(n->valor.TextoPantalla());
        break;
    case 2:
        opciones_->Elegir(TipoCalculo::ValorFijo);
        TxtImpuesto_->setText(n->valor.TextoPantalla());
        VeoTotal();
        break;
    case 3:
        opciones_->Elegir(TipoCalculo::Exento);
        break;
    default:
        break;
    }
}

void EditorEscrituras::Actualizar() {
    // Key, then fields, then the confirmation, so nothing is asked while a rule still fails.
    if (!ValidoTodo())
        return;
    if (!ConfirmaSello(QStringLiteral("Confirma la actualización?.")))
        return;
    FilaEscritura f;
    // The key comes from the key frame and the rest from the field table, including the total read
    // from LblTotal_'s text.
    f.clave = Clave();
    campos_.Leer(f);
    // The deed's total is what its month's return adds up; the amounts it comes from are typed from the first.
    if (!IntentarConAviso([&] { GuardarEscritura(BD(), f); }, QStringLiteral("Total"), TxtValor_))
        return;
    Realizado(QStringLiteral("Actualización realizada correctamente."));
}

void EditorEscrituras::Eliminar() {
    // The whole form must pass even to delete, as for a save.
    if (!ValidoTodo())
        return;
    const ClaveEscritura k = Clave();
    const QString noEsta = QStringLiteral("No se encontro el sello.");
    try {
        // Existence is checked before asking, so the user is never asked to confirm deleting a
        // deed that is not there.
        if (!ExisteRegistro(BD(), QStringLiteral("SellEscr"), k.Condicion())) {
            AvisoSello(noEsta);
            return;
        }
        // The delete question defaults to No.
        if (!ConfirmaSello(QStringLiteral("Confirma la eliminación?."), true))
            return;
        if (!BorrarEscritura(BD(), k)) {   // another user deleted it meanwhile
            AvisoSello(noEsta);
            return;
        }
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
        return;
    }
    Realizado(QStringLiteral("Eliminación realizada correctamente."));
}

void EditorEscrituras::Realizado(const QString& mensaje) {
    RealizadoSello(mensaje);
    BlankCab(false);   // agent and period stay for the next deed
    BlankDet();
    // ... so the next deed of the same period is typed at once.
    TxtEscritura_->setFocus(Qt::OtherFocusReason);
}

void EditorEscrituras::Seleccionar() {
    // Without CUIT digits the picker is not opened.
    if (!HayAgenteParaSelector(*cabecera_))
        return;
    FrmSellEscr selector(this);
    const QString r = selector.Activar(cabecera_->Cuit(), d_.condicionSelector, cabecera_->lblcRazSoc->text());
    // An empty answer is a cancelled pick, and the key stays as it was.
    if (r.isEmpty())
        return;
    // The picker's answer is fixed-width: year at 11 (4 chars), month at 15 (2), deed at 17 (6),
    // folio at 23 (6), day at 29 (2); numbers pass through toInt so "07" shows as 7.
    AsignarTextoMascara(mskAno_, QString::number(r.mid(11, 4).toInt()));
    AsignarTextoMascara(mskMes_, QString::number(r.mid(15, 2).toInt()));
    TxtEscritura_->setText(r.mid(17, 6).trimmed());
    TxtFolio_->setText(r.mid(23, 6).trimmed());
    TxtDia_->setText(QString::number(r.mid(29, 2).toInt()));
    // The key is now complete, so the deed is loaded just as on leaving the day box.
    RecordToControl();
}

// Real-estate deeds: picker limited to nTipoOper=1, no grant date or place, rate length 12 with
// "0,00" under fixed value, tax not formatted on leave, help context 59.
FrmP470::FrmP470(QWidget* padre)
    : EditorEscrituras({QStringLiteral("FrmP470"), QStringLiteral("Escribanos - Zeroze que versan sobre inmuebles."),
                        TipoOperacion::Inmuebles, "e.nTipoOper=1", QStringLiteral("Valor Operación : "),
                        QStringLiteral("Valuación Vigente : "), false, 12, QStringLiteral("0,00"), false,
                        QStringLiteral("Debe ingresar Valor Operación"), QStringLiteral("Debe ingresar la Valuación Vigente"), 59},
                       padre) {}

// Other deeds: picker limited to nTipoOper=2, grant date and place, rate length 9 with no
// fixed-value text, tax formatted on leave, help context 60.
FrmP471::FrmP471(QWidget* padre)
    : EditorEscrituras({QStringLiteral("FrmP471"), QStringLiteral("Impuestos de sellos que NO versan sobre inmuebles."),
                        TipoOperacion::OtrasEscrituras, "e.nTipoOper=2", QStringLiteral("Importe Documento : "),
                        QStringLiteral("Monto Imponible : "), true, 9, QString(), true,
                        QStringLiteral("Debe ingresar un Importe Documento."), QStringLiteral("Debe ingresar un Monto Imponible."),
                        60},
                       padre) {}
