#pragma once
// Reload of the reference tables from the transfer database into the open
// database. Each table is replaced inside its own transaction, so a table that
// fails keeps its old rows; columns are matched by name.
#include <QString>
#include <QStringList>
#include <functional>

class ArchivoTransferencia;
class BaseDatos;
class ExcepcionBD;

class RecargaReferencia {
public:
    // Tables 1 to 12 keep their structure; ValVehic (13) is rebuilt whole.
    static const QStringList& Tablas();

    // Reloads into `bd` (the open database).
    RecargaReferencia(ArchivoTransferencia& archivo, BaseDatos& bd) : archivo_(archivo), bd_(bd) {}

    // Progress value reached (the table's number).
    std::function<void(int)> alAvanzar;
    // A failure while reloading `tabla` in `operacion` ("ProcesoMDB", "ImportarValVehic"),
    // asked after the table's transaction was rolled back: return true to run
    // the table again, false to abandon it.
    std::function<bool(const ExcepcionBD&, const QString& tabla, const QString& operacion)> alFallar;

    // Every table the file holds, in order; returns the tables that could not be reloaded.
    QStringList Ejecutar();
    // The tables of the list the file lacks (after Ejecutar); they were left untouched.
    const QStringList& Ausentes() const { return ausentes_; }
    // The end message: the closing text, then the tables not reloaded and those the file lacks.
    static QString MensajeFinal(const QStringList& fallidas, const QStringList& ausentes);

    bool ExisteTablaTransferencia(const QString& tabla);
    bool ProcesoMDB(const QString& tabla, int valor);
    bool ImportarValVehic(int valor);

    // The program's table that receives a transfer table ("Impuestos" goes into "Impuesto").
    static QString TablaDestino(BaseDatos& bd, const QString& tabla);

private:
    // The file's name for a listed table ("Impuestos" may come as "Impuesto"); empty when it lacks it.
    QString NombreEnArchivo(const QString& tabla);
    bool Reintentar(const ExcepcionBD& e, const QString& tabla, const QString& operacion);
    ArchivoTransferencia& archivo_;
    BaseDatos& bd_;
    QStringList ausentes_;
};
