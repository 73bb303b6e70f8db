-- Structure of the program's database. Every table of the user's data, the
-- barcode image row and the reference tables that the reference reload
-- replaces. Sections are marked "-- @seccion <name>": the update template takes
-- usuario, imagen and referencia; the transfer file only referencia; ULTRET is
-- made by the program at start-up when it is missing and never comes in a template.
--
-- Conventions: CUIT INTEGER (11 digits); amounts and rates REAL; dates TEXT
-- 'yyyy-mm-dd'; flags INTEGER 0/1, any value other than 0 reads as true; long
-- binary BLOB. Widths are those the windows and file layouts enforce.
-- A text column's comment gives its width after its first comma ("name, 30"):
-- the boxes that fill it take that many characters (the build reads it), only
-- digits when "digits" follows the width, each typed letter in capitals when
-- the comment says "in capitals".
-- A single-column whole-number key is declared INT, not INTEGER: an INTEGER
-- PRIMARY KEY would become the rowid, and a missing or NULL code would then be
-- given the next number instead of being refused. INT stores the same integers.
-- Table names that begin with a digit are always quoted. Name columns that
-- lists show in order use the Spanish sort order (COLLATE ESPANOL).

-- @seccion usuario

-- Taxpayer registry: 'D' registered taxpayers and agents, 'I' clients and providers.
-- One row per CUIT.
CREATE TABLE "0719Con" (
    nCuit       INT NOT NULL,              -- CUIT, 11 digits
    cRazSoc     TEXT COLLATE ESPANOL,      -- name, 30, in capitals
    nCodCalle   INTEGER,                   -- street code of 0719Call; 0 when the street was typed
    cNomCalle   TEXT COLLATE ESPANOL,      -- street name, 22
    nNroDom     INTEGER,                   -- house number, up to 5 digits
    cPisoDom    TEXT,                      -- floor, 2; one blank when empty
    cDeptoDom   TEXT,                      -- flat, 3; one blank when empty
    cBarrioDom  TEXT,                      -- neighbourhood, 15; one blank when empty
    cEstPostal  TEXT,                      -- postcode, 6; optional, may be ''
    cTel        TEXT,                      -- telephone, 15; optional, may be ''
    nCodLoc     INTEGER,                   -- locality code of 0719Loca
    cTipoCont   TEXT,                      -- 'D' registered taxpayer or agent, 'I' client or provider
    CONSTRAINT PK_0719Con PRIMARY KEY (nCuit)
);

-- Agent row: general-regime state, stamp-agent kind and stamp state. One row per
-- agent, made only by the taxpayer save; the columns it does not write read 0.
CREATE TABLE "0719ParAgen" (
    nCuit       INT NOT NULL,       -- agent CUIT
    nPeriRet    INTEGER DEFAULT 0,  -- withholding period, month*10000+year (MMAAAA); 0 none
    nPeriPer    INTEGER DEFAULT 0,  -- perception period, MMAAAA
    nPeriPCta   INTEGER DEFAULT 0,  -- payments-on-account period, MMAAAA; 0 off
    nCodEstR    INTEGER DEFAULT 0,  -- 0 none, 1 withholding return issued
    nCodEstP    INTEGER DEFAULT 0,  -- 0 none, 1 perception return issued
    nCodEstPC   INTEGER DEFAULT 0,  -- 0 none, 4 payments-on-account file made
    nCorrePCta  INTEGER DEFAULT 0,  -- payments-on-account counter
    nCorrela    INTEGER DEFAULT 0,  -- old per-agent withholding counter; seeds ULTRET
    nSellTipo   INTEGER DEFAULT 0,  -- stamp-agent kind 0..4
    nSellPeri   INTEGER DEFAULT 0,  -- last saved stamp return period, YYYYMM
    nSellCEst   INTEGER DEFAULT 0,  -- 1 once a stamp return was saved
    nSellSecu   INTEGER DEFAULT 0,  -- nSec of the last saved stamp return
    CONSTRAINT PK_0719ParAgen PRIMARY KEY (nCuit)
);

-- Activities of a taxpayer.
CREATE TABLE "0719Det" (
    nCuit       INTEGER NOT NULL,   -- taxpayer CUIT
    nCodRubro   INTEGER NOT NULL,   -- activity code of 0719Rub, up to 6 digits
    nRubro      INTEGER,            -- position in the activity grid 1..n; empty for rows added by form 2267
    nAlicuota   REAL,               -- rate in percent, 0..99.99
    nMontoImp   REAL DEFAULT 0,     -- base declared by the direct return; 0 when never declared
    nImpuesto   REAL,               -- tax of the activity, written by the direct return
    CONSTRAINT PK_0719Det PRIMARY KEY (nCuit, nCodRubro)
);

-- Direct-taxpayer monthly return, one row per CUIT.
CREATE TABLE "0719Bol" (
    nCuit            INT NOT NULL,     -- CUIT
    nAnoDec          INTEGER,          -- year of the declared period
    nMesDec          INTEGER,          -- month of the declared period
    nCheque          TEXT,             -- cheque number as typed, 10 letters or digits, in capitals
    FecChq           TEXT,             -- cheque date
    cBanco           TEXT,             -- bank, 10
    cLocaBco         TEXT,             -- bank locality, 15
    FecVenc          TEXT,             -- due date
    FecPago          TEXT,             -- payment date
    nAdicio          REAL,             -- 10 % additional
    nFSP             REAL,             -- public-health fund
    nMontoFSP        REAL,             -- base of the fund
    nAporteSolidario REAL,             -- solidarity contribution
    nRetenc          REAL,             -- payments on account + perceptions + withholdings
    nPercep          REAL,             -- perceptions total
    nPagCta          REAL,             -- payments on account
    nSaldoAntFavor   REAL,             -- previous balance in favour
    nTipoDDJJ        INTEGER,          -- 1 original, 0 rectifying
    CONSTRAINT PK_0719Bol PRIMARY KEY (nCuit)
);

-- The declared lines of the 0719Bol row of the same CUIT, one per row of the
-- return's activity grid, replaced with it: what every print of the return
-- carries, whatever the registry later does to the taxpayer's 0719Det rows.
CREATE TABLE "0719BolDet" (
    nCuit       INT NOT NULL,       -- CUIT
    nAnoDec     INTEGER,            -- year of the declared period, as 0719Bol holds it
    nMesDec     INTEGER,            -- month of the declared period
    nLinea      INT NOT NULL,       -- row of the grid 1..10, in the order shown
    nCodRubro   INTEGER,            -- activity code of 0719Rub
    nMontoImp   REAL,               -- declared base
    nAlicuota   REAL,               -- declared rate in percent
    nImpuesto   REAL,               -- declared tax
    CONSTRAINT PK_0719BolDet PRIMARY KEY (nCuit, nLinea)
);

-- Annex rows: withholdings and perceptions suffered by a direct taxpayer.
CREATE TABLE "0719ReP" (
    nCuit      INTEGER,    -- taxpayer CUIT
    nCuitAgte  INTEGER,    -- agent CUIT, 11 digits
    nPeriodo   INTEGER,    -- declared period, YYYYMM
    nImporte   REAL,       -- amount; perceptions may be negative
    cTipReg    TEXT,       -- 'R' withholding or 'P' perception
    nOrden     INTEGER     -- load order within taxpayer, kind and period
);
CREATE INDEX ix_0719ReP_cuit_per ON "0719ReP" (nCuit, nPeriodo, cTipReg);

-- Payment voucher, one row per CUIT.
CREATE TABLE "0719Pagos" (
    nCuit          INT NOT NULL,     -- CUIT
    nAno           INTEGER,          -- year
    nMes           INTEGER,          -- month 1..12
    FecVto         TEXT,             -- due date
    nIngBrutos     REAL,             -- "Ingresos Brutos"
    nAdicional     REAL,             -- "Adicional 10% - Ley 3565"
    NFondoPSP      REAL,             -- "Fondo para Salud Publica"
    nSellos        REAL,             -- "Zeroze"
    nLJuegos       REAL,             -- "Tasa - Ley de Juegos"
    nTasaRs        REAL,             -- "Tasa Retributiva Servicio"
    nTasaDAI       REAL,             -- "Tasa Derecho Anual de Inspeccion"
    nAporteSol     REAL,             -- "Aporte Solidario"
    nMulta         REAL,             -- "Multa"
    nActualizacion REAL,             -- "Tasa Marcas y Senales"
    nIntPun        REAL,             -- "Recargos"
    nImpBLoteria   REAL,             -- "Impuesto Billetes de Loteria"
    nCheque        TEXT,             -- cheque number, 10 letters or digits, in capitals
    cBanco         TEXT,             -- bank, 10
    cLocaBco       TEXT,             -- bank locality, 15
    FecChq         TEXT,             -- cheque date
    FecPago        TEXT,             -- payment date
    CONSTRAINT PK_0719Pagos PRIMARY KEY (nCuit)
);

-- General-regime withholdings; one certificate number per agent.
CREATE TABLE "0719Reten" (
    nCuit        INTEGER NOT NULL,  -- agent CUIT
    nRet         INTEGER NOT NULL,  -- certificate number: branch*1000000 + sequence
    nCuit3       INTEGER,           -- supplier CUIT; 0 none
    cRazSoc      TEXT,              -- supplier name, 30
    cDomicilio   TEXT,              -- supplier address, 50
    FecRet       TEXT,              -- withholding date
    nValor       REAL,              -- taxable amount; tonnes for concept 22
    nCantUnit    REAL,              -- rate in percent; amount per tonne for concept 22
    nImpuesto    REAL,              -- tax
    nAdicional   REAL,              -- additional 10 %
    nRecargo     REAL,              -- surcharge, never computed; empty counts as 0
    nImpEvo      REAL,              -- paid in cash
    nImpCheq     REAL,              -- paid by cheque
    nCheque      TEXT,              -- cheque or giro number, 10; one blank when none
    FecChq       TEXT,              -- cheque date
    cBanco       TEXT,              -- bank, 10; one blank when none
    cLocaBco     TEXT,              -- bank locality, 15; one blank when none
    nCodConcepto INTEGER,           -- withholding concept ('R') of 0719Conceptos
    nCodProd     INTEGER,           -- product of concept 22, else 0
    cCodComp     TEXT,              -- state: ' ', 'B', 'C', 'A' or empty
    FecPago      TEXT,              -- written empty by the import
    nCodAgru     INTEGER,           -- written 0 by the import
    CONSTRAINT PK_0719Reten PRIMARY KEY (nCuit, nRet)
);
CREATE INDEX ix_0719Reten_fecha ON "0719Reten" (nCuit, FecRet);

-- General-regime perceptions.
CREATE TABLE "0719Percep" (
    nCuit        INTEGER,  -- agent CUIT
    cTipoComp    TEXT,     -- voucher type '1'..'6' (0719Comprobantes)
    cComp        TEXT,     -- voucher number, 12 digits
    nCuit3       INTEGER,  -- client CUIT; may be empty
    nTipDocum    INTEGER,  -- document type 1..4
    nDocum       INTEGER,  -- document number, 8 digits; may be empty
    cRazSoc      TEXT,     -- client name, 30
    FecPer       TEXT,     -- voucher date
    nMontoImp    REAL,     -- base; negative for types 5 and 6
    nImpuesto    REAL,     -- tax = total / 1.1; negative for types 5 and 6
    nAdicional   REAL,     -- additional = total - tax; negative for types 5 and 6
    nCodConcepto INTEGER,  -- perception concept ('P') of 0719Conceptos
    nAlicuota    REAL      -- rate in percent, always positive
);
CREATE INDEX ix_0719Percep_fecha ON "0719Percep" (nCuit, FecPer);
-- A voucher of an agent once: the perception window and the import take the
-- duplicate-key refusal as a voucher number already stored.
CREATE UNIQUE INDEX ux_0719Percep_comprobante ON "0719Percep" (nCuit, cTipoComp, cComp);

-- Payments on account (car sales).
CREATE TABLE "0719PagCta" (
    nCuit      INTEGER NOT NULL,  -- seller (agent) CUIT
    cTipFact   TEXT NOT NULL,     -- '1' Factura A, '2' Factura B
    cFact      TEXT NOT NULL,     -- invoice number, 12 digits, right-aligned
    cNombre    TEXT,              -- buyer name, 30
    nTipDocum  INTEGER,           -- 1 DNI .. 5 CUIT
    nDocum     INTEGER,           -- document number, 8 digits, or the 11 CUIT digits
    cMarca     TEXT,              -- brand, 10
    cModelo    TEXT,              -- model, 15
    cMotor     TEXT,              -- engine, 25
    cChasis    TEXT,              -- chassis, 20
    FecFact    TEXT,              -- invoice date; its month places the row in a period; '1899-12-31' when invalid
    nTotFact   REAL,              -- invoice total
    nMontoImp  REAL,              -- taxable amount
    nAlicuota  REAL,              -- rate in percent
    nImpuesto  REAL,              -- tax
    nAdicional REAL,              -- additional
    FecPago    TEXT,              -- payment date
    CONSTRAINT PK_0719PagCta PRIMARY KEY (nCuit, cTipFact, cFact)
);
CREATE INDEX ix_0719PagCta_fecha ON "0719PagCta" (nCuit, FecFact);

-- Start-of-activities registration, one row per taxpayer.
CREATE TABLE InicioActiv (
    nCuit        INT NOT NULL,     -- CUIT
    fInicioAct   TEXT,             -- start of activities
    nCodCalleR   INTEGER,          -- real domicile: street code
    cNomCalleR   TEXT,             -- street name, 22
    cBarrioDomR  TEXT,             -- neighbourhood, 15
    nNroDomR     INTEGER,          -- house number
    cPisoDomR    TEXT,             -- floor, 2
    cDeptoDomR   TEXT,             -- flat, 3
    cEstPostalR  TEXT,             -- postcode, 6
    cTelR        TEXT,             -- telephone, 15
    nCodLocR     INTEGER,          -- locality code
    nForJuridica INTEGER,          -- legal form 1..17
    nQLocales    INTEGER,          -- number of premises
    fContSocial  TEXT,             -- date of the company contract
    nAnoDura     INTEGER,          -- duration in years
    cCierreEjer  INTEGER,          -- close of the business year, 100*day + month (a number)
    fInscRegCom  TEXT,             -- date of the commercial-registry entry
    cInscRegCom  TEXT,             -- registry number, 15
    nLocaRegCom  INTEGER,          -- registry locality code
    nQEmpl       INTEGER,          -- employees
    LContab      INTEGER,          -- keeps books (yes/no)
    cLugConta    TEXT,             -- place of the books, 25
    nTipoDocum   INTEGER,          -- document type 1..4
    nDocum       INTEGER,          -- document number
    nCtaCte      INTEGER,          -- account number, check digit last
    nTipoIva     INTEGER,          -- VAT regime 1..4
    nInscripcion INTEGER,          -- registration number, check digit last
    fCese        TEXT,             -- cessation date
    CONSTRAINT PK_InicioActiv PRIMARY KEY (nCuit)
);

-- Partners, up to five per taxpayer.
CREATE TABLE ContSocio (
    nCuit    INTEGER NOT NULL, -- company CUIT
    nSocio   INTEGER NOT NULL, -- 1..5
    cAyNSoc  TEXT,             -- surname and name, 30
    nCuitSoc INTEGER,          -- partner CUIT
    cFuncSoc TEXT,             -- function, 15
    cDomiSoc TEXT,             -- domicile, 35
    CONSTRAINT PK_ContSocio PRIMARY KEY (nCuit, nSocio)
);

-- Taxes a taxpayer is liable for.
CREATE TABLE ContribImpuesto (
    nCuit     INTEGER NOT NULL, -- CUIT
    nImpuesto INTEGER NOT NULL, -- tax code of Impuesto
    CONSTRAINT PK_ContribImpuesto PRIMARY KEY (nCuit, nImpuesto)
);

-- Stamp agent's monthly return.
CREATE TABLE DDJJSell (
    nCuit     INTEGER NOT NULL, -- agent CUIT
    nPeriRet  INTEGER NOT NULL, -- period YYYYMM (not the MMAAAA of 0719ParAgen)
    nSec      INTEGER NOT NULL, -- 0, or the last digit of the car-registry due date
    fVencim   TEXT,             -- due date
    nCheque   TEXT,             -- cheque number as typed, 10
    cBanco    TEXT,             -- bank, 10
    cLocaBco  TEXT,             -- bank locality, 15
    FecChq    TEXT,             -- cheque date
    nTotImpu  REAL,             -- total tax
    nPagCta   REAL,             -- paid on account
    nOriginal INTEGER,          -- 0 original, 1 rectifying
    nCierre   INTEGER,          -- 1 once the period is closed; empty or 0 open
    CONSTRAINT PK_DDJJSell PRIMARY KEY (nCuit, nPeriRet, nSec)
);

-- Lines of a stamp return.
CREATE TABLE DJSelRen (
    nCuit     INTEGER NOT NULL, -- agent CUIT
    nPeriRet  INTEGER NOT NULL, -- period YYYYMM
    nSec      INTEGER NOT NULL, -- return sequence
    nClasSell INTEGER NOT NULL, -- class of SellClas: 1..4 computed, above 4 added by hand
    nImporte  REAL,             -- line amount
    CONSTRAINT PK_DJSelRen PRIMARY KEY (nCuit, nPeriRet, nSec, nClasSell)
);

-- Notaries' deeds. Amounts carry four decimals.
CREATE TABLE SellEscr (
    nCuit      INTEGER NOT NULL, -- notary CUIT
    nPeriRet   INTEGER NOT NULL, -- period YYYYMM
    cEscritura TEXT NOT NULL,    -- deed number, 6
    cFolio     TEXT NOT NULL,    -- folio, 6
    nDia       INTEGER NOT NULL, -- day 1..31
    cCodNat    TEXT,             -- nature code, 10 (SellNat of the same nTipoOper)
    cEncuadre  TEXT,             -- legal framing, 50
    cObser     TEXT,             -- remarks, 50
    fOtorgam   TEXT,             -- grant date
    cLugOtor   TEXT,             -- grant place, 20
    nImpDoc    REAL,             -- operation value, document amount
    nMonto     REAL,             -- official valuation, taxable amount
    nTipoCalc  INTEGER,          -- 1 rate, 2 fixed, 3 exempt
    nAlicuota  REAL,             -- rate in percent under kind 1, else 0
    nImpuesto  REAL,             -- tax
    nFojas     REAL,             -- sheet charge
    nTotImpu   REAL,             -- tax + sheets
    nTipoOper  INTEGER NOT NULL, -- 1 real estate, 2 other deed
    CONSTRAINT PK_SellEscr PRIMARY KEY (nCuit, nPeriRet, cEscritura, cFolio, nDia, nTipoOper)
);

-- Car registries' receipts.
CREATE TABLE SellAuto (
    nCuit     INTEGER NOT NULL,  -- registry CUIT
    nRecibo   INTEGER NOT NULL,  -- receipt number, 8 digits
    fOtorgam  TEXT,              -- act date
    fPercep   TEXT,              -- collection date; its month is the period
    cDominio  TEXT,              -- plate, 10
    cMarca    TEXT,              -- brand, 25
    cModelo   TEXT,              -- model, 46
    cTipo     TEXT,              -- vehicle type, 26
    nAno      INTEGER,           -- model year, 4 digits
    cObserv   TEXT,              -- remarks, 50
    nImpPact  REAL,              -- agreed price
    nTasacion REAL,              -- official valuation
    nAlicuota REAL,              -- rate in percent
    nImpuesto REAL,              -- tax
    nRecargo  REAL,              -- surcharge
    nFojas    REAL,              -- sheet charge
    nTotImpu  REAL,              -- tax + surcharge + sheets
    nAnulado  INTEGER DEFAULT 0, -- 1 when annulled
    cCodNat   TEXT,              -- nature code, 10 (SellNat with nTipoOper 3)
    CONSTRAINT PK_SellAuto PRIMARY KEY (nCuit, nRecibo)
);
-- A month of one registry's receipts (the records file, the return) by their collection date.
CREATE INDEX ix_SellAuto_percep ON SellAuto (nCuit, fPercep);

-- Various stamps.
CREATE TABLE SellVros (
    nCuit     INTEGER NOT NULL, -- agent CUIT
    fFecSello TEXT NOT NULL,    -- stamp date; its month is the period
    IdSello   TEXT NOT NULL,    -- stamp identification, 20
    nSecuen   INTEGER NOT NULL, -- sequence from 0, 3 digits
    cCodNat   TEXT,             -- nature code, 10 (SellNat with nTipoOper 4)
    cEncuadre TEXT,             -- legal framing, 50
    cApyNom   TEXT,             -- surname and name, 25
    nTipoDoc  INTEGER,          -- 1 DNI, 2 LC, 3 LE, 4 Otros, 5 CUIT
    nNroDoc   INTEGER,          -- document number, 11 digits
    nMonto    REAL,             -- taxable amount
    nTipoCalc INTEGER,          -- 1 rate, 2 fixed, 3 exempt
    nAlicuota REAL,             -- rate in percent under kind 1, else 0
    nImpuesto REAL,             -- tax
    CONSTRAINT PK_SellVros PRIMARY KEY (nCuit, fFecSello, IdSello, nSecuen)
);

-- @seccion ultret

-- Last certificate sequence per agent and branch.
CREATE TABLE ULTRET (nCuit DOUBLE, nSucursal BYTE, nCorrela LONG,
                     CONSTRAINT PRIMARYKEY PRIMARY KEY (nCuit, nSucursal));

-- @seccion imagen

-- The last PDF417 symbol printed: one row, the bytes of a Windows bitmap file.
CREATE TABLE PDF (nCuit DOUBLE CONSTRAINT PK PRIMARY KEY, PDFCode LONGBINARY);

-- @seccion referencia
-- Reloaded from the transfer file field by field in this column order.

-- Localities.
CREATE TABLE "0719Loca" (
    nCodLoc  INT NOT NULL,            -- locality code
    cNomLoc  TEXT COLLATE ESPANOL,    -- locality name
    nCodPost INTEGER,                 -- postal code
    cNomProv TEXT,                    -- province
    CONSTRAINT PK_0719Loca PRIMARY KEY (nCodLoc)
);

-- Streets.
CREATE TABLE "0719Call" (
    nCodCalle INT NOT NULL,           -- street code
    cNomCalle TEXT COLLATE ESPANOL,   -- street name, 22
    CONSTRAINT PK_0719Call PRIMARY KEY (nCodCalle)
);

-- Activity catalogue. Queries that want the printed name select cNomExtend AS cNomRubro.
CREATE TABLE "0719Rub" (
    nCodRubro  INT NOT NULL,          -- activity code, up to 6 digits
    cNomExtend TEXT COLLATE ESPANOL,  -- activity name
    nAlicuota  REAL,                  -- reference rate in percent; may be empty
    nDivCateg  INTEGER,               -- its division of DivisionCategorias
    CONSTRAINT PK_0719Rub PRIMARY KEY (nCodRubro)
);
CREATE INDEX ix_0719Rub_div ON "0719Rub" (nDivCateg);

-- Fiscal calendar; several rows per period and concept may exist (the latest date counts).
CREATE TABLE "0719CalFis" (
    ImpCod     INTEGER,  -- tax: 1 Ingresos Brutos, 2 Fondo de Salud Pública, 4 Zeroze
    CptoCod    INTEGER,  -- concept: 1, 2, 3, 7, 8, 12, 17, 19, 20
    CalPerFisc INTEGER,  -- fiscal period YYYYMM
    CalUltDig  INTEGER,  -- last CUIT digit 0..9; week 1..5 for concept 12; 0 other stamp concepts
    CalVtoPag  TEXT      -- due date
);
CREATE INDEX ix_0719CalFis ON "0719CalFis" (ImpCod, CptoCod, CalPerFisc, CalUltDig);

-- Preferences: one row. The four flags show menus at start-up.
CREATE TABLE "0719Pref" (
    lBoleta2044 INTEGER DEFAULT 0, -- direct-taxpayer return and voucher menus
    lRetYPer    INTEGER DEFAULT 0, -- withholding and perception menus
    lPagCta     INTEGER DEFAULT 0, -- payments-on-account menus
    lSellos     INTEGER DEFAULT 0, -- stamp-duty menus
    nPorcRec    REAL,              -- surcharge percent per 30 days of delay; may be empty
    nAlicPCta   REAL,              -- payments-on-account rate in percent
    FecVencRet  TEXT,              -- printed on the withholding detail listing
    FecVencPer  TEXT               -- printed on the perception detail listing
);

-- Withholding ('R') and perception ('P') concepts.
CREATE TABLE "0719Conceptos" (
    cTipoConcepto TEXT NOT NULL,         -- 'R' withholding, 'P' perception
    nCodCptoRP    INTEGER NOT NULL,      -- concept code
    cNomConcepto  TEXT COLLATE ESPANOL,  -- name
    nAlicuota     REAL,                  -- rate in percent: without the additional for 'R', with it for 'P'
    CONSTRAINT PrimaryKey PRIMARY KEY (cTipoConcepto, nCodCptoRP)
);

-- Activity categories.
CREATE TABLE Categorias (
    cCategoria TEXT NOT NULL,  -- category key
    tDescExten TEXT,           -- description
    CONSTRAINT PK_Categorias PRIMARY KEY (cCategoria)
);

-- Divisions of a category; a division number appears once.
CREATE TABLE DivisionCategorias (
    cCategoria    TEXT,     -- its category
    nDivCateg     INTEGER,  -- division number
    tDescDivExten TEXT      -- description
);
CREATE INDEX ix_DivisionCategorias_cat ON DivisionCategorias (cCategoria);

-- Taxes, codes 1 to 8 (2 needs employees, 7 is the stamp duty).
CREATE TABLE Impuesto (
    nImpuesto INTEGER NOT NULL,  -- tax code
    cDescImpu TEXT               -- description
);

-- Products of withholding concept 22.
CREATE TABLE Producto (
    nCodProd INTEGER NOT NULL,       -- product code, 3 digits in the import files
    cDesProd TEXT COLLATE ESPANOL,   -- name
    nImpUnit REAL                    -- amount per tonne, the rate of concept 22
);

-- Natures of the taxed act; one code may exist under several operation kinds.
CREATE TABLE SellNat (
    cCodNat   TEXT NOT NULL,        -- nature code, 10
    nTipoOper INTEGER NOT NULL,     -- 1 deeds on real estate, 2 other deeds, 3 cars, 4 various stamps
    cDesNat   TEXT COLLATE ESPANOL, -- description
    nTipoCalc INTEGER,              -- calculation kind preset: 1 rate, 2 fixed, 3 exempt
    nValor    REAL,                 -- rate in percent (kind 1) or fixed tax (kind 2)
    CONSTRAINT PK_SellNat PRIMARY KEY (cCodNat, nTipoOper)
);

-- Classes of the stamp return's lines.
CREATE TABLE SellClas (
    nClasSell INTEGER NOT NULL,  -- 1, 2 deed kinds, 3 cars, 4 various stamps, above 4 added by hand
    cDesClas  TEXT               -- description of the line
);

-- Vehicle valuations, one column per model year ("92" to "99", then "00" onward);
-- the reload replaces the whole table, structure included.
CREATE TABLE ValVehic (
    marca      TEXT,    -- brand
    tipo       TEXT,    -- vehicle type
    descripcio TEXT,    -- model
    id_marca   INTEGER, -- order by brand
    id_tipo    INTEGER, -- order by type
    "92" REAL, "93" REAL, "94" REAL, "95" REAL, "96" REAL, "97" REAL, "98" REAL, "99" REAL,
    "00" REAL, "01" REAL, "02" REAL, "03" REAL, "04" REAL, "05" REAL, "06" REAL, "07" REAL,
    "08" REAL, "09" REAL, "10" REAL, "11" REAL, "12" REAL, "13" REAL, "14" REAL, "15" REAL,
    "16" REAL, "17" REAL, "18" REAL, "19" REAL, "20" REAL, "21" REAL, "22" REAL, "23" REAL,
    "24" REAL, "25" REAL
);
