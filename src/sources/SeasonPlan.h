#pragma once

#include "core/TextFiles.h"
#include "platform/db/Database.h"
#include "sources/BiosolidApp.h"
#include "sources/ComFertilizerApp.h"
#include "sources/LimeApp.h"
#include "sources/ManureApp.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class CAppReportData;
class AppReportFieldRow;
class CField;
class CPlan;
class CAppSummaryReportData;
class CJobSheetData;
class JobSheetCropRow;

// The kinds of application of a season plan.
enum ApplicationKind : std::int32_t { kManureApp = 0, kBiosolidApp = 1, kCommercialApp = 2, kLimeApp = 3 };

// A season plan's own application, handed out without copying.
using ManureOrBiosolidApp = std::variant<CManureApp*, CBiosolidApp*>;
using NutrientApp = std::variant<CManureApp*, CBiosolidApp*, CComFertilizerApp*>;

using ManureAppList = std::vector<std::unique_ptr<CManureApp>>;
using BiosolidAppList = std::vector<std::unique_ptr<CBiosolidApp>>;
using CommercialAppList = std::vector<std::unique_ptr<CComFertilizerApp>>;
using LimeAppList = std::vector<std::unique_ptr<CLimeApp>>;

// Everything planned for one field in one plan season: its manure, biosolid,
// commercial-fertilizer and lime applications in the order added. One
// counter gives every application added here its id, whatever its kind;
// ids are never given back. Amounts are per acre.
class CSeasonPlan {
public:
    CSeasonPlan() = default;
    CSeasonPlan(const CSeasonPlan&) = delete;
    CSeasonPlan& operator=(const CSeasonPlan&) = delete;

    void SetData(std::int32_t year, const std::string& season);
    void SetNextAppId(std::int32_t nextId) { m_NextAppId = nextId; }
    std::int32_t GetNextAppIdValue() const { return m_NextAppId; }
    void GetDate(std::int32_t& year, std::string& season) const;

    // The field that holds the season plan; none for one of no field.
    void SetOwner(const CField* field) { m_field = field; }
    const CField* GetOwner() const { return m_field; }
    // The plan of the field; fails from `source` without one.
    CPlan& OwnerPlan(const char* source) const;

    // Adding: each takes the next id. A biosolid application with a positive
    // lime equivalent also adds a lime application from the biosolid.
    void AddManureApp(const std::string& manureStorageName, const std::string& appMethod, double appAmount);
    void AddBiosolidApp(const std::string& biosolidName, const std::string& appMethod, double appAmount);
    void AddCommercialApp(const std::string& method, double n, double p2o5, double k2o);
    void AddLimeApplication(double amount, bool fromBiosolid);
    // The object is kept with the id it carries; nothing is calculated.
    void AddManureAppObject(std::unique_ptr<CManureApp> app);
    void AddBiosolidAppObject(std::unique_ptr<CBiosolidApp> app);
    void AddCommercialAppObject(std::unique_ptr<CComFertilizerApp> app);
    void AddLimeAppObject(std::unique_ptr<CLimeApp> app);

    // Removing the first application of the kind with the id; an unknown id
    // fails, except for commercial applications, where it does nothing.
    void RemoveManureApp(std::int32_t appId);
    void RemoveBiosolidApp(std::int32_t appId);
    void RemoveCommercialApp(std::int32_t appId);
    void RemoveLimeApp(std::int32_t appId);
    void RemoveAllNutrientApps();
    // Lime stays.
    void PurgeManureBioAndCommApps();

    // The first application of the kind with the id, or none.
    CManureApp* GetManureApp(std::int32_t manureAppId) const;
    CComFertilizerApp* GetCommercialApp(std::int32_t commercialAppId) const;
    CBiosolidApp* GetBiosolidApp(std::int32_t biosolidAppId) const;

    // Sums over the applications.
    void GetResidualForYear(std::int32_t yearAfterApp, double& residualN) const;
    void GetManureAppliedNPK(double& n, double& p2o5, double& k2o) const;
    void GetComAppliedNPK(double& n, double& p2o5, double& k2o) const;
    void CalcAppliedNPK(double& n, double& p2o5, double& k2o) const;
    void GetManureAmountApplied(const std::string& manureStoreName, double& amount) const;
    void GetBiosolidAmountApplied(const std::string& biosolidName, double& amount) const;
    void CalcTotalApplied(const std::string& manureName, double& totalApplied) const;
    void GetAppliedLime(double& tons) const;
    void GetLargestLimeAppAmt(double& tons) const;
    // Amounts in "kgals" are liquid, all others solid.
    void CalcLiquidAndSolidManureUsed(double& liquid, double& solid) const;
    // The same with the storages' units known to the caller: isLiquid tells
    // an application of a liquid storage, asked once for a run of one
    // storage's applications.
    void CalcLiquidAndSolidManureUsed(const std::function<bool(const CManureApp& app)>& isLiquid, double& liquid,
                                      double& solid) const;

    // Recalculating the stored nutrients.
    void CalcAllManureAppNutrients();
    void CalcAllBiosolidAppNutrients();

    bool IsManureUsed(const std::string& manureName) const;
    bool IsBiosolidUsed(const std::string& biosolidName) const;

    // New lists of the season plan's own applications.
    std::vector<ManureOrBiosolidApp> GetManureAndBiosolidApps() const;
    // Manure, then biosolid, then commercial; no lime.
    std::vector<NutrientApp> GetAllApplications() const;
    // Append to the caller's list.
    void GetAllManureApps(std::vector<CManureApp*>& apps) const;
    void GetAllBiosolidApps(std::vector<CBiosolidApp*>& apps) const;
    void GetAllCommercialApps(std::vector<CComFertilizerApp*>& apps) const;

    // Parallel rows in list order; without applications of the kind the
    // count is 0 and the arrays stay as they were.
    void GetManureAppSummary(std::vector<std::string>& names, std::vector<std::string>& methods,
                             std::vector<double>& amounts, std::vector<std::string>& units,
                             std::vector<std::int32_t>& appIds, std::int32_t& count) const;
    void GetBiosolidAppSummary(std::vector<std::string>& names, std::vector<std::string>& methods,
                               std::vector<double>& amounts, std::vector<std::string>& units,
                               std::vector<std::int32_t>& appIds, std::int32_t& count) const;
    void GetCommercialAppSummary(std::vector<std::string>& methods, std::vector<double>& n, std::vector<double>& p2o5,
                                 std::vector<double>& k2o, std::vector<std::int32_t>& appIds,
                                 std::int32_t& count) const;
    void GetLimeAppSummary(std::vector<std::int32_t>& appIds, std::vector<double>& amounts,
                           std::vector<bool>& fromBiosolid, std::int32_t& count) const;

    // The calendar's clue: the first manure (else biosolid) application's
    // clue, "+" when there are more of the two kinds; "*" without either.
    std::string GetAppClue() const;

    // Report walks: the season plan's applications into the collectors.
    // Balance sheet: manure, biosolid, then commercial lines; no lime.
    void BuildJobSheet(const JobSheetCropRow& row) const;
    // Application summary by plan year: manure, biosolid, commercial, lime.
    void BuildAppSummary(const AppReportFieldRow& row) const;
    // Application summary by plan date, under the report's current field.
    void BuildAppSummary2(CAppSummaryReportData& report) const;

    // Deep copy; the copies keep their ids and the counter.
    std::unique_ptr<CSeasonPlan> Clone() const;

    // The "Season Plan Record" of the plan file, followed by the records of
    // its manure, biosolid, commercial and lime applications. Reading
    // replaces the four lists; the applications keep their stored ids and
    // the counter continues above every one of them.
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);

    static constexpr std::int32_t kRecordVersion = 1;

    // The older farm database, which holds the applications as rows of their
    // kind's table under farm, field and plan names, year and season. Saving
    // adds a row for every application (manure, biosolid, commercial, lime),
    // each taking its row's id, and moves the counter above the new ids;
    // loading appends the rows of this season plan's date (SetData first)
    // and moves the counter above every id.
    void SaveToFile(const std::string& planName, const std::string& farmName, const std::string& fieldName);
    void LoadFromFile(const std::string& planName, const std::string& farmName, const std::string& fieldName);
    // The table of an application kind; "" for another value.
    static std::string GetAppTableName(std::int32_t kind);

    const ManureAppList& ManureApps() const { return m_ManureApps; }
    const BiosolidAppList& BiosolidApps() const { return m_BiosolidApps; }
    const CommercialAppList& CommercialApps() const { return m_CommercialApps; }
    const LimeAppList& LimeApps() const { return m_LimeApps; }

private:
    struct AppCounts {
        std::int32_t numManure = 0;
        std::int32_t numBiosolid = 0;
        std::int32_t numCommercial = 0;
        std::int32_t numLime = 0;
    };
    void ReadTextRecord(Globals::FileNumber fileNo, AppCounts& counts);
    void ReadManureApps(Globals::FileNumber fileNo, std::int32_t count);
    void ReadBiosolidApps(Globals::FileNumber fileNo, std::int32_t count);
    void ReadCommercialApps(Globals::FileNumber fileNo, std::int32_t count);
    void ReadLimeApps(Globals::FileNumber fileNo, std::int32_t count);
    // Moves the counter above every id of the four lists.
    void RaiseNextAppIdAboveIds();
    db::Recordset LookupAppRecords(const std::string& planName, const std::string& farmName,
                                   const std::string& fieldName, std::int32_t kind) const;
    void LoadManureApps(const std::string& planName, const std::string& farmName, const std::string& fieldName);
    void LoadBiosolidApps(const std::string& planName, const std::string& farmName, const std::string& fieldName);
    void LoadCommercialApps(const std::string& planName, const std::string& farmName, const std::string& fieldName);
    void LoadLimeApps(const std::string& planName, const std::string& farmName, const std::string& fieldName);

    std::int32_t GetNextAppId();
    std::string DateText() const { return m_Season + " " + std::to_string(m_Year); }

    const CField* m_field = nullptr;
    std::int32_t m_Year = 0;
    std::string m_Season;
    std::int32_t m_NextAppId = 0;
    ManureAppList m_ManureApps;
    BiosolidAppList m_BiosolidApps;
    CommercialAppList m_CommercialApps;
    LimeAppList m_LimeApps;
};
