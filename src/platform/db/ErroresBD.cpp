/*
 * Turns SQLite failures into the desktop engine's numbered errors with their Spanish texts, and
 * carries one or more such errors as an exception. TraducirErrorSqlite tries these in order: the
 * primary result code, the unreadable-schema message, a trigger's refusal, then the message
 * patterns, whose last capture fills the '|' of the text DescripcionErrorBD looks up. Constraint
 * failures that no pattern names become a duplicate key, and everything else becomes the general
 * error. ExcepcionBD builds its what() text once, in each constructor, from its whole list.
 */
#include "platform/db/ErroresBD.h"

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QHash>
#include <QRegularExpression>

ExcepcionBD::ExcepcionBD(QList<ErrorBD> errores) : errores_(std::move(errores)) { armarWhat(); }

ExcepcionBD::ExcepcionBD(long numero, const QString& descripcion)
    : errores_({ErrorBD{numero, descripcion}}) {
    armarWhat();
}

// Joins every error as "number: description" with "; " between them, so {3022, "A"} and {3000,
// "B"} give "3022: A; 3000: B". An empty list gives an empty text. The text is kept in a member so
// the pointer what() returns lives as long as the exception.
void ExcepcionBD::armarWhat() {
    QStringList partes;
    for (const auto& e : errores_)
        partes << QStringLiteral("%1: %2").arg(e.numero).arg(e.descripcion);
    what_ = partes.join(QStringLiteral("; ")).toStdString();
}

namespace {
struct Descripcion {
    long numero;
    const char* texto;   // UTF-8; '|' stands for the object named by the failure
};

// Texts as the engine's Spanish edition words them.
const Descripcion kDescripciones[] = {
    {ErrBD::ErrorGeneral, "Error del motor de base de datos: |"},
    {ErrBD::TablaYaExiste, "La tabla '|' ya existe."},
    {ErrBD::SinAgregarNiEditar, "Actualizar o CancelarActualización sin AgregarNuevo o Editar."},
    {ErrBD::SinRegistroActual, "No hay ningún registro activo."},
    {ErrBD::ClaveDuplicada,
     "Los cambios solicitados en la tabla no se realizaron correctamente porque crearían valores "
     "duplicados en el índice, clave principal o relación."},
    {ErrBD::ArchivoNoEncontrado, "No se pudo encontrar el archivo '|'."},
    {ErrBD::DiscoLleno, "No hay espacio suficiente en el disco."},
    {ErrBD::SoloLectura, "No se puede actualizar. La base de datos o el objeto es de sólo lectura."},
    {ErrBD::ClaveIncorrecta, "La contraseña no es válida."},
    {ErrBD::ErrorDisco, "Error de disco o de red."},
    {ErrBD::ArchivoEnUsoExclusivo, "No se pudo usar '|'; el archivo ya está en uso."},
    {ErrBD::ArchivoDaniado,
     "No se reconoce el formato de la base de datos '|'. El archivo puede estar dañado."},
    {ErrBD::NoSePuedeAbrir, "No se puede abrir el archivo '|'."},
    {ErrBD::ErrorSintaxis, "Error de sintaxis en la expresión de consulta '|'."},
    {ErrBD::TablaNoExiste, "No se encuentra la tabla o consulta de entrada '|'."},
    {ErrBD::BloqueadoActualizacion, "No se pudo guardar; bloqueado actualmente por otro usuario."},
    {ErrBD::CambiadoPorOtroUsuario,
     "Se detuvo el proceso porque usted y otro usuario están intentando cambiar los mismos datos al "
     "mismo tiempo."},
    {ErrBD::BloqueadoEscritura, "No se pudo actualizar; bloqueado actualmente por otro usuario."},
    {ErrBD::ElementoNoEncontrado, "No se encontró el elemento '|' en esta colección."},
    {ErrBD::CampoRequerido, "El campo '|' no puede contener un valor nulo."},
    {ErrBD::ReglaValidacion, "Uno o más valores no están permitidos por la regla de validación '|'."},
    {ErrBD::ArchivoEnUso, "La base de datos '|' ya está abierta en modo exclusivo por otro usuario."},
    {ErrBD::IndiceYaExiste, "El índice '|' ya existe."},
    {ErrBD::CampoYaExiste, "El campo '|' ya existe."},
    {ErrBD::CampoNoExiste, "El campo '|' no existe."},
    {ErrBD::SinTransaccion, "Ha intentado confirmar o deshacer una transacción sin haberla iniciado."},
    {ErrBD::FaltanParametros, "Pocos parámetros. Se esperaba |."},
    {ErrBD::BaseYaExiste, "La base de datos '|' ya existe."},
    {ErrBD::TipoNoValido, "No coinciden los tipos de datos en la expresión de criterios: |"},
};

// SQLite message patterns with the number they stand for; the first capture
// is the object named in the description. Checked in order.
struct Patron {
    const char* expresion;
    long numero;
};
// Checked top to bottom and the first match wins. The detail is the last capture, so "table
// Clientes has no column named Zona" gives 3381 with detail "Zona", not the table.
const Patron kPatrones[] = {
    {R"x(^no such table: (?:main\.)?(.+)$)x", ErrBD::TablaNoExiste},
    {R"x(^no such view: (?:main\.)?(.+)$)x", ErrBD::TablaNoExiste},
    {R"x(^no such column: (.+)$)x", ErrBD::CampoNoExiste},
    {R"x(^table (\S+) has no column named (.+)$)x", ErrBD::CampoNoExiste},
    {R"x(^duplicate column name: (.+)$)x", ErrBD::CampoYaExiste},
    {R"x(^(?:table|view) (.+) already exists$)x", ErrBD::TablaYaExiste},
    {R"x(^index (.+) already exists$)x", ErrBD::IndiceYaExiste},
    {R"x(^NOT NULL constraint failed: (.+)$)x", ErrBD::CampoRequerido},
    {R"x(^(?:UNIQUE|PRIMARY KEY) constraint failed: (.+)$)x", ErrBD::ClaveDuplicada},
    // A refused CHECK is a broken validation rule, not a duplicate key.
    {R"x(^CHECK constraint failed: (.+)$)x", ErrBD::ReglaValidacion},
    {R"x(^(?:near "(.*)": syntax error)$)x", ErrBD::ErrorSintaxis},
    {R"x(^(unrecognized token: .*)$)x", ErrBD::ErrorSintaxis},
    {R"x(^(incomplete input)$)x", ErrBD::ErrorSintaxis},
    {R"x(^(datatype mismatch)$)x", ErrBD::TipoNoValido},
};
}   // namespace

// Linear search in which the first entry with the number wins, and every '|' in its text becomes
// detalle. DescripcionErrorBD(3078, "Clientes") gives "No se encuentra la tabla o consulta de
// entrada 'Clientes'." A number with no entry, such as 1234, gives "Error 1234 del motor de base
// de datos."
QString DescripcionErrorBD(long numero, const QString& detalle) {
    for (const auto& d : kDescripciones)
        if (d.numero == numero) return QString::fromUtf8(d.texto).replace(QLatin1Char('|'), detalle);
    return QString::fromUtf8("Error %1 del motor de base de datos.").arg(numero);
}

// Only the start of the message is tested; whatever follows it is ignored.
bool EsquemaIlegible(const QString& mensaje) {
    return mensaje.startsWith(QLatin1String("malformed database schema"));
}

ErrorBD TraducirErrorSqlite(int codigo, const QString& mensaje, UsoSentencia uso) {
    const auto hecho = [](long n, const QString& detalle) { return ErrorBD{n, DescripcionErrorBD(n, detalle)}; };
    // Only the low byte, the primary result code, is switched on, so extended codes such as
    // SQLITE_IOERR_READ land in their family's case. These cases drop the message and give a fixed
    // text, except SQLITE_MISMATCH, whose message becomes the detail.
    switch (codigo & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // Busy and locked read the same to the user; the statement's use picks 3186 for a row
        // update and 3260 for anything else.
        return hecho(uso == UsoSentencia::ActualizarFila ? ErrBD::BloqueadoActualizacion : ErrBD::BloqueadoEscritura, {});
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return hecho(ErrBD::ArchivoDaniado, {});
    case SQLITE_FULL:
        return hecho(ErrBD::DiscoLleno, {});
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return hecho(ErrBD::SoloLectura, {});
    case SQLITE_IOERR:
        return hecho(ErrBD::ErrorDisco, {});
    case SQLITE_CANTOPEN:
        return hecho(ErrBD::NoSePuedeAbrir, {});
    case SQLITE_MISMATCH:
        return hecho(ErrBD::TipoNoValido, mensaje);
    default:
        break;
    }
    // Reached only for codes the switch did not claim; an unreadable sqlite_master is reported as
    // a damaged file (3049) rather than as a general error.
    if (EsquemaIlegible(mensaje)) return hecho(ErrBD::ArchivoDaniado, {});
    // A trigger's refusal is the trigger's own word, not a duplicate key:
    // its text goes to the user as the trigger wrote it.
    if (codigo == SQLITE_CONSTRAINT_TRIGGER) return ErrorBD{ErrBD::ErrorGeneral, mensaje};
    for (const auto& p : kPatrones) {
        // Each thread compiles each pattern once, on first use, keyed by the literal's address,
        // and thread_local keeps threads from sharing one hash.
        static thread_local QHash<const char*, QRegularExpression> cache;
        auto it = cache.find(p.expresion);
        if (it == cache.end()) it = cache.insert(p.expresion, QRegularExpression(QString::fromUtf8(p.expresion)));
        const auto m = it->match(mensaje);
        // lastCapturedIndex picks the last group that matched, so `near "FROM": syntax error`
        // gives 3075 with detail FROM.
        if (m.hasMatch()) return hecho(p.numero, m.captured(m.lastCapturedIndex()));
    }
    // Constraint failures no pattern named, a foreign key for instance, are reported as a
    // duplicate key. Here only the low byte is compared, while the trigger case above needed the
    // exact extended code.
    if ((codigo & 0xff) == SQLITE_CONSTRAINT) return hecho(ErrBD::ClaveDuplicada, mensaje);
    return hecho(ErrBD::ErrorGeneral, mensaje);
}
