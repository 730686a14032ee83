// The phosphorus-index and erosion tables of the data folder: the first byte
// picks the table the rest of the input replaces; all are then read and
// looked up.
#include "FuzzSupport.h"

#include "core/SharedState.h"
#include "refdata/ErosionTables.h"
#include "refdata/PIndexTables.h"

#include <map>

namespace {
// The order of the names matters: indices 0 to 3 are the percolation tables, 4 is runoff, 5 is the
// topography and climate factors, and 6 is TM, matching the loader branches below.
const char* const kTables[] = {"RowCropPercolation.txt",
                               "PasturePercolation.txt",
                               "HayPercolation.txt",
                               "FallowPercolation.txt",
                               "Runoff.txt",
                               "TopographyAndClimateFactors.txt",
                               "TMFactors.txt"};
constexpr std::size_t kTableCount = std::size(kTables);
// The unchanged text of each table, keyed by file name and read once before any input overwrites
// the copies.
std::map<std::string, std::string> g_original;

void Refused(const RunTimeError& error) { fuzz::RequireReason(error); }
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    fuzz::UseDataCopy();
    for (const char* name : kTables) g_original[name] = fuzz::ReadFile(Globals::DataFilePath(name));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // A first byte of 9 gives 9 % 7 = 2, so HayPercolation.txt receives the remaining bytes.
    const std::size_t which = data[0] % kTableCount;
    // Every table is rewritten on each input, so only the chosen table differs from its original
    // and no earlier replacement lingers.
    for (std::size_t i = 0; i < kTableCount; ++i) {
        const std::string name = kTables[i];
        fuzz::WriteFile("data/" + name, i == which ? fuzz::Bytes(data + 1, size - 1) : g_original[name]);
    }
    try {
        fuzz::BeginAction();
        // Only the loader of the group that holds the replaced table runs; any percolation index
        // reloads all four percolation tables.
        if (which < 4) PIndex::LoadPercolationTables();
        if (which == 4) PIndex::LoadRunoffTable();
        if (which == 5) PIndex::LoadAllTCTables();
        if (which == 6) PIndex::LoadTMFactorTable();
    } catch (const RunTimeError& error) {
        // A refused load needs a reason and a user message, and no look-ups follow.
        Refused(error);
        return 0;
    }
    // The zones, curve values and regions below include names and numbers the tables may not hold,
    // such as Nowhere and -1, so a look-up may refuse but must name its reason.
    for (const char* zone : {"Tidewater", "Northern", "Southwestern Mountain", "Nowhere"}) {
        for (std::int32_t curve : {0, 30, 70, 100, -1}) {
            // Walks every category value from kPICatRowCrops through kPICatFallow, relying on
            // those enum values being consecutive integers.
            for (std::int32_t cat = PIndex::kPICatRowCrops; cat <= PIndex::kPICatFallow; ++cat) {
                try {
                    (void)PIndex::LookupPercolation(zone, curve, static_cast<PIndex::PIndexCropCategory>(cat));
                } catch (const RunTimeError& error) {
                    Refused(error);
                }
            }
        }
    }
    for (const char* region : {"Coastal Plain", "Mountain and Valley", "Nowhere"}) {
        for (const char* slope : {"A", "C", "E", "F"}) {
            // The integers 0 and 1 are cast to the crop-or-pasture type.
            for (int crop = 0; crop < 2; ++crop) {
                try {
                    (void)PIndex::LookupTCFactor(region, static_cast<PIndex::ERACropOrPastureType>(crop), slope);
                } catch (const RunTimeError& error) {
                    Refused(error);
                }
            }
        }
    }
    // Every integer from 0 to 22 as a rotation and from 0 to 2 as a tillage is cast into its enum
    // and looked up in pairs, 69 look-ups in all.
    for (int rotation = 0; rotation < 23; ++rotation) {
        for (int tillage = 0; tillage < 3; ++tillage) {
            try {
                (void)PIndex::LookupTMFactor(static_cast<PIndex::ERARotationType>(rotation),
                                             static_cast<PIndex::ERATillageType>(tillage));
            } catch (const RunTimeError& error) {
                Refused(error);
            }
        }
    }
    return 0;
}
