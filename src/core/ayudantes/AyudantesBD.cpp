#include "core/ayudantes/AyudantesBD.h"

#include "core/Globales.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/ErroresBD.h"
#include "platform/ui/Dialogos.h"

#include <cmath>

namespace {

// An identifier given by the code, quoted for SQLite (names may begin with a digit).
// Anything else (already quoted, a join) goes as the code wrote it.
QString citar(const QString& nombre) {
    const QString n = nombre.trimmed();
    for (QChar c : n)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return n;
    return CitarIdentificador(n);
}

}  // namespace

bool ExisteTabla(BaseDatos& bd, const QString& nombre) {
    return bd.ExisteTabla(nombre);
}

bool ExisteTablaEn(BaseDatos& bd, const QString& nombre) {
    return bd.ExisteTabla(nombre);
}

void BorrarTabla(BaseDatos& bd, const QString& nombre) {
    if (ExisteTabla(bd, nombre))
        bd.Ejecutar(QStringLiteral("DROP TABLE ") + citar(nombre));
}

bool ExisteQuery(BaseDatos& bd, const QString& nombre) {
    return bd.ExisteQuery(nombre);
}

bool ruqBorraQuery(BaseDatos& bd, const QString& nombre) {
    return GrabarConReintento(
        bd,
        [&] {
            if (bd.ExisteQuery(nombre))
                bd.BorrarQuery(nombre);
        },
        PreguntarReintento({{}, QStringLiteral(" (ruqBorraQuery)"), {}}));
}

QString TextoDeValor(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // A CUIT kept as REAL must not come back as "20123456789.0".
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e15)
            return QString::number(static_cast<qlonglong>(d));
        QString t = QString::number(d, 'g', 15);
        t.replace(QLatin1Char('.'), SimboloDecimal());
        return t;
    }
    return v.toString();
}

QString BuscarValor(BaseDatos& bd, const QString& tabla, const QString& campo, const QString& condicion,
                    const QVariantList& parametros) {
    const QString sql = QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + citar(tabla) +
                        QStringLiteral(" WHERE ") + condicion;
    const Registros r = bd.Consultar(sql, parametros);
    if (r.vacio() || r.filas.first().isEmpty())
        return {};
    return TextoDeValor(r.valor(0, 0));
}

QString TextoErrorBD(const ExcepcionBD& e) {
    return QStringLiteral("Error Nº: %1\r%2").arg(e.numero()).arg(e.descripcion());
}

int ErrorDeBloqueo(long numeroError) {
    QString texto;
    Icono icono = Icono::Informacion;
    switch (numeroError) {
    case ErrBD::BloqueadoEscritura:
        texto = QStringLiteral("Imposible grabar en este momento.");
        break;
    case ErrBD::BloqueadoActualizacion:
        texto = QStringLiteral("Imposible actualizar en este momento.");
        break;
    case ErrBD::CambiadoPorOtroUsuario:
        texto = QStringLiteral("La información ha sido cambiada por otro usuario.");
        icono = Icono::Pregunta;
        break;
    case ErrBD::ClaveDuplicada:
        texto = QStringLiteral("La información ya existe o fue dada de alta por otro usuario.") + QChar('\r') +
                QStringLiteral("Imposible terminar transacción.");
        break;
    default:
        return 0;
    }
    return MsgBox(texto, Botones::ReintentarCancelar, icono, QStringLiteral("Atención"));
}

int ErrorDeBloqueo(const ExcepcionBD& e) {
    return ErrorDeBloqueo(e.numero());
}

QString DuplicarApostrofes(QString& texto) {
    texto.replace(QLatin1Char('\''), QStringLiteral("''"));
    return texto;
}

bool GrabarConReintento(BaseDatos& bd, const std::function<void()>& unidad, const AnteFalloBD& alFallar) {
    return GrabarConReintento(bd, unidad, alFallar, ModoTransaccion::Escritura);
}

bool GrabarConReintento(BaseDatos& bd, const std::function<void()>& unidad, const AnteFalloBD& alFallar,
                        ModoTransaccion modo) {
    const bool anidada = bd.EnTransaccion();
    for (;;) {
        try {
            Transaccion t(bd, modo);
            unidad();
            t.Confirmar();
            return true;
        } catch (const ExcepcionBD& e) {
            // The guard has rolled the unit back by now.
            if (anidada)
                throw;
            if (!alFallar || alFallar(e) != Reintento::Reintentar)
                return false;
        }
    }
}

Reintento ResponderFalloBD(const ExcepcionBD& e, const AvisoFalloBD& aviso) {
    const int r = ErrorDeBloqueo(e);
    if (r == vbRetry)
        return Reintento::Reintentar;
    if (r == 0)
        MsgBox(TextoErrorBD(e) + aviso.sufijoTexto, Botones::Aceptar, Icono::Critico,
               (aviso.titulo.isEmpty() ? TituloAplicacion() : aviso.titulo) + aviso.sufijoTitulo);
    return Reintento::Abandonar;
}

AnteFalloBD PreguntarReintento(AvisoFalloBD aviso) {
    return [aviso = std::move(aviso)](const ExcepcionBD& e) { return ResponderFalloBD(e, aviso); };
}
