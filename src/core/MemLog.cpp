/*
 * Collects a calculation's display lines, each with a style code, and writes them to a rich-text
 * target. Init must run first: the capacity starts at -1, so every line before it is dropped.
 * Headings add decoration lines marked "I", which count toward the capacity but are skipped when
 * writing.
 */
#include "MemLog.h"

#include "Lists.h"
#include "LogFile.h"
#include "RunTimeError.h"
#include "TextEncoding.h"

#include <algorithm>
#include <limits>

void CMemLog::Init(std::int32_t capacity) {
    try {
        if (capacity < 0) RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "CMemLog.Init");
        m_lines.clear();
        m_styles.clear();
        m_count = 0;
        m_capacity = capacity;
    } catch (...) {
        Rethrow("CMemLog.Init", "Failed initializing memory log", {"capacity", capacity});
    }
}

void CMemLog::StoreLine(const std::string& text, const char* style) {
    // A line is stored while the count is at most the capacity, so Init(3) keeps four lines, 0 ...
    // 3.
    if (m_count > m_capacity) return;
    m_lines.push_back(text);
    m_styles.emplace_back(style);
    ++m_count;
}

void CMemLog::AddLine(const std::string& text, bool underline, bool boxed) {
    // Clamping one below the largest int32 keeps length + 1 in range for the star lines.
    const auto length = static_cast<std::int32_t>(
        std::min<std::size_t>(TextEncoding::CharCount(text), std::numeric_limits<std::int32_t>::max() - 1));
    // A boxed "Total" (5 characters) gives "******", "Total", "******"; with underline as well, a
    // "-----" line sits between the text and the lower stars.
    if (boxed) StoreLine(Globals::PadTextWithChar("", length + 1, "*"), "I");
    StoreLine(text, boxed ? "B" : underline ? "U" : "N");
    if (underline) StoreLine(Globals::PadTextWithChar("", length, "-"), "I");
    if (boxed) StoreLine(Globals::PadTextWithChar("", length + 1, "*"), "I");
}

void CMemLog::BlankLine() { StoreLine("", "N"); }

std::string CMemLog::GetLine(std::int32_t lineNo) const {
    if (lineNo < 0 || lineNo >= m_count) return "";
    return m_lines[static_cast<std::size_t>(lineNo)];
}

void CMemLog::DumpRTF(IRichTextTarget& window) const {
    try {
        for (std::size_t i = 0; i < static_cast<std::size_t>(m_count); ++i) {
            const std::string& style = m_styles[i];
            if (style == "I") continue;
            if (style == "B") {
                window.SetBold(true);
                window.SetUnderline(true);
            } else if (style == "U") {
                window.SetItalic(true);
                window.SetUnderline(true);
            }
            window.WriteText(m_lines[i] + "\r\n");
            // Formatting is reset after every line, so a heading's style never runs into the next
            // line.
            window.SetBold(false);
            window.SetItalic(false);
            window.SetUnderline(false);
        }
    } catch (...) {
        Rethrow("CMemLog.DumpRTF", "Failed displaying a memory log in RTF format");
    }
}
