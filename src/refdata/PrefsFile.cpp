/*
 * Keeps the planner's preferences in memory and moves them to and from a text file of label lines,
 * each followed by its value, after a four-line heading. Loading first reads every line into
 * memory. A Reader then walks those lines with a single forward cursor, so the fields must be read
 * in kLabels order. The planner address is a block of lines between start and stop markers rather
 * than one value line. Loading and SetAllPrefs each build a complete PrefsData and assign it to
 * m_prefs only at the end, so a failure part way leaves the old preferences in place.
 */
#include "PrefsFile.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "core/TextFormat.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>

using Globals::g_logFile;
using Globals::TrimBlanks;

namespace Globals {

// Starts empty, and using it before an object has been assigned is undefined.
std::unique_ptr<CPrefsFile> g_prefs;

}  // namespace Globals

namespace {

// Indexes both kLabels and the values array in SaveToFile. The order of the enumerators is the
// order of the file, and kNumFields, their count, sizes both arrays.
enum Field : std::size_t {
    kPlannerName,
    kPlannerAddress,
    kDefaultCounty,
    kDefaultPastManure,
    kPlanLength,
    kSoilpH,
    kPLevel,
    kKLevel,
    kMaxBiosolid,
    kCornTillage,
    kSmallGrainTillage,
    kAlfalfaTillage,
    kGrassHayTillage,
    kOtherRowCropTillage,
    kShowSoils,
    kShowCrops,
    kShowWarnings,
    kShowNarratives,
    kNumFields
};

// The label line written before each value, in file order.
constexpr std::array<const char*, kNumFields> kLabels = {
    "# Planner Name: ",
    "# Planner Address: ",
    "# Default County: ",
    "# Default Past Manure: ",
    "# Default length of plan in years: ",
    "# Default soil pH: ",
    "# Default soil P-level: ",
    "# Default soil K-level: ",
    "# Max biosolid: ",
    "# Default Corn tillage: ",
    "# Default Small Grain tillage: ",
    "# Default Alfalfa tillage: ",
    "# Default Grass/Hay tillage: ",
    "# Default tillage for other row crops: ",
    "# Default Show Soils Option: ",
    "# Default Show Crops Option: ",
    "# Default Show Warnings Option: ",
    "# Default Show Narratives Option: ",
};

// The markers sit on lines of their own around the address block, and they are compared after
// trimming blanks when read.
constexpr const char* kAddressStart = "@address_start";
constexpr const char* kAddressStop = "@address_stop";
// Thirty-seven '#' characters, written above and below the title line.
const std::string kBanner(37, '#');

std::string FilePath() { return Globals::DataFilePath(CPrefsFile::kFileName); }

bool IsBlank(const std::string& line) { return TrimBlanks(line).empty(); }

// The label's words, as a damaged value is reported ("Default soil pH").
std::string FieldTitle(std::size_t field) {
    // substr(1) drops the label's leading '#'. Trimming and then removing the colon turns "# Max
    // biosolid: " into "Max biosolid".
    std::string title = TrimBlanks(std::string(kLabels[field]).substr(1));
    if (!title.empty() && title.back() == ':') title.pop_back();
    return title;
}

// "Minimum" and "Conventional" are older names of "Tilled".
std::string TilledForOlderNames(const std::string& tillage) {
    // Any other text, the empty string included, is returned unchanged.
    return tillage == "Minimum" || tillage == "Conventional" ? std::string("Tilled") : tillage;
}

// Address lines as they are written: the stored text split at its line
// breaks, without the empty piece after a final break.
std::vector<std::string> AddressLines(const std::string& address) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    // A CR LF pair counts as one break, and a lone CR or LF counts as one each. So "A\r\n\r\nB"
    // gives "A", "" and "B", while "A\r\n" gives only "A".
    for (std::size_t i = 0; i < address.size(); ++i) {
        const char c = address[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            pending = false;
            if (c == '\r' && i + 1 < address.size() && address[i + 1] == '\n') ++i;
        } else {
            line += c;
            pending = true;
        }
    }
    // pending is set only by a character after the last break. Text ending in a break therefore
    // adds no empty last line, and an empty address gives no lines at all.
    if (pending) lines.push_back(line);
    return lines;
}

}  // namespace

// Reads the file's values. Where a value's label line is present the value is
// the line after it, so that a value beginning with "#" is kept; where it is
// not (older or hand-edited files) the value is the next data line.
class CPrefsFile::Reader {
public:
    explicit Reader(std::vector<std::string> lines) : m_lines(std::move(lines)) {}

    // Returns the next line from the cursor that is neither blank nor starting with '#', and moves
    // the cursor past it. Once the lines run out it returns an empty string, so a missing value
    // reads as empty rather than failing here. A line whose first character is a blank before '#'
    // counts as data.
    std::string GetNextDataLine() {
        std::string curLine;
        try {
            while (m_pos < m_lines.size()) {
                curLine = m_lines[m_pos++];
                if (IsBlank(curLine) || curLine.front() == '#') continue;
                return curLine;
            }
            return "";
        } catch (...) {
            Rethrow("CPrefsFile.GetNextDataLine",
                    "There was a problem reading the next data line from the preferences file", {"curLine", curLine});
        }
    }

    // The raw value of a field.
    std::string ReadValue(std::size_t field) {
        // The label is searched from the cursor to the end, so it may be found after lines
        // belonging to other fields; those lines are then passed over.
        const auto label = FindLabel(field, m_pos);
        if (!label) return GetNextDataLine();
        // The first line after the label that is neither blank nor a label.
        std::size_t i = NextNonBlank(*label + 1);
        // An empty value is written as an empty line, which NextNonBlank skips. Finding another
        // label there means the value is empty, and the cursor stays on that label so the next
        // ReadValue finds it. Example: county label, empty line, past-manure label; i stops on the
        // past-manure label and "" is returned.
        if (i >= m_lines.size() || IsAnyLabel(m_lines[i])) {
            m_pos = i;
            return "";
        }
        // The value line is returned untrimmed; callers trim or convert it.
        m_pos = i + 1;
        return m_lines[i];
    }

    std::string ReadPlannerAddress() {
        std::string curLine;
        try {
            curLine = ReadValue(kPlannerAddress);
            // The address label must be followed by the start marker. In a file without labels,
            // the next data line must be the marker.
            if (TrimBlanks(curLine) != kAddressStart) {
                g_logFile.RaiseRunTimeError("CPrefsFile.ReadPlannerAddress", "User preferences file format error.");
            }
            // The block ends at the last stop marker that the county's label
            // follows, so that no address line can end it early; in files
            // without labels at the first stop marker.
            std::optional<std::size_t> firstStop;
            std::optional<std::size_t> labelledStop;
            // Every stop marker from the cursor to the end is checked, not just the first. For the
            // lines "12 Main St", "@address_stop", "Town", "@address_stop", "# Default County: ",
            // labelledStop is the second marker. The address then keeps the first marker and
            // "Town" as lines of its own.
            for (std::size_t i = m_pos; i < m_lines.size(); ++i) {
                if (TrimBlanks(m_lines[i]) != kAddressStop) continue;
                if (!firstStop) firstStop = i;
                const std::size_t next = NextNonBlank(i + 1);
                if (next < m_lines.size() && IsLabel(m_lines[next], kDefaultCounty)) labelledStop = i;
            }
            const auto stop = labelledStop ? labelledStop : firstStop;
            if (!stop) {
                g_logFile.RaiseRunTimeError("CPrefsFile.ReadPlannerAddress",
                                            "No end of address marker in the user preferences file.");
            }
            // Blank lines just before the stop marker are dropped, but leading ones are kept. An
            // address saved as "A\r\n\r\n" is written as "A", an empty line and the marker, and
            // reads back as "A\r\n".
            std::size_t last = *stop;
            while (last > m_pos && IsBlank(m_lines[last - 1])) --last;
            std::string address;
            // Each kept line gets CR LF, the form in which the address is held in memory and which
            // AddressLines splits again when saving.
            for (std::size_t i = m_pos; i < last; ++i) address += m_lines[i] + "\r\n";
            // The cursor moves past the chosen marker, so the county label is searched for after
            // the address.
            m_pos = *stop + 1;
            return address;
        } catch (...) {
            Rethrow("CPrefsFile.ReadPlannerAddress",
                    "There was a problem reading the planner address from the user preferences file",
                    {"curLine", curLine});
        }
    }

private:
    // Labels match after both sides are trimmed, so the trailing blank written in each label need
    // not survive hand edits.
    static bool IsLabel(const std::string& line, std::size_t field) {
        return TrimBlanks(line) == TrimBlanks(kLabels[field]);
    }
    static bool IsAnyLabel(const std::string& line) {
        for (std::size_t field = 0; field < kNumFields; ++field) {
            if (IsLabel(line, field)) return true;
        }
        return false;
    }
    std::optional<std::size_t> FindLabel(std::size_t field, std::size_t from) const {
        for (std::size_t i = from; i < m_lines.size(); ++i) {
            if (IsLabel(m_lines[i], field)) return i;
        }
        return std::nullopt;
    }
    // Returns m_lines.size() when only blank lines remain, which callers test as the end.
    std::size_t NextNonBlank(std::size_t from) const {
        while (from < m_lines.size() && IsBlank(m_lines[from])) ++from;
        return from;
    }

    std::vector<std::string> m_lines;
    // Index of the next unread line. It only moves forward, which is why fields must be read in
    // file order.
    std::size_t m_pos = 0;
};

namespace {

// Names the field by its label words and quotes the offending text, for example "The value of
// Default length of plan in years in the user preferences file is not valid: abc".
[[noreturn]] void RaiseInvalidValue(std::size_t field, const std::string& text) {
    g_logFile.RaiseRunTimeError("CPrefsFile.LoadFromFile", "The value of " + FieldTitle(field) +
                                                               " in the user preferences file is not valid: " + text);
}

double ToDouble(const std::string& text, std::size_t field) {
    double value = 0.0;
    if (!TextFormat::TryTextToDouble(text, value)) RaiseInvalidValue(field, text);
    return value;
}

// Goes through double first, so a text such as "3.0" reaches TextFormat::ToLong. Anything that
// function throws is reported as an invalid value for this field rather than as its own error.
std::int32_t ToLong(const std::string& text, std::size_t field) {
    const double value = ToDouble(text, field);
    try {
        return TextFormat::ToLong(value);
    } catch (...) {
        RaiseInvalidValue(field, text);
    }
}

// Any exception from TextFormat::TextToBool becomes the same invalid-value error naming the field.
bool ToBool(const std::string& text, std::size_t field) {
    try {
        return TextFormat::TextToBool(text);
    } catch (...) {
        RaiseInvalidValue(field, text);
    }
}

}  // namespace

void CPrefsFile::SetAllPrefs(const EnteredPrefs& entered) {
    try {
        using Globals::ReplaceLineBreaksWithSpaces;
        // Everything is converted into this local first. If TextToLong or TextToDouble throws,
        // m_prefs is never assigned.
        PrefsData prefs;
        prefs.plannerName = ReplaceLineBreaksWithSpaces(entered.plannerName);
        // The address keeps its line breaks because it is saved as a block of lines. soilpH and
        // the four options are copied as they are, since they arrive already typed.
        prefs.plannerAddress = entered.plannerAddress;
        prefs.defaultCounty = ReplaceLineBreaksWithSpaces(entered.defaultCounty);
        prefs.defaultPastManure = ReplaceLineBreaksWithSpaces(entered.defaultPastManure);
        prefs.planLength = TextFormat::TextToLong(entered.planLength);
        prefs.soilpH = entered.soilpH;
        prefs.pLevel = ReplaceLineBreaksWithSpaces(entered.pLevel);
        prefs.kLevel = ReplaceLineBreaksWithSpaces(entered.kLevel);
        prefs.maxBiosolid = TextFormat::TextToDouble(entered.maxBiosolid);
        prefs.cornTillage = ReplaceLineBreaksWithSpaces(entered.cornTillage);
        prefs.smallGrainTillage = ReplaceLineBreaksWithSpaces(entered.smallGrainTillage);
        prefs.alfalfaTillage = ReplaceLineBreaksWithSpaces(entered.alfalfaTillage);
        prefs.grassHayTillage = ReplaceLineBreaksWithSpaces(entered.grassHayTillage);
        prefs.otherRowCropTillage = ReplaceLineBreaksWithSpaces(entered.otherRowCropTillage);
        prefs.showSoils = entered.showSoils;
        prefs.showCrops = entered.showCrops;
        prefs.showWarnings = entered.showWarnings;
        prefs.showNarratives = entered.showNarratives;
        m_prefs = std::move(prefs);
    } catch (...) {
        // The two entries that are converted from text are reported with the error.
        Rethrow("CPrefsFile.SetAllPrefs", "There was a problem setting the user preferences",
                {"planLength", entered.planLength, "maxBiosolid", entered.maxBiosolid});
    }
}

void CPrefsFile::LoadFromFile() {
    const std::string path = FilePath();
    try {
        std::vector<std::string> lines;
        {
            // The inner block closes the file before parsing starts. Every line is kept, blank and
            // '#' lines included, so that Reader can look for labels.
            Globals::CInputTextFile file(path);
            while (!Globals::IsEndOfFile(file.Number())) lines.push_back(Globals::ReadLine(file.Number()));
        }

        Reader reader(std::move(lines));
        PrefsData prefs;
        // These calls must stay in kLabels order. Because the Reader's cursor only moves forward,
        // reading a field early would make later fields search past their own lines.
        prefs.plannerName = TrimBlanks(reader.ReadValue(kPlannerName));
        prefs.plannerAddress = reader.ReadPlannerAddress();
        prefs.defaultCounty = TrimBlanks(reader.ReadValue(kDefaultCounty));
        prefs.defaultPastManure = TrimBlanks(reader.ReadValue(kDefaultPastManure));
        prefs.planLength = ToLong(reader.ReadValue(kPlanLength), kPlanLength);
        prefs.soilpH = ToDouble(reader.ReadValue(kSoilpH), kSoilpH);
        prefs.pLevel = TrimBlanks(reader.ReadValue(kPLevel));
        prefs.kLevel = TrimBlanks(reader.ReadValue(kKLevel));
        prefs.maxBiosolid = ToDouble(reader.ReadValue(kMaxBiosolid), kMaxBiosolid);
        // Older tillage names are mapped on load for four groups only. otherRowCropTillage keeps
        // its text as read, and GetDefaultTillage maps it when asked.
        prefs.cornTillage = TilledForOlderNames(TrimBlanks(reader.ReadValue(kCornTillage)));
        prefs.smallGrainTillage = TilledForOlderNames(TrimBlanks(reader.ReadValue(kSmallGrainTillage)));
        prefs.alfalfaTillage = TilledForOlderNames(TrimBlanks(reader.ReadValue(kAlfalfaTillage)));
        prefs.grassHayTillage = TilledForOlderNames(TrimBlanks(reader.ReadValue(kGrassHayTillage)));
        prefs.otherRowCropTillage = TrimBlanks(reader.ReadValue(kOtherRowCropTillage));
        prefs.showSoils = ToBool(reader.ReadValue(kShowSoils), kShowSoils);
        prefs.showCrops = ToBool(reader.ReadValue(kShowCrops), kShowCrops);
        prefs.showWarnings = ToBool(reader.ReadValue(kShowWarnings), kShowWarnings);
        prefs.showNarratives = ToBool(reader.ReadValue(kShowNarratives), kShowNarratives);
        m_prefs = std::move(prefs);
    } catch (...) {
        Rethrow("CPrefsFile.LoadFromFile", "There was a problem reading the user preferences from file",
                {"fileName", path});
    }
}

void CPrefsFile::SaveToFile() const {
    const std::string path = FilePath();
    try {
        // Line breaks become spaces so that each value fits on a single line, the one ReadValue
        // takes after its label.
        const auto value = [](const std::string& text) { return Globals::ReplaceLineBreaksWithSpaces(text); };
        const auto number = [](double v) { return TextFormat::NumberToText(v); };
        const auto flag = [](bool v) { return TextFormat::BoolToText(v); };
        // Indexed by Field, so the entries must keep kLabels order. The address slot stays empty
        // because the loop writes the address as a marked block instead.
        const std::array<std::string, kNumFields> values = {
            value(m_prefs.plannerName),
            std::string(),  // the address block
            value(m_prefs.defaultCounty),
            value(m_prefs.defaultPastManure),
            TextFormat::NumberToText(static_cast<std::int64_t>(m_prefs.planLength)),
            number(m_prefs.soilpH),
            value(m_prefs.pLevel),
            value(m_prefs.kLevel),
            number(m_prefs.maxBiosolid),
            value(m_prefs.cornTillage),
            value(m_prefs.smallGrainTillage),
            value(m_prefs.alfalfaTillage),
            value(m_prefs.grassHayTillage),
            value(m_prefs.otherRowCropTillage),
            flag(m_prefs.showSoils),
            flag(m_prefs.showCrops),
            flag(m_prefs.showWarnings),
            flag(m_prefs.showNarratives),
        };

        Globals::COutputTextFile file(path);
        const Globals::FileNumber fileNo = file.Number();
        // On reading, the heading lines are not labels, so FindLabel passes them, and
        // GetNextDataLine skips them as '#' lines.
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Tilvar User Preferences File");
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "");
        for (std::size_t field = 0; field < kNumFields; ++field) {
            Globals::WriteLine(fileNo, kLabels[field]);
            if (field != kPlannerAddress) {
                Globals::WriteLine(fileNo, values[field]);
                continue;
            }
            Globals::WriteLine(fileNo, kAddressStart);
            // Each address line is written on its own line between the markers. An empty address
            // writes the two markers with nothing between them.
            for (const auto& line : AddressLines(m_prefs.plannerAddress)) Globals::WriteLine(fileNo, line);
            Globals::WriteLine(fileNo, kAddressStop);
        }
        // Reached only when every line has been written. An exception before this point skips
        // Commit and goes to the handler.
        file.Commit();
    } catch (...) {
        // The previous file stays as it was.
        Rethrow("CPrefsFile.SaveToFile", "There was a problem saving the user preferences file", {"fileName", path});
    }
}

// Copies out of m_prefs only and does not reread the file.
void CPrefsFile::GetNewPlanDefaults(std::string& plannerName, std::string& plannerAddress, double& soilpH,
                                    std::string& pLevel, std::string& kLevel, double& maxBiosolid,
                                    std::int32_t& planLength) const {
    plannerName = m_prefs.plannerName;
    plannerAddress = m_prefs.plannerAddress;
    soilpH = m_prefs.soilpH;
    pLevel = m_prefs.pLevel;
    kLevel = m_prefs.kLevel;
    maxBiosolid = m_prefs.maxBiosolid;
    planLength = m_prefs.planLength;
}

void CPrefsFile::GetTillagePrefs(std::string& cornTillage, std::string& smallGrainTillage, std::string& alfalfaTillage,
                                 std::string& grassHayTillage) const {
    cornTillage = m_prefs.cornTillage;
    smallGrainTillage = m_prefs.smallGrainTillage;
    alfalfaTillage = m_prefs.alfalfaTillage;
    grassHayTillage = m_prefs.grassHayTillage;
}

void CPrefsFile::GetFarmSummaryPrefs(bool& showSoils, bool& showCrops, bool& showWarnings, bool& showNarratives) const {
    showSoils = m_prefs.showSoils;
    showCrops = m_prefs.showCrops;
    showWarnings = m_prefs.showWarnings;
    showNarratives = m_prefs.showNarratives;
}

std::string CPrefsFile::GetDefaultTillage(const std::string& tillagePrefType) const {
    try {
        std::string tillage;
        // Matching is exact and case-sensitive, so "corn" raises the not-recognized error.
        if (tillagePrefType == "Corn") {
            tillage = m_prefs.cornTillage;
        } else if (tillagePrefType == "Small Grain") {
            tillage = m_prefs.smallGrainTillage;
        } else if (tillagePrefType == "Alfalfa") {
            tillage = m_prefs.alfalfaTillage;
        } else if (tillagePrefType == "Grass Hay") {
            tillage = m_prefs.grassHayTillage;
        } else if (tillagePrefType == "Other Row Crops") {
            tillage = m_prefs.otherRowCropTillage;
        } else if (tillagePrefType == "Fallow") {
            // Fallow does not come from the preferences; it is always "No Till".
            tillage = "No Till";
        } else {
            g_logFile.RaiseRunTimeError("CPrefsFile.GetDefaultTillage",
                                        tillagePrefType + " is not recognized as a tillage preference type.");
        }
        // Every result passes through the older-name mapping, so a stored "Minimum", such as one
        // set through SetAllPrefs, is returned as "Tilled". GetCornDefaultTillage and the other
        // single getters return it unmapped.
        return TilledForOlderNames(tillage);
    } catch (...) {
        Rethrow("CPrefsFile.GetDefaultTillage", "There was a problem getting default tillage",
                {"tillagePrefType", tillagePrefType});
    }
}
