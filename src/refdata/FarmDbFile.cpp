/*
 * Opens the farm database, brings an older file up to the latest format one version at a time, and
 * reads the last-edited plan. OpenFarmFile reads the stored version, and ConvertFileFromOldVersion
 * calls ConvertFileToNextVersion for each version below LATEST_FILE_FORMAT_VERSION.
 * ConvertFileToNextVersion dispatches to the one conversion step for that version. Every step goes
 * through RunStep, which applies the step's schema and data changes, calls an optional hook,
 * writes the next version number and commits, all in a single transaction per step. Everything
 * works on the shared Globals::g_farmDb, which must be open.
 */
#include "FarmDbFile.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "platform/db/Transaction.h"
#include "refdata/FarmDbQueries.h"
#include "refdata/FarmDbState.h"

#include <array>
#include <vector>

using Globals::g_logFile;

namespace {

// A function-local static, so the hook exists before its first use whatever the order of
// initialization. It stays empty until SetConversionStepHook sets one.
std::function<void(std::int32_t)>& StepHook() {
    static std::function<void(std::int32_t)> hook;
    return hook;
}

// source names the calling procedure in the error raised when no farm file is open.
db::Database& OpenDb(const char* source) {
    if (!Globals::g_farmDb || !Globals::g_farmDb->IsOpen()) {
        g_logFile.RaiseRunTimeError(source, "There is no farm file open.");
    }
    return *Globals::g_farmDb;
}

// The step's changes, then the hook, then the new version, all in one
// transaction.
template <typename Changes>
void RunStep(std::int32_t fromVersion, Changes changes) {
    db::Database& farmDb = OpenDb("Globals.ConvertFileToNextVersion");
    // The transaction starts before any change and Commit comes last, so an exception from the
    // changes, the hook or the version write skips the commit.
    db::Transaction transaction(farmDb);
    changes(farmDb);
    // The hook receives fromVersion inside the open transaction, after the step's changes and
    // before the new version is written.
    if (StepHook()) StepHook()(fromVersion);
    db::Recordset rs = farmDb.OpenQuery("FileVersionQry");
    // A file that step 0 has just given its version table has no row yet, so one is added; later
    // steps edit the existing row.
    if (rs.IsEOF()) {
        rs.AddNew();
    } else {
        rs.Edit();
    }
    // The stored version advances by exactly one: step 3, for example, writes 4.
    rs.SetField("FileVersion", fromVersion + 1);
    rs.Update();
    transaction.Commit();
}

// When no default is passed, the column's defaultValue stays empty.
db::ColumnDef Column(const char* name, db::ColumnType type, std::optional<db::Value> defaultValue = std::nullopt) {
    db::ColumnDef column;
    column.name = name;
    column.type = type;
    column.defaultValue = std::move(defaultValue);
    return column;
}

// A Long column whose values the database numbers itself.
db::ColumnDef Counter(const char* name) {
    db::ColumnDef column = Column(name, db::ColumnType::Long);
    column.autoIncrement = true;
    return column;
}

}  // namespace

namespace Globals {

// Replaces any earlier hook; passing an empty function turns the hook off.
void SetConversionStepHook(std::function<void(std::int32_t fromVersion)> hook) { StepHook() = std::move(hook); }

void OpenFarmFile(const std::string& drivePathAndName) {
    try {
        // The previous file is released before the next one is opened, so if Open itself fails,
        // g_farmDb stays empty.
        g_farmDb.reset();
        g_farmDb = db::Database::Open(drivePathAndName, db::OpenMode::ReadWrite, &FarmDbQueries());
        const std::int32_t version = ReadFileVersion();
        // Only older files are converted; a file at or above the latest version is used as it is.
        if (version < LATEST_FILE_FORMAT_VERSION) ConvertFileFromOldVersion(version);
    } catch (...) {
        // A failure is logged with the path, shown to the user, then raised again under this
        // procedure's name.
        const std::string description = CurrentErrorDescription();
        g_logFile.LogRunTimeError("Globals.OpenFarmFile", description, {"DrivePathAndName", drivePathAndName});
        g_logFile.SetUserMessage("There was an unexpected error while opening file " + drivePathAndName + ": " +
                                 description);
        g_logFile.RaiseRunTimeError("Globals.OpenFarmFile", description);
    }
}

std::int32_t ReadFileVersion() {
    try {
        db::Database& farmDb = OpenDb("Globals.ReadFileVersion");
        // A file of the first format has no version table.
        if (!farmDb.TableExists("FileVersionTbl")) return 0;
        db::Recordset rs = farmDb.OpenQuery("FileVersionQry");
        // Reads the row the query returns first.
        return rs.Field("FileVersion").AsLong();
    } catch (...) {
        Rethrow("Globals.ReadFileVersion", "There was a problem reading the file version");
    }
}

void ConvertFileFromOldVersion(std::int32_t fileVersionAsOpened) {
    try {
        // Each step commits on its own. For example, a file opened at version 2 with a latest
        // version of 5 runs steps 2, 3 and 4, and a failure in step 3 stops the loop after step 2
        // has committed version 3.
        for (std::int32_t v = fileVersionAsOpened; v < LATEST_FILE_FORMAT_VERSION; ++v) ConvertFileToNextVersion(v);
    } catch (...) {
        Rethrow("Globals.ConvertFileFromOldVersion",
                "There was a problem converting the farm file to the latest file format",
                {"fileVersionAsOpened", fileVersionAsOpened, "LATEST_FILE_FORMAT_VERSION", LATEST_FILE_FORMAT_VERSION});
    }
}

void ConvertFileToNextVersion(std::int32_t curFileVersion) {
    try {
        switch (curFileVersion) {
            case 0:
                ConvertFileVersion0To1();
                break;
            case 1:
                ConvertFileVersion1To2();
                break;
            case 2:
                ConvertFileVersion2To3();
                break;
            case 3:
                ConvertFileVersion3To4();
                break;
            case 4:
                ConvertFileVersion4To5();
                break;
            // A negative version, or version 5 and above, has no step here.
            default:
                g_logFile.RaiseRunTimeError(
                    "Globals.ConvertFileToNextVersion",
                    "There is no conversion routine for file format version " + std::to_string(curFileVersion));
        }
    } catch (...) {
        Rethrow("Globals.ConvertFileToNextVersion",
                "There was a problem adjusting the farm file's file format from version " +
                    std::to_string(curFileVersion) + " to " + std::to_string(curFileVersion + 1),
                {"curFileVersion", curFileVersion, "LATEST_FILE_FORMAT_VERSION", LATEST_FILE_FORMAT_VERSION});
    }
}

void ConvertFileVersion0To1() {
    try {
        RunStep(0, [](db::Database& farmDb) {
            // This step creates the table that RunStep writes the version into; RunStep adds the
            // version row itself.
            farmDb.CreateTable("FileVersionTbl", {Column("FileVersion", db::ColumnType::Long)});
            farmDb.CreateIndex("TableKey", "FileVersionTbl", {"FileVersion"}, true, true);
            for (const char* name : {"showSoils", "showCrops", "showWarnings", "showNarratives"}) {
                // The four display flags default to false for rows added later.
                farmDb.AddColumn("FarmTbl", Column(name, db::ColumnType::Boolean, db::Value(false)));
            }
            // Rows that were there before hold False in the new fields.
            farmDb.Execute("UPDATE FarmTbl SET showSoils = 0, showCrops = 0, showWarnings = 0, showNarratives = 0");
        });
    } catch (...) {
        Rethrow("Globals.ConvertFileVersion0To1",
                "There was a problem converting the farm file from file format v.1 to v.2");
    }
}

void ConvertFileVersion1To2() {
    try {
        RunStep(1, [](db::Database& farmDb) {
            // numCycles moves into a new Double column. The values are copied row by row, the old
            // column is renamed out of the way, and the new column takes its name.
            farmDb.AddColumn("AnimalGroupTbl", Column("newNumCycles", db::ColumnType::Double));
            db::Recordset rs = farmDb.OpenTable("AnimalGroupTbl");
            while (!rs.IsEOF()) {
                const double cycles = rs.Field("numCycles").AsDouble();
                rs.Edit();
                rs.SetField("newNumCycles", cycles);
                rs.Update();
                rs.MoveNext();
            }
            // The old column must be renamed first so that its name is free for the new one.
            farmDb.RenameColumn("AnimalGroupTbl", "numCycles", "obsolete");
            farmDb.RenameColumn("AnimalGroupTbl", "newNumCycles", "numCycles");
        });
    } catch (...) {
        Rethrow("Globals.ConvertFileVersion1To2",
                "There was a problem converting the current farm file from file version 1 to file version 2");
    }
}

void ConvertFileVersion2To3() {
    try {
        RunStep(2, [](db::Database& farmDb) {
            // Ten erosion fields are added, all set to zero on existing rows by the UPDATE below.
            for (const char* name : {"pctSlope", "slopeLen", "Pfactor", "Cfactor", "Rfactor", "Kfactor", "Tfactor",
                                     "maxErosionFactor", "Cmax", "erosion"}) {
                farmDb.AddColumn("FieldTbl", Column(name, db::ColumnType::Double));
            }
            farmDb.Execute(
                "UPDATE FieldTbl SET pctSlope = 0, slopeLen = 0, Pfactor = 0, Cfactor = 0, Rfactor = 0, Kfactor = 0, "
                "Tfactor = 0, maxErosionFactor = 0, Cmax = 0, erosion = 0");
            // Existing crops get false in the new column.
            farmDb.AddColumn("CropTbl", Column("tillageRequired", db::ColumnType::Boolean));
            farmDb.Execute("UPDATE CropTbl SET tillageRequired = 0");
        });
    } catch (...) {
        Rethrow("Globals.ConvertFileVersion2To3", "There was a problem converting the file to the latest file version");
    }
}

void ConvertFileVersion3To4() {
    try {
        RunStep(3, [](db::Database& farmDb) {
            struct FieldKey {
                std::string farmName;
                std::string fieldName;
                std::string tractName;
            };
            // All keys are collected first and the recordset closes at the end of this block, so
            // the renames do not run while FieldTbl is being read.
            std::vector<FieldKey> keys;
            {
                db::Recordset rs = farmDb.OpenTable("FieldTbl");
                while (!rs.IsEOF()) {
                    // A row without a tract name fails the step.
                    keys.push_back({rs.Field("farmName").AsText(), rs.Field("fieldName").AsText(),
                                    rs.Field("tractName").AsText()});
                    rs.MoveNext();
                }
            }
            for (const FieldKey& key : keys) {
                // FarmDb::RenameFieldForVersion4 gets each row's farm, field and tract names.
                FarmDb::RenameFieldForVersion4(farmDb, key.farmName, key.fieldName, key.tractName);
            }
        });
    } catch (...) {
        Rethrow("Globals.ConvertFileVersion3To4",
                "There was a problem updating the file version from file version 3 to 4");
    }
}

void ConvertFileVersion4To5() {
    try {
        RunStep(4, [](db::Database& farmDb) {
            // Tract events are keyed by an auto-numbered id and tied to tracts by farm and tract
            // name through the tractevent relation.
            farmDb.CreateTable("TractEventTbl",
                               {Counter("tractEventId"), Column("farmName", db::ColumnType::Text),
                                Column("tractName", db::ColumnType::Text), Column("action", db::ColumnType::Text),
                                Column("month", db::ColumnType::Long), Column("day", db::ColumnType::Long),
                                Column("year", db::ColumnType::Long)});
            farmDb.CreateIndex("primary", "TractEventTbl", {"tractEventId"}, true, true);
            farmDb.CreateRelation("tractevent", "TractTbl", "TractEventTbl",
                                  {{"farmName", "farmName"}, {"tractName", "tractName"}});
            // Buffers are likewise keyed by an auto-numbered id and tied to fields by farm and
            // field name.
            farmDb.CreateTable("BufferTbl",
                               {Counter("bufferId"), Column("farmName", db::ColumnType::Text),
                                Column("fieldName", db::ColumnType::Text), Column("length", db::ColumnType::Double),
                                Column("width", db::ColumnType::Double), Column("month", db::ColumnType::Long),
                                Column("year", db::ColumnType::Long), Column("new", db::ColumnType::Boolean)});
            farmDb.CreateIndex("primary", "BufferTbl", {"bufferId"}, true, true);
            farmDb.CreateRelation("fldBuffer", "FieldTbl", "BufferTbl",
                                  {{"farmName", "farmName"}, {"fieldName", "fieldName"}});
            // showSoilLoss defaults to false for new rows and is set false on existing ones.
            farmDb.AddColumn("FarmTbl", Column("showSoilLoss", db::ColumnType::Boolean, db::Value(false)));
            farmDb.Execute("UPDATE FarmTbl SET showSoilLoss = 0");
            // landOwner defaults to "none specified" and revisionValue to 1 for rows added later.
            farmDb.AddColumn("TractTbl", Column("landOwner", db::ColumnType::Text, db::Value("none specified")));
            farmDb.AddColumn("TractTbl", Column("revisionValue", db::ColumnType::Long, db::Value(1)));
        });
    } catch (...) {
        Rethrow("Globals.ConvertFileVersion4To5", "There was a problem converting the file from an older version");
    }
}

void GetLastEditedPlanInfo(std::string& farmName, std::string& planName, bool& found) {
    try {
        // Checks for an open file itself rather than through OpenDb, so the message names what
        // could not be read.
        if (!g_farmDb || !g_farmDb->IsOpen()) {
            g_logFile.RaiseRunTimeError("Globals.GetLastEditedPlanInfo",
                                        "Cannot read last edited farm and plan names with no farm file open");
        }
        db::Recordset rs = g_farmDb->OpenQuery("LastEditedQry");
        // found is false when the query returns no rows; farmName and planName then keep the
        // values they came in with.
        found = !rs.IsEOF();
        if (found) {
            farmName = rs.Field("farmName").AsText();
            planName = rs.Field("planName").AsText();
        }
    } catch (...) {
        Rethrow("Globals.GetLastEditedPlanInfo",
                "There was an unexpected error while reading the name of the last plan edited from the farm file",
                {"query", "LastEditedQry"});
    }
}

}  // namespace Globals
