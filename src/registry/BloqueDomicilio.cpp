#include "registry/BloqueDomicilio.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/Constructores.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "registry/Contribuyentes.h"
#include "registry/GrillaDomicilio.h"

BloqueDomicilio::BloqueDomicilio(QWidget* ventana, const NombresBloque& n) : QObject(ventana) {
    marco_ = new QGroupBox(n.marco, ventana);
    marco_->setObjectName(QString::fromLatin1(n.nombreMarco));
    codCalle = Mascara(n.codCalle, QStringLiteral("#####"), 0, marco_);
    botonCalle = BotonLista(n.botonCalle, n.ayudaCalle, marco_);
    // The columns and every payload hold 22 characters.
    nomCalle = Texto(n.nomCalle, 22, marco_);
    numero = Mascara(n.numero, QStringLiteral("####"), 0, marco_);
    if (n.pisoEnMascara) {
        piso = Mascara(n.piso, QString(), 2, marco_);
        depto = Mascara(n.depto, QString(), 3, marco_);
    } else {
        piso = Texto(n.piso, 2, marco_);
        depto = Texto(n.depto, 3, marco_);
    }
    barrio = Texto(n.barrio, 15, marco_);
    estPostal = Texto(n.estPostal, 6, marco_);
    telefono = Texto(n.telefono, 15, marco_);
    codLoc = Mascara(n.codLoc, QStringLiteral("#####"), 0, marco_);
    botonLocalidad = BotonLista(n.botonLoc, n.ayudaLocalidad, marco_);
    nombreLoc = Etiqueta(n.nombreLoc, marco_);
    codPostal = Etiqueta(n.codPostal, marco_);
    provincia = Etiqueta(n.provincia, marco_);
    if (n.indice >= 0)
        for (QObject* o : std::initializer_list<QObject*>{codCalle, botonCalle, nomCalle, numero, piso, depto, barrio,
                                                          estPostal, telefono, codLoc, botonLocalidad, nombreLoc,
                                                          codPostal, provincia, marco_})
            o->setProperty("Index", n.indice);
    nomCalle->setAccessibleName(QStringLiteral("Nombre de la calle"));
    DisponerDomicilio(new QGridLayout(marco_),
                      {codCalle, botonCalle, nomCalle, numero, piso, depto, barrio, estPostal, telefono, codLoc,
                       botonLocalidad, nombreLoc, codPostal, provincia},
                      {"Calle", "Nº", "Piso", "Barrio", "Dpto", n.rotuloEstPostal, n.rotuloTelefono, "Localidad:",
                       n.rotuloCodPostal, "Provincia:"});
    for (QLineEdit* c : Cajas())
        SeleccionarAlEntrar(c);

    connect(codCalle, &QLineEdit::textChanged, this, [this] {
        nomCalle->clear();
        if (alCambiarCodigo)
            alCambiarCodigo();
    });
    connect(codLoc, &QLineEdit::textChanged, this, [this] {
        for (QLabel* l : {nombreLoc, codPostal, provincia})
            l->clear();
        if (alCambiarCodigo)
            alCambiarCodigo();
    });
    AlSalir(codCalle, [this] { if (!sinBusqueda || QApplication::focusWidget() != sinBusqueda) SalirCalle(); });
    AlSalir(codLoc, [this] { if (!sinBusqueda || QApplication::focusWidget() != sinBusqueda) SalirLocalidad(); });
}

QList<QLineEdit*> BloqueDomicilio::Cajas() const {
    return {codCalle, nomCalle, numero, piso, depto, barrio, estPostal, telefono, codLoc};
}

void BloqueDomicilio::SalirCalle() {
    const QString digitos = codCalle->digitos();
    if (digitos == QLatin1String("0") || FormularioCargado(QStringLiteral("frmPCalles")))
        return;
    const auto n = LeerCodigo(digitos);
    if (!n) {
        nomCalle->clear();
        return;
    }
    std::optional<QString> nombre;
    try {
        nombre = BuscarCalle(BD(), *n);
    } catch (const ExcepcionBD&) {
    }
    if (nombre)
        nomCalle->setText(*nombre);
    else if (abrirCalle)
        abrirCalle();
}

void BloqueDomicilio::SalirLocalidad() {
    const QString digitos = codLoc->digitos();
    if (digitos != QLatin1String("0") && !FormularioCargado(QStringLiteral("frmPLocalidades"))) {
        const auto n = LeerCodigo(digitos);
        std::optional<Localidad> l;
        if (n) {
            try {
                l = BuscarLocalidad(BD(), *n);
            } catch (const ExcepcionBD&) {
            }
        }
        if (!n) {
            for (QLabel* e : {nombreLoc, codPostal, provincia})
                e->clear();
        } else if (l) {
            nombreLoc->setText(l->nombre);
            codPostal->setText(l->codPostal);
            provincia->setText(l->provincia);
        } else if (abrirLocalidad) {
            abrirLocalidad();
        }
    }
    if (trasLocalidad)
        trasLocalidad();
}

void BloqueDomicilio::Cargar(const Registros& fila, const QString& sufijo) {
    if (fila.vacio())
        return;
    const auto poner = [&](QLineEdit* caja, const char* columna) {
        const QVariant v = fila.valor(0, QString::fromLatin1(columna) + sufijo);
        if (v.isNull())
            return;
        if (auto* m = qobject_cast<CajaMascara*>(caja))
            AsignarTextoMascara(m, TextoDeValor(v));
        else
            caja->setText(TextoDeValor(v));
    };
    poner(codCalle, "nCodCalle");
    poner(nomCalle, "cNomCalle");
    poner(numero, "nNroDom");
    poner(piso, "cPisoDom");
    poner(depto, "cDeptoDom");
    poner(barrio, "cBarrioDom");
    poner(estPostal, "cEstPostal");
    poner(telefono, "cTel");
    poner(codLoc, "nCodLoc");
    // The labels after the code, whose change empties them.
    for (const auto& [etiqueta, columna] : {std::pair{nombreLoc, "cNomLoc"}, std::pair{codPostal, "nCodPost"},
                                            std::pair{provincia, "cNomProv"}}) {
        const QVariant v = fila.valor(0, QString::fromLatin1(columna));
        if (!v.isNull())
            etiqueta->setText(TextoDeValor(v));
    }
}

void BloqueDomicilio::Limpiar() {
    for (QLineEdit* c : Cajas()) {
        if (auto* m = qobject_cast<CajaMascara*>(c))
            AsignarTextoMascara(m, QString());
        else
            c->clear();
    }
    for (QLabel* l : {nombreLoc, codPostal, provincia})
        l->clear();
}

void BloqueDomicilio::Habilitar(bool si) {
    for (QLineEdit* c : Cajas())
        c->setEnabled(si);
}

DomicilioTipeado BloqueDomicilio::Tipeado() const {
    return {LeerCodigo(codCalle->digitos()), nomCalle->text(), LeerCodigo(numero->digitos()), piso->text(),
            depto->text(), barrio->text(), estPostal->text(), telefono->text(), LeerCodigo(codLoc->digitos())};
}

QWidget* BloqueDomicilio::CajaDeCampo(const QString& campo, const QString& sufijo) const {
    const QList<QPair<const char*, QWidget*>> cajas{
        {"nCodCalle", codCalle}, {"cNomCalle", nomCalle}, {"cBarrioDom", barrio}, {"nNroDom", numero},
        {"cPisoDom", piso},      {"cDeptoDom", depto},    {"cEstPostal", estPostal}, {"cTel", telefono},
        {"nCodLoc", codLoc}};
    for (const auto& [columna, caja] : cajas)
        if (campo == QLatin1String(columna) + sufijo)
            return caja;
    return nullptr;
}
