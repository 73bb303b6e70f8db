/*
 * Seeds a test database for the stamp-tax agent tests. The named CUIT constants identify the
 * agents, and SqlAgentesSellos returns one SQL script that inserts every row those agents need.
 * The fixture hands that script to the shared window fixture through opciones.sql. Tests refer to
 * rows by the constants, so a constant and the script's literal numbers must change together.
 */
#pragma once
// The stamp agents the detail-print and closing tests share: one agent of each
// kind 0 to 4 with their stamp state (last saved return May 2024), stored
// returns, records of May and of the months around it, natures, a locality,
// the fiscal calendar of the detail due dates (tax 1, concept 8) and May's
// four car-registry due dates (tax 4, concept 12, weeks 1 to 4: 10, 17, 24, 31).
#include <QString>

#include "VentanaSellosPrueba.h"

namespace AgentesSellos {
// Its last digit matches calendar row CalUltDig 6, which for tax 1, concept 8, period 202405 holds
// 2024-06-14. Its stored May return carries 2024-06-10 instead. It also has an April return and an
// April deed next to its three May deeds.
constexpr qint64 Escribano = 20123456786;   // kind 1, last digit 6
// It has a state row and a calendar row (digit 0, 2024-06-11), but no returns and no records in
// any table.
constexpr qint64 Tipo0 = 20123456700;       // kind 0
// Its locality code 99 has no row in 0719Loca. Its state sequence 3 matches the May return with
// nSec 3, while its nSec 1 return has a NULL nCierre. Of its car records, 1001 was granted in
// April, 1002 is annulled (nAnulado 1) and 1004 was perceived in June. That leaves 1003, perceived
// on the 20th, between the week due dates 17 and 24.
constexpr qint64 Automotor = 20123456719;   // kind 2, digit 9
// Its locality is NULL. Receipt M-77 has two rows inserted with sequences 2 and then 0. M-80 uses
// nature ZZ, which has no SellNat row, and M-70 is dated April.
constexpr qint64 Varios = 20123456727;      // kind 3, digit 7
// It holds both deeds and a car record in May. Its state sequence 2 matches its return with nSec
// 2.
constexpr qint64 Mixto = 20123456735;       // kind 4, digit 5
constexpr qint64 SinFila = 20123456743;     // a valid CUIT with no row anywhere
constexpr int Mayo = 202405;
}

// Nature 'CV' exists for operation types 1 and 4, so a lookup by code alone matches two rows. The
// deed using 'XX' has no nature at all. Nature descriptions, and some of the street, floor and
// neighbourhood values, carry leading or trailing spaces. Calendar rows with tax 4, concept 1 or
// period 202404 differ in exactly one key from the detail rows.
inline QString SqlAgentesSellos() {
    // The table names that begin with a digit are double-quoted so that SQL accepts them as
    // identifiers.
    return QStringLiteral(R"SQL(
INSERT INTO "0719Loca" (nCodLoc, cNomLoc, nCodPost, cNomProv) VALUES (10, 'ROSARIO', 2000, 'SANTA FE');
INSERT INTO "0719Con" (nCuit, cRazSoc, cNomCalle, nNroDom, cPisoDom, cDeptoDom, cBarrioDom, nCodLoc, cTipoCont) VALUES
 (20123456786, 'Escribania Perez', 'San Martin  ', 1234, '2 ', 'B', 'Centro ', 10, 'D'),
 (20123456700, 'Agente Cero', 'Moreno', 5, ' ', ' ', ' ', 10, 'D'),
 (20123456719, 'Registro Norte', 'Belgrano', 77, ' ', ' ', ' ', 99, 'D'),
 (20123456727, 'Banco Sur', 'Cordoba', 1500, ' ', ' ', ' ', NULL, 'D'),
 (20123456735, 'Escribania Mixta', 'Mitre', 10, ' ', ' ', ' ', 10, 'D');
INSERT INTO "0719ParAgen" (nCuit, nSellTipo, nSellPeri, nSellCEst, nSellSecu) VALUES
 (20123456786, 1, 202405, 1, 0), (20123456700, 0, 202405, 1, 0), (20123456719, 2, 202405, 1, 3),
 (20123456727, 3, 202405, 1, 0), (20123456735, 4, 202405, 1, 2);
INSERT INTO DDJJSell (nCuit, nPeriRet, nSec, fVencim, nTotImpu, nPagCta, nOriginal, nCierre) VALUES
 (20123456786, 202405, 0, '2024-06-10', 0, 0, 0, 0), (20123456786, 202404, 0, '2024-05-10', 0, 0, 0, 0),
 (20123456719, 202405, 1, '2024-05-10', 0, 0, 0, NULL), (20123456719, 202405, 3, '2024-05-24', 0, 0, 0, 0),
 (20123456727, 202405, 0, '2024-06-12', 0, 0, 0, 0),
 (20123456735, 202405, 0, '2024-06-10', 0, 0, 0, 0), (20123456735, 202405, 2, '2024-05-17', 0, 0, 0, 0);
INSERT INTO SellNat (cCodNat, nTipoOper, cDesNat, nTipoCalc, nValor) VALUES
 ('CV', 1, ' Compraventa ', 1, 1.2), ('HI', 2, ' hipoteca ', 1, 1), ('CV', 4, 'contrato varios ', 1, 1);
INSERT INTO SellEscr (nCuit, nPeriRet, cEscritura, cFolio, nDia, cCodNat, cEncuadre, cObser, fOtorgam, nImpDoc, nMonto,
                      nTipoCalc, nAlicuota, nImpuesto, nFojas, nTotImpu, nTipoOper) VALUES
 (20123456786, 202405, '12', '3', 5, 'CV', 'Art. 10', 'Casa', NULL, 1234567.5, 150000, 1, 1.2, 14814.81, 25.5, 14840.31, 1),
 (20123456786, 202405, '13', '4', 7, 'XX', 'Art. 11', NULL, NULL, 100, 100, 1, 1, 0.1, 0, 0.1, 1),
 (20123456786, 202405, '20', '1', 9, 'HI', 'Art. 20', 'Mutuo', '2024-05-03', 50000, 50000, 1, 1, 500, 10, 510, 2),
 (20123456786, 202404, '11', '1', 3, 'CV', 'Art. 10', 'Abril', NULL, 1000, 1000, 1, 1, 10, 0, 10, 1),
 (20123456735, 202405, '30', '1', 2, 'CV', 'Art. 10', 'Mixta', NULL, 1000, 1000, 1, 1, 10, 0, 10, 1),
 (20123456735, 202405, '31', '2', 3, 'HI', 'Art. 20', 'Mixta', '2024-05-02', 2000, 2000, 1, 1, 20, 0, 20, 2);
INSERT INTO SellAuto (nCuit, nRecibo, fOtorgam, fPercep, cDominio, cMarca, cModelo, cTipo, nAno, cObserv, nImpPact,
                      nTasacion, nAlicuota, nImpuesto, nRecargo, nFojas, nTotImpu, nAnulado, cCodNat) VALUES
 (20123456719, 1003, '2024-05-18', '2024-05-20', 'AB123CD', 'FORD', 'KA', 'SEDAN', 2018, 'Semana 3', 0, 25000, 1.5,
  375, 10, 5, 390, 0, 'AU'),
 (20123456719, 1001, '2024-04-28', '2024-05-02', 'AA111AA', 'FIAT', 'UNO', 'SEDAN', 2010, 'Otorgado en abril', 8000, 7000,
  1.5, 120, 0, 0, 120, 0, 'AU'),
 (20123456719, 1002, '2024-05-09', '2024-05-10', 'AC222CC', 'VW', 'GOL', 'SEDAN', 2012, 'Error', 9000, 9000, 1.5,
  135, 0, 0, 135, 1, 'AU'),
 (20123456719, 1004, '2024-05-30', '2024-06-01', 'AD333DD', 'VW', 'UP', 'SEDAN', 2020, 'Junio', 1000, 1000, 1.5,
  15, 0, 0, 15, 0, 'AU'),
 (20123456735, 2001, '2024-05-06', '2024-05-07', 'AE444EE', 'FIAT', 'PALIO', 'SEDAN', 2015, 'Mixta', 1000, 1000, 1.5,
  15, 0, 0, 15, 0, 'AU');
INSERT INTO SellVros (nCuit, fFecSello, IdSello, nSecuen, cCodNat, cEncuadre, cApyNom, nTipoDoc, nNroDoc, nMonto,
                      nTipoCalc, nAlicuota, nImpuesto) VALUES
 (20123456727, '2024-05-08', 'M-77', 2, 'CV', 'Art. 5', 'GOMEZ ANA', 1, 22333444, 333.33, 1, 1, 3.33),
 (20123456727, '2024-05-08', 'M-77', 0, 'CV', 'Art. 5', 'ACME SA', 5, 30712345671, 1000, 1, 1.5, 15),
 (20123456727, '2024-05-31', 'M-80', 0, 'ZZ', 'Art. 6', 'PEREZ JUAN', 9, 123, 100, 2, 0, 0.1),
 (20123456727, '2024-04-30', 'M-70', 0, 'CV', 'Art. 5', 'ABRIL', 1, 1, 100, 1, 1, 1);
INSERT INTO "0719CalFis" (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag) VALUES
 (1, 8, 202405, 6, '2024-06-14'), (1, 8, 202405, 9, '2024-06-17'), (1, 8, 202405, 7, '2024-06-18'),
 (1, 8, 202405, 5, '2024-06-13'), (1, 8, 202405, 0, '2024-06-11'), (1, 8, 202404, 6, '2024-05-15'),
 (4, 8, 202405, 3, '2024-06-20'), (1, 1, 202405, 3, '2024-06-21'),
 (4, 12, 202405, 1, '2024-05-10'), (4, 12, 202405, 2, '2024-05-17'), (4, 12, 202405, 3, '2024-05-24'),
 (4, 12, 202405, 4, '2024-05-31');
)SQL");
}

// The fixture: those rows on a fresh database, and the window under test.
class PruebaAgentesSellos : public VentanaSellosPrueba {
protected:
    // This body runs after VentanaSellosPrueba's constructor has finished, so the script is in
    // opciones only for code the base runs later.
    PruebaAgentesSellos() { opciones.sql = SqlAgentesSellos(); }
};
