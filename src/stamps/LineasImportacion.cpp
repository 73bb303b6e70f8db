/*
 * Checks one fixed-width import line of one of three layouts and turns it into a row or a refusal.
 * ProcesarLinea first scans every field the layout grid lists for bytes that are not text. It then
 * hands the raw bytes to the layout's checker, which cuts fields by byte position, runs the format
 * tests in order, builds the row from the same cuts, and only then asks the look-ups and compares
 * dates with today; the first failing test gives the line's one message. A database exception
 * thrown by a look-up becomes a run-time error result. The remaining functions give the grids, the
 * line split and the texts of the error box.
 */
#include "stamps/LineasImportacion.h"

#include <QBuffer>
#include <algorithm>
#include <limits>
#include <optional>

#include "core/ayudantes/Cuit.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "platform/db/ErroresBD.h"
#include "platform/ui/CaracteresControl.h"
#include "stamps/CodigosSellos.h"

namespace {

// The bytes from position `desde` to `hasta` (from 1); a short line gives fewer
// or none. A view into the line: a million lines are cut with no copy.
QByteArrayView Corte(QByteArrayView linea, int desde, int hasta) {
    // Example with a 10-byte line: Corte(l, 8, 12) gives sliced(7, 3), bytes 8 to 10, while
    // Corte(l, 11, 11) starts past the end and gives an empty view, which the format tests refuse
    // and Texto reads as an empty string.
    if (desde > linea.size()) return {};
    return linea.sliced(desde - 1, std::min<qsizetype>(hasta, linea.size()) - desde + 1);
}

// Trims only the byte ' ' at both ends; tabs and other blanks stay, so a field of tabs is neither
// blank nor numeric.
QByteArrayView SinBlancosAlrededor(QByteArrayView f) {
    qsizetype i = 0, j = f.size();
    while (i < j && f[i] == ' ') ++i;
    while (j > i && f[j - 1] == ' ') --j;
    return f.sliced(i, j - i);
}

// An empty view passes, since all_of over nothing is true; callers that need a digit test
// emptiness first, as Numerico does, or require a fixed size, as Fecha does.
bool SoloDigitos(QByteArrayView d) {
    return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Numeric: digits, optionally surrounded by blanks; no sign, decimal mark or inner blank.
bool Numerico(QByteArrayView f) {
    // Example: " 123 " passes, while "1 23", "-5" and an all-blank field fail.
    const QByteArrayView d = SinBlancosAlrededor(f);
    return !d.isEmpty() && SoloDigitos(d);
}

// Removes every blank, inner ones too, so in Varios "12 345" becomes "12345" and passes Numerico,
// which would refuse the inner blank. It returns a copy because the result is no longer a slice of
// the line.
QByteArray SinBlancos(QByteArrayView f) {
    QByteArray sin;
    sin.reserve(f.size());
    for (char c : f)
        if (c != ' ') sin.append(c);
    return sin;
}

// The number of a numeric field; the widest field (12 digits) fits.
qint64 Numero(QByteArrayView f) {
    // Callers read with it only fields a digit test has already passed; twelve digits reach at
    // most 999999999999, far under the qint64 limit. Example: "  0042" gives 42.
    qint64 n = 0;
    for (char c : SinBlancosAlrededor(f)) n = n * 10 + (c - '0');
    return n;
}

// AAAAMMDD as a real calendar date; invalid for anything else.
QDate Fecha(QByteArrayView f) {
    // Example: "20020715" is 15 July 2002; "20020230" names no real day, so the QDate is invalid
    // and the date test refuses it; seven bytes cut from a short line fail the size test.
    if (f.size() != 8 || !SoloDigitos(f)) return {};
    return QDate(int(Numero(f.first(4))), int(Numero(f.sliced(4, 2))), int(Numero(f.sliced(6, 2))));
}

// The CUIT must be all there: a line shorter than its 11 positions is refused
// with the CUIT message rather than read as a shorter number.
bool CuitCompleta(QByteArrayView linea, QByteArrayView campo) { return linea.size() >= 11 && Numerico(campo); }

// Blank means empty once the spaces at both ends are trimmed; an empty cut from a short line also
// counts as blank.
bool EnBlanco(QByteArrayView f) { return SinBlancosAlrededor(f).isEmpty(); }

// Cut first, decoded after: the file is Windows-1252. Only blanks are trimmed,
// as the blank tests see the field, so a field that passed as not blank (a tab,
// a no-break space) is never stored empty.
QString Texto(QByteArrayView f) { return TextoDesdeCp1252(SinBlancosAlrededor(f)); }

// An amount or rate with two implied decimals: the field's number / 100.
Importe Monto(QByteArrayView f) { return Importe::DesdeCentavos(Numero(f)); }

// Each message is a UTF-8 source literal, hence fromUtf8, and each one in this file begins with a
// blank.
ResultadoLinea Rechazo(const char* mensaje) {
    ResultadoLinea r;
    r.estado = ResultadoLinea::Rechazada;
    r.mensaje = QString::fromUtf8(mensaje);
    return r;
}

// A run-time error result carries a number and description for the box instead of a message; the
// row stays default.
ResultadoLinea FalloEjecucion(long numero, const QString& descripcion) {
    ResultadoLinea r;
    r.estado = ResultadoLinea::ErrorEjecucion;
    r.numeroError = numero;
    r.descripcionError = descripcion;
    return r;
}

// Abbreviated template: the variant takes whichever row type is passed, and estado keeps its
// default Valida.
ResultadoLinea Valida(auto fila) {
    ResultadoLinea r;
    r.fila = std::move(fila);
    return r;
}

// One ordered list of tests: the first that fails gives the message.
struct Prueba {
    bool pasa;
    const char* mensaje;
};
// Every pasa in the list is computed before this loop runs, because the braced list is evaluated
// in full when the call is made; one list therefore orders only the messages, and a test that must
// wait for earlier ones goes in a later call. Example: a line failing both the CUIT and the type
// test gets only the CUIT message.
std::optional<ResultadoLinea> PrimeraFalla(std::initializer_list<Prueba> pruebas) {
    for (const Prueba& p : pruebas)
        if (!p.pasa) return Rechazo(p.mensaje);
    return std::nullopt;
}

// The CUIT number as text, without leading zeros: a field "00012345678" reaches ValidarCuit as
// "12345678".
QString TextoNumero(qint64 n) { return QString::number(n); }

// Year and month as one integer that compares in calendar order: 15 July 2002 gives 200207.
int Periodo(const QDate& d) { return d.year() * 100 + d.month(); }

// Format tests on the raw cuts come first; the row is then built from the same cuts, and the
// look-up stage runs on that row.
ResultadoLinea Escribano(const QByteArray& l, ConsultasImportacion& c, const QDate& hoy) {
    auto C = [&](int d, int h) { return Corte(l, d, h); };
    if (auto f = PrimeraFalla({
            {CuitCompleta(l, C(1, 11)), " CUIT (Ref.A) informada es incorrecta"},
            {Numerico(C(12, 12)), " Tipo de Operación (Ref.B) informado es incorrecto"},
            {Fecha(C(13, 20)).isValid(), " Período de la retención (Ref.C) informado es incorrecto"},
            {!EnBlanco(C(21, 26)), " Número de escritura (Ref.D) informado es incorrecto"},
            {!EnBlanco(C(27, 32)), " Número de Folio (Ref.E) informado es incorrecto"},
            {!EnBlanco(C(33, 42)), " Código de Naturaleza (Ref.F) informado es incorrecto"},
            {Numerico(C(121, 131)), " Importe del instrumento (Ref.J) informado es incorrecto"},
            {Numerico(C(132, 142)), " Monto imponible (Ref.K) informado es incorrecto"},
            {Numerico(C(143, 148)), " Alicuota (Ref.L) informado es incorrecto"},
            {Numerico(C(149, 159)), " Impuesto (Ref.M) informado es incorrecto"},
            {Numerico(C(210, 210)), " Tipo de Alicuota (Ref.Ñ) informado es incorrecto"},
            {Numerico(C(211, 221)), " Importe de Fojas (Ref.O) informado es incorrecto"},
        }))
        return *f;
    // The total is converted with the other amounts but was never tested.
    if (!Numerico(C(222, 232))) return FalloEjecucion(ErrEjecucion::TiposNoCoinciden, "No coinciden los tipos");

    // Every field of the row is read here; text fields not tested above (encuadre, lugar, observ)
    // may be empty, and otorgamiento may be an invalid date until the kind-2 tests check it.
    FilaEscritura e;
    const QDate retencion = Fecha(C(13, 20));
    e.clave.cuit = Numero(C(1, 11));
    // Retention 20020715 stores period 200207 and day 15.
    e.clave.periodo = Periodo(retencion);
    e.clave.dia = retencion.day();
    e.clave.escritura = Texto(C(21, 26));
    e.clave.folio = Texto(C(27, 32));
    const int tipoOper = int(Numero(C(12, 12)));
    // The cast comes before the kind is tested; the row leaves this function only after the 1-or-2
    // test passes.
    e.clave.tipoOper = static_cast<TipoOperacion>(tipoOper);
    e.codNat = Texto(C(33, 42));
    e.encuadre = Texto(C(43, 92));
    e.otorgamiento = Fecha(C(93, 100));
    e.lugar = Texto(C(101, 120));
    e.impDoc = Monto(C(121, 131));
    e.monto = Monto(C(132, 142));
    e.alicuota = Monto(C(143, 148));
    e.impuesto = Monto(C(149, 159));
    e.observ = Texto(C(160, 209));
    e.tipoCalc = int(Numero(C(210, 210)));
    e.fojas = Monto(C(211, 221));
    e.totImpu = Monto(C(222, 232));

    // Exact, in 64 bits and more: a large deed never overflows the tax step.
    const Importe impuesto =
        Importe::Porcentaje(std::max(e.impDoc, e.monto), e.alicuota).Redondeado(2, Redondeo::MitadAPar);
    // Only operation kind 2 needs the grant date and place. The tax compared below is the
    // MitadAPar-rounded product of the rate and the larger of the instrument amount and the
    // taxable amount (1000.00 against 800.00 uses 1000.00), and it is checked only for calculation
    // kind 1.
    const bool otra = tipoOper == 2;
    // Each look-up is asked only when the tests before it passed, as the order says.
    if (auto f = PrimeraFalla({{ValidarCuit(TextoNumero(e.clave.cuit)), " La CUIT (Ref.A) informada es incorrecta"}}))
        return *f;
    // The taxpayer look-up is asked only for a CUIT that ValidarCuit accepted.
    if (auto f = PrimeraFalla({{c.ExisteCuit(e.clave.cuit),
                                " La CUIT (Ref.A) informada no existe en la tabla de Contribuyentes"}}))
        return *f;
    // For deeds the agent must be of stamp kind 1 or 4; the kind, date and folio tests share this
    // call, so their messages come only after the agent test passes.
    if (auto f = PrimeraFalla({{c.EsAgenteSellos(e.clave.cuit, 1) || c.EsAgenteSellos(e.clave.cuit, 4),
                                " CUIT (Ref.A) No corresponde al Agente realizar este tipo de retenciones"},
                               {tipoOper == 1 || tipoOper == 2, " El código de operación (Ref.B) debe ser <1> o <2>"},
                               {retencion <= hoy, " La Fecha de Retención (Ref.C) no puede ser mayor que la actual"},
                               // The deed editor's own rules, so the editor can open every imported deed.
                               {FolioValido(e.clave.folio), " Número de Folio (Ref.E) debe ser numérico y distinto de cero"}}))
        return *f;
    // The nature look-up is keyed by the operation kind read from the line. Examples: calculation
    // kind 3 with a nonzero rate is refused; retention period 200207 with a grant dated 20020630
    // gives 200206 and is refused; the total must equal tax plus folios exactly, as 15.00 + 2.00 =
    // 17.00.
    if (auto f = PrimeraFalla({
            {c.ExisteNaturaleza(e.codNat, tipoOper), " Código de Naturaleza (Ref.F) no existe en la tabla SellNat"},
            {TipoCalculoDeCodigo(e.tipoCalc).has_value(), " Tipo de cálculo (Ref.Ñ) debe ser <1>, <2> o <3>"},
            {e.tipoCalc != 1 || impuesto == e.impuesto,
             " El Impuesto (Ref.M) no coincide con la operación (Alícuota(Ref.L) * Importe del Instrumento(Ref.J) / 100)"},
            {e.tipoCalc != 3 || e.alicuota.EsCero(), " Alícuota (Ref.L) debe ser igual a 0"},
            {!otra || e.otorgamiento.isValid(), " Fecha de otorgamiento (Ref.H) Inválida."},
            {!otra || Periodo(e.otorgamiento) >= e.clave.periodo,
             " Fecha de otorgamiento (Ref.H) menor o igual al período de retención (Ref.C)"},
            {!otra || !e.lugar.isEmpty(), " Lugar de Otorgamiento (Ref.I)no puede ser blanco"},
            {e.totImpu == e.impuesto + e.fojas, " Importe Total (Ref.P)incorrecto"},
        }))
        return *f;
    // Reached only when every test of every stage passed.
    return Valida(std::move(e));
}

// Same stages as the deed check, with a run-time error between the format tests and the row for a
// receipt beyond 32 bits.
ResultadoLinea Automotor(const QByteArray& l, ConsultasImportacion& c, const QDate& hoy) {
    auto C = [&](int d, int h) { return Corte(l, d, h); };
    if (auto f = PrimeraFalla({
            {CuitCompleta(l, C(1, 11)), " CUIT (Ref.A) informada es incorrecta."},
            {Fecha(C(12, 19)).isValid(), " Fecha de Otorgamiento (Ref.B) inválida."},
            {Numerico(C(20, 31)), " Número de recibo (Ref.C) inválido."},
            {!EnBlanco(C(32, 41)), " Dominio del automotor (Ref.D) inválida."},
            {!EnBlanco(C(42, 66)), " Marca del automotor (Ref.E) inválida."},
            {!EnBlanco(C(94, 138)), " Modelo del automotor (Ref.G) inválida."},
            {Numerico(C(140, 143)), " Año (Ref.H) inválido."},
            {Numerico(C(144, 154)), " Importe pactado (Ref.I) inválido."},
            {Numerico(C(155, 165)), " Tasación (Ref.J) inválida."},
            {Numerico(C(166, 171)), " Alicuota (Ref.K) inválida."},
            {Fecha(C(172, 179)).isValid(), " Fecha de Percepción (Ref.L) inválida."},
            {!EnBlanco(C(180, 189)), " Código de Naturaleza (Ref.M) inválido."},
            {Numerico(C(190, 199)), " Impuesto (Ref.N) inválido."},
            {Numerico(C(200, 210)), " Recargo (Ref.O) inválido."},
            {Numerico(C(261, 271)), " Importe correspondiente a Fojas (Ref.Q) inválido."},
            {Numerico(C(272, 282)), " Importe Total (Ref.R) inválido."},
        }))
        return *f;
    // The receipt column is a 32-bit integer.
    const qint64 recibo = Numero(C(20, 31));
    // Twelve digits reach 999999999999, so a receipt such as 3000000000 stops here with error 6
    // before any look-up; a receipt of zero passes here and is refused later.
    if (recibo > std::numeric_limits<qint32>::max())
        return FalloEjecucion(ErrEjecucion::Desbordamiento, "Desbordamiento");

    FilaAuto a;
    a.clave.cuit = Numero(C(1, 11));
    a.clave.recibo = recibo;
    a.otorgamiento = Fecha(C(12, 19));
    a.dominio = Texto(C(32, 41));
    a.marca = Texto(C(42, 66));
    a.tipo = Texto(C(68, 92));
    a.modelo = Texto(C(94, 138));
    a.ano = int(Numero(C(140, 143)));
    a.impPact = Monto(C(144, 154));
    a.tasacion = Monto(C(155, 165));
    a.alicuota = Monto(C(166, 171));
    a.percepcion = Fecha(C(172, 179));
    a.codNat = Texto(C(180, 189));
    a.impuesto = Monto(C(190, 199));
    a.recargo = Monto(C(200, 210));
    a.observ = Texto(C(211, 260));
    a.fojas = Monto(C(261, 271));
    a.totImpu = Monto(C(272, 282));
    // An imported row always starts not cancelled.
    a.anulado = false;

    if (auto f = PrimeraFalla({{ValidarCuit(TextoNumero(a.clave.cuit)), " La CUIT (Ref.A) informada es incorrecta"}}))
        return *f;
    if (auto f = PrimeraFalla({{c.ExisteCuit(a.clave.cuit),
                                " CUIT(Ref.A) informada no existe en la tabla de Contribuyentes"}}))
        return *f;
    // For cars the agent must be of stamp kind 2 or 4, and unlike the deed total the car total
    // also adds the surcharge, as 15.00 + 2.00 + 1.00 = 18.00.
    if (auto f = PrimeraFalla({
            {c.EsAgenteSellos(a.clave.cuit, 2) || c.EsAgenteSellos(a.clave.cuit, 4),
             " CUIT(Ref.A) no corresponde al Agente realizar este tipo de retenciones"},
            {a.otorgamiento <= hoy, " La Fecha de Otorgamiento(Ref.B) no puede ser mayor que la actual"},
            {a.percepcion <= hoy, " La Fecha de Percepción(Ref.K) no puede ser mayor que la actual"},
            {a.clave.recibo > 0, " Número de Recibo(Ref.C) debe ser mayor que cero"},
            {a.ano > 1900, " Año(Ref.H) debe ser mayor que 1900"},
            {a.tasacion > Importe(), " Tasación(Ref.G) debe ser mayor a 0 (cero)"},
            // Not rounded at all: a product with a third decimal never matches.
            {Importe::Porcentaje(std::max(a.impPact, a.tasacion), a.alicuota) == a.impuesto,
             " El Impuesto(Ref.N) no coincide con operar (Alícuota(Ref.K) * mayor(Importe Pactado(Ref.I), "
             "Tasación(Ref.J))"},
            {a.totImpu == a.impuesto + a.fojas + a.recargo,
             " El Importe Total(Ref.R) no coincide con operar (Impuesto (Ref.N) + Fojas (Ref.Q) + Recargo (Ref.O))"},
            {a.alicuota >= Importe(), " Alicuota (Ref.K) debe ser mayor o igual que cero."},
        }))
        return *f;
    // Natures are looked up with the fixed kind 3, and only after every other business test
    // passed.
    if (auto f = PrimeraFalla({{c.ExisteNaturaleza(a.codNat, 3),
                                " Código de Naturaleza (Ref.M) no existe en la tabla SellNat"}}))
        return *f;
    return Valida(std::move(a));
}

// Amount and number fields go through SinBlancos, while text fields and the date keep their raw
// cuts, so a blank inside the date still fails.
ResultadoLinea Varios(const QByteArray& l, ConsultasImportacion& c, const QDate& hoy) {
    // Amount and number fields are tested and read without their blanks.
    auto N = [&](int d, int h) { return SinBlancos(Corte(l, d, h)); };
    auto C = [&](int d, int h) { return Corte(l, d, h); };
    if (auto f = PrimeraFalla({
            {CuitCompleta(l, N(1, 11)), " CUIT (Ref.A) informada es incorrecta"},
            {Fecha(C(32, 39)).isValid(), " Fecha de Sello(Ref.C) con formato incorrecto"},
            {Numerico(N(100, 100)), " Tipo de documento (Ref.F) inválido."},
            {Numerico(N(101, 111)), " Número de Documento (Ref.G) inválido."},
            {!EnBlanco(C(112, 136)), " Apellido y Nombre (Ref.H) no informado"},
            {Numerico(N(137, 147)), " Monto imponible (Ref.I) inválido."},
            {Numerico(N(148, 148)), " Tipo de cálculo (Ref.J) inválido."},
            {Numerico(N(149, 154)), " Alicuota (Ref.K) inválida."},
            {Numerico(N(155, 165)), " Impuesto (Ref.L) inválido."},
        }))
        return *f;

    // The identification at positions 12 to 31 is part of the key and has no test, so it may be
    // empty.
    FilaVarios v;
    v.clave.cuit = Numero(N(1, 11));
    v.clave.idSello = Texto(C(12, 31));
    v.clave.fecha = Fecha(C(32, 39));
    v.codNat = Texto(C(40, 49));
    v.encuadre = Texto(C(50, 99));
    v.tipoDoc = int(Numero(N(100, 100)));
    v.nroDoc = Numero(N(101, 111));
    v.apyNom = Texto(C(112, 136));
    v.monto = Monto(N(137, 147));
    v.tipoCalc = int(Numero(N(148, 148)));
    v.alicuota = Monto(N(149, 154));
    v.impuesto = Monto(N(155, 165));

    if (auto f = PrimeraFalla({{ValidarCuit(TextoNumero(v.clave.cuit)), " La CUIT (Ref.A) informada es incorrecta"}}))
        return *f;
    if (auto f = PrimeraFalla({{c.ExisteCuit(v.clave.cuit),
                                " La CUIT (Ref.A) informada no existe en la tabla de Contribuyentes"}}))
        return *f;
    // Only agents of stamp kind 3 may import these lines.
    if (auto f = PrimeraFalla({{c.EsAgenteSellos(v.clave.cuit, 3),
                                " CUIT (Ref.A) No corresponde al Agente realizar este tipo de retenciones"},
                               {v.clave.fecha <= hoy, " La Fecha de Sello(Ref.C) no puede ser mayor que la actual"}}))
        return *f;
    // k is the calculation kind: 1 needs a positive base and a tax equal to the product rounded
    // away from zero; 2 needs only a base of zero or more; 3 also needs a zero tax.
    const int k = v.tipoCalc;
    // With document kind 5 the number must pass ValidarCuit, while kinds 1 to 4 take any digits;
    // the nature look-up uses the fixed kind 4 and is evaluated together with every other test in
    // this list.
    if (auto f = PrimeraFalla({
            {c.ExisteNaturaleza(v.codNat, 4), " Código de Naturaleza (Ref.F) no existe en la tabla SellNat"},
            {v.tipoDoc >= 1 && v.tipoDoc <= 5, " Tipo Documento(Ref.G) informado es incorrecto"},
            {v.tipoDoc != 5 || ValidarCuit(TextoNumero(v.nroDoc)), " Número de Documento(Ref.G) inválido"},
            {k >= 1 && k <= 3, " Tipo de cálculo (Ref.J) inválido"},
            {k != 1 || v.monto > Importe(), " Monto imponible (Reg.I) debe ser mayor que cero"},
            {(k != 2 && k != 3) || v.monto >= Importe(), " Monto imponible (Reg.I) debe ser mayor o igual que cero"},
            {v.alicuota >= Importe(), " Alicuota (Ref.K) debe ser mayor que cero"},
            {k != 1 || Importe::Porcentaje(v.monto, v.alicuota).Redondeado(2, Redondeo::AlejandoDeCero) == v.impuesto,
             " Impuesto (Ref.L) debe ser igual Alicuota (Ref.K) * Monto imponible (Ref.I) / 100"},
            {k != 3 || v.impuesto.EsCero(), " Impuesto (Ref.L) debe ser igual a cero"},
        }))
        return *f;
    return Valida(std::move(v));
}

}  // namespace

// Each grid gives a field's reference, byte positions and implied decimals; ProcesarLinea scans
// exactly these ranges and names the field by its reference. A value outside the three gives an
// empty grid.
QList<CampoLayout> CamposLayout(LayoutImportacion layout) {
    switch (layout) {
    case LayoutImportacion::Escribanos:
        return {
            {"A", 1, 11, "N", 0, "Número de CUIT del Agente de Retención"},
            {"B", 12, 12, "N", 0, "Código que identifica el tipo de operación (1=Inmuebles;2=Sobre otros bienes)"},
            {"C", 13, 20, "N", 0, "Fecha en que se efectuó la retención (Año/Mes/Día)Formato=AAAAMMDD"},
            {"D", 21, 26, "C", 0, "Número identificatorio de la escritura"},
            {"E", 27, 32, "C", 0, "Número de Folio"},
            {"F", 33, 42, "C", 0, "Código de Naturaleza"},
            {"G", 43, 92, "C", 0, "Encuadre"},
            {"H", 93, 100, "N", 0, "Fecha de Otorgamiento"},
            {"I", 101, 120, "C", 0, "Lugar de Otorgamiento"},
            {"J", 121, 131, "N", 2, "Importe del Instrumento"},
            {"K", 132, 142, "N", 2, "Monto Imponible"},
            {"L", 143, 148, "N", 2, "Alícuota"},
            {"M", 149, 159, "N", 2, "Impuesto"},
            {"N", 160, 209, "C", 0, "Observaciones"},
            {"Ñ", 210, 210, "N", 0, "Tipo de cálculo. Alícuota=1; Valor Fijo=2; Exento=3"},
            {"O", 211, 221, "N", 2, "Importe correspondiente a Fojas"},
            {"P", 222, 232, "N", 2, "Importe Total = Impuesto + Importe de Fojas"},
        };
    case LayoutImportacion::Automotores:
        return {
            {"A", 1, 11, "N", 0, "Número de CUIT del Agente de Retención"},
            {"B", 12, 19, "N", 0, "Fecha de Otorgamiento. (Año/Mes/Día)Formato=AAAAMMDD"},
            {"C", 20, 31, "N", 0, "Número de Recibo"},
            {"D", 32, 41, "C", 0, "Dominio"},
            {"E", 42, 67, "C", 0, "Marca del Automotor"},
            {"F", 68, 93, "C", 0, "Tipo del automotor"},
            {"G", 94, 139, "C", 0, "Modelo del automotor"},
            {"H", 140, 143, "C", 0, "Año"},
            {"I", 144, 154, "N/2", 2, "Importe Pactado"},
            {"J", 155, 165, "N/2", 2, "Tasación"},
            {"K", 166, 171, "N/2", 2, "Alícuota"},
            {"L", 172, 179, "N", 0, "Fecha de Percepción. (Año/Mes/Día)Formato=AAAAMMDD"},
            {"M", 180, 189, "C", 0, "Código de Naturaleza"},
            {"N", 190, 199, "N/2", 2, "Impuesto"},
            {"O", 200, 210, "N/2", 2, "Recargo"},
            {"P", 211, 260, "C", 0, "Observaciones"},
            {"Q", 261, 271, "N/2", 2, "Importe correspondiente a Fojas"},
            {"R", 272, 282, "N/2", 2, "Importe Total = Impuesto + Importe de Fojas + Recargo"},
        };
    case LayoutImportacion::Varios:
        return {
            {"A", 1, 11, "N", 0, "Número de CUIT del Agente de Retención"},
            {"B", 12, 31, "C", 0, "Identificación del Sello"},
            {"C", 32, 39, "N", 0, "Fecha del Sello (Año/Mes/Día)Formato=AAAAMMDD"},
            {"D", 40, 49, "C", 0, "Código de Naturaleza"},
            {"E", 50, 99, "C", 0, "Encuadre"},
            {"F", 100, 100, "N", 0, "Tipo de Documento 1-DNI;2-LC;3-LE;4-Otros;5-CUIT (p/defecto=5)"},
            {"G", 101, 111, "N", 0, "Nro. de Documento"},
            {"H", 112, 136, "C", 0, "Apellido y Nombres"},
            {"I", 137, 147, "N/2", 2, "Monto Imponible"},
            {"J", 148, 148, "N", 0, "Tipo de cálculo. Alicuota=1; Valor Fijo=2; Exento=3"},
            {"K", 149, 154, "N/2", 2, "Alícuota"},
            {"M", 155, 165, "N/2", 2, "Impuesto"},
        };
    }
    return {};
}

int LongitudRegistro(LayoutImportacion layout) {
    switch (layout) {
    case LayoutImportacion::Escribanos: return 232;
    case LayoutImportacion::Automotores: return 282;
    case LayoutImportacion::Varios: return 169;
    }
    return 0;
}

QString TablaDestino(LayoutImportacion layout) {
    switch (layout) {
    case LayoutImportacion::Escribanos: return QStringLiteral("SellEscr");
    case LayoutImportacion::Automotores: return QStringLiteral("SellAuto");
    case LayoutImportacion::Varios: return QStringLiteral("SellVros");
    }
    return {};
}

ResultadoLinea ProcesarLinea(LayoutImportacion layout, const QByteArray& linea, ConsultasImportacion& consultas,
                             const QDate& hoy) {
    // A control character (a bare CR, a NUL, a TAB) inside a field would be
    // stored and later split the agency's record, and a byte Windows-1252 has
    // no character for would be stored and never reach it: the line is
    // refused, naming the field, before any other test.
    static const QList<CampoLayout> campos[3] = {CamposLayout(LayoutImportacion::Escribanos),
                                                 CamposLayout(LayoutImportacion::Automotores),
                                                 CamposLayout(LayoutImportacion::Varios)};
    // The grids are built once, on the first call, and the enum values 1 to 3 index them. A
    // negative result from PrimerByteQueNoEsTexto means the field is all text; only the grid's
    // ranges are scanned, so bytes past the last field are not.
    for (const CampoLayout& c : campos[static_cast<int>(layout) - 1]) {
        const QByteArrayView campo = Corte(linea, c.desde, c.hasta);
        const qsizetype i = PrimerByteQueNoEsTexto(campo);
        if (i < 0) continue;
        ResultadoLinea r;
        r.estado = ResultadoLinea::Rechazada;
        r.mensaje = EsCaracterDeControl(static_cast<unsigned char>(campo[i]))
                        ? QStringLiteral(" Campo (Ref.%1) con un carácter de control").arg(c.refer)
                        : QStringLiteral(" Campo (Ref.%1) con un byte sin carácter en Windows-1252").arg(c.refer);
        return r;
    }
    // Only ExcepcionBD becomes an error result here; exceptions of other types pass to the caller.
    try {
        switch (layout) {
        case LayoutImportacion::Escribanos: return Escribano(linea, consultas, hoy);
        case LayoutImportacion::Automotores: return Automotor(linea, consultas, hoy);
        case LayoutImportacion::Varios: return Varios(linea, consultas, hoy);
        }
    } catch (const ExcepcionBD& e) {
        return FalloEjecucion(e.numero(), e.descripcion());
    }
    return {};
}

// The bytes are read through a read-only in-memory device, so LectorLineas splits them as it would
// a file; each line it yields is appended in order.
QList<QByteArray> PartirLineas(const QByteArray& archivo) {
    QBuffer buffer;
    buffer.setData(archivo);
    buffer.open(QIODevice::ReadOnly);
    LectorLineas lector(buffer);
    QList<QByteArray> lineas;
    for (QByteArray linea; lector.Siguiente(linea);) lineas.append(linea);
    return lineas;
}

// Example: 7 gives "0007", and 12345 keeps all five digits.
QString NumeroLinea(qint64 n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

QString TituloErrorLinea(LayoutImportacion layout) {
    switch (layout) {
    case LayoutImportacion::Escribanos: return QStringLiteral("Error frmP151:ProcesoEscribano");
    case LayoutImportacion::Automotores: return QStringLiteral("Error frmP151:ProcesoAutomotor");
    case LayoutImportacion::Varios: return QStringLiteral("Error frmP151:ProcesoVarios");
    }
    return {};
}

QString TextoErrorLinea(LayoutImportacion layout, qint64 numeroLinea, const ResultadoLinea& r) {
    QString texto = QStringLiteral("%1 - %2").arg(r.numeroError).arg(r.descripcionError);
    if (layout == LayoutImportacion::Automotores) texto.prepend(QStringLiteral("<%1>").arg(numeroLinea));
    return texto;
}
