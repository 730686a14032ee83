#include "Plan.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "refdata/PrefsFile.h"

namespace Globals {
std::unique_ptr<CPlan> g_curPlan;
}  // namespace Globals

CPlan& CurrentPlan(const char* source) {
    if (!Globals::g_curPlan) Globals::g_logFile.RaiseRunTimeError(source, "No plan is open.");
    return *Globals::g_curPlan;
}

CPlan::CPlan() {
    try {
        if (!Globals::g_prefs) {
            Globals::g_logFile.RaiseRunTimeError("CPlan.Class_Initialize", "The user preferences are not loaded.");
        }
        std::int32_t planLength = 0;
        Globals::g_prefs->GetNewPlanDefaults(m_PlannerName, m_PlannerAddress, m_DefaultSoilpH, m_DefaultSoilP,
                                             m_DefaultSoilK, m_MaxBiosolid, planLength);
        const TextFormat::CalendarDate today = TextFormat::Today();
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
                                   const std::string& clientState, std::int16_t clientZipCode,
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
