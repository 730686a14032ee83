-- The farm database's rows of fields, crops, soils, soil tests, buffers,
-- historical biosolid applications, applications with their notes, manure storages with their animal groups
-- and manure tests, and biosolids (format version 5).
--
-- Relations cascade deletes and key updates through triggers named
-- "<relation>.CascadeDelete" and "<relation>.CascadeUpdate", as the program
-- makes them: a field's row takes its soils, soil tests, buffers,
-- historical biosolid applications and plan rows with it; a plan's field row takes the field's crops and applications
-- of that plan; an application takes its notes; a storage its plan rows,
-- animal groups and manure tests. A plan's relations to its fields' and
-- storages' plan rows are read after this file.

CREATE TABLE "FieldTbl" (
  "farmName" TEXT, "fieldName" TEXT, "acres" REAL, "fieldNumber" TEXT, "usableAcres" REAL, "location" TEXT,
  "adjacentToWaterways" INTEGER, "artificiallyDrained" INTEGER, "irrigated" INTEGER, "floodPlain" INTEGER,
  "sinkHoles" INTEGER, "estimatedSlope" INTEGER, "estimatedHydroGroup" TEXT, "tractName" TEXT,
  "narrativeId" INTEGER, "userChangedSlope" INTEGER, "userChangedHydro" INTEGER, "prevManureType" TEXT,
  "prevManureTKN" REAL, "prevManureNH4" REAL, "prevManureP2O5" REAL, "prevManureK2O" REAL,
  "prevManureRate" REAL, "prevManureFreq" TEXT, "prevCropName" TEXT, "prevCropLegumePct" REAL,
  "pctSlope" REAL, "slopeLen" REAL, "Pfactor" REAL, "Cfactor" REAL, "Rfactor" REAL, "Kfactor" REAL,
  "Tfactor" REAL, "maxErosionFactor" REAL, "Cmax" REAL, "erosion" REAL);
CREATE UNIQUE INDEX "FieldTbl.primary" ON "FieldTbl" ("farmName", "fieldName");

CREATE TABLE "PlanFieldTbl" (
  "farmName" TEXT, "fieldName" TEXT, "planName" TEXT, "inFieldGroup" INTEGER, "fieldGroupName" TEXT);
CREATE INDEX "PlanFieldTbl.primary" ON "PlanFieldTbl" ("farmName", "planName", "fieldName");

CREATE TABLE "SoilTbl" ("farmName" TEXT, "fieldName" TEXT, "muSym" TEXT, "percent" REAL);
CREATE INDEX "SoilTbl.primary" ON "SoilTbl" ("farmName", "fieldName", "muSym");

CREATE TABLE "SoilTestTbl" (
  "farmName" TEXT, "fieldName" TEXT, "year" INTEGER, "season" TEXT, "estimated" INTEGER, "pH" REAL,
  "Pval" REAL, "Kval" REAL, "labName" TEXT, "Plvl" TEXT, "Klvl" TEXT, "bufferpH" REAL);
CREATE INDEX "SoilTestTbl.primary" ON "SoilTestTbl" ("farmName", "fieldName", "year", "season");

CREATE TABLE "BufferTbl" (
  "bufferId" INTEGER PRIMARY KEY AUTOINCREMENT, "farmName" TEXT, "fieldName" TEXT, "length" REAL,
  "width" REAL, "month" INTEGER, "year" INTEGER, "new" INTEGER);
CREATE INDEX "BufferTbl.field" ON "BufferTbl" ("farmName", "fieldName");

CREATE TABLE "HistBioAppTbl" (
  "farmName" TEXT, "fieldName" TEXT, "year" INTEGER, "season" TEXT, "dryTonsPerAcre" REAL, "digestionType" TEXT,
  "TKN" REAL, "NH4mN" REAL, "NO3" REAL);
CREATE INDEX "HistBioAppTbl.field" ON "HistBioAppTbl" ("farmName", "fieldName");

CREATE TABLE "CropTbl" (
  "farmName" TEXT, "fieldName" TEXT, "planName" TEXT, "plantYear" INTEGER, "plantSeason" TEXT,
  "cropName" TEXT, "tillage" TEXT, "harvestYear" INTEGER, "harvestSeason" TEXT, "yieldPerAcre" REAL,
  "Nreq" REAL, "Preq" REAL, "Kreq" REAL, "pctLegume" REAL, "Nbal" REAL, "Pbal" REAL, "Kbal" REAL,
  "legumeValue" REAL, "NbalAfterCom" REAL, "PbalAfterCom" REAL, "KbalAfterCom" REAL, "legumeCredit" REAL,
  "residualNCredit" REAL, "tillageRequired" INTEGER);
CREATE INDEX "CropTbl.field" ON "CropTbl" ("farmName", "planName", "fieldName");

CREATE TABLE "ManureAppTbl" (
  "manureAppId" INTEGER PRIMARY KEY AUTOINCREMENT, "farmName" TEXT, "fieldName" TEXT, "planName" TEXT,
  "year" INTEGER, "season" TEXT, "appMethod" TEXT, "storageName" TEXT, "amount" REAL, "appliedN" REAL,
  "appliedP" REAL, "appliedK" REAL, "y1ResidualN" REAL, "y2ResidualN" REAL, "y3ResidualN" REAL,
  "y4ResidualN" REAL);
CREATE INDEX "ManureAppTbl.season" ON "ManureAppTbl" ("farmName", "planName", "fieldName", "year", "season");

CREATE TABLE "BiosolidAppTbl" (
  "biosolidAppId" INTEGER PRIMARY KEY AUTOINCREMENT, "farmName" TEXT, "fieldName" TEXT, "planName" TEXT,
  "year" INTEGER, "season" TEXT, "appMethod" TEXT, "amount" REAL, "biosolidName" TEXT, "appliedN" REAL,
  "appliedP" REAL, "appliedK" REAL, "y1ResidualN" REAL, "y2ResidualN" REAL, "appliedLime" REAL);
CREATE INDEX "BiosolidAppTbl.season" ON "BiosolidAppTbl" ("farmName", "planName", "fieldName", "year", "season");

CREATE TABLE "ComAppTbl" (
  "comAppId" INTEGER PRIMARY KEY AUTOINCREMENT, "farmName" TEXT, "fieldName" TEXT, "planName" TEXT,
  "year" INTEGER, "season" TEXT, "appMethod" TEXT, "amtN" REAL, "amtP" REAL, "amtK" REAL);
CREATE INDEX "ComAppTbl.season" ON "ComAppTbl" ("farmName", "planName", "fieldName", "year", "season");

CREATE TABLE "LimeAppTbl" (
  "limeAppId" INTEGER PRIMARY KEY AUTOINCREMENT, "farmName" TEXT, "fieldName" TEXT, "planName" TEXT,
  "year" INTEGER, "season" TEXT, "amount" REAL, "fromBiosolid" INTEGER);
CREATE INDEX "LimeAppTbl.season" ON "LimeAppTbl" ("farmName", "planName", "fieldName", "year", "season");

CREATE TABLE "ManureAppNoteTbl" ("manureAppId" INTEGER, "noteName" TEXT, "noteText" TEXT);
CREATE INDEX "ManureAppNoteTbl.app" ON "ManureAppNoteTbl" ("manureAppId");
CREATE TABLE "BiosolidAppNoteTbl" ("biosolidAppId" INTEGER, "noteName" TEXT, "noteText" TEXT);
CREATE INDEX "BiosolidAppNoteTbl.app" ON "BiosolidAppNoteTbl" ("biosolidAppId");
CREATE TABLE "ComAppNoteTbl" ("comAppId" INTEGER, "noteName" TEXT, "noteText" TEXT);
CREATE INDEX "ComAppNoteTbl.app" ON "ComAppNoteTbl" ("comAppId");

CREATE TABLE "ManureStoreTbl" (
  "manureStoreName" TEXT, "farmName" TEXT, "storageType" TEXT, "manureType" TEXT, "capacity" REAL,
  "topSurfaceArea" REAL, "cleanOutFrequency" INTEGER, "startingManurePct" INTEGER,
  "startingManureSeason" TEXT, "beforeSeason" INTEGER, "feedlotArea" REAL, "feedlotPctPaved" REAL,
  "feedlotRunoff" REAL, "precip" REAL, "evap" REAL, "amtToSell" REAL, "amtToBuy" REAL, "NPE" REAL);
CREATE UNIQUE INDEX "ManureStoreTbl.primary" ON "ManureStoreTbl" ("farmName", "manureStoreName");

CREATE TABLE "PlanManureTbl" ("manureStoreName" TEXT, "farmName" TEXT, "planName" TEXT);
CREATE INDEX "PlanManureTbl.primary" ON "PlanManureTbl" ("farmName", "planName", "manureStoreName");

CREATE TABLE "AnimalGroupTbl" (
  "farmName" TEXT, "animalGroupName" TEXT, "manureStoreName" TEXT, "animal" TEXT,
  "wasteWaterGalPerDay" REAL, "numCycles" REAL, "numAnimals" INTEGER, "percentConfined" REAL,
  "springPercentManure" REAL, "summerPercentManure" REAL, "fallPercentManure" REAL,
  "winterPercentManure" REAL, "avgWeight" REAL, "prodFactor" REAL, "annualProduction" REAL);
CREATE INDEX "AnimalGroupTbl.primary" ON "AnimalGroupTbl" ("farmName", "manureStoreName", "animalGroupName");

CREATE TABLE "ManureTestTbl" (
  "farmName" TEXT, "storageName" TEXT, "year" INTEGER, "season" TEXT, "TKN" REAL, "NH4" REAL, "P2O5" REAL,
  "K2O" REAL, "Ca" REAL, "Mg" REAL, "pctMoisture" REAL);
CREATE INDEX "ManureTestTbl.primary" ON "ManureTestTbl" ("farmName", "storageName", "year", "season");

CREATE TABLE "BiosolidTbl" (
  "farmName" TEXT, "biosolidName" TEXT, "biosolidType" TEXT, "solid" INTEGER, "TKN" REAL, "NH4mN" REAL,
  "NO3" REAL, "P2O5" REAL, "K2O" REAL, "percentSolid" REAL, "pH" REAL, "percentCCE" REAL, "limited" INTEGER,
  "annualAvailAmount" REAL);
CREATE UNIQUE INDEX "BiosolidTbl.primary" ON "BiosolidTbl" ("farmName", "biosolidName");

-- A field's rows.
CREATE TRIGGER "fldHistBioApp.CascadeDelete" AFTER DELETE ON "FieldTbl" FOR EACH ROW BEGIN
  DELETE FROM "HistBioAppTbl" WHERE "farmName" = OLD."farmName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "fldHistBioApp.CascadeUpdate" AFTER UPDATE OF "farmName", "fieldName" ON "FieldTbl" FOR EACH ROW
  WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."fieldName" IS NOT NEW."fieldName" BEGIN
  UPDATE "HistBioAppTbl" SET "farmName" = NEW."farmName", "fieldName" = NEW."fieldName"
    WHERE "farmName" = OLD."farmName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "fldBuffer.CascadeDelete" AFTER DELETE ON "FieldTbl" FOR EACH ROW BEGIN
  DELETE FROM "BufferTbl" WHERE "farmName" = OLD."farmName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "fldBuffer.CascadeUpdate" AFTER UPDATE OF "farmName", "fieldName" ON "FieldTbl" FOR EACH ROW
  WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."fieldName" IS NOT NEW."fieldName" BEGIN
  UPDATE "BufferTbl" SET "farmName" = NEW."farmName", "fieldName" = NEW."fieldName"
    WHERE "farmName" = OLD."farmName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "fldSoil.CascadeDelete" AFTER DELETE ON "FieldTbl" FOR EACH ROW BEGIN
  DELETE FROM "SoilTbl" WHERE "farmName" = OLD."farmName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "fldSoil.CascadeUpdate" AFTER UPDATE OF "farmName", "fieldName" ON "FieldTbl" FOR EACH ROW
  WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."fieldName" IS NOT NEW."fieldName" BEGIN
  UPDATE "SoilTbl" SET "farmName" = NEW."farmName", "fieldName" = NEW."fieldName"
    WHERE "farmName" = OLD."farmName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "fldSoilTest.CascadeDelete" AFTER DELETE ON "FieldTbl" FOR EACH ROW BEGIN
  DELETE FROM "SoilTestTbl" WHERE "farmName" = OLD."farmName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "fldSoilTest.CascadeUpdate" AFTER UPDATE OF "farmName", "fieldName" ON "FieldTbl" FOR EACH ROW
  WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."fieldName" IS NOT NEW."fieldName" BEGIN
  UPDATE "SoilTestTbl" SET "farmName" = NEW."farmName", "fieldName" = NEW."fieldName"
    WHERE "farmName" = OLD."farmName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "fldPlanField.CascadeDelete" AFTER DELETE ON "FieldTbl" FOR EACH ROW BEGIN
  DELETE FROM "PlanFieldTbl" WHERE "farmName" = OLD."farmName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "fldPlanField.CascadeUpdate" AFTER UPDATE OF "farmName", "fieldName" ON "FieldTbl" FOR EACH ROW
  WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."fieldName" IS NOT NEW."fieldName" BEGIN
  UPDATE "PlanFieldTbl" SET "farmName" = NEW."farmName", "fieldName" = NEW."fieldName"
    WHERE "farmName" = OLD."farmName" AND "fieldName" = OLD."fieldName"; END;

-- A plan's field: its crops and applications in that plan.
CREATE TRIGGER "planFldCrop.CascadeDelete" AFTER DELETE ON "PlanFieldTbl" FOR EACH ROW BEGIN
  DELETE FROM "CropTbl" WHERE "farmName" = OLD."farmName" AND "planName" = OLD."planName"
    AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "planFldCrop.CascadeUpdate" AFTER UPDATE OF "farmName", "planName", "fieldName" ON "PlanFieldTbl"
  FOR EACH ROW WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."planName" IS NOT NEW."planName"
  OR OLD."fieldName" IS NOT NEW."fieldName" BEGIN
  UPDATE "CropTbl" SET "farmName" = NEW."farmName", "planName" = NEW."planName", "fieldName" = NEW."fieldName"
    WHERE "farmName" = OLD."farmName" AND "planName" = OLD."planName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "planFldManureApp.CascadeDelete" AFTER DELETE ON "PlanFieldTbl" FOR EACH ROW BEGIN
  DELETE FROM "ManureAppTbl" WHERE "farmName" = OLD."farmName" AND "planName" = OLD."planName"
    AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "planFldManureApp.CascadeUpdate" AFTER UPDATE OF "farmName", "planName", "fieldName"
  ON "PlanFieldTbl" FOR EACH ROW WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."planName" IS NOT NEW."planName"
  OR OLD."fieldName" IS NOT NEW."fieldName" BEGIN
  UPDATE "ManureAppTbl" SET "farmName" = NEW."farmName", "planName" = NEW."planName", "fieldName" = NEW."fieldName"
    WHERE "farmName" = OLD."farmName" AND "planName" = OLD."planName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "planFldBiosolidApp.CascadeDelete" AFTER DELETE ON "PlanFieldTbl" FOR EACH ROW BEGIN
  DELETE FROM "BiosolidAppTbl" WHERE "farmName" = OLD."farmName" AND "planName" = OLD."planName"
    AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "planFldBiosolidApp.CascadeUpdate" AFTER UPDATE OF "farmName", "planName", "fieldName"
  ON "PlanFieldTbl" FOR EACH ROW WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."planName" IS NOT NEW."planName"
  OR OLD."fieldName" IS NOT NEW."fieldName" BEGIN
  UPDATE "BiosolidAppTbl" SET "farmName" = NEW."farmName", "planName" = NEW."planName",
    "fieldName" = NEW."fieldName"
    WHERE "farmName" = OLD."farmName" AND "planName" = OLD."planName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "planFldComApp.CascadeDelete" AFTER DELETE ON "PlanFieldTbl" FOR EACH ROW BEGIN
  DELETE FROM "ComAppTbl" WHERE "farmName" = OLD."farmName" AND "planName" = OLD."planName"
    AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "planFldComApp.CascadeUpdate" AFTER UPDATE OF "farmName", "planName", "fieldName"
  ON "PlanFieldTbl" FOR EACH ROW WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."planName" IS NOT NEW."planName"
  OR OLD."fieldName" IS NOT NEW."fieldName" BEGIN
  UPDATE "ComAppTbl" SET "farmName" = NEW."farmName", "planName" = NEW."planName", "fieldName" = NEW."fieldName"
    WHERE "farmName" = OLD."farmName" AND "planName" = OLD."planName" AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "planFldLimeApp.CascadeDelete" AFTER DELETE ON "PlanFieldTbl" FOR EACH ROW BEGIN
  DELETE FROM "LimeAppTbl" WHERE "farmName" = OLD."farmName" AND "planName" = OLD."planName"
    AND "fieldName" = OLD."fieldName"; END;
CREATE TRIGGER "planFldLimeApp.CascadeUpdate" AFTER UPDATE OF "farmName", "planName", "fieldName"
  ON "PlanFieldTbl" FOR EACH ROW WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."planName" IS NOT NEW."planName"
  OR OLD."fieldName" IS NOT NEW."fieldName" BEGIN
  UPDATE "LimeAppTbl" SET "farmName" = NEW."farmName", "planName" = NEW."planName", "fieldName" = NEW."fieldName"
    WHERE "farmName" = OLD."farmName" AND "planName" = OLD."planName" AND "fieldName" = OLD."fieldName"; END;

-- An application's notes.
CREATE TRIGGER "manureAppNote.CascadeDelete" AFTER DELETE ON "ManureAppTbl" FOR EACH ROW BEGIN
  DELETE FROM "ManureAppNoteTbl" WHERE "manureAppId" = OLD."manureAppId"; END;
CREATE TRIGGER "biosolidAppNote.CascadeDelete" AFTER DELETE ON "BiosolidAppTbl" FOR EACH ROW BEGIN
  DELETE FROM "BiosolidAppNoteTbl" WHERE "biosolidAppId" = OLD."biosolidAppId"; END;
CREATE TRIGGER "comAppNote.CascadeDelete" AFTER DELETE ON "ComAppTbl" FOR EACH ROW BEGIN
  DELETE FROM "ComAppNoteTbl" WHERE "comAppId" = OLD."comAppId"; END;

-- A manure storage's rows.
CREATE TRIGGER "storePlanManure.CascadeDelete" AFTER DELETE ON "ManureStoreTbl" FOR EACH ROW BEGIN
  DELETE FROM "PlanManureTbl" WHERE "farmName" = OLD."farmName" AND "manureStoreName" = OLD."manureStoreName"; END;
CREATE TRIGGER "storePlanManure.CascadeUpdate" AFTER UPDATE OF "farmName", "manureStoreName" ON "ManureStoreTbl"
  FOR EACH ROW WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."manureStoreName" IS NOT NEW."manureStoreName" BEGIN
  UPDATE "PlanManureTbl" SET "farmName" = NEW."farmName", "manureStoreName" = NEW."manureStoreName"
    WHERE "farmName" = OLD."farmName" AND "manureStoreName" = OLD."manureStoreName"; END;
CREATE TRIGGER "storeAnimalGroup.CascadeDelete" AFTER DELETE ON "ManureStoreTbl" FOR EACH ROW BEGIN
  DELETE FROM "AnimalGroupTbl" WHERE "farmName" = OLD."farmName" AND "manureStoreName" = OLD."manureStoreName"; END;
CREATE TRIGGER "storeAnimalGroup.CascadeUpdate" AFTER UPDATE OF "farmName", "manureStoreName" ON "ManureStoreTbl"
  FOR EACH ROW WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."manureStoreName" IS NOT NEW."manureStoreName" BEGIN
  UPDATE "AnimalGroupTbl" SET "farmName" = NEW."farmName", "manureStoreName" = NEW."manureStoreName"
    WHERE "farmName" = OLD."farmName" AND "manureStoreName" = OLD."manureStoreName"; END;
CREATE TRIGGER "storeManureTest.CascadeDelete" AFTER DELETE ON "ManureStoreTbl" FOR EACH ROW BEGIN
  DELETE FROM "ManureTestTbl" WHERE "farmName" = OLD."farmName" AND "storageName" = OLD."manureStoreName"; END;
CREATE TRIGGER "storeManureTest.CascadeUpdate" AFTER UPDATE OF "farmName", "manureStoreName" ON "ManureStoreTbl"
  FOR EACH ROW WHEN OLD."farmName" IS NOT NEW."farmName" OR OLD."manureStoreName" IS NOT NEW."manureStoreName" BEGIN
  UPDATE "ManureTestTbl" SET "farmName" = NEW."farmName", "storageName" = NEW."manureStoreName"
    WHERE "farmName" = OLD."farmName" AND "storageName" = OLD."manureStoreName"; END;

