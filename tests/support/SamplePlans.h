#pragma once

#include "field/Field.h"
#include "plan/Plan.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

namespace testsupport {

// The plan values of a voluntary plan of Home Farm over the given span,
// written on 1 March 2006 and running out three years later.
PlanData SamplePlanData(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                        const std::string& lastSeason);

// Soil-loss equation factors of a 5 % slope 72.6 feet long (R 200, K 0.3,
// C 0.1, P 1, T 5), whose equation gives 2.73915 tons per acre; the stored
// results are the given ones.
inline ErosionFactors SampleEquationFactors(double cmax, double erosion) {
    return {.pctSlope = 0.05,
            .slopeLen = 72.6,
            .pFactor = 1,
            .cFactor = 0.1,
            .rFactor = 200,
            .kFactor = 0.3,
            .tFactor = 5,
            .maxErosionFactor = 1,
            .cmax = cmax,
            .erosion = erosion};
}

// What a new sample field is made of; each member may be set by name.
struct SampleFieldSpec {
    std::string farmName = "Home Farm";
    std::string planName = "2006 Plan";
    std::string fieldName = "F1";
    std::string tractName = "T1";
    std::string county = "Tidemoor";
    PrevManureData prevManure{};
};

// A new field made for the current plan's farm (not yet added to it), with
// its season plans made over the current plan's span.
std::unique_ptr<CField> SampleField(const SampleFieldSpec& spec);

// Links the child field to its parent and gives it to the parent.
CField& AddChildField(CField& parent, std::unique_ptr<CField> child);

// Adds the sample child field C1 to the parent: a strip of 4 acres, all
// usable, in the given tract (of the parent's farm and plan), growing corn
// for grain from the spring to the fall of the year.
CField& AddSampleChildField(CField& parent, const std::string& tractName, std::int32_t year);

// A field of Home Farm (field number 1) as AddSampleField makes it; each
// member may be set by name.
struct SampleFieldValues {
    std::string fieldName = "F1";
    std::string planName = "2006 Plan";
    std::string tractName = "T1";
    std::string location = "Tidemoor";
    double acres = 40;
    double usableAcres = 30;
    PrevManureData prevManure{.type = "None", .freq = ""};
};

// Adds the field to the plan's farm (its tract is not added), with season
// plans over the plan's span.
CField& AddSampleField(CPlan& plan, const SampleFieldValues& values);

// Adds tract T1 and its field F1 of Home Farm in Tidemoor (number 1, 40
// acres, 30 usable, no previous manure) to the current plan, with season
// plans over the plan's span.
CField& AddFieldF1OfTractT1(const std::string& planName);

// The phosphorus-index site of the window tests, for a field in the Ridge
// and Valley: map unit 51B all over, corn for grain from the spring to the
// fall of 2010, a soil test of 2009 in each of the seasons, 350 ft to the
// stream behind a 40 ft buffer and an erosion of 3.
void AddSamplePIndexSite(CField& field, std::initializer_list<const char*> soilTestSeasons);
// A soil test of 2009 by Jarquell: pH 6.2 (buffer 6.6), 160 lb P and 100 lb
// K, both at level M.
void AddSampleSoilTest(CField& field, const std::string& season);

}  // namespace testsupport
