/*
 * Holds one soil map unit of a field by symbol and percent, and looks up the unit's survey values
 * for a county in the shared values database. Lime need goes from the map unit's soil texture to a
 * lime texture, and then to the values code together with a target-pH class. The text record
 * writes a banner, a version and the two fields; LoadFromText reads the version and the fields
 * back in that order. The Values functions convert between slope class letters and percent slope.
 */
#include "Soil.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "core/TextFormat.h"
#include "field/ValuesBalances.h"
#include "refdata/ValuesDb.h"

#include <array>

void CSoil::SetData(const std::string& muSym, double percent) {
    m_MuSym = muSym;
    m_Percent = percent;
}

void CSoil::GetSoilData(std::string& muSym, double& percent) const {
    muSym = m_MuSym;
    percent = m_Percent;
}

// Copies both fields through SetData, and the caller owns the copy.
std::unique_ptr<CSoil> CSoil::Clone() const {
    try {
        auto copy = std::make_unique<CSoil>();
        copy->SetData(m_MuSym, m_Percent);
        return copy;
    } catch (...) {
        Rethrow("CSoil.Clone", "There was a problem cloning a soil object", {"m_MuSym", m_MuSym});
    }
}

double CSoil::CalcNeededLime(double soilpH, double targetpH, const std::string& countyName) const {
    try {
        CValuesDb& values = Globals::OpenValuesDb("CSoil");
        // Texture is looked up by county and map unit symbol, then mapped to the lime texture that
        // the lime equations classify by.
        const std::string limeTexture = values.LookupLimeTexture(values.LookupSoilTexture(countyName, m_MuSym));
        return Values::CalcNeededLime(soilpH, Values::TextureType(limeTexture), Values::ClassifyTargetpH(targetpH));
    } catch (...) {
        Rethrow("CSoil.CalcNeededLime", "There was a problem calculating the needed lime",
                {"soilpH", soilpH, "targetpH", targetpH, "countyName", countyName, "m_MuSym", m_MuSym});
    }
}

// The K, T and slope lookups each pass the county and this unit's symbol to the values database,
// and any failure is rethrown with both attached.
double CSoil::GetKFactor(const std::string& countyName) const {
    try {
        return Globals::OpenValuesDb("CSoil").GetKFactor(countyName, m_MuSym);
    } catch (...) {
        Rethrow("CSoil.GetKFactor", "There was a problem getting the K factor for " + countyName + " - " + m_MuSym,
                {"countyName", countyName, "m_MuSym", m_MuSym});
    }
}

double CSoil::GetTFactor(const std::string& countyName) const {
    try {
        return Globals::OpenValuesDb("CSoil").GetTFactor(countyName, m_MuSym);
    } catch (...) {
        Rethrow("CSoil.GetTFactor", "There was a problem getting the T factor for " + countyName + " - " + m_MuSym,
                {"countyName", countyName, "m_MuSym", m_MuSym});
    }
}

double CSoil::GetPctSlope(const std::string& countyName) const {
    try {
        return Globals::OpenValuesDb("CSoil").GetPctSlope(countyName, m_MuSym);
    } catch (...) {
        Rethrow("CSoil.GetPctSlope",
                "There was a problem getting the percent slope for " + countyName + " - " + m_MuSym,
                {"countyName", countyName, "m_MuSym", m_MuSym});
    }
}

void CSoil::SaveToText(Globals::FileNumber fileNo) const {
    try {
        const std::string banner(30, '#');
        Globals::WriteLine(fileNo, banner);
        Globals::WriteLine(fileNo, "# Soil Record");
        Globals::WriteLine(fileNo, banner);
        Globals::WriteLine(fileNo, "version: 1");
        Globals::WriteValueLine(fileNo, "MuSym: ", m_MuSym);
        Globals::WriteValueLine(fileNo, "Percent: ", TextFormat::NumberToText(m_Percent));
    } catch (...) {
        Rethrow("CSoil.SaveToText", "Failed saving a soil to file", {"m_MuSym", m_MuSym, "m_Percent", m_Percent});
    }
}

void CSoil::LoadFromText(Globals::FileNumber fileNo) {
    try {
        // The version is read only to move past it and is not checked.
        TextFormat::TextToLong(Globals::NextTextFileVal(fileNo));  // version
        m_MuSym = Globals::NextTextFileVal(fileNo);
        m_Percent = TextFormat::TextToDouble(Globals::NextTextFileVal(fileNo));
    } catch (...) {
        Rethrow("CSoil.LoadFromText", "Failed loading a soil from the file", {"m_MuSym", m_MuSym});
    }
}

namespace Values {

double SlopeClassToSlope(const std::string& slopeClass) {
    static const std::array<std::pair<const char*, double>, 7> kSlopes = {
        {{"A", 1}, {"B", 3.5}, {"C", 11}, {"D", 20}, {"E", 35}, {"F", 45}, {"G", 60}}};
    try {
        for (const auto& [letter, slope] : kSlopes) {
            // Matching is exact and case-sensitive, so "a" fails.
            if (slopeClass == letter) return slope;
        }
        Globals::g_logFile.RaiseRunTimeError("Values.SlopeClassToSlope", slopeClass + " is not a valid slope class.");
    } catch (...) {
        Rethrow("Values.SlopeClassToSlope",
                "There was a problem converting slope class " + slopeClass + " to a default slope percent",
                {"slopeClass", slopeClass});
    }
}

std::string SlopeToSlopeClass(double percentSlope) {
    // Bounds are inclusive: 2 is "A" and 2.1 is "B". Each default slope from SlopeClassToSlope
    // maps back to its own letter for "A" to "E", while "F" (45) and "G" (60) come back as "E".
    if (percentSlope <= 2) return "A";
    if (percentSlope <= 7) return "B";
    if (percentSlope <= 15) return "C";
    if (percentSlope <= 25) return "D";
    return "E";
}

}  // namespace Values
