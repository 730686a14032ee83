/*
 * Keeps one manure storage: its settings, plus the animal groups and manure tests it owns through
 * unique pointers. SetData, ReadTextRecord and Clone fill the settings, while the named-group and
 * dated-test methods find, add, change and remove entries in the two lists. AddManureTest inserts
 * each test in date order, but AddManureTestObject and ReadManureTests append tests as given.
 * SaveToText writes the settings, then the groups, then the tests, and LoadFromText reads them
 * back in that same order. Most methods catch any exception and hand it to Rethrow with the
 * procedure name, a message and name-value context.
 */
#include "ManureStorage.h"

#include "FiniteResult.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "refdata/Values.h"

#include <limits>

using Globals::g_logFile;
using TextFormat::NumberToText;
using TextFormat::TextToDouble;

namespace {

// A line of 31 '#' characters that frames the record title in SaveToText, once above it and once
// below.
const std::string kBanner(31, '#');

// The duplicate-name message is split in two so the offending name can go between the parts.
// AddAnimalGroup and SetSummaryAnimalGroupData both use it.
const std::string kDuplicateGroupStart = "An animal group named ";
const std::string kDuplicateGroupEnd =
    " is already defined in this manure storage. New animal groups need a different name.";
// Used by AddManureTest and SetManureTestData when a test already holds the requested year and
// season.
const std::string kDuplicateTest = "There is already a manure test defined at that date.";

// Adds to a 32-bit total; leaving the range is an overflow.
void AddToTotal(std::int32_t& total, std::int64_t amount, const char* source) {
    // The sum is formed in 64 bits, so the addition itself cannot wrap. For example, 2147483000 +
    // 1000 = 2147484000, which is above INT32_MAX (2147483647) and so raises kOverflow.
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max()) {
        RaiseRuntimeFailure(ErrorNumber::kOverflow, source);
    }
    // Reached with a sum inside the 32-bit range, so the narrowing cast keeps the exact value.
    total = static_cast<std::int32_t>(sum);
}

}  // namespace

// A new storage starts with the name from Globals::MakeNewManureName, so it has a name before
// SetData or LoadFromText replaces it.
CManureStorage::CManureStorage() : m_ManureStoreName(Globals::MakeNewManureName()) {}

CManureStorage::~CManureStorage() = default;

void CManureStorage::SetData(const StorageData& data) {
    // Converted first, so that an out-of-range percent changes nothing.
    const std::int32_t startingPct = TextFormat::ToLong(data.startingManurePct);
    // Texts are single-line values of the plan file.
    m_ManureStoreName = Globals::ReplaceLineBreaksWithSpaces(data.name);
    m_StorageType = Globals::ReplaceLineBreaksWithSpaces(data.storageType);
    m_ManureType = Globals::ReplaceLineBreaksWithSpaces(data.manureType);
    // Numeric fields are copied as given, with no range or sign checks. Any limits belong to the
    // callers.
    m_Capacity = data.capacity;
    m_TopSurfaceArea = data.topSurfaceArea;
    m_CleanOutFrequency = data.cleanOutFrequency;
    // Stored as the integer from TextFormat::ToLong. Clone passes this field back as a double, and
    // it converts to the same whole number.
    m_StartingManurePct = startingPct;
    m_StartingManureSeason = Globals::ReplaceLineBreaksWithSpaces(data.startingManureSeason);
    m_BeforeSeason = data.beforeSeason;
    m_FeedlotArea = data.feedlotArea;
    m_FeedlotPctPaved = data.feedlotPctPaved;
    m_FeedlotRunoff = data.feedlotRunoff;
    m_Precip = data.precip;
    m_Evap = data.evap;
    m_NPE = data.npe;
    m_AmtToSell = data.amtToSell;
    m_AmtToBuy = data.amtToBuy;
    m_PurchasedManureAnimalType = Globals::ReplaceLineBreaksWithSpaces(data.purchasedManureAnimalType);
    m_AlumPRatio = data.alumPRatio;
}

// Hands out in one call the storage type and the feedlot, weather, runoff, NPE and surface values.
// Nothing is computed here.
void CManureStorage::GetRunoffAndNPEInfo(std::string& storageType, double& feedlotArea, double& feedlotPctPaved,
                                         double& precip, double& evap, double& feedlotRunoff, double& npe,
                                         double& topSurfaceArea) const {
    storageType = m_StorageType;
    feedlotArea = m_FeedlotArea;
    feedlotPctPaved = m_FeedlotPctPaved;
    precip = m_Precip;
    evap = m_Evap;
    feedlotRunoff = m_FeedlotRunoff;
    npe = m_NPE;
    topSurfaceArea = m_TopSurfaceArea;
}

// Replaces only the two weather values and leaves every other setting and the animal groups as
// they are.
void CManureStorage::SetPrecipAndEvap(double precip, double evap) {
    m_Precip = precip;
    m_Evap = evap;
}

// The units follow IsLiquid, so every non-liquid manure type, including an empty one, reports
// tons.
std::string CManureStorage::GetUnits() const { return IsLiquid() ? "kgals" : "tons"; }

// An exact, case-sensitive comparison against the two liquid type texts. Any other text counts as
// solid.
bool CManureStorage::IsLiquid() const { return m_ManureType == "Liquid Slurry" || m_ManureType == "Liquid Lagoon"; }

// Takes ownership and appends the group without the duplicate-name check or the production
// calculation that AddAnimalGroup performs. Clone relies on this to copy groups as they stand.
void CManureStorage::AddAnimalGroupObject(std::unique_ptr<CAnimalGroup> group) {
    m_AnimalGroups.push_back(std::move(group));
}

// Appends without a duplicate check or date ordering. Clone adds tests in source order, so the
// copy keeps the original's sequence.
void CManureStorage::AddManureTestObject(std::unique_ptr<CManureTest> test) {
    m_ManureTests.push_back(std::move(test));
}

// Sums head counts by the type that Values::GetAnimalType gives for each group's animal. The
// outputs are written only after every group has been added, so a failure leaves all five
// unchanged.
void CManureStorage::GetLivestockSummary(std::int32_t& beef, std::int32_t& dairy, std::int32_t& poultry,
                                         std::int32_t& swine, std::int32_t& other) const {
    constexpr const char* kProc = "CManureStorage.GetLivestockSummary";
    try {
        // Slots 0 to 3 are beef, dairy, poultry and swine. Slot 4 collects every other type.
        std::int32_t sums[5] = {0, 0, 0, 0, 0};
        for (const auto& group : m_AnimalGroups) {
            std::string animal;
            std::int32_t numAnimals = 0;
            group->GetLiveStockData(animal, numAnimals);
            const std::string animalType = Values::GetAnimalType(animal);
            // Starts at the "other" slot, so any type text not matched below, including an empty
            // one, is counted there.
            int index = 4;
            if (animalType == "Beef") {
                index = 0;
            } else if (animalType == "Dairy") {
                index = 1;
            } else if (animalType == "Poultry") {
                index = 2;
            } else if (animalType == "Swine") {
                index = 3;
            }
            // Raises on leaving the 32-bit range. For example, two groups of 2,000,000,000 animals
            // of one type give 4,000,000,000, which overflows.
            AddToTotal(sums[index], numAnimals, kProc);
        }
        beef = sums[0];
        dairy = sums[1];
        poultry = sums[2];
        swine = sums[3];
        other = sums[4];
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while calculating livestock totals for " + m_ManureStoreName);
    }
}

// Globals::IncrementItemCount builds the parallel names and totals lists from each group's animal
// and head count. The three outputs are assigned only once the loop has finished.
void CManureStorage::GetAnimals(std::vector<std::string>& names, std::vector<std::int32_t>& numbers,
                                std::int32_t& count) const {
    try {
        std::vector<std::string> animals;
        std::vector<std::int32_t> totals;
        for (const auto& group : m_AnimalGroups) {
            std::string animal;
            std::int32_t numAnimals = 0;
            group->GetLiveStockData(animal, numAnimals);
            Globals::IncrementItemCount(animal, numAnimals, animals, totals);
        }
        // count is the length of names and numbers, and it is 0 when the storage has no groups.
        count = static_cast<std::int32_t>(animals.size());
        names = std::move(animals);
        numbers = std::move(totals);
    } catch (...) {
        Rethrow("CManureStorage.GetAnimal", "There was a problem getting the animals used for " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Works like GetAnimals but with each group's confined head count. There is no try block here, so
// a failure propagates without the storage name added as context.
void CManureStorage::GetConfinedAnimals(std::vector<std::string>& names, std::vector<std::int32_t>& numbers,
                                        std::int32_t& count) const {
    std::vector<std::string> animals;
    std::vector<std::int32_t> totals;
    for (const auto& group : m_AnimalGroups) {
        std::string animal;
        std::int32_t confined = 0;
        double percentConfined = 0;
        group->GetConfinedLiveStockData(animal, confined, percentConfined);
        Globals::IncrementItemCount(animal, confined, animals, totals);
    }
    count = static_cast<std::int32_t>(animals.size());
    names = std::move(animals);
    numbers = std::move(totals);
}

// Returns names in list order, which is insertion or file order.
void CManureStorage::GetAnimalGroupNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        std::vector<std::string> result;
        for (const auto& group : m_AnimalGroups) result.push_back(group->GetName());
        count = static_cast<std::int32_t>(result.size());
        // With no groups, count becomes 0 and names keeps whatever the caller passed in.
        if (count > 0) names = std::move(result);
    } catch (...) {
        Rethrow("CManureStorage.GetAnimalGroupNames",
                "There was an unexpected problem while looking up the animal groups defined for manure " +
                    m_ManureStoreName);
    }
}

// Uses each group's own GetAnimalType, comparing it exactly with "Poultry", and stops at the first
// match.
bool CManureStorage::HasPoultry() const {
    bool foundPoultry = false;
    try {
        for (const auto& group : m_AnimalGroups) {
            if (group->GetAnimalType() == "Poultry") {
                foundPoultry = true;
                break;
            }
        }
        return foundPoultry;
    } catch (...) {
        Rethrow("CManureStorage.HasPoultry",
                "Failed while determining if manure " + m_ManureStoreName + " has poultry manure.",
                {"m_ManureStoreName", m_ManureStoreName, "foundPoultry", foundPoultry});
    }
}

// Presence means an exact, case-sensitive name match through GetAnimalGroup.
bool CManureStorage::IsAnimalGroupPresent(const std::string& name) const {
    try {
        return GetAnimalGroup(name) != nullptr;
    } catch (...) {
        Rethrow(
            "CManureStorage.IsAnimalGroupPresent",
            "There was an unexpected problem while checking to see if " + name + " is defined in " + m_ManureStoreName,
            {"animalGroupName", name, "m_ManureStoreName", m_ManureStoreName});
    }
}

// Returns a non-owning pointer to the first group whose name matches exactly, or nullptr. The
// pointer stays valid only until that group is removed, the list is cleared, or groups are
// reloaded.
CAnimalGroup* CManureStorage::GetAnimalGroup(const std::string& name) const {
    try {
        for (const auto& group : m_AnimalGroups) {
            // Returns the first match. AddAnimalGroup and SetSummaryAnimalGroupData keep names
            // distinct, but groups added through AddAnimalGroupObject or loaded from file are not
            // checked.
            if (group->GetName() == name) return group.get();
        }
        return nullptr;
    } catch (...) {
        Rethrow("CManureStorage.GetAnimalGroup", "There was an unexpected problem finding " + name,
                {"animalGroupName", name});
    }
}

// Builds the group completely and appends it last, so a failure at any step leaves the list
// unchanged. The raised message shows the name as passed in, before line breaks are replaced.
void CManureStorage::AddAnimalGroup(const AnimalGroupData& data) {
    constexpr const char* kProc = "CManureStorage.AddAnimalGroup";
    const std::string& name = data.name;
    try {
        // Compared as the group will hold it, line breaks made blanks.
        if (IsAnimalGroupPresent(Globals::ReplaceLineBreaksWithSpaces(name))) {
            g_logFile.RaiseRunTimeError(kProc, kDuplicateGroupStart + name + kDuplicateGroupEnd);
        }
        auto group = std::make_unique<CAnimalGroup>();
        group->SetData(data);
        // Sets the waste water to its default before the production calculation, so that value
        // enters the calculation.
        group->SetWasteWaterAmtToDefault();
        // Production is computed for this storage's manure type. Its result is not needed here.
        group->CalcManureProduction(m_ManureType);
        m_AnimalGroups.push_back(std::move(group));
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error adding the animal group",
                {"animalGroupName", name, "m_ManureStoreName", m_ManureStoreName});
    }
}

// Returns the group's data from GetData. The code relies on RaiseRunTimeError not returning,
// because the group is dereferenced next.
AnimalGroupData CManureStorage::GetAnimalGroupData(const std::string& name) const {
    constexpr const char* kProc = "CManureStorage.GetAnimalGroupData";
    try {
        const CAnimalGroup* group = GetAnimalGroup(name);
        if (group == nullptr) {
            g_logFile.RaiseRunTimeError(kProc, "There is no animal group named " + name + " in " + m_ManureStoreName);
        }
        return group->GetData();
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem reading the data for " + name,
                {"animalGroupName", name, "m_ManureStoreName", m_ManureStoreName});
    }
}

// Finds the group by its current name, then checks the new name against every other group. For
// example, renaming "Heifers" to "Cows" raises if another group is already named "Cows", while
// keeping the name "Heifers" passes because the group skips itself.
void CManureStorage::SetSummaryAnimalGroupData(const std::string& name, const AnimalGroupData& summary) {
    constexpr const char* kProc = "CManureStorage.SetSummaryAnimalGroupData";
    const std::string& newName = summary.name;
    try {
        CAnimalGroup* group = GetAnimalGroup(name);
        if (group == nullptr) {
            g_logFile.RaiseRunTimeError(kProc, name + " is not defined in manure " + m_ManureStoreName);
        }
        // Two groups of one name could no longer be told apart.
        const std::string storedName = Globals::ReplaceLineBreaksWithSpaces(newName);
        // The comparison uses the new name with line breaks made blanks, matching how the group
        // stores it.
        for (const auto& other : m_AnimalGroups) {
            if (other.get() != group && other->GetName() == storedName) {
                g_logFile.RaiseRunTimeError(kProc, kDuplicateGroupStart + newName + kDuplicateGroupEnd);
            }
        }
        group->SetSummaryData(newName, summary.animal, summary.numAnimals, summary.percentConfined, summary.springPct,
                              summary.summerPct, summary.fallPct, summary.winterPct);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem updating the animal group's data",
                {"animalGroupName", name, "newAnimalGroupName", newName});
    }
}

// Removes only the first group with that exact name. An unknown name does nothing and raises
// nothing.
void CManureStorage::RemoveAnimalGroup(const std::string& name) {
    try {
        for (auto it = m_AnimalGroups.begin(); it != m_AnimalGroups.end(); ++it) {
            if ((*it)->GetName() == name) {
                // Returns right after erase, because the iterator is no longer valid.
                m_AnimalGroups.erase(it);
                return;
            }
        }
    } catch (...) {
        Rethrow("CManureStorage.RemoveAnimalGroup", "There was an unexpected problem removing the animal group",
                {"animalGroupName", name, "m_ManureStoreName", m_ManureStoreName});
    }
}

// Destroys every owned group, so pointers obtained from GetAnimalGroup no longer refer to live
// objects.
void CManureStorage::RemoveAllAnimalGroups() {
    try {
        m_AnimalGroups.clear();
    } catch (...) {
        Rethrow("CManureStorage.RemoveAllAnimalGroups",
                "There was an unexpected problem removing all the animal groups",
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Recomputes with the storage's current manure type. SetData does not recompute the groups, so a
// change of manure type reaches a group only when this or AddAnimalGroup runs.
double CManureStorage::CalcAnimalGroupManureProduction(const std::string& name) {
    constexpr const char* kProc = "CManureStorage.CalcAnimalGroupManureProduction";
    try {
        CAnimalGroup* group = GetAnimalGroup(name);
        if (group == nullptr) g_logFile.RaiseRunTimeError(kProc, name + " is not defined in this manure store.");
        // Returns whatever the group's calculation gives for this manure type.
        return group->CalcManureProduction(m_ManureType);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem calculating the manure production",
                {"animalGroupName", name, "m_ManureStoreName", m_ManureStoreName, "m_ManureType", m_ManureType});
    }
}

// Passes the solid-manure factors to the named group. Nothing here checks that the storage holds
// solid manure.
void CManureStorage::SetAnimalGroupSolidManureProdData(const std::string& name, double avgWeight, double prodFactor,
                                                       double annualProduction) {
    constexpr const char* kProc = "CManureStorage.SetAnimalGroupSolidManureProdData";
    try {
        CAnimalGroup* group = GetAnimalGroup(name);
        if (group == nullptr) g_logFile.RaiseRunTimeError(kProc, name + " is not defined in this manure storage.");
        group->SetSolidManureProdData(avgWeight, prodFactor, annualProduction);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem updating the animal group's data",
                {"animalGroupName", name, "m_manureStoreName", m_ManureStoreName});
    }
}

// Passes the liquid-manure factors, including waste water, to the named group. Unlike
// CalcAnimalGroupLiquidManureComponents, it does not check IsLiquid.
void CManureStorage::SetAnimalGroupLiquidManureProdData(const std::string& name, double avgWeight, double prodFactor,
                                                        double wasteWater, double annualProduction) {
    constexpr const char* kProc = "CManureStorage.SetAnimalGroupLiquidManureProdData";
    try {
        CAnimalGroup* group = GetAnimalGroup(name);
        if (group == nullptr) g_logFile.RaiseRunTimeError(kProc, name + " is not defined for this manure storage.");
        group->SetLiquidManureProdData(avgWeight, prodFactor, wasteWater, annualProduction);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error updating the liquid manure calculation factors",
                {"m_ManureStoreName", m_ManureStoreName, "animalGroupName", name});
    }
}

// Passes the poultry production factors, counted in cycles, to the named group.
void CManureStorage::SetAnimalGroupPoultryManureProdData(const std::string& name, double numCycles, double prodFactor,
                                                         double annualProduction) {
    constexpr const char* kProc = "CManureStorage.SetAnimalGroupPoultryManureProdData";
    try {
        CAnimalGroup* group = GetAnimalGroup(name);
        if (group == nullptr) g_logFile.RaiseRunTimeError(kProc, name + " is not defined in this manure storage.");
        group->SetPoultryManureProdData(numCycles, prodFactor, annualProduction);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem updating the animal group's manure production data",
                {"m_ManureStoreName", m_ManureStoreName, "animalGroupName", name});
    }
}

// Splits the named group's liquid production into its waste-water part, its animal part and their
// total.
void CManureStorage::CalcAnimalGroupLiquidManureComponents(const std::string& name, double& wasteWaterPart,
                                                           double& animalPart, double& total) {
    constexpr const char* kProc = "CManureStorage.CalcAnimalGroupLiquidManureComponents";
    try {
        // Checked before the lookup, so a solid storage raises the same error whatever name is
        // given.
        if (!IsLiquid()) g_logFile.RaiseRunTimeError(kProc, "This manure storage does not hold liquid manure.");
        CAnimalGroup* group = GetAnimalGroup(name);
        if (group == nullptr) g_logFile.RaiseRunTimeError(kProc, name + " is not defined in this manure storage.");
        group->CalcLiquidManureComponents(wasteWaterPart, animalPart, total);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem calculating the liquid manure production",
                {"m_ManureStoreName", m_ManureStoreName, "animalGroupName", name});
    }
}

// Reads the named group's production factors and annual production. numCycles is reported
// alongside the weight-based factors.
void CManureStorage::GetAnimalGroupManureProdData(const std::string& name, double& avgWeight, double& prodFactor,
                                                  double& numCycles, double& annualProduction) const {
    constexpr const char* kProc = "CManureStorage.GetAnimalGroupManureProdData";
    try {
        const CAnimalGroup* group = GetAnimalGroup(name);
        if (group == nullptr) {
            g_logFile.RaiseRunTimeError(kProc, name + " is not defined in manure storage " + m_ManureStoreName);
        }
        group->GetManureProductionData(avgWeight, prodFactor, numCycles, annualProduction);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem looking up manure production data for animal group " + name,
                {"animalGroupName", name, "m_ManureStoreName", m_ManureStoreName});
    }
}

// Matches the year and the season text exactly, and returns the first match or nullptr. The
// pointer is non-owning and valid until that test is removed or the list is replaced.
CManureTest* CManureStorage::GetManureTest(std::int32_t year, const std::string& season) const {
    try {
        for (const auto& test : m_ManureTests) {
            std::int32_t testYear = 0;
            std::string testSeason;
            test->GetDate(testYear, testSeason);
            if (testYear == year && testSeason == season) return test.get();
        }
        return nullptr;
    } catch (...) {
        Rethrow("CManureStorage.GetManureTest",
                "There was an unexpected problem getting the manure test at " + season + " " + std::to_string(year),
                {"year", year, "season", season, "m_ManureStoreName", m_ManureStoreName});
    }
}

// Rejects a duplicate date, validates the season, then inserts the test before the first existing
// test that is later. The list thus stays in date order if it was in order before.
void CManureStorage::AddManureTest(std::int32_t year, const std::string& season, double tkn, double nh4, double p2o5,
                                   double k2o) {
    constexpr const char* kProc = "CManureStorage.AddManureTest";
    try {
        if (GetManureTest(year, season) != nullptr) g_logFile.RaiseRunTimeError(kProc, kDuplicateTest);
        // A test with a season the dates do not know could never be ordered.
        Globals::ConvertSeasonToIndex(season);
        auto test = std::make_unique<CManureTest>();
        test->SetData(year, season, tkn, nh4, p2o5, k2o);
        // Example: with tests 2020 Spring and 2022 Fall, adding a 2021 test stops at 2022 Fall,
        // because Is1stDateLaterThan2ndDate finds it later, so the new test goes between the two.
        // If no test is later, position ends at end() and the test is appended.
        auto position = m_ManureTests.begin();
        for (; position != m_ManureTests.end(); ++position) {
            std::int32_t testYear = 0;
            std::string testSeason;
            (*position)->GetDate(testYear, testSeason);
            if (Globals::Is1stDateLaterThan2ndDate(testYear, testSeason, year, season)) break;
        }
        m_ManureTests.insert(position, std::move(test));
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem adding the manure test",
                {"year", year, "season", season, "m_ManureStoreName", m_ManureStoreName});
    }
}

// An edit is a removal followed by AddManureTest, so the test moves to the place its new date
// requires. An old date with no test simply adds a new one.
void CManureStorage::SetManureTestData(std::int32_t oldYear, const std::string& oldSeason, std::int32_t newYear,
                                       const std::string& newSeason, double tkn, double nh4, double p2o5, double k2o) {
    constexpr const char* kProc = "CManureStorage.SetManureTestData";
    try {
        // Keeping the same date would find the test itself, so the duplicate check applies only
        // when the date changes.
        const bool sameDate = oldYear == newYear && oldSeason == newSeason;
        if (!sameDate && GetManureTest(newYear, newSeason) != nullptr) {
            g_logFile.RaiseRunTimeError(kProc, kDuplicateTest);
        }
        const CManureTest* old = GetManureTest(oldYear, oldSeason);
        std::unique_ptr<CManureTest> removed;
        std::ptrdiff_t removedAt = 0;
        if (old != nullptr) {
            for (auto it = m_ManureTests.begin(); it != m_ManureTests.end(); ++it) {
                if (it->get() == old) {
                    // The index is kept so that a failed add can put the old test back where it
                    // was. An iterator would not survive the erase.
                    removedAt = it - m_ManureTests.begin();
                    removed = std::move(*it);
                    m_ManureTests.erase(it);
                    break;
                }
            }
        }
        try {
            // The old test is already out of the list, so AddManureTest's own duplicate check does
            // not trip on it. The add can still fail, for example on an unknown season.
            AddManureTest(newYear, newSeason, tkn, nh4, p2o5, k2o);
        } catch (...) {
            // The old test goes back to its place.
            if (removed) m_ManureTests.insert(m_ManureTests.begin() + removedAt, std::move(removed));
            // Rethrown after the restore, so the outer catch adds this procedure's context.
            throw;
        }
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem updating the manure test data",
                {"year", newYear, "season", newSeason, "m_ManureStoreName", m_ManureStoreName});
    }
}

// A missing test does nothing and raises nothing.
void CManureStorage::RemoveManureTest(std::int32_t year, const std::string& season) {
    try {
        const CManureTest* test = GetManureTest(year, season);
        if (test == nullptr) return;
        for (auto it = m_ManureTests.begin(); it != m_ManureTests.end(); ++it) {
            if (it->get() == test) {
                m_ManureTests.erase(it);
                return;
            }
        }
    } catch (...) {
        Rethrow("CManureStorage.RemoveManureTest", "There was an unexpected problem removing the manure test",
                {"year", year, "season", season});
    }
}

// Destroys every test, so pointers obtained from GetManureTest no longer refer to live objects.
void CManureStorage::PurgeManureTests() {
    try {
        m_ManureTests.clear();
    } catch (...) {
        Rethrow("CManureStorage.PurgeManureTests", "There was an unexpected problem purging the manure tests");
    }
}

// Fills six parallel vectors in list order, one entry per test.
void CManureStorage::GetTestSummaryData(std::vector<std::int32_t>& years, std::vector<std::string>& seasons,
                                        std::vector<double>& tkn, std::vector<double>& nh4, std::vector<double>& p2o5,
                                        std::vector<double>& k2o, std::int32_t& count) const {
    try {
        count = static_cast<std::int32_t>(m_ManureTests.size());
        // With no tests, count is 0 and the vectors keep what the caller passed in.
        if (count == 0) return;
        std::vector<std::int32_t> y;
        std::vector<std::string> s;
        std::vector<double> n, a, p, k;
        for (const auto& test : m_ManureTests) {
            std::int32_t year = 0;
            std::string season;
            double vTkn = 0, vNh4 = 0, vP2O5 = 0, vK2O = 0;
            test->GetDataSummary(year, season, vTkn, vNh4, vP2O5, vK2O);
            y.push_back(year);
            s.push_back(season);
            n.push_back(vTkn);
            a.push_back(vNh4);
            p.push_back(vP2O5);
            k.push_back(vK2O);
        }
        years = std::move(y);
        seasons = std::move(s);
        tkn = std::move(n);
        nh4 = std::move(a);
        p2o5 = std::move(p);
        k2o = std::move(k);
    } catch (...) {
        Rethrow("CManureStorage.GetTestSummaryData",
                "There was an unexpected problem looking up the manure test data for " + m_ManureStoreName);
    }
}

void CManureStorage::GetTestData(std::int32_t year, const std::string& season, double& tkn, double& nh4, double& p2o5,
                                 double& k2o) const {
    constexpr const char* kProc = "CManureStorage.GetTestData";
    try {
        const CManureTest* test = GetManureTest(year, season);
        if (test == nullptr) {
            g_logFile.RaiseRunTimeError(kProc,
                                        "There is no manure test defined for " + season + ", " + std::to_string(year));
        }
        std::int32_t testYear = 0;
        std::string testSeason;
        test->GetDataSummary(testYear, testSeason, tkn, nh4, p2o5, k2o);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem looking up the manure test data",
                {"year", year, "season", season, "m_ManureStoreName", m_ManureStoreName});
    }
}

// Makes a deep copy that keeps the original's name. The settings go through SetData, so line
// breaks in texts become blanks. Groups and tests are cloned and appended without checks or
// recalculation.
std::unique_ptr<CManureStorage> CManureStorage::Clone() const {
    try {
        auto copy = std::make_unique<CManureStorage>();
        // The braced values fill StorageData in its declared field order, so this list must follow
        // any change to that struct.
        copy->SetData({m_ManureStoreName, m_StorageType, m_ManureType, m_Capacity, m_TopSurfaceArea,
                       m_CleanOutFrequency, static_cast<double>(m_StartingManurePct), m_StartingManureSeason,
                       m_BeforeSeason, m_FeedlotArea, m_FeedlotPctPaved, m_FeedlotRunoff, m_Precip, m_Evap, m_NPE,
                       m_AmtToSell, m_AmtToBuy, m_PurchasedManureAnimalType, m_AlumPRatio});
        // Cloning preserves the group and test order of the source.
        for (const auto& group : m_AnimalGroups) copy->AddAnimalGroupObject(group->Clone());
        for (const auto& test : m_ManureTests) copy->AddManureTestObject(test->Clone());
        return copy;
    } catch (...) {
        Rethrow("CManureStorage.Clone", "There was a problem cloning a manure storage object",
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// The value order written here is the record format. ReadTextRecord reads the values back in
// exactly this order, so the two must change together.
void CManureStorage::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Manure Storage record");
        Globals::WriteLine(fileNo, kBanner);
        // ReadTextRecord reads AlumPRatio only when this version is at least 2.
        Globals::WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        Globals::WriteValueLine(fileNo, "ManureStoreName: ", m_ManureStoreName);
        Globals::WriteValueLine(fileNo, "StorageType: ", m_StorageType);
        Globals::WriteValueLine(fileNo, "ManureType: ", m_ManureType);
        Globals::WriteValueLine(fileNo, "Capacity: ", NumberToText(m_Capacity));
        Globals::WriteValueLine(fileNo, "TopSurfaceArea: ", NumberToText(m_TopSurfaceArea));
        Globals::WriteValueLine(fileNo, "CleanOutFrequency: ", std::to_string(m_CleanOutFrequency));
        Globals::WriteValueLine(fileNo, "StartingManurePct: ", std::to_string(m_StartingManurePct));
        Globals::WriteValueLine(fileNo, "StartingManureSeason: ", m_StartingManureSeason);
        // The flag is written as "-1" for true and "0" for false, and ReadTextRecord parses it
        // with TextToBool.
        Globals::WriteValueLine(fileNo, "BeforeSeason: ", m_BeforeSeason ? "-1" : "0");
        Globals::WriteValueLine(fileNo, "FeedlotArea: ", NumberToText(m_FeedlotArea));
        Globals::WriteValueLine(fileNo, "FeedlotPctPaved: ", NumberToText(m_FeedlotPctPaved));
        Globals::WriteValueLine(fileNo, "FeedlotRunoff: ", NumberToText(m_FeedlotRunoff));
        Globals::WriteValueLine(fileNo, "Precip: ", NumberToText(m_Precip));
        Globals::WriteValueLine(fileNo, "Evap: ", NumberToText(m_Evap));
        Globals::WriteValueLine(fileNo, "NPE: ", NumberToText(m_NPE));
        Globals::WriteValueLine(fileNo, "AmtToSell: ", NumberToText(m_AmtToSell));
        Globals::WriteValueLine(fileNo, "AmtToBuy: ", NumberToText(m_AmtToBuy));
        Globals::WriteValueLine(fileNo, "PurchasedManureAnimalType: ", m_PurchasedManureAnimalType);
        Globals::WriteValueLine(fileNo, "AlumPRatio: ", NumberToText(m_AlumPRatio));
        // The counts come before the groups and tests so the loader knows how many of each to
        // read.
        Globals::WriteValueLine(fileNo, "numAnimalGroups: ", std::to_string(m_AnimalGroups.size()));
        Globals::WriteValueLine(fileNo, "numManureTests: ", std::to_string(m_ManureTests.size()));
        for (const auto& group : m_AnimalGroups) group->SaveToText(fileNo);
        for (const auto& test : m_ManureTests) test->SaveToText(fileNo);
    } catch (...) {
        Rethrow("CManureStorage.SaveToText", "Failed saving a manure storage to file",
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Reads the record, then the groups, then the tests, which is the order SaveToText writes them.
void CManureStorage::LoadFromText(Globals::FileNumber fileNo) {
    try {
        std::int32_t numAnimalGroups = 0;
        std::int32_t numManureTests = 0;
        ReadTextRecord(fileNo, numAnimalGroups, numManureTests);
        ReadAnimalGroups(fileNo, numAnimalGroups);
        ReadManureTests(fileNo, numManureTests);
    } catch (...) {
        Rethrow("CManureStorage.LoadFromText", "Failed loading a manure storage from the file",
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Each NextTextFileVal takes the next value from the file. Fields are assigned as they are read,
// so a failure partway leaves the earlier fields already replaced.
void CManureStorage::ReadTextRecord(Globals::FileNumber fileNo, std::int32_t& numAnimalGroups,
                                    std::int32_t& numManureTests) {
    try {
        // The version is read first because it decides whether AlumPRatio is present.
        const std::int32_t version = TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
        m_ManureStoreName = Globals::NextTextFileVal(fileNo);
        m_StorageType = Globals::NextTextFileVal(fileNo);
        m_ManureType = Globals::NextTextFileVal(fileNo);
        m_Capacity = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_TopSurfaceArea = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_CleanOutFrequency = TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
        // Parsed as a double, then converted to an integer, in the same way SetData stores it.
        m_StartingManurePct = TextFormat::ToLong(TextToDouble(Globals::NextTextFileVal(fileNo)));
        m_StartingManureSeason = Globals::NextTextFileVal(fileNo);
        m_BeforeSeason = TextFormat::TextToBool(Globals::NextTextFileVal(fileNo));
        m_FeedlotArea = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_FeedlotPctPaved = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_FeedlotRunoff = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_Precip = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_Evap = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_NPE = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_AmtToSell = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_AmtToBuy = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_PurchasedManureAnimalType = Globals::NextTextFileVal(fileNo);
        // Records older than version 2 carry no AlumPRatio, so 0 is used and no value is consumed.
        m_AlumPRatio = version >= 2 ? TextToDouble(Globals::NextTextFileVal(fileNo)) : 0;
        numAnimalGroups = TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
        numManureTests = TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
    } catch (...) {
        Rethrow("CManureStorage.ReadTextRecord", "Failed Reading a manure storage record from the file",
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Replaces the list with an empty one before reading. Loaded groups get no duplicate-name check or
// production recalculation, and a failure partway keeps the groups already read.
void CManureStorage::ReadAnimalGroups(Globals::FileNumber fileNo, std::int32_t numAnimalGroups) {
    try {
        m_AnimalGroups = AnimalGroupList();
        for (std::int32_t i = 0; i < numAnimalGroups; ++i) {
            auto group = std::make_unique<CAnimalGroup>();
            group->LoadFromText(fileNo);
            m_AnimalGroups.push_back(std::move(group));
        }
    } catch (...) {
        Rethrow("CManureStorage.ReadAnimalGroups", "Failed reading animal groups for manure: " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName, "numAnimalGroups", numAnimalGroups});
    }
}

// Tests are appended in file order without sorting or duplicate checks. A failure partway keeps
// the tests already read.
void CManureStorage::ReadManureTests(Globals::FileNumber fileNo, std::int32_t numManureTests) {
    try {
        m_ManureTests = ManureTestList();
        for (std::int32_t i = 0; i < numManureTests; ++i) {
            auto test = std::make_unique<CManureTest>();
            test->LoadFromText(fileNo);
            m_ManureTests.push_back(std::move(test));
        }
    } catch (...) {
        Rethrow("CManureStorage.ReadManureTests", "Failed reading manure tests for " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName, "numManureTests", numManureTests});
    }
}
