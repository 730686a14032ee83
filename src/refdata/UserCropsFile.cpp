/*
 * Keeps the user-defined crops as three parallel lists (name, units, P2O5 removal multiplier)
 * whose entries share an index, and reads and writes them as text files of the data folder. Every
 * loader builds a separate CUserCropsFile and fills it through AddCropToList, which rejects
 * duplicates and texts the file cannot hold. Only at the end is that object moved over this one,
 * so a failure leaves the list unchanged. Readers pull lines through GetNextDataLine, which skips
 * blank and '#' lines and returns empty text at the end of the file. Errors are raised through the
 * log file and rethrown with the method's name and context values.
 */
#include "UserCropsFile.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

#include <cmath>
#include <filesystem>

using Globals::g_logFile;

namespace Globals {

// Empty until a list is created; IsUserDefinedCrop reads a null pointer as no user crops.
std::unique_ptr<CUserCropsFile> g_userCrops;

}  // namespace Globals

namespace {

// Reading skips lines that begin with '#', so this banner and the title line never count as data.
const std::string kBanner(37, '#');

// A TAB separates fields and a line break ends a line in the file, so either one inside a name or
// unit would break reading it back.
bool HoldsLineBreakOrTab(const std::string& text) { return text.find_first_of("\t\r\n") != std::string::npos; }

// A crop the file can hold and read back: a name and units, neither holding
// a TAB or line break, a name not beginning with "#" (a comment line) and a
// multiplier with a text form.
void CheckCropFitsFile(const std::string& cropName, const std::string& units, double pRemMult) {
    const char* source = "CUserCropsFile.AddCropToList";
    if (cropName.empty()) g_logFile.RaiseRunTimeError(source, "A user defined crop needs a name.");
    if (units.empty()) g_logFile.RaiseRunTimeError(source, "The user defined crop " + cropName + " needs yield units.");
    // A leading '#' would turn the saved line into a comment that GetNextDataLine skips.
    if (cropName.front() == '#') {
        g_logFile.RaiseRunTimeError(source, "The user defined crop name " + cropName + " cannot begin with #.");
    }
    if (HoldsLineBreakOrTab(cropName) || HoldsLineBreakOrTab(units)) {
        g_logFile.RaiseRunTimeError(
            source, "The name and units of the user defined crop " + cropName + " cannot hold a tab or a line break.");
    }
    if (!std::isfinite(pRemMult)) {
        g_logFile.RaiseRunTimeError(source, "The P2O5 removal multiplier of " + cropName + " must be a number.");
    }
}

}  // namespace

void CUserCropsFile::LoadFromFile() {
    try {
        // The crops are loaded into a separate object, so *this changes only after the read,
        // merge, save and delete have all succeeded.
        CUserCropsFile crops;
        crops.LoadFromNewFile();
        const std::string oldFile = Globals::DataFilePath(kOldFileName);
        // Once the old file is deleted, later loads skip this step. A failed save throws before
        // the delete, so the old file is merged again on the next load.
        if (Globals::FileExists(oldFile)) {
            crops.AddCropsFromOldFile();
            crops.SaveToFile();
            Globals::DeleteFile(oldFile);
        }
        *this = std::move(crops);
    } catch (...) {
        Rethrow("CUserCropsFile.LoadFromFile", "");
    }
}

void CUserCropsFile::LoadFromNewFile() {
    const std::string path = Globals::DataFilePath(kFileName);
    std::string dataLine;
    try {
        Globals::CInputTextFile file(path);
        CUserCropsFile crops;
        // The first data line holds the version, which SaveToFile writes as "FileVer: 2"; the
        // value after ':' must parse as a number.
        dataLine = GetNextDataLine(file.Number());
        const std::string version = Globals::ExtractFieldValueFromLine(dataLine, ':');
        double versionNumber = 0.0;
        if (!TextFormat::TryTextToDouble(version, versionNumber)) {
            g_logFile.RaiseRunTimeError("CUserCropsFile.LoadFromNewFile", "invalid data field format: " + dataLine);
        }
        crops.m_fileVersion = TextFormat::ToInteger(versionNumber);
        // An empty line means end of file, since blank data lines are skipped and never returned.
        for (dataLine = GetNextDataLine(file.Number()); !dataLine.empty(); dataLine = GetNextDataLine(file.Number())) {
            std::vector<std::string> fields;
            double pRemMult = 0.0;
            // Each crop line needs a name, units and multiplier separated by TABs:
            // "Kale<TAB>lb<TAB>0.5" gives Kale, lb and 0.5. A bad line aborts the whole load.
            if (!Globals::ExtractFieldsFromLine(dataLine, '\t', 3, fields) ||
                !TextFormat::TryTextToDouble(fields[2], pRemMult)) {
                g_logFile.RaiseRunTimeError("CUserCropsFile.LoadFromNewFile", "invalid data field format: " + dataLine);
            }
            // A duplicate or unfit crop fails the load just as a malformed line does.
            crops.AddCropToList(fields[0], fields[1], pRemMult);
        }
        *this = std::move(crops);
    } catch (...) {
        Rethrow("CUserCropsFile.LoadFromNewFile", "", {"fileName", path, "dataLine", dataLine});
    }
}

void CUserCropsFile::AddCropsFromOldFile() {
    const std::string path = Globals::DataFilePath(kOldFileName);
    std::string dataLine;
    try {
        Globals::CInputTextFile file(path);
        // The load starts from a copy of the current list so existing crops are kept. A name
        // already present, compared exactly, is skipped instead of raising.
        CUserCropsFile crops(*this);
        for (dataLine = GetNextDataLine(file.Number()); !dataLine.empty(); dataLine = GetNextDataLine(file.Number())) {
            std::string cropName;
            std::string units;
            ExtractCropAndUnitsFromLine(dataLine, cropName, units);
            if (crops.FindCrop(cropName) < 0) crops.AddCropToList(cropName, units, 0.0);
        }
        *this = std::move(crops);
    } catch (...) {
        Rethrow("CUserCropsFile.AddCropsFromOldFile", "", {"fileName", path, "dataLine", dataLine});
    }
}

void CUserCropsFile::LoadFromOldFile() {
    const std::string path = Globals::DataFilePath(kOldFileName);
    try {
        Globals::CInputTextFile file(path);
        CUserCropsFile crops;
        // The old format has no version line, so version 0 is set here.
        crops.m_fileVersion = 0;
        crops.LoadFromOldFileFormat(file.Number());
        *this = std::move(crops);
    } catch (...) {
        Rethrow("CUserCropsFile.LoadFromOldFile", "There was a problem reading the user defined crops from file.",
                {"fileName", path});
    }
}

void CUserCropsFile::LoadFromOldFileFormat(Globals::FileNumber fileNo) {
    std::string dataLine;
    try {
        // Crops are added to a copy of the current list; LoadFromOldFile passes an empty one, so
        // there the list is replaced. A name repeated in the file raises in AddCropToList.
        CUserCropsFile crops(*this);
        for (dataLine = GetNextDataLine(fileNo); !dataLine.empty(); dataLine = GetNextDataLine(fileNo)) {
            std::string cropName;
            std::string units;
            ExtractCropAndUnitsFromLine(dataLine, cropName, units);
            crops.AddCropToList(cropName, units, 0.0);
        }
        *this = std::move(crops);
    } catch (...) {
        Rethrow("CUserCropsFile.LoadFromOldFileFormat", "There was a problem reading the user defined crops from file.",
                {"dataLine", dataLine});
    }
}

std::string CUserCropsFile::GetNextDataLine(Globals::FileNumber fileNo) const {
    std::string curLine;
    try {
        while (!Globals::IsEndOfFile(fileNo)) {
            curLine = Globals::ReadLine(fileNo);
            // Blank lines and lines starting with '#' are skipped, so a returned line is never
            // empty and "" can mark the end.
            if (Globals::TrimBlanks(curLine).empty() || curLine.front() == '#') continue;
            return curLine;
        }
        return "";
    } catch (...) {
        Rethrow("CUserCropsFile.GetNextDataLine",
                "There was a problem reading the next data line from the user defined crops file",
                {"curLine", curLine});
    }
}

void CUserCropsFile::ExtractCropAndUnitsAndPRemMultFromLine(const std::string& line, std::string& cropName,
                                                            std::string& units, double& pRemMult) const {
    try {
        std::vector<std::string> fields;
        double multiplier = 0.0;
        // The layout is the same three TAB-separated fields as in UserCrops2.txt lines; the
        // outputs are written only after the whole line has parsed.
        if (!Globals::ExtractFieldsFromLine(line, '\t', 3, fields) ||
            !TextFormat::TryTextToDouble(fields[2], multiplier)) {
            g_logFile.RaiseRunTimeError("CUserCropsFile.ExtractCropAndUnitsAndPRemMultFromLine",
                                        "Invalid line format: " + line);
        }
        cropName = fields[0];
        units = fields[1];
        pRemMult = multiplier;
    } catch (...) {
        Rethrow("CUserCropsFile.ExtractCropAndUnitsAndPRemMultFromLine", "", {"line", line});
    }
}

void CUserCropsFile::ExtractCropAndUnitsFromLine(const std::string& line, std::string& cropName,
                                                 std::string& units) const {
    try {
        // A TAB as the last character does not separate anything.
        const auto tab = line.empty() ? std::string::npos : line.find('\t');
        if (tab == std::string::npos || tab + 1 >= line.size()) {
            g_logFile.RaiseRunTimeError("CUserCropsFile.ExtractCropAndUnitsFromLine",
                                        "Line format error in user defined crops file.");
        }
        cropName = Globals::TrimBlanks(line.substr(0, tab));
        units = Globals::TrimBlanks(line.substr(tab + 1));
    } catch (...) {
        Rethrow("CUserCropsFile.ExtractCropAndUnitsFromLine", "There was a problem reading the user defined crops file",
                {"line", line});
    }
}

void CUserCropsFile::AddCropToList(const std::string& cropName, const std::string& units, double pRemMult) {
    try {
        // Duplicates are tested before the fit test, so a duplicate is reported as one. The three
        // lists then grow together, so index i stays the same crop in each.
        if (FindCrop(cropName) >= 0) {
            g_logFile.RaiseRunTimeError("CUserCropsFile.AddCropToList",
                                        cropName + " is already defined - it cannot be added again.");
        }
        CheckCropFitsFile(cropName, units, pRemMult);
        m_cropNames.push_back(cropName);
        m_cropUnits.push_back(units);
        m_pRemMults.push_back(pRemMult);
    } catch (...) {
        Rethrow("CUserCropsFile.AddCropToList", "There was a problem adding " + cropName + " to user defined crops",
                {"cropName", cropName, "units", units, "pRemMult", pRemMult});
    }
}

// A linear, case-sensitive scan that returns the first index; AddCropToList keeps names unique, so
// there is at most one match.
std::int32_t CUserCropsFile::FindCrop(const std::string& cropName) const {
    try {
        for (std::size_t i = 0; i < m_cropNames.size(); ++i) {
            if (m_cropNames[i] == cropName) return static_cast<std::int32_t>(i);
        }
        return -1;
    } catch (...) {
        Rethrow("CUserCropsFile.FindCrop",
                "There was a problem looking for " + cropName + " in the user defined crops list",
                {"cropName", cropName});
    }
}

void CUserCropsFile::SaveToFile() const {
    const std::string path = Globals::DataFilePath(kFileName);
    try {
        Globals::COutputTextFile file(path);
        const Globals::FileNumber fileNo = file.Number();
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Tilvar User Defined Crops File");
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "FileVer: 2");
        // Writes one line per crop in list order, fields joined by TAB, the layout LoadFromNewFile
        // expects; the checks made on adding let each line read back.
        for (std::size_t i = 0; i < m_cropNames.size(); ++i) {
            Globals::WriteLine(
                fileNo, m_cropNames[i] + "\t" + m_cropUnits[i] + "\t" + TextFormat::NumberToText(m_pRemMults[i]));
        }
        file.Commit();
    } catch (...) {
        // The previous file stays as it was.
        Rethrow("CUserCropsFile.SaveToFile", "There was a problem saving the user defined crops file",
                {"fileName", path});
    }
}

bool CUserCropsFile::IsUserDefined(const std::string& cropName) const {
    try {
        return FindCrop(cropName) >= 0;
    } catch (...) {
        Rethrow("CUserCropsFile.IsUserDefined", "There was a problem checking if " + cropName + " is user defined",
                {"cropName", cropName});
    }
}

void CUserCropsFile::GetUserDefinedCrops(std::vector<std::string>& cropNames, std::int32_t& count) const {
    try {
        cropNames = m_cropNames;
        count = static_cast<std::int32_t>(m_cropNames.size());
    } catch (...) {
        Rethrow("CUserCropsFile.GetUserDefinedCrops", "There was a problem looking up user defined crop names");
    }
}

double CUserCropsFile::GetPRemMult(const std::string& cropName) const {
    try {
        // The index is checked before use, so an unknown name raises instead of reading past the
        // list.
        const std::int32_t index = FindCrop(cropName);
        if (index < 0) {
            g_logFile.RaiseRunTimeError("CUserCropsFile.GetPRemMult", cropName + " not found in specialty crops list.");
        }
        return m_pRemMults[static_cast<std::size_t>(index)];
    } catch (...) {
        Rethrow("CUserCropsFile.GetPRemMult", "", {"cropName", cropName});
    }
}

std::string CUserCropsFile::GetUnits(const std::string& cropName) const {
    try {
        const std::int32_t index = FindCrop(cropName);
        if (index < 0) {
            g_logFile.RaiseRunTimeError("CUserCropsFile.GetUnits", cropName + " is not a user defined crop.");
        }
        return m_cropUnits[static_cast<std::size_t>(index)];
    } catch (...) {
        Rethrow("CUserCropsFile.GetUnits", "There was a problem finding the units for " + cropName,
                {"cropName", cropName});
    }
}

void CUserCropsFile::RemoveCrop(const std::string& cropName) {
    try {
        const std::int32_t index = FindCrop(cropName);
        if (index < 0) {
            g_logFile.RaiseRunTimeError("CUserCropsFile.RemoveCrop", cropName + " is not a user defined crop.");
        }
        RemoveItemFromCropAndUnitsLists(index);
    } catch (...) {
        Rethrow("CUserCropsFile.RemoveCrop",
                "There was a problem removing " + cropName + " from the user defined crops", {"cropName", cropName});
    }
}

void CUserCropsFile::RemoveItemFromCropAndUnitsLists(std::int32_t index) {
    try {
        // Any index outside 0 to size-1 is rejected before erasing.
        if (index < 0 || index >= static_cast<std::int32_t>(m_cropNames.size())) {
            g_logFile.RaiseRunTimeError("CUserCropsFile.RemoveItemFromCropAndUnitsLists",
                                        "Cannot remove item # " + std::to_string(index));
        }
        const auto at = static_cast<std::ptrdiff_t>(index);
        // The same position is erased from all three lists to keep them aligned: removing index 1
        // of [A,B,C] leaves [A,C], with C now at index 1.
        m_cropNames.erase(m_cropNames.begin() + at);
        m_cropUnits.erase(m_cropUnits.begin() + at);
        m_pRemMults.erase(m_pRemMults.begin() + at);
    } catch (...) {
        Rethrow("CUserCropsFile.RemoveItemFromCropAndUnitsLists", "There was a problem removing the user defined crop",
                {"index", index});
    }
}

void CUserCropsFile::DeleteAll() {
    // The file on disk and the file version stay as they are until SaveToFile runs.
    m_cropNames.clear();
    m_cropUnits.clear();
    m_pRemMults.clear();
}

void CUserCropsFile::LoadVeggies(const std::string& fileName) {
    std::string dataLine;
    try {
        Globals::CInputTextFile file(fileName);
        // Crops are merged into a copy of the current list; a name already listed raises and the
        // whole file is discarded.
        CUserCropsFile crops(*this);
        dataLine = GetNextDataLine(file.Number());
        // The first data line is the count, and a count of 0 or less adds nothing. Comment lines
        // between crops are skipped, not counted. If the file ends early, GetNextDataLine gives ""
        // and parsing it raises.
        const std::int32_t count = TextFormat::TextToLong(dataLine);
        for (std::int32_t i = 0; i < count; ++i) {
            dataLine = GetNextDataLine(file.Number());
            std::string cropName;
            std::string units;
            double pRemMult = 0.0;
            ExtractCropAndUnitsAndPRemMultFromLine(dataLine, cropName, units, pRemMult);
            // Name and units are trimmed before the fit check, which LoadFromNewFile does not do
            // with its fields.
            crops.AddCropToList(Globals::TrimBlanks(cropName), Globals::TrimBlanks(units), pRemMult);
        }
        *this = std::move(crops);
    } catch (...) {
        Rethrow("CUserCropsFile.LoadVeggies", "There was a problem reading the user defined crops from file.",
                {"fileName", fileName, "dataLine", dataLine});
    }
}
