#pragma once

#include "sources/ManureCalcType.h"
#include "sources/ManureStorage.h"

#include <string>

// Animal groups whose own animals and factors give a chosen production, as
// every amount of a storage is worked out from them.
namespace testsupport {

// Gives the storage's group `name` 1000 head, all confined, and the factors
// that make `annualProduction` a year in the storage's manure type (no
// wastewater); the group keeps its animal and seasonal percents.
inline void SetGroupProducing(CManureStorage& storage, const std::string& name, double annualProduction) {
    AnimalGroupData group = storage.GetAnimalGroupData(name);
    group.numAnimals = 1000;
    group.percentConfined = 100;
    storage.SetSummaryAnimalGroupData(name, group);
    switch (Globals::GetCalcType(group.animal, storage.GetManureType())) {
        case kNonPoultryDry:  // 1000 x 2000 x f x 365 x 0.001 / 2000
            storage.SetAnimalGroupSolidManureProdData(name, 2000, annualProduction / 365, annualProduction);
            break;
        case kNonPoultryLiquid:  // 1000 x 1000 x f x 0.001
            storage.SetAnimalGroupLiquidManureProdData(name, 1000, annualProduction / 1000, 0, annualProduction);
            break;
        case kPoultryLiquid:
        case kPoultryDry:  // 1000 x 1 cycle x f x 0.001
            storage.SetAnimalGroupPoultryManureProdData(name, 1, annualProduction, annualProduction);
            break;
    }
}

inline void AddGroupProducing(CManureStorage& storage, const std::string& name, const std::string& animal,
                              double annualProduction, double seasonPct = 25) {
    storage.AddAnimalGroup({name, animal, 1000, 100, seasonPct, seasonPct, seasonPct, seasonPct, 0, 1, 1, 1});
    SetGroupProducing(storage, name, annualProduction);
}

}  // namespace testsupport
