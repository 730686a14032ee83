#pragma once

#include "BiosolidData.h"
#include "core/TextFiles.h"
#include "platform/db/Database.h"
#include "refdata/PIndexCodes.h"

#include <cstdint>
#include <memory>
#include <string>

// One biosolid the farm receives: its analysis on a dry-ton basis (ppm of the
// dry matter), whether it is solid (amounts in "tons") or liquid ("kgals",
// a kgal counting 4.17 tons), its percent solids, pH, calcium carbonate
// equivalent, an optional yearly limit and whether it comes from biological
// phosphorus removal. The farm keeps biosolid names unique.
class CFarm;

class CBiosolid {
public:
    CBiosolid() = default;
    CBiosolid(const CBiosolid&) = delete;
    CBiosolid& operator=(const CBiosolid&) = delete;

    void SetData(const BiosolidData& data);
    BiosolidData GetData() const;
    const std::string& GetName() const { return m_BiosolidName; }
    // "tons" for a solid biosolid, else "kgals".
    std::string GetUnits() const;
    bool IsLimited() const { return m_limited; }
    double GetAnnualAvailAmount() const { return m_annualAvailAmount; }
    // Conversions between a wet amount in the biosolid's units and dry tons.
    // Dry to wet fails at 0 percent solids.
    double ConvertDryTonsToWetAmount(double dryTons) const;
    double ConvertWetAmountToDryTons(double wetAmount) const;
    // N, P2O5 and K2O (lb per acre) of a wet amount per acre; the season is
    // only logged.
    void CalcAppliedNPK(const std::string& season, const std::string& appMethod, double appAmount, double& n,
                        double& p2o5, double& k2o) const;
    // Tons of lime per acre of a wet amount per acre.
    double CalcEquivalentLime(double amount) const;
    // 5 for a BPR biosolid, else 6.
    PIndex::PIndexFertilizerType GetPIFertilizerType() const;

    // The editor's backup copy and the plan's deep copy.
    std::unique_ptr<CBiosolid> MakeCopy() const;
    std::unique_ptr<CBiosolid> Clone() const;
    // The farm that holds the biosolid; none for a biosolid of no farm (a
    // copy until a farm takes it, a removed biosolid).
    void SetOwner(const CFarm* farm) { m_farm = farm; }
    const CFarm* GetOwner() const { return m_farm; }

    // The biosolid's BiosolidTbl row in the farm database, keyed by farm and
    // biosolid name; BPR has no column and reads as False. Reading takes the
    // record set's current row without moving it; saving edits the row or
    // adds one; removing deletes it (none is no error).
    void LoadFromCurrentRecord(const db::Recordset& biosolidRecord);
    void SaveToFile(const std::string& farmName) const;
    void RemoveFromFile(const std::string& farmName) const;
    // The "Biosolid Record" of the plan file.
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);

    static constexpr std::int32_t kRecordVersion = 2;

private:
    std::unique_ptr<CBiosolid> Copy() const;

    const CFarm* m_farm = nullptr;
    std::string m_BiosolidName;
    std::string m_BiosolidType;
    bool m_solid = false;
    double m_TKN = 0;
    double m_NH4mN = 0;
    double m_NO3 = 0;
    double m_P2O5 = 0;
    double m_K2O = 0;
    double m_percentSolid = 0;
    double m_pH = 0;
    double m_percentCCE = 0;
    bool m_limited = false;
    double m_annualAvailAmount = 0;
    bool m_BPR = false;
};
