#pragma once
// Message boxes as the windows use them: text, buttons, icon, title and an
// optional Help button; the answer is the Windows button code the callers test.
// main() installs the real implementation; tests install a scripted one.
#include <QList>
#include <QString>
#include <memory>

enum class Icono { Ninguno, Critico, Pregunta, Exclamacion, Informacion };
enum class Botones { Aceptar, AceptarCancelar, SiNo, SiNoCancelar, ReintentarCancelar };

// Button codes returned (the Windows values).
constexpr int vbOK = 1;
constexpr int vbCancel = 2;
constexpr int vbRetry = 4;
constexpr int vbYes = 6;
constexpr int vbNo = 7;

class Dialogos {
public:
    virtual ~Dialogos() = default;
    // Shows the box and returns the button pressed. With archivoAyuda not empty a
    // Help button is added; it opens the help at contextoAyuda and keeps the box open.
    // predeterminado is the code of the button that has the focus and answers Enter
    // (vbNo for a question whose safe answer is No); 0 means the first button.
    virtual int Mostrar(const QString& texto, Botones botones, Icono icono, const QString& titulo,
                        const QString& archivoAyuda = {}, int contextoAyuda = 0, int predeterminado = 0) = 0;
};

// The installed implementation (the real one unless a test installed another).
Dialogos& dialogos();
void instalarDialogos(std::unique_ptr<Dialogos> d);

// The codes of a box's buttons, in the order shown.
QList<int> CodigosBotones(Botones botones);
// The button that answers Enter: predeterminado when the box has it, else the first one.
int BotonPredeterminado(Botones botones, int predeterminado);

// Shorthand for dialogos().Mostrar(...).
int MsgBox(const QString& texto, Botones botones = Botones::Aceptar, Icono icono = Icono::Ninguno,
           const QString& titulo = {}, const QString& archivoAyuda = {}, int contextoAyuda = 0,
           int predeterminado = 0);
// The same box with Enter answering predeterminado (e.g. vbNo) and no Help button.
int MsgBoxPredeterminado(const QString& texto, Botones botones, int predeterminado, Icono icono = Icono::Ninguno,
                         const QString& titulo = {});
