// Every template of rpt/ laid out with the widest value each of its amount,
// rate, sum, amount-in-words and name fields can receive: the largest amounts
// the limits admit, the sums of a listing at a thousand rows less one of the
// largest amount (the monthly returns' own totals at the largest their payload
// takes), the widest amount in words below the largest total, and names at
// their full 30 capitals; and every field that shows a stored text with that
// text at its column's declared width in the widest capitals. The engine fits
// a text down to a floor size and refuses one it still cannot hold, so a
// template that lays out has printed every one of them whole.
// The figures: 999.999.999,99, the limits' largest amount of a row; 9.999,99,
// the largest rate; the widest capital of Spanish names is W (wider than M, Ñ
// and the accented capitals). The templates of rpt/ are sized so that each of
// these holds on one line at the floor at worst, and so that no two texts of
// one band come within 1 mm of each other.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFont>
#include <QFontMetricsF>
#include <QSet>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <tuple>

#include "agents/DeclaracionAgente.h"
#include "agents/LimitesImportes.h"
#include "core/ayudantes/Importe.h"
#include "core/ayudantes/ImporteRegional.h"
#include "core/ayudantes/Importes.h"
#include "direct_return/DeclaracionDirecta.h"
#include "platform/report/MotorInforme.h"
#include "platform/report/PlantillaInforme.h"
#include "BasePrueba.h"
#include "CarpetaPrueba.h"
#include "ColumnasDeclaradas.h"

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
QString Maquetar(const QString& ruta, const Plantilla& p, QList<PaginaInforme>* salida = nullptr) {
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
    if (salida)
        *salida = paginas;
    return {};
}

// ---------------------------------------------------------------- stored texts at their full length

// The width the structure of the database declares for each stored text
// column ("cRazSoc TEXT COLLATE ESPANOL, -- name, 30, in capitals"), by "Table.column".
QMap<QString, int> AnchosDeclarados(const QString& fuentes) {
    QMap<QString, int> r;
    const QMap<QString, ColumnaDeclarada> columnas = ColumnasDeclaradas(fuentes);
    for (auto it = columnas.begin(); it != columnas.end(); ++it)
        r.insert(it.key(), it.value().ancho);
    return r;
}

// Where each text field of the templates takes its value: the stored column,
// by the field's column or formula name (the same name means the same column
// in every template, unless a template says otherwise).
const QMap<QString, QString>& Origenes() {
    static const QMap<QString, QString> r{
        {"cRazSoc", "0719Con.cRazSoc"},          {"cRazSocAgente", "0719Con.cRazSoc"},
        {"NombreViejo", "0719Con.cRazSoc"},      {"NuevoNombre", "0719Con.cRazSoc"},
        {"cNomCalle", "0719Con.cNomCalle"},      {"Calle", "0719Con.cNomCalle"},
        {"cPisoDom", "0719Con.cPisoDom"},
        {"cDeptoDom", "0719Con.cDeptoDom"},      {"cBarrioDom", "0719Con.cBarrioDom"},
        {"CBarrioDom", "0719Con.cBarrioDom"},    {"cEstPostal", "0719Con.cEstPostal"},
        {"cTel", "0719Con.cTel"},                {"cNomCalleR", "InicioActiv.cNomCalleR"},
        {"CNomCalleR", "InicioActiv.cNomCalleR"},
        {"cPisoDomR", "InicioActiv.cPisoDomR"},  {"cDeptoDomR", "InicioActiv.cDeptoDomR"},
        {"cBarrioDomR", "InicioActiv.cBarrioDomR"}, {"cEstPostalR", "InicioActiv.cEstPostalR"},
        {"cTelR", "InicioActiv.cTelR"},          {"cInscRegCom", "InicioActiv.cInscRegCom"},
        {"cLugConta", "InicioActiv.cLugConta"},
        {"BcRazSoc", "0719Reten.cRazSoc"},
        {"cNombre", "0719PagCta.cNombre"},       {"cMarca", "0719PagCta.cMarca"},
        {"cModelo", "0719PagCta.cModelo"},       {"cMotor", "0719PagCta.cMotor"},
        {"cChasis", "0719PagCta.cChasis"},       {"cFact", "0719PagCta.cFact"},
        {"cComp", "0719Percep.cComp"},
        {"nCheque", "0719Bol.nCheque"},          {"cBanco", "0719Bol.cBanco"},
        {"cLocaBco", "0719Bol.cLocaBco"},        {"NroBanco", "DDJJSell.nCheque"},
        {"Banco", "DDJJSell.cBanco"},            {"Localidad", "DDJJSell.cLocaBco"},
        {"ChequeNo", "0719Reten.nCheque"},       {"ChequeBanco", "0719Reten.cBanco"},
        {"ChequeLocalidad", "0719Reten.cLocaBco"},
    };
    return r;
}
// A template whose field of that name reads another column.
const QMap<QString, QMap<QString, QString>>& OrigenesPropios() {
    static const QMap<QString, QMap<QString, QString>> r{
        {"crppsi2222.rpt", {{"cRazSoc", "0719Percep.cRazSoc"}}},
        {"crppsi2301.rpt", {{"nCheque", "0719Pagos.nCheque"}, {"cBanco", "0719Pagos.cBanco"},
                            {"cLocaBco", "0719Pagos.cLocaBco"}}},
        // The certificates name their columns by letter.
        {"crppsi2213.rpt", {{"A", "0719Con.cRazSoc"}, {"F", "0719Reten.cRazSoc"}, {"G", "0719Reten.cDomicilio"},
                            {"M", "0719Reten.nCheque"}, {"S", "0719Reten.cBanco"}, {"Q", "0719Reten.cLocaBco"}}},
        {"crppsi2214.rpt", {{"C", "0719Con.cRazSoc"}, {"H", "0719Reten.cRazSoc"}, {"I", "0719Reten.cDomicilio"}}},
    };
    return r;
}
// The partners' formulas of form 2263: five of each.
QString OrigenSocio(const QString& formula) {
    static const QRegularExpression socio(QStringLiteral("^(cAyNSoc|cFuncSoc|cDomiSoc)[1-5]$"));
    const auto m = socio.match(formula);
    return m.hasMatch() ? QStringLiteral("ContSocio.") + m.captured(1) : QString();
}

// The widest text a column of `largo` characters holds in that element's
// font: its widest capital of Spanish names, repeated (digits, for a column
// of digits alone, the voucher and invoice numbers: they are all as wide).
QString MasAncho(const ElementoInforme& e, const QString& columna, int largo) {
    static const QMap<QString, ColumnaDeclarada> declaradas = ColumnasDeclaradas(CarpetaFuentesPrueba());
    if (declaradas.value(columna).soloDigitos)
        return QString(largo, u'8');
    QFont f(e.fuente);
    f.setPixelSize(static_cast<int>(std::lround(e.puntos * 25.4 / 72.0 * 100)));
    f.setBold(e.negrita);
    f.setItalic(e.cursiva);
    f.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF m(f);
    QChar ancha = u'W';
    for (QChar c : QStringLiteral("MWÑÁÉÍÓÚÜ"))
        if (m.horizontalAdvance(c) > m.horizontalAdvance(ancha))
            ancha = c;
    return QString(largo, ancha);
}

// The stored column of a template's field, or empty.
QString Origen(const QString& plantilla, const ElementoInforme& e) {
    const QString nombre = e.formula.isEmpty() ? e.campo : e.formula;
    if (const QString s = OrigenSocio(nombre); !s.isEmpty())
        return s;
    const QMap<QString, QString> propios = OrigenesPropios().value(plantilla);
    return propios.value(nombre, Origenes().value(nombre));
}

// The column or formula an element that shows a value reads, with whether it
// is a formula: a field's, or a label's that is one formula ("{=cAyNSoc1}");
// empty for a fixed text.
std::pair<QString, bool> ValorDe(const ElementoInforme& e) {
    if (!e.formula.isEmpty())
        return {e.formula, true};
    if (e.tipo == TipoElemento::Campo && !e.campo.isEmpty())
        return {e.campo, false};
    if (e.tipo == TipoElemento::Etiqueta && e.texto.startsWith(QLatin1String("{=")) && e.texto.endsWith(u'}') &&
        e.texto.count(u'{') == 1)
        return {e.texto.mid(2, e.texto.size() - 3), true};
    return {};
}

// The template's definition; a failure when it does not read.
DefinicionInforme Definicion(const QString& ruta) {
    DefinicionInforme d;
    ErrorInforme error;
    if (!PlantillaInforme::Leer(ruta, d, error))
        ADD_FAILURE() << error.texto.toStdString();
    return d;
}

// The template's table row with every field that shows a stored text given
// the widest text its column holds at its declared width (`anchos`, from
// AnchosDeclarados); the names of those elements go to `elementos`.
Plantilla ConTextosGuardados(Plantilla p, const DefinicionInforme& d, const QMap<QString, int>& anchos,
                             QStringList* elementos = nullptr) {
    const QString archivo = QString::fromLatin1(p.archivo);
    for (const SeccionInforme& s : d.secciones)
        for (const ElementoInforme& e : s.elementos) {
            const auto [nombre, formula] = ValorDe(e);
            if (nombre.isEmpty())
                continue;
            ElementoInforme conNombre = e;
            conNombre.campo = formula ? QString() : nombre;
            conNombre.formula = formula ? nombre : QString();
            const QString columna = Origen(archivo, conNombre);
            if (columna.isEmpty())
                continue;
            if (!anchos.contains(columna)) {
                ADD_FAILURE() << columna.toStdString() << " sin ancho declarado";
                continue;
            }
            (formula ? p.formulas : p.valores).insert(nombre, MasAncho(e, columna, anchos.value(columna)));
            if (elementos)
                *elementos << e.nombre;
        }
    return p;
}

}  // namespace

class PlantillasCompletas : public CarpetaPrueba {};

// Every field of every template that shows a text the user stored, laid out
// with the widest text its column holds at its declared width: each prints
// whole, at the floor size at worst.
TEST_F(PlantillasCompletas, CadaCampoDeUnTextoGuardadoLoImprimeEnteroASuLargoEnLasMayusculasMasAnchas) {
    const QMap<QString, int> anchos = AnchosDeclarados(carpetaFuentes());
    ASSERT_GT(anchos.size(), 50);
    ASSERT_EQ(anchos.value("0719Con.cRazSoc"), 30);
    ASSERT_EQ(anchos.value("0719PagCta.cMarca"), 10);
    const QDir carpeta(CarpetaPrueba::carpetaFuentes() + QStringLiteral("/rpt"));
    int campos = 0;
    for (const Plantilla& fila : Plantillas()) {
        const QString archivo = QString::fromLatin1(fila.archivo);
        SCOPED_TRACE(fila.archivo);
        const DefinicionInforme d = Definicion(carpeta.filePath(archivo));
        QStringList texto;   // the elements that show a stored text
        const Plantilla p = ConTextosGuardados(fila, d, anchos, &texto);
        campos += static_cast<int>(texto.size());
        QList<PaginaInforme> paginas;
        EXPECT_EQ(Maquetar(carpeta.filePath(archivo), p, &paginas).toStdString(), "");
        // On one line, as the template draws it: at the floor size at worst.
        for (const PaginaInforme& pagina : paginas)
            for (const OperacionDibujo& o : pagina.operaciones)
                if (texto.contains(o.elemento)) {
                    EXPECT_FALSE(o.ajustar) << o.elemento.toStdString() << " en más de una línea: «"
                                            << o.texto.toStdString() << "»";
                    EXPECT_GE(o.puntos, MotorInforme::PuntosMinimos - 1e-9) << o.elemento.toStdString();
                }
    }
    EXPECT_GT(campos, 140);
}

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

// The words the table prints are the widest of their kind. A text wider than
// its element is shrunk on one line down to the floor, else wrapped between
// words where the element has the height; only one that fits neither way is
// refused, naming the template and the field.
TEST_F(PlantillasCompletas, UnTextoQueNoCabeSeAchicaSeParteOSeRechazaNombrandoLaPlantillaYElCampo) {
    EXPECT_GT(AnchoMm(LetrasMasAnchas()), AnchoMm(NumeroALetras(Real(Mayor()))));
    QFile f(ruta(QStringLiteral("crppAngosto.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({ "version": 1, "nombre": "crppAngosto",
      "papel": { "ancho": 210, "alto": 297, "apaisado": false, "margenes": [10, 10, 10, 10] },
      "origen": { "consulta": "Q" },
      "secciones": [ { "tipo": "detalle", "alto": 15, "elementos": [
        { "tipo": "campo", "nombre": "E41", "campo": "nImpuesto", "formato": "#,##0.00",
          "x": 0, "y": 0, "ancho": 20, "alto": 5, "puntos": 8, "negrita": true },
        { "tipo": "campo", "nombre": "E57", "campo": "cLetras", "ajustar": true,
          "x": 0, "y": 5, "ancho": 100, "alto": 5, "puntos": 8 },
        { "tipo": "campo", "nombre": "E58", "campo": "cNombre",
          "x": 0, "y": 10, "ancho": 40, "alto": 5, "puntos": 8 } ] } ] })");
    f.close();
    const QString tres = LetrasMasAnchas() + u' ' + LetrasMasAnchas() + u' ' + LetrasMasAnchas();
    const QString nombre = QStringLiteral("MUÑOZ MÉNDEZ WAGNER Y MOMMSEN SA");
    struct Caso {
        const char* nombre;
        Valores valores;
        QString error;
        // Of the first row, when it lays out: the sizes and whether each wrapped.
        double e41 = 0, e58 = 0;
        bool e57EnLineas = true, e58EnLineas = false;
    };
    const Valores base{{"nImpuesto", 1.0}, {"cLetras", QStringLiteral("Doscientos.")}, {"cNombre", QStringLiteral("PEREZ")}};
    auto con = [&](const char* columna, const QVariant& v) {
        Valores r = base;
        r.insert(QString::fromLatin1(columna), v);
        return r;
    };
    const Caso casos[] = {
        {"todo cabe", con("nImpuesto", 200000000.0), {}, 8, 8},
        {"un digito mas se achica", con("nImpuesto", 1200000000.0), {}, -1, 8},
        {"cinco digitos mas no caben ni al minimo", con("nImpuesto", 120000000000000.0),
         QStringLiteral("El campo E41 de crppAngosto.rpt no alcanza para «120.000.000.000.000,00».")},
        {"las palabras mas anchas caben achicadas en dos lineas", con("cLetras", LetrasMasAnchas()), {}, 8, 8},
        {"tres veces no caben ni al minimo", con("cLetras", tres),
         QStringLiteral("El campo E57 de crppAngosto.rpt no alcanza para «") + tres + QStringLiteral("».")},
        {"un nombre que al minimo no cabe en una linea se parte en dos", con("cNombre", nombre), {}, 8, -1, true, true},
        {"una palabra mas larga que la linea no se parte", con("cNombre", QString(21, u'W')),
         QStringLiteral("El campo E58 de crppAngosto.rpt no alcanza para «") + QString(21, u'W') + QStringLiteral("».")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QList<PaginaInforme> paginas;
        EXPECT_EQ(Maquetar(f.fileName(), {"crppAngosto.rpt", c.valores, {}, 1}, &paginas).toStdString(),
                  c.error.toStdString());
        if (!c.error.isEmpty())
            continue;
        ASSERT_FALSE(paginas.isEmpty());
        const OperacionDibujo* e41 = paginas[0].buscar("E41");
        const OperacionDibujo* e57 = paginas[0].buscar("E57");
        const OperacionDibujo* e58 = paginas[0].buscar("E58");
        ASSERT_TRUE(e41 && e57 && e58);
        // -1: shrunk below the template's size, not below the floor.
        for (const auto& [o, esperado] : {std::pair{e41, c.e41}, std::pair{e58, c.e58}})
            if (esperado < 0) {
                EXPECT_LT(o->puntos, 8) << o->elemento.toStdString();
                EXPECT_GE(o->puntos, MotorInforme::PuntosMinimos) << o->elemento.toStdString();
            } else {
                EXPECT_EQ(o->puntos, esperado) << o->elemento.toStdString();
            }
        EXPECT_FALSE(e41->ajustar) << "an amount is never wrapped";
        EXPECT_EQ(e57->ajustar, c.e57EnLineas);
        EXPECT_EQ(e58->ajustar, c.e58EnLineas);
        if (c.e58EnLineas) {
            EXPECT_EQ(e58->puntos, MotorInforme::PuntosMinimos);
        }
    }
}

// ---------------------------------------------------------------- columns apart

namespace {

// Two texts of one band are at least 1 mm apart on the page: the columns of a
// listing, and a label and its value, are told apart at a glance. Each text
// may run 0.01 mm past its element (the engine's measuring allowance).
constexpr double SeparacionMm = 1.0 - 2 * 0.01;

// Every pair of texts of one band, on every page, nearer to each other than
// SeparacionMm, each pair once: "E32 «…» y E33 «…»: 0.00 mm". A text's place
// is the area its lines take in its element (MotorInforme::AreaTexto); the
// elements of `enteros` take their element's whole width.
QStringList TextosJuntos(const DefinicionInforme& d, const QList<PaginaInforme>& paginas,
                         const QSet<QString>& enteros) {
    QHash<QString, std::pair<int, double>> banda;   // element -> its section and its top in it
    QStringList r;
    for (int i = 0; i < d.secciones.size(); ++i)
        for (const ElementoInforme& e : d.secciones[i].elementos) {
            if (banda.contains(e.nombre))
                r << QStringLiteral("dos elementos %1").arg(e.nombre);
            banda.insert(e.nombre, {i, e.rect.top()});
        }
    QSet<QString> vistos;
    for (const PaginaInforme& p : paginas) {
        // The texts of each band laid out on the page, by section and top.
        QMap<std::pair<int, qint64>, QList<std::pair<const OperacionDibujo*, QRectF>>> bandas;
        for (const OperacionDibujo& o : p.operaciones) {
            if (o.clase != OperacionDibujo::Texto || o.texto.trimmed().isEmpty())
                continue;
            if (!banda.contains(o.elemento)) {
                r << QStringLiteral("texto sin elemento: «%1»").arg(o.texto);
                continue;
            }
            const auto [seccion, arriba] = banda.value(o.elemento);
            QRectF area = MotorInforme::AreaTexto(o);
            if (enteros.contains(o.elemento)) {
                area.setLeft(o.rect.left());
                area.setRight(o.rect.right());
            }
            bandas[{seccion, std::llround((o.rect.top() - arriba) * 1000)}] << std::pair{&o, area};
        }
        for (const auto& textos : bandas)
            for (qsizetype i = 0; i < textos.size(); ++i)
                for (qsizetype j = i + 1; j < textos.size(); ++j) {
                    const QRectF &a = textos[i].second, &b = textos[j].second;
                    const double dx = std::max({0.0, b.left() - a.right(), a.left() - b.right()});
                    const double dy = std::max({0.0, b.top() - a.bottom(), a.top() - b.bottom()});
                    const double mm = std::hypot(dx, dy);
                    const QString clave = textos[i].first->elemento + u' ' + textos[j].first->elemento;
                    if (mm >= SeparacionMm || vistos.contains(clave))
                        continue;
                    vistos.insert(clave);
                    r << QStringLiteral("%1 «%2» y %3 «%4»: %5 mm")
                             .arg(textos[i].first->elemento, textos[i].first->texto, textos[j].first->elemento,
                                  textos[j].first->texto)
                             .arg(mm, 0, 'f', 2);
                }
    }
    return r;
}

// The fields the table gives no value (a reference name, a code, a text the
// window sets) are taken at the widest any value prints there on one line:
// their element's whole width, as the engine fits every text into it, at the
// height of a line of their size. They print a digit; their names go to `enteros`.
Plantilla ConLosDemas(Plantilla p, const DefinicionInforme& d, const QList<PaginaInforme>& paginas,
                      QSet<QString>& enteros) {
    QSet<QString> conTexto;
    for (const PaginaInforme& pagina : paginas)
        for (const OperacionDibujo& o : pagina.operaciones)
            if (o.clase == OperacionDibujo::Texto && !o.texto.trimmed().isEmpty())
                conTexto.insert(o.elemento);
    for (const SeccionInforme& s : d.secciones)
        for (const ElementoInforme& e : s.elementos) {
            const auto [nombre, formula] = ValorDe(e);
            if (nombre.isEmpty() || conTexto.contains(e.nombre) || e.tipo == TipoElemento::Suma)
                continue;
            (formula ? p.formulas : p.valores).insert(nombre, QStringLiteral("0"));
            enteros.insert(e.nombre);
        }
    return p;
}

// An ordinary row: short names, small amounts, the listings' usual codes.
const Valores& Comunes() {
    static const Valores r{
        {"cRazSoc", "PEREZ JUAN"},      {"BcRazSoc", "PEREZ JUAN"},   {"cNombre", "PEREZ JUAN"},
        {"cRazSocAgente", "PEREZ JUAN"}, {"nCuit3", 20123456786.0},   {"nRet", "01-000001"},
        {"FecRet", "05/03/2024"},       {"nValor", "1.000,00"},       {"nCantUnit", 2.5},
        {"nImpuesto", 35.0},            {"nAdicional", 3.5},          {"nMontoImp", 1000.0},
        {"cNomConcepto", "Productos primarios por tonelada - Soja"},  {"RI", "RI"},
        {"cTipFact", "1"},              {"cFact", "000100000706"},    {"FecFact", "2002-03-15"},
        {"nTipDocum", 1},               {"nDocum", 12345678},         {"cMarca", "FORD"},
        {"cModelo", "FIESTA 1.6"},      {"cComp", "000100000123"},    {"cTipoComp", "1"},
        {"FecPer", "2024-03-05"},
    };
    return r;
}

// The row with the ordinary values of the columns it reads; those fields are
// then taken at their own text, not at their element's width.
Plantilla ConValoresComunes(Plantilla p, const DefinicionInforme& d, QSet<QString>& enteros) {
    for (auto it = Comunes().begin(); it != Comunes().end(); ++it)
        if (p.valores.contains(it.key())) {
            p.valores.insert(it.key(), it.value());
            for (const SeccionInforme& s : d.secciones)
                for (const ElementoInforme& e : s.elementos)
                    if (e.campo == it.key())
                        enteros.remove(e.nombre);
        }
    return p;
}

}  // namespace

// Every template laid out with every field at the widest value it receives,
// and again at ordinary values: no two texts of one band come within 1 mm of
// each other, neither the columns of a listing (a right-aligned amount and the
// text to its left included) nor a label and its value.
TEST_F(PlantillasCompletas, DosTextosDeUnaBandaQuedanAUnMilimetroUnoDelOtro) {
    const QMap<QString, int> anchos = AnchosDeclarados(carpetaFuentes());
    const QDir carpeta(CarpetaPrueba::carpetaFuentes() + QStringLiteral("/rpt"));
    for (const Plantilla& fila : Plantillas()) {
        const QString archivo = QString::fromLatin1(fila.archivo);
        SCOPED_TRACE(fila.archivo);
        const DefinicionInforme d = Definicion(carpeta.filePath(archivo));
        QList<PaginaInforme> paginas;
        Plantilla mayor = ConTextosGuardados(fila, d, anchos);
        ASSERT_EQ(Maquetar(carpeta.filePath(archivo), mayor, &paginas).toStdString(), "");
        QSet<QString> enteros;
        mayor = ConLosDemas(mayor, d, paginas, enteros);
        QSet<QString> enterosComunes = enteros;
        const Plantilla comun = ConValoresComunes(mayor, d, enterosComunes);
        for (const auto& [caso, p, anchoEntero] : {std::tuple{"a lo más ancho", mayor, enteros},
                                                   std::tuple{"a valores comunes", comun, enterosComunes}}) {
            SCOPED_TRACE(caso);
            EXPECT_EQ(Maquetar(carpeta.filePath(archivo), p, &paginas).toStdString(), "");
            EXPECT_EQ(TextosJuntos(d, paginas, anchoEntero).join(u'\n').toStdString(), "");
        }
    }
}
