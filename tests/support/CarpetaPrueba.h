#pragma once
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every test runs in a fresh temporary folder of its own; the fixture also points the program folder,
// WIN.INI and the program's temporary folder ("temporal") there, so no test touches the user's files.
class CarpetaPrueba : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Absolute path of a file inside the test's folder.
    QString ruta(const QString& nombre) const;
    // Folder of the source tree (data/, rpt/, tests/ fixtures).
    static QString carpetaFuentes();
    // Folder of the build tree (build/programa holds the template database).
    static QString carpetaBuild();
    // The damaged copies a repair kept beside a file (`<file>.<yyyyMMdd-HHmmss>.dañada`), file names only.
    static QStringList CopiasDaniadas(const QString& archivo);
    QTemporaryDir dir_;
};
