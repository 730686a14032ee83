/*
 * Holds one plan's own settings (planner, client, dates, soil test defaults, plan type, narrative
 * ids) and owns the farm. Most tract, field and manure operations are forwarded to the farm
 * unchanged. Each forwarding method only adds a procedure name, a message and the arguments to
 * whatever the farm raises. Construction needs the user preferences loaded: they supply the
 * planner and soil defaults, and the given date sets the start season. The farm points back to its
 * plan through SetOwner, both on construction and whenever a farm is copied in.
 */
#include "Plan.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "refdata/PrefsFile.h"

#include <algorithm>

// Delegates with today's date; the other constructor takes the date as an argument.
CPlan::CPlan() : CPlan(TextFormat::Today()) {}

CPlan::CPlan(const TextFormat::CalendarDate& today) {
    try {
        // Without preferences there is no source for the planner and soil defaults, so
        // construction stops here.
        if (!Globals::g_prefs) {
            Globals::g_logFile.RaiseRunTimeError("CPlan.Class_Initialize", "The user preferences are not loaded.");
        }
        // planLength is used only to derive the last date below.
        std::int32_t planLength = 0;
        Globals::g_prefs->GetNewPlanDefaults(m_PlannerName, m_PlannerAddress, m_DefaultSoilpH, m_DefaultSoilP,
                                             m_DefaultSoilK, m_MaxBiosolid, planLength);
        // A Summer date moves forward to Fall of the same year, and a Winter date to Spring of the
        // following year: Winter of year Y gives Spring of Y+1. Spring and Fall stay as they are.
        std::int32_t year = 0;
        std::string season;
        Globals::ConvertDateToYearAndSeason(today, year, season);
        // A plan starts in Spring or Fall.
        if (season == "Summer") {
            season = "Fall";
        } else if (season == "Winter") {
            season = "Spring";
            ++year;
        }
        m_StartYear = year;
        m_StartSeason = season;
        // The span passed is four seasons per unit of planLength plus one, e.g. 21 seasons for a
        // planLength of 5.
        Globals::AddSeasonsToDate(m_StartYear, m_StartSeason, 4 * planLength + 1, m_LastYear, m_LastSeason);
        // The history start begins equal to the plan start; SetProperties is the only method here
        // that sets it to anything else.
        m_HistoryStartYear = m_StartYear;
        m_HistoryStartSeason = m_StartSeason;
        // Both dates start as the given day; SetUserEnteredPlanData replaces them.
        m_PlanDate = today;
        m_ExpirationDate = today;
        m_farm = std::make_unique<CFarm>();
        // The farm gets this plan as owner at once; CopyFarm repeats this for every farm copied
        // in.
        m_farm->SetOwner(this);
    } catch (...) {
        Rethrow("CPlan.Class_Initialize", "There was an unexpected error while making a new plan");
    }
}

CPlan::~CPlan() = default;

void CPlan::GetStartDate(std::int32_t& year, std::string& season) const {
    year = m_StartYear;
    season = m_StartSeason;
}

void CPlan::GetLastDate(std::int32_t& year, std::string& season) const {
    year = m_LastYear;
    season = m_LastSeason;
}

// Only the years; the seasons come from GetStartDate and GetLastDate.
void CPlan::GetStartAndStopYears(std::int32_t& firstYear, std::int32_t& lastYear) const {
    firstYear = m_StartYear;
    lastYear = m_LastYear;
}

void CPlan::GetDefaultSoilTestInfo(double& soilpH, std::string& pLevel, std::string& kLevel) const {
    soilpH = m_DefaultSoilpH;
    pLevel = m_DefaultSoilP;
    kLevel = m_DefaultSoilK;
}

// Mirror of GetOwnPlanData: each PlanData field goes into its own member and the farm is not
// touched. Farm name changes reach the farm only through SetUserEnteredPlanAndFarmData.
void CPlan::SetUserEnteredPlanData(const PlanData& data) {
    m_FarmName = data.farmName;
    m_PlanName = data.planName;
    m_PlannerName = data.plannerName;
    m_MaxBiosolid = data.maxBiosolid;
    m_StartYear = data.startYear;
    m_StartSeason = data.startSeason;
    m_LastYear = data.lastYear;
    m_LastSeason = data.lastSeason;
    m_DefaultSoilpH = data.soilpH;
    m_DefaultSoilP = data.pLevel;
    m_DefaultSoilK = data.kLevel;
    m_ClientFirstName = data.clientFirstName;
    m_ClientLastName = data.clientLastName;
    m_ClientNameSuffix = data.clientNameSuffix;
    m_ClientStreetAddress = data.clientStreetAddress;
    m_ClientCity = data.clientCity;
    m_ClientState = data.clientState;
    m_ClientZipCode = data.clientZipCode;
    m_ClientPhone = data.clientPhone;
    m_PlannerAddress = data.plannerAddress;
    m_PlanType = data.planType;
    m_NewPlan = data.newPlan;
    m_OperationType = data.operationType;
    m_PlanDate = data.planDate;
    m_ExpirationDate = data.expirationDate;
    m_Integrator = data.integrator;
}

// Only the plan's own members; GetPlanData adds the farm's data on top.
PlanData CPlan::GetOwnPlanData() const {
    PlanData data;
    data.farmName = m_FarmName;
    data.planName = m_PlanName;
    data.plannerName = m_PlannerName;
    data.maxBiosolid = m_MaxBiosolid;
    data.startYear = m_StartYear;
    data.startSeason = m_StartSeason;
    data.lastYear = m_LastYear;
    data.lastSeason = m_LastSeason;
    data.soilpH = m_DefaultSoilpH;
    data.pLevel = m_DefaultSoilP;
    data.kLevel = m_DefaultSoilK;
    data.clientFirstName = m_ClientFirstName;
    data.clientLastName = m_ClientLastName;
    data.clientNameSuffix = m_ClientNameSuffix;
    data.clientStreetAddress = m_ClientStreetAddress;
    data.clientCity = m_ClientCity;
    data.clientState = m_ClientState;
    data.clientZipCode = m_ClientZipCode;
    data.clientPhone = m_ClientPhone;
    data.plannerAddress = m_PlannerAddress;
    data.planType = m_PlanType;
    data.newPlan = m_NewPlan;
    data.operationType = m_OperationType;
    data.planDate = m_PlanDate;
    data.expirationDate = m_ExpirationDate;
    data.integrator = m_Integrator;
    return data;
}

// Farm data is read first, so a failure in the farm's GetData stops before any plan data is
// copied.
PlanAndFarmData CPlan::GetPlanData() const {
    try {
        PlanAndFarmData data;
        data.farm = m_farm->GetData();
        data.plan = GetOwnPlanData();
        // The farm's name overrides the plan's stored copy, so callers see the name the farm
        // holds.
        data.plan.farmName = data.farm.farmName;
        data.historyStartYear = m_HistoryStartYear;
        data.historyStartSeason = m_HistoryStartSeason;
        return data;
    } catch (...) {
        Rethrow("CPlan.GetPlanData", "There was an unexpected error while reading data for plan " + m_PlanName);
    }
}

void CPlan::SetUserEnteredPlanAndFarmData(const PlanAndFarmData& data) {
    // Bound before the try so the failure context can read the plan values.
    const PlanData& plan = data.plan;
    try {
        SetUserEnteredPlanData(plan);
        // A copy, so the farm's names can be aligned with the plan's without changing the caller's
        // data.
        FarmData farm = data.farm;
        farm.farmName = plan.farmName;
        farm.planName = plan.planName;
        // The farm takes its data before its plan dates are adjusted to the new start and last
        // dates.
        m_farm->SetUserEnteredData(farm);
        m_farm->AdjustPlanDates(plan.startYear, plan.startSeason, plan.lastYear, plan.lastSeason);
    } catch (...) {
        Rethrow("CPlan.SetUserEnteredPlanAndFarmData",
                "There was an unexpected error while setting the farm and plan data to the user's input values",
                {"farmName", plan.farmName, "planName", plan.planName, "startYear", plan.startYear, "startSeason",
                 plan.startSeason, "lastYear", plan.lastYear, "lastSeason", plan.lastSeason});
    }
}

// Sets everything Clone carries apart from the farm and the recent applications: the PlanData
// fields plus the narrative ids and history start.
void CPlan::SetProperties(const PlanProperties& properties) {
    SetUserEnteredPlanData(properties.data);
    m_NarrativeId = properties.narrativeId;
    m_HistoryStartYear = properties.historyStartYear;
    m_HistoryStartSeason = properties.historyStartSeason;
    m_NextNarrativeId = properties.nextNarrativeId;
}

void CPlan::GetPlannerAndClientInfo(std::string& plannerName, std::string& plannerAddress, std::string& clientName,
                                    std::string& clientAddress) const {
    plannerName = m_PlannerName;
    plannerAddress = m_PlannerAddress;
    // The names are joined with one space. The address is the street, then city, state and zip on
    // the next line, then the phone, with CRLF between lines.
    clientName = m_ClientFirstName + " " + m_ClientLastName;
    clientAddress = m_ClientStreetAddress + "\r\n" + m_ClientCity + ", " + m_ClientState + " " +
                    std::to_string(m_ClientZipCode) + "\r\n" + m_ClientPhone;
}

// The crop name is ignored; every crop gets "Conventional".
std::string CPlan::GetTillagePreference(const std::string& /*cropName*/) const { return "Conventional"; }

std::int32_t CPlan::GetNextNarrativeId() {
    // Returns the current id and advances the counter, so consecutive calls give n, then n+1.
    const std::int32_t id = m_NextNarrativeId;
    // Fails with an overflow rather than hand out an id twice.
    m_NextNarrativeId = TextFormat::ToLong(static_cast<double>(id) + 1);
    return id;
}

void CPlan::GetTractNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        m_farm->GetTractNames(names, count);
    } catch (...) {
        Rethrow("CPlan.GetTractNames", "There was an unexpected error while getting tract names for the farm");
    }
}

void CPlan::AddTract(const std::string& tractName, const std::string& fsaNumber, const std::string& location,
                     const std::string& hupCode, const std::string& landOwner, std::int16_t revisionValue) {
    try {
        m_farm->AddTract(tractName, fsaNumber, location, hupCode, landOwner, revisionValue);
    } catch (...) {
        Rethrow("CPlan.AddTract", "There was an unexptected error while adding a tract to the farm",
                {"tractName", tractName, "fsaNumber", fsaNumber, "location", location, "hupCode", hupCode, "landOwner",
                 landOwner, "revisionValue", revisionValue});
    }
}

void CPlan::GetTractData(const std::string& tractName, std::string& fsaNumber, std::string& location,
                         std::string& hupCode, std::string& landOwner, std::int16_t& revisionValue) const {
    try {
        m_farm->GetTractData(tractName, fsaNumber, location, hupCode, landOwner, revisionValue);
    } catch (...) {
        Rethrow("CPlan.GetTractData", "There was an unexpected error while reading data for tract " + tractName,
                {"tractName", tractName});
    }
}

void CPlan::SetTractData(const std::string& curName, const std::string& newName, const std::string& fsaNumber,
                         const std::string& location, const std::string& hupCode, const std::string& landOwner,
                         std::int16_t revisionValue) {
    try {
        m_farm->SetTractData(curName, newName, fsaNumber, location, hupCode, landOwner, revisionValue);
    } catch (...) {
        Rethrow("CPlan.SetTractData", "There was an unexpected error while updating data for tract " + curName,
                {"curName", curName, "newName", newName});
    }
}

void CPlan::RemoveTract(const std::string& tractName) {
    try {
        m_farm->RemoveTract(tractName);
    } catch (...) {
        Rethrow("CPlan.RemoveTract", "There was an unexpected error while removing tract " + tractName,
                {"tractName", tractName});
    }
}

void CPlan::GetAllFieldNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        m_farm->GetAllFieldNames(names, count);
    } catch (...) {
        Rethrow("CPlan.GetAllFieldNames", "There was an unexpected error while reading field names in the farm");
    }
}

std::string CPlan::GetFarmLocation() const {
    try {
        return m_farm->GetLocation();
    } catch (...) {
        Rethrow("CPlan.GetFarmLocation", "There was an unexpected error while reading the farm's location");
    }
}

// The farm name comes from the farm, not from m_FarmName, as in GetPlanData.
void CPlan::GetPlanAndFarmNames(std::string& planName, std::string& farmName) const {
    try {
        planName = m_PlanName;
        farmName = m_farm->GetFarmName();
    } catch (...) {
        Rethrow("CPlan.GetPlanAndFarmNames", "There was an unexptected error while reading plan and farm names");
    }
}

// Ownership of the field passes to the farm.
void CPlan::AddField(std::unique_ptr<CField> field) {
    try {
        m_farm->AddField(std::move(field));
    } catch (...) {
        Rethrow("CPlan.AddField", "There was an unexpected error while adding the field to the farm");
    }
}

CField* CPlan::GetField(const std::string& tractName, const std::string& fieldName) const {
    try {
        return m_farm->GetField(tractName, fieldName);
    } catch (...) {
        Rethrow("CPlan.GetField", "There was an unexpected error while looking of field " + fieldName,
                {"tractName", tractName, "fieldName", fieldName});
    }
}

void CPlan::RemoveField(const std::string& tractName, const std::string& fieldName) {
    try {
        m_farm->RemoveField(tractName, fieldName);
    } catch (...) {
        Rethrow("CPlan.RemoveField", "There was an unexpected error while removing field " + fieldName,
                {"tractName", tractName, "fieldName", fieldName});
    }
}

void CPlan::GetFieldsInTract(const std::string& tractName, std::vector<std::string>& names, std::int32_t& count) const {
    try {
        m_farm->GetFieldsInTract(tractName, names, count);
    } catch (...) {
        Rethrow("CPlan.GetFieldsInTract", "There was an unexpected problem finding fields in the tract",
                {"tractName", tractName});
    }
}

void CPlan::SortTractsAndFields() {
    try {
        m_farm->SortTracts();
        m_farm->SortFields();
    } catch (...) {
        Rethrow("CPlan.SortTractsAndFields", "Failed sorting the farm's tracts and fields");
    }
}

std::unique_ptr<CPlan> CPlan::Clone() const {
    try {
        // The copy is made with the default constructor, so cloning needs the preferences loaded
        // and reads today's date; SetProperties then overwrites those values.
        auto copy = std::make_unique<CPlan>();
        PlanProperties properties;
        properties.data = GetOwnPlanData();
        properties.narrativeId = m_NarrativeId;
        properties.historyStartYear = m_HistoryStartYear;
        properties.historyStartSeason = m_HistoryStartSeason;
        properties.nextNarrativeId = m_NextNarrativeId;
        copy->SetProperties(properties);
        copy->CopyRecentCommApps(m_recentCommApps);
        // The farm is copied through CopyFarm, so the clone's farm has the clone, not this plan,
        // as its owner.
        copy->CopyFarm(*m_farm);
        return copy;
    } catch (...) {
        Rethrow("CPlan.Clone", "There was a problem cloning the plan object", {"m_PlanName", m_PlanName});
    }
}

void CPlan::CopyFarm(const CFarm& farm) {
    try {
        // Replaces any farm this plan held; the old farm is released when m_farm is assigned.
        m_farm = farm.Clone();
        m_farm->SetOwner(this);
    } catch (...) {
        Rethrow("CPlan.CopyFarm", "There was a problem copying the farm object");
    }
}

void CPlan::CopyRecentCommApps(const std::vector<std::string>& recentCommApps) {
    try {
        // Built in a local list and moved in, so m_recentCommApps is replaced only when the whole
        // copy succeeded.
        std::vector<std::string> lines(recentCommApps.begin(), recentCommApps.end());
        m_recentCommApps = std::move(lines);
    } catch (...) {
        Rethrow("CPlan.CopyRecentCommApps", "Failed cloning the recent commercial application strings");
    }
}

void CPlan::AddRecentCommApp(const std::string& line) {
    try {
        // Appended in call order with no duplicate check.
        m_recentCommApps.push_back(line);
    } catch (...) {
        Rethrow("CPlan.AddRecentCommApp", "Failed trying to add a commercial app to the recent apps", {"line", line});
    }
}

bool CPlan::IsForQRM() const {
    try {
        std::vector<std::string> planTypes;
        std::int32_t count = 0;
        // Plan types are stored as one hyphen-joined string, and a piece must equal "QRM" exactly:
        // "EQIP-QRM" gives true and "QRMX" gives false.
        Globals::SplitString2(m_PlanType, "-", planTypes, count);
        for (std::int32_t i = 0; i < count; ++i) {
            if (planTypes[static_cast<std::size_t>(i)] == "QRM") return true;
        }
        return false;
    } catch (...) {
        Rethrow("CPlan.IsForQRM", "Failed while determining if the plan is for QRM permit.",
                {"m_PlanType", m_PlanType});
    }
}

std::string CPlan::ConvertArrayToPlanTypeString(const std::vector<std::string>& items, std::int32_t count) {
    try {
        std::string planType;
        // Uses at most count items, and no more than items holds; a negative count gives an empty
        // string. Example: {"EQIP", "QRM"} with count 2 gives "EQIP-QRM", and with count 1 gives
        // "EQIP".
        const std::size_t n = std::min(items.size(), static_cast<std::size_t>(std::max(count, 0)));
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) planType += "-";
            planType += items[i];
        }
        return planType;
    } catch (...) {
        Rethrow("CPlan.ConvertArrayToPlanTypeString", "Failed converting array of plan types to plan type string",
                {"count", count});
    }
}

void CPlan::FixEquipPlanTypeSpelling() {
    try {
        std::vector<std::string> planTypes;
        std::int32_t count = 0;
        Globals::SplitString2(m_PlanType, "-", planTypes, count);
        // The string is rebuilt only when a piece changed, so a plan type without "EQUIP" keeps
        // its exact stored form; "EQUIP-QRM" becomes "EQIP-QRM".
        bool replaced = false;
        for (auto& planType : planTypes) {
            if (planType == "EQUIP") {
                planType = "EQIP";
                replaced = true;
            }
        }
        if (replaced) m_PlanType = ConvertArrayToPlanTypeString(planTypes, count);
    } catch (...) {
        Rethrow("CPlan.FixEquipPlanTypeSpelling", "Failed correcting equip plan type spelling",
                {"m_PlanType", m_PlanType});
    }
}

void CPlan::ListFieldsWithDeprecatedSoils(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        std::vector<CField*> fields;
        m_farm->GetAllFields(fields);
        std::vector<std::string> result;
        for (const CField* field : fields) {
            if (field->hasDeprecatedSoils()) Globals::AddStringToArray(field->GetFieldName(), result);
        }
        // names and count are set only after the scan, so a failure leaves the caller's values
        // unchanged.
        count = static_cast<std::int32_t>(result.size());
        names = std::move(result);
    } catch (...) {
        // The failure context carries only the procedure name; the message is empty.
        Rethrow("CPlan.ListFieldsWithDeprecatedSoils", "");
    }
}

void CPlan::GetManureNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        m_farm->GetManureNames(names, count);
    } catch (...) {
        Rethrow("CPlan.GetManureNames",
                "There was an unexpected problem while looking up manures defined for the farm");
    }
}

// Ownership of the storage passes to the farm.
void CPlan::AddAnimalManure(std::unique_ptr<CManureStorage> storage) {
    try {
        m_farm->AddAnimalManure(std::move(storage));
    } catch (...) {
        Rethrow("CPlan.AddAnimalManure", "There was an unexpected problem adding the new manure to the farm");
    }
}

CManureStorage* CPlan::GetAnimalManure(const std::string& storageName) const {
    try {
        return m_farm->GetAnimalManure(storageName);
    } catch (...) {
        Rethrow("CPlan.GetAnimalManure",
                "There was an unexpected problem looking up animal manure " + storageName + " in the farm",
                {"storageName", storageName});
    }
}

CManureStorage& CPlan::GetManureStorage(const std::string& storageName) const {
    try {
        CManureStorage* storage = m_farm->GetManureStorage(storageName);
        // Unlike GetAnimalManure, which returns the farm's pointer as it comes, a name the farm
        // does not know raises an error here, so a returned reference always names a storage.
        if (storage == nullptr) {
            Globals::g_logFile.RaiseRunTimeError("CPlan.GetManureStorage",
                                                 storageName + " is not defined in the farm.");
        }
        return *storage;
    } catch (...) {
        Rethrow("CPlan.GetManureStorage", "There was an unexpected problem looking up " + storageName,
                {"storageName", storageName});
    }
}

void CPlan::RemoveManureStore(const std::string& storageName) {
    try {
        m_farm->RemoveManureStore(storageName);
    } catch (...) {
        Rethrow("CPlan.RemoveManureStore", "There was an unexpected problem removing the manure storage",
                {"storageName", storageName});
    }
}

void CPlan::PurgeManureStores() {
    try {
        m_farm->PurgeManureStores();
    } catch (...) {
        Rethrow("CPlan.PurgeManureStores", "There was an unexpected problem purging the manures");
    }
}

std::string CPlan::GetUnitsForManureOrBiosolid(const std::string& name) const {
    try {
        return m_farm->GetUnitsForManureOrBiosolid(name);
    } catch (...) {
        Rethrow("CPlan.GetUnitsForManureOrBiosolid",
                "There was an unexpected problem looking up the volume units for " + name, {"name", name});
    }
}

SourceKind CPlan::IDManureOrBiosolid(const std::string& name) const {
    try {
        return m_farm->IDManureOrBiosolid(name);
    } catch (...) {
        Rethrow("CPlan.IDManureOrBiosolid",
                "There was an unexpected error identifying " + name + " as manure or biosolid", {"name", name});
    }
}
