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

EditorEscrituras::EditorEscrituras(DisenoEscritura diseno, QWidget* padre) : QDialog(padre), d_(std::move(diseno)) {
    setObjectName(d_.nombre);
    setWindowTitle(d_.titulo);
    auto* v = new QVBoxLayout(this);

    auto* fraCuit = new QGroupBox(this);
    fraCuit->setObjectName(QStringLiteral("fraCuit"));
    auto* g = new QGridLayout(fraCuit);
    cabecera_ = new CabeceraAgente(VentanaSello::Escrituras, fraCuit, this);
    mskAno_ = Mascara("mskAno", QStringLiteral("####"), 0, fraCuit);
    mskMes_ = Mascara("mskMes", QStringLiteral("##"), 0, fraCuit);
    TxtEscritura_ = Texto("TxtEscritura", 6, fraCuit);
    TxtFolio_ = Texto("TxtFolio", 6, fraCuit);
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
    auto* h = new QGridLayout(fraImprimir);
    DBCNaturaleza_ = ListaNaturalezas("DBCNaturaleza", d_.tipoOper, fraImprimir);
    TxtEncuadre_ = Texto("TxtEncuadre", 50, fraImprimir);
    TxtObservaciones_ = Texto("TxtObservaciones", 50, fraImprimir);
    int fila = 0;
    h->addWidget(Rotulo(QStringLiteral("Naturaleza :"), DBCNaturaleza_), fila, 0);
    h->addWidget(DBCNaturaleza_, fila++, 1, 1, 3);
    h->addWidget(Rotulo(QStringLiteral("Encuadre :"), TxtEncuadre_), fila, 0);
    h->addWidget(TxtEncuadre_, fila++, 1, 1, 3);
    h->addWidget(Rotulo(QStringLiteral("Observaciones :"), TxtObservaciones_), fila, 0);
    h->addWidget(TxtObservaciones_, fila++, 1, 1, 3);
    if (d_.conOtorgamiento) {
        TxtFOtor_ = new CajaFecha(fraImprimir);
        TxtFOtor_->setObjectName(QStringLiteral("TxtFOtor"));
        TxtLugar_ = Texto("TxtLugar", 20, fraImprimir);
        h->addWidget(Rotulo(QStringLiteral("Fecha Otorgamiento :"), TxtFOtor_), fila, 0);
        h->addWidget(TxtFOtor_, fila, 1);
        h->addWidget(Rotulo(QStringLiteral("Lugar :"), TxtLugar_), fila, 2);
        h->addWidget(TxtLugar_, fila++, 3);
    }
    TxtValor_ = CajaImporteSello("TxtValor", 9, 2, 0, fraImprimir);
    TxtVigente_ = CajaImporteSello("TxtVigente", 9, 2, 0, fraImprimir);
    h->addWidget(Rotulo(d_.rotuloValor, TxtValor_), fila, 0);
    h->addWidget(TxtValor_, fila, 1);
    h->addWidget(Rotulo(d_.rotuloVigente, TxtVigente_), fila, 2);
    h->addWidget(TxtVigente_, fila++, 3);
    opciones_ = new OpcionesCalculo(fraImprimir, d_.largoAlicuota, d_.alicuotaFija, this);
    auto* ops = new QHBoxLayout;
    ops->addWidget(opciones_->Opt1);
    ops->addWidget(opciones_->Opt2);
    ops->addWidget(opciones_->Opt3);
    h->addLayout(ops, fila, 0, 1, 2);
    h->addWidget(Rotulo(QStringLiteral("Alícuota :"), opciones_->TxtAlicuota), fila, 2);
    h->addWidget(opciones_->TxtAlicuota, fila++, 3);
    TxtImpuesto_ = CajaImporteSello("TxtImpuesto", 9, 2, 0, fraImprimir);
    TxtFojas_ = CajaImporteSello("TxtFojas", 9, 2, 0, fraImprimir);
    LblTotal_ = Etiqueta("LblTotal", fraImprimir);
    opciones_->impuesto = TxtImpuesto_;
    h->addWidget(Rotulo(QStringLiteral("Impuesto :"), TxtImpuesto_), fila, 0);
    h->addWidget(TxtImpuesto_, fila, 1);
    h->addWidget(Rotulo(QStringLiteral("Fojas :"), TxtFojas_), fila, 2);
    h->addWidget(TxtFojas_, fila++, 3);
    h->addWidget(Rotulo(QStringLiteral("Total :"), LblTotal_), fila, 2);
    h->addWidget(LblTotal_, fila++, 3);
    v->addWidget(fraImprimir);

    const BotonesEditor botones = BotonesEditorSellos(this, v, QStringLiteral("&Eliminar"), d_.contextoAyuda);
    cmdAct_ = botones.cmdAct;
    cmdEliminar_ = botones.cmdEliminar;
    CmdSel_ = botones.CmdSel;

    // Reactions.
    listas_ = new ListasVentana(this);
    listas_->Agregar(cabecera_->Lista());
    cabecera_->alVaciarse = [this] {
        BlankCab(true);
        BlankDet();
    };
    AlSalirDentro(TxtDia_, [this] {
        if (ValidoClave())
            RecordToControl();
    });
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
    AlSalirDentro(TxtImpuesto_, [this] {
        if (d_.formateaImpuestoAlSalir) {
            FormatearCaja(TxtImpuesto_);
        }
        VeoTotal();
    });
    AlEntrarDentro(TxtImpuesto_, [this] {
        CalculoImpuesto();
        if (opciones_->Tipo() != TipoCalculo::ValorFijo)
            TxtFojas_->setFocus(Qt::TabFocusReason);
    });
    opciones_->alCambiar = [this] {
        CalculoImpuesto();
        VeoTotal();
    };
    connect(DBCNaturaleza_, &QComboBox::activated, this, [this] { ElegirNaturaleza(); });
    AlPulsar(cmdAct_, [this] { Actualizar(); });
    AlPulsar(cmdEliminar_, [this] { Eliminar(); });
    AlPulsar(CmdSel_, [this] { Seleccionar(); });

    BlankDet();
    AbrirEditorSellos(this, VentanaSello::Escrituras);
}

void EditorEscrituras::AlActivarse() {
    listas_->AlActivarse();
}

int EditorEscrituras::Periodo() const {
    return mskAno_->digitos().toInt() * 100 + mskMes_->digitos().toInt();
}

ClaveEscritura EditorEscrituras::Clave() const {
    return {cabecera_->Cuit(), Periodo(), ReemplazarApostrofes(SinBlancosExtremos(TxtEscritura_->text())),
            ReemplazarApostrofes(SinBlancosExtremos(TxtFolio_->text())), TxtDia_->text().toInt(), d_.tipoOper};
}

bool EditorEscrituras::ValidoClave() {
    const int ano = mskAno_->digitos().toInt(), mes = mskMes_->digitos().toInt(), dia = TxtDia_->text().toInt();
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
                  return !FechaDDMMAAAAValida(QStringLiteral("%1%2%3").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0')).arg(ano));
              },
              QStringLiteral("Debe ingresar un Año, mes y dia válido."), TxtDia_),
        FaltaSello([=] { return QDate(ano, mes, dia) > reloj().Hoy(); },
              QStringLiteral("El Año, mes y dia no pueden ser mayor a la fecha actual."), mskMes_),
    });
}

bool EditorEscrituras::ValidoTodo() {
    if (!ValidoClave())
        return false;
    const bool alicuota = opciones_->Tipo() == TipoCalculo::Alicuota;
    QList<Regla> reglas{FaltaSello([this] { return DBCNaturaleza_->currentIndex() < 0; },
                              QStringLiteral("Debe ingresar una Naturaleza."), DBCNaturaleza_)};
    if (d_.conOtorgamiento) {
        const QDate hoy = reloj().Hoy();
        const int periodo = Periodo();
        reglas << FaltaSello([this] { return !TxtFOtor_->fecha().isValid(); },
                        QStringLiteral("Debe ingresar una fecha de otorgamiento."), TxtFOtor_)
               << FaltaSello([this, hoy] { return TxtFOtor_->fecha() > hoy; },
                        QStringLiteral("La fecha de otorgamiento debe ser menor a hoy."), TxtFOtor_)
               << FaltaSello([this, periodo] { return TxtFOtor_->fecha().year() * 100 + TxtFOtor_->fecha().month() > periodo; },
                        QStringLiteral("El año y mes de la fecha de otorgamiento no puede ser mayor al período."), TxtFOtor_)
               << FaltaSello([this] { return TxtLugar_->text().trimmed().isEmpty(); }, QStringLiteral("Debe ingresar un Lugar."),
                        TxtLugar_);
    }
    reglas << FaltaSello([this, alicuota] { return alicuota && ImporteANumero(TxtValor_->text()).EsCero(); }, d_.faltaValor, TxtValor_)
           << FaltaSello([this, alicuota] { return alicuota && ImporteANumero(TxtVigente_->text()).EsCero(); }, d_.faltaVigente, TxtVigente_);
    return ValidarEnOrden(reglas);
}

void EditorEscrituras::RecordToControl() {
    std::optional<FilaEscritura> f;
    if (!IntentarConAviso([&] { f = LeerEscritura(BD(), Clave()); }))
        return;
    if (!f) {
        BlankDet();
        return;
    }
    cmdEliminar_->setEnabled(true);
    MostrarNaturaleza(DBCNaturaleza_, f->codNat);
    TxtEncuadre_->setText(f->encuadre);
    TxtObservaciones_->setText(f->observ);
    if (d_.conOtorgamiento) {
        TxtFOtor_->setFecha(f->otorgamiento.isValid() ? f->otorgamiento : reloj().Hoy());
        TxtLugar_->setText(f->lugar);
    }
    TxtValor_->setText(f->impDoc.TextoPantalla());
    TxtVigente_->setText(f->monto.TextoPantalla());
    // A stored kind outside 1 to 3 (an earlier import let such rows through) leaves the option as it was.
    if (const auto tipo = TipoCalculoDeCodigo(f->tipoCalc)) {
        opciones_->TxtAlicuota->setText(*tipo == TipoCalculo::Alicuota ? f->alicuota.TextoPantalla() : QString());
        opciones_->Mostrar(*tipo);
    }
    TxtImpuesto_->setText(f->impuesto.TextoPantalla());
    TxtFojas_->setText(f->fojas.TextoPantalla());
    LblTotal_->setText((f->impuesto + f->fojas).TextoPantalla());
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
    DBCNaturaleza_->setCurrentIndex(-1);
    TxtEncuadre_->clear();
    TxtObservaciones_->clear();
    if (d_.conOtorgamiento) {
        TxtFOtor_->setFecha(reloj().Hoy());
        TxtLugar_->clear();
    }
    TxtValor_->clear();
    TxtVigente_->clear();
    opciones_->TxtAlicuota->clear();
    opciones_->Mostrar(TipoCalculo::Alicuota);
    TxtImpuesto_->clear();
    TxtFojas_->clear();
    LblTotal_->clear();
}

void EditorEscrituras::CalculoImpuesto() {
    const TipoCalculo tipo = opciones_->Tipo();
    if (tipo != TipoCalculo::ValorFijo)
        TxtImpuesto_->setText(ImpuestoEscritura(tipo, ImporteANumero(TxtValor_->text()), ImporteANumero(TxtVigente_->text()),
                                                opciones_->Alicuota(), {})
                                  .TextoPantalla());
    FormatearCaja(TxtImpuesto_);
}

void EditorEscrituras::VeoTotal() {
    LblTotal_->setText(TotalEscritura(ImporteANumero(TxtImpuesto_->text()), ImporteANumero(TxtFojas_->text())).TextoPantalla());
}

void EditorEscrituras::ElegirNaturaleza() {
    std::optional<Naturaleza> n;
    if (!IntentarConAviso([&] { n = LeerNaturaleza(BD(), CodigoNaturaleza(DBCNaturaleza_), d_.tipoOper); }))
        return;
    if (!n)
        return;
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
    if (!ValidoTodo())
        return;
    if (!ConfirmaSello(QStringLiteral("Confirma la actualización?.")))
        return;
    FilaEscritura f;
    f.clave = Clave();
    f.codNat = CodigoNaturaleza(DBCNaturaleza_);
    f.encuadre = ReemplazarApostrofes(SinBlancosExtremos(TxtEncuadre_->text()));
    f.observ = ReemplazarApostrofes(SinBlancosExtremos(TxtObservaciones_->text()));
    if (d_.conOtorgamiento) {
        f.otorgamiento = FechaSQL(*TxtFOtor_).toDate();
        f.lugar = ReemplazarApostrofes(SinBlancosExtremos(TxtLugar_->text()));
    }
    f.impDoc = ImporteANumero(TxtValor_->text());
    f.monto = ImporteANumero(TxtVigente_->text());
    f.tipoCalc = static_cast<int>(opciones_->Tipo());
    f.alicuota = opciones_->Alicuota();
    f.impuesto = ImporteANumero(TxtImpuesto_->text());
    f.fojas = ImporteANumero(TxtFojas_->text());
    f.totImpu = ImporteANumero(LblTotal_->text());
    if (!IntentarConAviso([&] { GuardarEscritura(BD(), f); }))
        return;
    Realizado(QStringLiteral("Actualización realizada correctamente."));
}

void EditorEscrituras::Eliminar() {
    if (!ValidoTodo())
        return;
    const ClaveEscritura k = Clave();
    const QString noEsta = QStringLiteral("No se encontro el sello.");
    try {
        if (!ExisteRegistro(BD(), QStringLiteral("SellEscr"), k.Condicion())) {
            AvisoSello(noEsta);
            return;
        }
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
    if (!HayAgenteParaSelector(*cabecera_))
        return;
    FrmSellEscr selector(this);
    const QString r = selector.Activar(cabecera_->Cuit(), d_.condicionSelector, cabecera_->lblcRazSoc->text());
    if (r.isEmpty())
        return;
    AsignarTextoMascara(mskAno_, QString::number(r.mid(11, 4).toInt()));
    AsignarTextoMascara(mskMes_, QString::number(r.mid(15, 2).toInt()));
    TxtEscritura_->setText(r.mid(17, 6).trimmed());
    TxtFolio_->setText(r.mid(23, 6).trimmed());
    TxtDia_->setText(QString::number(r.mid(29, 2).toInt()));
    RecordToControl();
}

FrmP470::FrmP470(QWidget* padre)
    : EditorEscrituras({QStringLiteral("FrmP470"), QStringLiteral("Escribanos - Zeroze que versan sobre inmuebles."),
                        TipoOperacion::Inmuebles, "e.nTipoOper=1", QStringLiteral("Valor Operación : "),
                        QStringLiteral("Valuación Vigente : "), false, 12, QStringLiteral("0,00"), false,
                        QStringLiteral("Debe ingresar Valor Operación"), QStringLiteral("Debe ingresar la Valuación Vigente"), 59},
                       padre) {}

FrmP471::FrmP471(QWidget* padre)
    : EditorEscrituras({QStringLiteral("FrmP471"), QStringLiteral("Impuestos de sellos que NO versan sobre inmuebles."),
                        TipoOperacion::OtrasEscrituras, "e.nTipoOper=2", QStringLiteral("Importe Documento : "),
                        QStringLiteral("Monto Imponible : "), true, 9, QString(), true,
                        QStringLiteral("Debe ingresar un Importe Documento."), QStringLiteral("Debe ingresar un Monto Imponible."),
                        60},
                       padre) {}
