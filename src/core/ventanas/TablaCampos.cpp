#include "core/ventanas/TablaCampos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <stdexcept>
#include <string>

#include "core/ayudantes/CajaImporte.h"
#include "core/ventanas/Constructores.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/CajaMascara.h"

void PonerTexto(QWidget* control, const QString& texto) {
    if (auto* m = qobject_cast<CajaMascara*>(control))
        m->asignarTexto(texto);
    else if (auto* t = qobject_cast<QLineEdit*>(control))
        t->setText(texto);
    else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(texto);
    else if (auto* c = qobject_cast<QComboBox*>(control))
        c->setCurrentIndex(c->findText(texto));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        p->setPlainText(texto);
}

QString TextoDe(const QWidget* control) {
    if (auto* t = qobject_cast<const QLineEdit*>(control))
        return t->text();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentIndex() < 0 ? QString() : c->currentText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->toPlainText();
    return {};
}

void PonerFecha(QWidget* control, const QDate& fecha) {
    if (auto* f = qobject_cast<CajaFecha*>(control))
        f->setFecha(fecha);
    else if (auto* m = qobject_cast<CajaFechaMascara*>(control))
        m->setFecha(fecha);
}

QDate FechaDe(const QWidget* control) {
    if (auto* f = qobject_cast<const CajaFecha*>(control))
        return f->fecha();
    if (auto* m = qobject_cast<const CajaFechaMascara*>(control))
        return m->fecha();
    return {};
}

void PonerIndice(QWidget* control, int indice) {
    if (auto* c = qobject_cast<QComboBox*>(control))
        c->setCurrentIndex(indice >= 0 && indice < c->count() ? indice : -1);
}

int IndiceDeLista(const QWidget* control) {
    auto* c = qobject_cast<const QComboBox*>(control);
    return c ? c->currentIndex() : -1;
}

QString DigitosDeCaja(const QWidget* control) {
    if (auto* m = qobject_cast<const CajaMascara*>(control))
        return m->digitos();
    QString d;
    for (QChar ch : TextoDe(control))
        if (ch >= u'0' && ch <= u'9')
            d += ch;
    return d;
}

void PonerMarca(QWidget* control, bool marcada) {
    if (auto* c = qobject_cast<QCheckBox*>(control))
        c->setChecked(marcada);
}

bool MarcaDe(const QWidget* control) {
    auto* c = qobject_cast<const QCheckBox*>(control);
    return c && c->isChecked();
}

bool CampoVacio(const QWidget* control) {
    // A date box without a date that reads (empty or not a date) holds none.
    if (qobject_cast<const CajaFecha*>(control) || qobject_cast<const CajaFechaMascara*>(control))
        return !FechaDe(control).isValid();
    if (auto* m = qobject_cast<const CajaMascara*>(control))
        return m->vacia();
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentIndex() < 0;
    if (qobject_cast<const QCheckBox*>(control))
        return false;   // a tick has no empty state
    return TextoDe(control).trimmed().isEmpty();
}

void VaciarCampo(QWidget* control) {
    if (auto* f = qobject_cast<CajaFecha*>(control))
        f->setFecha(QDate());
    else if (auto* m = qobject_cast<CajaFechaMascara*>(control))
        m->setFecha(QDate());
    else if (auto* c = qobject_cast<QComboBox*>(control))
        c->setCurrentIndex(-1);
    else if (auto* k = qobject_cast<QCheckBox*>(control))
        k->setChecked(false);
    else
        PonerTexto(control, QString());
}

CamposVentana::CamposVentana(HacerRegla hacerRegla) : hacerRegla_(std::move(hacerRegla)) {}

QGridLayout* CamposVentana::Grilla(QWidget* marco) {
    for (const auto& [m, g] : grillas_)
        if (m == marco)
            return g;
    auto* g = new QGridLayout(marco);
    grillas_.append({marco, g});
    return g;
}

void CamposVentana::UsarGrilla(QWidget* marco, QGridLayout* grilla) {
    grillas_.append({marco, grilla});
}

QWidget* CamposVentana::Control(const char* nombre) const {
    for (const Entrada& c : campos_)
        if (qstrcmp(c.datos.nombre, nombre) == 0)
            return c.control;
    return nullptr;
}

QLabel* CamposVentana::RotuloDe(const char* nombre) const {
    QWidget* control = Control(nombre);
    if (!control || !control->parentWidget())
        return nullptr;
    for (QLabel* l : control->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->buddy() == control)
            return l;
    return nullptr;
}

void CamposVentana::MiembroRepetido(const char* primero, const char* segundo) {
    throw std::logic_error(std::string("los campos ") + primero + " y " + segundo +
                           " leen el mismo miembro de la fila");
}

int CamposVentana::Colocar(QWidget* marco, const DatosCampo& d, QWidget* control) {
    control->setObjectName(QString::fromLatin1(d.nombre));
    if (!d.nombreAccesible.isEmpty())
        control->setAccessibleName(d.nombreAccesible);
    if (!d.ayuda.isEmpty())
        control->setToolTip(d.ayuda);
    QGridLayout* g = Grilla(marco);
    int columna = d.columna;
    if (!d.rotulo.isEmpty())
        g->addWidget(Rotulo(d.rotulo, control, marco), d.fila, columna++);
    g->addWidget(control, d.fila, columna, 1, d.columnas, d.alineacion);
    campos_.append({control, d, {}});
    return static_cast<int>(campos_.size()) - 1;
}

void CamposVentana::AgregarRegla(const char* nombre, ReglaCampo regla) {
    for (Entrada& c : campos_)
        if (qstrcmp(c.datos.nombre, nombre) == 0)
            c.datos.reglas.append(std::move(regla));
}

void CamposVentana::AlLimpiar(const char* nombre, std::function<void(QWidget*)> vaciar) {
    for (Entrada& c : campos_)
        if (qstrcmp(c.datos.nombre, nombre) == 0)
            c.vaciar = std::move(vaciar);
}

void CamposVentana::Limpiar() {
    for (const Entrada& c : campos_) {
        if (c.vaciar)
            c.vaciar(c.control);
        else
            VaciarCampo(c.control);
    }
}

bool CamposVentana::Verificar(const QList<std::pair<const char*, Regla>>& propias,
                              const std::function<void(int)>& mostrarPestana) const {
    return ValidarEnOrden(Reglas(propias), mostrarPestana);
}

QList<Regla> CamposVentana::Reglas(const QList<std::pair<const char*, Regla>>& propias) const {
    QList<Regla> reglas;
    const auto propiasTrasDe = [&](const char* nombre) {
        for (const auto& [despues, r] : propias)
            if (qstrcmp(despues, nombre) == 0)
                reglas.append(r);
    };
    propiasTrasDe("");
    for (const Entrada& c : campos_) {
        QWidget* control = c.control;
        const auto conPestana = [&](Regla r) {
            r.pestana = c.datos.pestana;
            return r;
        };
        if (!c.datos.requerido.isEmpty()) {
            Regla r = conPestana(hacerRegla_([control] { return CampoVacio(control); }, c.datos.requerido, control));
            if (c.datos.formaRequerido)
                c.datos.formaRequerido(r);
            reglas.append(std::move(r));
        }
        for (const ReglaCampo& rc : c.datos.reglas) {
            Regla r = conPestana(hacerRegla_([control, f = rc.falla] { return f(control); }, rc.mensaje, control));
            if (rc.forma)
                rc.forma(r);
            reglas.append(std::move(r));
        }
        propiasTrasDe(c.datos.nombre);
    }
    return reglas;
}

namespace campos_detalle {

QLineEdit* Texto(QWidget* marco, const DatosCampo& d, LargoCaja largo) { return ::Texto(d.nombre, largo, marco); }
QLineEdit* Ruta(QWidget* marco, const DatosCampo& d, LargoCaja largo) { return ::Ruta(d.nombre, largo, marco); }
CajaMascara* Mascara(QWidget* marco, const DatosCampo& d, const QString& mascara) {
    return ::Mascara(d.nombre, mascara, marco);
}
CajaMascara* Mascara(QWidget* marco, const DatosCampo& d, LargoCaja largo) { return ::Mascara(d.nombre, largo, marco); }
CajaImporte* Monto(QWidget* marco, const DatosCampo& d) { return ::Monto(d.nombre, marco); }
CajaFecha* Fecha(QWidget* marco, const DatosCampo&) { return new CajaFecha(marco); }
CajaFechaMascara* FechaMascara(QWidget* marco, const DatosCampo&) { return new CajaFechaMascara(marco); }
QComboBox* Lista(QWidget* marco, const DatosCampo&, const QStringList& opciones) {
    auto* c = new QComboBox(marco);
    c->addItems(opciones);
    return c;
}
QLabel* Valor(QWidget* marco, const DatosCampo& d, int largo) { return ::Etiqueta(d.nombre, marco, largo); }
QCheckBox* Marca(QWidget* marco, const DatosCampo&, const QString& texto) { return new QCheckBox(texto, marco); }

}  // namespace campos_detalle
