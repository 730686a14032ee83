#pragma once

#include "core/TextFormat.h"
#include "platform/db/Database.h"
#include "refdata/TrackingRows.h"

#include <cstdint>
#include <memory>
#include <string>

class CFarm;
class CFieldsByTract;
class CTract;

// The tracking export's writer of one open tracking database (".tvk"), over
// the rows of Tracking::CTrackingRows: farm, planner, operator, tract and
// integrator rows are found by their key (exact text equality) and added
// when missing; client, plan, reason, planned-tract and animal rows are
// always added. Every operation logs its failure and raises it again.
class CTrackingDB {
public:
    // Opens the database at the path for reading and writing.
    void OpenFile(const std::string& drivePathAndFileName);
    // Closes the database when one is open.
    void CloseFile();
    // The open database; fails when none is open.
    db::Database& Database();

    void SetFarmRecord(const std::string& farmName);
    void SetOperatorRecord(const std::string& firstName, const std::string& lastName, const std::string& streetAddress,
                           const std::string& city, const std::string& state, const std::string& zip,
                           const std::string& phone, std::int32_t& operatorId);
    void SetClientRecord(const std::string& farmName, std::int32_t operatorId, std::int32_t& clientId);
    void SetPlanRecord(const Tracking::PlanRow& plan, std::int32_t& planId);
    void SetPlanReasonRecord(std::int32_t planId, const std::string& planType);
    void SetTractTblRecord(const std::string& tractName, const std::string& fsaNo, const std::string& countyName,
                           const std::string& hupCode, std::int32_t& tractId);
    void SetPlannedTractRecord(std::int32_t planId, std::int32_t tractId, double acresCropLand, double acresHayLand,
                               double acresPasture, double acresSpecialty);
    void SetConfinedAnimalRecord(std::int32_t planId, const std::string& animalType, std::int32_t numConfined);
    void SetIntegratorRecord(const std::string& integratorName);
    // The code is stored as a whole number when it reads as one, else -1; a
    // number outside 32 bits fails with "Overflow".
    void SetPlannerRecord(const std::string& plannerName, const std::string& certNo);
    // The tract row and the tract's planned-tract row of the plan.
    // fieldsByTract: the farm's fields grouped by tract once for all its tracts.
    void SetTractRecords(const CTract& tract, const CFarm& farm, const CFieldsByTract& fieldsByTract,
                         std::int32_t planId);
    // Every plan row gets the acreage totals of its planned tracts.
    void SetPlanAcres();

    // The certification code as stored in certNo.
    static std::int32_t CertNoOf(const std::string& certNo);

private:
    Tracking::CTrackingRows& Rows();

    std::unique_ptr<db::Database> m_db;
    // The rows of the open file (before m_db in destruction).
    std::unique_ptr<Tracking::CTrackingRows> m_rows;
};
