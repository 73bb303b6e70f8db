#pragma once
// Help: the application's help file and "open this help file at this context".
// The WinHelp files are not shipped here; an HTML file of the same base name
// beside them (any letter case) is shown in the program's help window at the
// context's section (VentanaAyuda.h), and without it the user is told which
// file is missing.
//   EstablecerArchivoAyuda(CarpetaPrograma() + "ZRT-ZEROZE.hlp");
//   ayuda().Abrir(ArchivoAyudaAplicacion(), 16);
// Tests install AyudaPrueba, which records every request.
#include <QList>
#include <QString>
#include <memory>

class Ayuda {
public:
    virtual ~Ayuda() = default;
    virtual void Abrir(const QString& archivo, int contexto) = 0;
};

Ayuda& ayuda();
void instalarAyuda(std::unique_ptr<Ayuda> a);

// Help file of the application (App.HelpFile), set at start-up.
void EstablecerArchivoAyuda(const QString& archivo);
QString ArchivoAyudaAplicacion();

// The HTML stand-in of a help file ("x/ZRT-ZEROZE.hlp" -> "x/ZRT-ZEROZE.html"),
// found ignoring letter case; empty when there is none.
QString ArchivoHtmlDeAyuda(const QString& archivoAyuda);

struct PedidoAyuda {
    QString archivo;
    int contexto = 0;
};

class AyudaPrueba : public Ayuda {
public:
    static AyudaPrueba& instalar() {
        auto p = std::make_unique<AyudaPrueba>();
        AyudaPrueba& r = *p;
        instalarAyuda(std::move(p));
        return r;
    }
    void Abrir(const QString& archivo, int contexto) override { pedidos.append({archivo, contexto}); }
    QList<PedidoAyuda> pedidos;
};
