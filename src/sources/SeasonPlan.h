#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Everything planned for one field in one plan season.
class CSeasonPlan {
public:
    void SetData(std::int32_t year, const std::string& season);
    void SetNextAppId(std::int32_t nextId) { m_NextAppId = nextId; }
    void GetDate(std::int32_t& year, std::string& season) const;
    std::unique_ptr<CSeasonPlan> Clone() const;

private:
    std::int32_t m_Year = 0;
    std::string m_Season;
    std::int32_t m_NextAppId = 0;
};
