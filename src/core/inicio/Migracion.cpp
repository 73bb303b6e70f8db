#include "core/inicio/Migracion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "core/Globales.h"
#include "core/inicio/Claves.h"
#include "core/inicio/Estructura.h"
#include "core/inicio/Inicio.h"
#include "core/inicio/Mantenimiento.h"
#include "platform/db/ArchivosSeguros.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Sistema.h"

namespace {
const QString kNueva = QStringLiteral("nueva");   // alias of the attached working copy

// Engine number for a copy whose two tables do not hold the same columns.
constexpr long kColumnasDistintas = 3346;
// The runtime's number for a failed file operation.
constexpr long kAccesoArchivo = 75;

bool ExisteTablaNueva(BaseDatos& bd, const QString& tabla) {
    return !bd.Consultar(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                        "AND lower(name) = lower(?)")
                             .arg(kNueva),
                         {tabla})
                .vacio();
}

QStringList Menos(const QStringList& a, const QStringList& b) {
    QSet<QString> enB;
    for (const QString& x : b)
        enB.insert(x.toLower());
    QStringList r;
    for (const QString& x : a)
        if (!enB.contains(x.toLower()))
            r.append(x);
    return r;
}

// Copies every row of the user's table into the working copy, column by name.
// A column the new file adds takes its default there; a column only the
// user's table holds would lose data, so it stops the migration (nothing is
// dropped silently). `omitidas` are columns the new file no longer has.
long CopiarTabla(BaseDatos& bd, const QString& tabla, const QStringList& omitidas = {}) {
    const QStringList usuario = Menos(ColumnasDe(bd, QStringLiteral("main"), tabla), omitidas);
    const QStringList nueva = ColumnasDe(bd, kNueva, tabla);
    if (nueva.isEmpty())
        throw ExcepcionBD(ErrBD::TablaNoExiste, DescripcionErrorBD(ErrBD::TablaNoExiste, tabla));
    const QStringList faltanNueva = Menos(usuario, nueva);
    if (!faltanNueva.isEmpty())
        throw ExcepcionBD(kColumnasDistintas,
                          QStringLiteral("Las columnas de la tabla %1 no coinciden con las de la base nueva. "
                                         "Faltan en la base nueva: %2.")
                              .arg(tabla, faltanNueva.join(QStringLiteral(", "))));
    QStringList cols;
    for (const QString& c : usuario)
        cols.append(CitarIdentificador(c));
    const QString lista = cols.join(QStringLiteral(", "));
    bd.Ejecutar(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM main.%2").arg(kNueva, CitarIdentificador(tabla), lista));
    return bd.RecordsAffected();
}

void CopiarSiExiste(BaseDatos& bd, const QStringList& tablas) {
    for (const QString& t : tablas)
        if (bd.ExisteTabla(t))
            CopiarTabla(bd, t);
}

// A table the program makes itself ("CREATE TABLE name ...") made in the working copy.
void CrearEnNueva(BaseDatos& bd, const char* crear) {
    const QString sql = QString::fromLatin1(crear);
    const QString inicio = QStringLiteral("CREATE TABLE ");
    bd.Ejecutar(inicio + kNueva + QLatin1Char('.') + sql.mid(inicio.size()));
}

// The user's tables into the working copy; one transaction, so a failure
// leaves the copy as unusable as it is (it is deleted) and the user's file untouched.
void CopiarDatos(BaseDatos& bd) {
    Transaccion t(bd);
    CopiarTabla(bd, QStringLiteral("0719Con"));
    PuntoDeParada("migracion: primera tabla copiada");
    CopiarTabla(bd, QStringLiteral("0719ParAgen"));
    // The two columns the new file dropped are left out of the copy, never
    // dropped from the user's own table.
    CopiarTabla(bd, QStringLiteral("0719Bol"), {QStringLiteral("nRecargo"), QStringLiteral("nGastoAdm")});
    // The declared lines go with their returns, even into a shipped file older than their table.
    if (!ExisteTablaNueva(bd, QStringLiteral("0719BolDet")))
        CrearEnNueva(bd, kCrearRenglonesDeclarados);
    CopiarSiExiste(bd, {QStringLiteral("0719BolDet")});
    // Perceptions that already repeat a voucher still move; the new file's key
    // is made again only over rows that allow it.
    bd.Ejecutar(QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(kNueva, QString::fromLatin1(kClavePercepciones)));
    CopiarSiExiste(bd, {QStringLiteral("0719Det"), QStringLiteral("0719PagCta"), QStringLiteral("0719Pagos"),
                        QStringLiteral("0719Percep"), QStringLiteral("0719Reten")});
    CrearClavePercepciones(bd, kNueva);

    if (!ExisteTablaNueva(bd, QStringLiteral("ULTRET")))
        CrearEnNueva(bd, kCrearUltRet);
    long copiadas = 0;
    if (bd.ExisteTabla(QStringLiteral("UltRet")))
        copiadas = CopiarTabla(bd, QStringLiteral("ULTRET"));
    if (copiadas == 0) {
        // Per agent and branch the highest correlative: a certificate number is
        // branch * 1,000,000 + correlative (its eight-digit form "BBCCCCCC").
        bd.Ejecutar(QStringLiteral("INSERT INTO %1.ULTRET (nCuit, nSucursal, nCorrela) "
                                   "SELECT nCuit, CAST(nRet AS INTEGER) / 1000000, "
                                   "MAX(CAST(nRet AS INTEGER) % 1000000) "
                                   "FROM %1.[0719Reten] WHERE nRet IS NOT NULL "
                                   "GROUP BY nCuit, CAST(nRet AS INTEGER) / 1000000")
                        .arg(kNueva));
    }
    CopiarSiExiste(bd, {QStringLiteral("InicioActiv"), QStringLiteral("ContSocio"),
                        QStringLiteral("ContribImpuesto"), QStringLiteral("0719ReP"), QStringLiteral("DDJJSell"),
                        QStringLiteral("DJSelRen"), QStringLiteral("SellAuto"), QStringLiteral("SellEscr"),
                        QStringLiteral("SellVros")});
    t.Confirmar();
}

}  // namespace

void MigrarBaseDatos(const std::function<void(const QString&)>& accion) {
    accion(QStringLiteral("Actualizando..."));
    const QDir programa(CarpetaPrograma());
    RutaBaseDatos() = RutaSinMayusculas(programa.filePath(QStringLiteral("ZRT-VELTA.mdb")));
    const QString plantilla = RutaSinMayusculas(programa.filePath(QStringLiteral("ZRT-VEVED.mdb")));
    const QString copia = programa.filePath(QStringLiteral("ZRT-VEVED.mig"));
    const QString respaldo = programa.filePath(QStringLiteral("BD.OLD"));

    CambiarClaveBase(RutaBaseDatos(), ClaveBaseDatosAnterior(), ClaveBaseDatos());

    // The exclusive open comes before any file is touched: a second copy of the
    // program started meanwhile is refused (3045) and never deletes our working copy.
    if (BD().EstaAbierta())
        BD().Cerrar();
    BD().Abrir(RutaBaseDatos(), ClaveBaseDatos(), ModoApertura::Exclusivo);
    try {
        // The shipped file stays as it came until the swap: a failed attempt is tried again next start.
        BorrarConDiario(copia);
        // What a kill during an earlier try's commit over the two files left:
        // the copy's journal, which named it, is gone with the copy.
        QuitarSuperDiarios(RutaBaseDatos());
        if (!QFile::copy(plantilla, copia))
            throw ExcepcionBD(kAccesoArchivo, QStringLiteral("No se pudo copiar el archivo %1.").arg(plantilla));
        PuntoDeParada("migracion: copia hecha");
        BD().Adjuntar(copia, kNueva, ClaveBaseDatos());
        CopiarDatos(BD());
        BD().Separar(kNueva);
        PuntoDeParada("migracion: datos copiados");

        // There is never a moment without a complete "ZRT-VELTA.mdb": the user's
        // file gets its second name first, then the filled copy replaces it in one
        // step. The exclusive hold lasts until both names are in place.
        const QString viejo = RutaSinMayusculas(respaldo);
        DuplicarArchivo(RutaBaseDatos(), respaldo);
        if (viejo != respaldo)
            QFile::remove(viejo);   // an older backup in another letter case
        PuntoDeParada("migracion: respaldo hecho");
        ReemplazarArchivo(copia, RutaBaseDatos());
        PuntoDeParada("migracion: base reemplazada");
    } catch (...) {
        BD().Cerrar();
        BorrarConDiario(copia);
        throw;
    }
    BorrarConDiario(copia);
    QFile::remove(plantilla);   // used up: the next start opens the migrated file
    BD().Cerrar();
    PuntoDeParada("migracion: plantilla borrada");

    AbrirBaseDatos(false);
    ActualizarNombresCalle();
    accion(QStringLiteral("Compactando..."));
    CompactarBaseDatos();
    BD().Cerrar();
}

void ActualizarNombresCalle() {
    const Registros codigos =
        BD().Consultar(QStringLiteral("SELECT DISTINCT nCodCalle FROM [0719Con] WHERE nCodCalle IS NOT NULL"));
    Transaccion t(BD());
    for (int i = 0; i < codigos.cantidad(); ++i) {
        const QVariant codigo = codigos.valor(i, 0);
        const Registros calle =
            BD().Consultar(QStringLiteral("SELECT CNomCalle FROM [0719call] WHERE nCodCalle = ?"), {codigo});
        if (calle.vacio())
            continue;
        BD().Ejecutar(QStringLiteral("UPDATE [0719Con] SET CNomCalle = ? WHERE nCodCalle = ?"),
                      {calle.valor(0, 0), codigo});
    }
    t.Confirmar();
}
