#pragma once

#include "AppNotes.h"
#include "core/TextFiles.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Every value of a biosolid application in the order of its record: id,
// method, amount, biosolid, the applied N, P2O5 and K2O, the residual N of
// the three years after and the lime equivalent.
struct BiosolidAppData {
    std::int32_t appId = -1;
    std::string appMethod;
    double amount = 0;
    std::string biosolidName;
    double appliedN = 0;
    double appliedP2O5 = 0;
    double appliedK2O = 0;
    double y1ResidualN = 0;
    double y2ResidualN = 0;
    double y3ResidualN = 0;
    double appliedLime = 0;
};

// One planned application of a biosolid of the farm to a field in one plan
// season: the biosolid (by name), the method, the wet amount per acre in the
// biosolid's units, the nutrients it supplies, the N residuals of the three
// following years, its lime equivalent and its notes. The biosolid is looked
// up in the plan that holds the application whenever it is needed; no date enters the
// nutrients. The id is -1 until a season plan or a record gives one.
class CJobSheetData;
class JobSheetCropRow;
class CPlan;
class CSeasonPlan;

class CBiosolidApp : public CAppNoteList<CBiosolidApp> {
public:
    CBiosolidApp() = default;
    CBiosolidApp(const CBiosolidApp&) = delete;
    CBiosolidApp& operator=(const CBiosolidApp&) = delete;

    void SetAppData(const std::string& biosolidName, const std::string& appMethod, double amount);
    void GetAppData(std::string& biosolidName, std::string& appMethod, double& amount, std::string& units,
                    std::int32_t& appId) const;
    // Stored only when the whole calculation succeeds.
    void CalcNPK();
    // The same from the biosolid of that name in the given plan: for an
    // application of no season plan.
    void CalcNPK(const CPlan& plan);
    // The season plan that holds the application; none for one of no season plan.
    void SetOwner(const CSeasonPlan* seasonPlan) { m_seasonPlan = seasonPlan; }
    const CSeasonPlan* GetOwner() const { return m_seasonPlan; }
    // Years 1 to 3; 0 for any other year.
    void GetResidualForYear(std::int32_t yearAfterApp, double& residual) const;
    void GetAppliedNPK(double& n, double& p2o5, double& k2o) const;
    void GetNValues(double& appliedN, double& residual1, double& residual2, double& residual3) const;
    double GetAppliedLime() const { return m_AppliedLime; }
    std::int32_t GetAppId() const { return m_BiosolidAppId; }
    void SetId(std::int32_t appId) { m_BiosolidAppId = appId; }
    const std::string& GetBiosolidName() const { return m_BiosolidName; }
    double GetAmount() const { return m_Amount; }
    const std::string& GetAppMethod() const { return m_AppMethod; }
    // "tons" or "kgals" of the biosolid; a biosolid the farm lacks fails.
    std::string GetUnits() const;
    // One manure line of the balance sheet under the crop's row.
    void BuildJobSheet(const JobSheetCropRow& row, std::int32_t year, const std::string& season) const;
    void SetProperties(const BiosolidAppData& data);
    std::unique_ptr<CBiosolidApp> Clone() const;
    // Amount "##0.#", first letter of the units, first three letters of the
    // biosolid name.
    std::string BuildClue() const;

    // Phosphorus index: the biosolid's source coefficient and the
    // application's runoff term.
    double GetPSourceCoef() const;
    double CalcAFDRPF() const;
    // The application's row in the farm database under the names, year and
    // season, then its notes: saving adds the row and takes its id; reading
    // takes the record set's current row without moving it and appends the
    // notes stored under its id.
    void SaveToFile(const std::string& farmName, const std::string& fieldName, const std::string& planName,
                    std::int32_t year, const std::string& season);
    void LoadFromCurrentRecord(const db::Recordset& appRecord);

    // The "Biosolid Application Record" of the plan file with its notes.
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);

    // Method names of the older method list become their current names.
    static std::string ConvertOldAppMethod(const std::string& appMethod);

    static constexpr std::int32_t kRecordVersion = 2;

private:
    friend class CAppNoteList<CBiosolidApp>;
    AppNotes::Owner NoteOwner() const { return {"CBiosolidApp", "m_BiosolidAppId", m_BiosolidAppId}; }
    void ReadTextRecord(Globals::FileNumber fileNo, std::int32_t& numNotes);
    // The plan of the season plan; fails from `source` without one.
    CPlan& OwnerPlan(const char* source) const;

    const CSeasonPlan* m_seasonPlan = nullptr;

    std::int32_t m_BiosolidAppId = -1;
    std::string m_AppMethod;
    double m_Amount = 0;
    std::string m_BiosolidName;
    double m_AppliedN = 0;
    double m_AppliedP2O5 = 0;
    double m_AppliedK2O = 0;
    double m_Y1ResidualN = 0;
    double m_Y2ResidualN = 0;
    double m_Y3ResidualN = 0;
    double m_AppliedLime = 0;
};
