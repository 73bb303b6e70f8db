#include "core/referencia/Campestra.h"

#include <QDir>
#include <QFileInfo>

#include "core/referencia/ArchivoTransferencia.h"
#include "platform/db/ErroresBD.h"
#include "platform/ui/Dialogos.h"

Importe SumaCampestra(const QString& carpeta, const ColumnasCampestra& c, const QString& cuit, int mes,
                      const QString& anio, Importe porcentaje) {
    if (carpeta.trimmed().isEmpty())
        return {};
    const auto archivo = ArchivoTransferencia::Abrir(QDir(carpeta).filePath(QString::fromLatin1(ArchivoCampestra)));
    int iMes = -1, iAnio = -1, iCuit = -1, iImporte = -1;
    Importe suma;
    archivo->Recorrer(
        c.tabla,
        [&](const TablaTransferida& t) {
            const auto indice = [&t](const QString& nombre) {
                const int i = t.Columna(nombre);
                if (i < 0)
                    throw ExcepcionBD(ErrBD::ElementoNoEncontrado,
                                      QStringLiteral("Falta la columna %1 en %2.").arg(nombre, t.campos.join(u',')));
                return i;
            };
            iMes = indice(QStringLiteral("MESPF"));
            iAnio = indice(QStringLiteral("AÑOPF"));
            iCuit = indice(c.cuit);
            iImporte = indice(c.importe);
        },
        [&](const QVariantList& fila) {
            const auto texto = [&fila](int i) { return fila.value(i).toString().trimmed(); };
            if (texto(iMes) != QString::number(mes) || texto(iAnio) != anio.trimmed() || texto(iCuit) != cuit)
                return;
            suma += Importe::Porcentaje(Importe::DesdeValor(fila.value(iImporte)), porcentaje).Redondeado(2);
        });
    return suma;
}

Importe ProponerDesdeCampestra(const QString& carpeta, const QString& titulo, const std::function<Importe()>& lectura) {
    try {
        return lectura();
    } catch (const ExcepcionBD& e) {
        // The user is told what to mend, in words, whatever the reader's own error text.
        QString motivo;
        if (!QFileInfo(QDir(carpeta).filePath(QString::fromLatin1(ArchivoCampestra))).isFile())
            motivo = QStringLiteral("el archivo no existe");
        else if (e.numero() == ErrBD::ClaveIncorrecta)
            motivo = QStringLiteral("su contraseña fue rechazada");
        else
            motivo = QStringLiteral("el archivo está dañado o no se puede leer");
        MsgBox(QStringLiteral("No se pudo leer %1 en %2: %3.")
                   .arg(QString::fromLatin1(ArchivoCampestra), QDir::toNativeSeparators(carpeta), motivo),
               Botones::Aceptar, Icono::Informacion, titulo);
        return {};
    }
}
