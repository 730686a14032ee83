// The soil tests of a field: the list in date order, its look-ups by date
// and the views the editors and reports use.
#include "Field.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"

#include <algorithm>

using Globals::g_logFile;

namespace {

std::string DateText(std::int32_t year, const std::string& season) { return std::to_string(year) + "/" + season; }

bool IsTestAtDate(const CSoilTest& test, std::int32_t year, const std::string& season) {
    std::int32_t testYear = 0;
    std::string testSeason;
    test.GetTestDate(testYear, testSeason);
    return testYear == year && testSeason == season;
}

}  // namespace

void CField::GetSoilTests(std::vector<std::int32_t>& years, std::vector<std::string>& seasons,
                          std::vector<std::string>& pLevels, std::vector<std::string>& kLevels,
                          std::vector<double>& pHs, std::vector<double>& pVals, std::vector<double>& kVals,
                          std::vector<std::string>& labNames, std::vector<double>& bufferpHs,
                          std::int32_t& count) const {
    try {
        count = static_cast<std::int32_t>(m_SoilTests.size());
        if (count == 0) return;
        std::vector<std::int32_t> newYears;
        std::vector<std::string> newSeasons, newPLevels, newKLevels, newLabNames;
        std::vector<double> newPHs, newPVals, newKVals, newBufferpHs;
        for (const auto& test : m_SoilTests) {
            std::int32_t year = 0;
            std::string season, pLevel, kLevel, labName;
            double pH = 0, pVal = 0, kVal = 0, bufferpH = 0;
            bool estimated = false;
            test->GetTestDate(year, season);
            test->GetTestData(pLevel, kLevel, pH, estimated, pVal, kVal, labName, bufferpH);
            newYears.push_back(year);
            newSeasons.push_back(season);
            newPLevels.push_back(pLevel);
            newKLevels.push_back(kLevel);
            newPHs.push_back(pH);
            newPVals.push_back(pVal);
            newKVals.push_back(kVal);
            newLabNames.push_back(labName);
            newBufferpHs.push_back(bufferpH);
        }
        years = std::move(newYears);
        seasons = std::move(newSeasons);
        pLevels = std::move(newPLevels);
        kLevels = std::move(newKLevels);
        pHs = std::move(newPHs);
        pVals = std::move(newPVals);
        kVals = std::move(newKVals);
        labNames = std::move(newLabNames);
        bufferpHs = std::move(newBufferpHs);
    } catch (...) {
        Rethrow("CField.GetSoilTests", "There was an unexpected error while reading soils in field " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

bool CField::HasWeakBraySoilTest() const {
    try {
        for (const auto& test : m_SoilTests) {
            if (test->GetLabName() == kWeakBrayLab) return true;
        }
        return false;
    } catch (...) {
        Rethrow("CField.HasWeakBraySoilTest", "", {"m_FieldName", m_FieldName});
    }
}

CSoilTest* CField::FindSoilTest(std::int32_t year, const std::string& season) const {
    try {
        for (const auto& test : m_SoilTests) {
            if (IsTestAtDate(*test, year, season)) return test.get();
        }
        return nullptr;
    } catch (...) {
        Rethrow("CField.FindSoilTest",
                "There was an unexpected error while looking for a soil test in field " + m_FieldName,
                {"year", year, "season", season, "m_FieldName", m_FieldName});
    }
}

bool CField::IsSoilTestPresent(std::int32_t year, const std::string& season) const {
    try {
        return FindSoilTest(year, season) != nullptr;
    } catch (...) {
        Rethrow("CField.IsSoilTestPresent",
                "There was an unexpected error while checking to see if a soil test is defined for the field",
                {"year", year, "season", season, "m_FieldName", m_FieldName});
    }
}

void CField::AddSoilTest(std::unique_ptr<CSoilTest> soilTest) {
    constexpr const char* kProc = "CField.AddSoilTest";
    std::int32_t year = 0;
    std::string season;
    try {
        if (!soilTest) g_logFile.RaiseRunTimeError(kProc, "The soil test to add was not defined.");
        soilTest->GetTestDate(year, season);
        if (IsSoilTestPresent(year, season)) {
            g_logFile.RaiseRunTimeError(kProc,
                                        "There is already a soil test defined for " + DateText(year, season) + ".");
        }
        auto position = m_SoilTests.end();
        for (auto it = m_SoilTests.begin(); it != m_SoilTests.end(); ++it) {
            std::int32_t testYear = 0;
            std::string testSeason;
            (*it)->GetTestDate(testYear, testSeason);
            if (Globals::Is1stDateLaterThan2ndDate(testYear, testSeason, year, season)) {
                position = it;
                break;
            }
        }
        m_SoilTests.insert(position, std::move(soilTest));
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while adding the soil test to the field",
                {"year", year, "season", season, "m_FarmName", m_FarmName, "m_FieldName", m_FieldName, "m_TractName",
                 m_TractName});
    }
}

void CField::RemoveSoilTest(std::int32_t year, const std::string& season) {
    constexpr const char* kProc = "CField.RemoveSoilTest";
    try {
        const auto it = std::find_if(m_SoilTests.begin(), m_SoilTests.end(),
                                     [&](const auto& test) { return IsTestAtDate(*test, year, season); });
        if (it == m_SoilTests.end()) {
            g_logFile.RaiseRunTimeError(kProc,
                                        "There is no soil test to remove from the field at " + DateText(year, season));
        }
        m_DeleteList.emplace_back(std::move(*it));
        m_SoilTests.erase(it);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while removing a soil test from field " + m_FieldName,
                {"year", year, "season", season, "m_FarmName", m_FarmName, "m_FieldName", m_FieldName, "m_TractName",
                 m_TractName});
    }
}

void CField::RemoveAllSoilTests() {
    try {
        while (!m_SoilTests.empty()) {
            m_DeleteList.emplace_back(std::move(m_SoilTests.front()));
            m_SoilTests.erase(m_SoilTests.begin());
        }
    } catch (...) {
        Rethrow("CField.RemoveAllSoilTests",
                "There was an unexpected error while removing all soil tests from " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

void CField::GetSoilTestData(std::int32_t year, const std::string& season, std::string& pLevel, std::string& kLevel,
                             double& pH, bool& estimated, double& pVal, double& kVal, std::string& labName,
                             double& bufferpH) const {
    constexpr const char* kProc = "CField.GetSoilTestData";
    try {
        const CSoilTest* test = FindSoilTest(year, season);
        if (test == nullptr) {
            g_logFile.RaiseRunTimeError(
                kProc, "There is no soil test defined for field " + m_FieldName + " at " + DateText(year, season));
        }
        test->GetTestData(pLevel, kLevel, pH, estimated, pVal, kVal, labName, bufferpH);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while looking up soil test data",
                {"year", year, "season", season, "m_FieldName", m_FieldName});
    }
}

void CField::ChangeSoilTest(std::int32_t oldYear, const std::string& oldSeason, std::int32_t newYear,
                            const std::string& newSeason, const std::string& pLevel, const std::string& kLevel,
                            double pH, bool estimated, const std::string& labName, double pVal, double kVal,
                            double bufferpH) {
    constexpr const char* kProc = "CField.ChangeSoilTest";
    try {
        if (oldYear == newYear && oldSeason == newSeason) {
            CSoilTest* test = FindSoilTest(oldYear, oldSeason);
            if (test == nullptr) {
                g_logFile.RaiseRunTimeError(
                    kProc, "There is no soil test defined for this field at " + DateText(oldYear, oldSeason));
            }
            test->SetTestData(newYear, newSeason, pH, pVal, kVal, labName, pLevel, kLevel, estimated, bufferpH);
            return;
        }
        // A new date already taken is refused before anything changes.
        if (IsSoilTestPresent(newYear, newSeason)) {
            g_logFile.RaiseRunTimeError(
                kProc, "There is already a soil test defined for " + DateText(newYear, newSeason) + ".");
        }
        const auto oldPosition =
            std::find_if(m_SoilTests.begin(), m_SoilTests.end(),
                         [&](const auto& test) { return IsTestAtDate(*test, oldYear, oldSeason); }) -
            m_SoilTests.begin();
        RemoveSoilTest(oldYear, oldSeason);
        auto changed = std::make_unique<CSoilTest>();
        changed->SetTestData(newYear, newSeason, pH, pVal, kVal, labName, pLevel, kLevel, estimated, bufferpH);
        try {
            AddSoilTest(std::move(changed));
        } catch (...) {
            // The old test goes back where it stood.
            auto old = std::move(std::get<std::unique_ptr<CSoilTest>>(m_DeleteList.back()));
            m_DeleteList.pop_back();
            m_SoilTests.insert(m_SoilTests.begin() + oldPosition, std::move(old));
            throw;
        }
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error trying to chang the soil test",
                {"oldYear", oldYear, "oldSeason", oldSeason, "newYear", newYear, "newSeason", newSeason, "pLevel",
                 pLevel, "kLevel", kLevel, "labName", labName, "m_FieldName", m_FieldName});
    }
}

void CField::GetMostRecentSoilTestInfo(std::int32_t year, const std::string& season, double& pH, std::string& pLevel,
                                       std::string& kLevel, bool& estimated, double& bufferpH, bool& found) const {
    try {
        found = false;
        for (auto it = m_SoilTests.rbegin(); it != m_SoilTests.rend(); ++it) {
            std::int32_t testYear = 0;
            std::string testSeason;
            (*it)->GetTestDate(testYear, testSeason);
            if ((testYear == year && testSeason == season) ||
                Globals::Is1stDateLaterThan2ndDate(year, season, testYear, testSeason)) {
                double pVal = 0, kVal = 0;
                std::string labName;
                (*it)->GetTestData(pLevel, kLevel, pH, estimated, pVal, kVal, labName, bufferpH);
                found = true;
                return;
            }
        }
    } catch (...) {
        Rethrow("CField.GetMostRecentSoilTestInfo",
                "There was an unexpected error while looking up the most recent soil test data for " + m_FieldName,
                {"year", year, "season", season, "m_FieldName", m_FieldName});
    }
}

void CField::GetLastSoilTestData(double& pH, std::string& pLevel, std::string& kLevel, std::int32_t& year,
                                 std::string& season, bool& noTest, std::string& labName, double& pVal, double& kVal,
                                 std::string& pUnits, std::string& kUnits, double& bufferpH) const {
    try {
        noTest = m_SoilTests.empty();
        if (noTest) return;
        const CSoilTest& test = *m_SoilTests.back();
        std::string newPUnits, newKUnits;
        test.GetUnits(newPUnits, newKUnits);
        bool estimated = false;
        test.GetTestDate(year, season);
        test.GetTestData(pLevel, kLevel, pH, estimated, pVal, kVal, labName, bufferpH);
        pUnits = std::move(newPUnits);
        kUnits = std::move(newKUnits);
    } catch (...) {
        Rethrow("CField.GetLastSoilTestData",
                "There was a problem getting the last soil test data for field " + m_FieldName,
                {"m_FarmName", m_FarmName, "m_FieldName", m_FieldName, "m_TractName", m_TractName});
    }
}

void CField::GetLastHarvestDate(std::int32_t& year, std::string& season, bool& found) const {
    try {
        found = !m_Crops.empty();
        if (found) m_Crops.back()->GetHarvestDate(year, season);
    } catch (...) {
        Rethrow("CField.GetLastHarvestDate",
                "There was an unexpected error while getting the last harvest date for field " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

void CField::CopySoilTests(const std::vector<std::unique_ptr<CSoilTest>>& soilTests) {
    try {
        m_SoilTests.clear();
        for (const auto& test : soilTests) m_SoilTests.push_back(test->Clone());
    } catch (...) {
        Rethrow("CField.CopySoilTests", "There was a problem copying soil tests");
    }
}
