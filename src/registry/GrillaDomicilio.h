#pragma once
// The domicile block as the taxpayer window and the registration forms lay it
// out, and the registry's shared field forms. Each window declares the
// block's fields in its own table (names, masks and lengths are its own), each
// in its cell: street code, "..." and name; number and floor; neighbourhood
// and flat; post office and telephone; locality code, "..." and name;
// postcode and province.
#include <QComboBox>
#include <QString>
#include <functional>
#include <optional>

#include "core/ayudantes/Domicilios.h"
#include "core/ventanas/TablaCampos.h"

class QAbstractButton;
class QGridLayout;
class QWidget;

// Each field of the block with its cell; the two "..." buttons go in by ColocarBotonesDomicilio.
//   MECodCalle_ = t.Mascara(dom, celda_domicilio::CodCalle("MECodCalle", "Calle"), "99999", 0, ...);
namespace celda_domicilio {
inline DatosCampo CodCalle(const char* n, const QString& r) { return Campo(n, r, 0, 0); }
inline DatosCampo NomCalle(const char* n) { return Campo(n, QString(), 0, 3).Columnas(3); }
inline DatosCampo Numero(const char* n, const QString& r) { return Campo(n, r, 1, 0); }
inline DatosCampo Piso(const char* n, const QString& r) { return Campo(n, r, 1, 3); }
inline DatosCampo Barrio(const char* n, const QString& r) { return Campo(n, r, 2, 0).Columnas(2); }
inline DatosCampo Dpto(const char* n, const QString& r) { return Campo(n, r, 2, 3); }
inline DatosCampo EstPostal(const char* n, const QString& r) { return Campo(n, r, 3, 0).Columnas(2); }
inline DatosCampo Telefono(const char* n, const QString& r) { return Campo(n, r, 3, 3).Columnas(2); }
inline DatosCampo CodLoc(const char* n, const QString& r) { return Campo(n, r, 4, 0); }
inline DatosCampo NombreLoc(const char* n) { return Campo(n, QString(), 4, 3).Columnas(3); }
inline DatosCampo CodPostal(const char* n, const QString& r) { return Campo(n, r, 5, 0).Columnas(2); }
inline DatosCampo Provincia(const char* n, const QString& r) { return Campo(n, r, 5, 3).Columnas(2); }
}  // namespace celda_domicilio

// The street's and the locality's "..." beside their codes; the names' column takes the width left.
void ColocarBotonesDomicilio(QGridLayout* g, QAbstractButton* calle, QAbstractButton* localidad);

// A code box of the registry: its number shown (0 too), read as LeerCodigo reads the box's text (0: none).
extern const Formato<qlonglong> CodigoRegistro;

// A number typed in a masked box, nullopt when it holds none (a code, a document).
template <class Fila>
Enlace<Fila> CodigoOpcional(std::optional<qlonglong> Fila::*miembro) {
    return {[miembro](QWidget* c, const Fila& f) {
                PonerTexto(c, f.*miembro ? QString::number(*(f.*miembro)) : QString());
            },
            [miembro](QWidget* c, Fila& f) { f.*miembro = LeerCodigo(DigitosDeCaja(c)); }};
}

// A list whose chosen item's data, plus `mas`, is the member (the forms' fixed lists).
template <class Fila>
Enlace<Fila> DatoDeLista(int Fila::*miembro, int mas = 0) {
    return {[miembro, mas](QWidget* c, const Fila& f) {
                if (auto* l = qobject_cast<QComboBox*>(c))
                    l->setCurrentIndex(l->findData(f.*miembro - mas));
            },
            [miembro, mas](QWidget* c, Fila& f) {
                if (auto* l = qobject_cast<QComboBox*>(c))
                    f.*miembro = l->currentData().toInt() + mas;
            }};
}

// The locality's name, postcode and province are looked up from its code: showing a row empties them.
template <class Fila>
Enlace<Fila> BuscadoDelCodigo() {
    return {[](QWidget* c, const Fila&) { VaciarCampo(c); }, {}};
}

// The registry's refusals: the critical icon under "Error", and the notice with no icon under the program's title.
Regla FaltaRegistro(std::function<bool()> falla, const QString& mensaje, QWidget* control);
Regla AvisoRegistro(std::function<bool()> falla, const QString& mensaje, QWidget* control);
// A refusal of a FaltaRegistro table given the notice's form (a field's FormaRequerido).
void FormaAviso(Regla& r);
