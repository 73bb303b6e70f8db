-- SAMPLE reference data for development and tests; not the agency's tables.
INSERT INTO Impuesto (nImpuesto, cDescImpu) VALUES
 (1, 'Ingresos Brutos'), (2, 'Fondo para Salud Pública'), (3, 'Inmobiliario'), (4, 'Automotores'),
 (5, 'Tasa Retributiva de Servicios'), (6, 'Ley de Juegos'), (7, 'Zeroze'), (8, 'Aporte Solidario');

-- Withholding concepts 'R' (rate without the additional) and perception concepts 'P' (rate with it).
INSERT INTO "0719Conceptos" (cTipoConcepto, nCodCptoRP, cNomConcepto, nAlicuota) VALUES
 ('R', 1, 'Compra de bienes', 1.5), ('R', 2, 'Locaciones de obras y servicios', 2.5),
 ('R', 3, 'Honorarios profesionales', 3), ('R', 4, 'Comisiones e intermediaciones', 4),
 ('R', 5, 'Fletes y transportes', 1.8), ('R', 22, 'Productos primarios por tonelada', 0),
 ('P', 1, 'Ventas de bienes', 1.1), ('P', 2, 'Prestaciones de servicios', 2.2),
 ('P', 3, 'Ventas de combustibles', 3.3), ('P', 4, 'Operaciones con tarjetas', 1.65);

-- Products of withholding concept 22: amount per tonne.
INSERT INTO Producto (nCodProd, cDesProd, nImpUnit) VALUES
 (1, 'Soja', 12.5), (2, 'Maíz', 8.4), (3, 'Trigo', 9.1), (4, 'Girasol', 11.2), (5, 'Sorgo', 6.3),
 (6, 'Maní', 14), (7, 'Cebada', 7.75), (8, 'Ganado bovino en pie', 20);

-- One row; all four menu flags set.
INSERT INTO "0719Pref" (lBoleta2044, lRetYPer, lPagCta, lSellos, nPorcRec, nAlicPCta, FecVencRet, FecVencPer)
VALUES (1, 1, 1, 1, 3, 1.5, '2025-12-15', '2025-12-16');
