/*
 * Decides whether a field is environmentally sensitive, from its soils and its site features, and
 * builds soil summaries for it. BuildSoilSeriesProfile expands each soil map unit into its soil
 * series and their shares. GetRiskCatSoilPcts adds up the shares of the highly sensitive series by
 * risk category. GetPctHiSlope adds the share of steep soils. GetSensitivity combines these sums
 * with the site flags into a verdict and reason texts. CheckWarnings and BuildProdReportRisks call
 * GetSensitivity, one to return the texts and the other to return risk codes. The remaining
 * methods give soil-percent-weighted averages and the predominant series, and every method reports
 * failures through Rethrow with the field's names.
 */
#include "Field.h"
#include "FieldLinks.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/SharedState.h"
#include "refdata/Values.h"
#include "refdata/ValuesDb.h"

using Globals::g_logFile;

namespace {

// A share of the field at or below this leaves it not sensitive.
constexpr double kSensitiveAbove = 0.33;

}  // namespace

// Gives one entry per series of each soil, so a series found in two soils appears twice here;
// GetPredominantSoilSeries merges such repeats, but this method does not. Each share is the soil
// percent times the series share over 100: a soil at 40 with a series share of 50 gives 20.
void FieldIndices::BuildSoilSeriesProfile(std::vector<std::string>& names, std::vector<double>& shares,
                                          std::int32_t& count) const {
    try {
        // Any earlier contents are dropped and count restarts at zero, so count always matches the
        // arrays' length.
        names.clear();
        shares.clear();
        count = 0;
        for (const auto& soil : Field().Soils()) {
            std::vector<std::string> seriesNames;
            std::vector<double> seriesShares;
            std::int32_t numSeries = 0;
            Values::GetSoilSeries(Field().GetLocation(), soil->GetMuSym(), seriesNames, seriesShares, numSeries);
            for (std::int32_t i = 0; i < numSeries; ++i) {
                Globals::PushString(seriesNames[i], names);
                Globals::AppendDoubleToArray(soil->GetSoilPercent() * seriesShares[i] / 100, shares);
                ++count;
            }
        }
    } catch (...) {
        Rethrow("CField.BuildSoilSeriesProfile", "Failed building soil series profile");
    }
}

// Only series whose sensitivity rating is "H" count, and each adds its share to one of three sums;
// any other category is skipped. count must not exceed the size of either array.
void FieldIndices::GetRiskCatSoilPcts(const std::vector<std::string>& names, const std::vector<double>& shares,
                                      std::int32_t count, double& leaching, double& drainage, double& shallow) const {
    constexpr const char* kProc = "CField.GetRiskCatSoilPcts";
    try {
        leaching = 0;
        drainage = 0;
        shallow = 0;
        for (std::int32_t i = 0; i < count; ++i) {
            if (Globals::OpenValuesDb(kProc).GetEnvSensitivity(names[i]) != "H") continue;
            const std::string category = Globals::OpenValuesDb(kProc).GetRiskCategory(names[i]);
            if (category == "Leaching") {
                leaching += shares[i];
            } else if (category == "Drainage") {
                drainage += shares[i];
            } else if (category == "Shallow") {
                shallow += shares[i];
            }
        }
    } catch (...) {
        Rethrow(kProc, "Failed getting field soil risk categories",
                {"m_FieldName", Field().GetFieldName(), "m_TractName", Field().GetTractName()});
    }
}

// A soil counts only when its slope is strictly above the threshold, and percents become
// fractions: at threshold 15, soils of 30 percent at slope 20 and 70 percent at slope 10 give 0.3.
double FieldIndices::GetPctHiSlope(double threshold) const {
    try {
        double share = 0;
        for (const auto& soil : Field().Soils()) {
            if (soil->GetPctSlope(Field().GetLocation()) > threshold) share += soil->GetSoilPercent() / 100;
        }
        return share;
    } catch (...) {
        Rethrow("CField.GetPctHiSlope", "Failed getting pct hi slope",
                {"m_FieldName", Field().GetFieldName(), "m_tractName", Field().GetTractName()});
    }
}

// New reason texts are appended to what reasons already holds, and count becomes the total size.
// Because the work happens on a copy that is moved back only at the end, a failure leaves reasons
// and sensitivity untouched.
void FieldIndices::GetSensitivity(FieldSensitivity& sensitivity, std::vector<std::string>& reasons,
                                  std::int32_t& count) const {
    try {
        FieldSensitivity result;
        std::vector<std::string> names;
        std::vector<double> shares;
        std::int32_t numSeries = 0;
        BuildSoilSeriesProfile(names, shares, numSeries);
        double leaching = 0, drainage = 0, shallow = 0;
        GetRiskCatSoilPcts(names, shares, numSeries, leaching, drainage, shallow);
        const double hiSlope = GetPctHiSlope(15);
        // Example: leaching 0.2 plus high slope 0.1 gives 0.3, which is not above the threshold,
        // so every flag stays false and no text is added, even though both parts are nonzero.
        double sum = leaching + drainage + shallow + hiSlope;
        if (Field().Site().artificiallyDrained) sum += 1.0;
        if (Field().Site().floodPlain) sum += 1.0;
        if (Field().Site().sinkHoles) sum += 1.0;
        std::vector<std::string> added = reasons;
        if (sum > kSensitiveAbove) {
            result.sensitive = true;
            // The heading line is added only for a sensitive field; after it comes one sentence
            // for each factor that contributed.
            Globals::AddStringToArray("Environmentally Sensitive Soils due to: ", added);
            // Sets the factor's flag and appends its sentence only when the condition holds, so
            // flags and sentences always match one to one.
            const auto reason = [&added](bool on, bool& flag, const char* sentence) {
                if (!on) return;
                flag = true;
                Globals::AddStringToArray(sentence, added);
            };
            reason(leaching > 0, result.leaching,
                   "Soils with potential for leaching based on soil texture or excessive drainage");
            reason(drainage > 0, result.lateralFlow,
                   "Soils with high potential for subsurface lateral flow based on soil texture and poor drainage");
            reason(shallow > 0, result.shallowSoil,
                   "Shallow soils less than 41 inches deep likely to be located over fractured or limestone bedrock");
            reason(hiSlope > 0, result.highSlope, "Soils with perent slope in excess of 15%");
            reason(Field().Site().artificiallyDrained, result.tileDrains, "Subsurface tile drains");
            reason(Field().Site().sinkHoles, result.sinkHoles, "Sink holes");
            reason(Field().Site().floodPlain, result.floodPlain,
                   "Floodplains as identified by soils prone to frequent flooding in county soil surveys");
        }
        sensitivity = result;
        reasons = std::move(added);
        count = static_cast<std::int32_t>(reasons.size());
    } catch (...) {
        Rethrow("CField.GetSensitivity", "Failed determining environmentally sensitive status for field",
                {"m_FieldName", Field().GetFieldName(), "m_tractName", Field().GetTractName()});
    }
}

// Unlike GetSensitivity, this replaces the caller's list instead of appending to it, and it
// discards the sensitivity flags.
void FieldIndices::CheckWarnings(std::vector<std::string>& reasons, std::int32_t& count) const {
    try {
        std::vector<std::string> found;
        std::int32_t numFound = 0;
        FieldSensitivity sensitivity;
        GetSensitivity(sensitivity, found, numFound);
        reasons = std::move(found);
        count = numFound;
    } catch (...) {
        Rethrow("CField.CheckWarnings",
                "There was a problem checking environmental warnings for " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

// Appends the code without checking for duplicates, and count becomes the list size.
void FieldIndices::AddFieldRiskToList(std::int32_t code, std::vector<std::int32_t>& codes, std::int32_t& count) const {
    try {
        codes.push_back(code);
        count = static_cast<std::int32_t>(codes.size());
    } catch (...) {
        Rethrow("CField.AddFieldRiskToList",
                "There was a problem calculating field risks for " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

// Codes follow this fixed order of checks and replace the caller's list. The list is empty for a
// field that is not sensitive, because GetSensitivity sets flags only in that case.
void FieldIndices::BuildProdReportRisks(std::vector<std::int32_t>& codes, std::int32_t& count) const {
    try {
        FieldSensitivity s;
        std::vector<std::string> reasons;
        std::int32_t numReasons = 0;
        GetSensitivity(s, reasons, numReasons);
        std::vector<std::int32_t> found;
        std::int32_t numFound = 0;
        if (s.leaching) AddFieldRiskToList(kRiskHighLeaching, found, numFound);
        if (s.lateralFlow) AddFieldRiskToList(kRiskPoorDrainage, found, numFound);
        if (s.shallowSoil) AddFieldRiskToList(kRiskShallowSoil, found, numFound);
        if (s.highSlope) AddFieldRiskToList(kRiskHighSlope, found, numFound);
        if (s.tileDrains) AddFieldRiskToList(kRiskTileDrains, found, numFound);
        if (s.sinkHoles) AddFieldRiskToList(kRiskSinkHoles, found, numFound);
        if (s.floodPlain) AddFieldRiskToList(kRiskFloodPlain, found, numFound);
        codes = std::move(found);
        count = numFound;
    } catch (...) {
        Rethrow("CField.BuildProdReportRisks",
                "There was a problem calculating field environmental risks for " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

std::string FieldIndices::CalcFieldSlopeInfo() const {
    constexpr const char* kProc = "CField.CalcFieldSlopeInfo";
    try {
        // Dividing by the summed percents normalizes the average even when the soil percents do
        // not total 100: soils of 60 at slope 4 and 20 at slope 10 give a weighted sum of 4.4, and
        // 4.4 times 100 over 80 gives 5.5. A field with no soils averages 0 before conversion back
        // to a class.
        double sumPct = 0, sumW = 0;
        for (const auto& soil : Field().Soils()) {
            const std::string slopeClass =
                Globals::OpenValuesDb(kProc).LookupSlopeClass(Field().GetLocation(), soil->GetMuSym());
            sumPct += soil->GetSoilPercent();
            sumW += soil->GetSoilPercent() * Values::SlopeClassToSlope(slopeClass) / 100;
        }
        const double average = sumPct > 0 ? sumW * 100 / sumPct : 0;
        return Values::SlopeToSlopeClass(average);
    } catch (...) {
        Rethrow(kProc, "There was a problem calculating the soil slope information for " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

double FieldIndices::CalcAvgLeachingIndex() const {
    constexpr const char* kProc = "CField.CalcAvgLeachingIndex";
    try {
        // Uses the same normalized weighting as CalcFieldSlopeInfo, and returns 0 when the soils'
        // percents sum to zero.
        double sumPct = 0, sumW = 0;
        for (const auto& soil : Field().Soils()) {
            const double li = Globals::OpenValuesDb(kProc).LookupLeachingIndex(Field().GetLocation(), soil->GetMuSym());
            sumW += li * soil->GetSoilPercent() / 100;
            sumPct += soil->GetSoilPercent();
        }
        return sumPct > 0 ? sumW * 100 / sumPct : 0;
    } catch (...) {
        Rethrow(
            kProc,
            "There was a problem calculating the average nitrogen leaching index for field " + Field().GetFieldName(),
            {"m_FieldName", Field().GetFieldName()});
    }
}

// Linear search by exact name; a name not found is appended with share 0, and the new last index
// is returned.
std::int32_t FieldIndices::FindOrAddSoilSeriesToArray(const std::string& name,
                                                      std::vector<NameAndShare>& series) const {
    try {
        for (std::size_t i = 0; i < series.size(); ++i) {
            if (series[i].name == name) return static_cast<std::int32_t>(i);
        }
        series.push_back({name, 0});
        return static_cast<std::int32_t>(series.size()) - 1;
    } catch (...) {
        Rethrow("CField.FindOrAddSoilSeriesToArray", "There was a problem adding " + name + " to an array",
                {"soilSeriesName", name, "numSoilSeries", static_cast<std::int32_t>(series.size()), "m_FieldName",
                 Field().GetFieldName()});
    }
}

std::string FieldIndices::GetPredominantSoilSeries() const {
    try {
        std::vector<NameAndShare> series;
        for (const auto& soil : Field().Soils()) {
            std::vector<std::string> names;
            std::vector<double> shares;
            std::int32_t numSeries = 0;
            Values::GetSoilSeries(Field().GetLocation(), soil->GetMuSym(), names, shares, numSeries);
            for (std::int32_t i = 0; i < numSeries; ++i) {
                // The product is not divided by 100 here, since only the relative size of the
                // shares decides the result.
                series[FindOrAddSoilSeriesToArray(names[i], series)].share += soil->GetSoilPercent() * shares[i];
            }
        }
        std::size_t best = 0;
        double most = 0;
        // The strict comparison keeps the first series on a tie. If no share is positive, the
        // first series added is returned, and with no series at all the result is an empty string.
        for (std::size_t i = 0; i < series.size(); ++i) {
            if (series[i].share > most) {
                most = series[i].share;
                best = i;
            }
        }
        return series.empty() ? std::string() : series[best].name;
    } catch (...) {
        Rethrow("CField.GetPredominantSoilSeries",
                "There was a problem finding the most predominant soil series in field " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}
