// The key of an encrypted file, derived here instead of by the encryption
// library. The library's own derivation (64000 rounds of PBKDF2-HMAC-SHA1 of
// the password with the file's salt) goes through the crypto library's generic
// HMAC, which allocates and copies contexts at every round: it was most of the
// program's start-up. Here the two HMAC states are computed once and each
// round is two bare SHA-1 compressions; the two 20-byte blocks of the 32-byte
// key run side by side. The result is the same key, handed to the library as a
// raw key, so the file format does not change. Keys stay in this process's
// memory only: never written, never logged.
#define OPENSSL_SUPPRESS_DEPRECATED   // SHA1_Transform: the one bare compression the crypto library offers
#include "platform/db/Interno.h"

#include <QFile>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <pthread.h>

#include <cstring>
#include <utility>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {
void GuardarEstado(const SHA_CTX& c, unsigned char* destino) {
    const SHA_LONG h[5] = {c.h0, c.h1, c.h2, c.h3, c.h4};
    for (int i = 0; i < 5; ++i) {
        destino[4 * i] = static_cast<unsigned char>(h[i] >> 24);
        destino[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
        destino[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
        destino[4 * i + 3] = static_cast<unsigned char>(h[i]);
    }
}

// HMAC-SHA1 with its key's inner and outer blocks already compressed.
struct Hmac {
    SHA_CTX interno, externo;

    explicit Hmac(const QByteArray& clave) {
        unsigned char k[SHA_CBLOCK] = {};
        if (clave.size() > SHA_CBLOCK)
            SHA1(reinterpret_cast<const unsigned char*>(clave.constData()), size_t(clave.size()), k);
        else
            std::memcpy(k, clave.constData(), size_t(clave.size()));
        unsigned char relleno[SHA_CBLOCK];
        for (int i = 0; i < SHA_CBLOCK; ++i) relleno[i] = k[i] ^ 0x36;
        SHA1_Init(&interno);
        SHA1_Update(&interno, relleno, SHA_CBLOCK);
        for (int i = 0; i < SHA_CBLOCK; ++i) relleno[i] = k[i] ^ 0x5c;
        SHA1_Init(&externo);
        SHA1_Update(&externo, relleno, SHA_CBLOCK);
        OPENSSL_cleanse(k, sizeof k);
        OPENSSL_cleanse(relleno, sizeof relleno);
    }
    ~Hmac() {
        OPENSSL_cleanse(&interno, sizeof interno);
        OPENSSL_cleanse(&externo, sizeof externo);
    }
};

// Block `indice` (from 1) of PBKDF2: U1 = HMAC(salt || indice), Un = HMAC(Un-1), T = U1 ^ ... ^ Un.
void Bloque(const Hmac& h, const QByteArray& sal, quint32 indice, int iteraciones, unsigned char t[SHA_DIGEST_LENGTH]) {
    unsigned char u[SHA_CBLOCK] = {}, v[SHA_CBLOCK] = {};
    const unsigned char numero[4] = {static_cast<unsigned char>(indice >> 24), static_cast<unsigned char>(indice >> 16),
                                     static_cast<unsigned char>(indice >> 8), static_cast<unsigned char>(indice)};
    SHA_CTX c = h.interno;
    SHA1_Update(&c, sal.constData(), size_t(sal.size()));
    SHA1_Update(&c, numero, 4);
    SHA1_Final(u, &c);
    c = h.externo;
    SHA1_Update(&c, u, SHA_DIGEST_LENGTH);
    SHA1_Final(u, &c);
    std::memcpy(t, u, SHA_DIGEST_LENGTH);
    // Every later message is one digest after a key block: a single padded
    // block of 84 bytes' length (672 bits), the same for both halves.
    for (unsigned char* b : {u, v}) {
        b[SHA_DIGEST_LENGTH] = 0x80;
        b[SHA_CBLOCK - 2] = 0x02;
        b[SHA_CBLOCK - 1] = 0xa0;
    }
    for (int n = 1; n < iteraciones; ++n) {
        c = h.interno;
        SHA1_Transform(&c, u);
        GuardarEstado(c, v);
        c = h.externo;
        SHA1_Transform(&c, v);
        GuardarEstado(c, u);
        for (int i = 0; i < SHA_DIGEST_LENGTH; ++i) t[i] ^= u[i];
    }
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(v, sizeof v);
    OPENSSL_cleanse(&c, sizeof c);
}

#if defined(__x86_64__) || defined(__i386__)
// With the processor's SHA instructions the rounds keep the state in
// registers: a digest is the next message as it stands (no byte order to
// convert), and the key's blocks are computed in one loop, side by side.
#define ZRT_SHA_NI 1
#define ZRT_SHA __attribute__((target("sha,sse4.1")))

bool HaySha() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSE4_1) || !(c & bit_SSSE3)) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & bit_SHA) != 0;
}

// The state as the instructions keep it: a, b, c, d from the top lane down,
// and e in the top lane of its own register.
struct Estado {
    __m128i abcd, e;
};

// One compression of the 16 message words m[0..3] (each register w0..w3 from the top lane down).
template <int G>
ZRT_SHA inline void Ronda(__m128i& abcd, __m128i& e0, __m128i& e1, __m128i* m) {
    if constexpr (G >= 4)
        m[G % 4] = _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(m[G % 4], m[(G + 1) % 4]), m[(G + 2) % 4]),
                                      m[(G + 3) % 4]);
    if constexpr (G == 0)
        e0 = _mm_add_epi32(e0, m[0]);
    else
        e0 = _mm_sha1nexte_epu32(e1, m[G % 4]);
    e1 = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e0, G / 5);
}

template <int... G>
ZRT_SHA inline Estado Comprimir(const Estado& s, __m128i* m, std::integer_sequence<int, G...>) {
    __m128i abcd = s.abcd, e0 = s.e, e1 = _mm_setzero_si128();
    (Ronda<G>(abcd, e0, e1, m), ...);
    return {_mm_add_epi32(abcd, s.abcd), _mm_sha1nexte_epu32(e1, s.e)};
}

// The HMAC of a previous digest: the inner compression, then the outer one,
// each of a single padded block of 84 bytes' length (a key block and a digest).
ZRT_SHA inline Estado Hmac2(const Estado& interno, const Estado& externo, const Estado& u) {
    const __m128i relleno = _mm_set_epi32(0, int(0x80000000u), 0, 0);
    const __m128i largo = _mm_set_epi32(0, 0, 0, 0x2a0);
    constexpr auto grupos = std::make_integer_sequence<int, 20>{};
    __m128i m[4] = {u.abcd, _mm_or_si128(u.e, relleno), _mm_setzero_si128(), largo};
    const Estado v = Comprimir(interno, m, grupos);
    __m128i n[4] = {v.abcd, _mm_or_si128(v.e, relleno), _mm_setzero_si128(), largo};
    return Comprimir(externo, n, grupos);
}

void Escribir(const Estado& s, unsigned char* destino);

ZRT_SHA Estado Leer(const unsigned char* bloque) {
    const auto palabra = [bloque](int i) {
        return int((quint32(bloque[4 * i]) << 24) | (quint32(bloque[4 * i + 1]) << 16) |
                   (quint32(bloque[4 * i + 2]) << 8) | quint32(bloque[4 * i + 3]));
    };
    return {_mm_set_epi32(palabra(0), palabra(1), palabra(2), palabra(3)), _mm_set_epi32(palabra(4), 0, 0, 0)};
}

// The rounds after the first of one block: `bloque` holds its U1 on entry, its T on return.
ZRT_SHA void RondasSha(const Estado& interno, const Estado& externo, int iteraciones, unsigned char* bloque) {
    Estado u = Leer(bloque), t = u;
    for (int i = 1; i < iteraciones; ++i) {
        u = Hmac2(interno, externo, u);
        t.abcd = _mm_xor_si128(t.abcd, u.abcd);
        t.e = _mm_xor_si128(t.e, u.e);
    }
    Escribir(t, bloque);
}

// Two blocks' rounds in one loop: each round of one waits on the one before it,
// so the other's fills the processor's idle cycles, and the pair takes little
// longer than one block alone, on this thread.
ZRT_SHA void RondasSha(const Estado& interno, const Estado& externo, int iteraciones, unsigned char* a,
                       unsigned char* b) {
    Estado ua = Leer(a), ta = ua, ub = Leer(b), tb = ub;
    for (int i = 1; i < iteraciones; ++i) {
        ua = Hmac2(interno, externo, ua);
        ub = Hmac2(interno, externo, ub);
        ta.abcd = _mm_xor_si128(ta.abcd, ua.abcd);
        ta.e = _mm_xor_si128(ta.e, ua.e);
        tb.abcd = _mm_xor_si128(tb.abcd, ub.abcd);
        tb.e = _mm_xor_si128(tb.e, ub.e);
    }
    Escribir(ta, a);
    Escribir(tb, b);
}

void Escribir(const Estado& s, unsigned char* destino) {
    alignas(16) quint32 abcd[4], e[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(abcd), s.abcd);
    _mm_store_si128(reinterpret_cast<__m128i*>(e), s.e);
    const quint32 h[5] = {abcd[3], abcd[2], abcd[1], abcd[0], e[3]};
    for (int i = 0; i < 5; ++i) {
        destino[4 * i] = static_cast<unsigned char>(h[i] >> 24);
        destino[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
        destino[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
        destino[4 * i + 3] = static_cast<unsigned char>(h[i]);
    }
    explicit_bzero(abcd, sizeof abcd);
    explicit_bzero(e, sizeof e);
}

// One compression of a 64-byte block as it stands in memory.
ZRT_SHA Estado ComprimirBytes(const Estado& s, const unsigned char* p) {
    const __m128i orden = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i m[4];
    for (int i = 0; i < 4; ++i)
        m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i)), orden);
    return Comprimir(s, m, std::make_integer_sequence<int, 20>{});
}

ZRT_SHA Estado EstadoInicial() {
    return {_mm_set_epi32(0x67452301, int(0xefcdab89u), int(0x98badcfeu), 0x10325476), _mm_set_epi32(int(0xc3d2e1f0u), 0, 0, 0)};
}

// The digest of `n` bytes that follow `previos` bytes already compressed into `s`.
ZRT_SHA void Sha1(Estado s, quint64 previos, const unsigned char* datos, size_t n, unsigned char* digesto) {
    const quint64 bits = (previos + n) * 8;
    for (; n >= SHA_CBLOCK; datos += SHA_CBLOCK, n -= SHA_CBLOCK) s = ComprimirBytes(s, datos);
    unsigned char cola[2 * SHA_CBLOCK] = {};
    std::memcpy(cola, datos, n);
    cola[n] = 0x80;
    const size_t largo = n + 9 <= SHA_CBLOCK ? SHA_CBLOCK : 2 * SHA_CBLOCK;
    for (int i = 0; i < 8; ++i) cola[largo - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    for (size_t i = 0; i < largo; i += SHA_CBLOCK) s = ComprimirBytes(s, cola + i);
    Escribir(s, digesto);
    explicit_bzero(cola, sizeof cola);
}

// The whole derivation with the instructions alone: the start of a program
// that derives its key on a thread does not wait on the crypto library's load.
ZRT_SHA void DerivarSha(const QByteArray& clave, const QByteArray& sal, int iteraciones, int bloques,
                        unsigned char* salida) {
    unsigned char k[SHA_CBLOCK] = {}, relleno[SHA_CBLOCK], u[SHA_DIGEST_LENGTH];
    const auto* c = reinterpret_cast<const unsigned char*>(clave.constData());
    if (clave.size() > SHA_CBLOCK)
        Sha1(EstadoInicial(), 0, c, size_t(clave.size()), k);
    else
        std::memcpy(k, c, size_t(clave.size()));
    for (int i = 0; i < SHA_CBLOCK; ++i) relleno[i] = k[i] ^ 0x36;
    const Estado interno = ComprimirBytes(EstadoInicial(), relleno);
    for (int i = 0; i < SHA_CBLOCK; ++i) relleno[i] = k[i] ^ 0x5c;
    const Estado externo = ComprimirBytes(EstadoInicial(), relleno);
    QByteArray mensaje = sal + QByteArray(4, '\0');
    for (int b = 1; b <= bloques; ++b) {
        // U1 = HMAC(salt || the block's number, big-endian).
        for (int i = 0; i < 4; ++i) mensaje[sal.size() + i] = char(quint32(b) >> (24 - 8 * i));
        Sha1(interno, SHA_CBLOCK, reinterpret_cast<const unsigned char*>(mensaje.constData()), size_t(mensaje.size()), u);
        Sha1(externo, SHA_CBLOCK, u, sizeof u, salida + size_t(b - 1) * SHA_DIGEST_LENGTH);
    }
    const auto bloque = [salida](int b) { return salida + size_t(b - 1) * SHA_DIGEST_LENGTH; };
    int b = 1;
    for (; b + 1 <= bloques; b += 2) RondasSha(interno, externo, iteraciones, bloque(b), bloque(b + 1));
    if (b == bloques) RondasSha(interno, externo, iteraciones, bloque(b));
    explicit_bzero(k, sizeof k);
    explicit_bzero(relleno, sizeof relleno);
    explicit_bzero(u, sizeof u);
}
#endif

// One key, computed once by whoever needs it first: the background thread it
// was given to, or an open that cannot wait for that thread (the open may be
// the task ahead of it there); a second caller waits for the first.
struct Calculo {
    std::once_flag una;
    std::function<QByteArray()> derivar;
    QByteArray llave;
    std::exception_ptr error;

    QByteArray Obtener() {
        std::call_once(una, [this] {
            try {
                llave = derivar();
            } catch (...) {
                error = std::current_exception();
            }
        });
        if (error) std::rethrow_exception(error);
        return llave;
    }
};

// Derivations done or under way in this process, by password and salt.
struct Derivacion {
    QByteArray clave, sal;
    int iteraciones;
    std::shared_ptr<Calculo> calculo;
};

std::mutex& Cerrojo() {
    static std::mutex m;
    return m;
}
std::vector<Derivacion>& Derivaciones();

// A child of fork() has none of the parent's other threads: a derivation under
// way there would never finish, so the child starts with an empty list (the
// parent's entries are left alone, not destroyed, as their threads are not its own).
void AntesDeBifurcar() { Cerrojo().lock(); }
void DespuesEnPadre() { Cerrojo().unlock(); }
void DespuesEnHijo() {
    new std::vector<Derivacion>(std::move(Derivaciones()));
    Derivaciones().clear();
    Cerrojo().unlock();
}

std::vector<Derivacion>& Derivaciones() {
    static std::vector<Derivacion>* d = [] {
        pthread_atfork(AntesDeBifurcar, DespuesEnPadre, DespuesEnHijo);
        return new std::vector<Derivacion>;
    }();
    return *d;
}

std::shared_ptr<Calculo> Derivar(const QByteArray& clave, const QByteArray& sal, int iteraciones, bool ahora) {
    std::unique_lock<std::mutex> l(Cerrojo());
    auto& lista = Derivaciones();
    for (const Derivacion& d : lista)
        if (d.iteraciones == iteraciones && d.sal == sal && d.clave == clave) return d.calculo;
    if (lista.size() >= 8) lista.erase(lista.begin());
    // The caller that asks first computes it; `ahora`: it is also given to the
    // layer's background thread (or computed here, now, when no thread can be
    // started), once the list is let go: the thread's own lock is never taken under this one.
    auto c = std::make_shared<Calculo>();
    c->derivar = [clave, sal, iteraciones] {
        return BDInterno::Pbkdf2HmacSha1(clave, sal, iteraciones, BDInterno::kLargoLlave);
    };
    lista.push_back({clave, sal, iteraciones, c});
    l.unlock();
    if (ahora) BDInterno::EnSegundoPlano([c] { (void)c->Obtener(); });
    return c;
}

// The salt at the start of an encrypted file; empty for a plain one, a file
// too short to hold a page, or one that cannot be read.
QByteArray SalDelArchivo(const QString& rutaAbsoluta) {
    QFile f(rutaAbsoluta);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || f.size() < BDInterno::kPagina) return {};
    const QByteArray sal = f.read(BDInterno::kLargoSal);
    if (sal.size() != BDInterno::kLargoSal || sal == QByteArray("SQLite format 3\0", 16)) return {};
    return sal;
}
}   // namespace

QByteArray BDInterno::Pbkdf2HmacSha1(const QByteArray& clave, const QByteArray& sal, int iteraciones, int largo) {
    const int bloques = (largo + SHA_DIGEST_LENGTH - 1) / SHA_DIGEST_LENGTH;
    std::vector<unsigned char> salida(size_t(bloques) * SHA_DIGEST_LENGTH);
    const auto bloque = [&](int b) { return &salida[size_t(b - 1) * SHA_DIGEST_LENGTH]; };
    const auto resultado = [&] {
        const QByteArray r(reinterpret_cast<const char*>(salida.data()), largo);
        explicit_bzero(salida.data(), salida.size());
        return r;
    };
#ifdef ZRT_SHA_NI
    static const bool sha = HaySha();
    if (sha) {
        // Two blocks in one loop take about what a thread for each takes, and
        // spare a thread's start and its competing with the program's own
        // start-up: the blocks go two by two on this thread.
        DerivarSha(clave, sal, iteraciones, bloques, salida.data());
        return resultado();
    }
#endif
    const Hmac h(clave);
    const auto calcular = [&](int b) { Bloque(h, sal, quint32(b), iteraciones, bloque(b)); };
    // The blocks do not depend on one another: all but the first on threads of their own.
    std::vector<std::thread> hilos;
    int b = 2;
    try {
        for (; b <= bloques; ++b) hilos.emplace_back(calcular, b);
    } catch (const std::system_error&) {
        for (; b <= bloques; ++b) calcular(b);
    }
    calcular(1);
    for (std::thread& t : hilos) t.join();
    return resultado();
}

QByteArray BDInterno::LlaveDerivada(const QString& clave, const QByteArray& sal) {
    return Derivar(clave.toUtf8(), sal, kIteraciones, false)->Obtener();
}

namespace {
// What the crypto library loads on its first use: its configuration and the
// algorithms the open asks it for (the page cipher, the HMAC, its key's rounds).
void PrepararBibliotecaCriptografica() {
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG | OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS,
                        nullptr);
    unsigned char k[BDInterno::kLargoLlave] = {}, iv[16] = {}, x[BDInterno::kLargoLlave];
    PKCS5_PBKDF2_HMAC_SHA1("", 0, iv, sizeof iv, 2, sizeof x, x);
    if (EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new()) {
        EVP_DecryptInit_ex(c, EVP_aes_256_cbc(), nullptr, k, iv);
        EVP_CIPHER_CTX_free(c);
    }
    unsigned char r;
    RAND_bytes(&r, 1);
}
}   // namespace

void BDInterno::AnticiparLlave(const QString& rutaAbsoluta, const QString& clave) {
    if (clave.isEmpty()) return;
    const QByteArray sal = SalDelArchivo(rutaAbsoluta);
    if (sal.isEmpty()) return;
    Derivar(clave.toUtf8(), sal, kIteraciones, true);
}

void BDInterno::AnticiparBibliotecaCriptografica() {
    // Beside the derivation, which needs no library: the open then finds the
    // library loaded and its algorithms ready, or waits less for them.
    static std::once_flag una;
    std::call_once(una, [] { AParte(PrepararBibliotecaCriptografica); });
}

QByteArray BDInterno::ClaveParaAbrir(const QString& rutaAbsoluta, const QString& clave) {
    if (clave.isEmpty()) return {};
    const QByteArray sal = SalDelArchivo(rutaAbsoluta);
    // Nothing to derive from: the library gets the password and answers as it does.
    if (sal.isEmpty()) return clave.toUtf8();
    return "x'" + LlaveDerivada(clave, sal).toHex() + "'";
}

void BDInterno::Llavear(sqlite3* db, const QString& rutaAbsoluta, const QString& clave) {
    QByteArray k = ClaveParaAbrir(rutaAbsoluta, clave);
    if (k.isEmpty()) return;
    sqlite3_key(db, k.constData(), int(k.size()));
    OPENSSL_cleanse(k.data(), size_t(k.size()));
}
