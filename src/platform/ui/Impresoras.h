#pragma once
// Whether a printer is installed: the system's default printer (CUPS), or the
// PDF-file printer when WIN.INI section "ZRT-ZEROZE" key "ImpresoraPDF" names a
// folder; then every print "to the printer" becomes a PDF file in that folder.
//   if (!HayImpresoraInstalada()) ... refuse to start
//   QString pdf = ArchivoImpresoraPdf("crppSI2101");   // "" when printing on paper
#include <QString>

inline constexpr const char* SeccionImpresoraPdf = "ZRT-ZEROZE";
inline constexpr const char* ClaveImpresoraPdf = "ImpresoraPDF";

bool HayImpresoraSistema();
// Folder named by WIN.INI for the PDF printer ("" when none).
QString CarpetaImpresoraPdf();
bool HayImpresoraInstalada();
// When the PDF printer is in use: a new file path "<folder>/<base>-<n>.pdf" that
// does not exist yet (the folder is created); "" when printing goes to the system printer.
QString ArchivoImpresoraPdf(const QString& nombreBase);
