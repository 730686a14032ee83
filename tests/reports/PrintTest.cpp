/*
 * Prints a two-page text window through the text-window print routines into a real PDF file and
 * checks each orientation by the page sizes written. RecordingPdfPrinter notes the orientation
 * asked for, then hands the job to a QPrinterReportPrinter that writes the file. PdfPages reads
 * width and height back from each MediaBox. SetUp writes two lines split by a page break, so every
 * print is two pages.
 */
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "platform/richtext/ReportPrinter.h"
#include "reports/RichTextRoutines.h"
#include "support/ReportWindowTest.h"

#include <regex>

using namespace Globals;

namespace {

// Prints to a PDF file and records each orientation asked for.
class RecordingPdfPrinter final : public RichText::IReportPrinter {
public:
    explicit RecordingPdfPrinter(std::filesystem::path pdf) : m_printer(std::move(pdf)) {}
    // The orientation is recorded before printing, so it is kept even when the print itself
    // throws.
    void Print(const RichText::PrintJob& job, const QPageLayout& layout) override {
        orientations.push_back(layout.orientation());
        m_printer.Print(job, layout);
    }
    std::vector<QPageLayout::Orientation> orientations;

private:
    RichText::QPrinterReportPrinter m_printer;
};

struct PdfPage {
    double width = 0;
    double height = 0;
};

std::vector<PdfPage> PdfPages(const std::filesystem::path& pdf) {
    const std::string bytes = testsupport::ReadFileBytes(pdf);
    // Only boxes starting at origin 0 0 match. The two captures are the width and the height in
    // PDF units.
    static const std::regex mediaBox(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])");
    std::vector<PdfPage> pages;
    for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), mediaBox); it != std::sregex_iterator(); ++it) {
        pages.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    }
    return pages;
}

class PrintTest : public ReportWindowTest {
protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        RichText::ReportPrinting::Install(&printer);
        TEWriteText(window, "Tract 1\r\n");
        window.PageBreak();
        TEWriteText(window, "Tract 2\r\n");
    }
    void TearDown() override {
        RichText::ReportPrinting::Install(nullptr);
        ReportWindowTest::TearDown();
    }

    // pdf is declared before printer, and members are built in declaration order. pdf therefore
    // exists when printer is constructed from it.
    std::filesystem::path pdf = m_dir.Path() / "report.pdf";
    RecordingPdfPrinter printer{pdf};
};

TEST_F(PrintTest, LandscapePagesAreWiderThanTall) {
    PrintTETextWindowLandScape(window);
    ASSERT_EQ(printer.orientations, std::vector<QPageLayout::Orientation>{QPageLayout::Landscape});
    const auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u) << "the page break starts a second page";
    for (const PdfPage& page : pages) EXPECT_GT(page.width, page.height);
}

TEST_F(PrintTest, PortraitPagesAreTallerThanWide) {
    // Both prints write the same file, and the two-page check expects the portrait print to
    // replace the landscape pages rather than add to them.
    PrintTETextWindowLandScape(window);
    PrintTETextWindowPortrait(window);
    EXPECT_EQ(printer.orientations,
              (std::vector<QPageLayout::Orientation>{QPageLayout::Landscape, QPageLayout::Portrait}));
    const auto pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    for (const PdfPage& page : pages) EXPECT_GT(page.height, page.width);
}

TEST_F(PrintTest, APrintThatCannotBeWrittenIsReported) {
    // The target folder does not exist, so writing the PDF cannot succeed. Installing this printer
    // displaces the recording one, and TearDown still uninstalls whichever is installed.
    RichText::QPrinterReportPrinter unwritable(m_dir.Path() / "no such folder" / "report.pdf");
    RichText::ReportPrinting::Install(&unwritable);
    EXPECT_THROW(PrintTETextWindowPortrait(window), RunTimeError);
    // Only the prefix is fixed, because the rest of the message carries the underlying cause.
    EXPECT_TRUE(g_logFile.UserMessage().starts_with("There was a problem printing the text window: "))
        << g_logFile.UserMessage();
}

}  // namespace
