/*
 * Reads a farm from a version-1 export file into the plan, one data line at a time in a fixed
 * order: the farm record first, then each tract's record followed by its fields' records.
 * CPlan.Import reads the farm record and stores it in the farm. It then builds each CTract, whose
 * Import reads the tract record and builds that tract's CField objects. Each reader keeps the raw
 * line it is working on in curDataLine, so a failure is rethrown with that line and the procedure
 * name, and each caller up the chain wraps the error again.
 */
#include "Plan.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "plan/Tract.h"
#include "plan/Version1Import.h"

using TextFormat::TextToBool;
using TextFormat::TextToDouble;
using TextFormat::TextToLong;

namespace {

// The values of the next data line, which has numValues items.
std::vector<std::string> NextImportLine(Globals::FileNumber fileNo, std::int32_t numValues, std::string& curDataLine) {
    // curDataLine is set before the line is split, so the caller's catch block can still report
    // the raw line when the split or a later conversion fails.
    curDataLine = Globals::GetNextDataLine(fileNo);
    return Globals::ExtractValsFromImportFileLine(curDataLine, numValues);
}

}  // namespace

void CPlan::Import(Globals::FileNumber fileNo) {
    try {
        // No watershed code, no soil loss in the farm summary, UTM 0, 0 in
        // zone 17.
        FarmData farm;
        std::int32_t numTracts = 0;
        ReadFarmImportFarmRecord(fileNo, farm, numTracts);
        // The plan keeps its own name; only the farm name comes from the file.
        farm.planName = m_PlanName;
        m_farm->SetUserEnteredData(farm);
        // A zero or negative tract count reads no tract records. Each tract reads its record and
        // all of its fields before the next tract starts, so the file must hold the records in
        // that order.
        for (std::int32_t i = 0; i < numTracts; ++i) {
            auto tract = std::make_unique<CTract>();
            tract->Import(fileNo, *m_farm);
            m_farm->AddTractObject(std::move(tract));
        }
        m_farm->UpdateFarmAndPlanNames(farm.farmName, m_PlanName);
        // The farm takes the span that ReadFarmImportFarmRecord stored in the plan's members, once
        // all tracts and fields are in place.
        m_farm->AdjustPlanDates(m_StartYear, m_StartSeason, m_LastYear, m_LastSeason);
    } catch (...) {
        Rethrow("CPlan.Import", "There was a problem importing the farm from the import file");
    }
}

void CPlan::ReadFarmImportFarmRecord(Globals::FileNumber fileNo, FarmData& farm, std::int32_t& numTracts) {
    constexpr const char* kProc = "CPlan.ReadFarmImportFarmRecord";
    std::string curDataLine;
    try {
        // First line: farm name (stored in both the plan and the farm data), location and planner
        // name.
        std::vector<std::string> values = NextImportLine(fileNo, 3, curDataLine);
        m_FarmName = values[0];
        farm.farmName = values[0];
        farm.location = values[1];
        m_PlannerName = values[2];

        values = NextImportLine(fileNo, 4, curDataLine);
        farm.showWarnings = TextToBool(values[0]);
        farm.showCrops = TextToBool(values[1]);
        farm.showSoils = TextToBool(values[2]);
        farm.showNarratives = TextToBool(values[3]);

        values = NextImportLine(fileNo, 4, curDataLine);
        // Seasons and years arrive as version-1 numbers and are converted. The history start
        // begins equal to the plan start.
        m_StartSeason = Globals::ConvertVersion1Season(TextToLong(values[0]));
        m_StartYear = Globals::ConvertVersion1Year(TextToLong(values[1]));
        m_HistoryStartSeason = m_StartSeason;
        m_HistoryStartYear = m_StartYear;
        m_LastSeason = Globals::ConvertVersion1Season(TextToLong(values[2]));
        m_LastYear = Globals::ConvertVersion1Year(TextToLong(values[3]));
        // The check is strict, so a plan that stops in the season it starts, such as Spring 2020
        // to Spring 2020, is rejected.
        if (!Globals::Is1stDateLaterThan2ndDate(m_LastYear, m_LastSeason, m_StartYear, m_StartSeason)) {
            Globals::g_logFile.RaiseRunTimeError(kProc, "The plan must stop later than it starts.");
        }

        values = NextImportLine(fileNo, 3, curDataLine);
        m_DefaultSoilpH = TextToDouble(values[0]);
        // pH is used as read; the P and K test levels are converted from version-1 levels.
        m_DefaultSoilP = Globals::ConvertVersion1SoilTestLevel(TextToLong(values[1]));
        m_DefaultSoilK = Globals::ConvertVersion1SoilTestLevel(TextToLong(values[2]));

        m_MaxBiosolid = TextToDouble(NextImportLine(fileNo, 1, curDataLine)[0]);
        // numTracts is set last, so its value means something only when the whole record was read.
        numTracts = TextToLong(NextImportLine(fileNo, 1, curDataLine)[0]);
    } catch (...) {
        Rethrow(kProc, "There was a problem reading the farm import file", {"curDataLine", curDataLine});
    }
}

void CTract::Import(Globals::FileNumber fileNo, CFarm& farm) {
    try {
        std::int32_t numFields = 0;
        ReadTractImportRecord(fileNo, numFields);
        for (std::int32_t i = 0; i < numFields; ++i) {
            auto field = std::make_unique<CField>();
            // Fields go straight into the farm, not into the tract. The owner is set before the
            // field reads its record and the tract name after, so each field carries the name read
            // from this tract's record.
            field->SetOwner(&farm);
            field->Import(fileNo);
            field->SetTractName(m_TractName);
            farm.AddFieldObject(std::move(field));
        }
    } catch (...) {
        Rethrow("CTract.Import", "There was a problem importing a tract record from the import file");
    }
}

void CTract::ReadTractImportRecord(Globals::FileNumber fileNo, std::int32_t& numFields) {
    std::string curDataLine;
    try {
        const std::vector<std::string> values = NextImportLine(fileNo, 3, curDataLine);
        m_TractName = values[0];
        m_TractNumber = values[1];
        m_location = values[2];
        // The field count follows the tract line on its own line; a zero or negative count reads
        // no fields.
        numFields = TextToLong(NextImportLine(fileNo, 1, curDataLine)[0]);
    } catch (...) {
        Rethrow("CTract.ReadTractImportRecord", "There was a problem reading a tract record from the import file",
                {"curDataLine", curDataLine});
    }
}
