#include "Plan.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "refdata/PrefsFile.h"

#include <algorithm>

namespace Globals {
std::unique_ptr<CPlan> g_curPlan;
}  // namespace Globals

CPlan& CurrentPlan(const char* source) {
    if (!Globals::g_curPlan) Globals::g_logFile.RaiseRunTimeError(source, "No plan is open.");
    return *Globals::g_curPlan;
}

CPlan::CPlan() : CPlan(TextFormat::Today()) {}

CPlan::CPlan(const TextFormat::CalendarDate& today) {
    try {
        if (!Globals::g_prefs) {
            Globals::g_logFile.RaiseRunTimeError("CPlan.Class_Initialize", "The user preferences are not loaded.");
        }
        std::int32_t planLength = 0;
        Globals::g_prefs->GetNewPlanDefaults(m_PlannerName, m_PlannerAddress, m_DefaultSoilpH, m_DefaultSoilP,
                                             m_DefaultSoilK, m_MaxBiosolid, planLength);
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
        Globals::AddSeasonsToDate(m_StartYear, m_StartSeason, 4 * planLength + 1, m_LastYear, m_LastSeason);
        m_HistoryStartYear = m_StartYear;
        m_HistoryStartSeason = m_StartSeason;
        m_PlanDate = today;
        m_ExpirationDate = today;
        m_farm = std::make_unique<CFarm>();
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

void CPlan::GetStartAndStopYears(std::int32_t& firstYear, std::int32_t& lastYear) const {
    firstYear = m_StartYear;
    lastYear = m_LastYear;
}

void CPlan::GetDefaultSoilTestInfo(double& soilpH, std::string& pLevel, std::string& kLevel) const {
    soilpH = m_DefaultSoilpH;
    pLevel = m_DefaultSoilP;
    kLevel = m_DefaultSoilK;
}

void CPlan::SetUserEnteredPlanData(const std::string& farmName, const std::string& planName,
                                   const std::string& plannerName, double maxBiosolid, std::int32_t startYear,
                                   const std::string& startSeason, std::int32_t lastYear,
                                   const std::string& lastSeason, double soilpH, const std::string& pLevel,
                                   const std::string& kLevel, const std::string& clientFirstName,
                                   const std::string& clientLastName, const std::string& clientNameSuffix,
                                   const std::string& clientStreetAddress, const std::string& clientCity,
                                   const std::string& clientState, std::int32_t clientZipCode,
                                   const std::string& clientPhone, const std::string& plannerAddress,
                                   const std::string& planType, bool newPlan, const std::string& operationType,
                                   const TextFormat::CalendarDate& planDate,
                                   const TextFormat::CalendarDate& expirationDate, const std::string& integrator) {
    m_FarmName = farmName;
    m_PlanName = planName;
    m_PlannerName = plannerName;
    m_MaxBiosolid = maxBiosolid;
    m_StartYear = startYear;
    m_StartSeason = startSeason;
    m_LastYear = lastYear;
    m_LastSeason = lastSeason;
    m_DefaultSoilpH = soilpH;
    m_DefaultSoilP = pLevel;
    m_DefaultSoilK = kLevel;
    m_ClientFirstName = clientFirstName;
    m_ClientLastName = clientLastName;
    m_ClientNameSuffix = clientNameSuffix;
    m_ClientStreetAddress = clientStreetAddress;
    m_ClientCity = clientCity;
    m_ClientState = clientState;
    m_ClientZipCode = clientZipCode;
    m_ClientPhone = clientPhone;
    m_PlannerAddress = plannerAddress;
    m_PlanType = planType;
    m_NewPlan = newPlan;
    m_OperationType = operationType;
    m_PlanDate = planDate;
    m_ExpirationDate = expirationDate;
    m_Integrator = integrator;
}

void CPlan::GetPlanData(std::string& farmName, std::string& planName, std::string& plannerName, double& maxBiosolid,
                        std::int32_t& startYear, std::string& startSeason, std::int32_t& lastYear,
                        std::string& lastSeason, std::int32_t& historyStartYear, std::string& historyStartSeason,
                        double& soilpH, std::string& pLevel, std::string& kLevel, std::string& clientFirstName,
                        std::string& clientLastName, std::string& clientNameSuffix,
                        std::string& clientStreetAddress, std::string& clientCity, std::string& clientState,
                        std::int32_t& clientZipCode, std::string& clientPhone, std::string& plannerAddress,
                        std::string& planType, bool& newPlan, std::string& operationType,
                        TextFormat::CalendarDate& planDate, TextFormat::CalendarDate& expirationDate,
                        std::string& integrator, std::string& location, std::string& hupCode, bool& showSoils,
                        bool& showCrops, bool& showWarnings, bool& showNarratives, bool& showSoilLoss) const {
    try {
        std::string farmPlanName;
        m_farm->GetData(farmName, farmPlanName, location, hupCode, showSoils, showCrops, showWarnings,
                        showNarratives, showSoilLoss);
        planName = m_PlanName;
        plannerName = m_PlannerName;
        maxBiosolid = m_MaxBiosolid;
        startYear = m_StartYear;
        startSeason = m_StartSeason;
        lastYear = m_LastYear;
        lastSeason = m_LastSeason;
        historyStartYear = m_HistoryStartYear;
        historyStartSeason = m_HistoryStartSeason;
        soilpH = m_DefaultSoilpH;
        pLevel = m_DefaultSoilP;
        kLevel = m_DefaultSoilK;
        clientFirstName = m_ClientFirstName;
        clientLastName = m_ClientLastName;
        clientNameSuffix = m_ClientNameSuffix;
        clientStreetAddress = m_ClientStreetAddress;
        clientCity = m_ClientCity;
        clientState = m_ClientState;
        clientZipCode = m_ClientZipCode;
        clientPhone = m_ClientPhone;
        plannerAddress = m_PlannerAddress;
        planType = m_PlanType;
        newPlan = m_NewPlan;
        operationType = m_OperationType;
        planDate = m_PlanDate;
        expirationDate = m_ExpirationDate;
        integrator = m_Integrator;
    } catch (...) {
        Rethrow("CPlan.GetPlanData", "There was an unexpected error while reading data for plan " + m_PlanName);
    }
}

void CPlan::SetUserEnteredPlanAndFarmData(
    const std::string& farmName, const std::string& planName, const std::string& plannerName, double maxBiosolid,
    std::int32_t startYear, const std::string& startSeason, std::int32_t lastYear, const std::string& lastSeason,
    double soilpH, const std::string& pLevel, const std::string& kLevel, const std::string& clientFirstName,
    const std::string& clientLastName, const std::string& clientNameSuffix, const std::string& clientStreetAddress,
    const std::string& clientCity, const std::string& clientState, std::int32_t clientZipCode,
    const std::string& clientPhone, const std::string& plannerAddress, const std::string& planType, bool newPlan,
    const std::string& operationType, const TextFormat::CalendarDate& planDate,
    const TextFormat::CalendarDate& expirationDate, const std::string& integrator, const std::string& location,
    const std::string& hupCode, bool showSoils, bool showCrops, bool showWarnings, bool showNarratives,
    bool showSoilLoss, double utmNorthing, double utmEasting, std::int32_t utmZone) {
    try {
        SetUserEnteredPlanData(farmName, planName, plannerName, maxBiosolid, startYear, startSeason, lastYear,
                               lastSeason, soilpH, pLevel, kLevel, clientFirstName, clientLastName, clientNameSuffix,
                               clientStreetAddress, clientCity, clientState, clientZipCode, clientPhone,
                               plannerAddress, planType, newPlan, operationType, planDate, expirationDate, integrator);
        m_farm->SetUserEnteredData(farmName, planName, location, hupCode, showSoils, showCrops, showWarnings,
                                   showNarratives, showSoilLoss, utmNorthing, utmEasting, utmZone);
        m_farm->AdjustPlanDates(startYear, startSeason, lastYear, lastSeason);
    } catch (...) {
        Rethrow("CPlan.SetUserEnteredPlanAndFarmData",
                "There was an unexpected error while setting the farm and plan data to the user's input values",
                {"farmName", farmName, "planName", planName, "startYear", startYear, "startSeason", startSeason,
                 "lastYear", lastYear, "lastSeason", lastSeason});
    }
}

void CPlan::SetProperties(const std::string& farmName, const std::string& planName, std::int32_t startYear,
                          const std::string& startSeason, std::int32_t lastYear, const std::string& lastSeason,
                          std::int32_t narrativeId, std::int32_t historyStartYear,
                          const std::string& historyStartSeason, const std::string& plannerName, double soilpH,
                          const std::string& pLevel, const std::string& kLevel, double maxBiosolid,
                          const std::string& clientFirstName, const std::string& clientLastName,
                          const std::string& clientNameSuffix, const std::string& clientStreetAddress,
                          const std::string& clientCity, const std::string& clientState, std::int32_t clientZipCode,
                          const std::string& clientPhone, const std::string& plannerAddress,
                          const std::string& planType, bool newPlan, const std::string& operationType,
                          std::int32_t nextNarrativeId, const TextFormat::CalendarDate& planDate,
                          const TextFormat::CalendarDate& expirationDate, const std::string& integrator) {
    SetUserEnteredPlanData(farmName, planName, plannerName, maxBiosolid, startYear, startSeason, lastYear, lastSeason,
                           soilpH, pLevel, kLevel, clientFirstName, clientLastName, clientNameSuffix,
                           clientStreetAddress, clientCity, clientState, clientZipCode, clientPhone, plannerAddress,
                           planType, newPlan, operationType, planDate, expirationDate, integrator);
    m_NarrativeId = narrativeId;
    m_HistoryStartYear = historyStartYear;
    m_HistoryStartSeason = historyStartSeason;
    m_NextNarrativeId = nextNarrativeId;
}

void CPlan::GetPlannerAndClientInfo(std::string& plannerName, std::string& plannerAddress, std::string& clientName,
                                    std::string& clientAddress) const {
    plannerName = m_PlannerName;
    plannerAddress = m_PlannerAddress;
    clientName = m_ClientFirstName + " " + m_ClientLastName;
    clientAddress = m_ClientStreetAddress + "\r\n" + m_ClientCity + ", " + m_ClientState + " " +
                    std::to_string(m_ClientZipCode) + "\r\n" + m_ClientPhone;
}

std::string CPlan::GetTillagePreference(const std::string& /*cropName*/) const { return "Conventional"; }

std::int32_t CPlan::GetNextNarrativeId() {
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
                {"tractName", tractName, "fsaNumber", fsaNumber, "location", location, "hupCode", hupCode,
                 "landOwner", landOwner, "revisionValue", revisionValue});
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

void CPlan::GetPlanAndFarmNames(std::string& planName, std::string& farmName) const {
    try {
        planName = m_PlanName;
        farmName = m_farm->GetFarmName();
    } catch (...) {
        Rethrow("CPlan.GetPlanAndFarmNames", "There was an unexptected error while reading plan and farm names");
    }
}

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

void CPlan::GetFieldsInTract(const std::string& tractName, std::vector<std::string>& names,
                             std::int32_t& count) const {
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
        auto copy = std::make_unique<CPlan>();
        copy->SetProperties(m_FarmName, m_PlanName, m_StartYear, m_StartSeason, m_LastYear, m_LastSeason,
                            m_NarrativeId, m_HistoryStartYear, m_HistoryStartSeason, m_PlannerName, m_DefaultSoilpH,
                            m_DefaultSoilP, m_DefaultSoilK, m_MaxBiosolid, m_ClientFirstName, m_ClientLastName,
                            m_ClientNameSuffix, m_ClientStreetAddress, m_ClientCity, m_ClientState,
                            m_ClientZipCode, m_ClientPhone, m_PlannerAddress, m_PlanType, m_NewPlan,
                            m_OperationType, m_NextNarrativeId, m_PlanDate, m_ExpirationDate, m_Integrator);
        copy->CopyRecentCommApps(m_recentCommApps);
        copy->CopyFarm(*m_farm);
        return copy;
    } catch (...) {
        Rethrow("CPlan.Clone", "There was a problem cloning the plan object", {"m_PlanName", m_PlanName});
    }
}

void CPlan::CopyFarm(const CFarm& farm) {
    try {
        m_farm = farm.Clone();
    } catch (...) {
        Rethrow("CPlan.CopyFarm", "There was a problem copying the farm object");
    }
}

void CPlan::CopyRecentCommApps(const std::vector<std::string>& recentCommApps) {
    try {
        std::vector<std::string> lines(recentCommApps.begin(), recentCommApps.end());
        m_recentCommApps = std::move(lines);
    } catch (...) {
        Rethrow("CPlan.CopyRecentCommApps", "Failed cloning the recent commercial application strings");
    }
}

void CPlan::AddRecentCommApp(const std::string& line) {
    try {
        m_recentCommApps.push_back(line);
    } catch (...) {
        Rethrow("CPlan.AddRecentCommApp", "Failed trying to add a commercial app to the recent apps",
                {"line", line});
    }
}

bool CPlan::IsForQRM() const {
    try {
        std::vector<std::string> planTypes;
        std::int32_t count = 0;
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
        count = static_cast<std::int32_t>(result.size());
        names = std::move(result);
    } catch (...) {
        Rethrow("CPlan.ListFieldsWithDeprecatedSoils", "");
    }
}

void CPlan::GetManureNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        m_farm->GetManureNames(names, count);
    } catch (...) {
        Rethrow("CPlan.GetManureNames", "There was an unexpected problem while looking up manures defined for the farm");
    }
}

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
        if (storage == nullptr) {
            Globals::g_logFile.RaiseRunTimeError("CPlan.GetManureStorage", storageName + " is not defined in the farm.");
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
