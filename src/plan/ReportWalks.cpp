/*
 * Fills the application summary, the date-based application summary, the spreading summary and the
 * job sheet by walking the farm's tracts and their fields, and answers which crops and tracts
 * match a year or a date. The public CFarm, CTract and CPlan methods build a CFieldsByTract
 * grouping, and for the year summary a Plantings index, then pass them to the file-local walks.
 * CPlan's whole-plan methods build these once and share them across every year or date. The year
 * summary goes year, crop name, tract, field, with each level adding a row to the row above it.
 * The date summary instead reads the current date and crop back from the report, so AddDateRec
 * must run before AddCropRec, and AddCropRec before the tract records.
 */
#include "Plan.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "plan/AppReportData.h"
#include "plan/AppSummaryReportData.h"
#include "plan/FieldsByTract.h"
#include "plan/JobSheetData.h"
#include "plan/SpreadReportData.h"

#include <unordered_map>

// Walks of the plan tree that fill the report collectors. Tracts in list
// order, each with the fields GetAllFieldsInTract gives; crop names compared
// exactly.

namespace {
// Narrows the vector size to the int32 count that the callers' out-parameters use.
std::int32_t CountOf(const std::vector<std::string>& names) { return static_cast<std::int32_t>(names.size()); }
}  // namespace

// Names are gathered in a local list and moved out only after every field has succeeded, so on
// failure cropNames and count are left unassigned when Rethrow is reached.
void CFarm::GetCropsPlantedInYear(std::int32_t year, std::vector<std::string>& cropNames, std::int32_t& count) const {
    try {
        std::vector<std::string> names;
        std::vector<CField*> fields;
        GetAllFields(fields);
        for (const CField* field : fields) {
            std::vector<CCrop*> crops;
            field->GetCropsPlantedInYear(year, crops);
            for (const CCrop* crop : crops) Globals::AddStringToArray(crop->GetCropName(), names);
        }
        cropNames = std::move(names);
        count = CountOf(cropNames);
    } catch (...) {
        Rethrow("CFarm.GetCropsPlantedInYear",
                "There was a problem getting the crops planted in " + std::to_string(year), {"year", year});
    }
}

namespace {

// The walks below with the farm's fields grouped by tract once (each tract's
// list as GetAllFieldsInTract gives it), so a report visits each field once
// per year, crop and date, not once per tract.

// Every field's crops with their plant years, each crop read once: the
// application summary asks for them for every year and crop name.
class Plantings {
public:
    // One crop of a field's rotation with the year part of its plant date. The season is dropped,
    // so a crop matches a year in whatever season it is planted.
    struct Planting {
        std::int32_t year;
        const CCrop* crop;
    };

    // Every field from GetAllFields gets a map entry, even one with an empty rotation, so the at()
    // lookups below succeed for those fields. A field outside that list makes at() throw
    // std::out_of_range.
    explicit Plantings(const CFarm& farm) {
        farm.GetAllFields(m_fields);
        std::int32_t year = 0;
        std::string season;
        for (const CField* field : m_fields) {
            std::vector<Planting>& plantings = m_byField[field];
            for (const auto& crop : field->Rotation().Crops()) {
                crop->GetPlantDate(year, season);
                // The stored crop pointers come from the rotation's owning pointers, so the index
                // holds only while the rotations stay unchanged.
                plantings.push_back({year, crop.get()});
            }
        }
    }

    // The names CFarm::GetCropsPlantedInYear gives.
    std::vector<std::string> CropNames(std::int32_t year) const {
        std::vector<std::string> names;
        // Names are passed to AddStringToArray in GetAllFields order, then in rotation order
        // within each field.
        for (const CField* field : m_fields) {
            for (const Planting& planting : m_byField.at(field)) {
                if (planting.year == year) Globals::AddStringToArray(planting.crop->GetCropName(), names);
            }
        }
        return names;
    }

    // The field's crops planted in the year, in the field's order.
    void PlantedIn(const CField* field, std::int32_t year, std::vector<const CCrop*>& crops) const {
        // Cleared first so one vector can be reused across fields, as the PlantedInYear
        // constructor does.
        crops.clear();
        for (const Planting& planting : m_byField.at(field)) {
            if (planting.year == year) crops.push_back(planting.crop);
        }
    }

private:
    // The fields CFieldsByTract groups by tract, in GetAllFields order.
    std::vector<CField*> m_fields;
    std::unordered_map<const CField*, std::vector<Planting>> m_byField;
};

// The tracts and fields with each crop planted in one year: for each crop
// name, the tracts in the farm's order (each name once) with the fields of
// each that have the crop planted and those crops.
class PlantedInYear {
public:
    struct Field {
        const CField* field;
        std::vector<const CCrop*> crops;
    };
    struct Tract {
        // Points at the string the tract's GetTractName returned, not at a copy. Add compares
        // these pointers to tell tracts apart.
        const std::string* name;
        std::vector<Field> fields;
    };

    // Only the first tract with a given name is walked, because InTract is keyed by name and a
    // second tract of that name would list the same fields again. The grouping and plantings are
    // read here only; none of them is kept.
    PlantedInYear(const CFarm& farm, const CFieldsByTract& fields, const Plantings& plantings, std::int32_t year) {
        std::vector<std::string> tractNames;
        std::vector<const CCrop*> crops;
        for (const CTract* tract : farm.GetTracts()) {
            const std::string& tractName = tract->GetTractName();
            if (Globals::IsStringInArray(tractName, tractNames)) continue;
            tractNames.push_back(tractName);
            for (const CField* field : fields.InTract(tractName)) {
                plantings.PlantedIn(field, year, crops);
                for (const CCrop* crop : crops) Add(*crop, tractName, field);
            }
        }
    }

    // Returns the empty m_none for a crop planted nowhere that year, so callers can loop without
    // checking. The reference lives as long as this object.
    const std::vector<Tract>& TractsWith(const std::string& cropName) const {
        const auto found = m_byCrop.find(cropName);
        return found == m_byCrop.end() ? m_none : found->second;
    }

private:
    void Add(const CCrop& crop, const std::string& tractName, const CField* field) {
        std::vector<Tract>& tracts = m_byCrop[crop.GetCropName()];
        // Tracts arrive one after another from the constructor, so a new entry starts whenever the
        // tract changes. Example: crop C in fields F1 and F2 of tract T, then in F3 of tract U,
        // gives [T: F1, F2], [U: F3].
        if (tracts.empty() || tracts.back().name != &tractName) tracts.push_back({&tractName, {}});
        std::vector<Field>& inTract = tracts.back().fields;
        // A crop planted twice in a year lists its field once.
        if (inTract.empty() || inTract.back().field != field) inTract.push_back({field, {}});
        // The Field entry keeps every planting of the crop, so BuildAppSummary receives both crops
        // of a field planted twice.
        inTract.back().crops.push_back(&crop);
    }

    // Keyed by the exact crop name, so names differing only in case are kept apart.
    std::unordered_map<std::string, std::vector<Tract>> m_byCrop;
    std::vector<Tract> m_none;
};

// The tract row is added even when fieldsWithCrop is empty. CFarm::BuildTractAppSummary relies on
// this for a tract that does not have the crop.
void TractAppSummary(const std::string& tractName, const std::vector<PlantedInYear::Field>& fieldsWithCrop,
                     const AppReportCropRow& cropRow, std::int32_t year, const std::string& cropName) {
    try {
        const AppReportTractRow row = cropRow.AddTract(tractName);
        for (const auto& [field, crops] : fieldsWithCrop) field->BuildAppSummary(row, crops, cropName, year);
    } catch (...) {
        Rethrow("CFarm.BuildTractAppSummary", "There was a problem building the application summary report",
                {"year", year, "cropName", cropName, "tractName", tractName});
    }
}

// Tracts come in farm order from a PlantedInYear built for the same year. Crop rows are added in
// the order the caller asks for them.
void CropAppSummary(const PlantedInYear& planted, const AppReportYearRow& yearRow, std::int32_t year,
                    const std::string& cropName) {
    try {
        const AppReportCropRow row = yearRow.AddCrop(cropName);
        for (const PlantedInYear::Tract& tract : planted.TractsWith(cropName)) {
            TractAppSummary(*tract.name, tract.fields, row, year, cropName);
        }
    } catch (...) {
        Rethrow("CFarm.BuildCropAppSummary", "There was a problem building application summary data",
                {"year", year, "cropName", cropName});
    }
}

// The PlantedInYear index is rebuilt for each year, but the grouping and plantings passed in are
// reused, so a multi-year caller reads each rotation only once.
void YearAppSummary(const CFarm& farm, const CFieldsByTract& fields, const Plantings& plantings, std::int32_t year,
                    CAppReportData& report) {
    try {
        const AppReportYearRow row = report.AddYear(year);
        const PlantedInYear planted(farm, fields, plantings, year);
        // A crop name whose fields lie in no listed tract still gets a crop row, with no tract
        // rows, because TractsWith then returns the empty list.
        for (const std::string& cropName : plantings.CropNames(year)) CropAppSummary(planted, row, year, cropName);
    } catch (...) {
        Rethrow("CFarm.BuildYearAppSummary", "There was a problem building application summary data", {"year", year});
    }
}

// Tracts with a repeated name are not skipped here. The inner loop stops at the first field with
// the crop present, so each tract adds its name at most once per visit.
void TractsWithCropAtDate(const CFarm& farm, const CFieldsByTract& fields, const std::string& cropName,
                          std::int32_t year, const std::string& season, std::vector<std::string>& tractNames,
                          std::int32_t& count) {
    try {
        std::vector<std::string> names;
        for (const CTract* tract : farm.GetTracts()) {
            for (const CField* field : fields.InTract(tract->GetTractName())) {
                if (field->IsCropPresentAtDate(year, season, cropName)) {
                    Globals::AddStringToArray(tract->GetTractName(), names);
                    break;
                }
            }
        }
        tractNames = std::move(names);
        count = CountOf(tractNames);
    } catch (...) {
        Rethrow("CFarm.GetTractsWithCropAtDate", "Failed determining which tracts have crop" + cropName,
                {"cropName", cropName, "year", year, "season", season});
    }
}

// Depends on state held by the report: the current crop set by AddCropRec and the current date set
// by AddDateRec. The tract record is added before both checks, so a tract with no current crop, or
// with an unset year of -1, still gets an empty record.
void TractAppSummary2(const CFieldsByTract& fields, const std::string& tractName, CAppSummaryReportData& report) {
    try {
        report.AddTractRec(tractName);
        const std::string cropName = report.GetCurCropName();
        if (cropName.empty()) return;
        std::int32_t year = 0;
        std::string season;
        report.GetCurDate(year, season);
        if (year == -1) return;
        for (const CField* field : fields.InTract(tractName)) {
            if (field->IsCropPresentAtDate(year, season, cropName)) field->BuildAppSummary2(report);
        }
    } catch (...) {
        Rethrow("CFarm.BuildTractAppSummary2", "failed building tract record for application summary report",
                {"tractName", tractName});
    }
}

// Reads the date back from the report, so AddDateRec must already have run. The crop record is
// added even when no tract has the crop at that date.
void CropAppSummary2(const CFarm& farm, const CFieldsByTract& fields, const std::string& cropName,
                     CAppSummaryReportData& report) {
    try {
        report.AddCropRec(cropName);
        std::int32_t year = 0;
        std::string season;
        report.GetCurDate(year, season);
        std::vector<std::string> tractNames;
        std::int32_t count = 0;
        TractsWithCropAtDate(farm, fields, cropName, year, season, tractNames, count);
        for (std::int32_t i = 0; i < count; ++i)
            TractAppSummary2(fields, tractNames[static_cast<std::size_t>(i)], report);
    } catch (...) {
        Rethrow("CFarm.BuildCropAppSummary2", "Failed building crop record for " + cropName, {"cropName", cropName});
    }
}

// One field's applications of one year, with the message of the year's walk.
void SpreadFieldYear(const CField& field, const SpreadYearRow& row) {
    // A failure is reported under the year walk's procedure name with the row's plan year, whether
    // one year or the whole plan is being built.
    try {
        field.BuildSpreadSummaryForYear(row);
    } catch (...) {
        Rethrow("CFarm.BuildSpreadSummaryReportForYear",
                "There was a problem building the farm's spreading summary report for year " +
                    std::to_string(row.PlanYear()),
                {"year", row.PlanYear()});
    }
}

// There is no try here because each field's call is already wrapped by SpreadFieldYear. The year
// row is added first, even if no field then adds a season to it.
void SpreadSummaryForYear(const CFarm& farm, const CFieldsByTract& fields, std::int32_t year,
                          CSpreadReportData& report) {
    const SpreadYearRow row = report.AddYear(year);
    for (const CTract* tract : farm.GetTracts()) {
        for (const CField* field : fields.InTract(tract->GetTractName())) SpreadFieldYear(*field, row);
    }
}

// CTract::BuildJobSheet with the tract's fields given.
void TractJobSheet(const CTract& tract, const std::vector<CField*>& fields, CJobSheetData& jobSheet) {
    // The tract row takes its name from GetTractName and only the number from
    // GetTractNameAndNumber. Fields are added in the order given.
    const std::string& tractName = tract.GetTractName();
    try {
        std::string name;
        std::string number;
        tract.GetTractNameAndNumber(name, number);
        const JobSheetTractRow row = jobSheet.AddTract(tractName, number, tract.GetLocation());
        for (const CField* field : fields) field->BuildJobSheet(row);
    } catch (...) {
        Rethrow("CTract.BuildJobSheet", "There was a problem adding data for tract " + tractName + " to the job sheet",
                {"m_TractName", tractName});
    }
}

}  // namespace

void CFarm::GetTractsWithCropInYear(const std::string& cropName, std::int32_t year,
                                    std::vector<std::string>& tractNames, std::int32_t& count) const {
    try {
        // The temporary grouping and plantings end with this statement. That is sufficient because
        // PlantedInYear keeps only field, crop and tract-name pointers from the farm, not
        // references to these objects.
        const PlantedInYear planted(*this, CFieldsByTract(*this), Plantings(*this), year);
        std::vector<std::string> names;
        // Names come out in GetTracts order, one per tract name.
        for (const PlantedInYear::Tract& tract : planted.TractsWith(cropName)) names.push_back(*tract.name);
        tractNames = std::move(names);
        count = CountOf(tractNames);
    } catch (...) {
        Rethrow("CFarm.GetTractsWithCropInYear",
                "There was a problem finding tracts with " + cropName + " in " + std::to_string(year),
                {"cropName", cropName, "year", year});
    }
}

void CFarm::BuildYearAppSummary(std::int32_t year, CAppReportData& report) const {
    // Each single-year call builds its own grouping and plantings. CPlan::BuildAppSummaryReport
    // shares one set across all years.
    YearAppSummary(*this, CFieldsByTract(*this), Plantings(*this), year, report);
}

void CFarm::BuildCropAppSummary(const AppReportYearRow& yearRow, std::int32_t year, const std::string& cropName) const {
    // The whole year's index is built even though only one crop is answered.
    CropAppSummary(PlantedInYear(*this, CFieldsByTract(*this), Plantings(*this), year), yearRow, year, cropName);
}

void CFarm::BuildTractAppSummary(const AppReportCropRow& cropRow, std::int32_t year, const std::string& cropName,
                                 const std::string& tractName) const {
    // If no field of the tract has the crop, the loop finds nothing and the tract row is still
    // added, with no fields.
    const PlantedInYear planted(*this, CFieldsByTract(*this), Plantings(*this), year);
    for (const PlantedInYear::Tract& tract : planted.TractsWith(cropName)) {
        if (*tract.name == tractName) return TractAppSummary(tractName, tract.fields, cropRow, year, cropName);
    }
    TractAppSummary(tractName, {}, cropRow, year, cropName);
}

void CFarm::GetCropsPresentAtDate(std::int32_t year, const std::string& season, std::vector<std::string>& cropNames,
                                  std::int32_t& count) const {
    try {
        std::vector<std::string> names;
        // Walks m_fields directly rather than going through tracts. Fields with no crop at the
        // date (a null result) add nothing.
        for (const auto& field : m_fields) {
            if (const CCrop* crop = field->GetCropAtDate(year, season)) {
                Globals::AddStringToArrayIfNeeded(crop->GetCropName(), names);
            }
        }
        cropNames = std::move(names);
        count = CountOf(cropNames);
    } catch (...) {
        Rethrow("CFarm.GetCropsPresentAtDate", "Failed getting crops present on date",
                {"year", year, "season", season});
    }
}

void CFarm::GetTractsWithCropAtDate(const std::string& cropName, std::int32_t year, const std::string& season,
                                    std::vector<std::string>& tractNames, std::int32_t& count) const {
    TractsWithCropAtDate(*this, CFieldsByTract(*this), cropName, year, season, tractNames, count);
}

void CFarm::BuildDateAppSummary(std::int32_t year, const std::string& season, CAppSummaryReportData& report) const {
    try {
        std::vector<std::string> cropNames;
        std::int32_t count = 0;
        GetCropsPresentAtDate(year, season, cropNames, count);
        // When no crop is present, no date record is added at all, so such dates leave nothing in
        // the report.
        if (count == 0) return;
        const CFieldsByTract fields(*this);
        // This sets the date that CropAppSummary2 and TractAppSummary2 read back from the report.
        report.AddDateRec(year, season);
        for (std::int32_t i = 0; i < count; ++i)
            CropAppSummary2(*this, fields, cropNames[static_cast<std::size_t>(i)], report);
    } catch (...) {
        Rethrow("CFarm.BuildDateAppSummary", "failed building date record for report",
                {"year", year, "season", season});
    }
}

void CFarm::BuildCropAppSummary2(const std::string& cropName, CAppSummaryReportData& report) const {
    // Uses the report's current date, so the matching AddDateRec must already have run.
    CropAppSummary2(*this, CFieldsByTract(*this), cropName, report);
}

void CFarm::BuildTractAppSummary2(const std::string& tractName, CAppSummaryReportData& report) const {
    // Uses the report's current crop and date, so AddDateRec and then AddCropRec must already have
    // run.
    TractAppSummary2(CFieldsByTract(*this), tractName, report);
}

void CFarm::BuildSpreadSummaryReportForYear(std::int32_t year, CSpreadReportData& report) const {
    SpreadSummaryForYear(*this, CFieldsByTract(*this), year, report);
}

void CFarm::BuildJobSheet(CJobSheetData& jobSheet) const {
    try {
        jobSheet.SetFarmName(m_FarmName);
        const CFieldsByTract fields(*this);
        // Tracts go in m_tracts order, each with its fields from the single grouping built above.
        for (const auto& tract : m_tracts) TractJobSheet(*tract, fields.InTract(tract->GetTractName()), jobSheet);
    } catch (...) {
        Rethrow("CFarm.BuildJobSheet", "There was a problem building the job sheet data");
    }
}

void CTract::BuildJobSheet(CJobSheetData& jobSheet, const CFarm& farm) const {
    // Asks the farm for the fields directly instead of building a grouping.
    TractJobSheet(*this, farm.GetAllFieldsInTract(m_TractName), jobSheet);
}

void CPlan::BuildAppSummaryReport(CAppReportData& report) const {
    try {
        const CFieldsByTract fields(*m_farm);
        const Plantings plantings(*m_farm);
        // Covers m_StartYear through m_LastYear inclusive. A start year after the last year adds
        // nothing.
        for (std::int32_t year = m_StartYear; year <= m_LastYear; ++year) {
            YearAppSummary(*m_farm, fields, plantings, year, report);
        }
    } catch (...) {
        Rethrow("CPlan.BuildAppSummaryReport", "There was a problem building the application summary report");
    }
}

void CPlan::BuildAppSummaryReport2(CAppSummaryReportData& report) const {
    try {
        std::int32_t year = m_StartYear;
        std::string season = m_StartSeason;
        // Loops while the date is not later than the last date, so the last season is included.
        // AddSeasonsToDate writes the next season back into year and season, and the loop ends
        // only because it moves the date forward.
        while (!Globals::Is1stDateLaterThan2ndDate(year, season, m_LastYear, m_LastSeason)) {
            m_farm->BuildDateAppSummary(year, season, report);
            Globals::AddSeasonsToDate(year, season, 1, year, season);
        }
    } catch (...) {
        Rethrow("CPlan.BuildAppSummaryReport2", "failed building application summary report");
    }
}

void CPlan::BuildSpreadingSummary(CSpreadReportData& report) const {
    try {
        // Each field's years one after another, while its seasons are at hand.
        // A year's record gets its seasons and applications in the order the
        // walk of that year alone gives them.
        std::vector<SpreadYearRow> years;
        // Year records are added up front in year order. Each row carries only its year, so the
        // rows stay usable while the report's record lists grow.
        for (std::int32_t year = m_StartYear; year <= m_LastYear; ++year) years.push_back(report.AddYear(year));
        const CFieldsByTract fields(*m_farm);
        for (const CTract* tract : m_farm->GetTracts()) {
            for (const CField* field : fields.InTract(tract->GetTractName())) {
                for (const SpreadYearRow& row : years) SpreadFieldYear(*field, row);
            }
        }
    } catch (...) {
        Rethrow("CPlan.BuildSpreadingSummary", "There was a problem building the manure spreading summary");
    }
}

void CPlan::BuildJobSheet(CJobSheetData& jobSheet) const {
    try {
        // The plan data is set before the farm adds its tracts.
        jobSheet.SetPlanData(m_PlanName, m_PlannerName, m_StartYear, m_StartSeason, m_LastYear, m_LastSeason);
        m_farm->BuildJobSheet(jobSheet);
    } catch (...) {
        Rethrow("CPlan.BuildJobSheet", "There was a problem building the job sheet data");
    }
}
