#include "stamps/FrmP540.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globales.h"
#include "core/ayudantes/ArchivosWindows.h"
#include "core/ayudantes/AyudantesBD.h"
#include "core/ayudantes/CamposFijos.h"
#include "core/ayudantes/Controles.h"
#include "core/ayudantes/Cuit.h"
#include "core/inicio/Puntero.h"
#include "core/listas/Receptores.h"
#include "core/listas/frmPContribuyentes.h"
#include "core/referencia/ListaCarpetas.h"
#include "core/referencia/ListaUnidades.h"
#include "platform/ui/Sistema.h"
#include "core/referencia/MarcoCopiando.h"
#include "core/referencia/MarcoUnidad.h"
#include "core/ventanas/Acciones.h"
#include "core/ventanas/AyudaVentana.h"
#include "core/ventanas/Constructores.h"
#include "core/ventanas/ListasVentana.h"
#include "core/ventanas/Validacion.h"
#include "platform/db/BaseDatos.h"
#include "platform/ui/CajaMascara.h"
#include "platform/ui/Dialogos.h"
#include "platform/ui/EnterSiguiente.h"
#include "core/ventanas/CabeceraPeriodo.h"
#include "stamps/ErroresSellos.h"
#include "stamps/RegistrosSellos.h"

namespace {
const QString Caption = QStringLiteral("Generación de datos - Tabex Zeroze");
const QString Atencion = QStringLiteral("Atención");
constexpr int ContextoAyuda = 63;

QString CarpetaProgramaSinBarra() { return QDir::cleanPath(CarpetaPrograma()); }

bool EsNumero(const QString& digitos) { return !digitos.isEmpty(); }
}  // namespace

// No field table: a folder chooser for the records file, with no stored row; the agent and period are the shared period boxes.
FrmP540::FrmP540(QWidget* padre) : QDialog(padre) {
    PunteroOcupado espera;
    setObjectName(QStringLiteral("FrmP540"));
    setWindowTitle(Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* fraCuit = new QGroupBox(this);
    fraCuit->setObjectName(QStringLiteral("fraCuit"));
    const CajasPeriodo cajas = ConstruirCajasPeriodo(fraCuit);
    msknCuit_ = cajas.msknCuit;
    cmdSeleccionar_ = cajas.cmdSeleccionar;
    lblcRazSoc_ = cajas.lblcRazSoc;
    mskAno_ = cajas.mskAno;
    mskMes_ = cajas.mskMes;
    cajas.grilla->setColumnStretch(5, 1);

    // The volume and folder lists stand in for the diskette drives.
    const MarcoUnidad unidad = ConstruirMarcoUnidad(this, CarpetaProgramaSinBarra());
    drvDestino_ = unidad.unidades;
    dirDestino_ = unidad.carpetas;
    fraCopiando_ = new MarcoCopiando(this);

    cmdGenerar_ = Boton("cmdGenerar", QStringLiteral("&Generar"), this);
    cmdAyuda_ = Boton("cmdAyuda", QStringLiteral("A&yuda"), this);
    cmdSalir_ = Boton("cmdSalir", QStringLiteral("&Salir"), this);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(fraCuit);
    izquierda->addWidget(unidad.marco, 1);
    izquierda->addWidget(fraCopiando_);
    auto* capa = new QHBoxLayout(this);
    capa->addLayout(izquierda, 1);
    capa->addLayout(ColumnaBotones({cmdGenerar_, cmdAyuda_, cmdSalir_}));

    // Reactions.
    listas_ = new ListasVentana(this);
    listas_->Agregar(ListaContribuyentesPeriodo(cajas));
    AlSalirDentro(msknCuit_, [this] { BuscarCuit(); });
    AlSalirDentro(mskMes_, [this] { SalirMes(); });
    AlPulsar(cmdGenerar_, [this] { GeneroArchivo(); });
    connect(cmdSalir_, &QPushButton::clicked, this, &QDialog::reject);
    InstalarAyuda(this, ContextoAyuda, cmdAyuda_);
    InstalarEnterSiguiente(this);

    resize(520, 360);
    CentrarFormulario(padre, this);
}

void FrmP540::AlActivarse() {
    listas_->AlActivarse();
    fraCopiando_->hide();
}

QString FrmP540::Carpeta() const { return dirDestino_->Elegida(); }

bool FrmP540::setCarpeta(const QString& carpeta) { return drvDestino_->ElegirCarpeta(carpeta); }

int FrmP540::Periodo() const { return mskAno_->digitos().toInt() * 100 + mskMes_->digitos().toInt(); }

void FrmP540::BuscarCuit() {
    const QString digitos = msknCuit_->digitos();
    if (digitos.isEmpty())
        return;
    if (!ValidarCuit(digitos)) {
        RechazarControl(msknCuit_, QStringLiteral("C.U.I.T. inválido."), windowTitle());
        return;
    }
    try {
        // Any registered row, whatever its kind.
        lblcRazSoc_->setText(BuscarValor(BD(), QStringLiteral("\"0719Con\""), QStringLiteral("cRazSoc"),
                                         QStringLiteral("nCuit = ?"), {digitos.toLongLong()}));
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
    }
}

void FrmP540::SalirMes() {
    const QString digitos = mskMes_->digitos();
    if (!EsNumero(digitos))
        return;
    const int mes = digitos.toInt();
    if (mes < 1 || mes > 12) {
        RechazarControl(mskMes_, QStringLiteral("Mes inválido."), QStringLiteral("Error"));
    } else if (digitos.size() == 1) {
        AsignarTextoMascara(mskMes_, QStringLiteral("0") + digitos);
    }
}

bool FrmP540::ValidoDatos() {
    const auto regla = [this](std::function<bool()> falla, const QString& mensaje, QWidget* control) {
        Regla r;
        r.falla = std::move(falla);
        r.mensaje = mensaje;
        r.icono = Icono::Critico;
        r.titulo = windowTitle();
        r.control = control;
        return r;
    };
    if (!ValidarEnOrden({regla([this] { return !ValidarCuit(msknCuit_->digitos()); },
                               QStringLiteral("C.U.I.T. Inválido."), msknCuit_),
                         regla([this] { return !EsNumero(mskAno_->digitos()); }, QStringLiteral("Año Inválido."),
                               mskAno_),
                         regla([this] { return !EsNumero(mskMes_->digitos()); }, QStringLiteral("Mes Inválido."),
                               mskMes_)}))
        return false;
    bool admitido = false;
    try {
        admitido = PeriodoAdmitidoTabex(BD(), msknCuit_->digitos().toLongLong(), Periodo());
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
        return false;
    }
    if (!admitido)
        MsgBox(QStringLiteral(" Debe imprimir primero la DDJJ."), Botones::Aceptar, Icono::Critico, windowTitle());
    return admitido;
}

void FrmP540::GeneroArchivo() {
    if (!ValidoDatos())
        return;
    int tipo = 0;
    try {
        tipo = TipoSelloAgente(BD(), msknCuit_->digitos().toLongLong());
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
        return;
    }
    switch (tipo) {
    case 1:
    case 2:
    case 3:
        if (Genero(static_cast<LayoutTabex>(tipo)) == Generacion::SinFilas) {
            MsgBox(QStringLiteral("No hay registros para generar."), Botones::Aceptar, Icono::Informacion, Atencion);
            reject();
        }
        return;
    case 4:
        GeneroTipo4();
        return;
    default:
        // No kind, no layout: nothing can be written for this agent.
        MsgBox(QStringLiteral("El agente no tiene tipo de agente de sellos: no hay archivo que generar."),
               Botones::Aceptar, Icono::Informacion, Atencion);
        return;
    }
}

void FrmP540::GeneroTipo4() {
    if (Genero(LayoutTabex::Escribanos) == Generacion::SinFilas)
        MsgBox(QStringLiteral("No hay registros para generar en Escribanos."), Botones::Aceptar, Icono::Informacion,
               Atencion);
    if (Genero(LayoutTabex::Automotores) == Generacion::SinFilas) {
        MsgBox(QStringLiteral("No hay registros para generar en Reg. Automotor."), Botones::Aceptar,
               Icono::Informacion, Atencion);
        reject();
    }
}

FrmP540::Generacion FrmP540::Genero(LayoutTabex layout) {
    const qint64 cuit = msknCuit_->digitos().toLongLong();
    const int anio = mskAno_->digitos().toInt(), mes = mskMes_->digitos().toInt();
    const QString nombre = NombreArchivoTabex(layout, msknCuit_->text(), anio, mes);
    // One reading of the rows, without a write lock; every line is built before
    // anything is written, so a value that does not fit leaves no file at all.
    QList<QByteArray> lineas;
    try {
        lineas = LineasTabexDe(BD(), layout, cuit, anio, mes);
        if (lineas.isEmpty())
            return Generacion::SinFilas;
    } catch (const ExcepcionBD& e) {
        MostrarErrorSellos(e);
        return Generacion::Fallida;
    } catch (const ErrorCampoFijo& e) {
        MsgBox(QStringLiteral("No se generó el archivo %1.\r%2").arg(nombre, e.Texto()), Botones::Aceptar,
               Icono::Critico, windowTitle());
        return Generacion::Fallida;
    }

    if (!UnidadListaParaEscribir(Carpeta()))
        return Generacion::Fallida;
    const QString temporal = ObtenerArchivoTemporal(ObtenerCarpetaTemporal(), QStringLiteral("ZRT"));
    QFile archivo(temporal);
    if (temporal.isEmpty() || !archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (!temporal.isEmpty())
            QFile::remove(temporal);
        MsgBox(QStringLiteral("No se pudo crear el archivo temporal en %1.\rEl proceso no terminó con éxito")
                   .arg(ObtenerCarpetaTemporal()),
               Botones::Aceptar, Icono::Critico, windowTitle());
        return Generacion::Fallida;
    }
    // The animation of the system folder, else the program's own.
    const QString sistema = ObtenerCarpetaSistema();
    fraCopiando_->Iniciar(QFileInfo::exists(QDir(sistema).filePath(MarcoCopiando::ArchivoAnimacion()))
                              ? sistema
                              : CarpetaProgramaSinBarra(),
                          static_cast<int>(lineas.size()));
    bool escrito = true;
    for (qsizetype i = 0; i < lineas.size() && escrito; ++i) {
        escrito = archivo.write(lineas[i] + "\r\n") == lineas[i].size() + 2;
        fraCopiando_->Avance(static_cast<int>(i));
    }
    archivo.close();
    if (!escrito || archivo.error() != QFileDevice::NoError) {
        const QString error = archivo.errorString();
        QFile::remove(temporal);
        fraCopiando_->Terminar();
        MsgBox(QStringLiteral("No se pudo escribir el archivo temporal %1: %2\rEl proceso no terminó con éxito")
                   .arg(temporal, error),
               Botones::Aceptar, Icono::Critico, windowTitle());
        return Generacion::Fallida;
    }
    CopioArchivo(temporal, nombre);
    return Generacion::Hecha;
}

void FrmP540::CopioArchivo(const QString& temporal, const QString& nombre) {
    fraCopiando_->Estado(QStringLiteral("Verificando..."));
    const QString carpeta = Carpeta();
    bool hayLugar = true;
    // The free space of the chosen folder's volume; a file of exactly that size does not fit.
    while (QFileInfo(temporal).size() >= EspacioLibreDisco(carpeta)) {
        if (MsgBox(QStringLiteral("No hay espacio suficiente en disco."), Botones::ReintentarCancelar,
                   Icono::Informacion, windowTitle()) != vbRetry) {
            hayLugar = false;
            break;
        }
    }
    QString error;
    const QString destino = QDir(carpeta).filePath(nombre);
    if (hayLugar) {
        fraCopiando_->Estado(QStringLiteral("Copiando..."));
        // Written beside the target and renamed over it at the end: a copy that
        // fails half way leaves the previous file as it was.
        QFile origen(temporal);
        ArchivoReemplazo copia(destino);
        if (!origen.open(QIODevice::ReadOnly))
            error = origen.errorString();
        else if (!copia.open(QIODevice::WriteOnly))
            error = copia.errorString();
        else if (copia.write(origen.readAll()) != origen.size() || !copia.commit())
            error = copia.errorString();
        if (!error.isEmpty())
            error = QStringLiteral("No se pudo copiar el archivo a %1: %2").arg(destino, error);
    }
    QFile::remove(temporal);
    fraCopiando_->Terminar();
    if (hayLugar && error.isEmpty())
        MsgBox(MensajeArchivoGenerado(destino), Botones::Aceptar, Icono::Informacion, windowTitle());
    else
        MsgBox((error.isEmpty() ? QString() : error + QStringLiteral("\r")) +
                   QStringLiteral("El proceso no terminó con éxito"),
               Botones::Aceptar, Icono::Critico, windowTitle());
}
