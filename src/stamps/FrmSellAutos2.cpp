#include "stamps/FrmSellAutos2.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ventanas/Acciones.h"
#include "platform/db/BaseDatos.h"
#include "stamps/RutinasSellos.h"

namespace {

constexpr int kAnchoAnio = 100;   // 1500 twips

// The search text as a LIKE prefix: its own %, _ and ! are data.
QString PrefijoLike(const QString& texto) {
    QString r;
    for (QChar c : texto) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('!'))
            r += QLatin1Char('!');
        r += c;
    }
    return r + QLatin1Char('%');
}

}  // namespace

QStringList ColumnasAnios(const QStringList& campos) {
    QStringList r;
    for (int a = 92; a <= 99; ++a)
        r << QString::number(a);
    for (int a = 0; a < 100; ++a) {
        const QString n = QStringLiteral("%1").arg(a, 2, 10, QLatin1Char('0'));
        if (!campos.contains(n))
            break;
        r << n;
    }
    return r;
}

// A pick-list, not a field table: its search box and options only filter the grid; no row is stored.
FrmSellAutos2::FrmSellAutos2(QWidget* padre)
    : SelectorSellos(QStringLiteral("FrmSellAutos2"), QStringLiteral("Selección de Marca y Modelo."), padre) {
    auto* marco = new QGroupBox(QStringLiteral(" Busqueda "), this);
    marco->setObjectName(QStringLiteral("fraBusqueda"));
    auto* fila = new QHBoxLayout(marco);
    optMarca_ = new QRadioButton(QStringLiteral("&Marca."), marco);
    optMarca_->setObjectName(QStringLiteral("OptMarca"));
    optTipo_ = new QRadioButton(QStringLiteral("&Tipo."), marco);
    optTipo_->setObjectName(QStringLiteral("OptTipo"));
    optModelo_ = new QRadioButton(QStringLiteral("&Modelo"), marco);
    optModelo_->setObjectName(QStringLiteral("OptModelo"));
    optMarca_->setChecked(true);
    txtBus_ = new QLineEdit(marco);
    txtBus_->setObjectName(QStringLiteral("TxtBus"));
    auto* buscar = new QPushButton(QStringLiteral("Buscar"), marco);
    buscar->setObjectName(QStringLiteral("cmdBuscar"));
    buscar->setAutoDefault(false);
    for (QWidget* w : {static_cast<QWidget*>(optMarca_), static_cast<QWidget*>(optTipo_),
                       static_cast<QWidget*>(optModelo_), static_cast<QWidget*>(txtBus_), static_cast<QWidget*>(buscar)})
        fila->addWidget(w);
    disposicion_->insertWidget(0, marco);
    connect(buscar, &QPushButton::clicked, this, &FrmSellAutos2::SourceDatos);
    // Enter in the search box only searches, so the valuations can be read; the
    // dialog's default button answers from the grid.
    AlPulsarEnter(txtBus_, [this] { SourceDatos(); });
    resize(900, 480);
}

QString FrmSellAutos2::Activar(const char*) {
    SourceDatos();
    return MostrarYResponder();
}

void FrmSellAutos2::SourceDatos() {
    const QString columna = optTipo_->isChecked() ? QStringLiteral("tipo")
                            : optModelo_->isChecked() ? QStringLiteral("descripcio")
                                                      : QStringLiteral("marca");
    const QString orden = optTipo_->isChecked() ? QStringLiteral("id_tipo")
                          : optModelo_->isChecked() ? QStringLiteral("descripcio")
                                                    : QStringLiteral("id_marca");
    const QString texto = txtBus_->text().trimmed();
    Registros r = ConsultarFilas([&] {
        QString sql = QStringLiteral("SELECT * FROM ValVehic e");
        QVariantList p;
        if (!texto.isEmpty()) {
            sql += QStringLiteral(" WHERE UCase(e.%1) LIKE ? ESCAPE '!'").arg(CitarIdentificador(columna));
            p << PrefijoLike(texto.toUpper());
        }
        sql += QStringLiteral(" ORDER BY e.%1").arg(CitarIdentificador(orden));
        return BD().Consultar(sql, p);
    });
    // The year columns are laid out anew on every load, so each year shows once.
    QList<ColumnaGrilla> columnas{{QStringLiteral("Marca"), QStringLiteral("marca")},
                                  {QStringLiteral("Tipo"), QStringLiteral("tipo")},
                                  {QStringLiteral("Modelo"), QStringLiteral("descripcio")}};
    for (const QString& a : ColumnasAnios(r.campos))
        columnas.append({a, a, FormatoImporteSello});
    MostrarRegistros(columnas, std::move(r));
    for (int i = 3; i < columnas.size(); ++i)
        grilla()->setColumnWidth(i, kAnchoAnio);
}

QString FrmSellAutos2::Respuesta(const Registros& r, int fila) const {
    return RellenarDerecha(r.valor(fila, QStringLiteral("marca")), 25) +
           RellenarDerecha(r.valor(fila, QStringLiteral("descripcio")), 46) +
           RellenarDerecha(r.valor(fila, QStringLiteral("tipo")), 26);
}
