#pragma once
// The four landscape detail forms behind a stamp return, Ar391SI701 (deeds on
// real estate), Ar391SI702 (other deeds), Ar391SI703 (car registry) and
// Ar391SI704 (various stamps): one common layout (heading, agent block,
// framed column headings, page number, "TOTAL GENERAL") and each form's
// column table. The report is given its rows, its eight header texts and the
// natures its lines name, so it reads nothing itself.
//   InformeBandas r = InformeDetalle(1, filas, LeerNaturalezas(bd, 1));
//   SeteoCabecera(r, CargaCabecera(bd, cuit, "20-12345678-6", "10/jun/2024", 2024, 5));
//   QList<PaginaInforme> paginas; r.Maquetar(paginas);   // or r.Imprimir(), r.VistaPrevia()
#include <QHash>
#include <QString>
#include <QStringList>

#include "platform/db/BaseDatos.h"
#include "platform/report/InformeBandas.h"

// informe 1 to 4 (SI 2701 to SI 2704); naturalezas: cCodNat -> cDesNat of the
// form's operation kind (SI 2703 names none).
InformeBandas InformeDetalle(int informe, const Registros& filas, const QHash<QString, QString>& naturalezas);

// Writes the header texts FldA to FldH (in that order) into the report.
void SeteoCabecera(InformeBandas& informe, const QStringList& textos);

// The operation kind of SellNat whose natures the form's lines show (0: none).
int TipoOperNaturalezas(int informe);
