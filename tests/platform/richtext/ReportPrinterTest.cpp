/*
 * Tests that QPrinterReportPrinter writes a report PDF in place of an earlier one, and that a
 * failed print leaves the folder exactly as it was. Each test wraps the fixture window's document
 * in a PrintJob and prints it to report.pdf inside a reports folder. It then compares the folder's
 * file names and bytes with what was there before. Failures are expected as RunTimeError, with a
 * fixed message when the folder is missing.
 */
#include "core/RunTimeError.h"
#include "platform/richtext/ReportPrinter.h"
#include "support/ReportWindowTest.h"

#include <QPageSize>
#include <QTextDocument>

#include <functional>
#include <set>

namespace {

// It starts like a PDF header, so only a byte comparison tells the old file from a fresh print.
const std::string kOldPdf = "%PDF-1.4 the report printed before\n";

// Lists only the folder's direct entries, by file name, so a temporary file left beside the report
// shows up as an extra name.
std::set<std::string> Names(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Prints a document as Qt prints it.
class DocumentJob final : public RichText::PrintJob {
public:
    // Keeps only a reference, so the document must outlive the job; each test builds the job as a
    // temporary inside the one Print call.
    explicit DocumentJob(const QTextDocument& document) : m_document(document) {}
    QString PlainText() const override { return m_document.toPlainText(); }
    void Paint(QPagedPaintDevice& device) const override { m_document.print(&device); }

private:
    const QTextDocument& m_document;
};

QPageLayout Letter(QPageLayout::Orientation orientation) {
    // The margins are 18 in QPageLayout's default unit, points, on every side.
    return QPageLayout(QPageSize(QPageSize::Letter), orientation, QMarginsF(18, 18, 18, 18));
}

class PdfPrinterTest : public ReportWindowTest {
protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        window.InsertText("Tract 1\r\n");
    }
    // The folder is not created here: printing tests create it themselves, and the missing-folder
    // test relies on its absence.
    std::filesystem::path folder = m_dir.Path() / "reports";
    std::filesystem::path pdf = folder / "report.pdf";
};

TEST_F(PdfPrinterTest, APrintReplacesThePreviousFileAndLeavesNothingElse) {
    std::filesystem::create_directory(folder);
    testsupport::WriteFileBytes(pdf, kOldPdf);
    RichText::QPrinterReportPrinter(pdf).Print(DocumentJob(window.Document()), Letter(QPageLayout::Portrait));

    const std::string bytes = testsupport::ReadFileBytes(pdf);
    EXPECT_TRUE(bytes.starts_with("%PDF-"));
    EXPECT_NE(bytes, kOldPdf);
    // A finished PDF ends with %%EOF, so finding it shows the file was not left half written.
    EXPECT_NE(bytes.find("%%EOF"), std::string::npos) << "the whole file is in place";
    EXPECT_EQ(Names(folder), std::set<std::string>{"report.pdf"});
}

struct FailedPrintCase {
    const char* name;
    std::function<void(const std::filesystem::path& pdf)> arrange;
    QPageLayout layout;
};

void PrintTo(const FailedPrintCase& c, std::ostream* os) { *os << c.name; }

class FailedPrintTest : public PdfPrinterTest, public ::testing::WithParamInterface<FailedPrintCase> {};

// Whatever stops a print, the folder holds what it held before.
TEST_P(FailedPrintTest, LeavesThePreviousFileAsItWas) {
    const FailedPrintCase& c = GetParam();
    std::filesystem::create_directory(folder);
    // The case sets up the folder before the snapshot, so "before" includes the old file or the
    // blocking directory.
    c.arrange(pdf);
    const std::set<std::string> before = Names(folder);
    const bool hadFile = std::filesystem::is_regular_file(pdf);

    EXPECT_THROW(RichText::QPrinterReportPrinter(pdf).Print(DocumentJob(window.Document()), c.layout), RunTimeError);
    EXPECT_EQ(Names(folder), before) << "no temporary file is left behind";
    if (hadFile) {
        EXPECT_EQ(testsupport::ReadFileBytes(pdf), kOldPdf);
    }
    // In the TargetIsAFolder case the target path is a directory, so the file kept inside it is
    // checked instead.
    if (std::filesystem::is_directory(pdf)) {
        EXPECT_EQ(testsupport::ReadFileBytes(pdf / "kept.txt"), kOldPdf);
    }
}

void PreviousFile(const std::filesystem::path& pdf) { testsupport::WriteFileBytes(pdf, kOldPdf); }

// The document is printed, then cannot take the place of a folder.
void FolderInItsPlace(const std::filesystem::path& pdf) {
    std::filesystem::create_directory(pdf);
    testsupport::WriteFileBytes(pdf / "kept.txt", kOldPdf);
}

INSTANTIATE_TEST_SUITE_P(ReportPrinter, FailedPrintTest,
                         ::testing::Values(FailedPrintCase{"PaperLayoutRefused", PreviousFile, QPageLayout()},
                                           FailedPrintCase{"TargetIsAFolder", FolderInItsPlace,
                                                           Letter(QPageLayout::Landscape)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfPrinterTest, AFolderThatDoesNotExistIsReported) {
    try {
        RichText::QPrinterReportPrinter(pdf).Print(DocumentJob(window.Document()), Letter(QPageLayout::Portrait));
        FAIL() << "no failure";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(e.Description(), "The file " + pdf.string() + " could not be written");
    }
    // The failed print must not create the missing folder either.
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
