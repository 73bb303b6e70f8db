// The date boxes of the program's windows, as a user meets them: each window
// loaded by the factory the program registers, one of its date boxes typed
// into and left with Tab.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "DialogosPrueba.h"
#include "PruebaVentana.h"
#include "agents/Agentes.h"
#include "core/principal/FabricaVentanas.h"
#include "direct_return/Directo.h"
#include "platform/ui/CajaFecha.h"
#include "registry/Padron.h"
#include "stamps/Sellos.h"

namespace {

class CajasFechaVentanas : public PruebaVentana {
protected:
    CajasFechaVentanas() { opciones.base.conReferencia = true; }
    void SetUp() override {
        PruebaVentana::SetUp();
        RegistrarVentanasPadron();
        RegistrarVentanasSellos();
        RegistrarVentanasDirecto();
        RegistrarVentanasAgentes();
    }

    // The window loaded and active, its date box (of either form) reachable as
    // once the window holds a taxpayer or an agent (some windows enable their
    // boxes only then).
    template <class Caja = CajaFecha>
    Caja* Abrir(const char* ventana, const char* caja) {
        ventana_.reset(CrearVentana(QString::fromLatin1(ventana), nullptr));
        if (!ventana_)
            return nullptr;
        auto* c = ventana_->findChild<Caja*>(QString::fromLatin1(caja));
        if (!c || !dynamic_cast<FechaDeCaja*>(c))
            return nullptr;
        for (QWidget* w = c; w && w != ventana_.get(); w = w->parentWidget())
            w->setEnabled(true);
        if (!MostrarActiva(ventana_.get()))
            return nullptr;
        dialogos->cajas.clear();
        return c;
    }

    std::unique_ptr<QWidget> ventana_;
};

// One behaviour in every date box: a text the box cannot read is refused on
// leaving, "Fecha inválida." with the box's caption, the text kept and
// selected for the correction and the focus back in the box; a date it reads
// passes in the box's own form, with no message. A masked box ("##/##/####")
// holds the digits typed in its mask, and shows a date in that form.
TEST_F(CajasFechaVentanas, UnTextoIlegibleSeRechazaAlSalirYQuedaSeleccionado) {
    struct Caso {
        const char *nombre, *ventana, *caja, *tecleado, *rotulo;
        const char* retenido = nullptr;   // the text the box holds; nullptr: as typed
        const char* corregido = "1/3/2000";
        const char* mostrado = "01/mar/2000";
    } casos[] = {
        {"declaracion_directa_cheque_dia_de_mas", "frmp210a", "fudFechaCheque", "31022024", "Fecha"},
        {"declaracion_directa_pago_siete_cifras", "frmp210a", "fudPago", "1032024", "Fecha Pago"},
        {"declaracion_directa_vencimiento_letras", "frmp210a", "fudVencimiento", "ayer", "Vencimiento"},
        {"volante_pago_cheque_letras", "frmp460", "fudFechaCheque", "abc", "Fecha"},
        {"ddjj_sellos_cheque_siete_cifras", "FrmP390", "TxtFCheque", "1032024", "Fecha"},
        {"escrituras_no_inmuebles_otorgamiento", "FrmP471", "TxtFOtor", "31022024", "Fecha Otorgamiento"},
        {"automotores_percepcion", "FrmP473", "TxtFecha2", "1032024", "Fecha Percepción"},
        {"sellos_varios_fecha", "FrmP472", "TxtFecha", "32/01/2024", "Fecha Sello"},
        {"retenciones_cheque", "frmp410", "MeFecha", "31022024", "Fecha del Cheque"},
        {"ddjj_agente_cheque", "frmP320", "fudFecha", "1032024", "Fecha"},
        {"percepciones_fecha", "frmP430", "fudFecPer", "abc", "Fecha"},
        {"inicio_actividades", "frmp110a", "fudfInicioAct", "31022024", "Fecha Inicio"},
        {"cese", "frmP110d", "fudfCese", "1032024", "Fecha de Cese"},
        {"pagos_a_cuenta_factura_mes_13", "frmP440", "mskFecFact", "15132024", "Fecha Factura", "15/13/2024",
         "01032000", "01/03/2000"},
        {"pagos_a_cuenta_factura_siete_cifras", "frmP440", "mskFecFact", "1032024", "Fecha Factura", "10/32/024",
         "01032000", "01/03/2000"},
        {"pagos_a_cuenta_cheque_dia_de_mas", "frmP440", "mskFecha", "31022024", "Fecha", "31/02/2024", "01032000",
         "01/03/2000"},
        {"detalle_pagos_a_cuenta_vencimiento_a_medias", "frmP370", "mskFechaVencimiento", "3102", "Fecha de Vencimiento",
         "31/02/", "01032000", "01/03/2000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QLineEdit* caja = Abrir<QLineEdit>(c.ventana, c.caja);
        ASSERT_NE(caja, nullptr);
        const QString retenido = QString::fromUtf8(c.retenido ? c.retenido : c.tecleado);
        dialogos->responderSiempre(vbOK);
        Escribir(caja, QString::fromUtf8(c.tecleado));
        // A row that fails says so and the table goes on with the next.
        EXPECT_EQ(dialogos->cajas.size(), 1) << Textos().join(QLatin1Char('|')).toStdString();
        if (dialogos->cajas.size() != 1) {
            ventana_.reset();
            continue;
        }
        EXPECT_EQ(dialogos->cajas[0].texto, QStringLiteral("Fecha inválida.\r") + QString::fromUtf8(c.rotulo));
        EXPECT_EQ(dialogos->cajas[0].icono, Icono::Critico);
        EXPECT_EQ(dialogos->cajas[0].titulo, ventana_->windowTitle());
        EXPECT_EQ(caja->text(), retenido);
        EXPECT_EQ(caja->selectedText(), caja->displayText());   // the whole text, a mask's blanks too
        EXPECT_EQ(QApplication::focusWidget(), caja);

        // Corrected, it is left without a word and shown in its own form.
        dialogos->cajas.clear();
        Escribir(caja, QString::fromUtf8(c.corregido));
        EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(caja->text(), QString::fromUtf8(c.mostrado));
        ventana_.reset();
    }
}

// Form 2263 lets its exit button be pressed with an unreadable date still in
// a box: leaving towards "Salir" refuses nothing, and the window closes.
TEST_F(CajasFechaVentanas, HaciaSalirDelFormulario2263NoSeRechazaNada) {
    CajaFecha* caja = Abrir("frmp110a", "fudfInicioAct");
    ASSERT_NE(caja, nullptr);
    caja->setFocus();
    QTest::keyClicks(caja, QStringLiteral("31022024"));
    auto* salir = ventana_->findChild<QPushButton*>(QStringLiteral("cmdSalir"));
    ASSERT_NE(salir, nullptr);
    QTest::mouseClick(salir, Qt::LeftButton);
    EXPECT_TRUE(dialogos->cajas.isEmpty()) << Textos().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(ventana_->isVisible());
}

}  // namespace
