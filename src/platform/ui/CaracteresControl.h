#pragma once
// The control characters (below 0x20, and 0x7F) that no stored text and no
// agency file may hold: a bare CR, a NUL, a Ctrl+Z or a TAB inside a name
// splits or cuts the agency's fixed-width record. The imports refuse a field
// that holds one, the boxes drop one pasted into them, and the fixed-width
// writer refuses a stored text that still holds one.
//   if (PrimerCaracterDeControl(campo) >= 0) return 21;
//   QuitarControlesAlEditar(caja);
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QLineEdit;

constexpr bool EsCaracterDeControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// The position of the first control character, or -1.
qsizetype PrimerCaracterDeControl(QStringView texto);
qsizetype PrimerCaracterDeControl(QByteArrayView bytes);

// The text without its control characters.
QString SinCaracteresDeControl(QString texto);

// What the user types or pastes into the box keeps no control character (the
// cursor stays after the text put in); a text the program sets is left alone.
void QuitarControlesAlEditar(QLineEdit* caja);
