// Corvane merging a source tracking file of arbitrary content (a SQLite
// file, or SQL run on the blank tracking database) into an archive that
// already holds a plan. A refused merge names its reason and leaves every
// row of the archive as it was; the source is never changed.
#include "FuzzSupport.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "merger/TrackingMerger.h"

#include <filesystem>

namespace {

std::string g_archiveBytes;

// A plan of a farm with one tract, as the tracking export writes it; the
// archive holds it before each merge.
const char* const kArchivePlan = R"SQL(
INSERT INTO FarmTbl VALUES ('Ridgeway Dairy');
INSERT INTO PlannerTbl VALUES ('Dana Whitcombe', 1234);
INSERT INTO OperatorTbl (operatorId, firstName, lastName, zip) VALUES (1, 'Ruth', 'Ostrander', '40502');
INSERT INTO ClientTbl VALUES (1, 'Ridgeway Dairy', 1);
INSERT INTO PlanTbl (planId, clientId, plannerName, planDate, expDate, planCat, operationType, integrator,
  cropAcres, hayAcres, pastureAcres, specialtyAcres)
  VALUES (1, 1, 'Dana Whitcombe', '2027-03-01', '2030-02-28', 'new', 'current', 'None', 40, 10, 5, 0);
INSERT INTO PlanReasonTbl VALUES (1, 'Voluntary');
INSERT INTO TractTbl VALUES (1, 'Home', 'T100', 'Tidemoor', 'TM11');
INSERT INTO PlannedTractTbl (planId, tractId, acresCropLand, acresHayLand, acresPasture, acresSpecialty)
  VALUES (1, 1, 40, 10, 5, 0);
INSERT INTO ConfinedAnimalTbl VALUES (1, 'Dairy Cow', 120);
)SQL";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    fuzz::UseDataCopy();
    const std::string first =
        fuzz::DatabaseFromInput(Globals::DataFilePath("BlankTrack.tvk"), kArchivePlan, "first.tvk");
    const std::string archive =
        fuzz::WriteFile("archive-start.tvk", fuzz::ReadFile(Globals::DataFilePath("BlankTrack.tvk")));
    CLogFile log;
    log.OpenLogFile("/dev/null");
    {
        CTrackingMerger merger(log);
        merger.OpenTargetDB(archive);
        merger.AddFileToArchive(first);
        merger.FillInExtraDataFields();
        merger.CloseSourceDB();
        merger.CloseTargetDB();
    }
    g_archiveBytes = fuzz::ReadFile(archive);
    if (fuzz::DumpRows(archive).find("Ridgeway") == std::string::npos) fuzz::Finding("the starting archive is empty");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string source =
        fuzz::DatabaseFromInput(Globals::DataFilePath("BlankTrack.tvk"), fuzz::Bytes(data, size), "source.tvk");
    const std::string sourceBytes = fuzz::ReadFile(source);
    const std::string archive = fuzz::WriteFile("archive.tvk", g_archiveBytes);
    const std::string rowsBefore = fuzz::DumpRows(archive);
    CLogFile log;
    log.OpenLogFile("/dev/null");
    {
        CTrackingMerger merger(log);
        merger.OpenTargetDB(archive);
        try {
            merger.AddFileToArchive(source);
            merger.FillInExtraDataFields();
        } catch (const RunTimeError& error) {
            if (error.Description().empty()) fuzz::Finding("a refused merge without a reason");
            if (log.UserMessage().empty()) fuzz::Finding("a refused merge without a message for the user");
            merger.CloseSourceDB();
            merger.CloseTargetDB();
            if (fuzz::DumpRows(archive) != rowsBefore) fuzz::Finding("a refused merge changed the archive");
        }
    }
    if (fuzz::ReadFile(source) != sourceBytes) fuzz::Finding("merging changed the source file");
    return 0;
}
