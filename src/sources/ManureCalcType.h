#pragma once

#include <cstdint>
#include <string>

// How an animal group's manure production is computed: from whether the
// animal is poultry and whether the storage holds liquid manure.
enum ManureCalcType : std::int32_t { kNonPoultryLiquid = 0, kNonPoultryDry = 1, kPoultryLiquid = 2, kPoultryDry = 3 };

namespace Globals {

// The calculation type of the animal kept with that manure type; fails when
// the manures database does not know the animal.
ManureCalcType GetCalcType(const std::string& animal, const std::string& manureType);

// The animal and manure type that a field's previous-manure option
// ("Dairy/Beef", "Poultry", "Swine", exact) stands for; any other text fails
// and leaves both as they were.
void ConvertPrevManureToAnimalAndManureType(const std::string& prevManure, std::string& animal,
                                            std::string& manureType);

}  // namespace Globals
