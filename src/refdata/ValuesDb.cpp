/*
 * Part of the CValuesDb gateway, together with the global that holds it. Connect opens the
 * database read-only with the ValuesQueries set and clears the answer cache. Disconnect releases
 * the database and clears the cache again. Table readers copy the P and K level limits and the A&L
 * pH conversion factors into parallel vectors, and three factor getters read one row of the saved
 * query soilConvQry. Two lime interpolation tables and the county HUP code lines are loaded from
 * data-folder files by their own calls, which must run before LookupLimeRecommendation and
 * GetHupCodesForCounty.
 */
#include "ValuesDb.h"

#include "LookupStyles.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

using Globals::g_logFile;

namespace Globals {
// Owns the single values gateway; it is null until something assigns it.
std::unique_ptr<CValuesDb> g_valuesDb;

// Like the ValuesDb helper in Values.cpp, but it reports through g_logFile.RaiseRunTimeError
// instead of throwing RunTimeError directly.
CValuesDb& OpenValuesDb(std::string_view source) {
    if (!g_valuesDb) g_logFile.RaiseRunTimeError(source, "The values database is not open.");
    return *g_valuesDb;
}
}  // namespace Globals

namespace {

// Takes its argument by value and returns the changed copy. Each char is cast to unsigned char so
// std::toupper never gets a negative value for bytes above 127.
std::string ToUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

// Cached answers are dropped first, so nothing from an earlier database survives even when the
// open fails. On failure the error is logged, a user message is set and false is returned instead
// of throwing, and m_db keeps whatever it held before.
bool CValuesDb::Connect(const std::string& path) {
    m_answers.Clear();
    try {
        m_db = db::Database::Open(path, db::OpenMode::ReadOnly, &ValuesQueries());
        return true;
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        g_logFile.LogMsg("CValuesDb.Connect: Failed to Connect to " + path + " runtime exception = " + description);
        g_logFile.SetUserMessage("There was an unexpected error connecting to " + path + ": " + description);
        return false;
    }
}

// Releases the database before clearing the cache, so IsConnected is false afterwards.
void CValuesDb::Disconnect() {
    m_db.reset();
    m_answers.Clear();
}

// Assigning a freshly built Answers empties every cache member without naming each one.
void CValuesDb::Answers::Clear() { *this = Answers(); }

// Every database read goes through here. The possibly null m_db pointer is handed to
// LookupStyles::Require with the caller's source.
db::Database& CValuesDb::Db(const char* source) { return LookupStyles::Require(m_db.get(), source, "values database"); }

// With an empty notFound sentence, an empty result comes back unraised, and the caller must test
// IsEOF itself.
db::Recordset CValuesDb::FirstRow(const char* source, std::string_view sql, const db::Params& params,
                                  const std::string& notFound) {
    db::Recordset rs = Db(source).OpenSql(sql, params);
    if (rs.IsEOF() && !notFound.empty()) g_logFile.RaiseRunTimeError(source, notFound);
    return rs;
}

// Same as FirstRow but runs a saved query by name instead of SQL text.
db::Recordset CValuesDb::FirstQueryRow(const char* source, std::string_view query, const db::Params& params,
                                       const std::string& notFound) {
    db::Recordset rs = Db(source).OpenQuery(query, params);
    if (rs.IsEOF() && !notFound.empty()) g_logFile.RaiseRunTimeError(source, notFound);
    return rs;
}

// Rows are gathered into new vectors and moved in only at the end, so on an empty result (return
// 0) or an error the caller's vectors are untouched. For example, rows (Low, 0) and (Medium, 31)
// give levels {Low, Medium} and lowLimits {0, 31}, and the call returns 2.
std::int32_t CValuesDb::ReadLimits(const char* source, const char* sql, const char* valueField, const char* userText,
                                   std::vector<std::string>& levels, std::vector<double>& lowLimits) {
    try {
        db::Recordset rs = Db(source).OpenSql(sql);
        if (rs.IsEOF()) return 0;
        std::vector<std::string> newLevels;
        std::vector<double> newLimits;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            newLevels.push_back(rs.Field("level").AsText());
            newLimits.push_back(rs.Field(valueField).AsDouble());
        }
        levels = std::move(newLevels);
        lowLimits = std::move(newLimits);
        return static_cast<std::int32_t>(levels.size());
    } catch (...) {
        Rethrow(source, userText);
    }
}

// The ORDER BY makes lowLimits ascending, with levels in the matching order.
std::int32_t CValuesDb::GetPlevelLimits(std::vector<std::string>& levels, std::vector<double>& lowLimits) {
    return ReadLimits("CValuesDb.GetPlevelLimits", "SELECT level, lowP2O5 FROM PlevelDefTbl ORDER BY lowP2O5",
                      "lowP2O5", "There was a problem looking up P level limits from VALUES", levels, lowLimits);
}

std::int32_t CValuesDb::GetKlevelLimits(std::vector<std::string>& levels, std::vector<double>& lowLimits) {
    return ReadLimits("CValuesDb.GetKlevelLimits", "SELECT level, lowK2O FROM KlevelDefTbl ORDER BY lowK2O", "lowK2O",
                      "There was a problem looking up K level limits from VALUES", levels, lowLimits);
}

// Same replace-on-success pattern as ReadLimits, but rows keep rowid order rather than being
// sorted by pH.
std::int32_t CValuesDb::GetAL_PConvFactors(std::vector<double>& lowpH, std::vector<double>& factors) {
    try {
        db::Recordset rs = Db("CValuesDb.GetAL_PConvFactors")
                               .OpenSql("SELECT lowpH, convFactor FROM AL_PConversionTbl ORDER BY rowid");
        if (rs.IsEOF()) return 0;
        std::vector<double> newLowpH;
        std::vector<double> newFactors;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            newLowpH.push_back(rs.Field("lowpH").AsDouble());
            newFactors.push_back(rs.Field("convFactor").AsDouble());
        }
        lowpH = std::move(newLowpH);
        factors = std::move(newFactors);
        return static_cast<std::int32_t>(lowpH.size());
    } catch (...) {
        Rethrow("CValuesDb.GetAL_PConvFactors",
                "There was a problem looking up the A&L soil P conversion factors from the VALUES database");
    }
}

// Reads convFactor from the row soilConvQry returns for the conversion code passed as
// prmConversion.
double CValuesDb::ReadConvFactor(const char* source, const char* conversion, const char* userText) {
    try {
        db::Recordset rs = Db(source).OpenQuery("soilConvQry", {{"prmConversion", conversion}});
        return rs.Field("convFactor").AsDouble();
    } catch (...) {
        Rethrow(source, userText);
    }
}

double CValuesDb::GetALKppmToK2OPerAcreConvFactor() {
    return ReadConvFactor("CValuesDb.GetALKppmToK2OPerAcreFactor", kALKConversion,
                          "There was a problem looking up the conversion factor from A&L ppm K to K2O lbs per acre");
}

double CValuesDb::GetBRPppmToP2O5PerAcreConvFactor() {
    return ReadConvFactor(
        "CValuesDb.GetBRPppmToP2O5PerAcreFactor", "BR_P",
        "There was a problem looking up the conversion factor from Brookside ppm P to P2O5 lbs per acre");
}

double CValuesDb::GetBRKppmToK2OPerAcreConvFactor() {
    return ReadConvFactor(
        "CValuesDb.GetBRKppmToK2OPerAcreFactor", "BR_K",
        "There was a problem looking up the conversion factor from Brookside ppm K to K2O lbs per acre");
}

// One lab name returns 0 without consulting any table. Two lab names use table 3-1, and every
// other name, empty included, uses table 3-2. A missing table raises only when that table is
// chosen.
double CValuesDb::LookupLimeRecommendation(const std::string& soilTestLab, double soilBufferpH, double cropTargetpH) {
    try {
        if (soilTestLab == "Waters") return 0;
        const bool table31 = soilTestLab == "Agri Analysis" || soilTestLab == "Jarquell";
        const CInterpTable* table = table31 ? m_limeTable31.get() : m_limeTable32.get();
        if (table == nullptr) {
            g_logFile.RaiseRunTimeError("CValuesDb.LookupLimeRecommendation", "The lime tables are not loaded.");
        }
        return table->Lookup(soilBufferpH, cropTargetpH);
    } catch (...) {
        Rethrow("CValuesDb.LookupLimeRecommendation", "",
                {"soilBufferpH", soilBufferpH, "cropTargetpH", cropTargetpH, "soilTestLab", soilTestLab});
    }
}

// Table 3-1 is replaced before table 3-2 is tried, so a failure on the second file leaves the
// first already replaced.
void CValuesDb::LoadLimeTables() {
    try {
        m_limeTable31 = std::make_unique<CInterpTable>();
        m_limeTable31->LoadTable(Globals::DataFilePath("Lime_Table_3-1.txt"));
        m_limeTable32 = std::make_unique<CInterpTable>();
        m_limeTable32->LoadTable(Globals::DataFilePath("Lime_Table_3-2.txt"));
    } catch (...) {
        Rethrow("CValuesDb.LoadLimeTables", "");
    }
}

// Old lines are cleared before reading, and empty lines are skipped. curLine lives outside the try
// so the catch can report the last line read.
void CValuesDb::LoadHupCodes() {
    std::string curLine;
    try {
        m_hupLines.clear();
        Globals::CInputTextFile file(Globals::DataFilePath("county_hupcodes.txt"));
        while (!Globals::IsEndOfFile(file.Number())) {
            curLine = Globals::GetNextDataLine(file.Number());
            if (!curLine.empty()) Globals::PushString(curLine, m_hupLines);
        }
    } catch (...) {
        Rethrow("CValuesDb.LoadHupCodes", "", {"curLine", curLine});
    }
}

// Each stored line is split at ":" into a county name and a "," separated code list. The county
// comparison ignores case, and the first matching line wins. For example, "Adams:01,02" asked for
// as "ADAMS" gives codes {01, 02} and count 2. With no match, codes stays empty and count stays 0.
void CValuesDb::GetHupCodesForCounty(const std::string& countyName, std::vector<std::string>& codes,
                                     std::int32_t& count) {
    std::string curCountyName;
    try {
        codes.clear();
        count = 0;
        const std::string wanted = ToUpper(countyName);
        std::vector<std::string> parts;
        std::int32_t numParts = 0;
        for (const std::string& line : m_hupLines) {
            Globals::SplitString2(line, ":", parts, numParts);
            curCountyName = numParts > 0 ? parts[0] : std::string();
            if (ToUpper(curCountyName) != wanted) continue;
            Globals::SplitString2(numParts > 1 ? parts[1] : std::string(), ",", codes, count);
            return;
        }
    } catch (...) {
        Rethrow("CValuesDb.GetHupCodesForCounty", "", {"countyName", countyName, "curCountyName", curCountyName});
    }
}
