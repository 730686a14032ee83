/*
 * Builds sample plan values, fields, child fields, phosphorus-index sites and soil tests for
 * tests. Each helper that adds something keeps a reference to the new field before handing its
 * unique_ptr to a plan or parent, then returns that reference. SampleField and AddFieldF1OfTractT1
 * read Globals::g_curPlan, so a current plan should be set first; SampleField alone copes with its
 * absence by leaving the field without an owner. Fields get their season plans before any crop
 * goes into their rotation.
 */
#include "SamplePlans.h"

#include "field/SoilTest.h"
#include "plan/CurrentPlan.h"

#include <chrono>

namespace testsupport {

PlanData SamplePlanData(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                        const std::string& lastSeason) {
    using namespace std::chrono;
    // Designated initializers must follow PlanData's declared member order, so a new member goes
    // in at its declared place; the y suffix and March come from std::chrono, brought in above.
    return {.farmName = "Home Farm",
            .planName = "2006 Plan",
            .plannerName = "Planner",
            .maxBiosolid = 2,
            .startYear = firstYear,
            .startSeason = firstSeason,
            .lastYear = lastYear,
            .lastSeason = lastSeason,
            .soilpH = 6.5,
            .pLevel = "M",
            .kLevel = "M",
            .clientFirstName = "First",
            .clientLastName = "Last",
            .clientNameSuffix = "",
            .clientStreetAddress = "street",
            .clientCity = "city",
            .clientState = "KE",
            .clientZipCode = 0,
            .clientPhone = "phone",
            .plannerAddress = "",
            .planType = "Voluntary",
            .newPlan = true,
            .operationType = "current",
            .planDate = 2006y / March / 1,
            .expirationDate = 2009y / March / 1,
            .integrator = "None"};
}

// Returns the field unowned by any container; the caller decides where it goes.
std::unique_ptr<CField> SampleField(const SampleFieldSpec& spec) {
    auto field = std::make_unique<CField>();
    // Made for the current plan's farm, which takes it when it is added.
    if (Globals::g_curPlan) field->SetOwner(&Globals::g_curPlan->GetFarm());
    // Without a current plan no owner is set before this call.
    field->InitNewFieldData(spec.farmName, spec.planName, spec.fieldName, spec.tractName, spec.county, spec.prevManure);
    return field;
}

// The reference is taken before the move, because child is empty after push_back; it stays valid
// because the field lives on the heap, wherever the vector moves its pointers.
CField& AddChildField(CField& parent, std::unique_ptr<CField> child) {
    child->SetParent(&parent);
    CField& added = *child;
    parent.ChildFields().push_back(std::move(child));
    return added;
}

// Farm name, plan name and location come from the parent, so the child always matches it; acres
// and crop are fixed.
CField& AddSampleChildField(CField& parent, const std::string& tractName, std::int32_t year) {
    auto child = std::make_unique<CField>();
    const FieldData& of = parent.GetData();
    child->SetData({.fieldName = "C1",
                    .fieldNumber = "1",
                    .farmName = of.farmName,
                    .planName = of.planName,
                    .tractName = tractName,
                    .location = of.location,
                    .acres = 4,
                    .usableAcres = 4,
                    .prevManure = {.type = "None", .freq = ""}});
    child->SetParent(&parent);
    // Season plans are made before the crop is added to the rotation.
    child->Applications().InitSeasonPlans();
    child->Rotation().AddSingleCrop(
        {{year, "Spring", year, "Fall", "Corn (grain)", "Tilled", 120, 0, 0, 0, 0, false}, 0});
    return AddChildField(parent, std::move(child));
}

// The farm name and field number are fixed here whatever the values say; the reference is taken
// before ownership passes to plan.AddField.
CField& AddSampleField(CPlan& plan, const SampleFieldValues& values) {
    auto field = std::make_unique<CField>();
    field->SetOwner(&plan.GetFarm());
    field->SetData({.fieldName = values.fieldName,
                    .fieldNumber = "1",
                    .farmName = "Home Farm",
                    .planName = values.planName,
                    .tractName = values.tractName,
                    .location = values.location,
                    .acres = values.acres,
                    .usableAcres = values.usableAcres,
                    .prevManure = values.prevManure});
    field->Applications().InitSeasonPlans();
    CField& added = *field;
    plan.AddField(std::move(field));
    return added;
}

// Dereferences g_curPlan without a check, so a current plan must exist before the call.
CField& AddFieldF1OfTractT1(const std::string& planName) {
    CPlan& plan = *Globals::g_curPlan;
    plan.AddTract("T1", "", "", "", "", 0);
    return AddSampleField(plan, {.planName = planName});
}

// Steps run in order: soil, crop, one soil test per listed season (none for an empty list), then
// the P-index properties.
void AddSamplePIndexSite(CField& field, std::initializer_list<const char*> soilTestSeasons) {
    field.AddSoil("51B", 100);
    field.Rotation().AddSingleCrop(
        {{2010, "Spring", 2010, "Fall", "Corn (grain)", "Tilled", 100, 120, 40, 60, 0, false}, 0});
    for (const char* season : soilTestSeasons) AddSampleSoilTest(field, season);
    // Copies the properties, changes three of them and writes them back, so the others keep their
    // values.
    PIndexProperties p = field.GetPIndexProperties();
    p.distToStream = 350;
    p.riparianBuffWidth = 40;
    p.erosion = 3;
    field.SetPIndexProperties(p);
}

// Each call makes a new test object, so two calls with the same season add two tests.
void AddSampleSoilTest(CField& field, const std::string& season) {
    auto test = std::make_unique<CSoilTest>();
    test->SetTestData({2009, season, 6.2, 160, 100, "Jarquell", "M", "M", false, 6.6});
    field.AddSoilTest(std::move(test));
}

}  // namespace testsupport
