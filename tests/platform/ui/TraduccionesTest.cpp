// Qt's standard dialogs in Spanish once its translations are installed.
#include "CarpetaPrueba.h"
#include "platform/ui/Traducciones.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <gtest/gtest.h>

class Traducciones : public CarpetaPrueba {
protected:
    // Removes the installed Qt translations before the base fixture's own teardown, so a later
    // test such as SinArchivoQtSigueEnIngles does not find its dialogs already in Spanish.
    void TearDown() override {
        QuitarTraduccionesQt();
        CarpetaPrueba::TearDown();
    }
};

TEST_F(Traducciones, LosDialogosDeQtHablanCastellano) {
    // The file comes with the package qt6-translations-l10n (scripts/setup.sh).
    ASSERT_TRUE(QFile::exists(CarpetaTraduccionesQt() + QStringLiteral("/qtbase_es.qm"))) << CarpetaTraduccionesQt().toStdString();
    ASSERT_TRUE(InstalarTraduccionesQt());
    QDialogButtonBox botones(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    // Ampersands are removed so the check ignores which letter is the keyboard accelerator in the
    // translated text.
    EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancelar"));
    EXPECT_EQ(botones.button(QDialogButtonBox::Open)->text().remove(QLatin1Char('&')), QStringLiteral("Abrir"));
    QFileDialog archivo;
    // The "LookIn" label belongs to Qt's own file dialog, so the platform's native dialog is
    // turned off before the label is read.
    archivo.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(archivo.labelText(QFileDialog::LookIn), QStringLiteral("Ver en:"));
}

TEST_F(Traducciones, SinArchivoQtSigueEnIngles) {
    // With a path that does not exist, installation reports failure and nothing is installed, so
    // the button keeps Qt's built-in English text.
    EXPECT_FALSE(InstalarTraduccionesQt(ruta(QStringLiteral("no-existe"))));
    QDialogButtonBox botones(QDialogButtonBox::Cancel);
    EXPECT_EQ(botones.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
}
