#pragma once
// The fields of a window that have a pick-list: box + "..." button + list +
// reader of its answer + the window's Ctrl+key. The window declares each one
// and calls AlActivarse() from its own activation; everything else (the
// button's press, the shortcut, the "already loaded" guard, the pending
// answer) is done here.
//   listas_ = new ListasVentana(this);
//   listas_->Agregar({.lista = "frmPCalles", .boton = cmdSeleccionarCalle_, .atajo = Qt::Key_A,
//                     .mostrar = MostrarLista<frmPCalles>(),
//                     .recibir = [this] { RecibirCalle(MECodCalle_, lblCalle_); }});
//   listas_->Agregar({.lista = "frmPContribuyentes", .boton = cmdSeleccionar_, .atajo = Qt::Key_C,
//                     .antes = [this] { AsignarTextoMascara(MECuit_, ""); },
//                     .mostrar = MostrarLista<frmPContribuyentes>(),
//                     .recibir = [this] { RecibirContribuyente(MECuit_, TxtRazon_); },
//                     .alResponder = [this] { BuscarCuit(); }});
//   void MiVentana::AlActivarse() { listas_->AlActivarse(); }
#include <QList>
#include <QObject>
#include <functional>

#include "platform/ui/Ventanas.h"

class QToolButton;
class QWidget;

struct CampoLista {
    // The list's window name: while a list of that name is loaded, neither the
    // button nor the shortcut opens another ("frmPCalles").
    QString lista = {};
    QToolButton* boton = nullptr;   // its "..." (nullptr: the shortcut only)
    Qt::Key atajo = Qt::Key_unknown;   // Ctrl+atajo anywhere in the window
    std::function<void()> antes = {};  // runs before the list is shown (empties the box)
    // Creates and shows the list modally; MostrarLista<T>() for the usual pick-list.
    std::function<void(QWidget* ventana)> mostrar = {};
    // Reads an answer from the clipboard; runs at every activation, whoever opened the list.
    std::function<void()> recibir = {};
    // Runs at the activation after a list opened from this window (answered or
    // closed): the pending answer. Empty: nothing pending is kept.
    std::function<void()> alResponder = {};
    // When given and false (its box is locked), neither the button nor the shortcut opens the list.
    std::function<bool()> disponible = {};
};

// The usual way to show a pick-list T: modal, with the window as caller.
template <class T>
std::function<void(QWidget*)> MostrarLista() {
    return [](QWidget* ventana) {
        T lista(ventana);
        MostrarModal(&lista, ventana);
    };
}

class ListasVentana : public QObject {
    Q_OBJECT
public:
    explicit ListasVentana(QWidget* ventana);

    void Agregar(CampoLista campo);
    // Opens the i-th list (its button, its shortcut) unless that list is already loaded.
    void Abrir(int i);
    // Readers of every field, then the pending answers: call it from the window's activation.
    void AlActivarse();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    int CampoDeAtajo(int tecla) const;

    QWidget* ventana_;
    QList<CampoLista> campos_;
    QList<bool> pendiente_;
};
