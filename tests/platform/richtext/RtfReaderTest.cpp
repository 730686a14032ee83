/*
 * Feeds malformed, oversized and foreign RTF to the reader and checks the plain text or the
 * Document structure that results. Hostile input inserted into the window must never throw and
 * never leave a log message pending; only the text that survives the reader's limits is kept.
 * Other tests trace tables, borders, shading, page breaks and code-page bytes through ReadRtf, and
 * check that WriteRtf output reads back equal. ReadWholeRtf is the strict path: it returns what
 * ReadRtf returns for one whole document and throws RunTimeError naming the reason otherwise.
 */
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "support/ReportWindowTest.h"

using namespace Globals;

namespace {

// Builds the long inputs, such as 100000 opening braces, without writing them out.
std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

struct HostileCase {
    const char* name;
    std::string rtf;
    std::string text;  // the plain text the window holds afterwards
};

void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileRtfTest : public ReportWindowTest, public ::testing::WithParamInterface<HostileCase> {};

// InsertRtf must recover from each input instead of throwing, so only the resulting text and the
// log are checked.
TEST_P(HostileRtfTest, InsertsItsPlainTextOrNothing) {
    const HostileCase& c = GetParam();
    window.InsertRtf(c.rtf);
    EXPECT_EQ(Text(), c.text);
    EXPECT_FALSE(g_logFile.IsMessagePending());
}

INSTANTIATE_TEST_SUITE_P(
    RtfReader, HostileRtfTest,
    ::testing::Values(
        HostileCase{"UnclosedGroups", "{\\rtf1 Hello {\\b world", "Hello world\n"},
        HostileCase{"ExtraClosingBraces", "{\\rtf1 Hello}}} trailing", "Hello\n"},
        HostileCase{"DeeplyNestedGroups", "{\\rtf1 A" + Repeat("{", 100000) + "deep" + Repeat("}", 100000) + " B}",
                    "A B\n"},
        HostileCase{"DeeplyNestedUnclosed", "{\\rtf1 A" + Repeat("{\\b ", 100000) + "x", "A\n"},
        HostileCase{"EmbeddedObject",
                    "{\\rtf1 Before {\\object\\objemb{\\*\\objclass Package}{\\*\\objdata 0105000002}"
                    "{\\result Shown}} After}",
                    "Before  After\n"},
        HostileCase{"FieldInstruction",
                    "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://example.invalid/x\"}{\\fldrslt Click}} here}",
                    "Click here\n"},
        HostileCase{"IncludePictureField",
                    "{\\rtf1 {\\field{\\fldinst INCLUDEPICTURE \"file:///etc/passwd\"}{\\fldrslt }}ok}", "ok\n"},
        HostileCase{"Picture", "{\\rtf1 A{\\pict\\pngblip 89504e470d0a1a0a}B}", "AB\n"},
        HostileCase{"BinaryDataWithBraces", "{\\rtf1 A{\\bin5 }}}{{}B}", "AB\n"},
        HostileCase{"BinaryLengthBeyondTheEnd", "{\\rtf1 A\\bin99999999999 xyz", "A\n"},
        HostileCase{"TruncatedControlWord", "{\\rtf1 A\\", "A\n"},
        HostileCase{"BadHexEscape", "{\\rtf1 A\\'zzB}", "AzzB\n"},
        HostileCase{"HugeNumbers", "{\\rtf1\\fs99999999999 A\\b-99999999999 B\\cf4000000000 C}", "ABC\n"},
        HostileCase{"CellsWithoutARow", "{\\rtf1 x\\cell y\\row z}", "x\ty\nz\n"},
        HostileCase{"TooManyCells",
                    "{\\rtf1\\trowd" + Repeat("\\cellx100", 100) + Repeat("\\intbl c\\cell", 100) + "\\row}",
                    Repeat("c\t", 62) + Repeat("c ", 37) + "c\n"},
        HostileCase{"UnicodeAndCodePage", "{\\rtf1\\ansi caf\\'e9 \\u8364? \\u-10179?\\u-8704?}",
                    "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\n"},
        HostileCase{"LoneSurrogate", "{\\rtf1 \\u-10179?x}", "\xEF\xBF\xBDx\n"},
        HostileCase{"ControlCharacters", std::string("{\\rtf1 A\0\x01\x1f B}", 14), "A B\n"},
        HostileCase{"NotRtfAtAll", "Plain {text} \\ with braces\r\nsecond line",
                    "Plain {text} \\ with braces\nsecond line\n"},
        HostileCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportWindowTest, EndlessParagraphsStopAtTheCap) {
    // 500 paragraph marks beyond the cap are given, to show the excess is cut rather than
    // inserted.
    window.InsertRtf("{\\rtf1 " + Repeat("p\\par ", RichText::kMaxRtfBlocks + 500) + "}");
    // The window's block count comes to the cap plus one, not the cap plus 500.
    EXPECT_EQ(window.Document().blockCount(), static_cast<int>(RichText::kMaxRtfBlocks) + 1);
    EXPECT_FALSE(g_logFile.IsMessagePending());
}

// A last row without its row mark is closed with its cells when the
// document ends, whether the RTF is written into the window or inserted from
// a file.
TEST_F(ReportWindowTest, OpenLastTableRowIsClosedWithItsCells) {
    struct OpenRowCase {
        const char* rtf;
        std::vector<std::vector<std::string>> rows;
    };
    // Each case ends inside a row with no closing \row; the second starts with a stray \row before
    // any cell.
    const std::vector<OpenRowCase> cases = {
        {"{\\rtf1 \\intbl a\\cell\\row\\intbl x\\cell}", {{"a"}, {"x"}}},
        {"{\\rtf1 \\row\\intbl x\\cell}", {{"x"}}},
        {"{\\rtf1 \\intbl a\\cell b\\cell\\row\\intbl x\\cell y}", {{"a", "b"}, {"x", "y"}}},
    };
    // Collects the text of every cell of every table block, skipping paragraphs, so the three read
    // paths compare alike.
    const auto rowsOf = [](const RichText::Document& doc) {
        std::vector<std::vector<std::string>> rows;
        for (const auto& block : doc.blocks) {
            const auto* table = std::get_if<RichText::Table>(&block);
            if (table == nullptr) continue;
            for (const auto& row : table->rows) {
                rows.emplace_back();
                for (const auto& cell : row) rows.back().push_back(CellText(cell));
            }
        }
        return rows;
    };
    const std::string path = m_dir.File("open_row.rtf");
    // The same RTF goes through ReadRtf, a window's InsertRtf and InsertRtfFile, and all three
    // must give the same rows.
    for (const OpenRowCase& c : cases) {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(rowsOf(RichText::ReadRtf(c.rtf)), c.rows);

        RichText::RichTextWindow written;
        written.SetWidth(10000);
        written.InsertRtf(c.rtf);
        EXPECT_EQ(rowsOf(written.Snapshot()), c.rows);

        testsupport::WriteFileBytes(path, c.rtf);
        RichText::RichTextWindow inserted;
        inserted.SetWidth(10000);
        inserted.InsertRtfFile(path);
        EXPECT_EQ(rowsOf(inserted.Snapshot()), c.rows);
    }
    EXPECT_FALSE(g_logFile.IsMessagePending());
}

// ---- the reader on RTF written elsewhere

TEST(RtfReader, ReadsTablesWithBordersShadingAndWidths) {
    // Color 1 is the grey used for shading and color 2 the red; \trleft-108 shifts the row's left
    // edge before the first cell.
    const std::string rtf =
        "{\\rtf1\\ansi{\\colortbl;\\red230\\green230\\blue230;\\red255\\green0\\blue0;}"
        "\\pard\\qc{\\b\\fs28 Title}\\par"
        "\\trowd\\trgaph108\\trleft-108"
        "\\clbrdrt\\brdrw12\\brdrs\\clbrdrb\\brdrs\\brdrw12\\clcbpat1\\cellx2000"
        "\\clbrdrl\\brdrs\\clcbpat1\\cellx5000"
        "\\pard\\intbl A1\\cell\\pard\\intbl{\\cf2 B1}\\par second\\cell\\row"
        "\\trowd\\cellx2000\\cellx5000\\intbl A2\\cell B2\\cell\\row"
        "\\pard After}";
    const RichText::Document doc = RichText::ReadRtf(rtf);
    ASSERT_EQ(doc.blocks.size(), 3u);
    const auto& title = std::get<RichText::Paragraph>(doc.blocks[0]);
    EXPECT_EQ(title.alignment, RichText::Alignment::Center);
    EXPECT_TRUE(title.runs.at(0).format.bold);
    EXPECT_EQ(title.runs.at(0).format.pointSize, 14);

    const auto& table = std::get<RichText::Table>(doc.blocks[1]);
    // The first width runs from \trleft to \cellx2000: 2000 - (-108) = 2108; the second is 5000 -
    // 2000 = 3000.
    EXPECT_EQ(table.columnWidths, (std::vector<std::int32_t>{2108, 3000}));
    ASSERT_EQ(table.rows.size(), 2u);
    // The border order is left, right, top, bottom: the top and bottom rules of width 12 fill the
    // last two places.
    EXPECT_EQ(table.rows[0][0].borders, (RichText::CellBorders{0, 0, 12, 12}));
    EXPECT_EQ(table.rows[0][0].shading, 0xE6E6E6u);
    // A border given with no \brdrw width comes out as 15.
    EXPECT_EQ(table.rows[0][1].borders, (RichText::CellBorders{15, 0, 0, 0}));
    ASSERT_EQ(table.rows[0][1].paragraphs.size(), 2u);
    EXPECT_EQ(table.rows[0][1].paragraphs[0].runs.at(0).format.color, 0xFF0000u);
    EXPECT_EQ(table.rows[1][1].paragraphs.at(0).runs.at(0).text, "B2");

    // Cells are joined by tabs, and a cell's two paragraphs by a space.
    EXPECT_EQ(RichText::PlainText(doc), "Title\nA1\tB1 second\nA2\tB2\nAfter\n");
    // The document ends with "After" and no \par, so there is no trailing paragraph mark.
    EXPECT_FALSE(doc.trailingBreak);
}

TEST(RtfReader, PageBreaksAndParagraphMarks) {
    const auto doc = RichText::ReadRtf("{\\rtf1 one\\par\\page two\\par\\pard\\pagebb three\\par}");
    ASSERT_EQ(doc.blocks.size(), 3u);
    EXPECT_FALSE(std::get<RichText::Paragraph>(doc.blocks[0]).pageBreakBefore);
    // \page after the first \par puts the page break before the next paragraph; \pagebb sets it on
    // the third directly.
    EXPECT_TRUE(std::get<RichText::Paragraph>(doc.blocks[1]).pageBreakBefore);
    EXPECT_TRUE(std::get<RichText::Paragraph>(doc.blocks[2]).pageBreakBefore);
    EXPECT_TRUE(doc.trailingBreak);
}

TEST(RtfWriter, UnassignedWindows1252BytesFollowTheTextFileRule) {
    // The controls of the five unassigned byte values are those bytes, as in
    // text files.
    const auto doc = RichText::ReadRtf("{\\rtf1 a\\'81\\'8d\\'8f\\'90\\'9dz}");
    ASSERT_EQ(doc.blocks.size(), 1u);
    const auto& runs = std::get<RichText::Paragraph>(doc.blocks[0]).runs;
    ASSERT_EQ(runs.size(), 1u);
    // Each byte becomes the code point of the same value, two bytes in UTF-8 starting with C2.
    EXPECT_EQ(runs[0].text, "a\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9Dz");
    const std::string rtf = RichText::WriteRtf(doc);
    EXPECT_NE(rtf.find("a\\'81\\'8d\\'8f\\'90\\'9dz"), std::string::npos) << rtf;
    EXPECT_EQ(RichText::ReadRtf(rtf), doc);
}

TEST(RtfWriter, WrittenTextReadsBackUnchanged) {
    RichText::Document doc;
    RichText::Paragraph p;
    p.alignment = RichText::Alignment::Right;
    RichText::CharFormat bold;
    bold.bold = true;
    bold.pointSize = 10.5;
    bold.color = 0x123456;
    // The runs hold every character RTF must escape: tab, braces, backslash, text beyond ASCII, a
    // character above U+FFFF and a line separator.
    p.runs = {{"Tab\there {braces} \\ back", {}},
              {"caf\xC3\xA9 \xE2\x80\x94 \xE2\x82\xAC \xE2\x98\x83 \xF0\x9F\x98\x80", bold},
              {"line\xE2\x80\xA8"
               "break",
               {}}};
    doc.blocks.emplace_back(p);
    doc.trailingBreak = true;

    const std::string rtf = RichText::WriteRtf(doc);
    // Everything beyond ASCII must be escaped, so each byte of the output is below 0x80.
    for (const unsigned char c : rtf) ASSERT_LT(c, 0x80) << "RTF is 7-bit text";
    EXPECT_EQ(RichText::ReadRtf(rtf), doc);
}

}  // namespace

namespace {

// A file the user chose is taken only as one whole RTF document.
TEST(RtfReader, WholeRtfRefusesWhatIsNotOneWholeDocument) {
    struct Case {
        std::string rtf;
        std::string why;  // empty: accepted
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi {\\b bold} plain\\par}\r\n", ""},
        {std::string("{\\rtf1 a}\0", 10), ""},
        {"plain words", "it does not begin with {\\rtf"},
        {"{\\rtf1 {\\b open", "it ends before its groups are closed"},
        {"{\\rtf1 a}}", "there is more after the end of the document"},
        {"{\\rtf1 " + Repeat("{", 150) + Repeat("}", 151), "its groups are nested too deeply"},
        {"{\\rtf1 " + Repeat("x\\par ", RichText::kMaxRtfBlocks + 1) + "}", "it holds too many paragraphs"},
    };
    for (const Case& c : cases) {
        if (c.why.empty()) {
            // An accepted input must read exactly as the lenient reader reads it.
            EXPECT_EQ(RichText::ReadWholeRtf(c.rtf), RichText::ReadRtf(c.rtf)) << c.rtf;
            continue;
        }
        try {
            RichText::ReadWholeRtf(c.rtf);
            ADD_FAILURE() << "accepted " << c.rtf.substr(0, 40);
        } catch (const RunTimeError& error) {
            EXPECT_EQ(error.Description(), "The text is not valid rich text: " + c.why);
        }
    }
}

}  // namespace
