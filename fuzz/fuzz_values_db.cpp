// A values database file of arbitrary content (a SQLite file, or SQL run on
// the build's Values.mdb): connected, then looked up for every crop, county
// and map unit it names. Every failure is a refusal that names its reason.
#include "FuzzSupport.h"

#include "core/SharedState.h"
#include "refdata/ValuesDb.h"

using fuzz::Ask;
using fuzz::RequireCount;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::SilenceLogAndDialogs();
    fuzz::UseDataCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        fuzz::DatabaseFromInput(Globals::DataFilePath("Values.mdb"), fuzz::Bytes(data, size), "values.mdb");
    // The whole file is kept so that a change made by any look-up below shows up in the check
    // after Disconnect.
    const std::string before = fuzz::ReadFile(path);
    CValuesDb values;
    bool connected = false;
    Ask([&] { connected = values.Connect(path); });
    // Look-ups run only when Connect returned true; Disconnect and the check of the file run
    // either way.
    if (connected) {
        std::vector<std::string> crops, counties;
        std::int32_t cropCount = 0, countyCount = 0;
        Ask([&] {
            // The count is checked against the names returned only when the call reports success.
            if (values.GetCropNames(crops, cropCount)) RequireCount(cropCount, crops.size());
        });
        Ask([&] {
            if (values.GetCountyNames(counties, countyCount)) RequireCount(countyCount, counties.size());
        });
        // The lists are cut to bound the work per input: 20 crops and 10 counties become 8 and 4,
        // so with the added name 9 crops get 10 calls each and 5 counties are visited.
        crops.resize(std::min<std::size_t>(crops.size(), 8));
        counties.resize(std::min<std::size_t>(counties.size(), 4));
        // A made-up name is added, so every look-up is also tried on a name the database may lack.
        crops.emplace_back("No Such Crop");
        counties.emplace_back("No Such County");
        for (const std::string& crop : crops) {
            std::string group, units, text;
            double number = 0;
            Ask([&] { (void)values.GetCropGroup(crop, group); });
            Ask([&] { (void)values.GetYieldUnits(crop, units); });
            Ask([&] { (void)values.GetNumSeasons(crop, "Spring"); });
            Ask([&] { (void)values.GetLegumePct(crop); });
            Ask([&] { (void)values.GetCropPH(crop); });
            Ask([&] { values.LookupP2O5Removal(crop, number, text); });
            // group is whatever GetCropGroup left in it, possibly still empty, so these calls also
            // run on groups taken from this database.
            Ask([&] { (void)values.GetNitrogenNeed(group, "I", number); });
            Ask([&] { (void)values.GetPKNeed("P2O5", group, "I", "M", number); });
            Ask([&] { (void)values.IsVegetable(crop); });
            Ask([&] { (void)values.GetTillagePrefType(crop); });
        }
        for (const std::string& county : counties) {
            std::vector<std::string> muSyms;
            std::int32_t muCount = 0;
            Ask([&] {
                if (values.GetMuSymsForCounty(county, muSyms, muCount)) RequireCount(muCount, muSyms.size());
            });
            // At most 4 map-unit symbols per county, plus the made-up "Zz", so a county gets up to
            // 5 rounds of soil look-ups.
            muSyms.resize(std::min<std::size_t>(muSyms.size(), 4));
            muSyms.emplace_back("Zz");
            for (const std::string& muSym : muSyms) {
                std::vector<std::string> series;
                std::vector<double> percents;
                std::int32_t seriesCount = 0;
                std::string a, b, c, d, e;
                Ask([&] {
                    if (values.GetSoilSeries(county, muSym, series, percents, seriesCount)) {
                        RequireCount(seriesCount, series.size());
                        RequireCount(seriesCount, percents.size());
                    }
                });
                Ask([&] { values.GetSoilFeatures(county, muSym, a, b, c, d, e); });
                Ask([&] { (void)values.GetTextureString(county, muSym); });
                Ask([&] { (void)values.LookupLeachingIndex(county, muSym); });
                Ask([&] { (void)values.GetKFactor(county, muSym); });
                // series stays empty unless GetSoilSeries filled it, so these run only on names
                // the database returned.
                for (const std::string& name : series) {
                    std::string group;
                    Ask([&] { (void)values.GetMgtGroup(name, false, group); });
                    Ask([&] { (void)values.GetEnvSensitivity(name); });
                }
            }
            std::int32_t precip = 0, evap = 0;
            Ask([&] { (void)values.GetPrecipAndEvaporation(county, precip, evap); });
            Ask([&] { (void)values.LookupClimaticZone(county); });
            Ask([&] { (void)values.GetRfactor(county); });
        }
        std::vector<std::string> levels;
        std::vector<double> limits;
        // GetPlevelLimits returns a count, which must equal the number of limits it gave back.
        Ask([&] { RequireCount(values.GetPlevelLimits(levels, limits), limits.size()); });
        Ask([&] { (void)values.GetALKppmToK2OPerAcreConvFactor(); });
    }
    values.Disconnect();
    if (fuzz::ReadFile(path) != before) fuzz::Finding("reading a values database changed it");
    return 0;
}
