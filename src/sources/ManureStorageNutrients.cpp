/*
 * Works out the nutrient content of the manure in one storage and how it splits by animal type.
 * Test values come from the newest manure test not later than a given date, or else from a
 * production-weighted default over the animal groups, or from a reference animal. CalcAppliedNPK
 * combines that test with the animal-type mix from CalcAnimalTypeMix, which runs
 * CalcAnimalFractions and then BuildAnimalTypeFractionList and keeps the result in m_mix for the
 * current recalculation scope. The report nutrients and the P-index fertilizer type reuse the same
 * mix and fractions. Each method catches any failure and passes it to Rethrow with its name and
 * some context values.
 */
#include "ManureStorage.h"

#include "FiniteResult.h"
#include "ManureApp.h"
#include "ManureFormulas.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "refdata/RecalcScope.h"
#include "refdata/Values.h"

using Globals::g_logFile;

namespace {

// The method the per-unit nitrogen is worked out for.
const std::string kSurfaceMethod = "Incorporated after 7 days or no incorporation";

}  // namespace

// Walks m_ManureTests in order and keeps the last test whose date is not later than the target.
// For example, with tests in Spring 2020 and Fall 2021 and a target of Summer 2021, the Spring
// 2020 test is used.
void CManureStorage::GetMostRecentManureTest(std::int32_t targetYear, const std::string& targetSeason, double& tkn,
                                             double& nh4, double& p2o5, double& k2o) const {
    try {
        const CManureTest* found = nullptr;
        for (const auto& test : m_ManureTests) {
            std::int32_t year = 0;
            std::string season;
            test->GetDate(year, season);
            // Stopping at the first later test only gives the right answer if the tests are held
            // oldest first.
            if (Globals::Is1stDateLaterThan2ndDate(year, season, targetYear, targetSeason)) break;
            found = test.get();
        }
        // There is no test at or before the target, either because the list is empty or because
        // every test is later. The default test is used instead, and its units string is
        // discarded.
        if (found == nullptr) {
            std::string units;
            CalcDefaultManureTest(tkn, nh4, p2o5, k2o, units);
            return;
        }
        std::int32_t year = 0;
        std::string season;
        found->GetDataSummary(year, season, tkn, nh4, p2o5, k2o);
    } catch (...) {
        Rethrow("CManureStorage.GetMostRecentManureTest", "There was an unexpected problem looking up manure test data",
                {"targetYear", targetYear, "targetSeason", targetSeason, "m_ManureStoreName", m_ManureStoreName});
    }
}

// Uses the back of the list, which is the newest test when the tests are kept oldest first. With
// no tests it falls back to the default test, just as GetMostRecentManureTest does.
void CManureStorage::GetLastTest(double& tkn, double& nh4, double& p2o5, double& k2o) const {
    try {
        if (m_ManureTests.empty()) {
            std::string units;
            CalcDefaultManureTest(tkn, nh4, p2o5, k2o, units);
            return;
        }
        std::int32_t year = 0;
        std::string season;
        m_ManureTests.back()->GetDataSummary(year, season, tkn, nh4, p2o5, k2o);
    } catch (...) {
        Rethrow("CManureStorage.GetLastTest",
                "There was a problem getting the latest manure test for " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Builds a production-weighted average of each animal group's default test. For example, group A
// producing 100 with TKN 10 and group B producing 300 with TKN 20 give (1000 + 6000) / 400 = 17.5.
void CManureStorage::CalcDefaultManureTest(double& tkn, double& nh4, double& p2o5, double& k2o,
                                           std::string& units) const {
    constexpr const char* kProc = "CManureStorage.CalcDefaultManureTest";
    try {
        double sumTkn = 0, sumNh4 = 0, sumP2O5 = 0, sumK2O = 0, sumProduction = 0;
        for (const auto& group : m_AnimalGroups) {
            double t = 0, n = 0, p = 0, k = 0;
            std::string groupUnits;
            group->GetDefaultManureTest(m_ManureType, t, n, p, k, groupUnits);
            // A group whose four default values are all zero or below adds nothing to the sums and
            // also carries no weight in the average.
            if (t <= 0 && n <= 0 && p <= 0 && k <= 0) continue;
            const double production = group->AnnualManureProduction(m_ManureType);
            sumTkn += production * t;
            sumNh4 += production * n;
            sumP2O5 += production * p;
            sumK2O += production * k;
            sumProduction += production;
        }
        double t = 0, n = 0, p = 0, k = 0;
        // This guard avoids dividing by zero. It covers no groups, every group skipped, or zero
        // total production; the reference test for the storage's default animal is used in those
        // cases.
        if (sumProduction > 0) {
            t = FiniteResult(sumTkn / sumProduction, kProc);
            n = FiniteResult(sumNh4 / sumProduction, kProc);
            p = FiniteResult(sumP2O5 / sumProduction, kProc);
            k = FiniteResult(sumK2O / sumProduction, kProc);
        } else {
            const std::string animal = DefaultAnimalForAnimalType(GetDefaultAnimalType());
            std::string animalUnits;
            Values::GetManureTest(animal, m_ManureType, t, n, p, k, animalUnits);
        }
        // The outputs are written only after every step has succeeded, so a failure earlier leaves
        // the caller's values untouched.
        tkn = t;
        nh4 = n;
        p2o5 = p;
        k2o = k;
        // Both the group units and the reference units are ignored; the units depend only on
        // whether the storage holds liquid.
        units = IsLiquid() ? "lbs/kgal" : "lbs/ton";
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem calculating the default manure test for " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Maps an animal type to the reference animal whose test values stand in for it. Dairy and Other
// both map to the same animal, and the names must match exactly. An unrecognised type raises a
// runtime error, which the catch below wraps again.
std::string CManureStorage::DefaultAnimalForAnimalType(const std::string& animalType) const {
    constexpr const char* kProc = "CManureStorage.DefaultAnimalForAnimalType";
    try {
        if (animalType == "Dairy" || animalType == "Other") return "Dairy Cow";
        if (animalType == "Beef") return "Beef Cattle";
        if (animalType == "Swine") return "Sow and Litter";
        if (animalType == "Poultry") return "Pullet";
        g_logFile.RaiseRunTimeError(kProc, animalType + " is not recognized as an animal type.");
    } catch (...) {
        Rethrow(kProc, "Failed picking a default animal to use for animal type: " + animalType,
                {"animalType", animalType, "m_ManureStoreName", m_ManureStoreName});
    }
}

// Uses the first animal group's type. With no groups, it uses the purchased manure's animal type
// when some manure is bought and Dairy otherwise.
std::string CManureStorage::GetDefaultAnimalType() const {
    try {
        if (m_AnimalGroups.empty()) return m_AmtToBuy <= 0 ? "Dairy" : m_PurchasedManureAnimalType;
        return m_AnimalGroups.front()->GetAnimalType();
    } catch (...) {
        Rethrow("CManureStorage.GetDefaultManureType",
                "There was a problem looking up the default animal type for manure storage " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Chooses one of the five running sums by exact name and adds manureAmount to it, checking that
// the result is finite. The other four sums are left unchanged.
void CManureStorage::IncrementAnimalSourceSums(const std::string& animalSource, double manureAmount, double& dairy,
                                               double& beef, double& swine, double& poultry, double& other) const {
    constexpr const char* kProc = "CManureStorage.IncrementAnimalSourceSums";
    try {
        double* sum = nullptr;
        if (animalSource == "Dairy") {
            sum = &dairy;
        } else if (animalSource == "Beef") {
            sum = &beef;
        } else if (animalSource == "Swine") {
            sum = &swine;
        } else if (animalSource == "Poultry") {
            sum = &poultry;
        } else if (animalSource == "Other") {
            sum = &other;
        } else {
            g_logFile.RaiseRunTimeError(kProc, "Failed to recognize " + animalSource + " as a manure source.");
        }
        *sum = FiniteResult(*sum + manureAmount, kProc);
    } catch (...) {
        Rethrow(kProc, "Failed summing up manure animal sourc sums for " + m_ManureStoreName,
                {"m_ManureStorename", m_ManureStoreName, "animalSource", animalSource, "manureAmount", manureAmount});
    }
}

// Turns annual production into the share of manure from each animal type. Each group's production
// goes under its own type, and bought manure goes under m_PurchasedManureAnimalType. Sold manure
// is not subtracted. For example, a dairy group producing 300 plus 100 bought swine manure gives
// dairy 0.75 and swine 0.25.
void CManureStorage::CalcAnimalFractions(double& dairy, double& beef, double& swine, double& poultry,
                                         double& other) const {
    constexpr const char* kProc = "CManureStorage.CalcAnimalFractions";
    // These locals are declared outside the try block so that the catch can report whatever had
    // been worked out.
    double dairyFraction = 0, beefFraction = 0, swineFraction = 0, poultryFraction = 0, otherFraction = 0;
    try {
        double sums[5] = {0, 0, 0, 0, 0};  // dairy, beef, swine, poultry, other
        double total = 0;
        for (const auto& group : m_AnimalGroups) {
            const std::string animalType = group->GetAnimalType();
            const double production = group->AnnualManureProduction(m_ManureType);
            total = FiniteResult(total + production, kProc);
            IncrementAnimalSourceSums(animalType, production, sums[0], sums[1], sums[2], sums[3], sums[4]);
        }
        total = FiniteResult(total + m_AmtToBuy, kProc);
        // The bought amount is added even when it is zero, so m_PurchasedManureAnimalType must
        // hold one of the five recognised names.
        IncrementAnimalSourceSums(m_PurchasedManureAnimalType, m_AmtToBuy, sums[0], sums[1], sums[2], sums[3], sums[4]);
        // With no production at all, every share goes to Other, so the fractions still add up to
        // one.
        if (total <= 0) {
            otherFraction = 1;
        } else {
            dairyFraction = sums[0] / total;
            beefFraction = sums[1] / total;
            swineFraction = sums[2] / total;
            poultryFraction = sums[3] / total;
            otherFraction = sums[4] / total;
        }
        dairy = dairyFraction;
        beef = beefFraction;
        swine = swineFraction;
        poultry = poultryFraction;
        other = otherFraction;
    } catch (...) {
        Rethrow(kProc, "Failed calculating animal type fraction of manure",
                {"dairyFraction", dairyFraction, "beefFraction", beefFraction, "swineFraction", swineFraction,
                 "poultryFraction", poultryFraction, "otherFraction", otherFraction});
    }
}

// Keeps only the positive fractions, in the fixed order Dairy, Beef, Swine, Poultry, Other, and
// count is set to the number kept. For example, 0.75, 0, 0.25, 0, 0 gives the types Dairy and
// Swine, the fractions 0.75 and 0.25, and a count of 2.
void CManureStorage::BuildAnimalTypeFractionList(double dairy, double beef, double swine, double poultry, double other,
                                                 std::vector<std::string>& animalTypes, std::vector<double>& fractions,
                                                 std::int32_t& count) const {
    try {
        std::vector<std::string> types;
        std::vector<double> shares;
        const std::pair<const char*, double> entries[] = {
            {"Dairy", dairy}, {"Beef", beef}, {"Swine", swine}, {"Poultry", poultry}, {"Other", other}};
        for (const auto& [type, fraction] : entries) {
            if (fraction > 0) {
                types.emplace_back(type);
                shares.push_back(fraction);
            }
        }
        count = static_cast<std::int32_t>(types.size());
        // The lists are built in locals and moved into place at the end, so the outputs are
        // replaced only when the whole build succeeds.
        animalTypes = std::move(types);
        fractions = std::move(shares);
    } catch (...) {
        Rethrow("CManureStorage.BuildAnimalTypeFractionList", "There was a problem calculating manure production",
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

void CManureStorage::CalcAnimalTypeMix(std::vector<std::string>& animalTypes, std::vector<double>& fractions,
                                       std::int32_t& count) const {
    try {
        // The groups cannot change while a recalculation runs: every
        // application of it gets the mix worked out for the first.
        const std::uint64_t recalc = CRecalcScope::Current();
        // A scope value of zero means no recalculation is active. In that case the cache is
        // neither read nor written, and the mix is worked out again on every call.
        if (recalc != 0 && recalc == m_mix.recalc) {
            animalTypes = m_mix.types;
            fractions = m_mix.fractions;
            count = static_cast<std::int32_t>(m_mix.types.size());
            return;
        }
        double dairy = 0, beef = 0, swine = 0, poultry = 0, other = 0;
        CalcAnimalFractions(dairy, beef, swine, poultry, other);
        BuildAnimalTypeFractionList(dairy, beef, swine, poultry, other, animalTypes, fractions, count);
        if (recalc != 0) m_mix = {recalc, animalTypes, fractions};
    } catch (...) {
        Rethrow("CManureStorage.CalcAnimalTypeMix", "There was an unexpected problem calculating manure production",
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Uses the test in force at the application's year and season. P2O5 and K2O depend only on the
// test values and the amount. Nitrogen is worked out for each animal type with the application
// method and season, and the results are weighted by that type's fraction.
void CManureStorage::CalcAppliedNPK(std::int32_t year, const std::string& season, const std::string& appMethod,
                                    double amount, double& n, double& p2o5, double& k2o) const {
    constexpr const char* kProc = "CManureStorage.CalcAppliedNPK";
    try {
        double tkn = 0, nh4 = 0, testP2O5 = 0, testK2O = 0;
        GetMostRecentManureTest(year, season, tkn, nh4, testP2O5, testK2O);
        double appliedP2O5 = 0, appliedK2O = 0;
        if (!Values::CalcAppliedPandK(testP2O5, testK2O, amount, appliedP2O5, appliedK2O)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed while calculating applied P2O5 & K2O.");
        }
        std::vector<std::string> types;
        std::vector<double> fractions;
        std::int32_t count = 0;
        CalcAnimalTypeMix(types, fractions, count);
        double appliedN = 0;
        // The fractions add up to one, so the nitrogen is a weighted average. For example, 0.75
        // dairy giving 40 and 0.25 swine giving 60 gives 0.75 × 40 + 0.25 × 60 = 45.
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            double typeN = 0;
            if (!Values::CalcAppliedNitrogen(appMethod, types[i], m_ManureType, tkn, nh4, amount, season, typeN)) {
                g_logFile.RaiseRunTimeError(kProc, "Failed while calculating applied Nitrogen.");
            }
            appliedN = FiniteResult(appliedN + fractions[i] * typeN, kProc);
        }
        n = appliedN;
        p2o5 = appliedP2O5;
        k2o = appliedK2O;
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating applied nutrients",
                {"year", year, "season", season, "appMethod", appMethod, "appAmount", amount, "m_ManureStoreName",
                 m_ManureStoreName});
    }
}

// Gives the nitrogen and the four residual values for one unit of this manure applied with
// kSurfaceMethod, by routing it through a temporary CManureApp.
void CManureStorage::CalcUnitNitrogen(std::int32_t year, const std::string& season, const std::string& appMethod,
                                      double& n, double& residual1, double& residual2, double& residual3,
                                      double& residual4) const {
    try {
        // One unit left on the surface by an application of no season plan; it
        // finds the storage by name in the farm's plan, so a storage outside
        // a farm fails there.
        CManureApp app;
        app.SetData(m_ManureStoreName, kSurfaceMethod, 1.0);
        app.CalcNPK(OwnerPlan("CManureStorage.CalcUnitNitrogen"), year, season);
        double appliedN = 0, r1 = 0, r2 = 0, r3 = 0, r4 = 0;
        app.GetNValues(appliedN, r1, r2, r3, r4);
        n = appliedN;
        residual1 = r1;
        residual2 = r2;
        residual3 = r3;
        residual4 = r4;
    } catch (...) {
        Rethrow("CManureStorage.CalcUnitNitrogen",
                "Failed calculating the unit app nitrogen values for manure " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName, "year", year, "season", season, "appMethod", appMethod});
    }
}

// Runs the same animal mix twice, for one unit in Spring. The immediate-incorporation pass fills
// the first three report fields, and the kSurfaceMethod pass fills the next three.
ManureReportNutrients CManureStorage::CalcManureReportNutrients(const ManureAnalysis& analysis) const {
    try {
        std::vector<std::string> types;
        std::vector<double> fractions;
        std::int32_t count = 0;
        CalcAnimalTypeMix(types, fractions, count);
        ManureNutrients immediate;
        Values::CalcNutrientsFromManureMix(
            types, fractions, count, {m_ManureType, "Broadcast w/ incorporation immediate", "Spring", 1.0, analysis},
            immediate);
        // The residuals of the second call are the ones reported.
        ManureNutrients late;
        Values::CalcNutrientsFromManureMix(types, fractions, count,
                                           {m_ManureType, kSurfaceMethod, "Spring", 1.0, analysis}, late);
        return {immediate.n, immediate.p2o5, immediate.k2o,  late.n,        late.p2o5,
                late.k2o,    late.residual1, late.residual2, late.residual3};
    } catch (...) {
        Rethrow("CManureStorage.CalcManureReportNutrients",
                "There was a problem calculating the nutrients for the manure summary report",
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Groups dairy and beef as ruminant, and swine and other as non-ruminant. Whichever of ruminant,
// poultry and non-ruminant is strictly largest decides the type. A tie at the top falls through to
// Other: for example, dairy 0.3, beef 0.1, poultry 0.4 and swine 0.2 give a tie of 0.4 against
// 0.4.
PIndex::PIndexFertilizerType CManureStorage::GetPIFertilizerType() const {
    double dairy = 0, beef = 0, swine = 0, poultry = 0, other = 0;
    try {
        CalcAnimalFractions(dairy, beef, swine, poultry, other);
        const double ruminant = dairy + beef;
        const double nonRuminant = other + swine;
        if (ruminant > poultry && ruminant > nonRuminant) return PIndex::kFertDairyOrBeef;
        if (poultry > ruminant && poultry > nonRuminant) {
            // Poultry manure is split further by m_AlumPRatio: below 0.4, from 0.4 up to but not
            // including 0.7, and 0.7 or more.
            if (m_AlumPRatio < 0.4) return PIndex::kFertPoultryNoAlum;
            if (m_AlumPRatio < 0.7) return PIndex::kFertLowAlumPoultry;
            return PIndex::kFertHighAlumPoultry;
        }
        return PIndex::kFertOther;
    } catch (...) {
        Rethrow("CManureStorage.GetPIFertlizerType", "Failed getting PI fertilzer type",
                {"dairyFraction", dairy, "beefFraction", beef, "swineFraction", swine, "poultryFraction", poultry,
                 "otherFraction", other});
    }
}
