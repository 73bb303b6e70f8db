#include "BasePrueba.h"
#include "BaseEnCarpetaPrueba.h"
#include "CarpetaTemporalPrueba.h"
#include "core/ayudantes/ArchivosWindows.h"
#include "platform/db/BaseDatos.h"
#include "stamps/ImportacionSellos.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

constexpr qint64 kNotario = 20123456700;      // kind 1
constexpr qint64 kRegistro = 20123456719;     // kind 2
constexpr qint64 kVarios = 20123456727;       // kind 3
constexpr qint64 kAmbos = 20123456735;        // kind 4
constexpr qint64 kSinAgente = 20123456743;    // registered, no agent row
constexpr qint64 kNoRegistrado = 20123456751; // valid, not in 0719Con
const QDate kHoy(2024, 5, 20);

// The layouts' positions written out here from the file descriptions, apart
// from the program's own tables, so a wrong position there shows here.
struct Pos {
    int desde, hasta;
    bool numero;
};
const std::map<QString, Pos> kRetes = {
    {"A", {1, 11, true}},    {"B", {12, 12, true}},   {"C", {13, 20, true}},   {"D", {21, 26, false}},
    {"E", {27, 32, false}},  {"F", {33, 42, false}},  {"G", {43, 92, false}},  {"H", {93, 100, true}},
    {"I", {101, 120, false}}, {"J", {121, 131, true}}, {"K", {132, 142, true}}, {"L", {143, 148, true}},
    {"M", {149, 159, true}}, {"N", {160, 209, false}}, {"Ñ", {210, 210, true}}, {"O", {211, 221, true}},
    {"P", {222, 232, true}}};
const std::map<QString, Pos> kRetau = {
    {"A", {1, 11, true}},     {"B", {12, 19, true}},    {"C", {20, 31, true}},    {"D", {32, 41, false}},
    {"E", {42, 67, false}},   {"F", {68, 93, false}},   {"G", {94, 139, false}},  {"H", {140, 143, true}},
    {"I", {144, 154, true}},  {"J", {155, 165, true}},  {"K", {166, 171, true}},  {"L", {172, 179, true}},
    {"M", {180, 189, false}}, {"N", {190, 199, true}},  {"O", {200, 210, true}},  {"P", {211, 260, false}},
    {"Q", {261, 271, true}},  {"R", {272, 282, true}}};
const std::map<QString, Pos> kRetav = {
    {"A", {1, 11, true}},    {"B", {12, 31, false}},   {"C", {32, 39, true}},   {"D", {40, 49, false}},
    {"E", {50, 99, false}},  {"F", {100, 100, true}},  {"G", {101, 111, true}}, {"H", {112, 136, false}},
    {"I", {137, 147, true}}, {"J", {148, 148, true}},  {"K", {149, 154, true}}, {"M", {155, 165, true}}};

using Campos = std::map<QString, QByteArray>;

// A line of the layout: numbers right-aligned with zeros, texts left-aligned
// with blanks; a value given as "=..." is written as it stands (blanks, letters).
QByteArray Linea(const std::map<QString, Pos>& layout, const Campos& campos) {
    int largo = 0;
    for (const auto& [_, p] : layout) largo = std::max(largo, p.hasta);
    QByteArray l(largo, ' ');
    for (const auto& [ref, valor] : campos) {
        const Pos p = layout.at(ref);
        const int ancho = p.hasta - p.desde + 1;
        QByteArray v = valor;
        if (v.startsWith('='))
            v = v.mid(1).leftJustified(ancho, ' ', true);
        else if (p.numero)
            v = v.rightJustified(ancho, '0', true);
        else
            v = v.leftJustified(ancho, ' ', true);
        l.replace(p.desde - 1, ancho, v);
    }
    return l;
}

Campos Con(Campos base, const Campos& cambios) {
    for (const auto& [k, v] : cambios) base[k] = v;
    return base;
}

// A good deed: 1,50 % of the greater of 823,00 and 700,00 is 12,345 -> 12,34 halves to even.
Campos Escritura() {
    return {{"A", QByteArray::number(kNotario)}, {"B", "1"}, {"C", "20240410"}, {"D", "123"}, {"E", "45"},
            {"F", "N1"}, {"G", "Art 5"}, {"J", "82300"}, {"K", "70000"}, {"L", "150"}, {"M", "1234"},
            {"Ñ", "1"}, {"O", "500"}, {"P", "1734"}};
}
// A good receipt: 2 % of the greater of 1000,00 and 1500,00 is 30,00.
Campos Recibo() {
    return {{"A", QByteArray::number(kRegistro)}, {"B", "20240402"}, {"C", "15"}, {"D", "AB123CD"},
            {"E", "Ford"}, {"F", "Sedan"}, {"G", "Focus"}, {"H", "2020"}, {"I", "100000"}, {"J", "150000"},
            {"K", "200"}, {"L", "20240403"}, {"M", "A1"}, {"N", "3000"}, {"O", "100"}, {"Q", "200"}, {"R", "3300"}};
}
// A good stamp: 1,50 % of 823,00 is 12,345 -> 12,35 halves away from zero.
Campos Sello() {
    return {{"A", QByteArray::number(kVarios)}, {"B", "S-1"}, {"C", "20240405"}, {"D", "V1"}, {"E", "Art 9"},
            {"F", "1"}, {"G", "30111222"}, {"H", "P\xE9rez Juan"}, {"I", "82300"}, {"J", "1"}, {"K", "150"},
            {"M", "1235"}};
}

class Importacion : public BaseEnCarpetaPrueba {
public:
    void SetUp() override {
        BaseEnCarpetaPrueba::SetUp();
        for (qint64 c : {kNotario, kRegistro, kVarios, kAmbos, kSinAgente})
            bd_.Ejecutar(QStringLiteral("INSERT INTO \"0719Con\" (nCuit, cRazSoc, cTipoCont) VALUES (?, 'X', 'D')"), {c});
        int tipo = 1;
        for (qint64 c : {kNotario, kRegistro, kVarios, kAmbos})
            bd_.Ejecutar(QStringLiteral("INSERT INTO \"0719ParAgen\" (nCuit, nSellTipo) VALUES (?, ?)"), {c, tipo++});
        for (auto [cod, tipoOper] : {std::pair{"N1", 1}, {"N2", 2}, {"A1", 3}, {"V1", 4}})
            bd_.Ejecutar(QStringLiteral("INSERT INTO SellNat (cCodNat, nTipoOper) VALUES (?, ?)"), {cod, tipoOper});
    }
    ResultadoLinea Procesar(LayoutImportacion l, const QByteArray& linea) {
        ConsultasBD c(bd_);
        return ProcesarLinea(l, linea, c, kHoy);
    }
    QString Mensaje(LayoutImportacion l, const QByteArray& linea) {
        const ResultadoLinea r = Procesar(l, linea);
        return r.estado == ResultadoLinea::Rechazada ? r.mensaje
               : r.estado == ResultadoLinea::Valida  ? QStringLiteral("(válida)")
                                                     : QStringLiteral("(error %1)").arg(r.numeroError);
    }
    ResultadoImportacionSellos Importar(LayoutImportacion l, const QByteArray& contenido) {
        errores_.clear();
        EventosImportacion ev;
        ev.mostrarError = [this](const QString& t, const QString& x) { errores_ << t + QStringLiteral(" | ") + x; };
        return ImportarArchivo(bd_, l, contenido, kHoy, ev);
    }
    qint64 Contar(const char* tabla) {
        return bd_.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla))).toLongLong();
    }
    QStringList errores_;
};

struct Caso {
    const char* nombre;
    Campos cambios;
    const char* mensaje;
};

void Revisar(Importacion* t, LayoutImportacion l, const std::map<QString, Pos>& layout, const Campos& base,
             std::initializer_list<Caso> casos, QString (Importacion::*mensaje)(LayoutImportacion, const QByteArray&)) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ((t->*mensaje)(l, Linea(layout, Con(base, c.cambios))), QString::fromUtf8(c.mensaje));
    }
}

// The other user takes the file's write lock once the lines are staged: with
// no line rejected, the run's first log line comes just before the transfer.
void BloquearAntesDelTraspaso(EventosImportacion& ev, BaseDatos& otra) {
    ev.agregarLog = [&otra](const QString&) {
        if (!otra.EnTransaccion()) {
            otra.IniciarTransaccion();
            otra.Ejecutar(QStringLiteral("UPDATE SellNat SET cDesNat = 'x'"));
        }
    };
}

}  // namespace

TEST_F(Importacion, EscribanosCadaPruebaSuMensajeEnOrden) {
    Revisar(this, LayoutImportacion::Escribanos, kRetes, Escritura(), {
        {"válida", {}, "(válida)"},
        {"CUIT con letra", {{"A", "=2012345670X"}}, " CUIT (Ref.A) informada es incorrecta"},
        {"CUIT y operación malos: el primero", {{"A", "=X"}, {"B", "=X"}}, " CUIT (Ref.A) informada es incorrecta"},
        {"operación", {{"B", "=X"}}, " Tipo de Operación (Ref.B) informado es incorrecto"},
        {"30 de febrero", {{"C", "20240230"}}, " Período de la retención (Ref.C) informado es incorrecto"},
        {"escritura en blanco", {{"D", "="}}, " Número de escritura (Ref.D) informado es incorrecto"},
        {"folio en blanco", {{"E", "="}}, " Número de Folio (Ref.E) informado es incorrecto"},
        {"naturaleza en blanco", {{"F", "="}}, " Código de Naturaleza (Ref.F) informado es incorrecto"},
        {"importe con signo", {{"J", "=-0000082300"}}, " Importe del instrumento (Ref.J) informado es incorrecto"},
        {"monto con coma", {{"K", "=000000700,0"}}, " Monto imponible (Ref.K) informado es incorrecto"},
        {"alícuota", {{"L", "=1 50  "}}, " Alicuota (Ref.L) informado es incorrecto"},
        {"impuesto", {{"M", "="}}, " Impuesto (Ref.M) informado es incorrecto"},
        {"tipo de cálculo", {{"Ñ", "=A"}}, " Tipo de Alicuota (Ref.Ñ) informado es incorrecto"},
        {"fojas", {{"O", "=x"}}, " Importe de Fojas (Ref.O) informado es incorrecto"},
        {"blancos alrededor son numéricos", {{"M", "=   1234   "}}, "(válida)"},
        {"CUIT mal dígito", {{"A", "20123456701"}}, " La CUIT (Ref.A) informada es incorrecta"},
        {"no registrada", {{"A", QByteArray::number(kNoRegistrado)}},
         " La CUIT (Ref.A) informada no existe en la tabla de Contribuyentes"},
        {"sin agente", {{"A", QByteArray::number(kSinAgente)}},
         " CUIT (Ref.A) No corresponde al Agente realizar este tipo de retenciones"},
        {"agente de autos", {{"A", QByteArray::number(kRegistro)}},
         " CUIT (Ref.A) No corresponde al Agente realizar este tipo de retenciones"},
        {"agente tipo 4 pasa", {{"A", QByteArray::number(kAmbos)}}, "(válida)"},
        {"operación 3", {{"B", "3"}}, " El código de operación (Ref.B) debe ser <1> o <2>"},
        {"retenida hoy", {{"C", "20240520"}}, "(válida)"},
        {"retenida mañana", {{"C", "20240521"}}, " La Fecha de Retención (Ref.C) no puede ser mayor que la actual"},
        {"naturaleza de otra operación", {{"F", "N2"}}, " Código de Naturaleza (Ref.F) no existe en la tabla SellNat"},
        {"12,345 no es 12,35", {{"M", "1235"}, {"P", "1735"}},
         " El Impuesto (Ref.M) no coincide con la operación (Alícuota(Ref.L) * Importe del Instrumento(Ref.J) / 100)"},
        {"valor fijo sin prueba de impuesto", {{"Ñ", "2"}, {"M", "99"}, {"P", "599"}}, "(válida)"},
        // The deed editor's rules: it can open every imported deed.
        {"tipo de cálculo 7", {{"Ñ", "7"}, {"M", "99"}, {"P", "599"}}, " Tipo de cálculo (Ref.Ñ) debe ser <1>, <2> o <3>"},
        {"tipo de cálculo 0", {{"Ñ", "0"}}, " Tipo de cálculo (Ref.Ñ) debe ser <1>, <2> o <3>"},
        {"folio con letra delante", {{"E", "A1"}}, " Número de Folio (Ref.E) debe ser numérico y distinto de cero"},
        {"folio cero", {{"E", "=000000"}}, " Número de Folio (Ref.E) debe ser numérico y distinto de cero"},
        {"folio que empieza con número, como en el editor", {{"E", "12A"}}, "(válida)"},
        {"folio y naturaleza malos: el folio", {{"E", "A1"}, {"F", "N2"}},
         " Número de Folio (Ref.E) debe ser numérico y distinto de cero"},
        {"exento con alícuota", {{"Ñ", "3"}, {"L", "1"}}, " Alícuota (Ref.L) debe ser igual a 0"},
        {"inmueble sin otorgamiento válido pasa", {{"H", "20241399"}}, "(válida)"},
        {"otra escritura sin otorgamiento", {{"B", "2"}, {"F", "N2"}, {"I", "Rosario"}},
         " Fecha de otorgamiento (Ref.H) Inválida."},
        {"otorgada el mes anterior", {{"B", "2"}, {"F", "N2"}, {"H", "20240331"}, {"I", "Rosario"}},
         " Fecha de otorgamiento (Ref.H) menor o igual al período de retención (Ref.C)"},
        {"otorgada el mismo mes", {{"B", "2"}, {"F", "N2"}, {"H", "20240401"}, {"I", "Rosario"}}, "(válida)"},
        {"otorgada el mes siguiente", {{"B", "2"}, {"F", "N2"}, {"H", "20240501"}, {"I", "Rosario"}}, "(válida)"},
        {"otra escritura sin lugar", {{"B", "2"}, {"F", "N2"}, {"H", "20240401"}},
         " Lugar de Otorgamiento (Ref.I)no puede ser blanco"},
        {"total un centavo de más", {{"P", "1735"}}, " Importe Total (Ref.P)incorrecto"},
        // The tax step is exact in 64 bits: 15 % of 200.000.000,00 is beyond 21.474.836,47.
        {"escritura grande", {{"J", "20000000000"}, {"K", "0"}, {"L", "1500"}, {"M", "3000000000"}, {"P", "3000000500"}},
         "(válida)"},
    }, &Importacion::Mensaje);
}

TEST_F(Importacion, AutomotoresCadaPruebaSuMensajeEnOrden) {
    Revisar(this, LayoutImportacion::Automotores, kRetau, Recibo(), {
        {"válida", {}, "(válida)"},
        {"CUIT", {{"A", "=x"}}, " CUIT (Ref.A) informada es incorrecta."},
        {"otorgamiento", {{"B", "20230229"}}, " Fecha de Otorgamiento (Ref.B) inválida."},
        {"recibo", {{"C", "=x"}}, " Número de recibo (Ref.C) inválido."},
        {"dominio", {{"D", "="}}, " Dominio del automotor (Ref.D) inválida."},
        {"marca", {{"E", "="}}, " Marca del automotor (Ref.E) inválida."},
        {"modelo", {{"G", "="}}, " Modelo del automotor (Ref.G) inválida."},
        {"año", {{"H", "=20a0"}}, " Año (Ref.H) inválido."},
        {"pactado", {{"I", "=x"}}, " Importe pactado (Ref.I) inválido."},
        {"tasación", {{"J", "=x"}}, " Tasación (Ref.J) inválida."},
        {"alícuota", {{"K", "=x"}}, " Alicuota (Ref.K) inválida."},
        {"percepción", {{"L", "20241301"}}, " Fecha de Percepción (Ref.L) inválida."},
        {"naturaleza", {{"M", "="}}, " Código de Naturaleza (Ref.M) inválido."},
        {"impuesto", {{"N", "=x"}}, " Impuesto (Ref.N) inválido."},
        {"recargo", {{"O", "=x"}}, " Recargo (Ref.O) inválido."},
        {"fojas", {{"Q", "=x"}}, " Importe correspondiente a Fojas (Ref.Q) inválido."},
        {"total", {{"R", "=x"}}, " Importe Total (Ref.R) inválido."},
        {"CUIT mal dígito", {{"A", "20123456711"}}, " La CUIT (Ref.A) informada es incorrecta"},
        {"no registrada", {{"A", QByteArray::number(kNoRegistrado)}},
         " CUIT(Ref.A) informada no existe en la tabla de Contribuyentes"},
        {"notario", {{"A", QByteArray::number(kNotario)}},
         " CUIT(Ref.A) no corresponde al Agente realizar este tipo de retenciones"},
        {"agente tipo 4 pasa", {{"A", QByteArray::number(kAmbos)}}, "(válida)"},
        {"otorgada hoy", {{"B", "20240520"}}, "(válida)"},
        {"otorgada mañana", {{"B", "20240521"}}, " La Fecha de Otorgamiento(Ref.B) no puede ser mayor que la actual"},
        {"percibida mañana", {{"L", "20240521"}}, " La Fecha de Percepción(Ref.K) no puede ser mayor que la actual"},
        {"recibo cero", {{"C", "0"}}, " Número de Recibo(Ref.C) debe ser mayor que cero"},
        {"año 1900", {{"H", "1900"}}, " Año(Ref.H) debe ser mayor que 1900"},
        {"tasación cero", {{"J", "0"}, {"I", "150000"}}, " Tasación(Ref.G) debe ser mayor a 0 (cero)"},
        {"impuesto redondeado no vale", {{"J", "82300"}, {"I", "70000"}, {"K", "150"}, {"N", "1235"}, {"R", "1535"}},
         " El Impuesto(Ref.N) no coincide con operar (Alícuota(Ref.K) * mayor(Importe Pactado(Ref.I), Tasación(Ref.J))"},
        {"total un centavo de menos", {{"R", "3299"}},
         " El Importe Total(Ref.R) no coincide con operar (Impuesto (Ref.N) + Fojas (Ref.Q) + Recargo (Ref.O))"},
        {"naturaleza de escrituras", {{"M", "N1"}}, " Código de Naturaleza (Ref.M) no existe en la tabla SellNat"},
        {"recibo de 10 dígitos", {{"C", "2147483648"}}, "(error 6)"},
    }, &Importacion::Mensaje);
}

TEST_F(Importacion, VariosCadaPruebaSuMensajeEnOrden) {
    Revisar(this, LayoutImportacion::Varios, kRetav, Sello(), {
        {"válida", {}, "(válida)"},
        {"CUIT", {{"A", "=x"}}, " CUIT (Ref.A) informada es incorrecta"},
        {"documento con blancos dentro", {{"G", "=30111 222"}}, "(válida)"},
        {"fecha", {{"C", "2024040"}}, " Fecha de Sello(Ref.C) con formato incorrecto"},
        {"tipo de documento en blanco", {{"F", "="}}, " Tipo de documento (Ref.F) inválido."},
        {"documento", {{"G", "=x"}}, " Número de Documento (Ref.G) inválido."},
        {"nombre", {{"H", "="}}, " Apellido y Nombre (Ref.H) no informado"},
        {"monto", {{"I", "=x"}}, " Monto imponible (Ref.I) inválido."},
        {"cálculo", {{"J", "=x"}}, " Tipo de cálculo (Ref.J) inválido."},
        {"alícuota", {{"K", "=x"}}, " Alicuota (Ref.K) inválida."},
        {"impuesto", {{"M", "=x"}}, " Impuesto (Ref.L) inválido."},
        {"identificación en blanco pasa", {{"B", "="}}, "(válida)"},
        {"CUIT mal dígito", {{"A", "20123456720"}}, " La CUIT (Ref.A) informada es incorrecta"},
        {"no registrada", {{"A", QByteArray::number(kNoRegistrado)}},
         " La CUIT (Ref.A) informada no existe en la tabla de Contribuyentes"},
        {"agente tipo 4 no", {{"A", QByteArray::number(kAmbos)}},
         " CUIT (Ref.A) No corresponde al Agente realizar este tipo de retenciones"},
        {"sellado mañana", {{"C", "20240521"}}, " La Fecha de Sello(Ref.C) no puede ser mayor que la actual"},
        {"naturaleza", {{"D", "N1"}}, " Código de Naturaleza (Ref.F) no existe en la tabla SellNat"},
        {"documento tipo 6", {{"F", "6"}}, " Tipo Documento(Ref.G) informado es incorrecto"},
        {"CUIT de documento inválida", {{"F", "5"}, {"G", "20123456701"}}, " Número de Documento(Ref.G) inválido"},
        {"CUIT de documento válida", {{"F", "5"}, {"G", "20123456786"}}, "(válida)"},
        {"cálculo 4", {{"J", "4"}}, " Tipo de cálculo (Ref.J) inválido"},
        {"monto cero con alícuota", {{"I", "0"}, {"M", "0"}}, " Monto imponible (Reg.I) debe ser mayor que cero"},
        {"monto cero fijo", {{"I", "0"}, {"J", "2"}}, "(válida)"},
        {"12,345 no es 12,34", {{"M", "1234"}},
         " Impuesto (Ref.L) debe ser igual Alicuota (Ref.K) * Monto imponible (Ref.I) / 100"},
        {"exento con impuesto", {{"J", "3"}}, " Impuesto (Ref.L) debe ser igual a cero"},
    }, &Importacion::Mensaje);
}

// Short and empty lines are cut as they stand and get the layout's CUIT message.
TEST_F(Importacion, LineasCortasYVacias) {
    EXPECT_EQ(Mensaje(LayoutImportacion::Escribanos, ""), " CUIT (Ref.A) informada es incorrecta");
    EXPECT_EQ(Mensaje(LayoutImportacion::Automotores, "2012345"), " CUIT (Ref.A) informada es incorrecta.");
    EXPECT_EQ(Mensaje(LayoutImportacion::Varios, "20123456727"), " Fecha de Sello(Ref.C) con formato incorrecto");
    // A total that is not a number is the run-time error "No coinciden los tipos".
    EXPECT_EQ(Mensaje(LayoutImportacion::Escribanos, Linea(kRetes, Con(Escritura(), {{"P", "=x"}}))), "(error 13)");
}

// The values of passing lines, cut by byte positions and decoded from Windows-1252.
TEST_F(Importacion, ValoresDeLineasValidas) {
    const ResultadoLinea e = Procesar(LayoutImportacion::Escribanos,
                                      Linea(kRetes, Con(Escritura(), {{"G", "=Art \xD1 \xB4" "5"}, {"H", "20249999"}})));
    ASSERT_EQ(e.estado, ResultadoLinea::Valida);
    const auto& fe = std::get<FilaEscritura>(e.fila);
    EXPECT_EQ(fe.clave.periodo, 202404);
    EXPECT_EQ(fe.clave.dia, 10);
    EXPECT_EQ(fe.encuadre, QStringLiteral("Art Ñ ´5"));
    EXPECT_FALSE(fe.otorgamiento.isValid());
    EXPECT_EQ(fe.impDoc.TextoPantalla(), QStringLiteral("823,00"));
    EXPECT_EQ(fe.alicuota.TextoPantalla(), QStringLiteral("1,50"));
    EXPECT_EQ(fe.totImpu.TextoPantalla(), QStringLiteral("17,34"));
    // A deed number that is not blank to the file's test is not emptied when stored.
    const ResultadoLinea t = Procesar(LayoutImportacion::Escribanos, Linea(kRetes, Con(Escritura(), {{"D", "=\xA0"}})));
    ASSERT_EQ(t.estado, ResultadoLinea::Valida);
    EXPECT_EQ(std::get<FilaEscritura>(t.fila).clave.escritura, QStringLiteral("\u00A0"));
    // A tab in it is a control character: the line is refused, naming the field.
    EXPECT_EQ(Mensaje(LayoutImportacion::Escribanos, Linea(kRetes, Con(Escritura(), {{"D", "=\t\xA0"}}))),
              QStringLiteral(" Campo (Ref.D) con un carácter de control"));

    const QByteArray marca(26, 'M');
    const ResultadoLinea a = Procesar(LayoutImportacion::Automotores,
                                      Linea(kRetau, Con(Recibo(), {{"E", "=" + marca}, {"F", "=" + QByteArray(26, 'T')},
                                                                   {"G", "=" + QByteArray(46, 'G')}})));
    ASSERT_EQ(a.estado, ResultadoLinea::Valida);
    const auto& fa = std::get<FilaAuto>(a.fila);
    EXPECT_EQ(fa.marca, QString(25, 'M'));
    EXPECT_EQ(fa.tipo, QString(25, 'T'));
    EXPECT_EQ(fa.modelo, QString(45, 'G'));
    EXPECT_EQ(fa.clave.recibo, 15);
    EXPECT_FALSE(fa.anulado);

    const ResultadoLinea v = Procesar(LayoutImportacion::Varios, Linea(kRetav, Con(Sello(), {{"H", "=P\xE9rez Juan"}})));
    ASSERT_EQ(v.estado, ResultadoLinea::Valida);
    EXPECT_EQ(std::get<FilaVarios>(v.fila).apyNom, QStringLiteral("Pérez Juan"));
    EXPECT_EQ(std::get<FilaVarios>(v.fila).impuesto.TextoPantalla(), QStringLiteral("12,35"));
}

// A control character (a bare CR, a NUL, a Ctrl+Z, a TAB, a DEL) anywhere in
// any field of any layout refuses the line, naming the field: a stored text
// never holds one, so no records file is split by it.
TEST_F(Importacion, UnCaracterDeControlEnCualquierCampoRechazaLaLinea) {
    const std::map<QString, const char*> mensajes = {
        {"A", " Campo (Ref.A) con un carácter de control"},
        {"B", " Campo (Ref.B) con un carácter de control"},
        {"C", " Campo (Ref.C) con un carácter de control"},
        {"D", " Campo (Ref.D) con un carácter de control"},
        {"E", " Campo (Ref.E) con un carácter de control"},
        {"F", " Campo (Ref.F) con un carácter de control"},
        {"G", " Campo (Ref.G) con un carácter de control"},
        {"H", " Campo (Ref.H) con un carácter de control"},
        {"I", " Campo (Ref.I) con un carácter de control"},
        {"J", " Campo (Ref.J) con un carácter de control"},
        {"K", " Campo (Ref.K) con un carácter de control"},
        {"L", " Campo (Ref.L) con un carácter de control"},
        {"M", " Campo (Ref.M) con un carácter de control"},
        {"N", " Campo (Ref.N) con un carácter de control"},
        {"Ñ", " Campo (Ref.Ñ) con un carácter de control"},
        {"O", " Campo (Ref.O) con un carácter de control"},
        {"P", " Campo (Ref.P) con un carácter de control"},
        {"Q", " Campo (Ref.Q) con un carácter de control"},
        {"R", " Campo (Ref.R) con un carácter de control"},
    };
    struct Formato {
        const char* nombre;
        LayoutImportacion layout;
        const std::map<QString, Pos>* campos;
        Campos buena;
    };
    const Formato formatos[] = {{"RETES", LayoutImportacion::Escribanos, &kRetes, Escritura()},
                                {"RETAU", LayoutImportacion::Automotores, &kRetau, Recibo()},
                                {"RETAV", LayoutImportacion::Varios, &kRetav, Sello()}};
    for (const Formato& f : formatos) {
        const QByteArray buena = Linea(*f.campos, f.buena);
        ASSERT_EQ(Mensaje(f.layout, buena), QStringLiteral("(válida)")) << f.nombre;
        for (const auto& [ref, pos] : *f.campos)
            for (const char control : {'\r', '\0', '\x1A', '\t', '\x7F'})
                for (const int en : {pos.desde, pos.hasta}) {
                    SCOPED_TRACE(QStringLiteral("%1 Ref.%2 posición %3 byte %4").arg(f.nombre, ref).arg(en).arg(int(control)).toStdString());
                    QByteArray mala = buena;
                    mala[en - 1] = control;
                    EXPECT_EQ(Mensaje(f.layout, mala), QString::fromUtf8(mensajes.at(ref)));
                }
    }
}

// A byte Windows-1252 has no character for (0x81, 0x8D, 0x8F, 0x90, 0x9D: a
// letter of the DOS code page, half of a UTF-8 letter) anywhere in any field
// of any layout refuses the line, naming the field: no stored text holds what
// the agency's files cannot take.
TEST_F(Importacion, UnByteSinCaracterEnCualquierCampoRechazaLaLinea) {
    const std::map<QString, const char*> mensajes = {
        {"A", " Campo (Ref.A) con un byte sin carácter en Windows-1252"},
        {"B", " Campo (Ref.B) con un byte sin carácter en Windows-1252"},
        {"C", " Campo (Ref.C) con un byte sin carácter en Windows-1252"},
        {"D", " Campo (Ref.D) con un byte sin carácter en Windows-1252"},
        {"E", " Campo (Ref.E) con un byte sin carácter en Windows-1252"},
        {"F", " Campo (Ref.F) con un byte sin carácter en Windows-1252"},
        {"G", " Campo (Ref.G) con un byte sin carácter en Windows-1252"},
        {"H", " Campo (Ref.H) con un byte sin carácter en Windows-1252"},
        {"I", " Campo (Ref.I) con un byte sin carácter en Windows-1252"},
        {"J", " Campo (Ref.J) con un byte sin carácter en Windows-1252"},
        {"K", " Campo (Ref.K) con un byte sin carácter en Windows-1252"},
        {"L", " Campo (Ref.L) con un byte sin carácter en Windows-1252"},
        {"M", " Campo (Ref.M) con un byte sin carácter en Windows-1252"},
        {"N", " Campo (Ref.N) con un byte sin carácter en Windows-1252"},
        {"Ñ", " Campo (Ref.Ñ) con un byte sin carácter en Windows-1252"},
        {"O", " Campo (Ref.O) con un byte sin carácter en Windows-1252"},
        {"P", " Campo (Ref.P) con un byte sin carácter en Windows-1252"},
        {"Q", " Campo (Ref.Q) con un byte sin carácter en Windows-1252"},
        {"R", " Campo (Ref.R) con un byte sin carácter en Windows-1252"},
    };
    const std::pair<LayoutImportacion, std::pair<const std::map<QString, Pos>*, Campos>> formatos[] = {
        {LayoutImportacion::Escribanos, {&kRetes, Escritura()}},
        {LayoutImportacion::Automotores, {&kRetau, Recibo()}},
        {LayoutImportacion::Varios, {&kRetav, Sello()}}};
    for (const auto& [layout, f] : formatos) {
        const QByteArray buena = Linea(*f.first, f.second);
        ASSERT_EQ(Mensaje(layout, buena), QStringLiteral("(válida)"));
        for (const auto& [ref, pos] : *f.first)
            for (const char byte : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'})
                for (const int en : {pos.desde, pos.hasta}) {
                    SCOPED_TRACE(QStringLiteral("%1 Ref.%2 posición %3 byte %4").arg(int(layout)).arg(ref).arg(en).arg(uchar(byte), 0, 16).toStdString());
                    QByteArray mala = buena;
                    mala[en - 1] = byte;
                    EXPECT_EQ(Mensaje(layout, mala), QString::fromUtf8(mensajes.at(ref)));
                }
    }
    // The bytes around them are characters of the code page: "€", "‚", "Ž", "‘", "œ".
    for (const char byte : {'\x80', '\x82', '\x8E', '\x91', '\x9C'}) {
        SCOPED_TRACE(int(uchar(byte)));
        EXPECT_EQ(Mensaje(LayoutImportacion::Varios, Linea(kRetav, Con(Sello(), {{"H", QByteArray("=PEREZ ") + byte}}))),
                  QStringLiteral("(válida)"));
    }
}

// A file whose last byte is one Ctrl+Z goes in as the same file without it.
TEST_F(Importacion, UnCtrlZAlFinalNoEsUnaLinea) {
    const QByteArray linea = Linea(kRetav, Sello());
    const ResultadoImportacionSellos r = Importar(LayoutImportacion::Varios, linea + "\r\n\x1A");
    EXPECT_TRUE(r.importado);
    EXPECT_EQ(Contar("SellVros"), 1);
    EXPECT_TRUE(errores_.isEmpty()) << errores_.join(u'\n').toStdString();
}

// A file whose lines end with a bare CR only (an old Macintosh file) is all
// its records, never its first one taken for the whole file.
TEST_F(Importacion, UnArchivoConFinesDeLineaCrSoloEsTodasSusLineas) {
    QByteArray archivo;
    for (int i = 0; i < 3; ++i) archivo += Linea(kRetav, Con(Sello(), {{"B", "S-" + QByteArray::number(i)}})) + "\r";
    const ResultadoImportacionSellos r = Importar(LayoutImportacion::Varios, archivo);
    EXPECT_TRUE(r.importado);
    EXPECT_EQ(r.validas, 3);
    EXPECT_EQ(Contar("SellVros"), 3);
}

TEST_F(Importacion, PartirLineas) {
    struct {
        const char* nombre;
        QByteArray contenido;
        QList<QByteArray> lineas;
    } casos[] = {
        {"vacío", "", {}},
        {"CR LF final sin línea vacía", "a\r\nb\r\n", {"a", "b"}},
        {"LF solo", "a\nb", {"a", "b"}},
        {"línea vacía dentro", "a\r\n\r\nb", {"a", "", "b"}},
        {"Ctrl+Z al final del archivo", "a\r\nb\r\n\x1A", {"a", "b"}},
        {"Ctrl+Z pegado a la última línea", "a\r\nb\x1A", {"a", "b"}},
        {"sólo uno", "a\r\n\x1A\x1A", {"a", "\x1A"}},
        {"Ctrl+Z que no es el último byte", "a\x1A\r\nb", {"a\x1A", "b"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(PartirLineas(c.contenido), c.lineas);
    }
}

// One rejected line keeps the whole file out; the log numbers lines as read.
TEST_F(Importacion, UnaLineaMalaNoImportaNada) {
    QByteArray archivo;
    for (int i = 0; i < 199; ++i)
        archivo += Linea(kRetav, Con(Sello(), {{"B", "S-" + QByteArray::number(i)}})) + "\r\n";
    archivo += Linea(kRetav, Con(Sello(), {{"H", "="}})) + "\r\n";
    const ResultadoImportacionSellos r = Importar(LayoutImportacion::Varios, archivo);
    EXPECT_FALSE(r.importado);
    EXPECT_EQ(Contar("SellVros"), 0);
    ASSERT_GE(r.log.size(), 10);
    EXPECT_EQ(r.log.first(), QStringLiteral("0200 Apellido y Nombre (Ref.H) no informado"));
    EXPECT_EQ(r.log.mid(1), (QStringList{QString(100, '-'), "Resultados de la Importación", QString(100, '-'),
                                         "  199  Registros Válidos", "    1  Registros Rechazados",
                                         "  200  Total de Registros Procesados", QString(100, '-'),
                                         "No se pudo terminar la importación", QString(100, '-')}));
}

TEST_F(Importacion, ReimportarActualizaYSecuenciasSiguen) {
    const QByteArray retes = Linea(kRetes, Escritura()) + "\r\n" +
                             Linea(kRetes, Con(Escritura(), {{"D", "124"}})) + "\r\n";
    ResultadoImportacionSellos r = Importar(LayoutImportacion::Escribanos, retes);
    ASSERT_TRUE(r.importado) << r.log.join('\n').toStdString();
    EXPECT_TRUE(r.log.contains("0002 registros agregados"));
    r = Importar(LayoutImportacion::Escribanos, retes);
    ASSERT_TRUE(r.importado);
    EXPECT_TRUE(r.log.contains("0000 registros agregados"));
    EXPECT_TRUE(r.log.contains("0002 registros actualizados"));
    EXPECT_EQ(Contar("SellEscr"), 2);

    const QByteArray sello = Linea(kRetav, Sello()) + "\r\n";
    ASSERT_TRUE(Importar(LayoutImportacion::Varios, sello + sello + sello).importado);
    ASSERT_TRUE(Importar(LayoutImportacion::Varios, sello).importado);
    const Registros s = bd_.Consultar(QStringLiteral("SELECT nSecuen FROM SellVros ORDER BY nSecuen"));
    ASSERT_EQ(s.cantidad(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.valor(i, 0).toInt(), i);
}

// Deeds of an agent and period that has stored rows: the new ones among them
// are added, the stored one updated, and a new key twice is still the duplicate.
TEST_F(Importacion, EscriturasNuevasJuntoAGuardadas) {
    const QByteArray guardada = Linea(kRetes, Escritura()) + "\r\n";
    ASSERT_TRUE(Importar(LayoutImportacion::Escribanos, guardada).importado);
    const QByteArray nueva = Linea(kRetes, Con(Escritura(), {{"D", "124"}})) + "\r\n";
    ResultadoImportacionSellos r = Importar(LayoutImportacion::Escribanos,
                                            nueva + guardada + Linea(kRetes, Con(Escritura(), {{"D", "125"}})) + "\r\n");
    ASSERT_TRUE(r.importado) << r.log.join('\n').toStdString();
    EXPECT_TRUE(r.log.contains("0002 registros agregados"));
    EXPECT_TRUE(r.log.contains("0001 registros actualizados"));
    EXPECT_EQ(Contar("SellEscr"), 3);

    const QByteArray otra = Linea(kRetes, Con(Escritura(), {{"D", "126"}})) + "\r\n";
    r = Importar(LayoutImportacion::Escribanos, guardada + otra + otra);
    EXPECT_FALSE(r.importado);
    EXPECT_EQ(errores_, QStringList{"frmP151:TablasTemporalesATabla | 3022: Existen registros duplicados en el "
                                    "archivo que intenta importar."});
    EXPECT_EQ(Contar("SellEscr"), 3);
}

// A key twice in one file, new or already stored, is the duplicate-key message and nothing moves.
TEST_F(Importacion, ClaveRepetidaEnElArchivo) {
    const QByteArray linea = Linea(kRetau, Recibo()) + "\r\n";
    for (bool guardada : {false, true}) {
        SCOPED_TRACE(guardada ? "guardada" : "nueva");
        if (guardada) {
            ASSERT_TRUE(Importar(LayoutImportacion::Automotores, linea).importado);
        }
        const qint64 antes = Contar("SellAuto");
        const ResultadoImportacionSellos r = Importar(LayoutImportacion::Automotores, linea + linea);
        EXPECT_FALSE(r.importado);
        EXPECT_EQ(errores_, QStringList{"frmP151:TablasTemporalesATabla | 3022: Existen registros duplicados en el "
                                        "archivo que intenta importar."});
        EXPECT_EQ(Contar("SellAuto"), antes);
        EXPECT_TRUE(r.log.contains("No se pudo terminar la importación"));
    }
}

TEST_F(Importacion, ReciboAnuladoSigueAnulado) {
    const QByteArray linea = Linea(kRetau, Recibo()) + "\r\n";
    ASSERT_TRUE(Importar(LayoutImportacion::Automotores, linea).importado);
    bd_.Ejecutar(QStringLiteral("UPDATE SellAuto SET nAnulado = 1"));
    ASSERT_TRUE(Importar(LayoutImportacion::Automotores, Linea(kRetau, Con(Recibo(), {{"P", "Otra"}})) + "\r\n").importado);
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT nAnulado FROM SellAuto")).toInt(), 1);
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT cObserv FROM SellAuto")).toString(), QStringLiteral("Otra"));
}

// The user is told of each annulled receipt a file brings again, and it counts as updated.
TEST_F(Importacion, ReciboAnuladoTieneSuLineaEnElRegistro) {
    const QByteArray vivo = Linea(kRetau, Con(Recibo(), {{"C", "16"}})) + "\r\n";
    const QByteArray anulado = Linea(kRetau, Recibo()) + "\r\n";
    ASSERT_TRUE(Importar(LayoutImportacion::Automotores, vivo + anulado).importado);
    bd_.Ejecutar(QStringLiteral("UPDATE SellAuto SET nAnulado = 1 WHERE nRecibo = 15"));
    const ResultadoImportacionSellos r = Importar(LayoutImportacion::Automotores, vivo + anulado);
    ASSERT_TRUE(r.importado) << r.log.join('\n').toStdString();
    const QStringList esperadas{"0002 Recibo 15 anulado: no se reactiva.", "0000 registros agregados",
                                "0002 registros actualizados"};
    const qsizetype desde = r.log.indexOf(esperadas.first());
    ASSERT_GE(desde, 0) << r.log.join('\n').toStdString();
    EXPECT_EQ(r.log.mid(desde, 3), esperadas);
    EXPECT_EQ(r.log.filter(QStringLiteral("anulado")).size(), 1);
}

// A new receipt and a stored one twice: the repeated key keeps the new one out too.
TEST_F(Importacion, ReciboNuevoYGuardadoRepetidoNoAgregaNada) {
    const QByteArray guardado = Linea(kRetau, Recibo()) + "\r\n";
    ASSERT_TRUE(Importar(LayoutImportacion::Automotores, guardado).importado);
    const QByteArray nuevo = Linea(kRetau, Con(Recibo(), {{"C", "99"}})) + "\r\n";
    const ResultadoImportacionSellos r = Importar(LayoutImportacion::Automotores, nuevo + guardado + guardado);
    EXPECT_FALSE(r.importado);
    EXPECT_EQ(Contar("SellAuto"), 1);
    EXPECT_EQ(errores_, QStringList{"frmP151:TablasTemporalesATabla | 3022: Existen registros duplicados en el "
                                    "archivo que intenta importar."});
}

// The new rows and the updates are one unit: an update that fails keeps the new receipt out too.
TEST_F(Importacion, ActualizacionFallidaNoAgregaNada) {
    const QByteArray guardado = Linea(kRetau, Recibo()) + "\r\n";
    ASSERT_TRUE(Importar(LayoutImportacion::Automotores, guardado).importado);
    bd_.Ejecutar(QStringLiteral("CREATE TRIGGER falla BEFORE UPDATE ON SellAuto BEGIN SELECT RAISE(ABORT, 'no'); END"));
    const QByteArray nuevo = Linea(kRetau, Con(Recibo(), {{"C", "99"}})) + "\r\n";
    const ResultadoImportacionSellos r = Importar(LayoutImportacion::Automotores, nuevo + guardado);
    EXPECT_FALSE(r.importado);
    EXPECT_EQ(Contar("SellAuto"), 1);
    EXPECT_EQ(errores_.size(), 1);
}

// Whether an agent has stored deeds is asked per period: a deed of February
// stored before, brought again with another amount after a new deed of March,
// is updated, not refused as a duplicate.
TEST_F(Importacion, EscrituraGuardadaDeOtroPeriodoTrasUnaNuevaSeActualiza) {
    const Campos febrero = Con(Escritura(), {{"C", "20240210"}});
    ASSERT_TRUE(Importar(LayoutImportacion::Escribanos, Linea(kRetes, febrero) + "\r\n").importado);
    const QByteArray nuevaDeMarzo = Linea(kRetes, Con(Escritura(), {{"C", "20240310"}, {"D", "124"}})) + "\r\n";
    // 1,50 % of 1000,00 is 15,00, plus 5,00.
    const QByteArray otroMonto = Linea(kRetes, Con(febrero, {{"J", "100000"}, {"M", "1500"}, {"P", "2000"}})) + "\r\n";
    const ResultadoImportacionSellos r = Importar(LayoutImportacion::Escribanos, nuevaDeMarzo + otroMonto);
    ASSERT_TRUE(r.importado) << r.log.join('\n').toStdString() << errores_.join('\n').toStdString();
    EXPECT_EQ(errores_, QStringList{});
    EXPECT_TRUE(r.log.contains("0001 registros agregados")) << r.log.join('\n').toStdString();
    EXPECT_TRUE(r.log.contains("0001 registros actualizados")) << r.log.join('\n').toStdString();
    EXPECT_EQ(Contar("SellEscr"), 2);
    EXPECT_DOUBLE_EQ(
        bd_.ConsultarValor(QStringLiteral("SELECT nTotImpu FROM SellEscr WHERE nPeriRet = 202402")).toDouble(), 20);
}

// The lines are checked and staged in batches of 1000: after lines 1000 and
// 2000 of 2501, and once after the last, no transaction is open when the
// window's turn comes, so another user's save and "&Detener" are heard.
TEST_F(Importacion, LosLotesSeCierranCadaMilLineas) {
    QByteArray archivo;
    for (int i = 0; i < 2501; ++i) archivo += Linea(kRetav, Con(Sello(), {{"B", "S-" + QByteArray::number(i)}})) + "\r\n";
    int leidas = 0;
    QList<std::pair<int, bool>> turnos;   // lines read, a transaction open
    EventosImportacion ev;
    ev.detener = [&] {
        ++leidas;
        return false;
    };
    ev.entreLotes = [&] { turnos.append({leidas, bd_.EnTransaccion()}); };
    const ResultadoImportacionSellos r = ImportarArchivo(bd_, LayoutImportacion::Varios, archivo, kHoy, ev);
    ASSERT_TRUE(r.importado) << r.log.join('\n').toStdString();
    EXPECT_EQ(turnos, (QList<std::pair<int, bool>>{{1000, false}, {2000, false}, {2501, false}}));
    EXPECT_EQ(Contar("SellVros"), 2501);
}

// The transfer moves the staged rows by ranges of 5000, and so the stored
// rows the file brings again: at one line short of a range, a whole range,
// one past it and two whole ranges, every deed goes in, the last included,
// and each comes back as an update when the file is imported again; the bar
// starts empty, moves by at most one range a turn and ends full.
TEST_F(Importacion, ElTraspasoPorTramosLlevaCadaEscrituraHastaLaUltima) {
    for (const int lineas : {4999, 5000, 5001, 10000}) {
        SCOPED_TRACE(lineas);
        bd_.Ejecutar(QStringLiteral("DELETE FROM SellEscr"));
        QByteArray archivo;
        for (int i = 1; i <= lineas; ++i)
            archivo += Linea(kRetes, Con(Escritura(), {{"D", QByteArray::number(i)}})) + "\r\n";
        for (const bool otraVez : {false, true}) {
            SCOPED_TRACE(otraVez ? "otra vez" : "la primera");
            QList<std::pair<qint64, qint64>> turnos;   // rows moved, of how many
            EventosImportacion ev;
            ev.traspaso = [&](qint64 hechas, qint64 total) { turnos.append({hechas, total}); };
            const ResultadoImportacionSellos r = ImportarArchivo(bd_, LayoutImportacion::Escribanos, archivo, kHoy, ev);
            ASSERT_TRUE(r.importado) << r.log.join('\n').toStdString();
            const QString cuenta = QStringLiteral("%1").arg(lineas, 4, 10, QLatin1Char('0'));
            EXPECT_TRUE(r.log.contains(cuenta + (otraVez ? " registros actualizados" : " registros agregados")))
                << r.log.join('\n').toStdString();
            EXPECT_TRUE(r.log.contains(
                QString::fromLatin1(otraVez ? "0000 registros agregados" : "0000 registros actualizados")));
            EXPECT_EQ(Contar("SellEscr"), lineas);
            EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM SellEscr WHERE TRIM(cEscritura) = ?"),
                                         {QString::number(lineas)})
                          .toInt(),
                      1);
            ASSERT_GE(turnos.size(), 2);
            EXPECT_EQ(turnos.first(), (std::pair<qint64, qint64>{0, lineas}));
            EXPECT_EQ(turnos.last(), (std::pair<qint64, qint64>{lineas, lineas}));
            for (qsizetype i = 1; i < turnos.size(); ++i) {
                EXPECT_EQ(turnos[i].second, lineas);
                EXPECT_GE(turnos[i].first, turnos[i - 1].first);
                EXPECT_LE(turnos[i].first - turnos[i - 1].first, 5000);
            }
        }
    }
}

// Two users importing at once, the second whole while the first is half-way
// through its lines: each stores exactly its own rows.
TEST_F(Importacion, DosUsuariosImportanALaVez) {
    auto archivo = [](const char* prefijo, int lineas) {
        QByteArray a;
        for (int i = 0; i < lineas; ++i)
            a += Linea(kRetav, Con(Sello(), {{"B", prefijo + QByteArray::number(i)}})) + "\r\n";
        return a;
    };
    BaseDatos otra;
    otra.Abrir(bd_.Ruta(), ClaveBDPrueba());
    ResultadoImportacionSellos deLaOtra;
    EventosImportacion ev;
    ev.entreLotes = [&] {
        if (deLaOtra.log.isEmpty()) deLaOtra = ImportarArchivo(otra, LayoutImportacion::Varios, archivo("B-", 30), kHoy, {});
    };
    QStringList errores;
    ev.mostrarError = [&](const QString& t, const QString& x) { errores << t + QStringLiteral(" | ") + x; };
    const ResultadoImportacionSellos r = ImportarArchivo(bd_, LayoutImportacion::Varios, archivo("A-", 2500), kHoy, ev);
    EXPECT_TRUE(deLaOtra.importado) << deLaOtra.log.join('\n').toStdString();
    EXPECT_TRUE(r.importado) << r.log.join('\n').toStdString();
    EXPECT_EQ(errores, QStringList{});
    EXPECT_TRUE(r.log.contains("2500 registros agregados"));
    EXPECT_TRUE(deLaOtra.log.contains("0030 registros agregados"));
    EXPECT_EQ(Contar("SellVros"), 2530);
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT COUNT(*) FROM SellVros WHERE IdSello LIKE 'A-%' AND nSecuen = 0"))
                  .toInt(),
              2500);
    // Nothing of either run is left in the shared file.
    EXPECT_FALSE(bd_.ExisteTabla(QStringLiteral("TmpINS")));
    EXPECT_FALSE(bd_.ExisteTabla(QStringLiteral("TmpUPD")));
}

// Another user stores one of the file's new keys after its lines were staged
// and before the transfer: in every layout the transfer ends in the
// duplicate-key message, the other user's row keeps its values and nothing of
// the file is stored, the update of a stored key included.
TEST_F(Importacion, ClaveQueOtroUsuarioGuardaAntesDelTraspaso) {
    struct Caso {
        const char* nombre;
        LayoutImportacion layout;
        const std::map<QString, Pos>* posiciones;
        Campos base;
        QString observacion;   // the layout's free text field
        Campos nueva;          // the key the other user stores too
        bool conGuardada;      // the file also brings a stored key
        const char* tabla;
        const char* columna;
    };
    const std::vector<Caso> casos{
        {"escritura_de_un_periodo_con_filas_guardadas", LayoutImportacion::Escribanos, &kRetes, Escritura(), "N",
         {{"D", "124"}}, true, "SellEscr", "cObser"},
        {"escritura_de_un_periodo_sin_filas", LayoutImportacion::Escribanos, &kRetes, Escritura(), "N",
         {{"D", "124"}}, false, "SellEscr", "cObser"},
        {"recibo_nuevo_junto_a_uno_guardado", LayoutImportacion::Automotores, &kRetau, Recibo(), "P", {{"C", "16"}},
         true, "SellAuto", "cObserv"},
        {"sello_nuevo_junto_a_uno_guardado", LayoutImportacion::Varios, &kRetav, Sello(), "E", {{"B", "S-2"}}, true,
         "SellVros", "cEncuadre"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* t : {"SellEscr", "SellAuto", "SellVros"}) bd_.Ejecutar(QStringLiteral("DELETE FROM %1").arg(t));
        const auto linea = [&](const Campos& cambios, const char* texto) {
            return Linea(*c.posiciones, Con(Con(c.base, cambios), {{c.observacion, texto}})) + "\r\n";
        };
        if (c.conGuardada) {
            ASSERT_TRUE(Importar(c.layout, linea({}, "GUARDADA")).importado);
        }
        BaseDatos otra;
        otra.Abrir(bd_.Ruta(), ClaveBDPrueba());
        ResultadoImportacionSellos deLaOtra;
        EventosImportacion ev;
        ev.entreLotes = [&] {
            if (deLaOtra.log.isEmpty()) deLaOtra = ImportarArchivo(otra, c.layout, linea(c.nueva, "DEL OTRO"), kHoy, {});
        };
        QStringList errores;
        ev.mostrarError = [&](const QString& t, const QString& x) { errores << t + QStringLiteral(" | ") + x; };
        const QByteArray archivo = (c.conGuardada ? linea({}, "ARCHIVO") : QByteArray()) + linea(c.nueva, "ARCHIVO");
        const ResultadoImportacionSellos r = ImportarArchivo(bd_, c.layout, archivo, kHoy, ev);
        EXPECT_TRUE(deLaOtra.importado) << deLaOtra.log.join('\n').toStdString();
        EXPECT_FALSE(r.importado) << r.log.join('\n').toStdString();
        EXPECT_EQ(errores, QStringList{"frmP151:TablasTemporalesATabla | 3022: Existen registros duplicados en el "
                                       "archivo que intenta importar."});
        QStringList guardadas;
        for (const QVariantList& f :
             bd_.Consultar(QStringLiteral("SELECT trim(%1) FROM %2 ORDER BY rowid").arg(c.columna, c.tabla)).filas)
            guardadas << f.value(0).toString();
        EXPECT_EQ(guardadas, c.conGuardada ? QStringList({"GUARDADA", "DEL OTRO"}) : QStringList({"DEL OTRO"}));
    }
}

// A stored deed the file brings again, deleted by another user once the lines
// are staged: the transfer stores it again and counts it as added.
TEST_F(Importacion, EscrituraGuardadaQueOtroUsuarioBorraAntesDelTraspasoSeGuardaDeNuevo) {
    const auto linea = [](const char* texto) { return Linea(kRetes, Con(Escritura(), {{"N", texto}})) + "\r\n"; };
    ASSERT_TRUE(Importar(LayoutImportacion::Escribanos, linea("GUARDADA")).importado);
    BaseDatos otra;
    otra.Abrir(bd_.Ruta(), ClaveBDPrueba());
    int borradas = 0;
    EventosImportacion ev;
    ev.entreLotes = [&] {
        otra.Ejecutar(QStringLiteral("DELETE FROM SellEscr"));
        borradas += otra.RecordsAffected();
    };
    QStringList errores;
    ev.mostrarError = [&](const QString& t, const QString& x) { errores << t + QStringLiteral(" | ") + x; };
    const ResultadoImportacionSellos r = ImportarArchivo(bd_, LayoutImportacion::Escribanos, linea("ARCHIVO"), kHoy, ev);
    otra.Cerrar();
    ASSERT_EQ(borradas, 1);
    const std::string log = r.log.join('\n').toStdString();
    EXPECT_TRUE(r.importado) << log;
    EXPECT_EQ(errores, QStringList{});
    EXPECT_TRUE(r.log.contains("0001 registros agregados")) << log;
    EXPECT_TRUE(r.log.contains("0000 registros actualizados")) << log;
    EXPECT_EQ(bd_.ConsultarValor(QStringLiteral("SELECT group_concat(trim(cObser), '|') FROM SellEscr")).toString(),
              "ARCHIVO");
}

// Another user's lock at the transfer: Retry once it is let go imports the
// file, Cancel gives the run up with nothing moved and no other box.
TEST_F(Importacion, BloqueoEnElTraspasoReintentarOCancelar) {
    for (bool reintentar : {true, false}) {
        SCOPED_TRACE(reintentar ? "reintentar" : "cancelar");
        bd_.Ejecutar(QStringLiteral("DELETE FROM SellEscr"));
        BaseDatos otra;
        otra.Abrir(bd_.Ruta(), ClaveBDPrueba());
        EventosImportacion ev;
        BloquearAntesDelTraspaso(ev, otra);
        QList<long> preguntas;
        ev.anteBloqueo = [&](const ExcepcionBD& e) {
            preguntas << e.numero();
            if (reintentar) otra.DeshacerTransaccion();
            return reintentar;
        };
        QStringList errores;
        ev.mostrarError = [&](const QString& t, const QString&) { errores << t; };
        const ResultadoImportacionSellos r =
            ImportarArchivo(bd_, LayoutImportacion::Escribanos, Linea(kRetes, Escritura()) + "\r\n", kHoy, ev);
        if (otra.EnTransaccion()) otra.DeshacerTransaccion();
        EXPECT_EQ(preguntas, QList<long>{ErrBD::BloqueadoEscritura});
        EXPECT_EQ(errores, QStringList{});
        EXPECT_EQ(r.importado, reintentar);
        EXPECT_EQ(Contar("SellEscr"), reintentar ? 1 : 0);
        EXPECT_EQ(r.log.at(r.log.size() - 2), reintentar ? QStringLiteral("Importación terminada correctamente")
                                                         : QStringLiteral("No se pudo terminar la importación"));
    }
}

// Stopped between lines: nothing stored, and the log says so.
TEST_F(Importacion, DetenidaNoGuardaNada) {
    QByteArray archivo;
    for (int i = 0; i < 150; ++i) archivo += Linea(kRetav, Con(Sello(), {{"B", "S-" + QByteArray::number(i)}})) + "\r\n";
    int lineas = 0;
    EventosImportacion ev;
    ev.detener = [&] { return ++lineas > 120; };
    const ResultadoImportacionSellos r = ImportarArchivo(bd_, LayoutImportacion::Varios, archivo, kHoy, ev);
    EXPECT_TRUE(r.detenido);
    EXPECT_FALSE(r.importado);
    EXPECT_EQ(r.validas, 120);
    EXPECT_EQ(Contar("SellVros"), 0);
    EXPECT_EQ(r.log, (QStringList{QString(100, '-'),
                                  "Procesamiento detenido: los registros no fueron incorporados a la Base de Datos.",
                                  QString(100, '-')}));
}

// A run-time error shows its box, counts as rejected and has its log line too.
TEST_F(Importacion, ErrorDeEjecucionConSuLinea) {
    const ResultadoImportacionSellos r =
        Importar(LayoutImportacion::Automotores, Linea(kRetau, Con(Recibo(), {{"C", "2147483648"}})) + "\r\n");
    EXPECT_EQ(errores_, QStringList{"Error frmP151:ProcesoAutomotor | <1>6 - Desbordamiento"});
    EXPECT_EQ(r.rechazadas, 1);
    EXPECT_EQ(r.log.first(), QStringLiteral("0001 <1>6 - Desbordamiento"));
}

TEST_F(Importacion, BloqueoEnElTraspasoDeshaceTodo) {
    BaseDatos otra;
    otra.Abrir(bd_.Ruta(), ClaveBDPrueba());
    EventosImportacion ev;
    BloquearAntesDelTraspaso(ev, otra);
    QStringList errores;
    ev.mostrarError = [&](const QString& t, const QString&) { errores << t; };
    const ResultadoImportacionSellos r = ImportarArchivo(bd_, LayoutImportacion::Escribanos,
                                                   Linea(kRetes, Escritura()) + "\r\n", kHoy, ev);
    otra.DeshacerTransaccion();
    EXPECT_FALSE(r.importado);
    EXPECT_EQ(errores, QStringList{"frmP151:TablasTemporalesATabla"});
    EXPECT_EQ(r.log.at(r.log.size() - 2), QStringLiteral("No se pudo terminar la importación"));
    EXPECT_EQ(Contar("SellEscr"), 0);
}

TEST_F(Importacion, ResultadosLogByteAByte) {
    const QString archivo = ruta(QStringLiteral("Resultados.log"));
    ASSERT_TRUE(GrabarLog(archivo, {"0001 Año", "fin"}));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0001 A\xF1o\r\nfin\r\n\r\n"));
    f.close();
    ASSERT_TRUE(GrabarLog(archivo, {"otra"}));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("otra\r\n\r\n"));
    // The box keeps a tail; the file keeps everything.
    QString caja;
    for (int i = 0; i < 200; ++i) caja = AgregarAlLog(caja, QString(20, 'x'));
    EXPECT_LE(caja.size(), 1600 + 22);
    EXPECT_TRUE(caja.endsWith(QString(20, 'x') + "\r\n"));
}

TEST_F(Importacion, GrillaDeLosFormatos) {
    const auto retes = CamposLayout(LayoutImportacion::Escribanos);
    ASSERT_EQ(retes.size(), 17);
    EXPECT_EQ(retes.at(14).refer, QStringLiteral("Ñ"));
    EXPECT_EQ(retes.at(14).descr, QStringLiteral("Tipo de cálculo. Alícuota=1; Valor Fijo=2; Exento=3"));
    EXPECT_EQ(CamposLayout(LayoutImportacion::Automotores).at(8).tipo, QStringLiteral("N/2"));
    EXPECT_EQ(CamposLayout(LayoutImportacion::Varios).last().hasta, 165);
    EXPECT_EQ(LongitudRegistro(LayoutImportacion::Escribanos), 232);
    EXPECT_EQ(LongitudRegistro(LayoutImportacion::Automotores), 282);
    EXPECT_EQ(LongitudRegistro(LayoutImportacion::Varios), 169);
}

namespace {

// A file as a disk gives it: as many of its bytes as a read asks, and a read
// that fails (an I/O error) once `falla` bytes are given, when it is set.
class ArchivoEnPartes : public QIODevice {
public:
    explicit ArchivoEnPartes(QByteArray bytes, qint64 falla = -1) : bytes_(std::move(bytes)), falla_(falla) {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return bytes_.size(); }
    bool isSequential() const override { return false; }
    qint64 entregados = 0;   // bytes handed to the reader so far

protected:
    qint64 readData(char* datos, qint64 maximo) override {
        if (falla_ >= 0 && entregados >= falla_) {
            setErrorString(QStringLiteral("Error de entrada/salida"));
            return -1;
        }
        qint64 n = std::min<qint64>(maximo, bytes_.size() - entregados);
        if (falla_ >= 0) n = std::min(n, falla_ - entregados);
        std::memcpy(datos, bytes_.constData() + entregados, size_t(n));
        entregados += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 falla_;
};

QByteArray Sellos(int lineas) {
    QByteArray a;
    for (int i = 0; i < lineas; ++i) a += Linea(kRetav, Con(Sello(), {{"B", "S-" + QByteArray::number(i)}})) + "\r\n";
    return a;
}

}  // namespace

// The file is read as its lines are processed: at every line no more of it
// has been read than that line and a read-ahead of a few pieces, so a file
// of any size is never held whole.
TEST_F(Importacion, ElArchivoSeLeeAMedidaQueSeProcesa) {
    const QByteArray bytes = Sellos(2000);
    ArchivoEnPartes archivo(bytes);
    qint64 masAdelantado = 0, lineas = 0;
    EventosImportacion ev;
    ev.avance = [&](qint64 valor) {
        if (valor < 2) return;   // the bar's first value comes before any line
        ++lineas;
        masAdelantado = std::max(masAdelantado, archivo.entregados - lineas * 167);
    };
    const ResultadoImportacionSellos r = ImportarArchivo(bd_, LayoutImportacion::Varios, archivo, kHoy, ev);
    ASSERT_TRUE(r.importado) << r.log.join('\n').toStdString();
    EXPECT_EQ(lineas, 2000);
    EXPECT_EQ(Contar("SellVros"), 2000);
    EXPECT_LE(masAdelantado, 64 * 1024);
}

// A read that fails half-way through the file (an I/O error past line 1000)
// stores nothing, shows its box with the reason and says so in the log: part
// of the file is not the file. A later run of the whole file stores it whole.
TEST_F(Importacion, UnaLecturaQueFallaAMitadDelArchivoNoGuardaNada) {
    const QByteArray bytes = Sellos(1500);
    ArchivoEnPartes archivo(bytes, 1000 * 167);
    errores_.clear();
    EventosImportacion ev;
    ev.mostrarError = [this](const QString& t, const QString& x) { errores_ << t + QStringLiteral(" | ") + x; };
    const ResultadoImportacionSellos r = ImportarArchivo(bd_, LayoutImportacion::Varios, archivo, kHoy, ev);
    EXPECT_FALSE(r.importado);
    EXPECT_EQ(r.validas, 1000);
    EXPECT_EQ(Contar("SellVros"), 0);
    EXPECT_EQ(errores_, QStringList{"frmP151:Procesar | No se pudo leer el archivo : Error de entrada/salida"});
    EXPECT_EQ(r.log, (QStringList{QString(100, '-'), "No se pudo terminar la importación", QString(100, '-')}));
    EXPECT_TRUE(Importar(LayoutImportacion::Varios, bytes).importado);
    EXPECT_EQ(Contar("SellVros"), 1500);
}

// The staged rows are in the run's own file in the program's temporary
// folder, never in the shared file nor readable on the disk: during the run
// it is one ZRT<hex>.tmp that is no plain database and holds none of the
// file's texts; whatever way the run ends (imported, stopped, a rejected
// line, a failure half-way through the lines, told in its box once the file
// is gone) none is left, the connection holds no staging schema, and the next
// run works.
TEST_F(Importacion, LaPreparacionVaEnUnArchivoPropioCifradoQueNoQueda) {
    CarpetaTemporalPrueba temporales(ruta(QStringLiteral("tmp")));
    const QDir carpeta(ObtenerCarpetaTemporal());
    struct Caso {
        const char* nombre;
        QByteArray archivo;
        bool detener, fallar, importado;
    } casos[] = {
        {"importado", Sellos(2500), false, false, true},
        {"detenido", Sellos(2500), true, false, false},
        {"una línea rechazada", Sellos(2500) + Linea(kRetav, Con(Sello(), {{"H", "="}})) + "\r\n", false, false, false},
        {"una falla a mitad de camino", Sellos(2500), false, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        bd_.Ejecutar(QStringLiteral("DELETE FROM SellVros"));
        QStringList durante;
        bool plano = false, conTexto = false;
        int turnos = 0;
        EventosImportacion ev;
        ev.entreLotes = [&] {
            durante = carpeta.entryList({QStringLiteral("ZRT*.tmp")}, QDir::Files);
            for (const QString& n : durante) {
                QFile f(carpeta.filePath(n));
                if (!f.open(QIODevice::ReadOnly)) continue;
                const QByteArray b = f.readAll();
                plano = plano || b.startsWith(QByteArray("SQLite format 3\0", 16));
                conTexto = conTexto || b.contains("rez Juan") || b.contains("Art 9");
            }
            ++turnos;
        };
        ev.detener = [&] { return c.detener && turnos > 0; };
        // Any failure thrown in the middle of a batch (a disk that goes away).
        ev.avance = [&](qint64 valor) {
            if (c.fallar && valor == 1500) throw ExcepcionBD(ErrBD::ErrorDisco, QStringLiteral("Error de disco"));
        };
        // Its box comes once the staging file is gone.
        QStringList cajas, alaVista;
        ev.mostrarError = [&](const QString& t, const QString& x) {
            cajas << t + QStringLiteral(" | ") + x;
            alaVista << carpeta.entryList({QStringLiteral("ZRT*.tmp")}, QDir::Files);
        };
        bool lanzada = false;
        ResultadoImportacionSellos r;
        try {
            r = ImportarArchivo(bd_, LayoutImportacion::Varios, c.archivo, kHoy, ev);
        } catch (const ExcepcionBD&) {
            lanzada = true;
        }
        EXPECT_EQ(cajas, c.fallar ? QStringList{QStringLiteral("frmP151:Procesar | %1 - Error de disco").arg(ErrBD::ErrorDisco)}
                                  : QStringList{});
        EXPECT_EQ(alaVista, QStringList{});
        if (c.fallar) {
            EXPECT_EQ(r.log.value(r.log.size() - 1), QStringLiteral("No se pudo terminar la importación"));
        }
        EXPECT_EQ(durante.size(), 1) << durante.join(' ').toStdString();
        EXPECT_FALSE(plano);
        EXPECT_FALSE(conTexto);
        EXPECT_EQ(r.importado, c.importado);
        EXPECT_EQ(Contar("SellVros"), c.importado ? 2500 : 0);
        EXPECT_EQ(carpeta.entryList({QStringLiteral("ZRT*.tmp")}, QDir::Files), QStringList{});
        QStringList esquemas;
        bd_.Recorrer(QStringLiteral("PRAGMA database_list"), {}, [&](const QStringList&, const QVariantList& f) {
            esquemas << f.value(1).toString();
            return true;
        });
        EXPECT_FALSE(esquemas.contains(QStringLiteral("zrt_paso"))) << esquemas.join(' ').toStdString();
        // No failure is thrown out of the run: the caller keeps its log.
        EXPECT_FALSE(lanzada);
        EXPECT_FALSE(bd_.EnTransaccion());
    }
    EXPECT_TRUE(Importar(LayoutImportacion::Varios, Sellos(10)).importado);
}

// The lines of one stamp apart in the file (another stamp between them): the
// later ones go on from the sequence staged for it, not from the stored one.
TEST_F(Importacion, LasLineasDeUnSelloSeparadasSiguenSuSecuencia) {
    const QByteArray a = Linea(kRetav, Sello()) + "\r\n";
    const QByteArray b = Linea(kRetav, Con(Sello(), {{"B", "S-2"}})) + "\r\n";
    ASSERT_TRUE(Importar(LayoutImportacion::Varios, a).importado);
    const ResultadoImportacionSellos r = Importar(LayoutImportacion::Varios, a + b + a + b + a);
    ASSERT_TRUE(r.importado) << r.log.join('\n').toStdString() << errores_.join('\n').toStdString();
    QStringList secuencias;
    for (const QVariantList& f :
         bd_.Consultar(QStringLiteral("SELECT IdSello || ':' || nSecuen FROM SellVros ORDER BY IdSello, nSecuen")).filas)
        secuencias << f.value(0).toString();
    EXPECT_EQ(secuencias, (QStringList{"S-1:0", "S-1:1", "S-1:2", "S-1:3", "S-2:0", "S-2:1"}));
}
