#include "TrackingDB.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/Farm.h"
#include "plan/Tract.h"
#include "refdata/TrackingQueries.h"

namespace {

// Exact text equality; a column without a value matches nothing.
bool Same(const db::Value& column, const std::string& value) { return !column.IsNull() && column.AsText() == value; }

// Moves to the first row whose key columns equal the values; false when
// there is none.
bool FindExact(db::Recordset& rs, std::initializer_list<std::pair<const char*, const std::string*>> keys) {
    if (rs.RecordCount() == 0) return false;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        bool all = true;
        for (const auto& [column, value] : keys) all = all && Same(rs.Field(column), *value);
        if (all) return true;
    }
    return false;
}

}  // namespace

void CTrackingDB::OpenFile(const std::string& drivePathAndFileName) {
    try {
        m_db = db::Database::Open(drivePathAndFileName, db::OpenMode::ReadWrite, &TrackingQueries());
    } catch (...) {
        Rethrow("CTrackingDB.OpenFile", "There was a problem opening " + drivePathAndFileName,
                {"drivePathAndFileName", drivePathAndFileName});
    }
}

void CTrackingDB::CloseFile() {
    if (m_db) {
        m_db->Close();
        m_db.reset();
    }
}

db::Database& CTrackingDB::Database() {
    if (!m_db) Globals::g_logFile.RaiseRunTimeError("CTrackingDB.Database", "The tracking database is not open.");
    return *m_db;
}

void CTrackingDB::SetFarmRecord(const std::string& farmName) {
    try {
        db::Recordset rs = Database().OpenQuery("FarmQry");
        if (!FindExact(rs, {{"farmName", &farmName}})) {
            rs.AddNew();
            rs.SetField("farmName", farmName);
            rs.Update();
        }
    } catch (...) {
        Rethrow("CTrackingDB.SetFarmRecord", "There was a problem setting a farm record in the database",
                {"farmName", farmName});
    }
}

void CTrackingDB::SetOperatorRecord(const std::string& firstName, const std::string& lastName,
                                    const std::string& streetAddress, const std::string& city, const std::string& state,
                                    const std::string& zip, const std::string& phone, std::int32_t& operatorId) {
    try {
        db::Recordset rs = Database().OpenQuery("OperatorQry");
        if (FindExact(rs, {{"firstName", &firstName}, {"lastName", &lastName}})) {
            rs.Edit();
        } else {
            rs.AddNew();
            rs.SetField("firstName", firstName);
            rs.SetField("lastName", lastName);
        }
        rs.SetField("streetAddress", streetAddress);
        rs.SetField("city", city);
        rs.SetField("state", state);
        rs.SetField("zip", zip);
        rs.SetField("phone", phone);
        rs.Update();
        operatorId = rs.Field("operatorId").AsLong();
    } catch (...) {
        Rethrow("CTrackingDB.SetOperatorRecord",
                "There was a problem setting an operator record for " + firstName + lastName,
                {"firstName", firstName, "lastName", lastName});
    }
}

void CTrackingDB::SetClientRecord(const std::string& farmName, std::int32_t operatorId, std::int32_t& clientId) {
    std::int32_t readId = 0;
    try {
        db::Recordset rs = Database().OpenQuery("ClientQry");
        rs.AddNew();
        rs.SetField("farmName", farmName);
        rs.SetField("operatorId", operatorId);
        rs.Update();
        readId = rs.Field("clientId").AsLong();
        clientId = readId;
    } catch (...) {
        Rethrow("CTrackingDB.SetClientRecord",
                "There was a problem setting a client record for " + farmName + " clientId = " + std::to_string(readId),
                {"farmName", farmName, "clientId", readId});
    }
}

void CTrackingDB::SetPlanRecord(const TrackingPlanRecord& plan, std::int32_t& planId) {
    try {
        db::Recordset rs = Database().OpenQuery("PlanQry");
        rs.AddNew();
        rs.SetField("clientId", plan.clientId);
        rs.SetField("plannerName", plan.plannerName);
        rs.SetField("planDate", Tracking::DateToDbText(plan.planDate));
        rs.SetField("expDate", Tracking::DateToDbText(plan.expDate));
        rs.SetField("planCat", plan.planCat);
        rs.SetField("operationType", plan.operationType);
        rs.SetField("integrator", plan.integrator);
        rs.SetField("northing", plan.northing);
        rs.SetField("easting", plan.easting);
        rs.SetField("zone", plan.zone);
        rs.Update();
        planId = rs.Field("planId").AsLong();
    } catch (...) {
        Rethrow("CTrackingDB.SetPlanRecord", "There was a problem setting a plan record in the database",
                {"clientId", plan.clientId, "plannerName", plan.plannerName, "planDate", plan.planDate, "expDate",
                 plan.expDate, "operationType", plan.operationType, "planCat", plan.planCat, "integrator",
                 plan.integrator});
    }
}

void CTrackingDB::SetPlanReasonRecord(std::int32_t planId, const std::string& planType) {
    try {
        db::Recordset rs = Database().OpenQuery("PlanReasonQry");
        rs.AddNew();
        rs.SetField("planId", planId);
        rs.SetField("planType", planType);
        rs.Update();
    } catch (...) {
        Rethrow("CTrackingDB.SetPlanReasonRecord", "There was a problem setting a plan reason record",
                {"planId", planId, "planType", planType});
    }
}

void CTrackingDB::SetTractTblRecord(const std::string& tractName, const std::string& fsaNo,
                                    const std::string& countyName, const std::string& hupCode, std::int32_t& tractId) {
    try {
        db::Recordset rs = Database().OpenQuery("TractQry");
        if (FindExact(rs, {{"tractName", &tractName}, {"fsaNo", &fsaNo}, {"countyName", &countyName}})) {
            rs.Edit();
        } else {
            rs.AddNew();
            rs.SetField("tractName", tractName);
            rs.SetField("fsaNo", fsaNo);
            rs.SetField("countyName", countyName);
        }
        rs.SetField("hupCode", hupCode);
        rs.Update();
        tractId = rs.Field("tractId").AsLong();
    } catch (...) {
        Rethrow("CTrackingDB.SetTractTblRecord", "There was a problem setting a tract table record",
                {"fsaNo", fsaNo, "countyName", countyName, "hupCode", hupCode, "tractName", tractName});
    }
}

void CTrackingDB::SetPlannedTractRecord(std::int32_t planId, std::int32_t tractId, double acresCropLand,
                                        double acresHayLand, double acresPasture, double acresSpecialty) {
    try {
        db::Recordset rs = Database().OpenQuery("PlannedTractQry");
        rs.AddNew();
        rs.SetField("planId", planId);
        rs.SetField("tractId", tractId);
        rs.SetField("acresCropLand", acresCropLand);
        rs.SetField("acresHayLand", acresHayLand);
        rs.SetField("acresPasture", acresPasture);
        rs.SetField("acresSpecialty", acresSpecialty);
        rs.Update();
    } catch (...) {
        Rethrow("CTrackingDB.SetPlannedTractRecord", "There was a problem setting a planned tract record",
                {"planId", planId, "tractId", tractId, "acresCropLand", acresCropLand, "acresHayLand", acresHayLand,
                 "acresPasture", acresPasture, "acresSpecialty", acresSpecialty});
    }
}

void CTrackingDB::SetConfinedAnimalRecord(std::int32_t planId, const std::string& animalType,
                                          std::int32_t numConfined) {
    try {
        db::Recordset rs = Database().OpenQuery("ConfinedAnimalQry");
        rs.AddNew();
        rs.SetField("planId", planId);
        rs.SetField("animalType", animalType);
        rs.SetField("numConfined", numConfined);
        rs.Update();
    } catch (...) {
        Rethrow("CTrackingDB.SetConfinedAnimalRecord", "There was a problem setting a confined animal record",
                {"planId", planId, "animalType", animalType, "numConfined", numConfined});
    }
}

void CTrackingDB::SetIntegratorRecord(const std::string& integratorName) {
    try {
        db::Recordset rs = Database().OpenTable("IntegratorTbl");
        if (!FindExact(rs, {{"integrator", &integratorName}})) {
            rs.AddNew();
            rs.SetField("integrator", integratorName);
            rs.Update();
        }
    } catch (...) {
        Rethrow("CTrackingDB.SetIntegratorRecord", "Failed setting integrator record",
                {"integratorName", integratorName});
    }
}

std::int32_t CTrackingDB::CertNoOf(const std::string& certNo) {
    double number = 0;
    if (!TextFormat::TryTextToDouble(certNo, number)) return -1;
    return TextFormat::ToLong(number);
}

void CTrackingDB::SetPlannerRecord(const std::string& plannerName, const std::string& certNo) {
    try {
        const std::int32_t number = CertNoOf(certNo);
        db::Recordset rs = Database().OpenQuery("PlannerQry");
        if (FindExact(rs, {{"plannerName", &plannerName}})) {
            rs.Edit();
        } else {
            rs.AddNew();
            rs.SetField("plannerName", plannerName);
        }
        rs.SetField("certNo", number);
        rs.Update();
    } catch (...) {
        Rethrow("CTrackingDB.SetPlannerRecord", "There was a problem setting a planner record",
                {"plannerName", plannerName, "certNo", certNo});
    }
}

void CTrackingDB::SetTractRecords(const CTract& tract, const CFarm& farm, std::int32_t planId) {
    std::string tractName;
    try {
        std::string fsaNumber, location, hupCode;
        tract.GetTrackingData(tractName, fsaNumber, location, hupCode);
        std::int32_t tractId = 0;
        SetTractTblRecord(tractName, fsaNumber, location, hupCode, tractId);
        double crop = 0, hay = 0, pasture = 0, specialty = 0;
        farm.GetAcreageSummaryForTract(tractName, crop, hay, pasture, specialty);
        SetPlannedTractRecord(planId, tractId, crop, hay, pasture, specialty);
    } catch (...) {
        Rethrow("CTrackingDB.SetTractRecords", "There was a problem setting tract records",
                {"planId", planId, "tractName", tractName});
    }
}

void CTrackingDB::SetPlanAcres() {
    std::int32_t curPlanId = 0;
    try {
        db::Database& database = Database();
        db::Recordset rs = database.OpenTable("PlanTbl");
        if (rs.RecordCount() == 0) return;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            curPlanId = rs.Field("planId").AsLong();
            db::Recordset acres = database.OpenQuery("AcreQry", {{"prmPlanId", curPlanId}});
            acres.MoveFirst();
            rs.Edit();
            for (const char* column : {"cropAcres", "hayAcres", "pastureAcres", "specialtyAcres"}) {
                rs.SetField(column, acres.Field(column).AsDouble());
            }
            rs.Update();
        }
    } catch (...) {
        Rethrow("CTrackingDB.SetPlanAcres", "There was a problem setting plan acreage totals",
                {"curPlanId", curPlanId});
    }
}
