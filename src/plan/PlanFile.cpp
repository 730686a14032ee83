/*
 * Writes the current plan to a labelled text file, reads one back, and imports a farm file as a
 * new current plan saved beside it. A save writes the plan record, its recent commercial
 * applications, a record for each specialty crop the farm uses, then the farm and the narratives.
 * A load reads the plan's values in that order, with the file's version deciding whether the last
 * two plan sections exist. Specialty crops read in join the shared user-defined crops, and a
 * failed load removes them again.
 */
#include "PlanFile.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "core/UserDialogs.h"
#include "plan/CurrentPlan.h"
#include "plan/Plan.h"
#include "refdata/UserCropsFile.h"

#include <filesystem>

using Globals::g_logFile;
using TextFormat::BoolToText;
using TextFormat::DateToText;
using TextFormat::NumberToText;
using TextFormat::TextToBool;
using TextFormat::TextToDate;
using TextFormat::TextToDouble;
using TextFormat::TextToLong;

namespace {

// Rows of '#' that frame the title line of the plan record and of each specialty crop record.
const std::string kPlanBanner(22, '#');
const std::string kSpecialtyCropBanner(27, '#');

// Gives callers the shared user-defined crops, or raises a run time error naming the caller when
// they are not loaded, so no caller goes on without them.
CUserCropsFile& UserCrops(const char* source) {
    if (!Globals::g_userCrops) g_logFile.RaiseRunTimeError(source, "The user defined crops are not loaded.");
    return *Globals::g_userCrops;
}

// Removes the user-defined crops that are not among the given names; a
// failure here is only logged, so that the failure being handled goes on.
void RemoveCropsAddedSince(const std::vector<std::string>& knownCrops) {
    try {
        if (!Globals::g_userCrops) return;
        std::vector<std::string> crops;
        std::int32_t count = 0;
        Globals::g_userCrops->GetUserDefinedCrops(crops, count);
        // The list is cut or padded to the count the crop list reports before it is compared.
        // Example: with known crops A and B and current crops A, B and C, only C is removed.
        // Errors are logged under CPlan.LoadFromText, the method whose failure path calls this.
        crops.resize(static_cast<std::size_t>(count));
        for (const std::string& crop : crops) {
            if (!Globals::IsStringInArray(crop, knownCrops)) Globals::g_userCrops->RemoveCrop(crop);
        }
    } catch (...) {
        g_logFile.LogRunTimeError("CPlan.LoadFromText", CurrentErrorDescription());
    }
}

}  // namespace

namespace Globals {

// The plan is written through an open output file and then committed. The current path is recorded
// only after the commit returns, so a failed write leaves it where it was.
void SaveCurrentPlanToText(const std::string& path) {
    try {
        if (!g_curPlan) g_logFile.RaiseRunTimeError("Globals.SaveCurrentPlanToText", "No plan is open.");
        const CPlan& plan = *g_curPlan;
        COutputTextFile file(path);
        plan.SaveToText(file.Number());
        file.Commit();
        g_curPathAndFileName = path;
    } catch (...) {
        Rethrow("Globals.SaveCurrentPlanToText", "There was a problem saving the current plan to file", {"path", path});
    }
}

void LoadPlanFromText(const std::string& path) {
    try {
        // The file is read into a new plan and a local narrative list, and the current plan and
        // narratives are swapped in only after the read succeeds. A failed load therefore leaves
        // them as they were, and CPlan::LoadFromText takes back the crops the read added.
        CInputTextFile file(path);
        auto plan = std::make_unique<CPlan>();
        NarrativeList narratives;
        plan->LoadFromText(file.Number(), narratives);
        g_curPlan = std::move(plan);
        g_narratives = std::move(narratives);
        g_curPathAndFileName = path;
    } catch (...) {
        Rethrow("Globals.LoadPlanFromText", "Failed loading the plan from the file", {"path", path});
    }
}

std::string ImportedPlanFilePath(const std::string& exportPath) {
    // Only the extension changes: farms/north.tvx gives farms/north.tv2, and a name with no
    // extension, such as north, gets .tv2 added.
    return std::filesystem::path(exportPath).replace_extension(".tv2").string();
}

// planPath is declared outside the try so the catch can report it; it is still empty when the
// failure comes before the .tv2 path is worked out. Returns true once the imported plan is saved.
// Returns false when the user declines to replace an existing file, and the plan then stays
// current with no path.
bool ImportFarmFile(const std::string& path) {
    std::string planPath;
    try {
        auto plan = std::make_unique<CPlan>();
        {
            // The input file object goes out of scope at the closing brace, before the plan is
            // installed and saved.
            CInputTextFile file(path);
            plan->Import(file.Number());
        }
        // Read without working anything out on the way; once, now.
        plan->CalcAllNutrientsAndBalances();
        // A save that fails leaves the imported plan without a path, so that
        // no Save puts it in place of the previous plan's file.
        g_narratives.clear();
        g_curPathAndFileName.clear();
        SetNewCurrentPlan(std::move(plan));
        planPath = ImportedPlanFilePath(path);
        if (FileExists(planPath)) {
            const MsgAnswer answer = UserDialogs::Current().AskQuestion(
                "The plan file " + planPath +
                    " already exists. Do you want to replace it with the imported plan?\n\nIf you answer No, "
                    "the imported plan is not saved: save it with Save As.",
                "Import .tvx file", MsgButtons::YesNo, MsgIcon::Question);
            // Any answer other than Yes returns with nothing written; the import itself is not
            // undone.
            if (answer != MsgAnswer::Yes) return false;
        }
        SaveCurrentPlanToText(planPath);
        return true;
    } catch (...) {
        Rethrow("Globals.ImportFarmFile", "There was a problem importing the file",
                {"filePathAndName", path, "tilvarFilePathAndName", planPath});
    }
}

}  // namespace Globals

// Writes the plan's values in the order ReadTextRecord reads them, so a value added here must be
// read there at the same place. After the record come the recent commercial applications, the
// specialty crops the farm uses, the farm, and then the narratives.
void CPlan::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kPlanBanner);
        Globals::WriteLine(fileNo, "# Plan Record");
        Globals::WriteLine(fileNo, kPlanBanner);
        Globals::WriteLine(fileNo, "version: 3");
        Globals::WriteValueLine(fileNo, "FarmName: ", m_FarmName);
        Globals::WriteValueLine(fileNo, "PlanName: ", m_PlanName);
        Globals::WriteLine(fileNo, "StartYear: " + std::to_string(m_StartYear));
        Globals::WriteValueLine(fileNo, "StartSeason: ", m_StartSeason);
        Globals::WriteLine(fileNo, "LastYear: " + std::to_string(m_LastYear));
        Globals::WriteValueLine(fileNo, "LastSeason: ", m_LastSeason);
        Globals::WriteLine(fileNo, "NarrativeId: " + std::to_string(m_NarrativeId));
        Globals::WriteLine(fileNo, "HistoryStartYear: " + std::to_string(m_HistoryStartYear));
        Globals::WriteValueLine(fileNo, "HistoryStartSeason: ", m_HistoryStartSeason);
        Globals::WriteValueLine(fileNo, "PlannerName: ", m_PlannerName);
        Globals::WriteLine(fileNo, "DefaultSoilpH: " + NumberToText(m_DefaultSoilpH));
        Globals::WriteValueLine(fileNo, "DefaultSoilP: ", m_DefaultSoilP);
        Globals::WriteValueLine(fileNo, "DefaultSoilK: ", m_DefaultSoilK);
        Globals::WriteLine(fileNo, "MaxBiosolid: " + NumberToText(m_MaxBiosolid));
        Globals::WriteValueLine(fileNo, "ClientFirstName: ", m_ClientFirstName);
        Globals::WriteValueLine(fileNo, "ClientLastName: ", m_ClientLastName);
        Globals::WriteValueLine(fileNo, "ClientNameSuffix: ", m_ClientNameSuffix);
        Globals::WriteValueLine(fileNo, "ClientStreetAddress: ", m_ClientStreetAddress);
        Globals::WriteValueLine(fileNo, "ClientCity: ", m_ClientCity);
        Globals::WriteValueLine(fileNo, "ClientState: ", m_ClientState);
        Globals::WriteLine(fileNo, "ClientZipCode: " + std::to_string(m_ClientZipCode));
        Globals::WriteValueLine(fileNo, "ClientPhone: ", m_ClientPhone);
        // The planner address may run over several lines, so it goes out as a block with its
        // blanks trimmed and is read back by NextTextFileBlockVal.
        Globals::WriteTextBlock(fileNo, "PlannerAddress: ", Globals::TrimBlanks(m_PlannerAddress));
        Globals::WriteValueLine(fileNo, "PlanType: ", m_PlanType);
        Globals::WriteLine(fileNo, "NewPlan: " + BoolToText(m_NewPlan));
        Globals::WriteValueLine(fileNo, "OperationType: ", m_OperationType);
        // These four values are written only to the text file; the database row that SavePlanData
        // writes holds none of them.
        Globals::WriteLine(fileNo, "NextNarrativeId: " + std::to_string(m_NextNarrativeId));
        Globals::WriteLine(fileNo, "PlanDate: " + DateToText(m_PlanDate));
        Globals::WriteLine(fileNo, "ExpriationDate: " + DateToText(m_ExpirationDate));
        Globals::WriteValueLine(fileNo, "Integrator: ", m_Integrator);
        SaveRecentCommApps(fileNo);
        std::vector<std::string> cropNames;
        std::int32_t numCrops = 0;
        m_farm->GetSpecialtyCropsUsed(cropNames, numCrops);
        // Cut or padded to the reported count, so exactly one crop record is written for each name
        // counted.
        cropNames.resize(static_cast<std::size_t>(numCrops));
        SaveUserCropsToText(fileNo, cropNames);
        m_farm->SaveToText(fileNo);
        Globals::SaveNarrativesToText(fileNo);
    } catch (...) {
        Rethrow("CPlan.SaveToText", "Failed saving the plan to file", {"m_PlanName", m_PlanName});
    }
}

void CPlan::SaveRecentCommApps(Globals::FileNumber fileNo) const {
    try {
        // A count line, then one line per application; ReadTextRecord reads the count and then
        // that many values.
        Globals::WriteLine(fileNo, "numRecentCommApps: " + std::to_string(m_recentCommApps.size()));
        for (const std::string& line : m_recentCommApps) Globals::WriteValueLine(fileNo, "recentCommApp: ", line);
    } catch (...) {
        Rethrow("CPlan.SaveRecentCommApps", "Failed saving the plan's recent commercial applications");
    }
}

void CPlan::SaveUserCropsToText(Globals::FileNumber fileNo, const std::vector<std::string>& cropNames) const {
    try {
        // A count line, then one three-value record per crop: name, units and PRemMult, the order
        // in which ReadTextRecord reads them.
        Globals::WriteLine(fileNo, "numSpecialtyCrops: " + std::to_string(cropNames.size()));
        for (const std::string& cropName : cropNames) WriteSpecialtyCropToFile(fileNo, cropName);
    } catch (...) {
        Rethrow("CPlan.SaveUserCropsToText", "");
    }
}

void CPlan::WriteSpecialtyCropToFile(Globals::FileNumber fileNo, const std::string& cropName) const {
    try {
        // Units and PRemMult come from the shared user-defined crops, so these must be loaded;
        // otherwise UserCrops raises and the error is rethrown with the crop name.
        const CUserCropsFile& userCrops = UserCrops("CPlan.WriteSpecialtyCropToFile");
        Globals::WriteLine(fileNo, kSpecialtyCropBanner);
        Globals::WriteLine(fileNo, "# Specialty Crop Record");
        Globals::WriteLine(fileNo, kSpecialtyCropBanner);
        Globals::WriteValueLine(fileNo, "cropName: ", cropName);
        Globals::WriteValueLine(fileNo, "units: ", userCrops.GetUnits(cropName));
        Globals::WriteLine(fileNo, "PRemMult: " + NumberToText(userCrops.GetPRemMult(cropName)));
    } catch (...) {
        Rethrow("CPlan.WriteSpecialtyCropToFile", "", {"cropName", cropName});
    }
}

void CPlan::LoadFromText(Globals::FileNumber fileNo, NarrativeList& narratives) {
    // The user-defined crops before the read: a failed read takes back the
    // specialty crops it brought in.
    std::vector<std::string> knownCrops;
    std::int32_t numKnownCrops = 0;
    // When no user-defined crops are loaded, the snapshot is empty with a count of 0, and
    // RemoveCropsAddedSince then returns at once.
    if (Globals::g_userCrops) Globals::g_userCrops->GetUserDefinedCrops(knownCrops, numKnownCrops);
    knownCrops.resize(static_cast<std::size_t>(numKnownCrops));
    try {
        ReadTextRecord(fileNo);
        auto farm = std::make_unique<CFarm>();
        farm->SetOwner(this);
        farm->LoadFromText(fileNo);
        // The farm replaces m_farm only after its whole text has been read.
        m_farm = std::move(farm);
        Globals::LoadNarrativesFromText(fileNo, narratives);
        // Tracts and fields are sorted once the narratives are in, after every part of the file
        // has been read.
        SortTractsAndFields();
    } catch (...) {
        // Crops added by ReadTextRecord are removed before the error goes on; a failure of the
        // removal itself is only logged.
        RemoveCropsAddedSince(knownCrops);
        Rethrow("CPlan.LoadFromText", "Failed loading the plan from file");
    }
}

void CPlan::ReadTextRecord(Globals::FileNumber fileNo) {
    // version starts at 0 and is set by the first value read, so the error context shows 0 when
    // reading that value itself fails.
    std::int32_t version = 0;
    try {
        version = TextToLong(Globals::NextTextFileVal(fileNo));
        m_FarmName = Globals::NextTextFileVal(fileNo);
        m_PlanName = Globals::NextTextFileVal(fileNo);
        m_StartYear = TextToLong(Globals::NextTextFileVal(fileNo));
        m_StartSeason = Globals::NextTextFileVal(fileNo);
        m_LastYear = TextToLong(Globals::NextTextFileVal(fileNo));
        m_LastSeason = Globals::NextTextFileVal(fileNo);
        m_NarrativeId = TextToLong(Globals::NextTextFileVal(fileNo));
        m_HistoryStartYear = TextToLong(Globals::NextTextFileVal(fileNo));
        m_HistoryStartSeason = Globals::NextTextFileVal(fileNo);
        m_PlannerName = Globals::NextTextFileVal(fileNo);
        m_DefaultSoilpH = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_DefaultSoilP = Globals::NextTextFileVal(fileNo);
        m_DefaultSoilK = Globals::NextTextFileVal(fileNo);
        m_MaxBiosolid = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_ClientFirstName = Globals::NextTextFileVal(fileNo);
        m_ClientLastName = Globals::NextTextFileVal(fileNo);
        m_ClientNameSuffix = Globals::NextTextFileVal(fileNo);
        m_ClientStreetAddress = Globals::NextTextFileVal(fileNo);
        m_ClientCity = Globals::NextTextFileVal(fileNo);
        m_ClientState = Globals::NextTextFileVal(fileNo);
        m_ClientZipCode = TextToLong(Globals::NextTextFileVal(fileNo));
        m_ClientPhone = Globals::NextTextFileVal(fileNo);
        // The block reader passes over the label line before the block.
        m_PlannerAddress = Globals::NextTextFileBlockVal(fileNo);
        m_PlanType = Globals::NextTextFileVal(fileNo);
        m_NewPlan = TextToBool(Globals::NextTextFileVal(fileNo));
        m_OperationType = Globals::NextTextFileVal(fileNo);
        m_NextNarrativeId = TextToLong(Globals::NextTextFileVal(fileNo));
        m_PlanDate = TextToDate(Globals::NextTextFileVal(fileNo));
        m_ExpirationDate = TextToDate(Globals::NextTextFileVal(fileNo));
        m_Integrator = Globals::NextTextFileVal(fileNo);
        // In a version 1 file, reading stops at Integrator. From version 2 a count of recent
        // commercial applications and their lines follows, and from version 3 the specialty crops
        // follow as well. The applications are appended to m_recentCommApps as they are read.
        if (version >= 2) {
            const std::int32_t numRecentCommApps = TextToLong(Globals::NextTextFileVal(fileNo));
            for (std::int32_t i = 0; i < numRecentCommApps; ++i) {
                m_recentCommApps.push_back(Globals::NextTextFileVal(fileNo));
            }
        }
        if (version >= 3) {
            const std::int32_t numSpecialtyCrops = TextToLong(Globals::NextTextFileVal(fileNo));
            for (std::int32_t i = 0; i < numSpecialtyCrops; ++i) {
                const std::string cropName = Globals::NextTextFileVal(fileNo);
                const std::string units = Globals::NextTextFileVal(fileNo);
                const double pRemMult = TextToDouble(Globals::NextTextFileVal(fileNo));
                // A crop the machine already knows keeps its own units.
                CUserCropsFile& userCrops = UserCrops("CPlan.ReadTextRecord");
                // An already user-defined crop keeps its PRemMult as well, and the values read for
                // it are dropped.
                if (!userCrops.IsUserDefined(cropName)) userCrops.AddCropToList(cropName, units, pRemMult);
            }
        }
        // Runs after every value is read, so it sees the plan type the file held.
        FixEquipPlanTypeSpelling();
    } catch (...) {
        Rethrow("CPlan.ReadTextRecord", "Failed loading the plan from file", {"version", version});
    }
}
