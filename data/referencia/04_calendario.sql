-- SAMPLE reference data for development and tests; not the agency's tables.
-- Fiscal calendar 2025 to 2027, made by rule: a period falls due in the
-- following month, on a day that grows with the last CUIT digit.
--   tax 1 (Ingresos Brutos): concepts 1, 2, 3, 7, 8, digits 0..9
--   tax 2 (Fondo de Salud Pública): concept 3, digits 0..9
--   tax 4 (Zeroze): concept 12 by week 1..5; concepts 17, 19, 20 with digit 0
WITH RECURSIVE
 meses(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM meses WHERE n < 35),
 periodos(per, vto) AS (
   SELECT (2025 + n / 12) * 100 + (n % 12) + 1,
          date(printf('%04d-%02d-01', 2025 + n / 12, (n % 12) + 1), '+1 month')
   FROM meses),
 digitos(d) AS (SELECT 0 UNION ALL SELECT d + 1 FROM digitos WHERE d < 9),
 semanas(s) AS (SELECT 1 UNION ALL SELECT s + 1 FROM semanas WHERE s < 5),
 cal(imp, cpto, base) AS (VALUES (1, 1, 10), (1, 2, 10), (1, 3, 13), (1, 7, 15), (1, 8, 15), (2, 3, 13))
INSERT INTO "0719CalFis" (ImpCod, CptoCod, CalPerFisc, CalUltDig, CalVtoPag)
SELECT imp, cpto, per, d, date(vto, printf('+%d days', base - 1 + d / 2)) FROM cal, periodos, digitos
UNION ALL
SELECT 4, 12, per, s, date(vto, printf('+%d days', (s - 1) * 7 + 4)) FROM periodos, semanas
UNION ALL
SELECT 4, c.cpto, per, 0, date(vto, printf('+%d days', c.dia - 1))
FROM periodos, (SELECT 17 AS cpto, 15 AS dia UNION ALL SELECT 19, 15 UNION ALL SELECT 20, 20) AS c;
