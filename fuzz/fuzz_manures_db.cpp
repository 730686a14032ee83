// A manures database file of arbitrary content (a SQLite file, or SQL run on
// the build's Manures.mdb): connected, then looked up for every animal and
// manure type it names. Every failure is a refusal that names its reason.
#include "FuzzSupport.h"

#include "core/SharedState.h"
#include "refdata/ManuresDb.h"

#include <array>

using fuzz::Ask;
using fuzz::RequireCount;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    fuzz::UseDataCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzz::DatabaseFromInput(Globals::DataFilePath("Manures.mdb"), fuzz::Bytes(data, size), "manures.mdb");
    // The file's bytes before any reading, compared at the end to show that reading left it
    // unchanged.
    const std::string before = fuzz::ReadFile(path);
    CManuresDb manures;
    bool connected = false;
    // Ask clears the pending user message, runs the look-up, and requires any RunTimeError to
    // carry both a description and a user message.
    Ask([&] { connected = manures.Connect(path); });
    // A Connect that returns false without throwing is accepted, and no look-ups follow.
    if (connected) {
        std::vector<std::string> animals, methods, sources;
        std::int32_t animalCount = 0, methodCount = 0, sourceCount = 0;
        Ask([&] {
            manures.GetAnimals(animals, animalCount);
            // RequireCount aborts rather than throws, so Ask's catch never hides a count that lies
            // outside its list.
            RequireCount(animalCount, animals.size());
        });
        Ask([&] {
            if (manures.GetManureSources(sources, sourceCount)) RequireCount(sourceCount, sources.size());
        });
        Ask([&] {
            if (manures.GetManureApplicationMethods(methods, methodCount)) RequireCount(methodCount, methods.size());
        });
        std::array<double, 3> coefs{};
        Ask([&] { (void)manures.GetManureResidualCoefs(coefs); });
        // The work per input is bounded: at most six named animals plus one unknown name, and at
        // most three methods, so each animal yields at most three types with three method look-ups
        // each.
        animals.resize(std::min<std::size_t>(animals.size(), 6));
        animals.emplace_back("No Such Animal");
        methods.resize(std::min<std::size_t>(methods.size(), 3));
        for (const std::string& animal : animals) {
            std::vector<std::string> types;
            std::int32_t typeCount = 0;
            std::string animalType;
            Ask([&] {
                if (manures.GetManureTypesForAnimal(animal, types, typeCount)) RequireCount(typeCount, types.size());
            });
            // animalType is filled here and passed to the coefficient look-ups; if this look-up
            // fails, they receive whatever animalType holds, which is empty for a fresh animal.
            Ask([&] { (void)manures.GetAnimalType(animal, animalType); });
            Ask([&] {
                double coef = 0;
                (void)manures.GetOrganicNCoef(animalType, "Spring", coef);
                (void)manures.GetWinterDeltaCoef(animalType, coef);
            });
            // Only the first three manure types of each animal are looked up further.
            types.resize(std::min<std::size_t>(types.size(), 3));
            for (const std::string& type : types) {
                std::int32_t num = 0, cycles = 0;
                double factor = 0, avg = 0, tkn = 0, nh4 = 0, p = 0, k = 0;
                std::string units, factorUnits, name;
                std::vector<std::string> storages;
                std::int32_t storageCount = 0;
                Ask([&] { (void)manures.GetNumAnimals(animal, type, num); });
                Ask([&] {
                    (void)manures.GetManureProductionInfo(animal, type, num, factor, factorUnits, cycles, avg, units);
                });
                Ask([&] { manures.GetManureTestData(animal, type, tkn, nh4, p, k, units); });
                Ask([&] { (void)manures.GetManureTestName(animal, type, name); });
                Ask([&] { (void)manures.GetManureUnits(type, units); });
                Ask([&] {
                    if (manures.GetStorageTypesForManureType(type, storages, storageCount)) {
                        RequireCount(storageCount, storages.size());
                    }
                });
                // Each manure type is paired with every kept application method.
                for (const std::string& method : methods) {
                    Ask([&] { (void)manures.GetAmmoniumAvailabilityCoef(method, type, factor); });
                }
            }
        }
        for (const std::string& method : methods) {
            double coef = 0;
            Ask([&] { (void)manures.GetBiosolidAmmoniumCoef(method, 6.5, coef); });
        }
    }
    // Disconnecting first closes the database, so the comparison reads the file as the reader left
    // it.
    manures.Disconnect();
    if (fuzz::ReadFile(path) != before) fuzz::Finding("reading a manures database changed it");
    return 0;
}
