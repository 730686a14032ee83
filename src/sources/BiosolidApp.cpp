/*
 * One application of a biosolid in a season plan: the biosolid's name, the method and the wet
 * amount per acre, the applied N, P2O5 and K2O, residual N for the three years after, lime, and
 * the notes. The biosolid is found by name through the season plan's owning plan and its farm, so
 * lookups taken that way raise while the application belongs to no season plan. CalcNPK fills the
 * computed fields from the biosolid's data. The getters, the phosphorus-index figure and the
 * plan-file record all use the values it last kept, and the record is followed by one note record
 * per note.
 */
#include "BiosolidApp.h"

#include "Biosolid.h"
#include "FiniteResult.h"
#include "ManureFormulas.h"
#include "core/Lists.h"
#include "core/SharedState.h"
#include "core/TextEncoding.h"
#include "core/TextFormat.h"
#include "plan/Plan.h"
#include "refdata/PIndexTables.h"

#include <array>
#include <utility>

using Globals::g_logFile;
using TextFormat::NumberToText;
using TextFormat::TextToDouble;
using TextFormat::TextToLong;

namespace {

// Banner lines around the record's title, longer than the biosolid record's.
const std::string kBanner(32, '#');

}  // namespace

// Only the inputs change; the computed nutrients and lime keep the values of the last CalcNPK
// until it runs again.
void CBiosolidApp::SetAppData(const std::string& biosolidName, const std::string& appMethod, double amount) {
    // Single-line values of the plan file.
    m_BiosolidName = Globals::ReplaceLineBreaksWithSpaces(biosolidName);
    m_AppMethod = Globals::ReplaceLineBreaksWithSpaces(appMethod);
    m_Amount = amount;
}

// Restores inputs and computed values as given, without recalculating; notes are not part of the
// data.
void CBiosolidApp::SetProperties(const BiosolidAppData& data) {
    SetAppData(data.biosolidName, data.appMethod, data.amount);
    m_BiosolidAppId = data.appId;
    m_AppliedN = data.appliedN;
    m_AppliedP2O5 = data.appliedP2O5;
    m_AppliedK2O = data.appliedK2O;
    m_Y1ResidualN = data.y1ResidualN;
    m_Y2ResidualN = data.y2ResidualN;
    m_Y3ResidualN = data.y3ResidualN;
    m_AppliedLime = data.appliedLime;
}

void CBiosolidApp::GetAppData(std::string& biosolidName, std::string& appMethod, double& amount, std::string& units,
                              std::int32_t& appId) const {
    constexpr const char* kProc = "CBiosolidApp.GetAppData";
    try {
        // The units are looked up before any output is written, so a failing lookup leaves all
        // five outputs as they were.
        const std::string biosolidUnits = OwnerPlan(kProc).GetBiosolid(m_BiosolidName).GetUnits();
        biosolidName = m_BiosolidName;
        appMethod = m_AppMethod;
        amount = m_Amount;
        units = biosolidUnits;
        appId = m_BiosolidAppId;
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem reading application data");
    }
}

std::string CBiosolidApp::GetUnits() const {
    constexpr const char* kProc = "CBiosolidApp.GetUnits";
    try {
        // Goes through the farm's pointer lookup, so an unknown name raises with the name in the
        // message.
        const CBiosolid* biosolid = OwnerPlan(kProc).GetFarm().GetBiosolid(m_BiosolidName);
        if (biosolid == nullptr) g_logFile.RaiseRunTimeError(kProc, "There is no biosolid called " + m_BiosolidName);
        return biosolid->GetUnits();
    } catch (...) {
        Rethrow(kProc, "There was a problem getting the units for a biosolid application",
                {"m_BiosolidName", m_BiosolidName});
    }
}

CPlan& CBiosolidApp::OwnerPlan(const char* source) const {
    // Lookups that go through here raise when the application has no season plan.
    if (m_seasonPlan == nullptr) g_logFile.RaiseRunTimeError(source, "The biosolid application belongs to no plan.");
    return m_seasonPlan->OwnerPlan(source);
}

void CBiosolidApp::CalcNPK() {
    constexpr const char* kProc = "CBiosolidApp.CalcNPK";
    const CPlan* plan = nullptr;
    // Only the plan lookup sits in this try, so its failure is logged with the application's
    // values. A failure inside CalcNPK(plan) is wrapped once, by that method's own catch.
    try {
        plan = &OwnerPlan(kProc);
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating nutrients from a biosolid application",
                {"m_BiosolidName", m_BiosolidName, "m_AppMethod", m_AppMethod, "m_Amount", m_Amount});
    }
    CalcNPK(*plan);
}

void CBiosolidApp::CalcNPK(const CPlan& plan) {
    constexpr const char* kProc = "CBiosolidApp.CalcNPK";
    try {
        // Needs only the plan, not a season plan, so an application that belongs to none can still
        // be calculated. The kept values are replaced only after the formula succeeds, so a
        // failure leaves those of the last run.
        const CBiosolid* biosolid = plan.GetFarm().GetBiosolid(m_BiosolidName);
        if (biosolid == nullptr) g_logFile.RaiseRunTimeError(kProc, "There is no biosolid named " + m_BiosolidName);
        BiosolidNutrients nutrients;
        if (!Values::CalcNutrientsFromBiosolids(biosolid->GetData(), m_AppMethod, m_Amount, nutrients)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed calculating nutrients from biosolid application.");
        }
        m_AppliedN = nutrients.n;
        m_AppliedP2O5 = nutrients.p2o5;
        m_AppliedK2O = nutrients.k2o;
        m_Y1ResidualN = nutrients.residual1;
        m_Y2ResidualN = nutrients.residual2;
        m_Y3ResidualN = nutrients.residual3;
        m_AppliedLime = nutrients.lime;
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating nutrients from a biosolid application",
                {"m_BiosolidName", m_BiosolidName, "m_AppMethod", m_AppMethod, "m_Amount", m_Amount});
    }
}

void CBiosolidApp::GetResidualForYear(std::int32_t yearAfterApp, double& residual) const {
    // Year 1, 2 or 3 after the application gives the kept residual; any other value, 0 or negative
    // included, gives 0.
    switch (yearAfterApp) {
        case 1:
            residual = m_Y1ResidualN;
            break;
        case 2:
            residual = m_Y2ResidualN;
            break;
        case 3:
            residual = m_Y3ResidualN;
            break;
        default:
            residual = 0;
            break;
    }
}

void CBiosolidApp::GetAppliedNPK(double& n, double& p2o5, double& k2o) const {
    n = m_AppliedN;
    p2o5 = m_AppliedP2O5;
    k2o = m_AppliedK2O;
}

void CBiosolidApp::GetNValues(double& appliedN, double& residual1, double& residual2, double& residual3) const {
    appliedN = m_AppliedN;
    residual1 = m_Y1ResidualN;
    residual2 = m_Y2ResidualN;
    residual3 = m_Y3ResidualN;
}

std::unique_ptr<CBiosolidApp> CBiosolidApp::Clone() const {
    try {
        auto copy = std::make_unique<CBiosolidApp>();
        // The values are given by position and must follow BiosolidAppData's field order: id,
        // method, amount, name, then the computed values. The clone's season plan stays unset.
        copy->SetProperties({m_BiosolidAppId, m_AppMethod, m_Amount, m_BiosolidName, m_AppliedN, m_AppliedP2O5,
                             m_AppliedK2O, m_Y1ResidualN, m_Y2ResidualN, m_Y3ResidualN, m_AppliedLime});
        // Each note is cloned and appended without a name check, so the copy keeps the same notes
        // in the same order.
        for (const auto& note : m_Notes) copy->AddNoteObject(note->Clone());
        return copy;
    } catch (...) {
        Rethrow("CBiosolidApp.Clone", "There was a problem cloning a biosolid application object",
                {"m_BiosolidName", m_BiosolidName, "m_Amount", m_Amount});
    }
}

std::string CBiosolidApp::BuildClue() const {
    constexpr const char* kProc = "CBiosolidApp.BuildClue";
    std::string units;
    try {
        units = OwnerPlan(kProc).GetBiosolid(m_BiosolidName).GetUnits();
        // The clue is the formatted amount, then the first letter of the units (t for tons, k for
        // kgals), then the first three letters of the biosolid's name, so CityMix in tons ends in
        // tCit.
        return TextFormat::Format(m_Amount, "##0.#") + TextEncoding::LeftChars(units, 1) +
               TextEncoding::LeftChars(m_BiosolidName, 3);
    } catch (...) {
        Rethrow(kProc, "There was a problem building the clue text for a biosolid application",
                {"m_BiosolidName", m_BiosolidName, "m_Amount", m_Amount, "units", units});
    }
}

// ---- Phosphorus index -------------------------------------------------------

double CBiosolidApp::GetPSourceCoef() const {
    // The coefficient comes from the biosolid's phosphorus-index fertilizer type, BPR or not.
    // fertType stays -1 in the log when the failure came before the type was known.
    constexpr const char* kProc = "CBiosolidApp.GetPSourceCoef";
    std::int32_t fertType = -1;
    try {
        const PIndex::PIndexFertilizerType type = OwnerPlan(kProc).GetBiosolid(m_BiosolidName).GetPIFertilizerType();
        fertType = type;
        return PIndex::LookupPhosphorusSourceCoef(type);
    } catch (...) {
        Rethrow(kProc, "Failed getting P source coef for bisolid application",
                {"m_BiosolidName", m_BiosolidName, "fertType", fertType});
    }
}

double CBiosolidApp::CalcAFDRPF() const {
    constexpr const char* kProc = "CBiosolidApp.CalcAFDRPF";
    double maf = 0;
    double pSrcCoef = 0;
    try {
        maf = PIndex::LookupMethodOfApplicationFactor(m_AppMethod);
        pSrcCoef = GetPSourceCoef();
        // Uses the applied P2O5 kept by the last CalcNPK: 100 lb, with a coefficient of 1.0 and a
        // method factor of 0.5, gives 100 x 0.437 x 1.0 x 0.5 = 21.85.
        return FiniteResult(m_AppliedP2O5 * 0.437 * pSrcCoef * maf, kProc);
    } catch (...) {
        Rethrow(kProc, "Failed calculating AFDRPF for biosolid application",
                {"MAF", maf, "pSrcCoef", pSrcCoef, "m_AppMethod", m_AppMethod});
    }
}

// ---- Plan-file record -------------------------------------------------------

std::string CBiosolidApp::ConvertOldAppMethod(const std::string& appMethod) {
    // Maps the four old method names to current ones, two of them to the same name, and returns
    // any other text unchanged: Incorporated after 4 days becomes Incorporated within 1-7 days.
    static const std::array<std::pair<const char*, const char*>, 4> kOldNames = {{
        {"Broadcast w/ incorporation immediate", "Incorporated within 24 hours"},
        {"Incorporated after 2 days", "Incorporated within 1-7 days"},
        {"Incorporated after 4 days", "Incorporated within 1-7 days"},
        {"Irrigation w/o incorporation", "Incorporated after 7 days or no incorporation"},
    }};
    for (const auto& [oldName, newName] : kOldNames) {
        if (appMethod == oldName) return newName;
    }
    return appMethod;
}

void CBiosolidApp::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Biosolid Application Record");
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        Globals::WriteValueLine(fileNo, "appId: ", std::to_string(m_BiosolidAppId));
        Globals::WriteValueLine(fileNo, "appMethod: ", m_AppMethod);
        Globals::WriteValueLine(fileNo, "amount: ", NumberToText(m_Amount));
        Globals::WriteValueLine(fileNo, "biosolidName: ", m_BiosolidName);
        Globals::WriteValueLine(fileNo, "AppliedN: ", NumberToText(m_AppliedN));
        Globals::WriteValueLine(fileNo, "AppliedP: ", NumberToText(m_AppliedP2O5));
        Globals::WriteValueLine(fileNo, "AppliedK: ", NumberToText(m_AppliedK2O));
        Globals::WriteValueLine(fileNo, "Y1ResN: ", NumberToText(m_Y1ResidualN));
        Globals::WriteValueLine(fileNo, "Y2ResN: ", NumberToText(m_Y2ResidualN));
        Globals::WriteValueLine(fileNo, "Y3ResN: ", NumberToText(m_Y3ResidualN));
        Globals::WriteValueLine(fileNo, "appliedLime: ", NumberToText(m_AppliedLime));
        // The value lines follow the order ReadTextRecord reads them in. numNotes tells the reader
        // how many note records come right after.
        Globals::WriteValueLine(fileNo, "numNotes: ", std::to_string(m_Notes.size()));
        AppNotes::WriteNotes(m_Notes, fileNo);
    } catch (...) {
        Rethrow("CBiosolidApp.SaveToText", "There was a problem saving a biosolid application to file",
                {"m_BiosolidAppId", m_BiosolidAppId, "m_biosolidName", m_BiosolidName});
    }
}

void CBiosolidApp::ReadTextRecord(Globals::FileNumber fileNo, std::int32_t& numNotes) {
    try {
        // Fields are overwritten as they are read, so a failure part way leaves a partly loaded
        // application. numNotes goes back to LoadFromText for the note records.
        const std::int32_t version = TextToLong(Globals::NextTextFileVal(fileNo));
        m_BiosolidAppId = TextToLong(Globals::NextTextFileVal(fileNo));
        m_AppMethod = Globals::NextTextFileVal(fileNo);
        m_Amount = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_BiosolidName = Globals::NextTextFileVal(fileNo);
        m_AppliedN = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_AppliedP2O5 = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_AppliedK2O = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_Y1ResidualN = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_Y2ResidualN = TextToDouble(Globals::NextTextFileVal(fileNo));
        // Version 1 has no year-3 residual.
        m_Y3ResidualN = version > 1 ? TextToDouble(Globals::NextTextFileVal(fileNo)) : 0;
        m_AppliedLime = TextToDouble(Globals::NextTextFileVal(fileNo));
        numNotes = TextToLong(Globals::NextTextFileVal(fileNo));
    } catch (...) {
        Rethrow("CBiosolidApp.ReadTextRecord", "Failed reading a biosolid application record");
    }
}

void CBiosolidApp::LoadFromText(Globals::FileNumber fileNo) {
    try {
        std::int32_t numNotes = 0;
        ReadTextRecord(fileNo, numNotes);
        // A record that still carries an old method name gets the current one.
        m_AppMethod = ConvertOldAppMethod(m_AppMethod);
        // The note list is replaced only once every note record has been read, so a failure leaves
        // the old list.
        m_Notes = AppNotes::ReadNotes(fileNo, numNotes, NoteOwner(), "Failed reading a biosolid application's notes");
    } catch (...) {
        Rethrow("CBiosolidApp.LoadFromText", "Failed reading a biosolid application from file");
    }
}
