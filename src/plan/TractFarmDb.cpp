// Tracts, tract events and field groups in the older farm database.

#include "FieldGroup.h"
#include "Narrative.h"
#include "Tract.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/FarmDbState.h"

using Globals::g_logFile;

// Reads the first row TractQry returns for the farm and tract names, then the tract's events, then
// appends its narrative. Every failure lands in the catch, including the missing-row error raised
// here. The catch logs the query, sets the message shown to the user, and raises again with the
// same description.
void CTract::LoadFromFile(const std::string& farmName, const std::string& tractName, NarrativeList& narratives) {
    constexpr const char* kProc = "CTract.LoadFromFile";
    try {
        db::Database& farmDb = FarmDb::OpenOrFail(kProc, "Cannot load data while no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("TractQry", {{"prmFarmName", farmName}, {"prmTractName", tractName}});
        if (rs.IsEOF()) {
            g_logFile.RaiseRunTimeError(kProc,
                                        "There is no data in the current farm file for a tract named " + tractName);
        }
        m_TractName = rs.Field("tractName").AsText();
        m_TractNumber = rs.Field("tractNumber").AsText();
        m_narrativeId = rs.Field("narrativeId").AsLong();
        m_location = rs.Field("location").AsText();
        m_hupCode = rs.Field("hupCode").AsText();
        // A null landOwner or revisionValue keeps the member's current value; for a new tract
        // those are "not specified" and 2.
        if (!rs.Field("landOwner").IsNull()) m_landOwner = rs.Field("landOwner").AsText();
        if (!rs.Field("revisionValue").IsNull()) m_revisionValue = FarmDb::AsInteger(rs.Field("revisionValue"));
        // Events load before the narrative is appended, so a failure in the events leaves the
        // narrative list unchanged.
        LoadEventsFromFile(farmName, tractName);
        Globals::AppendLoadedNarrative(narratives, m_narrativeId);
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogRunTimeError(
            kProc, description,
            {"TractName", tractName, "Query",
             db::Database::DescribeQuery("TractQry", {{"prmFarmName", farmName}, {"prmTractName", tractName}})});
        g_logFile.SetUserMessage("There was an unexpected error while reading the tract named " + tractName +
                                 " from the farm file.");
        g_logFile.RaiseRunTimeError(kProc, description);
    }
}

// LoadFromFile calls this only after OpenOrFail has succeeded, so the shared farm database is open
// when it is used directly here.
void CTract::LoadEventsFromFile(const std::string& farmName, const std::string& tractName) {
    try {
        m_events.clear();
        db::Recordset rs =
            Globals::g_farmDb->OpenQuery("TractEventQry", {{"prmFarmName", farmName}, {"prmTractName", tractName}});
        while (!rs.IsEOF()) {
            auto event = std::make_unique<CTractEvent>();
            event->SetData(rs.Field("action").AsText(), FarmDb::AsInteger(rs.Field("month")),
                           FarmDb::AsInteger(rs.Field("day")), FarmDb::AsInteger(rs.Field("year")));
            // Each row goes through AddTractEvent, so the list ends in date order whatever order
            // the query returns. A row whose date does not exist fails the whole load.
            AddTractEvent(std::move(event));
            rs.MoveNext();
        }
    } catch (...) {
        Rethrow("CTract.LoadEventsFromFile", "There was a problem reading tract events from the farm file",
                {"farmName", farmName, "tractName", tractName});
    }
}

// Finds the tract's row by the farm name and the tract's current name. If there is none it adds a
// row, otherwise it edits the first one found. Afterwards the event rows are rewritten, and any
// failure is logged, shown to the user and raised as in LoadFromFile.
void CTract::SaveToFile(const std::string& farmName) const {
    constexpr const char* kProc = "CTract.SaveToFile";
    // The search keys are built outside the try so the catch can still describe the query.
    const db::Params search{{"prmFarmName", farmName}, {"prmTractName", m_TractName}};
    try {
        db::Database& farmDb = FarmDb::OpenOrFail(kProc, "Cannot save data when no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("TractQry", search);
        if (rs.IsEOF()) {
            rs.AddNew();
        } else {
            rs.Edit();
        }
        // The key fields are written as well, so an added row carries its farm and tract names.
        rs.SetField("farmName", farmName);
        rs.SetField("tractName", m_TractName);
        rs.SetField("tractNumber", m_TractNumber);
        rs.SetField("narrativeId", m_narrativeId);
        rs.SetField("location", m_location);
        rs.SetField("hupCode", m_hupCode);
        rs.SetField("landOwner", m_landOwner);
        rs.SetField("revisionValue", static_cast<int>(m_revisionValue));
        rs.Update();
        SaveTractEventsToFile(farmName);
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogRunTimeError(kProc, description,
                                  {"m_TractName", m_TractName, "Query", "TractQry", "Search",
                                   db::Database::DescribeQuery("TractQry", search)});
        g_logFile.SetUserMessage("There was an unexpected error while saving the tract named " + m_TractName +
                                 " to the farm file.");
        g_logFile.RaiseRunTimeError(kProc, description);
    }
}

// Deletes every stored event row of this tract, then adds one row per held event, in list order,
// through the same recordset. Events no longer held therefore leave the file. SaveToFile calls
// this only after OpenOrFail, so the shared farm database is open here.
void CTract::SaveTractEventsToFile(const std::string& farmName) const {
    const db::Params keys{{"prmFarmName", farmName}, {"prmTractName", m_TractName}};
    try {
        db::Recordset rs = Globals::g_farmDb->OpenQuery("TractEventQry", keys);
        while (!rs.IsEOF()) {
            rs.Delete();
            rs.MoveNext();
        }
        for (const auto& event : m_events) {
            std::string action;
            std::int16_t month = 0;
            std::int16_t day = 0;
            std::int16_t year = 0;
            event->GetData(action, month, day, year);
            rs.AddNew();
            rs.SetField("farmName", farmName);
            rs.SetField("tractName", m_TractName);
            rs.SetField("action", action);
            rs.SetField("month", static_cast<int>(month));
            rs.SetField("day", static_cast<int>(day));
            rs.SetField("year", static_cast<int>(year));
            rs.Update();
        }
    } catch (...) {
        Rethrow("CTract.SaveTractEventsToFile", "There was a problem saving tract events to the farm file",
                {"query", db::Database::DescribeQuery("TractEventQry", keys)});
    }
}

// Deletes only the row found under the tract's current name; finding no row is not an error.
void CTract::RemoveFromFile(const std::string& farmName) const {
    // Built outside the try so the catch can put the query into its message.
    const db::Params keys{{"prmFarmName", farmName}, {"prmTractName", m_TractName}};
    try {
        db::Database& farmDb =
            FarmDb::OpenOrFail("CTract.RemoveFromFile", "Cannot remove data when no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("TractQry", keys);
        // The tract's events go with its row.
        if (!rs.IsEOF()) rs.Delete();
    } catch (...) {
        Rethrow(
            "CTract.RemoveFromFile",
            "There was an unexpected error while removing tract " + m_TractName + " from the farm file",
            {"farmName", farmName, "m_TractName", m_TractName, "query", db::Database::DescribeQuery("TractQry", keys)});
    }
}

// Looks the group up by farm, plan and group name, and takes its properties from the stored row
// rather than from the arguments. A missing row raises an error, which the catch wraps together
// with the query description and the three names.
void CFieldGroup::LoadFromFile(const std::string& farmName, const std::string& planName,
                               const std::string& fieldGroupName) {
    constexpr const char* kProc = "CFieldGroup.LoadFromFile";
    const db::Params keys{{"prmFarmName", farmName}, {"prmPlanName", planName}, {"prmFieldGroupName", fieldGroupName}};
    try {
        db::Database& farmDb = FarmDb::OpenOrFail(kProc, "Cannot load data while no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("FieldGroupQry", keys);
        if (rs.IsEOF()) {
            g_logFile.RaiseRunTimeError(
                kProc, "There is no data for field group " + fieldGroupName + " in " + farmName + "-" + planName);
        }
        SetProperties(rs.Field("farmName").AsText(), rs.Field("planName").AsText(), rs.Field("fieldGroupName").AsText(),
                      rs.Field("exemplarFieldName").AsText());
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while reading field group data",
                {"GroupQuery", db::Database::DescribeQuery("FieldGroupQry", keys), "FarmName", farmName, "PlanName",
                 planName, "FieldGroupName", fieldGroupName});
    }
}

// The same find-or-add steps as the tract save, keyed by this group's farm, plan and group names.
// The key fields are written too, so an added row carries them.
void CFieldGroup::SaveToFile() const {
    constexpr const char* kProc = "CFieldGroup.SaveToFile";
    const db::Params keys{{"prmFarmName", m_farmName}, {"prmPlanName", m_planName}, {"prmFieldGroupName", m_groupName}};
    try {
        db::Database& farmDb = FarmDb::OpenOrFail(kProc, "Cannot save field group data while no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("FieldGroupQry", keys);
        if (rs.IsEOF()) {
            rs.AddNew();
        } else {
            rs.Edit();
        }
        rs.SetField("farmName", m_farmName);
        rs.SetField("planName", m_planName);
        rs.SetField("fieldGroupName", m_groupName);
        rs.SetField("exemplarFieldName", m_exemplarFieldName);
        rs.Update();
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while saving field group " + m_groupName + " to file",
                {"m_FarmName", m_farmName, "m_PlanName", m_planName, "m_FieldGroupName", m_groupName, "Query",
                 db::Database::DescribeQuery("FieldGroupQry", keys)});
    }
}
