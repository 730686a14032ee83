/*
 * Builds the named SQL queries that read the tracking tables, and converts dates to and from the
 * text form stored in them. TrackingQueries creates the registry on its first call and returns the
 * same object afterwards. Queries over one table also select its _rowid_ and carry the table's
 * name as their third member; queries over joins or totals carry an empty name. Queries with :prm
 * parameters need those values bound before they run.
 */
#include "TrackingQueries.h"

#include "core/RunTimeError.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// Lists every row of one table in rowid order. columns is pasted into the SQL as given, so it must
// be a comma-separated column list.
db::SavedQuery AllRows(const char* name, const char* table, const char* columns) {
    return {name, std::string("SELECT _rowid_ AS _rowid_, ") + columns + " FROM " + table + " ORDER BY _rowid_", table};
}

// Same as AllRows, but only the rows whose planId equals :prmPlanId.
db::SavedQuery RowsOfPlan(const char* name, const char* table, const char* columns) {
    return {name,
            std::string("SELECT _rowid_ AS _rowid_, ") + columns + " FROM " + table +
                " WHERE planId = :prmPlanId ORDER BY _rowid_",
            table};
}

}  // namespace

const db::QueryRegistry& TrackingQueries() {
    // A function-local static, initialized once even when several threads call. In AcreQry, TOTAL
    // gives 0.0 rather than NULL for a plan without planned tracts. The inner joins of
    // OperatorAndFarmQry give no row when a plan's client or operator is missing. The subquery in
    // PlanCopiesQry gives a NULL clientFarmName instead.
    static const db::QueryRegistry registry({
        AllRows("FarmQry", "FarmTbl", "farmName"),
        AllRows("PlannerQry", "PlannerTbl", "plannerName, certNo"),
        AllRows("OperatorQry", "OperatorTbl",
                "operatorId, firstName, lastName, streetAddress, city, state, zip, phone"),
        AllRows("ClientQry", "ClientTbl", "clientId, farmName, operatorId"),
        AllRows("PlanQry", "PlanTbl",
                "planId, clientId, plannerName, planDate, expDate, planCat, operationType, integrator, northing, "
                "easting, zone, cropAcres, hayAcres, pastureAcres, specialtyAcres"),
        AllRows("PlanReasonQry", "PlanReasonTbl", "planId, planType"),
        AllRows("TractQry", "TractTbl", "tractId, tractName, fsaNo, countyName, hupCode"),
        AllRows("PlannedTractQry", "PlannedTractTbl",
                "planId, tractId, acresCropLand, acresHayLand, acresPasture, acresSpecialty"),
        AllRows("ConfinedAnimalQry", "ConfinedAnimalTbl", "planId, animalType, numConfined"),
        {"AcreQry",
         "SELECT TOTAL(acresCropLand) AS cropAcres, TOTAL(acresHayLand) AS hayAcres, "
         "TOTAL(acresPasture) AS pastureAcres, TOTAL(acresSpecialty) AS specialtyAcres "
         "FROM PlannedTractTbl WHERE planId = :prmPlanId",
         ""},
        {"OperatorAndFarmQry",
         "SELECT o.firstName AS firstName, o.lastName AS lastName, c.farmName AS farmName "
         "FROM PlanTbl p JOIN ClientTbl c ON c.clientId = p.clientId "
         "JOIN OperatorTbl o ON o.operatorId = c.operatorId WHERE p.planId = :prmPlanId ORDER BY c.clientId",
         ""},
        {"ReasonsForPlanQry", "SELECT planType FROM PlanReasonTbl WHERE planId = :prmPlanId ORDER BY _rowid_", ""},
        {"TractAndPlannedTractQry",
         "SELECT t.fsaNo AS fsaNo, t.countyName AS countyName, t.hupCode AS hupCode, t.tractName AS tractName, "
         "pt.acresCropLand AS acresCropLand, pt.acresHayLand AS acresHayLand, pt.acresPasture AS acresPasture, "
         "pt.acresSpecialty AS acresSpecialty "
         "FROM PlannedTractTbl pt JOIN TractTbl t ON t.tractId = pt.tractId "
         "WHERE pt.planId = :prmPlanId ORDER BY pt._rowid_",
         ""},
        {"AnimalsInPlanQry",
         "SELECT animalType, numConfined FROM ConfinedAnimalTbl WHERE planId = :prmPlanId ORDER BY _rowid_", ""},
        RowsOfPlan("PlanByIdQry", "PlanTbl",
                   "planId, plannerName, planDate, animalType1, numAnimalType1, animalType2, numAnimalType2, "
                   "animalType3, numAnimalType3, reason1, reason2, reason3"),
        RowsOfPlan("ReasonsOfPlanQry", "PlanReasonTbl", "planId, planType"),
        RowsOfPlan("PlannedTractsOfPlanQry", "PlannedTractTbl",
                   "planId, tractId, acresCropLand, acresHayLand, acresPasture, acresSpecialty, tractName, fsaNo, "
                   "countyName, hupCode, plannerName, planDate"),
        {"PlannedTractOfPlanQry",
         "SELECT _rowid_ AS _rowid_, planId, tractId, acresCropLand, acresHayLand, acresPasture, acresSpecialty "
         "FROM PlannedTractTbl WHERE planId = :prmPlanId AND tractId = :prmTractId ORDER BY _rowid_",
         "PlannedTractTbl"},
        RowsOfPlan("AnimalsOfPlanQry", "ConfinedAnimalTbl", "planId, animalType, numConfined"),
        {"TractByIdQry",
         "SELECT _rowid_ AS _rowid_, tractId, tractName, fsaNo, countyName, hupCode FROM TractTbl "
         "WHERE tractId = :prmTractId ORDER BY _rowid_",
         "TractTbl"},
        {"PlanCopiesQry",
         "SELECT _rowid_ AS _rowid_, planId, planDate, expDate, planCat, operationType, plannerName, cropAcres, "
         "hayAcres, pastureAcres, specialtyAcres, integrator, "
         "(SELECT c.farmName FROM ClientTbl c WHERE c.clientId = PlanTbl.clientId) AS clientFarmName "
         "FROM PlanTbl WHERE planDate = :prmPlanDate AND expDate = :prmExpDate ORDER BY _rowid_",
         "PlanTbl"},
    });
    return registry;
}

namespace Tracking {

// Writes year, month and day as zero-padded 4, 2 and 2 digits joined by '-', the form DbTextToDate
// reads back. The 16 bytes hold any std::chrono::year, whose longest text with sign, month, day
// and terminator takes 13 bytes.
std::string DateToDbText(const TextFormat::CalendarDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

TextFormat::CalendarDate DbTextToDate(std::string_view text) {
    // Each part must be exactly its width in digits, and the parts must be separated by single '-'
    // characters.
    int parts[3] = {0, 0, 0};
    const std::size_t widths[3] = {4, 2, 2};
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != '-')
                RaiseRuntimeFailure(ErrorNumber::kTypeMismatch, "Tracking.DbTextToDate");
            ++pos;
        }
        const char* first = text.data() + pos;
        // Parsing is limited to the part's width and to the end of the text. A shorter part, such
        // as a one-digit month, leaves ptr before first + widths[i] and is refused.
        const char* last = first + std::min(widths[i], text.size() - pos);
        const auto [ptr, ec] = std::from_chars(first, last, parts[i]);
        if (ec != std::errc() || ptr != first + widths[i]) {
            RaiseRuntimeFailure(ErrorNumber::kTypeMismatch, "Tracking.DbTextToDate");
        }
        pos += widths[i];
    }
    const TextFormat::CalendarDate date{std::chrono::year(parts[0]),
                                        std::chrono::month(static_cast<unsigned>(parts[1])),
                                        std::chrono::day(static_cast<unsigned>(parts[2]))};
    // Text after the day, or a date not on the calendar such as month 13 or day 31 of a 30-day
    // month, raises kTypeMismatch just like a format error.
    if (pos != text.size() || !date.ok()) RaiseRuntimeFailure(ErrorNumber::kTypeMismatch, "Tracking.DbTextToDate");
    return date;
}

}  // namespace Tracking
