/*
 * Checks that a plan loaded from a fixture and written out by the tracking export can be merged
 * into a fresh archive. Adding the export twice leaves one plan. The archive then holds the same
 * planned tracts in the same order. The plan row carries the export's first animal and first
 * reason and its acreage totals.
 */
#include "TrackingFiles.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "merger/TrackingMerger.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "plan/PlanFile.h"
#include "reports/TrackingExport.h"
#include "support/ModelFixture.h"

#include <gmock/gmock.h>

#include <filesystem>

using mergertest::Count;
using mergertest::Rows;

namespace {

// A file written by Tilvar3's tracking export merges as Corvane reads it.
class ExportThenMergeTest : public testsupport::ModelTest {};

TEST_F(ExportThenMergeTest, AnExportedPlanMergesWithItsTractsAnimalsAndReasons) {
    Globals::LoadPlanFromText(std::string(TILVAR_FIXTURES_DIR) + "/plan/every_object_v3.tv2");
    const std::string exported = m_dir.File("export.tvk");
    TrackingExport::CopyTemplateIfMissing(exported);
    TrackingExport::DumpTrackingData(*Globals::g_curPlan, exported);

    const std::string archive = m_dir.File("archive.tvk");
    std::filesystem::copy_file(mergertest::TemplatePath(), archive);
    CTrackingMerger merger(Globals::g_logFile);
    merger.OpenTargetDB(archive);
    merger.AddFileToArchive(exported);
    // Adding the same export a second time is why the PlanTbl count below must stay 1 and not
    // become 2.
    merger.AddFileToArchive(exported);
    merger.FillInExtraDataFields();
    merger.CloseTargetDB();

    EXPECT_EQ(Count(archive, "PlanTbl"), 1u);
    EXPECT_EQ(Count(archive, "PlannedTractTbl"), Count(exported, "PlannedTractTbl"));
    // The archive's planned tracts carry the tract name and plan date themselves, so the export
    // side joins TractTbl and PlanTbl to get the same pairs in the same rowid order.
    EXPECT_EQ(Rows(archive, "SELECT tractName, planDate FROM PlannedTractTbl ORDER BY rowid"),
              Rows(exported,
                   "SELECT t.tractName, p.planDate FROM PlannedTractTbl pt JOIN TractTbl t ON "
                   "t.tractId = pt.tractId JOIN PlanTbl p ON p.planId = pt.planId ORDER BY pt.rowid"));
    // The archive keeps the first animal and the first reason on the plan row, so the export's
    // first rows by rowid give the expected pair.
    EXPECT_EQ(Rows(archive, "SELECT animalType1, reason1 FROM PlanTbl"),
              Rows(exported,
                   "SELECT (SELECT animalType FROM ConfinedAnimalTbl ORDER BY rowid LIMIT 1), "
                   "(SELECT planType FROM PlanReasonTbl ORDER BY rowid LIMIT 1)"));
    EXPECT_EQ(Rows(archive, "SELECT cropAcres, hayAcres, pastureAcres, specialtyAcres FROM PlanTbl"),
              Rows(exported, "SELECT cropAcres, hayAcres, pastureAcres, specialtyAcres FROM PlanTbl"));
}

}  // namespace
