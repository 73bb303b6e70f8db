-- SAMPLE reference data for development and tests; not the agency's tables.
-- Natures of the taxed act for each operation kind, with their calculation kind and rate or fixed tax.
INSERT INTO SellNat (cCodNat, nTipoOper, cDesNat, nTipoCalc, nValor) VALUES
 ('101', 1, 'Compraventa de inmuebles', 1, 1.5), ('102', 1, 'Hipoteca', 1, 1), ('103', 1, 'Donación de inmuebles', 3, 0),
 ('104', 1, 'Permuta de inmuebles', 1, 1.5),
 ('201', 2, 'Constitución de sociedades', 1, 0.5), ('202', 2, 'Poder general', 2, 150), ('203', 2, 'Contrato de locación', 1, 0.8),
 ('301', 3, 'Transferencia de automotor 0 km', 1, 1), ('302', 3, 'Transferencia de automotor usado', 1, 1.5),
 ('303', 3, 'Prenda sobre automotor', 2, 200),
 ('401', 4, 'Contrato de mutuo', 1, 1), ('402', 4, 'Pagaré', 1, 0.5), ('403', 4, 'Fianza', 2, 80),
 ('404', 4, 'Actos exentos', 3, 0);

INSERT INTO SellClas (nClasSell, cDesClas) VALUES
 (1, 'Escrituras sobre inmuebles'), (2, 'Otras escrituras'), (3, 'Automotores'), (4, 'Sellos varios'),
 (5, 'Intereses resarcitorios'), (6, 'Multas');

-- Valuations in pesos per model year; empty where the model was not made.
INSERT INTO ValVehic (marca, tipo, descripcio, id_marca, id_tipo, "99", "00", "05", "10", "15", "20", "22", "23", "24", "25") VALUES
 ('FIAT', 'SEDAN', 'Palio 1.4 ELX', 1, 1, 900000, 950000, 1200000, 1800000, 2600000, NULL, NULL, NULL, NULL, NULL),
 ('FIAT', 'PICK-UP', 'Strada Working 1.4', 1, 3, NULL, NULL, 1500000, 2100000, 3200000, 5800000, 7900000, 9100000, 10500000, 12000000),
 ('FORD', 'SEDAN', 'Focus 2.0 SE', 2, 1, NULL, 1100000, 1500000, 2300000, 3600000, 6400000, NULL, NULL, NULL, NULL),
 ('FORD', 'PICK-UP', 'Ranger XL 2.2', 2, 3, NULL, NULL, 2600000, 3900000, 6200000, 11500000, 15200000, 17800000, 20500000, 23900000),
 ('RENAULT', 'SEDAN', 'Logan 1.6', 3, 1, NULL, NULL, NULL, 1900000, 2800000, 5200000, 6900000, 7800000, 8900000, 10100000),
 ('TOYOTA', 'PICK-UP', 'Hilux 2.8 SRX', 4, 3, NULL, NULL, 3900000, 5600000, 8900000, 16800000, 22400000, 26100000, 30500000, 35800000),
 ('VOLKSWAGEN', 'HATCHBACK', 'Gol Trend 1.6', 5, 2, 850000, 900000, 1150000, 1700000, 2500000, 4700000, 6100000, 7000000, NULL, NULL);
