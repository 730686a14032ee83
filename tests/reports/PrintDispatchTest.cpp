/*
 * Checks that the build-and-print report entry points send their job to the installed printer in
 * landscape with the print layout's page breaks, and that a build that fails prints nothing.
 * RecordingPrinter is installed in SetUp and removed in TearDown. It paints each job into an
 * in-memory PDF to count its pages and keeps the job's plain text. The tests read its three
 * vectors by call index, so index 0 is the first print of a test.
 */
#include "ReportPlanTest.h"
#include "support/Failures.h"

#include "platform/richtext/ReportPrinter.h"
#include "reports/PrintDispatch.h"
#include "sources/ManureStorage.h"

#include <QBuffer>
#include <QPdfWriter>

#include <iterator>
#include <regex>

#include <gmock/gmock.h>

namespace {

// Records what it is asked to print, and how many pages it fills, instead
// of printing it.
class RecordingPrinter final : public RichText::IReportPrinter {
public:
    // Pages are counted as the matches of "/MediaBox" in the PDF bytes, one per page written. The
    // three vectors each gain exactly one entry per call, so they stay aligned by call.
    void Print(const RichText::PrintJob& job, const QPageLayout& layout) override {
        orientations.push_back(layout.orientation());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter pdf(&buffer);
            pdf.setPageLayout(layout);
            job.Paint(pdf);
        }
        const std::string bytes = buffer.data().toStdString();
        static const std::regex page(R"(/MediaBox)");
        pages.push_back(static_cast<int>(
            std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator())));
        texts.push_back(job.PlainText().toStdString());
    }
    std::vector<QPageLayout::Orientation> orientations;
    std::vector<int> pages;
    std::vector<std::string> texts;
};

class PrintDispatchTest : public ReportPlanTest {
protected:
    void SetUp() override {
        ReportPlanTest::SetUp();
        // The printer is installed after the base SetUp and removed before the base TearDown, so
        // no dangling pointer to the member printer stays installed.
        RichText::ReportPrinting::Install(&printer);
    }
    void TearDown() override {
        RichText::ReportPrinting::Install(nullptr);
        ReportPlanTest::TearDown();
    }
    void AddStorage(const std::string& name) {
        auto storage = std::make_unique<CManureStorage>();
        // Only the name differs between storages, so each added storage gives the same kind of
        // output to the report.
        storage->SetData({name, "Pit", "Dry", 100, 0, 1, 0, "Spring", false, 0, 0, 0, 0, 0, 0, 0, 0, "Dairy", 0});
        Farm().AddAnimalManure(std::move(storage));
    }
    RecordingPrinter printer;
};

}  // namespace

TEST_F(PrintDispatchTest, BalanceSheetPrintsItsPrintModeLayoutLandscape) {
    AddTract("North");
    AddTract("South");
    for (const char* tract : {"North", "South"}) {
        AddField(tract, std::string(tract) + " F")
            .Rotation()
            .AddSingleCrop({{2005, "Spring", 2005, "Fall", "Corn (grain)", "Tilled", 100, 150, 0, 60, 0, false}, 0});
    }
    Reports::BuildAndPrintJobSheet(Plan());
    ASSERT_EQ(printer.orientations.size(), 1u);
    EXPECT_EQ(printer.orientations[0], QPageLayout::Landscape);
    EXPECT_EQ(printer.pages[0], 2);  // a page break between the two tracts: the print layout
}

TEST_F(PrintDispatchTest, ManureProductionPrintsItsPrintModeLayoutLandscape) {
    AddStorage("Pit A");
    Reports::BuildAndPrintManureProdReport(Plan());
    AddStorage("Pit B");
    Reports::BuildAndPrintManureProdReport(Plan());
    ASSERT_EQ(printer.orientations.size(), 2u);
    EXPECT_EQ(printer.orientations[1], QPageLayout::Landscape);
    // Each storage starts a page of its own.
    EXPECT_EQ(printer.pages[1], 2 * printer.pages[0]);
    EXPECT_THAT(printer.texts[1], testing::HasSubstr("Manure Production Summary"));
}

TEST_F(PrintDispatchTest, AFailedBuildPrintsNothing) {
    BiosolidData biosolid;
    biosolid.name = "Odd";
    biosolid.biosolidType = "No such type";
    Farm().AddBiosolid(biosolid);
    // MessageOf catches the failure and returns its message, which must match exactly. The empty
    // orientation list then shows Print was never reached.
    EXPECT_EQ(testsupport::MessageOf([&] { Reports::BuildAndPrintManureProdReport(Plan()); }),
              "There is no mineralization coefficient in the manures database for No such type year 0");
    EXPECT_TRUE(printer.orientations.empty());
}
