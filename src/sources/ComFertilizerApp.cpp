/*
 * Implements the commercial fertilizer application. Its method and its N, P2O5 and K2O amounts are
 * set and read as a group, copied together with the notes, and turned into the phosphorus-index
 * runoff term. They are also written to and read from a plan-file record whose value order both
 * directions share: SaveToText writes the banner, version, id, method, three amounts and note
 * count, then the notes. LoadFromText reads the values first and then reads exactly that many
 * notes under the loaded id. Two free functions map the four method names to and from two-letter
 * abbreviations through one shared table.
 */
#include "ComFertilizerApp.h"

#include "FiniteResult.h"
#include "core/Lists.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "refdata/PIndexTables.h"

#include <array>
#include <utility>

using Globals::g_logFile;
using TextFormat::NumberToText;
using TextFormat::TextToDouble;
using TextFormat::TextToLong;

namespace {

// A row of 34 '#' characters, written above and below each record heading.
const std::string kBanner(34, '#');

// Each commercial method with its abbreviation.
constexpr std::array<std::pair<const char*, const char*>, 4> kComMethods = {{
    {"Broadcast", "br"},
    {"Banded", "ba"},
    {"Topdress", "td"},
    {"Sidedress", "sd"},
}};

}  // namespace

void CComFertilizerApp::SetData(const std::string& appMethod, double amtN, double amtP, double amtK) {
    // A single-line value of the plan file.
    m_AppMethod = Globals::ReplaceLineBreaksWithSpaces(appMethod);
    m_AmtN = amtN;
    m_AmtP = amtP;
    m_AmtK = amtK;
}

void CComFertilizerApp::GetData(std::string& appMethod, double& amtN, double& amtP, double& amtK,
                                std::int32_t& appId) const {
    appMethod = m_AppMethod;
    amtN = m_AmtN;
    amtP = m_AmtP;
    amtK = m_AmtK;
    appId = m_ComAppId;
}

void CComFertilizerApp::GetAppliedNPK(double& n, double& p2o5, double& k2o) const {
    n = m_AmtN;
    p2o5 = m_AmtP;
    k2o = m_AmtK;
}

// Sets the method and amounts through SetData, so the method loses its line breaks here too, then
// sets the id, which SetData never touches.
void CComFertilizerApp::SetProperties(std::int32_t appId, const std::string& appMethod, double amtN, double amtP,
                                      double amtK) {
    SetData(appMethod, amtN, amtP, amtK);
    m_ComAppId = appId;
}

std::unique_ptr<CComFertilizerApp> CComFertilizerApp::Clone() const {
    try {
        auto copy = std::make_unique<CComFertilizerApp>();
        copy->SetProperties(m_ComAppId, m_AppMethod, m_AmtN, m_AmtP, m_AmtK);
        // Each note is cloned before it is added, so the copy shares no note object with the
        // original; the copy keeps the same id.
        for (const auto& note : m_Notes) copy->AddNoteObject(note->Clone());
        return copy;
    } catch (...) {
        Rethrow("CComFertilizerApp.Clone", "There was a problem cloning a commercial application object",
                {"m_AmtN", m_AmtN, "m_AmtP", m_AmtP, "m_amtK", m_AmtK});
    }
}

// Only the P2O5 amount counts, whatever the method: 100 with a source coefficient c gives 100 x
// 0.437 x c x 0.2 = 8.74 x c. FiniteResult turns an overflowed or undefined product into a
// failure.
double CComFertilizerApp::CalcAFDRPF() const {
    const double pSrcCoef = PIndex::LookupPhosphorusSourceCoef(PIndex::kFertInorganic);
    return FiniteResult(m_AmtP * 0.437 * pSrcCoef * 0.2, "CComFertilizerApp.CalcAFDRPF");
}

// ---- Plan-file record -------------------------------------------------------

void CComFertilizerApp::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Commercial application record");
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        Globals::WriteValueLine(fileNo, "appId: ", std::to_string(m_ComAppId));
        Globals::WriteValueLine(fileNo, "appMethod: ", m_AppMethod);
        Globals::WriteValueLine(fileNo, "amtN: ", NumberToText(m_AmtN));
        Globals::WriteValueLine(fileNo, "amtP: ", NumberToText(m_AmtP));
        Globals::WriteValueLine(fileNo, "amtK: ", NumberToText(m_AmtK));
        // This count tells LoadFromText how many notes follow, so it must come after the amounts
        // and before the notes themselves.
        Globals::WriteValueLine(fileNo, "numNotes: ", std::to_string(m_Notes.size()));
        AppNotes::WriteNotes(m_Notes, fileNo);
    } catch (...) {
        Rethrow("CComFertilizerApp.SaveToText", "Failed saving a commerical application to the file",
                {"m_ComAppId", m_ComAppId, "m_AppMethod", m_AppMethod, "m_AmtN", m_AmtN, "m_AmtP", m_AmtP, "m_AmtK",
                 m_AmtK});
    }
}

void CComFertilizerApp::ReadTextRecord(Globals::FileNumber fileNo, std::int32_t& numNotes) {
    try {
        // Every version holds the same values; the version is not used.
        TextToLong(Globals::NextTextFileVal(fileNo));
        // Values are read in exactly the order SaveToText writes them, the skipped version
        // included; reordering either side shifts every later value onto the wrong member.
        m_ComAppId = TextToLong(Globals::NextTextFileVal(fileNo));
        m_AppMethod = Globals::NextTextFileVal(fileNo);
        m_AmtN = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_AmtP = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_AmtK = TextToDouble(Globals::NextTextFileVal(fileNo));
        numNotes = TextToLong(Globals::NextTextFileVal(fileNo));
    } catch (...) {
        Rethrow("CComFertilizerApp.ReadTextRecord", "Failed reading a commercial application record");
    }
}

void CComFertilizerApp::LoadFromText(Globals::FileNumber fileNo) {
    try {
        std::int32_t numNotes = 0;
        ReadTextRecord(fileNo, numNotes);
        // The record is read first so that NoteOwner carries the loaded id, and ReadNotes then
        // reads exactly numNotes notes after it.
        m_Notes = AppNotes::ReadNotes(fileNo, numNotes, NoteOwner(), "Failed reading a commercial application's notes");
    } catch (...) {
        Rethrow("CComFertilizerApp.LoadFromText", "Failed loading a commercial application from file");
    }
}

namespace Globals {

// Matching is exact and case-sensitive, so "broadcast" fails. The error raised for an unknown name
// is caught below and passed to Rethrow with the name.
std::string AbbreviateComMethod(const std::string& method) {
    constexpr const char* kProc = "Globals.AbbreviateComMethod";
    try {
        for (const auto& [name, abbrev] : kComMethods) {
            if (method == name) return abbrev;
        }
        g_logFile.RaiseRunTimeError(kProc, method + " is not a valid commercial application method");
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error abbreviating " + method, {"method", method});
    }
}

// The reverse look-up over the same table, so each abbreviation maps back to the name it came
// from, e.g. "sd" to "Sidedress".
std::string UnAbbreviateComMethod(const std::string& methodAbbrev) {
    constexpr const char* kProc = "Globals.UnAbbreviateComMethod";
    try {
        for (const auto& [name, abbrev] : kComMethods) {
            if (methodAbbrev == abbrev) return name;
        }
        g_logFile.RaiseRunTimeError(kProc,
                                    methodAbbrev + " is not a valid commercial application method abbreviation.");
    } catch (...) {
        Rethrow(kProc, "There was a problem interpreting " + methodAbbrev + " as a commercial application method",
                {"methodAbbrev", methodAbbrev});
    }
}

}  // namespace Globals
