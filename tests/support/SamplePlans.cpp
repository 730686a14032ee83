#include "SamplePlans.h"

#include "plan/CurrentPlan.h"

#include <chrono>

namespace testsupport {

PlanData SamplePlanData(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                        const std::string& lastSeason) {
    using namespace std::chrono;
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

std::unique_ptr<CField> SampleField(const SampleFieldSpec& spec) {
    auto field = std::make_unique<CField>();
    // Made for the current plan's farm, which takes it when it is added.
    if (Globals::g_curPlan) field->SetOwner(&Globals::g_curPlan->GetFarm());
    field->InitNewFieldData(spec.farmName, spec.planName, spec.fieldName, spec.tractName, spec.county, spec.prevManure);
    return field;
}

CField& AddChildField(CField& parent, std::unique_ptr<CField> child) {
    child->SetParent(&parent);
    CField& added = *child;
    parent.ChildFields().push_back(std::move(child));
    return added;
}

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
    child->InitSeasonPlans();
    child->AddSingleCrop({{year, "Spring", year, "Fall", "Corn (grain)", "Tilled", 120, 0, 0, 0, 0, false}, 0});
    return AddChildField(parent, std::move(child));
}

CField& AddFieldF1OfTractT1(const std::string& planName) {
    CPlan& plan = *Globals::g_curPlan;
    plan.AddTract("T1", "", "", "", "", 0);
    auto field = std::make_unique<CField>();
    field->SetData({.fieldName = "F1",
                    .fieldNumber = "1",
                    .farmName = "Home Farm",
                    .planName = planName,
                    .tractName = "T1",
                    .location = "Tidemoor",
                    .acres = 40,
                    .usableAcres = 30,
                    .prevManure = {.type = "None", .freq = ""}});
    field->SetOwner(&plan.GetFarm());
    field->InitSeasonPlans();
    CField& added = *field;
    plan.AddField(std::move(field));
    return added;
}

}  // namespace testsupport
