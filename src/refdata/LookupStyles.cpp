/*
 * Helpers shared by the reference-database gateways: Require turns a missing or closed database
 * into a program error, FlagLookup turns both an empty result and any raised error into a log
 * line, a pending user sentence and false, and ReadTextList drains one text column.
 */
#include "LookupStyles.h"

#include "core/RunTimeError.h"
#include "core/SharedState.h"

namespace LookupStyles {

db::Database& Require(db::Database* database, const char* source, const char* what) {
    if (database == nullptr || !database->IsOpen()) {
        throw RunTimeError(ErrorNumber::kProgramError, source, std::string("The ") + what + " is not open.");
    }
    return *database;
}

bool FlagLookup(db::Database* database, std::string_view sql, const db::Params& params, const FlagTexts& texts,
                const std::function<void(db::Recordset&)>& read, const char* what) {
    try {
        // The not-open case is thrown rather than returned, so the catch below reports it like any
        // query failure, with an empty source.
        if (database == nullptr || !database->IsOpen()) {
            throw RunTimeError(ErrorNumber::kProgramError, "", std::string("The ") + what + " is not open.");
        }
        db::Recordset rs = database->OpenSql(sql, params);
        if (rs.IsEOF()) {
            Globals::g_logFile.LogMsg(texts.noRowLog);
            Globals::g_logFile.SetUserMessage(texts.noRowUser);
            return false;
        }
        read(rs);
        return true;
    } catch (...) {
        const std::string description = CurrentErrorDescription();
        Globals::g_logFile.LogMsg(texts.errorLogPrefix + description + texts.errorLogSuffix);
        Globals::g_logFile.SetUserMessage(texts.errorUser + description);
        return false;
    }
}

std::int32_t ReadTextList(db::Recordset& rs, std::string_view field, std::vector<std::string>& list) {
    std::vector<std::string> items;
    for (; !rs.IsEOF(); rs.MoveNext()) items.push_back(rs.Field(field).AsText());
    // The list is replaced only after every row has been read, so an error part-way through leaves
    // the caller's list as it was.
    list = std::move(items);
    return static_cast<std::int32_t>(list.size());
}

}  // namespace LookupStyles
