#include "RichTextWindow.h"

#include "ReportPrinter.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include "core/RunTimeError.h"

#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace RichText {

namespace {

constexpr int kMaxTableRows = 32767;
constexpr int kMaxTableColumns = 63;
constexpr int kMaxPointSize = 1638;
constexpr double kTwipsPerPixel = 15.0;  // 1440 twips per inch, 96 pixels per inch

// Exact widths kept beside Qt's own, which are drawn in pixels.
constexpr int kColumnWidthsProperty = QTextFormat::UserProperty + 1;
constexpr int kBorderLeftProperty = QTextFormat::UserProperty + 2;
constexpr int kBorderRightProperty = QTextFormat::UserProperty + 3;
constexpr int kBorderTopProperty = QTextFormat::UserProperty + 4;
constexpr int kBorderBottomProperty = QTextFormat::UserProperty + 5;
// On a table: the left and right border width of its cells (twips).
constexpr int kVerticalLinesProperty = QTextFormat::UserProperty + 6;

[[noreturn]] void Fail(const char* procedure, const std::string& description) {
    throw RunTimeError(ErrorNumber::kProgramError, std::string("RichTextWindow.") + procedure, description);
}

Qt::Alignment ToQt(Alignment alignment) {
    switch (alignment) {
        case Alignment::Left:
            return Qt::AlignLeft;
        case Alignment::Center:
            return Qt::AlignHCenter;
        case Alignment::Right:
            return Qt::AlignRight;
        case Alignment::Justify:
            return Qt::AlignJustify;
    }
    return Qt::AlignLeft;
}

Alignment FromQt(Qt::Alignment alignment) {
    const auto horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter) return Alignment::Center;
    if (horizontal & Qt::AlignRight) return Alignment::Right;
    if (horizontal & Qt::AlignJustify) return Alignment::Justify;
    return Alignment::Left;
}

std::uint32_t ToRgb(const QColor& color) {
    return (static_cast<std::uint32_t>(color.red()) << 16) | (static_cast<std::uint32_t>(color.green()) << 8) |
           static_cast<std::uint32_t>(color.blue());
}

QColor FromRgb(std::uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

QTextCharFormat ToQt(const CharFormat& format) {
    QTextCharFormat f;
    f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.italic);
    f.setFontUnderline(format.underline);
    if (format.pointSize > 0) f.setFontPointSize(format.pointSize);
    if (format.color) f.setForeground(FromRgb(*format.color));
    return f;
}

CharFormat FromQt(const QTextCharFormat& f) {
    CharFormat format;
    format.bold = f.fontWeight() >= QFont::Bold;
    format.italic = f.fontItalic();
    format.underline = f.fontUnderline();
    if (f.hasProperty(QTextFormat::FontPointSize)) format.pointSize = f.fontPointSize();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
        format.color = ToRgb(f.foreground().color());
    }
    return format;
}

void ApplyBorders(QTextTableCellFormat& f, const CellBorders& b) {
    f.setProperty(kBorderLeftProperty, b.left);
    f.setProperty(kBorderRightProperty, b.right);
    f.setProperty(kBorderTopProperty, b.top);
    f.setProperty(kBorderBottomProperty, b.bottom);
    auto style = [](std::int32_t w) {
        return w > 0 ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None;
    };
    f.setLeftBorder(b.left / kTwipsPerPixel);
    f.setLeftBorderStyle(style(b.left));
    f.setRightBorder(b.right / kTwipsPerPixel);
    f.setRightBorderStyle(style(b.right));
    f.setTopBorder(b.top / kTwipsPerPixel);
    f.setTopBorderStyle(style(b.top));
    f.setBottomBorder(b.bottom / kTwipsPerPixel);
    f.setBottomBorderStyle(style(b.bottom));
    f.setBorderBrush(QBrush(Qt::black));
}

CellBorders BordersOf(const QTextFormat& f) {
    return CellBorders{f.intProperty(kBorderLeftProperty), f.intProperty(kBorderRightProperty),
                       f.intProperty(kBorderTopProperty), f.intProperty(kBorderBottomProperty)};
}

std::optional<std::uint32_t> ShadingOf(const QTextFormat& f) {
    if (!f.hasProperty(QTextFormat::BackgroundBrush) || f.background().style() == Qt::NoBrush) return std::nullopt;
    return ToRgb(f.background().color());
}

QTextTableFormat BaseTableFormat() {
    QTextTableFormat f;
    f.setBorder(0);
    f.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    f.setBorderCollapse(true);
    f.setCellSpacing(0);
    f.setCellPadding(3);
    return f;
}

Paragraph ReadBlock(const QTextBlock& block) {
    Paragraph p;
    const QTextBlockFormat bf = block.blockFormat();
    p.alignment = FromQt(bf.alignment());
    p.pageBreakBefore = (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        QString text = fragment.text();
        text.remove(QChar::ObjectReplacementCharacter);
        p.runs.push_back(Run{text.toStdString(), FromQt(fragment.charFormat())});
    }
    NormalizeRuns(p.runs);
    return p;
}

void AppendFrameParagraphs(QTextFrame* frame, std::vector<Paragraph>& out);

void AppendCellParagraphs(const QTextTableCell& cell, std::vector<Paragraph>& out) {
    for (auto it = cell.begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            AppendFrameParagraphs(child, out);
        } else if (it.currentBlock().isValid()) {
            out.push_back(ReadBlock(it.currentBlock()));
        }
    }
}

// Nested frames and tables give their paragraphs in order.
void AppendFrameParagraphs(QTextFrame* frame, std::vector<Paragraph>& out) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() == r && cell.column() == c) AppendCellParagraphs(cell, out);
            }
        }
        return;
    }
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            AppendFrameParagraphs(child, out);
        } else if (it.currentBlock().isValid()) {
            out.push_back(ReadBlock(it.currentBlock()));
        }
    }
}

}  // namespace

RichTextWindow::RichTextWindow() : m_owned(std::make_unique<QTextDocument>()), m_document(m_owned.get()) { SetUp(); }

RichTextWindow::RichTextWindow(QTextDocument* document) : m_document(document) {
    if (!m_document) {
        m_owned = std::make_unique<QTextDocument>();
        m_document = m_owned.get();
    }
    SetUp();
}

RichTextWindow::~RichTextWindow() {
    if (m_editDepth > 0) QTextCursor(m_document).endEditBlock();
}

void RichTextWindow::SetUp() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    m_document->setDefaultFont(font);
    QTextOption option = m_document->defaultTextOption();
    option.setTabStopDistance(48);  // half an inch
    m_document->setDefaultTextOption(option);
    // A report window is written by the program, never edited: no undo.
    m_document->setUndoRedoEnabled(false);
    m_cursor = QTextCursor(m_document);
    m_cursorTable = -1;
    m_pageLayout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    ResetFormats();
}

void RichTextWindow::ResetFormats() {
    m_charFormat = QTextCharFormat();
    m_charFormat.setFontWeight(QFont::Normal);
    m_charFormat.setFontItalic(false);
    m_charFormat.setFontUnderline(false);
}

void RichTextWindow::SetWidth(std::int32_t twips) {
    if (twips <= 0) Fail("SetWidth", "A window width must be greater than 0");
    m_width = twips;
}

void RichTextWindow::Clear() {
    // The document starts over outside the edit, which then goes on.
    if (m_editDepth > 0) QTextCursor(m_document).endEditBlock();
    m_document->clear();
    m_tables.clear();
    SetUp();
    if (m_editDepth > 0) QTextCursor(m_document).beginEditBlock();
}

void RichTextWindow::BeginEdit() {
    if (m_editDepth++ == 0) QTextCursor(m_document).beginEditBlock();
}

void RichTextWindow::EndEdit() {
    if (m_editDepth == 0) return;
    if (--m_editDepth == 0) QTextCursor(m_document).endEditBlock();
}

void RichTextWindow::FlushEdit() const {
    if (m_editDepth == 0) return;
    QTextCursor cursor(m_document);
    cursor.endEditBlock();
    cursor.beginEditBlock();
}

void RichTextWindow::InsertText(std::string_view text) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QString segment;
    auto flush = [&] {
        if (!segment.isEmpty()) m_cursor.insertText(segment, m_charFormat);
        segment.clear();
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s[i];
        if (ch == u'\r' || ch == u'\n' || ch == QChar::ParagraphSeparator) {
            flush();
            if (ch == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n') ++i;
            QTextBlockFormat bf = m_cursor.blockFormat();
            bf.clearProperty(QTextFormat::PageBreakPolicy);
            m_cursor.insertBlock(bf, m_charFormat);
        } else if (ch.unicode() < 0x20 && ch != u'\t') {
            // other control characters are not text
        } else {
            segment += ch;
        }
    }
    flush();
}

bool RichTextWindow::SetPointSize(int size) {
    if (size < 1 || size > kMaxPointSize) return false;
    m_charFormat.setFontPointSize(size);
    return true;
}

void RichTextWindow::SetCharStyle(CharStyle style, bool on) {
    switch (style) {
        case CharStyle::Bold:
            m_charFormat.setFontWeight(on ? QFont::Bold : QFont::Normal);
            break;
        case CharStyle::Italic:
            m_charFormat.setFontItalic(on);
            break;
        case CharStyle::Underline:
            m_charFormat.setFontUnderline(on);
            break;
    }
}

void RichTextWindow::SetAlignment(Alignment alignment) {
    QTextBlockFormat bf;
    bf.setAlignment(ToQt(alignment));
    m_cursor.mergeBlockFormat(bf);
}

QColor RichTextWindow::TextColor() const {
    if (m_charFormat.hasProperty(QTextFormat::ForegroundBrush)) return m_charFormat.foreground().color();
    return QColor(Qt::black);
}

void RichTextWindow::SetTextColor(const QColor& color) { m_charFormat.setForeground(color); }

QTextTable* RichTextWindow::TableAt(int table) const {
    if (table < 0 || table >= static_cast<int>(m_tables.size()) || m_tables[static_cast<std::size_t>(table)].isNull()) {
        Fail("TableAt", "Table " + std::to_string(table) + " does not exist");
    }
    return m_tables[static_cast<std::size_t>(table)].data();
}

QTextTable* RichTextWindow::TableAtCursor() const {
    if (m_cursorTable < 0) Fail("TableAtCursor", "The cursor is not in a table");
    return TableAt(m_cursorTable);
}

int RichTextWindow::CreateTable(int rows, int cols) {
    if (rows < 1 || rows > kMaxTableRows || cols < 1 || cols > kMaxTableColumns) {
        Fail("CreateTable",
             "A table of " + std::to_string(rows) + " rows and " + std::to_string(cols) + " columns cannot be made");
    }
    QTextTableFormat format = BaseTableFormat();
    std::vector<std::int32_t> widths(static_cast<std::size_t>(cols), static_cast<std::int32_t>(m_width / cols));
    QVariantList list;
    QList<QTextLength> constraints;
    for (const std::int32_t w : widths) {
        list.append(w);
        constraints.append(QTextLength(QTextLength::PercentageLength, 100.0 * w / m_width));
    }
    format.setProperty(kColumnWidthsProperty, list);
    format.setColumnWidthConstraints(constraints);
    QTextTable* table = m_cursor.insertTable(rows, cols, format);
    m_tables.emplace_back(table);
    m_cursorTable = static_cast<int>(m_tables.size()) - 1;
    m_cursorRow = 0;
    m_cursorColumn = 0;
    return m_cursorTable;
}

void RichTextWindow::PosTable(int table, int row, int col, bool atEnd) {
    QTextTable* t = TableAt(table);
    const QTextTableCell cell = t->cellAt(row, col);
    if (!cell.isValid()) {
        Fail("PosTable", "Cell (" + std::to_string(row) + ", " + std::to_string(col) + ") does not exist in table " +
                             std::to_string(table));
    }
    m_cursor = atEnd ? cell.lastCursorPosition() : cell.firstCursorPosition();
    m_cursorTable = table;
    m_cursorRow = row;
    m_cursorColumn = col;
}

namespace {

std::vector<std::int32_t> RawWidths(const QTextTable& table, std::int32_t windowWidth) {
    const QTextTableFormat format = table.format();
    const auto columns = static_cast<std::size_t>(table.columns());
    std::vector<std::int32_t> widths;
    const QVariantList list = format.property(kColumnWidthsProperty).toList();
    if (static_cast<std::size_t>(list.size()) == columns) {
        for (const QVariant& v : list) widths.push_back(v.toInt());
        return widths;
    }
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    for (std::size_t c = 0; c < columns; ++c) {
        std::int32_t w = 0;
        if (c < static_cast<std::size_t>(constraints.size())) {
            const QTextLength& length = constraints[static_cast<qsizetype>(c)];
            if (length.type() == QTextLength::PercentageLength) {
                w = static_cast<std::int32_t>(std::lround(length.rawValue() * windowWidth / 100.0));
            } else if (length.type() == QTextLength::FixedLength) {
                w = static_cast<std::int32_t>(std::lround(length.rawValue() * kTwipsPerPixel));
            }
        }
        widths.push_back(w);
    }
    return widths;
}

void ApplyWidths(QTextTableFormat& format, const std::vector<std::int32_t>& widths, std::int32_t windowWidth) {
    QVariantList list;
    QList<QTextLength> constraints;
    for (const std::int32_t w : widths) {
        list.append(w);
        constraints.append(w > 0 ? QTextLength(QTextLength::PercentageLength, 100.0 * w / windowWidth) : QTextLength());
    }
    format.setProperty(kColumnWidthsProperty, list);
    format.setColumnWidthConstraints(constraints);
}

}  // namespace

void RichTextWindow::SetColumnWidth(std::int32_t width) {
    if (width < 0) Fail("SetColumnWidth", "A column width cannot be negative");
    QTextTable* table = TableAtCursor();
    const int column = m_cursorColumn;
    std::vector<std::int32_t> widths = RawWidths(*table, m_width);
    widths[static_cast<std::size_t>(column)] = width;
    QTextTableFormat format = table->format();
    ApplyWidths(format, widths, m_width);
    table->setFormat(format);
}

std::vector<std::int32_t> RichTextWindow::ColumnWidths(int table) const { return RawWidths(*TableAt(table), m_width); }

void RichTextWindow::ForEachScopedCell(CellScope scope, const std::function<void(QTextTableCellFormat&)>& change) {
    QTextTable* table = TableAtCursor();
    auto apply = [&](QTextTableCell cell) {
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        change(format);
        cell.setFormat(format);
    };
    if (scope == CellScope::Cell) {
        apply(table->cellAt(m_cursorRow, m_cursorColumn));
        return;
    }
    // The window's tables have no merged cells.
    for (int c = 0; c < table->columns(); ++c) apply(table->cellAt(m_cursorRow, c));
}

void RichTextWindow::SetCellBorders(CellScope scope, const CellBorders& borders) {
    for (const std::int32_t w : {borders.left, borders.right, borders.top, borders.bottom}) {
        if (w < 0) Fail("SetCellBorders", "A border width cannot be negative");
    }
    ForEachScopedCell(scope, [&](QTextTableCellFormat& f) { ApplyBorders(f, borders); });
}

CellBorders RichTextWindow::GetCellBorders() const {
    const QTextTable* table = TableAtCursor();
    return BordersOf(table->cellAt(m_cursorRow, m_cursorColumn).format());
}

void RichTextWindow::SetCellShading(CellScope scope, const QColor& color) {
    ForEachScopedCell(scope, [&](QTextTableCellFormat& f) { f.setBackground(color); });
}

std::optional<QColor> RichTextWindow::GetCellShading() const {
    const QTextTable* table = TableAtCursor();
    const auto rgb = ShadingOf(table->cellAt(m_cursorRow, m_cursorColumn).format());
    if (!rgb) return std::nullopt;
    return FromRgb(*rgb);
}

void RichTextWindow::AppendTableRows(int count) {
    QTextTable* table = TableAtCursor();
    if (count < 0 || count > kMaxTableRows - table->rows()) {
        Fail("AppendTableRows",
             "A table cannot have " + std::to_string(table->rows() + static_cast<long>(count)) + " rows");
    }
    const int first = table->rows();
    table->appendRows(count);
    // New cells start plain but for the table's vertical lines.
    QTextTableCellFormat plain;
    const QTextTableFormat tableFormat = table->format();
    if (tableFormat.hasProperty(kVerticalLinesProperty)) {
        const std::int32_t width = tableFormat.intProperty(kVerticalLinesProperty);
        ApplyBorders(plain, {width, width, 0, 0});
    }
    for (int r = first; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) table->cellAt(r, c).setFormat(plain);
    }
}

void RichTextWindow::SetTableVerticalLines(int table, std::int32_t width) {
    if (width < 0) Fail("SetTableVerticalLines", "A border width cannot be negative");
    QTextTable* t = TableAt(table);
    QTextTableFormat format = t->format();
    format.setProperty(kVerticalLinesProperty, width);
    t->setFormat(format);
    for (int r = 0; r < t->rows(); ++r) {
        for (int c = 0; c < t->columns(); ++c) {
            QTextTableCell cell = t->cellAt(r, c);
            QTextTableCellFormat cf = cell.format().toTableCellFormat();
            CellBorders borders = BordersOf(cf);
            borders.left = width;
            borders.right = width;
            ApplyBorders(cf, borders);
            cell.setFormat(cf);
        }
    }
}

void RichTextWindow::PageBreak() {
    QTextBlockFormat bf = m_cursor.blockFormat();
    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.insertBlock(bf, m_charFormat);
}

void RichTextWindow::CursorToTop() {
    m_cursor.movePosition(QTextCursor::Start);
    m_cursorTable = -1;
}

void RichTextWindow::CursorAfterTable(int table) {
    TableAt(table);
    m_cursor.movePosition(QTextCursor::End);
    m_cursorTable = -1;
}

void RichTextWindow::InsertParagraphRuns(const Paragraph& paragraph) {
    QTextBlockFormat bf = m_cursor.blockFormat();
    bf.setAlignment(ToQt(paragraph.alignment));
    if (paragraph.pageBreakBefore) bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    m_cursor.setBlockFormat(bf);
    for (const Run& run : paragraph.runs) {
        m_cursor.insertText(QString::fromStdString(run.text), ToQt(run.format));
    }
}

void RichTextWindow::InsertTable(const Table& table) {
    std::size_t columns = table.columnWidths.size();
    for (const auto& row : table.rows) columns = std::max(columns, row.size());
    if (table.rows.empty() || columns == 0) return;
    const int rows = std::min<int>(static_cast<int>(table.rows.size()), kMaxTableRows);
    const int cols = std::min<int>(static_cast<int>(columns), kMaxTableColumns);

    QTextTableFormat format = BaseTableFormat();
    std::vector<std::int32_t> widths(table.columnWidths.begin(), table.columnWidths.end());
    widths.resize(static_cast<std::size_t>(cols), 0);
    ApplyWidths(format, widths, m_width);
    QTextTable* t = m_cursor.insertTable(rows, cols, format);
    m_tables.emplace_back(t);

    for (int r = 0; r < rows; ++r) {
        const auto& row = table.rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < cols && c < static_cast<int>(row.size()); ++c) {
            const Cell& cell = row[static_cast<std::size_t>(c)];
            QTextTableCell qcell = t->cellAt(r, c);
            QTextTableCellFormat cf = qcell.format().toTableCellFormat();
            ApplyBorders(cf, cell.borders);
            if (cell.shading) cf.setBackground(FromRgb(*cell.shading));
            qcell.setFormat(cf);
            m_cursor = qcell.firstCursorPosition();
            for (std::size_t p = 0; p < cell.paragraphs.size(); ++p) {
                if (p > 0) m_cursor.insertBlock(QTextBlockFormat(), m_charFormat);
                InsertParagraphRuns(cell.paragraphs[p]);
            }
        }
    }
    m_cursor.setPosition(t->lastPosition() + 1);
    m_cursorTable = -1;
}

void RichTextWindow::Insert(const RichText::Document& document) {
    const auto& blocks = document.blocks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (const auto* paragraph = std::get_if<Paragraph>(&blocks[i])) {
            InsertParagraphRuns(*paragraph);
            const bool last = i + 1 == blocks.size();
            const bool nextIsParagraph = !last && std::holds_alternative<Paragraph>(blocks[i + 1]);
            if (nextIsParagraph || (last && document.trailingBreak)) {
                QTextBlockFormat bf = m_cursor.blockFormat();
                bf.clearProperty(QTextFormat::PageBreakPolicy);
                m_cursor.insertBlock(bf, m_charFormat);
            }
        } else {
            InsertTable(std::get<Table>(blocks[i]));
        }
    }
}

void RichTextWindow::InsertRtf(std::string_view rtf) { Insert(RichText::ReadRtf(rtf)); }

void RichTextWindow::SetCursorPosition(int position) {
    const int end = std::max(0, m_document->characterCount() - 1);
    m_cursor.setPosition(std::clamp(position, 0, end));
}

void RichTextWindow::InsertRtfFile(const std::filesystem::path& path, bool wholeDocumentOnly) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        RaiseRuntimeFailure(ErrorNumber::kFileNotFound, "RichTextWindow.InsertRtfFile");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) RaiseRuntimeFailure(ErrorNumber::kPathFileAccessError, "RichTextWindow.InsertRtfFile");
    if (size > kMaxRtfBytes) Fail("InsertRtfFile", "The file " + path.string() + " is too large");
    std::ifstream in(path, std::ios::binary);
    if (!in) RaiseRuntimeFailure(ErrorNumber::kPathFileAccessError, "RichTextWindow.InsertRtfFile");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (wholeDocumentOnly) {
        Insert(RichText::ReadWholeRtf(bytes.str()));
    } else {
        InsertRtf(bytes.str());
    }
}

RichText::Document RichTextWindow::Snapshot() const {
    FlushEdit();
    RichText::Document document;
    QTextFrame* root = m_document->rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                Table t;
                t.columnWidths = RawWidths(*table, m_width);
                for (int r = 0; r < table->rows(); ++r) {
                    std::vector<Cell> row;
                    for (int c = 0; c < table->columns(); ++c) {
                        Cell cell;
                        const QTextTableCell qcell = table->cellAt(r, c);
                        if (qcell.row() == r && qcell.column() == c) {
                            AppendCellParagraphs(qcell, cell.paragraphs);
                            const QTextFormat f = qcell.format();
                            cell.borders = BordersOf(f);
                            cell.shading = ShadingOf(f);
                        }
                        if (cell.paragraphs.empty()) cell.paragraphs.emplace_back();
                        row.push_back(std::move(cell));
                    }
                    t.rows.push_back(std::move(row));
                }
                document.blocks.emplace_back(std::move(t));
            } else {
                std::vector<Paragraph> paragraphs;
                AppendFrameParagraphs(child, paragraphs);
                for (auto& p : paragraphs) document.blocks.emplace_back(std::move(p));
            }
        } else if (it.currentBlock().isValid()) {
            document.blocks.emplace_back(ReadBlock(it.currentBlock()));
        }
    }
    // The empty paragraph before a table at the start of the document and the
    // one that ends every document are implied.
    if (document.blocks.size() >= 2 && std::holds_alternative<Table>(document.blocks[1])) {
        if (const auto* first = std::get_if<Paragraph>(&document.blocks.front());
            first && first->runs.empty() && !first->pageBreakBefore) {
            document.blocks.erase(document.blocks.begin());
        }
    }
    if (!document.blocks.empty()) {
        if (const auto* last = std::get_if<Paragraph>(&document.blocks.back());
            last && last->runs.empty() && !last->pageBreakBefore) {
            document.blocks.pop_back();
            document.trailingBreak =
                !document.blocks.empty() && std::holds_alternative<Paragraph>(document.blocks.back());
        }
    }
    return document;
}

std::string RichTextWindow::ReadRtf() const { return WriteRtf(Snapshot()); }

void RichTextWindow::Print(QPageLayout::Orientation orientation) {
    FlushEdit();
    m_pageLayout.setOrientation(orientation);
    ReportPrinting::Current().PrintDocument(*m_document, m_pageLayout);
}

}  // namespace RichText
