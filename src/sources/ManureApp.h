#pragma once

#include "AppNotes.h"
#include "core/MemLog.h"
#include "core/TextFiles.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Every value of a manure application in the order of its record: id,
// method, amount, storage, the applied N, P2O5 and K2O and the residual N
// of the four years after.
struct ManureAppData {
    std::int32_t appId = -1;
    std::string appMethod;
    double amount = 0;
    std::string storageName;
    double appliedN = 0;
    double appliedP2O5 = 0;
    double appliedK2O = 0;
    double y1ResidualN = 0;
    double y2ResidualN = 0;
    double y3ResidualN = 0;
    double y4ResidualN = 0;
};

// One planned application of manure from a storage of the farm to a field
// in one plan season: the storage (by name), the incorporation method, the
// amount per acre in the storage's units, the nutrients it supplies, the N
// residuals of the four following years and its notes. The storage is looked
// up in the plan that holds the application (through its season plan)
// whenever it is needed. The id is -1 until a season plan or a record gives one.
class CJobSheetData;
class JobSheetCropRow;
class CPlan;
class CSeasonPlan;

class CManureApp : public CAppNoteList<CManureApp> {
public:
    CManureApp() = default;
    CManureApp(const CManureApp&) = delete;
    CManureApp& operator=(const CManureApp&) = delete;

    void SetData(const std::string& storageName, const std::string& appMethod, double amount);
    void GetAppData(std::string& storageName, std::string& appMethod, double& amount, std::string& units,
                    std::int32_t& appId) const;
    // The applied N, P2O5 and K2O and residuals of the storage's analysis in
    // force at the date; stored only when the whole calculation succeeds.
    void CalcNPK(std::int32_t year, const std::string& season);
    // The same from the storage of that name in the given plan: for an
    // application of no season plan.
    void CalcNPK(const CPlan& plan, std::int32_t year, const std::string& season);
    // The season plan that holds the application; none for one of no season plan.
    void SetOwner(const CSeasonPlan* seasonPlan) { m_seasonPlan = seasonPlan; }
    const CSeasonPlan* GetOwner() const { return m_seasonPlan; }
    // Years 1 to 4; 0 for any other year.
    void GetResidualForYear(std::int32_t yearAfterApp, double& residual) const;
    void GetAppliedNPK(double& n, double& p2o5, double& k2o) const;
    void GetNValues(double& appliedN, double& residual1, double& residual2, double& residual3, double& residual4) const;
    std::int32_t GetAppId() const { return m_ManureAppId; }
    void SetId(std::int32_t appId) { m_ManureAppId = appId; }
    const std::string& GetManureName() const { return m_StorageName; }
    double GetAppAmount() const { return m_Amount; }
    const std::string& GetAppMethod() const { return m_AppMethod; }
    // "tons" or "kgals" of the storage; a storage the farm lacks fails.
    std::string GetUnits() const;
    // The storage's units are "kgals"; a storage the farm lacks fails.
    bool IsLiquid() const { return GetUnits() == "kgals"; }
    // One manure line of the balance sheet under the crop's row.
    void BuildJobSheet(const JobSheetCropRow& row, std::int32_t year, const std::string& season) const;
    void SetProperties(const ManureAppData& data);
    std::unique_ptr<CManureApp> Clone() const;
    // Amount "##0.#", first letter of the units, first three letters of the
    // storage name: "12.5tDai".
    std::string BuildClue() const;

    // Phosphorus index: the storage's source coefficient and the
    // application's runoff term, each step written to the log.
    double GetPSourceCoef(CMemLog& log) const;
    double CalcAFDRPF(CMemLog& log) const;
    // The application's row in the farm database under the names, year and
    // season, then its notes: saving adds the row and takes its id; reading
    // takes the record set's current row without moving it and appends the
    // notes stored under its id.
    void SaveToFile(const std::string& farmName, const std::string& fieldName, const std::string& planName,
                    std::int32_t year, const std::string& season);
    void LoadFromCurrentRecord(const db::Recordset& appRecord);

    // The "Manure application record" of the plan file with its notes.
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);

    static constexpr std::int32_t kRecordVersion = 1;

private:
    friend class CAppNoteList<CManureApp>;
    AppNotes::Owner NoteOwner() const { return {"CManureApp", "m_manureAppId", m_ManureAppId}; }
    void ReadTextRecord(Globals::FileNumber fileNo, std::int32_t& numNotes);
    // The plan of the season plan; fails from `source` without one.
    CPlan& OwnerPlan(const char* source) const;

    const CSeasonPlan* m_seasonPlan = nullptr;
    std::int32_t m_ManureAppId = -1;
    std::string m_AppMethod;
    double m_Amount = 0;
    std::string m_StorageName;
    double m_AppliedN = 0;
    double m_AppliedP2O5 = 0;
    double m_AppliedK2O = 0;
    double m_Y1ResidualN = 0;
    double m_Y2ResidualN = 0;
    double m_Y3ResidualN = 0;
    double m_Y4ResidualN = 0;
};
