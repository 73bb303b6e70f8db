#pragma once
// A box's length is the width of the column it fills, declared once: in the
// structure of the database (data/schema.sql, "cRazSoc TEXT, -- supplier name,
// 30"), which the build reads. With the width come the column's digits alone
// ("voucher number, 12 digits") and its capitals ("name, 30, in capitals").
//   t.Texto(marco, Campo("TxtRazonP", ...), DeColumna("0719Reten.cRazSoc"), Miembro(&D::razonSocial));
// A column the structure does not declare stops the build. Where a window
// gives its box another rule than its column's, its row says so and why:
//   DeColumna("0719Con.cRazSoc").TalComoSeTipea()   // a client's name is stored as typed
// A box that fills no column (a path, a cheque printed only) gives its own:
//   SinColumna(260)
#include <string_view>

struct LargoCaja {
    int caracteres = 0;        // at most this many are typed or pasted; 0: no limit
    bool mayusculas = false;   // each typed letter is taken in capitals
    bool soloDigitos = false;  // only digits are typed or pasted

    // The window's own length for a column's box.
    constexpr LargoCaja Largo(int n) const {
        LargoCaja r = *this;
        r.caracteres = n;
        return r;
    }
    // The window's box takes each typed letter in capitals, or as typed.
    constexpr LargoCaja EnMayusculas() const {
        LargoCaja r = *this;
        r.mayusculas = true;
        return r;
    }
    constexpr LargoCaja TalComoSeTipea() const {
        LargoCaja r = *this;
        r.mayusculas = false;
        return r;
    }
    // The window's box takes only digits.
    constexpr LargoCaja SoloDigitos() const {
        LargoCaja r = *this;
        r.soloDigitos = true;
        return r;
    }
};

namespace columnas_detalle {
struct ColumnaDeclarada {
    std::string_view nombre;   // "Tabla.columna"
    int ancho;
    bool mayusculas;
    bool soloDigitos;
};
inline constexpr ColumnaDeclarada kDeclaradas[] = {
#include "ColumnasEsquema.inc"
};
}  // namespace columnas_detalle

// The length, capitals and digits the structure declares for "Tabla.columna".
consteval LargoCaja DeColumna(std::string_view tablaPuntoColumna) {
    for (const columnas_detalle::ColumnaDeclarada& c : columnas_detalle::kDeclaradas)
        if (c.nombre == tablaPuntoColumna)
            return {c.ancho, c.mayusculas, c.soloDigitos};
    throw "data/schema.sql no declara el ancho de esa columna";
}

// A box that fills no column: its window's own length.
consteval LargoCaja SinColumna(int caracteres) { return {caracteres, false, false}; }
