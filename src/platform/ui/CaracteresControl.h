#pragma once
// The kit's one text rule: what a stored text and an agency file may hold.
// The control characters (below 0x20, and 0x7F): a bare CR, a NUL, a Ctrl+Z or
// a TAB inside a name splits or cuts the agency's fixed-width record. The
// imports refuse a field that holds one, the boxes drop one typed or pasted
// into them, and the fixed-width writer refuses a stored text that still holds
// one. The agency's files are Windows-1252 text: a character the code page
// lacks would reach them as "?", so the boxes refuse it and the writer too.
//   if (PrimerCaracterDeControl(campo) >= 0) return 21;
//   AplicarReglaDeTexto(caja);
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QLineEdit;

constexpr bool EsCaracterDeControl(char32_t c) { return c < 0x20 || c == 0x7F; }

// The position of the first control character, or -1.
qsizetype PrimerCaracterDeControl(QStringView texto);
qsizetype PrimerCaracterDeControl(QByteArrayView bytes);

// The text without its control characters.
QString SinCaracteresDeControl(QString texto);

// A character Windows-1252 writes as itself: ASCII, 0xA0-0xFF (Latin-1, at the
// same numbers) and the 27 signs and letters it puts at 0x80-0x9F ("€", the
// curly quotes, the dashes, "Š", "Œ", ...). The C1 controls U+0080-U+009F are not.
//   EnWindows1252(U'ñ') && EnWindows1252(U'€') && !EnWindows1252(U'Ł') && !EnWindows1252(0x0301)
bool EnWindows1252(char32_t c);

// A character nobody sees that copied text brings along: the format characters
// (Unicode category Cf: U+200B, U+FEFF, U+00AD...), the line and paragraph
// separators (U+2028, U+2029) and the C1 controls (U+0080-U+009F, as U+0085).
bool EsCaracterInvisible(char32_t c);

// The first character (code point) that Windows-1252 lacks: where it starts in
// the text (UTF-16 index), its position counted in characters from 1, and its code.
struct CaracterSinCp1252 {
    qsizetype indice = -1;
    qsizetype posicion = 0;
    char32_t codigo = 0;
    explicit operator bool() const { return indice >= 0; }
};
CaracterSinCp1252 PrimerCaracterSinCp1252(QStringView texto);

// "U+0301": how a message names a character by its code.
QString CodigoUnicode(char32_t c);

// The text as a box takes it: without control or invisible characters, and in
// Unicode NFC, so a letter and its combining accent are the one letter.
//   TextoDeEntrada(u"JOSE\u0301\u200B PEREZ") == u"JOSÉ PEREZ"
QString TextoDeEntrada(const QString& texto);

// What the user types or pastes into the box (keys, input method, paste, drop)
// passes TextoDeEntrada, the cursor staying after the text put in; an edit
// that would still leave a character Windows-1252 lacks is refused whole: the
// box keeps the text it had and a message names the box and the character.
// A text the program sets is left alone (a stored row shows as it is; the
// writers refuse it, naming the field).
void AplicarReglaDeTexto(QLineEdit* caja);
// The message of that refusal, naming the box by its caption.
QString MensajeCaracterSinCp1252(const QLineEdit* caja, char32_t c);
