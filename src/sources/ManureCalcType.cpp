#include "ManureCalcType.h"

#include "core/LogFile.h"
#include "refdata/Values.h"

namespace {

bool IsLiquidManureType(const std::string& manureType) {
    return manureType == "Liquid Slurry" || manureType == "Liquid Lagoon";
}

}  // namespace

namespace Globals {

ManureCalcType GetCalcType(const std::string& animal, const std::string& manureType) {
    try {
        const bool liquid = IsLiquidManureType(manureType);
        if (Values::GetAnimalType(animal) == "Poultry") {
            return liquid ? kPoultryLiquid : kPoultryDry;
        }
        return liquid ? kNonPoultryLiquid : kNonPoultryDry;
    } catch (...) {
        Rethrow("Globals.GetCalcType",
                "There was an unexpected problem deciding how to calculate manure production for " + animal,
                {"animal", animal, "manureType", manureType});
    }
}

}  // namespace Globals
