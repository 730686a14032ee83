#pragma once

#include "plan/Farm.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The root of the open plan: its own data and the one farm it owns.
class CPlan {
public:
    // A new plan with today's dates and the preferences' defaults.
    CPlan();
    ~CPlan();
    CPlan(const CPlan&) = delete;
    CPlan& operator=(const CPlan&) = delete;

    // Stores the values as given, without checks.
    void SetUserEnteredPlanData(const std::string& farmName, const std::string& planName,
                                const std::string& plannerName, double maxBiosolid, std::int32_t startYear,
                                const std::string& startSeason, std::int32_t lastYear, const std::string& lastSeason,
                                double soilpH, const std::string& pLevel, const std::string& kLevel,
                                const std::string& clientFirstName, const std::string& clientLastName,
                                const std::string& clientNameSuffix, const std::string& clientStreetAddress,
                                const std::string& clientCity, const std::string& clientState,
                                std::int16_t clientZipCode, const std::string& clientPhone,
                                const std::string& plannerAddress, const std::string& planType, bool newPlan,
                                const std::string& operationType, const TextFormat::CalendarDate& planDate,
                                const TextFormat::CalendarDate& expirationDate, const std::string& integrator);
    void GetStartDate(std::int32_t& year, std::string& season) const;
    void GetLastDate(std::int32_t& year, std::string& season) const;
    void GetStartAndStopYears(std::int32_t& firstYear, std::int32_t& lastYear) const;
    void GetDefaultSoilTestInfo(double& soilpH, std::string& pLevel, std::string& kLevel) const;
    double GetDefaultSoilpH() const { return m_DefaultSoilpH; }
    double GetMaxBiosolid() const { return m_MaxBiosolid; }
    bool IsPlanNew() const { return m_NewPlan; }
    const std::string& GetPlanName() const { return m_PlanName; }
    const std::string& GetPlannerName() const { return m_PlannerName; }
    const TextFormat::CalendarDate& GetPlanDate() const { return m_PlanDate; }
    const TextFormat::CalendarDate& GetExpirationDate() const { return m_ExpirationDate; }
    const std::string& GetIntegrator() const { return m_Integrator; }
    void SetDefaultSoilpH(double value) { m_DefaultSoilpH = value; }
    void SetDefaultSoilP(const std::string& value) { m_DefaultSoilP = value; }
    void SetDefaultSoilK(const std::string& value) { m_DefaultSoilK = value; }
    CFarm& GetFarm() { return *m_farm; }
    const CFarm& GetFarm() const { return *m_farm; }

private:
    std::string m_FarmName = "New Farm";
    std::string m_PlanName = "New Plan";
    std::int32_t m_StartYear = 0;
    std::string m_StartSeason;
    std::int32_t m_LastYear = 0;
    std::string m_LastSeason;
    std::int32_t m_NarrativeId = -1;
    std::int32_t m_HistoryStartYear = 0;
    std::string m_HistoryStartSeason;
    std::string m_PlannerName;
    double m_DefaultSoilpH = 0;
    std::string m_DefaultSoilP;
    std::string m_DefaultSoilK;
    double m_MaxBiosolid = 0;
    std::string m_ClientFirstName = "First Name";
    std::string m_ClientLastName = "Last Name";
    std::string m_ClientNameSuffix;
    std::string m_ClientStreetAddress = "street";
    std::string m_ClientCity = "city";
    std::string m_ClientState = "KE";
    std::int16_t m_ClientZipCode = 0;
    std::string m_ClientPhone = "phone #";
    std::string m_PlannerAddress;
    std::string m_PlanType = "Voluntary";
    bool m_NewPlan = true;
    std::string m_OperationType = "current";
    std::int32_t m_NextNarrativeId = 0;
    TextFormat::CalendarDate m_PlanDate;
    TextFormat::CalendarDate m_ExpirationDate;
    std::string m_Integrator = "None";
    std::unique_ptr<CFarm> m_farm;
    std::vector<std::string> m_recentCommApps;
};

namespace Globals {
// The current plan; none when no plan is open.
extern std::unique_ptr<CPlan> g_curPlan;
}  // namespace Globals

// The current plan; fails from `source` when no plan is open.
CPlan& CurrentPlan(const char* source);
