-- SAMPLE reference data for development and tests; not the agency's tables.
-- Activity catalogue: categories, their divisions and the activities of each division.
INSERT INTO Categorias (cCategoria, tDescExten) VALUES
 ('A', 'AGRICULTURA, GANADERÍA, CAZA Y SILVICULTURA'),
 ('D', 'INDUSTRIA MANUFACTURERA'),
 ('G', 'COMERCIO AL POR MAYOR Y AL POR MENOR'),
 ('K', 'SERVICIOS INMOBILIARIOS, EMPRESARIALES Y DE ALQUILER');

INSERT INTO DivisionCategorias (cCategoria, nDivCateg, tDescDivExten) VALUES
 ('A', 1, 'Cultivos agrícolas'), ('A', 2, 'Cría de animales'),
 ('D', 15, 'Elaboración de productos alimenticios'), ('D', 20, 'Producción de madera'),
 ('G', 51, 'Comercio al por mayor'), ('G', 52, 'Comercio al por menor'),
 ('K', 70, 'Servicios inmobiliarios'), ('K', 74, 'Servicios empresariales');

INSERT INTO "0719Rub" (nCodRubro, cNomExtend, nAlicuota, nDivCateg) VALUES
 (11111, 'Cultivo de cereales', 0.75, 1), (11112, 'Cultivo de oleaginosas', 0.75, 1),
 (11121, 'Cultivo de hortalizas y legumbres', 0.75, 1), (12110, 'Cría de ganado bovino', 0.75, 2),
 (12150, 'Cría de aves de corral', 0.75, 2),
 (151110, 'Matanza de ganado y procesamiento de su carne', 1.5, 15), (151410, 'Elaboración de aceites', 1.5, 15),
 (154110, 'Elaboración de pan y productos de panadería', 1.5, 15), (201000, 'Aserrado y cepillado de madera', 1.5, 20),
 (512110, 'Venta al por mayor de cereales', 3, 51), (512210, 'Venta al por mayor de alimentos', 3, 51),
 (521110, 'Venta al por menor en supermercados', 3.5, 52), (522111, 'Venta al por menor de productos lácteos', 3.5, 52),
 (523310, 'Venta al por menor de artículos de óptica', 3.5, 52), (524110, 'Venta al por menor de muebles usados', NULL, 52),
 (701010, 'Alquiler de inmuebles propios', 4, 70), (702000, 'Servicios inmobiliarios a cambio de una retribución', 4, 70),
 (741101, 'Servicios jurídicos', 4.1, 74), (741201, 'Servicios de contabilidad', 4.1, 74),
 (742101, 'Servicios de arquitectura e ingeniería', 4.1, 74);
