#pragma once
// Points the program's temporary folder (ZRT_CARPETA_TEMPORAL, and the
// system's, TMPDIR, for what the libraries write) at a folder of the test's own
// while it lives, so no temporary file a run leaves behind goes unseen; the
// previous value is back when it goes out of scope.
//   CarpetaTemporalPrueba temporales(ruta("tmp"));
//   ...; EXPECT_EQ(QDir(ruta("tmp")).entryList(QDir::Files), QStringList{});
#include <QByteArray>
#include <QDir>
#include <QString>

class CarpetaTemporalPrueba {
public:
    explicit CarpetaTemporalPrueba(const QString& carpeta)
        : anterior_(qgetenv("TMPDIR")), anteriorPropia_(qgetenv("ZRT_CARPETA_TEMPORAL")) {
        QDir().mkpath(carpeta);
        qputenv("TMPDIR", carpeta.toUtf8());
        qputenv("ZRT_CARPETA_TEMPORAL", carpeta.toUtf8());
    }
    ~CarpetaTemporalPrueba() {
        Volver("TMPDIR", anterior_);
        Volver("ZRT_CARPETA_TEMPORAL", anteriorPropia_);
    }
    CarpetaTemporalPrueba(const CarpetaTemporalPrueba&) = delete;
    CarpetaTemporalPrueba& operator=(const CarpetaTemporalPrueba&) = delete;

private:
    static void Volver(const char* variable, const QByteArray& valor) {
        if (valor.isEmpty())
            qunsetenv(variable);
        else
            qputenv(variable, valor);
    }
    QByteArray anterior_, anteriorPropia_;
};
