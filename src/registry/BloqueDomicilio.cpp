/*
 * Builds the domicile block's boxes and labels inside a group box and registers each in a field
 * table, then wires the street and locality code boxes to their look-ups. Changing a code clears
 * what it had looked up. Leaving a code box queries the database and either shows what it found or
 * calls abrirCalle / abrirLocalidad. Cargar and CajaDeCampo find a field by its index in
 * ColumnasBloque, so the order of the t.Mascara / t.Texto / t.Valor calls in the constructor must
 * match that array.
 */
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

namespace {
// The stored column each field of the block shows, in the table's order (the
// code before its name, whose change empties it); the locality's three labels
// take the looked-up columns, without the domicile's suffix.
constexpr int CamposConSufijo = 9;
// Entry i is the column of the i-th field the constructor registers (the buttons are not fields),
// so nCodLoc at index 8 is the last one read with the suffix, as "nCodLocR" for the real domicile.
const char* const ColumnasBloque[] = {"nCodCalle", "cNomCalle",  "nNroDom", "cPisoDom", "cDeptoDom", "cBarrioDom",
                                      "cEstPostal", "cTel",      "nCodLoc", "cNomLoc",  "nCodPost",  "cNomProv"};

// The text columns the boxes fill: the legal domicile's, or the real one's.
struct LargosBloque {
    LargoCaja nomCalle, piso, depto, barrio, estPostal, tel;
};
constexpr LargosBloque LargosLegal{DeColumna("0719Con.cNomCalle"),  DeColumna("0719Con.cPisoDom"),
                                   DeColumna("0719Con.cDeptoDom"),  DeColumna("0719Con.cBarrioDom"),
                                   DeColumna("0719Con.cEstPostal"), DeColumna("0719Con.cTel")};
constexpr LargosBloque LargosReal{DeColumna("InicioActiv.cNomCalleR"),  DeColumna("InicioActiv.cPisoDomR"),
                                  DeColumna("InicioActiv.cDeptoDomR"),  DeColumna("InicioActiv.cBarrioDomR"),
                                  DeColumna("InicioActiv.cEstPostalR"), DeColumna("InicioActiv.cTelR")};
}  // namespace

BloqueDomicilio::BloqueDomicilio(QWidget* ventana, const NombresBloque& n)
    : QObject(ventana), campos_(FaltaRegistro) {
    using F = DomicilioTipeado;
    namespace celda = celda_domicilio;
    TablaCampos<F>& t = campos_;
    // domicilioReal picks whose column lengths bound the text boxes.
    const LargosBloque& largo = n.domicilioReal ? LargosReal : LargosLegal;
    marco_ = new QGroupBox(n.marco, ventana);
    marco_->setObjectName(QString::fromLatin1(n.nombreMarco));
    const QString cinco = QStringLiteral("#####");
    // Street code, number and locality code are read into DomicilioTipeado through CodigoOpcional,
    // the text boxes through Miembro.
    codCalle = t.Mascara(marco_, celda::CodCalle(n.codCalle, QStringLiteral("Calle")), cinco,
                         CodigoOpcional(&F::codCalle));
    botonCalle = BotonLista(n.botonCalle, n.ayudaCalle, marco_);
    nomCalle = t.Texto(marco_, celda::NomCalle(n.nomCalle).NombreAccesible(QStringLiteral("Nombre de la calle")),
                       largo.nomCalle, Miembro(&F::nomCalle));
    numero = t.Mascara(marco_, celda::Numero(n.numero, QStringLiteral("Nº")), QStringLiteral("####"),
                       CodigoOpcional(&F::nroDom));
    const DatosCampo celdaPiso = celda::Piso(n.piso, QStringLiteral("Piso"));
    const DatosCampo celdaDepto = celda::Dpto(n.depto, QStringLiteral("Dpto"));
    // Either branch registers floor and flat at the same two positions, so ColumnasBloque stays
    // aligned.
    if (n.pisoEnMascara) {
        piso = t.Mascara(marco_, celdaPiso, largo.piso, Miembro(&F::piso));
        depto = t.Mascara(marco_, celdaDepto, largo.depto, Miembro(&F::depto));
    } else {
        piso = t.Texto(marco_, celdaPiso, largo.piso, Miembro(&F::piso));
        depto = t.Texto(marco_, celdaDepto, largo.depto, Miembro(&F::depto));
    }
    barrio = t.Texto(marco_, celda::Barrio(n.barrio, QStringLiteral("Barrio")), largo.barrio, Miembro(&F::barrio));
    estPostal = t.Texto(marco_, celda::EstPostal(n.estPostal, n.rotuloEstPostal), largo.estPostal,
                        Miembro(&F::estPostal));
    telefono = t.Texto(marco_, celda::Telefono(n.telefono, n.rotuloTelefono), largo.tel, Miembro(&F::tel));
    codLoc = t.Mascara(marco_, celda::CodLoc(n.codLoc, QStringLiteral("Localidad:")), cinco,
                       CodigoOpcional(&F::codLoc));
    botonLocalidad = BotonLista(n.botonLoc, n.ayudaLocalidad, marco_);
    // The three locality labels are filled only by the look-up or by Cargar; they are not in
    // Cajas, so Habilitar and select-on-enter leave them alone.
    nombreLoc = t.Valor(marco_, celda::NombreLoc(n.nombreLoc), 0);
    codPostal = t.Valor(marco_, celda::CodPostal(n.codPostal, n.rotuloCodPostal), 0);
    provincia = t.Valor(marco_, celda::Provincia(n.provincia, QStringLiteral("Provincia:")), 0);
    ColocarBotonesDomicilio(t.Grilla(marco_), botonCalle, botonLocalidad);
    // With an index, every control and the frame carry n.indice as their "Index" property.
    if (n.indice >= 0)
        for (QObject* o : std::initializer_list<QObject*>{codCalle, botonCalle, nomCalle, numero, piso, depto, barrio,
                                                          estPostal, telefono, codLoc, botonLocalidad, nombreLoc,
                                                          codPostal, provincia, marco_})
            o->setProperty("Index", n.indice);
    for (QLineEdit* c : Cajas())
        SeleccionarAlEntrar(c);

    // Any change to the street code, Cargar's and Limpiar's included, empties the street name
    // before the hook runs, which is why Cargar fills the code before the name.
    connect(codCalle, &QLineEdit::textChanged, this, [this] {
        nomCalle->clear();
        if (alCambiarCodigo)
            alCambiarCodigo();
    });
    // A new locality code clears the three looked-up labels in the same way.
    connect(codLoc, &QLineEdit::textChanged, this, [this] {
        for (QLabel* l : {nombreLoc, codPostal, provincia})
            l->clear();
        if (alCambiarCodigo)
            alCambiarCodigo();
    });
    // Leaving a code box looks it up unless focus is moving to sinBusqueda.
    AlSalir(codCalle, [this] { if (!sinBusqueda || QApplication::focusWidget() != sinBusqueda) SalirCalle(); });
    AlSalir(codLoc, [this] { if (!sinBusqueda || QApplication::focusWidget() != sinBusqueda) SalirLocalidad(); });
}

QList<QLineEdit*> BloqueDomicilio::Cajas() const {
    return {codCalle, nomCalle, numero, piso, depto, barrio, estPostal, telefono, codLoc};
}

void BloqueDomicilio::SalirCalle() {
    const QString digitos = codCalle->digitos();
    // A code of "0", or leaving while frmPCalles is loaded, skips the look-up and leaves the name
    // as it is.
    if (digitos == QLatin1String("0") || FormularioCargado(QStringLiteral("frmPCalles")))
        return;
    const auto n = LeerCodigo(digitos);
    // When LeerCodigo gives no code the name is cleared and no pick-list opens.
    if (!n) {
        nomCalle->clear();
        return;
    }
    std::optional<QString> nombre;
    // A database error is swallowed and handled like a missing street, so it opens the pick-list
    // rather than failing the exit.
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
    // trasLocalidad below runs even when this look-up is skipped for code "0" or a loaded
    // frmPLocalidades.
    if (digitos != QLatin1String("0") && !FormularioCargado(QStringLiteral("frmPLocalidades"))) {
        const auto n = LeerCodigo(digitos);
        std::optional<Localidad> l;
        if (n) {
            try {
                l = BuscarLocalidad(BD(), *n);
            } catch (const ExcepcionBD&) {
            }
        }
        // No code clears the labels; a code with no locality, or a failed query, leaves them as
        // they are and opens the pick-list.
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
    // A result with no row leaves every box as it was.
    if (fila.vacio())
        return;
    for (int i = 0; i < campos_.Cantidad(); ++i) {
        // With sufijo "R", index 0 reads nCodCalleR while index 9 reads cNomLoc unchanged.
        const QString columna = QString::fromLatin1(ColumnasBloque[i]) + (i < CamposConSufijo ? sufijo : QString());
        const QVariant v = fila.valor(0, columna);
        if (!v.isNull())
            PonerTexto(campos_.ControlEn(i), TextoDeValor(v));
    }
}

void BloqueDomicilio::Limpiar() { campos_.Limpiar(); }

void BloqueDomicilio::Habilitar(bool si) {
    for (QLineEdit* c : Cajas())
        c->setEnabled(si);
}

DomicilioTipeado BloqueDomicilio::Tipeado() const {
    DomicilioTipeado d;
    campos_.Leer(d);
    return d;
}

// Only the nine suffixed columns map to boxes, so a locality label column such as cNomLoc returns
// null.
QWidget* BloqueDomicilio::CajaDeCampo(const QString& campo, const QString& sufijo) const {
    for (int i = 0; i < CamposConSufijo; ++i)
        if (campo == QLatin1String(ColumnasBloque[i]) + sufijo)
            return campos_.ControlEn(i);
    return nullptr;
}
