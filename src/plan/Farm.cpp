/*
 * Holds a farm: its user-entered data and summary options, its tracts, its fields (each of which
 * may hold child fields), field groups, manure storages, biosolids and a list of removed objects.
 * Tracts and fields are owned through unique_ptr and told their farm through SetOwner. A tract is
 * identified by its name and a field by its tract and field name, which AddTract, AddField and
 * SetTractData check for uniqueness. Removing a tract or a top-level field moves it to the delete
 * list instead of destroying it. Clone builds a deep copy through the Copy procedures, delete list
 * included.
 */
#include "Farm.h"

#include "core/LogFile.h"
#include "core/NaturalOrder.h"
#include "core/SharedState.h"
#include "refdata/PrefsFile.h"

#include <algorithm>

using Globals::g_logFile;

CFarm::CFarm() {
    try {
        // The constructor needs the preferences loaded; the default county and the summary options
        // come from them.
        if (!Globals::g_prefs) {
            g_logFile.RaiseRunTimeError("CFarm.Class_Initialize", "The user preferences are not loaded.");
        }
        m_Location = Globals::g_prefs->GetDefaultCounty();
        Globals::g_prefs->GetFarmSummaryPrefs(m_showSoils, m_showCrops, m_showWarnings, m_showNarratives);
    } catch (...) {
        Rethrow("CFarm.Class_Initialize", "There was an unexpected error while making a new farm");
    }
}

CFarm::~CFarm() = default;

// Gathers the user-entered values into one record, the form SetUserEnteredData takes back.
FarmData CFarm::GetData() const {
    FarmData data;
    data.farmName = m_FarmName;
    data.planName = m_PlanName;
    data.location = m_Location;
    data.hupCode = m_hupCode;
    // Options and UTM are read through their own getters, so the record matches what those report.
    GetFarmSummaryOptions(data.showSoils, data.showCrops, data.showWarnings, data.showNarratives, data.showSoilLoss);
    GetUTM(data.utmNorthing, data.utmEasting, data.utmZone);
    return data;
}

void CFarm::SetUserEnteredData(const FarmData& data) {
    try {
        // Names go first and through UpdateFarmAndPlanNames, which also copies them into each
        // top-level field; the other members are plain assignments.
        UpdateFarmAndPlanNames(data.farmName, data.planName);
        m_Location = data.location;
        m_hupCode = data.hupCode;
        m_showSoils = data.showSoils;
        m_showCrops = data.showCrops;
        m_showWarnings = data.showWarnings;
        m_showNarratives = data.showNarratives;
        m_showSoilLoss = data.showSoilLoss;
        m_utmNorthing = data.utmNorthing;
        m_utmEasting = data.utmEasting;
        m_utmZone = data.utmZone;
    } catch (...) {
        Rethrow("CFarm.SetUserEnteredData",
                "There was an unexpected error while setting the user entered farm and plan data",
                {"farmName", data.farmName, "planName", data.planName});
    }
}

void CFarm::UpdateFarmAndPlanNames(const std::string& farmName, const std::string& planName) {
    try {
        m_FarmName = farmName;
        m_PlanName = planName;
        // Only top-level fields are reached here; what a field does with its child fields is left
        // to CField.
        for (auto& field : m_fields) field->UpdateFarmAndPlanNames(farmName, planName);
    } catch (...) {
        Rethrow("CFarm.UpdateFarmAndPlanNames",
                "There was an unexpected error while updating farm and plan names for the farm",
                {"farmName", farmName, "planName", planName});
    }
}

void CFarm::GetUTM(double& northing, double& easting, std::int32_t& zone) const {
    northing = m_utmNorthing;
    easting = m_utmEasting;
    zone = m_utmZone;
}

void CFarm::GetFarmSummaryOptions(bool& showSoils, bool& showCrops, bool& showWarnings, bool& showNarratives,
                                  bool& showSoilLoss) const {
    showSoils = m_showSoils;
    showCrops = m_showCrops;
    showWarnings = m_showWarnings;
    showNarratives = m_showNarratives;
    showSoilLoss = m_showSoilLoss;
}

void CFarm::GetTractNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        std::vector<std::string> result;
        for (const auto& tract : m_tracts) result.push_back(tract->GetTractName());
        count = static_cast<std::int32_t>(result.size());
        // names is left as it was when there are no tracts, so callers should go by count.
        if (count > 0) names = std::move(result);
    } catch (...) {
        Rethrow("CFarm.GetTractNames",
                "There was an unexpected error while reading tract names for farm " + m_FarmName);
    }
}

bool CFarm::IsTractPresent(const std::string& tractName) const {
    try {
        // GetTract searches linearly by exact name; no match gives nullptr and so false.
        return GetTract(tractName) != nullptr;
    } catch (...) {
        Rethrow("CFarm.IsTractPresent",
                "There was an unexpected error while checking if " + tractName + " is present in the farm",
                {"tractName", tractName});
    }
}

void CFarm::AddTract(const std::string& tractName, const std::string& fsaNumber, const std::string& location,
                     const std::string& hupCode, const std::string& landOwner, std::int16_t revisionValue) {
    try {
        // Names must be unique within the farm, since tracts are looked up by name alone.
        if (IsTractPresent(tractName)) {
            g_logFile.RaiseRunTimeError("CFarm.AddTract", "There is already a tract defined in the farm named " +
                                                              tractName + ". New tracts must have unique names.");
        }
        auto tract = std::make_unique<CTract>();
        tract->SetData(tractName, fsaNumber, location, hupCode, landOwner, revisionValue);
        // The owner is set before the tract joins the list.
        tract->SetOwner(this);
        m_tracts.push_back(std::move(tract));
    } catch (...) {
        Rethrow("CFarm.AddTract", "There was an unexpected error while adding a new tract to the farm",
                {"tractName", tractName});
    }
}

void CFarm::GetTractData(const std::string& tractName, std::string& fsaNumber, std::string& location,
                         std::string& hupCode, std::string& landOwner, std::int16_t& revisionValue) const {
    try {
        const CTract* tract = GetTract(tractName);
        if (tract == nullptr) {
            g_logFile.RaiseRunTimeError("CFarm.GetTractData",
                                        "Tract " + tractName + " is not defined in " + m_FarmName);
        }
        // The tract's own name is read into a throwaway, since the caller already has it.
        std::string name;
        tract->GetData(name, fsaNumber, location, hupCode, landOwner, revisionValue);
    } catch (...) {
        Rethrow("CFarm.GetTractData", "There was an unexpected error while reading data for tract " + tractName,
                {"tractName", tractName});
    }
}

void CFarm::SetTractData(const std::string& curName, const std::string& newName, const std::string& fsaNumber,
                         const std::string& location, const std::string& hupCode, const std::string& landOwner,
                         std::int16_t revisionValue) {
    try {
        CTract* tract = GetTract(curName);
        if (tract == nullptr) {
            g_logFile.RaiseRunTimeError("CFarm.SetTractData", "Tract " + curName + "is not in farm " + m_FarmName);
        }
        // Renaming onto another tract would merge the two tracts' fields for good.
        if (newName != curName && IsTractPresent(newName)) {
            g_logFile.RaiseRunTimeError("CFarm.SetTractData", "There is already a tract defined in the farm named " +
                                                                  newName + ". New tracts must have unique names.");
        }
        // Fields hold their tract as a name, not a link. Every field naming curName, child fields
        // included, is collected before any is changed and is then given newName. Keeping the same
        // name skips the uniqueness check, which would otherwise find the tract itself.
        const std::vector<CField*> fields = GetAllFieldsInTract(curName);
        tract->SetData(newName, fsaNumber, location, hupCode, landOwner, revisionValue);
        for (CField* field : fields) field->SetTractName(newName);
    } catch (...) {
        Rethrow("CFarm.SetTractData", "There was an unexpected error while uptating tract " + curName + "'s data",
                {"curName", curName, "newName", newName});
    }
}

// Returns the first tract in list order whose name matches exactly.
CTract* CFarm::GetTract(const std::string& tractName) const {
    try {
        for (const auto& tract : m_tracts) {
            if (tract->GetTractName() == tractName) return tract.get();
        }
        return nullptr;
    } catch (...) {
        Rethrow("CFarm.GetTract", "There was an unexpected error while reading tract " + tractName,
                {"tractName", tractName});
    }
}

std::int32_t CFarm::GetTractIndex(const std::string& tractName) const {
    try {
        // The same search as GetTract, but it yields the position for erasing from m_tracts, and
        // -1 when no tract matches.
        for (std::size_t i = 0; i < m_tracts.size(); ++i) {
            if (m_tracts[i]->GetTractName() == tractName) return static_cast<std::int32_t>(i);
        }
        return -1;
    } catch (...) {
        Rethrow("CFarm.GetTractIndex",
                "There was an unexpected error while searching for tract " + tractName + " in the farm",
                {"tractName", tractName});
    }
}

void CFarm::RemoveTract(const std::string& tractName) {
    try {
        // A missing tract is an error here, whereas GetTract just returns null.
        const std::int32_t index = GetTractIndex(tractName);
        if (index < 0) {
            g_logFile.RaiseRunTimeError("CFarm.RemoveTract",
                                        "Cannot remove tract " + tractName + " because it is not defined in the farm.");
        }
        // A tract that fields still name stays, or those fields would drop
        // out of every report.
        const std::vector<CField*> fields = GetAllFieldsInTract(tractName);
        if (!fields.empty()) {
            std::string message = "Field(s) ";
            // Lists every field using the tract, child fields included.
            for (const CField* field : fields) message += field->GetFieldName() + ", ";
            message += " use(s) this tract. The tract cannot be deleted.";
            g_logFile.RaiseRunTimeError("CFarm.RemoveTract", message);
        }
        // The tract is detached from the farm and moved into the delete list before its slot is
        // erased, so the object lives on there.
        const auto position = m_tracts.begin() + index;
        (*position)->SetOwner(nullptr);
        m_deleteList.emplace_back(std::move(*position));
        m_tracts.erase(position);
    } catch (...) {
        Rethrow("CFarm.RemoveTract", "There was an unexpected error while removing tract " + tractName,
                {"tractName", tractName});
    }
}

void CFarm::AddTractObject(std::unique_ptr<CTract> tract) {
    // Unlike AddTract, no name is checked; the owner is set only when a tract is given.
    if (tract) tract->SetOwner(this);
    m_tracts.push_back(std::move(tract));
}

std::vector<CTract*> CFarm::GetTracts() const {
    try {
        std::vector<CTract*> tracts;
        // Non-owning pointers, valid while the farm keeps its tracts.
        for (const auto& tract : m_tracts) tracts.push_back(tract.get());
        return tracts;
    } catch (...) {
        Rethrow("CFarm.GetTracts", "There was a problem getting the farm's tracts");
    }
}

void CFarm::GetAllFieldNames(std::vector<std::string>& names, std::int32_t& count) const {
    try {
        std::vector<std::string> result;
        for (const auto& field : m_fields) {
            // Each top-level field's "tract:field" name comes before its children's, so the names
            // follow m_fields order with each field's children after it.
            result.push_back(field->GetFieldAndTractName());
            std::vector<std::string> childNames;
            std::int32_t childCount = 0;
            field->GetChildFieldAndTractNames(childNames, childCount);
            for (std::int32_t i = 0; i < childCount; ++i) result.push_back(childNames[static_cast<std::size_t>(i)]);
        }
        count = static_cast<std::int32_t>(result.size());
        // As with GetTractNames, names is untouched when count is zero.
        if (count > 0) names = std::move(result);
    } catch (...) {
        Rethrow("CFarm.GetAllFieldNames",
                "There was an unexpected error while retrieving all the field names in the farm");
    }
}

namespace {

// Whether "tract:field" of the field is the compound name, without making it.
bool HasCompoundName(const CField& field, const std::string& compoundName) {
    // Example: tract "T1" and field "North" match "T1:North". The size 8 equals 2 + 1 + 5, "T1"
    // matches at 0, ':' sits at 2 and "North" follows.
    const std::string& tract = field.GetTractName();
    const std::string& name = field.GetFieldName();
    return compoundName.size() == tract.size() + 1 + name.size() && compoundName.compare(0, tract.size(), tract) == 0 &&
           compoundName[tract.size()] == ':' && compoundName.compare(tract.size() + 1, std::string::npos, name) == 0;
}

}  // namespace

bool CFarm::IsFieldPresent(const std::string& compoundName) const {
    try {
        // The names GetAllFieldNames gives (each field and its child fields),
        // compared in place: adding a field makes no name of the others.
        for (const auto& field : m_fields) {
            // Two levels are searched: top-level fields and their direct child fields.
            if (HasCompoundName(*field, compoundName)) return true;
            for (const auto& child : field->ChildFields()) {
                if (HasCompoundName(*child, compoundName)) return true;
            }
        }
        return false;
    } catch (...) {
        Rethrow(
            "CFarm.IsFieldPresent",
            "There was an unexpected error while checking to see if field " + compoundName + " is present in the farm",
            {"compoundName", compoundName});
    }
}

void CFarm::AddField(std::unique_ptr<CField> field) {
    try {
        // The name is built from the field itself, so the field must carry its tract and field
        // name before it is added.
        const std::string compoundName = field->GetFieldAndTractName();
        if (IsFieldPresent(compoundName)) {
            g_logFile.RaiseRunTimeError("CFarm.AddField", "There is already a field named " + compoundName +
                                                              " defined for this farm. New fields must have unique "
                                                              "names.");
        }
        // On a duplicate, the error is raised before this point, and the field, still owned by the
        // parameter, is destroyed with it.
        field->SetOwner(this);
        m_fields.push_back(std::move(field));
    } catch (...) {
        Rethrow("CFarm.AddField", "There was an unexptected error while adding the field to the farm");
    }
}

CField* CFarm::GetField(const std::string& tractName, const std::string& fieldName) const {
    try {
        std::vector<CField*> fields;
        GetAllFields(fields);
        for (CField* field : fields) {
            // Matching both names separately avoids building the compound name; GetAllFields
            // reaches child fields as well.
            if (field->GetTractName() == tractName && field->GetFieldName() == fieldName) return field;
        }
        return nullptr;
    } catch (...) {
        Rethrow("CFarm.GetField",
                "There was an unexpected error while searching for field " + fieldName + " in farm " + m_FarmName,
                {"tractName", tractName, "fieldName", fieldName});
    }
}

void CFarm::RemoveField(const std::string& tractName, const std::string& fieldName) {
    try {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            CField& field = *m_fields[i];
            // A top-level match is detached and moved into the delete list, like a removed tract.
            // A child field is instead removed through its parent's RemoveChildField.
            if (field.GetTractName() == tractName && field.GetFieldName() == fieldName) {
                field.SetOwner(static_cast<CFarm*>(nullptr));
                m_deleteList.emplace_back(std::move(m_fields[i]));
                m_fields.erase(m_fields.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
            // Each top-level field is checked itself first, then its children, before the next
            // top-level field is tried.
            const std::int32_t childIndex = field.GetChildFieldIndex(tractName, fieldName);
            // -1 means this field has no child with these names.
            if (childIndex != -1) {
                field.RemoveChildField(childIndex);
                return;
            }
        }
        // Reached only when no field or child field in the farm matches.
        g_logFile.RaiseRunTimeError("CFarm.RemoveField", "Cannot remove field " + fieldName + " from " + m_FarmName +
                                                             " because the field is not defined in the farm.");
    } catch (...) {
        Rethrow("CFarm.RemoveField",
                "There was an unexpected error while trying to remove field " + fieldName + " from farm " + m_FarmName,
                {"tractName", tractName, "fieldName", fieldName});
    }
}

void CFarm::AddFieldObject(std::unique_ptr<CField> field) {
    // As with AddTractObject, there is no duplicate check, and the owner is set only when a field
    // is given.
    if (field) field->SetOwner(this);
    m_fields.push_back(std::move(field));
}

CPlan& CFarm::OwnerPlan(const char* source) const {
    // m_plan is set outside this file; a farm not placed in a plan raises here under the caller's
    // procedure name.
    if (m_plan == nullptr) g_logFile.RaiseRunTimeError(source, "The farm " + m_FarmName + " belongs to no plan.");
    return *m_plan;
}

void CFarm::RemoveAllFields() {
    try {
        // Clearing destroys the fields; nothing goes to the delete list.
        m_fields.clear();
    } catch (...) {
        Rethrow("CFarm.RemoveAllFields", "There was a problem while removing all the farm fields");
    }
}

void CFarm::GetAllFields(std::vector<CField*>& fields) const {
    try {
        // Appends to the caller's vector without clearing it; each top-level field is followed by
        // what GetChildFields adds.
        for (const auto& field : m_fields) {
            fields.push_back(field.get());
            field->GetChildFields(fields);
        }
    } catch (...) {
        Rethrow("CFarm.GetAllFields", "There was a problem getting all the fields in the farm");
    }
}

std::vector<CField*> CFarm::GetAllFieldsInTract(const std::string& tractName) const {
    try {
        std::vector<CField*> fields;
        for (const auto& field : m_fields) {
            if (field->GetTractName() == tractName) fields.push_back(field.get());
            // Child fields in the tract are collected even when their parent is in another tract.
            field->GetChildFieldsInTract(tractName, &fields);
        }
        return fields;
    } catch (...) {
        Rethrow("CFarm.GetAllFieldsInTract", "There was a problem finding all the fields in tract " + tractName,
                {"tractName", tractName});
    }
}

void CFarm::GetFieldsInTract(const std::string& tractName, std::vector<std::string>& names, std::int32_t& count) const {
    try {
        std::vector<std::string> result;
        for (const auto& field : m_fields) {
            // Only top-level fields are listed, unlike GetAllFieldsInTract, and names is untouched
            // when none match.
            if (field->GetTractName() == tractName) result.push_back(field->GetFieldName());
        }
        count = static_cast<std::int32_t>(result.size());
        if (count > 0) names = std::move(result);
    } catch (...) {
        Rethrow("CFarm.GetFieldsInTract", "There was an unexpected problem finding the fields in the tract",
                {"tractName", tractName});
    }
}

void CFarm::AdjustPlanDates(std::int32_t firstYear, const std::string& firstSeason, std::int32_t lastYear,
                            const std::string& lastSeason) {
    try {
        // Passed on to each top-level field.
        for (auto& field : m_fields) field->AdjustPlanDates(firstYear, firstSeason, lastYear, lastSeason);
    } catch (...) {
        Rethrow("CFarm.AdjustPlanDates", "There was a problem updating the plan dates",
                {"firstYear", firstYear, "firstSeason", firstSeason, "lastYear", lastYear, "lastSeason", lastSeason});
    }
}

void CFarm::CalcAllCropBalances() {
    try {
        // Crop balances are computed per top-level field by CField.
        for (auto& field : m_fields) field->CalcCropBalances();
    } catch (...) {
        Rethrow("CFarm.CalcAllCropBalances", "There was a problem calculating crop balances");
    }
}

namespace {

// Stable insertion: each element goes before the first it precedes.
template <class T, class Compare>
void InsertInOrder(std::vector<std::unique_ptr<T>>& list, Compare precedes) {
    // Builds a new vector by insertion, then replaces the list. Example, with precedes comparing
    // first letters: b1, a, b2 gives [b1], then [a, b1]; b2 precedes neither, so it goes last,
    // giving [a, b1, b2], and equal elements keep their order.
    std::vector<std::unique_ptr<T>> sorted;
    sorted.reserve(list.size());
    for (auto& element : list) {
        auto position = std::find_if(sorted.begin(), sorted.end(),
                                     [&](const std::unique_ptr<T>& other) { return precedes(*element, *other); });
        sorted.insert(position, std::move(element));
    }
    list = std::move(sorted);
}

}  // namespace

void CFarm::SortTracts() {
    try {
        InsertInOrder(m_tracts, [](const CTract& a, const CTract& b) {
            try {
                // Only NaturalCompare's -1 makes a go before b; 0 or 1 leave a after b.
                return Globals::NaturalCompare(a.GetTractName(), b.GetTractName()) == -1;
            } catch (...) {
                Rethrow("CFarm.AddTractToCollectionInAlphOrder", "Failed adding a tract to the sorted collection");
            }
        });
    } catch (...) {
        Rethrow("CFarm.SortTracts", "Failed sorting tracts alphabetically");
    }
}

void CFarm::SortFields() {
    try {
        // Each field's name is made once; a stable sort leaves the order the
        // insertion of each field before the first it precedes would leave.
        std::vector<std::string> keys;
        keys.reserve(m_fields.size());
        // Computing the keys once avoids rebuilding the compound name on every comparison.
        for (const auto& field : m_fields) keys.push_back(field->GetFieldAndTractName());
        std::vector<std::pair<std::string, std::unique_ptr<CField>>> keyed;
        keyed.reserve(m_fields.size());
        // The pairs take ownership from m_fields, which holds empty pointers until putBack refills
        // it.
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            keyed.emplace_back(std::move(keys[i]), std::move(m_fields[i]));
        auto putBack = [&] {
            m_fields.clear();
            for (auto& entry : keyed) m_fields.push_back(std::move(entry.second));
        };
        try {
            std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
                try {
                    // Only -1 counts as less, which gives stable_sort the strict order it needs.
                    return Globals::CompareTractFieldName(a.first, b.first) == -1;
                } catch (...) {
                    Rethrow("CFarm.AddFieldToCollectionInAlphOrder", "Failed adding field to a sorted collection");
                }
            });
        } catch (...) {
            // No field is lost, sorted or not.
            putBack();
            // Rethrown after restoring, so the outer handler adds the SortFields context.
            throw;
        }
        putBack();
    } catch (...) {
        Rethrow("CFarm.SortFields", "Failed sorting the farm's fields");
    }
}

void CFarm::CopyFieldGroups(const std::vector<std::unique_ptr<CFieldGroup>>& groups) {
    try {
        // Clears first, so the copy replaces the groups rather than adding to them.
        m_fieldGroups.clear();
        for (const auto& group : groups) m_fieldGroups.push_back(group->Clone());
    } catch (...) {
        Rethrow("CFarm.CopyFieldGroups", "There was a problem copying field groups");
    }
}

void CFarm::CopyTracts(const std::vector<std::unique_ptr<CTract>>& tracts) {
    try {
        m_tracts.clear();
        for (const auto& tract : tracts) {
            m_tracts.push_back(tract->Clone());
            // Each clone belongs to this farm, not to the farm it was copied from.
            m_tracts.back()->SetOwner(this);
        }
    } catch (...) {
        Rethrow("CFarm.CopyTracts", "There was a problem copying tract objects");
    }
}

void CFarm::CopyDeleteList(const std::vector<FarmDeletedObject>& deleted) {
    try {
        m_deleteList.clear();
        for (const auto& entry : deleted) {
            // The entry may hold any of the variant's object types; each is cloned through its own
            // Clone.
            std::visit([&](const auto& object) { m_deleteList.emplace_back(object->Clone()); }, entry);
        }
    } catch (...) {
        Rethrow("CFarm.CopyDeleteList", "There was a problem copying the farm's delete list");
    }
}

void CFarm::CopyFields(const std::vector<std::unique_ptr<CField>>& fields) {
    try {
        m_fields.clear();
        for (const auto& field : fields) {
            m_fields.push_back(field->Clone());
            // As with tracts, the owner of each clone is this farm.
            m_fields.back()->SetOwner(this);
        }
    } catch (...) {
        Rethrow("CFarm.CopyFields", "There was a problem copying the farm's field objects");
    }
}

std::unique_ptr<CFarm> CFarm::Clone() const {
    try {
        // The new farm reads the preferences in its constructor, so Clone needs them loaded; its
        // location and options are then overwritten from this farm.
        auto copy = std::make_unique<CFarm>();
        copy->SetUserEnteredData(GetData());
        copy->SetNarrativeId(m_NarrativeId);
        copy->CopyFieldGroups(m_fieldGroups);
        copy->CopyTracts(m_tracts);
        copy->CopyManures(m_manureStorages);
        copy->CopyBiosolids(m_biosolids);
        copy->CopyDeleteList(m_deleteList);
        // Fields come last. When SetUserEnteredData ran above, the copy had no fields, so the name
        // update touched none and each cloned field keeps its own names.
        copy->CopyFields(m_fields);
        return copy;
    } catch (...) {
        Rethrow("CFarm.Clone", "There was a problem cloning the farm object");
    }
}
