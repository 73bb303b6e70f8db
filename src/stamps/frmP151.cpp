#include "stamps/frmP151.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "core/Globales.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/ResultadosImportacion.h"
#include "core/inicio/Puntero.h"
#include "core/ventanas/AvanceBarra.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/Pestanas.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/DialogosArchivo.h"
#include "platform/ui/Sistema.h"
#include "stamps/ImportacionSellos.h"

namespace {
const char* kCaption = "Importar retenciones de Zeroze";
}

// No field table: a wizard that names the file to import, with no stored row.
frmP151::frmP151(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmP151"));
    setWindowTitle(QString::fromUtf8(kCaption));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* capa = new QVBoxLayout(this);
    pestanas_ = new Pestanas(this, "tbsImportar", {"&Archivo ", "&Procesamiento "}, "Framedata");
    pestanas_->barra()->setTabToolTip(0, QStringLiteral("Seleccionar el formato y origen del archivo de importación"));
    pestanas_->barra()->setTabToolTip(1, QStringLiteral("Importar los registros del archivo de Retensiones de Zeroze"));
    capa->addWidget(pestanas_->barra());
    capa->addWidget(pestanas_->pilaPaginas(), 1);

    // Page 1: the file and the layout.
    auto* p1 = new QVBoxLayout(pestanas_->pagina(0));
    auto* origen = new QGroupBox(QStringLiteral("Origen"), pestanas_->pagina(0));
    auto* go = new QGridLayout(origen);
    txtPath_ = Ruta("txtPath", SinColumna(260), origen);
    auto* cmdFind = Boton("cmdFind", "...", origen);
    go->addWidget(Rotulo("&Indique la unidad/path de origen del archivo:", txtPath_), 0, 0, 1, 2);
    go->addWidget(txtPath_, 1, 0);
    go->addWidget(cmdFind, 1, 1);
    p1->addWidget(origen);
    auto* formatoMarco = new QGroupBox(QStringLiteral("Formato"), pestanas_->pagina(0));
    auto* gf = new QGridLayout(formatoMarco);
    const char* opciones[] = {"&Escribanos", "&Automotores", "&Varios"};
    for (int i = 0; i < 3; ++i) {
        obFormato_[i] = new QRadioButton(QString::fromUtf8(opciones[i]), formatoMarco);
        obFormato_[i]->setObjectName(QStringLiteral("obFormato(%1)").arg(i));
        gf->addWidget(obFormato_[i], 0, i);
        connect(obFormato_[i], &QRadioButton::clicked, this,
                [this, i] { ElegirFormato(static_cast<LayoutImportacion>(i + 1)); });
    }
    formato_ = new QStandardItemModel(0, 5, this);
    formato_->setHorizontalHeaderLabels({"Ref.", "Desde", "Hasta", "Tipo", "Descripción"});
    dtgFormato_ = new QTableView(formatoMarco);
    dtgFormato_->setObjectName(QStringLiteral("dtgFormato"));
    dtgFormato_->setAccessibleName(QStringLiteral("Formato del archivo"));
    dtgFormato_->setModel(formato_);
    GrillaSoloLectura(dtgFormato_);
    dtgFormato_->horizontalHeader()->setStretchLastSection(true);
    dtgFormato_->verticalHeader()->hide();
    gf->addWidget(dtgFormato_, 1, 0, 1, 3);
    p1->addWidget(formatoMarco, 1);

    // Page 2: the run.
    auto* p2 = new QGridLayout(pestanas_->pagina(1));
    lblProceso_ = new QLabel(QStringLiteral("Pulse el botón Procesar para comenzar la importación. "
                                            "En la ventana de evolución podrá observar los eventos de error.\r\n"
                                            "Si se detiene el procesamiento, los registros no serán incorporados "
                                            "a la Base de Datos."),
                             pestanas_->pagina(1));
    lblProceso_->setObjectName(QStringLiteral("lblProceso"));
    lblProceso_->setWordWrap(true);
    cmdProcesar_ = Boton("cmdProcesar", "&Procesar", pestanas_->pagina(1));
    cmdDetener_ = Boton("cmdDetener", "&Detener", pestanas_->pagina(1));
    cmdDetener_->setEnabled(false);
    pgBarra_ = new QProgressBar(pestanas_->pagina(1));
    pgBarra_->setObjectName(QStringLiteral("pgBarra"));
    txtLogging_ = new QPlainTextEdit(pestanas_->pagina(1));
    txtLogging_->setAccessibleName(QStringLiteral("Resultado de la importación"));
    txtLogging_->setObjectName(QStringLiteral("txtLogging"));
    txtLogging_->setReadOnly(true);
    txtLogging_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtLogging_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLogging_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    p2->addWidget(lblProceso_, 0, 0, 1, 2);
    p2->addWidget(cmdProcesar_, 1, 0);
    p2->addWidget(cmdDetener_, 1, 1);
    p2->addWidget(pgBarra_, 2, 0, 1, 2);
    p2->addWidget(txtLogging_, 3, 0, 1, 2);

    auto* abajo = new QHBoxLayout;
    cmdSiguiente_ = new QPushButton(QStringLiteral("&Siguiente"), this);
    cmdSiguiente_->setObjectName(QStringLiteral("cmdSiguiente"));
    cmdSiguiente_->setDefault(true);
    cmdCancelar_ = Boton("cmdCancelar", "Sa&lir", this);
    cmdAyuda_ = Boton("cmdAyuda", "&Ayuda", this);
    abajo->addStretch();
    abajo->addWidget(cmdSiguiente_);
    abajo->addWidget(cmdCancelar_);
    abajo->addWidget(cmdAyuda_);
    capa->addLayout(abajo);

    connect(cmdFind, &QPushButton::clicked, this, &frmP151::Buscar);
    connect(cmdSiguiente_, &QPushButton::clicked, this, &frmP151::Siguiente);
    connect(cmdCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdProcesar_, &QPushButton::clicked, this, &frmP151::Procesar);
    connect(cmdDetener_, &QPushButton::clicked, this, [this] { detener_ = true; });
    // The named file is checked on every way to the run's page (its tab, a
    // page key, "&Siguiente"): the run imports only the file named in the box.
    pestanas_->admitir = [this](int i) { return i == 0 || ValidarArchivo(txtPath_->text()); };
    pestanas_->alCambiar = [this](int i) { CambioPestana(i); };
    InstalarAyuda(this, 67, cmdAyuda_);

    obFormato_[0]->setChecked(true);
    ElegirFormato(LayoutImportacion::Escribanos);
    pestanas_->Seleccionar(0);
    resize(640, 480);
    CentrarFormulario(padre, this);
}

frmP151::~frmP151() {
    // The staging tables live no longer than the window.
    try {
        if (BD().EstaAbierta()) PreparacionImportacion(BD(), layout_).EliminarTablas();
    } catch (const ExcepcionBD&) {
    }
}

QString frmP151::ArchivoPorDefecto() const {
    if (!aceptada_.isEmpty()) return aceptada_;
    const char* nombres[] = {"RETES.TXT", "RETAU.TXT", "RETAV.TXT"};
    return RutaSinMayusculas(CarpetaPrograma() + QString::fromLatin1(nombres[int(layout_) - 1]));
}

void frmP151::ElegirFormato(LayoutImportacion layout) {
    layout_ = layout;
    formato_->removeRows(0, formato_->rowCount());
    for (const CampoLayout& c : CamposLayout(layout))
        formato_->appendRow({new QStandardItem(c.refer), new QStandardItem(QString::number(c.desde)),
                             new QStandardItem(QString::number(c.hasta)), new QStandardItem(c.tipo),
                             new QStandardItem(c.descr)});
    // The short columns as wide as their texts, so the description keeps the rest of the width.
    dtgFormato_->resizeColumnsToContents();
    txtPath_->setText(ArchivoPorDefecto());
}

void frmP151::Buscar() {
    OpcionesArchivo o;
    o.filtro = QStringLiteral("Archivo de Importacion (*.txt)|*.txt|Todos los archivos (*.*)|*.*");
    o.indiceFiltro = 1;
    o.nombreInicial = ArchivoPorDefecto();
    const QStringList elegidos = dialogosArchivo().Abrir(o);
    txtPath_->setText(elegidos.isEmpty() ? o.nombreInicial : elegidos.first());
}

bool frmP151::ValidarArchivo(const QString& ruta) {
    if (ruta.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Para procesar debe informar el archivo de importación ..."), Botones::Aceptar,
               Icono::Informacion, windowTitle());
        return false;
    }
    const QFileInfo info(RutaSinMayusculas(ruta));
    // A device that cannot be read: the nearest folder of the path that is
    // there refuses to be listed. A folder that is simply missing is a wrong
    // path, told as such below.
    QString presente = info.absolutePath();
    while (!QFileInfo::exists(presente) && QFileInfo(presente).path() != presente)
        presente = QFileInfo(presente).path();
    if (!QFileInfo(presente).isReadable()) {
        MsgBox(QStringLiteral("Fallo al intentar acceder al archivo de importación.\r\n"
                              "Probablemente el dispositivo este fallando o no esta disponible."),
               Botones::Aceptar, Icono::Informacion, QStringLiteral("Error de Unidad"));
        return false;
    }
    if (info.isFile()) {
        const QString nombre = info.fileName().toUpper();
        if (!nombre.startsWith(QLatin1String("RETES")) && !nombre.startsWith(QLatin1String("RETAU")) &&
            !nombre.startsWith(QLatin1String("RETAV"))) {
            MsgBox(QStringLiteral("Verifique el nombre del archivo de importación ..."), Botones::Aceptar,
                   Icono::Informacion, QStringLiteral("Archivo"));
            return false;
        }
        aceptada_ = info.filePath();
        return true;
    }
    MsgBox(QStringLiteral("Verifique el nombre y path de acceso al archivo de importación ..."), Botones::Aceptar,
           Icono::Informacion, QStringLiteral("Archivo"));
    return false;
}

void frmP151::Siguiente() { pestanas_->Seleccionar(pestanas_->actual() == 0 ? 1 : 0); }

void frmP151::CambioPestana(int indice) {
    if (indice == 0) {
        cmdSiguiente_->setText(QStringLiteral("&Siguiente"));
        return;
    }
    pgBarra_->setValue(0);
    VaciarLog();
    cmdSiguiente_->setText(QStringLiteral("&Anterior"));
}

void frmP151::VaciarLog() {
    log_.clear();
    logPendiente_ = false;
    txtLogging_->clear();
}

void frmP151::AgregarLog(const QString& texto) {
    log_ = AgregarAlLog(log_, texto);
    logPendiente_ = true;
    // During a run the box is redrawn with the bar, by its pace.
    if (avance_)
        avance_->Pedir();
    else
        MostrarLog();
}

void frmP151::MostrarLog() {
    if (!logPendiente_) return;
    logPendiente_ = false;
    txtLogging_->setPlainText(log_);
    txtLogging_->moveCursor(QTextCursor::End);
    txtLogging_->repaint();
}

void frmP151::reject() {
    if (corriendo_) return;
    QDialog::reject();
}

void frmP151::EnCorrida(bool corriendo) {
    corriendo_ = corriendo;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdProcesar_, cmdSiguiente_, cmdCancelar_, cmdAyuda_,
                                                      pestanas_->barra()})
        w->setEnabled(!corriendo);
    cmdDetener_->setEnabled(corriendo);
}

void frmP151::Procesar() {
    if (corriendo_) return;
    QFile archivo(aceptada_);
    if (aceptada_.isEmpty() || !archivo.exists()) {
        MsgBox(QStringLiteral("Error inesperado. No se encontró el archivo informado ..."), Botones::Aceptar,
               Icono::Critico, QStringLiteral("Alerta"));
        return;
    }
    if (!archivo.open(QIODevice::ReadOnly)) {
        MsgBox(QStringLiteral("No se pudo leer el archivo %1: %2").arg(aceptada_, archivo.errorString()),
               Botones::Aceptar, Icono::Critico, QStringLiteral("frmP151:Procesar"));
        return;
    }

    PunteroOcupado espera;
    // The bar and the log box are redrawn by the kit's pace, never per line;
    // whatever is held shows before any box and when the run ends.
    AvanceBarra avance(pgBarra_);
    avance.alDibujar = [this] { MostrarLog(); };
    avance_ = &avance;
    avance.Iniciar(0, int(EstimacionLineas(archivo.size(), layout_) + 1));
    detener_ = false;
    EnCorrida(true);
    VaciarLog();
    EventosImportacion ev;
    ev.agregarLog = [this](const QString& t) { AgregarLog(t); };
    ev.mostrarError = [&avance](const QString& titulo, const QString& texto) {
        avance.Mostrar();
        MsgBox(texto, Botones::Aceptar, Icono::Critico, titulo);
    };
    ev.avance = [&avance](qint64 v) { avance.Valor(v); };
    ev.detener = [this] { return detener_; };
    // The window answers between batches: "&Detener" is heard, the other
    // buttons are off, so a click on them meanwhile is dropped.
    ev.entreLotes = [] { QCoreApplication::processEvents(); };
    ev.anteBloqueo = [&avance](const ExcepcionBD& e) {
        avance.Mostrar();
        return ErrorDeBloqueo(e) == vbRetry;
    };
    // The staged rows move into their table in one transaction: the bar
    // counts them and the window is drawn between its statements, while no
    // click or key reaches the window (they wait, and are dropped below on
    // buttons still off).
    ev.traspaso = [&avance](qint64 hechas, qint64 total) {
        if (hechas == 0)
            avance.Iniciar(0, int(std::min<qint64>(total, std::numeric_limits<int>::max())));
        else
            avance.Valor(std::min<qint64>(hechas, std::numeric_limits<int>::max()));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The file is read as its lines are processed, never whole. Every failure
    // comes back with the run's log up to it, for the box and Resultados.log.
    const ResultadoImportacionSellos r = ImportarArchivo(BD(), layout_, archivo, QDate::currentDate(), ev);
    archivo.close();
    avance.Mostrar();
    avance_ = nullptr;
    // Clicks made during the last lines reach the buttons still off, and are dropped.
    QCoreApplication::processEvents();
    EnCorrida(false);
    // The file keeps the whole log; the box only its tail.
    const QString resultados = RutaResultados();
    QFile::remove(resultados);
    if (!GrabarLog(resultados, r.log))
        MsgBox(QStringLiteral("No se pudo grabar el archivo %1.").arg(resultados), Botones::Aceptar, Icono::Critico,
               QStringLiteral("frmP151:Procesar"));
}
