/*
 * Copies tracking data from read-only source files into a read-write archive, then fills the
 * archive's summary columns. A merge reads each source query fully into memory and then writes
 * through CTrackingRows find-or-add calls. Source ids only select source rows, while archive ids
 * come back from the writes: operator, then client, then plan, whose new id parents its reasons,
 * tracts and animals. The archive must be open before any source, since OpenSourceDB checks the
 * source against it. Every procedure catches all exceptions and calls Trap, which logs under its
 * own name and throws, so each enclosing procedure logs one failure again.
 */
#include "TrackingMerger.h"

#include "core/RunTimeError.h"
#include "platform/db/Transaction.h"
#include "refdata/TrackingQueries.h"
#include "refdata/TrackingRows.h"

#include <QString>

#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// QString's toUpper also folds letters beyond ASCII, such as accented ones.
QString Upper(const std::string& text) { return QString::fromStdString(text).toUpper(); }

// The rows of a record set from the first to the last.
template <class Visit>
void ForEachRow(db::Recordset& rs, Visit visit) {
    // An empty set returns before MoveFirst, so visit is never called.
    if (rs.RecordCount() == 0) return;
    // visit reads the current row through the captured record set and must not move its cursor, or
    // rows are skipped.
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) visit();
}

const db::Value& Column(const db::Recordset& rs, const char* name) { return rs.Field(name); }

}  // namespace

CTrackingMerger::CTrackingMerger(CLogFile& log) : m_log(log) {}

// m_targetRows was built over *m_targetDb, so it is reset before the archive; no Close call is
// made here.
CTrackingMerger::~CTrackingMerger() {
    m_targetRows.reset();
    m_sourceDb.reset();
    m_targetDb.reset();
}

// Example: "smith" in the column matches "Smith".
bool CTrackingMerger::SameIgnoringCase(const db::Value& column, const std::string& text) {
    return !column.IsNull() && Upper(column.AsText()) == Upper(text);
}

std::string CTrackingMerger::FoldCase(const std::string& text) { return Upper(text).toStdString(); }

// Example: 1.00 and 1.01 as doubles differ by slightly more than the double 0.01, so a plain <=
// 0.01 would fail; the 1e-9 lets them count.
bool CTrackingMerger::AreNearlyEqual(double a, double b, double tolerance) {
    // A hair of slack, so that acreages 0.01 apart as the user typed them
    // count as within 0.01.
    return std::fabs(a - b) <= tolerance + 1e-9;
}

// Every call comes from a catch(...) block. The enclosing procedure also catches everything and
// calls Trap under its own name, so HandleError runs once per level, innermost first. The final
// throw keeps the [[noreturn]] declaration true.
void CTrackingMerger::Trap(std::string_view procName, std::string_view userText, LogPairs pairs) {
    m_log.HandleError(procName, CurrentErrorDescription(), userText, true, pairs);
    throw RunTimeError(ErrorNumber::kProgramError, std::string(procName), "");  // not reached
}

// Each archive access starts here, so use before OpenTargetDB is reported through the log under
// this name.
db::Database& CTrackingMerger::Target() {
    if (!m_targetDb) m_log.RaiseRunTimeError("frmCorvane.Target", "No archive is open.");
    return *m_targetDb;
}

// Called only for Target()'s open-archive check; the rows are created and dropped together with
// the archive in OpenTargetDB and CloseTargetDB.
Tracking::CTrackingRows& CTrackingMerger::TargetRows() {
    Target();
    return *m_targetRows;
}

// A source is opened only by AddFileToArchive, through OpenSourceDB.
db::Database& CTrackingMerger::Source() {
    if (!m_sourceDb) m_log.RaiseRunTimeError("frmCorvane.Source", "No source database is open.");
    return *m_sourceDb;
}

void CTrackingMerger::OpenTargetDB(const std::string& path) {
    try {
        // Opened into a local first: if Open throws, the archive and rows already open stay in
        // place.
        auto opened = db::Database::Open(path, db::OpenMode::ReadWrite, &TrackingQueries());
        // The old rows go before the archive they were built over is replaced.
        m_targetRows.reset();
        m_targetDb = std::move(opened);
        // FoldCase makes the rows' name lookups fold case the same way SameIgnoringCase does, so
        // the find side and the duplicate check agree.
        m_targetRows = std::make_unique<Tracking::CTrackingRows>(*m_targetDb, &CTrackingMerger::FoldCase);
    } catch (...) {
        Trap("frmCorvane.OpenTargetDB", "There was a problem opening " + path + " as the target database",
             {"drivePathAndFileName", path});
    }
}

void CTrackingMerger::CloseTargetDB() {
    try {
        // Rows go first, as in the destructor; without an open archive the call does nothing.
        m_targetRows.reset();
        if (m_targetDb) {
            m_targetDb->Close();
            m_targetDb.reset();
        }
    } catch (...) {
        Trap("frmCorvane.CloseTargetDB", "There was a problem closing the target database");
    }
}

void CTrackingMerger::OpenSourceDB(const std::string& path) {
    try {
        // Any earlier source is dropped first, so a failed open leaves no source open.
        m_sourceDb.reset();
        // With an error code, equivalent does not throw; a missing file or other error gives false
        // and leaves the judgment to the open below.
        std::error_code ec;
        // Refuses the archive itself before a second connection to it is opened; the call to
        // Target() also makes an open archive a precondition.
        if (std::filesystem::equivalent(path, Target().Path(), ec)) {
            throw RunTimeError(ErrorNumber::kProgramError, "frmCorvane.OpenSourceDB",
                               "The file is the archive itself.");
        }
        auto opened = db::Database::Open(path, db::OpenMode::ReadOnly, &TrackingQueries());
        // The first table of Tracking::kTables that is missing stops the open; the opened database
        // is then dropped without becoming the source.
        for (const char* table : Tracking::kTables) {
            if (!opened->TableExists(table)) {
                throw RunTimeError(
                    ErrorNumber::kProgramError, "frmCorvane.OpenSourceDB",
                    "The file is not a tracking data file (it has no table " + std::string(table) + ").");
            }
        }
        m_sourceDb = std::move(opened);
    } catch (...) {
        Trap("frmCorvane.OpenSourceDB", "There was a problem opening " + path + " as a source database",
             {"drivePathAndFileName", path});
    }
}

void CTrackingMerger::CloseSourceDB() {
    try {
        if (m_sourceDb) {
            m_sourceDb->Close();
            m_sourceDb.reset();
        }
    } catch (...) {
        Trap("frmCorvane.CloseSourceDB", "There was a problem closing the source database");
    }
}

// Farms, then planners, then plans are merged inside one archive transaction. If any step throws,
// the transaction's block is left without Commit, and the source stays open until the next
// OpenSourceDB or CloseSourceDB.
void CTrackingMerger::AddFileToArchive(const std::string& path) {
    try {
        OpenSourceDB(path);
        {
            db::Transaction transaction(Target());
            MergeFarmTables();
            MergePlannerTables();
            MergePlanTables();
            transaction.Commit();
        }
        // Runs after the transaction's block has closed, so the commit is complete before the
        // source is closed.
        CloseSourceDB();
    } catch (...) {
        Trap("frmCorvane.AddFileToArchive", "There was a problem adding " + path + " to the archive",
             {"drivePathAndFileName", path});
    }
}

// Farms and planners.

void CTrackingMerger::MergeFarmTables() {
    // All names are read and the query's record set is closed before the first archive write. A
    // read failure is logged as ReadSrcFarmRecords and then again as MergeFarmTables.
    try {
        std::vector<std::string> farms;
        try {
            db::Recordset rs = Source().OpenQuery("FarmQry");
            ForEachRow(rs, [&] { farms.push_back(Column(rs, "farmName").AsText()); });
        } catch (...) {
            Trap("frmCorvane.ReadSrcFarmRecords", "There was a problem reading farm records from a source file");
        }
        // A name listed twice reaches FindOrAddFarm twice.
        for (const std::string& farm : farms) SetFarmRecord(farm);
    } catch (...) {
        Trap("frmCorvane.MergeFarmTables", "There was a problem merging source and target farm tables");
    }
}

void CTrackingMerger::SetFarmRecord(const std::string& farmName) {
    try {
        TargetRows().FindOrAddFarm(farmName);
    } catch (...) {
        Trap("frmCorvane.SetFarmRecord", "There was a problem setting a farm record in the target database",
             {"farmName", farmName});
    }
}

void CTrackingMerger::MergePlannerTables() {
    // Declared outside the try so the outer catch logs the planner being written when the failure
    // came; both are empty if the read failed.
    std::string plannerName, certNo;
    try {
        std::vector<std::pair<std::string, std::string>> planners;
        try {
            db::Recordset rs = Source().OpenQuery("PlannerQry");
            ForEachRow(
                rs, [&] { planners.emplace_back(Column(rs, "plannerName").AsText(), Column(rs, "certNo").AsText()); });
        } catch (...) {
            Trap("frmCorvane.ReadSrcPlannerRecords",
                 "There was a problem reading planner records from a source database");
        }
        for (const auto& planner : planners) {
            plannerName = planner.first;
            certNo = planner.second;
            SetPlannerRecord(plannerName, certNo);
        }
    } catch (...) {
        Trap("frmCorvane.MergePlannerTables", "There was a problem merging planner source and target planner tables",
             {"plannerName", plannerName, "certNo", certNo});
    }
}

void CTrackingMerger::SetPlannerRecord(const std::string& plannerName, const std::string& certNo) {
    try {
        TargetRows().SetPlanner(plannerName, certNo);
    } catch (...) {
        Trap("frmCorvane.SetPlannerRecord", "There was a problem writing a planner record",
             {"plannerName", plannerName, "certNo", certNo});
    }
}

// Plans.

void CTrackingMerger::MergePlanTables() {
    try {
        std::vector<PlanValues> plans;
        try {
            // Plans are read in full, and the record set is closed, before UpdatePlanRecords opens
            // further source queries for each plan.
            db::Recordset rs = Source().OpenQuery("PlanQry");
            ForEachRow(rs, [&] {
                PlanValues plan;
                // This is the source's own id. It keys only the source's child queries; the
                // archive gives the plan a new id in SetPlanRecord.
                plan.srcPlanId = Column(rs, "planId").AsLong();
                // Dates are parsed from database text here; RemoveDuplicatePlanRecords turns them
                // back into text for its archive query.
                plan.planDate = Tracking::DbTextToDate(Column(rs, "planDate").AsText());
                plan.expDate = Tracking::DbTextToDate(Column(rs, "expDate").AsText());
                plan.planCat = Column(rs, "planCat").AsText();
                plan.operationType = Column(rs, "operationType").AsText();
                plan.plannerName = Column(rs, "plannerName").AsText();
                plan.cropAcres = Column(rs, "cropAcres").AsDouble();
                plan.hayAcres = Column(rs, "hayAcres").AsDouble();
                plan.pastureAcres = Column(rs, "pastureAcres").AsDouble();
                plan.specialtyAcres = Column(rs, "specialtyAcres").AsDouble();
                plan.integrator = Column(rs, "integrator").AsText();
                plans.push_back(std::move(plan));
            });
        } catch (...) {
            Trap("frmCorvane.ReadSourcePlanData", "There was a problem reading plan data from a source database");
        }
        for (const PlanValues& plan : plans) UpdatePlanRecords(plan);
    } catch (...) {
        Trap("frmCorvane.MergePlanTables", "There was a problem merging plan tables");
    }
}

void CTrackingMerger::UpdatePlanRecords(const PlanValues& plan) {
    try {
        std::string firstName, lastName, farmName;
        // The client names and farm come first because both the duplicate check and the client
        // record need farmName.
        LookupSrcClientData(plan.srcPlanId, firstName, lastName, farmName);
        // The earlier copies go in the same transaction that adds this one.
        RemoveDuplicatePlanRecords(plan, farmName);
        // Ids flow forward: the operator id makes the client, the client id makes the plan, and
        // the plan's new id parents the rows below.
        std::int32_t clientId = 0;
        UpdateClientRecord(firstName, lastName, farmName, plan.srcPlanId, clientId);
        std::int32_t planId = 0;
        SetPlanRecord(clientId, plan, planId);
        // Each of these reads the source by srcPlanId and writes under planId.
        UpdatePlanReasonRecords(plan.srcPlanId, planId);
        UpdateTractRecords(plan.srcPlanId, planId);
        UpdateAnimalRecords(plan.srcPlanId, planId);
    } catch (...) {
        Trap("frmCorvane.UpdatePlanRecords", "There was a problem updating plan records",
             {"srcPlanId", plan.srcPlanId, "planDate", plan.planDate, "expDate", plan.expDate, "planCat", plan.planCat,
              "operationType", plan.operationType, "plannerName", plan.plannerName});
    }
}

void CTrackingMerger::LookupSrcClientData(std::int32_t srcPlanId, std::string& firstName, std::string& lastName,
                                          std::string& farmName) {
    try {
        // Only the first row of OperatorAndFarmQry is used; more rows for the same plan are
        // ignored.
        db::Recordset rs = Source().OpenQuery("OperatorAndFarmQry", {{"prmPlanId", srcPlanId}});
        if (rs.RecordCount() > 0) rs.MoveFirst();
        firstName = Column(rs, "firstName").AsText();
        lastName = Column(rs, "lastName").AsText();
        farmName = Column(rs, "farmName").AsText();
    } catch (...) {
        Trap("frmCorvane.LookupSrcClientData", "There was a problem reading client data from the source database file");
    }
}

void CTrackingMerger::UpdateClientRecord(const std::string& firstName, const std::string& lastName,
                                         const std::string& farmName, std::int32_t srcPlanId,
                                         std::int32_t& targetClientId) {
    // Outside the try so the log shows the operator id reached, which is still 0 if
    // SetOperatorRecord failed.
    std::int32_t targetOpId = 0;
    try {
        SetOperatorRecord(firstName, lastName, targetOpId);
        targetClientId = SetClientRecord(farmName, targetOpId);
    } catch (...) {
        Trap("frmCorvane.UpdateClientRecord", "There was a problem updating client data",
             {"srcPlanId", srcPlanId, "targetOpId", targetOpId, "firstName", firstName, "lastName", lastName,
              "farmName", farmName, "targetClientId", targetClientId});
    }
}

void CTrackingMerger::SetOperatorRecord(const std::string& firstName, const std::string& lastName,
                                        std::int32_t& operatorId) {
    try {
        operatorId = TargetRows().FindOrAddOperator(firstName, lastName);
    } catch (...) {
        Trap("frmCorvane.SetOperatorRecord", "There was a problem setting an operator record",
             {"firstName", firstName, "lastName", lastName});
    }
}

// No return is needed after Trap, since it is [[noreturn]].
std::int32_t CTrackingMerger::SetClientRecord(const std::string& farmName, std::int32_t operatorId) {
    try {
        return TargetRows().FindOrAddClient(farmName, operatorId);
    } catch (...) {
        Trap("frmCorvane.SetClientRecord", "There was a problem setting a client record",
             {"farmName", farmName, "operatorId", operatorId});
    }
}

// srcPlanId is not copied; AddPlan returns the archive's own id through planId.
void CTrackingMerger::SetPlanRecord(std::int32_t clientId, const PlanValues& plan, std::int32_t& planId) {
    try {
        Tracking::PlanRow row;
        row.clientId = clientId;
        row.plannerName = plan.plannerName;
        row.planDate = plan.planDate;
        row.expDate = plan.expDate;
        row.planCat = plan.planCat;
        row.operationType = plan.operationType;
        row.integrator = plan.integrator;
        // Acreages go in the order crop, hay, pasture, specialty, the same order
        // SetPlannedTractRecord uses.
        row.acres = Tracking::Acres{plan.cropAcres, plan.hayAcres, plan.pastureAcres, plan.specialtyAcres};
        planId = TargetRows().AddPlan(row);
    } catch (...) {
        Trap("frmCorvane.SetPlanRecord", "There was a problem setting a plan record",
             {"planDate", plan.planDate, "expDate", plan.expDate, "planCat", plan.planCat, "opType", plan.operationType,
              "clientId", clientId, "plannerName", plan.plannerName});
    }
}

// Reasons, tracts and animals of one plan.

void CTrackingMerger::UpdatePlanReasonRecords(std::int32_t srcPlanId, std::int32_t trgPlanId) {
    // Outside the try for the outer log; it stays 0 when the reasons could not be read.
    std::int32_t numReasons = 0;
    try {
        std::vector<std::string> planTypes;
        try {
            db::Recordset rs = Source().OpenQuery("ReasonsForPlanQry", {{"prmPlanId", srcPlanId}});
            ForEachRow(rs, [&] { planTypes.push_back(Column(rs, "planType").AsText()); });
        } catch (...) {
            Trap("frmCorvane.LookupoSrcPlanReasons", "There was a problem looking up a plan's reasons",
                 {"srcPlanId", srcPlanId});
        }
        numReasons = static_cast<std::int32_t>(planTypes.size());
        for (const std::string& planType : planTypes) SetPlanReasonRecord(trgPlanId, planType);
    } catch (...) {
        Trap("frmCorvane.UpdatePlanReasonRecords", "There was a problem updating plan reason records",
             {"srcPlanId", srcPlanId, "trgPlanId", trgPlanId, "numReasons", numReasons});
    }
}

void CTrackingMerger::SetPlanReasonRecord(std::int32_t planId, const std::string& planType) {
    try {
        TargetRows().FindOrAddReason(planId, planType);
    } catch (...) {
        Trap("frmCorvane.SetPlanReasonRecord", "There was a problem setting a plan reason record",
             {"planId", planId, "planType", planType});
    }
}

void CTrackingMerger::UpdateTractRecords(std::int32_t srcPlanId, std::int32_t trgPlanId) {
    try {
        // One source row carries both a tract and that tract's acreages in the plan. The tract is
        // found or added by its four texts, then linked to the new plan with the four acreages.
        struct Row {
            std::string fsaNo, countyName, hupCode, tractName;
            double crop = 0, hay = 0, pasture = 0, specialty = 0;
        };
        std::vector<Row> rows;
        try {
            db::Recordset rs = Source().OpenQuery("TractAndPlannedTractQry", {{"prmPlanId", srcPlanId}});
            ForEachRow(rs, [&] {
                // Brace order follows Row's fields: the four texts, then crop, hay, pasture and
                // specialty acreage.
                rows.push_back({Column(rs, "fsaNo").AsText(), Column(rs, "countyName").AsText(),
                                Column(rs, "hupCode").AsText(), Column(rs, "tractName").AsText(),
                                Column(rs, "acresCropLand").AsDouble(), Column(rs, "acresHayLand").AsDouble(),
                                Column(rs, "acresPasture").AsDouble(), Column(rs, "acresSpecialty").AsDouble()});
            });
        } catch (...) {
            Trap("frmCorvane.LookpSrcTracts", "There was a problem looking up tract data in a source database",
                 {"srcPlanId", srcPlanId});
        }
        for (const Row& row : rows) {
            std::int32_t tractId = 0;
            SeetTractRecord(row.fsaNo, row.countyName, row.hupCode, row.tractName, tractId);
            SetPlannedTractRecord(trgPlanId, tractId, row.crop, row.hay, row.pasture, row.specialty);
        }
    } catch (...) {
        Trap("frmCorvane.UpdateTractRecords", "There was a problem updating tract records",
             {"srcPlanId", srcPlanId, "trgPlanId", trgPlanId});
    }
}

void CTrackingMerger::SeetTractRecord(const std::string& fsaNo, const std::string& countyName,
                                      const std::string& hupCode, const std::string& tractName, std::int32_t& tractId) {
    try {
        // The braced tract puts tractName first, then fsaNo, countyName and hupCode, unlike the
        // parameter order.
        tractId = TargetRows().FindOrAddTract({tractName, fsaNo, countyName, hupCode});
    } catch (...) {
        Trap("frmCorvane.SeetTractRecord", "There was a problem setting a tract record",
             {"fsaNo", fsaNo, "countyName", countyName, "hupCode", hupCode, "tractName", tractName});
    }
}

void CTrackingMerger::SetPlannedTractRecord(std::int32_t planId, std::int32_t tractId, double acresCropLand,
                                            double acresHayLand, double acresPasture, double acresSpecialty) {
    try {
        TargetRows().SetPlannedTract(planId, tractId, {acresCropLand, acresHayLand, acresPasture, acresSpecialty});
    } catch (...) {
        Trap("frmCorvane.SetPlannedTractRecord", "There was a problem setting a planned tract record",
             {"planId", planId, "tractId", tractId, "acresCropLand", acresCropLand, "acresHayLand", acresHayLand,
              "acresPasture", acresPasture, "acresSpecialty", acresSpecialty});
    }
}

void CTrackingMerger::UpdateAnimalRecords(std::int32_t srcPlanId, std::int32_t trgPlanId) {
    // Set only after all rows are read, so it is 0 in both logs when reading fails.
    std::int32_t numAnimalCounts = 0;
    try {
        std::vector<std::pair<std::string, std::int32_t>> animals;
        try {
            db::Recordset rs = Source().OpenQuery("AnimalsInPlanQry", {{"prmPlanId", srcPlanId}});
            ForEachRow(rs, [&] {
                animals.emplace_back(Column(rs, "animalType").AsText(), Column(rs, "numConfined").AsLong());
            });
            numAnimalCounts = static_cast<std::int32_t>(animals.size());
        } catch (...) {
            Trap("frmCorvane.LookupSrcAnimals", "There was a problem looking up confined animal data",
                 {"srcPlanId", srcPlanId, "numAnimalCounts", numAnimalCounts});
        }
        for (const auto& [animalType, numConfined] : animals) SetAnimalRecord(trgPlanId, animalType, numConfined);
    } catch (...) {
        Trap("frmCorvane.UpdateAnimalRecords", "There was a problem updating animal records",
             {"srcPlanId", srcPlanId, "trgPlanId", trgPlanId, "numAnimalCounts", numAnimalCounts});
    }
}

void CTrackingMerger::SetAnimalRecord(std::int32_t planId, const std::string& animalType, std::int32_t numConfined) {
    try {
        TargetRows().SetAnimal(planId, animalType, numConfined);
    } catch (...) {
        Trap("frmCorvane.SetAnimalRecord", "There was a problem setting a confined animal record",
             {"planId", planId, "animalType", animalType, "numConfined", numConfined});
    }
}

// Archive clean-up.

void CTrackingMerger::RemoveDuplicatePlanRecords(const PlanValues& plan, const std::string& farmName) {
    // Runs before the incoming plan is added, so that plan can never match itself. PlanCopiesQry
    // selects archive plans by plan and expiry date. A row counts as a copy when planCat,
    // operationType, plannerName and the client's farm match ignoring case, each acreage is within
    // 0.01, and integrator matches exactly, case included. Example: cropAcres 120.00 against
    // 120.01 is a copy; against 120.02 it is not.
    try {
        db::Database& target = Target();
        db::Recordset rs = target.OpenQuery("PlanCopiesQry", {{"prmPlanDate", Tracking::DateToDbText(plan.planDate)},
                                                              {"prmExpDate", Tracking::DateToDbText(plan.expDate)}});
        std::vector<std::int32_t> removed;
        if (rs.RecordCount() > 0) {
            rs.MoveFirst();
            while (!rs.IsEOF()) {
                const bool sameTexts = SameIgnoringCase(Column(rs, "planCat"), plan.planCat) &&
                                       SameIgnoringCase(Column(rs, "operationType"), plan.operationType) &&
                                       SameIgnoringCase(Column(rs, "plannerName"), plan.plannerName) &&
                                       SameIgnoringCase(Column(rs, "clientFarmName"), farmName);
                bool copy = false;
                if (sameTexts) {
                    copy = AreNearlyEqual(Column(rs, "cropAcres").AsDouble(), plan.cropAcres, 0.01) &&
                           AreNearlyEqual(Column(rs, "hayAcres").AsDouble(), plan.hayAcres, 0.01) &&
                           AreNearlyEqual(Column(rs, "pastureAcres").AsDouble(), plan.pastureAcres, 0.01) &&
                           AreNearlyEqual(Column(rs, "specialtyAcres").AsDouble(), plan.specialtyAcres, 0.01) &&
                           Column(rs, "integrator").AsText() == plan.integrator;
                }
                if (copy) {
                    // The id is read before Delete removes the row.
                    removed.push_back(Column(rs, "planId").AsLong());
                    rs.Delete();
                }
                // MoveNext follows a Delete too, stepping past the removed row.
                rs.MoveNext();
            }
        }
        // A removed plan takes its reasons, planned tracts and animals along.
        for (const std::int32_t planId : removed) {
            for (const char* table : {"PlanReasonTbl", "PlannedTractTbl", "ConfinedAnimalTbl"}) {
                // The child rows are deleted only after the cursor loop has finished; the table
                // names are fixed, and only planId is bound.
                target.Execute(std::string("DELETE FROM ") + table + " WHERE planId = :planId", {{"planId", planId}});
            }
        }
    } catch (...) {
        Trap("frmCorvane.RemoveDuplicatePlanRecords", "Failed removing duplicte plan records from the target db");
    }
}

// Both passes share one transaction, so a failure leaves the archive without any of the fill-in.
// cmdSave_Click runs this once after all files, so every row is rewritten, not only the merged
// ones.
void CTrackingMerger::FillInExtraDataFields() {
    try {
        db::Transaction transaction(Target());
        FillInExtraPlanDataFields();
        FillInExtraPlannedTractDataFields();
        transaction.Commit();
    } catch (...) {
        Trap("frmCorvane.FillInExtraDataFields", "Failed filling in extra plan and planned tract data fields");
    }
}

// For each plan, the first three animals and the first three reasons, in the queries' order, go to
// the columns numbered 1 to 3; later ones are not stored. Example: animals A, B, C, D give
// animalType1 to 3 = A, B, C. A plan with no animals, or no reasons, skips that Edit and Update.
void CTrackingMerger::FillInExtraPlanDataFields() {
    try {
        db::Database& target = Target();
        db::Recordset plans = target.OpenTable("PlanTbl");
        ForEachRow(plans, [&] {
            const std::int32_t planId = Column(plans, "planId").AsLong();
            db::Recordset animals = target.OpenQuery("AnimalsOfPlanQry", {{"prmPlanId", planId}});
            if (animals.RecordCount() > 0) {
                plans.Edit();
                animals.MoveFirst();
                // i and the animal cursor advance together; the loop stops at the third animal or
                // at the last one.
                for (int i = 1; i <= 3 && !animals.IsEOF(); ++i, animals.MoveNext()) {
                    plans.SetField("animalType" + std::to_string(i), Column(animals, "animalType"));
                    plans.SetField("numAnimalType" + std::to_string(i), Column(animals, "numConfined"));
                }
                plans.Update();
            }
            db::Recordset reasons = target.OpenQuery("ReasonsOfPlanQry", {{"prmPlanId", planId}});
            if (reasons.RecordCount() > 0) {
                plans.Edit();
                reasons.MoveFirst();
                for (int i = 1; i <= 3 && !reasons.IsEOF(); ++i, reasons.MoveNext()) {
                    plans.SetField("reason" + std::to_string(i), Column(reasons, "planType"));
                }
                plans.Update();
            }
        });
    } catch (...) {
        Trap("frmCorvane.FillInExtraPlanDataFields", "Failed filling in extra data fields in the plan records");
    }
}

// Each planned-tract row gets its tract's name, fsaNo, county and hupCode, then its plan's planner
// name and plan date. A tract or plan id without a match raises an error, which ends the pass and,
// through FillInExtraDataFields, its transaction.
void CTrackingMerger::FillInExtraPlannedTractDataFields() {
    try {
        db::Database& target = Target();
        db::Recordset rows = target.OpenTable("PlannedTractTbl");
        ForEachRow(rows, [&] {
            const std::int32_t tractId = Column(rows, "tractId").AsLong();
            db::Recordset tract = target.OpenQuery("TractByIdQry", {{"prmTractId", tractId}});
            if (tract.RecordCount() == 0) {
                m_log.RaiseRunTimeError("frmCorvane.FillInExtraPlannedTractDataFields",
                                        "No matching tract record for tract id = " + std::to_string(tractId));
            }
            tract.MoveFirst();
            // Two separate Edit and Update rounds are used: the tract texts are saved before the
            // plan is looked up.
            rows.Edit();
            for (const char* column : {"tractName", "fsaNo", "countyName", "hupCode"}) {
                rows.SetField(column, Column(tract, column));
            }
            rows.Update();
            const std::int32_t planId = Column(rows, "planId").AsLong();
            db::Recordset plan = target.OpenQuery("PlanByIdQry", {{"prmPlanId", planId}});
            if (plan.RecordCount() == 0) {
                m_log.RaiseRunTimeError("frmCorvane.FillInExtraPlannedTractDataFields",
                                        "No matching plan record for plan id = " + std::to_string(planId));
            }
            plan.MoveFirst();
            rows.Edit();
            rows.SetField("plannerName", Column(plan, "plannerName"));
            rows.SetField("planDate", Column(plan, "planDate"));
            rows.Update();
        });
    } catch (...) {
        Trap("frmCorvane.FillInExtraPlannedTractDataFields", "Failed filling in extra planned tract data fields");
    }
}
