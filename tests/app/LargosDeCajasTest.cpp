// Every box of every window the program registers, and of the line dialogs
// the stamp return opens, takes the length, the capitals and the digits of
// the column it fills, as the structure of the database declares them
// (data/schema.sql, read here on its own), or its window's own rule where the
// window gives the box another. The table below is this test's own: it says
// which column or rule each box has, and the boxes are found in the windows
// as a user meets them, typed into one key at a time.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QSet>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

#include "BasePrueba.h"
#include "ColumnasDeclaradas.h"
#include "DialogosPrueba.h"
#include "EntradaPrueba.h"
#include "PruebaVentana.h"
#include "agents/Agentes.h"
#include "core/ayudantes/CajaImporte.h"
#include "core/principal/FabricaVentanas.h"
#include "direct_return/Directo.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/CaracteresControl.h"
#include "registry/Padron.h"
#include "stamps/FrmP390Add.h"
#include "stamps/FrmP390Modi.h"
#include "stamps/Sellos.h"

namespace {

// What a box takes: its column's, with the window's own rule over it where one is given.
struct Regla {
    const char* columna = nullptr;   // "Table.column" it fills; nullptr: none
    int largo = -1;                  // the window's own length; -1: the column's
    int mayusculas = -1;             // the window's own case: 1 capitals, 0 as typed; -1: the column's
    bool digitos = false;            // the window's own: digits alone (with no column)
    bool propia = false;             // an amount or a number: its own check says what it takes

    Regla Largo(int n) const { Regla r = *this; r.largo = n; return r; }
    Regla EnMayusculas() const { Regla r = *this; r.mayusculas = 1; return r; }
    Regla TalComoSeTipea() const { Regla r = *this; r.mayusculas = 0; return r; }
    Regla SoloDigitos() const { Regla r = *this; r.digitos = true; return r; }
};
Regla Col(const char* columna) { return {columna}; }
// A box that fills no column: the length its window gives it.
Regla Propio(int largo) { return {nullptr, largo, 0}; }
Regla Importe() { return {nullptr, -1, -1, false, true}; }

struct Caja {
    const char* ventana;   // the window's objectName
    const char* caja;      // the box's objectName; "name(i)" the element i of a control array ("Index")
    Regla regla;
};

// The real domicile of the registration forms (InicioActiv).
std::vector<Caja> DomicilioReal(const char* ventana) {
    return {{ventana, "txtcNomCalleR", Col("InicioActiv.cNomCalleR")},
            {ventana, "txtcPisoDomR", Col("InicioActiv.cPisoDomR")},
            {ventana, "txtcDeptoDomR", Col("InicioActiv.cDeptoDomR")},
            {ventana, "txtcBarrioDomR", Col("InicioActiv.cBarrioDomR")},
            {ventana, "txtcEstPostalR", Col("InicioActiv.cEstPostalR")},
            {ventana, "txtcTelR", Col("InicioActiv.cTelR")}};
}
// The cheque of the direct return and its print window (0719Bol), of the voucher and its print window (0719Pagos).
std::vector<Caja> Cheque(const char* ventana, const QString& tabla) {
    static QList<QByteArray> nombres;   // the columns' names live as long as the table
    const auto col = [&](const char* c) {
        nombres << (tabla + u'.' + QLatin1String(c)).toLatin1();
        return Col(nombres.last().constData());
    };
    return {{ventana, "mskNroCheque", col("nCheque")},
            {ventana, "txtBanco", col("cBanco")},
            {ventana, "txtLocaBanco", col("cLocaBco")}};
}
// The stamp editors' amounts and numbers.
std::vector<Caja> Importes(const char* ventana, std::initializer_list<const char*> cajas) {
    std::vector<Caja> r;
    for (const char* c : cajas)
        r.push_back({ventana, c, Importe()});
    return r;
}

std::vector<Caja> Cajas() {
    std::vector<Caja> r = {
        // Taxpayers: each typed letter of the name in capitals, as its column says.
        {"frmp110", "TxtRazon", Col("0719Con.cRazSoc")},
        {"frmp110", "lblCalle", Col("0719Con.cNomCalle")},
        {"frmp110", "MEPiso", Col("0719Con.cPisoDom")},
        {"frmp110", "MEDpto", Col("0719Con.cDeptoDom")},
        {"frmp110", "TxtBarrio", Col("0719Con.cBarrioDom")},
        {"frmp110", "txtcEstPostalR", Col("0719Con.cEstPostal")},
        {"frmp110", "txtcTelR", Col("0719Con.cTel")},
        // Form 2263: the partners, the registry, the books; the account and registration
        // numbers take seven digits and the "/" the box shows before the last.
        {"frmp110a", "txtcAyNSoc", Col("ContSocio.cAyNSoc")},
        {"frmp110a", "txtcFuncSoc", Col("ContSocio.cFuncSoc")},
        {"frmp110a", "txtcDomiSoc", Col("ContSocio.cDomiSoc")},
        {"frmp110a", "txtcInscRegCom", Col("InicioActiv.cInscRegCom")},
        {"frmp110a", "txtcLugConta", Col("InicioActiv.cLugConta")},
        {"frmp110a", "txtnCtaCte", Propio(8).SoloDigitos()},
        {"frmp110a", "txtnInscripcion", Propio(8).SoloDigitos()},
        // Form 2268: the new name in capitals; the new legal domicile (0) and real one (1).
        {"frmP110C", "txtNombre", Col("0719Con.cRazSoc").EnMayusculas()},
        {"frmP110C", "txtCalle(0)", Col("0719Con.cNomCalle")},
        {"frmP110C", "mskPiso(0)", Col("0719Con.cPisoDom")},
        {"frmP110C", "mskDepto(0)", Col("0719Con.cDeptoDom")},
        {"frmP110C", "txtBarrio(0)", Col("0719Con.cBarrioDom")},
        {"frmP110C", "txtEstafeta(0)", Col("0719Con.cEstPostal")},
        {"frmP110C", "txtTelefono(0)", Col("0719Con.cTel")},
        {"frmP110C", "txtCalle(1)", Col("InicioActiv.cNomCalleR")},
        {"frmP110C", "mskPiso(1)", Col("InicioActiv.cPisoDomR")},
        {"frmP110C", "mskDepto(1)", Col("InicioActiv.cDeptoDomR")},
        {"frmP110C", "txtBarrio(1)", Col("InicioActiv.cBarrioDomR")},
        {"frmP110C", "txtEstafeta(1)", Col("InicioActiv.cEstPostalR")},
        {"frmP110C", "txtTelefono(1)", Col("InicioActiv.cTelR")},
        // The stamp editors.
        {"FrmP470", "TxtEscritura", Col("SellEscr.cEscritura")},
        {"FrmP470", "TxtFolio", Col("SellEscr.cFolio")},
        {"FrmP470", "TxtEncuadre", Col("SellEscr.cEncuadre")},
        {"FrmP470", "TxtObservaciones", Col("SellEscr.cObser")},
        {"FrmP471", "TxtEscritura", Col("SellEscr.cEscritura")},
        {"FrmP471", "TxtFolio", Col("SellEscr.cFolio")},
        {"FrmP471", "TxtEncuadre", Col("SellEscr.cEncuadre")},
        {"FrmP471", "TxtObservaciones", Col("SellEscr.cObser")},
        {"FrmP471", "TxtLugar", Col("SellEscr.cLugOtor")},
        {"FrmP472", "TxtIdent", Col("SellVros.IdSello")},
        {"FrmP472", "TxtEncuadre", Col("SellVros.cEncuadre")},
        {"FrmP472", "TxtApyNom", Col("SellVros.cApyNom")},
        {"FrmP473", "TxtDominio", Col("SellAuto.cDominio")},
        {"FrmP473", "TxtMarca", Col("SellAuto.cMarca")},
        {"FrmP473", "TxtModelo", Col("SellAuto.cModelo")},
        {"FrmP473", "TxtTipo", Col("SellAuto.cTipo")},
        {"FrmP473", "TxtObserv", Col("SellAuto.cObserv")},
        // The stamp return; the import's path, as long as a Windows path.
        {"FrmP390", "TxtNroCheque", Col("DDJJSell.nCheque")},
        {"FrmP390", "TxtBanco", Col("DDJJSell.cBanco")},
        {"FrmP390", "TxtLocalidad", Col("DDJJSell.cLocaBco")},
        {"FrmP390", "TxtPagado", Importe()},
        {"FrmP390Add", "TxtImporte", Importe()},
        {"FrmP390Modi", "TxtImporte", Importe()},
        {"frmP151", "txtPath", Propio(260)},
        // Clients and providers: a name stored as typed.
        {"frmp301", "TxtRazon", Col("0719Con.cRazSoc").TalComoSeTipea()},
        {"frmp301", "lblCalle", Col("0719Con.cNomCalle")},
        {"frmp301", "MEPiso", Col("0719Con.cPisoDom")},
        {"frmp301", "MEDpto", Col("0719Con.cDeptoDom")},
        {"frmp301", "TxtBarrio", Col("0719Con.cBarrioDom")},
        // Withholdings, perceptions, payments on account.
        {"frmp410", "TxtRazonP", Col("0719Reten.cRazSoc")},
        {"frmp410", "TxtDom", Col("0719Reten.cDomicilio")},
        {"frmp410", "MEChequeGiro", Col("0719Reten.nCheque")},
        {"frmp410", "TxtBancoP", Col("0719Reten.cBanco")},
        {"frmp410", "TxtLocaP", Col("0719Reten.cLocaBco")},
        {"frmP430", "txtcRazSoc", Col("0719Percep.cRazSoc")},
        {"frmP430", "mskcComp", Col("0719Percep.cComp")},
        {"frmP440", "txtcNombre", Col("0719PagCta.cNombre")},
        {"frmP440", "txtcMarca", Col("0719PagCta.cMarca")},
        {"frmP440", "txtcModelo", Col("0719PagCta.cModelo")},
        {"frmP440", "txtcMotor", Col("0719PagCta.cMotor")},
        {"frmP440", "txtcChasis", Col("0719PagCta.cChasis")},
        {"frmP440", "mskcComp", Col("0719PagCta.cFact")},
        // The cheques printed only: the payment on account's voucher, the agents' returns.
        {"frmP440", "mskChequeNo", Propio(10)},
        {"frmP440", "mskChequeBanco", Propio(10)},
        {"frmP440", "mskChequeLocalidad", Propio(15)},
        {"frmP320", "mskNo", Propio(10)},
        {"frmP320", "mskBanco", Propio(10)},
        {"frmP320", "mskLocalidad", Propio(15)},
        {"frmp330", "mskNo", Propio(10)},
        {"frmp330", "mskBanco", Propio(10)},
        {"frmp330", "mskLocalidad", Propio(15)},
        // The agent's period in the listing's hidden box, MMAAAA.
        {"frmP370", "txtnPeriPCta", Propio(6)},
    };
    for (const char* v : {"frmp110a", "frmP110b", "frmP110d"})
        for (const Caja& c : DomicilioReal(v))
            r.push_back(c);
    for (const char* v : {"frmp210a", "frmp310"})
        for (const Caja& c : Cheque(v, QStringLiteral("0719Bol")))
            r.push_back(c);
    for (const char* v : {"frmp460", "frmP380"})
        for (const Caja& c : Cheque(v, QStringLiteral("0719Pagos")))
            r.push_back(c);
    for (const char* v : {"FrmP470", "FrmP471"})
        for (const Caja& c : Importes(v, {"TxtDia", "TxtValor", "TxtVigente", "TxtAlicuota", "TxtImpuesto", "TxtFojas"}))
            r.push_back(c);
    for (const Caja& c : Importes("FrmP472", {"TxtSecuencia", "TxtnDoc", "TxtMonto", "TxtAlicuota", "TxtImpuesto"}))
        r.push_back(c);
    for (const Caja& c : Importes("FrmP473", {"TxtRecibo", "TxtAno", "TxtImporte", "TxtTasacion", "TxtAlicuota",
                                              "TxtImpuesto", "TxtRecargo", "TxtFojas"}))
        r.push_back(c);
    return r;
}

// What a masked box's mask gives: its positions, capitals, digits alone.
struct DeMascara {
    int posiciones = 0;
    bool mayusculas = false;
    bool soloDigitos = true;
};
DeMascara LeerMascara(const QString& mascara) {
    DeMascara r;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara[i];
        if (c == u'\\') {
            ++i;   // a literal
        } else if (c == u'>') {
            r.mayusculas = true;
        } else if (QStringLiteral("#9Aa&C?").contains(c)) {
            ++r.posiciones;
            r.soloDigitos = r.soloDigitos && (c == u'#' || c == u'9');
        }
    }
    return r;
}

// The box and every container up to its window turned on, so it takes keys as a front page does.
void Habilitar(QWidget* caja) {
    for (QWidget* w = caja; w; w = w->parentWidget())
        w->setEnabled(true);
}

class LargosDeCajas : public PruebaVentana {
protected:
    LargosDeCajas() { opciones.base.conReferencia = true; }
};

TEST_F(LargosDeCajas, CadaCajaTomaElLargoLasMayusculasYLosDigitosDeSuColumnaODeSuVentana) {
    const QMap<QString, ColumnaDeclarada> columnas = ColumnasDeclaradas(CarpetaFuentesPrueba());
    ASSERT_EQ(columnas.value("0719Reten.cRazSoc").ancho, 30);
    ASSERT_TRUE(columnas.value("0719Con.cRazSoc").mayusculas);
    ASSERT_TRUE(columnas.value("0719Percep.cComp").soloDigitos);
    const std::vector<Caja> cajas = Cajas();
    const auto reglaDe = [&](const QString& ventana, const QLineEdit* caja) -> const Caja* {
        const QVariant indice = caja->property("Index");
        for (const Caja& c : cajas) {
            const QString nombre = QString::fromLatin1(c.caja);
            if (ventana != QLatin1String(c.ventana))
                continue;
            if (nombre == caja->objectName() ||
                (indice.isValid() && nombre == caja->objectName() + QStringLiteral("(%1)").arg(indice.toInt())))
                return &c;
        }
        return nullptr;
    };

    dialogos->responderSiempre(vbOK);
    RegistrarVentanasNucleo();
    RegistrarVentanasPadron();
    RegistrarVentanasSellos();
    RegistrarVentanasDirecto();
    RegistrarVentanasAgentes();
    std::vector<std::unique_ptr<QWidget>> ventanas;
    for (const QString& nombre : VentanasRegistradas())
        ventanas.emplace_back(CrearVentana(nombre, nullptr));
    ventanas.emplace_back(new FrmP390Add);
    ventanas.emplace_back(new FrmP390Modi);

    QStringList fallas;
    QSet<const Caja*> vistas;
    int comparadas = 0;
    for (const auto& v : ventanas) {
        const QString ventana = v->objectName();
        for (QLineEdit* caja : v->findChildren<QLineEdit*>()) {
            // Its own kinds of box: a list's or a number box's line, a date, an amount of the kit's.
            if (qobject_cast<QComboBox*>(caja->parentWidget()) || qobject_cast<QAbstractSpinBox*>(caja->parentWidget()) ||
                qobject_cast<CajaFecha*>(caja) || qobject_cast<CajaFechaMascara*>(caja) ||
                qobject_cast<CajaImporte*>(caja) || caja->isReadOnly())
                continue;
            auto* mascara = qobject_cast<CajaMascara*>(caja);
            const DeMascara m = LeerMascara(mascara ? mascara->mascara() : QString());
            const Caja* c = reglaDe(ventana, caja);
            const QString donde = ventana + u'/' + caja->objectName();
            // A mask of digits alone that fills no text column (a CUIT, a code, a year) is its own length.
            if (!c && m.posiciones > 0 && m.soloDigitos)
                continue;
            if (!c) {
                fallas << donde + QStringLiteral(": la prueba no dice qué columna llena");
                continue;
            }
            vistas.insert(c);
            const Regla& r = c->regla;
            if (r.propia)
                continue;
            int largo = r.largo, mayusculas = r.mayusculas;
            bool digitos = r.digitos;
            if (r.columna) {
                const auto it = columnas.constFind(QString::fromLatin1(r.columna));
                if (it == columnas.constEnd()) {
                    fallas << donde + QStringLiteral(": data/schema.sql no declara el ancho de ") + r.columna;
                    continue;
                }
                largo = largo >= 0 ? largo : it->ancho;
                mayusculas = mayusculas >= 0 ? mayusculas : it->mayusculas;
                digitos = it->soloDigitos;
            }
            int tiene = 0;
            bool enMayusculas = false, soloDigitos = false;
            if (m.posiciones > 0) {
                tiene = m.posiciones;
                enMayusculas = m.mayusculas;
                soloDigitos = m.soloDigitos;
            } else {
                // Typed one key at a time, each into the empty box.
                Habilitar(caja);
                caja->setText(QString());
                Teclear(caja, QStringLiteral("a"));
                const QString letra = caja->text();
                caja->setText(QString());
                Teclear(caja, QStringLiteral("1"));
                const QString cifra = caja->text();
                caja->setText(QString());
                tiene = LargoDe(caja);
                enMayusculas = letra == u"A";
                soloDigitos = letra.isEmpty() && cifra == u"1";
            }
            ++comparadas;
            if (tiene != largo || enMayusculas != (mayusculas == 1) || soloDigitos != digitos)
                fallas << QStringLiteral("%1: toma %2 caracteres%3%4; su %5 dice %6%7%8")
                              .arg(donde)
                              .arg(tiene)
                              .arg(enMayusculas ? QStringLiteral(", en mayúsculas") : QString(),
                                   soloDigitos ? QStringLiteral(", solo cifras") : QString(),
                                   r.columna ? QStringLiteral("columna ") + r.columna : QStringLiteral("ventana"))
                              .arg(largo)
                              .arg(mayusculas == 1 ? QStringLiteral(", en mayúsculas") : QString(),
                                   digitos ? QStringLiteral(", solo cifras") : QString());
        }
    }
    for (const Caja& c : cajas)
        if (!vistas.contains(&c))
            fallas << QStringLiteral("%1/%2: la ventana no tiene esa caja").arg(c.ventana, c.caja);
    EXPECT_GE(comparadas, 100);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(u'\n').toStdString();
}

}  // namespace
