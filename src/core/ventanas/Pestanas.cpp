#include "core/ventanas/Pestanas.h"

#include <QAbstractButton>
#include <QFrame>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>

Pestanas::Pestanas(QWidget* ventana, const char* nombreBarra, const QStringList& titulos, const char* nombrePaginas)
    : QObject(ventana) {
    barra_ = new QTabBar(ventana);
    barra_->setObjectName(nombreBarra);
    // The keyboard moves between fields, not onto the strip.
    barra_->setFocusPolicy(Qt::NoFocus);
    pila_ = new QStackedWidget(ventana);
    for (int i = 0; i < titulos.size(); ++i) {
        barra_->addTab(titulos[i]);
        auto* p = new QFrame(pila_);
        p->setObjectName(nombrePaginas);
        p->setProperty("Index", i);
        p->setEnabled(false);
        pila_->addWidget(p);
        paginas_.append(p);
    }
    connect(barra_, &QTabBar::currentChanged, this, [this](int i) { Mostrar(i); });
    Mostrar(barra_->currentIndex());
}

int Pestanas::actual() const { return barra_->currentIndex(); }

void Pestanas::EnlazarBotones(QAbstractButton* anterior, QAbstractButton* siguiente) {
    anterior_ = anterior;
    siguiente_ = siguiente;
    connect(anterior, &QAbstractButton::clicked, this, [this] { Seleccionar(actual() - 1); });
    connect(siguiente, &QAbstractButton::clicked, this, [this] { Seleccionar(actual() + 1); });
    Mostrar(actual());
}

void Pestanas::Seleccionar(int indice) {
    if (indice < 0 || indice >= paginas_.size()) return;
    if (barra_->currentIndex() != indice) barra_->setCurrentIndex(indice);   // comes back through currentChanged
    else Mostrar(indice);
}

void Pestanas::Mostrar(int indice) {
    if (indice < 0) return;
    const bool cambio = enFrente_ >= 0 && indice != enFrente_;
    if (cambio && admitir && !admitir(indice)) {
        // Refused: the strip shows the page that stays in front.
        const QSignalBlocker bloqueo(barra_);
        barra_->setCurrentIndex(enFrente_);
        return;
    }
    enFrente_ = indice;
    for (int i = 0; i < paginas_.size(); ++i) paginas_[i]->setEnabled(i == indice);
    pila_->setCurrentIndex(indice);
    if (anterior_) anterior_->setEnabled(indice > 0);
    if (siguiente_) siguiente_->setEnabled(indice < paginas_.size() - 1);
    if (cambio && alCambiar) alCambiar(indice);
}
