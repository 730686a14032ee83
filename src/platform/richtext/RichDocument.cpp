/*
 * Flattens the plain-value Document into text and merges styled runs. PlainText walks the blocks
 * in order: each paragraph's runs are joined and ended by a newline. Each table row becomes one
 * line, with tabs between its cells and a space between the paragraphs of one cell.
 */
#include "RichDocument.h"

namespace RichText {
namespace {

void AppendParagraphText(const Paragraph& paragraph, std::string& out) {
    for (const Run& run : paragraph.runs) out += run.text;
}

}  // namespace

std::string PlainText(const Document& document) {
    std::string out;
    for (const Block& block : document.blocks) {
        if (const auto* paragraph = std::get_if<Paragraph>(&block)) {
            AppendParagraphText(*paragraph, out);
            out += '\n';
            continue;
        }
        const auto& table = std::get<Table>(block);
        for (const auto& row : table.rows) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                if (c > 0) out += '\t';
                const auto& paragraphs = row[c].paragraphs;
                for (std::size_t p = 0; p < paragraphs.size(); ++p) {
                    if (p > 0) out += ' ';
                    AppendParagraphText(paragraphs[p], out);
                }
            }
            out += '\n';
        }
    }
    return out;
}

// The input runs are moved into a new vector, which then replaces the input. Example: "a" bold, ""
// plain, "b" bold, "c" plain gives "ab" bold and "c" plain, because dropping the empty run makes
// the two bold runs neighbours.
void NormalizeRuns(std::vector<Run>& runs) {
    std::vector<Run> joined;
    for (Run& run : runs) {
        if (run.text.empty()) continue;
        if (!joined.empty() && joined.back().format == run.format) {
            joined.back().text += run.text;
        } else {
            joined.push_back(std::move(run));
        }
    }
    runs = std::move(joined);
}

}  // namespace RichText
