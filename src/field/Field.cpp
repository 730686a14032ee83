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

CFarm* CField::GetFarm() const { return m_parent != nullptr ? m_parent->GetFarm() : m_farm; }

CPlan* CField::GetPlan() const {
    const CFarm* farm = GetFarm();
    return farm != nullptr ? farm->GetOwner() : nullptr;
}

CPlan& CField::OwnerPlan(const char* source) const {
    CPlan* plan = GetPlan();
    if (plan == nullptr) g_logFile.RaiseRunTimeError(source, "The field " + m_FieldName + " belongs to no plan.");
    return *plan;
}

std::string CField::GetFieldAndTractName() const { return m_TractName + ":" + m_FieldName; }

void CField::GetFieldNameAndFSANo(std::string& fieldName, std::string& fieldNumber) const {
    fieldName = m_FieldName;
    fieldNumber = m_FieldNumber;
}

void CField::GetFieldNameAndTract(std::string& fieldName, std::string& tractName) const {
    fieldName = m_FieldName;
    tractName = m_TractName;
}

std::string CField::GetNarrativeId() const { return std::to_string(m_NarrativeId); }

void CField::UpdateFarmPlanAndFieldNames(const std::string& farmName, const std::string& planName,
                                         const std::string& fieldName) {
    try {
        if (farmName == m_FarmName && planName == m_PlanName && fieldName == m_FieldName) return;
        m_FarmName = farmName;
        m_PlanName = planName;
        m_FieldName = fieldName;
        // A child field keeps its own name.
        for (auto& child : m_ChildFields) {
            child->UpdateFarmPlanAndFieldNames(farmName, planName, child->m_FieldName);
        }
    } catch (...) {
        Rethrow("CField.UpdateFarmPlanAndFieldNames",
                "There was an unexpected error while setting  new farm, field, and plan names",
                {"farmName", farmName, "planName", planName, "fieldName", fieldName});
    }
}

void CField::UpdateFarmAndPlanNames(const std::string& farmName, const std::string& planName) {
    try {
        UpdateFarmPlanAndFieldNames(farmName, planName, m_FieldName);
    } catch (...) {
        Rethrow("CField.UpdateFarmAndPlanNames",
                "There was an unexpected error while updating the farm and plan names for field " + m_FieldName,
                {"farmName", farmName, "planName", planName, "m_FieldName", m_FieldName});
    }
}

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
    data.artificiallyDrained = m_ArtificiallyDrained;
    data.floodPlain = m_FloodPlain;
    data.adjacentToWaterways = m_AdjacentToWaterways;
    data.irrigated = m_Irrigated;
    data.sinkHoles = m_SinkHoles;
    data.prevManure = {m_PrevManureType, m_PrevManureRate, m_PrevManureFreq, m_PrevManureTKN,
                       m_PrevManureNH4,  m_PrevManureP2O5, m_PrevManureK2O};
    data.prevCropName = m_PrevCropName;
    data.prevCropLegumePct = m_PrevCropLegumePct;
    data.prevCropTillage = m_PrevCropTillage;
    data.p2o5RemovalMode = m_P2O5RemovalMode;
    return data;
}

void CField::SetData(const FieldData& data) {
    try {
        UpdateFarmPlanAndFieldNames(data.farmName, data.planName, data.fieldName);
        m_Acres = data.acres;
        m_FieldNumber = data.fieldNumber;
        m_UsableAcres = data.usableAcres;
        m_ArtificiallyDrained = data.artificiallyDrained;
        m_FloodPlain = data.floodPlain;
        m_AdjacentToWaterways = data.adjacentToWaterways;
        m_Irrigated = data.irrigated;
        m_SinkHoles = data.sinkHoles;
        m_TractName = data.tractName;
        SetPrevManure(data.prevManure);
        m_PrevCropName = data.prevCropName;
        m_PrevCropLegumePct = data.prevCropLegumePct;
        m_PrevCropTillage = data.prevCropTillage;
        if (data.location != m_Location) {
            // A field moved to another county starts without soils.
            m_Location = data.location;
            RemoveAllSoils();
        }
        CalcCropBalances();
    } catch (...) {
        Rethrow("CField.SetData", "There was an unexpected error while setting the data for field " + data.fieldName,
                {"fieldName", data.fieldName, "m_FarmName", m_FarmName, "m_PlanName", m_PlanName});
    }
}

void CField::InitNewFieldData(const std::string& farmName, const std::string& planName, const std::string& fieldName,
                              const std::string& tractName, const std::string& location,
                              const PrevManureData& prevManure) {
    m_FarmName = farmName;
    m_PlanName = planName;
    m_FieldName = fieldName;
    m_TractName = tractName;
    m_Location = location;
    SetPrevManure(prevManure);
    InitSeasonPlans();
}

void CField::SetPrevManure(const PrevManureData& prevManure) {
    m_PrevManureType = prevManure.type;
    m_PrevManureRate = prevManure.rate;
    m_PrevManureFreq = prevManure.freq;
    m_PrevManureTKN = prevManure.tkn;
    m_PrevManureNH4 = prevManure.nh4;
    m_PrevManureP2O5 = prevManure.p2o5;
    m_PrevManureK2O = prevManure.k2o;
}

void CField::GetPreviousCropData(std::string& name, double& legumePct, std::string& tillage) const {
    name = m_PrevCropName;
    legumePct = m_PrevCropLegumePct;
    tillage = m_PrevCropTillage;
}

void CField::SetPrevCropData(const std::string& name, double legumePct) {
    m_PrevCropName = name;
    m_PrevCropLegumePct = legumePct;
}

void CField::GetChildFieldAndTractNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        count = static_cast<std::int32_t>(m_ChildFields.size());
        if (count == 0) return;
        std::vector<std::string> result;
        for (const auto& child : m_ChildFields) result.push_back(child->GetFieldAndTractName());
        names = std::move(result);
    } catch (...) {
        Rethrow("CField.GetChildFieldNames",
                "There was an unexpected error while reading field " + m_FieldName + " child field names",
                {"m_FieldName", m_FieldName});
    }
}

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

void CField::RemoveChildField(std::int32_t index) {
    try {
        if (index < 1 || index > static_cast<std::int32_t>(m_ChildFields.size())) {
            RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "CField.RemoveChildField");
        }
        const auto position = m_ChildFields.begin() + (index - 1);
        (*position)->SetParent(nullptr);
        m_DeleteList.emplace_back(std::move(*position));
        m_ChildFields.erase(position);
    } catch (...) {
        Rethrow("CField.RemoveChildField",
                "There was an unexpected error while trying to remove child field at index " + std::to_string(index) +
                    " in field " + m_FieldName,
                {"index", index, "m_FieldName", m_FieldName});
    }
}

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

void CField::GetChildFields(std::vector<CField*>& fields) const {
    try {
        for (const auto& child : m_ChildFields) fields.push_back(child.get());
    } catch (...) {
        Rethrow("CField.GetChildFields", "There was a problem getting child fields for field " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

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

std::int32_t CField::ConvertYearAndSeasonToPlanIndex(std::int32_t year, const std::string& season) {
    std::int64_t slot = 0;
    try {
        slot = (static_cast<std::int64_t>(year) - Globals::kFirstPlanYear) * 4 + Globals::ConvertSeasonToIndex(season);
        if (slot < 0 || slot >= kNumSeasonPlanSlots) {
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

std::int32_t CField::MakeSeasonPlan(std::int32_t year, const std::string& season) {
    std::int32_t slot = -1;
    try {
        slot = ConvertYearAndSeasonToPlanIndex(year, season);
        auto seasonPlan = std::make_unique<CSeasonPlan>();
        seasonPlan->SetData(year, season);
        seasonPlan->SetOwner(this);
        m_SeasonPlans[static_cast<std::size_t>(slot)] = std::move(seasonPlan);
        return slot;
    } catch (...) {
        Rethrow("CField.MakeSeasonPlan",
                "There was an unexpected error while loading application data from the farm file",
                {"year", year, "season", season, "slot", slot, "m_FieldName", m_FieldName, "m_PlanName", m_PlanName});
    }
}

void CField::MakeSeasonPlanIfNeeded(std::int32_t year, const std::string& season) {
    try {
        const std::int32_t slot = ConvertYearAndSeasonToPlanIndex(year, season);
        if (m_SeasonPlans[static_cast<std::size_t>(slot)]) return;
        auto seasonPlan = std::make_unique<CSeasonPlan>();
        seasonPlan->SetData(year, season);
        seasonPlan->SetOwner(this);
        m_SeasonPlans[static_cast<std::size_t>(slot)] = std::move(seasonPlan);
    } catch (...) {
        Rethrow("CField.MakeSeasonPlanIfNeeded",
                "There was a problem making a season plan in field " + m_FieldName + " at " + season + " " +
                    std::to_string(year),
                {"year", year, "season", season, "m_FieldName", m_FieldName});
    }
}

CSeasonPlan* CField::GetSeasonPlan(std::int32_t year, const std::string& season) const {
    try {
        const std::int32_t slot = Globals::ConvertDateToSeasonPlanNo(year, season);
        if (slot < 0 || slot >= kNumSeasonPlanSlots) {
            RaiseRuntimeFailure(ErrorNumber::kSubscriptOutOfRange, "CField.GetSeasonPlan");
        }
        return m_SeasonPlans[static_cast<std::size_t>(slot)].get();
    } catch (...) {
        Rethrow("CField.GetSeasonPlan",
                "There was an unexpected problem looking up nutrient data for " + season + " " + std::to_string(year),
                {"year", year, "season", season});
    }
}

void CField::InitSeasonPlans() {
    try {
        std::int32_t firstYear = 0, lastYear = 0;
        std::string firstSeason, lastSeason;
        const CPlan& plan = OwnerPlan("CField.InitSeasonPlans");
        plan.GetStartDate(firstYear, firstSeason);
        plan.GetLastDate(lastYear, lastSeason);
        std::int32_t year = firstYear;
        std::string season = firstSeason;
        while (Globals::IsDateWithinBounds(year, season, firstYear, firstSeason, lastYear, lastSeason)) {
            MakeSeasonPlan(year, season);
            Globals::AddSeasonsToDate(year, std::string(season), 1, year, season);
        }
    } catch (...) {
        Rethrow("CField.InitSeasonPlans", "There was a problem initializing season info", {"m_FieldName", m_FieldName});
    }
}

void CField::AdjustPlanDates(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                             const std::string& lastSeason) {
    try {
        std::int32_t year = firstYear;
        std::string season = firstSeason;
        while (Globals::CompareDates(year, season, Globals::kDateLessOrEqual, lastYear, lastSeason)) {
            MakeSeasonPlanIfNeeded(year, season);
            Globals::AddSeasonsToDate(year, std::string(season), 1, year, season);
        }
        for (auto& child : m_ChildFields) child->AdjustPlanDates(firstYear, firstSeason, lastYear, lastSeason);
    } catch (...) {
        Rethrow("CField.AdjustPlanDates", "There was a problem adjusting the plan dates in field " + m_FieldName,
                {"plan1stYear", firstYear, "plan1stSeason", firstSeason, "planLastYear", lastYear, "planLastSeason",
                 lastSeason});
    }
}

void CField::IncrementYearAndSeason(std::int32_t& year, std::string& season) {
    const std::int32_t oldYear = year;
    const std::string oldSeason = season;
    try {
        const int index = Globals::ConvertSeasonToIndex(season);
        if (index == 3) ++year;
        season = Globals::ConvertIndexToSeason((index + 1) % 4);
    } catch (...) {
        Rethrow(
            "CField.IncrementYearAndSeason",
            "There was an unexpected error while incrementing the date " + oldSeason + " " + std::to_string(oldYear),
            {"year", oldYear, "season", oldSeason});
    }
}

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
        drained = m_ArtificiallyDrained;
        location = m_Location;
    } catch (...) {
        Rethrow("CField.GetSoilsInfo", "There was an unexpected error getting soils data for " + m_FieldName,
                {"m_FieldName", m_FieldName});
    }
}

bool CField::hasDeprecatedSoils() const {
    try {
        for (const auto& soil : m_Soils) {
            if (!Globals::g_valuesDb) {
                g_logFile.RaiseRunTimeError("CField.HasDeprecatedSoils", "The values database is not open.");
            }
            if (Globals::g_valuesDb->IsDeprecatedLocation(m_Location, soil->GetMuSym())) return true;
        }
        return false;
    } catch (...) {
        Rethrow("CField.HasDeprecatedSoils", "", {"m_FieldName", m_FieldName, "m_Location", m_Location});
    }
}

void CField::SetProperties(const CField& source) {
    SetData(source.GetData());
    m_P2O5RemovalMode = source.m_P2O5RemovalMode;
    m_EstimatedSlope = source.m_EstimatedSlope;
    m_EstimatedHydroGroup = source.m_EstimatedHydroGroup;
    m_NarrativeId = source.m_NarrativeId;
    m_UserChangedSlope = source.m_UserChangedSlope;
    m_UserChangedHydro = source.m_UserChangedHydro;
    m_InFieldGroup = source.m_InFieldGroup;
    m_FieldGroupName = source.m_FieldGroupName;
    m_PctSlope = source.m_PctSlope;
    m_SlopeLen = source.m_SlopeLen;
    m_Pfactor = source.m_Pfactor;
    m_Cfactor = source.m_Cfactor;
    m_Rfactor = source.m_Rfactor;
    m_Kfactor = source.m_Kfactor;
    m_Tfactor = source.m_Tfactor;
    m_MaxErosionFactor = source.m_MaxErosionFactor;
    m_Cmax = source.m_Cmax;
    m_erosion = source.m_erosion;
}

void CField::CopySoils(const std::vector<std::unique_ptr<CSoil>>& soils) {
    try {
        m_Soils.clear();
        for (const auto& soil : soils) m_Soils.push_back(soil->Clone());
    } catch (...) {
        Rethrow("CField.CopySoils", "There was a problem copying field soils");
    }
}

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

void CField::CopySeasonPlans(const std::array<std::unique_ptr<CSeasonPlan>, kNumSeasonPlanSlots>& seasonPlans) {
    try {
        for (std::size_t slot = 0; slot < seasonPlans.size(); ++slot) {
            m_SeasonPlans[slot] = seasonPlans[slot] ? seasonPlans[slot]->Clone() : nullptr;
            if (m_SeasonPlans[slot]) m_SeasonPlans[slot]->SetOwner(this);
        }
    } catch (...) {
        Rethrow("CField.CopySeasonPlans", "There was a problem copying a season plan array");
    }
}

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

std::unique_ptr<CField> CField::Clone() const {
    try {
        auto copy = std::make_unique<CField>();
        copy->SetProperties(*this);
        copy->CopyPIndexProperties(*this);
        copy->CopySoils(m_Soils);
        copy->CopySoilTests(m_SoilTests);
        copy->CopyCrops(m_Crops);
        copy->CopySeasonPlans(m_SeasonPlans);
        copy->CopyDeleteList(m_DeleteList);
        copy->CopyChildFields(m_ChildFields);
        copy->CopyBuffers(m_Buffers);
        copy->CopyHistoricalBiosolidApps(m_HistBioApps);
        return copy;
    } catch (...) {
        Rethrow("CField.Clone", "There was a problem cloning a field object", {"m_FieldName", m_FieldName});
    }
}
