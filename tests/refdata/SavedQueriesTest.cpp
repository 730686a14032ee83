/*
 * Checks the three saved-query registries (values, farm and notebook). For each query, the
 * declared parameter list must match the :name tokens in its SQL as a set, and must hold no
 * repeats. A query with a base table must also select _rowid_ from that table. Two spot checks
 * then pin the exact parameter list of one farm query and one values query.
 */
#include "refdata/FarmDbQueries.h"
#include "refdata/NoteBookQueries.h"
#include "refdata/ValuesQueries.h"

#include <gmock/gmock.h>

#include <regex>
#include <set>
#include <string>

namespace {

// The :name parameters an SQL text uses.
std::set<std::string> ParametersIn(const std::string& sql) {
    // Group 1 captures the identifier without its colon, so "WHERE appId = :prmAppId" yields
    // "prmAppId". The static regex is built once for all calls.
    static const std::regex parameter(R"(:([A-Za-z_][A-Za-z0-9_]*))");
    std::set<std::string> names;
    for (auto it = std::sregex_iterator(sql.begin(), sql.end(), parameter); it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1].str());
    }
    return names;
}

// Every saved query of every kind names exactly the parameters its SQL uses,
// and an updatable one selects the rowid of its base table.
TEST(SavedQueriesTest, EachQueryCarriesTheParametersOfItsSql) {
    struct Kind {
        const char* name;
        const db::QueryRegistry& registry;
    };
    const Kind kinds[] = {{"values", ValuesQueries()}, {"farm", FarmDbQueries()}, {"notebook", NoteBookQueries()}};
    for (const Kind& kind : kinds) {
        ASSERT_FALSE(kind.registry.All().empty()) << kind.name;
        for (const db::SavedQuery& query : kind.registry.All()) {
            const std::set<std::string> declared(query.parameters.begin(), query.parameters.end());
            EXPECT_EQ(declared, ParametersIn(query.sql)) << kind.name << " " << query.name;
            // The set drops repeats, so this size check catches a parameter listed twice. For
            // example, {"a","a"} against SQL using ":a" passes the set comparison but fails here,
            // with 1 against 2.
            EXPECT_EQ(declared.size(), query.parameters.size()) << kind.name << " " << query.name;
            if (!query.baseTable.empty()) {
                EXPECT_THAT(query.sql, testing::HasSubstr("_rowid_ AS _rowid_")) << query.name;
                EXPECT_THAT(query.sql, testing::HasSubstr("FROM " + query.baseTable)) << query.name;
            }
        }
    }
    // ElementsAre also fixes the order and count of the list, which the set comparison above
    // ignores.
    EXPECT_THAT(FarmDbQueries().Find("ComNoteQry")->parameters, testing::ElementsAre("prmAppId"));
    EXPECT_THAT(ValuesQueries().Find("MaintCropQry")->parameters, testing::ElementsAre("prmCropName"));
}

}  // namespace
