-- Manures.mdb: animals, manure types and sources, default manure tests,
-- storage types, application methods and the nitrogen coefficients of
-- manure and biosolid applications. Tables and rows only.
-- Booleans are stored as -1 (True) and 0 (False).

-- Average animal size, lb live weight.
CREATE TABLE AnimalTbl (
  Animal     TEXT NOT NULL PRIMARY KEY,
  AvgSize    REAL NOT NULL,
  AnimalType TEXT NOT NULL CHECK (AnimalType IN ('Beef', 'Dairy', 'Poultry', 'Swine', 'Other'))
);

-- Manure sources: production factor (in FactorUnits), cycles (flocks) per
-- year, default number of animals and default manure test.
CREATE TABLE ManureSourceTbl (
  Animal      TEXT    NOT NULL,
  ManureType  TEXT    NOT NULL,
  ProdFactor  REAL    NOT NULL,
  Cycles      INTEGER NOT NULL,
  DefaultNum  INTEGER NOT NULL,
  ManureTest  TEXT    NOT NULL,
  FactorUnits TEXT    NOT NULL,
  PRIMARY KEY (Animal, ManureType)
);

CREATE TABLE ManureTypeTbl (
  ManureType TEXT NOT NULL PRIMARY KEY,
  Units      TEXT NOT NULL
);

-- Book values as applied: lb per ton (solid) or per 1000 gal (liquid).
CREATE TABLE ManureTestTbl (
  ManureTest TEXT NOT NULL PRIMARY KEY,
  TKN        REAL NOT NULL,
  NH4        REAL NOT NULL,
  P2O5       REAL NOT NULL,
  K2O        REAL NOT NULL,
  Units      TEXT NOT NULL
);

CREATE TABLE StorageTypeTbl (
  StorageType       TEXT NOT NULL PRIMARY KEY,
  EvaporationFactor REAL NOT NULL
);

-- Storage types offered for a manure type.
CREATE TABLE ManureStorageTbl (
  ManureType  TEXT NOT NULL,
  StorageType TEXT NOT NULL,
  PRIMARY KEY (ManureType, StorageType)
);

CREATE TABLE FeedLotTypeTbl (
  FeedLotType  TEXT NOT NULL PRIMARY KEY,
  RunoffFactor REAL NOT NULL
);

-- Share of ammonium N available in the year of application.
CREATE TABLE AmmoniumCoefTbl (
  AppMethod        TEXT NOT NULL,
  ManureType       TEXT NOT NULL,
  AvailabilityCoef REAL NOT NULL,
  PRIMARY KEY (AppMethod, ManureType)
);

-- Share of organic N mineralised in the year of application.
CREATE TABLE OrganicNCoefTbl (
  AnimalType   TEXT    NOT NULL,
  WinterApp    INTEGER NOT NULL CHECK (WinterApp IN (-1, 0)),
  OrganicNCoef REAL    NOT NULL,
  PRIMARY KEY (AnimalType, WinterApp)
);

-- Share of organic N mineralised in each of the three years after an
-- application.
CREATE TABLE ManureResidualTbl (
  Year           INTEGER NOT NULL PRIMARY KEY,
  ResidualFactor REAL    NOT NULL
);

-- Share of the organic N of the average past application credited in the
-- years after the plan starts, by how often manure was applied.
CREATE TABLE HistResidualTbl (
  Frequency      TEXT    NOT NULL,
  Year           INTEGER NOT NULL,
  ResidualFactor REAL    NOT NULL,
  PRIMARY KEY (Frequency, Year)
);

-- Application methods and their short forms (unique both ways).
CREATE TABLE AppMethodTbl (
  AppMethod    TEXT NOT NULL PRIMARY KEY,
  MethodAbbrev TEXT NOT NULL UNIQUE
);

CREATE TABLE BiosolidTypeTbl (
  BiosolidType TEXT NOT NULL PRIMARY KEY
);

-- Share of biosolid ammonium N available, at pH 10 or less and above 10.
CREATE TABLE BiosolidAmmoniumCoefTbl (
  AppMethod  TEXT NOT NULL PRIMARY KEY,
  LowpHCoef  REAL NOT NULL,
  HighpHCoef REAL NOT NULL
);

-- Share of biosolid organic N mineralised in the year of application (0)
-- and in the three years after.
CREATE TABLE BiosolidMineralizationTbl (
  BiosolidType         TEXT    NOT NULL,
  Year                 INTEGER NOT NULL,
  MineralizationFactor REAL    NOT NULL,
  PRIMARY KEY (BiosolidType, Year)
);
