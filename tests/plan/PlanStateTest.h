#pragma once

#include "support/ModelFixture.h"

#include "core/SharedState.h"
#include "plan/CurrentPlan.h"
#include "plan/Narrative.h"

#include <filesystem>
#include <string>

// A model test that starts and ends with no narratives, no backup, no
// current path and no main window.
class PlanStateTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        Reset();
    }
    void TearDown() override {
        Reset();
        ModelTest::TearDown();
    }
    static std::string Fixture(const std::string& name) {
        return (std::filesystem::path(TILVAR_FIXTURES_DIR) / "plan" / name).string();
    }

private:
    static void Reset() {
        Globals::g_narratives.clear();
        Globals::g_backupPlan.reset();
        Globals::g_curPathAndFileName.clear();
        Globals::UnregisterMainWindowHook();
    }
};
