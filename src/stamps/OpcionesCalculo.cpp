/*
 * Creates three radio buttons and the rate box on `marco`, and keeps the box matching the checked
 * button. A user's click and `Elegir` both run `VeoOpt` and then the `alCambiar` callback.
 * `Mostrar` and `MostrarGuardado` run only `VeoOpt`, so loading a stored row does not start the
 * window's recomputation. `Tipo` reads the kind back from the buttons. `Alicuota` and the
 * `FaltaImporte` rule look at the rate only while that kind is `Alicuota`.
 */
#include "stamps/OpcionesCalculo.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "stamps/FiltroImporte.h"
#include "stamps/RutinasSellos.h"

OpcionesCalculo::OpcionesCalculo(QWidget* marco, int largoAlicuota, QString alicuotaFija, QObject* dueno)
    : QObject(dueno), alicuotaFija_(std::move(alicuotaFija)) {
    Opt1 = new QRadioButton(TextoTipoCalculo(TipoCalculo::Alicuota), marco);
    Opt1->setObjectName(QStringLiteral("Opt1"));
    Opt2 = new QRadioButton(TextoTipoCalculo(TipoCalculo::ValorFijo), marco);
    Opt2->setObjectName(QStringLiteral("Opt2"));
    Opt3 = new QRadioButton(TextoTipoCalculo(TipoCalculo::Exento), marco);
    Opt3->setObjectName(QStringLiteral("Opt3"));
    // Checking `Opt1` first makes `Tipo` answer `Alicuota` before any click, matching the empty
    // rate box.
    Opt1->setChecked(true);
    TxtAlicuota = CajaImporteSello("TxtAlicuota", 4, 2, largoAlicuota, marco);
    // `clicked` is emitted for user clicks and not for `setChecked`, so the checks made by
    // `Mostrar` never reach this handler or `alCambiar`.
    for (QRadioButton* o : {Opt1, Opt2, Opt3})
        connect(o, &QRadioButton::clicked, this, [this] {
            VeoOpt();
            if (alCambiar)
                alCambiar();
        });
}

// An unchecked `Opt2` and `Opt3` read as `Alicuota`, even when no button is checked at all.
TipoCalculo OpcionesCalculo::Tipo() const {
    if (Opt2->isChecked())
        return TipoCalculo::ValorFijo;
    if (Opt3->isChecked())
        return TipoCalculo::Exento;
    return TipoCalculo::Alicuota;
}

void OpcionesCalculo::Mostrar(TipoCalculo tipo) {
    (tipo == TipoCalculo::ValorFijo ? Opt2 : tipo == TipoCalculo::Exento ? Opt3 : Opt1)->setChecked(true);
    VeoOpt();
}

void OpcionesCalculo::Elegir(TipoCalculo tipo) {
    Mostrar(tipo);
    if (alCambiar)
        alCambiar();
}

void OpcionesCalculo::VeoOpt() {
    switch (Tipo()) {
    case TipoCalculo::Alicuota:
        TxtAlicuota->setEnabled(true);
        // Going back to `Alicuota` removes the "Exento" label left by that option, so it is not
        // read as a rate; a typed or stored rate is kept.
        if (TxtAlicuota->text() == TextoTipoCalculo(TipoCalculo::Exento))
            TxtAlicuota->clear();
        break;
    case TipoCalculo::ValorFijo:
        TxtAlicuota->setEnabled(false);
        // Under "Valor Fijo" the box is overwritten with `alicuotaFija_`, so a rate typed earlier
        // is lost.
        TxtAlicuota->setText(alicuotaFija_);
        break;
    case TipoCalculo::Exento:
        TxtAlicuota->setEnabled(false);
        TxtAlicuota->setText(TextoTipoCalculo(TipoCalculo::Exento));
        // `impuesto` may be null; then only the rate box changes.
        if (impuesto)
            impuesto->setText(QStringLiteral("0,00"));
        break;
    }
}

Importe OpcionesCalculo::Alicuota() const {
    // Text that `ImporteANumero` cannot read also yields the default `Importe`.
    return Tipo() == TipoCalculo::Alicuota ? ImporteANumero(TxtAlicuota->text()) : Importe();
}

void OpcionesCalculo::MostrarGuardado(int codigo, const Importe& alicuota) {
    if (const auto tipo = TipoCalculoDeCodigo(codigo)) {
        // The text is set before `Mostrar` so that `VeoOpt` works on it. Under `Alicuota` the
        // stored rate stays; under the other kinds `VeoOpt` replaces the empty text. When the code
        // is not a known kind, both the box and the option stay as they were.
        TxtAlicuota->setText(*tipo == TipoCalculo::Alicuota ? alicuota.TextoPantalla() : QString());
        Mostrar(*tipo);
    }
}

void OpcionesCalculo::Vaciar() {
    // Clearing first and then choosing `Alicuota` leaves an enabled, empty box.
    TxtAlicuota->clear();
    Mostrar(TipoCalculo::Alicuota);
}

ReglaCampo OpcionesCalculo::FaltaImporte(const QString& mensaje) const {
    // The predicate captures `this`, so the rule must not be used after this object is destroyed.
    // It is true under `Alicuota` when the field's text reads as zero, and unreadable text also
    // reads as zero.
    return {[this](QWidget* c) { return Tipo() == TipoCalculo::Alicuota && ImporteANumero(TextoDe(c)).EsCero(); }, mensaje};
}

QHBoxLayout* OpcionesCalculo::FilaOpciones() const {
    // The layout has no parent; `Colocar` hands it to the grid's `addLayout`, which takes it over.
    auto* fila = new QHBoxLayout;
    for (QRadioButton* o : {Opt1, Opt2, Opt3})
        fila->addWidget(o);
    return fila;
}
