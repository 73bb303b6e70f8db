#pragma once
// Opening things for the user: a web address in the browser, a text file (the
// import logs) in the desktop's text editor. Tests install ShellPrueba, which records.
//   shell().AbrirArchivoTexto(CarpetaPrograma() + "Resultados.log");
#include <QStringList>
#include <memory>

class Shell {
public:
    virtual ~Shell() = default;
    virtual bool AbrirDireccion(const QString& url) = 0;
    virtual bool AbrirArchivoTexto(const QString& ruta) = 0;
    // Starts a program with arguments, not waiting for it.
    virtual bool Ejecutar(const QString& programa, const QStringList& argumentos) = 0;
};

Shell& shell();
void instalarShell(std::unique_ptr<Shell> s);

class ShellPrueba : public Shell {
public:
    static ShellPrueba& instalar() {
        auto p = std::make_unique<ShellPrueba>();
        ShellPrueba& r = *p;
        instalarShell(std::move(p));
        return r;
    }
    bool AbrirDireccion(const QString& url) override {
        direcciones.append(url);
        return true;
    }
    bool AbrirArchivoTexto(const QString& ruta) override {
        archivosTexto.append(ruta);
        return true;
    }
    bool Ejecutar(const QString& programa, const QStringList& argumentos) override {
        programas.append(QStringList{programa} + argumentos);
        return true;
    }
    QStringList direcciones;
    QStringList archivosTexto;
    QList<QStringList> programas;
};
