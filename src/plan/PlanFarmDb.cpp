// The plan and the farm in the older farm database: their rows, the order in
// which the farm's lists are read and written, and the delete list.

#include "Farm.h"
#include "Narrative.h"
#include "Plan.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "refdata/FarmDbRecords.h"
#include "refdata/FarmDbState.h"

#include <algorithm>

using Globals::g_logFile;

namespace {

// The names in the first column of the rows of a saved query.
void LookupNames(const char* queryName, const db::Params& params, std::vector<std::string>& names,
                 std::int32_t& count) {
    // Opens the saved query with the given parameters and takes, from each row, the field named
    // first in the row's field list, so the query's first column must hold the names. names is
    // cleared only once the query has opened, so a failing open leaves the caller's vector as it
    // was. On return, count equals names.size(), which is 0 for a query with no rows.
    db::Recordset rs = Globals::g_farmDb->OpenQuery(queryName, params);
    names.clear();
    while (!rs.IsEOF()) {
        names.push_back(rs.Field(rs.FieldNames().front()).AsText());
        rs.MoveNext();
    }
    count = static_cast<std::int32_t>(names.size());
}

// A keyed list refuses a second object of one name (compared exactly).
void RefuseDuplicate(const char* source, const std::vector<std::string>& loaded, const std::string& name,
                     const char* kind) {
    // Searches the names loaded so far one by one, so a list of n names costs up to n*(n-1)/2
    // comparisons. Example: tracts North, South, North load the first two; the third then raises
    // "The farm file lists two tracts named North." and the load stops with the first two already
    // kept.
    if (std::find(loaded.begin(), loaded.end(), name) != loaded.end()) {
        g_logFile.RaiseRunTimeError(source, std::string("The farm file lists two ") + kind + " named " + name + ".");
    }
}

}  // namespace

// --- CPlan ----------------------------------------------------------------

void CPlan::LoadFromFile(const std::string& farmName, const std::string& planName, NarrativeList& narratives) {
    // The steps run in a fixed order. The plan's row supplies the names LoadFarm reads. The
    // narratives list is then cleared and given the plan's narrative, and the farm appends its own
    // and those of its objects. The next id is raised above all of them, and nutrients and
    // balances are worked out only once everything is in. A failure in LoadPlanData leaves the
    // caller's narratives untouched; a later failure leaves the list partly filled.
    try {
        FarmDb::OpenOrFail("CPlan.LoadFromFile", "Cannot load a plan with no farm file open.");
        LoadPlanData(farmName, planName);
        narratives.clear();
        Globals::AppendLoadedNarrative(narratives, m_NarrativeId);
        LoadFarm(narratives);
        RaiseNextNarrativeIdAbove(narratives);
        CalcAllNutrientsAndBalances();
    } catch (...) {
        Rethrow("CPlan.LoadFromFile", "There was an unexpected error while reading " + farmName + "/" + planName,
                {"FarmName", farmName, "PlanName", planName});
    }
}

void CPlan::LoadPlanData(const std::string& farmName, const std::string& planName) {
    // The keys are built outside the try so the catch can describe the query with them.
    const db::Params keys{{"prmFarmName", farmName}, {"prmPlanName", planName}};
    try {
        db::Recordset rs = Globals::g_farmDb->OpenQuery("PlanQry", keys);
        // Only the first row the query returns is read. The error raised for a missing row is
        // caught by this method's own catch and raised again through Rethrow with the query
        // description added.
        if (rs.IsEOF()) {
            g_logFile.RaiseRunTimeError("CPlan.LoadPlanData", "There is no data to load for " + farmName + "/" +
                                                                  planName + " in " + Globals::g_farmDb->Path());
        }
        m_FarmName = rs.Field("farmName").AsText();
        m_PlanName = rs.Field("planName").AsText();
        m_StartYear = rs.Field("startYear").AsLong();
        m_StartSeason = rs.Field("startSeason").AsText();
        m_LastYear = rs.Field("lastYear").AsLong();
        m_LastSeason = rs.Field("lastSeason").AsText();
        m_NarrativeId = rs.Field("narrativeId").AsLong();
        m_HistoryStartYear = rs.Field("historyStartYear").AsLong();
        m_HistoryStartSeason = rs.Field("historyStartSeason").AsText();
        m_PlannerName = rs.Field("plannerName").AsText();
        m_DefaultSoilpH = rs.Field("defaultSoilpH").AsDouble();
        m_DefaultSoilP = rs.Field("defaultSoilP").AsText();
        m_DefaultSoilK = rs.Field("defaultSoilK").AsText();
        m_MaxBiosolid = rs.Field("maxBiosolid").AsDouble();
        m_ClientFirstName = rs.Field("clientFirstName").AsText();
        m_ClientLastName = rs.Field("clientLastName").AsText();
        // The suffix alone is read with a fallback, so a suffix column with no value gives an
        // empty string.
        m_ClientNameSuffix = rs.Field("clientNameSuffix").TextOr("");
        m_ClientStreetAddress = rs.Field("clientStreetAddress").AsText();
        m_ClientCity = rs.Field("clientCity").AsText();
        m_ClientState = rs.Field("clientState").AsText();
        m_ClientZipCode = rs.Field("clientZipCode").AsLong();
        m_ClientPhone = rs.Field("clientPhone").AsText();
        m_PlannerAddress = rs.Field("plannerAddress").AsText();
        m_PlanType = rs.Field("planType").AsText();
        m_NewPlan = rs.Field("newPlan").AsBool();
        m_OperationType = rs.Field("operationType").AsText();
    } catch (...) {
        Rethrow("CPlan.LoadPlanData", "There was an unexpected error while reading " + farmName + "/" + planName,
                {"FarmName", farmName, "PlanName", planName, "Query", db::Database::DescribeQuery("PlanQry", keys)});
    }
}

// The new farm gets its owner before it is stored, and it is stored in m_farm before its load
// runs, so the previous farm is released even when the load then fails. The farm and plan names
// come from the members that LoadPlanData set.
void CPlan::LoadFarm(NarrativeList& narratives) {
    try {
        FarmDb::OpenOrFail("CPlan.LoadFarm", "Cannot load farm data while no file is open.");
        auto farm = std::make_unique<CFarm>();
        farm->SetOwner(this);
        m_farm = std::move(farm);
        m_farm->LoadFromFile(m_FarmName, m_PlanName, narratives);
    } catch (...) {
        Rethrow("CPlan.LoadFarm", "There was an unexpected error while reading farm " + m_FarmName + " from file",
                {"m_FarmName", m_FarmName, "m_PlanName", m_PlanName});
    }
}

// Each id at or above the next id moves the next id to that id plus one. The result is the larger
// of the old value and the highest loaded id plus one. Example: with m_NextNarrativeId 5 and ids
// 3, 7, 6, the 3 leaves it at 5, the 7 makes it 8, and the 6 leaves it at 8.
void CPlan::RaiseNextNarrativeIdAbove(const NarrativeList& narratives) {
    // Narratives made later never take an id that a loaded object holds.
    for (const auto& narrative : narratives) {
        if (narrative->GetId() >= m_NextNarrativeId) {
            m_NextNarrativeId = TextFormat::ToLong(static_cast<double>(narrative->GetId()) + 1);
        }
    }
}

// The names are settled first, and the storage names are read before any row is removed or
// rewritten. Next the plan's rows are reset and the farm row is made sure of. Then the plan's row
// and the farm's rows are written, and unused storages are deleted against the earlier names. The
// last-edited record is set only after all of that has succeeded. The farm's delete list is
// applied inside the farm's save; emptying it is left to DeleteListSaved.
void CPlan::SaveToFile() {
    try {
        // The plan's rows and its farm's rows go under one farm name and one
        // plan name, or the plan would load back without its farm: the
        // farm's name (the one the farm editor shows) and the plan's name.
        m_FarmName = m_farm->GetFarmName();
        // The farm is told both names only when its plan name differs; the farm name was just
        // taken from the farm itself.
        if (m_farm->GetPlanName() != m_PlanName) m_farm->UpdateFarmAndPlanNames(m_FarmName, m_PlanName);
        db::Database& farmDb = FarmDb::OpenOrFail("CPlan.SaveToFile", "Cannot save a plan when no farm file is open.");
        // Read before ResetPlanRecordsInFile and the farm's save change the file, so it holds the
        // storages the plan had in the file when the save began.
        const std::vector<std::string> storagesBefore = FarmDb::PlanManureStoreNames(farmDb, m_FarmName, m_PlanName);
        ResetPlanRecordsInFile();
        // A farm name new to the file gets a row holding only its name before the plan's row and
        // the farm's rows are written; SaveFarmData then finds that row and edits it.
        EnsureFarmRecordIsDefined();
        SavePlanData();
        m_farm->SaveToFile();
        // Storages the plan had that no plan of the farm uses any more go
        // with their rows.
        FarmDb::DeleteUnusedManureStores(farmDb, m_FarmName, storagesBefore);
        SetLastEditedPlanData();
    } catch (...) {
        Rethrow("CPlan.SaveToFile", "There was an unexpected error while saving " + m_PlanName + " to file",
                {"m_PlanName", m_PlanName});
    }
}

// Works from the names SaveToFile has just settled, so it must run after them. The field names
// come from the farm as it is in memory, before any of its rows are written.
void CPlan::ResetPlanRecordsInFile() const {
    const db::Params keys{{"prmFarmName", m_FarmName}, {"prmPlanName", m_PlanName}};
    try {
        db::Database& farmDb =
            FarmDb::OpenOrFail("CPlan.ResetPlanRecordsInFile", "Cannot save a plan when no farm file is open.");
        // The plan's row is written in place (deleting it would take every
        // row below it, loaded or not). The rows below it that the save
        // writes anew go, and so do those of fields the plan no longer holds;
        // each field replaces its own crops and the applications of the
        // seasons it holds.
        std::vector<CField*> fields;
        m_farm->GetAllFields(fields);
        std::vector<std::string> fieldNames;
        fieldNames.reserve(fields.size());
        // Each field is passed by the compound name it builds itself, one entry per field the farm
        // holds, in the order GetAllFields returns them.
        for (const CField* field : fields) fieldNames.push_back(field->MakeCompoundFieldName());
        FarmDb::RemovePlanRows(farmDb, m_FarmName, m_PlanName, fieldNames);
    } catch (...) {
        // The error context describes PlanQry with the plan's keys, the query that selects the
        // plan's own row.
        Rethrow("CPlan.ResetPlanRecordsInFile",
                "There was an unexpected error while resetting the plan's data in the farm file",
                {"query", db::Database::DescribeQuery("PlanQry", keys)});
    }
}

// Uses g_farmDb without its own open check, so it relies on the caller having passed OpenOrFail
// first, as SaveToFile does. An existing farm row is left untouched; only a missing one is added,
// holding the farm name alone.
void CPlan::EnsureFarmRecordIsDefined() const {
    try {
        db::Recordset rs = Globals::g_farmDb->OpenQuery("FarmQry", {{"prmFarmName", m_FarmName}});
        if (rs.IsEOF()) {
            rs.AddNew();
            rs.SetField("farmName", m_FarmName);
            rs.Update();
        }
    } catch (...) {
        Rethrow("CPlan.EnsureFarmRecordIsDefined",
                "There was an unexpected error while trying to ensure the farm is defined in the farm file",
                {"m_FarmName", m_FarmName});
    }
}

// Edits the plan's row in place when PlanQry finds it and adds one otherwise. It then writes back
// each field LoadPlanData reads, under the same column names, so the row written is the row a
// later load reads. Like EnsureFarmRecordIsDefined, it relies on an earlier open check.
void CPlan::SavePlanData() const {
    const db::Params keys{{"prmFarmName", m_FarmName}, {"prmPlanName", m_PlanName}};
    try {
        db::Recordset rs = Globals::g_farmDb->OpenQuery("PlanQry", keys);
        if (rs.IsEOF()) {
            rs.AddNew();
        } else {
            rs.Edit();
        }
        rs.SetField("farmName", m_FarmName);
        rs.SetField("planName", m_PlanName);
        rs.SetField("startYear", m_StartYear);
        rs.SetField("startSeason", m_StartSeason);
        rs.SetField("lastYear", m_LastYear);
        rs.SetField("lastSeason", m_LastSeason);
        rs.SetField("narrativeId", m_NarrativeId);
        rs.SetField("historyStartYear", m_HistoryStartYear);
        rs.SetField("historyStartSeason", m_HistoryStartSeason);
        rs.SetField("plannerName", m_PlannerName);
        rs.SetField("defaultSoilpH", m_DefaultSoilpH);
        rs.SetField("defaultSoilP", m_DefaultSoilP);
        rs.SetField("defaultSoilK", m_DefaultSoilK);
        rs.SetField("maxBiosolid", m_MaxBiosolid);
        rs.SetField("clientFirstName", m_ClientFirstName);
        rs.SetField("clientLastName", m_ClientLastName);
        rs.SetField("clientNameSuffix", m_ClientNameSuffix);
        rs.SetField("clientStreetAddress", m_ClientStreetAddress);
        rs.SetField("clientCity", m_ClientCity);
        rs.SetField("clientState", m_ClientState);
        rs.SetField("clientZipCode", m_ClientZipCode);
        rs.SetField("clientPhone", m_ClientPhone);
        rs.SetField("plannerAddress", m_PlannerAddress);
        rs.SetField("planType", m_PlanType);
        rs.SetField("newPlan", m_NewPlan);
        rs.SetField("operationType", m_OperationType);
        rs.Update();
    } catch (...) {
        Rethrow("CPlan.SavePlanData", "There was an unexpected error while saving plan " + m_PlanName + " to file",
                {"Query", db::Database::DescribeQuery("PlanQry", keys), "m_FarmName", m_FarmName, "m_PlanName",
                 m_PlanName});
    }
}

// LastEditedQry takes no keys. The first row it returns is overwritten with this plan's names, or
// a row is added when it returns none, so after each successful save the file names this farm and
// plan.
void CPlan::SetLastEditedPlanData() const {
    try {
        db::Database& farmDb =
            FarmDb::OpenOrFail("CPlan.SetLastEditedPlanData", "Cannot save a plan when no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("LastEditedQry");
        if (rs.IsEOF()) {
            rs.AddNew();
        } else {
            rs.Edit();
        }
        rs.SetField("farmName", m_FarmName);
        rs.SetField("planName", m_PlanName);
        rs.Update();
    } catch (...) {
        Rethrow("CPlan.SetLastEditedPlanData",
                "There was an unexpected error while recording the last edited plan name",
                {"m_FarmName", m_FarmName, "m_PlanName", m_PlanName});
    }
}

// --- CFarm ----------------------------------------------------------------

void CFarm::LoadFromFile(const std::string& farmName, const std::string& planName, NarrativeList& narratives) {
    // The plan name comes from the caller rather than the farm row, since FarmQry is keyed by farm
    // name alone. It and m_FarmName must be set before the list loads below, which query by them.
    // The lists load in the order tracts, manure storages, biosolids, fields, field groups, and
    // the farm's narrative is appended before those of its tracts and fields.
    const db::Params keys{{"prmFarmName", farmName}};
    try {
        db::Database& farmDb =
            FarmDb::OpenOrFail("CFarm.LoadFromFile", "Cannot load farm data while no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("FarmQry", keys);
        if (rs.IsEOF()) {
            // Raised inside the try, so it comes out through Rethrow with the FarmQry description
            // added.
            g_logFile.RaiseRunTimeError("CFarm.LoadFromFile", "There is no matching data for " + farmName);
        }
        m_PlanName = planName;
        m_FarmName = rs.Field("farmName").AsText();
        m_Location = rs.Field("location").AsText();
        m_NarrativeId = rs.Field("narrativeId").AsLong();
        m_hupCode = rs.Field("hupCode").AsText();
        m_showSoils = rs.Field("showSoils").AsBool();
        m_showCrops = rs.Field("showCrops").AsBool();
        m_showWarnings = rs.Field("showWarnings").AsBool();
        m_showNarratives = rs.Field("showNarratives").AsBool();
        m_showSoilLoss = rs.Field("showSoilLoss").AsBool();
        Globals::AppendLoadedNarrative(narratives, m_NarrativeId);
        LoadTracts(narratives);
        LoadManureStores();
        LoadBiosolids();
        LoadFields(narratives);
        LoadFieldGroupInfo();
    } catch (...) {
        Rethrow("CFarm.LoadFromFile",
                "There was an unexpected error while reading data for " + farmName + " from the farm file",
                {"FarmName", farmName, "PlanName", planName, "Query", db::Database::DescribeQuery("FarmQry", keys)});
    }
}

// Tract names are looked up by farm name only, so every plan of the farm gets the same tracts;
// storages, fields and field groups are looked up by farm and plan.
void CFarm::LookupTracts(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        FarmDb::OpenOrFail("CFarm.LookupTracts", "Cannot read tracts data when no farm file is open.");
        LookupNames("TractNamesQry", {{"prmFarmName", m_FarmName}}, names, count);
    } catch (...) {
        Rethrow("CFarm.LookupTracts", "There was an unexpected error while reading tracts for " + m_FarmName,
                {"m_FarmName", m_FarmName});
    }
}

// Builds a tract for each name after the duplicate check, loads it, then sets its owner and keeps
// it. A failure stops the loop, and the tracts already loaded stay in m_tracts, which this method
// appends to without clearing.
void CFarm::LoadTracts(NarrativeList& narratives) {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        LookupTracts(names, count);
        std::vector<std::string> loaded;
        for (const std::string& name : names) {
            RefuseDuplicate("CFarm.LoadTracts", loaded, name, "tracts");
            auto tract = std::make_unique<CTract>();
            tract->LoadFromFile(m_FarmName, name, narratives);
            tract->SetOwner(this);
            m_tracts.push_back(std::move(tract));
            loaded.push_back(name);
        }
    } catch (...) {
        Rethrow("CFarm.LoadTracts", "There was an unexpected error while loading tract data for " + m_FarmName,
                {"m_FarmName", m_FarmName});
    }
}

// Failures here do not go through Rethrow. The error is logged with the query description, the
// user message is set, and a new run time error is raised with the same description.
void CFarm::LookupManureStores(std::vector<std::string>& names, std::int32_t& count) const {
    const db::Params keys{{"prmFarmName", m_FarmName}, {"prmPlanName", m_PlanName}};
    try {
        FarmDb::OpenOrFail("CFarm.LookupManureStores", "Cannot read manure storage data when no farm file is open.");
        LookupNames("PlanManureNamesQry", keys, names, count);
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogRunTimeError("CFarm.LookupManureStores", description,
                                  {"m_FarmName", m_FarmName, "m_PlanName", m_PlanName, "Query",
                                   db::Database::DescribeQuery("PlanManureNamesQry", keys)});
        g_logFile.SetUserMessage(
            "There was an unexpected error while reading manure storage data from the farm file: " + description);
        g_logFile.RaiseRunTimeError("CFarm.LookupManureStores", description);
    }
}

// Unlike the tract loader, each storage gets its owner before it loads. Errors from
// LookupManureStores arrive here already logged with a user message set, and are logged and given
// a user message again under this method's name.
void CFarm::LoadManureStores() {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        LookupManureStores(names, count);
        for (const std::string& name : names) {
            auto storage = std::make_unique<CManureStorage>();
            storage->SetOwner(this);
            storage->LoadFromFile(m_FarmName, m_PlanName, name);
            m_manureStorages.push_back(std::move(storage));
        }
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogRunTimeError("CFarm.LoadManureStores", description,
                                  {"m_FarmName", m_FarmName, "m_PlanName", m_PlanName});
        g_logFile.SetUserMessage(
            "There was an unexpected error while reading manure storage data from the farm file: " + description);
        g_logFile.RaiseRunTimeError("CFarm.LoadManureStores", description);
    }
}

// Biosolids have no name lookup: each row of biosolidQry becomes one object, loaded from the
// recordset's current row, so MoveNext must follow the load. A failure to open the query is
// rethrown under CFarm.LookupBiosolids and then again under this method by the outer catch.
void CFarm::LoadBiosolids() {
    try {
        db::Recordset rs = [&] {
            try {
                return Globals::g_farmDb->OpenQuery("biosolidQry", {{"prmFarmName", m_FarmName}});
            } catch (...) {
                Rethrow("CFarm.LookupBiosolids",
                        "There was an unexpeced error while lookup up biosolid data for " + m_FarmName,
                        {"m_FarmName", m_FarmName});
            }
        }();
        while (!rs.IsEOF()) {
            auto biosolid = std::make_unique<CBiosolid>();
            biosolid->SetOwner(this);
            biosolid->LoadFromCurrentRecord(rs);
            m_biosolids.push_back(std::move(biosolid));
            rs.MoveNext();
        }
    } catch (...) {
        Rethrow("CFarm.LoadBiosolids", "There was an unexpected error while loading biosolids data for " + m_FarmName,
                {"m_FarmName", m_FarmName});
    }
}

void CFarm::LookupFields(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        FarmDb::OpenOrFail("CFarm.LookupFields", "Cannot read field information when no farm file is open.");
        LookupNames("PlanFieldNamesQry", {{"prmFarmName", m_FarmName}, {"prmPlanName", m_PlanName}}, names, count);
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogRunTimeError("CFarm.LookupFields", description,
                                  {"m_FarmName", m_FarmName, "m_PlanName", m_PlanName});
        g_logFile.SetUserMessage("There was an unexpected error while reading data for farm " + m_FarmName + ": " +
                                 description);
        g_logFile.RaiseRunTimeError("CFarm.LookupFields", description);
    }
}

// CField::LoadFromFile takes the plan name before the farm name, the reverse of the storage and
// field group loaders, so keep that order when changing this call.
void CFarm::LoadFields(NarrativeList& narratives) {
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        LookupFields(names, count);
        std::vector<std::string> loaded;
        for (const std::string& name : names) {
            RefuseDuplicate("CFarm.LoadFields", loaded, name, "fields");
            auto field = std::make_unique<CField>();
            field->SetOwner(this);
            field->LoadFromFile(m_PlanName, m_FarmName, name, narratives);
            m_fields.push_back(std::move(field));
            loaded.push_back(name);
        }
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogRunTimeError("CFarm.LoadFields", description,
                                  {"m_FarmName", m_FarmName, "m_PlanName", m_PlanName});
        g_logFile.SetUserMessage("There was an unexpected error while reading data for farm " + m_FarmName + ": " +
                                 description);
        g_logFile.RaiseRunTimeError("CFarm.LoadFields", description);
    }
}

void CFarm::LookupFieldGroups(std::vector<std::string>& names, std::int32_t& count) const {
    const db::Params keys{{"prmFarmName", m_FarmName}, {"prmPlanName", m_PlanName}};
    try {
        FarmDb::OpenOrFail("CFarm.LookupFieldGroups", "Cannot lookup field group names when no farm file is open.");
        LookupNames("FieldGroupNamesQry", keys, names, count);
    } catch (...) {
        Rethrow("CFarm.LookupFieldGroups", "There was an unexpected error while looking up field group names",
                {"Query", db::Database::DescribeQuery("FieldGroupNamesQry", keys), "m_FarmName", m_FarmName,
                 "m_PlanName", m_PlanName});
    }
}

// Field groups get no owner here, unlike tracts, storages and fields. This open check comes before
// the one LookupFieldGroups makes.
void CFarm::LoadFieldGroupInfo() {
    try {
        FarmDb::OpenOrFail("CFarm.LoadFieldGroupInfo",
                           "Cannot read field group information when no farm file is open.");
        std::vector<std::string> names;
        std::int32_t count = 0;
        LookupFieldGroups(names, count);
        std::vector<std::string> loaded;
        for (const std::string& name : names) {
            RefuseDuplicate("CFarm.LoadFieldGroupInfo", loaded, name, "field groups");
            auto group = std::make_unique<CFieldGroup>();
            group->LoadFromFile(m_FarmName, m_PlanName, name);
            m_fieldGroups.push_back(std::move(group));
            loaded.push_back(name);
        }
    } catch (...) {
        Rethrow("CFarm.LoadFieldGroupInfo", "There was an unexpected error while reading field group information",
                {"m_FarmName", m_FarmName, "m_PlanName", m_PlanName});
    }
}

// The delete list is applied first, so the rows of removed objects go before the remaining objects
// are written. Then come the farm row, the tracts and biosolids under the farm name alone, the
// storages under farm and plan, and the fields and field groups, which carry their own names. The
// delete list stays whole until DeleteListSaved is called.
void CFarm::SaveToFile() {
    try {
        FarmDb::OpenOrFail("CFarm.SaveToFile", "Cannot save the farm while no farm file is open.");
        ClearDeleteList();
        SaveFarmData();
        for (const auto& tract : m_tracts) tract->SaveToFile(m_FarmName);
        for (const auto& biosolid : m_biosolids) biosolid->SaveToFile(m_FarmName);
        for (const auto& storage : m_manureStorages) storage->SaveToFile(m_FarmName, m_PlanName);
        for (const auto& field : m_fields) field->SaveToFile();
        for (const auto& group : m_fieldGroups) group->SaveToFile();
    } catch (...) {
        Rethrow("CFarm.SaveToFile", "There was an unexpected error while saving the farm to file",
                {"m_FarmName", m_FarmName, "m_PlanName", m_PlanName});
    }
}

void CFarm::ClearDeleteList() {
    try {
        // In the order of removal; the list itself is emptied once the save
        // is committed (DeleteListSaved), so a failed save keeps it whole.
        for (const FarmDeletedObject& entry : m_deleteList) {
            // Each entry holds one of several object types. std::visit calls RemoveFromFile with
            // the farm name on whichever type the entry holds, so every type in the variant must
            // offer that call.
            std::visit([&](const auto& object) { object->RemoveFromFile(m_FarmName); }, entry);
        }
    } catch (...) {
        Rethrow("CFarm.ClearDeleteList", "There was an unexpected error while clearing deleted items from the farm",
                {"m_FarmName", m_FarmName});
    }
}

// Empties the farm's delete list and then each field's own list. Call it only once a save has gone
// through: called before the save, ClearDeleteList would find nothing to remove.
void CFarm::DeleteListSaved() {
    m_deleteList.clear();
    for (const auto& field : m_fields) field->DeleteListSaved();
}

// Edits the farm row when FarmQry finds it and adds one otherwise, writing back each field
// CFarm::LoadFromFile reads under the same column names. In a plan save, EnsureFarmRecordIsDefined
// has run first, so the row is there to be edited.
void CFarm::SaveFarmData() {
    const db::Params keys{{"prmFarmName", m_FarmName}};
    try {
        db::Recordset rs = Globals::g_farmDb->OpenQuery("FarmQry", keys);
        if (rs.IsEOF()) {
            rs.AddNew();
        } else {
            rs.Edit();
        }
        rs.SetField("farmName", m_FarmName);
        rs.SetField("location", m_Location);
        rs.SetField("narrativeId", m_NarrativeId);
        rs.SetField("hupCode", m_hupCode);
        rs.SetField("showSoils", m_showSoils);
        rs.SetField("showCrops", m_showCrops);
        rs.SetField("showWarnings", m_showWarnings);
        rs.SetField("showNarratives", m_showNarratives);
        rs.SetField("showSoilLoss", m_showSoilLoss);
        rs.Update();
    } catch (...) {
        Rethrow("CFarm.SaveFarmData", "There was an unexpected error while saving farm data to file",
                {"Query", db::Database::DescribeQuery("FarmQry", keys), "m_FarmName", m_FarmName});
    }
}
