#pragma once
// What the three diskette-file windows share on screen: the copying frame
// (the kit's MarcoCopiando), the file-error box ErrorDeDisco and the run of the
// write pattern: the target folder there (error 76 "No se encontró ruta de
// acceso." while it is missing) and writable ("La unidad no está lista."), a
// temporary file "ZRT..." of the lines, the free-space question, the copy over
// the target, the file's own step, "Diskette generado con éxito.". Each window gives its lines (built before anything is written,
// so a value that does not fit leaves no file), its target and its texts.
//   fraCopiando_ = new CopiaDisquete(this);
//   PedidoDisquete p{.destino = ..., .lineas = ..., .raizEspacio = "A:/", .titulo = windowTitle(),
//                    .mensajeSinEspacio = "No hay espacio suficiente en disco.",
//                    .carpetaAnimacion = ObtenerCarpetaSistema()};
//   if (fraCopiando_->Generar(p) == ResultadoDisquete::Generado) ...
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "agents/ArchivoDisquete.h"
#include "core/referencia/MarcoCopiando.h"

// The file-error box: for the nine file errors of ErrDisco the text and
// buttons of each (exclamation icon, title "Error de Disco") and the button
// pressed (Retry 4, Cancel 2, Yes 6, No 7); 21 and no box for any other number.
int ErrorDeDisco(int numero);

struct PedidoDisquete {
    QString destino;                 // the target's full path
    QList<QByteArray> lineas;        // each one written followed by CR LF
    QString raizEspacio;             // where the free space is asked (the drive or folder chosen)
    QString titulo;                  // the window's caption, title of its boxes
    QString mensajeSinEspacio;       // asked with Retry/Cancel while the file does not fit
    QString carpetaAnimacion;        // the folder of the copy animation
    // The file's own step after the copy (an agent row's state); false ends the
    // run after it showed its own message. Runs before the success message.
    std::function<bool()> trasCopiar = {};
};

class QDialog;
class Registros;

// The file's rows read and every line built before anything is written, so a
// value that does not fit leaves no file. No row: "No hay registros para
// generar." and the window closes; a read failure or a value that does not fit
// shows its message titled with the window's caption. nullopt in those cases.
std::optional<QList<QByteArray>> LineasParaDisquete(QDialog* ventana, const std::function<Registros()>& leer,
                                                    const std::function<QList<QByteArray>(const Registros&)>& armar);

enum class ResultadoDisquete { Generado, Cancelado, Fallido };

class CopiaDisquete : public MarcoCopiando {
    Q_OBJECT
public:
    using MarcoCopiando::MarcoCopiando;

    // The whole pattern; every way out hides the frame again. The temporary
    // file never outlives the run. A target folder that is missing or not
    // ready and Cancel end it before anything is written (Cancelado).
    ResultadoDisquete Generar(const PedidoDisquete& pedido);

private:
    // A file step run until it succeeds or ErrorDeDisco's answer ends the run.
    bool Paso(const PedidoDisquete& p, const std::function<std::optional<FalloArchivo>()>& paso);
};
