// Fixed-block storage: values across blocks, texts split between two blocks,
// and a copy that holds the same values and then grows apart from the original.
#include "core/listas/Bloques.h"

#include <gtest/gtest.h>
#include <string>

TEST(Bloques, ValoresYTextosEntreBloquesYUnaCopiaAparte) {
    Bloques<int, 3> numeros;   // blocks of 8
    for (int i = 0; i < 21; ++i)
        numeros.append(i * 7);
    Bloques<char, 3> letras;
    const std::string texto = "abcdefghijklmnopqrstu";   // 21 bytes: three blocks, the last one part full
    letras.append(texto.data(), qsizetype(texto.size()));

    Bloques<int, 3> copia = numeros;
    copia.append(-1);
    numeros.append(-2);
    ASSERT_EQ(copia.size(), 22);
    ASSERT_EQ(numeros.size(), 22);
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(numeros.at(i), i * 7) << i;
        EXPECT_EQ(copia.at(i), i * 7) << i;
    }
    EXPECT_EQ(copia.last(), -1);
    EXPECT_EQ(numeros.last(), -2);

    EXPECT_EQ(std::string(letras.contiguos(8, 8), 8), "ijklmnop");
    EXPECT_EQ(letras.contiguos(6, 4), nullptr);   // crosses from the first block into the second
    std::string partido(11, '\0');
    letras.copiar(6, 11, partido.data());
    EXPECT_EQ(partido, "ghijklmnopq");
    const Bloques<char, 3> otras = letras;
    std::string todo(21, '\0');
    otras.copiar(0, 21, todo.data());
    EXPECT_EQ(todo, texto);
}
