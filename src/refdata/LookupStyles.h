#pragma once

#include "platform/db/Database.h"

#include <functional>
#include <string>
#include <string_view>

// The two ways the reference-database gateways report a failed look-up.
// Flag style: the result is a Boolean, the values come through
// out-parameters, a failure writes one log line and leaves a sentence
// pending for the user, and nothing is raised.
namespace LookupStyles {

struct FlagTexts {
    std::string noRowLog;        // log line when the query returns no row
    std::string noRowUser;       // sentence for the user then
    std::string errorLogPrefix;  // "<name>: runtime exception = "
    std::string errorLogSuffix;  // ", query = <query>" or ""
    std::string errorUser;       // sentence before the error's description
};

// Runs the statement and hands its first row to `read` (which sets the
// out-parameters only when it has read every value); no row or a failure
// goes the flag-style way. A database that is not open is a failure that
// names it as `what`.
[[nodiscard]] bool FlagLookup(db::Database* database, std::string_view sql, const db::Params& params,
                              const FlagTexts& texts, const std::function<void(db::Recordset&)>& read,
                              const char* what = "database");

// The query and its parameter values as log lines show them.
inline std::string Describe(std::string_view sql, const db::Params& params) {
    return db::Database::DescribeQuery(sql, params);
}

// The open database, or a failure saying the named database is not open.
db::Database& Require(db::Database* database, const char* source, const char* what);

// Reads every row of one text field into a list; the number of rows.
std::int32_t ReadTextList(db::Recordset& rs, std::string_view field, std::vector<std::string>& list);

}  // namespace LookupStyles
