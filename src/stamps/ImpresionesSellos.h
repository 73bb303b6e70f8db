#pragma once
// What a stamp agent's month prints, proved at the commit of every unit that
// writes its rows (VigilarImpresiones, core/impresion/PreparacionImpresion.h),
// whatever road wrote them: a deed's, a car's or a stamp's save or change, the
// import, a closing, the return's save with the lines added or changed by hand.
// Each return the month's rows make is built as its print builds it (payload
// 705 and the payment code, Ar390.h) on the rows as the unit leaves them: the
// lines the return window shows (computed while open, stored once closed) and
// its stored header's paid amount. One whose figures do not fit their fields
// refuses the unit, so no month is stored that could not be declared. The
// program sets it once at start-up.
//   VigilarImpresionesSellos();
//   ...
//   catch (const RechazoImpresion& r) { r.Fallo().impresion; r.Fallo().campo; }
//   // "la declaración jurada de Zeroze de 07/2002", "Importe de la clase 1"
#include "core/impresion/PreparacionImpresion.h"

// The watches of SellEscr, SellAuto, SellVros, DDJJSell and DJSelRen.
void VigilarImpresionesSellos();
