#pragma once
// A data-entry window's table of fields: each box declared once, with its
// objectName, caption, kind, place in its frame's grid, the member of the
// window's row it shows and the checks it carries. The table builds the
// control through the kit's builders (so the text rule, the length, the mask
// and the accessible name come with it), places it and its caption, and gives
// the window four calls over every field at once. A box's length, capitals and
// digits are those of the column it fills (Columnas.h), named in its row:
//   TablaCampos<FilaAuto> campos_{FaltaSello};
//   TxtDominio_ = campos_.Texto(marco, Campo("TxtDominio", "Dominio :", 1, 0).Requerido("Debe ingresar un Dominio."),
//                               DeColumna("SellAuto.cDominio"), Miembro(&FilaAuto::dominio, TextoSello));
//   TxtFecha1_ = campos_.Fecha(marco, Campo("TxtFecha1", "Fecha Otorgamiento : ", 0, 0), Miembro(&FilaAuto::otorgamiento));
//   DBCNat_ = campos_.Agregar(marco, Campo("DBCNat", "Naturaleza :", 6, 0).Columnas(3),
//                             ListaNaturalezas("DBCNat", t, marco), Enlace<FilaAuto>{mostrarCodigo, leerCodigo});
//   campos_.Mostrar(*fila);   campos_.Limpiar();   campos_.Leer(f);   if (!campos_.Verificar()) return;
// What is not a field of the row (a "..." button, a warning label) the window
// adds to campos_.Grilla(marco) itself. Controls are made in the table's order,
// which is the tab order.
#include <QDate>
#include <QGridLayout>
#include <QList>
#include <QString>
#include <functional>
#include <type_traits>
#include <utility>

#include "core/ventanas/Columnas.h"
#include "core/ventanas/Validacion.h"

class CajaFecha;
class CajaFechaMascara;
class CajaImporte;
class CajaMascara;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// A further check of a field, run at Verificar after its required check.
struct ReglaCampo {
    std::function<bool(QWidget*)> falla;   // true when the field's content fails it
    QString mensaje;
    // The refusal shaped its own way over the table's form, as the check
    // starts: a message computed from the boxes (a limit naming the largest
    // value the rate allows), another icon, the flash.
    std::function<void(Regla&)> forma = {};
};

// What a field carries besides its kind and its binding: its name, caption
// and cell, then what it needs of the others, one call each.
//   Campo("TxtModelo", "Modelo :", 3, 0).Columnas(3).Requerido("Debe ingresar un Modelo.")
struct DatosCampo {
    DatosCampo(const char* nombre_, const QString& rotulo_, int fila_, int columna_)
        : nombre(nombre_), rotulo(rotulo_), fila(fila_), columna(columna_) {}

    DatosCampo& Columnas(int n) { columnas = n; return *this; }
    DatosCampo& Requerido(const QString& mensaje) { requerido = mensaje; return *this; }
    DatosCampo& NombreAccesible(const QString& n) { nombreAccesible = n; return *this; }
    DatosCampo& Ayuda(const QString& texto) { ayuda = texto; return *this; }
    DatosCampo& Pestana(int p) { pestana = p; return *this; }
    DatosCampo& Alineacion(Qt::Alignment a) { alineacion = a; return *this; }
    DatosCampo& Comprueba(ReglaCampo r) { reglas.append(std::move(r)); return *this; }
    // The required check's refusal shaped its own way over the table's form (another icon and title).
    DatosCampo& FormaRequerido(std::function<void(Regla&)> f) { formaRequerido = std::move(f); return *this; }

    const char* nombre;        // objectName: the tests and the help find the control by it
    QString rotulo;            // caption, left of the box; "" none (then nombreAccesible names it)
    int fila;
    int columna;               // the caption's column; the box goes in the next (in this one without caption)
    int columnas = 1;          // columns the box spans
    QString requerido;         // the message when the field is left empty at the check; "" optional
    QString nombreAccesible;   // for a box without caption, or named apart from it
    QString ayuda;             // tooltip
    int pestana = SinPestana;  // the tab shown with its refusal
    Qt::Alignment alineacion = {};
    QList<ReglaCampo> reglas;  // checked at Verificar after the required check, in order
    std::function<void(Regla&)> formaRequerido = {};
};
inline DatosCampo Campo(const char* nombre, const QString& rotulo, int fila, int columna) {
    return DatosCampo(nombre, rotulo, fila, columna);
}

// How a member of the row is shown in its control and read back from it.
template <class Fila>
struct Enlace {
    std::function<void(QWidget*, const Fila&)> mostrar;
    std::function<void(QWidget*, Fila&)> leer;
    // Where in a row the member lies (the member builders below give it): the
    // table refuses a second field read into a member another one is read into.
    std::function<const void*(const Fila&)> lugar = {};
};

// The place of a member in a row, for Enlace::lugar.
template <class Fila, class T>
std::function<const void*(const Fila&)> LugarDe(T Fila::*miembro) {
    return [miembro](const Fila& f) -> const void* { return &(f.*miembro); };
}

// A value's text form in a box (a subsystem declares its amount form once).
template <class T>
struct Formato {
    std::function<QString(const T&)> aTexto;
    std::function<T(const QString&)> deTexto;
};

// The kit's one way to put a text into a control and take it back: a masked box
// through its mask (textChanged fires as for typing), a line edit, a label, a
// combo box's item of that text.
void PonerTexto(QWidget* control, const QString& texto);
QString TextoDe(const QWidget* control);
// A date box (plain or masked): an invalid date empties it.
void PonerFecha(QWidget* control, const QDate& fecha);
QDate FechaDe(const QWidget* control);
// A list's chosen item (-1 none).
void PonerIndice(QWidget* control, int indice);
int IndiceDeLista(const QWidget* control);
// The digits of a masked box (of a plain box, its text's digits).
QString DigitosDeCaja(const QWidget* control);
// A check box's tick.
void PonerMarca(QWidget* control, bool marcada);
bool MarcaDe(const QWidget* control);
// A field left empty: a blank box, no date that reads, no item chosen (a tick is never empty).
bool CampoVacio(const QWidget* control);
// Empties a field as Limpiar does.
void VaciarCampo(QWidget* control);

// A member shown through a text form.
template <class Fila, class T>
Enlace<Fila> Miembro(T Fila::*miembro, Formato<T> formato) {
    return {[miembro, formato](QWidget* c, const Fila& f) { PonerTexto(c, formato.aTexto(f.*miembro)); },
            [miembro, formato](QWidget* c, Fila& f) { f.*miembro = formato.deTexto(TextoDe(c)); }, LugarDe(miembro)};
}

// A member shown as it is: a text in a box or label, a date in a date box, a
// tick in a check box. Any other type names its Formato.
template <class Fila, class T>
Enlace<Fila> Miembro(T Fila::*miembro) {
    if constexpr (std::is_same_v<T, QString>) {
        return {[miembro](QWidget* c, const Fila& f) { PonerTexto(c, f.*miembro); },
                [miembro](QWidget* c, Fila& f) { f.*miembro = TextoDe(c); }, LugarDe(miembro)};
    } else if constexpr (std::is_same_v<T, QDate>) {
        return {[miembro](QWidget* c, const Fila& f) { PonerFecha(c, f.*miembro); },
                [miembro](QWidget* c, Fila& f) { f.*miembro = FechaDe(c); }, LugarDe(miembro)};
    } else if constexpr (std::is_same_v<T, bool>) {
        return {[miembro](QWidget* c, const Fila& f) { PonerMarca(c, f.*miembro); },
                [miembro](QWidget* c, Fila& f) { f.*miembro = MarcaDe(c); }, LugarDe(miembro)};
    } else {
        static_assert(!sizeof(T), "a member of this type is shown through a Formato");
    }
}

// A field the window only shows (a computed value, a looked-up name): read never writes the row.
template <class Fila, class T>
Enlace<Fila> SoloMostrar(T Fila::*miembro, Formato<T> formato) {
    return {[miembro, formato](QWidget* c, const Fila& f) { PonerTexto(c, formato.aTexto(f.*miembro)); }, {}};
}

// A list whose chosen item is the member: item i is the value base + i (none chosen reads as base - 1).
template <class Fila>
Enlace<Fila> IndiceDe(int Fila::*miembro, int base = 0) {
    return {[miembro, base](QWidget* c, const Fila& f) { PonerIndice(c, f.*miembro - base); },
            [miembro, base](QWidget* c, Fila& f) { f.*miembro = IndiceDeLista(c) + base; }, LugarDe(miembro)};
}

// A masked box whose digits are the member (a CUIT, a document number).
template <class Fila, class T>
Enlace<Fila> DigitosDe(T Fila::*miembro) {
    if constexpr (std::is_same_v<T, QString>) {
        return {[miembro](QWidget* c, const Fila& f) { PonerTexto(c, f.*miembro); },
                [miembro](QWidget* c, Fila& f) { f.*miembro = DigitosDeCaja(c); }, LugarDe(miembro)};
    } else {
        return {[miembro](QWidget* c, const Fila& f) { PonerTexto(c, f.*miembro ? QString::number(f.*miembro) : QString()); },
                [miembro](QWidget* c, Fila& f) { f.*miembro = static_cast<T>(DigitosDeCaja(c).toLongLong()); },
                LugarDe(miembro)};
    }
}

// The non-template half of the table: controls, places, captions, checks.
class CamposVentana {
public:
    // The check's refusal in the window's own form (the stamp editors' FaltaSello, ...).
    using HacerRegla = std::function<Regla(std::function<bool()> falla, const QString& mensaje, QWidget* control)>;
    explicit CamposVentana(HacerRegla hacerRegla);

    // The grid of a frame (made on first use): the window puts its other controls in it.
    QGridLayout* Grilla(QWidget* marco);
    // The frame's fields go in this grid, one nested in the frame's own layout
    // (called before the frame's first field; the grid is not made then).
    void UsarGrilla(QWidget* marco, QGridLayout* grilla);
    // The caption the table made for the field (a window that renames it); nullptr when it has none.
    QLabel* RotuloDe(const char* nombre) const;

    // The field's control by its objectName; nullptr when the table has none.
    QWidget* Control(const char* nombre) const;
    int Cantidad() const { return static_cast<int>(campos_.size()); }
    QWidget* ControlEn(int i) const { return campos_.at(i).control; }

    // Every field's checks, in the table's order, then the window's own checks
    // placed after the field they follow ("" before the first field): the first
    // failure is refused (ValidarEnOrden) and false returned.
    bool Verificar(const QList<std::pair<const char*, Regla>>& propias = {},
                   const std::function<void(int)>& mostrarPestana = {}) const;
    // The checks Verificar runs, in its order, without running them: a window
    // whose fields are in two tables places one table's among the other's.
    QList<Regla> Reglas(const QList<std::pair<const char*, Regla>>& propias = {}) const;
    // Empties every field (each as its kind: VaciarCampo, or its own way).
    void Limpiar();
    // Adds a check to the field already in the table.
    void AgregarRegla(const char* nombre, ReglaCampo regla);
    // How a field is emptied when not as its kind ("0,00", today's date).
    void AlLimpiar(const char* nombre, std::function<void(QWidget*)> vaciar);

protected:
    // Throws std::logic_error naming both fields.
    [[noreturn]] static void MiembroRepetido(const char* primero, const char* segundo);

    struct Entrada {
        QWidget* control = nullptr;
        DatosCampo datos;
        std::function<void(QWidget*)> vaciar;
    };
    // Names, limits and places the control and its caption; returns its index.
    int Colocar(QWidget* marco, const DatosCampo& datos, QWidget* control);

    QList<Entrada> campos_;

private:
    HacerRegla hacerRegla_;
    QList<std::pair<QWidget*, QGridLayout*>> grillas_;
};

// A field's builder makes its control through the kit's builders; the table
// remembers its binding.
template <class Fila>
class TablaCampos : public CamposVentana {
public:
    using CamposVentana::CamposVentana;

    QLineEdit* Texto(QWidget* marco, const DatosCampo& d, LargoCaja largo, Enlace<Fila> e = {});
    QLineEdit* Ruta(QWidget* marco, const DatosCampo& d, LargoCaja largo, Enlace<Fila> e = {});
    // A masked box: its mask is its length ("##-########-#"); without a mask, its column's.
    CajaMascara* Mascara(QWidget* marco, const DatosCampo& d, const QString& mascara, Enlace<Fila> e = {});
    CajaMascara* Mascara(QWidget* marco, const DatosCampo& d, LargoCaja largo, Enlace<Fila> e = {});
    CajaImporte* Monto(QWidget* marco, const DatosCampo& d, Enlace<Fila> e = {});
    CajaFecha* Fecha(QWidget* marco, const DatosCampo& d, Enlace<Fila> e = {});
    CajaFechaMascara* FechaMascara(QWidget* marco, const DatosCampo& d, Enlace<Fila> e = {});
    QComboBox* Lista(QWidget* marco, const DatosCampo& d, const QStringList& opciones, Enlace<Fila> e = {});
    QLabel* Valor(QWidget* marco, const DatosCampo& d, int largo, Enlace<Fila> e = {});
    QCheckBox* Marca(QWidget* marco, const DatosCampo& d, const QString& texto, Enlace<Fila> e = {});
    // A control of the window's own family (made by its subsystem's builder).
    template <class W>
    W* Agregar(QWidget* marco, const DatosCampo& d, W* control, Enlace<Fila> e = {}) {
        ComprobarLugar(d, e);
        Colocar(marco, d, control);
        enlaces_.append(std::move(e));
        return control;
    }

    // The row shown: every bound field from its member.
    void Mostrar(const Fila& f) const {
        for (int i = 0; i < campos_.size(); ++i)
            if (enlaces_.at(i).mostrar)
                enlaces_.at(i).mostrar(campos_.at(i).control, f);
    }
    // The boxes read into the row: every bound field into its member; the
    // others of the row (its key, what the window computes) are left as they are.
    void Leer(Fila& f) const {
        for (int i = 0; i < campos_.size(); ++i)
            if (enlaces_.at(i).leer)
                enlaces_.at(i).leer(campos_.at(i).control, f);
    }

private:
    // Two fields read into one member: the save would keep only the later box
    // (a cheque's number read into its bank). A slip of the window's code, so
    // it stops the window's construction, which every window's test runs.
    void ComprobarLugar(const DatosCampo& d, const Enlace<Fila>& e) const {
        if constexpr (std::is_default_constructible_v<Fila>) {
            if (!e.leer || !e.lugar)
                return;
            const Fila muestra{};
            for (int i = 0; i < enlaces_.size(); ++i)
                if (enlaces_.at(i).leer && enlaces_.at(i).lugar && enlaces_.at(i).lugar(muestra) == e.lugar(muestra))
                    MiembroRepetido(campos_.at(i).datos.nombre, d.nombre);
        }
    }

    QList<Enlace<Fila>> enlaces_;
};

// The kit's builders, without a table (TablaCampos.cpp); the template's calls go through them.
namespace campos_detalle {
QLineEdit* Texto(QWidget* marco, const DatosCampo& d, LargoCaja largo);
QLineEdit* Ruta(QWidget* marco, const DatosCampo& d, LargoCaja largo);
CajaMascara* Mascara(QWidget* marco, const DatosCampo& d, const QString& mascara);
CajaMascara* Mascara(QWidget* marco, const DatosCampo& d, LargoCaja largo);
CajaImporte* Monto(QWidget* marco, const DatosCampo& d);
CajaFecha* Fecha(QWidget* marco, const DatosCampo& d);
CajaFechaMascara* FechaMascara(QWidget* marco, const DatosCampo& d);
QComboBox* Lista(QWidget* marco, const DatosCampo& d, const QStringList& opciones);
QLabel* Valor(QWidget* marco, const DatosCampo& d, int largo);
QCheckBox* Marca(QWidget* marco, const DatosCampo& d, const QString& texto);
}  // namespace campos_detalle

template <class Fila>
QLineEdit* TablaCampos<Fila>::Texto(QWidget* marco, const DatosCampo& d, LargoCaja largo, Enlace<Fila> e) {
    return Agregar(marco, d, campos_detalle::Texto(marco, d, largo), std::move(e));
}
template <class Fila>
QLineEdit* TablaCampos<Fila>::Ruta(QWidget* marco, const DatosCampo& d, LargoCaja largo, Enlace<Fila> e) {
    return Agregar(marco, d, campos_detalle::Ruta(marco, d, largo), std::move(e));
}
template <class Fila>
CajaMascara* TablaCampos<Fila>::Mascara(QWidget* marco, const DatosCampo& d, const QString& mascara, Enlace<Fila> e) {
    return Agregar(marco, d, campos_detalle::Mascara(marco, d, mascara), std::move(e));
}
template <class Fila>
CajaMascara* TablaCampos<Fila>::Mascara(QWidget* marco, const DatosCampo& d, LargoCaja largo, Enlace<Fila> e) {
    return Agregar(marco, d, campos_detalle::Mascara(marco, d, largo), std::move(e));
}
template <class Fila>
CajaImporte* TablaCampos<Fila>::Monto(QWidget* marco, const DatosCampo& d, Enlace<Fila> e) {
    return Agregar(marco, d, campos_detalle::Monto(marco, d), std::move(e));
}
template <class Fila>
CajaFecha* TablaCampos<Fila>::Fecha(QWidget* marco, const DatosCampo& d, Enlace<Fila> e) {
    return Agregar(marco, d, campos_detalle::Fecha(marco, d), std::move(e));
}
template <class Fila>
CajaFechaMascara* TablaCampos<Fila>::FechaMascara(QWidget* marco, const DatosCampo& d, Enlace<Fila> e) {
    return Agregar(marco, d, campos_detalle::FechaMascara(marco, d), std::move(e));
}
template <class Fila>
QComboBox* TablaCampos<Fila>::Lista(QWidget* marco, const DatosCampo& d, const QStringList& opciones, Enlace<Fila> e) {
    return Agregar(marco, d, campos_detalle::Lista(marco, d, opciones), std::move(e));
}
template <class Fila>
QLabel* TablaCampos<Fila>::Valor(QWidget* marco, const DatosCampo& d, int largo, Enlace<Fila> e) {
    return Agregar(marco, d, campos_detalle::Valor(marco, d, largo), std::move(e));
}
template <class Fila>
QCheckBox* TablaCampos<Fila>::Marca(QWidget* marco, const DatosCampo& d, const QString& texto, Enlace<Fila> e) {
    return Agregar(marco, d, campos_detalle::Marca(marco, d, texto), std::move(e));
}
