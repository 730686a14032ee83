#pragma once

#include "core/TextFiles.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <memory>
#include <string>

// One planned lime application on a field in one plan season: tons of lime
// per acre, and whether a biosolid application's lime equivalent made it.
// It has no notes, supplies no N, P2O5 or K2O and leaves no residual. The
// amount is kept as given. The id is -1 until a season plan or a record
// gives one.
class CLimeApp {
public:
    CLimeApp() = default;
    CLimeApp(const CLimeApp&) = delete;
    CLimeApp& operator=(const CLimeApp&) = delete;

    std::int32_t GetAppId() const { return m_LimeAppId; }
    void SetData(double amount, bool fromBiosolid);
    void GetData(std::int32_t& appId, double& amount, bool& fromBiosolid) const;
    double GetAmount() const { return m_Amount; }
    void SetProperties(std::int32_t appId, double amount, bool fromBiosolid);
    std::unique_ptr<CLimeApp> Clone() const;
    void SetId(std::int32_t appId) { m_LimeAppId = appId; }

    // The application's LimeAppTbl row in the farm database under the names,
    // year and season: saving adds the row and takes its id; reading takes
    // the record set's current row without moving it.
    void SaveToFile(const std::string& farmName, const std::string& fieldName, const std::string& planName,
                    std::int32_t year, const std::string& season);
    void LoadFromCurrentRecord(const db::Recordset& appRecord);
    // The "Lime application record" of the plan file.
    void SaveToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);

    static constexpr std::int32_t kRecordVersion = 1;

private:
    std::int32_t m_LimeAppId = -1;
    double m_Amount = 0;
    bool m_FromBiosolid = false;
};
