#pragma once

#include "RichTextTarget.h"

#include <cstdint>
#include <string>
#include <vector>

// A calculation's steps for display: a bounded list of text lines, each with
// a style code ("B" boxed heading, "U" underlined heading, "N" plain line,
// "I" decoration of a heading). Init(capacity) makes room for capacity + 1
// lines; further lines are dropped without notice.
class CMemLog {
public:
    void Init(std::int32_t capacity);
    void AddLine(const std::string& text, bool underline, bool boxed);
    void BlankLine();
    // The text of line lineNo (0-based); "" outside 0 ... count - 1.
    std::string GetLine(std::int32_t lineNo) const;
    std::int32_t GetNumLines() const { return m_count; }
    void DebugDump() const {}
    // Writes the lines at the window's cursor: "B" lines bold and underlined,
    // "U" lines italic and underlined, "N" lines plain, "I" lines not at all.
    void DumpRTF(IRichTextTarget& window) const;

private:
    void StoreLine(const std::string& text, const char* style);

    std::int32_t m_capacity = -1;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_styles;
    std::int32_t m_count = 0;
};
