// The real start-up environment: the program's own windows behind start-up
// (the printers service, the splash, the main window with its flags and the
// Code 128 font). It lives with the windows so start-up itself needs none of them.
#include <QCoreApplication>
#include <QPointer>

#include "core/barras/CodigoBarras128.h"
#include "core/inicio/Inicio.h"
#include "core/principal/MDIfrmPpal.h"
#include "core/principal/frmSplash.h"
#include "platform/ui/Impresoras.h"

namespace {
QPointer<MDIfrmPpal>& Ventana() {
    static QPointer<MDIfrmPpal> v;
    return v;
}
}  // namespace

EntornoInicio EntornoInicio::Real() {
    EntornoInicio e;
    e.hayImpresora = [] { return HayImpresoraInstalada(); };
    e.mostrarSplash = [] { MostrarSplash(); };
    e.accionSplash = [](const QString& t) { AccionSplash(t); };
    e.cerrarSplash = [] { CerrarSplash(); };
    e.prepararVentanaPrincipal = [] {
        delete Ventana().data();
        Ventana() = new MDIfrmPpal(QCoreApplication::arguments().mid(1), MDIfrmPpal::SinCargar::Si);
        Ventana()->setAttribute(Qt::WA_DeleteOnClose);
    };
    e.cargarVentanaPrincipal = [] {
        if (!Ventana()) {
            Ventana() = new MDIfrmPpal(QCoreApplication::arguments().mid(1), MDIfrmPpal::SinCargar::Si);
            Ventana()->setAttribute(Qt::WA_DeleteOnClose);
        }
        return Ventana()->Cargar();
    };
    e.configurarMenues = [] {
        bool lBoleta2044 = false, lRetYPer = false, lPagCta = false, lSellos = false;
        Ventana()->LeerParametros(lBoleta2044, lRetYPer, lPagCta, lSellos);
        Ventana()->ConfigurarMenues(lBoleta2044, lRetYPer, lPagCta, lSellos);
    };
    e.instalarFuente = [] {
        QString aviso;
        InstalarFuenteCode128(&aviso);
        return aviso;
    };
    e.fuenteInstalada = [] { return FuenteCode128Instalada(); };
    e.mostrarVentanaPrincipal = [] { Ventana()->show(); };
    e.descargarVentanaPrincipal = [] { delete Ventana().data(); };
    return e;
}
