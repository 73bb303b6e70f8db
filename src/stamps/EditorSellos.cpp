/*
 * Holds the helpers the stamp editors share: field formats for their tables, the rule maker, the
 * button row, the nature list with its code lookups, the opening steps and the message boxes.
 * ListaNaturalezas, CodigoNaturaleza and MostrarNaturaleza all rely on the list holding
 * descriptions as item text and codes as item data. AbrirEditorSellos writes a shared pick-list
 * filter, so the last editor opened decides it.
 */
#include "stamps/EditorSellos.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>

#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/CaracteresControl.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "stamps/CabeceraAgente.h"
#include "stamps/ErroresSellos.h"
#include "stamps/RutinasSellos.h"

const Formato<Importe> ImporteSello{[](const Importe& v) { return v.TextoPantalla(); }, ImporteANumero};
// Zero shows as a blank box; the text reads back through ValorInicial, truncated to int.
const Formato<int> EnteroSello{[](const int& v) { return v ? QString::number(v) : QString(); },
                               [](const QString& t) { return static_cast<int>(ValorInicial(t)); }};
// Shown as stored; read back trimmed and through ReemplazarApostrofes, the same treatment
// EditorEscrituras::Clave gives its key texts.
const Formato<QString> TextoSello{[](const QString& v) { return v; },
                                  [](const QString& t) { return ReemplazarApostrofes(SinBlancosExtremos(t)); }};

Regla FaltaSello(std::function<bool()> falla, const QString& mensaje, QWidget* control) {
    Regla r;
    r.falla = std::move(falla);
    r.mensaje = mensaje;
    r.icono = Icono::Critico;
    r.titulo = TituloAplicacion();
    r.control = control;
    r.resaltar = false;   // the stamp editors focus the field without the red flash
    return r;
}

BotonesEditor BotonesEditorSellos(QDialog* ventana, QBoxLayout* disposicion, const QString& textoEliminar,
                                  int contextoAyuda) {
    BotonesEditor b;
    b.cmdAct = Boton("cmdAct", QStringLiteral("&Actualizar"), ventana);
    b.cmdEliminar = Boton("cmdEliminar", textoEliminar, ventana);
    b.CmdSel = Boton("CmdSel", QStringLiteral("&Seleccionar"), ventana);
    b.cmdAyuda = Boton("cmdAyuda", QStringLiteral("&Ayuda"), ventana);
    b.cmdSalir = Boton("cmdSalir", QStringLiteral("&Salir"), ventana);
    auto* fila = new QHBoxLayout;
    for (QPushButton* boton : {b.cmdAct, b.cmdEliminar, b.CmdSel, b.cmdAyuda, b.cmdSalir})
        fila->addWidget(boton);
    disposicion->addLayout(fila);
    // "&Actualizar" shares Alt+A with "&Ayuda" (and the car window's "&Anular");
    // the first in the tab order takes it, as it did, and help stays on F1
    // (several owners would only move the focus among them).
    const QKeySequence altA = b.cmdAct->shortcut();
    // Only a duplicate of cmdAct's shortcut is cleared, so a delete caption such as "&Eliminar"
    // keeps its own Alt key.
    for (QPushButton* boton : {b.cmdEliminar, b.cmdAyuda})
        if (boton->shortcut() == altA)
            boton->setShortcut(QKeySequence());
    // "&Salir" rejects the dialog, the same close that Escape gives a QDialog.
    QObject::connect(b.cmdSalir, &QPushButton::clicked, ventana, &QDialog::reject);
    InstalarAyuda(ventana, contextoAyuda, b.cmdAyuda);
    return b;
}

QComboBox* ListaNaturalezas(const char* nombre, TipoOperacion tipo, QWidget* padre) {
    auto* lista = new QComboBox(padre);
    lista->setObjectName(QString::fromLatin1(nombre));
    try {
        const Registros r = BD().Consultar(
            QStringLiteral("SELECT cCodNat, cDesNat FROM SellNat WHERE nTipoOper = ? ORDER BY cDesNat"),
            {static_cast<int>(tipo)});
        for (const QVariantList& f : r.filas)
            lista->addItem(f.at(1).toString(), f.at(0));
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
    }
    // Set after loading, so nothing is chosen even when rows were added before an error.
    lista->setCurrentIndex(-1);
    return lista;
}

QString CodigoNaturaleza(const QComboBox* lista) {
    // With nothing chosen the code is empty.
    return lista->currentIndex() < 0 ? QString() : lista->currentData().toString();
}

void MostrarNaturaleza(QComboBox* lista, const QString& codigo) {
    // findData gives -1 for an unknown code, which leaves nothing chosen; setCurrentIndex does not
    // emit activated, so the editors' nature reaction does not run.
    lista->setCurrentIndex(lista->findData(codigo));
}

void AbrirEditorSellos(QDialog* ventana, VentanaSello cual) {
    // The filter is a single shared reference, so opening another editor replaces it for every
    // window.
    TipoSelloFiltro() = FiltroSelloDe(cual);
    InstalarEnterSiguiente(ventana);
    CentrarFormulario(nullptr, ventana);
}

bool HayAgenteParaSelector(const CabeceraAgente& cabecera) {
    // Only the presence of digits is checked, not whether they form a valid CUIT.
    if (!cabecera.msknCuit->digitos().isEmpty())
        return true;
    AvisoSello(QStringLiteral("Debe ingresar un C.U.I.T."));
    return false;
}

void AvisoSello(const QString& texto) {
    MsgBox(texto, Botones::Aceptar, Icono::Critico, TituloAplicacion());
}

bool ConfirmaSello(const QString& pregunta, bool noPorOmision) {
    // With noPorOmision the default button is vbNo; any answer other than vbYes counts as No.
    return MsgBox(pregunta, Botones::SiNo, Icono::Pregunta, TituloAplicacion(), {}, 0, noPorOmision ? vbNo : 0) == vbYes;
}

void RealizadoSello(const QString& texto) {
    MsgBox(texto, Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
}

void FormatearCaja(QLineEdit* caja) {
    QString t = caja->text();
    caja->setText(FormatearImporte(t));
}

