#pragma once

#include "sources/SeasonPlan.h"

#include <cstdint>
#include <string>
#include <vector>

class CCrop;
class CField;

// The manure spreading summary as the plan's walk hands it over: years, the
// seasons of a year with manure or biosolid applications, the sources
// spread in a season and their applications, each list in the order of
// addition; names and seasons are matched exactly.

struct SpreadAppRec {
    double rate = 0;
    std::string units;
    std::string tractName;
    std::string fieldName;
    double acres = 0;
    std::string cropName;
    // Rate x acres summed over this and the earlier applications of the
    // same source in the same season.
    double runningTotal = 0;
};

struct SpreadManureRec {
    std::string manureName;
    std::vector<SpreadAppRec> apps;
};

struct SpreadSeasonRec {
    std::string season;
    std::vector<SpreadManureRec> manures;
};

struct SpreadYearRec {
    std::int32_t planYear = 0;
    std::vector<SpreadSeasonRec> seasons;
};

class CSpreadReportData;

// The row of one plan year that the walk hands to each field: the field adds
// its seasons and applications to it.
class SpreadYearRow {
public:
    std::int32_t PlanYear() const { return m_planYear; }
    void AddSeasonRecordIfNeeded(const std::string& season) const;
    void BuildAppRecord(const std::string& season, const CField& field, const CCrop* crop,
                        const ManureOrBiosolidApp& app) const;

private:
    friend class CSpreadReportData;
    SpreadYearRow(CSpreadReportData& report, std::int32_t planYear) : m_report(&report), m_planYear(planYear) {}
    CSpreadReportData* m_report;
    std::int32_t m_planYear;
};

class CSpreadReportData {
public:
    // A new year record, as the row the fields add to.
    SpreadYearRow AddYear(std::int32_t planYear);

    // The same by keys.
    void AddYearRecord(std::int32_t planYear);
    void AddSeasonRecordIfNeeded(std::int32_t planYear, const std::string& season);
    void AddManureRecordIfNeeded(std::int32_t planYear, const std::string& season, const std::string& manureName);
    // One application of the field at the date; without a crop (none at
    // that date) the crop name stays empty.
    void BuildAppRecord(std::int32_t planYear, const std::string& season, const CField& field, const CCrop* crop,
                        const ManureOrBiosolidApp& app);

    const std::vector<SpreadYearRec>& Years() const { return m_years; }

private:
    std::int32_t FindYearRecord(std::int32_t planYear) const;
    SpreadSeasonRec* FindSeasonRecord(std::int32_t planYear, const std::string& season);
    SpreadManureRec* FindManureRecord(std::int32_t planYear, const std::string& season, const std::string& manureName);
    // The record's running total is worked out here.
    void AddAppRecord(std::int32_t planYear, const std::string& season, const std::string& manureName,
                      SpreadAppRec app);

    std::vector<SpreadYearRec> m_years;
};
