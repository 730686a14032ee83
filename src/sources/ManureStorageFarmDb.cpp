// Manure storages with their animal groups and manure tests, and biosolids,
// in the older farm database.

#include "AnimalGroup.h"
#include "Biosolid.h"
#include "ManureStorage.h"
#include "ManureTest.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "refdata/FarmDbRecords.h"

using Globals::g_logFile;

namespace {

using FarmDb::EditFirstOrAddNew;
using FarmDb::Flag;
using FarmDb::Text;

// Deletes every row the recordset holds. Each pass moves back to the first row before deleting, so
// the loop does not depend on where the cursor lands after a delete. It stops when RecordCount
// reaches 0, so an empty recordset deletes nothing.
void DeleteAll(db::Recordset& rs) {
    while (rs.RecordCount() > 0) {
        rs.MoveFirst();
        rs.Delete();
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Manure storage

void CManureStorage::LoadFromFile(const std::string& farmName, const std::string& planName,
                                  const std::string& storageName) {
    constexpr const char* kProc = "CManureStorage.LoadFromFile";
    // Farm, plan and storage name together select this storage as the given plan uses it. The same
    // parameters are described in the error context if the read fails.
    const db::Params query = {{"prmFarmName", farmName}, {"prmPlanName", planName}, {"prmStorageName", storageName}};
    try {
        db::Database& farmDb =
            FarmDb::CurrentOrFail(kProc, "Cannot read manure storage data when no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("PlanStorageQry", query);
        // An empty result means the plan has no storage of that name. It is reported as a run-time
        // error naming the storage, and the fields below are meant to be read only from a found
        // row.
        if (rs.IsEOF()) {
            g_logFile.RaiseRunTimeError(kProc, "There is no data in the farm file for a storage named " + storageName);
        }
        // Columns are copied one to one into the members. m_PurchasedManureAnimalType and
        // m_AlumPRatio have no column in this row and keep the values they already held.
        m_ManureStoreName = Text(rs, "manureStoreName");
        m_ManureType = Text(rs, "manureType");
        m_Capacity = rs.Field("capacity").AsDouble();
        m_TopSurfaceArea = rs.Field("topSurfaceArea").AsDouble();
        m_CleanOutFrequency = rs.Field("cleanOutFrequency").AsLong();
        // Read as a whole number, matching the member's int32 type and the rounding that SetData
        // applies.
        m_StartingManurePct = rs.Field("startingManurePct").AsLong();
        m_StartingManureSeason = Text(rs, "startingManureSeason");
        m_BeforeSeason = Flag(rs, "beforeSeason");
        m_StorageType = Text(rs, "storageType");
        m_FeedlotArea = rs.Field("feedlotArea").AsDouble();
        m_FeedlotPctPaved = rs.Field("feedlotPctPaved").AsDouble();
        m_FeedlotRunoff = rs.Field("feedlotRunoff").AsDouble();
        m_Precip = rs.Field("precip").AsDouble();
        m_Evap = rs.Field("evap").AsDouble();
        m_AmtToSell = rs.Field("amtToSell").AsDouble();
        m_AmtToBuy = rs.Field("amtToBuy").AsDouble();
        m_NPE = rs.Field("NPE").AsDouble();
        // Tests are loaded before groups, and neither list is cleared first. Groups go through
        // AddAnimalGroupObject with no name check, so loading twice into the same storage would
        // list each group twice; this expects a storage that is still empty.
        LoadManureTests(farmName);
        LoadAnimalGroups(farmName);
    } catch (...) {
        // Any failure inside the try, including the missing-row error, is rethrown through
        // RethrowLogged with the farm, plan and storage names and the described query attached.
        FarmDb::RethrowLogged(kProc,
                              "There was an unexpected error while reading data for manure storage " + storageName,
                              {"FarmName", farmName, "PlanName", planName, "StorageName", storageName, "Query",
                               db::Database::DescribeQuery("PlanStorageQry", query)});
    }
}

// Opens the rows of this storage's tests, matched by farm name and m_ManureStoreName. The
// storage's name must already be set, as LoadManureTests relies on it being set by LoadFromFile
// just before. The caller receives the open recordset and walks it.
db::Recordset CManureStorage::LookupManureTests(const std::string& farmName) const {
    constexpr const char* kProc = "CManureStorage.LookupManureTests";
    const db::Params query = {{"prmFarmName", farmName}, {"prmStorageName", m_ManureStoreName}};
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot read manure test data when no farm file is open.");
        return farmDb.OpenQuery("StorageManureTestsQry", query);
    } catch (...) {
        FarmDb::RethrowLogged(kProc, "There was an unexpected error while reading manure test data from the farm file",
                              {"Query", db::Database::DescribeQuery("StorageManureTestsQry", query)});
    }
}

// Each row is read into a temporary test first. Its year, season, TKN, NH4, P2O5 and K2O then go
// through AddManureTest, so the storage's date order and one-test-per-date rule apply to loaded
// data as well.
void CManureStorage::LoadManureTests(const std::string& farmName) {
    try {
        db::Recordset rs = LookupManureTests(farmName);
        for (; !rs.IsEOF(); rs.MoveNext()) {
            CManureTest read;
            read.LoadFromFile(rs);
            std::int32_t year = 0;
            std::string season;
            double tkn = 0;
            double nh4 = 0;
            double p2o5 = 0;
            double k2o = 0;
            read.GetDataSummary(year, season, tkn, nh4, p2o5, k2o);
            // Kept in date order; a second test of a date is refused.
            AddManureTest(year, season, tkn, nh4, p2o5, k2o);
            // AddManureTest takes only the four nutrients, so the stored test then copies every
            // property of the temporary, including Ca, Mg and moisture. If the date already had a
            // test and the add was refused without an error, this finds that earlier test and
            // overwrites it with this row's values.
            GetManureTest(year, season)->SetProperties(read.GetData());
        }
    } catch (...) {
        // An error from any row is reported with the storage name, not the row that failed.
        FarmDb::RethrowLogged(
            "CManureStorage.LoadManureTests",
            "There was an unexpected error while reading manure test data for storage " + m_ManureStoreName,
            {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Fills names with this storage's group names in the order the query returns them. Callers must
// loop by count, not names.size(): when the query is empty, names keeps whatever it held before
// and only count is set to 0.
void CManureStorage::LookupAnimalGroups(const std::string& farmName, std::vector<std::string>& names,
                                        std::int32_t& count) const {
    constexpr const char* kProc = "CManureStorage.LookupAnimalGroups";
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot read animal group data when no farm file is open");
        db::Recordset rs = farmDb.OpenQuery("StorageAnimalGroupsQry",
                                            {{"prmFarmName", farmName}, {"prmStorageName", m_ManureStoreName}});
        // Count is reset before the empty check, so an empty result still reports 0.
        count = 0;
        if (rs.IsEOF()) return;
        // The vector is cleared only once at least one row is known to exist.
        names.clear();
        for (; !rs.IsEOF(); rs.MoveNext()) names.push_back(Text(rs, "animalGroupName"));
        count = static_cast<std::int32_t>(names.size());
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while looking up animal groups for storage " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName});
    }
}

// Fetches the group names first, then loads each group from its own row and appends it in query
// order. current is declared outside the try so the catch can name the group that failed; it stays
// empty if the lookup itself failed.
void CManureStorage::LoadAnimalGroups(const std::string& farmName) {
    std::string current;
    try {
        std::vector<std::string> names;
        std::int32_t count = 0;
        LookupAnimalGroups(farmName, names, count);
        for (std::int32_t i = 0; i < count; ++i) {
            current = names[static_cast<std::size_t>(i)];
            // Each group is built fresh and handed to the storage, which owns it from then on.
            auto group = std::make_unique<CAnimalGroup>();
            group->LoadFromFile(farmName, m_ManureStoreName, current);
            AddAnimalGroupObject(std::move(group));
        }
    } catch (...) {
        Rethrow("CManureStorage.LoadAnimalGroups",
                "There was an unexpected error while reading animal data for " + m_ManureStoreName,
                {"current animal name", current});
    }
}

// Deletes this storage's group and test rows, writes the storage row and its plan row, then writes
// each test and group. Clearing comes first because each child's SaveToFile only edits or adds its
// own row. Without it, groups or tests removed from the storage would stay in the file. Rows are
// matched by the current m_ManureStoreName.
void CManureStorage::SaveToFile(const std::string& farmName, const std::string& planName) const {
    constexpr const char* kProc = "CManureStorage.SaveToFile";
    try {
        // The returned database is not needed here. The call only stops the save early, with a
        // saving message, when no farm file is open.
        FarmDb::CurrentOrFail(kProc, "Cannot save manure store data while no farm file is open.");
        ClearChildrenFromFile(farmName);
        SaveManureData(farmName, planName);
        // Tests are written before groups. Because the old rows were just deleted, each
        // EditFirstOrAddNew finds nothing and adds a new row.
        for (const auto& test : m_ManureTests) test->SaveToFile(farmName, m_ManureStoreName);
        for (const auto& group : m_AnimalGroups) group->SaveToFile(farmName, m_ManureStoreName);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while saving manure store " + m_ManureStoreName + " to file",
                {"farmName", farmName, "m_ManureStoreName", m_ManureStoreName, "planName", planName});
    }
}

// Both queries use the same farm and storage parameters, and every row either query returns is
// deleted.
void CManureStorage::ClearChildrenFromFile(const std::string& farmName) const {
    const db::Params query = {{"prmFarmName", farmName}, {"prmStorageName", m_ManureStoreName}};
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail("CManureStorage.ClearChildrenFromFile",
                                                     "Cannot save manure store data while no farm file is open.");
        db::Recordset groups = farmDb.OpenQuery("StorageAnimalGroupsQry", query);
        DeleteAll(groups);
        db::Recordset tests = farmDb.OpenQuery("StorageManureTestsQry", query);
        DeleteAll(tests);
    } catch (...) {
        Rethrow("CManureStorage.ClearChildrenFromFile",
                "There was an unexpected problem updating the animals and manure tests in " + m_ManureStoreName,
                {"m_ManureStoreName", m_ManureStoreName, "farmName", farmName, "animalGroupQuery",
                 db::Database::DescribeQuery("StorageAnimalGroupsQry", query), "manureTestQuery",
                 db::Database::DescribeQuery("StorageManureTestsQry", query)});
    }
}

// Writes two rows: the storage row, found by farm and storage name, and the plan row, found by
// farm, plan and storage name. EditFirstOrAddNew edits the first matching row or adds one, so
// saving the same storage twice updates its rows instead of duplicating them.
void CManureStorage::SaveManureData(const std::string& farmName, const std::string& planName) const {
    const db::Params storeQuery = {{"prmFarmName", farmName}, {"prmStorageName", m_ManureStoreName}};
    const db::Params planQuery = {
        {"prmFarmName", farmName}, {"prmPlanName", planName}, {"prmStorageName", m_ManureStoreName}};
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail("CManureStorage.SaveManureData",
                                                     "Cannot save manure store data while no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("ManureStoreRowQry", storeQuery);
        EditFirstOrAddNew(rs);
        // The key columns are written as well, so a newly added row carries the names it will be
        // found by later.
        rs.SetField("manureStoreName", m_ManureStoreName);
        rs.SetField("farmName", farmName);
        rs.SetField("storageType", m_StorageType);
        rs.SetField("manureType", m_ManureType);
        rs.SetField("capacity", m_Capacity);
        rs.SetField("topSurfaceArea", m_TopSurfaceArea);
        rs.SetField("cleanOutFrequency", m_CleanOutFrequency);
        rs.SetField("startingManurePct", m_StartingManurePct);
        rs.SetField("startingManureSeason", m_StartingManureSeason);
        rs.SetField("beforeSeason", m_BeforeSeason);
        rs.SetField("feedlotArea", m_FeedlotArea);
        rs.SetField("feedlotPctPaved", m_FeedlotPctPaved);
        rs.SetField("feedlotRunoff", m_FeedlotRunoff);
        rs.SetField("precip", m_Precip);
        rs.SetField("evap", m_Evap);
        rs.SetField("amtToSell", m_AmtToSell);
        rs.SetField("amtToBuy", m_AmtToBuy);
        rs.SetField("NPE", m_NPE);
        // The storage row is committed before the plan recordset is opened.
        rs.Update();

        // The plan row only links the storage to the plan. It holds the three names and no storage
        // values.
        db::Recordset plan = farmDb.OpenQuery("PlanManureRowQry", planQuery);
        EditFirstOrAddNew(plan);
        plan.SetField("manureStoreName", m_ManureStoreName);
        plan.SetField("farmName", farmName);
        plan.SetField("planName", planName);
        plan.Update();
    } catch (...) {
        Rethrow("CManureStorage.SaveManureData",
                "There was an unexpected error while saving manure " + m_ManureStoreName + " to file",
                {"ManureQuery", db::Database::DescribeQuery("ManureStoreRowQry", storeQuery), "PlanManureQuery",
                 db::Database::DescribeQuery("PlanManureRowQry", planQuery), "farmName", farmName, "m_ManureStoreName",
                 m_ManureStoreName, "planName", planName});
    }
}

// ---------------------------------------------------------------------------
// Animal group

void CAnimalGroup::LoadFromFile(const std::string& farmName, const std::string& storageName,
                                const std::string& animalGroupName) {
    // The group's row is found by farm, storage and group name, so the same group name may appear
    // under different storages.
    constexpr const char* kProc = "CAnimalGroup.LoadFromFile";
    const db::Params query = {
        {"prmFarmName", farmName}, {"prmStorageName", storageName}, {"prmGroupName", animalGroupName}};
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot read animal group data when no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("AnimalGroupRowQry", query);
        if (rs.IsEOF()) {
            // A group name with no row is reported as a run-time error naming the group.
            g_logFile.RaiseRunTimeError(kProc, "There is no data in the farm file for animal group " + animalGroupName);
        }
        m_AnimalGroupName = Text(rs, "animalGroupName");
        m_Animal = Text(rs, "animal");
        m_WasteWaterGalPerDay = rs.Field("wasteWaterGalPerDay").AsDouble();
        m_NumCycles = rs.Field("numCycles").AsDouble();
        m_NumAnimals = rs.Field("numAnimals").AsLong();
        m_PercentConfined = rs.Field("percentConfined").AsDouble();
        m_SpringPercentManure = rs.Field("springPercentManure").AsDouble();
        m_SummerPercentManure = rs.Field("summerPercentManure").AsDouble();
        m_FallPercentManure = rs.Field("fallPercentManure").AsDouble();
        m_WinterPercentManure = rs.Field("winterPercentManure").AsDouble();
        m_AvgWeight = rs.Field("avgWeight").AsDouble();
        m_ProdFactor = rs.Field("prodFactor").AsDouble();
        // The stored production is kept as it was saved. The storage's production figures are
        // worked out from the groups' current data rather than from this value.
        m_AnnualProduction = rs.Field("annualProduction").AsDouble();
    } catch (...) {
        FarmDb::RethrowLogged(kProc, "There was an unexpeced error while reading animal group data",
                              {"FarmName", farmName, "AnimalGroupName", animalGroupName, "Query",
                               db::Database::DescribeQuery("AnimalGroupRowQry", query)});
    }
}

// Uses the same row query as loading and writes back every column loading reads, so a load
// followed by a save keeps the row's values.
void CAnimalGroup::SaveToFile(const std::string& farmName, const std::string& storageName) const {
    constexpr const char* kProc = "CAnimalGroup.SaveToFile";
    const db::Params query = {
        {"prmFarmName", farmName}, {"prmStorageName", storageName}, {"prmGroupName", m_AnimalGroupName}};
    try {
        db::Database& farmDb =
            FarmDb::CurrentOrFail(kProc, "Cannot save animal group data while no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("AnimalGroupRowQry", query);
        EditFirstOrAddNew(rs);
        rs.SetField("farmName", farmName);
        rs.SetField("animalGroupName", m_AnimalGroupName);
        rs.SetField("manureStoreName", storageName);
        rs.SetField("animal", m_Animal);
        rs.SetField("wasteWaterGalPerDay", m_WasteWaterGalPerDay);
        rs.SetField("numCycles", m_NumCycles);
        rs.SetField("numAnimals", m_NumAnimals);
        rs.SetField("percentConfined", m_PercentConfined);
        rs.SetField("springPercentManure", m_SpringPercentManure);
        rs.SetField("summerPercentManure", m_SummerPercentManure);
        rs.SetField("fallPercentManure", m_FallPercentManure);
        rs.SetField("winterPercentManure", m_WinterPercentManure);
        rs.SetField("avgWeight", m_AvgWeight);
        rs.SetField("prodFactor", m_ProdFactor);
        rs.SetField("annualProduction", m_AnnualProduction);
        rs.Update();
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while saving animal group " + m_AnimalGroupName + " to file",
                {"farmName", farmName, "m_AnimalGroupName", m_AnimalGroupName, "Query",
                 db::Database::DescribeQuery("AnimalGroupRowQry", query)});
    }
}

// ---------------------------------------------------------------------------
// Manure test

void CManureTest::LoadFromFile(const db::Recordset& testRecord) {
    // Reads only the row the caller's recordset is positioned on; the caller does the moving.
    // Values are passed in the order year, season, TKN, NH4, P2O5, K2O, Ca, Mg, moisture.
    try {
        SetProperties({testRecord.Field("year").AsLong(), Text(testRecord, "season"),
                       testRecord.Field("TKN").AsDouble(), testRecord.Field("NH4").AsDouble(),
                       testRecord.Field("P2O5").AsDouble(), testRecord.Field("K2O").AsDouble(),
                       testRecord.Field("Ca").AsDouble(), testRecord.Field("Mg").AsDouble(),
                       testRecord.Field("pctMoisture").AsDouble()});
    } catch (...) {
        FarmDb::RethrowLogged("CManureTest.LoadFromFile",
                              "There was an unexpected error while reading manure test data from the farm file");
    }
}

// A test row is keyed by farm, storage, year and season, which matches the storage's rule of one
// test per date.
void CManureTest::SaveToFile(const std::string& farmName, const std::string& storageName) const {
    constexpr const char* kProc = "CManureTest.SaveToFile";
    const db::Params query = {
        {"prmFarmName", farmName}, {"prmStorageName", storageName}, {"prmYear", m_Year}, {"prmSeason", m_Season}};
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot save manure test data while no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("ManureTestRowQry", query);
        EditFirstOrAddNew(rs);
        rs.SetField("farmName", farmName);
        rs.SetField("storageName", storageName);
        rs.SetField("year", m_Year);
        rs.SetField("season", m_Season);
        rs.SetField("TKN", m_TKN);
        rs.SetField("NH4", m_NH4);
        rs.SetField("P2O5", m_P2O5);
        rs.SetField("K2O", m_K2O);
        rs.SetField("Ca", m_Ca);
        rs.SetField("Mg", m_Mg);
        rs.SetField("pctMoisture", m_PctMoisture);
        rs.Update();
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while saving manure test data to file",
                {"farmName", farmName, "storageName", storageName, "m_year", m_Year, "m_season", m_Season, "Query",
                 db::Database::DescribeQuery("ManureTestRowQry", query)});
    }
}

// ---------------------------------------------------------------------------
// Biosolid

void CBiosolid::LoadFromCurrentRecord(const db::Recordset& biosolidRecord) {
    // Loads from whichever row the caller's recordset is positioned on and does not move the
    // cursor.
    constexpr const char* kProc = "CBiosolid.LoadFromCurrentRecord";
    try {
        // An exhausted recordset has no current row to read, so it is reported instead of reading
        // its fields.
        if (biosolidRecord.IsEOF()) g_logFile.RaiseRunTimeError(kProc, "There is no record to load the biosolid from.");
        const db::Recordset& rs = biosolidRecord;
        m_BiosolidName = Text(rs, "biosolidName");
        m_BiosolidType = Text(rs, "biosolidType");
        m_solid = Flag(rs, "solid");
        m_TKN = rs.Field("TKN").AsDouble();
        m_NH4mN = rs.Field("NH4mN").AsDouble();
        m_NO3 = rs.Field("NO3").AsDouble();
        m_P2O5 = rs.Field("P2O5").AsDouble();
        m_K2O = rs.Field("K2O").AsDouble();
        m_percentSolid = rs.Field("percentSolid").AsDouble();
        m_pH = rs.Field("pH").AsDouble();
        m_percentCCE = rs.Field("percentCCE").AsDouble();
        m_limited = Flag(rs, "limited");
        m_annualAvailAmount = rs.Field("annualAvailAmount").AsDouble();
    } catch (...) {
        Rethrow(kProc, "There was a problem reading biosolids from the farm file");
    }
}

// A biosolid row is found by farm and biosolid name and is edited if present, else added.
void CBiosolid::SaveToFile(const std::string& farmName) const {
    constexpr const char* kProc = "CBiosolid.SaveToFile";
    const db::Params search = {{"prmFarmName", farmName}, {"prmBiosolidName", m_BiosolidName}};
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot save biosolid data while no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("BiosolidRowQry", search);
        EditFirstOrAddNew(rs);
        rs.SetField("farmName", farmName);
        rs.SetField("biosolidName", m_BiosolidName);
        rs.SetField("biosolidType", m_BiosolidType);
        rs.SetField("solid", m_solid);
        rs.SetField("TKN", m_TKN);
        rs.SetField("NH4mN", m_NH4mN);
        rs.SetField("NO3", m_NO3);
        rs.SetField("P2O5", m_P2O5);
        rs.SetField("K2O", m_K2O);
        rs.SetField("percentSolid", m_percentSolid);
        rs.SetField("pH", m_pH);
        rs.SetField("percentCCE", m_percentCCE);
        rs.SetField("limited", m_limited);
        rs.SetField("annualAvailAmount", m_annualAvailAmount);
        rs.Update();
    } catch (...) {
        FarmDb::RethrowLogged(
            kProc, "There was an unexpected error while writing the biosolid " + m_BiosolidName + " to the farm file",
            {"m_BiosolidName", m_BiosolidName, "Search", db::Database::DescribeQuery("BiosolidRowQry", search)});
    }
}

// Opens every biosolid of the farm and deletes only the first row whose name matches. A name with
// no row changes nothing and is not an error.
void CBiosolid::RemoveFromFile(const std::string& farmName) const {
    constexpr const char* kProc = "CBiosolid.RemoveFromFile";
    try {
        db::Database& farmDb = FarmDb::CurrentOrFail(kProc, "Cannot remove a biosolid while no farm file is open.");
        db::Recordset rs = farmDb.OpenQuery("BiosolidQry", {{"prmFarmName", farmName}});
        if (rs.FindFirst({{"biosolidName", m_BiosolidName}})) rs.Delete();
    } catch (...) {
        Rethrow(kProc, "There was a problem removing biosolid " + m_BiosolidName + " from the farm file",
                {"farmName", farmName, "m_BiosolidName", m_BiosolidName, "search", m_BiosolidName});
    }
}
