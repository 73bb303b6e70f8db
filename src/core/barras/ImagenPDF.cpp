#include "core/barras/ImagenPDF.h"

#include <memory>
#include <QBuffer>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include "core/Globales.h"
#include "core/ayudantes/TextoWindows1252.h"
#include "platform/db/BaseDatos.h"
#include "platform/pdf417/CodificadorPDF417.h"
#include "platform/pdf417/PortapapelesImagen.h"
#include "platform/ui/Dialogos.h"

QString MotivoRechazoPDF417(const QByteArray& bytes) {
    // The figure is what this text's characters allow, not the byte-mode
    // worst case: a text of digits holds more than twice as many.
    const int capacidad = bytes.size() > MaximoBytesPDF417 ? PDF417::Capacidad(bytes) : -1;
    if (capacidad < 0 || capacidad >= bytes.size())
        return {};
    return QStringLiteral("El texto del código PDF417 tiene %1 caracteres y el símbolo admite hasta %2.")
        .arg(bytes.size())
        .arg(capacidad);
}

bool CodificarPDF417(const QString& payload, QString* motivo) {
    const QByteArray bytes = TextoCp1252(payload);
    ObjetoPDF objeto;
    if (MakeMemoryObject(objeto, PDF_OBJETO_MEMORIA, bytes) == 0 &&
        PDFEncode(objeto, static_cast<int>(bytes.size())) == 1)
        return true;
    if (motivo)
        *motivo = MotivoRechazoPDF417(bytes);
    return false;
}

namespace ImagenPDF {
QImage DibujarSimbolo(const void* ventana) {
    ObjetoPDF salida, otro;
    if (MakeClipboardObject(salida, PDF_OBJETO_PORTAPAPELES, ventana) != 0)
        return {};
    PDFOutputAsDIB(PDF_SALIDA_DIB, 0);
    if (PDFMakeImage(salida, otro) != 0)
        return {};
    return PortapapelesImagen::Tomar();
}

void MostrarEnVentana(QWidget* ventana, const QImage& imagen) {
    if (!ventana)
        return;
    for (QLabel* l : ventana->findChildren<QLabel*>())
        if (l->objectName().compare(QLatin1String("PicPDF"), Qt::CaseInsensitive) == 0) {
            l->setPixmap(QPixmap::fromImage(imagen));
            return;
        }
}

QByteArray BytesBmp(const QImage& imagen) {
    // The bitmap file is built in memory: its bytes are what the row keeps, and a
    // temporary file would only add a create, a read and a delete to every print.
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    if (!imagen.save(&b, "BMP"))
        throw ExcepcionBD(75, QStringLiteral("No se pudo armar la imagen del código PDF417."));
    return bytes;
}

void AsegurarTablaPDF(BaseDatos& bd) { bd.Ejecutar(QString::fromLatin1(SqlCrearTablaPDF)); }

bool GuardarImagen(BaseDatos& bd, const QString& cuit, QWidget* ventana) {
    AsegurarTablaPDF(bd);
    const QImage imagen = DibujarSimbolo(ventana);
    if (imagen.isNull())
        return false;
    MostrarEnVentana(ventana, imagen);
    GuardarFilaPDF(bd, cuit, BytesBmp(imagen));
    return true;
}

void GuardarFilaPDF(BaseDatos& bd, const QString& cuit, const QByteArray& bmp) {
    const bool propia = !bd.EnTransaccion();
    std::unique_ptr<Transaccion> t;
    if (propia)
        t = std::make_unique<Transaccion>(bd, ModoTransaccion::Lectura);
    AsegurarTablaPDF(bd);
    // Qualified: a write must never reach the file's own table.
    bd.Ejecutar(QStringLiteral("DELETE FROM temp.PDF"));
    bd.Ejecutar(QStringLiteral("INSERT INTO temp.PDF (nCuit, PDFCode) VALUES (?, ?)"), {cuit.toDouble(), bmp});
    if (t)
        t->Confirmar();
}
}

bool GenerarImagenPDF(BaseDatos& bd, const QString& cuit, QWidget* ventana) {
    try {
        return ImagenPDF::GuardarImagen(bd, cuit, ventana);
    } catch (const ExcepcionBD& e) {
        MsgBox(QStringLiteral("Error ") + QString::number(e.numero()) + u'\r' + e.descripcion() +
                   QStringLiteral("\r=> GenerarImagenPDF"),
               Botones::Aceptar, Icono::Ninguno, TituloAplicacion());
        return false;
    }
}
