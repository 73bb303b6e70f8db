#pragma once
// The locale's number and currency symbols (the four regional items the
// start-up check compares), from an injectable source. The real source reads
// the number symbols from QLocale::system(), so a Spanish or the C locale works
// without installed glibc locales, and the currency symbols from the C
// library's LC_MONETARY data (the number ones where the locale has none).
//   SimbolosRegionales s = fuenteRegional().Leer();
//   instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
#include <QString>
#include <memory>

struct SimbolosRegionales {
    QString decimalNumero;
    QString milesNumero;
    QString decimalMoneda;
    QString milesMoneda;
};

class FuenteRegional {
public:
    virtual ~FuenteRegional() = default;
    virtual SimbolosRegionales Leer() = 0;
};

class FuenteRegionalFija : public FuenteRegional {
public:
    explicit FuenteRegionalFija(SimbolosRegionales s) : s_(std::move(s)) {}
    SimbolosRegionales Leer() override { return s_; }

private:
    SimbolosRegionales s_;
};

FuenteRegional& fuenteRegional();
void instalarFuenteRegional(std::unique_ptr<FuenteRegional> f);

// "Configuración Regional": runs the command that WIN.INI section "ZRT-ZEROZE"
// key "ConfiguracionRegional" names; without one, tells the user how to set
// LANG / LC_NUMERIC. The command is started, not waited for.
inline constexpr const char* ClaveConfiguracionRegional = "ConfiguracionRegional";
void AbrirConfiguracionRegional();
