#include "EveryObjectPlan.h"
#include "MainWindowFixture.h"
#include "PlanGenerator.h"
#include "ReportTabsRun.h"

#include "support/ModelFixture.h"
#include "support/TestSupport.h"

#include "core/SharedState.h"
#include "platform/richtext/PrintLayout.h"
#include "platform/richtext/ReportPrinter.h"
#include "platform/richtext/RichTextWindow.h"
#include "ui/main/ReportTabs.h"

#include <QFont>
#include <QFontInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Every report tab printed as File > Print prints it, to a PDF, and the text
// of each page (as pdftotext reads it) compared with its golden file in
// tests/fixtures/print/: no printing change can lose a row, a page or a page
// break unseen. Run with TILVAR_REWRITE_GOLDEN=1 to write the files anew;
// review their diff.

namespace {

const std::filesystem::path kGoldenFolder = std::filesystem::path(TILVAR_FIXTURES_DIR) / "print";

// Each page's lines as pdftotext lays them out, with runs of blanks made one
// and blank lines dropped, so that a shift of a point does not count.
std::string PageTexts(const std::filesystem::path& pdf) {
    const std::filesystem::path text = pdf.string() + ".txt";
    const QStringList arguments{"-layout", "-enc", "UTF-8", QString::fromStdString(pdf.string()),
                                QString::fromStdString(text.string())};
    if (QProcess::execute("pdftotext", arguments) != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.string() << " (is poppler-utils installed?)";
        return {};
    }
    const std::string raw = testsupport::ReadFileBytes(text);
    std::string out;
    int page = 1;
    out += "----- page 1\n";
    std::istringstream lines(raw);
    std::string line;
    while (std::getline(lines, line)) {
        // pdftotext ends each page with a form feed, at the start of the next
        // page's first line.
        while (!line.empty() && line.front() == '\f') {
            line.erase(0, 1);
            if (!lines.eof() || !line.empty()) out += "----- page " + std::to_string(++page) + "\n";
        }
        std::string collapsed;
        for (const char c : line) {
            if (c == ' ' || c == '\t') {
                if (!collapsed.empty() && collapsed.back() != ' ') collapsed += ' ';
            } else {
                collapsed += c;
            }
        }
        while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
        if (!collapsed.empty()) out += collapsed + "\n";
    }
    // The form feed after the last page opens no page.
    const std::string lastMark = "----- page " + std::to_string(page) + "\n";
    if (page > 1 && out.size() >= lastMark.size() &&
        out.compare(out.size() - lastMark.size(), lastMark.size(), lastMark) == 0) {
        out.resize(out.size() - lastMark.size());
    }
    return out;
}

// Builds a tab of the current plan as File > Print prints it and hands it to
// `print` with its paper: the tab's window as it stands on the tab's paper,
// or the report rebuilt in print mode in a window of its own, landscape.
void PrintAsFilePrintDoes(int tab,
                          const std::function<void(RichText::RichTextWindow&, QPageLayout::Orientation)>& print) {
    switch (ReportTabs::Info(tab).print) {
        case ReportTabs::PrintKind::Portrait:
        case ReportTabs::PrintKind::Landscape: {
            bench::ShownReport shown;
            bench::BuildReportTab(tab, *shown.window);
            print(*shown.window, ReportTabs::Info(tab).print == ReportTabs::PrintKind::Portrait
                                     ? QPageLayout::Portrait
                                     : QPageLayout::Landscape);
            break;
        }
        case ReportTabs::PrintKind::Rebuilt: {
            RichText::RichTextWindow window;
            bench::BuildReportTab(tab, window, true);
            print(window, QPageLayout::Landscape);
            break;
        }
    }
}

// Prints a tab of the current plan as File > Print does: the tab's window as
// it stands on the tab's paper, or the report rebuilt in print mode in a
// window of its own on landscape paper. Gives the orientation and each
// page's text.
std::string PrintTab(int tab, const std::filesystem::path& folder) {
    const std::filesystem::path pdf = folder / (testsupport::GoldenFileName(bench::ReportTabCaption(tab)) + ".pdf");
    RecordingPdfPrinter printer(pdf);
    RichText::ReportPrinting::Install(&printer);
    PrintAsFilePrintDoes(
        tab, [](RichText::RichTextWindow& window, QPageLayout::Orientation orientation) { window.Print(orientation); });
    RichText::ReportPrinting::Install(nullptr);
    // TILVAR_KEEP_PRINTS=folder keeps the PDFs there, to look at.
    if (const char* keep = std::getenv("TILVAR_KEEP_PRINTS")) {
        const std::filesystem::path kept = std::filesystem::path(keep) / folder.filename() / pdf.filename();
        std::filesystem::create_directories(kept.parent_path());
        std::filesystem::copy_file(pdf, kept, std::filesystem::copy_options::overwrite_existing);
    }
    std::string out = "orientation: ";
    out += printer.orientations.size() == 1 && printer.orientations[0] == QPageLayout::Landscape ? "landscape\n"
                                                                                                 : "portrait\n";
    return out + PageTexts(pdf);
}

void ExpectEveryTabAsItsGoldenFile(const std::filesystem::path& goldenFolder, const std::filesystem::path& work) {
    if (testsupport::RewritingGoldenFiles()) std::filesystem::create_directories(goldenFolder);
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) {
        const std::filesystem::path golden = goldenFolder / testsupport::GoldenFileName(bench::ReportTabCaption(tab));
        SCOPED_TRACE(golden.string());
        const std::filesystem::path folder = work / goldenFolder.filename();
        std::filesystem::create_directories(folder);
        const std::string actual = PrintTab(tab, folder);
        if (testsupport::RewritingGoldenFiles()) {
            testsupport::WriteFileBytes(golden, actual);
            continue;
        }
        ASSERT_TRUE(std::filesystem::exists(golden)) << "no golden file; run with TILVAR_REWRITE_GOLDEN=1";
        const std::string expected = testsupport::ReadFileBytes(golden);
        if (actual != expected) {
            const std::filesystem::path kept = std::filesystem::temp_directory_path() / "tilvar_print_actual" /
                                               goldenFolder.filename() / golden.filename();
            std::filesystem::create_directories(kept.parent_path());
            testsupport::WriteFileBytes(kept, actual);
            ADD_FAILURE() << "(printed text kept in " << kept.string() << ") " << bench::ReportTabCaption(tab)
                          << " prints otherwise than its golden file at "
                          << testsupport::FirstDifference(expected, actual) << " (run with TILVAR_REWRITE_GOLDEN=1 "
                          << "to write it anew)";
        }
    }
}

// The pages depend on the font's metrics: the reports ask for Arial, which
// each machine stands in for with a font of its own. The golden pages are
// printed in DejaVu Sans, which the build installs.
void UseTheGoldenFont() {
    QFont::insertSubstitution("Arial", "DejaVu Sans");
    ASSERT_EQ(QFontInfo(QFont("Arial")).family(), "DejaVu Sans") << "fonts-dejavu-core is not installed";
}

class PrintGoldenTest : public testsupport::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        UseTheGoldenFont();
    }
};

TEST_F(PrintGoldenTest, EveryTabOfTheFixturePlanPrintsAsItsGoldenPages) {
    testsupport::LoadEveryObjectPlan();
    testsupport::TempDir work;
    ExpectEveryTabAsItsGoldenFile(kGoldenFolder / "every_object", work.Path());
}

class GeneratedPlanPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseTheGoldenFont();
        bench::SetUpReferenceData();
    }
    void TearDown() override { bench::TearDownReferenceData(); }
    testsupport::DataPathScope m_dataPath;
};

TEST_F(GeneratedPlanPrintTest, EveryTabOfAFiftyFieldPlanPrintsAsItsGoldenPages) {
    bench::BuildPlan(50);
    bench::RecalculateAll();
    testsupport::TempDir work;
    ExpectEveryTabAsItsGoldenFile(kGoldenFolder / "generated_50", work.Path());
}

// What File > Print lays out for a tab: the pages of its window on the
// tab's paper, at a printer's resolution, handed to `check` while the window
// they show lives.
void LayOutTab(int tab, const std::filesystem::path& folder,
               const std::function<void(const RichText::PrintLayout&)>& check) {
    struct LayingOut final : RichText::IReportPrinter {
        LayingOut(const RichText::RichTextWindow& w, const std::filesystem::path& f) : window(w), pdf(f) {}
        void Print(const RichText::PrintJob&, const QPageLayout& pageLayout) override {
            QPdfWriter writer(QString::fromStdString(pdf.string()));
            writer.setResolution(1200);
            writer.setPageLayout(pageLayout);
            const qreal margin = static_cast<int>((2 / 2.54) * writer.logicalDpiY());
            layout = window.LayOutForPrint(&writer, writer.width() - 2 * margin, writer.height() - 2 * margin);
        }
        const RichText::RichTextWindow& window;
        std::filesystem::path pdf;
        std::unique_ptr<RichText::PrintLayout> layout;
    };
    const std::filesystem::path pdf = folder / "laid_out.pdf";
    const auto print = [&](RichText::RichTextWindow& window, QPageLayout::Orientation orientation) {
        LayingOut printer(window, pdf);
        RichText::ReportPrinting::Install(&printer);
        window.Print(orientation);
        RichText::ReportPrinting::Install(nullptr);
        ASSERT_TRUE(printer.layout);
        check(*printer.layout);
    };
    PrintAsFilePrintDoes(tab, print);
}

// On every tab of a 50-field plan, a page that goes on with a table starts
// with the table's header rows, and no page but the last ends with a
// heading or a header row.
TEST_F(GeneratedPlanPrintTest, EveryPrintedPageShowsTheColumnsOfTheTableItGoesOnWith) {
    bench::BuildPlan(50);
    bench::RecalculateAll();
    testsupport::TempDir work;
    int goingOn = 0;  // pages that go on with a table
    for (int tab = 0; tab < ReportTabs::kNumTabs; ++tab) {
        SCOPED_TRACE(bench::ReportTabCaption(tab));
        LayOutTab(tab, work.Path(), [&](const RichText::PrintLayout& layout) {
            const int pages = static_cast<int>(layout.Pages().size());
            for (int page = 0; page < pages; ++page) {
                SCOPED_TRACE("page " + std::to_string(page + 1));
                const std::vector<RichText::PrintLayout::Line> lines = layout.LinesOf(page);
                if (lines.empty()) continue;
                if (page + 1 < pages) {
                    EXPECT_FALSE(lines.back().heading) << lines.back().text.toStdString();
                }
                // The first line of the page's own: a table's row past its
                // first goes on with the table.
                const auto own = std::find_if(lines.begin(), lines.end(),
                                              [](const RichText::PrintLayout::Line& l) { return !l.repeated; });
                if (own != lines.end() && own->tableRow && own->row > 0) {
                    EXPECT_TRUE(lines.front().repeated) << own->text.toStdString();
                    EXPECT_EQ(lines.front().row, 0);
                    ++goingOn;
                }
            }
        });
    }
    EXPECT_GT(goingOn, 100);
}

}  // namespace
