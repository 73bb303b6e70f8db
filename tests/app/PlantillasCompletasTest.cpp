// Every template of rpt/ laid out with the widest value each of its amount,
// rate, sum, amount-in-words and name fields can receive: the largest amounts
// the limits admit, the sums of a listing at a thousand rows less one of the
// largest amount (the monthly returns' own totals at the largest their payload
// takes), the widest amount in words below the largest total, and names at
// their full 30 capitals. The engine refuses a text its box cannot hold, so a
// template that lays out has printed every one of them whole.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QTemporaryDir>
#include <functional>

#include "agents/DeclaracionAgente.h"
#include "agents/LimitesImportes.h"
#include "core/ayudantes/Importe.h"
#include "core/ayudantes/ImporteRegional.h"
#include "core/ayudantes/Importes.h"
#include "direct_return/DeclaracionDirecta.h"
#include "platform/report/MotorInforme.h"
#include "platform/report/PlantillaInforme.h"
#include "CarpetaPrueba.h"

namespace {

using Valores = QMap<QString, QVariant>;

// The largest amount of one row: every amount field of the payloads and files is 11 digits of cents.
Importe Mayor() { return MayorImporte(AnchoImporte::Payload); }
// The largest rate (or amount per tonne) a row keeps: nCantUnit and nAlicuota of the payloads.
Importe MayorTasa() { return MayorImporte(AnchoImporte::Tasa); }
// A listing's sum: as many rows of the largest amount as a listing lays out here.
constexpr int FilasListado = 999;
Importe SumaListado() { return Importe::DesdeDiezmilesimos(Mayor().Diezmilesimos() * FilasListado); }
// With the third decimal the monthly returns print.
Importe ConTercerDecimal(Importe v) { return v + Importe::DesdeDiezmilesimos(40); }

double Real(Importe v) { return v.AReal(); }
QString Regional(Importe v) { return TextoImporteRegional(v); }

double AnchoMm(const QString& texto) {
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(static_cast<int>(std::lround(8 * 25.4 / 72.0 * 100)));
    f.setHintingPreference(QFont::PreferNoHinting);
    return QFontMetricsF(f).horizontalAdvance(texto) / 100.0;
}

// The widest words of an amount up to the largest total: each group of three
// digits and the cents in turn take the value whose words are widest, until
// no change widens them.
QString LetrasMasAnchas() {
    static const QString r = [] {
        qint64 grupos[4] = {999, 999, 999, 99};   // millions, thousands, units, cents
        auto texto = [&] {
            return NumeroALetras(static_cast<double>(grupos[0] * 1000000 + grupos[1] * 1000 + grupos[2]) +
                                 static_cast<double>(grupos[3]) / 100.0);
        };
        for (bool cambio = true; cambio;) {
            cambio = false;
            for (int g = 0; g < 4; ++g) {
                const qint64 antes = grupos[g];
                qint64 mejor = antes;
                double ancho = AnchoMm(texto());
                for (qint64 v = 1; v <= (g == 3 ? 99 : 999); ++v) {
                    grupos[g] = v;
                    const double a = AnchoMm(texto());
                    if (a > ancho) {
                        ancho = a;
                        mejor = v;
                    }
                }
                grupos[g] = mejor;
                cambio = cambio || mejor != antes;
            }
        }
        return texto();
    }();
    return r;
}

// A name at its full width: 30 capitals.
const QString Nombre = QStringLiteral("MARTÍNEZ RODRÍGUEZ HNOS. S.R.L").left(30);

struct Plantilla {
    const char* archivo;
    Valores valores;            // columns of the row source
    Valores formulas;           // formula values
    int filas = 1;              // detail rows (each with the same values)
};

QList<Plantilla> Plantillas() {
    const double M = Real(Mayor()), T = Real(MayorTasa());
    const QString letras = LetrasMasAnchas();
    const QString listado3 = TextoImporteDDJJ(ConTercerDecimal(SumaListado()), true);
    const QString declarado3 = TextoImporteDDJJ(ConTercerDecimal(Mayor() - Importe::DesdeCentavos(1)), true);
    const QString declarado = TextoImporteDDJJ(Mayor(), false);
    return {
        {"crpp370.rpt", {{"cRazSoc", Nombre}, {"cNombre", Nombre}, {"nImpuesto", M}}, {}, FilasListado},
        {"crppMuestra.rpt", {{"cRazSoc", Nombre}, {"nImporte", M}}, {}, FilasListado},
        {"crppSI2101.rpt", {{"cRazSoc", Nombre}, {"nAlicuota", 99.99}}, {}},
        {"crppSI2102.rpt", {{"cRazSoc", Nombre}, {"nAliCuota", 99.99}}, {}},
        {"crppSI2212.rpt",
         {{"cRazSoc", Nombre}, {"BcRazSoc", Nombre}, {"nValor", Regional(Mayor())}, {"nCantUnit", T},
          {"nImpuesto", M}, {"nAdicional", M}, {"TotalImpuestos", listado3}, {"Adicional", listado3},
          {"Retenciones", listado3}, {"Total", listado3}},
         {}},
        {"crppsi2103.rpt", {{"NombreViejo", Nombre}, {"NuevoNombre", Nombre}}, {}},
        {"crppsi2104.rpt", {{"cRazSoc", Nombre}}, {}},
        {"crppsi2201.rpt",
         {{"cRazSoc", Nombre}, {"nMontoImp", M}, {"nAlicuota", 99.99}, {"nImpuesto", M}},
         {{"lblIngresos", Regional(Mayor())},
          {"lblAdicional", Regional(Mayor())},
          {"txtSaldoAnterior", Regional(Mayor())},
          {"txtPagoACuenta", Regional(Mayor())},
          {"lblRetenciones", Regional(Mayor())},
          {"lblPercepciones", Regional(Mayor())},
          {"lblSaldo", Regional(Mayor())},
          {"txtFSP", Regional(Mayor())},
          {"lblFondoSP", Regional(Mayor())},
          {"lblTotal", Regional(Mayor())},
          {"AporteSolidario", Regional(Mayor())},
          {"aFavor", RotuloSaldo(-Importe::DesdeEntero(1)).chopped(1)},
          {"Letras", letras}}},
        {"crppsi2201a.rpt",
         {{"cRazSoc", Nombre}, {"SumaDenImporte", M}},
         {{"Total", NumeroALetrasConSigno(Regional(Mayor()))}}},
        {"crppsi2211.rpt",
         {{"cRazSoc", Nombre}, {"nCantUnit", T}, {"nValor", M}, {"Impuesto", M}, {"TotalImpuestos", declarado3},
          {"Adicional", declarado3}, {"Retenciones", declarado3}, {"PagoACuenta", declarado3},
          {"Total", declarado3}, {"TotalLetras", letras}},
         {}},
        {"crppsi2213.rpt",
         {{"A", Nombre}, {"F", Nombre}, {"E", T}, {"nValor", M}, {"H", M}, {"J", M}, {"L", M}, {"N", M},
          {"Total", letras}},
         {}},
        {"crppsi2214.rpt",
         {{"C", Nombre}, {"H", Nombre}, {"G", T}, {"J", M}, {"K", M}, {"L", M}, {"nRecargo", M}, {"M", M}}, {}},
        {"crppsi2221.rpt",
         {{"cRazSoc", Nombre}, {"nAlicuota", T}, {"Impuesto", M}, {"TotalImpuestos", declarado},
          {"Adicional", declarado}, {"PagoACuenta", declarado3}, {"Total", declarado}, {"TotalLetras", letras}},
         {}},
        {"crppsi2222.rpt",
         {{"cRazSocAgente", Nombre}, {"cRazSoc", Nombre}, {"nMontoImp", M}, {"nImpuesto", M},
          {"TotalGeneral", listado3}, {"Adicional", listado3}},
         {}},
        {"crppsi2231.rpt",
         {{"cRazSoc", Nombre}, {"cNombre", Nombre}, {"nTotFact", M}, {"nMontoImp", M}, {"nAlicuota", T},
          {"nImpuesto", M}, {"nAdicional", M}, {"nTotal", M}, {"cImpEnLetras", letras}},
         {}},
        {"crppsi2301.rpt",
         {{"cRazSoc", Nombre}, {"nIngBrutos", M}, {"nAdicional", M}, {"NFondoPSP", M}, {"nSellos", M},
          {"nLJuegos", M}, {"nTasaRs", M}, {"nTasaDAI", M}, {"nAporteSol", M}, {"nMulta", M},
          {"nActualizacion", M}, {"nIntPun", M}, {"nImpBLoteria", M}, {"TOTAL", M}, {"TotalTexto", letras}},
         {}},
    };
}

// The fields of the template that read a column of the row source.
QStringList Columnas(const DefinicionInforme& d) {
    QStringList r;
    for (const SeccionInforme& s : d.secciones)
        for (const ElementoInforme& e : s.elementos) {
            if (!e.campo.isEmpty() && !d.formulas.contains(e.campo) && !r.contains(e.campo, Qt::CaseInsensitive))
                r << e.campo;
        }
    return r;
}

// A value the formats give whatever the data: CUITs, dates, zero-padded numbers.
QVariant PorFormato(const QString& formato) {
    if (formato == QLatin1String("##-########-#"))
        return 99999999999.0;
    if (formato.contains(QLatin1String("dd")) || formato.contains(QLatin1String("yy")))
        return QDate(2026, 12, 28);
    if (formato == QLatin1String("00"))
        return 12;
    return {};
}

// Lays the template out with those values; empty when it does, else the engine's refusal.
QString Maquetar(const QString& ruta, const Plantilla& p) {
    DefinicionInforme d;
    ErrorInforme error;
    if (!PlantillaInforme::Leer(ruta, d, error))
        return error.texto;
    DatosInforme datos;
    datos.formulas = d.formulas;
    for (auto it = p.formulas.begin(); it != p.formulas.end(); ++it) {
        if (!d.formulas.contains(it.key()))
            return QStringLiteral("la plantilla no declara la fórmula ") + it.key();
        datos.formulas.insert(it.key(), it.value().toString());
    }
    const QStringList columnas = Columnas(d);
    for (auto it = p.valores.begin(); it != p.valores.end(); ++it)
        if (!columnas.contains(it.key(), Qt::CaseInsensitive))
            return QStringLiteral("la plantilla no lee la columna ") + it.key();
    QVariantList fila;
    for (const QString& c : columnas) {
        QVariant v;
        for (auto it = p.valores.begin(); it != p.valores.end(); ++it)
            if (it.key().compare(c, Qt::CaseInsensitive) == 0)
                v = it.value();
        if (!v.isValid())
            for (const SeccionInforme& s : d.secciones)
                for (const ElementoInforme& e : s.elementos)
                    if (e.campo == c && !v.isValid())
                        v = PorFormato(e.formato);
        fila << v;
    }
    datos.filas.campos = columnas;
    for (int i = 0; i < p.filas; ++i)
        datos.filas.filas << fila;
    for (const QString& lateral : d.laterales)
        datos.laterales.insert(lateral, Registros{});
    MotorInforme::RegistrarFuentesPlantillas();
    QList<PaginaInforme> paginas;
    if (!MotorInforme::Maquetar(d, datos, {}, paginas, error))
        return error.texto;
    // And every text it laid out is whole, whatever the layout let through.
    for (const PaginaInforme& pagina : paginas)
        for (const OperacionDibujo& o : pagina.operaciones)
            if (o.clase == OperacionDibujo::Texto && o.fuente != QLatin1String("Code128") && !MotorInforme::TextoCabe(o))
                return QStringLiteral("%1 cortado: «%2»").arg(o.elemento, o.texto);
    return {};
}

}  // namespace

class PlantillasCompletas : public CarpetaPrueba {};

TEST_F(PlantillasCompletas, CadaCampoImprimeEnteroElValorMasAnchoQueRecibe) {
    const QDir carpeta(CarpetaPrueba::carpetaFuentes() + QStringLiteral("/rpt"));
    QStringList cubiertas;
    for (const Plantilla& p : Plantillas()) {
        SCOPED_TRACE(p.archivo);
        cubiertas << QString::fromLatin1(p.archivo);
        EXPECT_EQ(Maquetar(carpeta.filePath(QString::fromLatin1(p.archivo)), p).toStdString(), "");
    }
    // Every template of the program is in the table.
    QStringList todas = carpeta.entryList({QStringLiteral("*.rpt")}, QDir::Files);
    todas.sort();
    cubiertas.sort();
    EXPECT_EQ(cubiertas, todas);
}

// The words the table prints are the widest of their kind, and a template
// that cannot hold them is refused naming its field.
TEST_F(PlantillasCompletas, UnTextoQueNoCabeSeRechazaNombrandoLaPlantillaYElCampo) {
    EXPECT_GT(AnchoMm(LetrasMasAnchas()), AnchoMm(NumeroALetras(Real(Mayor()))));
    QFile f(ruta(QStringLiteral("crppAngosto.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({ "version": 1, "nombre": "crppAngosto",
      "papel": { "ancho": 210, "alto": 297, "apaisado": false, "margenes": [10, 10, 10, 10] },
      "origen": { "consulta": "Q" },
      "secciones": [ { "tipo": "detalle", "alto": 10, "elementos": [
        { "tipo": "campo", "nombre": "E41", "campo": "nImpuesto", "formato": "#,##0.00",
          "x": 0, "y": 0, "ancho": 20, "alto": 5, "puntos": 8, "negrita": true },
        { "tipo": "campo", "nombre": "E57", "campo": "cLetras", "ajustar": true,
          "x": 0, "y": 5, "ancho": 100, "alto": 5, "puntos": 8 } ] } ] })");
    f.close();
    struct Caso {
        const char* nombre;
        Valores valores;
        QString error;
    };
    const Caso casos[] = {
        {"el importe cabe", {{"nImpuesto", 200000000.0}, {"cLetras", QStringLiteral("Doscientos.")}}, {}},
        {"un dígito más no", {{"nImpuesto", 1200000000.0}, {"cLetras", QStringLiteral("Doscientos.")}},
         QStringLiteral("El campo E41 de crppAngosto.rpt no alcanza para «1.200.000.000,00».")},
        {"el texto ajustado en dos líneas no cabe en una", {{"nImpuesto", 1.0}, {"cLetras", LetrasMasAnchas()}},
         QStringLiteral("El campo E57 de crppAngosto.rpt no alcanza para «") + LetrasMasAnchas() +
             QStringLiteral("».")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(Maquetar(f.fileName(), {"crppAngosto.rpt", c.valores, {}, 1}).toStdString(), c.error.toStdString());
    }
}
