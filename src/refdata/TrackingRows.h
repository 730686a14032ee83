#pragma once

#include "core/TextFormat.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace Tracking {

// How a program compares the texts of key columns: a column holds the text
// when their folded forms are equal. No fold compares exactly. A column
// without a value matches nothing.
using Fold = std::function<std::string(const std::string& text)>;

// Acreages by land use.
struct Acres {
    double cropLand = 0;
    double hayLand = 0;
    double pasture = 0;
    double specialty = 0;
};

// The farm's position.
struct Utm {
    double northing = 0;
    double easting = 0;
    std::int32_t zone = 0;
};

// The operator of a farm with the address.
struct OperatorRow {
    std::string firstName;
    std::string lastName;
    std::string streetAddress;
    std::string city;
    std::string state;
    std::string zip;
    std::string phone;
};

// One plan row; the columns of an absent part stay without a value.
struct PlanRow {
    std::int32_t clientId = 0;
    std::string plannerName;
    TextFormat::CalendarDate planDate{};
    TextFormat::CalendarDate expDate{};
    std::string planCat;
    std::string operationType;
    std::string integrator;
    std::optional<Utm> utm;
    // The plan's acreage totals.
    std::optional<Acres> acres;
};

// One tract row; its key is the name, the FSA number and the county.
struct TractRow {
    std::string tractName;
    std::string fsaNo;
    std::string countyName;
    std::string hupCode;
};

// The rows of one open tracking database (".tvk"), shared by the tracking
// export and by Corvane. Each program keeps its own rules: it chooses
// between adding a row and finding it by its key (with its own comparison
// of texts) to edit it or add it when missing. Ids are the database's own.
// Failures are raised as they come; the callers log them.
//
// One object serves one open database: it keeps the tract keys it has seen,
// checked against the table's row count and highest id before each use.
// Tract rows are only ever added, never re-keyed or deleted.
class CTrackingRows {
public:
    explicit CTrackingRows(db::Database& database, Fold fold = {}) : m_db(database), m_fold(std::move(fold)) {}

    // Farms and integrators: one row a name, added when missing.
    void FindOrAddFarm(const std::string& farmName);
    void FindOrAddIntegrator(const std::string& integrator);
    // The planner row of the name, added when missing, takes the code.
    void SetPlanner(const std::string& plannerName, const db::Value& certNo);

    // The operator row of the names, added when missing.
    std::int32_t FindOrAddOperator(const std::string& firstName, const std::string& lastName);
    // The same, taking the address.
    std::int32_t SetOperator(const OperatorRow& row);

    std::int32_t AddClient(const std::string& farmName, std::int32_t operatorId);
    // The client row of the farm and operator, added when missing.
    std::int32_t FindOrAddClient(const std::string& farmName, std::int32_t operatorId);

    std::int32_t AddPlan(const PlanRow& row);

    void AddReason(std::int32_t planId, const std::string& planType);
    // The plan's reason of that type, added when missing.
    void FindOrAddReason(std::int32_t planId, const std::string& planType);

    // The tract row of the key, added when missing; a tract found keeps its
    // HUP code.
    std::int32_t FindOrAddTract(const TractRow& row);
    // The same, a tract found taking the HUP code.
    std::int32_t SetTract(const TractRow& row);

    void AddPlannedTract(std::int32_t planId, std::int32_t tractId, const Acres& acres);
    // The plan's row of the tract, added when missing, takes the acreages.
    void SetPlannedTract(std::int32_t planId, std::int32_t tractId, const Acres& acres);

    void AddAnimal(std::int32_t planId, const std::string& animalType, std::int32_t numConfined);
    // The plan's row of the animal type, added when missing, takes the number.
    void SetAnimal(std::int32_t planId, const std::string& animalType, std::int32_t numConfined);

private:
    std::int32_t FindOrAddTract(const TractRow& row, bool takeHupCode);
    bool Same(const db::Value& column, const std::string& text) const;
    std::string Folded(const std::string& text) const { return m_fold ? m_fold(text) : text; }
    // The key of a tract as the program compares it.
    std::string TractKey(const std::string& name, const std::string& fsaNo, const std::string& county) const;
    // Reads the tract keys again when the table changed without us.
    void RefreshTractIds();

    db::Database& m_db;
    Fold m_fold;
    // Tract ids by key (the first row of a key); the row count and highest
    // id of the table they were read at.
    std::unordered_map<std::string, std::int32_t> m_tractIds;
    std::int64_t m_tractRows = -1;
    std::int64_t m_tractMaxId = -1;
};

}  // namespace Tracking
