#pragma once

#include "AppNotes.h"
#include "core/TextFiles.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One planned application of commercial fertilizer to a field in one plan
// season: the method ("Banded", "Broadcast", "Sidedress" or "Topdress"; any
// text is kept), the pounds per acre of N, P2O5 and K2O it brings, and its
// notes. The id is -1 until a season plan or a record gives one.
class CJobSheetData;
class JobSheetCropRow;

class CComFertilizerApp : public CAppNoteList<CComFertilizerApp> {
public:
    CComFertilizerApp() = default;
    CComFertilizerApp(const CComFertilizerApp&) = delete;
    CComFertilizerApp& operator=(const CComFertilizerApp&) = delete;

    void SetData(const std::string& appMethod, double amtN, double amtP, double amtK);
    void GetData(std::string& appMethod, double& amtN, double& amtP, double& amtK, std::int32_t& appId) const;
    std::int32_t GetAppId() const { return m_ComAppId; }
    void SetId(std::int32_t appId) { m_ComAppId = appId; }
    void GetAppliedNPK(double& n, double& p2o5, double& k2o) const;
    const std::string& GetAppMethod() const { return m_AppMethod; }
    // One commercial line of the balance sheet under the crop's row.
    void BuildJobSheet(const JobSheetCropRow& row, std::int32_t year) const;
    void SetProperties(std::int32_t appId, const std::string& appMethod, double amtN, double amtP, double amtK);
    std::unique_ptr<CComFertilizerApp> Clone() const;

    // The application's runoff term of the phosphorus index: P2O5 x 0.437
    // x the inorganic fertilizer's source coefficient x 0.2, whatever the
    // method.
    double CalcAFDRPF() const;
    // The application's row in the farm database under the names, year and
    // season, then its notes: saving adds the row and takes its id; reading
    // takes the record set's current row without moving it and appends the
    // notes stored under its id.
    void SaveToFile(const std::string& farmName, const std::string& fieldName, const std::string& planName,
                    std::int32_t year, const std::string& season);
    void LoadFromCurrentRecord(const db::Recordset& appRecord);

    // The "Commercial application record" of the plan file with its notes.
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);

    static constexpr std::int32_t kRecordVersion = 1;

private:
    friend class CAppNoteList<CComFertilizerApp>;
    AppNotes::Owner NoteOwner() const { return {"CComFertilizerApp", "m_ComAppId", m_ComAppId}; }
    void ReadTextRecord(Globals::FileNumber fileNo, std::int32_t& numNotes);

    std::int32_t m_ComAppId = -1;
    std::string m_AppMethod;
    double m_AmtN = 0;
    double m_AmtP = 0;
    double m_AmtK = 0;
};

namespace Globals {

// "Broadcast" "br", "Banded" "ba", "Topdress" "td", "Sidedress" "sd", both
// ways, exact; anything else fails.
std::string AbbreviateComMethod(const std::string& method);
std::string UnAbbreviateComMethod(const std::string& methodAbbrev);

}  // namespace Globals
