// The soil tests of a field: the list in date order, its look-ups by date
// and the views the editors and reports use.
#include "Field.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"

#include <algorithm>

using Globals::g_logFile;

namespace {

// Builds text for messages only: 2021 and "Sp" give "2021/Sp".
std::string DateText(std::int32_t year, const std::string& season) { return std::to_string(year) + "/" + season; }

// Matches only when both the year and the exact season text are equal.
bool IsTestAtDate(const CSoilTest& test, std::int32_t year, const std::string& season) {
    std::int32_t testYear = 0;
    std::string testSeason;
    test.GetTestDate(testYear, testSeason);
    return testYear == year && testSeason == season;
}

}  // namespace

// Copies the data of every test, in list order, which is date order.
std::vector<SoilTestData> CField::GetSoilTests() const {
    try {
        std::vector<SoilTestData> tests;
        for (const auto& test : m_SoilTests) tests.push_back(test->GetTestData());
        return tests;
    } catch (...) {
        Rethrow("CField.GetSoilTests", "There was an unexpected error while reading soils in field " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

// True as soon as any test comes from the lab named by kWeakBrayLab.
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

// Returns the test at exactly this date, or nullptr; the pointer is not owning and refers into the
// list.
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

// Keeps the list in ascending date order with at most one test per date. The year and season are
// declared outside the try so that Rethrow can report them.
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
        // Staying at end appends the test when no existing test is later than it.
        auto position = m_SoilTests.end();
        for (auto it = m_SoilTests.begin(); it != m_SoilTests.end(); ++it) {
            std::int32_t testYear = 0;
            std::string testSeason;
            (*it)->GetTestDate(testYear, testSeason);
            // The test goes in before the first later test; an equal date cannot occur because of
            // the check above. For example, with tests in 2020 and 2022, a test in 2021 lands
            // between them.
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
        // The test is moved to the delete list rather than destroyed, so the object stays alive
        // there; ChangeSoilTest takes it back from the end of that list.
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
            // Removes tests from the front, so they reach the delete list in date order.
            m_DeleteList.emplace_back(std::move(m_SoilTests.front()));
            m_SoilTests.erase(m_SoilTests.begin());
        }
    } catch (...) {
        Rethrow("CField.RemoveAllSoilTests",
                "There was an unexpected error while removing all soil tests from " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

// Needs an exact date match; a date with no test raises an error instead of falling back to an
// earlier test.
SoilTestData CField::GetSoilTestData(std::int32_t year, const std::string& season) const {
    constexpr const char* kProc = "CField.GetSoilTestData";
    try {
        const CSoilTest* test = FindSoilTest(year, season);
        if (test == nullptr) {
            g_logFile.RaiseRunTimeError(
                kProc, "There is no soil test defined for field " + m_FieldName + " at " + DateText(year, season));
        }
        return test->GetTestData();
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while looking up soil test data",
                {"year", year, "season", season, "m_FieldName", m_FieldName});
    }
}

void CField::ChangeSoilTest(std::int32_t oldYear, const std::string& oldSeason, const SoilTestData& test) {
    constexpr const char* kProc = "CField.ChangeSoilTest";
    try {
        // Keeping the same date edits the test in place; a new date means removing the test and
        // re-adding it so that date order holds.
        if (oldYear == test.year && oldSeason == test.season) {
            CSoilTest* current = FindSoilTest(oldYear, oldSeason);
            if (current == nullptr) {
                g_logFile.RaiseRunTimeError(
                    kProc, "There is no soil test defined for this field at " + DateText(oldYear, oldSeason));
            }
            current->SetTestData(test);
            return;
        }
        // A new date already taken is refused before anything changes.
        if (IsSoilTestPresent(test.year, test.season)) {
            g_logFile.RaiseRunTimeError(
                kProc, "There is already a soil test defined for " + DateText(test.year, test.season) + ".");
        }
        // Stored as an offset because erasing invalidates iterators. If no test exists at the old
        // date, RemoveSoilTest raises before anything changes.
        const auto oldPosition =
            std::find_if(m_SoilTests.begin(), m_SoilTests.end(),
                         [&](const auto& entry) { return IsTestAtDate(*entry, oldYear, oldSeason); }) -
            m_SoilTests.begin();
        RemoveSoilTest(oldYear, oldSeason);
        auto changed = std::make_unique<CSoilTest>();
        changed->SetTestData(test);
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
                {"oldYear", oldYear, "oldSeason", oldSeason, "newYear", test.year, "newSeason", test.season, "pLevel",
                 test.pLevel, "kLevel", test.kLevel, "labName", test.labName, "m_FieldName", m_FieldName});
    }
}

// Scans from the latest test back, so the first test at or before the date is the most recent one:
// with tests in 2019 and 2021, a 2020 date gives the 2019 values. With no match, found is false
// and the other outputs are left unchanged.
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
                const SoilTestData test = (*it)->GetTestData();
                pH = test.pH;
                pLevel = test.pLevel;
                kLevel = test.kLevel;
                estimated = test.estimated;
                bufferpH = test.bufferpH;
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

// The last element of the list is the latest test. Without tests, only noTest is set.
LastSoilTestData CField::GetLastSoilTestData() const {
    try {
        LastSoilTestData last;
        last.noTest = m_SoilTests.empty();
        if (last.noTest) return last;
        const CSoilTest& test = *m_SoilTests.back();
        test.GetUnits(last.pUnits, last.kUnits);
        last.test = test.GetTestData();
        return last;
    } catch (...) {
        Rethrow("CField.GetLastSoilTestData",
                "There was a problem getting the last soil test data for field " + m_FieldName,
                {"m_FarmName", m_FarmName, "m_FieldName", m_FieldName, "m_TractName", m_TractName});
    }
}

// Uses the harvest date of the rotation's last crop in plant-date order; with no crops, found is
// false and year and season are left unchanged.
void CField::GetLastHarvestDate(std::int32_t& year, std::string& season, bool& found) const {
    try {
        found = !m_rotation.m_Crops.empty();
        if (found) m_rotation.m_Crops.back()->GetHarvestDate(year, season);
    } catch (...) {
        Rethrow("CField.GetLastHarvestDate",
                "There was an unexpected error while getting the last harvest date for field " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

// The current tests are destroyed here, not moved to the delete list, and the clones keep the
// source's order.
void CField::CopySoilTests(const std::vector<std::unique_ptr<CSoilTest>>& soilTests) {
    try {
        m_SoilTests.clear();
        for (const auto& test : soilTests) m_SoilTests.push_back(test->Clone());
    } catch (...) {
        Rethrow("CField.CopySoilTests", "There was a problem copying soil tests");
    }
}

CSoilTest* CField::GetMostRecentSoilTest(std::int32_t year, const std::string& season) const {
    try {
        for (auto it = m_SoilTests.rbegin(); it != m_SoilTests.rend(); ++it) {
            std::int32_t testYear = 0;
            std::string testSeason;
            (*it)->GetTestDate(testYear, testSeason);
            // Less-or-equal includes a test on the same date; nullptr means every test is later or
            // there are none.
            if (Globals::CompareDates(testYear, testSeason, Globals::kDateLessOrEqual, year, season)) return it->get();
        }
        return nullptr;
    } catch (...) {
        Rethrow("CField.GetMostRecentSoilTest", "Failed getting most recent soil test",
                {"m_TractName", m_TractName, "m_FieldName", m_FieldName, "year", year});
    }
}
