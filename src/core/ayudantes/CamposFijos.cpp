#include "core/ayudantes/CamposFijos.h"

#include "core/ayudantes/Digitos.h"
#include "platform/ui/CaracteresControl.h"

#include <QList>

ErrorCampoFijo::ErrorCampoFijo(const QString& texto, const QString& campo, bool caracter)
    : std::runtime_error(texto.toStdString()), campo_(campo), caracter_(caracter) {}

QString ErrorCampoFijo::Texto() const { return QString::fromStdString(what()); }

QString QueNoVaEnElFormulario(bool caracter, const QString& rotulo, const QString& formulario, bool importe,
                              const QString& de) {
    const QString valor = caracter ? QStringLiteral("texto") : importe ? QStringLiteral("importe") : QStringLiteral("valor");
    QString sujeto = rotulo.isEmpty() ? QStringLiteral("Un ") + (caracter ? valor : QStringLiteral("valor"))
                                      : QStringLiteral("El %1 de «%2»").arg(valor, rotulo);
    if (rotulo.isEmpty() && !de.isEmpty())
        sujeto += u' ' + de;
    return sujeto + (caracter ? QStringLiteral(" no puede ir tal como está en ") : QStringLiteral(" no cabe en ")) +
           formulario;
}

QString QueNoVaEnElFormulario(const ErrorCampoFijo& e, const QString& rotulo, bool texto, const QString& formulario) {
    return QueNoVaEnElFormulario(texto || e.Caracter(), rotulo, formulario, true);
}

namespace {
// Characters as the reader counts them: one per code point, not per UTF-16 unit.
// (A pair of halves is one; a half alone, one too, as toUcs4() counts it.) Counted
// in place: the records files write millions of fields.
int Caracteres(const QString& s) {
    qsizetype n = s.size();
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (s.at(i).isHighSurrogate() && s.at(i + 1).isLowSurrogate()) {
            --n;
            ++i;
        }
    return static_cast<int>(n);
}
// A control character inside a text splits or cuts the agency's record: a
// stored text that still holds one (stored before the entry refused them) is
// refused, named, instead of written.
void SinControl(qsizetype posicion, ushort codigo, const QString& campo) {
    if (posicion < 0) return;
    throw ErrorCampoFijo(QStringLiteral("El campo %1 tiene un carácter de control (código %2) en la posición %3.")
                             .arg(campo)
                             .arg(codigo)
                             .arg(posicion + 1),
                         campo, true);
}
// A character Windows-1252 lacks would be written as "?": a stored text that
// holds one (stored before the boxes refused them) is refused, named, too.
void SinCaracterSinCp1252(const CaracterSinCp1252& c, const QString& campo) {
    if (!c) return;
    throw ErrorCampoFijo(QStringLiteral("El campo %1 tiene un carácter que Windows-1252 no tiene (%2) en la posición %3.")
                             .arg(campo, CodigoUnicode(c.codigo))
                             .arg(c.posicion),
                         campo, true);
}
void SinControl(const QString& texto, const QString& campo) {
    const qsizetype i = PrimerCaracterDeControl(texto);
    if (i >= 0) SinControl(i, texto.at(i).unicode(), campo);
    SinCaracterSinCp1252(PrimerCaracterSinCp1252(texto), campo);
}

}  // namespace

namespace {
thread_local DesbordesCampos* desbordes = nullptr;
}  // namespace

DesbordesCampos::DesbordesCampos() : anterior_(desbordes) { desbordes = this; }
DesbordesCampos::~DesbordesCampos() { desbordes = anterior_; }

RegistroFijo& RegistroFijo::Relleno(const QString& valor, int ancho, QChar relleno, bool alaIzquierda,
                                    const QString& campo) {
    const int largo = Caracteres(valor);
    if (largo > ancho && desbordes) {
        desbordes->lista_.append({campo, valor});
        texto_ += valor.left(ancho);
        return *this;
    }
    if (largo > ancho)
        throw ErrorCampoFijo(QStringLiteral("El campo %1 («%2», %3 caracteres) no cabe en sus %4 posiciones.")
                                 .arg(campo, valor)
                                 .arg(largo)
                                 .arg(ancho),
                             campo);
    const qsizetype resto = ancho - largo;
    if (alaIzquierda) {
        texto_.resize(texto_.size() + resto, relleno);
        texto_ += valor;
    } else {
        texto_ += valor;
        texto_.resize(texto_.size() + resto, relleno);
    }
    return *this;
}

RegistroFijo& RegistroFijo::Numero(std::optional<qlonglong> valor, int ancho, const QString& campo) {
    if (!valor)
        return Relleno({}, ancho, u'0', true, campo);
    if (*valor < 0)
        throw ErrorCampoFijo(QStringLiteral("El campo %1 no admite el número negativo %2.").arg(campo).arg(*valor), campo);
    // The digits written in place: a records file writes millions of these.
    char d[24];
    int n = 0;
    for (qulonglong x = static_cast<qulonglong>(*valor); n == 0 || x; x /= 10)
        d[sizeof d - ++n] = char('0' + x % 10);
    const QLatin1StringView digitos(d + sizeof d - n, n);
    if (n > ancho)
        return Relleno(QString(digitos), ancho, u'0', true, campo);   // refused, with its message
    texto_.resize(texto_.size() + (ancho - n), u'0');
    texto_ += digitos;
    return *this;
}

RegistroFijo& RegistroFijo::Centavos(qlonglong centavos, int ancho, const QString& campo) {
    return Numero(centavos, ancho, campo);
}

RegistroFijo& RegistroFijo::CentavosConSigno(qlonglong centavos, int ancho, const QString& campo) {
    if (centavos >= 0)
        return Numero(centavos, ancho, campo);
    RegistroFijo digitos;   // nothing is written when they do not fit
    digitos.Numero(-centavos, ancho - 1, campo);
    texto_ += u'-' + digitos.texto_;
    return *this;
}

RegistroFijo& RegistroFijo::Fecha(const QDate& fecha, const QString& campo, QChar relleno) {
    if (!fecha.isValid())
        return Relleno({}, 8, relleno, true, campo);
    if (fecha.year() < 1 || fecha.year() > 9999)
        throw ErrorCampoFijo(QStringLiteral("El campo %1 no admite el año %2.").arg(campo).arg(fecha.year()), campo);
    const int partes[3] = {fecha.year(), fecha.month(), fecha.day()};
    const int anchos[3] = {4, 2, 2};
    char d[8];
    int k = 8;
    for (int p = 2; p >= 0; --p)
        for (int i = 0, x = partes[p]; i < anchos[p]; ++i, x /= 10)
            d[--k] = char('0' + x % 10);
    texto_ += QLatin1StringView(d, 8);
    return *this;
}

RegistroFijo& RegistroFijo::Cuit(const QString& cuit, const QString& campo) {
    QString digitos = cuit.trimmed();
    digitos.remove(u'-');
    if (digitos.isEmpty())
        return Relleno({}, 11, u'0', true, campo);
    if (digitos.size() != 11 || !SoloDigitos(digitos))
        throw ErrorCampoFijo(QStringLiteral("El campo %1 («%2») no es una C.U.I.T. de 11 dígitos.").arg(campo, cuit), campo);
    texto_ += digitos;
    return *this;
}

RegistroFijo& RegistroFijo::Texto(const QString& texto, int ancho, const QString& campo) {
    SinControl(texto, campo);
    return Relleno(texto, ancho, u' ', false, campo);
}

RegistroFijo& RegistroFijo::Texto(QLatin1StringView texto, int ancho, const QString& campo) {
    if (const qsizetype i = PrimerCaracterDeControl(QByteArrayView(texto.data(), texto.size())); i >= 0)
        SinControl(i, static_cast<unsigned char>(texto.at(i).toLatin1()), campo);
    // One byte a character: only the C1 controls (0x80-0x9F) are not the code page's.
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (const char32_t c = static_cast<unsigned char>(texto.data()[i]); c >= 0x80 && c <= 0x9F)
            SinCaracterSinCp1252({i, i + 1, c}, campo);
    if (texto.size() > ancho)
        return Relleno(QString(texto), ancho, u' ', false, campo);   // refused, with its message
    texto_ += texto;
    texto_.resize(texto_.size() + (ancho - texto.size()), u' ');
    return *this;
}

RegistroFijo& RegistroFijo::TextoAlineadoDerecha(const QString& texto, int ancho, const QString& campo) {
    SinControl(texto, campo);
    return Relleno(texto, ancho, u' ', true, campo);
}

RegistroFijo& RegistroFijo::Fijo(const QString& texto) {
    texto_ += texto;
    return *this;
}

int RegistroFijo::largo() const { return Caracteres(texto_); }
