/*
 * Holds one manure test's date and its nutrient, calcium, magnesium and moisture values, and moves
 * them between the object, a ManureTestData bundle, a clone and the plan file's text record.
 * SetData sets the date and four nutrients. SetProperties goes through SetData and then adds Ca,
 * Mg and moisture, so Clone copies every field by passing all nine values to it. SaveToText writes
 * a banner, the record version and the nine values in a fixed order, and LoadFromText reads them
 * back by position in that same order, so the two must change together.
 */
#include "ManureTest.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/TextFormat.h"

using TextFormat::NumberToText;
using TextFormat::TextToDouble;

namespace {

// Written above and below the record's title line by SaveToText.
const std::string kBanner(33, '#');

}  // namespace

void CManureTest::GetDate(std::int32_t& year, std::string& season) const {
    year = m_Year;
    season = m_Season;
}

void CManureTest::GetDataSummary(std::int32_t& year, std::string& season, double& tkn, double& nh4, double& p2o5,
                                 double& k2o) const {
    year = m_Year;
    season = m_Season;
    tkn = m_TKN;
    nh4 = m_NH4;
    p2o5 = m_P2O5;
    k2o = m_K2O;
}

void CManureTest::SetData(std::int32_t year, const std::string& season, double tkn, double nh4, double p2o5,
                          double k2o) {
    m_Year = year;
    // A single-line value of the plan file.
    m_Season = Globals::ReplaceLineBreaksWithSpaces(season);
    m_TKN = tkn;
    m_NH4 = nh4;
    m_P2O5 = p2o5;
    m_K2O = k2o;
}

void CManureTest::SetProperties(const ManureTestData& data) {
    // Going through SetData means the season is single-lined here too, not only when SetData is
    // called directly.
    SetData(data.year, data.season, data.tkn, data.nh4, data.p2o5, data.k2o);
    m_Ca = data.ca;
    m_Mg = data.mg;
    m_PctMoisture = data.pctMoisture;
}

std::unique_ptr<CManureTest> CManureTest::Clone() const {
    try {
        auto copy = std::make_unique<CManureTest>();
        // The brace list follows ManureTestData's member order. The season passes SetData's
        // line-break replacement again, which leaves an already single-line season unchanged.
        copy->SetProperties({m_Year, m_Season, m_TKN, m_NH4, m_P2O5, m_K2O, m_Ca, m_Mg, m_PctMoisture});
        return copy;
    } catch (...) {
        // The catch-all turns any failure, including a failed allocation, into a rethrow that
        // names this method and carries the test's date.
        Rethrow("CManureTest.Clone", "There was a problem cloning a manure test object",
                {"m_Year", m_Year, "m_Season", m_Season});
    }
}

void CManureTest::SaveToText(Globals::FileNumber fileNo) const {
    try {
        Globals::WriteLine(fileNo, kBanner);
        Globals::WriteLine(fileNo, "# Manure test record");
        Globals::WriteLine(fileNo, kBanner);
        // The version comes first and LoadFromText reads it only to step past it. Every following
        // line must keep the order that LoadFromText reads.
        Globals::WriteValueLine(fileNo, "version: ", std::to_string(kRecordVersion));
        Globals::WriteValueLine(fileNo, "year: ", std::to_string(m_Year));
        // SetData has already replaced line breaks, so the season stays on its one value line.
        Globals::WriteValueLine(fileNo, "season: ", m_Season);
        Globals::WriteValueLine(fileNo, "TKN: ", NumberToText(m_TKN));
        Globals::WriteValueLine(fileNo, "NH4: ", NumberToText(m_NH4));
        Globals::WriteValueLine(fileNo, "P2O5: ", NumberToText(m_P2O5));
        Globals::WriteValueLine(fileNo, "K2O: ", NumberToText(m_K2O));
        Globals::WriteValueLine(fileNo, "Ca: ", NumberToText(m_Ca));
        Globals::WriteValueLine(fileNo, "Mg: ", NumberToText(m_Mg));
        Globals::WriteValueLine(fileNo, "pctMoisture: ", NumberToText(m_PctMoisture));
    } catch (...) {
        Rethrow(
            "CManureTest.SaveToText", "Failed saving a manure test to file",
            {"m_Year", m_Year, "m_Season", m_Season, "m_TKN", m_TKN, "m_NH4", m_NH4, "m_P2O5", m_P2O5, "m_K2O", m_K2O});
    }
}

void CManureTest::LoadFromText(Globals::FileNumber fileNo) {
    try {
        // Every version holds the same values; the version is not used.
        Globals::NextTextFileVal(fileNo);
        // Values are read by position, in SaveToText's order: year, season, TKN, NH4, P2O5, K2O,
        // Ca, Mg and moisture. Reordering either side shifts every later field.
        m_Year = TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));
        m_Season = Globals::NextTextFileVal(fileNo);
        m_TKN = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_NH4 = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_P2O5 = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_K2O = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_Ca = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_Mg = TextToDouble(Globals::NextTextFileVal(fileNo));
        m_PctMoisture = TextToDouble(Globals::NextTextFileVal(fileNo));
    } catch (...) {
        // No field values are attached, since some members may already hold newly read values and
        // others old ones.
        Rethrow("CManureTest.LoadFromText", "Failed loading a manure test from file");
    }
}
