#include "PruebaVentana.h"

#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "DialogosPrueba.h"
#include "RelojPrueba.h"
#include "core/Globales.h"
#include "core/ayudantes/Controles.h"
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

void PruebaVentana::CortarBucleDeFoco(QWidget* ventana, int tope) {
    corteBucle_ = [this, ventana = QPointer<QWidget>(ventana), tope] {
        if (ventana && dialogos->cajas.size() >= tope)
            ventana->setEnabled(false);
        dialogos->alMostrar = corteBucle_;
    };
    dialogos->alMostrar = corteBucle_;
}

void PruebaVentana::RechazaUnaVez(QWidget* ventana, QLineEdit* desde, const std::function<void()>& mover,
                                  const QString& mensaje) {
    ASSERT_TRUE(ventana->isEnabled());
    PasarSinRechazo(desde);
    dialogos->cajas.clear();
    mover();
    EXPECT_EQ(Textos(), QStringList{mensaje});
    EXPECT_EQ(QApplication::focusWidget(), desde);
    EXPECT_TRUE(ventana->isVisible());
}

void PruebaVentana::PulsarAccesoDeBoton(Qt::Key tecla) {
    const qsizetype antes = dialogos->cajas.size();
    QTest::keyClick(QApplication::focusWidget(), tecla, Qt::AltModifier);
    for (int i = 0; i < 100 && dialogos->cajas.size() == antes; ++i)
        QTest::qWait(20);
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

void PasarSinRechazo(QLineEdit* destino) {
    auto* actual = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (actual == destino)
        return;
    ASSERT_NE(actual, nullptr);
    const QString texto = actual->text();
    AsignarTextoMascara(actual, QStringLiteral("1"));
    destino->setFocus();
    AsignarTextoMascara(actual, texto);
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
