#include "core/referencia/RecargaReferencia.h"

#include "core/ayudantes/AyudantesBD.h"
#include "core/referencia/ArchivoTransferencia.h"
#include "platform/db/BaseDatos.h"

namespace {

int IndiceSinMayusculas(const QStringList& lista, const QString& nombre) {
    for (int i = 0; i < lista.size(); ++i)
        if (lista.at(i).compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString ListaCampos(const QStringList& campos) {
    QString r;
    for (const QString& c : campos)
        r += (r.isEmpty() ? QString() : QStringLiteral(", ")) + CitarIdentificador(c);
    return r;
}

QString Insercion(const QString& tabla, const QStringList& campos) {
    QStringList marcas;
    for (int i = 0; i < campos.size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("INSERT INTO ") + CitarIdentificador(tabla) + QStringLiteral(" (") + ListaCampos(campos)
           + QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")");
}
}

QString RecargaReferencia::TablaDestino(BaseDatos& bd, const QString& tabla) {
    // The transfer file names the tax table in the plural; the program's table is "Impuesto".
    if (tabla.compare(QLatin1String("Impuestos"), Qt::CaseInsensitive) == 0 && !bd.ExisteTabla(tabla)
        && bd.ExisteTabla(QStringLiteral("Impuesto")))
        return QStringLiteral("Impuesto");
    return tabla;
}

const QStringList& RecargaReferencia::Tablas() {
    static const QStringList t{
        QStringLiteral("0719Loca"),      QStringLiteral("0719Call"),     QStringLiteral("0719Rub"),
        QStringLiteral("0719CalFis"),    QStringLiteral("0719Pref"),     QStringLiteral("0719Conceptos"),
        QStringLiteral("Categorias"),    QStringLiteral("DivisionCategorias"), QStringLiteral("Impuestos"),
        QStringLiteral("Producto"),      QStringLiteral("SellNat"),      QStringLiteral("SellClas"),
        QStringLiteral("ValVehic")};
    return t;
}

QString RecargaReferencia::NombreEnArchivo(const QString& tabla) {
    if (ExisteTablaTransferencia(tabla))
        return tabla;
    // The agency's files name the tax table either way.
    if (tabla == QLatin1String("Impuestos") && ExisteTablaTransferencia(QStringLiteral("Impuesto")))
        return QStringLiteral("Impuesto");
    return {};
}

QStringList RecargaReferencia::Ejecutar() {
    QStringList fallidas;
    ausentes_.clear();
    const QStringList& tablas = Tablas();
    for (int i = 0; i < tablas.size(); ++i) {
        const QString tabla = NombreEnArchivo(tablas.at(i));
        if (tabla.isEmpty()) {
            ausentes_ << tablas.at(i);   // left untouched, and said so at the end
            continue;
        }
        const bool bien = tabla == QLatin1String("ValVehic") ? ImportarValVehic(i + 1) : ProcesoMDB(tabla, i + 1);
        if (!bien)
            fallidas << tabla;
    }
    return fallidas;
}

QString RecargaReferencia::MensajeFinal(const QStringList& fallidas, const QStringList& ausentes) {
    QString texto = QStringLiteral("Proceso de IMPORTACION terminado.");
    // Tables that kept their old rows are named, never passed off as reloaded.
    if (!fallidas.isEmpty())
        texto += QStringLiteral("\rNo se pudieron actualizar: ") + fallidas.join(QStringLiteral(", "));
    if (!ausentes.isEmpty())
        texto += QStringLiteral("\rEl archivo de transferencia no tiene las tablas: ") + ausentes.join(QStringLiteral(", "));
    return texto;
}

bool RecargaReferencia::ExisteTablaTransferencia(const QString& tabla) {
    try {
        return archivo_.ExisteTabla(tabla);
    } catch (const ExcepcionBD& e) {
        // Only "not found" says the table is absent; other failures show when it is read.
        return e.numero() != ErrBD::ElementoNoEncontrado;
    }
}

bool RecargaReferencia::Reintentar(const ExcepcionBD& e, const QString& tabla, const QString& operacion) {
    return alFallar && alFallar(e, tabla, operacion);
}

bool RecargaReferencia::ProcesoMDB(const QString& tabla, int valor) {
    // The table is replaced in one transaction: a failed copy keeps its old rows.
    const bool bien = GrabarConReintento(
        bd_,
        [&] {
            // Rows go from the file into the table one at a time: the reload
            // holds one row, whatever the table's size.
            const QString destino = TablaDestino(bd_, tabla);
            QString sql;
            QList<int> origen;
            archivo_.Recorrer(
                tabla,
                [&](const TablaTransferida& t) {
                    const QStringList propios = bd_.Campos(destino);
                    // Columns by name: a file whose columns differ would put values in the wrong place.
                    QStringList faltan, sobran;
                    for (const QString& c : propios)
                        if (IndiceSinMayusculas(t.campos, c) < 0)
                            faltan << c;
                    for (const QString& c : t.campos)
                        if (IndiceSinMayusculas(propios, c) < 0)
                            sobran << c;
                    if (!faltan.isEmpty() || !sobran.isEmpty()) {
                        QString d = QStringLiteral("Los campos de la tabla %1 del archivo de transferencia no coinciden con los de la base de datos.").arg(tabla);
                        if (!faltan.isEmpty())
                            d += QStringLiteral("\rFaltan: ") + faltan.join(QStringLiteral(", "));
                        if (!sobran.isEmpty())
                            d += QStringLiteral("\rSobran: ") + sobran.join(QStringLiteral(", "));
                        throw ExcepcionBD(ErrBD::ElementoNoEncontrado, d);
                    }
                    origen.clear();
                    for (const QString& c : propios)
                        origen << t.Columna(c);
                    sql = Insercion(destino, propios);
                    bd_.Ejecutar(QStringLiteral("DELETE FROM ") + CitarIdentificador(destino));
                },
                [&](const QVariantList& fila) {
                    QVariantList valores;
                    valores.reserve(origen.size());
                    for (int i : origen)
                        valores << fila.value(i);
                    bd_.Ejecutar(sql, valores);
                });
        },
        [&](const ExcepcionBD& e) {
            return Reintentar(e, tabla, QStringLiteral("ProcesoMDB")) ? Reintento::Reintentar : Reintento::Abandonar;
        });
    if (bien && alAvanzar)
        alAvanzar(valor);
    return bien;
}

bool RecargaReferencia::ImportarValVehic(int valor) {
    const QString tabla = QStringLiteral("ValVehic");
    if (alAvanzar)
        alAvanzar(valor);
    // Drop and rebuild in one transaction: a failed copy keeps the old table.
    return GrabarConReintento(
        bd_,
        [&] {
            QString sql;
            archivo_.Recorrer(
                tabla,
                [&](const TablaTransferida& t) {
                    QStringList columnas;
                    // Every column is copied, so every one is read through Columna.
                    for (const QString& c : t.campos)
                        columnas << CitarIdentificador(c) + u' ' + t.tipos.at(t.Columna(c));
                    sql = Insercion(tabla, t.campos);
                    if (bd_.ExisteTabla(tabla))
                        bd_.Ejecutar(QStringLiteral("DROP TABLE ") + CitarIdentificador(tabla));
                    bd_.Ejecutar(QStringLiteral("CREATE TABLE ") + CitarIdentificador(tabla) + QStringLiteral(" (")
                                 + columnas.join(QStringLiteral(", ")) + QStringLiteral(")"));
                },
                [&](const QVariantList& fila) { bd_.Ejecutar(sql, fila); });
        },
        [&](const ExcepcionBD& e) {
            return Reintentar(e, tabla, QStringLiteral("ImportarValVehic")) ? Reintento::Reintentar
                                                                            : Reintento::Abandonar;
        });
}
