#include "core/referencia/ListaUnidades.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTemporaryFile>

#include "core/referencia/ListaCarpetas.h"
#include "platform/ui/Dialogos.h"

namespace {
QStringList Unidades() {
    QStringList r{QStringLiteral("/")};
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (s.isValid() && !r.contains(s.rootPath()))
            r << s.rootPath();
    r.sort();
    return r;
}

bool ReintentarUnidad() {
    return MsgBox(QStringLiteral("La unidad no está lista."), Botones::ReintentarCancelar, Icono::Informacion,
                  QStringLiteral("Atención")) == vbRetry;
}

// Only a file really made there tells: the permission bits say nothing of a
// read-only volume, nor of what the superuser may not write.
bool SePuedeEscribir(const QString& carpeta) {
    if (!QFileInfo(carpeta).isDir())
        return false;
    QTemporaryFile prueba(QDir(carpeta).filePath(QStringLiteral(".zrt-unidad-XXXXXX")));
    return prueba.open();
}
}  // namespace

bool UnidadListaParaEscribir(const QString& carpeta) {
    while (!SePuedeEscribir(carpeta))
        if (!ReintentarUnidad())
            return false;
    return true;
}

ListaUnidades::ListaUnidades(QWidget* padre) : QComboBox(padre) {
    addItems(Unidades());
}

QString ListaUnidades::UnidadDe(const QString& carpeta) {
    const QString raiz = QStorageInfo(carpeta).rootPath();
    return raiz.isEmpty() ? QStringLiteral("/") : raiz;
}

void ListaUnidades::ElegirUnidadDe(const QString& carpeta) {
    const QString unidad = UnidadDe(carpeta);
    int i = findText(unidad);
    if (i < 0) {
        addItem(unidad);
        i = count() - 1;
    }
    const QSignalBlocker b(this);
    setCurrentIndex(i);
}

void ListaUnidades::Acompanar(ListaCarpetas* carpetas, const QString& inicial) {
    carpetas_ = carpetas;
    inicial_ = inicial;
    ElegirUnidadDe(inicial);
    carpetas_->setPath(inicial);
    connect(this, &QComboBox::currentIndexChanged, this, &ListaUnidades::CambioUnidad);
    connect(carpetas_, &ListaCarpetas::carpetaPedida, this, &ListaUnidades::PedidoCarpeta);
}

bool ListaUnidades::ElegirCarpeta(const QString& carpeta) {
    const QString anterior = currentText();
    ElegirUnidadDe(carpeta);
    if (carpetas_ && carpetas_->setPath(carpeta))
        return true;
    ElegirUnidadDe(anterior);
    return false;
}

void ListaUnidades::CambioUnidad() {
    for (;;) {
        if (carpetas_->setPath(currentText()))
            return;
        if (!ReintentarUnidad()) {
            ElegirUnidadDe(inicial_);
            carpetas_->setPath(inicial_);
            return;
        }
    }
}

void ListaUnidades::PedidoCarpeta(const QString& carpeta) {
    // A folder that cannot be read is this system's drive that is not ready.
    while (!carpetas_->setPath(carpeta))
        if (!ReintentarUnidad())
            return;
}
