// The start-up figure's fair reference: a program of its own (Qt Widgets only,
// none of ZRT's libraries) that builds a main window like ZRT's, its menu bar
// with the same menus and items and a status bar with three texts and a label,
// opened maximized as ZRT's is, and ends at its first paint.
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QStatusBar>
#include <QTime>

#include <unistd.h>

namespace {
class AlPintar : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() &&
            qobject_cast<QMainWindow*>(o)) {
            o->removeEventFilter(this);
            QMetaObject::invokeMethod(qApp, [] { ::_exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

// A menu's items; "-" is a separator, a text ending in ">" opens the submenu that follows up to "<".
const char* const kMenus[][24] = {
    {"&Sistema", "&Contribuyentes y/o Responsables>", "&Actualización", "Formulario de &Inicio de Actividades",
     "Formulario de &Baja/Alta de Actividades y/o Impuestos", "Formulario de &Cambios de Razón Social",
     "Formulario de Cese &Total de Actividades", "<", "-", "&Actualizar Datos Fijos", "Calendario &Fiscal", "-",
     "&Utilidades>", "Importar Retenciones Zeroze", "-", "Utilidades de la &Base de Datos>", "&Compactar...",
     "&Reparar...", "<", "<", "-", "&Salir", nullptr},
    {"&Declaraciones Juradas", "DDJJ &Contribuyente Directo", "DDJJ Agente de &Retención de Zeroze", nullptr},
    {"Da&tos", "&Clientes/Proveedores", "&Retenciones", "P&ercepciones", "Pa&gos a Cuenta", "Cierre de &Períodos",
     "&Volante de Pago", nullptr},
    {"Datos de &Retenciones", "Zeroze que versan sobre &Inmuebles", "Zeroze que &No versan sobre Inmuebles",
     "Zeroze Agentes de Retención &Varios", "Zeroze Registro &Automotor", "-", "Cierre de &Períodos", "-",
     "&Volante de Pago", nullptr},
    {"&Impresiones", "&DDJJ Contribuyente Directo ", "DDJJ agente de &Retención de Zeroze", "-",
     "Detalle Agente de Retención &Sello", "-", "&Volante de Pago", nullptr},
    {"&Generación de Datos", "Detalle de &Retenciones de Zeroze", nullptr},
    {"&A&yuda", "&Temas de Ayuda", "-", "ZRT-Velta en la Web...", "-", "&Acerca de...", nullptr},
    {"PopUp", "Salir", nullptr},
};
}   // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    AlPintar filtro;
    app.installEventFilter(&filtro);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("ZRT-Velta"));
    for (const auto& m : kMenus) {
        QList<QMenu*> pila{w.menuBar()->addMenu(QString::fromUtf8(m[0]))};
        for (int i = 1; m[i]; ++i) {
            const QString t = QString::fromUtf8(m[i]);
            if (t == QLatin1String("-")) pila.last()->addSeparator();
            else if (t == QLatin1String("<")) pila.removeLast();
            else if (t.endsWith(u'>')) pila << pila.last()->addMenu(t.chopped(1));
            else pila.last()->addAction(t);
        }
    }
    QStatusBar* sb = w.statusBar();
    sb->setSizeGripEnabled(false);
    sb->addPermanentWidget(new QLabel(QStringLiteral("Listo"), sb), 1);
    sb->addPermanentWidget(new QLabel(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), sb));
    sb->addPermanentWidget(new QLabel(QTime::currentTime().toString(QStringLiteral("HH:mm")), sb));
    w.setCentralWidget(new QLabel(QStringLiteral("ZRT-Velta"), &w));
    // Maximized, as the program's main window opens: the same area painted.
    w.setWindowState(Qt::WindowMaximized);
    w.show();
    return app.exec();
}
