#pragma once

#include "field/Soil.h"
#include "field/SoilTest.h"

#include <memory>
#include <string>
#include <variant>

class CField;

// The manure applied to a field before the plan: its type, rate and frequency
// and its TKN, NH4, P2O5 and K2O.
struct PrevManureData {
    std::string type{};
    double rate = 0;
    std::string freq{};
    double tkn = 0;
    double nh4 = 0;
    double p2o5 = 0;
    double k2o = 0;
};

// The crop grown before the plan: its name, legume percent and tillage.
struct PrevCropData {
    std::string name = "None";
    double legumePct = 0;
    std::string tillage = "Tilled";
};

// What a field's site has, and what the older files keep of its slope,
// hydrologic group and field group.
struct FieldSite {
    bool adjacentToWaterways = false;
    bool artificiallyDrained = false;
    bool irrigated = false;
    bool floodPlain = false;
    bool sinkHoles = false;
    bool estimatedSlope = false;
    std::string estimatedHydroGroup;
    bool userChangedSlope = false;
    bool userChangedHydro = false;
    bool inFieldGroup = false;
    std::string fieldGroupName;
};

// A field's identity, site data and history before the plan, as the farm
// editor's field tab shows and enters them; the defaults are a new field's.
// GetData gives the P2O5 removal mode too; SetData leaves the mode as it is.
struct FieldData {
    std::string fieldName;
    std::string fieldNumber = "0";
    std::string farmName;
    std::string planName;
    std::string tractName;
    std::string location;
    double acres = 0;
    double usableAcres = 0;
    bool artificiallyDrained = false;
    bool floodPlain = false;
    bool adjacentToWaterways = false;
    bool irrigated = false;
    bool sinkHoles = false;
    PrevManureData prevManure;
    std::string prevCropName = "None";
    double prevCropLegumePct = 0;
    std::string prevCropTillage = "Tilled";
    std::string p2o5RemovalMode = "N-based";
};

// What a field keeps of the objects removed from it until the next save into
// the older farm database.
using FieldDeletedObject = std::variant<std::unique_ptr<CSoil>, std::unique_ptr<CSoilTest>, std::unique_ptr<CField>>;

// The last soil test of a field with the units of its laboratory, as the
// soil-test report shows it; without a test noTest is True and the rest empty.
struct LastSoilTestData {
    SoilTestData test;
    bool noTest = true;
    std::string pUnits;
    std::string kUnits;
};
