/*
 * Keeps the tracking database open and writes planning records into it through a CTrackingRows
 * object built on that database. OpenFile must come first. Every write goes through Rows, which
 * uses Database to raise a run-time error when nothing is open. Ids returned by earlier writes
 * feed later ones: an operator id goes to SetClientRecord, and a plan id and a tract id go to
 * SetPlannedTractRecord. SetPlanAcres works on the database directly, copying acreage totals from
 * a query into each plan row. Each method hands a failure to Rethrow with its name, a sentence and
 * the values involved.
 */
#include "TrackingDB.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/Farm.h"
#include "plan/Tract.h"
#include "refdata/TrackingQueries.h"

void CTrackingDB::OpenFile(const std::string& drivePathAndFileName) {
    try {
        // The rows object is built on the database, so it is released before the database is
        // replaced.
        m_rows.reset();
        m_db = db::Database::Open(drivePathAndFileName, db::OpenMode::ReadWrite, &TrackingQueries());
        m_rows = std::make_unique<Tracking::CTrackingRows>(*m_db);
    } catch (...) {
        Rethrow("CTrackingDB.OpenFile", "There was a problem opening " + drivePathAndFileName,
                {"drivePathAndFileName", drivePathAndFileName});
    }
}

void CTrackingDB::CloseFile() {
    // The rows object goes first, then the database, for the same reason as in OpenFile; when
    // nothing is open, only the rows reset happens.
    m_rows.reset();
    if (m_db) {
        m_db->Close();
        m_db.reset();
    }
}

db::Database& CTrackingDB::Database() {
    // Every write passes through this check, so a Set call made before OpenFile ends here.
    if (!m_db) Globals::g_logFile.RaiseRunTimeError("CTrackingDB.Database", "The tracking database is not open.");
    return *m_db;
}

Tracking::CTrackingRows& CTrackingDB::Rows() {
    // Called only for its open check; its result is not needed.
    Database();
    return *m_rows;
}

void CTrackingDB::SetFarmRecord(const std::string& farmName) {
    try {
        Rows().FindOrAddFarm(farmName);
    } catch (...) {
        Rethrow("CTrackingDB.SetFarmRecord", "There was a problem setting a farm record in the database",
                {"farmName", farmName});
    }
}

void CTrackingDB::SetOperatorRecord(const std::string& firstName, const std::string& lastName,
                                    const std::string& streetAddress, const std::string& city, const std::string& state,
                                    const std::string& zip, const std::string& phone, std::int32_t& operatorId) {
    try {
        // The id of the operator row comes back through operatorId, for use in SetClientRecord.
        operatorId = Rows().SetOperator({firstName, lastName, streetAddress, city, state, zip, phone});
    } catch (...) {
        Rethrow("CTrackingDB.SetOperatorRecord",
                "There was a problem setting an operator record for " + firstName + lastName,
                {"firstName", firstName, "lastName", lastName});
    }
}

void CTrackingDB::SetClientRecord(const std::string& farmName, std::int32_t operatorId, std::int32_t& clientId) {
    // Declared outside the try so the catch can report it. It stays 0 when AddClient fails, and
    // clientId is then left unchanged.
    std::int32_t readId = 0;
    try {
        readId = Rows().AddClient(farmName, operatorId);
        clientId = readId;
    } catch (...) {
        Rethrow("CTrackingDB.SetClientRecord",
                "There was a problem setting a client record for " + farmName + " clientId = " + std::to_string(readId),
                {"farmName", farmName, "clientId", readId});
    }
}

void CTrackingDB::SetPlanRecord(const Tracking::PlanRow& plan, std::int32_t& planId) {
    try {
        // The catch logs the plan row's fields to show which plan failed.
        planId = Rows().AddPlan(plan);
    } catch (...) {
        Rethrow("CTrackingDB.SetPlanRecord", "There was a problem setting a plan record in the database",
                {"clientId", plan.clientId, "plannerName", plan.plannerName, "planDate", plan.planDate, "expDate",
                 plan.expDate, "operationType", plan.operationType, "planCat", plan.planCat, "integrator",
                 plan.integrator});
    }
}

void CTrackingDB::SetPlanReasonRecord(std::int32_t planId, const std::string& planType) {
    try {
        Rows().AddReason(planId, planType);
    } catch (...) {
        Rethrow("CTrackingDB.SetPlanReasonRecord", "There was a problem setting a plan reason record",
                {"planId", planId, "planType", planType});
    }
}

void CTrackingDB::SetTractTblRecord(const std::string& tractName, const std::string& fsaNo,
                                    const std::string& countyName, const std::string& hupCode, std::int32_t& tractId) {
    try {
        tractId = Rows().SetTract({tractName, fsaNo, countyName, hupCode});
    } catch (...) {
        Rethrow("CTrackingDB.SetTractTblRecord", "There was a problem setting a tract table record",
                {"fsaNo", fsaNo, "countyName", countyName, "hupCode", hupCode, "tractName", tractName});
    }
}

void CTrackingDB::SetPlannedTractRecord(std::int32_t planId, std::int32_t tractId, double acresCropLand,
                                        double acresHayLand, double acresPasture, double acresSpecialty) {
    try {
        Rows().AddPlannedTract(planId, tractId, {acresCropLand, acresHayLand, acresPasture, acresSpecialty});
    } catch (...) {
        Rethrow("CTrackingDB.SetPlannedTractRecord", "There was a problem setting a planned tract record",
                {"planId", planId, "tractId", tractId, "acresCropLand", acresCropLand, "acresHayLand", acresHayLand,
                 "acresPasture", acresPasture, "acresSpecialty", acresSpecialty});
    }
}

void CTrackingDB::SetConfinedAnimalRecord(std::int32_t planId, const std::string& animalType,
                                          std::int32_t numConfined) {
    try {
        Rows().AddAnimal(planId, animalType, numConfined);
    } catch (...) {
        Rethrow("CTrackingDB.SetConfinedAnimalRecord", "There was a problem setting a confined animal record",
                {"planId", planId, "animalType", animalType, "numConfined", numConfined});
    }
}

void CTrackingDB::SetIntegratorRecord(const std::string& integratorName) {
    try {
        Rows().FindOrAddIntegrator(integratorName);
    } catch (...) {
        Rethrow("CTrackingDB.SetIntegratorRecord", "Failed setting integrator record",
                {"integratorName", integratorName});
    }
}

// The certification number as an integer: text that does not parse as a number gives -1, and
// otherwise the parsed value goes through ToLong.
std::int32_t CTrackingDB::CertNoOf(const std::string& certNo) {
    double number = 0;
    if (!TextFormat::TryTextToDouble(certNo, number)) return -1;
    return TextFormat::ToLong(number);
}

void CTrackingDB::SetPlannerRecord(const std::string& plannerName, const std::string& certNo) {
    try {
        Rows().SetPlanner(plannerName, CertNoOf(certNo));
    } catch (...) {
        Rethrow("CTrackingDB.SetPlannerRecord", "There was a problem setting a planner record",
                {"plannerName", plannerName, "certNo", certNo});
    }
}

void CTrackingDB::SetTractRecords(const CTract& tract, const CFarm& farm, const CFieldsByTract& fieldsByTract,
                                  std::int32_t planId) {
    // Declared outside the try so the catch can name the tract; it is empty if reading the
    // tracking data failed.
    std::string tractName;
    try {
        std::string fsaNumber, location, hupCode;
        tract.GetTrackingData(tractName, fsaNumber, location, hupCode);
        std::int32_t tractId = 0;
        // The tract row is written first because its id ties the planned tract row to it.
        SetTractTblRecord(tractName, fsaNumber, location, hupCode, tractId);
        double crop = 0, hay = 0, pasture = 0, specialty = 0;
        // The acreage of this tract's fields, split into crop, hay, pasture and specialty.
        farm.GetAcreageSummaryForTract(fieldsByTract, tractName, crop, hay, pasture, specialty);
        SetPlannedTractRecord(planId, tractId, crop, hay, pasture, specialty);
    } catch (...) {
        Rethrow("CTrackingDB.SetTractRecords", "There was a problem setting tract records",
                {"planId", planId, "tractName", tractName});
    }
}

void CTrackingDB::SetPlanAcres() {
    // Kept outside the try so a failure reports which plan was being updated.
    std::int32_t curPlanId = 0;
    try {
        db::Database& database = Database();
        db::Recordset rs = database.OpenTable("PlanTbl");
        // With no plans there is nothing to update.
        if (rs.RecordCount() == 0) return;
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            curPlanId = rs.Field("planId").AsLong();
            // For each plan, the acreage query runs with that plan's id, and its first row
            // supplies the totals.
            db::Recordset acres = database.OpenQuery("AcreQry", {{"prmPlanId", curPlanId}});
            acres.MoveFirst();
            // For each plan row, Edit, the four SetField calls and Update stay in this order; the
            // query's column names are the same as the table's.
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
