/*
 * Holds one buffer strip's five values and moves them between memory and the plan file's text
 * record. WriteToText writes a banner, the record version and then length, width, new, month and
 * year. LoadFromText reads them back through NextTextFileVal in that same order, so the two
 * methods must change together. Failures in either are rethrown with the procedure name and
 * context values.
 */
#include "Buffer.h"

#include "core/LogFile.h"
#include "core/RunTimeError.h"

#include <chrono>
#include <string>

using TextFormat::BoolToText;
using TextFormat::NumberToText;

namespace {

const std::string kBanner(30, '#');

// The text is parsed as a number first, then rounded half to even to 16 bits; anything outside
// that range fails with Overflow.
std::int16_t TextToInteger(const std::string& text) { return TextFormat::ToInteger(TextFormat::TextToDouble(text)); }

}  // namespace

TextFormat::CalendarDate CBuffer::GetDate() const {
    try {
        // The day is fixed at 1, so m_month 3 and m_year 2020 give March 1, 2020.
        const std::chrono::year_month_day date{std::chrono::year{m_year},
                                               std::chrono::month{static_cast<unsigned>(m_month)}, std::chrono::day{1}};
        if (m_month < 1 || m_month > 12 || !date.ok()) {
            RaiseRuntimeFailure(ErrorNumber::kTypeMismatch, "CBuffer.GetDate");
        }
        return date;
    } catch (...) {
        Rethrow("CBuffer.GetDate", "There was a problem converting a buffer's month and year to a date value",
                {"m_month", m_month, "m_year", m_year});
    }
}

void CBuffer::GetData(double& length, double& width, std::int16_t& month, std::int16_t& year, bool& isNew) const {
    length = m_length;
    width = m_width;
    month = m_month;
    year = m_year;
    isNew = m_new;
}

void CBuffer::SetData(double length, double width, std::int16_t month, std::int16_t year, bool isNew) {
    m_length = length;
    m_width = width;
    m_month = month;
    m_year = year;
    m_new = isNew;
}

// A strip 435.6 feet long and 100 feet wide gives 43,560 square feet, or exactly 1.0 acre.
double CBuffer::GetAcres() const { return m_length * m_width * (1.0 / 43560.0); }

std::unique_ptr<CBuffer> CBuffer::Clone() const {
    auto copy = std::make_unique<CBuffer>();
    copy->SetData(m_length, m_width, m_month, m_year, m_new);
    return copy;
}

void CBuffer::WriteToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Buffer Record");
        Globals::WriteLine(fileNo, kBanner);
        // Month and year are written as plain integers with std::to_string, which TextToInteger
        // reads back.
        Globals::WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        Globals::WriteValueLine(fileNo, "length: ", NumberToText(m_length));
        Globals::WriteValueLine(fileNo, "width: ", NumberToText(m_width));
        Globals::WriteValueLine(fileNo, "new: ", BoolToText(m_new));
        Globals::WriteValueLine(fileNo, "month: ", std::to_string(m_month));
        Globals::WriteValueLine(fileNo, "year: ", std::to_string(m_year));
    } catch (...) {
        Rethrow("CBuffer.WriteToText", "Failed saving a buffer record to file",
                {"m_length", m_length, "m_width", m_width, "m_month", m_month, "m_year", m_year});
    }
}

void CBuffer::LoadFromText(Globals::FileNumber fileNo) {
    try {
        // Every version holds the same values; the version is not used.
        TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
        m_length = TextFormat::TextToDouble(Globals::NextTextFileVal(fileNo));
        m_width = TextFormat::TextToDouble(Globals::NextTextFileVal(fileNo));
        // New comes before month and year here, matching the order WriteToText writes them.
        m_new = TextFormat::TextToBool(Globals::NextTextFileVal(fileNo));
        m_month = TextToInteger(Globals::NextTextFileVal(fileNo));
        m_year = TextToInteger(Globals::NextTextFileVal(fileNo));
    } catch (...) {
        Rethrow("CBuffer.LoadFromText", "Failed loading buffer from text record");
    }
}
