/*
 * Implements the historical biosolid application: its date, dry tons per acre, analysis and
 * digestion type are stored as given, copied, and written to or read from a plan-file record that
 * carries no notes. The residual N credit is never stored. CalcResidNitrogenCredit recomputes all
 * three yearly residuals from the stored values on each call and returns the one asked for.
 */
#include "HistBioApp.h"

#include "ManureFormulas.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

using Globals::g_logFile;
using TextFormat::NumberToText;
using TextFormat::TextToDouble;

namespace {

// A row of 34 '#' characters framing the record heading.
const std::string kBanner(34, '#');

}  // namespace

void CHistBioApp::SetData(std::int32_t year, const std::string& season, double dryTonsPerAcre, double tkn, double nh4mN,
                          double no3, const std::string& digestionType) {
    m_year = year;
    // Single-line values of the plan file.
    m_season = Globals::ReplaceLineBreaksWithSpaces(season);
    m_dryTonsPerAcre = dryTonsPerAcre;
    m_TKN = tkn;
    m_NH4mN = nh4mN;
    m_NO3 = no3;
    m_digestionType = Globals::ReplaceLineBreaksWithSpaces(digestionType);
}

// The copy goes through SetData, so its text values are cleaned again; values that were already
// set through SetData come out unchanged.
std::unique_ptr<CHistBioApp> CHistBioApp::Clone() const {
    auto copy = std::make_unique<CHistBioApp>();
    copy->SetData(m_year, m_season, m_dryTonsPerAcre, m_TKN, m_NH4mN, m_NO3, m_digestionType);
    return copy;
}

void CHistBioApp::GetData(std::int32_t& year, std::string& season, double& dryTonsPerAcre, double& tkn, double& nh4mN,
                          double& no3, std::string& digestionType) const {
    year = m_year;
    season = m_season;
    dryTonsPerAcre = m_dryTonsPerAcre;
    tkn = m_TKN;
    nh4mN = m_NH4mN;
    no3 = m_NO3;
    digestionType = m_digestionType;
}

void CHistBioApp::GetDate(std::int32_t& year, std::string& season) const {
    year = m_year;
    season = m_season;
}

void CHistBioApp::CalcResidNitrogenCredit(std::int32_t yearsSinceApp, double& credit) const {
    constexpr const char* kProc = "CHistBioApp.CalcResidNitrogenCredit";
    try {
        // Years outside 1 to 3 return 0 before any calculation, so an out-of-range year never
        // reaches the residual formula and never fails.
        if (yearsSinceApp < 1 || yearsSinceApp > 3) {
            credit = 0;
            return;
        }
        double residuals[3] = {0, 0, 0};
        // The residual formula reports failure by returning false; that result is turned into a
        // raised error, which the handler below passes on with the year.
        if (!Values::CalcBiosolidResidualNitrogen(m_digestionType, m_dryTonsPerAcre, m_TKN, m_NH4mN, m_NO3,
                                                  residuals[0], residuals[1], residuals[2])) {
            g_logFile.RaiseRunTimeError(kProc, "Failed N residuals for historical biosolid application");
        }
        // Year n takes the n-th residual: yearsSinceApp 2 gives residuals[1], the second year's
        // credit.
        credit = residuals[yearsSinceApp - 1];
    } catch (...) {
        Rethrow(kProc, "Failed calculating N residuals from historical biosolid", {"yearsSinceApp", yearsSinceApp});
    }
}

void CHistBioApp::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Historical Biosolid App Record");
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        Globals::WriteValueLine(fileNo, "year: ", std::to_string(m_year));
        Globals::WriteValueLine(fileNo, "season: ", m_season);
        Globals::WriteValueLine(fileNo, "dryTonsPerAcre: ", NumberToText(m_dryTonsPerAcre));
        // digestionType is written before the analysis values, unlike the SetData argument order;
        // LoadFromText reads back in this file order, not the SetData order.
        Globals::WriteValueLine(fileNo, "digestionType: ", m_digestionType);
        Globals::WriteValueLine(fileNo, "TKN: ", NumberToText(m_TKN));
        Globals::WriteValueLine(fileNo, "NH4mN: ", NumberToText(m_NH4mN));
        Globals::WriteValueLine(fileNo, "NO3: ", NumberToText(m_NO3));
    } catch (...) {
        Rethrow("CHistBioApp.SaveToText", "Failed saving a historical biosolid application record to file");
    }
}

void CHistBioApp::LoadFromText(Globals::FileNumber fileNo) {
    try {
        // Every version holds the same values; the version is not used.
        Globals::NextTextFileVal(fileNo);
        // Values are assigned directly rather than through SetData; each one came from a single
        // line of the file.
        m_year = TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
        m_season = Globals::NextTextFileVal(fileNo);
        m_dryTonsPerAcre = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_digestionType = Globals::NextTextFileVal(fileNo);
        m_TKN = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_NH4mN = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_NO3 = TextToDouble(Globals::NextTextFileVal(fileNo));
    } catch (...) {
        Rethrow("CHistBioApp.LoadFromText", "Failed loading a historical biosolid application from file");
    }
}
