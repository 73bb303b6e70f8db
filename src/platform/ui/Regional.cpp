#include "platform/ui/Regional.h"

#include "platform/ui/Dialogos.h"
#include "platform/ui/Ini.h"
#include "platform/ui/Shell.h"

#include <QLocale>
#include <QProcess>

#include <clocale>

namespace {

class FuenteRegionalSistema : public FuenteRegional {
public:
    SimbolosRegionales Leer() override {
        const QLocale l = QLocale::system();
        SimbolosRegionales s;
        s.decimalNumero = l.decimalPoint();
        s.milesNumero = l.groupSeparator();
        s.decimalMoneda = s.decimalNumero;
        s.milesMoneda = s.milesNumero;
        // The currency symbols are the locale's own monetary ones, so a region
        // whose money is written differently from its numbers fails the check.
        // setlocale reads the environment again: a change of LC_MONETARY counts.
        // A locale without monetary data (C, POSIX, or one not installed) has
        // nothing to compare: the number symbols stand for it.
        if (std::setlocale(LC_MONETARY, "") != nullptr) {
            const std::lconv* c = std::localeconv();
            const QString decimal = QString::fromLocal8Bit(c->mon_decimal_point);
            const QString miles = QString::fromLocal8Bit(c->mon_thousands_sep);
            if (!decimal.isEmpty() || !miles.isEmpty()) {
                s.decimalMoneda = decimal;
                s.milesMoneda = miles;
            }
        }
        return s;
    }
};

std::unique_ptr<FuenteRegional>& instalada() {
    static std::unique_ptr<FuenteRegional> f;
    return f;
}

}  // namespace

FuenteRegional& fuenteRegional() {
    auto& f = instalada();
    if (!f)
        f = std::make_unique<FuenteRegionalSistema>();
    return *f;
}

void instalarFuenteRegional(std::unique_ptr<FuenteRegional> f) {
    instalada() = std::move(f);
}

void AbrirConfiguracionRegional() {
    const QString comando = LeerIni(QStringLiteral("ZRT-ZEROZE"), QString::fromLatin1(ClaveConfiguracionRegional), QString()).trimmed();
    if (!comando.isEmpty()) {
        QStringList partes = QProcess::splitCommand(comando);
        if (!partes.isEmpty()) {
            const QString programa = partes.takeFirst();
            if (shell().Ejecutar(programa, partes))
                return;
        }
    }
    MsgBox(QStringLiteral("Los símbolos decimal y de separación de miles se toman de la configuración regional "
                          "del sistema.") +
               QChar('\r') +
               QStringLiteral("Inicie el programa con las variables LANG o LC_NUMERIC de la región deseada, "
                              "por ejemplo LC_NUMERIC=es_AR.UTF-8."),
           Botones::Aceptar, Icono::Informacion, QStringLiteral("Configuración Regional"));
}
