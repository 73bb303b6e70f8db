/*
 * Builds the diskette-generation dialog for either withholdings or perceptions. ArchivoDe picks a
 * per-kind table holding the window name, title and help contexts, plus the functions that fetch
 * the rows, turn them into lines and name the output file. The window stacks the shared
 * agent-and-period header, a volume-and-folder chooser and a copying frame. Pressing Generar runs
 * the header's rules and DDJJEmitidaOAviso, then builds the lines through LineasParaDisquete. It
 * hands a PedidoDisquete aimed at the chosen folder to the copying frame.
 */
#include "agents/frmP510.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "agents/ArchivoPercepciones.h"
#include "agents/ArchivoRetenciones.h"
#include "agents/VentanaDetalleAgente.h"
#include "agents/GeneracionDisquete.h"
#include "agents/NombreAgente.h"
#include "core/Globales.h"
#include "core/ayudantes/ArchivosWindows.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Controles.h"
#include "core/inicio/Puntero.h"
#include "core/referencia/ListaCarpetas.h"
#include "core/referencia/ListaUnidades.h"
#include "core/referencia/MarcoUnidad.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/CabeceraPeriodo.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Ayuda.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"

namespace {
// Each kind's form name, caption, file and help contexts (at load, and once
// "A&yuda" was pressed); the perception window also hides the copying frame
// when the CUIT changes.
struct Archivo {
    const char* nombre;
    QString titulo;
    int contextoCarga, contextoAyuda;
    bool ocultarCopiaConCuit;
    // filas gets the database, the agent's CUIT and the period; lineas turns those rows into file
    // lines; destino builds the file path from the folder, the CUIT text and the period.
    Registros (*filas)(BaseDatos&, qlonglong, int);
    QList<QByteArray> (*lineas)(const Registros&, int);
    QString (*destino)(const QString&, const QString&, int);
};
const Archivo& ArchivoDe(TipoDDJJAgente tipo) {
    // Both tables are function-local statics, built on the first call and shared by every window
    // afterwards.
    static const Archivo retenciones{"frmP510", QStringLiteral("Generación diskette Retenciones"), 21, 28, false,
                                     FilasArchivoRetenciones, LineasRetenciones, NombreArchivoRetenciones};
    static const Archivo percepciones{"frmP520", QStringLiteral("Generación diskette Percepciones"), 22, 21, true,
                                      FilasArchivoPercepciones, LineasPercepciones, NombreArchivoPercepciones};
    // Any kind other than Retenciones gets the perceptions table.
    return tipo == TipoDDJJAgente::Retenciones ? retenciones : percepciones;
}
}  // namespace

frmP510::frmP510(TipoDDJJAgente tipo, QWidget* padre) : QDialog(padre), tipo_(tipo) {
    // No field table: a folder chooser under the shared agent-and-period header, with no row of its own.
    PunteroOcupado espera;
    const Archivo& archivo = ArchivoDe(tipo);
    setObjectName(QString::fromLatin1(archivo.nombre));
    setWindowTitle(archivo.titulo);
    // Help starts at the load context; pressing Ayuda replaces it with the kind's other context.
    contextoAyuda_ = archivo.contextoCarga;

    auto* v = new QVBoxLayout(this);
    cabecera_ = CabeceraPeriodo::EnMarco("fraCuit", this);
    cabecera_->mesConCero = true;
    v->addWidget(cabecera_->marco);
    // The volume and folder lists stand in for the diskette drives.
    const MarcoUnidad unidad = ConstruirMarcoUnidad(this, QDir::cleanPath(CarpetaPrograma()));
    drvDestino_ = unidad.unidades;
    dirDestino_ = unidad.carpetas;
    v->addWidget(unidad.marco, 1);
    fraCopiando_ = new CopiaDisquete(this);
    v->addWidget(fraCopiando_);
    // Only in the perceptions window does any edit of the CUIT hide the copying frame.
    if (archivo.ocultarCopiaConCuit)
        connect(cabecera_->msknCuit, &QLineEdit::textChanged, fraCopiando_, &QWidget::hide);

    cmdGenerar_ = Boton("cmdGenerar", QStringLiteral("&Generar"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("A&yuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);
    v->addLayout(FilaBotones({cmdGenerar_, cmdAyuda_, cmdSalir_}));

    listas_ = new ListasVentana(this);
    cabecera_->cuitValido = NombreAgenteAlSalir(cabecera_, this);
    listas_->Agregar(cabecera_->Lista());

    AlPulsar(cmdGenerar_, [this] {
        if (ValidarDatos())
            Generar();
    });
    // Ayuda switches the help file and stores the context in contextoAyuda_, so later F1 presses
    // open that context too.
    AlPulsar(cmdAyuda_, [this, contexto = archivo.contextoAyuda] {
        EstablecerArchivoAyuda(CarpetaPrograma() + QStringLiteral("ZRT-ZEROZE.hlp"));
        contextoAyuda_ = contexto;
        ayuda().Abrir(ArchivoAyudaAplicacion(), contextoAyuda_);
    });
    // F1: the window's current context in the current help file.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { ayuda().Abrir(ArchivoAyudaAplicacion(), contextoAyuda_); });
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    // This is the help file used until Ayuda is pressed.
    EstablecerArchivoAyuda(CarpetaPrograma() + QStringLiteral("zrt-velta.hlp"));
    InstalarEnterSiguiente(this);
    CentrarFormulario(padre, this);
}

void frmP510::AlActivarse() {
    listas_->AlActivarse();
    // Each activation hides the copying frame again.
    fraCopiando_->hide();
}

QString frmP510::Carpeta() const { return dirDestino_->Elegida(); }

// The folder is selected through the volume list; the return value tells whether it could be
// chosen.
bool frmP510::setCarpeta(const QString& carpeta) { return drvDestino_->ElegirCarpeta(carpeta); }

bool frmP510::ValidarDatos() {
    if (!ValidarEnOrden(cabecera_->Reglas(windowTitle())))
        return false;
    return DDJJEmitidaOAviso(RegimenDetalle::De(tipo_), *cabecera_, windowTitle());
}

void frmP510::Generar() {
    // For example, July 2023 gives 7 * 10000 + 2023 = 72023. The same number is passed to the row
    // query, the line builder and the file name.
    const int periodo = cabecera_->Mes() * 10000 + cabecera_->Ano();
    const Archivo& archivo = ArchivoDe(tipo_);
    const auto lineas = LineasParaDisquete(
        this, [&] { return archivo.filas(BD(), cabecera_->Cuit(), periodo); },
        [&](const Registros& filas) { return archivo.lineas(filas, periodo); });
    // No lines means nothing is handed to the copying frame, and the dialog stays as it is.
    if (!lineas)
        return;
    PedidoDisquete p;
    p.destino = archivo.destino(Carpeta(), cabecera_->msknCuit->text(), periodo);
    p.lineas = *lineas;
    // The chosen folder is also the root whose free space is checked, with mensajeSinEspacio as
    // the refusal.
    p.raizEspacio = Carpeta();
    p.titulo = windowTitle();
    p.mensajeSinEspacio = QStringLiteral("No hay espacio suficiente en disco.");
    p.carpetaAnimacion = ObtenerCarpetaSistema();
    fraCopiando_->Generar(p);
}
