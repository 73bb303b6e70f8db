// The characters the kit's text rule keeps, drops or refuses.
#include <QStringEncoder>
#include <gtest/gtest.h>

#include "platform/ui/CaracteresControl.h"

// The code page's own table decides: every character of the basic plane that
// the Windows-1252 encoder writes as one byte of its own is in it, every other
// one is not; the C1 controls are not text whatever the encoder does with them.
TEST(CaracteresControl, EnWindows1252EsLoQueLaPaginaDeCodigosEscribeComoUnByte) {
    int dentro = 0;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;   // halves of a pair, no character alone
        QStringEncoder cp1252("windows-1252", QStringConverter::Flag::Stateless);
        const QByteArray b = cp1252.encode(QString::fromUcs4(&c, 1));
        const bool escribe = !cp1252.hasError() && b.size() == 1 && (b != "?" || c == U'?');
        const bool c1 = c >= 0x80 && c <= 0x9F;
        EXPECT_EQ(EnWindows1252(c), escribe && !c1) << std::hex << uint(c);
        dentro += EnWindows1252(c);
    }
    EXPECT_EQ(dentro, 128 + 96 + 27);   // ASCII, 0xA0-0xFF, and the 27 signs of 0x80-0x9F
    EXPECT_FALSE(EnWindows1252(0x1F600));
}

// The control bound: 0x1F is the last control character, 0x20 the first of text; 0x7F is one too.
TEST(CaracteresControl, ElLimiteDeLosControlesEsEl0x20YElDel) {
    const std::pair<char16_t, bool> casos[] = {{0x00, true}, {0x1F, true}, {0x20, false}, {0x7E, false},
                                               {0x7F, true}, {0x80, false}, {0xA0, false}};
    for (const auto& [c, control] : casos) {
        SCOPED_TRACE(int(c));
        const QString texto = QStringLiteral("AB") + QChar(c);
        EXPECT_EQ(PrimerCaracterDeControl(texto), control ? 2 : -1);
        const char bytes[] = {'A', 'B', char(c)};
        EXPECT_EQ(PrimerCaracterDeControl(QByteArrayView(bytes, 3)), control ? 2 : -1);
        EXPECT_EQ(SinCaracteresDeControl(texto), control ? QStringLiteral("AB") : texto);
    }
}

TEST(CaracteresControl, LosInvisiblesSonFormatoSeparadoresDeLineaYParrafoYControlesC1) {
    const std::pair<char32_t, bool> casos[] = {
        {0x0085, true}, {0x0080, true},  {0x009F, true},  {0x200B, true}, {0x200D, true},  {0xFEFF, true},
        {0x00AD, true}, {0x2028, true},  {0x2029, true},  {0x0020, false}, {0x00A0, false}, {0x0301, false},
        {0x00C9, false}, {0x0041, false}, {0x00A0, false}};
    for (const auto& [c, invisible] : casos) EXPECT_EQ(EsCaracterInvisible(c), invisible) << std::hex << uint(c);
}
