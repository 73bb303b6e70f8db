#include "core/ayudantes/Periodos.h"

#include "core/ayudantes/Digitos.h"
#include "platform/ui/CajaFecha.h"
#include "platform/ui/Dialogos.h"

#include <QDate>
#include <limits>

qint32 ArmarPeriodo(const QString& anio, const QString& mes) {
    const QString a = anio.trimmed(), m = mes.trimmed();
    if (!SoloDigitos(a) || !SoloDigitos(m) || a.size() > 9 || m.size() > 9)
        return 0;
    const int nm = m.toInt();
    if (nm > 12)
        return 0;
    bool ok = false;
    const qint64 p = (a + QStringLiteral("%1").arg(nm, 2, 10, QLatin1Char('0'))).toLongLong(&ok);
    if (!ok || p > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(p);
}

QString FormatearPeriodo(qint32 periodoMMAAAA) {
    if (periodoMMAAAA == 0)
        return {};
    return QStringLiteral("%1/%2").arg(periodoMMAAAA / 10000, 2, 10, QLatin1Char('0')).arg(periodoMMAAAA % 10000);
}

std::optional<QString> ruqBetween(const QString& periodoTexto) {
    const int numero = 60000;
    const QString descripcion = QStringLiteral("Error calculando expresión BETWEEN de SQL.");
    const QString mm = periodoTexto.left(2), aaaa = periodoTexto.mid(3);
    if (periodoTexto.size() == 7 && periodoTexto[2] == QLatin1Char('/') && SoloDigitos(mm) && SoloDigitos(aaaa)) {
        const QDate primero(aaaa.toInt(), mm.toInt(), 1);
        if (primero.isValid()) {
            const QDate ultimo = primero.addMonths(1).addDays(-1);
            return QStringLiteral("BETWEEN '%1' AND '%2'")
                .arg(primero.toString(QStringLiteral("yyyy-MM-dd")), ultimo.toString(QStringLiteral("yyyy-MM-dd")));
        }
    }
    MsgBox(QStringLiteral("Error número:") + QString::number(numero) + QChar('\r') + descripcion + QChar('\r') +
               QStringLiteral("«ruqBetween»"),
           Botones::Aceptar, Icono::Critico, QStringLiteral("Atención"));
    return std::nullopt;
}

std::pair<QString, QString> LimitesMes(int anio, int mes) {
    const QDate primero(anio, mes, 1);
    if (!primero.isValid())
        return {};
    return {primero.toString(Qt::ISODate), primero.addMonths(1).toString(Qt::ISODate)};
}

bool FechaValidaOVacia(const CajaFecha& caja) {
    return caja.esValidaOVacia();
}

bool FechaValidaOVacia(const QString& texto) {
    // A masked date box left blank shows only its separators and prompts ("__/__/____").
    QString resto = texto;
    resto.remove(QLatin1Char('_')).remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    return resto.isEmpty() || LeerFecha(texto).isValid();
}
