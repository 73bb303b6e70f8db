#pragma once
// Qt's own texts (standard buttons, file dialogs, context menus) in Spanish,
// the program's language whatever the user's locale.
//   InstalarTraduccionesQt();   // once, after the QApplication exists
#include <QString>

// Qt's installed translations folder.
QString CarpetaTraduccionesQt();
// Loads qtbase_es from carpeta and installs it on the application; false (Qt
// stays in English, the program goes on) when the file is not there.
bool InstalarTraduccionesQt(const QString& carpeta = CarpetaTraduccionesQt());
// Removes what InstalarTraduccionesQt installed.
void QuitarTraduccionesQt();
