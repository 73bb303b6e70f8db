#pragma once
// The diskette files' steps that touch the file system, without widgets: the
// lines written to a file, and the finished file copied over the target
// through a file beside it that is renamed at the end, so a failure half way
// leaves no half file and the previous target as it was. A failure comes back
// as the numbered file error the file-error box (ErrorDeDisco) knows.
//   if (auto f = EscribirLineas(temporal, lineas, [&](int i) { barra->setValue(i); })) ... f->numero
//   if (auto f = CopiarSobreDestino(temporal, "A:/Ret20-12345678-6032024.txt")) ...
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QFileDevice;
class QVariant;
class RegistroFijo;

// The file errors of the diskette windows, by their Windows run-time numbers.
namespace ErrDisco {
constexpr int ModoIncorrecto = 54;
constexpr int ArchivoAbierto = 55;
constexpr int ErrorES = 57;
constexpr int DiscoLleno = 61;
constexpr int FinDeArchivo = 62;
constexpr int NombreIncorrecto = 64;
constexpr int NoDisponible = 68;
constexpr int NoListo = 71;
constexpr int RutaNoEncontrada = 76;
}

struct FalloArchivo {
    int numero = 0;
    QString descripcion;
};

// The numbered error of a failed open, write or commit of a file at `ruta`:
// a missing folder is 76, no room 61, any other failure 57.
FalloArchivo FalloDe(const QFileDevice& archivo, const QString& ruta);

// Writes every line followed by CR LF into `ruta`, replacing its content;
// `progreso` gets each line's position counted from 0. Nothing on success.
std::optional<FalloArchivo> EscribirLineas(const QString& ruta, const QList<QByteArray>& lineas,
                                           const std::function<void(int)>& progreso = {});

// Copies `origen` to `destino`, replacing a file of that name only once the
// whole copy is written.
std::optional<FalloArchivo> CopiarSobreDestino(const QString& origen, const QString& destino);

// An amount (rounded to cents) as its whole part in 9 digits and its cents in
// 2, the two fields every diskette file gives an amount.
void MontoDisquete(RegistroFijo& r, const QVariant& valor, const QString& campo);

// In the chosen folder: the file's prefix, the CUIT as displayed with its
// hyphens, the period (month x 10000 + year) in six digits, ".txt".
QString NombreArchivoDisquete(const QString& carpeta, const QString& prefijo, const QString& cuitMostrado,
                              int periodoMMAAAA);
