#include "PruebaVentana.h"

#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QTest>

#include "DialogosPrueba.h"
#include "RelojPrueba.h"
#include "core/Globales.h"
#include "core/listas/frmPContribuyentes.h"
#include "platform/db/BaseDatos.h"
#include "platform/report/SalidaInforme.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/Portapapeles.h"
#include "platform/ui/Regional.h"

// The services a window calls, fresh: every test starts and ends with these.
void PruebaVentana::InstalarServicios() {
    dialogos = &DialogosPrueba::instalar();
    ayudaPrueba = &AyudaPrueba::instalar();
    relojPrueba = &RelojPrueba::instalar();
    SalidaInforme::InstalarReceptor(nullptr);   // a test's page capture ends with it
    SimboloDecimal() = ",";
    instalarFuenteRegional(std::make_unique<FuenteRegionalFija>(SimbolosRegionales{",", ".", ",", "."}));
}

void PruebaVentana::SetUp() {
    CarpetaPrueba::SetUp();
    rutaBase = ruta("ZRT-VELTA.mdb");
    CrearBasePrueba(rutaBase, opciones.base);
    BD().Abrir(rutaBase, ClaveBDPrueba());
    if (!opciones.sql.isEmpty()) BD().EjecutarLote(opciones.sql);
    InstalarServicios();
    Portapapeles::Limpiar();
}

void PruebaVentana::TearDown() {
    // What one test set must not reach the next, even when it failed half-way.
    QuitarFabricasVentanas();
    TipoSelloFiltro() = 0;
    frmPContribuyentes::setTipoContribuyente(0);
    Portapapeles::Limpiar();
    InstalarServicios();
    BD().Cerrar();
    CarpetaPrueba::TearDown();
}

void PruebaVentana::Sql(const QString& sql, const QVariantList& params) { BD().Ejecutar(sql, params); }

void PruebaVentana::PrepararInformes(const QStringList& plantillas) {
    QFontDatabase::addApplicationFont(carpetaBuild() + QStringLiteral("/programa/Code128.ttf"));
    for (const QString& p : plantillas)
        ASSERT_TRUE(QFile::copy(carpetaFuentes() + "/rpt/" + p, ruta(p))) << p.toStdString();
}

QStringList PruebaVentana::Textos() const {
    QStringList r;
    for (const CajaRegistrada& c : dialogos->cajas)
        r << c.texto;
    return r;
}

bool PruebaVentana::MostrarActiva(QWidget* ventana) {
    ventana->show();
    QApplication::setActiveWindow(ventana);
    return QTest::qWaitForWindowActive(ventana);
}

qlonglong PruebaVentana::Cantidad(const QString& tabla, const QString& condicion) {
    return BD().ConsultarValor("SELECT COUNT(*) FROM " + CitarIdentificador(tabla) + " WHERE " + condicion).toLongLong();
}

void Escribir(QLineEdit* caja, const QString& texto) {
    ASSERT_NE(caja, nullptr);
    caja->setFocus();
    caja->selectAll();
    QTest::keyClick(caja, Qt::Key_Backspace);
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Tab);
}

FabricaVentana VentanaFalsa::fabrica() {
    return [this](QWidget* p) -> QWidget* {
        ++cargas;
        padre = p;
        auto* d = new QDialog(p);
        d->setObjectName(QStringLiteral("VentanaFalsa"));
        QTimer::singleShot(0, d, [this, d] {
            tag = d->property("Tag").toString();
            d->reject();
        });
        return d;
    };
}
