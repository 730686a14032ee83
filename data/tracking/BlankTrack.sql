-- The blank tracking database "BlankTrack.tvk": the tables that the tracking
-- export of Tilvar3 writes and that Corvane reads and merges into an archive.
-- No rows. The queries over these tables are defined by the programs
-- (refdata/TrackingQueries.cpp); dates are stored as yyyy-mm-dd text.

CREATE TABLE FarmTbl (
  farmName TEXT
);

CREATE TABLE PlannerTbl (
  plannerName TEXT,
  certNo INTEGER
);

CREATE TABLE OperatorTbl (
  operatorId INTEGER PRIMARY KEY AUTOINCREMENT,
  firstName TEXT,
  lastName TEXT,
  streetAddress TEXT,
  city TEXT,
  state TEXT,
  zip TEXT,
  phone TEXT
);

CREATE TABLE ClientTbl (
  clientId INTEGER PRIMARY KEY AUTOINCREMENT,
  farmName TEXT,
  operatorId INTEGER
);

-- The acreage totals are recomputed by the export from PlannedTractTbl; the
-- animal and reason columns are filled in by Corvane.
CREATE TABLE PlanTbl (
  planId INTEGER PRIMARY KEY AUTOINCREMENT,
  clientId INTEGER,
  plannerName TEXT,
  planDate TEXT,
  expDate TEXT,
  planCat TEXT,
  operationType TEXT,
  integrator TEXT,
  northing REAL,
  easting REAL,
  zone INTEGER,
  cropAcres REAL,
  hayAcres REAL,
  pastureAcres REAL,
  specialtyAcres REAL,
  animalType1 TEXT,
  numAnimalType1 INTEGER,
  animalType2 TEXT,
  numAnimalType2 INTEGER,
  animalType3 TEXT,
  numAnimalType3 INTEGER,
  reason1 TEXT,
  reason2 TEXT,
  reason3 TEXT
);

CREATE TABLE PlanReasonTbl (
  planId INTEGER,
  planType TEXT
);

CREATE TABLE TractTbl (
  tractId INTEGER PRIMARY KEY AUTOINCREMENT,
  tractName TEXT,
  fsaNo TEXT,
  countyName TEXT,
  hupCode TEXT
);

-- The tract and plan columns after the acreages are filled in by Corvane.
CREATE TABLE PlannedTractTbl (
  planId INTEGER,
  tractId INTEGER,
  acresCropLand REAL,
  acresHayLand REAL,
  acresPasture REAL,
  acresSpecialty REAL,
  tractName TEXT,
  fsaNo TEXT,
  countyName TEXT,
  hupCode TEXT,
  plannerName TEXT,
  planDate TEXT
);

CREATE TABLE ConfinedAnimalTbl (
  planId INTEGER,
  animalType TEXT,
  numConfined INTEGER
);

CREATE TABLE IntegratorTbl (
  integrator TEXT
);

CREATE INDEX PlanReasonTbl_planId ON PlanReasonTbl (planId);
CREATE INDEX PlannedTractTbl_planId ON PlannedTractTbl (planId);
CREATE INDEX ConfinedAnimalTbl_planId ON ConfinedAnimalTbl (planId);
