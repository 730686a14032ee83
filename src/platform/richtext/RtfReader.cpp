/*
 * Converts RTF bytes into a Document of paragraphs and tables in one pass, and falls back to
 * line-by-line plain text when the input does not begin with an RTF group. Reader keeps a stack of
 * GroupState copies: '{' pushes a copy of the top, '}' pops it, and control words change the top
 * entry. Text passes through TextChar into the open paragraph, which then moves into a cell, a
 * row, a table or the document's blocks. ReadRtf accepts whatever it can read; ReadWholeRtf reads
 * the same way and then throws if Fault reports that the input was not one complete document.
 */
#include "RtfReader.h"

#include "core/RunTimeError.h"
#include "core/TextEncoding.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace RichText {
namespace {

// Caps on color-table entries, on a cell border's \brdrw width, and on the point size that \fs can
// set.
constexpr int kMaxColors = 1024;
constexpr std::int32_t kMaxBorderWidth = 1440;
constexpr double kMaxPointSize = 1638;

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Returns the value of one hex digit in either case, or -1 so that \' can reject a malformed pair.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Groups whose content is not text of the document.
bool IsSkippedDestination(std::string_view word) {
    // clang-format off
    static constexpr std::string_view kSkipped[] = {
        "fonttbl",  "stylesheet", "info",       "pict",      "object",    "objdata",    "fldinst",
        "header",   "headerl",    "headerr",    "headerf",   "footer",    "footerl",    "footerr",
        "footerf",  "footnote",   "annotation", "atnid",     "atnauthor", "atndate",    "atnref",
        "atnicn",   "xe",         "tc",         "txe",       "rxe",       "bkmkstart",  "bkmkend",
        "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator", "themedata",
        "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "shp", "shpinst", "shppict",
        "nonshppict", "shprslt", "template", "pgdsctbl", "filetbl", "private", "userprops", "docvar",
        "ftnsep",   "ftnsepc",    "ftncn",      "aftnsep",   "aftnsepc",  "aftncn",     "do",
        "pn",       "pntxta",     "pntxtb",     "nesttableprops", "result", "mmathPr", "fldtype",
        "datafield", "formfield", "picprop",    "blipuid",   "wgrffmtfilter", "operator", "comment",
        "author",   "title",      "subject",    "keywords",  "doccomm",   "company",    "category",
        "manager",  "hlinkbase",  "buptim",     "creatim",   "revtim",    "printim"};
    // clang-format on
    return std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped);
}

bool IsUnderlineOn(std::string_view word) {
    // clang-format off
    static constexpr std::string_view kOn[] = {
        "ul",       "uld",      "uldash",     "uldashd",    "uldashdd",   "uldb",     "ulhwave", "ulldash",
        "ulth",     "ulthd",    "ulthdash",   "ulthdashd",  "ulthdashdd", "ulthldash", "ululdbwave",
        "ulw",      "ulwave"};
    // clang-format on
    return std::find(std::begin(kOn), std::end(kOn), word) != std::end(kOn);
}

// Where the current group's content goes: into the document, nowhere, or into the color table's
// component parsing.
enum class Destination { Text, Skip, ColorTable };
enum class BorderSide { None, Top, Bottom, Left, Right };

// Formatting and destination of one group; each '{' copies the enclosing group's state, so a
// change made inside a group ends when it closes.
struct GroupState {
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double pointSize = 0;
    // Index into m_colors; -1, like any index outside the table, gives no color.
    int colorIndex = -1;
    int unicodeSkip = 1;
    Alignment alignment = Alignment::Left;
    bool inTable = false;
    bool pageBreakBefore = false;
};

// Border and shading collected for one cell before its \cellx; right is that \cellx value, in the
// same units as \trleft.
struct CellDef {
    CellBorders borders;
    std::optional<std::uint32_t> shading;
    std::int64_t right = 0;
};

// Components of the color entry being read; -1 marks a component that was never given.
struct ColorEntry {
    int red = -1, green = -1, blue = -1;
};

class Reader {
public:
    explicit Reader(std::string_view input) : m_in(input) {}

    // The bottom state stands for text outside any group, so State() is valid even before the
    // first '{'. The loop stops once the document group closes or the block cap is hit, and Finish
    // still closes whatever is open.
    Document Read() {
        m_states.push_back(GroupState{});  // outside every group
        while (m_pos < m_in.size() && !m_stopped && !m_ended) {
            const char c = m_in[m_pos++];
            if (c == '{') {
                OpenGroup();
            } else if (c == '}') {
                CloseGroup();
            } else if (c == '\\') {
                ControlSequence();
            } else if (m_overflow == 0) {
                TextByte(static_cast<unsigned char>(c));
            }
        }
        Finish();
        return std::move(m_doc);
    }

    // What keeps the text read from being one whole RTF document; empty
    // when nothing does.
    std::string Fault() const {
        if (m_tooDeep) return "its groups are nested too deeply";
        if (m_stopped) return "it holds too many paragraphs";
        if (m_strayBrace) return "a group is closed that was never opened";
        if (!m_ended) return "it ends before its groups are closed";
        if (m_in.substr(m_pos).find_first_not_of(std::string_view(" \t\r\n\0", 5)) != std::string_view::npos) {
            return "there is more after the end of the document";
        }
        return {};
    }

private:
    GroupState& State() { return m_states.back(); }

    // ---- groups

    void OpenGroup() {
        m_skipChars = 0;
        // Past the depth cap nothing is pushed; m_overflow counts the unpushed groups so that
        // their matching '}' bytes are consumed without popping real states.
        if (m_overflow > 0 || static_cast<int>(m_states.size()) > kMaxRtfGroupDepth) {
            ++m_overflow;
            m_tooDeep = true;
            return;
        }
        m_states.push_back(m_states.back());
        m_sawRtfGroup = true;
    }

    void CloseGroup() {
        m_skipChars = 0;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        if (m_states.size() <= 1) {  // a stray brace
            m_strayBrace = true;
            return;
        }
        // A color entry with components but no closing ';' is still added when its group closes.
        if (m_states.back().destination == Destination::ColorTable) EndColorEntry(false);
        // The document group's state is not popped, so Finish still sees its alignment and table
        // flag for the last paragraph.
        if (m_states.size() == 2 && m_sawRtfGroup) {
            // The document group is closed; its state ends the last paragraph
            // and closes a row left open.
            m_ended = true;
            return;
        }
        m_states.pop_back();
    }

    // ---- control words and symbols

    void ControlSequence() {
        // A backslash as the last byte is ignored.
        if (m_pos >= m_in.size()) return;
        const char c = m_in[m_pos];
        if (!IsLetter(c)) {
            ++m_pos;
            ControlSymbol(c);
            return;
        }
        // Letters past the 32nd are consumed but not kept, so an overlong word matches no known
        // word.
        std::string word;
        while (m_pos < m_in.size() && IsLetter(m_in[m_pos])) {
            if (word.size() < 32) word += m_in[m_pos];
            ++m_pos;
        }
        bool hasParam = false;
        std::int64_t param = 0;
        bool negative = false;
        // A '-' counts as a sign only when a digit follows it.
        if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() && IsDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_in.size() && IsDigit(m_in[m_pos])) {
            hasParam = true;
            // Accumulation stops growing once the value reaches 1e11, which keeps it far from
            // int64 overflow; the clamp below then limits it to int32.
            if (param < 100000000000LL) param = param * 10 + (m_in[m_pos] - '0');
            ++m_pos;
        }
        // One space after a control word is its delimiter and is not text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ') ++m_pos;
        if (negative) param = -param;
        param = std::clamp<std::int64_t>(param, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max());
        // Handled before the overflow and skip checks so the binary bytes are never read as RTF.
        // For example, \bin3 followed by three bytes moves past the space and those three bytes,
        // or only to the end of the input if fewer remain.
        if (word == "bin") {
            // Binary data is skipped whatever the group.
            const auto n = static_cast<std::size_t>(std::max<std::int64_t>(0, param));
            m_pos += std::min(n, m_in.size() - m_pos);
            return;
        }
        if (m_overflow > 0) return;
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        ControlWord(word, hasParam, static_cast<std::int32_t>(param));
    }

    void ControlSymbol(char c) {
        if (m_overflow > 0) return;
        // \* marks the group as an optional destination; its content is dropped.
        if (c == '*') {
            State().destination = Destination::Skip;
            return;
        }
        if (c == '\'') {
            int value = -1;
            if (m_pos + 1 < m_in.size()) {
                const int hi = HexValue(m_in[m_pos]);
                const int lo = HexValue(m_in[m_pos + 1]);
                if (hi >= 0 && lo >= 0) {
                    value = hi * 16 + lo;
                    m_pos += 2;
                }
            }
            if (m_skipChars > 0) {
                --m_skipChars;
                return;
            }
            if (State().destination == Destination::ColorTable) return;
            if (value >= 0) TextChar(TextEncoding::Windows1252Char(static_cast<unsigned char>(value)));
            return;
        }
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        switch (c) {
            case '\\':
            case '{':
            case '}':
                TextChar(static_cast<unsigned char>(c));
                break;
            case '~':
                TextChar(0xA0);
                break;
            case '_':
                TextChar('-');
                break;
            case '\r':
            case '\n':
                ParagraphMark();
                break;
            default:
                break;  // optional hyphens, index marks and unknown symbols
        }
    }

    // Order matters here: destinations are decided first, then color components, and only then is
    // anything else applied, and only to Text destinations.
    void ControlWord(const std::string& word, bool hasParam, std::int32_t param) {
        GroupState& s = State();
        if (word == "rtf" || word == "ansi" || word == "ansicpg" || word == "deff") return;
        // A new color table replaces any earlier one; colors are looked up when text or shading is
        // read, so references made before it see the old table.
        if (word == "colortbl") {
            s.destination = Destination::ColorTable;
            m_colors.clear();
            m_color = ColorEntry{};
            return;
        }
        if (IsSkippedDestination(word)) {
            s.destination = Destination::Skip;
            return;
        }
        if (s.destination == Destination::ColorTable) {
            // Inside the color table only \red, \green and \blue are used, each clamped to 0..255.
            const int v = std::clamp(param, 0, 255);
            if (word == "red")
                m_color.red = v;
            else if (word == "green")
                m_color.green = v;
            else if (word == "blue")
                m_color.blue = v;
            return;
        }
        if (s.destination == Destination::Skip) return;

        // A word with no parameter, or a nonzero one, switches on: \b turns bold on and \b0 turns
        // it off.
        const bool on = !hasParam || param != 0;
        // Character formatting.
        if (word == "plain") {
            s.bold = s.italic = s.underline = false;
            s.pointSize = 0;
            s.colorIndex = -1;
        } else if (word == "b") {
            s.bold = on;
        } else if (word == "i") {
            s.italic = on;
        } else if (word == "ulnone") {
            s.underline = false;
        } else if (IsUnderlineOn(word)) {
            s.underline = on;
        } else if (word == "fs") {
            // \fs is given in half points, so \fs24 gives 12 points; zero or negative values leave
            // the size unset.
            s.pointSize = param > 0 ? std::min(param / 2.0, kMaxPointSize) : 0;
        } else if (word == "cf") {
            s.colorIndex = param;
        } else if (word == "uc") {
            s.unicodeSkip = std::clamp(param, 0, 10);
        } else if (word == "u") {
            UnicodeUnit(param);
            m_skipChars = s.unicodeSkip;
        }
        // Paragraph formatting.
        else if (word == "pard") {
            s.alignment = Alignment::Left;
            s.inTable = false;
            s.pageBreakBefore = false;
        } else if (word == "ql") {
            s.alignment = Alignment::Left;
        } else if (word == "qc") {
            s.alignment = Alignment::Center;
        } else if (word == "qr") {
            s.alignment = Alignment::Right;
        } else if (word == "qj") {
            s.alignment = Alignment::Justify;
        } else if (word == "intbl") {
            s.inTable = true;
        } else if (word == "itap") {
            s.inTable = param > 0;
        } else if (word == "pagebb") {
            s.pageBreakBefore = on;
        }
        // Breaks and special characters.
        else if (word == "par" || word == "sect") {
            ParagraphMark();
        } else if (word == "nestcell") {
            ParagraphMark();
        } else if (word == "page") {
            // An empty open paragraph is not ended; the break is then carried by the next
            // paragraph that is taken.
            if (!m_para.runs.empty()) ParagraphMark();
            m_pageBreakPending = true;
        } else if (word == "line") {
            TextChar(0x2028);
        } else if (word == "tab") {
            TextChar('\t');
        } else if (word == "cell") {
            EndCell();
        } else if (word == "row") {
            EndRow();
        } else if (word == "emdash") {
            TextChar(0x2014);
        } else if (word == "endash") {
            TextChar(0x2013);
        } else if (word == "bullet") {
            TextChar(0x2022);
        } else if (word == "lquote") {
            TextChar(0x2018);
        } else if (word == "rquote") {
            TextChar(0x2019);
        } else if (word == "ldblquote") {
            TextChar(0x201C);
        } else if (word == "rdblquote") {
            TextChar(0x201D);
        } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
            TextChar(' ');
        }
        // Table rows and cells.
        else if (word == "trowd") {
            m_rowDefs.clear();
            m_def = CellDef{};
            m_borderSide = BorderSide::None;
            m_rowLeft = 0;
        } else if (word == "trleft") {
            m_rowLeft = param;
        } else if (word == "cellx") {
            m_def.right = param;
            // Cell definitions past the column cap are dropped, but each \cellx still resets the
            // definition being collected.
            if (static_cast<int>(m_rowDefs.size()) < kMaxRtfColumns) m_rowDefs.push_back(m_def);
            m_def = CellDef{};
            m_borderSide = BorderSide::None;
        } else if (word == "clbrdrt") {
            m_borderSide = BorderSide::Top;
        } else if (word == "clbrdrb") {
            m_borderSide = BorderSide::Bottom;
        } else if (word == "clbrdrl") {
            m_borderSide = BorderSide::Left;
        } else if (word == "clbrdrr") {
            m_borderSide = BorderSide::Right;
        } else if (word == "brdrt" || word == "brdrb" || word == "brdrl" || word == "brdrr" || word == "box" ||
                   word == "brdrbtw" || word == "brdrbar" || word == "chbrdr") {
            // Deselecting the side keeps a following \brdrw or line style from changing the cell
            // border that was selected before.
            m_borderSide = BorderSide::None;  // paragraph and character borders are not kept
        } else if (word == "brdrnone") {
            if (std::int32_t* w = BorderWidth()) *w = 0;
            m_borderSide = BorderSide::None;
        } else if (word == "brdrw") {
            if (std::int32_t* w = BorderWidth()) *w = std::clamp<std::int32_t>(param, 0, kMaxBorderWidth);
        } else if (word.rfind("brdr", 0) == 0) {
            if (std::int32_t* w = BorderWidth(); w && *w == 0) *w = 15;  // a line style without a width
        } else if (word == "clcbpat") {
            // The shading is resolved against the color table read so far.
            m_def.shading = ColorAt(param);
        }
    }

    // Returns the width field of the selected side of the cell being defined, or null when no side
    // is selected.
    std::int32_t* BorderWidth() {
        switch (m_borderSide) {
            case BorderSide::Top:
                return &m_def.borders.top;
            case BorderSide::Bottom:
                return &m_def.borders.bottom;
            case BorderSide::Left:
                return &m_def.borders.left;
            case BorderSide::Right:
                return &m_def.borders.right;
            case BorderSide::None:
                break;
        }
        return nullptr;
    }

    // ---- colours

    void EndColorEntry(bool always) {
        const bool defined = m_color.red >= 0 || m_color.green >= 0 || m_color.blue >= 0;
        if (!always && !defined) return;
        // Entries past the cap are dropped, but the components are still reset.
        if (static_cast<int>(m_colors.size()) < kMaxColors) {
            if (defined) {
                m_colors.push_back((static_cast<std::uint32_t>(std::max(0, m_color.red)) << 16) |
                                   (static_cast<std::uint32_t>(std::max(0, m_color.green)) << 8) |
                                   static_cast<std::uint32_t>(std::max(0, m_color.blue)));
            } else {
                m_colors.push_back(std::nullopt);
            }
        }
        m_color = ColorEntry{};
    }

    std::optional<std::uint32_t> ColorAt(std::int32_t index) const {
        if (index < 0 || index >= static_cast<std::int32_t>(m_colors.size())) return std::nullopt;
        return m_colors[static_cast<std::size_t>(index)];
    }

    // ---- text

    void TextByte(unsigned char c) {
        // Raw line breaks and NUL bytes are never text in RTF; only \par and the other marks end
        // paragraphs.
        if (c == '\r' || c == '\n' || c == 0) return;
        if (State().destination == Destination::ColorTable) {
            if (c == ';') EndColorEntry(true);
            return;
        }
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        if (c == '\t') {
            TextChar('\t');
        } else if (c >= 0x20) {
            TextChar(TextEncoding::Windows1252Char(c));
        }
    }

    void UnicodeUnit(std::int32_t param) {
        char32_t unit = static_cast<char32_t>(param < 0 ? param + 0x10000 : param) & 0xFFFF;
        if (param < -32768 || param > 65535) unit = 0xFFFD;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A second high surrogate replaces the first, which is emitted as U+FFFD.
            if (m_highSurrogate) TextChar(0xFFFD);
            m_highSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (m_highSurrogate) {
                const char32_t cp = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
                m_highSurrogate = 0;
                TextChar(cp);
            } else {
                TextChar(0xFFFD);
            }
            return;
        }
        TextChar(unit);
    }

    // Text outside a Text destination is dropped, and so is a pending surrogate that such text
    // would have ended.
    void TextChar(char32_t cp) {
        const GroupState& s = State();
        if (s.destination != Destination::Text) return;
        // A pending high surrogate followed by anything other than a low one becomes U+FFFD first;
        // it is cleared before the recursive call, so the recursion stops after one level.
        if (m_highSurrogate && !(cp >= 0xDC00 && cp <= 0xDFFF)) {
            m_highSurrogate = 0;
            TextChar(0xFFFD);
        }
        CharFormat format;
        format.bold = s.bold;
        format.italic = s.italic;
        format.underline = s.underline;
        format.pointSize = s.pointSize;
        format.color = ColorAt(s.colorIndex);
        // Characters are appended to the last run while the format stays the same, so a new run
        // starts only where formatting changes.
        if (m_para.runs.empty() || !(m_para.runs.back().format == format)) m_para.runs.push_back(Run{{}, format});
        TextEncoding::AppendUtf8(m_para.runs.back().text, cp);
    }

    // ---- paragraphs and tables

    Paragraph TakeParagraph() {
        Paragraph p = std::move(m_para);
        m_para = Paragraph{};
        p.alignment = State().alignment;
        p.pageBreakBefore = State().pageBreakBefore || m_pageBreakPending;
        m_pageBreakPending = false;
        NormalizeRuns(p.runs);
        return p;
    }

    // Every paragraph, cell and padded cell counts toward the block cap; once the cap is passed,
    // m_stopped ends the read loop and blocks nothing more.
    bool CountBlocks(std::size_t n) {
        m_blockCount += n;
        if (m_blockCount > kMaxRtfBlocks) m_stopped = true;
        return !m_stopped;
    }

    void ParagraphMark() {
        if (State().destination != Destination::Text) return;
        if (!CountBlocks(1)) return;
        Paragraph p = TakeParagraph();
        // A paragraph outside the table first closes any pending table, so the table is placed
        // before it in the document.
        if (State().inTable) {
            m_cell.paragraphs.push_back(std::move(p));
        } else {
            FinishTable();
            m_doc.blocks.emplace_back(std::move(p));
        }
    }

    void EndCell() {
        if (State().destination != Destination::Text) return;
        if (!CountBlocks(1)) return;
        m_cell.paragraphs.push_back(TakeParagraph());
        // Cells past the column cap are merged into the last cell, so their text is kept.
        if (static_cast<int>(m_rowCells.size()) < kMaxRtfColumns) {
            m_rowCells.push_back(std::move(m_cell));
        } else {
            auto& last = m_rowCells.back().paragraphs;
            for (auto& p : m_cell.paragraphs) last.push_back(std::move(p));
        }
        m_cell = Cell{};
    }

    void EndRow() {
        if (State().destination != Destination::Text) return;
        // Text or paragraphs not yet closed by \cell become the row's last cell.
        if (!m_para.runs.empty() || !m_cell.paragraphs.empty()) EndCell();
        if (m_stopped) return;
        // A row has as many cells as there are cell definitions or ended cells, whichever is more;
        // padded cells are counted as blocks and get one empty paragraph.
        const std::size_t count = std::max(m_rowCells.size(), m_rowDefs.size());
        if (count == 0) return;
        if (!CountBlocks(count - m_rowCells.size())) return;
        std::vector<Cell> row = std::move(m_rowCells);
        m_rowCells.clear();
        row.resize(count);
        for (std::size_t c = 0; c < count; ++c) {
            if (row[c].paragraphs.empty()) row[c].paragraphs.emplace_back();
            if (c < m_rowDefs.size()) {
                row[c].borders = m_rowDefs[c].borders;
                row[c].shading = m_rowDefs[c].shading;
            }
        }
        // Column widths come from the first row only, as the differences between successive \cellx
        // values starting at \trleft: \trleft100 \cellx1000 \cellx2500 gives widths 900 and 1500.
        // A right edge left of the previous one gives width 0.
        if (m_tableRows.empty()) {
            std::int64_t left = m_rowLeft;
            for (const CellDef& def : m_rowDefs) {
                const std::int64_t width = def.right - left;
                m_firstRowWidths.push_back(static_cast<std::int32_t>(
                    std::clamp<std::int64_t>(width, 0, std::numeric_limits<std::int32_t>::max())));
                left = def.right;
            }
        }
        m_tableRows.push_back(std::move(row));
    }

    // Rows are padded to the widest row, and columns without a first-row width get width 0.
    void FinishTable() {
        if (!m_rowCells.empty() || !m_cell.paragraphs.empty()) EndRow();
        if (m_tableRows.empty()) return;
        Table table;
        std::size_t columns = 0;
        for (const auto& row : m_tableRows) columns = std::max(columns, row.size());
        table.columnWidths = m_firstRowWidths;
        table.columnWidths.resize(columns, 0);
        for (auto& row : m_tableRows) {
            row.resize(columns);
            for (Cell& cell : row) {
                if (cell.paragraphs.empty()) cell.paragraphs.emplace_back();
            }
        }
        table.rows = std::move(m_tableRows);
        m_tableRows.clear();
        m_firstRowWidths.clear();
        m_doc.blocks.emplace_back(std::move(table));
    }

    // Text still open at the end becomes a last cell when inside a table, otherwise a last
    // paragraph. trailingBreak is true only when the input ended right after a paragraph mark and
    // the last block is a paragraph.
    void Finish() {
        const bool openText = !m_para.runs.empty();
        if (State().inTable || !m_cell.paragraphs.empty() || !m_rowCells.empty()) {
            if (openText) {
                m_cell.paragraphs.push_back(TakeParagraph());
            }
            FinishTable();
            m_doc.trailingBreak = false;
            return;
        }
        FinishTable();
        if (openText) {
            m_doc.blocks.emplace_back(TakeParagraph());
            m_doc.trailingBreak = false;
        } else {
            m_doc.trailingBreak = !m_doc.blocks.empty() && std::holds_alternative<Paragraph>(m_doc.blocks.back());
        }
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
    // Reading stopped at the block cap: nothing more is added.
    bool m_stopped = false;
    // The document group was closed: what is open is still finished.
    bool m_ended = false;
    bool m_sawRtfGroup = false;
    bool m_tooDeep = false;
    bool m_strayBrace = false;
    // Number of groups opened past the depth cap that are still open.
    int m_overflow = 0;
    int m_skipChars = 0;
    // High surrogate waiting for its low half; 0 when none is pending.
    char32_t m_highSurrogate = 0;
    // Group states, innermost last; it never becomes empty after Read starts.
    std::vector<GroupState> m_states;

    // Color table in order; nullopt marks an entry that had no components.
    std::vector<std::optional<std::uint32_t>> m_colors;
    ColorEntry m_color;

    Document m_doc;
    Paragraph m_para;
    bool m_pageBreakPending = false;
    std::size_t m_blockCount = 0;

    Cell m_cell;
    std::vector<Cell> m_rowCells;
    std::vector<CellDef> m_rowDefs;
    CellDef m_def;
    BorderSide m_borderSide = BorderSide::None;
    // Left edge of the row from \trleft, the start of the first column's width.
    std::int64_t m_rowLeft = 0;
    // Rows of the table being built, held until a paragraph outside the table or the end of input
    // finishes it.
    std::vector<std::vector<Cell>> m_tableRows;
    std::vector<std::int32_t> m_firstRowWidths;
};

// Leading spaces, tabs and line breaks are allowed before {\rtf.
bool StartsAsRtf(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text.substr(first).starts_with("{\\rtf");
}

// CR, LF and CRLF each end one line and give one paragraph; empty lines give empty paragraphs.
// Control characters other than tab are dropped. For example, a CRLF b LF gives two paragraphs
// with trailingBreak true.
Document ReadPlainText(std::string_view text) {
    Document doc;
    const std::string decoded = TextEncoding::DecodeFileBytes(text);
    std::size_t start = 0;
    auto addParagraph = [&](std::string_view line) {
        Paragraph p;
        std::string clean;
        for (char c : line) {
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') clean += c;
        }
        if (!clean.empty()) p.runs.push_back(Run{clean, {}});
        doc.blocks.emplace_back(std::move(p));
    };
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i] != '\r' && decoded[i] != '\n') continue;
        addParagraph(std::string_view(decoded).substr(start, i - start));
        if (decoded[i] == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n') ++i;
        start = i + 1;
        // At the block cap the rest of the text is not read, and trailingBreak stays false.
        if (doc.blocks.size() >= kMaxRtfBlocks) return doc;
    }
    if (start < decoded.size()) {
        addParagraph(std::string_view(decoded).substr(start));
    } else {
        doc.trailingBreak = !doc.blocks.empty();
    }
    return doc;
}

}  // namespace

// Only the size check throws; anything that does not start as RTF is read as plain text, and RTF
// faults are ignored.
Document ReadRtf(std::string_view rtf) {
    if (rtf.size() > kMaxRtfBytes) {
        throw RunTimeError(
            ErrorNumber::kProgramError, "RichText.ReadRtf",
            "The rich text is too large (more than " + std::to_string(kMaxRtfBytes / (1024 * 1024)) + " MB)");
    }
    if (!StartsAsRtf(rtf)) return ReadPlainText(rtf);
    return Reader(rtf).Read();
}

// Reads exactly as ReadRtf does for RTF, but throws on input that is too large, is not RTF, or
// that Fault reports as incomplete.
Document ReadWholeRtf(std::string_view rtf) {
    auto refuse = [](const std::string& why) {
        throw RunTimeError(ErrorNumber::kProgramError, "RichText.ReadWholeRtf",
                           "The text is not valid rich text: " + why);
    };
    if (rtf.size() > kMaxRtfBytes) {
        refuse("it is larger than " + std::to_string(kMaxRtfBytes / (1024 * 1024)) + " MB");
    }
    if (!StartsAsRtf(rtf)) refuse("it does not begin with {\\rtf");
    Reader reader(rtf);
    Document document = reader.Read();
    if (const std::string fault = reader.Fault(); !fault.empty()) refuse(fault);
    return document;
}

}  // namespace RichText
