#pragma once
// The copying frame of the windows that write a file into a folder the user
// picks (the diskette and records files): fraCopiando with the label
// lblCopiando ("Copiando..." at design), the copy animation aniCopiando and the
// progress bar prgCopiando, hidden except while a file is written and copied.
//   fraCopiando_ = new MarcoCopiando(this);
//   fraCopiando_->Iniciar(ObtenerCarpetaSistema(), lineas.size());   // shown, "Generando...", the bar at 0
//   fraCopiando_->Avance(i);  fraCopiando_->Estado("Verificando...");  ...  fraCopiando_->Terminar();
#include <QGroupBox>
#include <memory>

class AvanceBarra;
class QLabel;
class QMovie;
class QProgressBar;

class MarcoCopiando : public QGroupBox {
    Q_OBJECT
public:
    explicit MarcoCopiando(QWidget* padre = nullptr);
    ~MarcoCopiando() override;

    // The copy animation's file name, the stand-in for the system's cop.dll.
    static QString ArchivoAnimacion();

    // Shows the frame and its bar (0 to `filas`), plays the animation found in
    // `carpetaAnimacion` (any failure of it ignored) and reads "Generando...".
    void Iniciar(const QString& carpetaAnimacion, int filas);
    void Avance(int fila);                 // the bar at that row, redrawn by the kit's pace (AvanceBarra)
    void Estado(const QString& texto);     // the label, repainted at once
    void DetenerAnimacion();
    void ReanudarAnimacion();
    // The animation stopped, the bar and the frame hidden.
    void Terminar();

private:
    QLabel* lblCopiando_ = nullptr;
    QLabel* aniCopiando_ = nullptr;
    QMovie* animacion_ = nullptr;
    QProgressBar* prgCopiando_ = nullptr;
    std::unique_ptr<AvanceBarra> avance_;
};

// The closing message of a diskette or records file: "Diskette generado con
// éxito." and where the file went, so the user finds it in the folder chosen.
QString MensajeArchivoGenerado(const QString& destino);
