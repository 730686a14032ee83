/*
 * Orders names so that digit runs compare by value. Each name is cut into alternating runs of
 * digits and of other characters, and runs are compared pairwise until one differs. A numeric run
 * sorts before a text run, numeric runs compare as numbers and text runs byte by byte, so upper
 * case precedes lower case. Tract:field names are split at the colon and ordered by tract, then by
 * field. Each public function traps its failures and rethrows them under its own name.
 */
#include "NaturalOrder.h"

#include "Lists.h"
#include "LogFile.h"
#include "RunTimeError.h"
#include "SharedState.h"

#include <limits>

namespace Globals {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNumericChunk(std::string_view chunk) { return !chunk.empty() && IsDigit(chunk.front()); }

// Accumulating in 64 bits lets the check catch a run above the largest int32 before the cast, and
// the failure is reported under CompareChunks' name. Leading zeros add nothing, so "007" and "7"
// compare equal.
std::int32_t ChunkValue(std::string_view chunk) {
    std::int64_t value = 0;
    for (char c : chunk) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) {
            RaiseRuntimeFailure(ErrorNumber::kOverflow, "Globals.CompareChunks");
        }
    }
    return static_cast<std::int32_t>(value);
}

// Empty text counts as blank too, since it holds no character other than a space.
bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// The chunks of a name as views into it.
void ChunkViews(std::string_view text, std::vector<std::string_view>& chunks) {
    chunks.clear();
    if (IsBlank(text)) return;
    std::size_t start = 0;
    // A new run starts wherever digit and non-digit meet: "Field 10a" gives "Field ", "10" and
    // "a".
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (IsDigit(text[i]) != IsDigit(text[start])) {
            chunks.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    chunks.push_back(text.substr(start));
}

std::int16_t CompareChunkViews(std::string_view chunk1, std::string_view chunk2) {
    const bool numeric1 = IsNumericChunk(chunk1);
    const bool numeric2 = IsNumericChunk(chunk2);
    if (numeric1 && !numeric2) return -1;
    if (!numeric1 && numeric2) return 1;
    if (numeric1) {
        const std::int32_t v1 = ChunkValue(chunk1);
        const std::int32_t v2 = ChunkValue(chunk2);
        return v1 < v2 ? -1 : (v1 > v2 ? 1 : 0);
    }
    const int c = chunk1.compare(chunk2);  // byte order is code order
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

void Chunkify(std::string_view text, std::vector<std::string>& chunks, std::int32_t& numChunks) {
    try {
        std::vector<std::string_view> views;
        ChunkViews(text, views);
        chunks.assign(views.begin(), views.end());
        numChunks = static_cast<std::int32_t>(chunks.size());
    } catch (...) {
        Rethrow("Globals.Chunkify", "", {"text", text});
    }
}

std::int16_t CompareChunks(std::string_view chunk1, std::string_view chunk2) {
    try {
        return CompareChunkViews(chunk1, chunk2);
    } catch (...) {
        Rethrow("Globals.CompareChunks", "", {"chunk1", chunk1, "chunk2", chunk2});
    }
}

std::int32_t MaxOfTwoLongs(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

std::int16_t NaturalCompare(std::string_view str1, std::string_view str2) {
    try {
        // Names are compared often while lists are kept in order: chunk into
        // views, no copies.
        thread_local std::vector<std::string_view> chunks1;
        thread_local std::vector<std::string_view> chunks2;
        // The vectors are reused across one thread's calls; their views point into str1 and str2
        // and are valid only during this call.
        ChunkViews(str1, chunks1);
        ChunkViews(str2, chunks2);
        const std::size_t n = static_cast<std::size_t>(
            MaxOfTwoLongs(static_cast<std::int32_t>(chunks1.size()), static_cast<std::int32_t>(chunks2.size())));
        for (std::size_t i = 0; i < n; ++i) {
            // A shorter name's missing runs compare as empty text: a numeric run sorts before it
            // and a text run after it, so "A1" precedes "A1B".
            const std::string_view c1 = i < chunks1.size() ? chunks1[i] : std::string_view{};
            const std::string_view c2 = i < chunks2.size() ? chunks2[i] : std::string_view{};
            // "Field 2" against "Field 10": the runs "Field " match, then 2 < 10 gives -1.
            const std::int16_t result = CompareChunks(c1, c2);
            if (result != 0) return result;
        }
        return 0;
    } catch (...) {
        Rethrow("Globals.NaturalCompare", "", {"str1", str1, "str2", str2});
    }
}

void ExtractTractAndFieldName(std::string_view tractField, std::string& tractName, std::string& fieldName) {
    try {
        std::vector<std::string> parts;
        std::int32_t count = 0;
        SplitString2(tractField, ":", parts, count);
        // Only exactly two parts pass, so "T1:F2" is accepted while a name with no colon or with
        // two colons fails.
        if (count != 2) {
            g_logFile.RaiseRunTimeError("Globals.ExtractTractAndFieldName",
                                        std::string(tractField) + " is not in tract:field format");
        }
        tractName = parts[0];
        fieldName = parts[1];
    } catch (...) {
        Rethrow("Globals.ExtractTractAndFieldName", "", {"tractField", tractField});
    }
}

std::int16_t CompareTractFieldName(std::string_view tractField1, std::string_view tractField2) {
    try {
        std::string tract1, field1, tract2, field2;
        ExtractTractAndFieldName(tractField1, tract1, field1);
        ExtractTractAndFieldName(tractField2, tract2, field2);
        const std::int16_t byTract = NaturalCompare(tract1, tract2);
        // A difference in tracts decides; only equal tracts fall through to the field names.
        return byTract != 0 ? byTract : NaturalCompare(field1, field2);
    } catch (...) {
        Rethrow("Globals.CompareTractFieldName", "", {"tractField1", tractField1, "tractField2", tractField2});
    }
}

}  // namespace Globals
