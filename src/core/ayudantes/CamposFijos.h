#pragma once
// The one fixed-width writer of the program: the PDF417 payloads, the
// registration forms' N/T/D fields, the records and diskette files. Every
// field takes exactly its width; a value that does not fit is an error, never
// a silent cut, since a longer field would shift every later field for the
// agency's reader. (Routines that cut on purpose, as the stamp records'
// RellenarDerecha, are not this.)
//
//   RegistroFijo r;
//   r.Fijo("101").Cuit(cuit, "nCuit").Fecha(inicio, "fInicioAct")
//    .Texto(razon, 30, "cRazSoc").Numero(tipoDoc, 1, "nTipoDocum")
//    .Centavos(ACentavos(importe), 11, "nImporte");
//   const QString payload = r.texto();            // throws ErrorCampoFijo
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <stdexcept>

// A value that does not fit its field; what() and Texto() name the field, and
// Campo() gives its name alone, so a window finds the box it came from.
// Caracter(): the value is a text refused for a character it holds (one
// Windows-1252 lacks, a control character), not for its length or its digits.
class ErrorCampoFijo : public std::runtime_error {
public:
    explicit ErrorCampoFijo(const QString& texto, const QString& campo = {}, bool caracter = false);
    QString Texto() const;
    QString Campo() const { return campo_; }
    bool Caracter() const { return caracter_; }

private:
    QString campo_;
    bool caracter_ = false;
};

// While one stands on a thread, a value longer than its field's width is no
// error there: it is cut to the width (the later fields keep their place) and
// kept in Lista(), field and value as they would be written, so a caller can
// learn every field a record passes, not only the first; every other refusal
// still throws. For a measure of a record, never for one that is written out.
//   DesbordesCampos desbordes;
//   armar();   // desbordes.Lista(): {{"Impuesto 1", "100000000200"}, {"Total", "110000000220"}}
class DesbordesCampos {
public:
    DesbordesCampos();
    ~DesbordesCampos();
    DesbordesCampos(const DesbordesCampos&) = delete;
    DesbordesCampos& operator=(const DesbordesCampos&) = delete;
    const QList<QPair<QString, QString>>& Lista() const { return lista_; }

private:
    friend class RegistroFijo;
    DesbordesCampos* anterior_;
    QList<QPair<QString, QString>> lista_;
};

// How a save's refusal names the value of one box a form cannot carry, so
// every window words it alike: a text refused for a character it holds (one
// Windows-1252 lacks, a control character) cannot go on the form as it
// stands; any other value does not fit. With `rotulo` the value is its box's
// ("El valor de «Calle»"; with `importe`, "El importe de «Multa:»"); without,
// "Un valor", or one of `de` ("Un valor del anexo de «Retenciones»").
//   QueNoVaEnElFormulario(true, "Contribuyente", "el formulario")
//   -> "El texto de «Contribuyente» no puede ir tal como está en el formulario"
//   QueNoVaEnElFormulario(false, "Calle", "el formulario")
//   -> "El valor de «Calle» no cabe en el formulario"
QString QueNoVaEnElFormulario(bool caracter, const QString& rotulo, const QString& formulario, bool importe = false,
                              const QString& de = {});
// The same for an ErrorCampoFijo of a box that is a text (`texto`: whatever
// refused it, it cannot go as it stands) or an amount.
//   QueNoVaEnElFormulario(e, "Contribuyente", true, "el formulario del volante")
//   -> "El texto de «Contribuyente» no puede ir tal como está en el formulario del volante"
//   -> "El importe de «Multa:» no cabe en el formulario del volante"   (an amount)
QString QueNoVaEnElFormulario(const ErrorCampoFijo& e, const QString& rotulo, bool texto, const QString& formulario);

class RegistroFijo {
public:
    // N: the decimal digits, zero-filled on the left to `ancho`; no value
    // (nullopt) gives `ancho` zeros. Negative or wider than `ancho`: error.
    RegistroFijo& Numero(std::optional<qlonglong> valor, int ancho, const QString& campo);
    // Whole cents (the caller rounds: ACentavos, or Importe's named modes) as N:
    // 1234,50 pesos is 123450 -> "00000123450" in 11.
    RegistroFijo& Centavos(qlonglong centavos, int ancho, const QString& campo);
    // The amount of every PDF417 payload: as Centavos, and a negative amount is
    // a "-" and its digits zero-padded to the field's width ("-0000015000" in 11),
    // so later fields keep their place. Too many digits: error, naming the field.
    RegistroFijo& CentavosConSigno(qlonglong centavos, int ancho, const QString& campo);
    // D: "yyyymmdd"; a null date gives eight times `relleno` ('0', or ' ' where a
    // layout leaves an absent date blank).
    RegistroFijo& Fecha(const QDate& fecha, const QString& campo, QChar relleno = u'0');
    // A CUIT as its 11 digits (hyphens and blanks around are dropped); empty
    // gives 11 zeros; anything else than 11 digits is an error.
    RegistroFijo& Cuit(const QString& cuit, const QString& campo);
    // T: the text followed by blanks up to `ancho` characters. A text holding a
    // control character (below 0x20, 0x7F; a row stored before the boxes refused
    // them) is an error naming the field.
    RegistroFijo& Texto(const QString& texto, int ancho, const QString& campo);
    // The same for a text of one byte a character, written with no copy of its own.
    RegistroFijo& Texto(QLatin1StringView texto, int ancho, const QString& campo);
    // The text preceded by blanks up to `ancho` characters (right-aligned).
    RegistroFijo& TextoAlineadoDerecha(const QString& texto, int ancho, const QString& campo);
    // A constant of the layout (a form code), taken as written.
    RegistroFijo& Fijo(const QString& texto);

    // Room for a record of `largo` characters, so a long one is not grown field by field.
    RegistroFijo& Reservar(int largo) {
        texto_.reserve(largo);
        return *this;
    }
    const QString& texto() const { return texto_; }
    int largo() const;   // characters written so far

private:
    RegistroFijo& Relleno(const QString& valor, int ancho, QChar relleno, bool alaIzquierda, const QString& campo);
    QString texto_;
};
