#include "TrackingRows.h"

#include "TrackingQueries.h"

#include <utility>

namespace Tracking {

namespace {

// Moves to the first row that matches; false when there is none.
template <class Matches>
bool FindRow(db::Recordset& rs, Matches matches) {
    if (rs.RecordCount() == 0) return false;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        if (matches()) return true;
    }
    return false;
}

void SetAcres(db::Recordset& rs, const Acres& acres) {
    rs.SetField("acresCropLand", acres.cropLand);
    rs.SetField("acresHayLand", acres.hayLand);
    rs.SetField("acresPasture", acres.pasture);
    rs.SetField("acresSpecialty", acres.specialty);
}

}  // namespace

bool SameExactly(const db::Value& column, const std::string& text) {
    return !column.IsNull() && column.AsText() == text;
}

void CTrackingRows::FindOrAddFarm(const std::string& farmName) {
    db::Recordset rs = m_db.OpenQuery("FarmQry");
    if (FindRow(rs, [&] { return m_same(rs.Field("farmName"), farmName); })) return;
    rs.AddNew();
    rs.SetField("farmName", farmName);
    rs.Update();
}

void CTrackingRows::FindOrAddIntegrator(const std::string& integrator) {
    db::Recordset rs = m_db.OpenTable("IntegratorTbl");
    if (FindRow(rs, [&] { return m_same(rs.Field("integrator"), integrator); })) return;
    rs.AddNew();
    rs.SetField("integrator", integrator);
    rs.Update();
}

void CTrackingRows::SetPlanner(const std::string& plannerName, const db::Value& certNo) {
    db::Recordset rs = m_db.OpenQuery("PlannerQry");
    if (FindRow(rs, [&] { return m_same(rs.Field("plannerName"), plannerName); })) {
        rs.Edit();
    } else {
        rs.AddNew();
        rs.SetField("plannerName", plannerName);
    }
    rs.SetField("certNo", certNo);
    rs.Update();
}

std::int32_t CTrackingRows::FindOrAddOperator(const std::string& firstName, const std::string& lastName) {
    db::Recordset rs = m_db.OpenQuery("OperatorQry");
    if (!FindRow(rs,
                 [&] { return m_same(rs.Field("firstName"), firstName) && m_same(rs.Field("lastName"), lastName); })) {
        rs.AddNew();
        rs.SetField("firstName", firstName);
        rs.SetField("lastName", lastName);
        rs.Update();
    }
    return rs.Field("operatorId").AsLong();
}

std::int32_t CTrackingRows::SetOperator(const OperatorRow& row) {
    db::Recordset rs = m_db.OpenQuery("OperatorQry");
    if (FindRow(rs, [&] {
            return m_same(rs.Field("firstName"), row.firstName) && m_same(rs.Field("lastName"), row.lastName);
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
    db::Recordset rs = m_db.OpenQuery("ClientQry");
    rs.AddNew();
    rs.SetField("farmName", farmName);
    rs.SetField("operatorId", operatorId);
    rs.Update();
    return rs.Field("clientId").AsLong();
}

std::int32_t CTrackingRows::FindOrAddClient(const std::string& farmName, std::int32_t operatorId) {
    db::Recordset rs = m_db.OpenQuery("ClientQry");
    const bool found = FindRow(rs, [&] {
        const db::Value& op = rs.Field("operatorId");
        return m_same(rs.Field("farmName"), farmName) && !op.IsNull() && op.AsLong() == operatorId;
    });
    if (found) return rs.Field("clientId").AsLong();
    return AddClient(farmName, operatorId);
}

std::int32_t CTrackingRows::AddPlan(const PlanRow& row) {
    db::Recordset rs = m_db.OpenQuery("PlanQry");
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
    return rs.Field("planId").AsLong();
}

void CTrackingRows::AddReason(std::int32_t planId, const std::string& planType) {
    db::Recordset rs = m_db.OpenQuery("PlanReasonQry");
    rs.AddNew();
    rs.SetField("planId", planId);
    rs.SetField("planType", planType);
    rs.Update();
}

void CTrackingRows::FindOrAddReason(std::int32_t planId, const std::string& planType) {
    db::Recordset rs = m_db.OpenQuery("ReasonsOfPlanQry", {{"prmPlanId", planId}});
    if (FindRow(rs, [&] { return m_same(rs.Field("planType"), planType); })) return;
    rs.AddNew();
    rs.SetField("planId", planId);
    rs.SetField("planType", planType);
    rs.Update();
}

std::int32_t CTrackingRows::FindOrAddTract(const TractRow& row) { return FindOrAddTract(row, false); }

std::int32_t CTrackingRows::SetTract(const TractRow& row) { return FindOrAddTract(row, true); }

std::int32_t CTrackingRows::FindOrAddTract(const TractRow& row, bool takeHupCode) {
    db::Recordset rs = m_db.OpenQuery("TractQry");
    const bool found = FindRow(rs, [&] {
        return m_same(rs.Field("tractName"), row.tractName) && m_same(rs.Field("fsaNo"), row.fsaNo) &&
               m_same(rs.Field("countyName"), row.countyName);
    });
    if (found && !takeHupCode) return rs.Field("tractId").AsLong();
    if (found) {
        rs.Edit();
    } else {
        rs.AddNew();
        rs.SetField("tractName", row.tractName);
        rs.SetField("fsaNo", row.fsaNo);
        rs.SetField("countyName", row.countyName);
    }
    rs.SetField("hupCode", row.hupCode);
    rs.Update();
    return rs.Field("tractId").AsLong();
}

void CTrackingRows::AddPlannedTract(std::int32_t planId, std::int32_t tractId, const Acres& acres) {
    db::Recordset rs = m_db.OpenQuery("PlannedTractQry");
    rs.AddNew();
    rs.SetField("planId", planId);
    rs.SetField("tractId", tractId);
    SetAcres(rs, acres);
    rs.Update();
}

void CTrackingRows::SetPlannedTract(std::int32_t planId, std::int32_t tractId, const Acres& acres) {
    db::Recordset rs = m_db.OpenQuery("PlannedTractsOfPlanQry", {{"prmPlanId", planId}});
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
    db::Recordset rs = m_db.OpenQuery("ConfinedAnimalQry");
    rs.AddNew();
    rs.SetField("planId", planId);
    rs.SetField("animalType", animalType);
    rs.SetField("numConfined", numConfined);
    rs.Update();
}

void CTrackingRows::SetAnimal(std::int32_t planId, const std::string& animalType, std::int32_t numConfined) {
    db::Recordset rs = m_db.OpenQuery("AnimalsOfPlanQry", {{"prmPlanId", planId}});
    if (FindRow(rs, [&] { return m_same(rs.Field("animalType"), animalType); })) {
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
