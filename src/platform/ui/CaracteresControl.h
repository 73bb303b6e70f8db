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
class QValidator;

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

// The text without its leading and trailing blanks (U+0020), as a typed field
// is stored trimmed: a no-break space or any other character is part of the
// text, which the rule keeps and the agency's fixed-width field holds.
//   SinBlancosExtremos(u"  1900\u00A0 ") == u"1900\u00A0"
QString SinBlancosExtremos(QStringView texto);

// "U+0301": how a message names a character by its code.
QString CodigoUnicode(char32_t c);

// The text as a box takes it: without control or invisible characters, and in
// Unicode NFC, so a letter and its combining accent are the one letter.
//   TextoDeEntrada(u"JOSE\u0301\u200B PEREZ") == u"JOSÉ PEREZ"
QString TextoDeEntrada(const QString& texto);

// The kind of a box, for the kit's input step.
//   Texto: agency text, the whole rule below.
//   Ruta: a file or folder path: it keeps what is typed, control characters
//     aside (a path is found by its exact characters: no composition, no code page).
//   Propia: a box whose own check says what it takes (amounts, number boxes).
enum class TipoDeCaja { Texto, Ruta, Propia };

// The kit's one input step of a box. What the user types or pastes into it
// (keys, input method, paste, drop, and whatever a handler of the box sets while
// that edit is handled) passes, on one text and in this order: the box's case
// (MayusculasAlTipear), TextoDeEntrada (a Ruta box: SinCaracteresDeControl only),
// the box's own check (AdmitirSolo), its length (LimitarLargo) and the code
// page; the cursor stays after the text put in. An edit the box's own check
// refuses is refused without a word, and what the length cuts goes without
// one (the part of the edit just before the cursor: the box's own text stays);
// so only what the box would otherwise take meets the code page. An edit that
// would still leave a character Windows-1252 lacks is refused whole: the box
// keeps the text it had and one message names the box and the character. Since the step runs
// before the box signals the edit, no handler of the box's signals sees a text
// the rule has not given. A text the program sets is left alone, whole (a stored
// row shows as it is, even past the box's length; the writers refuse it,
// naming the field).
//   AplicarReglaDeTexto(caja);  LimitarLargo(caja, 30);
void AplicarReglaDeTexto(QLineEdit* caja, TipoDeCaja tipo = TipoDeCaja::Texto);
// Each character the user types (a key or an input method's text) is taken in
// upper case, before the rule looks at it; a pasted text stays as it is.
void MayusculasAlTipear(QLineEdit* caja);
// What the user's edits may bring the box to: at most largo characters (0: no
// limit). A text the program sets is shown whole; an edit never makes a longer one longer.
void LimitarLargo(QLineEdit* caja, int largo);
int LargoDe(const QLineEdit* caja);
// The box's own check of what the user puts in (the box takes ownership). It
// replaces QLineEdit::setValidator, which would take the box out of the step.
void AdmitirSolo(QLineEdit* caja, QValidator* propio);

// The message of the code-page refusal, naming the box by its caption.
QString MensajeCaracterSinCp1252(const QLineEdit* caja, char32_t c);
