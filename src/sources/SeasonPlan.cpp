#include "SeasonPlan.h"

#include "core/LogFile.h"

void CSeasonPlan::SetData(std::int32_t year, const std::string& season) {
    m_Year = year;
    m_Season = season;
}

void CSeasonPlan::GetDate(std::int32_t& year, std::string& season) const {
    year = m_Year;
    season = m_Season;
}

std::unique_ptr<CSeasonPlan> CSeasonPlan::Clone() const {
    try {
        auto copy = std::make_unique<CSeasonPlan>();
        copy->SetData(m_Year, m_Season);
        copy->SetNextAppId(m_NextAppId);
        return copy;
    } catch (...) {
        Rethrow("CSeasonPlan.Clone", "There was a problem cloning a season plan object");
    }
}
