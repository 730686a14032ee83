/*
 * Builds a synthetic large-farm plan as the global current plan and runs, over it, the operations
 * that the benchmarks time. SetUpReferenceData must run first so that the shared preferences, user
 * crops and both databases exist. BuildPlan then replaces the current plan and sets its plan and
 * farm data. It adds tract T1, the three manure storages and the biosolid, then the fields in
 * index order. Each field's tracts, soils, tests, rotation and applications are derived only from
 * its index, so a given field count always yields the same plan. Applications refer to storages
 * and the biosolid by name, which is why those names are shared constants. RecalculateAll,
 * AvailabilityOverPlan and FarmSummaries read the plan through CurrentPlan, and
 * TearDownReferenceData releases every global afterwards.
 */
#include "PlanGenerator.h"

#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "field/Field.h"
#include "field/SoilTest.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "refdata/ManuresDb.h"
#include "refdata/PrefsFile.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"
#include "sources/HistBioApp.h"
#include "sources/ManureStorage.h"
#include "support/SamplePlans.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

namespace {

// The plan spans 2024 to 2033 inclusive, ten years. Every year loop below runs with <= so that the
// last year is included.
constexpr std::int32_t kFirstYear = 2024;
constexpr std::int32_t kLastYear = 2033;
constexpr const char* kCounty = "Brennock";
// Incorporation texts are passed unchanged to AddManureApp and AddBiosolidApp.
constexpr const char* k24Hours = "Incorporated within 24 hours";
constexpr const char* k1To7Days = "Incorporated within 1-7 days";
constexpr const char* kSurface = "Incorporated after 7 days or no incorporation";

// Applications name a storage by these strings, so each must equal the name that storage's SetData
// gives it. Only index 0 takes the liquid rate in AddApplications.
const std::array<std::string, 3> kStorages = {"Dairy Slurry", "Beef Pack", "Mixed Litter"};
// One name links the farm's biosolid, every AddBiosolidApp and the availability queries.
const std::string kBiosolid = "City Cake";

// Starts from the sample plan running Spring 2024 to Winter 2033, then overrides the names and the
// plan and expiration dates. The farm gets the shared county, a history start year of 0 and an
// empty history season.
void SetPlanData(CPlan& plan) {
    using namespace std::chrono;
    PlanData data = testsupport::SamplePlanData(kFirstYear, "Spring", kLastYear, "Winter");
    data.farmName = "Large Farm";
    data.planName = "Benchmark Plan";
    // These are C++20 calendar literals, so 2024y / March / 1 is a year_month_day.
    data.planDate = 2024y / March / 1;
    data.expirationDate = 2034y / March / 1;
    plan.SetUserEnteredPlanAndFarmData({.plan = data,
                                        .historyStartYear = 0,
                                        .historyStartSeason = "",
                                        .farm = {"", "", kCounty, "0", true, true, true, true, true, 0, 0, 0}});
}

// Each storage receives its data, its animal groups and any manure tests. CalcAnnualProduction
// runs only after all of these, and then ownership moves into the plan.
void AddStorages(CPlan& plan) {
    // Dairy slurry: cows and heifers, two tests.
    auto dairy = std::make_unique<CManureStorage>();
    dairy->SetData(
        {kStorages[0], "Pit", "Liquid Slurry", 5000, 4000, 2, 40, "Spring", true, 0, 0, 0, 0, 0, 0, 0, 0, "Dairy", 0});
    dairy->AddAnimalGroup({"Milking herd", "Dairy Cow", 400, 90, 25, 25, 25, 25, 5, 1, 1400, 4.0});
    dairy->AddAnimalGroup({"Heifers", "Dairy Heifer", 150, 60, 25, 25, 25, 25, 0, 1, 800, 3.7});
    dairy->AddManureTest(2023, "Fall", 26, 11, 12, 22);
    dairy->AddManureTest(2027, "Spring", 28, 12, 13, 24);
    // Production is computed once every group and test has been added, just before the storage is
    // handed over.
    dairy->CalcAnnualProduction();
    // After the move, dairy is empty and the plan owns the storage.
    plan.AddAnimalManure(std::move(dairy));

    // Beef pack: one group, the default test.
    auto beef = std::make_unique<CManureStorage>();
    beef->SetData(
        {kStorages[1], "Scrape & Haul", "Dry", 3000, 0, 1, 20, "Fall", false, 0, 0, 0, 0, 0, 0, 0, 0, "Beef", 0});
    beef->AddAnimalGroup({"Feeders", "Beef Cattle", 300, 100, 25, 25, 25, 25, 0, 1, 1000, 60});
    beef->CalcAnnualProduction();
    plan.AddAnimalManure(std::move(beef));

    // Mixed litter: poultry and horses share a shed; manure is also bought.
    auto litter = std::make_unique<CManureStorage>();
    litter->SetData(
        {kStorages[2], "In-House", "Dry", 1500, 0, 1, 0, "Spring", true, 0, 0, 0, 0, 0, 0, 0, 100, "Poultry", 0.3});
    litter->AddAnimalGroup({"Broilers", "Broiler", 40000, 100, 25, 25, 25, 25, 0, 5.5, 4.5, 1.2});
    litter->AddAnimalGroup({"Horses", "Horse", 12, 50, 25, 25, 25, 25, 0, 1, 1000, 50});
    litter->AddManureTest(2024, "Summer", 60, 13, 58, 44);
    litter->CalcAnnualProduction();
    plan.AddAnimalManure(std::move(litter));

    // Registers the biosolid on the farm under kBiosolid, the name later used by each
    // AddBiosolidApp.
    plan.GetFarm().AddBiosolid(
        {kBiosolid, "Anaerobic Digestion", true, 45000, 5000, 500, 25000, 3000, 22, 7.5, 10, true, 400, false});
}

// The rotation of one field: three-year corn / wheat + double-crop soybeans /
// soybeans cycles, or alfalfa hay on every tenth field.
std::int32_t AddRotation(CField& field, std::int32_t index) {
    // The count is returned and added to PlanCounts::crops by AddField.
    std::int32_t crops = 0;
    // Every crop goes through this lambda, which fixes the tillage as "Tilled" and counts the
    // crop.
    auto add = [&](const std::string& name, std::int32_t plantYear, const std::string& plantSeason,
                   std::int32_t harvestYear, const std::string& harvestSeason, double yield) {
        field.AddCrop(
            {{plantYear, plantSeason, harvestYear, harvestSeason, name, "Tilled", yield, 0, 0, 0, 0, false}, 0});
        ++crops;
    };
    // Fields 9, 19, 29 and so on receive three crops in total. Alfalfa runs from Spring 2024 to
    // Fall 2028, silage corn fills 2029, and orchard grass runs from 2030 to 2033.
    if (index % 10 == 9) {
        add("Alfalfa (hay), estab.", kFirstYear, "Spring", kFirstYear + 4, "Fall", 5);
        add("Corn (silage)", kFirstYear + 5, "Spring", kFirstYear + 5, "Fall", 20);
        add("Orchard grass (hay), estab.", kFirstYear + 6, "Spring", kLastYear, "Fall", 4);
        return crops;
    }
    // The offset shifts the three-year cycle by field index. Index 0 starts with corn in 2024,
    // while index 1 starts with double-crop soybeans.
    const std::int32_t offset = index % 3;
    for (std::int32_t year = kFirstYear; year <= kLastYear; ++year) {
        // Tracing index 0: corn and wheat in 2024, 2027, 2030 and 2033, but no wheat in 2033.
        // Double-crop soybeans fall in 2025, 2028 and 2031, after the wheat harvest. Full-season
        // soybeans fall in 2026, 2029 and 2032, giving 13 crops.
        switch ((year - kFirstYear + offset) % 3) {
            case 0:
                add("Corn (grain)", year, "Spring", year, "Fall", 160);
                // Fall wheat is harvested the following summer, so it is skipped in the last year
                // to keep every crop inside the plan.
                if (year < kLastYear) add("Wheat (grain)", year, "Fall", year + 1, "Summer", 70);
                break;
            case 1:
                add("Soybeans (DC)", year, "Summer", year, "Fall", 35);
                break;
            default:
                add("Soybeans (FS)", year, "Spring", year, "Fall", 45);
                break;
        }
    }
    return crops;
}

// About eleven applications a year: commercial fertilizer every season,
// manure from the storages, lime every third year, biosolids on every fourth
// field.
std::int32_t AddApplications(CField& field, std::int32_t index) {
    // Each year brings 10 applications, plus one topdress on even fields, lime in some years, and
    // biosolids on every fourth field. Index 0 gives 12 a year plus lime in 2025, 2028 and 2031,
    // which is 123 in all.
    std::int32_t apps = 0;
    // The main storage is index % 3 and the second is (index + 1) % 3, so the two always differ.
    // Index 2 draws mainly on Mixed Litter and secondly on Dairy Slurry.
    const std::string& main = kStorages[static_cast<std::size_t>(index % 3)];
    const std::string& second = kStorages[static_cast<std::size_t>((index + 1) % 3)];
    // Chooses the liquid rate for Dairy Slurry and the solid rate for either dry storage. A spring
    // main application is therefore 6 on index 0 but 8 on index 1.
    auto rate = [&](const std::string& storage, double liquid, double solid) {
        return storage == kStorages[0] ? liquid : solid;
    };
    for (std::int32_t year = kFirstYear; year <= kLastYear; ++year) {
        field.AddManureApp(year, "Spring", main, k24Hours, rate(main, 6, 8));
        field.AddManureApp(year, "Spring", second, k1To7Days, rate(second, 3, 4));
        field.AddManureApp(year, "Summer", main, kSurface, rate(main, 2, 2));
        field.AddManureApp(year, "Fall", main, k1To7Days, rate(main, 4, 5));
        field.AddManureApp(year, "Fall", second, kSurface, rate(second, 2, 3));
        field.AddManureApp(year, "Winter", main, kSurface, rate(main, 2, 2));
        // Each counter step must match the calls made just before it, because the sum becomes
        // PlanCounts::applications.
        apps += 6;
        field.AddCommercialApp(year, "Spring", "Broadcast", 30, 20, 40);
        field.AddCommercialApp(year, "Summer", "Sidedress", 40, 0, 0);
        field.AddCommercialApp(year, "Fall", "Banded", 10, 20, 20);
        field.AddCommercialApp(year, "Winter", "Topdress", 30, 0, 0);
        apps += 4;
        if (index % 2 == 0) {
            field.AddCommercialApp(year, "Spring", "Topdress", 20, 0, 0);
            ++apps;
        }
        // Lime falls in every third year, staggered by field. Index 0 limes when the year is
        // divisible by 3, starting in 2025.
        if ((year + index) % 3 == 0) {
            field.AddLimeApplication(year, "Fall", 1.5, false);
            ++apps;
        }
        // Only fields 0, 4, 8 and so on receive the biosolid.
        if (index % 4 == 0) {
            field.AddBiosolidApp(year, "Summer", kBiosolid, 2, k24Hours);
            ++apps;
        }
    }
    return apps;
}

// The field's tract is index / 25 + 1, so index 30 falls in T2. This matches the tracts that
// BuildPlan adds every 25 fields.
void AddField(CPlan& plan, std::int32_t index, PlanCounts& counts) {
    const std::string tract = "T" + std::to_string(index / 25 + 1);
    const std::string name = "Field " + std::to_string(index + 1);
    // Every fifth field, starting at 0, gets a dairy/beef previous-manure history; all others get
    // none.
    const bool history = index % 5 == 0;
    auto field = testsupport::SampleField(
        {.farmName = "Large Farm",
         .planName = "Benchmark Plan",
         .fieldName = name,
         .tractName = tract,
         .county = kCounty,
         .prevManure = {history ? "Dairy/Beef" : "None", history ? 10.0 : 0.0,
                        history ? "frequent (2-3x)" : "rare (0-1x)", history ? 10.0 : 0.0, history ? 4.0 : 0.0, 0, 0}});
    // SetData repeats the names and previous-manure values already given to SampleField. Area runs
    // from 30 to 69 acres, with usable area always 2 acres less.
    field->SetData({.fieldName = name,
                    .fieldNumber = std::to_string(index + 100),
                    .farmName = "Large Farm",
                    .planName = "Benchmark Plan",
                    .tractName = tract,
                    .location = kCounty,
                    .acres = 30.0 + index % 40,
                    .usableAcres = 28.0 + index % 40,
                    .artificiallyDrained = index % 7 == 0,
                    .floodPlain = false,
                    .adjacentToWaterways = index % 11 == 0,
                    .irrigated = false,
                    .sinkHoles = false,
                    .prevManure = {.type = history ? "Dairy/Beef" : "None",
                                   .rate = history ? 10.0 : 0.0,
                                   .freq = history ? "frequent (2-3x)" : "rare (0-1x)",
                                   .tkn = history ? 10.0 : 0.0,
                                   .nh4 = history ? 4.0 : 0.0,
                                   .p2o5 = 0,
                                   .k2o = 0},
                    .prevCropName = "Soybeans (FS)",
                    .prevCropLegumePct = 100,
                    .prevCropTillage = "Tilled"});
    field->AddSoil("31B", 60);
    field->AddSoil("32C", 40);
    // The two tests fall in 2023 and 2028, with the second figure ranging from 35 to 64 and from
    // 60 to 149 by index.
    const std::array<std::pair<std::int32_t, double>, 2> tests = {
        {{2023, 35.0 + index % 30}, {2028, 60.0 + index % 90}}};
    for (const auto& [year, p] : tests) {
        auto test = std::make_unique<CSoilTest>();
        // The division (index % 8) / 10.0 is by a double, so the first figure runs from 6.0 to
        // 6.7. Index 13 gives 6.5.
        test->SetTestData(
            {year, "Fall", 6.0 + (index % 8) / 10.0, p, 120.0 + index % 50, "Jarquell", "M", "M", false, 6.6});
        field->AddSoilTest(std::move(test));
    }
    // Every sixth field gets one historic biosolid application in Fall 2022, before the plan
    // starts, pushed directly onto the field's list.
    if (index % 6 == 0) {
        auto app = std::make_unique<CHistBioApp>();
        app->SetData(2022, "Fall", 3, 40000, 4000, 300, "Aerobic Digestion");
        field->GetHistBioApps().push_back(std::move(app));
    }
    // The reference is taken before the move empties the pointer. It stays valid because the plan
    // now owns the field, so crops and applications are added after the field is in the plan.
    CField& f = *field;
    plan.AddField(std::move(field));
    counts.crops += AddRotation(f, index);
    counts.applications += AddApplications(f, index);
    ++counts.fields;
}

}  // namespace

// TILVAR_DATA_DIR comes from the build. If a connect fails, the globals set before it stay set.
void SetUpReferenceData() {
    Globals::g_tilvarDataPath = TILVAR_DATA_DIR;
    const std::filesystem::path data = TILVAR_DATA_DIR;
    Globals::g_prefs = std::make_unique<CPrefsFile>();
    Globals::g_prefs->LoadFromFile();
    Globals::g_userCrops = std::make_unique<CUserCropsFile>();
    Globals::g_valuesDb = std::make_unique<CValuesDb>();
    if (!Globals::g_valuesDb->Connect((data / "Values.mdb").string())) {
        throw std::runtime_error("The values database did not connect.");
    }
    // Hup codes and lime tables are loaded only after the values database connects.
    Globals::g_valuesDb->LoadHupCodes();
    Globals::g_valuesDb->LoadLimeTables();
    Globals::g_manuresDb = std::make_unique<CManuresDb>();
    if (!Globals::g_manuresDb->Connect((data / "Manures.mdb").string())) {
        throw std::runtime_error("The manures database did not connect.");
    }
}

// Both plans are released before the databases, user crops and preferences.
void TearDownReferenceData() {
    Globals::g_backupPlan.reset();
    Globals::g_curPlan.reset();
    Globals::g_valuesDb.reset();
    Globals::g_manuresDb.reset();
    Globals::g_userCrops.reset();
    Globals::g_prefs.reset();
}

// The old backup is dropped first, and assigning the new plan destroys the previous one. When
// numFields is 0 or negative, the result is a plan with storages, no fields and zero counts.
PlanCounts BuildPlan(std::int32_t numFields) {
    Globals::g_backupPlan.reset();
    Globals::g_curPlan = std::make_unique<CPlan>();
    CPlan& plan = *Globals::g_curPlan;
    SetPlanData(plan);
    // T1 must exist before field 0. A further tract is added at i = 25, 50 and so on, before the
    // first field that names it.
    plan.AddTract("T1", "1", kCounty, "0", "Owner", 0);
    AddStorages(plan);
    PlanCounts counts;
    for (std::int32_t i = 0; i < numFields; ++i) {
        if (i % 25 == 0 && i > 0) plan.AddTract("T" + std::to_string(i / 25 + 1), "1", kCounty, "0", "Owner", 0);
        AddField(plan, i, counts);
    }
    return counts;
}

// Every field's yields, needs, balances and P2O5 removal mode are computed first, and only then
// the plan-wide nutrients and balances.
void RecalculateAll() {
    CPlan& plan = CurrentPlan("bench.RecalculateAll");
    std::vector<CField*> fields;
    plan.GetFarm().GetAllFields(fields);
    for (CField* field : fields) {
        field->CalcCropYieldsNeedsAndBalances();
        field->UpdateP2O5RemovalMode();
    }
    plan.CalcAllNutrientsAndBalances();
}

// Sums the figures so the result depends on every query. Per-date builds ask 3 storages × 10 years
// × 4 seasons = 120 manure queries plus 40 biosolid queries.
double AvailabilityOverPlan() {
    const CPlan& plan = CurrentPlan("bench.AvailabilityOverPlan");
    double sum = 0;
#ifdef TILVAR_BENCH_PER_DATE
    // Builds without the one-pass operations ask for each date.
    for (const std::string& storage : kStorages) {
        for (std::int32_t year = kFirstYear; year <= kLastYear; ++year) {
            for (const char* season : {"Spring", "Summer", "Fall", "Winter"}) {
                sum += plan.CalcAvailManureAtDate(storage, year, season);
            }
        }
    }
    for (std::int32_t year = kFirstYear; year <= kLastYear; ++year) {
        for (const char* season : {"Spring", "Summer", "Fall", "Winter"}) {
            sum += plan.CalcAvailBiosolidAtDate(kBiosolid, year, season);
        }
    }
#else
    for (const std::string& storage : kStorages) {
        for (const double figure : plan.CalcAvailManureOverPlan(storage)) sum += figure;
    }
    for (const double figure : plan.CalcAvailBiosolidOverPlan(kBiosolid)) sum += figure;
#endif
    return sum;
}

// Folds the summaries into one integer so that the benchmark's DoNotOptimize keeps them all. The
// double terms are added first and then truncated toward zero.
std::int64_t FarmSummaries() {
    const CPlan& plan = CurrentPlan("bench.FarmSummaries");
    const CFarm& farm = plan.GetFarm();
    std::int32_t beef = 0, dairy = 0, poultry = 0, swine = 0, other = 0;
    plan.GetLivestockSummary(beef, dairy, poultry, swine, other);
    double crop = 0, hay = 0, pasture = 0, otherAcres = 0;
    plan.GetAcreageSummary(crop, hay, pasture, otherAcres);
    std::vector<std::string> list;
    std::int32_t count = 0, total = 0;
    // The list vector is reused by each call, and only each call's count is added to the total.
    plan.GetCounties(list, count);
    total += count;
    plan.GetWatershedCodes(list, count);
    total += count;
    std::vector<std::int32_t> numbers;
    farm.GetConfinedAnimalSummary(list, numbers, count);
    total += count;
    const ManureBalance manure = farm.CalcLiquidAndSolidManureBalance();
    const double lu = manure.liquidUsed, su = manure.solidUsed;
    double nAcres = 0, pAcres = 0;
    farm.GetNBasedAndPBasedAcres(nAcres, pAcres);
    double excess = 0;
    for (const std::string& storage : kStorages) excess += farm.CalcExcessManure(storage);
    return total + beef + dairy + poultry + static_cast<std::int64_t>(crop + hay + lu + su + nAcres + excess);
}

// Steps one season at a time while the date is no later than the last date. The generated plan
// yields 40 pairs.
std::vector<std::pair<std::int32_t, std::string>> PlanDates(const CPlan& plan) {
    std::vector<std::pair<std::int32_t, std::string>> dates;
    std::int32_t year = 0, lastYear = 0;
    std::string season, lastSeason;
    plan.GetStartDate(year, season);
    plan.GetLastDate(lastYear, lastSeason);
    while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
        dates.emplace_back(year, season);
        // A copy of season is passed as the input because the same variable also receives the
        // result.
        Globals::AddSeasonsToDate(year, std::string(season), 1, year, season);
    }
    return dates;
}

}  // namespace bench
