-- Values.mdb: reference values for crops, counties and map units, soil
-- series, yields, nutrient needs and site factors. Tables and rows only.
-- Booleans are stored as -1 (True) and 0 (False).

-- Crops. TargetPH and TillagePref back the target-pH and tillage-preference
-- queries; every crop has exactly one of each.
CREATE TABLE CropTbl (
  CropName        TEXT    NOT NULL PRIMARY KEY,
  CropGroup       TEXT    NOT NULL,
  Units           TEXT,
  ShortName       TEXT    NOT NULL,
  LegumePct       REAL    NOT NULL,
  acreageCategory TEXT    NOT NULL,
  LegumePolicy    TEXT    NOT NULL,
  Premoval        REAL    NOT NULL,
  PremovalCode    TEXT    NOT NULL,
  Veggie          INTEGER NOT NULL CHECK (Veggie IN (-1, 0)),
  SmallGrain      INTEGER NOT NULL CHECK (SmallGrain IN (-1, 0)),
  CoverCrop       INTEGER NOT NULL CHECK (CoverCrop IN (-1, 0)),
  TargetPH        REAL    NOT NULL,
  TillagePref     TEXT    NOT NULL
);

-- Number of seasons a crop holds the field when planted in a season
-- (0: not planted in that season). Four rows per crop.
CREATE TABLE CropSeasonTbl (
  CropName   TEXT    NOT NULL,
  Season     TEXT    NOT NULL,
  NumSeasons INTEGER NOT NULL,
  PRIMARY KEY (CropName, Season)
);

-- Establishment crops and the crop that maintains them in later years.
-- A crop without a row has no maintenance crop.
CREATE TABLE MaintCropTbl (
  CropName      TEXT NOT NULL PRIMARY KEY,
  MaintCropName TEXT NOT NULL
);

-- Double-crop choices and the first crop of the pair (the second is
-- always the double-crop soybeans). A crop without a row is no double crop.
CREATE TABLE DoubleCropTbl (
  CropName       TEXT NOT NULL PRIMARY KEY,
  DoubleCropName TEXT NOT NULL
);

-- Members of the crop categories used by the crop checks: BGHay,
-- BGPasture, SmallGrain, Corn, Cotton, Canola, RowCrop.
CREATE TABLE CropCategoryTbl (
  Category TEXT NOT NULL,
  CropName TEXT NOT NULL,
  PRIMARY KEY (Category, CropName)
);

-- Legume N credit to the next crop by policy and stand legume percent.
CREATE TABLE LegumeCreditTbl (
  legumePolicy TEXT NOT NULL,
  Threshold    REAL NOT NULL,
  Credit       REAL NOT NULL,
  PRIMARY KEY (legumePolicy, Threshold)
);

-- Counties: climate, regions, nitrate leaching index by hydrologic group
-- (inches) and rainfall-erosivity factor R.
CREATE TABLE CountyTbl (
  CountyName          TEXT    NOT NULL PRIMARY KEY,
  AnnualPrecip        INTEGER NOT NULL,
  Evaporation         INTEGER NOT NULL,
  ClimaticDivision    TEXT    NOT NULL,
  PhysiographicRegion TEXT    NOT NULL,
  ErosionRegion       TEXT    NOT NULL,
  LeachingIndexA      REAL    NOT NULL,
  LeachingIndexB      REAL    NOT NULL,
  LeachingIndexC      REAL    NOT NULL,
  LeachingIndexD      REAL    NOT NULL,
  rfactor             REAL    NOT NULL
);

-- Map units of a county with their site features. kfactor and tfactor may
-- be empty where the survey gives none.
CREATE TABLE LocationTbl (
  CountyName      TEXT    NOT NULL,
  MuSym           TEXT    NOT NULL,
  SlopeClass      TEXT    NOT NULL,
  CoarseFragments TEXT    NOT NULL,
  Erosion         TEXT    NOT NULL,
  RockOutCrop     TEXT    NOT NULL,
  HydrologicGroup TEXT    NOT NULL,
  Texture         TEXT    NOT NULL,
  Deprecated      INTEGER NOT NULL CHECK (Deprecated IN (-1, 0)),
  pctSlope        REAL    NOT NULL,
  kfactor         REAL,
  tfactor         REAL,
  PRIMARY KEY (CountyName, MuSym)
);

-- Textures of a map unit's layers, surface first.
CREATE TABLE LocationTextureTbl (
  CountyName TEXT NOT NULL,
  MuSym      TEXT NOT NULL,
  Texture    TEXT NOT NULL
);

-- Soil series of a map unit; Percent is the series' share of the map unit
-- as a fraction (the shares of a map unit add up to 1).
CREATE TABLE LocationSoilSeriesTbl (
  CountyName     TEXT NOT NULL,
  MuSym          TEXT NOT NULL,
  SoilSeriesName TEXT NOT NULL,
  Percent        REAL NOT NULL,
  PRIMARY KEY (CountyName, MuSym, SoilSeriesName)
);

-- Soil series: P-index texture/drainage factor, average K factor,
-- environmental sensitivity, risk category and hydrologic group
-- ("X": none).
CREATE TABLE SoilSeriesTbl (
  SoilSeriesName TEXT NOT NULL PRIMARY KEY,
  PIndexFactor   REAL NOT NULL,
  KfactorAvg     REAL NOT NULL,
  EnvSensitivity TEXT,
  RiskCategory   TEXT,
  HydroGroup     TEXT NOT NULL
);

-- Soil management group of a series, undrained and (where drainage
-- changes it) drained.
CREATE TABLE SoilSeriesSoilMgtGroupTbl (
  SoilSeriesName TEXT    NOT NULL,
  Drained        INTEGER NOT NULL CHECK (Drained IN (-1, 0)),
  SoilMgtGroup   TEXT    NOT NULL,
  PRIMARY KEY (SoilSeriesName, Drained)
);

-- Productivity class of a crop group on a soil management group.
CREATE TABLE ProductivityTbl (
  CropGroup    TEXT NOT NULL,
  SoilMgtGroup TEXT NOT NULL,
  ProdClass    TEXT NOT NULL,
  PRIMARY KEY (CropGroup, SoilMgtGroup)
);

-- Expected yield per acre of a crop in a productivity class, in the
-- crop's units.
CREATE TABLE YieldTbl (
  CropName  TEXT NOT NULL,
  ProdClass TEXT NOT NULL,
  Yield     REAL NOT NULL,
  PRIMARY KEY (CropName, ProdClass)
);

-- Irrigated yield of a crop on a soil management group.
CREATE TABLE IrrigatedYieldTbl (
  CropName     TEXT NOT NULL,
  SoilMgtGroup TEXT NOT NULL,
  Yield        REAL NOT NULL,
  PRIMARY KEY (CropName, SoilMgtGroup)
);

-- Nutrient needs, lb/acre of N, P2O5 or K2O.
CREATE TABLE NeedsTbl (
  NutrientName TEXT NOT NULL,
  SoilTestLvl  TEXT NOT NULL,
  CropGroup    TEXT NOT NULL,
  ProdClass    TEXT NOT NULL,
  Amount       REAL NOT NULL,
  PRIMARY KEY (NutrientName, SoilTestLvl, CropGroup, ProdClass)
);

-- Yield reduction factors (1 = no reduction).
CREATE TABLE ErosionTbl (
  Erosion        TEXT NOT NULL PRIMARY KEY,
  YieldReduction REAL NOT NULL
);

CREATE TABLE CoarseFragTbl (
  CoarseFragments TEXT NOT NULL PRIMARY KEY,
  YieldReduction  REAL NOT NULL
);

CREATE TABLE TillageSlopeTbl (
  Tillage        TEXT NOT NULL,
  SlopeClass     TEXT NOT NULL,
  YieldReduction REAL NOT NULL,
  PRIMARY KEY (Tillage, SlopeClass)
);

-- Lower limit of each soil-test level, Jarquell ppm.
CREATE TABLE PlevelDefTbl (
  level   TEXT NOT NULL PRIMARY KEY,
  lowP2O5 REAL NOT NULL
);

CREATE TABLE KlevelDefTbl (
  level  TEXT NOT NULL PRIMARY KEY,
  lowK2O REAL NOT NULL
);

-- A&L (Weak Bray) P to Jarquell P factor from a lower soil pH limit up.
CREATE TABLE AL_PConversionTbl (
  lowpH      REAL NOT NULL,
  convFactor REAL NOT NULL
);

-- Laboratory ppm to pounds-per-acre factors by conversion code.
CREATE TABLE SoilConversionTbl (
  Conversion TEXT NOT NULL PRIMARY KEY,
  convFactor REAL NOT NULL
);

-- P2O5 removed per acre by productivity class (removal code "G").
CREATE TABLE RemovalByProdClassTbl (
  ProdClass   TEXT NOT NULL PRIMARY KEY,
  P2O5Removal REAL NOT NULL
);

-- Soil texture names and their texture class for lime.
CREATE TABLE TextureTbl (
  Texture     TEXT NOT NULL PRIMARY KEY,
  LimeTexture TEXT NOT NULL CHECK (LimeTexture IN ('Clayey', 'Sandy', 'Loamy'))
);

-- Tillage choices, in list order.
CREATE TABLE TillageTbl (
  Tillage TEXT NOT NULL
);

-- Manure spreading-schedule graphic files by crop group.
CREATE TABLE SpreadSchedTbl (
  CropGroup      TEXT NOT NULL PRIMARY KEY,
  drySched       TEXT NOT NULL,
  irrigatedSched TEXT NOT NULL
);

-- Texts of the named plan warnings.
CREATE TABLE WarningTbl (
  Warning     TEXT NOT NULL PRIMARY KEY,
  WarningText TEXT NOT NULL
);
