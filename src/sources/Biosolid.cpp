/*
 * Keeps one biosolid's analysis and properties, converts amounts between its wet units and dry
 * tons, and works out the nutrients and lime of an application through the Values formulas.
 * SetData and GetData move every field but the owning farm as one BiosolidData. Both copies are
 * built through that pair, so a copy starts with no owner. The plan-file record is written and
 * read in one fixed field order under a version number, and failures are rethrown with the
 * biosolid's name and the values in play.
 */
#include "Biosolid.h"

#include "FiniteResult.h"
#include "ManureFormulas.h"
#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"

using Globals::g_logFile;
using TextFormat::BoolToText;
using TextFormat::NumberToText;
using TextFormat::TextToBool;
using TextFormat::TextToDouble;
using TextFormat::TextToLong;

namespace {

// The banner lines above and below the record's title.
const std::string kBanner(28, '#');
constexpr double kTonsPerKgal = 4.17;

// Raised without a pending message of its own, so that the caller's
// sentence is what the user reads.
[[noreturn]] void DivisionByZero(const char* source) {
    throw RunTimeError(ErrorNumber::kProgramError, source, "Division by zero");
}

}  // namespace

// Numbers are taken as given, with no range check; the owning farm is left as it was.
void CBiosolid::SetData(const BiosolidData& data) {
    // Single-line values of the plan file.
    m_BiosolidName = Globals::ReplaceLineBreaksWithSpaces(data.name);
    m_BiosolidType = Globals::ReplaceLineBreaksWithSpaces(data.biosolidType);
    m_solid = data.solid;
    m_TKN = data.tkn;
    m_NH4mN = data.nh4mN;
    m_NO3 = data.no3;
    m_P2O5 = data.p2o5;
    m_K2O = data.k2o;
    m_percentSolid = data.percentSolid;
    m_pH = data.pH;
    m_percentCCE = data.percentCCE;
    m_limited = data.limited;
    m_annualAvailAmount = data.annualAvailAmount;
    m_BPR = data.bpr;
}

BiosolidData CBiosolid::GetData() const {
    return {m_BiosolidName,
            m_BiosolidType,
            m_solid,
            m_TKN,
            m_NH4mN,
            m_NO3,
            m_P2O5,
            m_K2O,
            m_percentSolid,
            m_pH,
            m_percentCCE,
            m_limited,
            m_annualAvailAmount,
            m_BPR};
}

std::string CBiosolid::GetUnits() const { return m_solid ? "tons" : "kgals"; }

// Wet = dry tons / (percent solids / 100), and a liquid is also divided by 4.17. At 25 percent
// solids a solid gives 2 / 0.25 = 8 tons; at 5 percent a liquid gives 1 / (0.05 x 4.17) = 1 /
// 0.2085 = about 4.80 kgal. Zero percent solids raises the division error, which the catch below
// rethrows with the amounts.
double CBiosolid::ConvertDryTonsToWetAmount(double dryTons) const {
    constexpr const char* kProc = "CBiosolid.ConvertDryTonsToWetAmount";
    try {
        const double fraction = m_percentSolid / 100;
        const double divisor = m_solid ? fraction : fraction * kTonsPerKgal;
        if (divisor == 0) DivisionByZero(kProc);
        return FiniteResult(dryTons / divisor, kProc);
    } catch (...) {
        Rethrow(kProc, "There was a problem converting dry to wet biosolid amounts",
                {"dryTons", dryTons, "m_percentSolid", m_percentSolid, "m_BiosolidName", m_BiosolidName});
    }
}

// The inverse of the dry-to-wet step, with no division: 8 tons at 25 percent give 8 x 0.25 = 2 dry
// tons, and 4.80 kgal at 5 percent give 4.80 x 0.05 x 4.17 = about 1.0. Zero percent solids gives
// 0 rather than an error.
double CBiosolid::ConvertWetAmountToDryTons(double wetAmount) const {
    constexpr const char* kProc = "CBiosolid.ConvertWetAmountToDryTons";
    try {
        const double fraction = m_percentSolid / 100;
        double dryTons = fraction * wetAmount;
        if (!m_solid) dryTons = dryTons * kTonsPerKgal;
        return FiniteResult(dryTons, kProc);
    } catch (...) {
        Rethrow(kProc, "Failed converting a wet amount to dry tons",
                {"m_BiosolidName", m_BiosolidName, "m_solid", m_solid, "wetAmount", wetAmount});
    }
}

void CBiosolid::CalcAppliedNPK(const std::string& season, const std::string& appMethod, double appAmount, double& n,
                               double& p2o5, double& k2o) const {
    constexpr const char* kProc = "CBiosolid.CalcAppliedNPK";
    try {
        double dryTonsPerAcre = 0;
        // Dry tons per acre comes first because both the N step and the P and K step take it.
        if (!Values::CalcDryTonsPerAcre(appAmount, m_percentSolid, m_solid, dryTonsPerAcre)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed calculating biosolid dry tons per acre.");
        }
        double appliedN = 0;
        if (!Values::CalcBiosolidAppliedNitrogen(appMethod, dryTonsPerAcre, m_pH, m_BiosolidType, m_TKN, m_NH4mN, m_NO3,
                                                 appliedN)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed calculating biosolid applied N.");
        }
        double appliedP2O5 = 0, appliedK2O = 0;
        if (!Values::CalcBiosolidAppliedPandK(m_P2O5, m_K2O, dryTonsPerAcre, appliedP2O5, appliedK2O)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed calculating biosolid applied P and K.");
        }
        // The outputs are set only after all three steps succeed, so any failure leaves n, p2o5
        // and k2o as the caller had them.
        n = appliedN;
        p2o5 = appliedP2O5;
        k2o = appliedK2O;
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating biosolid applied nutrients",
                {"m_BiosolidName", m_BiosolidName, "season", season, "appMethod", appMethod, "appAmount", appAmount});
    }
}

double CBiosolid::CalcEquivalentLime(double amount) const {
    double dryTonsPerAcre = 0;
    bool calcDryTonsOK = false;
    bool calcLimeOK = false;
    try {
        // A failing step has logged itself and leaves its output as it was.
        calcDryTonsOK = Values::CalcDryTonsPerAcre(amount, m_percentSolid, m_solid, dryTonsPerAcre);
        // A failing lime step leaves this at 0, which is then returned; the two flags serve only
        // the log when something throws.
        double lime = 0;
        calcLimeOK = Values::CalcLimeAmount(m_percentCCE, dryTonsPerAcre, lime);
        return lime;
    } catch (...) {
        Rethrow("CBiosolid.CalcEquivalentLime", "",
                {"m_biosolidName", m_BiosolidName, "amt", amount, "dryTonsPerAcre", dryTonsPerAcre, "calcDryTonsOK",
                 calcDryTonsOK, "calcLimeOK", calcLimeOK});
    }
}

PIndex::PIndexFertilizerType CBiosolid::GetPIFertilizerType() const {
    return m_BPR ? PIndex::kFertBPRBiosolid : PIndex::kFertNonBPRBiosolid;
}

// Built through GetData and SetData, so the names pass the line-break step again and the copy has
// no owning farm.
std::unique_ptr<CBiosolid> CBiosolid::Copy() const {
    auto copy = std::make_unique<CBiosolid>();
    copy->SetData(GetData());
    return copy;
}

// MakeCopy and Clone make the same copy and differ only in what is logged on a failure.
std::unique_ptr<CBiosolid> CBiosolid::MakeCopy() const {
    try {
        return Copy();
    } catch (...) {
        Rethrow("CBiosolid.MakeCopy", "There was a problem making a backup copy of biosolid " + m_BiosolidName,
                {"m_BiosolidName", m_BiosolidName});
    }
}

std::unique_ptr<CBiosolid> CBiosolid::Clone() const {
    try {
        return Copy();
    } catch (...) {
        Rethrow("CBiosolid.Clone", "There was a problem cloning a biosolid", {"m_BiosolidName", m_BiosolidName});
    }
}

// Writes the title between banners, then one value line per field in the order LoadFromText reads
// them, ending with BPR; the version written is kRecordVersion, 2.
void CBiosolid::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Biosolid Record");
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteValueLine(fileNo, "Version: ", std::to_string(kRecordVersion));
        Globals::WriteValueLine(fileNo, "BiosolidName: ", m_BiosolidName);
        Globals::WriteValueLine(fileNo, "BiosolidType: ", m_BiosolidType);
        Globals::WriteValueLine(fileNo, "solid: ", BoolToText(m_solid));
        Globals::WriteValueLine(fileNo, "TKN: ", NumberToText(m_TKN));
        Globals::WriteValueLine(fileNo, "NH4mN: ", NumberToText(m_NH4mN));
        Globals::WriteValueLine(fileNo, "NO3: ", NumberToText(m_NO3));
        Globals::WriteValueLine(fileNo, "P2O5: ", NumberToText(m_P2O5));
        Globals::WriteValueLine(fileNo, "K2O: ", NumberToText(m_K2O));
        Globals::WriteValueLine(fileNo, "percentSolid: ", NumberToText(m_percentSolid));
        Globals::WriteValueLine(fileNo, "pH: ", NumberToText(m_pH));
        Globals::WriteValueLine(fileNo, "percentCCE: ", NumberToText(m_percentCCE));
        Globals::WriteValueLine(fileNo, "limited: ", BoolToText(m_limited));
        Globals::WriteValueLine(fileNo, "AnnualAvailAmount: ", NumberToText(m_annualAvailAmount));
        Globals::WriteValueLine(fileNo, "BPR: ", BoolToText(m_BPR));
    } catch (...) {
        Rethrow("CBiosolid.SaveToText", "Failed saving a biosolid to file",
                {"m_BiosolidName", m_BiosolidName, "m_BiosolidType", m_BiosolidType});
    }
}

void CBiosolid::LoadFromText(Globals::FileNumber fileNo) {
    try {
        // Values are read back in the order SaveToText writes them. Fields read before a failure
        // stay overwritten, and the owning farm is not touched.
        const std::int32_t version = TextToLong(Globals::NextTextFileVal(fileNo));
        m_BiosolidName = Globals::NextTextFileVal(fileNo);
        m_BiosolidType = Globals::NextTextFileVal(fileNo);
        m_solid = TextToBool(Globals::NextTextFileVal(fileNo));
        m_TKN = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_NH4mN = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_NO3 = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_P2O5 = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_K2O = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_percentSolid = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_pH = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_percentCCE = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_limited = TextToBool(Globals::NextTextFileVal(fileNo));
        m_annualAvailAmount = TextToDouble(Globals::NextTextFileVal(fileNo));
        // The version decides whether a BPR line follows: a version 1 record ends at
        // AnnualAvailAmount and reads as not BPR.
        m_BPR = version > 1 ? TextToBool(Globals::NextTextFileVal(fileNo)) : false;
    } catch (...) {
        Rethrow("CBiosolid.LoadFromText", "Failed loading a biosolid from file", {"m_BiosolidName", m_BiosolidName});
    }
}
