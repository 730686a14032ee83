#pragma once

#include "core/LogFile.h"
#include "core/TextFormat.h"
#include "platform/db/Database.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Tracking {
class CTrackingRows;
}

// The merge behind Corvane's window: source tracking files merged one by one
// into the open archive, and the fill-in of the archive's summary columns.
// Each procedure logs its failure in the window's log under "frmCorvane."
// and its name, and raises it again.
//
// Each source file merges in one transaction of the archive, and so does the
// fill-in pass: after a failure the archive holds nothing of the failing
// file. Sources are opened read-only; names are compared after conversion
// to upper case (Unicode-aware); archive ids are the archive's own.
class CTrackingMerger {
public:
    explicit CTrackingMerger(CLogFile& log);
    ~CTrackingMerger();
    CTrackingMerger(const CTrackingMerger&) = delete;
    CTrackingMerger& operator=(const CTrackingMerger&) = delete;

    // Opens the archive (reading and writing) in place of the one open.
    void OpenTargetDB(const std::string& path);
    void CloseTargetDB();
    bool HasTarget() const { return m_targetDb != nullptr; }
    void CloseSourceDB();

    // Merges the file at the path into the archive.
    void AddFileToArchive(const std::string& path);
    // Fills the animal and reason columns of every plan row and the tract
    // and plan columns of every planned-tract row.
    void FillInExtraDataFields();

    // The incoming plan as read from a source's PlanQry.
    struct PlanValues {
        std::int32_t srcPlanId = 0;
        TextFormat::CalendarDate planDate;
        TextFormat::CalendarDate expDate;
        std::string planCat;
        std::string operationType;
        std::string plannerName;
        double cropAcres = 0;
        double hayAcres = 0;
        double pastureAcres = 0;
        double specialtyAcres = 0;
        std::string integrator;
    };

    // Deletes the archive's copies of the plan of that farm, with their
    // reason, planned-tract and animal rows.
    void RemoveDuplicatePlanRecords(const PlanValues& plan, const std::string& farmName);
    static bool AreNearlyEqual(double a, double b, double tolerance);
    // Equal after conversion to upper case; a Null column equals nothing.
    static bool SameIgnoringCase(const db::Value& column, const std::string& text);
    // The form in which SameIgnoringCase compares a text.
    static std::string FoldCase(const std::string& text);

private:
    void OpenSourceDB(const std::string& path);
    void MergeFarmTables();
    void SetFarmRecord(const std::string& farmName);
    void MergePlannerTables();
    void SetPlannerRecord(const std::string& plannerName, const std::string& certNo);
    void MergePlanTables();
    void UpdatePlanRecords(const PlanValues& plan);
    void LookupSrcClientData(std::int32_t srcPlanId, std::string& firstName, std::string& lastName,
                             std::string& farmName);
    void UpdateClientRecord(const std::string& firstName, const std::string& lastName, const std::string& farmName,
                            std::int32_t srcPlanId, std::int32_t& targetClientId);
    void SetOperatorRecord(const std::string& firstName, const std::string& lastName, std::int32_t& operatorId);
    std::int32_t SetClientRecord(const std::string& farmName, std::int32_t operatorId);
    void SetPlanRecord(std::int32_t clientId, const PlanValues& plan, std::int32_t& planId);
    void UpdatePlanReasonRecords(std::int32_t srcPlanId, std::int32_t trgPlanId);
    void SetPlanReasonRecord(std::int32_t planId, const std::string& planType);
    void UpdateTractRecords(std::int32_t srcPlanId, std::int32_t trgPlanId);
    void SeetTractRecord(const std::string& fsaNo, const std::string& countyName, const std::string& hupCode,
                         const std::string& tractName, std::int32_t& tractId);
    void SetPlannedTractRecord(std::int32_t planId, std::int32_t tractId, double acresCropLand, double acresHayLand,
                               double acresPasture, double acresSpecialty);
    void UpdateAnimalRecords(std::int32_t srcPlanId, std::int32_t trgPlanId);
    void SetAnimalRecord(std::int32_t planId, const std::string& animalType, std::int32_t numConfined);
    void FillInExtraPlanDataFields();
    void FillInExtraPlannedTractDataFields();

    db::Database& Target();
    // The archive's rows, their names compared ignoring case.
    Tracking::CTrackingRows& TargetRows();
    db::Database& Source();
    [[noreturn]] void Trap(std::string_view procName, std::string_view userText, LogPairs pairs = {});

    CLogFile& m_log;
    std::unique_ptr<db::Database> m_sourceDb;
    std::unique_ptr<db::Database> m_targetDb;
    // The archive's rows (before m_targetDb in destruction).
    std::unique_ptr<Tracking::CTrackingRows> m_targetRows;
};
