#pragma once
#include <QList>
#include <QString>
#include <exception>
#include <string>

// The desktop engine's error numbers, which the windows test.
namespace ErrBD {
constexpr long ArchivoNoEncontrado = 3024;
constexpr long ArchivoEnUsoExclusivo = 3045;
constexpr long ArchivoEnUso = 3356;
constexpr long ClaveIncorrecta = 3031;
constexpr long ArchivoDaniado = 3049;
constexpr long BloqueadoEscritura = 3260;
constexpr long BloqueadoActualizacion = 3186;
constexpr long CambiadoPorOtroUsuario = 3197;
constexpr long ClaveDuplicada = 3022;
constexpr long CampoYaExiste = 3380;
constexpr long CampoNoExiste = 3381;
constexpr long ElementoNoEncontrado = 3265;
constexpr long TablaNoExiste = 3078;
constexpr long ErrorSintaxis = 3075;
constexpr long ErrorGeneral = 3000;
constexpr long TablaYaExiste = 3010;
constexpr long SinAgregarNiEditar = 3020;
constexpr long SinRegistroActual = 3021;
constexpr long DiscoLleno = 3026;
constexpr long SoloLectura = 3027;
constexpr long ErrorDisco = 3043;
constexpr long NoSePuedeAbrir = 3051;
constexpr long CampoRequerido = 3314;
constexpr long ReglaValidacion = 3317;
constexpr long IndiceYaExiste = 3375;
constexpr long TipoNoValido = 3464;
constexpr long SinTransaccion = 3034;
constexpr long FaltanParametros = 3061;
constexpr long BaseYaExiste = 3204;
}

struct ErrorBD {
    long numero = 0;
    QString descripcion;   // Spanish, as shown to the user
};

class ExcepcionBD : public std::exception {
public:
    explicit ExcepcionBD(QList<ErrorBD> errores);
    ExcepcionBD(long numero, const QString& descripcion);
    long numero() const { return errores_.isEmpty() ? 0 : errores_.first().numero; }
    QString descripcion() const { return errores_.isEmpty() ? QString() : errores_.first().descripcion; }
    const QList<ErrorBD>& errores() const { return errores_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    void armarWhat();
    QList<ErrorBD> errores_;
    std::string what_;
};

// The one table that turns an SQLite failure into the engine's numbers.
// How the failed statement was used decides between the two lock numbers.
enum class UsoSentencia { General, ActualizarFila };
// codigo: SQLite extended result code; mensaje: sqlite3_errmsg text.
ErrorBD TraducirErrorSqlite(int codigo, const QString& mensaje, UsoSentencia uso = UsoSentencia::General);
// The engine's text for a structure (sqlite_master) it cannot parse: the file is damaged (3049).
bool EsquemaIlegible(const QString& mensaje);
// Spanish description of an engine number; '|' in it is replaced by detalle.
QString DescripcionErrorBD(long numero, const QString& detalle = {});
