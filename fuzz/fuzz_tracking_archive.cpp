// An archive tracking file of arbitrary content (a SQLite file, or SQL run
// on the blank tracking database) opened by Corvane and filled in. A refusal
// names its reason and leaves every row as it was.
#include "FuzzSupport.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "merger/TrackingMerger.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    fuzz::UseDataCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string archive =
        fuzz::DatabaseFromInput(Globals::DataFilePath("BlankTrack.tvk"), fuzz::Bytes(data, size), "archive.tvk");
    const std::string rowsBefore = fuzz::DumpRows(archive);
    CLogFile log;
    log.OpenLogFile("/dev/null");
    CTrackingMerger merger(log);
    try {
        merger.OpenTargetDB(archive);
        merger.FillInExtraDataFields();
    } catch (const RunTimeError& error) {
        if (error.Description().empty()) fuzz::Finding("a refused archive without a reason");
        if (log.UserMessage().empty()) fuzz::Finding("a refused archive without a message for the user");
        merger.CloseTargetDB();
        if (fuzz::DumpRows(archive) != rowsBefore) fuzz::Finding("a refused fill-in changed the archive");
    }
    return 0;
}
