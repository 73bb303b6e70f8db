#pragma once
// Points the program's temporary folder (TMPDIR) at a folder of the test's own
// while it lives, so no temporary file a run leaves behind goes unseen; the
// previous value is back when it goes out of scope.
//   CarpetaTemporalPrueba temporales(ruta("tmp"));
//   ...; EXPECT_EQ(QDir(ruta("tmp")).entryList(QDir::Files), QStringList{});
#include <QByteArray>
#include <QDir>
#include <QString>

class CarpetaTemporalPrueba {
public:
    explicit CarpetaTemporalPrueba(const QString& carpeta) : anterior_(qgetenv("TMPDIR")) {
        QDir().mkpath(carpeta);
        qputenv("TMPDIR", carpeta.toUtf8());
    }
    ~CarpetaTemporalPrueba() {
        if (anterior_.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", anterior_);
    }
    CarpetaTemporalPrueba(const CarpetaTemporalPrueba&) = delete;
    CarpetaTemporalPrueba& operator=(const CarpetaTemporalPrueba&) = delete;

private:
    QByteArray anterior_;
};
