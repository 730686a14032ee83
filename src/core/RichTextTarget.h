#pragma once

#include <string_view>

// A rich-text report window as the model writes into it: character styles
// and paragraph alignment at the cursor, and text inserted there ("\r\n"
// starts a paragraph). The rich-text layer implements it over a report
// window; a failure is raised to the caller.
class IRichTextTarget {
public:
    virtual ~IRichTextTarget() = default;
    virtual void SetBold(bool on) = 0;
    virtual void SetItalic(bool on) = 0;
    virtual void SetUnderline(bool on) = 0;
    virtual void LeftAlign() = 0;
    virtual void CenterAlign() = 0;
    virtual void WriteText(std::string_view text) = 0;
};
