/*
 * Writes the rows of a tracking database through its saved queries and the IntegratorTbl table.
 * Each method opens its own recordset. The find-or-add and set methods scan it with FindRow,
 * comparing key columns through Same and the optional fold, then Edit the row found or AddNew one.
 * The plain Add methods open a query for adding and never search. Ids are read back from the
 * recordset's current row after Update. Tracts go instead through an in-memory map from keys to
 * ids, which RefreshTractIds rereads only when the table's row count or highest id differs from
 * what the object last recorded.
 */
#include "TrackingRows.h"

#include "TrackingQueries.h"

#include <algorithm>
#include <utility>
#include <variant>

namespace Tracking {

namespace {

// Moves to the first row that matches; false when there is none.
template <class Matches>
bool FindRow(db::Recordset& rs, Matches matches) {
    // The count is checked first so an empty set is never moved. On true the recordset stays on
    // the matching row, which callers then Edit; on false it sits past the last row, where callers
    // AddNew.
    if (rs.RecordCount() == 0) return false;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        if (matches()) return true;
    }
    return false;
}

// These are the planned-tract column names; AddPlan writes the plan totals to differently named
// columns itself.
void SetAcres(db::Recordset& rs, const Acres& acres) {
    rs.SetField("acresCropLand", acres.cropLand);
    rs.SetField("acresHayLand", acres.hayLand);
    rs.SetField("acresPasture", acres.pasture);
    rs.SetField("acresSpecialty", acres.specialty);
}

}  // namespace

// A column without a value never matches, not even empty text. With a fold both sides are folded
// before comparing, so a fold that upper-cases makes "Oak Farm" match "OAK FARM". Without one the
// texts must be exactly equal.
bool CTrackingRows::Same(const db::Value& column, const std::string& text) const {
    if (column.IsNull()) return false;
    return m_fold ? m_fold(column.AsText()) == m_fold(text) : column.AsText() == text;
}

void CTrackingRows::FindOrAddFarm(const std::string& farmName) {
    db::Recordset rs = m_db.OpenQuery("FarmQry");
    // Every farm row is scanned; the first match ends the search and nothing is written.
    if (FindRow(rs, [&] { return Same(rs.Field("farmName"), farmName); })) return;
    rs.AddNew();
    rs.SetField("farmName", farmName);
    rs.Update();
}

void CTrackingRows::FindOrAddIntegrator(const std::string& integrator) {
    db::Recordset rs = m_db.OpenTable("IntegratorTbl");
    if (FindRow(rs, [&] { return Same(rs.Field("integrator"), integrator); })) return;
    rs.AddNew();
    rs.SetField("integrator", integrator);
    rs.Update();
}

void CTrackingRows::SetPlanner(const std::string& plannerName, const db::Value& certNo) {
    db::Recordset rs = m_db.OpenQuery("PlannerQry");
    if (FindRow(rs, [&] { return Same(rs.Field("plannerName"), plannerName); })) {
        rs.Edit();
    } else {
        rs.AddNew();
        rs.SetField("plannerName", plannerName);
    }
    // certNo is written whether the row was found or added, so a found planner's code is replaced,
    // even by a value-less one.
    rs.SetField("certNo", certNo);
    rs.Update();
}

std::int32_t CTrackingRows::FindOrAddOperator(const std::string& firstName, const std::string& lastName) {
    db::Recordset rs = m_db.OpenQuery("OperatorQry");
    // Both names must match; the address columns are left untouched here, unlike in SetOperator.
    if (!FindRow(rs, [&] { return Same(rs.Field("firstName"), firstName) && Same(rs.Field("lastName"), lastName); })) {
        rs.AddNew();
        rs.SetField("firstName", firstName);
        rs.SetField("lastName", lastName);
        rs.Update();
    }
    // The recordset is on the found row or, after Update, on the new one, so either way the id
    // comes from the current row.
    return rs.Field("operatorId").AsLong();
}

std::int32_t CTrackingRows::SetOperator(const OperatorRow& row) {
    db::Recordset rs = m_db.OpenQuery("OperatorQry");
    if (FindRow(rs, [&] {
            return Same(rs.Field("firstName"), row.firstName) && Same(rs.Field("lastName"), row.lastName);
        })) {
        rs.Edit();
    } else {
        rs.AddNew();
        rs.SetField("firstName", row.firstName);
        rs.SetField("lastName", row.lastName);
    }
    rs.SetField("streetAddress", row.streetAddress);
    rs.SetField("city", row.city);
    rs.SetField("state", row.state);
    rs.SetField("zip", row.zip);
    rs.SetField("phone", row.phone);
    rs.Update();
    return rs.Field("operatorId").AsLong();
}

std::int32_t CTrackingRows::AddClient(const std::string& farmName, std::int32_t operatorId) {
    // The query is opened for adding and there is no search, so two calls with the same farm and
    // operator give two client rows.
    db::Recordset rs = m_db.OpenQueryForAdding("ClientQry");
    rs.AddNew();
    rs.SetField("farmName", farmName);
    rs.SetField("operatorId", operatorId);
    rs.Update();
    return rs.Field("clientId").AsLong();
}

std::int32_t CTrackingRows::FindOrAddClient(const std::string& farmName, std::int32_t operatorId) {
    db::Recordset rs = m_db.OpenQuery("ClientQry");
    // An operator id without a value never matches, so such a client row is passed over and a new
    // one is added.
    const bool found = FindRow(rs, [&] {
        const db::Value& op = rs.Field("operatorId");
        return Same(rs.Field("farmName"), farmName) && !op.IsNull() && op.AsLong() == operatorId;
    });
    if (found) return rs.Field("clientId").AsLong();
    return AddClient(farmName, operatorId);
}

std::int32_t CTrackingRows::AddPlan(const PlanRow& row) {
    db::Recordset rs = m_db.OpenQueryForAdding("PlanQry");
    rs.AddNew();
    rs.SetField("clientId", row.clientId);
    rs.SetField("plannerName", row.plannerName);
    rs.SetField("planDate", DateToDbText(row.planDate));
    rs.SetField("expDate", DateToDbText(row.expDate));
    rs.SetField("planCat", row.planCat);
    rs.SetField("operationType", row.operationType);
    rs.SetField("integrator", row.integrator);
    if (row.utm) {
        rs.SetField("northing", row.utm->northing);
        rs.SetField("easting", row.utm->easting);
        rs.SetField("zone", row.utm->zone);
    }
    if (row.acres) {
        rs.SetField("cropAcres", row.acres->cropLand);
        rs.SetField("hayAcres", row.acres->hayLand);
        rs.SetField("pastureAcres", row.acres->pasture);
        rs.SetField("specialtyAcres", row.acres->specialty);
    }
    rs.Update();
    // The new planId is the key that the reason, planned-tract and animal methods take.
    return rs.Field("planId").AsLong();
}

void CTrackingRows::AddReason(std::int32_t planId, const std::string& planType) {
    db::Recordset rs = m_db.OpenQueryForAdding("PlanReasonQry");
    rs.AddNew();
    rs.SetField("planId", planId);
    rs.SetField("planType", planType);
    rs.Update();
}

void CTrackingRows::FindOrAddReason(std::int32_t planId, const std::string& planType) {
    // Only this plan's reasons are searched, so the same type on another plan does not count.
    db::Recordset rs = m_db.OpenQuery("ReasonsOfPlanQry", {{"prmPlanId", planId}});
    if (FindRow(rs, [&] { return Same(rs.Field("planType"), planType); })) return;
    rs.AddNew();
    rs.SetField("planId", planId);
    rs.SetField("planType", planType);
    rs.Update();
}

// Both public forms share the private overload; the flag decides whether an already known tract
// takes the row's HUP code.
std::int32_t CTrackingRows::FindOrAddTract(const TractRow& row) { return FindOrAddTract(row, false); }

std::int32_t CTrackingRows::SetTract(const TractRow& row) { return FindOrAddTract(row, true); }

std::string CTrackingRows::TractKey(const std::string& name, const std::string& fsaNo,
                                    const std::string& county) const {
    // The fields are joined with NUL bytes so they cannot run together: ("ab","c","X") and
    // ("a","bc","X") give two different keys.
    std::string key = Folded(name);
    key += '\0';
    key += Folded(fsaNo);
    key += '\0';
    key += Folded(county);
    return key;
}

void CTrackingRows::RefreshTractIds() {
    // Row count and highest id serve as a cheap change signature; ifnull makes an empty table
    // report 0 rather than no value.
    db::Recordset state = m_db.OpenSql("SELECT count(*) AS n, ifnull(max(tractId), 0) AS top FROM TractTbl");
    // A value that is not a 64-bit integer reads as -1.
    const auto number = [&](const char* field) {
        const auto* value = std::get_if<std::int64_t>(&state.Field(field).Raw());
        return value != nullptr ? *value : -1;
    };
    const std::int64_t rows = number("n");
    const std::int64_t maxId = number("top");
    // The starting -1s force a first read, since even an empty table gives 0 and 0. A cache of 5
    // rows and id 7 is reread once another writer brings the table to 6 rows and id 8.
    if (rows == m_tractRows && maxId == m_tractMaxId) return;
    m_tractIds.clear();
    // Reading in row order with emplace, which keeps an existing entry, makes the earliest row of
    // a repeated key win.
    db::Recordset rs = m_db.OpenSql("SELECT tractId, tractName, fsaNo, countyName FROM TractTbl ORDER BY _rowid_");
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const db::Value& name = rs.Field("tractName");
        const db::Value& fsaNo = rs.Field("fsaNo");
        const db::Value& county = rs.Field("countyName");
        // A key column without a value matches nothing.
        if (name.IsNull() || fsaNo.IsNull() || county.IsNull()) continue;
        m_tractIds.emplace(TractKey(name.AsText(), fsaNo.AsText(), county.AsText()), rs.Field("tractId").AsLong());
    }
    m_tractRows = rows;
    m_tractMaxId = maxId;
}

std::int32_t CTrackingRows::FindOrAddTract(const TractRow& row, bool takeHupCode) {
    RefreshTractIds();
    const std::string key = TractKey(row.tractName, row.fsaNo, row.countyName);
    const auto found = m_tractIds.find(key);
    // A known tract with no HUP code to take returns at once, without opening any recordset.
    if (found != m_tractIds.end() && !takeHupCode) return found->second;
    db::Recordset rs = found != m_tractIds.end() ? m_db.OpenQuery("TractByIdQry", {{"prmTractId", found->second}})
                                                 : m_db.OpenQueryForAdding("TractQry");
    // A row found by id is edited and only its HUP code changes; otherwise a new row takes all
    // four columns.
    if (rs.RecordCount() > 0) {
        rs.MoveFirst();
        rs.Edit();
    } else {
        rs.AddNew();
        rs.SetField("tractName", row.tractName);
        rs.SetField("fsaNo", row.fsaNo);
        rs.SetField("countyName", row.countyName);
    }
    rs.SetField("hupCode", row.hupCode);
    rs.Update();
    const std::int32_t tractId = rs.Field("tractId").AsLong();
    // A new tract goes into the map, and the count and highest id advance to match. The next
    // RefreshTractIds then finds no change and skips the reread: 5 rows and id 7 become 6 and 8
    // after adding tract 8.
    if (found == m_tractIds.end()) {
        m_tractIds.emplace(key, tractId);
        ++m_tractRows;
        m_tractMaxId = std::max<std::int64_t>(m_tractMaxId, tractId);
    }
    return tractId;
}

void CTrackingRows::AddPlannedTract(std::int32_t planId, std::int32_t tractId, const Acres& acres) {
    db::Recordset rs = m_db.OpenQueryForAdding("PlannedTractQry");
    rs.AddNew();
    rs.SetField("planId", planId);
    rs.SetField("tractId", tractId);
    SetAcres(rs, acres);
    rs.Update();
}

void CTrackingRows::SetPlannedTract(std::int32_t planId, std::int32_t tractId, const Acres& acres) {
    db::Recordset rs = m_db.OpenQuery("PlannedTractOfPlanQry", {{"prmPlanId", planId}, {"prmTractId", tractId}});
    // If the tract is among the plan's rows, that row is edited; otherwise a new row links the
    // plan and the tract.
    if (rs.FindFirst({{"tractId", tractId}})) {
        rs.Edit();
    } else {
        rs.AddNew();
        rs.SetField("planId", planId);
        rs.SetField("tractId", tractId);
    }
    SetAcres(rs, acres);
    rs.Update();
}

void CTrackingRows::AddAnimal(std::int32_t planId, const std::string& animalType, std::int32_t numConfined) {
    db::Recordset rs = m_db.OpenQueryForAdding("ConfinedAnimalQry");
    rs.AddNew();
    rs.SetField("planId", planId);
    rs.SetField("animalType", animalType);
    rs.SetField("numConfined", numConfined);
    rs.Update();
}

void CTrackingRows::SetAnimal(std::int32_t planId, const std::string& animalType, std::int32_t numConfined) {
    db::Recordset rs = m_db.OpenQuery("AnimalsOfPlanQry", {{"prmPlanId", planId}});
    // The row is matched on animal type within the plan only; the number is written either way.
    if (FindRow(rs, [&] { return Same(rs.Field("animalType"), animalType); })) {
        rs.Edit();
    } else {
        rs.AddNew();
        rs.SetField("planId", planId);
        rs.SetField("animalType", animalType);
    }
    rs.SetField("numConfined", numConfined);
    rs.Update();
}

}  // namespace Tracking
