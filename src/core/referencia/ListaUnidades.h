#pragma once
// Volume list as the Windows drive list shows it, for the windows that read
// from or write into a folder the user picks (the reference reload, the
// records file): the mounted volumes, paired with a folder list. A change of
// volume shows its folders; a volume or folder that cannot be read is a drive
// that is not ready: "La unidad no está lista." with Retry and Cancel, and
// Cancel on a volume goes back to the starting folder's volume.
//   drvDestino_ = new ListaUnidades(marco);
//   dirDestino_ = new ListaCarpetas(marco);
//   drvDestino_->Acompanar(dirDestino_, CarpetaProgramaSinBarra());
//   drvDestino_->ElegirCarpeta(carpeta);          // as the user would; false when it cannot be read
//   if (!UnidadListaParaEscribir(Carpeta())) return;   // before a file is written there
#include <QComboBox>

class ListaCarpetas;

class ListaUnidades : public QComboBox {
    Q_OBJECT
public:
    explicit ListaUnidades(QWidget* padre = nullptr);

    // Selects the volume that holds the folder (added when the list lacks it), without reacting to it.
    void ElegirUnidadDe(const QString& carpeta);
    // Starts the pair on `inicial` and ties the folder list to the volume list.
    void Acompanar(ListaCarpetas* carpetas, const QString& inicial);
    // Chooses a folder and its volume; false (and nothing changes) when it cannot be read.
    bool ElegirCarpeta(const QString& carpeta);

    // The volume (mount point) that holds a folder.
    static QString UnidadDe(const QString& carpeta);

private:
    void CambioUnidad();
    void PedidoCarpeta(const QString& carpeta);

    ListaCarpetas* carpetas_ = nullptr;
    QString inicial_;
};

// The chosen folder stands for the diskette in its drive: before a file is
// written into it, until it exists and a file can be made in it, "La unidad no
// está lista." with Retry and Cancel (information icon, title "Atención").
// False on Cancel; nothing is written either way.
bool UnidadListaParaEscribir(const QString& carpeta);
