#include <gtest/gtest.h>

#include <QDir>

#include "CarpetaPrueba.h"
#include "DialogosPrueba.h"
#include "core/referencia/ListaCarpetas.h"
#include "core/referencia/ListaUnidades.h"

namespace {
class ListaUnidadesPrueba : public CarpetaPrueba {};
}

// The pair starts on the starting folder's volume; a volume that cannot be read
// is a drive that is not ready: Retry asks again, Cancel goes back to the
// starting folder's volume and folder.
TEST_F(ListaUnidadesPrueba, UnidadNoListaReintentaYCancelarVuelveALaInicial) {
    const QString inicial = ruta(QStringLiteral("programa"));
    ASSERT_TRUE(QDir().mkpath(inicial));
    ListaUnidades unidades;
    ListaCarpetas carpetas;
    unidades.Acompanar(&carpetas, inicial);
    EXPECT_EQ(unidades.currentText(), ListaUnidades::UnidadDe(inicial));
    EXPECT_EQ(carpetas.Path(), QDir::cleanPath(inicial));

    auto& d = DialogosPrueba::instalar();
    d.responder(vbRetry).responder(vbCancel);
    unidades.addItem(ruta(QStringLiteral("sin_montar")));   // a mount point that is gone
    unidades.setCurrentIndex(unidades.count() - 1);
    ASSERT_EQ(d.cajas.size(), 2);
    for (const CajaRegistrada& c : d.cajas) {
        EXPECT_EQ(c.texto, QStringLiteral("La unidad no está lista."));
        EXPECT_EQ(c.botones, Botones::ReintentarCancelar);
        EXPECT_EQ(c.icono, Icono::Informacion);
        EXPECT_EQ(c.titulo, QStringLiteral("Atención"));
    }
    EXPECT_EQ(unidades.currentText(), ListaUnidades::UnidadDe(inicial));
    EXPECT_EQ(carpetas.Path(), QDir::cleanPath(inicial));
}
