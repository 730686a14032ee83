// The crop rotation of a field: adding, changing and removing crops, the
// queries by date and year, copies of the rotation and the field's views of
// its crops.
#include "Field.h"
#include "FieldLinks.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "plan/Plan.h"
#include "refdata/Values.h"

#include <algorithm>
#include <optional>

using Globals::g_logFile;

namespace {

struct PlanSpan {
    std::int32_t firstYear = 0;
    std::string firstSeason;
    std::int32_t lastYear = 0;
    std::string lastSeason;
};

PlanSpan SpanOf(const CPlan& plan) {
    PlanSpan span;
    plan.GetStartDate(span.firstYear, span.firstSeason);
    plan.GetLastDate(span.lastYear, span.lastSeason);
    return span;
}

// Advances a year and season by one season in place. The season goes in as a separate copy because
// the same variable also receives the result. It is the loop step of IsTimePeriodOpenForCrop and
// BuildCropHistory.
void NextSeason(std::int32_t& year, std::string& season) {
    Globals::AddSeasonsToDate(year, std::string(season), 1, year, season);
}

// True when the date lies within the crop's span from GetDateSpan, so a crop counts at every
// season it occupies, not only at planting.
bool IsCropPresent(const CCrop& crop, std::int32_t year, const std::string& season) {
    std::int32_t firstYear = 0, lastYear = 0;
    std::string firstSeason, lastSeason;
    crop.GetDateSpan(firstYear, firstSeason, lastYear, lastSeason);
    return Globals::IsDateWithinBounds(year, season, firstYear, firstSeason, lastYear, lastSeason);
}

// Matches the plant date exactly: same year and same season string. Lookups, removals and
// modifications find a crop by this date alone.
bool IsCropPlantedAt(const CCrop& crop, std::int32_t year, const std::string& season) {
    std::int32_t plantYear = 0;
    std::string plantSeason;
    crop.GetPlantDate(plantYear, plantSeason);
    return plantYear == year && plantSeason == season;
}

// Whether the crop's date span has a season of the year.
bool IsCropInYear(const CCrop& crop, std::int32_t year) {
    std::int32_t firstYear = 0, lastYear = 0;
    std::string firstSeason, lastSeason;
    crop.GetDateSpan(firstYear, firstSeason, lastYear, lastSeason);
    // The span touches the year when it starts no later than the year's Winter and ends no earlier
    // than its Spring. For example, a crop spanning Summer 2021 to Fall 2022 counts in both 2021
    // and 2022.
    return Globals::CompareDates(firstYear, firstSeason, Globals::kDateLessOrEqual, year, "Winter") &&
           Globals::CompareDates(lastYear, lastSeason, Globals::kDateGreaterOrEqual, year, "Spring");
}

}  // namespace

// m_Crops holds unique_ptrs, so every crop in the rotation is destroyed with it.
FieldRotation::~FieldRotation() = default;

// Lists the crops in m_Crops order as three vectors that run in parallel by index. On an empty
// rotation, count is 0 and the output vectors are left as they were. The vectors are built in
// locals and moved out only at the end, so a failing GetSummaryData leaves the outputs untouched.
void FieldRotation::GetCrops(std::vector<std::int32_t>& plantYears, std::vector<std::string>& plantSeasons,
                             std::vector<std::string>& cropNames, std::int32_t& count) const {
    try {
        count = static_cast<std::int32_t>(m_Crops.size());
        if (count == 0) return;
        std::vector<std::int32_t> years;
        std::vector<std::string> seasons, names;
        for (const auto& crop : m_Crops) {
            std::int32_t year = 0;
            std::string season, name;
            crop->GetSummaryData(year, season, name);
            years.push_back(year);
            seasons.push_back(std::move(season));
            names.push_back(std::move(name));
        }
        plantYears = std::move(years);
        plantSeasons = std::move(seasons);
        cropNames = std::move(names);
    } catch (...) {
        // Every method here sends a failure through Rethrow with its procedure name, a message and
        // name/value pairs of context, usually the field name.
        Rethrow("CField.GetCrops",
                "There was an unexpected error reading crops data for field " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

// The first crop in m_Crops decides the use for the field's whole acreage. An empty rotation
// reports "Other" with 0 acres.
void FieldRotation::GetAcreageUse(std::string& acreageUse, double& acres) const {
    try {
        if (m_Crops.empty()) {
            acreageUse = "Other";
            acres = 0;
            return;
        }
        acreageUse = m_Crops.front()->GetAcreageUse();
        // The acres are the field's total acres, not a figure for that crop.
        acres = Field().GetTotalAcres();
    } catch (...) {
        Rethrow("CField.GetAcreageUse",
                "There was an unexpected error while looking up acreage use totals for " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

// Totals acres by use over this field and the fields from ChildFields. For example, if this field
// reports Hay with 12 acres and one child reports Crop with 5, the result is hay 12, crop 5,
// pasture 0 and other 0.
void FieldRotation::GetAcreageSummary(double& cropAcres, double& hayAcres, double& pastureAcres,
                                      double& otherAcres) const {
    try {
        // The totals start at zero, so earlier values in the output arguments do not carry over.
        cropAcres = 0;
        hayAcres = 0;
        pastureAcres = 0;
        otherAcres = 0;
        const auto addField = [&](const CField& field) {
            std::string acreageUse;
            double acres = 0;
            field.GetAcreageUse(acreageUse, acres);
            if (acreageUse == "Crop") {
                cropAcres += acres;
            } else if (acreageUse == "Hay") {
                hayAcres += acres;
            } else if (acreageUse == "Pasture") {
                pastureAcres += acres;
            } else {
                // Any use other than Crop, Hay or Pasture, including "Other", goes to otherAcres.
                otherAcres += acres;
            }
        };
        addField(Field());
        // Each field from ChildFields is added once. The lambda itself does not go further down.
        for (const auto& child : Field().ChildFields()) addField(*child);
    } catch (...) {
        Rethrow("CField.GetAcreageSummary",
                "There was an unexpected error calulating the acreage summary for field " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

// Replaces the rotation with clones of the given crops, keeping their order, and makes this field
// the owner of each clone. The source vector is left as it was.
void FieldRotation::CopyCrops(const std::vector<std::unique_ptr<CCrop>>& crops) {
    try {
        // The old crops are dropped before cloning starts, so a Clone that throws leaves only the
        // clones made so far.
        m_Crops.clear();
        for (const auto& crop : crops) {
            m_Crops.push_back(crop->Clone());
            m_Crops.back()->SetOwner(&Field());
        }
    } catch (...) {
        Rethrow("CField.CopyCrops", "There was a problem copying crops");
    }
}

// Returns the plan's start date, or the first crop's plant date when that is earlier. For example,
// a plan starting Spring 2021 with a first crop planted Fall 2020 gives Fall 2020. Only the front
// crop is checked, relying on the plant-date order that InsertCrop keeps.
void FieldRotation::GetEffectiveStartDate(std::int32_t& year, std::string& season) const {
    try {
        const PlanSpan plan = SpanOf(Field().OwnerPlan("CField.GetEffectiveStartDate"));
        year = plan.firstYear;
        season = plan.firstSeason;
        if (m_Crops.empty()) return;
        std::int32_t plantYear = 0;
        std::string plantSeason;
        m_Crops.front()->GetPlantDate(plantYear, plantSeason);
        if (Globals::CompareDates(plantYear, plantSeason, Globals::kDateLess, plan.firstYear, plan.firstSeason)) {
            year = plantYear;
            season = plantSeason;
        }
    } catch (...) {
        Rethrow("CField.GetEffectiveStartDate",
                "Failed finding the effective start date in field " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

// Finds the crop planted exactly at the given date and returns its data with its lime
// recommendation. When no crop matches, a run-time error names the field and the date.
RotationCrop FieldRotation::GetCropInfo(std::int32_t plantYear, const std::string& plantSeason) const {
    try {
        for (const auto& crop : m_Crops) {
            if (!IsCropPlantedAt(*crop, plantYear, plantSeason)) continue;
            return {crop->GetData(), crop->GetLimeRec()};
        }
        g_logFile.RaiseRunTimeError("CField.GetCropInfo", "There is no crop in " + Field().GetFieldName() + " in " +
                                                              std::to_string(plantYear) + "-" + plantSeason);
    } catch (...) {
        Rethrow("CField.GetCropInfo", "There was an unexpected error while reading crop information",
                {"plantYear", plantYear, "plantSeason", plantSeason, "m_FieldName", Field().GetFieldName()});
    }
}

// Moves the first crop planted exactly at the date out of m_Crops and gives it to the caller. It
// returns nullptr and leaves the rotation unchanged when none matches. The removed crop's owner
// pointer is not reset.
std::unique_ptr<CCrop> FieldRotation::GetAndRemoveCropAtDate(std::int32_t year, const std::string& season) {
    try {
        for (auto it = m_Crops.begin(); it != m_Crops.end(); ++it) {
            if (!IsCropPlantedAt(**it, year, season)) continue;
            // The pointer is moved out before erase; erasing first would destroy the crop.
            std::unique_ptr<CCrop> crop = std::move(*it);
            m_Crops.erase(it);
            return crop;
        }
        return nullptr;
    } catch (...) {
        Rethrow("CField.GetAndRemoveCropAtDate",
                "There was an unexpected error while looking for a crop in " + Field().GetFieldName(),
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

// Checks every crop's whole span, not just its plant date.
bool FieldRotation::IsACropPresentAtDate(std::int32_t year, const std::string& season) const {
    try {
        for (const auto& crop : m_Crops) {
            if (IsCropPresent(*crop, year, season)) return true;
        }
        return false;
    } catch (...) {
        Rethrow("CField.IsACropPresentAtDate",
                "There was an unexpected error while checking crops in " + Field().GetFieldName(),
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

// Checks each season from the plant date up to the season before harvest for any crop present. For
// example, plant Spring 2022 and harvest Fall 2022 checks Spring and Summer 2022. A harvest in the
// plant season itself checks no season and returns true.
bool FieldRotation::IsTimePeriodOpenForCrop(std::int32_t plantYear, const std::string& plantSeason,
                                            std::int32_t harvestYear, const std::string& harvestSeason) const {
    try {
        std::int32_t lastYear = 0;
        std::string lastSeason;
        // lastSeason is one season before harvest, so the new crop's harvest season is not tested.
        Globals::AddSeasonsToDate(harvestYear, harvestSeason, -1, lastYear, lastSeason);
        std::int32_t year = plantYear;
        std::string season = plantSeason;
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
            if (IsACropPresentAtDate(year, season)) return false;
            NextSeason(year, season);
        }
        return true;
    } catch (...) {
        Rethrow("CField.IsTimePeriodOpenForCrop",
                "There was an unexpected error checking if a crop can fit the rotation in " + Field().GetFieldName(),
                {"plantYear", plantYear, "plantSeason", plantSeason, "harvestYear", harvestYear, "harvestSeason",
                 harvestSeason, "m_FieldName", Field().GetFieldName()});
    }
}

// Takes ownership of the crop and keeps m_Crops sorted by plant date. It inserts before the first
// crop planted later, so a crop with an equal date goes after the existing one, and when none is
// later it appends. It does no collision check; the Add and Modify paths check first. The plant
// date is declared outside the try so Rethrow can report it.
void FieldRotation::InsertCrop(std::unique_ptr<CCrop> crop) {
    std::int32_t plantYear = 0;
    std::string plantSeason;
    try {
        crop->GetPlantDate(plantYear, plantSeason);
        auto it = m_Crops.begin();
        for (; it != m_Crops.end(); ++it) {
            std::int32_t year = 0;
            std::string season;
            (*it)->GetPlantDate(year, season);
            if (Globals::Is1stDateLaterThan2ndDate(year, season, plantYear, plantSeason)) break;
        }
        crop->SetOwner(&Field());
        m_Crops.insert(it, std::move(crop));
    } catch (...) {
        Rethrow("CField.InsertCrop", "There was an unexpected error adding the crop to the field",
                {"plantYear", plantYear, "plantSeason", plantSeason, "m_FieldName", Field().GetFieldName()});
    }
}

// Removes the crop at the old plant date, then checks the new dates against the rest of the
// rotation. It clones the crop as a backup, applies the new data and lime recommendation, and
// reinserts the crop at its new sorted place. Because the crop is out of the rotation during the
// check, its old span cannot collide with its new one.
void FieldRotation::ModifyCrop(std::int32_t oldPlantYear, const std::string& oldPlantSeason, const RotationCrop& crop) {
    constexpr const char* kProc = "CField.ModifyCrop";
    const CropData& data = crop.data;
    try {
        std::unique_ptr<CCrop> modified = GetAndRemoveCropAtDate(oldPlantYear, oldPlantSeason);
        // With no crop at the old date, this fails before anything has changed.
        if (!modified) {
            g_logFile.RaiseRunTimeError(
                kProc, "There is no crop at " + oldPlantSeason + "-" + std::to_string(oldPlantYear) + " to modify.");
        }
        // The crop is out of the rotation now; every failure below puts it
        // back as it was.
        std::unique_ptr<CCrop> original;
        try {
            if (!IsTimePeriodOpenForCrop(data.plantYear, data.plantSeason, data.harvestYear, data.harvestSeason)) {
                g_logFile.RaiseRunTimeError(kProc,
                                            "The crop's new plant and harvest dates will collide with another "
                                            "crop in the field's rotation.");
            }
            // The backup is taken only once the dates are accepted. It lets the second step undo a
            // SetData or SetLimeRec that fails partway.
            original = modified->Clone();
        } catch (...) {
            // Puts the unchanged crop back in sorted order, then passes the error on to the outer
            // handler.
            InsertCrop(std::move(modified));
            throw;
        }
        try {
            modified->SetData(data);
            modified->SetLimeRec(crop.limeRec);
        } catch (...) {
            // Restores the backup clone; the partly changed crop is discarded.
            InsertCrop(std::move(original));
            throw;
        }
        InsertCrop(std::move(modified));
        // Balances are recomputed only after the crop is back in the rotation.
        Applications().CalcCropBalances();
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while adding the crop",
                {"oldPlantYear", oldPlantYear, "oldPlantSeason", oldPlantSeason, "cropName", data.cropName, "plantYear",
                 data.plantYear, "plantSeason", data.plantSeason, "harvestYear", data.harvestYear, "harvestSeason",
                 data.harvestSeason, "m_FieldName", Field().GetFieldName()});
    }
}

// Picks how to add the crop from its name and span. A crop with a maintenance crop is added as
// establishment plus yearly maintenance. A double crop is added as a first crop plus "Soybeans
// (DC)". A date delta of 4 or less adds a single crop, and anything longer is added as
// repetitions. "None" means the crop has no such partner. The maintenance test comes first, so it
// wins when both apply.
void FieldRotation::AddCrop(const RotationCrop& crop) {
    const CropData& data = crop.data;
    try {
        const std::string maintCrop = Globals::GetMaintCrop(data.cropName);
        const std::string doubleCrop = Globals::GetDoubleCrop(data.cropName);
        if (maintCrop != "None") {
            AddEstabAndMaintCrops(crop, maintCrop);
        } else if (doubleCrop != "None") {
            // The harvest date follows from the plan and the two crops.
            RotationCrop first = crop;
            // The first crop takes the name from GetDoubleCrop, not the requested name. Its
            // harvest date is replaced in AddDoubleCrops.
            first.data.cropName = doubleCrop;
            AddDoubleCrops(first, "Soybeans (DC)");
        } else if (Globals::CalcDateDelta(data.harvestYear, data.harvestSeason, data.plantYear, data.plantSeason) <=
                   4) {
            AddSingleCrop(crop);
        } else {
            AddRepeatedCrop(crop);
        }
    } catch (...) {
        Rethrow("CField.AddCrop", "There was a problem adding a crop to the field",
                {"cropName", data.cropName, "plantYear", data.plantYear, "plantSeason", data.plantSeason, "harvestYear",
                 data.harvestYear, "harvestSeason", data.harvestSeason, "m_FieldName", Field().GetFieldName()});
    }
}

// Refuses a crop that would overlap another, builds a new CCrop from the data and lime
// recommendation, inserts it in date order and recomputes balances. Callers that add several crops
// recompute once per crop.
void FieldRotation::AddSingleCrop(const RotationCrop& crop) {
    const CropData& data = crop.data;
    try {
        if (!IsTimePeriodOpenForCrop(data.plantYear, data.plantSeason, data.harvestYear, data.harvestSeason)) {
            g_logFile.RaiseRunTimeError("CField.AddSingleCrop",
                                        "This crop would collide with another crop already defined in the field's "
                                        "rotation.");
        }
        auto added = std::make_unique<CCrop>();
        added->SetData(data);
        added->SetLimeRec(crop.limeRec);
        InsertCrop(std::move(added));
        Applications().CalcCropBalances();
    } catch (...) {
        Rethrow("CField.AddSingleCrop",
                "There was an unexpected error while adding a crop to field " + Field().GetFieldName(),
                {"cropName", data.cropName, "plantYear", data.plantYear, "plantSeason", data.plantSeason, "harvestYear",
                 data.harvestYear, "harvestSeason", data.harvestSeason, "m_FieldName", Field().GetFieldName()});
    }
}

// Adds an establishment crop, then yearly maintenance crops. For example, with a plan ending Fall
// 2025, planting Fall 2022 and harvest Fall 2024 gives establishment Fall 2022 to Spring 2023,
// maintenance Spring 2023 to Spring 2024, then Spring 2024 to Fall 2024. The loop then stops
// because Fall 2024 is not before the harvest.
void FieldRotation::AddEstabAndMaintCrops(const RotationCrop& crop, const std::string& maintCropName) {
    const CropData& data = crop.data;
    try {
        const PlanSpan plan = SpanOf(Field().OwnerPlan("CField.AddEstabAndMaintCrops"));
        // The establishment crop ends at the next Spring.
        RotationCrop estab = crop;
        // The establishment harvest is the earliest of next Spring, the requested harvest and the
        // plan's last date. It keeps the caller's yield and needs.
        Globals::GetMinOfThreeDates(data.plantYear + 1, "Spring", data.harvestYear, data.harvestSeason, plan.lastYear,
                                    plan.lastSeason, estab.data.harvestYear, estab.data.harvestSeason);
        // A collision in any AddSingleCrop call ends the method. Crops added before the failure
        // stay in the rotation.
        AddSingleCrop(estab);
        // Then one maintenance crop a year, Spring to Spring, until the
        // harvest or the end of the plan.
        std::int32_t year = estab.data.harvestYear;
        std::string season = estab.data.harvestSeason;
        // Stops at the plan's last date or the requested harvest, whichever comes first.
        while (Globals::CompareDates(year, season, Globals::kDateLess, plan.lastYear, plan.lastSeason) &&
               Globals::CompareDates(year, season, Globals::kDateLess, data.harvestYear, data.harvestSeason)) {
            RotationCrop maint = crop;
            maint.data.cropName = maintCropName;
            maint.data.plantYear = year;
            maint.data.plantSeason = season;
            Globals::GetMinOfThreeDates(year + 1, "Spring", data.harvestYear, data.harvestSeason, plan.lastYear,
                                        plan.lastSeason, maint.data.harvestYear, maint.data.harvestSeason);
            // The maintenance crop's own yield and needs, with the soil tests
            // in force when it starts.
            CalcCropYieldAndNeedsAtDate(maintCropName, data.tillage, year, season, maint.data.yieldPerAcre,
                                        maint.data.nReq, maint.data.pReq, maint.data.kReq);
            AddSingleCrop(maint);
            // The next maintenance crop starts where this one ends, so the spans chain without
            // gaps.
            year = maint.data.harvestYear;
            season = maint.data.harvestSeason;
        }
    } catch (...) {
        Rethrow("CField.AddEstabAndMaintCrops", "There was a problem adding establishment and maintenance crops",
                {"cropName", data.cropName, "maintCropName", maintCropName, "plantYear", data.plantYear, "plantSeason",
                 data.plantSeason, "harvestYear", data.harvestYear, "harvestSeason", data.harvestSeason, "m_FieldName",
                 Field().GetFieldName()});
    }
}

// The first crop runs from its plant date to the date GetNextSummerOrLastDate gives. When that
// ends before the plan's last date, the second crop follows it for one season. For example, a
// first crop ending Summer 2023 is followed by a second crop from Summer 2023 to Fall 2023.
void FieldRotation::AddDoubleCrops(const RotationCrop& firstCrop, const std::string& secondCropName) {
    constexpr const char* kProc = "CField.AddDoubleCrops";
    const CropData& data = firstCrop.data;
    try {
        const CPlan& plan = Field().OwnerPlan(kProc);
        std::int32_t lastYear = 0;
        std::string lastSeason;
        plan.GetLastDate(lastYear, lastSeason);
        RotationCrop first = firstCrop;
        plan.GetNextSummerOrLastDate(data.plantYear, data.plantSeason, first.data.harvestYear,
                                     first.data.harvestSeason);
        AddSingleCrop(first);
        // When the first crop runs to the plan's end, there is no room for a second crop.
        if (Globals::CompareDates(first.data.harvestYear, first.data.harvestSeason, Globals::kDateLess, lastYear,
                                  lastSeason)) {
            // The second crop follows the first for one season.
            RotationCrop second = firstCrop;
            second.data.cropName = secondCropName;
            second.data.plantYear = first.data.harvestYear;
            second.data.plantSeason = first.data.harvestSeason;
            Globals::AddSeasonsToDate(first.data.harvestYear, first.data.harvestSeason, 1, second.data.harvestYear,
                                      second.data.harvestSeason);
            // The second crop gets its own legume percent and its own yield and needs at its plant
            // date. Tillage and lime recommendation are copied from the first crop's request.
            second.data.pctLegume = Values::GetLegumePct(secondCropName);
            CalcCropYieldAndNeedsAtDate(secondCropName, data.tillage, first.data.harvestYear, first.data.harvestSeason,
                                        second.data.yieldPerAcre, second.data.nReq, second.data.pReq, second.data.kReq);
            AddSingleCrop(second);
        }
    } catch (...) {
        Rethrow(kProc,
                "There was a problem adding the double crop " + data.cropName + "-" + secondCropName + " to field " +
                    Field().GetFieldName(),
                {"firstCropName", data.cropName, "secondCropName", secondCropName, "plantYear", data.plantYear,
                 "plantSeason", data.plantSeason, "m_FieldName", Field().GetFieldName()});
    }
}

// Splits a long span into back-to-back repetitions. Each repetition lasts the number of seasons
// GetNumSeasons gives for the season it starts in, and they continue while a start date is not
// after the harvest. For example, 4 seasons from Spring 2022 with harvest Winter 2023 gives Spring
// 2022 to Spring 2023 and Spring 2023 to Spring 2024, so the last repetition can end after the
// requested harvest.
void FieldRotation::AddRepeatedCrop(const RotationCrop& crop) {
    constexpr const char* kProc = "CField.AddRepeatedCrop";
    const CropData& data = crop.data;
    // The message is built once and used by both the crop check and the season check.
    const std::string notMultiYear = data.cropName + " is not a valid choice as a multi-year crop";
    try {
        if (!Values::IsRepeatableCrop(data.cropName)) g_logFile.RaiseRunTimeError(kProc, notMultiYear);
        std::int32_t year = data.plantYear;
        std::string season = data.plantSeason;
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, data.harvestYear, data.harvestSeason)) {
            // A season in which the crop is not planted would repeat it
            // without end.
            const std::int32_t numSeasons = Values::GetNumSeasons(data.cropName, season);
            if (numSeasons <= 0) g_logFile.RaiseRunTimeError(kProc, notMultiYear);
            RotationCrop repetition = crop;
            repetition.data.plantYear = year;
            repetition.data.plantSeason = season;
            Globals::AddSeasonsToDate(year, season, numSeasons, repetition.data.harvestYear,
                                      repetition.data.harvestSeason);
            AddSingleCrop(repetition);
            // The next repetition starts at this one's harvest date.
            year = repetition.data.harvestYear;
            season = repetition.data.harvestSeason;
        }
    } catch (...) {
        Rethrow(kProc, "There was a problem adding crop " + data.cropName,
                {"cropName", data.cropName, "plantYear", data.plantYear, "plantSeason", data.plantSeason, "harvestYear",
                 data.harvestYear, "harvestSeason", data.harvestSeason, "m_FieldName", Field().GetFieldName()});
    }
}

// Removes the crop planted exactly at the date, then removes the applications made on it. Balances
// are not recomputed here.
void FieldRotation::RemoveCrop(std::int32_t plantYear, const std::string& plantSeason) {
    constexpr const char* kProc = "CField.RemoveCrop";
    try {
        std::unique_ptr<CCrop> crop = GetAndRemoveCropAtDate(plantYear, plantSeason);
        if (!crop) {
            g_logFile.RaiseRunTimeError(
                kProc, "There is no crop planted " + std::to_string(plantYear) + "-" + plantSeason + " to remove.");
        }
        // The crop is still alive here. It is freed when the unique_ptr leaves scope, after its
        // applications are gone.
        Applications().RemoveAllAppsOnCrop(*crop);
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while removing the crop",
                {"plantYear", plantYear, "plantSeason", plantSeason, "m_FieldName", Field().GetFieldName()});
    }
}

// Returns the first crop in m_Crops order whose span holds the date, or nullptr when none does.
// The pointer does not own the crop and is valid only while the crop stays in the rotation.
CCrop* FieldRotation::GetCropAtDate(std::int32_t year, const std::string& season) const {
    try {
        for (const auto& crop : m_Crops) {
            if (IsCropPresent(*crop, year, season)) return crop.get();
        }
        return nullptr;
    } catch (...) {
        Rethrow("CField.GetCropAtDate",
                "There was an unexpected problem finding the crop at " + season + " " + std::to_string(year),
                {"year", year, "season", season, "m_FieldName", Field().GetFieldName()});
    }
}

// Compares the name exactly. A date with no crop gives false.
bool FieldRotation::IsCropPresentAtDate(std::int32_t year, const std::string& season,
                                        const std::string& cropName) const {
    try {
        const CCrop* crop = GetCropAtDate(year, season);
        return crop != nullptr && crop->GetCropName() == cropName;
    } catch (...) {
        Rethrow("CField.IsCropPresentAtDate", "Failed determining if a crop is present in the field at a given date",
                {"year", year, "season", season, "cropName", cropName, "m_FieldName", Field().GetFieldName()});
    }
}

// Matches on the plant year only, whatever the season. Crops that merely span the year come from
// GetCropsInYear instead. The output vector is replaced whole.
void FieldRotation::GetCropsPlantedInYear(std::int32_t year, std::vector<CCrop*>& crops) const {
    try {
        std::vector<CCrop*> planted;
        for (const auto& crop : m_Crops) {
            std::int32_t plantYear = 0;
            std::string plantSeason;
            crop->GetPlantDate(plantYear, plantSeason);
            if (plantYear == year) planted.push_back(crop.get());
        }
        crops = std::move(planted);
    } catch (...) {
        Rethrow("CField.GetCropsPlantedInYear",
                "There was a problem getting crops in " + Field().GetFieldName() + " planted " + std::to_string(year),
                {"year", year, "m_FieldName", Field().GetFieldName()});
    }
}

// True for a crop of that exact name planted in the year, in any season.
bool FieldRotation::IsCropPlantedInYear(const std::string& cropName, std::int32_t year) const {
    try {
        for (const auto& crop : m_Crops) {
            std::int32_t plantYear = 0;
            std::string plantSeason;
            crop->GetPlantDate(plantYear, plantSeason);
            if (plantYear == year && crop->GetCropName() == cropName) return true;
        }
        return false;
    } catch (...) {
        Rethrow("CField.IsCropPlantedInYear",
                "There was a problem checking if " + cropName + "is planted in field " + Field().GetFieldName() +
                    " in " + std::to_string(year),
                {"cropName", cropName, "year", year, "m_FieldName", Field().GetFieldName()});
    }
}

// Returns the last season of the plan that some crop's span reaches, or the plan's start when none
// does. For example, with a plan from Spring 2021 to Fall 2024 and a crop from Fall 2023 to Summer
// 2025, the result is Fall 2024.
void FieldRotation::GetLastDateWithCrop(std::int32_t& year, std::string& season) const {
    try {
        const PlanSpan plan = SpanOf(Field().OwnerPlan("CField.GetLastDateWithCrop"));
        year = plan.firstYear;
        season = plan.firstSeason;
        // The last season of the plan that some crop's span holds.
        const std::int32_t first = Globals::ConvertYearAndSeasonToNumSeasons(plan.firstYear, plan.firstSeason);
        const std::int32_t last = Globals::ConvertYearAndSeasonToNumSeasons(plan.lastYear, plan.lastSeason);
        std::optional<std::int32_t> latest;
        for (const auto& crop : m_Crops) {
            std::int32_t firstYear = 0, lastYear = 0;
            std::string firstSeason, lastSeason;
            crop->GetDateSpan(firstYear, firstSeason, lastYear, lastSeason);
            // Each crop's end is clipped to the plan's last season.
            const std::int32_t end = std::min(Globals::ConvertYearAndSeasonToNumSeasons(lastYear, lastSeason), last);
            // Skips a crop that ends before the plan starts, and a crop whose clipped end falls
            // before its own start, which means it starts after the plan ends.
            if (end < first || end < Globals::ConvertYearAndSeasonToNumSeasons(firstYear, firstSeason)) continue;
            if (!latest || end > *latest) latest = end;
        }
        if (latest) Globals::ConvertNumSeasonsToYearAndSeason(*latest, year, season);
    } catch (...) {
        Rethrow("CField.GetLastDateWithCrop",
                "Failed determining the last date with a crop in field " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

// Collects the names of user-defined crops through AddStringToArrayIfNeeded. count is the size of
// the collected list.
void FieldRotation::GetSpecialtyCropsUsed(std::vector<std::string>& cropNames, std::int32_t& count) const {
    try {
        std::vector<std::string> names;
        for (const auto& crop : m_Crops) {
            if (crop->IsUserDefined()) Globals::AddStringToArrayIfNeeded(crop->GetCropName(), names);
        }
        count = static_cast<std::int32_t>(names.size());
        cropNames = std::move(names);
    } catch (...) {
        Rethrow("CField.GetSpecialtyCropsUsed", "", {"m_FieldName", Field().GetFieldName()});
    }
}

// Appends each crop's group to the caller's list through AddStringToArray, working on a copy so
// that groups is left unchanged on failure. count is the size of the whole list, including the
// entries given. curCropGroup sits outside the try so Rethrow can report the group being handled.
void FieldRotation::AddCropGroupsPlantedToList(std::vector<std::string>& groups, std::int32_t& count) const {
    std::string curCropGroup;
    try {
        std::vector<std::string> list = groups;
        for (const auto& crop : m_Crops) {
            curCropGroup = crop->GetCropGroup();
            Globals::AddStringToArray(curCropGroup, list);
        }
        count = static_cast<std::int32_t>(list.size());
        groups = std::move(list);
    } catch (...) {
        Rethrow("CField.AddCropGroupsPlantedToList",
                "There was a problem getting crop groups planted in " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName(), "curCropGroup", curCropGroup});
    }
}

// Builds one entry per season from the first date to the last date inclusive. Each entry holds a
// season-year label, the crop present or empty strings when there is none, and the application and
// commercial clues. A first date after the last gives an empty history.
std::vector<CropHistoryEntry> FieldRotation::BuildCropHistory(std::int32_t firstYear, const std::string& firstSeason,
                                                              std::int32_t lastYear,
                                                              const std::string& lastSeason) const {
    try {
        std::vector<CropHistoryEntry> history;
        std::int32_t year = firstYear;
        std::string season = firstSeason;
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
            CropHistoryEntry entry;
            entry.label = Globals::ConvertSeasonToAbbrev(season) + "-" + std::to_string(year);
            const CCrop* crop = GetCropAtDate(year, season);
            entry.season.cropName = crop ? crop->GetCropName() : "";
            entry.season.balanceText = crop ? crop->GetBalanceText() : "";
            Applications().GetAppClue(year, season, entry.season.appClue);
            Applications().GetCommercialClue(year, season, entry.season.comClue);
            history.push_back(std::move(entry));
            NextSeason(year, season);
        }
        return history;
    } catch (...) {
        Rethrow("CField.BuildCropHistory",
                "There was an unexpected problem looking up the crop history for field " + Field().GetFieldName(),
                {"firstYear", firstYear, "firstSeason", firstSeason, "lastYear", lastYear, "lastSeason", lastSeason,
                 "m_FieldName", Field().GetFieldName()});
    }
}

// Each copy is a new CCrop given only the crop's data; its lime recommendation is not copied. The
// caller owns the copies.
std::vector<std::unique_ptr<CCrop>> FieldRotation::GetCopyOfRotation() const {
    try {
        std::vector<std::unique_ptr<CCrop>> copies;
        for (const auto& crop : m_Crops) {
            auto copy = std::make_unique<CCrop>();
            copy->SetData(crop->GetData());
            // A working copy of this field's rotation, for its editor.
            copy->SetOwner(&Field());
            copies.push_back(std::move(copy));
        }
        return copies;
    } catch (...) {
        Rethrow("CField.GetCopyOfRotation",
                "There was a problem making a copy of field " + Field().GetFieldName() + "'s rotation",
                {"m_FieldName", Field().GetFieldName()});
    }
}

// Takes the crops out of the vector, leaving it empty, and keeps their order as given. It then
// sets this field as their owner, fills missing lime recommendations, recomputes yield and needs
// for crops that are not user-defined, and recomputes balances. A null pointer raises an error
// before the rotation changes.
void FieldRotation::ReplaceRotation(std::vector<std::unique_ptr<CCrop>>* crops) {
    constexpr const char* kProc = "CField.ReplaceRotation";
    try {
        if (crops == nullptr) {
            g_logFile.RaiseRunTimeError(kProc, "Cannot replace a field's rotation with an undefined crop list.");
        }
        // The old crops are destroyed here.
        m_Crops = std::move(*crops);
        // A moved-from vector is valid but unspecified, so it is cleared explicitly.
        crops->clear();
        for (const auto& crop : m_Crops) crop->SetOwner(&Field());
        // The new crops come without lime recommendations: they get this
        // field's, and its yields and needs; user-defined crops keep their
        // yields and needs.
        FillMissingLimeRecs();
        for (const auto& crop : m_Crops) {
            if (crop->IsUserDefined()) continue;
            std::int32_t plantYear = 0;
            std::string plantSeason;
            crop->GetPlantDate(plantYear, plantSeason);
            double yield = 0, nReq = 0, pReq = 0, kReq = 0;
            CalcCropYieldAndNeedsAtDate(crop->GetCropName(), crop->GetTillage(), plantYear, plantSeason, yield, nReq,
                                        pReq, kReq);
            crop->SetYieldAndNeeds(yield, nReq, pReq, kReq);
        }
        Applications().CalcCropBalances();
    } catch (...) {
        Rethrow(kProc, "There was a problem replacing field " + Field().GetFieldName() + "'s crops",
                {"m_FieldName", Field().GetFieldName()});
    }
}

void FieldRotation::FillMissingLimeRecs() {
    try {
        for (const auto& crop : m_Crops) {
            // A lime recommendation of 0 counts as missing. Any other value is kept.
            if (crop->GetLimeRec() != 0) continue;
            std::int32_t plantYear = 0;
            std::string plantSeason;
            crop->GetPlantDate(plantYear, plantSeason);
            double limeRec = 0;
            Applications().CalcLimeRecommendation(crop->GetCropName(), plantYear, plantSeason, limeRec);
            crop->SetLimeRec(limeRec);
        }
    } catch (...) {
        Rethrow("CField.FillMissingLimeRecs",
                "There was a problem calculating the lime recommendations of field " + Field().GetFieldName(),
                {"m_FieldName", Field().GetFieldName()});
    }
}

// Collects every crop whose span touches a season of the year, without clipping to the plan.
// GetCropsPresentInYear also skips crops lying wholly outside the plan.
void FieldRotation::GetCropsInYear(std::int32_t year, std::vector<CCrop*>& crops) const {
    try {
        std::vector<CCrop*> inYear;
        for (const auto& crop : m_Crops) {
            if (IsCropInYear(*crop, year)) inYear.push_back(crop.get());
        }
        crops = std::move(inYear);
    } catch (...) {
        Rethrow("CField.GetCropsInYear", "Failed getting crops in year",
                {"year", year, "m_FieldName", Field().GetFieldName()});
    }
}

void FieldRotation::GetCropsPresentInYear(std::int32_t year, std::vector<CCrop*>& crops) const {
    try {
        // A one-year range yields exactly one inner vector, so front() always exists.
        crops = std::move(CropsPresentByYear(year, year).front());
    } catch (...) {
        Rethrow("CField.GetCropsPresentInYear",
                "There was a problem finding crops present in field " + Field().GetFieldName() + " in " +
                    std::to_string(year),
                {"year", year, "m_FieldName", Field().GetFieldName()});
    }
}

// Returns one list per year, with index i for year firstYear + i. Each list holds the crops that
// overlap the plan and share a season with that year. For example, a crop from Fall 2022 to Spring
// 2023 over the years 2022 to 2024 is listed for 2022 and 2023. When lastYear is before firstYear,
// the result is empty. This method has no try, so its errors reach the caller without Rethrow.
std::vector<std::vector<CCrop*>> FieldRotation::CropsPresentByYear(std::int32_t firstYear,
                                                                   std::int32_t lastYear) const {
    const PlanSpan plan = SpanOf(Field().OwnerPlan("CField.CropsPresentByYear"));
    const std::int32_t planFirst = Globals::ConvertYearAndSeasonToNumSeasons(plan.firstYear, plan.firstSeason);
    const std::int32_t planLast = Globals::ConvertYearAndSeasonToNumSeasons(plan.lastYear, plan.lastSeason);
    std::vector<std::vector<CCrop*>> byYear(static_cast<std::size_t>(std::max(lastYear - firstYear + 1, 0)));
    std::vector<std::pair<std::int32_t, std::int32_t>> seasonsOfYear;
    for (std::int32_t year = firstYear; year <= lastYear; ++year) {
        // Spring and Winter are taken as a year's first and last seasons, giving the year's range
        // of season numbers.
        seasonsOfYear.emplace_back(Globals::ConvertYearAndSeasonToNumSeasons(year, "Spring"),
                                   Globals::ConvertYearAndSeasonToNumSeasons(year, "Winter"));
    }
    for (const auto& crop : m_Crops) {
        std::int32_t cropFirstYear = 0, cropLastYear = 0;
        std::string cropFirstSeason, cropLastSeason;
        crop->GetDateSpan(cropFirstYear, cropFirstSeason, cropLastYear, cropLastSeason);
        const std::int32_t first = Globals::ConvertYearAndSeasonToNumSeasons(cropFirstYear, cropFirstSeason);
        const std::int32_t last = Globals::ConvertYearAndSeasonToNumSeasons(cropLastYear, cropLastSeason);
        // Skips crops lying wholly outside the plan.
        if (first > planLast || last < planFirst) continue;
        for (std::size_t i = 0; i < byYear.size(); ++i) {
            // A season of the year lies in the crop's span.
            if (first <= seasonsOfYear[i].second && last >= seasonsOfYear[i].first) byYear[i].push_back(crop.get());
        }
    }
    return byYear;
}

// Returns false for a year outside the plan's start and stop years without looking at the crops.
// Otherwise it is true when any crop's span touches the year.
bool FieldRotation::CropsPresentInYear(std::int32_t year) const {
    try {
        std::int32_t firstYear = 0, lastYear = 0;
        Field().OwnerPlan("CField.CropsPresentInYear").GetStartAndStopYears(firstYear, lastYear);
        if (year < firstYear || year > lastYear) return false;
        std::vector<CCrop*> crops;
        GetCropsInYear(year, crops);
        return !crops.empty();
    } catch (...) {
        Rethrow("CField.CropsPresentInYear", "Failed determining if there are crops present in a year",
                {"year", year, "m_FieldName", Field().GetFieldName()});
    }
}
