// The program's own windows, as a user meets them: every subsystem registered
// as main() does, the shipped database through a real first start, then each
// window opened from its menu item (or from the main window's operation that
// has no item), looked at and closed again.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

#include "CarpetaPrueba.h"
#include "DialogosPrueba.h"
#include "agents/Agentes.h"
#include "core/Globales.h"
#include "core/inicio/Inicio.h"
#include "core/principal/FabricaVentanas.h"
#include "core/principal/MDIfrmPpal.h"
#include "direct_return/Directo.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Regional.h"
#include "registry/Padron.h"
#include "stamps/Sellos.h"

namespace {

class VentanasPrograma : public CarpetaPrueba {
protected:
    void SetUp() override {
        CarpetaPrueba::SetUp();
        qputenv("ZRT_CARPETA_FONTS", ruta("fonts").toUtf8());
        instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
        ayuda_ = &AyudaPrueba::instalar();
        QFile::copy(carpetaBuild() + "/programa/Code128.ttf", ruta("Code128.ttf"));
        // The PDF-file printer stands in for an installed printer.
        QDir(dir_.path()).mkdir("pdf");
        EscribirIni("ZRT-ZEROZE", "ImpresoraPDF", ruta("pdf"));
        const QString enviada = carpetaBuild() + "/data/ZRT-VEVED.mdb";
        ASSERT_TRUE(QFile::copy(enviada, ruta("ZRT-VEVED.mdb"))) << enviada.toStdString();

        RegistrarVentanasNucleo();
        RegistrarVentanasPadron();
        RegistrarVentanasSellos();
        RegistrarVentanasDirecto();
        RegistrarVentanasAgentes();
        // The first start asks whether the program folder keeps the database.
        DialogosPrueba::instalar().responder(vbYes);
        ASSERT_TRUE(Main(EntornoInicio::Real()));
        principal_ = VentanaPrincipal();
        ASSERT_NE(principal_, nullptr);
        ASSERT_TRUE(principal_->isVisible());
        dialogos_ = &DialogosPrueba::instalar();
    }
    void TearDown() override {
        delete VentanaPrincipal();
        BD().Cerrar();
        QuitarFabricasVentanas();
        TipoSelloFiltro() = 0;
        instalarFuenteRegional(nullptr);
        qunsetenv("ZRT_CARPETA_FONTS");
        CarpetaPrueba::TearDown();
    }

    struct Vista {
        QString nombre, titulo;
        QString delante;       // the windows shown in front of it, in order
        bool forzada = false;  // its key or button did not close it
    };

    static void Escape(QWidget* ventana) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco && ventana->isAncestorOf(foco) ? foco : ventana, Qt::Key_Escape);
    }

    // Runs abrir, which shows one window of the main window modally. Steps of
    // the event loop then look at it: a window shown in front of it (its
    // activation's notice) is closed with Escape first; once it is the active
    // one and its activation has run, its name and caption are recorded and it
    // is closed with Escape or, when salir names one, its exit button.
    Vista AbrirYCerrar(const std::function<void()>& abrir, const char* salir) {
        Vista v;
        QPointer<QWidget> vista;
        int quieta = 0, pasos = 0;
        QTimer paso;
        paso.setInterval(0);
        QObject::connect(&paso, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (++pasos > 500) {
                // Not closed: closed here, so the test goes on and reports it.
                v.forzada = true;
                if (modal)
                    modal->close();
                return;
            }
            if (!vista) {
                for (QWidget* w : principal_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (w->isWindow() && w->isVisible())
                        vista = w;
                if (!vista)
                    return;
                v.nombre = vista->objectName();
            }
            v.titulo = vista->windowTitle();   // some take theirs on activation
            if (!modal || !vista->isVisible())
                return;
            if (modal != vista) {
                v.delante += (v.delante.isEmpty() ? QString() : QStringLiteral(", ")) + modal->objectName();
                Escape(modal);
                quieta = 0;
                return;
            }
            if (++quieta < 3)
                return;
            paso.stop();
            if (!salir) {
                Escape(vista);
            } else if (auto* b = vista->findChild<QAbstractButton*>(QString::fromLatin1(salir))) {
                QTest::mouseClick(b, Qt::LeftButton);
            } else {
                ADD_FAILURE() << "sin botón " << salir;
            }
            if (vista && vista->isVisible()) {
                v.forzada = true;
                vista->close();
            }
        });
        paso.start();
        abrir();
        paso.stop();
        EXPECT_TRUE(vista.isNull()) << "la ventana queda viva al cerrarse";
        return v;
    }

    // One window: opened by abrir, it is the one expected, shows no message
    // box, leaves no status text and closes.
    void Comprobar(const std::function<void()>& abrir, const char* ventana, const char* titulo,
                   const char* salir, const char* delante) {
        dialogos_->cajas.clear();
        const Vista v = AbrirYCerrar(abrir, salir);
        EXPECT_EQ(v.nombre.toStdString(), ventana);
        EXPECT_EQ(v.titulo.toStdString(), titulo);
        EXPECT_FALSE(v.forzada) << "no se cierra";
        EXPECT_EQ(v.delante.toStdString(), delante);
        EXPECT_TRUE(dialogos_->cajas.isEmpty());
        EXPECT_EQ(principal_->TextoMensaje(), "");
    }

    MDIfrmPpal* principal_ = nullptr;
    DialogosPrueba* dialogos_ = nullptr;
    AyudaPrueba* ayuda_ = nullptr;
};

struct CasoMenu {
    const char* item;
    const char* ventana;
    const char* titulo;
    const char* salir = nullptr;   // the exit button, where Escape does not close the window
    const char* delante = "";      // what an empty database shows in front of it first
};

TEST_F(VentanasPrograma, CadaItemDelMenuAbreYCierraSuVentana) {
    const CasoMenu casos[] = {
        {"mnuContRes", "frmp110", "Contribuyentes"},
        {"mnuForm2263", "frmp110a", "Iniciación de Actividades"},
        {"mnuForm2267", "frmP110b", "Altas y Bajas de Actividades"},
        {"mnuForm2268", "frmP110C", "Cambio Razón Social y/o Domicilio"},
        {"mnuForm2275", "frmP110d", "Cese total de actividades"},
        {"mnuActualizarDatosFijos", "Frmp120", "Actualizar datos fijos"},
        // Esc is this window's help button.
        {"mnuCalendarioFiscal", "frmP140", "Calendario Fiscal", "cmdSalir"},
        {"mnuUtilImportarRetSellos", "frmP151", "Importar retenciones de Zeroze"},
        // Esc does not close these two: what was typed would be lost.
        {"mnuDDJJContribuyenteDirecto", "frmp210a", "Formulario SI2201", "cmdSalir"},
        {"mnuDDJJRetencion", "FrmP390", "DDJJ Retenciones Zeroze"},
        {"mnuDatClientesProveedores", "frmp301", "Clientes/Proveedores"},
        {"mnuDatRetenciones", "frmp410", "Retenciones"},
        {"mnuDatPercepciones", "frmP430", "Percepciones"},
        {"mnuDatPagosACuenta", "frmP440", "Pagos a Cuenta"},
        {"mnuDatCierrePeriodos", "frmP450", "Cierre de Períodos"},
        {"mnuDatVolanteDePago", "frmp460", "Volante de Pago", "cmdSalir"},
        {"DatRet1", "FrmP470", "Escribanos - Zeroze que versan sobre inmuebles."},
        {"mnuDatRet2", "FrmP471", "Impuestos de sellos que NO versan sobre inmuebles."},
        {"mnuDatRet3", "FrmP472", "Zeroze Varios."},
        {"mnuDatRet4", "FrmP473", "Impuestos Zeroze sobre Automotores"},
        {"mnuDatRet5", "frmP351", "Cierre de Períodos"},
        {"mnuVolanteDePago", "frmp460", "Volante de Pago", "cmdSalir"},
        {"mnuImpDDJJContribuyenteDirecto", "frmp310", "Impresión Formulario  201"},
        {"mnuImp2", "FrmP390", "DDJJ Retenciones Zeroze"},
        {"mnuImprimirDetalleSellos", "frmP391", "Impresión Detalle DDJJ Retenciones Zeroze"},
        {"mnuImpVolantePago", "frmP380", "Impresion Formulario si2301"},
        {"mnuGenRetenciones", "FrmP540", "Generación de datos - Tabex Zeroze"},
    };
    for (const CasoMenu& c : casos) {
        SCOPED_TRACE(c.item);
        QAction* a = principal_->Accion(QString::fromLatin1(c.item));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        Comprobar([a] { a->trigger(); }, c.ventana, c.titulo, c.salir, c.delante);
    }
    EXPECT_TRUE(ayuda_->pedidos.isEmpty());
}

TEST_F(VentanasPrograma, CadaOperacionSinMenuAbreYCierraSuVentana) {
    struct Caso {
        const char* ventana;
        std::function<void(MDIfrmPpal*)> abrir;
        const char* titulo;
        const char* salir = nullptr;
        const char* delante = "";
    };
    const Caso casos[] = {
        {"frmP360", &MDIfrmPpal::DetallePercepciones, "Detalle de Percepciones"},
        // With no agent enabled for payments on account these send the user to taxpayer maintenance.
        {"frmP530", &MDIfrmPpal::GeneracionPagosACuenta, "Generación diskette Pagos a Cuenta", nullptr, "frmIrA"},
        {"frmP520", &MDIfrmPpal::GeneracionPercepciones, "Generación diskette Percepciones"},
        {"frmp460", &MDIfrmPpal::BoletaDePago, "Volante de Pago", "cmdSalir"},
        {"frmp330", &MDIfrmPpal::DDJJPercepciones, "DDJJ Agente de Percepción"},
        {"frmP350", &MDIfrmPpal::DetalleRetenciones, "Detalle de Retenciones"},
        {"frmP320", &MDIfrmPpal::DDJJAgenteRetencion, "DDJJ Agente de Retención"},
        {"frmP340", &MDIfrmPpal::PagoIndividual, "Comprobante Individual de Retención"},
        {"frmP370", &MDIfrmPpal::DetallePagosACuenta, "Detalle de Pagos a Cuenta", nullptr, "frmIrA"},
        // Registered so it can be opened by name; no operation opens it.
        {"frmP510", [](MDIfrmPpal* w) { w->AbrirVentana("frmP510", {}); }, "Generación diskette Retenciones"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        Comprobar([&] { c.abrir(principal_); }, c.ventana, c.titulo, c.salir, c.delante);
    }
    EXPECT_TRUE(ayuda_->pedidos.isEmpty());
}

}  // namespace
