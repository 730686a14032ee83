-- The blank farm database "BlankFarm.tvf", format version 5: the farm, its
-- plans, tracts with their events and the plans' field groups, the version
-- and the last plan saved. The records below the plan (fields, crops,
-- storages, biosolids, applications) are in the other files of this folder,
-- which the build reads after this one in name order.
--
-- Booleans are whole numbers (True = -1). Column defaults for new rows live
-- in _ColumnDefaults, where the program's database layer looks for them.
-- Relations cascade through triggers named "<relation>.CascadeDelete" and
-- "<relation>.CascadeUpdate", as the program itself makes them.

CREATE TABLE IF NOT EXISTS "_ColumnDefaults" (
  "TableName" TEXT NOT NULL COLLATE NOCASE,
  "ColumnName" TEXT NOT NULL COLLATE NOCASE,
  "DefaultValue",
  PRIMARY KEY ("TableName", "ColumnName")
);

CREATE TABLE FileVersionTbl (
  FileVersion INTEGER
);
CREATE UNIQUE INDEX "FileVersionTbl.TableKey" ON FileVersionTbl (FileVersion);
INSERT INTO FileVersionTbl (FileVersion) VALUES (5);

CREATE TABLE LastEditedTbl (
  farmName TEXT,
  planName TEXT
);

CREATE TABLE FarmTbl (
  farmName TEXT,
  location TEXT,
  narrativeId INTEGER,
  hupCode TEXT,
  showSoils INTEGER,
  showCrops INTEGER,
  showWarnings INTEGER,
  showNarratives INTEGER,
  showSoilLoss INTEGER
);
CREATE UNIQUE INDEX "FarmTbl.PrimaryKey" ON FarmTbl (farmName);
INSERT INTO "_ColumnDefaults" VALUES ('FarmTbl', 'location', '');
INSERT INTO "_ColumnDefaults" VALUES ('FarmTbl', 'narrativeId', -1);
INSERT INTO "_ColumnDefaults" VALUES ('FarmTbl', 'hupCode', '0');
INSERT INTO "_ColumnDefaults" VALUES ('FarmTbl', 'showSoils', 0);
INSERT INTO "_ColumnDefaults" VALUES ('FarmTbl', 'showCrops', 0);
INSERT INTO "_ColumnDefaults" VALUES ('FarmTbl', 'showWarnings', 0);
INSERT INTO "_ColumnDefaults" VALUES ('FarmTbl', 'showNarratives', 0);
INSERT INTO "_ColumnDefaults" VALUES ('FarmTbl', 'showSoilLoss', 0);

CREATE TABLE PlanTbl (
  farmName TEXT,
  planName TEXT,
  startYear INTEGER,
  startSeason TEXT,
  lastYear INTEGER,
  lastSeason TEXT,
  narrativeId INTEGER,
  historyStartYear INTEGER,
  historyStartSeason TEXT,
  plannerName TEXT,
  defaultSoilpH REAL,
  defaultSoilP TEXT,
  defaultSoilK TEXT,
  maxBiosolid REAL,
  clientFirstName TEXT,
  clientLastName TEXT,
  clientNameSuffix TEXT,
  clientStreetAddress TEXT,
  clientCity TEXT,
  clientState TEXT,
  clientZipCode INTEGER,
  clientPhone TEXT,
  plannerAddress TEXT,
  planType TEXT,
  newPlan INTEGER,
  operationType TEXT
);
CREATE UNIQUE INDEX "PlanTbl.PrimaryKey" ON PlanTbl (farmName, planName);

CREATE TABLE TractTbl (
  farmName TEXT,
  tractName TEXT,
  tractNumber TEXT,
  narrativeId INTEGER,
  location TEXT,
  hupCode TEXT,
  landOwner TEXT,
  revisionValue INTEGER
);
CREATE UNIQUE INDEX "TractTbl.PrimaryKey" ON TractTbl (farmName, tractName);
INSERT INTO "_ColumnDefaults" VALUES ('TractTbl', 'landOwner', 'none specified');
INSERT INTO "_ColumnDefaults" VALUES ('TractTbl', 'revisionValue', 1);

CREATE TABLE TractEventTbl (
  tractEventId INTEGER PRIMARY KEY AUTOINCREMENT,
  farmName TEXT,
  tractName TEXT,
  action TEXT,
  month INTEGER,
  day INTEGER,
  year INTEGER
);

-- tractevent: a tract's events go with its row and follow a new name.
CREATE TRIGGER "tractevent.CascadeDelete" AFTER DELETE ON TractTbl FOR EACH ROW BEGIN
  DELETE FROM TractEventTbl WHERE farmName = OLD.farmName AND tractName = OLD.tractName;
END;
CREATE TRIGGER "tractevent.CascadeUpdate" AFTER UPDATE OF farmName, tractName ON TractTbl FOR EACH ROW
  WHEN OLD.farmName IS NOT NEW.farmName OR OLD.tractName IS NOT NEW.tractName BEGIN
  UPDATE TractEventTbl SET farmName = NEW.farmName, tractName = NEW.tractName
    WHERE farmName = OLD.farmName AND tractName = OLD.tractName;
END;

CREATE TABLE FieldGroupTbl (
  farmName TEXT,
  planName TEXT,
  fieldGroupName TEXT,
  exemplarFieldName TEXT
);
CREATE UNIQUE INDEX "FieldGroupTbl.PrimaryKey" ON FieldGroupTbl (farmName, planName, fieldGroupName);

-- planFieldGroup: a plan's field groups go with its row.
CREATE TRIGGER "planFieldGroup.CascadeDelete" AFTER DELETE ON PlanTbl FOR EACH ROW BEGIN
  DELETE FROM FieldGroupTbl WHERE farmName = OLD.farmName AND planName = OLD.planName;
END;
CREATE TRIGGER "planFieldGroup.CascadeUpdate" AFTER UPDATE OF farmName, planName ON PlanTbl FOR EACH ROW
  WHEN OLD.farmName IS NOT NEW.farmName OR OLD.planName IS NOT NEW.planName BEGIN
  UPDATE FieldGroupTbl SET farmName = NEW.farmName, planName = NEW.planName
    WHERE farmName = OLD.farmName AND planName = OLD.planName;
END;
