/*
 * Shows the file open, save and folder dialogs through an installable DialogosArchivo. The first
 * call to dialogosArchivo() creates the Qt-backed implementation unless a test has installed
 * another. Open and Save each build a non-native QFileDialog over the active window and convert
 * the Windows-style "description|patterns" filter to Qt's form. Both then share one preparation
 * step that can add a Help button and preselects a filter by its 1-based index. The folder choice
 * drops trailing slashes from the chosen path.
 */
#include "platform/ui/DialogosArchivo.h"

#include "platform/ui/Ayuda.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

namespace {

class DialogosArchivoReales : public DialogosArchivo {
public:
    QStringList Abrir(const OpcionesArchivo& o) override {
        QFileDialog d(QApplication::activeWindow(), o.titulo, o.carpetaInicial, FiltroQt(o.filtro));
        preparar(d, o);
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(o.varios ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        // Cancel gives an empty list; with varios set, several existing files can be returned.
        return d.exec() == QDialog::Accepted ? d.selectedFiles() : QStringList();
    }
    QString Guardar(const OpcionesArchivo& o) override {
        QFileDialog d(QApplication::activeWindow(), o.titulo, o.carpetaInicial, FiltroQt(o.filtro));
        preparar(d, o);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        // Cancel, or an accepted dialog with no selection, both give an empty string.
        if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
            return {};
        return d.selectedFiles().first();
    }
    QString ElegirCarpeta(const QString& titulo, const QString& carpetaInicial) override {
        QString c = QFileDialog::getExistingDirectory(QApplication::activeWindow(), titulo, carpetaInicial);
        // "C:/datos/" becomes "C:/datos"; the size check keeps a lone "/" whole.
        while (c.size() > 1 && c.endsWith(QLatin1Char('/')))
            c.chop(1);
        return c;
    }

private:
    static void preparar(QFileDialog& d, const OpcionesArchivo& o) {
        // Qt's own dialog: its filters ignore letter case as Windows did
        // ("Ret*.txt" lists "RETES0104.TXT"), and it can carry a Help button
        // that leaves it open.
        d.setOption(QFileDialog::DontUseNativeDialog);
        if (!o.archivoAyuda.isEmpty()) {
            const QString archivo = o.archivoAyuda;
            const int contexto = o.contextoAyuda;
            // Qt builds the dialog's buttons when it is first shown.
            QMetaObject::invokeMethod(
                &d,
                [&d, archivo, contexto] {
                    // This runs queued on the dialog, inside the event loop of d.exec(), once the
                    // button box exists.
                    auto* caja = d.findChild<QDialogButtonBox*>();
                    // Checking for an existing Help button keeps a repeated run from adding a
                    // second one.
                    if (!caja || caja->button(QDialogButtonBox::Help))
                        return;
                    caja->addButton(QDialogButtonBox::Help)->setText(QStringLiteral("Ayuda"));
                    QObject::connect(caja, &QDialogButtonBox::helpRequested, &d,
                                     [archivo, contexto] { ayuda().Abrir(archivo, contexto); });
                },
                Qt::QueuedConnection);
        }
        const QStringList filtros = d.nameFilters();
        if (o.indiceFiltro >= 1 && o.indiceFiltro <= filtros.size())
            d.selectNameFilter(filtros.at(o.indiceFiltro - 1));
    }
};

std::unique_ptr<DialogosArchivo>& instalado() {
    static std::unique_ptr<DialogosArchivo> d;
    return d;
}

}  // namespace

DialogosArchivo& dialogosArchivo() {
    auto& d = instalado();
    if (!d)
        d = std::make_unique<DialogosArchivoReales>();
    return *d;
}

void instalarDialogosArchivo(std::unique_ptr<DialogosArchivo> d) {
    instalado() = std::move(d);
}

QString FiltroQt(const QString& filtroWindows) {
    if (filtroWindows.isEmpty())
        return {};
    const QStringList partes = filtroWindows.split(QLatin1Char('|'));
    QStringList salida;
    // Parts come in description/pattern pairs, and a trailing unpaired part is dropped; "Textos
    // (*.txt)|*.txt;*.log" becomes "Textos (*.txt *.log)".
    for (int i = 0; i + 1 < partes.size(); i += 2) {
        QString desc = partes[i].trimmed();
        QString pats = partes[i + 1].trimmed();
        pats.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the last parentheses of each entry, so the
        // description's own "(Ret*.txt)" is replaced by the real list.
        const int abre = desc.lastIndexOf(QLatin1Char('('));
        // With abre > 0, a description that begins with "(" keeps its text.
        if (abre > 0 && desc.endsWith(QLatin1Char(')')))
            desc = desc.left(abre).trimmed();
        salida.append(desc + QStringLiteral(" (") + pats + QLatin1Char(')'));
    }
    return salida.join(QStringLiteral(";;"));
}
