// Fields, crops, soils, soil tests and buffers in the older farm database.

#include "Field.h"

#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/FarmDbRecords.h"
#include "refdata/FarmDbState.h"

using Globals::g_logFile;

namespace {

using FarmDb::EditFirstOrAddNew;
using FarmDb::Flag;
using FarmDb::Text;

// Files of older formats may lack the columns of soil tests and the table of
// historical biosolid applications.
bool HasSoilTestRows(const db::Database& farmDb) {
    // Both LoadSoilTests and CSoilTest::SaveToFile skip their work when any of these columns is
    // missing.
    return FarmDb::HasColumns(farmDb, "SoilTestTbl",
                              {"farmName", "fieldName", "year", "season", "estimated", "pH", "Pval", "Kval", "labName",
                               "Plvl", "Klvl", "bufferpH"});
}

// The same check gates both reading and saving of historical biosolid applications.
bool HasHistBioAppRows(const db::Database& farmDb) {
    return FarmDb::HasColumns(
        farmDb, "HistBioAppTbl",
        {"farmName", "fieldName", "year", "season", "dryTonsPerAcre", "digestionType", "TKN", "NH4mN", "NO3"});
}

// The open farm database; none fails from `source` with the text.

}  // namespace

// ---------------------------------------------------------------------------
// Crop

void CCrop::LoadFromFile(const db::Recordset* cropRecord) {
    // Reads the recordset's current row into the crop; the caller positions the recordset and
    // moves it on.
    constexpr const char* kProc = "CCrop.LoadFromFile";
    try {
        // A null recordset is refused before any field is read.
        if (cropRecord == nullptr)
            g_logFile.RaiseRunTimeError(kProc, "Tried to load data from an undefined recordset.");
        const db::Recordset& rs = *cropRecord;
        m_PlantYear = rs.Field("plantYear").AsLong();
        m_PlantSeason = Text(rs, "plantSeason");
        m_CropName = Text(rs, "cropName");
        m_Tillage = Text(rs, "tillage");
        m_HarvestYear = rs.Field("harvestYear").AsLong();
        m_HarvestSeason = Text(rs, "harvestSeason");
        m_YieldPerAcre = rs.Field("yieldPerAcre").AsDouble();
        m_Nreq = rs.Field("Nreq").AsDouble();
        m_Preq = rs.Field("Preq").AsDouble();
        m_Kreq = rs.Field("Kreq").AsDouble();
        m_PctLegume = rs.Field("pctLegume").AsDouble();
        m_Nbal = rs.Field("Nbal").AsDouble();
        m_Pbal = rs.Field("Pbal").AsDouble();
        m_Kbal = rs.Field("Kbal").AsDouble();
        m_LegumeValue = rs.Field("legumeValue").AsDouble();
        m_NbalAfterCom = rs.Field("NbalAfterCom").AsDouble();
        m_PbalAfterCom = rs.Field("PbalAfterCom").AsDouble();
        m_KbalAfterCom = rs.Field("KbalAfterCom").AsDouble();
        m_legumeCredit = rs.Field("legumeCredit").AsDouble();
        m_residualNCredit = rs.Field("residualNCredit").AsDouble();
        // Rows written before the column existed hold no value.
        m_tillageRequired = Flag(rs, "tillageRequired");
        // Names written by older versions, in today's words.
        m_CropName = Globals::CurrentCropName(m_CropName);
        // SaveToFile writes these converted names back, so the next save replaces the old names in
        // the file.
        m_Tillage = Globals::CurrentTillage(m_Tillage);
    } catch (...) {
        FarmDb::RethrowLogged(kProc, "There was an unexpected error while reading data from the farm file");
    }
}

// Always adds a new row and never looks for an existing one. CField::SaveToFile first deletes the
// field's crops of the plan, so each save leaves one row per crop. fieldName is the compound
// tract+field name that the field passes in.
void CCrop::SaveToFile(const std::string& farmName, const std::string& fieldName, const std::string& planName) const {
    constexpr const char* kProc = "CCrop.SaveToFile";
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot load data while no farm file is open.");
        // The query, filtered to this farm, field and plan, is opened only so that rows can be
        // added to it.
        db::Recordset rs = farmDb.OpenQuery(
            "FieldCropsQry", {{"prmFarmName", farmName}, {"prmFieldName", fieldName}, {"prmPlanName", planName}});
        rs.AddNew();
        rs.SetField("farmName", farmName);
        rs.SetField("fieldName", fieldName);
        rs.SetField("planName", planName);
        rs.SetField("plantYear", m_PlantYear);
        rs.SetField("plantSeason", m_PlantSeason);
        rs.SetField("cropName", m_CropName);
        rs.SetField("tillage", m_Tillage);
        rs.SetField("harvestYear", m_HarvestYear);
        rs.SetField("harvestSeason", m_HarvestSeason);
        rs.SetField("yieldPerAcre", m_YieldPerAcre);
        rs.SetField("Nreq", m_Nreq);
        rs.SetField("Preq", m_Preq);
        rs.SetField("Kreq", m_Kreq);
        rs.SetField("pctLegume", m_PctLegume);
        rs.SetField("Nbal", m_Nbal);
        rs.SetField("Pbal", m_Pbal);
        rs.SetField("Kbal", m_Kbal);
        rs.SetField("legumeValue", m_LegumeValue);
        rs.SetField("NbalAfterCom", m_NbalAfterCom);
        rs.SetField("PbalAfterCom", m_PbalAfterCom);
        rs.SetField("KbalAfterCom", m_KbalAfterCom);
        rs.SetField("legumeCredit", m_legumeCredit);
        rs.SetField("residualNCredit", m_residualNCredit);
        rs.SetField("tillageRequired", m_tillageRequired);
        rs.Update();
    } catch (...) {
        FarmDb::RethrowLogged(kProc, "There was an unexpected error while saving crop " + m_CropName,
                              {"m_CropName", m_CropName});
    }
}

// ---------------------------------------------------------------------------
// Soil

void CSoil::LoadFromFile(const db::Recordset* soilRecord) {
    // Only the map unit symbol and the percent are stored; the erosion code later divides the
    // percent by 100 to get the soil's share of the field.
    constexpr const char* kProc = "CSoil.LoadFromFile";
    try {
        if (soilRecord == nullptr) {
            g_logFile.RaiseRunTimeError(kProc, "Cannot read soil data from an undefined recordset.");
        }
        m_MuSym = Text(*soilRecord, "muSym");
        m_Percent = soilRecord->Field("percent").AsDouble();
    } catch (...) {
        FarmDb::RethrowLogged(kProc, "There was an unexpected error while reading soil data from the farm file");
    }
}

// Edits the row with this map unit symbol within the farm and field, or adds one when none exists.
// Two soils in memory with the same symbol write to the same row, and the later one's percent
// wins.
void CSoil::SaveToFile(const std::string& farmName, const std::string& fieldName) const {
    constexpr const char* kProc = "CSoil.SaveToFile";
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot save soil data when no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("FieldSoilsQry", {{"prmFarmName", farmName}, {"prmFieldName", fieldName}});
        // The query already limits the rows to this farm and field, so the symbol is the only key
        // searched.
        if (rs.FindFirst({{"muSym", m_MuSym}})) {
            rs.Edit();
        } else {
            rs.AddNew();
        }
        rs.SetField("farmName", farmName);
        rs.SetField("fieldName", fieldName);
        rs.SetField("muSym", m_MuSym);
        rs.SetField("percent", m_Percent);
        rs.Update();
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while saving soil " + m_MuSym + " in field " + fieldName,
                {"farmName", farmName, "fieldName", fieldName, "m_MuSym", m_MuSym, "m_Percent", m_Percent});
    }
}

// Deletes only the first row with this symbol, and a symbol with no row leaves the file unchanged.
// It is reached for soils held in the field's delete list.
void CSoil::RemoveFromFile(const std::string& farmName, const std::string& fieldName) const {
    constexpr const char* kProc = "CSoil.RemoveFromFile";
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot remove soil data when no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("FieldSoilsQry", {{"prmFarmName", farmName}, {"prmFieldName", fieldName}});
        if (rs.FindFirst({{"muSym", m_MuSym}})) rs.Delete();
    } catch (...) {
        Rethrow(kProc,
                "There was an unexpected error while trying to remove soil " + m_MuSym + " in field " + fieldName +
                    " from the farm file",
                {"farmName", farmName, "fieldName", fieldName, "m_MuSym", m_MuSym});
    }
}

// ---------------------------------------------------------------------------
// Soil test

void CSoilTest::LoadFromFile(const db::Recordset* soilTestRecord) {
    // Reads every soil-test column; LoadSoilTests has checked that the columns exist before any
    // row reaches here.
    constexpr const char* kProc = "CSoilTest.LoadFromFile";
    try {
        if (soilTestRecord == nullptr) {
            g_logFile.RaiseRunTimeError(kProc, "Cannot read soil test data from an undefined recordset.");
        }
        const db::Recordset& rs = *soilTestRecord;
        m_Year = rs.Field("year").AsLong();
        m_Season = Text(rs, "season");
        m_Estimated = Flag(rs, "estimated");
        m_pH = rs.Field("pH").AsDouble();
        m_Pval = rs.Field("Pval").AsDouble();
        m_Kval = rs.Field("Kval").AsDouble();
        m_LabName = Text(rs, "labName");
        m_Plvl = Text(rs, "Plvl");
        m_Klvl = Text(rs, "Klvl");
        m_BufferpH = rs.Field("bufferpH").AsDouble();
    } catch (...) {
        FarmDb::RethrowLogged(kProc, "There was an unexpected error while reading soil test data from the farm file");
    }
}

// Returns without writing anything when the file lacks the soil-test columns.
void CSoilTest::SaveToFile(const std::string& farmName, const std::string& fieldName) const {
    constexpr const char* kProc = "CSoilTest.SaveToFile";
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot save soil test data when no farm file is open.");
        if (!HasSoilTestRows(farmDb)) return;
        db::Recordset rs =
            farmDb.OpenQuery("FieldSoilTestsQry", {{"prmFarmName", farmName}, {"prmFieldName", fieldName}});
        // Year and season form the key within the field, so two tests of the same year and season
        // share one row, and the later write wins.
        if (rs.FindFirst({{"year", m_Year}, {"season", m_Season}})) {
            rs.Edit();
        } else {
            rs.AddNew();
        }
        rs.SetField("farmName", farmName);
        rs.SetField("fieldName", fieldName);
        rs.SetField("year", m_Year);
        rs.SetField("season", m_Season);
        rs.SetField("estimated", m_Estimated);
        rs.SetField("pH", m_pH);
        rs.SetField("Pval", m_Pval);
        rs.SetField("Kval", m_Kval);
        rs.SetField("labName", m_LabName);
        rs.SetField("Plvl", m_Plvl);
        rs.SetField("Klvl", m_Klvl);
        rs.SetField("bufferpH", m_BufferpH);
        rs.Update();
    } catch (...) {
        Rethrow(kProc,
                "There was an unexpected error while saving the soil test of " + m_Season + " " +
                    std::to_string(m_Year) + " in field " + fieldName,
                {"farmName", farmName, "fieldName", fieldName, "m_Year", m_Year, "m_Season", m_Season});
    }
}

// ---------------------------------------------------------------------------
// Field

std::string CField::MakeCompoundFieldName() const { return m_TractName + "+" + m_FieldName; }

// Reverses MakeCompoundFieldName. A name with no "+" is returned unchanged. Otherwise the name
// must begin with the tract name and "+", and that prefix is cut off. Example: "North+A+B" with
// tract "North" gives "A+B", and "+A" with an empty tract gives "A". "A+B" with an empty tract
// does not start with "+", so it is an error.
std::string CField::FieldNameFromCompoundName(const std::string& compoundName, const std::string& tractName) {
    constexpr const char* kProc = "CField.FieldNameFromCompoundName";
    // Built before the try so the catch can repeat it.
    const std::string sentence = "There was a problem extracting the field name from db field: " + compoundName;
    try {
        if (compoundName.find('+') == std::string::npos) return compoundName;
        // The tract's name and one "+" in front; the field's own name may
        // hold "+" too, and the tract's name may be empty.
        const std::string prefix = tractName + "+";
        if (compoundName.compare(0, prefix.size(), prefix) != 0) {
            g_logFile.RaiseRunTimeError(kProc, sentence);
        }
        return compoundName.substr(prefix.size());
    } catch (...) {
        Rethrow(kProc, sentence, {"compoundName", compoundName, "tractName", tractName});
    }
}

// The loading order matters. LoadData sets the farm, tract, field and plan names that the later
// lookups build their queries from. Soil tests are read before crops because LoadCrops works out
// each crop's lime recommendation from them.
void CField::LoadFromFile(const std::string& planName, const std::string& farmName, const std::string& fieldName,
                          NarrativeList& narratives) {
    try {
        LoadData(farmName, fieldName, planName);
        LoadSoils();
        LoadSoilTests();
        LoadCrops();
        LoadAllSeasonPlans();
        ReadBuffersFromFile();
        ReadHistBioAppsFromFile();
        // A negative narrative id means the field has none. Otherwise the text of the first listed
        // narrative with that id is copied, as empty text when none matches, into a new narrative
        // appended to the list. The list can therefore hold several entries with the same id.
        if (m_NarrativeId >= 0) {
            std::string text;
            for (const auto& narrative : narratives) {
                if (narrative->GetId() == m_NarrativeId) {
                    text = narrative->GetNarrativeText();
                    break;
                }
            }
            auto narrative = std::make_unique<CNarrative>();
            narrative->SetData(m_NarrativeId, text);
            narratives.push_back(std::move(narrative));
        }
    } catch (...) {
        FarmDb::RethrowLogged("CField.LoadFromFile",
                              "There was an unexpected error while loading data for field " + fieldName,
                              {"m_FarmName", m_FarmName, "m_FieldName", m_FieldName, "m_PlanName", m_PlanName});
    }
}

// fieldName is the compound name as stored in the file. It is used for the query, and only the
// part after the tract name becomes m_FieldName.
void CField::LoadData(const std::string& farmName, const std::string& fieldName, const std::string& planName) {
    constexpr const char* kProc = "CField.LoadData";
    // Built before the try so the catch can describe the query that failed.
    const db::Params query = {{"prmFarmName", farmName}, {"prmFieldName", fieldName}, {"prmPlanName", planName}};
    try {
        db::Database& farmDb =
            FarmDb::CurrentOrFail(kProc, "Cannot load field data for " + fieldName + " when no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("FieldDataQry", query);
        // Only the first row of the query is read, and no row at all is an error.
        if (rs.IsEOF()) {
            g_logFile.RaiseRunTimeError(kProc, "There is no field data for field " + fieldName + " in " + farmName);
        }
        m_FarmName = farmName;
        m_TractName = Text(rs, "tractName");
        // The tract name has to be read first, since stripping the compound name needs it.
        m_FieldName = FieldNameFromCompoundName(fieldName, m_TractName);
        m_PlanName = planName;
        m_Acres = rs.Field("acres").AsDouble();
        m_FieldNumber = Text(rs, "fieldNumber");
        m_UsableAcres = rs.Field("usableAcres").AsDouble();
        m_Location = Text(rs, "location");
        m_site.adjacentToWaterways = Flag(rs, "adjacentToWaterways");
        m_site.artificiallyDrained = Flag(rs, "artificiallyDrained");
        m_site.irrigated = Flag(rs, "irrigated");
        m_site.floodPlain = Flag(rs, "floodPlain");
        m_site.sinkHoles = Flag(rs, "sinkHoles");
        m_site.estimatedSlope = Flag(rs, "estimatedSlope");
        m_site.estimatedHydroGroup = Text(rs, "estimatedHydroGroup");
        m_NarrativeId = rs.Field("narrativeId").AsLong();
        m_site.userChangedSlope = Flag(rs, "userChangedSlope");
        m_site.userChangedHydro = Flag(rs, "userChangedHydro");
        m_prevManure.type = Text(rs, "prevManureType");
        m_prevManure.tkn = rs.Field("prevManureTKN").AsDouble();
        m_prevManure.nh4 = rs.Field("prevManureNH4").AsDouble();
        m_prevManure.p2o5 = rs.Field("prevManureP2O5").AsDouble();
        m_prevManure.k2o = rs.Field("prevManureK2O").AsDouble();
        m_prevManure.rate = rs.Field("prevManureRate").AsDouble();
        m_prevManure.freq = Text(rs, "prevManureFreq");
        // Like crop names, the previous crop's name is brought to its current form on load.
        m_prevCrop.name = Globals::CurrentPrevCropName(Text(rs, "prevCropName"));
        m_prevCrop.legumePct = rs.Field("prevCropLegumePct").AsDouble();
        // These stored figures are what the factor-based erosion method recalculates from.
        m_indices.m_factors.pctSlope = rs.Field("pctSlope").AsDouble();
        m_indices.m_factors.slopeLen = rs.Field("slopeLen").AsDouble();
        m_indices.m_factors.pFactor = rs.Field("Pfactor").AsDouble();
        m_indices.m_factors.cFactor = rs.Field("Cfactor").AsDouble();
        m_indices.m_factors.rFactor = rs.Field("Rfactor").AsDouble();
        m_indices.m_factors.kFactor = rs.Field("Kfactor").AsDouble();
        m_indices.m_factors.tFactor = rs.Field("Tfactor").AsDouble();
        m_indices.m_factors.maxErosionFactor = rs.Field("maxErosionFactor").AsDouble();
        m_indices.m_factors.cmax = rs.Field("Cmax").AsDouble();
        m_indices.m_factors.erosion = rs.Field("erosion").AsDouble();
        m_site.inFieldGroup = Flag(rs, "inFieldGroup");
        // The group name is read only for fields in a group; otherwise m_site.fieldGroupName keeps
        // whatever it held.
        if (m_site.inFieldGroup) m_site.fieldGroupName = Text(rs, "fieldGroupName");
    } catch (...) {
        FarmDb::RethrowLogged(
            kProc, "There was an unexpected error while reading data for field " + fieldName + " from the farm file",
            {"query", db::Database::DescribeQuery("FieldDataQry", query)});
    }
}

// Returns the open recordset by value for the caller to walk. The rows are picked by farm and
// compound field name, not by plan.
db::Recordset CField::LookupSoils() const {
    constexpr const char* kProc = "CField.LookupSoils";
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot read soil data when no farm file is open.");
        return farmDb.OpenQuery("FieldSoilsQry",
                                {{"prmFarmName", m_FarmName}, {"prmFieldName", MakeCompoundFieldName()}});
    } catch (...) {
        FarmDb::RethrowLogged(kProc,
                              "There was an unexpected error while reading soil information for field " + m_FieldName);
    }
}

// Appends to m_Soils without clearing it first, so the list is expected to be empty on entry.
void CField::LoadSoils() {
    try {
        db::Recordset rs = LookupSoils();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto soil = std::make_unique<CSoil>();
            soil->LoadFromFile(&rs);
            m_Soils.push_back(std::move(soil));
        }
    } catch (...) {
        FarmDb::RethrowLogged("CField.LoadSoils",
                              "There was an unexpected error while reading soils data for field " + m_FieldName);
    }
}

db::Recordset CField::LookupSoilTests() const {
    constexpr const char* kProc = "CField.LookupSoilTests";
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot read soil test data when no farm file is open.");
        return farmDb.OpenQuery("FieldSoilTestsQry",
                                {{"prmFarmName", m_FarmName}, {"prmFieldName", MakeCompoundFieldName()}});
    } catch (...) {
        FarmDb::RethrowLogged(kProc, "There was an unexpected error while reading soil test data from the farm file");
    }
}

void CField::LoadSoilTests() {
    try {
        // With no farm file open the column check is skipped, and LookupSoilTests then fails
        // through CurrentOrFail. With a file that lacks the soil-test columns, nothing is loaded.
        const db::Database* farmDb = FarmDb::Current();
        if (farmDb != nullptr && !HasSoilTestRows(*farmDb)) return;
        // In the order saved, which is the field's own order.
        db::Recordset rs = LookupSoilTests();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto soilTest = std::make_unique<CSoilTest>();
            soilTest->LoadFromFile(&rs);
            m_SoilTests.push_back(std::move(soilTest));
        }
    } catch (...) {
        FarmDb::RethrowLogged("CField.LoadSoilTests",
                              "There was an unexpected error while reading soil tests for field " + m_FieldName);
    }
}

// Unlike soils and soil tests, crops are also filtered by plan.
db::Recordset CField::LookupCrops() const {
    constexpr const char* kProc = "CField.LookupCrops";
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot load data when no farm file is open.");
        return farmDb.OpenQuery(
            "FieldCropsQry",
            {{"prmFarmName", m_FarmName}, {"prmFieldName", MakeCompoundFieldName()}, {"prmPlanName", m_PlanName}});
    } catch (...) {
        FarmDb::RethrowLogged(
            kProc, "There was an unexpected error while looking up crop information for field " + m_FieldName);
    }
}

void CField::LoadCrops() {
    constexpr const char* kProc = "CField.LoadCrops";
    try {
        db::Recordset rs = LookupCrops();
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto crop = std::make_unique<CCrop>();
            crop->LoadFromFile(&rs);
            std::int32_t plantYear = 0;
            std::string plantSeason;
            std::int32_t harvestYear = 0;
            std::string harvestSeason;
            crop->GetPlantAndHarvestDates(plantYear, plantSeason, harvestYear, harvestSeason);
            // A crop whose period is not open in the rotation is reported as a time conflict and
            // fails the whole load; crops inserted before it stay in the rotation.
            if (!m_rotation.IsTimePeriodOpenForCrop(plantYear, plantSeason, harvestYear, harvestSeason)) {
                g_logFile.RaiseRunTimeError(
                    kProc, "Failed loading " + m_FieldName + " because of a time conflict in its rotation.");
            }
            // The file keeps no lime recommendation: work it out from the
            // soil tests read before, as a plan file's crop without one gets.
            double limeRec = 0;
            m_applications.CalcLimeRecommendation(crop->GetCropName(), plantYear, plantSeason, limeRec);
            crop->SetLimeRec(limeRec);
            // The rotation takes ownership of the crop.
            m_rotation.InsertCrop(std::move(crop));
        }
    } catch (...) {
        FarmDb::RethrowLogged(kProc, "There was an unexpected error while reading crop data for field " + m_FieldName);
    }
}

// Fills the span of seasons for the field's plan from the first row of the plan query; no row is
// an error.
void CField::LookupPlanStartAndStopTimes(std::int32_t& firstYear, std::string& firstSeason, std::int32_t& lastYear,
                                         std::string& lastSeason) const {
    constexpr const char* kProc = "CField.LookupPlanStartAndStopTimes";
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot read plan information when no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("PlanSpanQry", {{"prmFarmName", m_FarmName}, {"prmPlanName", m_PlanName}});
        if (rs.IsEOF()) {
            g_logFile.RaiseRunTimeError(kProc, "There is no data for plan " + m_PlanName + " in " + farmDb.Path());
        }
        // The plan's seasons and its history before them, when it starts
        // earlier.
        firstYear = rs.Field("startYear").AsLong();
        firstSeason = Text(rs, "startSeason");
        const std::int32_t historyStartYear = rs.Field("historyStartYear").AsLong();
        const std::string historyStartSeason = Text(rs, "historyStartSeason");
        // The history start replaces the plan start only when it is at or before it. Example: a
        // plan starting year 5 Spring with history from year 3 Fall starts at year 3 Fall, and a
        // history start after the plan start is ignored.
        if (IsYearAndSeasonAtOrBefore(historyStartYear, historyStartSeason, firstYear, firstSeason)) {
            firstYear = historyStartYear;
            firstSeason = historyStartSeason;
        }
        lastYear = rs.Field("lastYear").AsLong();
        lastSeason = Text(rs, "lastSeason");
    } catch (...) {
        FarmDb::RethrowLoggedSentence(
            kProc, "There was an unexpected error while looking up the time span of plan " + m_PlanName,
            {"m_FarmName", m_FarmName, "m_PlanName", m_PlanName});
    }
}

// Orders year-season pairs by year × 4 plus the season index. The 64-bit product cannot overflow
// for any 32-bit year. Every season of a later year ranks after every season of an earlier one
// only while ConvertSeasonToIndex returns values that differ by less than 4.
bool CField::IsYearAndSeasonAtOrBefore(std::int32_t year1, const std::string& season1, std::int32_t year2,
                                       const std::string& season2) {
    return static_cast<std::int64_t>(year1) * 4 + Globals::ConvertSeasonToIndex(season1) <=
           static_cast<std::int64_t>(year2) * 4 + Globals::ConvertSeasonToIndex(season2);
}

// Loads one season plan for each season from the first to the last, both included; a first season
// after the last loads none.
void CField::LoadAllSeasonPlans() {
    try {
        std::int32_t year = 0;
        std::string season;
        std::int32_t lastYear = 0;
        std::string lastSeason;
        LookupPlanStartAndStopTimes(year, season, lastYear, lastSeason);
        while (IsYearAndSeasonAtOrBefore(year, season, lastYear, lastSeason)) {
            LoadSeasonPlan(year, season);
            IncrementYearAndSeason(year, season);
        }
    } catch (...) {
        FarmDb::RethrowLogged("CField.LoadAllSeasonPlans",
                              "There was an unexpected error while loading application data for field " + m_FieldName);
    }
}

void CField::LoadSeasonPlan(std::int32_t year, const std::string& season) {
    try {
        // MakeSeasonPlan returns the slot of the season's plan in m_SeasonPlans, and that plan is
        // then filled from the file under the compound field name.
        const std::int32_t slot = m_applications.MakeSeasonPlan(year, season);
        m_applications.m_SeasonPlans[static_cast<std::size_t>(slot)]->LoadFromFile(m_PlanName, m_FarmName,
                                                                                   MakeCompoundFieldName());
    } catch (...) {
        FarmDb::RethrowLoggedSentence("CField.LoadSeasonPlan",
                                      "There was an unexpected error while reading application data from the farm "
                                      "file.",
                                      {"year", year, "season", season, "m_FieldName", m_FieldName});
    }
}

// Appends one buffer per row, with month and year read through FarmDb::AsInteger.
void CField::ReadBuffersFromFile() {
    constexpr const char* kProc = "CField.ReadBuffersFromFile";
    try {
        db::Database& farmDb =
            FarmDb::CurrentOrFail(kProc, "Cannot read stream buffer data when no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("FieldBuffersQry",
                                            {{"prmFarmName", m_FarmName}, {"prmFieldName", MakeCompoundFieldName()}});
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto buffer = std::make_unique<CBuffer>();
            buffer->SetData(rs.Field("length").AsDouble(), rs.Field("width").AsDouble(),
                            FarmDb::AsInteger(rs.Field("month")), FarmDb::AsInteger(rs.Field("year")), Flag(rs, "new"));
            m_Buffers.push_back(std::move(buffer));
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem reading stream buffer data for " + m_TractName + ":" + m_FieldName,
                {"m_TractName", m_TractName, "m_FieldName", m_FieldName});
    }
}

void CField::SaveBuffersToFile() const {
    constexpr const char* kProc = "CField.SaveBuffersToFile";
    try {
        db::Database& farmDb =
            FarmDb::CurrentOrFail(kProc, "Cannot save stream buffer data when no farm file is open.");
        const std::string fieldName = MakeCompoundFieldName();
        db::Recordset rs =
            farmDb.OpenQuery("FieldBuffersQry", {{"prmFarmName", m_FarmName}, {"prmFieldName", fieldName}});
        // All of the field's buffer rows are deleted first, one current first row at a time until
        // the count reaches zero. Every buffer in memory is then written anew, so an empty
        // m_Buffers leaves no rows.
        while (rs.RecordCount() > 0) {
            rs.MoveFirst();
            rs.Delete();
        }
        for (const auto& buffer : m_Buffers) {
            double length = 0;
            double width = 0;
            std::int16_t month = 0;
            std::int16_t year = 0;
            bool isNew = false;
            buffer->GetData(length, width, month, year, isNew);
            rs.AddNew();
            rs.SetField("farmName", m_FarmName);
            rs.SetField("fieldName", fieldName);
            rs.SetField("length", length);
            rs.SetField("width", width);
            // The 16-bit month and year are widened to int for SetField.
            rs.SetField("month", static_cast<int>(month));
            rs.SetField("year", static_cast<int>(year));
            rs.SetField("new", isNew);
            rs.Update();
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem saving stream buffer data for " + m_TractName + ", " + m_FieldName,
                {"m_FarmName", m_FarmName, "m_TractName", m_TractName, "m_FieldName", m_FieldName});
    }
}

// Nothing is loaded when the file lacks the biosolid table's columns; otherwise one application
// per row is appended to the applications' list.
void CField::ReadHistBioAppsFromFile() {
    constexpr const char* kProc = "CField.ReadHistBioAppsFromFile";
    try {
        db::Database& farmDb =
            FarmDb::CurrentOrFail(kProc, "Cannot read historical biosolid data when no farm file is open.");
        if (!HasHistBioAppRows(farmDb)) return;
        db::Recordset rs = farmDb.OpenQuery("FieldHistBioAppsQry",
                                            {{"prmFarmName", m_FarmName}, {"prmFieldName", MakeCompoundFieldName()}});
        for (; !rs.IsEOF(); rs.MoveNext()) {
            auto app = std::make_unique<CHistBioApp>();
            app->SetData(rs.Field("year").AsLong(), Text(rs, "season"), rs.Field("dryTonsPerAcre").AsDouble(),
                         rs.Field("TKN").AsDouble(), rs.Field("NH4mN").AsDouble(), rs.Field("NO3").AsDouble(),
                         Text(rs, "digestionType"));
            m_applications.m_HistBioApps.push_back(std::move(app));
        }
    } catch (...) {
        Rethrow(kProc,
                "There was a problem reading historical biosolid applications for " + m_TractName + ":" + m_FieldName,
                {"m_TractName", m_TractName, "m_FieldName", m_FieldName});
    }
}

// Uses the same delete-then-rewrite as the buffers, and the whole save is skipped when the columns
// are missing.
void CField::SaveHistBioAppsToFile() const {
    constexpr const char* kProc = "CField.SaveHistBioAppsToFile";
    try {
        db::Database& farmDb =
            FarmDb::CurrentOrFail(kProc, "Cannot save historical biosolid data when no farm file is open.");
        if (!HasHistBioAppRows(farmDb)) return;
        const std::string fieldName = MakeCompoundFieldName();
        db::Recordset rs =
            farmDb.OpenQuery("FieldHistBioAppsQry", {{"prmFarmName", m_FarmName}, {"prmFieldName", fieldName}});
        while (rs.RecordCount() > 0) {
            rs.MoveFirst();
            rs.Delete();
        }
        for (const auto& app : m_applications.m_HistBioApps) {
            std::int32_t year = 0;
            std::string season;
            double dryTons = 0;
            double tkn = 0;
            double nh4mN = 0;
            double no3 = 0;
            std::string digestionType;
            app->GetData(year, season, dryTons, tkn, nh4mN, no3, digestionType);
            rs.AddNew();
            rs.SetField("farmName", m_FarmName);
            rs.SetField("fieldName", fieldName);
            rs.SetField("year", year);
            rs.SetField("season", season);
            rs.SetField("dryTonsPerAcre", dryTons);
            rs.SetField("digestionType", digestionType);
            rs.SetField("TKN", tkn);
            rs.SetField("NH4mN", nh4mN);
            rs.SetField("NO3", no3);
            rs.Update();
        }
    } catch (...) {
        Rethrow(kProc,
                "There was a problem saving historical biosolid applications for " + m_TractName + ", " + m_FieldName,
                {"m_FarmName", m_FarmName, "m_TractName", m_TractName, "m_FieldName", m_FieldName});
    }
}

// Writes the whole field, then each child field the same way. Deleted soils, soil tests and child
// fields are removed first, and then the field's own rows are written. Crops are deleted before
// being added back, since CCrop::SaveToFile only adds. The delete list is left as it is;
// DeleteListSaved empties it.
void CField::SaveToFile() {
    constexpr const char* kProc = "CField.SaveToFile";
    try {
        db::Database& farmDb =
            FarmDb::CurrentOrFail(kProc, "Cannot save field information while no farm file is open.");
        const std::string fieldName = MakeCompoundFieldName();
        ClearDeleteList();
        SaveFieldData();
        // Soils and soil tests are written by key, so rows for ones no longer held stay in the
        // file unless the delete list removed them.
        for (const auto& soil : m_Soils) soil->SaveToFile(m_FarmName, fieldName);
        for (const auto& soilTest : m_SoilTests) soilTest->SaveToFile(m_FarmName, fieldName);
        // The field's crops of the plan are written anew, and so are its
        // applications of the seasons it holds; rows of other seasons, which
        // no load of the plan reads, stay.
        FarmDb::DeleteFieldPlanCrops(farmDb, m_FarmName, fieldName, m_PlanName);
        for (const auto& crop : m_rotation.m_Crops) crop->SaveToFile(m_FarmName, fieldName, m_PlanName);
        // The application rows of each held run of seasons are deleted before the season plans
        // write theirs.
        DeleteHeldSeasonsFromFile(farmDb, fieldName);
        // Slots without a plan are skipped, here and in DeleteHeldSeasonsFromFile alike.
        for (const auto& seasonPlan : m_applications.m_SeasonPlans) {
            if (seasonPlan) seasonPlan->SaveToFile(m_PlanName, m_FarmName, fieldName);
        }
        SaveBuffersToFile();
        SaveHistBioAppsToFile();
        // Each child saves under its own compound name, recursing through every level.
        for (const auto& child : m_ChildFields) child->SaveToFile();
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while saving field " + m_FieldName + " to file",
                {"m_FarmName", m_FarmName, "m_FieldName", m_FieldName, "m_PlanName", m_PlanName});
    }
}

// Turns each run of neighbouring filled slots into one deletion that spans the season numbers of
// the run's first and last plan. Example: slots filled, filled, empty, filled give two calls, one
// for slots 0 to 1 and one for slot 3 alone.
void CField::DeleteHeldSeasonsFromFile(db::Database& farmDb, const std::string& fieldName) const {
    // One deletion for each run of seasons held one after another.
    const auto seasonNumber = [this](std::size_t slot) {
        std::int32_t year = 0;
        std::string season;
        m_applications.m_SeasonPlans[slot]->GetDate(year, season);
        return Globals::ConvertYearAndSeasonToNumSeasons(year, season);
    };
    for (std::size_t slot = 0; slot < m_applications.m_SeasonPlans.size(); ++slot) {
        if (!m_applications.m_SeasonPlans[slot]) continue;
        const std::size_t first = slot;
        while (slot + 1 < m_applications.m_SeasonPlans.size() && m_applications.m_SeasonPlans[slot + 1]) ++slot;
        FarmDb::DeleteFieldPlanApps(farmDb, m_FarmName, fieldName, m_PlanName, seasonNumber(first), seasonNumber(slot));
    }
}

// Writes two rows: the field's own row, picked by farm and compound name, and the row tying the
// field to the plan, which holds the field-group membership.
void CField::SaveFieldData() const {
    try {
        db::Database& farmDb =
            FarmDb::CurrentOrFail("CField.SaveFieldData", "Cannot save field data while no farm file is open.");
        const std::string fieldName = MakeCompoundFieldName();
        db::Recordset rs = farmDb.OpenQuery("FieldRowQry", {{"prmFarmName", m_FarmName}, {"prmFieldName", fieldName}});
        EditFirstOrAddNew(rs);
        rs.SetField("farmName", m_FarmName);
        rs.SetField("fieldName", fieldName);
        rs.SetField("acres", m_Acres);
        rs.SetField("fieldNumber", m_FieldNumber);
        rs.SetField("usableAcres", m_UsableAcres);
        rs.SetField("location", m_Location);
        rs.SetField("adjacentToWaterways", m_site.adjacentToWaterways);
        rs.SetField("artificiallyDrained", m_site.artificiallyDrained);
        rs.SetField("irrigated", m_site.irrigated);
        rs.SetField("floodPlain", m_site.floodPlain);
        rs.SetField("sinkHoles", m_site.sinkHoles);
        rs.SetField("estimatedSlope", m_site.estimatedSlope);
        rs.SetField("estimatedHydroGroup", m_site.estimatedHydroGroup);
        rs.SetField("tractName", m_TractName);
        rs.SetField("narrativeId", m_NarrativeId);
        rs.SetField("userChangedSlope", m_site.userChangedSlope);
        rs.SetField("userChangedHydro", m_site.userChangedHydro);
        rs.SetField("prevManureType", m_prevManure.type);
        rs.SetField("prevManureTKN", m_prevManure.tkn);
        rs.SetField("prevManureNH4", m_prevManure.nh4);
        rs.SetField("prevManureP2O5", m_prevManure.p2o5);
        rs.SetField("prevManureK2O", m_prevManure.k2o);
        rs.SetField("prevManureRate", m_prevManure.rate);
        rs.SetField("prevManureFreq", m_prevManure.freq);
        rs.SetField("prevCropName", m_prevCrop.name);
        rs.SetField("prevCropLegumePct", m_prevCrop.legumePct);
        rs.SetField("pctSlope", m_indices.m_factors.pctSlope);
        rs.SetField("slopeLen", m_indices.m_factors.slopeLen);
        rs.SetField("Pfactor", m_indices.m_factors.pFactor);
        rs.SetField("Cfactor", m_indices.m_factors.cFactor);
        rs.SetField("Rfactor", m_indices.m_factors.rFactor);
        rs.SetField("Kfactor", m_indices.m_factors.kFactor);
        rs.SetField("Tfactor", m_indices.m_factors.tFactor);
        rs.SetField("maxErosionFactor", m_indices.m_factors.maxErosionFactor);
        rs.SetField("Cmax", m_indices.m_factors.cmax);
        rs.SetField("erosion", m_indices.m_factors.erosion);
        rs.Update();

        // The plan-field row is picked by farm, compound name and plan, the same plan under which
        // LoadData reads the group fields.
        db::Recordset plan = farmDb.OpenQuery(
            "PlanFieldRowQry", {{"prmFarmName", m_FarmName}, {"prmFieldName", fieldName}, {"prmPlanName", m_PlanName}});
        EditFirstOrAddNew(plan);
        plan.SetField("farmName", m_FarmName);
        plan.SetField("fieldName", fieldName);
        plan.SetField("planName", m_PlanName);
        plan.SetField("inFieldGroup", m_site.inFieldGroup);
        // The group name is written whatever inFieldGroup holds, while LoadData reads it back only
        // for grouped fields.
        plan.SetField("fieldGroupName", m_site.fieldGroupName);
        plan.Update();
    } catch (...) {
        Rethrow("CField.SaveFieldData", "There was an unexpected error while saving field " + m_FieldName + " to file",
                {"m_FarmName", m_FarmName, "m_FieldName", m_FieldName, "m_PlanName", m_PlanName});
    }
}

// Removes from the file every soil, soil test and child field held in the delete list, each
// through its own RemoveFromFile, and passes over an entry of any other kind. The list itself is
// not emptied here.
void CField::ClearDeleteList() const {
    try {
        const std::string fieldName = MakeCompoundFieldName();
        for (const auto& deleted : m_DeleteList) {
            if (const auto* soil = std::get_if<std::unique_ptr<CSoil>>(&deleted)) {
                (*soil)->RemoveFromFile(m_FarmName, fieldName);
            } else if (const auto* soilTest = std::get_if<std::unique_ptr<CSoilTest>>(&deleted)) {
                (*soilTest)->RemoveFromFile(m_FarmName, fieldName);
            } else if (const auto* field = std::get_if<std::unique_ptr<CField>>(&deleted)) {
                (*field)->RemoveFromFile(m_FarmName);
            }
        }
    } catch (...) {
        Rethrow("CField.ClearDeleteList",
                "There was an unexpected error while clearing deleted objects from field " + m_FieldName,
                {"m_FarmName", m_FarmName, "m_FieldName", m_FieldName});
    }
}

// Empties the delete list of this field and, recursively, of every child field. SaveToFile leaves
// these lists as they were, so this is a separate step.
void CField::DeleteListSaved() {
    m_DeleteList.clear();
    for (const auto& child : m_ChildFields) child->DeleteListSaved();
}

// Uses the farm name passed in, not m_FarmName, together with this field's compound name.
void CField::RemoveFromFile(const std::string& farmName) const {
    constexpr const char* kProc = "CField.RemoveFromFile";
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot remove a field while no farm file is open.");
        // Everything below the field's row goes with it, whatever relations
        // the file has.
        FarmDb::DeleteFieldRows(farmDb, farmName, MakeCompoundFieldName());
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while removing field " + m_FieldName + " from the farm file",
                {"farmName", farmName, "m_FieldName", m_FieldName, "m_TractName", m_TractName});
    }
}
