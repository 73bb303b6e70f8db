// The fixture of a direct-return window that prints: the window of type V,
// opened and active, with the pages it emits caught; closed before the
// pages and the database go.
#pragma once

#include <QLineEdit>
#include <memory>

#include "PaginasEmitidasPrueba.h"
#include "PruebaVentana.h"

template <class V>
class VentanaImpresaPrueba : public PruebaVentana {
public:   // the cases of a table reach the window through the fixture
    // Catches the pages, then opens the window (after the fixture's data is in).
    void Abrir() {
        emitidas_ = std::make_unique<PaginasEmitidasPrueba>();
        ventana = std::make_unique<V>();
        ASSERT_TRUE(MostrarActiva(ventana.get()));
    }
    void TearDown() override {
        ventana.reset();
        emitidas_.reset();
        PruebaVentana::TearDown();
    }
    template <class T = QLineEdit>
    T* w(const char* nombre) {
        return Control<T>(ventana.get(), nombre);
    }

    std::unique_ptr<PaginasEmitidasPrueba> emitidas_;
    std::unique_ptr<V> ventana;
};
