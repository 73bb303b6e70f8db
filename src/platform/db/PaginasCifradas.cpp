// Tells a damaged first page from a wrong password. The encryption library
// answers both alike (the first page does not decrypt), but every page carries
// its own authentication code: when the key proves right on a later page, the
// password is good and the damage is in the first page.
#include "platform/db/Interno.h"

#include <QFile>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <set>

namespace {
// Each page of the file format ends in a 48-byte reserve: a 16-byte IV, then a
// 20-byte HMAC-SHA1 over the page's ciphertext, its IV and its number, keyed
// by a second key derived from the file's key in two rounds.
using BDInterno::kPagina;
constexpr int kSal = BDInterno::kLargoSal;
constexpr int kReserva = 48;
constexpr int kIV = 16;
constexpr int kCodigo = 20;
constexpr int kIteracionesCodigo = 2;
constexpr unsigned char kMascaraSal = 0x3a;
constexpr int kClave = BDInterno::kLargoLlave;

bool CodigoValido(const QByteArray& pagina, quint32 numero, const unsigned char* claveCodigo) {
    const int desde = numero == 1 ? kSal : 0;
    QByteArray mensaje = pagina.mid(desde, kPagina - kReserva + kIV - desde);
    for (int i = 0; i < 4; ++i)
        mensaje.append(char((numero >> (8 * i)) & 0xff));   // the page number, least significant byte first
    unsigned char codigo[EVP_MAX_MD_SIZE];
    unsigned int largo = 0;
    if (!HMAC(EVP_sha1(), claveCodigo, kClave, reinterpret_cast<const unsigned char*>(mensaje.constData()),
              size_t(mensaje.size()), codigo, &largo))
        return false;
    return largo >= unsigned(kCodigo) &&
           QByteArray(reinterpret_cast<const char*>(codigo), kCodigo) == pagina.mid(kPagina - kReserva + kIV, kCodigo);
}
}   // namespace

bool BDInterno::PrimeraPaginaDaniada(const QString& rutaAbsoluta, const QString& clave) {
    QFile f(rutaAbsoluta);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray cabeza = f.read(kPagina);
    if (cabeza.size() < kSal) return true;
    // A salt is random: one wiped to a byte or two repeated is a damaged page.
    const std::set<char> distintos(cabeza.begin(), cabeza.begin() + kSal);
    if (distintos.size() <= 2) return true;
    if (clave.isEmpty()) return false;

    unsigned char sal[kSal], claveCodigo[kClave];
    // The key the open just tried: derived already, not again.
    const QByteArray llave = BDInterno::LlaveDerivada(clave, cabeza.left(kSal));
    for (int i = 0; i < kSal; ++i) sal[i] = static_cast<unsigned char>(cabeza[i]) ^ kMascaraSal;
    if (!PKCS5_PBKDF2_HMAC_SHA1(llave.constData(), kClave, sal, kSal, kIteracionesCodigo, kClave, claveCodigo))
        return false;
    // A few pages after the first: one that proves the key is enough.
    for (quint32 numero = 2; numero <= 5; ++numero) {
        if (!f.seek(qint64(numero - 1) * kPagina)) break;
        const QByteArray pagina = f.read(kPagina);
        if (pagina.size() < kPagina) break;
        if (CodigoValido(pagina, numero, claveCodigo)) return true;
    }
    return false;
}
