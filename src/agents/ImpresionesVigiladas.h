#pragma once
// What the agents' rows print, proved at the commit of every unit that writes
// them (VigilarImpresiones, core/impresion/PreparacionImpresion.h), whatever
// road wrote them: a withholding's or a perception's month (that month's return,
// payload 211 or 221, of the rows then stored) and a payment on account (its
// voucher, payload 231). The program sets it once at start-up.
//   VigilarImpresionesAgentes();
//   ...
//   catch (const RechazoImpresion& r) { r.Fallo().impresion; }   // "la declaración jurada de percepciones de 03/2024"
#include <QDate>
#include <QString>

// The watches of 0719Reten, 0719Percep and 0719PagCta.
void VigilarImpresionesAgentes();

// The month a note of 0719Reten or 0719Percep names ("2024-03"): its first day;
// invalid for any other text.
QDate MesNotado(const QString& periodo);
