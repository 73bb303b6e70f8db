#pragma once
// Codes and numbers typed or read back as text.
#include <QString>

// True for a non-empty text of ASCII digits only (QChar::isDigit would also
// take other scripts' digits).
bool SoloDigitos(const QString& texto);
