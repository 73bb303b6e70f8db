#include "core/ayudantes/TextoWindows1252.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

// An import file's field decodes as the code page's own decoder reads the
// whole text: every byte one character, in its place, the bytes the code page
// leaves undefined and the ones above 0x7F included.
TEST(TextoDesdeCp1252, CadaByteComoLoLeeElDecodificadorDeLaPaginaDeCodigos) {
    QByteArray todos;
    for (int b = 0; b < 256; ++b) todos.append(char(b));
    const QByteArray texto = todos + "Pe\xF1" "a \x80 Mu\xF1oz" + QByteArray(todos).remove(0, 128);
    QStringDecoder cp1252("windows-1252", QStringConverter::Flag::Stateless);
    const QString esperado = cp1252.decode(texto);
    const QString leido = TextoDesdeCp1252(texto);
    ASSERT_EQ(leido.size(), texto.size());
    EXPECT_EQ(leido, esperado);
    EXPECT_EQ(TextoDesdeCp1252(QByteArrayView(texto).sliced(256, 5)), QStringLiteral("Peña "));
    EXPECT_EQ(TextoDesdeCp1252("\x80\x9F\xFF"), QStringLiteral("€Ÿÿ"));
    EXPECT_EQ(TextoDesdeCp1252(QByteArrayView()), QString());
}

}  // namespace
