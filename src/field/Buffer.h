#pragma once

#include "core/TextFiles.h"
#include "core/TextFormat.h"

#include <cstdint>
#include <memory>

// One stream buffer strip of a field: its length and width in feet, the
// month and year it was installed and whether it is a new buffer.
class CBuffer {
public:
    CBuffer() = default;
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;

    // The first day of the installation month, built from the numbers alone;
    // a month outside 1 to 12 fails.
    TextFormat::CalendarDate GetDate() const;
    void GetData(double& length, double& width, std::int16_t& month, std::int16_t& year, bool& isNew) const;
    void SetData(double length, double width, std::int16_t month, std::int16_t year, bool isNew);
    // Length x width over 43,560 square feet to the acre.
    double GetAcres() const;
    std::unique_ptr<CBuffer> Clone() const;
    // The "Buffer Record" of the plan file.
    void WriteToText(Globals::FileNumber fileNo) const;
    void LoadFromText(Globals::FileNumber fileNo);

    static constexpr std::int32_t kRecordVersion = 1;

private:
    double m_length = 0;
    double m_width = 0;
    bool m_new = false;
    std::int16_t m_month = 0;
    std::int16_t m_year = 0;
};
