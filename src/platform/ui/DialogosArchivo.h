#pragma once
// Open/save file dialogs and the folder chooser, behind an interface that tests
// script. Filters are written as the windows write them:
// "Retenciones (Ret*.txt)|Ret*.txt|Todos|*.*" (pairs of description|patterns,
// patterns separated by ';').
//   OpcionesArchivo o; o.titulo = "Importación..."; o.carpetaInicial = CarpetaPrograma();
//   o.filtro = "..."; o.varios = true;
//   QStringList elegidos = dialogosArchivo().Abrir(o);   // empty: cancelled
// Tests: auto& d = DialogosArchivoPrueba::instalar(); d.responder({"/tmp/x.txt"});
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>

struct OpcionesArchivo {
    QString titulo;
    QString carpetaInicial;
    QString nombreInicial;
    QString filtro;
    int indiceFiltro = 1;      // 1-based, as the common dialog counts
    bool varios = false;       // several files may be chosen (open only)
    QString archivoAyuda;      // help button: file and context (opens the help)
    int contextoAyuda = 0;
};

class DialogosArchivo {
public:
    virtual ~DialogosArchivo() = default;
    // Chosen files (full paths); empty when cancelled.
    virtual QStringList Abrir(const OpcionesArchivo& o) = 0;
    // Chosen file; "" when cancelled.
    virtual QString Guardar(const OpcionesArchivo& o) = 0;
    // Chosen folder (no trailing "/"); "" when cancelled.
    virtual QString ElegirCarpeta(const QString& titulo, const QString& carpetaInicial) = 0;
};

DialogosArchivo& dialogosArchivo();
void instalarDialogosArchivo(std::unique_ptr<DialogosArchivo> d);

// "desc|pat1;pat2|desc2|pat" -> "desc (pat1 pat2);;desc2 (pat)" for QFileDialog.
QString FiltroQt(const QString& filtroWindows);

// The scripted one: each call takes the next queued answer (an empty answer is
// a cancel) and records the options it was given; with no answer queued it cancels.
class DialogosArchivoPrueba : public DialogosArchivo {
public:
    static DialogosArchivoPrueba& instalar() {
        auto p = std::make_unique<DialogosArchivoPrueba>();
        DialogosArchivoPrueba& r = *p;
        instalarDialogosArchivo(std::move(p));
        return r;
    }
    DialogosArchivoPrueba& responder(const QStringList& elegidos) {
        respuestas_.push_back(elegidos);
        return *this;
    }
    QStringList Abrir(const OpcionesArchivo& o) override {
        pedidos.append(o);
        return siguiente();
    }
    QString Guardar(const OpcionesArchivo& o) override {
        pedidos.append(o);
        QStringList r = siguiente();
        return r.isEmpty() ? QString() : r.first();
    }
    QString ElegirCarpeta(const QString& titulo, const QString& carpetaInicial) override {
        OpcionesArchivo o;
        o.titulo = titulo;
        o.carpetaInicial = carpetaInicial;
        pedidos.append(o);
        QStringList r = siguiente();
        return r.isEmpty() ? QString() : r.first();
    }
    QList<OpcionesArchivo> pedidos;

private:
    QStringList siguiente() {
        if (respuestas_.empty())
            return {};
        QStringList r = respuestas_.front();
        respuestas_.pop_front();
        return r;
    }
    std::deque<QStringList> respuestas_;
};
