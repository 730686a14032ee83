// Season plans and their applications in the older farm database.

#include "SeasonPlan.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/FarmDbRecords.h"

using Globals::g_logFile;

namespace {

using FarmDb::Text;

// Shared by the four SaveToFile methods below as the message handed to FarmDb::CurrentOrFail, so
// every kind reports the same text when a save is attempted without an open farm file.
constexpr const char* kNoFarmFileToSave = "Cannot save data when no farm file is open.";

// The saved query of an application kind's rows of one season.
const char* AppQueryName(std::int32_t kind) {
    // Only the four kinds named here have a query; any other value gets an empty name, which is
    // why LookupAppRecords checks the kind against GetAppTableName before opening anything.
    switch (kind) {
        case kManureApp:
            return "ManureAppsQry";
        case kBiosolidApp:
            return "BiosolidAppsQry";
        case kCommercialApp:
            return "ComAppsQry";
        case kLimeApp:
            return "LimeAppsQry";
        default:
            return "";
    }
}

// The five parameters are built in the fixed order farm, field, plan, year, season. AddAppRow
// reads them back by position, so reordering them would write the keys into the wrong columns. The
// argument order here differs from the planName, farmName, fieldName order of the CSeasonPlan
// methods.
db::Params SeasonParams(const std::string& farmName, const std::string& fieldName, const std::string& planName,
                        std::int32_t year, const std::string& season) {
    return {{"prmFarmName", farmName},
            {"prmFieldName", fieldName},
            {"prmPlanName", planName},
            {"prmYear", year},
            {"prmSeason", season}};
}

// Opens the kind's rows of the season for adding one and sets its keys.
db::Recordset AddAppRow(db::Database& farmDb, std::int32_t kind, const db::Params& keys) {
    // Opening the kind's query with the season keys gives the recordset that AddNew appends to.
    // Callers then set the kind's own fields, call Update and read back the new row's id.
    db::Recordset rs = farmDb.OpenQuery(AppQueryName(kind), keys);
    rs.AddNew();
    // The key columns are copied from the query parameters by index 0 to 4, so the new row carries
    // the same farm, field, plan, year and season that the query selects on.
    rs.SetField("farmName", keys[0].second);
    rs.SetField("fieldName", keys[1].second);
    rs.SetField("planName", keys[2].second);
    rs.SetField("year", keys[3].second);
    rs.SetField("season", keys[4].second);
    return rs;
}

// Appends the notes that the saved query holds for the application.
void LoadNotes(NoteList& notes, const char* source, const char* queryName, std::int32_t appId) {
    // The source and message are passed to FarmDb::CurrentOrFail to get the farm database; source
    // is the procedure name each caller gives.
    db::Database& farmDb = FarmDb::CurrentOrFail(source, "Cannot read application notes when no farm file is open.");
    db::Recordset rs = farmDb.OpenQuery(queryName, {{"prmAppId", appId}});
    // Nothing is cleared first: each row becomes a new CNote pushed after any notes already in the
    // list, so loading the same id twice lists each note twice.
    for (; !rs.IsEOF(); rs.MoveNext()) {
        auto note = std::make_unique<CNote>();
        note->LoadFromNoteRecord(rs);
        notes.push_back(std::move(note));
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Season plan

std::string CSeasonPlan::GetAppTableName(std::int32_t kind) {
    // In this file the result is only tested for emptiness by LookupAppRecords, which rejects any
    // kind outside the four listed here.
    switch (kind) {
        case kManureApp:
            return "ManureAppTbl";
        case kBiosolidApp:
            return "BiosolidAppTbl";
        case kCommercialApp:
            return "ComAppTbl";
        case kLimeApp:
            return "LimeAppTbl";
        default:
            return "";
    }
}

// Each application is written as a new row through its own SaveToFile, in the order manure,
// biosolid, commercial, lime, all keyed by this plan's m_Year and m_Season. Nothing here removes
// rows saved earlier, so every call adds rows.
void CSeasonPlan::SaveToFile(const std::string& planName, const std::string& farmName, const std::string& fieldName) {
    try {
        for (const auto& app : m_ManureApps) app->SaveToFile(farmName, fieldName, planName, m_Year, m_Season);
        for (const auto& app : m_BiosolidApps) app->SaveToFile(farmName, fieldName, planName, m_Year, m_Season);
        for (const auto& app : m_CommercialApps) app->SaveToFile(farmName, fieldName, planName, m_Year, m_Season);
        for (const auto& app : m_LimeApps) app->SaveToFile(farmName, fieldName, planName, m_Year, m_Season);
        // The applications now carry their rows' ids; new ones go above them.
        RaiseNextAppIdAboveIds();
    } catch (...) {
        // A failure from one application stops the remaining saves and is rethrown with this
        // plan's year and season. Rows already written are not undone here.
        Rethrow("CSeasonPlan.SaveToFile",
                "There was an unexpected error while saving applications data for " + std::to_string(m_Year) + "/" +
                    m_Season,
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

// The four loaders run in a fixed order, and each adds its kind through the matching
// Add...AppObject call. Only after all four have run does RaiseNextAppIdAboveIds see every loaded
// id.
void CSeasonPlan::LoadFromFile(const std::string& planName, const std::string& farmName, const std::string& fieldName) {
    try {
        LoadManureApps(planName, farmName, fieldName);
        LoadBiosolidApps(planName, farmName, fieldName);
        LoadCommercialApps(planName, farmName, fieldName);
        LoadLimeApps(planName, farmName, fieldName);
        RaiseNextAppIdAboveIds();
    } catch (...) {
        // A failure in any loader stops the rest, after earlier kinds were already passed to their
        // Add...AppObject calls. The rethrow adds the plan keys to help locate the rows.
        Rethrow("CSeasonPlan.LoadFromFile",
                "Thee was an unexpected error while loading applications data from the farm file",
                {"m_Year", m_Year, "m_Season", m_Season, "planName", planName, "farmName", farmName, "fieldName",
                 fieldName});
    }
}

// Returns an open recordset over one kind's rows for this plan's year and season; the loaders walk
// it from the current row until IsEOF.
db::Recordset CSeasonPlan::LookupAppRecords(const std::string& planName, const std::string& farmName,
                                            const std::string& fieldName, std::int32_t kind) const {
    constexpr const char* kProc = "CSeasonPlan.LookupAppRecords";
    // Built before the try so the catch below can describe the exact query and parameters in its
    // error.
    const db::Params params = SeasonParams(farmName, fieldName, planName, m_Year, m_Season);
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot load application data when no farm file is open.");
        // An unknown kind is raised as an error here rather than passing an empty query name to
        // OpenQuery. The catch then wraps that error with the query description.
        if (GetAppTableName(kind).empty()) {
            g_logFile.RaiseRunTimeError(kProc, "There is no application kind " + std::to_string(kind) + ".");
        }
        return farmDb.OpenQuery(AppQueryName(kind), params);
    } catch (...) {
        // This path has no return statement, so the method relies on Rethrow leaving by an
        // exception.
        Rethrow(kProc, "There was an unexpected error reading application records from the farm file",
                {"query", db::Database::DescribeQuery(AppQueryName(kind), params)});
    }
}

void CSeasonPlan::LoadManureApps(const std::string& planName, const std::string& farmName,
                                 const std::string& fieldName) {
    try {
        // Every matching row is read into a new CManureApp at the current cursor position,
        // ownership moves into the plan, and then MoveNext advances. An empty result adds nothing.
        db::Recordset rs = LookupAppRecords(planName, farmName, fieldName, kManureApp);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto app = std::make_unique<CManureApp>();
            app->LoadFromCurrentRecord(rs);
            AddManureAppObject(std::move(app));
        }
    } catch (...) {
        Rethrow("CSeasonPlan.LoadManureApps",
                "There was an unexpected error while loading manure applications from file");
    }
}

void CSeasonPlan::LoadBiosolidApps(const std::string& planName, const std::string& farmName,
                                   const std::string& fieldName) {
    try {
        // Same walk as LoadManureApps, for biosolid rows. A failure on any row stops the loop, and
        // earlier rows stay added.
        db::Recordset rs = LookupAppRecords(planName, farmName, fieldName, kBiosolidApp);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto app = std::make_unique<CBiosolidApp>();
            app->LoadFromCurrentRecord(rs);
            AddBiosolidAppObject(std::move(app));
        }
    } catch (...) {
        Rethrow("CSeasonPlan.LoadBiosolidApps",
                "There was an unexpected error while reading biosolid application data from the farm file");
    }
}

void CSeasonPlan::LoadCommercialApps(const std::string& planName, const std::string& farmName,
                                     const std::string& fieldName) {
    try {
        // Same walk for commercial fertilizer rows, each read into a CComFertilizerApp.
        db::Recordset rs = LookupAppRecords(planName, farmName, fieldName, kCommercialApp);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto app = std::make_unique<CComFertilizerApp>();
            app->LoadFromCurrentRecord(rs);
            AddCommercialAppObject(std::move(app));
        }
    } catch (...) {
        Rethrow("CSeasonPlan.LoadCommercialApps",
                "There was an unexpected error reading commercial application data from the farm file");
    }
}

void CSeasonPlan::LoadLimeApps(const std::string& planName, const std::string& farmName, const std::string& fieldName) {
    try {
        // Same walk for lime rows. Unlike the other loaders, its rethrow below also records the
        // plan keys.
        db::Recordset rs = LookupAppRecords(planName, farmName, fieldName, kLimeApp);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto app = std::make_unique<CLimeApp>();
            app->LoadFromCurrentRecord(rs);
            AddLimeAppObject(std::move(app));
        }
    } catch (...) {
        Rethrow("CSeasonPlan.LoadLimeApps",
                "There was an unexpected error while reading lime application data from the farm file",
                {"m_Year", m_Year, "m_Season", m_Season, "planName", planName, "farmName", farmName, "fieldName",
                 fieldName});
    }
}

// ---------------------------------------------------------------------------
// Manure application

void CManureApp::SaveToFile(const std::string& farmName, const std::string& fieldName, const std::string& planName,
                            std::int32_t year, const std::string& season) {
    constexpr const char* kProc = "CManureApp.SaveToFile";
    // Keys are built outside the try so the outer catch can describe the ManureAppsQry query that
    // was used.
    const db::Params keys = SeasonParams(farmName, fieldName, planName, year, season);
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, kNoFarmFileToSave);
        db::Recordset rs = AddAppRow(farmDb, kManureApp, keys);
        // These column names must match the ones LoadFromCurrentRecord reads; for example,
        // appliedP holds m_AppliedP2O5 and appliedK holds m_AppliedK2O.
        rs.SetField("appMethod", m_AppMethod);
        rs.SetField("storageName", m_StorageName);
        rs.SetField("amount", m_Amount);
        rs.SetField("appliedN", m_AppliedN);
        rs.SetField("appliedP", m_AppliedP2O5);
        rs.SetField("appliedK", m_AppliedK2O);
        rs.SetField("y1ResidualN", m_Y1ResidualN);
        rs.SetField("y2ResidualN", m_Y2ResidualN);
        rs.SetField("y3ResidualN", m_Y3ResidualN);
        rs.SetField("y4ResidualN", m_Y4ResidualN);
        rs.Update();
        // The id is read only after Update, and the notes below are saved under it, so this order
        // must be kept. The object then carries its row's id, which the plan uses when raising
        // m_NextAppId.
        m_ManureAppId = rs.Field("manureAppId").AsLong();
        try {
            // Each note is saved under the new id. A note failure is wrapped as
            // CManureApp.SaveNotes and then wrapped again by the outer catch, which adds the farm,
            // field and plan.
            for (const auto& note : m_Notes) note->SaveToManureAppNotes(m_ManureAppId);
        } catch (...) {
            Rethrow("CManureApp.SaveNotes", "There was a problem saving a manure application's notes to the farm file",
                    {"m_ManureAppId", m_ManureAppId});
        }
    } catch (...) {
        FarmDb::RethrowLogged(kProc,
                              "There was an unexpected error while saving manure application data to the farm file",
                              {"farmName", farmName, "fieldName", fieldName, "planName", planName, "AppQuery",
                               db::Database::DescribeQuery("ManureAppsQry", keys)});
    }
}

void CManureApp::LoadFromCurrentRecord(const db::Recordset& appRecord) {
    constexpr const char* kProc = "CManureApp.LoadFromCurrentRecord";
    try {
        // A recordset already past its last row is reported as an error rather than read.
        if (appRecord.IsEOF()) {
            g_logFile.RaiseRunTimeError(kProc, "Failed reading manure application data from the farm file.");
        }
        // The id is read first because the notes lookup below is keyed by it.
        m_ManureAppId = appRecord.Field("manureAppId").AsLong();
        m_AppMethod = Text(appRecord, "appMethod");
        m_Amount = appRecord.Field("amount").AsDouble();
        m_StorageName = Text(appRecord, "storageName");
        m_AppliedN = appRecord.Field("appliedN").AsDouble();
        m_AppliedP2O5 = appRecord.Field("appliedP").AsDouble();
        m_AppliedK2O = appRecord.Field("appliedK").AsDouble();
        m_Y1ResidualN = appRecord.Field("y1ResidualN").AsDouble();
        m_Y2ResidualN = appRecord.Field("y2ResidualN").AsDouble();
        m_Y3ResidualN = appRecord.Field("y3ResidualN").AsDouble();
        m_Y4ResidualN = appRecord.Field("y4ResidualN").AsDouble();
        try {
            // Notes come from ManureNoteQry for this id and are appended to m_Notes. A failure
            // there is wrapped, then wrapped again by the outer catch.
            LoadNotes(m_Notes, "CManureApp.LookupNotes", "ManureNoteQry", m_ManureAppId);
        } catch (...) {
            Rethrow("CManureApp.LoadNotes", "There was a problem reading manure application notes from the farm file",
                    {"m_ManureAppId", m_ManureAppId});
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem reading manure application data from the farm file");
    }
}

// ---------------------------------------------------------------------------
// Biosolid application

void CBiosolidApp::SaveToFile(const std::string& farmName, const std::string& fieldName, const std::string& planName,
                              std::int32_t year, const std::string& season) {
    constexpr const char* kProc = "CBiosolidApp.SaveToFile";
    const db::Params keys = SeasonParams(farmName, fieldName, planName, year, season);
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, kNoFarmFileToSave);
        // Biosolid rows hold only two residual years plus an applied-lime value; the column names
        // must match those read in CBiosolidApp::LoadFromCurrentRecord.
        db::Recordset rs = AddAppRow(farmDb, kBiosolidApp, keys);
        rs.SetField("appMethod", m_AppMethod);
        rs.SetField("amount", m_Amount);
        rs.SetField("biosolidName", m_BiosolidName);
        rs.SetField("appliedN", m_AppliedN);
        rs.SetField("appliedP", m_AppliedP2O5);
        rs.SetField("appliedK", m_AppliedK2O);
        rs.SetField("y1ResidualN", m_Y1ResidualN);
        rs.SetField("y2ResidualN", m_Y2ResidualN);
        rs.SetField("appliedLime", m_AppliedLime);
        rs.Update();
        // As for manure, the id is read after Update and the notes are then saved under it.
        m_BiosolidAppId = rs.Field("biosolidAppId").AsLong();
        try {
            for (const auto& note : m_Notes) note->SaveToBiosolidAppNotes(m_BiosolidAppId);
        } catch (...) {
            Rethrow("CBiosolidApp.SaveNotes",
                    "There was a problem saving a biosolid application's notes to the farm file",
                    {"m_BiosolidAppId", m_BiosolidAppId});
        }
    } catch (...) {
        // Unlike the manure save, only the query description is added to this error.
        FarmDb::RethrowLogged(kProc, "There was an unexpected error while saving biosolid application data",
                              {"AppQuery", db::Database::DescribeQuery("BiosolidAppsQry", keys)});
    }
}

void CBiosolidApp::LoadFromCurrentRecord(const db::Recordset& appRecord) {
    constexpr const char* kProc = "CBiosolidApp.LoadFromCurrentRecord";
    try {
        // Same guard as the manure loader: a cursor past the last row raises an error.
        if (appRecord.IsEOF()) {
            g_logFile.RaiseRunTimeError(kProc,
                                        "There was a problem reading biosolid application data from the farm file.");
        }
        // The id is read before the notes, which BiosolidNoteQry looks up by it.
        m_BiosolidAppId = appRecord.Field("biosolidAppId").AsLong();
        m_AppMethod = Text(appRecord, "appMethod");
        m_Amount = appRecord.Field("amount").AsDouble();
        m_BiosolidName = Text(appRecord, "biosolidName");
        m_AppliedN = appRecord.Field("appliedN").AsDouble();
        m_AppliedP2O5 = appRecord.Field("appliedP").AsDouble();
        m_AppliedK2O = appRecord.Field("appliedK").AsDouble();
        m_Y1ResidualN = appRecord.Field("y1ResidualN").AsDouble();
        m_Y2ResidualN = appRecord.Field("y2ResidualN").AsDouble();
        // The table keeps no year-3 residual.
        m_Y3ResidualN = 0;
        m_AppliedLime = appRecord.Field("appliedLime").AsDouble();
        try {
            LoadNotes(m_Notes, "CBiosolidApp.LookupNotes", "BiosolidNoteQry", m_BiosolidAppId);
        } catch (...) {
            Rethrow("CBiosolidApp.LoadNotes",
                    "There was a problem reading biosolid application notes from the farm file",
                    {"m_BiosolidAppId", m_BiosolidAppId});
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem loading biosolid applicaiton data from the farm file");
    }
}

// ---------------------------------------------------------------------------
// Commercial fertilizer application

void CComFertilizerApp::SaveToFile(const std::string& farmName, const std::string& fieldName,
                                   const std::string& planName, std::int32_t year, const std::string& season) {
    constexpr const char* kProc = "CComFertilizerApp.SaveToFile";
    const db::Params keys = SeasonParams(farmName, fieldName, planName, year, season);
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, kNoFarmFileToSave);
        // Commercial rows hold only the method and the N, P and K amounts, read back under the
        // same column names by LoadFromCurrentRecord.
        db::Recordset rs = AddAppRow(farmDb, kCommercialApp, keys);
        rs.SetField("appMethod", m_AppMethod);
        rs.SetField("amtN", m_AmtN);
        rs.SetField("amtP", m_AmtP);
        rs.SetField("amtK", m_AmtK);
        rs.Update();
        // The id read after Update is the key the notes are saved under.
        m_ComAppId = rs.Field("comAppId").AsLong();
        try {
            for (const auto& note : m_Notes) note->SaveToCommercialAppNotes(m_ComAppId);
        } catch (...) {
            Rethrow("CComFertilizerApp.SaveNotes",
                    "There was a problem saving a commercial application's notes to the farm file",
                    {"m_ComAppId", m_ComAppId});
        }
    } catch (...) {
        FarmDb::RethrowLogged(kProc,
                              "There was an unexpected error while saving commercial application data to the farm file",
                              {"AppQuery", db::Database::DescribeQuery("ComAppsQry", keys)});
    }
}

void CComFertilizerApp::LoadFromCurrentRecord(const db::Recordset& appRecord) {
    constexpr const char* kProc = "CComFertilizerApp.LoadFromCurrentRecord";
    try {
        // Same cursor guard as the other loaders.
        if (appRecord.IsEOF()) {
            g_logFile.RaiseRunTimeError(kProc, "Failed while reading commercial application data from the farm file.");
        }
        m_ComAppId = appRecord.Field("comAppId").AsLong();
        m_AppMethod = Text(appRecord, "appMethod");
        m_AmtN = appRecord.Field("amtN").AsDouble();
        m_AmtP = appRecord.Field("amtP").AsDouble();
        m_AmtK = appRecord.Field("amtK").AsDouble();
        try {
            // Notes come from ComNoteQry, keyed by the id read above.
            LoadNotes(m_Notes, "CComFertilizerApp.LookupNotes", "ComNoteQry", m_ComAppId);
        } catch (...) {
            Rethrow("CComFertilizerApp.LoadNotes",
                    "There was a problem reading commercial application notes from the farm file",
                    {"m_ComAppId", m_ComAppId});
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem reading commercial application data from the farm file");
    }
}

// ---------------------------------------------------------------------------
// Lime application

void CLimeApp::SaveToFile(const std::string& farmName, const std::string& fieldName, const std::string& planName,
                          std::int32_t year, const std::string& season) {
    constexpr const char* kProc = "CLimeApp.SaveToFile";
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, kNoFarmFileToSave);
        // The keys are built inline, so the catch below has no query to describe. A lime
        // application saves no notes.
        db::Recordset rs = AddAppRow(farmDb, kLimeApp, SeasonParams(farmName, fieldName, planName, year, season));
        rs.SetField("amount", m_Amount);
        rs.SetField("fromBiosolid", m_FromBiosolid);
        rs.Update();
        // The id read back after Update is kept in m_LimeAppId.
        m_LimeAppId = rs.Field("limeAppId").AsLong();
    } catch (...) {
        FarmDb::RethrowLogged(kProc,
                              "There was an unexpected error while saving a lime application's data to the farm file");
    }
}

void CLimeApp::LoadFromCurrentRecord(const db::Recordset& appRecord) {
    constexpr const char* kProc = "CLimeApp.LoadFromCurrentRecord";
    try {
        if (appRecord.IsEOF()) {
            g_logFile.RaiseRunTimeError(kProc, "There is no lime application data to read from the farm file.");
        }
        const std::int32_t id = appRecord.Field("limeAppId").AsLong();
        const double amount = appRecord.Field("amount").AsDouble();
        // fromBiosolid may be null. A null value is passed on as false, so only a stored true
        // marks the lime as from biosolid.
        const db::Value& fromBiosolid = appRecord.Field("fromBiosolid");
        // All three values go through SetProperties rather than direct member assignments, and no
        // notes are loaded for lime.
        SetProperties(id, amount, !fromBiosolid.IsNull() && fromBiosolid.AsBool());
    } catch (...) {
        Rethrow(kProc, "There was a problem reading lime application data from the farm file");
    }
}
