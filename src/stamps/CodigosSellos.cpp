/*
 * Maps the stamp tables' stored integer codes to enum values and captions, reads the leading
 * number of a text, and decides from an agent kind whether a stamp window accepts it and which
 * pick-list filter that window sets.
 */
#include "stamps/CodigosSellos.h"

QString TextoTipoCalculo(TipoCalculo tipo) {
    switch (tipo) {
    case TipoCalculo::Alicuota: return QStringLiteral("Alicuota.");
    case TipoCalculo::ValorFijo: return QStringLiteral("Valor Fijo");
    case TipoCalculo::Exento: return QStringLiteral("Exento");
    }
    // Reached only for a value outside the three named ones, such as one produced by a cast.
    return {};
}

std::optional<TipoCalculo> TipoCalculoDeCodigo(int codigo) {
    if (codigo < 1 || codigo > 3)
        return std::nullopt;
    // The cast holds because the enum's values are exactly 1 to 3, the range checked above: 2
    // gives ValorFijo.
    return static_cast<TipoCalculo>(codigo);
}

qint64 ValorInicial(const QString& texto) {
    const QString t = texto.trimmed();
    int n = 0;
    // The 18-digit cap keeps toLongLong within qint64, so a longer run of digits reads only its
    // first 18. For "  12a", trimming gives "12a" and n stops at 2, which reads 12. For "a", n
    // stays 0 and the empty left part reads 0.
    while (n < t.size() && t[n].isDigit() && n < 18)
        ++n;
    return t.left(n).toLongLong();
}

bool FolioValido(const QString& folio) { return ValorInicial(folio) != 0; }

QString TextoTipoSello(int nSellTipo) {
    switch (nSellTipo) {
    case 1: return QStringLiteral("Escribano");
    case 2: return QStringLiteral("Registro Automotor");
    case 3: return QStringLiteral("Comercios Varios");
    case 4: return QStringLiteral("Escribano y Reg.Automotor");
    default: return {};
    }
}

bool AgenteAdmitido(int nSellTipo, VentanaSello ventana) {
    switch (ventana) {
    case VentanaSello::Escrituras: return nSellTipo == 1 || nSellTipo == 4;
    case VentanaSello::Autos: return nSellTipo == 2 || nSellTipo == 4;
    case VentanaSello::Varios: return nSellTipo == 3;
    // Any agent kind from 1 to 4 may file the monthly return.
    case VentanaSello::Declaracion: return nSellTipo >= 1 && nSellTipo <= 4;
    }
    return false;
}

int FiltroSelloDe(VentanaSello ventana) {
    switch (ventana) {
    case VentanaSello::Escrituras: return 1;
    case VentanaSello::Autos: return 2;
    case VentanaSello::Varios: return 3;
    case VentanaSello::Declaracion: return 9;
    }
    return 0;
}
