/*
 * Builds the period-closing dialog and runs the close. The shared agent-and-period header sits
 * beside three check boxes that campos_ binds to a TiposCierre. Aceptar checks the header's rules
 * and the at-least-one-kind rule, then asks for confirmation, listing the chosen kinds and the
 * month/year, and calls CerrarPeriodo only on Yes. CerrarPeriodo calls CerrarMovimientos once for
 * each checked kind and shows each database error it returns in its own box. It ends with one
 * message counting the rows deleted for all three kinds, with zero for the kinds skipped.
 */
#include "agents/frmP450.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "agents/NombreAgente.h"
#include "agents/CierreAgente.h"
#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Periodos.h"
#include "core/inicio/Puntero.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/CabeceraPeriodo.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"

namespace {
// 9160 x 2700 twips at 15 twips a pixel.
constexpr int Ancho = 9160 / 15, Alto = 2700 / 15;
constexpr int ContextoAyuda = 11;

// A refusal with no tab and the critical icon, tied to control; falla returns true when the value
// is to be refused.
Regla Rechazo(const QString& titulo, std::function<bool()> falla, const QString& mensaje, QWidget* control) {
    return {std::move(falla), SinPestana, mensaje, Icono::Critico, titulo, control};
}
}  // namespace

frmP450::frmP450(QWidget* padre)
    : QDialog(padre), campos_([this](std::function<bool()> falla, const QString& mensaje, QWidget* control) {
          return Rechazo(windowTitle(), std::move(falla), mensaje, control);
      }) {
    PunteroOcupado espera;
    setObjectName(QStringLiteral("frmP450"));
    setWindowTitle(QStringLiteral("Cierre de Períodos"));

    auto* v = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    cabecera_ = CabeceraPeriodo::EnMarco("fraCont", this);
    arriba->addWidget(cabecera_->marco, 3);
    fraCierre_ = new QGroupBox(QStringLiteral("Tipo de Cierre:"), this);
    fraCierre_->setObjectName(QStringLiteral("fraCierre"));
    using T = TiposCierre;
    // Each check box is bound to one TiposCierre member, and Elegidos reads all three back through
    // campos_.Leer.
    campos_.Marca(fraCierre_, Campo("chkRetenciones", QString(), 0, 0), QStringLiteral("&Retenciones"),
                  Miembro(&T::retenciones));
    campos_.Marca(fraCierre_, Campo("chkPercepciones", QString(), 1, 0), QStringLiteral("&Percepciones"),
                  Miembro(&T::percepciones));
    campos_.Marca(fraCierre_, Campo("chkPagos", QString(), 2, 0), QStringLiteral("Pa&gos a Cuenta"), Miembro(&T::pagos));
    arriba->addWidget(fraCierre_, 2);
    v->addLayout(arriba);

    cmdAceptar_ = Boton("cmdAceptar", QStringLiteral("&Aceptar"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("A&yuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    v->addLayout(FilaBotones({cmdAceptar_, cmdAyuda_, cmdSalir_}));
    // The size comes from the twips constants above (about 610 x 180 pixels).
    setFixedSize(Ancho, Alto);

    listas_ = new ListasVentana(this);
    listas_->Agregar(cabecera_->Lista());
    cabecera_->cuitValido = NombreAgenteAlSalir(cabecera_, this);
    AlPulsar(cmdAceptar_, [this] { Aceptar(); });
    InstalarAyuda(this, ContextoAyuda, cmdAyuda_);
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarEnterSiguiente(this);
    CentrarFormulario(parentWidget(), this);
}

void frmP450::AlActivarse() {
    listas_->AlActivarse();
}

TiposCierre frmP450::Elegidos() const {
    // Starts from all-false defaults, so an unchecked box leaves its kind false.
    TiposCierre t;
    campos_.Leer(t);
    return t;
}

bool frmP450::ValidarDatos() {
    // The agent and the period first; then at least one kind, refused on the frame.
    QList<std::pair<const char*, Regla>> propias;
    for (const Regla& r : cabecera_->Reglas(windowTitle()))
        propias.append({"", r});
    // The rule is keyed to "chkPagos" but points at the whole frame. With all three unchecked the
    // lambda returns true and "Tipo de cierre inválido." is shown.
    propias.append({"chkPagos", Rechazo(windowTitle(), [this] {
                                            const TiposCierre t = Elegidos();
                                            return !t.retenciones && !t.percepciones && !t.pagos;
                                        },
                                        QStringLiteral("Tipo de cierre inválido."), fraCierre_)});
    return campos_.Verificar(propias);
}

void frmP450::Aceptar() {
    if (!ValidarDatos())
        return;
    const TiposCierre elegidos = Elegidos();
    QString texto = QStringLiteral("Esta operación eliminará todos los comprobantes seleccionados: \r");
    if (elegidos.retenciones)
        texto += QStringLiteral("-. Retenciones\r");
    if (elegidos.percepciones)
        texto += QStringLiteral("-. Percepciones\r");
    if (elegidos.pagos)
        texto += QStringLiteral("-. Pagos a Cuenta\r");
    texto += QStringLiteral("del período (%1/%2). \r").arg(cabecera_->mskMes->digitos(), cabecera_->mskAno->digitos());
    texto += QStringLiteral("Asegúrese de haber emitido antes las DDJJ, planillas de detalles y generado los diskettes.\r");
    texto += QStringLiteral("¿Está seguro de cerrar el período?");
    // The default button is No, and any answer other than Yes returns before anything is deleted.
    if (MsgBox(texto, Botones::SiNo, Icono::Pregunta, QStringLiteral("Confirmación"), {}, 0, vbNo) != vbYes)
        return;
    CerrarPeriodo();
}

void frmP450::CerrarPeriodo() {
    // The header is checked again here; with an invalid CUIT or a missing month or year it returns
    // silently, with no summary.
    if (!cabecera_->CuitValido() || !cabecera_->HayAno() || !cabecera_->HayMes())
        return;
    const int anio = cabecera_->Ano(), mes = cabecera_->Mes();
    // A period the month range cannot be made of (a year below 1000) is told once; nothing is deleted.
    const bool periodoValido = ruqBetween(FormatearPeriodo(mes * 10000 + anio)).has_value();
    const TiposCierre elegidos = Elegidos();
    const QList<QPair<MovimientoAgente, bool>> tipos{{MovimientoAgente::Retenciones, elegidos.retenciones},
                                                     {MovimientoAgente::Percepciones, elegidos.percepciones},
                                                     {MovimientoAgente::PagosACuenta, elegidos.pagos}};
    QList<long> cuentas;
    for (const auto& [tipo, elegido] : tipos) {
        // A skipped kind, and every kind when the period is invalid, still appends 0. This keeps
        // cuentas at exactly three entries, in Retenciones, Percepciones, Pagos order, which the
        // summary reads as indexes 0 to 2.
        if (!elegido || !periodoValido) {
            cuentas << 0;
            continue;
        }
        ResultadoCierreAgente r;
        {
            // The busy pointer lasts only for the delete itself and is restored before any error
            // box appears.
            PunteroOcupado espera;
            r = CerrarMovimientos(BD(), tipo, cabecera_->Cuit(), anio, mes);
        }
        // Each error gets its own box, labelled with the kind, and the kind's deleted count is
        // still recorded after it.
        for (const ErrorBD& e : r.errores)
            MsgBox(QStringLiteral("Número de error: %1\r%2\r%3").arg(e.numero).arg(e.descripcion, EtiquetaCierre(tipo)),
                   Botones::Aceptar, Icono::Exclamacion, windowTitle());
        cuentas << r.borrados;
    }
    // For example, with only Percepciones checked and 5 rows removed, this reads 0, 5 and 0.
    MsgBox(QStringLiteral("Se eliminaron:\r%1 Retenciones,\r%2 Percepciones y\r%3 Pagos a cuenta.\r")
               .arg(cuentas[0])
               .arg(cuentas[1])
               .arg(cuentas[2]),
           Botones::Aceptar, Icono::Informacion, windowTitle());
}
