/*
 * Holds one manure application's storage name, method and amount, and the applied N, P2O5 and K2O
 * and year-one-to-four residual N worked out from that storage. It writes and reads these as a
 * plan-file record followed by its notes. The application reaches its plan only through
 * m_seasonPlan. Lookups of the storage's units, tests and P index type go through that owning
 * plan, and they raise a run-time error when there is no owner. CalcNPK must run after the
 * storage, method and amount are set, because it overwrites all seven nutrient fields from them;
 * the getters only hand back the stored figures.
 */
#include "ManureApp.h"

#include "FiniteResult.h"
#include "ManureFormulas.h"
#include "ManureStorage.h"
#include "core/Lists.h"
#include "core/SharedState.h"
#include "core/TextEncoding.h"
#include "core/TextFormat.h"
#include "plan/Plan.h"
#include "refdata/PIndexTables.h"
#include "sources/SeasonPlan.h"

using Globals::g_logFile;
using TextFormat::NumberToText;
using TextFormat::TextToDouble;
using TextFormat::TextToLong;

namespace {

// Thirty-four '#' characters, used above and below the record's heading line.
const std::string kBanner(34, '#');

}  // namespace

void CManureApp::SetData(const std::string& storageName, const std::string& appMethod, double amount) {
    // Single-line values of the plan file.
    m_StorageName = Globals::ReplaceLineBreaksWithSpaces(storageName);
    m_AppMethod = Globals::ReplaceLineBreaksWithSpaces(appMethod);
    m_Amount = amount;
}

void CManureApp::SetProperties(const ManureAppData& data) {
    // Only the storage name and method are cleaned, through SetData; the id and nutrient figures
    // are copied as given.
    SetData(data.storageName, data.appMethod, data.amount);
    m_ManureAppId = data.appId;
    m_AppliedN = data.appliedN;
    m_AppliedP2O5 = data.appliedP2O5;
    m_AppliedK2O = data.appliedK2O;
    m_Y1ResidualN = data.y1ResidualN;
    m_Y2ResidualN = data.y2ResidualN;
    m_Y3ResidualN = data.y3ResidualN;
    m_Y4ResidualN = data.y4ResidualN;
}

void CManureApp::GetAppData(std::string& storageName, std::string& appMethod, double& amount, std::string& units,
                            std::int32_t& appId) const {
    constexpr const char* kProc = "CManureApp.GetAppData";
    try {
        // The units are looked up first, so a missing plan or storage fails before any out
        // parameter is changed.
        const std::string storageUnits = OwnerPlan(kProc).GetManureStorage(m_StorageName).GetUnits();
        storageName = m_StorageName;
        appMethod = m_AppMethod;
        amount = m_Amount;
        units = storageUnits;
        appId = m_ManureAppId;
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem reading application data");
    }
}

std::string CManureApp::GetUnits() const {
    constexpr const char* kProc = "CManureApp.GetUnits";
    try {
        // This looks the storage up through the plan's farm, which answers a pointer, so a missing
        // name has to be reported here as an error.
        const CManureStorage* storage = OwnerPlan(kProc).GetFarm().GetManureStorage(m_StorageName);
        if (storage == nullptr)
            g_logFile.RaiseRunTimeError(kProc, "There is no manure storage called " + m_StorageName);
        return storage->GetUnits();
    } catch (...) {
        Rethrow(kProc, "There was a problem looking up the units for manure storage " + m_StorageName,
                {"m_StorageName", m_StorageName});
    }
}

CPlan& CManureApp::OwnerPlan(const char* source) const {
    // Without a season plan the owning plan cannot be reached, and the error carries the caller's
    // procedure name.
    if (m_seasonPlan == nullptr) g_logFile.RaiseRunTimeError(source, "The manure application belongs to no plan.");
    return m_seasonPlan->OwnerPlan(source);
}

void CManureApp::CalcNPK(std::int32_t year, const std::string& season) {
    constexpr const char* kProc = "CManureApp.CalcNPK";
    const CPlan* plan = nullptr;
    try {
        // Only the owner lookup is guarded here; failures in the calculation are reported by the
        // other overload's own Rethrow.
        plan = &OwnerPlan(kProc);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem calculating nutrient credits");
    }
    CalcNPK(*plan, year, season);
}

void CManureApp::CalcNPK(const CPlan& plan, std::int32_t year, const std::string& season) {
    constexpr const char* kProc = "CManureApp.CalcNPK";
    try {
        const CManureStorage& storage = plan.GetManureStorage(m_StorageName);
        // The analysis starts value-initialised and is then filled from the storage's most recent
        // test for this year and season.
        ManureSpreading spreading{storage.GetManureType(), m_AppMethod, season, m_Amount, {}};
        ManureAnalysis& a = spreading.analysis;
        storage.GetMostRecentManureTest(year, season, a.tkn, a.nh4, a.p2o5, a.k2o);
        std::vector<std::string> animalTypes;
        std::vector<double> fractions;
        std::int32_t numTypes = 0;
        // A storage with a mix of animal types weighs nutrients by each type's fraction; with no
        // mix, the storage's default animal type is used, and only that path's false result is
        // turned into an error.
        storage.CalcAnimalTypeMix(animalTypes, fractions, numTypes);

        ManureNutrients nutrients;
        if (numTypes > 0) {
            Values::CalcNutrientsFromManureMix(animalTypes, fractions, numTypes, spreading, nutrients);
        } else if (!Values::CalcNutrientsFromManure(storage.GetDefaultAnimalType(), spreading, nutrients)) {
            g_logFile.RaiseRunTimeError(kProc, "Failed calculating nutrients for manure application.");
        }
        // All seven fields are replaced together at the end, so a failure earlier on leaves the
        // previous credits in place.
        m_AppliedN = nutrients.n;
        m_AppliedP2O5 = nutrients.p2o5;
        m_AppliedK2O = nutrients.k2o;
        m_Y1ResidualN = nutrients.residual1;
        m_Y2ResidualN = nutrients.residual2;
        m_Y3ResidualN = nutrients.residual3;
        m_Y4ResidualN = nutrients.residual4;
    } catch (...) {
        Rethrow(kProc, "There was an unexpected problem calculating nutrient credits");
    }
}

void CManureApp::GetResidualForYear(std::int32_t yearAfterApp, double& residual) const {
    // A yearAfterApp of 1 to 4 picks the matching residual; any other value, such as 0 or 5, gives
    // 0.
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
        case 4:
            residual = m_Y4ResidualN;
            break;
        default:
            residual = 0;
            break;
    }
}

void CManureApp::GetAppliedNPK(double& n, double& p2o5, double& k2o) const {
    n = m_AppliedN;
    p2o5 = m_AppliedP2O5;
    k2o = m_AppliedK2O;
}

void CManureApp::GetNValues(double& appliedN, double& residual1, double& residual2, double& residual3,
                            double& residual4) const {
    appliedN = m_AppliedN;
    residual1 = m_Y1ResidualN;
    residual2 = m_Y2ResidualN;
    residual3 = m_Y3ResidualN;
    residual4 = m_Y4ResidualN;
}

std::unique_ptr<CManureApp> CManureApp::Clone() const {
    try {
        auto copy = std::make_unique<CManureApp>();
        // Brace initialisation is positional, so this order has to follow ManureAppData: id,
        // method, amount, storage name, then the seven nutrient figures.
        copy->SetProperties({m_ManureAppId, m_AppMethod, m_Amount, m_StorageName, m_AppliedN, m_AppliedP2O5,
                             m_AppliedK2O, m_Y1ResidualN, m_Y2ResidualN, m_Y3ResidualN, m_Y4ResidualN});
        // Each note is cloned, so the copy owns notes of its own rather than sharing the source's.
        for (const auto& note : m_Notes) copy->AddNoteObject(note->Clone());
        return copy;
    } catch (...) {
        Rethrow("CManureApp.Clone", "There was a problem cloning a manure application object",
                {"m_StorageName", m_StorageName, "m_Amount", m_Amount});
    }
}

std::string CManureApp::BuildClue() const {
    constexpr const char* kProc = "CManureApp.BuildClue";
    std::string units;
    try {
        units = OwnerPlan(kProc).GetManureStorage(m_StorageName).GetUnits();
        // The clue is the amount with at most one decimal, the first letter of the units and the
        // first three letters of the storage name; for example, 7.5 with units "tons" from storage
        // "Pond" gives "7.5tPon".
        return TextFormat::Format(m_Amount, "##0.#") + TextEncoding::LeftChars(units, 1) +
               TextEncoding::LeftChars(m_StorageName, 3);
    } catch (...) {
        Rethrow(kProc, "There was a problem building the clue text for a manure application",
                {"m_StorageName", m_StorageName, "m_Amount", m_Amount, "units", units});
    }
}

// ---- Phosphorus index -------------------------------------------------------

double CManureApp::GetPSourceCoef(CMemLog& log) const {
    constexpr const char* kProc = "CManureApp.GetPSourceCoef";
    std::int32_t fertType = -1;
    try {
        // The storage's P index fertilizer type selects the source coefficient; it is also kept in
        // fertType so that an error can report it.
        const PIndex::PIndexFertilizerType type =
            OwnerPlan(kProc).GetManureStorage(m_StorageName).GetPIFertilizerType();
        fertType = type;
        const double coef = PIndex::LookupPhosphorusSourceCoef(type);
        log.AddLine("fertilizer type = " + PIndex::PIndexFertilizerTypeToStr(type), false, false);
        log.AddLine("P Source Coef from Table 10 (PSC) = " + NumberToText(coef), false, false);
        return coef;
    } catch (...) {
        Rethrow(kProc, "Failed getting P source coef for manure application",
                {"m_StorageName", m_StorageName, "fertType", fertType});
    }
}

double CManureApp::CalcAFDRPF(CMemLog& log) const {
    constexpr const char* kProc = "CManureApp.CalcAFDRPF";
    double maf = 0;
    double pSrcCoef = 0;
    try {
        log.BlankLine();
        log.AddLine("MANURE APPLICATION", false, false);
        log.AddLine("Manure: " + m_StorageName, false, false);
        log.AddLine("Method: " + m_AppMethod, false, false);
        log.AddLine("Applied P2O5: " + NumberToText(m_AppliedP2O5), false, false);
        // The application method alone selects the method-of-application factor.
        maf = PIndex::LookupMethodOfApplicationFactor(m_AppMethod);
        log.AddLine("Method of Application Factor from Table 11(MAF) = " + NumberToText(maf), false, false);
        pSrcCoef = GetPSourceCoef(log);
        // The result is applied P2O5 × 0.437 × PSC × MAF, passed through FiniteResult; for
        // example, 100 lb P2O5 with PSC 1 and MAF 0.5 gives 43.7 × 0.5 = 21.85.
        const double afdrpf = FiniteResult(m_AppliedP2O5 * 0.437 * pSrcCoef * maf, kProc);
        log.AddLine("AFDRPF = 0.437 * applied P2O5 * PSC  * MAF = " + NumberToText(afdrpf), false, false);
        return afdrpf;
    } catch (...) {
        Rethrow(kProc, "Failed calculating AFDRP factor",
                {"MAF", maf, "pSrcCoef", pSrcCoef, "m_AppMethod", m_AppMethod, "m_Amount", m_Amount, "m_StorageName",
                 m_StorageName});
    }
}

// ---- Plan-file record -------------------------------------------------------

void CManureApp::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Manure application record");
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        Globals::WriteValueLine(fileNo, "appId: ", std::to_string(m_ManureAppId));
        Globals::WriteValueLine(fileNo, "appMethod: ", m_AppMethod);
        Globals::WriteValueLine(fileNo, "amount: ", NumberToText(m_Amount));
        Globals::WriteValueLine(fileNo, "storageName: ", m_StorageName);
        Globals::WriteValueLine(fileNo, "appliedN: ", NumberToText(m_AppliedN));
        Globals::WriteValueLine(fileNo, "appliedP: ", NumberToText(m_AppliedP2O5));
        Globals::WriteValueLine(fileNo, "appliedK: ", NumberToText(m_AppliedK2O));
        Globals::WriteValueLine(fileNo, "Y1ResidualN: ", NumberToText(m_Y1ResidualN));
        Globals::WriteValueLine(fileNo, "Y2ResidualN: ", NumberToText(m_Y2ResidualN));
        Globals::WriteValueLine(fileNo, "Y3ResidalN: ", NumberToText(m_Y3ResidualN));
        Globals::WriteValueLine(fileNo, "Y4ResidualN: ", NumberToText(m_Y4ResidualN));
        // The count is written ahead of the notes so that a reader knows how many note records
        // follow.
        Globals::WriteValueLine(fileNo, "numNotes: ", std::to_string(m_Notes.size()));
        AppNotes::WriteNotes(m_Notes, fileNo);
    } catch (...) {
        Rethrow("CManureApp.SaveToText", "There was a problem saving a manure application to file",
                {"m_ManureAppId", m_ManureAppId, "m_StorageName", m_StorageName});
    }
}

void CManureApp::ReadTextRecord(Globals::FileNumber fileNo, std::int32_t& numNotes) {
    try {
        // Every version holds the same values; the version is not used.
        TextToLong(Globals::NextTextFileVal(fileNo));
        m_ManureAppId = TextToLong(Globals::NextTextFileVal(fileNo));
        // The method and storage name are stored as read, without going through SetData; they were
        // already single-line when written.
        m_AppMethod = Globals::NextTextFileVal(fileNo);
        m_Amount = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_StorageName = Globals::NextTextFileVal(fileNo);
        m_AppliedN = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_AppliedP2O5 = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_AppliedK2O = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_Y1ResidualN = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_Y2ResidualN = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_Y3ResidualN = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_Y4ResidualN = TextToDouble(Globals::NextTextFileVal(fileNo));
        // The note count is handed back rather than used here, so that LoadFromText can read
        // exactly that many notes next.
        numNotes = TextToLong(Globals::NextTextFileVal(fileNo));
    } catch (...) {
        Rethrow("CManureApp.ReadTextRecord", "Failed reading a manure application record");
    }
}

void CManureApp::LoadFromText(Globals::FileNumber fileNo) {
    try {
        std::int32_t numNotes = 0;
        ReadTextRecord(fileNo, numNotes);
        // The notes follow the record in the file, so they can only be read once the count is
        // known; any notes already held are replaced.
        m_Notes = AppNotes::ReadNotes(fileNo, numNotes, NoteOwner(), "Failed reading a manure application's notes");
    } catch (...) {
        Rethrow("CManureApp.LoadFromText", "Failed loading a manure application from file");
    }
}
