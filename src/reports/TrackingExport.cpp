/*
 * Writes the tracking rows of one plan into a tracking database through CTrackingDB, and exports a
 * list of plan files into one such database. DumpTrackingData opens the file, starts one
 * transaction and calls the helpers in a fixed order: farm, planner, operator and client, plan and
 * its reasons, tracts, confined animals, integrator, then the plan acreage totals. That order
 * matters because the client step yields the client id used by the plan row, and the plan step
 * yields the plan id used by the reason, tract and animal rows. Each helper reports a failure
 * under its own name, with the ids known so far.
 */
#include "TrackingExport.h"

#include "plan/FieldsByTract.h"

#include "core/FileCopy.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFiles.h"
#include "plan/Farm.h"
#include "plan/FieldsByTract.h"
#include "plan/Narrative.h"
#include "plan/Plan.h"
#include "plan/Tract.h"
#include "platform/db/Transaction.h"
#include "refdata/TrackingQueries.h"
#include "reports/TrackingDB.h"

#include <memory>
#include <utility>

namespace TrackingExport {

namespace {

void DumpFarmTrackingData(const CPlan& plan, CTrackingDB& writer) {
    std::string farmName;
    try {
        farmName = plan.GetFarm().GetFarmName();
        writer.SetFarmRecord(farmName);
    } catch (...) {
        // farmName is still empty in the logged context when GetFarmName itself fails.
        Rethrow("CPlan.DumpFarmTrackingData", "There was a problem dumping farm tracking data", {"farmName", farmName});
    }
}

void DumpClientTrackingData(const PlanData& data, const std::string& farmName, CTrackingDB& writer,
                            std::int32_t& clientId) {
    // Starts at 0, so the logged context shows 0 when SetOperatorRecord fails before it assigns an
    // id.
    std::int32_t operatorId = 0;
    try {
        // The zip code is held as a number and is written as its decimal text.
        writer.SetOperatorRecord(data.clientFirstName, data.clientLastName, data.clientStreetAddress, data.clientCity,
                                 data.clientState, std::to_string(data.clientZipCode), data.clientPhone, operatorId);
        writer.SetClientRecord(farmName, operatorId, clientId);
    } catch (...) {
        Rethrow("CPlan.DumpClientTrackingData", "There was a problem dumping client tracking data",
                {"farmName", farmName, "operatorId", operatorId, "clientId", clientId});
    }
}

void DumpPlanTrackingData(const CPlan& plan, const PlanData& data, std::int32_t clientId, CTrackingDB& writer,
                          std::int32_t& planId) {
    try {
        Tracking::PlanRow record;
        record.clientId = clientId;
        record.plannerName = data.plannerName;
        record.planDate = data.planDate;
        record.expDate = data.expirationDate;
        // The category text is chosen from the newPlan flag: "new" when it is set, "revised"
        // otherwise.
        record.planCat = data.newPlan ? "new" : "revised";
        record.operationType = data.operationType;
        record.integrator = data.integrator;
        Tracking::Utm utm;
        plan.GetFarm().GetUTM(utm.northing, utm.easting, utm.zone);
        record.utm = utm;
        // planId is set here and is needed by every reason row written below.
        writer.SetPlanRecord(record, planId);
        std::vector<std::string> planTypes;
        std::int32_t count = 0;
        // A plan type of "A-B" gives count 2, so the loop below adds two reason rows: "A" and "B".
        ConvertPlanTypeStringToList(data.planType, planTypes, count);
        for (std::int32_t i = 0; i < count; ++i)
            writer.SetPlanReasonRecord(planId, planTypes[static_cast<std::size_t>(i)]);
    } catch (...) {
        Rethrow("CPlan.DumpPlanTrackingData", "There was a problem dumping the plan's tracking data",
                {"clientId", clientId, "planId", planId});
    }
}

void DumpTractTrackingData(const CFarm& farm, CTrackingDB& writer, std::int32_t planId) {
    try {
        // The fields are grouped by tract once, and that grouping is shared by every tract call in
        // the loop.
        const CFieldsByTract fieldsByTract(farm);
        for (const CTract* tract : farm.GetTracts()) writer.SetTractRecords(*tract, farm, fieldsByTract, planId);
    } catch (...) {
        Rethrow("CPlan.DumpTractTrackingData", "There was a problem dumping tract data to the tracking database",
                {"planId", planId});
    }
}

void DumpAnimalTrackingData(const CFarm& farm, std::int32_t planId, CTrackingDB& writer) {
    try {
        std::vector<std::string> animals;
        std::vector<std::int32_t> numbers;
        std::int32_t count = 0;
        farm.GetConfinedAnimalSummary(animals, numbers, count);
        // count from the summary bounds the loop, and animals and numbers are read side by side at
        // the same index.
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            writer.SetConfinedAnimalRecord(planId, animals[i], numbers[i]);
        }
    } catch (...) {
        Rethrow("CPlan.DumpAnimalTrackingData", "There was a problem dumping animal tracking data");
    }
}

}  // namespace

// Example "A-B": at index 1 the "-" pushes "A" and start becomes 2; at index 2 the last character
// pushes substr(2), which is "B". The result is count 2.
void ConvertPlanTypeStringToList(const std::string& planType, std::vector<std::string>& list, std::int32_t& count) {
    try {
        std::vector<std::string> items;
        std::size_t start = 0;
        for (std::size_t i = 0; i < planType.size(); ++i) {
            if (planType[i] == '-') {
                items.push_back(planType.substr(start, i - start));
                start = i + 1;
            } else if (i + 1 == planType.size()) {
                items.push_back(planType.substr(start));
            }
        }
        count = static_cast<std::int32_t>(items.size());
        list = std::move(items);
    } catch (...) {
        Rethrow("CPlan.ConvertPlanTypeStringToList", "There was an error reading plan types", {"m_PlanType", planType});
    }
}

void DumpTrackingData(const CPlan& plan, const std::string& path) {
    try {
        CTrackingDB writer;
        writer.OpenFile(path);
        {
            // Every write of this export runs inside this transaction. The transaction is
            // committed only after SetPlanAcres, and the inner block ends it before CloseFile.
            db::Transaction transaction(writer.Database());
            const PlanData data = plan.GetPlanData().plan;
            const CFarm& farm = plan.GetFarm();
            DumpFarmTrackingData(plan, writer);
            // The planner row takes its certification code from the shared global, not from the
            // plan.
            writer.SetPlannerRecord(data.plannerName, Globals::g_certificationCode);
            std::int32_t clientId = 0;
            DumpClientTrackingData(data, farm.GetFarmName(), writer, clientId);
            std::int32_t planId = 0;
            DumpPlanTrackingData(plan, data, clientId, writer, planId);
            DumpTractTrackingData(farm, writer, planId);
            DumpAnimalTrackingData(farm, planId, writer);
            writer.SetIntegratorRecord(data.integrator);
            // This recomputes the totals of every plan row in the file, so plans written by
            // earlier exports are updated as well.
            writer.SetPlanAcres();
            transaction.Commit();
        }
        writer.CloseFile();
    } catch (...) {
        Rethrow("CPlan.DumpTrackingData", "There was a problem dumping the plan's tracking data");
    }
}

void CopyTemplateIfMissing(const std::string& path) {
    Globals::CopyFileIfMissing(Globals::DataFilePath(Tracking::kTemplateFileName), path);
}

std::int32_t ProgressBarLength(std::int32_t filesExported, std::int32_t numFilesToExport) {
    // A zero or negative total returns 0 instead of dividing by it.
    if (numFilesToExport < 1) return 0;
    // The cast makes the division fractional: 2 of 4 files gives 0.5 × 42 = 21, while integer
    // division would give 0.
    return TextFormat::ToLong(static_cast<double>(filesExported) / numFilesToExport * 42.0);
}

void ExportPlanFiles(const std::vector<std::string>& planFiles, const std::string& trackingFile,
                     const std::function<void(std::int32_t, std::int32_t)>& progress, std::string* processing) {
    // The template is copied once, before any plan is read, so every DumpTrackingData call below
    // finds a file to open.
    CopyTemplateIfMissing(trackingFile);
    const auto total = static_cast<std::int32_t>(planFiles.size());
    std::int32_t exported = 0;
    for (const std::string& path : planFiles) {
        // This is set before the file is read, so after a failure it still names the file that
        // failed.
        if (processing != nullptr) *processing = path;
        // Each file is read into a plan of its own, which computes on itself;
        // the current plan is never touched.
        std::unique_ptr<CPlan> plan;
        {
            // The input file is closed when this block ends, which is before the tracking database
            // is opened.
            Globals::CInputTextFile file(path);
            plan = std::make_unique<CPlan>();
            // The narratives of the file are not wanted here.
            NarrativeList narratives;
            plan->LoadFromText(file.Number(), narratives);
        }
        // Each plan opens, writes and closes the tracking file in its own transaction, so plans
        // already exported stay written if a later file fails.
        DumpTrackingData(*plan, trackingFile);
        ++exported;
        if (progress) progress(exported, total);
    }
}

}  // namespace TrackingExport
