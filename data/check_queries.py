#!/usr/bin/env python3
"""Checks the built reference data of a data folder.

Runs every saved query of values/queries.tsv against Values.mdb with sample
keys (each must return rows with the listed fields), and checks that the
tables of Values.mdb and Manures.mdb, the lime tables and the HUP-code file
agree with each other.

Usage: python3 check_queries.py DATA_FOLDER
Exits with 1 and lists the problems when anything is wrong.
"""

import math
import sqlite3
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent

LEVELS = ["L-", "L", "L+", "M-", "M", "M+", "H-", "H", "H+", "VH"]
SEASONS = ["Spring", "Summer", "Fall", "Winter"]

# Fields each saved query must return, and the keys it is run with.
QUERY_FIELDS = {
    "MaintCropQry": ["MaintCropName"],
    "soilConvQry": ["convFactor"],
    "CropPHQry": ["TargetPH"],
    "TextureQry": ["Texture"],
    "SlopeClassQry": ["SlopeClass"],
    "NLQry": ["NitrateLeaching"],
    "SchedFileQry": ["drySched", "irrigatedSched"],
    "DoubleCropQuery": ["DoubleCropName"],
    "BGHayQry": ["CropName"],
    "BGPastureQry": ["CropName"],
    "SmallGrainQry": ["CropName"],
    "CornQry": ["CropName"],
    "CottonQry": ["CropName"],
    "CanolaQry": ["CropName"],
    "RowCropQry": ["CropName"],
    "WarningQry": ["WarningText"],
    "CountyQry": ["LeachingIndexA", "LeachingIndexB", "LeachingIndexC", "LeachingIndexD"],
    "IrrigatedYieldQry": ["Yield"],
    "TillagePrefQry": ["TillagePref"],
    "rFactorQry": ["rfactor"],
    "tFactorQry": ["tfactor"],
    "kfactorQry": ["kfactor"],
    "pctSlopeQry": ["pctSlope"],
}

SAMPLES = {
    "MaintCropQry": [{"prmCropName": "Alfalfa (hay), estab."}, {"prmCropName": "Corn (grain)"}],
    "soilConvQry": [{"prmConversion": "AL_K"}, {"prmConversion": "BR_P"}, {"prmConversion": "BR_K"}],
    "CropPHQry": [{"prmCropName": "Alfalfa (hay), estab."}],
    "TextureQry": [{"prmCounty": "Kestridge", "prmMuSym": "51B"}],
    "SlopeClassQry": [{"prmCountyName": "Quarrystone", "prmMuSym": "24D3"}],
    "NLQry": [{"prmCountyName": "Tidemoor", "prmMuSym": "1A"}],
    "SchedFileQry": [{"prmCropGroup": "Corn Grain"}],
    "DoubleCropQuery": [{"prmCropName": "Wheat/Soybeans (DC)"}, {"prmCropName": "Corn (grain)"}],
    "WarningQry": [{"prmWarning": "SGWet"}],
    "CountyQry": [{"prmCountyName": "Brennock"}],
    "IrrigatedYieldQry": [{"prmCropName": "Irrigated Corn (grain)", "prmSoilMgtGroup": "A"}],
    "TillagePrefQry": [{"prmCropName": "Wheat (grain)"}],
    "rFactorQry": [{"prmCountyName": "Ashvale"}],
    "tFactorQry": [{"prmCountyName": "Wrenhollow", "prmMuSym": "64D"}],
    "kfactorQry": [{"prmCountyName": "Wrenhollow", "prmMuSym": "64D"}],
    "pctSlopeQry": [{"prmCountyName": "Kestridge", "prmMuSym": "55E"}],
}

PHYSIOGRAPHIC = {"Ridge and Valley", "Piedmont and Upper Coastal Plain",
                 "Eastern Shore and Lower Coastal Plain"}
CLIMATIC = {"Tidewater", "Eastern Piedmont", "Western Piedmont", "Northern",
            "Central Mountain", "Southwestern Mountain"}
EROSION = {"Coastal Plain", "Northern Piedmont", "Southern Piedmont", "Mountain and Valley"}

OLD_PERENNIAL_NAMES = {
    "Alfalfa (hay)", "Alfalfa-grass (hay)", "Bermudagrass (hay)", "Bermudagrass pasture",
    "Fescue grass (hay)", "Fescue grass-Ladino clover (hay)",
    "Native/unimproved pastures <=25% legume", "Native/unimproved pastures >25% legume",
    "Orchard grass (hay)", "Orchard grass-Ladino clover (hay)",
    "Orchard grass/fescue pastures >25% legume", "Orchard grass/fescue pastures<=25% legume",
    "Red clover-grass (hay)",
}

# Crop names and groups the calculations name in their own code.
NAMED_CROPS = {"Corn (grain)", "Corn (silage)", "Irrigated Corn (grain)",
               "Irrigated Corn (silage)", "Soybeans (FS)", "Soybeans (DC)", "Wheat (grain)",
               "Alfalfa (hay), estab.", "Orchard grass (hay), estab.", "Cereal Grain Trap Crop",
               "Fallow", "None"}
NAMED_GROUPS = {"Corn Grain", "Corn Silage", "Rye Silage", "Small Grain Silage", "Peanuts",
                "Cotton", "Tobacco"}
TILLAGE_PREFS = {"Corn", "Small Grain", "Alfalfa", "Grass Hay", "Other Row Crops", "Fallow"}
WARNINGS = {"BGHaySplitApp", "BGPastureSplitApp", "SGXtraHiLeach", "SGHiLeach", "SGWet",
            "SGNotSuited", "CornSlopeD", "CornSlopeC", "CornXtraHiLeach", "CornHiLeach",
            "CornKarst", "CornSinkHoles", "CornFloodPlain", "CornDrained", "CornIrrigated",
            "CottonDontPlant", "CottonUnsuited", "CanolaPoorStands", "NoRowCrops"}

MANURE_METHODS = ["Broadcast w/ incorporation immediate", "Incorporated after 2 days",
                  "Incorporated after 4 days", "Incorporated after 7 days or no incorporation",
                  "Injection", "Irrigation w/o incorporation"]
BIOSOLID_METHODS = ["Injection", "Incorporated within 24 hours", "Incorporated within 1-7 days",
                    "Incorporated after 7 days or no incorporation"]
COMMERCIAL_METHODS = {"Broadcast": "br", "Banded": "ba", "Topdress": "td", "Sidedress": "sd"}
ALL_TIMINGS = set(MANURE_METHODS) | set(BIOSOLID_METHODS)
ANIMAL_TYPES = {"Beef", "Dairy", "Poultry", "Swine", "Other"}
FREQUENCIES = ["rare (0-1x)", "frequent (2-3x)", "continuous (4-5x)"]
STORAGE_TYPES = {"Lagoon": 0.9, "Pit": 0.3, "In-House": 0, "Under-House": 0,
                 "Scrape & Haul": 0, "None": 0}

problems = []


def fail(text):
    problems.append(text)


def rows(con, sql, params=()):
    return con.execute(sql, params).fetchall()


def column(con, sql, params=()):
    return [r[0] for r in rows(con, sql, params)]


def read_queries():
    queries = {}
    for line in (HERE / "values" / "queries.tsv").read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        name, params, sql = line.split("\t")
        queries[name] = ([p for p in params.split(",") if p], sql)
    return queries


def check_saved_queries(con):
    queries = read_queries()
    if set(queries) != set(QUERY_FIELDS):
        fail(f"queries.tsv lists {sorted(set(queries) ^ set(QUERY_FIELDS))} wrongly")
    for name, (params, sql) in queries.items():
        for sample in SAMPLES.get(name, [{}]):
            if set(sample) != set(params):
                fail(f"{name}: parameters {params}, sample keys {sorted(sample)}")
                continue
            cur = con.execute(sql, sample)
            fields = [d[0] for d in cur.description]
            result = cur.fetchall()
            if fields != QUERY_FIELDS.get(name):
                fail(f"{name}: returns fields {fields}")
            if not result:
                fail(f"{name}: no rows for {sample}")
    return queries


def check_crops(con, queries):
    crops = column(con, "SELECT CropName FROM CropTbl ORDER BY rowid")
    groups = set(column(con, "SELECT DISTINCT CropGroup FROM CropTbl"))
    classes = column(con, "SELECT ProdClass FROM RemovalByProdClassTbl ORDER BY rowid")
    mgt_groups = set(column(con, "SELECT DISTINCT SoilMgtGroup FROM SoilSeriesSoilMgtGroupTbl "
                                 "WHERE SoilMgtGroup <> 'Nonproducing'"))
    for name in sorted(NAMED_CROPS - set(crops)):
        fail(f"crop {name} missing")
    for group in sorted(NAMED_GROUPS - groups):
        fail(f"crop group {group} missing")
    for old in sorted(OLD_PERENNIAL_NAMES & (set(crops) | set(
            column(con, "SELECT MaintCropName FROM MaintCropTbl")))):
        fail(f"old perennial name {old} is a live crop name")
    policies = set(column(con, "SELECT legumePolicy FROM LegumeCreditTbl WHERE Threshold = 0"))
    for crop, group, policy, code, pref in rows(
            con, "SELECT CropName, CropGroup, LegumePolicy, PremovalCode, TillagePref FROM CropTbl"):
        seasons = rows(con, "SELECT Season, NumSeasons FROM CropSeasonTbl WHERE CropName = ?", (crop,))
        if sorted(s for s, _ in seasons) != sorted(SEASONS):
            fail(f"{crop}: season rows {seasons}")
        yields = column(con, "SELECT ProdClass FROM YieldTbl WHERE CropName = ?", (crop,))
        if sorted(yields) != sorted(classes):
            fail(f"{crop}: yield classes {yields}")
        if policy not in ("Percent As Credit", "Soybeans") and policy not in policies:
            fail(f"{crop}: legume policy {policy} has no row at threshold 0")
        if code not in ("Y", "S", "C", "X", "G"):
            fail(f"{crop}: removal code {code}")
        if pref not in TILLAGE_PREFS:
            fail(f"{crop}: tillage preference {pref}")
        for query in ("MaintCropQry", "DoubleCropQuery", "CropPHQry", "TillagePrefQry"):
            if len(rows(con, queries[query][1], {"prmCropName": crop})) != 1:
                fail(f"{query} does not give one row for {crop}")
    for crop, in rows(con, "SELECT MaintCropName FROM MaintCropTbl UNION ALL "
                           "SELECT DoubleCropName FROM DoubleCropTbl UNION ALL "
                           "SELECT CropName FROM CropCategoryTbl UNION ALL "
                           "SELECT CropName FROM IrrigatedYieldTbl"):
        if crop not in crops:
            fail(f"{crop} is named but not in CropTbl")
    for group in sorted(groups):
        for mgt in sorted(mgt_groups):
            if not rows(con, "SELECT 1 FROM ProductivityTbl WHERE CropGroup = ? AND SoilMgtGroup = ?",
                        (group, mgt)):
                fail(f"no productivity class for {group} on {mgt}")
        if not rows(con, "SELECT 1 FROM SpreadSchedTbl WHERE CropGroup = ?", (group,)):
            fail(f"no spreading schedule for {group}")
        for prod_class in classes:
            if len(rows(con, "SELECT 1 FROM NeedsTbl WHERE NutrientName = 'Nitrogen' AND "
                             "SoilTestLvl = 'Any' AND CropGroup = ? AND ProdClass = ?",
                        (group, prod_class))) != 1:
                fail(f"no nitrogen need for {group} {prod_class}")
            for nutrient in ("Phosphorus", "Potassium"):
                found = column(con, "SELECT SoilTestLvl FROM NeedsTbl WHERE NutrientName = ? AND "
                                    "CropGroup = ? AND ProdClass = ?", (nutrient, group, prod_class))
                if sorted(found) != sorted(LEVELS):
                    fail(f"{nutrient} needs of {group} {prod_class}: {found}")
    for season in SEASONS:
        if not rows(con, "SELECT 1 FROM CropSeasonTbl WHERE Season = ? AND NumSeasons <> 0", (season,)):
            fail(f"no crop can be planted in {season}")
    repeatable = [crop for crop in crops if dict(rows(
        con, "SELECT Season, NumSeasons FROM CropSeasonTbl WHERE CropName = ?", (crop,))) ==
        {"Spring": 4, "Summer": 3, "Fall": 2, "Winter": 0}]
    if not repeatable:
        fail("no repeatable crop (seasons 4, 3, 2, 0)")
    for prod_class, in rows(con, "SELECT DISTINCT ProdClass FROM ProductivityTbl"):
        if prod_class not in classes:
            fail(f"productivity class {prod_class} has no removal row")
    if "Ia" not in classes:
        fail("productivity class Ia missing")
    for mgt, in rows(con, "SELECT DISTINCT SoilMgtGroup FROM IrrigatedYieldTbl"):
        if mgt not in mgt_groups:
            fail(f"irrigated yield for unknown group {mgt}")
    for warning in sorted(WARNINGS - set(column(con, "SELECT Warning FROM WarningTbl"))):
        fail(f"warning {warning} missing")
    for name in ("BGHayQry", "BGPastureQry", "SmallGrainQry", "CornQry", "CottonQry",
                 "CanolaQry", "RowCropQry"):
        if not rows(con, queries[name][1]):
            fail(f"{name} is empty")


def check_locations(con, queries, data_dir):
    counties = column(con, "SELECT CountyName FROM CountyTbl ORDER BY rowid")
    regions = rows(con, "SELECT PhysiographicRegion, ClimaticDivision, ErosionRegion FROM CountyTbl")
    for found, wanted, what in ((set(r[0] for r in regions), PHYSIOGRAPHIC, "physiographic region"),
                                (set(r[1] for r in regions), CLIMATIC, "climatic division"),
                                (set(r[2] for r in regions), EROSION, "erosion region")):
        if found != wanted:
            fail(f"{what}s: {sorted(found ^ wanted)} differ")
    tillages = column(con, "SELECT Tillage FROM TillageTbl")
    for (county, musym, slope, frags, erosion, rock, hydro, texture, deprecated, pct) in rows(
            con, "SELECT CountyName, MuSym, SlopeClass, CoarseFragments, Erosion, RockOutCrop, "
                 "HydrologicGroup, Texture, Deprecated, pctSlope FROM LocationTbl"):
        where = f"{county}/{musym}"
        if county not in counties:
            fail(f"{where}: county missing")
        if hydro not in ("A", "B", "C", "D"):
            fail(f"{where}: hydrologic group {hydro}")
        if not rows(con, "SELECT 1 FROM ErosionTbl WHERE Erosion = ?", (erosion,)):
            fail(f"{where}: erosion {erosion} has no reduction")
        if not rows(con, "SELECT 1 FROM CoarseFragTbl WHERE CoarseFragments = ?", (frags,)):
            fail(f"{where}: coarse fragments {frags} have no reduction")
        for tillage in tillages:
            if not rows(con, "SELECT 1 FROM TillageSlopeTbl WHERE Tillage = ? AND SlopeClass = ?",
                        (tillage, slope)):
                fail(f"{where}: no slope reduction for {tillage} {slope}")
        bounds = {"A": (0, 2), "B": (2, 7), "C": (7, 15), "D": (15, 25), "E": (25, 100)}
        low, high = bounds.get(slope, (-1, -1))
        if not (low <= pct <= high):
            fail(f"{where}: slope {pct} % outside class {slope}")
        textures = column(con, "SELECT Texture FROM LocationTextureTbl WHERE CountyName = ? AND "
                               "MuSym = ? ORDER BY rowid", (county, musym))
        if not textures or textures[0] != texture:
            fail(f"{where}: surface texture {texture}, layers {textures}")
        for layer in textures:
            if not rows(con, "SELECT 1 FROM TextureTbl WHERE Texture = ?", (layer,)):
                fail(f"{where}: texture {layer} has no lime texture")
        series = rows(con, "SELECT SoilSeriesName, Percent FROM LocationSoilSeriesTbl WHERE "
                           "CountyName = ? AND MuSym = ?", (county, musym))
        if not series or not math.isclose(sum(p for _, p in series), 1.0):
            fail(f"{where}: soil series shares {series}")
        for name, _ in series:
            if not rows(con, "SELECT 1 FROM SoilSeriesTbl WHERE SoilSeriesName = ?", (name,)):
                fail(f"{where}: series {name} missing")
            if not rows(con, "SELECT 1 FROM SoilSeriesSoilMgtGroupTbl WHERE SoilSeriesName = ? "
                             "AND Drained = 0", (name,)):
                fail(f"{where}: series {name} has no undrained group")
        for name in ("NLQry", "SlopeClassQry", "pctSlopeQry", "tFactorQry", "kfactorQry"):
            if len(rows(con, queries[name][1], {"prmCountyName": county, "prmMuSym": musym})) != 1:
                fail(f"{name} does not give one row for {where}")
        if rows(con, queries["NLQry"][1], {"prmCountyName": county, "prmMuSym": musym})[0][0] is None:
            fail(f"{where}: no leaching index")
    if column(con, "SELECT COUNT(*) FROM LocationTbl WHERE Deprecated = -1")[0] < 1:
        fail("the sample needs a deprecated map unit")
    hup = (data_dir / "county_hupcodes.txt").read_bytes().decode("utf-8")
    if "\r\n" not in hup or hup.replace("\r\n", "").count("\n"):
        fail("county_hupcodes.txt must end its lines with CR LF")
    hup_counties = [line.split(":")[0] for line in hup.split("\r\n")
                    if line.strip() and not line.startswith("#")]
    if sorted(hup_counties) != sorted(counties):
        fail(f"HUP-code counties {hup_counties} differ from {counties}")


def check_manures(con):
    types = rows(con, "SELECT ManureType, Units FROM ManureTypeTbl ORDER BY rowid")
    if types != [("Dry", "tons"), ("Liquid Slurry", "kgals"), ("Liquid Lagoon", "kgals")]:
        fail(f"manure types {types}")
    animals = dict(rows(con, "SELECT Animal, AnimalType FROM AnimalTbl"))
    if set(animals.values()) != ANIMAL_TYPES:
        fail(f"animal types {sorted(set(animals.values()))}")
    for animal, manure_type, test in rows(con, "SELECT Animal, ManureType, ManureTest FROM ManureSourceTbl"):
        if animal not in animals:
            fail(f"source {animal}: animal missing")
        if manure_type not in [t for t, _ in types]:
            fail(f"source {animal}/{manure_type}: manure type missing")
        if not rows(con, "SELECT 1 FROM ManureTestTbl WHERE ManureTest = ?", (test,)):
            fail(f"source {animal}/{manure_type}: test {test} missing")
    for animal, manure_type in (("Dairy Cow", "Liquid Slurry"), ("Broiler", "Dry"),
                                ("Sow and Litter", "Liquid Lagoon"), ("Beef Cattle", "Dry"),
                                ("Pullet", "Dry")):
        if not rows(con, "SELECT 1 FROM ManureSourceTbl AS s JOIN ManureTestTbl AS t ON "
                         "t.ManureTest = s.ManureTest JOIN AnimalTbl AS a ON a.Animal = s.Animal "
                         "WHERE s.Animal = ? AND s.ManureType = ?", (animal, manure_type)):
            fail(f"source {animal}/{manure_type} missing")
    storages = dict(rows(con, "SELECT StorageType, EvaporationFactor FROM StorageTypeTbl"))
    if storages != STORAGE_TYPES:
        fail(f"storage types {storages}")
    for manure_type, storage in rows(con, "SELECT ManureType, StorageType FROM ManureStorageTbl"):
        if storage not in storages:
            fail(f"storage {storage} of {manure_type} missing")
    dry_methods = column(con, "SELECT AppMethod FROM AmmoniumCoefTbl WHERE ManureType = 'Dry' ORDER BY rowid")
    if dry_methods[:len(MANURE_METHODS)] != MANURE_METHODS:
        fail(f"manure methods {dry_methods}")
    for method in sorted(ALL_TIMINGS):
        for manure_type, _ in types:
            if not rows(con, "SELECT 1 FROM AmmoniumCoefTbl WHERE AppMethod = ? AND ManureType = ?",
                        (method, manure_type)):
                fail(f"no ammonium coefficient for {method}/{manure_type}")
    bio_methods = rows(con, "SELECT AppMethod, LowpHCoef, HighpHCoef FROM BiosolidAmmoniumCoefTbl ORDER BY rowid")
    if [m for m, _, _ in bio_methods][:len(BIOSOLID_METHODS)] != BIOSOLID_METHODS:
        fail(f"biosolid methods {bio_methods}")
    for method, low, high in bio_methods:
        if high > low:
            fail(f"{method}: high-pH ammonium coefficient above the low-pH one")
    if "Broadcast w/ incorporation immediate" not in [m for m, _, _ in bio_methods]:
        fail("biosolid method Broadcast w/ incorporation immediate missing")
    abbrevs = dict(rows(con, "SELECT AppMethod, MethodAbbrev FROM AppMethodTbl"))
    for method in sorted(ALL_TIMINGS | {m for m, _, _ in bio_methods}):
        if method not in abbrevs:
            fail(f"method {method} has no abbreviation")
    for method, abbrev in COMMERCIAL_METHODS.items():
        if abbrevs.get(method) != abbrev:
            fail(f"commercial method {method} abbreviates to {abbrevs.get(method)}")
    for animal_type in sorted(ANIMAL_TYPES):
        coefs = dict(rows(con, "SELECT WinterApp, OrganicNCoef FROM OrganicNCoefTbl WHERE AnimalType = ?",
                          (animal_type,)))
        if set(coefs) != {0, -1} or coefs[-1] > coefs[0]:
            fail(f"organic N coefficients of {animal_type}: {coefs}")
    if column(con, "SELECT Year FROM ManureResidualTbl ORDER BY Year") != [1, 2, 3]:
        fail("ManureResidualTbl must hold years 1, 2 and 3")
    for frequency in FREQUENCIES:
        if column(con, "SELECT Year FROM HistResidualTbl WHERE Frequency = ? ORDER BY Year",
                  (frequency,)) != [1, 2, 3]:
            fail(f"historical residuals of {frequency}")
    bio_types = column(con, "SELECT BiosolidType FROM BiosolidTypeTbl")
    if "Lime Stabilized" not in bio_types:
        fail("biosolid type Lime Stabilized missing")
    for bio_type in bio_types:
        if column(con, "SELECT Year FROM BiosolidMineralizationTbl WHERE BiosolidType = ? ORDER BY Year",
                  (bio_type,)) != [0, 1, 2, 3]:
            fail(f"mineralization years of {bio_type}")


def read_table(path):
    """Reads an interpolation table: (column axis, column flag, row axis, row flag, values)."""
    raw = path.read_bytes().decode("utf-8")
    if "\r\n" not in raw or raw.replace("\r\n", "").count("\n"):
        fail(f"{path.name} must end its lines with CR LF")
    lines = [l for l in raw.split("\r\n") if l.strip() and not l.startswith("#")]
    ncols, cflag = int(lines[0]), int(lines[1])
    cols = [float(v) for v in lines[2].split("\t") if v][:ncols]
    nrows, rflag = int(lines[3]), int(lines[4])
    body = [[float(v) for v in l.split("\t") if v] for l in lines[5:5 + nrows]]
    if len(cols) != ncols or len(body) != nrows or any(len(r) != ncols + 1 for r in body):
        fail(f"{path.name}: counts do not match the data")
    return cols, cflag, [r[0] for r in body], rflag, [r[1:] for r in body]


def check_lime_tables(data_dir):
    for name in ("Lime_Table_3-1.txt", "Lime_Table_3-2.txt"):
        cols, cflag, row_axis, rflag, values = read_table(data_dir / name)
        for axis, flag, what in ((cols, cflag, "column"), (row_axis, rflag, "row")):
            ordered = sorted(axis, reverse=(flag == 0))
            if axis != ordered or len(set(axis)) != len(axis):
                fail(f"{name}: {what} axis {axis} not ordered as its flag {flag} says")
        if any(v < 0 or v > 5 for r in values for v in r):
            fail(f"{name}: a lime value outside 0 to 5 tons")


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    data_dir = Path(sys.argv[1])
    values = sqlite3.connect(f"file:{data_dir / 'Values.mdb'}?mode=ro", uri=True)
    manures = sqlite3.connect(f"file:{data_dir / 'Manures.mdb'}?mode=ro", uri=True)
    queries = check_saved_queries(values)
    check_crops(values, queries)
    check_locations(values, queries, data_dir)
    check_manures(manures)
    check_lime_tables(data_dir)
    for text in problems:
        print("FAIL:", text)
    if problems:
        return 1
    print(f"reference data in {data_dir}: {len(queries)} saved queries and all tables consistent")
    return 0


if __name__ == "__main__":
    sys.exit(main())
