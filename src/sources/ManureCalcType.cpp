/*
 * Maps an animal and manure type to one of four ways of calculating manure production, and maps a
 * field's previous-manure option to a representative animal and manure type. Only "Liquid Slurry"
 * and "Liquid Lagoon" count as liquid. An animal counts as poultry only when Values::GetAnimalType
 * returns "Poultry" for it. Both functions pass any failure to Rethrow with their procedure name
 * and a message.
 */
#include "ManureCalcType.h"

#include "core/LogFile.h"
#include "core/SharedState.h"
#include "refdata/Values.h"

using Globals::g_logFile;

namespace {

bool IsLiquidManureType(const std::string& manureType) {
    return manureType == "Liquid Slurry" || manureType == "Liquid Lagoon";
}

}  // namespace

namespace Globals {

ManureCalcType GetCalcType(const std::string& animal, const std::string& manureType) {
    try {
        const bool liquid = IsLiquidManureType(manureType);
        // An animal whose type is "Poultry" gives kPoultryDry with manure type "Dry" and
        // kPoultryLiquid with "Liquid Lagoon". Any other animal type falls through to the
        // non-poultry pair.
        if (Values::GetAnimalType(animal) == "Poultry") {
            return liquid ? kPoultryLiquid : kPoultryDry;
        }
        return liquid ? kNonPoultryLiquid : kNonPoultryDry;
    } catch (...) {
        Rethrow("Globals.GetCalcType", "There was an unexpected problem deciding how to calculate manure production",
                {"animal", animal, "manureType", manureType});
    }
}

void ConvertPrevManureToAnimalAndManureType(const std::string& prevManure, std::string& animal,
                                            std::string& manureType) {
    constexpr const char* kProc = "Globals.ConvertPrevManureToAnimalAndManureType";
    try {
        // The comparisons are exact and case-sensitive, and each recognised option sets both
        // outputs to a fixed pair.
        if (prevManure == "Dairy/Beef") {
            animal = "Dairy Cow";
            manureType = "Liquid Slurry";
        } else if (prevManure == "Poultry") {
            animal = "Broiler";
            manureType = "Dry";
        } else if (prevManure == "Swine") {
            animal = "Sow and Litter";
            manureType = "Liquid Lagoon";
        } else {
            // The error text names the unrecognised option, and animal and manureType are not
            // assigned on this path.
            g_logFile.RaiseRunTimeError(kProc, prevManure + " is not recognized as a previous manure option.");
        }
    } catch (...) {
        Rethrow(kProc, "There was an unexpected error interpreting the previous manure type choice");
    }
}

}  // namespace Globals
