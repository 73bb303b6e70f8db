#pragma once
// The folders of a test of a window that writes a file into a folder the user
// picks (the diskette and records files): "tmp", the program's temporary
// folder while it lives, and "destino", the folder to choose; the real
// free-space source is back when it goes (after EspacioLibrePrueba::instalar).
//   carpetas_.emplace(ruta(QString()));
//   ventana_->setCarpeta(carpetas_->Destino());
//   ...; EXPECT_EQ(carpetas_->Archivos("tmp"), QStringList{});
#include <QDir>
#include <QString>
#include <QStringList>

#include "CarpetaTemporalPrueba.h"
#include "platform/ui/Sistema.h"

class CarpetasArchivoPrueba {
public:
    explicit CarpetasArchivoPrueba(const QString& base) : base_(base), temporales_(QDir(base).filePath("tmp")) {
        QDir().mkpath(Destino());
    }
    ~CarpetasArchivoPrueba() { instalarFuenteEspacioLibre(nullptr); }
    CarpetasArchivoPrueba(const CarpetasArchivoPrueba&) = delete;
    CarpetasArchivoPrueba& operator=(const CarpetasArchivoPrueba&) = delete;

    QString Destino() const { return QDir(base_).filePath(QStringLiteral("destino")); }
    // The closing message of a file written into a folder ("destino" unless another is given).
    QString Generado(const QString& archivo, const QString& carpeta = QStringLiteral("destino")) const {
        return QStringLiteral("Diskette generado con éxito.\rSe grabó el archivo %1 en la carpeta %2.")
            .arg(archivo, QDir::toNativeSeparators(QDir(base_).filePath(carpeta)));
    }
    // The files in "destino" or "tmp", hidden ones included, by name; for
    // "tmp" those of the program's own subfolder too (as "zrt-temporal/<name>").
    QStringList Archivos(const QString& carpeta = QStringLiteral("destino")) const {
        const QDir d(QDir(base_).filePath(carpeta));
        QStringList archivos = d.entryList(QDir::Files | QDir::Hidden, QDir::Name);
        for (const QString& sub : d.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            for (const QString& f : QDir(d.filePath(sub)).entryList(QDir::Files | QDir::Hidden, QDir::Name))
                archivos << sub + QLatin1Char('/') + f;
        return archivos;
    }

private:
    QString base_;
    CarpetaTemporalPrueba temporales_;
};
