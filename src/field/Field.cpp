/*
 * Implements a field: its names, site flags, previous crop and manure, soils and child fields.
 * Crop, application and index questions are handed unchanged to m_rotation, m_applications and
 * m_indices. Soils and child fields that are taken out are moved into m_DeleteList rather than
 * destroyed, and Clone copies that list too. A child field reaches its farm and plan through its
 * parent, so the parent pointer must be set for it to find them. SetData ends by recalculating
 * crop balances, and CalcCropYieldsNeedsAndBalances runs the full chain from yields and needs to
 * balances.
 */
#include "Field.h"

#include "core/Lists.h"
#include "core/LogFile.h"
#include "core/PlanDates.h"
#include "core/RunTimeError.h"
#include "core/SharedState.h"
#include "plan/Plan.h"
#include "refdata/ValuesDb.h"

#include <algorithm>

using Globals::g_logFile;

CField::~CField() = default;

// A child field asks its parent, so the lookup climbs to the top field. Only a field with no
// parent uses its own m_farm.
CFarm* CField::GetFarm() const { return m_parent != nullptr ? m_parent->GetFarm() : m_farm; }

// Null when there is no farm or the farm has no owner plan.
CPlan* CField::GetPlan() const {
    const CFarm* farm = GetFarm();
    return farm != nullptr ? farm->GetOwner() : nullptr;
}

// For callers that need a plan: a missing plan is reported through RaiseRunTimeError under the
// caller's source name and the field's name.
CPlan& CField::OwnerPlan(const char* source) const {
    CPlan* plan = GetPlan();
    if (plan == nullptr) g_logFile.RaiseRunTimeError(source, "The field " + m_FieldName + " belongs to no plan.");
    return *plan;
}

// Tract name, a colon, then field name: tract "T1" and field "F2" give "T1:F2". The child field
// lookups below match on this same pair.
std::string CField::GetFieldAndTractName() const { return m_TractName + ":" + m_FieldName; }

void CField::GetFieldNameAndFSANo(std::string& fieldName, std::string& fieldNumber) const {
    fieldName = m_FieldName;
    fieldNumber = m_FieldNumber;
}

void CField::GetFieldNameAndTract(std::string& fieldName, std::string& tractName) const {
    fieldName = m_FieldName;
    tractName = m_TractName;
}

// The narrative number as decimal text.
std::string CField::GetNarrativeId() const { return std::to_string(m_NarrativeId); }

void CField::UpdateFarmPlanAndFieldNames(const std::string& farmName, const std::string& planName,
                                         const std::string& fieldName) {
    try {
        // Nothing changes when all three names already match, and the walk over the children is
        // skipped.
        if (farmName == m_FarmName && planName == m_PlanName && fieldName == m_FieldName) return;
        m_FarmName = farmName;
        m_PlanName = planName;
        m_FieldName = fieldName;
        // A child field keeps its own name.
        for (auto& child : m_ChildFields) {
            // Each child gets the new farm and plan names but passes back its own field name. The
            // recursion repeats this for each child's children.
            child->UpdateFarmPlanAndFieldNames(farmName, planName, child->m_FieldName);
        }
    } catch (...) {
        Rethrow("CField.UpdateFarmPlanAndFieldNames",
                "There was an unexpected error while setting  new farm, field, and plan names",
                {"farmName", farmName, "planName", planName, "fieldName", fieldName});
    }
}

// Keeps the current field name and goes through the same update, so children are renamed too.
void CField::UpdateFarmAndPlanNames(const std::string& farmName, const std::string& planName) {
    try {
        UpdateFarmPlanAndFieldNames(farmName, planName, m_FieldName);
    } catch (...) {
        Rethrow("CField.UpdateFarmAndPlanNames",
                "There was an unexpected error while updating the farm and plan names for field " + m_FieldName,
                {"farmName", farmName, "planName", planName, "m_FieldName", m_FieldName});
    }
}

// Collects only what FieldData carries. Slope, hydro group, narrative id and P-index factors are
// left out; SetProperties copies those separately.
FieldData CField::GetData() const {
    FieldData data;
    data.fieldName = m_FieldName;
    data.fieldNumber = m_FieldNumber;
    data.farmName = m_FarmName;
    data.planName = m_PlanName;
    data.tractName = m_TractName;
    data.location = m_Location;
    data.acres = m_Acres;
    data.usableAcres = m_UsableAcres;
    data.artificiallyDrained = m_site.artificiallyDrained;
    data.floodPlain = m_site.floodPlain;
    data.adjacentToWaterways = m_site.adjacentToWaterways;
    data.irrigated = m_site.irrigated;
    data.sinkHoles = m_site.sinkHoles;
    data.prevManure = m_prevManure;
    data.prevCropName = m_prevCrop.name;
    data.prevCropLegumePct = m_prevCrop.legumePct;
    data.prevCropTillage = m_prevCrop.tillage;
    data.p2o5RemovalMode = m_indices.m_P2O5RemovalMode;
    return data;
}

// Names go first, so child fields pick up the new farm and plan names before any value changes.
// Balances are recalculated last with the new previous crop and manure.
void CField::SetData(const FieldData& data) {
    try {
        UpdateFarmPlanAndFieldNames(data.farmName, data.planName, data.fieldName);
        m_Acres = data.acres;
        m_FieldNumber = data.fieldNumber;
        m_UsableAcres = data.usableAcres;
        m_site.artificiallyDrained = data.artificiallyDrained;
        m_site.floodPlain = data.floodPlain;
        m_site.adjacentToWaterways = data.adjacentToWaterways;
        m_site.irrigated = data.irrigated;
        m_site.sinkHoles = data.sinkHoles;
        m_TractName = data.tractName;
        SetPrevManure(data.prevManure);
        // Unlike SetPrevCropData, this also sets the previous crop's tillage.
        m_prevCrop.name = data.prevCropName;
        m_prevCrop.legumePct = data.prevCropLegumePct;
        m_prevCrop.tillage = data.prevCropTillage;
        // Compared before assigning. Setting the same county keeps the soils, while a different
        // one moves every soil to m_DeleteList.
        if (data.location != m_Location) {
            // A field moved to another county starts without soils.
            m_Location = data.location;
            RemoveAllSoils();
        }
        // Runs on every SetData, even when no value changed.
        m_applications.CalcCropBalances();
    } catch (...) {
        Rethrow("CField.SetData", "There was an unexpected error while setting the data for field " + data.fieldName,
                {"fieldName", data.fieldName, "m_FarmName", m_FarmName, "m_PlanName", m_PlanName});
    }
}

// Sets the names directly, without the child walk or the early-return check of
// UpdateFarmPlanAndFieldNames. It prepares the season plans but calculates no balances.
void CField::InitNewFieldData(const std::string& farmName, const std::string& planName, const std::string& fieldName,
                              const std::string& tractName, const std::string& location,
                              const PrevManureData& prevManure) {
    m_FarmName = farmName;
    m_PlanName = planName;
    m_FieldName = fieldName;
    m_TractName = tractName;
    m_Location = location;
    SetPrevManure(prevManure);
    m_applications.InitSeasonPlans();
}

// Stores a copy of the previous manure data.
void CField::SetPrevManure(const PrevManureData& prevManure) { m_prevManure = prevManure; }

void CField::GetPreviousCropData(std::string& name, double& legumePct, std::string& tillage) const {
    name = m_prevCrop.name;
    legumePct = m_prevCrop.legumePct;
    tillage = m_prevCrop.tillage;
}

// Only the name and legume percent change; the previous crop's tillage keeps its value.
void CField::SetPrevCropData(const std::string& name, double legumePct) {
    m_prevCrop.name = name;
    m_prevCrop.legumePct = legumePct;
}

// The outputs are replaced only when there are children. With none, count is 0 and names keeps
// whatever the caller passed.
void CField::GetChildFieldAndTractNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        count = static_cast<std::int32_t>(m_ChildFields.size());
        if (count == 0) return;
        std::vector<std::string> result;
        // Built in a local vector and moved in at the end, so a failure part way leaves names as
        // it was.
        for (const auto& child : m_ChildFields) result.push_back(child->GetFieldAndTractName());
        names = std::move(result);
    } catch (...) {
        Rethrow("CField.GetChildFieldNames",
                "There was an unexpected error while reading field " + m_FieldName + " child field names",
                {"m_FieldName", m_FieldName});
    }
}

// Returns the first child matching both tract and field name, or null when none matches. It does
// not search grandchildren.
CField* CField::GetChildField(const std::string& tractName, const std::string& fieldName) const {
    try {
        for (const auto& child : m_ChildFields) {
            if (child->m_TractName == tractName && child->m_FieldName == fieldName) return child.get();
        }
        return nullptr;
    } catch (...) {
        Rethrow("CField.GetChildField", "There was an unexpected error while looking for field " + fieldName,
                {"tractName", tractName, "fieldName", fieldName});
    }
}

// Positions are 1-based: the first child is 1, and -1 means not found. RemoveChildField takes the
// same 1-based index.
std::int32_t CField::GetChildFieldIndex(const std::string& tractName, const std::string& fieldName) const {
    try {
        for (std::size_t i = 0; i < m_ChildFields.size(); ++i) {
            if (m_ChildFields[i]->m_TractName == tractName && m_ChildFields[i]->m_FieldName == fieldName) {
                return static_cast<std::int32_t>(i) + 1;
            }
        }
        return -1;
    } catch (...) {
        Rethrow("CField.GetChildFieldIndex", "There was an unexpected error while searching for field " + fieldName,
                {"tractName", tractName, "fieldName", fieldName});
    }
}

// The child is not destroyed: it is detached and its ownership moves to m_DeleteList. For example,
// index 2 removes element 1 of m_ChildFields.
void CField::RemoveChildField(std::int32_t index) {
    try {
        // Accepts 1 through the child count; 0, negative numbers and numbers past the end are
        // rejected.
        if (index < 1 || index > static_cast<std::int32_t>(m_ChildFields.size())) {
            RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "CField.RemoveChildField");
        }
        const auto position = m_ChildFields.begin() + (index - 1);
        (*position)->SetParent(nullptr);
        // Moves into a different vector, so position stays valid for the erase that follows.
        m_DeleteList.emplace_back(std::move(*position));
        m_ChildFields.erase(position);
    } catch (...) {
        Rethrow("CField.RemoveChildField",
                "There was an unexpected error while trying to remove child field at index " + std::to_string(index) +
                    " in field " + m_FieldName,
                {"index", index, "m_FieldName", m_FieldName});
    }
}

// Appends to the caller's vector without clearing it, so repeated calls gather fields across
// tracts. A null pointer is reported.
void CField::GetChildFieldsInTract(const std::string& tractName, std::vector<CField*>* fields) const {
    try {
        if (fields == nullptr) {
            g_logFile.RaiseRunTimeError("CField.GetChildFieldsInTract",
                                        "The given field collection object was not defined.");
        }
        for (const auto& child : m_ChildFields) {
            if (child->m_TractName == tractName) fields->push_back(child.get());
        }
    } catch (...) {
        Rethrow("CField.GetChildFieldsInTract",
                "There was a problem getting child fields of field " + m_FieldName + " in tract " + tractName,
                {"tractName", tractName, "m_FieldName", m_FieldName});
    }
}

// Appends every direct child without clearing the vector. The pointers stay owned by this field.
void CField::GetChildFields(std::vector<CField*>& fields) const {
    try {
        for (const auto& child : m_ChildFields) fields.push_back(child.get());
    } catch (...) {
        Rethrow("CField.GetChildFields", "There was a problem getting child fields for field " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

// Fills two parallel vectors in soil order. With no soils only count is set, and both vectors keep
// the caller's contents.
void CField::GetSoils(std::vector<std::string>& muSyms, std::vector<double>& percents, std::int32_t& count) const {
    try {
        count = static_cast<std::int32_t>(m_Soils.size());
        if (count == 0) return;
        std::vector<std::string> symbols;
        std::vector<double> shares;
        for (const auto& soil : m_Soils) {
            symbols.push_back(soil->GetMuSym());
            shares.push_back(soil->GetSoilPercent());
        }
        muSyms = std::move(symbols);
        percents = std::move(shares);
    } catch (...) {
        Rethrow("CField.GetSoils", "There was an unexpected error while looking up the soils in field " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

// The field's own county comes first, then each child's county is passed to AddStringToArray.
// count is the resulting size, at least 1.
void CField::GetCounties(std::vector<std::string>& counties, std::int32_t& count) const {
    try {
        std::vector<std::string> names{m_Location};
        for (const auto& child : m_ChildFields) Globals::AddStringToArray(child->m_Location, names);
        counties = std::move(names);
        count = static_cast<std::int32_t>(counties.size());
    } catch (...) {
        Rethrow("CField.GetCounties", "There was an unexepected error looking up county names for field " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

// slot = (year − kFirstPlanYear) × 4 + season index. Two years after the first year with season
// index 2 gives 2 × 4 + 2 = 10. The arithmetic is 64-bit, so an extreme year fails the range check
// instead of overflowing.
std::int32_t CField::ConvertYearAndSeasonToPlanIndex(std::int32_t year, const std::string& season) {
    std::int64_t slot = 0;
    try {
        slot = (static_cast<std::int64_t>(year) - Globals::kFirstPlanYear) * 4 + Globals::ConvertSeasonToIndex(season);
        // Valid slots run from 0 to kNumSeasonPlanSlots − 1. Years before the first plan year give
        // negative slots and are rejected.
        if (slot < 0 || slot >= FieldApplications::kNumSeasonPlanSlots) {
            g_logFile.RaiseRunTimeError(
                "Globals.ConvertYearAndSeasonToPlanIndex",
                std::to_string(year) + ", " + season + " converts to " + " an invalid index = " + std::to_string(slot));
        }
        return static_cast<std::int32_t>(slot);
    } catch (...) {
        Rethrow("Globals.ConvertYearAndSeasonToPlanIndex",
                "There was an unexpected error while converting " + std::to_string(year) + ", " + season +
                    " into a season plan index",
                {"year", year, "season", season, "slot", slot});
    }
}

// Steps to the next season in place. Index 3 wraps to 0 and adds a year: index 3 in year Y becomes
// index 0 in Y+1. The old values are kept for the error context because both arguments change.
void CField::IncrementYearAndSeason(std::int32_t& year, std::string& season) {
    const std::int32_t oldYear = year;
    const std::string oldSeason = season;
    try {
        const int index = Globals::ConvertSeasonToIndex(season);
        // The year is raised before the season changes, while index still holds the old season.
        if (index == 3) ++year;
        season = Globals::ConvertIndexToSeason((index + 1) % 4);
    } catch (...) {
        Rethrow(
            "CField.IncrementYearAndSeason",
            "There was an unexpected error while incrementing the date " + oldSeason + " " + std::to_string(oldYear),
            {"year", oldYear, "season", oldSeason});
    }
}

// (index + 3) % 4 is index − 1 wrapped into 0–3: index 0 in year Y becomes index 3 in Y−1, and
// index 2 becomes 1 in the same year.
void CField::DecrementYearAndSeason(std::int32_t& year, std::string& season) {
    const std::int32_t oldYear = year;
    const std::string oldSeason = season;
    try {
        const int index = Globals::ConvertSeasonToIndex(season);
        if (index == 0) --year;
        season = Globals::ConvertIndexToSeason((index + 3) % 4);
    } catch (...) {
        Rethrow("CField.DecrementYearAndSeason", "There was an unexpected error while decrementing date",
                {"year", oldYear, "season", oldSeason});
    }
}

// Returns the first soil with the map unit symbol, or null when there is none. The pointer stays
// owned by m_Soils.
CSoil* CField::FindSoil(const std::string& muSym) const {
    try {
        for (const auto& soil : m_Soils) {
            if (soil->GetMuSym() == muSym) return soil.get();
        }
        return nullptr;
    } catch (...) {
        Rethrow("CField.FindSoil",
                "There was an unexpected error while looking for soil " + muSym + " in field " + m_FieldName,
                {"muSym", muSym, "m_FieldName", m_FieldName});
    }
}

// A duplicate symbol is rejected, so each map unit appears once. The percent is stored without
// checking its range or the field's total.
void CField::AddSoil(const std::string& muSym, double percent) {
    try {
        if (FindSoil(muSym) != nullptr) {
            g_logFile.RaiseRunTimeError("CField.AddSoil", "Cannot add the soil because map unit " + muSym +
                                                              " is already present in the field.");
        }
        auto soil = std::make_unique<CSoil>();
        soil->SetData(muSym, percent);
        m_Soils.push_back(std::move(soil));
    } catch (...) {
        Rethrow("CField.AddSoil", "There was an unexpected error while adding a soil to the field",
                {"muSym", muSym, "percent", percent, "m_FieldName", m_FieldName});
    }
}

// A missing soil is reported rather than giving a percent of 0.
void CField::GetSoilPercent(const std::string& muSym, double& percent) const {
    try {
        const CSoil* soil = FindSoil(muSym);
        if (soil == nullptr) {
            g_logFile.RaiseRunTimeError("CField.GetSoilPercent",
                                        "soil " + muSym + " is not present in field " + m_FieldName);
        }
        percent = soil->GetSoilPercent();
    } catch (...) {
        Rethrow(
            "CField.GetSoilPercent",
            "There was an unexpected error while reading the soil percent for " + muSym + " in field " + m_FieldName,
            {"muSym", muSym, "m_FieldName", m_FieldName});
    }
}

// The soil is moved to m_DeleteList, not destroyed, then its now-empty slot is erased. A symbol
// that is not present is reported.
void CField::RemoveSoil(const std::string& muSym) {
    try {
        const auto it = std::find_if(m_Soils.begin(), m_Soils.end(),
                                     [&](const std::unique_ptr<CSoil>& soil) { return soil->GetMuSym() == muSym; });
        if (it == m_Soils.end()) {
            g_logFile.RaiseRunTimeError("CField.RemoveSoil",
                                        "Soil " + muSym + " is not present in field " + m_FieldName);
        }
        m_DeleteList.emplace_back(std::move(*it));
        m_Soils.erase(it);
    } catch (...) {
        Rethrow("CField.RemoveSoil",
                "There was an unexpected error while trying to remove soil " + muSym + " from field " + m_FieldName,
                {"muSym", muSym, "m_FieldName", m_FieldName});
    }
}

// Every soil moves to m_DeleteList, then the moved-from entries are cleared. An empty soil list is
// a no-op.
void CField::RemoveAllSoils() {
    try {
        for (auto& soil : m_Soils) m_DeleteList.emplace_back(std::move(soil));
        m_Soils.clear();
    } catch (...) {
        Rethrow("CField.RemoveAllSoils",
                "There was an unexpected error while removing all soils from field " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

void CField::GetSoilsInfo(std::vector<std::string>& muSyms, std::vector<double>& percents, bool& drained,
                          std::int32_t& count, std::string& location) const {
    try {
        GetSoils(muSyms, percents, count);
        drained = m_site.artificiallyDrained;
        location = m_Location;
    } catch (...) {
        Rethrow("CField.GetSoilsInfo", "There was an unexpected error getting soils data for " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

// Opens the values database on each pass and returns true at the first soil it flags for the
// field's location. A field with no soils gives false.
bool CField::hasDeprecatedSoils() const {
    try {
        for (const auto& soil : m_Soils) {
            if (Globals::OpenValuesDb("CField.HasDeprecatedSoils").IsDeprecatedLocation(m_Location, soil->GetMuSym()))
                return true;
        }
        return false;
    } catch (...) {
        Rethrow("CField.HasDeprecatedSoils", "", {"m_FieldName", m_FieldName, "m_Location", m_Location});
    }
}

// Runs SetData first, which renames children, clears soils if the county differs and recalculates
// balances. It then copies the values FieldData does not carry: removal mode, slope and hydro
// group with their user-changed flags, narrative id, field group and P-index factors.
void CField::SetProperties(const CField& source) {
    SetData(source.GetData());
    m_indices.m_P2O5RemovalMode = source.m_indices.m_P2O5RemovalMode;
    m_site.estimatedSlope = source.m_site.estimatedSlope;
    m_site.estimatedHydroGroup = source.m_site.estimatedHydroGroup;
    m_NarrativeId = source.m_NarrativeId;
    m_site.userChangedSlope = source.m_site.userChangedSlope;
    m_site.userChangedHydro = source.m_site.userChangedHydro;
    m_site.inFieldGroup = source.m_site.inFieldGroup;
    m_site.fieldGroupName = source.m_site.fieldGroupName;
    m_indices.m_factors = source.m_indices.m_factors;
}

// Replaces the soil list with clones. The soils it held are discarded, not moved to m_DeleteList.
void CField::CopySoils(const std::vector<std::unique_ptr<CSoil>>& soils) {
    try {
        m_Soils.clear();
        for (const auto& soil : soils) m_Soils.push_back(soil->Clone());
    } catch (...) {
        Rethrow("CField.CopySoils", "There was a problem copying field soils");
    }
}

// Each entry of the variant is cloned through its own type's Clone, so the copy owns separate
// deleted objects.
void CField::CopyDeleteList(const std::vector<FieldDeletedObject>& deleted) {
    try {
        m_DeleteList.clear();
        for (const auto& entry : deleted) {
            std::visit([&](const auto& object) { m_DeleteList.emplace_back(object->Clone()); }, entry);
        }
    } catch (...) {
        Rethrow("CField.CopyDeleteList", "There was a problem copying a field's delete list");
    }
}

// Each cloned child is pointed at this field as its parent, so the copy's children reach the farm
// through the copy.
void CField::CopyChildFields(const std::vector<std::unique_ptr<CField>>& childFields) {
    try {
        m_ChildFields.clear();
        for (const auto& child : childFields) {
            m_ChildFields.push_back(child->Clone());
            m_ChildFields.back()->SetParent(this);
        }
    } catch (...) {
        Rethrow("CField.CopyChildFields", "There was a problem copying child field objects");
    }
}

// Builds the copy part by part: properties (through SetData), P-index properties, soils, soil
// tests, crops, season plans, delete list, children, buffers and historical biosolid applications.
std::unique_ptr<CField> CField::Clone() const {
    try {
        auto copy = std::make_unique<CField>();
        copy->SetProperties(*this);
        copy->m_indices.CopyPIndexProperties(m_indices);
        copy->CopySoils(m_Soils);
        copy->CopySoilTests(m_SoilTests);
        copy->m_rotation.CopyCrops(m_rotation.m_Crops);
        copy->m_applications.CopySeasonPlans(m_applications.m_SeasonPlans);
        copy->CopyDeleteList(m_DeleteList);
        copy->CopyChildFields(m_ChildFields);
        copy->CopyBuffers(m_Buffers);
        copy->m_applications.CopyHistoricalBiosolidApps(m_applications.m_HistBioApps);
        return copy;
    } catch (...) {
        Rethrow("CField.Clone", "There was a problem cloning a field object", {"m_FieldName", m_FieldName});
    }
}

// Runs three steps in a fixed order: rotation yields and needs, then crop P2O5 removals, then crop
// balances.
void CField::CalcCropYieldsNeedsAndBalances() {
    try {
        m_rotation.CalcCropYieldsAndNeeds();
        m_indices.CalcCropP2O5Removals();
        m_applications.CalcCropBalances();
    } catch (...) {
        Rethrow("CField.CalcCropYieldsNeedsAndBalances",
                "There was a problem calculating crop yields, needs, and balances in field " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

// What callers ask of the field's chapters.

void CField::AddCrop(const RotationCrop& crop) { m_rotation.AddCrop(crop); }
// The crop questions below go straight to m_rotation with their arguments unchanged.
void CField::AddCropGroupsPlantedToList(std::vector<std::string>& groups, std::int32_t& count) const {
    m_rotation.AddCropGroupsPlantedToList(groups, count);
}
std::vector<CropHistoryEntry> CField::BuildCropHistory(std::int32_t firstYear, const std::string& firstSeason,
                                                       std::int32_t lastYear, const std::string& lastSeason) const {
    return m_rotation.BuildCropHistory(firstYear, firstSeason, lastYear, lastSeason);
}
void CField::CalcYieldAndEffProdClass(const std::string& cropName, const std::string& tillage, double& yield,
                                      std::string& prodClass) const {
    m_rotation.CalcYieldAndEffProdClass(cropName, tillage, yield, prodClass);
}
void CField::GetAcreageSummary(double& cropAcres, double& hayAcres, double& pastureAcres, double& otherAcres) const {
    m_rotation.GetAcreageSummary(cropAcres, hayAcres, pastureAcres, otherAcres);
}
void CField::GetAcreageUse(std::string& acreageUse, double& acres) const {
    m_rotation.GetAcreageUse(acreageUse, acres);
}
// Returns copies owned by the caller, so changing them leaves the field's rotation as it was.
std::vector<std::unique_ptr<CCrop>> CField::GetCopyOfRotation() const { return m_rotation.GetCopyOfRotation(); }
CCrop* CField::GetCropAtDate(std::int32_t year, const std::string& season) const {
    return m_rotation.GetCropAtDate(year, season);
}
RotationCrop CField::GetCropInfo(std::int32_t plantYear, const std::string& plantSeason) const {
    return m_rotation.GetCropInfo(plantYear, plantSeason);
}
void CField::GetCrops(std::vector<std::int32_t>& plantYears, std::vector<std::string>& plantSeasons,
                      std::vector<std::string>& cropNames, std::int32_t& count) const {
    m_rotation.GetCrops(plantYears, plantSeasons, cropNames, count);
}
void CField::GetCropsPlantedInYear(std::int32_t year, std::vector<CCrop*>& crops) const {
    m_rotation.GetCropsPlantedInYear(year, crops);
}
void CField::GetEffectiveStartDate(std::int32_t& year, std::string& season) const {
    m_rotation.GetEffectiveStartDate(year, season);
}
void CField::GetLastDateWithCrop(std::int32_t& year, std::string& season) const {
    m_rotation.GetLastDateWithCrop(year, season);
}
void CField::GetSpecialtyCropsUsed(std::vector<std::string>& cropNames, std::int32_t& count) const {
    m_rotation.GetSpecialtyCropsUsed(cropNames, count);
}
bool CField::HasCrops() const { return m_rotation.HasCrops(); }
bool CField::IsCropPresentAtDate(std::int32_t year, const std::string& season, const std::string& cropName) const {
    return m_rotation.IsCropPresentAtDate(year, season, cropName);
}
void CField::ModifyCrop(std::int32_t oldPlantYear, const std::string& oldPlantSeason, const RotationCrop& crop) {
    m_rotation.ModifyCrop(oldPlantYear, oldPlantSeason, crop);
}
void CField::RemoveCrop(std::int32_t plantYear, const std::string& plantSeason) {
    m_rotation.RemoveCrop(plantYear, plantSeason);
}
// Hands the caller's vector to the rotation; what happens to its contents is up to m_rotation.
void CField::ReplaceRotation(std::vector<std::unique_ptr<CCrop>>* crops) { m_rotation.ReplaceRotation(crops); }

// The application questions below go straight to m_applications.
void CField::AddBiosolidApp(std::int32_t year, const std::string& season, const std::string& biosolidName,
                            double appAmount, const std::string& appMethod) {
    m_applications.AddBiosolidApp(year, season, biosolidName, appAmount, appMethod);
}
void CField::AddCommercialApp(std::int32_t year, const std::string& season, const std::string& method, double n,
                              double p2o5, double k2o) {
    m_applications.AddCommercialApp(year, season, method, n, p2o5, k2o);
}
void CField::AddLimeApplication(std::int32_t year, const std::string& season, double amount, bool fromBiosolid) {
    m_applications.AddLimeApplication(year, season, amount, fromBiosolid);
}
void CField::AddManureApp(std::int32_t year, const std::string& season, const std::string& manureStorageName,
                          const std::string& appMethod, double appAmount) {
    m_applications.AddManureApp(year, season, manureStorageName, appMethod, appAmount);
}
void CField::AdjustPlanDates(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                             const std::string& lastSeason) {
    m_applications.AdjustPlanDates(firstYear, firstSeason, lastYear, lastSeason);
}
bool CField::AppExceedsBiosolidLimeLimits(const std::string& sourceName, double amount, std::int32_t year,
                                          const std::string& season) const {
    return m_applications.AppExceedsBiosolidLimeLimits(sourceName, amount, year, season);
}
void CField::AppExceedsN(const std::string& yearText, const std::string& season, const std::string& sourceName,
                         const std::string& appMethod, double amount, bool& result) const {
    m_applications.AppExceedsN(yearText, season, sourceName, appMethod, amount, result);
}
void CField::BuildAppSummary(const AppReportTractRow& tractRow, const std::string& cropName, std::int32_t year) const {
    m_applications.BuildAppSummary(tractRow, cropName, year);
}
void CField::BuildAppSummary(const AppReportTractRow& tractRow, const std::vector<const CCrop*>& crops,
                             const std::string& cropName, std::int32_t year) const {
    m_applications.BuildAppSummary(tractRow, crops, cropName, year);
}
void CField::BuildAppSummary2(CAppSummaryReportData& report) const { m_applications.BuildAppSummary2(report); }
void CField::BuildJobSheet(const JobSheetTractRow& tractRow) const { m_applications.BuildJobSheet(tractRow); }
void CField::BuildSpreadSummaryForYear(const SpreadYearRow& row) const {
    m_applications.BuildSpreadSummaryForYear(row);
}
void CField::CalcAllManureAndBiosolidAppNutrients() { m_applications.CalcAllManureAndBiosolidAppNutrients(); }
void CField::CalcBiosolidAppliedAtDate(const std::string& biosolidName, std::int32_t year, const std::string& season,
                                       double& amount) const {
    m_applications.CalcBiosolidAppliedAtDate(biosolidName, year, season, amount);
}
// The same balance step that SetData and CalcCropYieldsNeedsAndBalances run, without recalculating
// yields, needs or removals.
void CField::CalcCropBalances() { m_applications.CalcCropBalances(); }
void CField::CalcLimeRecommendation(const std::string& cropName, std::int32_t plantYear, const std::string& plantSeason,
                                    double& limeRec) const {
    m_applications.CalcLimeRecommendation(cropName, plantYear, plantSeason, limeRec);
}
ManureUseBySeason CField::CalcLiquidAndSolidManureUsedBySeason() const {
    return m_applications.CalcLiquidAndSolidManureUsedBySeason();
}
ManureUseBySeason CField::CalcLiquidAndSolidManureUsedBySeason(
    const std::function<bool(const CManureApp& app)>& isLiquid) const {
    return m_applications.CalcLiquidAndSolidManureUsedBySeason(isLiquid);
}
void CField::CalcManureAppliedAtDate(const std::string& manureStorageName, std::int32_t year, const std::string& season,
                                     double& amount) const {
    m_applications.CalcManureAppliedAtDate(manureStorageName, year, season, amount);
}
double CField::CalcNeededManureOrBiosolidAmt(const std::string& sourceName, std::int32_t year,
                                             const std::string& season, const std::string& appMethod) const {
    return m_applications.CalcNeededManureOrBiosolidAmt(sourceName, year, season, appMethod);
}
void CField::CalcTotalApplied(const std::string& manureStorageName, double& total) const {
    m_applications.CalcTotalApplied(manureStorageName, total);
}
bool CField::CropWillGetResidual(std::int32_t year, const std::string& season) const {
    return m_applications.CropWillGetResidual(year, season);
}
void CField::GetAppClue(std::int32_t year, const std::string& season, std::string& clue) const {
    m_applications.GetAppClue(year, season, clue);
}
CBiosolidApp* CField::GetBiosolidApp(std::int32_t year, const std::string& season, std::int32_t appId) const {
    return m_applications.GetBiosolidApp(year, season, appId);
}
CComFertilizerApp* CField::GetCommercialApp(std::int32_t year, const std::string& season, std::int32_t appId) const {
    return m_applications.GetCommercialApp(year, season, appId);
}
void CField::GetCommercialAppSummary(std::int32_t year, const std::string& season, std::vector<std::string>& methods,
                                     std::vector<double>& n, std::vector<double>& p2o5, std::vector<double>& k2o,
                                     std::vector<std::int32_t>& appIds, std::int32_t& count) const {
    m_applications.GetCommercialAppSummary(year, season, methods, n, p2o5, k2o, appIds, count);
}
void CField::GetCommercialClue(std::int32_t year, const std::string& season, std::string& text) const {
    m_applications.GetCommercialClue(year, season, text);
}
void CField::GetCropBalanceAtDate(std::int32_t year, const std::string& season, double& nBal, double& pBal,
                                  double& kBal, double& nBalAfterCom, double& pBalAfterCom,
                                  double& kBalAfterCom) const {
    m_applications.GetCropBalanceAtDate(year, season, nBal, pBal, kBal, nBalAfterCom, pBalAfterCom, kBalAfterCom);
}
// Returns references into m_applications; they stay valid only while this field lives.
CField::HistBioAppList& CField::GetHistBioApps() { return m_applications.GetHistBioApps(); }
const CField::HistBioAppList& CField::GetHistBioApps() const { return m_applications.GetHistBioApps(); }
void CField::GetLastLime(std::int32_t& year, std::string& season, double& amount) const {
    m_applications.GetLastLime(year, season, amount);
}
void CField::GetLimeAppSummary(std::int32_t year, const std::string& season, std::vector<std::int32_t>& appIds,
                               std::vector<double>& amounts, std::vector<bool>& fromBiosolid,
                               std::int32_t& count) const {
    m_applications.GetLimeAppSummary(year, season, appIds, amounts, fromBiosolid, count);
}
void CField::GetLimeRecForDate(std::int32_t year, const std::string& season, double& limeRec) const {
    m_applications.GetLimeRecForDate(year, season, limeRec);
}
ManureAndBiosolidAppSummaries CField::GetManureAndBiosolidAppSummaries(std::int32_t year,
                                                                       const std::string& season) const {
    return m_applications.GetManureAndBiosolidAppSummaries(year, season);
}
CManureApp* CField::GetManureApp(std::int32_t year, const std::string& season, std::int32_t appId) const {
    return m_applications.GetManureApp(year, season, appId);
}
CSeasonPlan* CField::GetSeasonPlan(std::int32_t year, const std::string& season) const {
    return m_applications.GetSeasonPlan(year, season);
}
bool CField::IsBiosolidUsed(const std::string& biosolidName) const {
    return m_applications.IsBiosolidUsed(biosolidName);
}
bool CField::IsManureUsed(const std::string& manureStorageName) const {
    return m_applications.IsManureUsed(manureStorageName);
}
void CField::PurgeManureBioAndCommApps(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                                       const std::string& lastSeason) {
    m_applications.PurgeManureBioAndCommApps(firstYear, firstSeason, lastYear, lastSeason);
}
void CField::RemoveBiosolidApp(std::int32_t year, const std::string& season, std::int32_t biosolidAppId) {
    m_applications.RemoveBiosolidApp(year, season, biosolidAppId);
}
void CField::RemoveCommercialApp(std::int32_t year, const std::string& season, std::int32_t commercialAppId) {
    m_applications.RemoveCommercialApp(year, season, commercialAppId);
}
void CField::RemoveLimeApp(std::int32_t year, const std::string& season, std::int32_t limeAppId) {
    m_applications.RemoveLimeApp(year, season, limeAppId);
}
void CField::RemoveManureApp(std::int32_t year, const std::string& season, std::int32_t manureAppId) {
    m_applications.RemoveManureApp(year, season, manureAppId);
}
void CField::ReplaceHistBioApps(HistBioAppList histBioApps) {
    m_applications.ReplaceHistBioApps(std::move(histBioApps));
}

// The P-index, erosion, leaching and removal-mode questions below go straight to m_indices.
void CField::BuildConservationPracticeList(std::vector<std::string>& names, std::int32_t& count) const {
    m_indices.BuildConservationPracticeList(names, count);
}
void CField::BuildProdReportRisks(std::vector<std::int32_t>& codes, std::int32_t& count) const {
    m_indices.BuildProdReportRisks(codes, count);
}
double CField::CalcAvgLeachingIndex() const { return m_indices.CalcAvgLeachingIndex(); }
double CField::CalcAvgPIndex() { return m_indices.CalcAvgPIndex(); }
double CField::CalcERASoilLoss() { return m_indices.CalcERASoilLoss(); }
std::string CField::CalcFieldSlopeInfo() const { return m_indices.CalcFieldSlopeInfo(); }
double CField::CalcMaxManureOrBioAmtBasedOnPI(const std::string& sourceName, std::int32_t year,
                                              const std::string& season, const std::string& appMethod) {
    return m_indices.CalcMaxManureOrBioAmtBasedOnPI(sourceName, year, season, appMethod);
}
void CField::CalcNutrientAmtsForP2O5(const std::string& sourceName, std::int32_t year, const std::string& season,
                                     const std::string& appMethod, double& amtForRotationNeed,
                                     double& amtForRotationRemoval, double& amtForCropNeed,
                                     double& amtForCropRemoval) const {
    m_indices.CalcNutrientAmtsForP2O5(sourceName, year, season, appMethod, amtForRotationNeed, amtForRotationRemoval,
                                      amtForCropNeed, amtForCropRemoval);
}
void CField::CalcP2O5ModeFromPET(std::string& mode) { m_indices.CalcP2O5ModeFromPET(mode); }
void CField::CalcP2O5ModeFromPI(std::string& mode) { m_indices.CalcP2O5ModeFromPI(mode); }
double CField::CalcTillageFactor() { return m_indices.CalcTillageFactor(); }
void CField::CheckWarnings(std::vector<std::string>& reasons, std::int32_t& count) const {
    m_indices.CheckWarnings(reasons, count);
}
bool CField::CropDataStartsInSummerOrFall() const { return m_indices.CropDataStartsInSummerOrFall(); }
std::int32_t CField::DetermineERARotationType(std::int32_t year) const {
    return m_indices.DetermineERARotationType(year);
}
void CField::DumpErosionMemLog(IRichTextTarget& window) { m_indices.DumpErosionMemLog(window); }
void CField::DumpPIMemLog(IRichTextTarget& window) { m_indices.DumpPIMemLog(window); }
double CField::GetDistToStream() const { return m_indices.GetDistToStream(); }
ErosionFactors CField::GetErosionFactors() const { return m_indices.GetErosionFactors(); }
const CMemLog* CField::GetErosionMemoryLog() const { return m_indices.GetErosionMemoryLog(); }
const std::string& CField::GetP2O5RemovalMode() const { return m_indices.GetP2O5RemovalMode(); }
const CMemLog* CField::GetPIndexMemoryLog() const { return m_indices.GetPIndexMemoryLog(); }
std::int32_t CField::GetPIndexMethod() const { return m_indices.GetPIndexMethod(); }
PIndexProperties CField::GetPIndexProperties() const { return m_indices.GetPIndexProperties(); }
std::string CField::GetPredominantSoilSeries() const { return m_indices.GetPredominantSoilSeries(); }
double CField::GetRiparianBuffWidth() const { return m_indices.GetRiparianBuffWidth(); }
void CField::GetSensitivity(FieldSensitivity& sensitivity, std::vector<std::string>& reasons,
                            std::int32_t& count) const {
    m_indices.GetSensitivity(sensitivity, reasons, count);
}
bool CField::IsNbased() const { return m_indices.IsNbased(); }
void CField::LookupErosionFactors(double& rFactor, double& kFactor, double& tFactor, double& pctSlope) const {
    m_indices.LookupErosionFactors(rFactor, kFactor, tFactor, pctSlope);
}
std::int32_t CField::PIScreen() { return m_indices.PIScreen(); }
void CField::SetErosion(double erosion, std::int32_t erosionMethod) { m_indices.SetErosion(erosion, erosionMethod); }
void CField::SetErosionFactors(const ErosionFactors& factors, std::int32_t erosionMethod) {
    m_indices.SetErosionFactors(factors, erosionMethod);
}
// Ownership of the log passes to m_indices.
void CField::SetErosionMemLog(std::unique_ptr<CMemLog> log) { m_indices.SetErosionMemLog(std::move(log)); }
void CField::SetP2O5RemovalMode(const std::string& mode) { m_indices.SetP2O5RemovalMode(mode); }
void CField::SetPIndexProperties(const PIndexProperties& properties) { m_indices.SetPIndexProperties(properties); }
void CField::SetUserAvgTM(double tm) { m_indices.SetUserAvgTM(tm); }
// Left to m_indices; the mode it holds is what GetData reports as p2o5RemovalMode.
void CField::UpdateP2O5RemovalMode() { m_indices.UpdateP2O5RemovalMode(); }
