#include "ModelFixture.h"

#include "core/SharedState.h"
#include "plan/Plan.h"
#include "refdata/ManuresDb.h"
#include "refdata/PrefsFile.h"
#include "refdata/UserCropsFile.h"
#include "refdata/ValuesDb.h"

namespace testsupport {

void ModelTest::SetUp() {
    LoggedTest::SetUp();
    m_savedDataPath = Globals::g_tilvarDataPath;
    Globals::g_tilvarDataPath = TILVAR_DATA_DIR;
    Globals::g_prefs = std::make_unique<CPrefsFile>();
    Globals::g_prefs->LoadFromFile();
    Globals::g_userCrops = std::make_unique<CUserCropsFile>();
    Globals::g_valuesDb = std::make_unique<CValuesDb>();
    ASSERT_TRUE(Globals::g_valuesDb->Connect(std::string(TILVAR_DATA_DIR) + "/Values.mdb"));
    Globals::g_manuresDb = std::make_unique<CManuresDb>();
    ASSERT_TRUE(Globals::g_manuresDb->Connect(std::string(TILVAR_DATA_DIR) + "/Manures.mdb"));
    Globals::g_curPlan = std::make_unique<CPlan>();
    SetPlanSpan(2006, "Spring", 2008, "Fall");
}

void ModelTest::TearDown() {
    Globals::g_curPlan.reset();
    Globals::g_valuesDb.reset();
    Globals::g_manuresDb.reset();
    Globals::g_userCrops.reset();
    Globals::g_prefs.reset();
    Globals::g_tilvarDataPath = m_savedDataPath;
    LoggedTest::TearDown();
}

void ModelTest::SetPlanSpan(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                            const std::string& lastSeason) {
    using namespace std::chrono;
    Globals::g_curPlan->SetUserEnteredPlanData("Home Farm", "2006 Plan", "Planner", 2, firstYear, firstSeason, lastYear,
                                               lastSeason, 6.5, "M", "M", "First", "Last", "", "street", "city", "KE",
                                               0, "phone", "", "Voluntary", true, "current", 2006y / March / 1,
                                               2009y / March / 1, "None");
}

}  // namespace testsupport
