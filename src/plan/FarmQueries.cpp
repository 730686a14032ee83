/*
 * Answers farm-wide questions by walking the farm's manure storages, fields or tracts and
 * combining what each one reports: livestock and animal counts, acreage by use, counties,
 * watershed codes, crops at a date, and manure produced, purchased, sold, applied and left over.
 * Integer counts are summed in 64 bits and checked against the 32-bit range, while manure and
 * biosolid amounts pass through FiniteResult at every step of a sum.
 * CalcLiquidAndSolidManureBalance combines the produced totals with the used totals, and the used
 * totals average each season's applications over the seasons from the plan's start to the last
 * date with a crop. Each CFarm method here catches any exception and passes it to Rethrow with its
 * procedure name.
 */
#include "Farm.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/SharedState.h"
#include "plan/FieldsByTract.h"
#include "plan/Plan.h"
#include "sources/FiniteResult.h"

#include <limits>

namespace {

// Widening to 64 bits lets the sum be range-checked before narrowing; for example 2,147,483,000
// plus 1,000 gives 2,147,484,000, above the int32 maximum of 2,147,483,647, so it raises kOverflow
// naming source. Negative amounts are checked against the minimum the same way.
void AddToTotal(std::int32_t& total, std::int32_t amount, const char* source) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + amount;
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max()) {
        RaiseRuntimeFailure(ErrorNumber::kOverflow, source);
    }
    total = static_cast<std::int32_t>(sum);
}

// Adds the acres to the total of the acreage use.
void AddAcres(const std::string& acreageUse, double acres, double& cropAcres, double& hayAcres, double& pastureAcres,
              double& otherAcres) {
    // The comparisons are exact and case-sensitive, so any other use, including an empty string or
    // "crop", lands in otherAcres.
    if (acreageUse == "Crop") {
        cropAcres += acres;
    } else if (acreageUse == "Hay") {
        hayAcres += acres;
    } else if (acreageUse == "Pasture") {
        pastureAcres += acres;
    } else {
        otherAcres += acres;
    }
}

}  // namespace

void CFarm::GetLivestockSummary(std::int32_t& beef, std::int32_t& dairy, std::int32_t& poultry, std::int32_t& swine,
                                std::int32_t& other) const {
    constexpr const char* kProc = "CFarm.GetLivestockSummary";
    try {
        // Index order is beef, dairy, poultry, swine, other, matching the argument order of the
        // storage's GetLivestockSummary and the outputs below.
        std::int32_t totals[5] = {0, 0, 0, 0, 0};
        for (const auto& storage : m_manureStorages) {
            // Reset for every storage, so a storage that leaves an output untouched adds zero
            // rather than the previous storage's count.
            std::int32_t counts[5] = {0, 0, 0, 0, 0};
            storage->GetLivestockSummary(counts[0], counts[1], counts[2], counts[3], counts[4]);
            for (int i = 0; i < 5; ++i) AddToTotal(totals[i], counts[i], kProc);
        }
        // The outputs are written only after all storages have been summed without error.
        beef = totals[0];
        dairy = totals[1];
        poultry = totals[2];
        swine = totals[3];
        other = totals[4];
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error while calculating the farm's confined livestock totals");
    }
}

void CFarm::GetConfinedAnimalSummary(std::vector<std::string>& animals, std::vector<std::int32_t>& numbers,
                                     std::int32_t& count) const {
    try {
        std::vector<std::string> names;
        std::vector<std::int32_t> totals;
        for (const auto& storage : m_manureStorages) {
            std::vector<std::string> storageAnimals;
            std::vector<std::int32_t> storageNumbers;
            std::int32_t storageCount = 0;
            // Each storage reports parallel lists of animal names and head counts;
            // IncrementItemCount merges them by name into names and totals.
            storage->GetConfinedAnimals(storageAnimals, storageNumbers, storageCount);
            // storageCount, not the vectors' sizes, bounds the loop, so the storage must fill at
            // least that many entries in both vectors.
            for (std::size_t i = 0; i < static_cast<std::size_t>(storageCount); ++i) {
                Globals::IncrementItemCount(storageAnimals[i], storageNumbers[i], names, totals);
            }
        }
        // Unlike GetManureNames, the outputs are always replaced, and are empty when no storage
        // reports animals.
        count = static_cast<std::int32_t>(names.size());
        animals = std::move(names);
        numbers = std::move(totals);
    } catch (...) {
        Rethrow("CFarm.GetConfinedAnimalSummary", "There was a problem calculating the farm's confined animal summary");
    }
}

void CFarm::GetAcreageSummary(double& cropAcres, double& hayAcres, double& pastureAcres, double& otherAcres) const {
    try {
        double sums[4] = {0, 0, 0, 0};
        for (const auto& field : m_fields) {
            double crop = 0, hay = 0, pasture = 0, other = 0;
            // Each field fills its own four sums, which are then added into the farm totals in the
            // order crop, hay, pasture, other.
            field->GetAcreageSummary(crop, hay, pasture, other);
            sums[0] += crop;
            sums[1] += hay;
            sums[2] += pasture;
            sums[3] += other;
        }
        cropAcres = sums[0];
        hayAcres = sums[1];
        pastureAcres = sums[2];
        otherAcres = sums[3];
    } catch (...) {
        Rethrow("CFarm.GetAcreageSummary",
                "There was an unexpected error while calculating the acreage usage summary "
                "for the farm");
    }
}

namespace {

// Each field counts once with its own acres: a child field's own use only,
// since its parent's summary would count it again, and in the parent's tract.
void SumAcreageUse(const std::vector<CField*>& fields, double& cropAcres, double& hayAcres, double& pastureAcres,
                   double& otherAcres) {
    double crop = 0, hay = 0, pasture = 0, other = 0;
    for (const CField* field : fields) {
        std::string acreageUse;
        double acres = 0;
        // Each field reports a single use with its acres; for example fields reporting Crop 40,
        // Hay 10 and Crop 5 give 45 crop acres, 10 hay acres and nothing else.
        field->GetAcreageUse(acreageUse, acres);
        AddAcres(acreageUse, acres, crop, hay, pasture, other);
    }
    cropAcres = crop;
    hayAcres = hay;
    pastureAcres = pasture;
    otherAcres = other;
}

}  // namespace

void CFarm::GetAcreageSummaryForTract(const std::string& tractName, double& cropAcres, double& hayAcres,
                                      double& pastureAcres, double& otherAcres) const {
    try {
        // The tract's fields come from GetAllFieldsInTract; an unknown tract with no fields yields
        // four zeros.
        SumAcreageUse(GetAllFieldsInTract(tractName), cropAcres, hayAcres, pastureAcres, otherAcres);
    } catch (...) {
        Rethrow("CFarm.GetAcreageSummaryForTract",
                "There was a problem calcuating the acreage use summary for tract " + tractName,
                {"tractName", tractName});
    }
}

void CFarm::GetAcreageSummaryForTract(const CFieldsByTract& fieldsByTract, const std::string& tractName,
                                      double& cropAcres, double& hayAcres, double& pastureAcres,
                                      double& otherAcres) const {
    try {
        // The same sum as the other overload, but the tract's fields come from an already built
        // CFieldsByTract.
        SumAcreageUse(fieldsByTract.InTract(tractName), cropAcres, hayAcres, pastureAcres, otherAcres);
    } catch (...) {
        Rethrow("CFarm.GetAcreageSummaryForTract",
                "There was a problem calcuating the acreage use summary for tract " + tractName,
                {"tractName", tractName});
    }
}

void CFarm::GetCounties(std::vector<std::string>& counties, std::int32_t& count) const {
    try {
        std::vector<std::string> names;
        for (const auto& field : m_fields) {
            std::vector<std::string> fieldCounties;
            std::int32_t fieldCount = 0;
            field->GetCounties(fieldCounties, fieldCount);
            for (std::size_t i = 0; i < static_cast<std::size_t>(fieldCount); ++i) {
                // Every field's county list is merged into one farm list through AddStringToArray,
                // bounded by the count the field reports.
                Globals::AddStringToArray(fieldCounties[i], names);
            }
        }
        count = static_cast<std::int32_t>(names.size());
        // As with the manure names, counties is replaced only when the farm yields at least one
        // county.
        if (count > 0) counties = std::move(names);
    } catch (...) {
        Rethrow("CFarm.GetCounties", "There was an unexpected error while reading the counties in the farm");
    }
}

void CFarm::GetWatershedCodes(std::vector<std::string>& codes, std::int32_t& count) const {
    try {
        std::vector<std::string> result;
        // Codes come from the tracts, not the fields, merged through AddStringToArray; codes is
        // left untouched when there are none.
        for (const auto& tract : m_tracts) Globals::AddStringToArray(tract->GetWatershedCode(), result);
        count = static_cast<std::int32_t>(result.size());
        if (count > 0) codes = std::move(result);
    } catch (...) {
        Rethrow("CFarm.GetWatershedCodes", "There was an unexpected error while listing watershed codes for the farm");
    }
}

std::vector<FieldCropAtDate> CFarm::GetCropsAtDate(std::int32_t year, const std::string& season) const {
    try {
        std::vector<FieldCropAtDate> crops;
        // One entry per field in field order, including fields with no crop at that date.
        for (const auto& field : m_fields) {
            FieldCropAtDate entry;
            entry.fieldName = field->GetFieldName();
            entry.usableAcres = field->GetUsableAcres();
            entry.tractName = field->GetTractName();
            const CCrop* crop = field->GetCropAtDate(year, season);
            // A field without a crop at the date shows "N/A" and an empty balance text.
            entry.season.cropName = crop != nullptr ? crop->GetCropName() : "N/A";
            entry.season.balanceText = crop != nullptr ? crop->GetBalanceText() : "";
            // The field writes its application and commercial clues straight into the entry.
            field->GetAppClue(year, season, entry.season.appClue);
            field->GetCommercialClue(year, season, entry.season.comClue);
            crops.push_back(std::move(entry));
        }
        return crops;
    } catch (...) {
        Rethrow("CFarm.GetCropsAtDate",
                "There was a problem looking up the crops in the farm in " + season + "-" + std::to_string(year),
                {"year", year, "season", season});
    }
}

void CFarm::GetSpecialtyCropsUsed(std::vector<std::string>& cropNames, std::int32_t& count) const {
    try {
        std::vector<std::string> names;
        for (const auto& field : m_fields) {
            std::vector<std::string> fieldCrops;
            std::int32_t fieldCount = 0;
            field->GetSpecialtyCropsUsed(fieldCrops, fieldCount);
            for (std::size_t i = 0; i < static_cast<std::size_t>(fieldCount); ++i) {
                Globals::AddStringToArray(fieldCrops[i], names);
            }
        }
        count = static_cast<std::int32_t>(names.size());
        // Same pattern as GetCounties: cropNames is replaced only when at least one specialty crop
        // is found.
        if (count > 0) cropNames = std::move(names);
    } catch (...) {
        Rethrow("CFarm.GetSpecialtyCropsUsed", "");
    }
}

void CFarm::GetCropGroupsPlanted(std::vector<std::string>& groups, std::int32_t& count) const {
    try {
        std::vector<std::string> list;
        std::int32_t listCount = 0;
        // Every field appends to the same list and count, so the farm list accumulates across
        // fields and listCount, not a size taken here, becomes the result.
        for (const auto& field : m_fields) field->AddCropGroupsPlantedToList(list, listCount);
        count = listCount;
        // groups is always replaced, even when no field adds a group.
        groups = std::move(list);
    } catch (...) {
        Rethrow("CFarm.GetCropGroupsPlanted", "There was a problem getting the crop groups used in the farm");
    }
}

void CFarm::CalcLiquidAndSolidManureProduced(double& liquidProduced, double& liquidPurchased, double& liquidSold,
                                             double& solidProduced, double& solidPurchased, double& solidSold) const {
    constexpr const char* kProc = "CFarm.CalcLiquidAndSolidManureProduced";
    try {
        // Index 0 holds the amount produced, 1 purchased, 2 sold, for liquid and for solid
        // storages alike.
        double liquid[3] = {0, 0, 0};
        double solid[3] = {0, 0, 0};
        for (const auto& storage : m_manureStorages) {
            // Each storage's three amounts go wholly to one side, chosen by IsLiquid.
            double* sums = storage->IsLiquid() ? liquid : solid;
            sums[0] = FiniteResult(sums[0] + storage->CalcAnnualProduction(), kProc);
            sums[1] = FiniteResult(sums[1] + storage->GetAnnualPurchasedAmt(), kProc);
            sums[2] = FiniteResult(sums[2] + storage->GetAnnualSoldAmt(), kProc);
        }
        liquidProduced = liquid[0];
        liquidPurchased = liquid[1];
        liquidSold = liquid[2];
        solidProduced = solid[0];
        solidPurchased = solid[1];
        solidSold = solid[2];
    } catch (...) {
        Rethrow(kProc, "Failed calculating the total liquid and solid manure produced");
    }
}

ManureBalance CFarm::CalcLiquidAndSolidManureBalance() const {
    constexpr const char* kProc = "CFarm.CalcLiquidAndSolidManureBalance";
    try {
        ManureBalance balance;
        CalcLiquidAndSolidManureProduced(balance.liquidProduced, balance.liquidPurchased, balance.liquidSold,
                                         balance.solidProduced, balance.solidPurchased, balance.solidSold);
        CalcLiquidAndSolidManureUsed(balance.liquidUsed, balance.solidUsed);
        // Produced plus purchased minus used minus sold; for example 100 + 20 − 90 − 10 gives a
        // balance of 20, and a negative result means more leaves or is used than comes in.
        balance.liquidBalance = FiniteResult(
            balance.liquidProduced + balance.liquidPurchased - balance.liquidUsed - balance.liquidSold, kProc);
        balance.solidBalance =
            FiniteResult(balance.solidProduced + balance.solidPurchased - balance.solidUsed - balance.solidSold, kProc);
        return balance;
    } catch (...) {
        Rethrow(kProc, "Failed calculating the farm's manure import/export balance");
    }
}

double CFarm::CalcExcessManure(const std::string& storageName) const {
    constexpr const char* kProc = "CFarm.CalcExcessManure";
    try {
        // A name not in the farm raises here rather than returning a value.
        const CManureStorage* storage = GetManureStorage(storageName);
        if (storage == nullptr)
            Globals::g_logFile.RaiseRunTimeError(kProc, storageName + " is not defined in the farm.");
        // Uses the storage's CalcTotalProduction, not the annual production used for the balance,
        // minus what every field applies; for example 500 produced and 320 applied leaves 180.
        return FiniteResult(storage->CalcTotalProduction() - CalcTotalApplied(storageName), kProc);
    } catch (...) {
        Rethrow(kProc, "Failed calculating excess manure for " + storageName, {"storageName", storageName});
    }
}

bool CFarm::HasPoultry() const {
    try {
        // Stops at the first storage that reports poultry; an empty farm has none.
        for (const auto& storage : m_manureStorages) {
            if (storage->HasPoultry()) return true;
        }
        return false;
    } catch (...) {
        Rethrow("CFarm.HasPoultry", "Failed while determining if the farm contains any poultry manure.");
    }
}

bool CFarm::HasWeakBraySoilTests() const {
    try {
        for (const auto& field : m_fields) {
            // Stops at the first field with a weak Bray soil test.
            if (field->HasWeakBraySoilTest()) return true;
        }
        return false;
    } catch (...) {
        Rethrow("CFarm.HasWeakBraySoilTests", "");
    }
}

void CFarm::GetLastDateWithCrop(std::int32_t& year, std::string& season) const {
    constexpr const char* kProc = "CFarm.GetLastDateWithCrop";
    try {
        std::int32_t lastYear = 0;
        std::string lastSeason;
        // The search starts from the plan's start date, so with no fields, or none with a later
        // crop, the result is the start date itself.
        OwnerPlan(kProc).GetStartDate(lastYear, lastSeason);
        for (const auto& field : m_fields) {
            std::int32_t fieldYear = 0;
            std::string fieldSeason;
            field->GetLastDateWithCrop(fieldYear, fieldSeason);
            // Only a strictly later date replaces the current one, so ties keep the date already
            // held.
            if (Globals::CompareDates(fieldYear, fieldSeason, Globals::kDateGreater, lastYear, lastSeason)) {
                lastYear = fieldYear;
                lastSeason = fieldSeason;
            }
        }
        year = lastYear;
        season = lastSeason;
    } catch (...) {
        Rethrow(kProc, "Failed while finding the latest date in the plan with a crop");
    }
}

void CFarm::GetNBasedAndPBasedAcres(double& nBasedAcres, double& pBasedAcres) const {
    try {
        double nBased = 0;
        double pBased = 0;
        for (const auto& field : m_fields) {
            // Every field counts in exactly one group: any field that is not N-based adds its
            // usable acres to the P-based total.
            if (field->IsNbased()) {
                nBased += field->GetUsableAcres();
            } else {
                pBased += field->GetUsableAcres();
            }
        }
        nBasedAcres = nBased;
        pBasedAcres = pBased;
    } catch (...) {
        Rethrow("CFarm.GetNBasedAndPBasedAcres", "");
    }
}

double CFarm::CalcTotalApplied(const std::string& storageName) const {
    constexpr const char* kProc = "CFarm.CalcTotalApplied";
    try {
        double total = 0;
        for (const auto& field : m_fields) {
            double fieldTotal = 0;
            // Each field reports what it applies of this storage, and the farm total is checked
            // for a finite value after each addition.
            field->CalcTotalApplied(storageName, fieldTotal);
            total = FiniteResult(total + fieldTotal, kProc);
        }
        return total;
    } catch (...) {
        Rethrow(kProc, "Failed calculating the total amount of " + storageName + " applied",
                {"storageName", storageName});
    }
}

void CFarm::CalcLiquidAndSolidManureUsed(double& liquidUsed, double& solidUsed) const {
    constexpr const char* kProc = "CFarm.CalcLiquidAndSolidManureUsed";
    try {
        // Each storage's units looked up once for the whole farm; a storage
        // the farm lacks fails in the application's own look-up.
        std::vector<std::pair<const std::string*, bool>> liquidByName;
        for (const auto& storage : m_manureStorages)
            liquidByName.emplace_back(&storage->GetName(), storage->GetUnits() == "kgals");
        const auto isLiquid = [&liquidByName](const CManureApp& app) {
            for (const auto& [name, liquid] : liquidByName) {
                if (*name == app.GetManureName()) return liquid;
            }
            // Only used for an application whose manure name matches no farm storage.
            return app.IsLiquid();
        };
        // One entry per season index, in the order CountSeasonsInDateSpan returns its four counts.
        double liquid[4] = {0, 0, 0, 0};
        double solid[4] = {0, 0, 0, 0};
        for (const auto& field : m_fields) {
            const ManureUseBySeason used = field->CalcLiquidAndSolidManureUsedBySeason(isLiquid);
            for (int i = 0; i < 4; ++i) {
                liquid[i] = FiniteResult(liquid[i] + used.liquid[i], kProc);
                solid[i] = FiniteResult(solid[i] + used.solid[i], kProc);
            }
        }
        std::int32_t firstYear = 0, lastYear = 0;
        std::string firstSeason, lastSeason;
        OwnerPlan(kProc).GetStartDate(firstYear, firstSeason);
        // The span runs from the plan's start date to the last date on which any field has a crop.
        GetLastDateWithCrop(lastYear, lastSeason);
        std::int32_t counts[4] = {0, 0, 0, 0};
        Globals::CountSeasonsInDateSpan(firstYear, firstSeason, lastYear, lastSeason, counts[0], counts[1], counts[2],
                                        counts[3]);
        double liquidSum = 0;
        double solidSum = 0;
        // Each season's total is divided by how many times that season occurs in the span, and the
        // averages are summed; for example 300 over 3 springs and 200 over 2 falls give 100 + 100
        // = 200. A season that never occurs in the span is skipped, which also avoids dividing by
        // zero.
        for (int i = 0; i < 4; ++i) {
            if (counts[i] == 0) continue;
            liquidSum = FiniteResult(liquidSum + liquid[i] / counts[i], kProc);
            solidSum = FiniteResult(solidSum + solid[i] / counts[i], kProc);
        }
        liquidUsed = liquidSum;
        solidUsed = solidSum;
    } catch (...) {
        Rethrow(kProc, "Failed calculating liquid and solid manure used on the farm");
    }
}

void CFarm::CalcManureAppliedAtDate(const std::string& name, std::int32_t year, const std::string& season,
                                    double& amount) const {
    constexpr const char* kProc = "CFarm.CalcManureAppliedAtDate";
    try {
        double total = 0;
        for (const auto& field : m_fields) {
            double fieldAmount = 0;
            // Each field reports what it applied of this manure at the one date, and the farm
            // total is checked for a finite value after each addition.
            field->CalcManureAppliedAtDate(name, year, season, fieldAmount);
            total = FiniteResult(total + fieldAmount, kProc);
        }
        amount = total;
    } catch (...) {
        Rethrow(kProc,
                "There was a problem calculating the amount of manure " + name + " applied on " + season + " " +
                    std::to_string(year),
                {"name", name, "year", year, "season", season});
    }
}

void CFarm::CalcBiosolidAppliedAtDate(const std::string& name, std::int32_t year, const std::string& season,
                                      double& amount) const {
    constexpr const char* kProc = "CFarm.CalcBiosolidAppliedAtDate";
    try {
        double total = 0;
        for (const auto& field : m_fields) {
            double fieldAmount = 0;
            // Same summing as CalcManureAppliedAtDate, but for the named biosolid.
            field->CalcBiosolidAppliedAtDate(name, year, season, fieldAmount);
            total = FiniteResult(total + fieldAmount, kProc);
        }
        amount = total;
    } catch (...) {
        Rethrow(kProc,
                "There was a problem calculating the amount of biosolid " + name + " applied on " + season + " " +
                    std::to_string(year),
                {"name", name, "year", year, "season", season});
    }
}

void CFarm::CalcAllManureAndBiosolidAppNutrients() {
    try {
        // Recalculates the application nutrients in every field in field order; a failure in one
        // field stops the fields after it.
        for (const auto& field : m_fields) field->CalcAllManureAndBiosolidAppNutrients();
    } catch (...) {
        Rethrow("CFarm.CalcAllManureAndBiosolidAppNutrients",
                "There was a problem calculating the manure and biosolid application nutrients in the farm");
    }
}

void CFarm::PurgeManureBioAndCommApps(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                      const std::string& lastSeason) {
    try {
        for (const auto& field : m_fields) {
            // Every field purges its manure, biosolid and commercial applications in the given
            // date range, in field order.
            field->PurgeManureBioAndCommApps(firstYear, firstSeason, lastYear, lastSeason);
        }
    } catch (...) {
        Rethrow("CFarm.PurgeManureBioAndCommApps", "Failed purging applications from farm",
                {"firstYear", firstYear, "firstSeason", firstSeason, "lastYear", lastYear, "lastSeason", lastSeason});
    }
}
