/*
 * Converts the integer, real or text held by a Value into text, a real, a 32-bit integer or a
 * truth value. A Value holding none of the three fails as an invalid use of Null. Also looks up
 * saved queries by name and builds a text that describes a query together with its parameters.
 */
#include "platform/db/Database.h"
#include "platform/db/DbDetail.h"

#include "core/RunTimeError.h"
#include "core/TextFormat.h"

#include <limits>

namespace db {

namespace {

constexpr const char* kSource = "Value";

[[noreturn]] void RaiseNull() { detail::Raise(ErrorNumber::kInvalidUseOfNull, kSource); }

}  // namespace

std::string Value::AsText() const {
    if (const auto* s = std::get_if<std::string>(&m_v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&m_v)) return TextFormat::NumberToText(*i);
    if (const auto* d = std::get_if<double>(&m_v)) return TextFormat::NumberToText(*d);
    RaiseNull();
}

double Value::AsDouble() const {
    if (const auto* d = std::get_if<double>(&m_v)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&m_v)) return static_cast<double>(*i);
    if (const auto* s = std::get_if<std::string>(&m_v)) return TextFormat::TextToDouble(*s);
    RaiseNull();
}

// Integers outside the 32-bit range, such as 2147483648, fail with kOverflow. For reals and texts,
// TextFormat decides the rounding and range.
std::int32_t Value::AsLong() const {
    if (const auto* i = std::get_if<std::int64_t>(&m_v)) {
        if (*i < std::numeric_limits<std::int32_t>::min() || *i > std::numeric_limits<std::int32_t>::max()) {
            RaiseRuntimeFailure(ErrorNumber::kOverflow, kSource);
        }
        return static_cast<std::int32_t>(*i);
    }
    if (const auto* d = std::get_if<double>(&m_v)) return TextFormat::ToLong(*d);
    if (const auto* s = std::get_if<std::string>(&m_v)) return TextFormat::TextToLong(*s);
    RaiseNull();
}

bool Value::AsBool() const {
    if (const auto* i = std::get_if<std::int64_t>(&m_v)) return *i != 0;
    if (const auto* d = std::get_if<double>(&m_v)) return *d != 0.0;
    if (const auto* s = std::get_if<std::string>(&m_v)) return TextFormat::TextToBool(*s);
    RaiseNull();
}

std::string Value::TextOr(std::string_view replacement) const { return IsNull() ? std::string(replacement) : AsText(); }

QueryRegistry::QueryRegistry(std::vector<SavedQuery> queries) : m_queries(std::move(queries)) {}

void QueryRegistry::Add(SavedQuery query) { m_queries.push_back(std::move(query)); }

// Returns the first query whose name matches in any case, so a later query with the same name is
// never found. Returns nullptr when none matches. Add can move the vector and leave earlier
// pointers dangling.
const SavedQuery* QueryRegistry::Find(std::string_view name) const {
    for (const auto& q : m_queries) {
        if (detail::SameName(q.name, name)) return &q;
    }
    return nullptr;
}

// For example, "q" with {id = 5, n = "x"} gives "q [id = 5, n = 'x']". Texts are wrapped in quotes
// as they stand.
std::string Database::DescribeQuery(std::string_view sqlOrName, const Params& params) {
    std::string text(sqlOrName);
    if (params.empty()) return text;
    text += " [";
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i > 0) text += ", ";
        text += params[i].first + " = ";
        const Value& v = params[i].second;
        if (v.IsNull()) {
            text += "Null";
        } else if (v.IsText()) {
            text += "'" + v.AsText() + "'";
        } else {
            try {
                text += v.AsText();
            } catch (const RunTimeError&) {
                text += "?";  // a number without a text form (infinite)
            }
        }
    }
    text += "]";
    return text;
}

}  // namespace db
