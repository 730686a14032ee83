/*
 * Sets up and tears down the global model state a test runs on, and gives objects made outside the
 * plan tree a farm, field and season plan to hang from. SetUp copies the sample data folder into
 * the test's directory and points the data path at it. It then creates the preferences, user
 * crops, the values and manures databases, and a fresh plan spanning 2006 Spring to 2008 Fall.
 * TearDown releases these before the base logging teardown.
 */
#include "ModelFixture.h"

#include "SamplePlans.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "refdata/ManuresDb.h"
#include "refdata/PrefsFile.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"

#include <filesystem>

namespace testsupport {

CFarm* CurrentFarm() { return Globals::g_curPlan ? &Globals::g_curPlan->GetFarm() : nullptr; }

CField* CurrentField() {
    // A single static field serves every call. Each call relinks it to the plan current at that
    // moment, so it follows the plan made by each test's SetUp.
    static CField field;
    field.SetOwner(CurrentFarm());
    return &field;
}

const CSeasonPlan* CurrentSeasonPlan() {
    static CSeasonPlan seasonPlan;
    // Relinked on each call, like the field it hangs from.
    seasonPlan.SetOwner(CurrentField());
    return &seasonPlan;
}

void ModelTest::SetUp() {
    LoggedTest::SetUp();
    // A copy of the sample data, so that nothing a test saves reaches the
    // shipped folder or another test running beside it.
    const std::filesystem::path data = m_dir.Path() / "data";
    std::filesystem::copy(TILVAR_DATA_DIR, data, std::filesystem::copy_options::recursive);
    m_dataPath.Set(data.string());
    Globals::g_prefs = std::make_unique<CPrefsFile>();
    Globals::g_prefs->LoadFromFile();
    Globals::g_userCrops = std::make_unique<CUserCropsFile>();
    Globals::g_valuesDb = std::make_unique<CValuesDb>();
    // ASSERT ends SetUp here, so no test runs without the copied database connected.
    ASSERT_TRUE(Globals::g_valuesDb->Connect((data / "Values.mdb").string()));
    Globals::g_manuresDb = std::make_unique<CManuresDb>();
    ASSERT_TRUE(Globals::g_manuresDb->Connect((data / "Manures.mdb").string()));
    Globals::g_curPlan = std::make_unique<CPlan>();
    // Needs the plan made on the line above.
    SetPlanSpan(2006, "Spring", 2008, "Fall");
}

void ModelTest::TearDown() {
    Globals::g_curPlan.reset();
    Globals::g_valuesDb.reset();
    Globals::g_manuresDb.reset();
    Globals::g_userCrops.reset();
    Globals::g_prefs.reset();
    LoggedTest::TearDown();
}

void ModelTest::SetPlanSpan(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                            const std::string& lastSeason) {
    Globals::g_curPlan->SetUserEnteredPlanData(SamplePlanData(firstYear, firstSeason, lastYear, lastSeason));
}

}  // namespace testsupport
