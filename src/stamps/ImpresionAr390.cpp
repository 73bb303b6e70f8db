#include "stamps/ImpresionAr390.h"

#include "core/Globales.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Importes.h"
#include "core/barras/CodigoBarras128.h"
#include "core/barras/ImagenPDF.h"
#include "core/impresion/ImpresionFormulario.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"
#include "stamps/DeclaracionSellos.h"
#include "stamps/ErroresSellos.h"

namespace {

// The number the system's boxes give a value that does not fit (overflow).
constexpr int ErrorDesbordamiento = 6;

}  // namespace

std::optional<InformeBandas> PrepararCopiaAr390(BaseDatos& bd, const ValoresBoleta& v, const QString& destinatario,
                                                QWidget* ventana) {
    CopiaAr390 c{v, {}, {}, destinatario, {}, {}, {}};
    try {
        c.lineas = LineasGuardadas(bd, v.Clave());
        c.domicilio = ObtenerDomicilio(bd, v.CuitNumero());
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
        return std::nullopt;
    }

    // GenerarCodigoPDFBoleta: the payload and its encoding.
    QString payload;
    try {
        payload = PayloadBoleta705(v, c.lineas);
    } catch (const ErrorCampoFijo& e) {
        MsgBox(QStringLiteral("Error %1\r%2\r=> GenerarCodigoPDFBoleta").arg(ErrorDesbordamiento).arg(e.Texto()),
               Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
        return std::nullopt;
    }
    QString motivo;
    if (!CodificarPDF417(payload, &motivo)) {
        MsgBox(QStringLiteral("No se pudo codificar el símbolo PDF417 de la copia «%1».%2")
                   .arg(destinatario, motivo.isEmpty() ? QString() : QStringLiteral("\r") + motivo),
               Botones::Aceptar, Icono::Critico, TituloAplicacion());
        return std::nullopt;
    }
    // The image step: the encoder draws onto the program's image clipboard.
    c.simbolo = ImagenPDF::DibujarSimbolo(ventana);
    if (c.simbolo.isNull()) {
        MsgBox(QStringLiteral("No se pudo dibujar el símbolo PDF417 de la copia «%1».").arg(destinatario),
               Botones::Aceptar, Icono::Critico, TituloAplicacion());
        return std::nullopt;
    }

    // BarCode: an empty code when it fails, and the copy goes on.
    try {
        QString digitos = CodigoPago705(v);
        c.codigo128 = CodigoBarras128(digitos, false);
    } catch (const ErrorCampoFijo& e) {
        MsgBox(QStringLiteral("Error %1\r%2").arg(ErrorDesbordamiento).arg(e.Texto()), Botones::Aceptar,
               Icono::Critico, QStringLiteral("Error.\r=> BarCode"));
    }
    // A balance it cannot write leaves the words empty (NumeroALetras says why).
    c.enLetras = NumeroALetras(v.saldo.AReal());
    return InformeAr390(c);
}

namespace {

// A balance whose cents need more than the code's 11 digits has no payment code: nothing prints.
bool SaldoConCodigo(const ValoresBoleta& v) {
    try {
        CodigoPago705(v);
        return true;
    } catch (const ErrorCampoFijo& e) {
        MsgBox(QStringLiteral("No se puede imprimir la declaración: su código de pago no admite el Total a Pagar.\r%1")
                   .arg(e.Texto()),
               Botones::Aceptar, Icono::Critico, TituloAplicacion());
        return false;
    }
}

void Emitir(InformeBandas& r, bool vistaPrevia) {
    const int n = vistaPrevia ? r.VistaPrevia() : r.Imprimir();
    if (n != 0)
        MostrarErrorImpresion(n, r.TextoUltimoError(), TituloAplicacion());
}

}  // namespace

void ImprimirAr390(BaseDatos& bd, const ValoresBoleta& valores, QWidget* ventana) {
    if (!SaldoConCodigo(valores))
        return;
    for (const QString& destinatario : {DestinoAgenteAr390, DestinoZrtAr390})
        if (auto r = PrepararCopiaAr390(bd, valores, destinatario, ventana))
            Emitir(*r, false);
}

void VistaPreviaAr390(BaseDatos& bd, const ValoresBoleta& valores, QWidget* ventana) {
    if (!SaldoConCodigo(valores))
        return;
    if (auto r = PrepararCopiaAr390(bd, valores, DestinoAgenteAr390, ventana))
        Emitir(*r, true);
}
