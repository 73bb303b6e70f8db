#pragma once
// Alt with a letter or digit is an access key. The shortcut dispatch gives it
// to the enabled control that owns it; when none does (its button is off, or
// no control has that key), the key goes on to the focused control, and on
// X11 it carries its letter as text ("x" for Alt+X): a box would type it, and
// a box entered with its text selected would lose that text to one letter.
// So, program-wide, a key with Alt (not AltGr) that no shortcut took does
// nothing; keys without Alt, Ctrl keys and AltGr letters type as ever.
class QKeyEvent;

// The key has Alt and not AltGr (Ctrl+Alt on Windows, the group switch on X11)
// and would type a character: no shortcut took it, so it must do nothing.
bool TeclaAltSinAtajo(const QKeyEvent* e);

// Installs the rule for the whole program (once; later calls do nothing).
void InstalarReglaTeclaAlt();
