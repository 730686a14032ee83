/*
 * Gives report tests a rich-text window of fixed width and ways to read back what was written to
 * it: the snapshot's paragraphs and tables, its plain text, and a cell's text. Every helper takes
 * a fresh Snapshot, so it reflects all output up to the call.
 */
#pragma once

#include "platform/richtext/RichTextWindow.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A report window 10000 twips wide, with the run's log open.
class ReportWindowTest : public testsupport::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        window.SetWidth(10000);
    }

    std::vector<RichText::Paragraph> Paragraphs() const {
        std::vector<RichText::Paragraph> out;
        // Blocks keep their order, and blocks of any other kind are skipped.
        for (const auto& block : window.Snapshot().blocks) {
            if (const auto* p = std::get_if<RichText::Paragraph>(&block)) out.push_back(*p);
        }
        return out;
    }

    std::vector<RichText::Table> Tables() const {
        std::vector<RichText::Table> out;
        for (const auto& block : window.Snapshot().blocks) {
            if (const auto* t = std::get_if<RichText::Table>(&block)) out.push_back(*t);
        }
        return out;
    }

    std::string Text() const { return RichText::PlainText(window.Snapshot()); }

    static std::string CellText(const RichText::Cell& cell) {
        std::string text;
        for (const auto& p : cell.paragraphs) {
            // Runs are joined without separators, so the paragraphs of one cell run together.
            for (const auto& run : p.runs) text += run.text;
        }
        return text;
    }

    RichText::RichTextWindow window;
};
